#pragma once

#include "proxy/playback/PrxMidiEntry.h"

// The mirror of one MIDI input device (class 66): its label.
class CPrxMidiInput : public CPrxMidiEntry
{
public:
    explicit CPrxMidiInput(CPrxMidiManager* manager);
};
