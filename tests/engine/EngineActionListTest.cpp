#include "engine/Engine.h"

#include "engine/actions/Action.h"
#include "engine/actions/ActionList.h"
#include "engine/actions/ActionListManager.h"
#include "engine/actions/ActionTaskPlayback.h"
#include "engine/actions/ActionTaskSelection.h"
#include "engine/actions/ActionTaskSpecial.h"
#include "engine/actions/ActionTrigger.h"
#include "engine/core/BeatSynthesiser.h"
#include "engine/playback/PlaybackManager.h"
#include "support/ActionTestSupport.h"
#include "support/EngineFakes.h"

#include <gtest/gtest.h>

namespace
{
CAction* AddAction(CActionList* list, const CActionTrigger& trigger)
{
    CAction* action = list->AppendAction(false);
    action->SetTrigger(trigger, false);
    return action;
}

CActionTrigger SystemChange(uint32_t feature)
{
    CActionTrigger trigger(feature);
    trigger.SetSpecifier(tsChange);
    return trigger;
}

CActionTaskSpecial* AddTempoBreak(CAction* action, uint32_t function)
{
    auto* task = static_cast<CActionTaskSpecial*>(action->AddTask(tkSpecial, false));
    task->SetFeature(sfTempoBreak);
    task->SetFunction(function);
    return task;
}

// A MIDI message as the MIDI input fires it: first Change, then Down for a
// value byte above 0 or Up for 0.
void FireMidi(CActionListManager& lists, const CMidiMessage& message, uint8_t byte)
{
    CValue value(static_cast<uint32_t>(byte));
    value = byte == 127 ? 1.0f : 2.0f * byte / 255.0f;
    CActionTrigger trigger(message);
    trigger.SetSpecifier(tsChange);
    lists.FireTrigger(asMidi, trigger, value);
    trigger.SetSpecifier(byte == 0 ? tsUp : tsDown);
    lists.FireTrigger(asMidi, trigger, value);
}
} // namespace

TEST(EngineActionLists, ATempoBreakToggleOnTempoBreakFlipsOncePerTick)
{
    // The action changes the very state its trigger reports. The engine
    // holds the re-fire back to the next tick, so the flag flips once per
    // tick for as long as it runs, and the stack never grows.
    CEngine engine{CEngine::Stepped()};
    CActionListManager* lists = engine.GetActionListManager();
    ASSERT_NE(nullptr, lists);
    CAction* action = AddAction(lists->CreateList(asSystem, false), SystemChange(afTempoBreak));
    AddTempoBreak(action, tfToggle);
    CBeatSynthesiser* beat = engine.GetBeatSynthesiser();

    beat->SetBreak(true);
    EXPECT_FALSE(beat->IsBreak());
    EXPECT_TRUE(action->IsFlashing());
    EXPECT_EQ(1u, engine.GetCountDeferredTriggers());
    bool expected = false;
    for (int tick = 0; tick < 100; ++tick)
    {
        engine.Tick();
        expected = !expected;
        ASSERT_EQ(expected, beat->IsBreak()) << tick;
        ASSERT_EQ(1u, engine.GetCountDeferredTriggers()) << tick;
        ASSERT_TRUE(action->IsFlashing()) << tick;
    }

    // Without the action the last re-fire finds nothing to do and the
    // loop ends.
    lists->RemoveAllLists();
    engine.Tick();
    EXPECT_EQ(0u, engine.GetCountDeferredTriggers());
    const bool settled = beat->IsBreak();
    engine.Tick();
    EXPECT_EQ(settled, beat->IsBreak());
}

TEST(EngineActionLists, AMidiButtonTogglesTheBreakAndItsLedFollows)
{
    // A pad toggles the tempo break; the break's System trigger sends the
    // Launchpad colour back to the pad.
    CEngine engine{CEngine::Stepped()};
    CRecordingMidiManager midi;
    CActionListManager lists(&engine, engine.GetFixtureManager(), nullptr, engine.GetSelectionFixture(),
                             engine.GetBeatSynthesiser(), engine.GetOptions(), nullptr, &midi, nullptr,
                             nullptr, nullptr, engine.GetGroupManager());
    CSwap<CActionListManager> swap(CEngineTestAccess::ActionListManager(engine), &lists);

    const CMidiMessage pad(mmNoteOn, 0, 36);
    AddTempoBreak(AddAction(lists.CreateList(asMidi, false), CActionTrigger(pad)), tfToggle);
    CActionTask* led =
        AddAction(lists.CreateList(asSystem, false), SystemChange(afTempoBreak))->AddTask(tkMidi, false);
    led->SetFunction(tfControlLaunchpad);
    led->SetArgument(0, CValue(pad));

    CBeatSynthesiser* beat = engine.GetBeatSynthesiser();
    FireMidi(lists, pad, 100);
    EXPECT_TRUE(beat->IsBreak());
    ASSERT_EQ(1u, midi.sent.size());
    EXPECT_EQ(15, midi.sent[0].GetValue());
    EXPECT_EQ(36, midi.sent[0].GetMessage().GetIndex());

    // The release changes nothing; the next press switches the break off.
    FireMidi(lists, pad, 0);
    EXPECT_TRUE(beat->IsBreak());
    EXPECT_EQ(1u, midi.sent.size());
    FireMidi(lists, pad, 127);
    EXPECT_FALSE(beat->IsBreak());
    ASSERT_EQ(2u, midi.sent.size());
    EXPECT_EQ(12, midi.sent[1].GetValue());

    // A pad on another channel is a different pad.
    FireMidi(lists, CMidiMessage(mmNoteOn, 1, 36), 127);
    EXPECT_FALSE(beat->IsBreak());
    for (int tick = 0; tick < 5; ++tick)
    {
        engine.Tick();
    }
    EXPECT_EQ(2u, midi.sent.size());
}

