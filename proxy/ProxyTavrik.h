#pragma once

#include "engine/core/EngineReceiver.h"
#include "engine/core/MacroList.h"
#include "proxy/ProxyPersonality.h"

#include <cstdint>

class CEngine;
class CPrxBeatSynthesiser;

// The proxy root: the interface's mirror of the engine. It sends the
// interface's batches to the engine and routes the engine's answers and
// notices to the proxies that mirror their senders.
class CProxyTavrik : public CProxyPersonality, public CEngineReceiver
{
public:
    explicit CProxyTavrik(CEngine* engine);
    ~CProxyTavrik() override;

    void Dispatch(const CMacroList& list) override;
    // Asks every top-level proxy to fetch its manager's full state.
    void RequestAll();
    void Tick(float seconds);
    void HandleMacro(const CMacro& macro);

    CPrxBeatSynthesiser* GetBeatSynthesiser() const { return m_beatSynthesiser; }
    uint32_t GetCountReceived() const { return m_received; }

private:
    CPrxBeatSynthesiser* m_beatSynthesiser = nullptr;
    uint32_t m_received = 0;
};
