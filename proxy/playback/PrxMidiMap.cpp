/*
 * Builds a label-only MIDI entry of the map class.
 */
#include "proxy/playback/PrxMidiMap.h"

CPrxMidiMap::CPrxMidiMap(CPrxMidiManager* manager) : CPrxMidiEntry(manager, TCmdClass::MidiMap) {}