TEST(EngineActionLists, ABankChangeReachesTheSystemListsAsItsNumber)
{
    // The playback manager reports a new bank; a System action sends the
    // bank number (counted from 0) to a controller.
    CEngine engine{CEngine::Stepped()};
    CRecordingMidiManager midi;
    CActionListManager lists(&engine, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &midi, nullptr,
                             nullptr, engine.GetPlaybackManager(), nullptr);
    CSwap<CActionListManager> swap(CEngineTestAccess::ActionListManager(engine), &lists);
    CActionList* feedback = lists.CreateList(asSystem, false);
    CActionTask* number = AddAction(feedback, SystemChange(afFaderBank))->AddTask(tkMidi, false);
    number->SetFunction(tfControl);
    number->SetArgument(0, CValue(CMidiMessage(mmControlChange, 0, 20)));
    CActionTask* third = AddAction(feedback, SystemChange(afFaderBankFirst + 2))->AddTask(tkMidi, false);
    third->SetFunction(tfControl);
    third->SetArgument(0, CValue(CMidiMessage(mmNoteOn, 0, 3)));

    engine.GetPlaybackManager()->SetBank(0, 2);
    ASSERT_EQ(2u, midi.sent.size());
    EXPECT_EQ(20, midi.sent[0].GetMessage().GetIndex());
    EXPECT_EQ(2, midi.sent[0].GetValue());
    EXPECT_EQ(127, midi.sent[1].GetValue());
    engine.GetPlaybackManager()->NextBank(0);
    ASSERT_EQ(4u, midi.sent.size());
    EXPECT_EQ(3, midi.sent[2].GetValue());
    EXPECT_EQ(0, midi.sent[3].GetValue());
    // The button bank is another bank.
    engine.GetPlaybackManager()->SetBank(1, 5);
    EXPECT_EQ(4u, midi.sent.size());
    EXPECT_EQ(3, engine.GetPlaybackManager()->GetBank(0));
    engine.GetPlaybackManager()->PreviousBank(1);
    EXPECT_EQ(4, engine.GetPlaybackManager()->GetBank(1));
}

TEST(EngineActionLists, EveryTaskKindRunsSafelyOnTheEnginesOwnParts)
{
    // The engine's real managers as every task finds them, for every
    // feature and function, pressed and released.
    CEngine engine{CEngine::Stepped()};
    CActionListManager* lists = engine.GetActionListManager();
    CAction* action = AddAction(lists->CreateList(asSystem, false), SystemChange(afBlackout));
    const uint32_t types[] = {0, 30, 89, tkGlobalBlinder, 100, 150, tkSelection, tkSpecial, tkMidi};
    for (uint32_t type : types)
    {
        for (uint32_t feature = 0; feature < 40; ++feature)
        {
            for (uint32_t function = 0; function <= tfUnknown; ++function)
            {
                CActionTask* task = action->AddTask(type, false);
                ASSERT_NE(nullptr, task);
                if (auto* playback = dynamic_cast<CActionTaskPlayback*>(task))
                {
                    playback->SetFeature(feature);
                }
                else if (auto* special = dynamic_cast<CActionTaskSpecial*>(task))
                {
                    special->SetFeature(feature);
                }
                else if (auto* selection = dynamic_cast<CActionTaskSelection*>(task))
                {
                    selection->SetCommand(feature);
                }
                task->SetFunction(function);
            }
        }
        for (const CValue& value : {CValue(1.0f), CValue(0.0f), CValue(true), CValue(false), CValue(7u)})
        {
            lists->FireTrigger(asSystem, SystemChange(afBlackout), value);
        }
        action->RemoveAllTasks();
    }
    for (int tick = 0; tick < 10; ++tick)
    {
        engine.Tick();
    }
    EXPECT_EQ(0u, engine.GetCountDeferredTriggers());
}
