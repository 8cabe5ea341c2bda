#pragma once

#include "engine/actions/ActionTask.h"
#include "engine/core/MidiEvent.h"

class CMidiManager;

// A task that sends one MIDI message to the selected output when its action
// runs: a fixed or controlled value, or LED feedback for a controller (the
// colour codes of the Launchpad, APC40 and OhmRGB, or a 15-step LED ring).
// The first argument is the address, the second the value for Set.
class CActionTaskMidi : public CActionTask
{
public:
    CActionTaskMidi(CAction* action, CMidiManager* midi);
    ~CActionTaskMidi() override;

    void Execute(const CValue& value, uint32_t depth) override;
    void BuildFunctions() override;
    void ConfigureArguments() override;

    // The event Execute sends for the value; false when nothing is to be
    // sent: another function, or an address that is no channel message
    // (kinds Note Off to Pitch Wheel on channels 1 to 16) and would leave
    // as a system message.
    bool BuildEvent(const CValue& value, CMidiEvent& event) const;

private:
    uint32_t DataByte(const CValue& value) const;

    CMidiManager* m_midi = nullptr;
};
