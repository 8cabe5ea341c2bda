#pragma once

#include "engine/actions/ActionList.h"

// The action list of the MIDI source: its actions listen on one MIDI
// channel, and learning takes only messages on that channel.
class CActionListMidi : public CActionList
{
public:
    static constexpr uint8_t kLastChannel = 15;

    CActionListMidi(CActionListManager* manager, const CActionLinks& links);

    // A new action starts on a press of the default message on the list's
    // channel.
    CAction* AddAction(uint32_t index, bool silent) override;
    void LearnTrigger(const CActionTrigger& trigger) override;

    uint8_t GetChannel() const { return m_channel; }
    // Channels above 15 become 15; a change moves every action onto it.
    void SetChannel(uint8_t channel);
    // Every action's trigger becomes a press on the list's channel.
    void ApplyChannel();

private:
    uint8_t m_channel = 0;
};
