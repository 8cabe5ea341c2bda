/*
 * Builds a label-only MIDI entry of the output class.
 */
#include "proxy/playback/PrxMidiOutput.h"

CPrxMidiOutput::CPrxMidiOutput(CPrxMidiManager* manager) : CPrxMidiEntry(manager, TCmdClass::MidiOutput) {}
