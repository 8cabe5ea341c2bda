#pragma once

#include "engine/EnginePart.h"

class CEngine;

// Gives the program its tempo from taps, BPM entry or MIDI clock.
class CBeatSynthesiser : public CEnginePart
{
public:
    explicit CBeatSynthesiser(CEngine* engine);
    ~CBeatSynthesiser() override;

    void HandleMacro(const CMacro& macro) override;
    void Advance(float seconds);
    bool IsBreak() const { return m_break; }
    void NotifyRelease();

private:
    bool m_break = false;
};
