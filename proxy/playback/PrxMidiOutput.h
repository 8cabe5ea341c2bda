#pragma once

#include "proxy/playback/PrxMidiEntry.h"

// The mirror of one MIDI output device (class 67): its label.
class CPrxMidiOutput : public CPrxMidiEntry
{
public:
    explicit CPrxMidiOutput(CPrxMidiManager* manager);
};
