#pragma once

#include "proxy/core/Proxy.h"

class CPrxColourManager;
class CPrxGoboManager;
class CPrxOptions;
class CPrxPersManager;

// The library part of the proxy root: the mirrors of the personality,
// colour and gobo libraries and the interface's copy of the settings.
class CProxyPersonality : public CProxy
{
public:
    explicit CProxyPersonality(CEngine* engine);
    ~CProxyPersonality() override;

    CPrxPersManager* GetPersManager() const override { return m_persManager; }
    CPrxColourManager* GetColourManager() const override { return m_colourManager; }
    CPrxGoboManager* GetGoboManager() const override { return m_goboManager; }
    CPrxOptions* GetOptions() const override { return m_options; }

protected:
    // Built in this order, deleted options first, then personality, colour
    // and gobo.
    CPrxPersManager* m_persManager = nullptr;
    CPrxColourManager* m_colourManager = nullptr;
    CPrxGoboManager* m_goboManager = nullptr;
    CPrxOptions* m_options = nullptr;
};
