#pragma once

#include "engine/EngineReceiver.h"
#include "engine/MacroList.h"

#include <cstdint>

class CEngine;
class CPrxBeatSynthesiser;

// The proxy root: the interface's mirror of the engine. It sends the
// interface's batches to the engine and routes the engine's answers.
class CProxyTavrik : public CEngineReceiver
{
public:
    explicit CProxyTavrik(CEngine* engine);
    ~CProxyTavrik() override;

    void Dispatch(const CMacroList& list) override;
    void Send(const CMacroList& list);
    void RequestAll();
    void Tick(float seconds);
    void HandleMacro(const CMacro& macro);

    CPrxBeatSynthesiser* GetBeatSynthesiser() const { return m_beatSynthesiser; }

    uint32_t GetCountReceived() const { return m_received; }
    uint32_t GetCountSent() const { return m_sent; }

private:
    CEngine* m_engine;
    CPrxBeatSynthesiser* m_beatSynthesiser = nullptr;
    uint32_t m_received = 0;
    uint32_t m_sent = 0;
};
