/*
 * Builds a label-only MIDI entry of the input class.
 */
#include "proxy/playback/PrxMidiInput.h"

CPrxMidiInput::CPrxMidiInput(CPrxMidiManager* manager) : CPrxMidiEntry(manager, TCmdClass::MidiInput) {}
