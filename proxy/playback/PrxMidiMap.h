#pragma once

#include "proxy/playback/PrxMidiEntry.h"

// The mirror of one loaded MIDI map (class 68): its label.
class CPrxMidiMap : public CPrxMidiEntry
{
public:
    explicit CPrxMidiMap(CPrxMidiManager* manager);
};
