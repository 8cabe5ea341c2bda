/*
 * MIDI action list that holds all its actions on one channel. AddAction writes the channel into a
 * new action's trigger, LearnTrigger drops messages from other channels before the base list
 * learns them, and SetChannel rewrites every trigger through ApplyChannel.
 */
#include "engine/actions/ActionListMidi.h"

#include "engine/actions/Action.h"
#include "engine/actions/ActionTrigger.h"
#include "engine/core/NotifyCode.h"

CActionListMidi::CActionListMidi(CActionListManager* manager, const CActionLinks& links)
    : CActionList(manager, asMidi, links)
{
}

CAction* CActionListMidi::AddAction(uint32_t index, bool silent)
{
    // The base list creates and inserts the action; its trigger is then replaced with a default
    // message that carries m_channel.
    CAction* action = CActionList::AddAction(index, false);
    CMidiMessage message;
    message.SetChannel(m_channel);
    action->SetTrigger(CActionTrigger(message), silent);
    return action;
}

void CActionListMidi::LearnTrigger(const CActionTrigger& trigger)
{
    if (trigger.GetMidiMessage().GetChannel() != static_cast<int32_t>(m_channel))
    {
        return;
    }
    CActionList::LearnTrigger(trigger);
}

void CActionListMidi::SetChannel(uint8_t channel)
{
    // The clamp comes before the comparison, so asking for 20 on a list already at 15 changes
    // nothing and notifies no one.
    if (channel > kLastChannel)
    {
        channel = kLastChannel;
    }
    if (channel == m_channel)
    {
        return;
    }
    m_channel = channel;
    Notify(NOTIFY_UNKNOWN);
    SetModified(true);
    ApplyChannel();
}

void CActionListMidi::ApplyChannel()
{
    for (size_t i = 0; i < m_actions.size(); ++i)
    {
        CActionTrigger trigger = m_actions[i]->GetTrigger();
        CMidiMessage message = trigger.GetMidiMessage();
        // Only the channel changes; the kind and index of each stored message stay as they were
        // learned.
        message.SetChannel(m_channel);
        trigger.AssignMidiMessage(message);
        m_actions[i]->SetTrigger(trigger, false);
    }
}
