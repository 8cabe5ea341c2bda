#pragma once

#include "proxy/Proxy.h"

class CPrxOptions;

// The library part of the proxy root; among the library proxies it holds
// the interface's copy of the settings.
class CProxyPersonality : public CProxy
{
public:
    explicit CProxyPersonality(CEngine* engine);
    ~CProxyPersonality() override;

    CPrxOptions* GetOptions() const { return m_options; }

private:
    CPrxOptions* m_options;
};
