#pragma once

#include "engine/core/Macro.h"
#include "engine/core/Subject.h"

#include <cstdint>

class CProxy;

// The interface's mirror of the beat synthesiser: the beat indicator, break,
// MIDI-clock sync, BPM and step as last reported by the engine. A change
// notice from the engine makes it ask for the values concerned; the user's
// tap, BPM entry and break become requests to the engine.
class CPrxBeatSynthesiser : public CSubject
{
public:
    explicit CPrxBeatSynthesiser(CProxy* root);

    bool IsBeatLit() const { return m_beatLit; }
    bool IsBreak() const { return m_break; }
    bool IsMidiClockSync() const { return m_midiClockSync; }
    uint32_t GetBpm() const { return m_bpm; }
    uint32_t GetStep() const { return m_step; }

    void SetBreak(bool on);
    void SetBpm(uint32_t bpm);
    void SetTapButton(bool pressed);

    void HandleMacro(const CMacro& macro);

private:
    void SendOne(TCmdCommand command, const CValue& value);

    CProxy* m_root = nullptr;
    bool m_beatLit = false;
    bool m_break = false;
    bool m_midiClockSync = false;
    uint32_t m_bpm = 0;
    uint32_t m_step = 0;
};
