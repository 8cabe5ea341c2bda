/*
 * Tests CActionTaskSpecial, which applies action values to engine-wide features. Grand master and
 * blackout live in the group manager; tempo, tap, break and restart live in the beat synthesiser;
 * programmer buttons, wheels and pages go to a recording programmer. The fixture uses a stepped
 * engine, and tests drive time by calling the beat synthesiser's Advance. CNoticeCounter stands in
 * as the engine's proxy and counts the marked beat notices it receives. Each helper builds a task
 * from a feature and a function, or runs it and returns the lines that one run logged.
 */
#include "engine/actions/ActionTaskSpecial.h"

#include "engine/Engine.h"
#include "engine/actions/MidiScale.h"
#include "engine/core/BeatSynthesiser.h"
#include "engine/core/EngineReceiver.h"
#include "engine/playback/GroupManager.h"
#include "support/ActionTestSupport.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cmath>
#include <limits>
#include <memory>

namespace
{
// Special tasks on the real grand master, blackout and beat synthesiser of
// a stepped engine, and on a recording programmer.
class ActionTaskSpecial : public ::testing::Test
{
protected:
    std::unique_ptr<CActionTaskSpecial> Task(uint32_t feature, uint32_t function)
    {
        std::unique_ptr<CActionTaskSpecial> task(new CActionTaskSpecial(
            nullptr, &engine, groups, beat, engine.GetOptions(), &programmer, nullptr));
        task->SetFeature(feature);
        task->SetFunction(function);
        return task;
    }
    ActionLog Run(CActionTaskSpecial& task, const CValue& value)
    {
        log.clear();
        task.Execute(value, 1);
        return log;
    }
    static CValue MidiValue(uint8_t byte)
    {
        CValue value(static_cast<uint32_t>(byte));
        value = MidiUnitFromByte(byte);
        return value;
    }

    // The engine is declared before groups and beat, which are read from it, and log is declared
    // before the programmer that records into it.
    CEngine engine{CEngine::Stepped()};
    CGroupManager* groups = engine.GetGroupManager();
    CBeatSynthesiser* beat = engine.GetBeatSynthesiser();
    ActionLog log;
    CRecordingProgrammer programmer{log};
};

class CNoticeCounter : public CEngineReceiver
{
public:
    // Counts only macros of the beat synthesiser class with the Notify command and the value 183.
    void Dispatch(const CMacroList& list) override
    {
        for (uint32_t i = 0; i < list.GetCount(); ++i)
        {
            const CMacro& macro = list.GetMacro(i);
            if (macro.GetClassId() == TCmdClass::BeatSynthesiser &&
                macro.GetCommand() == TCmdCommand::Notify && macro.GetValue().GetUnsigned() == 183)
            {
                ++marked;
            }
        }
    }
    int marked = 0;
};
} // namespace

TEST_F(ActionTaskSpecial, StartsOnTheGrandMasterWithSet)
{
    CActionTaskSpecial task(nullptr, &engine, groups, beat, nullptr, &programmer, nullptr);
    EXPECT_EQ(sfGrandMaster, task.GetFeature());
    EXPECT_EQ(tfSet, task.GetFunction());
    EXPECT_EQ(vtFloat, task.GetArgument(0).GetType());
    EXPECT_EQ(vtUnknown, task.GetArgument(1).GetType());
    // Passing null options still yields the grand master with Set, one Float argument, and three
    // allowed functions.
    EXPECT_EQ((std::set<uint32_t>{tfSet, tfControl, tfInvertedControl}), task.GetFunctions());
}

TEST_F(ActionTaskSpecial, GrandMasterFunctions)
{
    std::unique_ptr<CActionTaskSpecial> toggle = Task(sfGrandMaster, tfToggle);
    toggle->SetArgument(0, CValue(1.0f));
    toggle->SetArgument(1, CValue(0.0f));
    groups->SetMasterLevel(0.0f);
    // With arguments 1 and 0, a master at 0 goes to 1 and a master at 1 goes to 0; a master at
    // 0.4, which matches neither argument, goes to argument 1, which is 0.
    Run(*toggle, CValue(1.0f));
    EXPECT_FLOAT_EQ(1.0f, groups->GetMasterLevel());
    Run(*toggle, CValue(1.0f));
    EXPECT_FLOAT_EQ(0.0f, groups->GetMasterLevel());
    groups->SetMasterLevel(0.4f);
    Run(*toggle, CValue(1.0f));
    EXPECT_FLOAT_EQ(0.0f, groups->GetMasterLevel());

    std::unique_ptr<CActionTaskSpecial> control = Task(sfGrandMaster, tfControl);
    Run(*control, CValue(0.25f));
    EXPECT_FLOAT_EQ(0.25f, groups->GetMasterLevel());
    control->SetFunction(tfInvertedControl);
    Run(*control, CValue(0.25f));
    EXPECT_FLOAT_EQ(0.75f, groups->GetMasterLevel());
    // Pulse is not handled for the grand master, so the level stays at 0.75.
    control->SetFunction(tfPulse);
    Run(*control, CValue(0.1f));
    EXPECT_FLOAT_EQ(0.75f, groups->GetMasterLevel());
}

TEST_F(ActionTaskSpecial, GrandMasterIsKeptWithinZeroAndOne)
{
    struct Case
    {
        uint32_t function;
        float value;
        float level;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Control clamps to 0..1, and NaN and -inf give 0 while inf gives 1. Inverted control clamps
    // after inverting, so 2 gives 0 and -3 gives 1.
    const Case cases[] = {
        {tfControl, 1.5f, 1.0f},          {tfControl, -0.5f, 0.0f}, {tfControl, nan, 0.0f},
        {tfControl, inf, 1.0f},           {tfControl, -inf, 0.0f},  {tfInvertedControl, 2.0f, 0.0f},
        {tfInvertedControl, -3.0f, 1.0f},
    };
    for (const Case& c : cases)
    {
        groups->SetMasterLevel(0.5f);
        std::unique_ptr<CActionTaskSpecial> task = Task(sfGrandMaster, c.function);
        Run(*task, CValue(c.value));
        EXPECT_FLOAT_EQ(c.level, groups->GetMasterLevel()) << c.value;
    }
    std::unique_ptr<CActionTaskSpecial> set = Task(sfGrandMaster, tfSet);
    set->SetArgument(0, CValue(7.0f));
    // The Set argument of 7 is clamped to 1 as well.
    Run(*set, CValue(1.0f));
    EXPECT_FLOAT_EQ(1.0f, groups->GetMasterLevel());

    // The group manager holds the range itself too.
    groups->SetMasterLevel(nan);
    EXPECT_FLOAT_EQ(0.0f, groups->GetMasterLevel());
    groups->SetMasterLevel(3.0f);
    EXPECT_FLOAT_EQ(1.0f, groups->GetMasterLevel());
}

TEST_F(ActionTaskSpecial, BlackoutFunctions)
{
    // A MIDI button: the press toggles, the release does nothing.
    std::unique_ptr<CActionTaskSpecial> control = Task(sfBlackout, tfControl);
    Run(*control, CValue(1.0f));
    EXPECT_TRUE(groups->GetBlackout());
    Run(*control, CValue(0.0f));
    EXPECT_TRUE(groups->GetBlackout());
    Run(*control, CValue(1.0f));
    EXPECT_FALSE(groups->GetBlackout());
    // An Unsigned 0 under Control does not toggle blackout.
    Run(*control, CValue(0u));
    Run(*control, CValue(0.0f));
    EXPECT_FALSE(groups->GetBlackout());

    std::unique_ptr<CActionTaskSpecial> inverted = Task(sfBlackout, tfInvertedControl);
    // Inverted control treats false as the press, so blackout switches on.
    Run(*inverted, CValue(false));
    EXPECT_TRUE(groups->GetBlackout());

    std::unique_ptr<CActionTaskSpecial> toggle = Task(sfBlackout, tfToggle);
    // Toggle flips blackout whatever the value, even an Unsigned 0.
    Run(*toggle, CValue(0u));
    EXPECT_FALSE(groups->GetBlackout());
    Run(*toggle, CValue(0u));
    EXPECT_TRUE(groups->GetBlackout());

    std::unique_ptr<CActionTaskSpecial> set = Task(sfBlackout, tfSet);
    EXPECT_EQ(vtBool, set->GetArgument(0).GetType());
    set->SetArgument(0, CValue(false));
    Run(*set, CValue(true));
    EXPECT_FALSE(groups->GetBlackout());
}

TEST_F(ActionTaskSpecial, TempoFunctions)
{
    std::unique_ptr<CActionTaskSpecial> control = Task(sfTempo, tfControl);
    // Control maps 0..1 onto 1..300 bpm: 0.5 gives 150. NaN gives 1, and 40 clamps to 300.
    Run(*control, CValue(0.5f));
    EXPECT_EQ(150, beat->GetBpm());
    Run(*control, CValue(0.0f));
    EXPECT_EQ(1, beat->GetBpm());
    Run(*control, CValue(1.0f));
    EXPECT_EQ(300, beat->GetBpm());
    Run(*control, CValue(std::numeric_limits<float>::quiet_NaN()));
    EXPECT_EQ(1, beat->GetBpm());
    Run(*control, CValue(40.0f));
    EXPECT_EQ(300, beat->GetBpm());
    control->SetFunction(tfInvertedControl);
    Run(*control, CValue(1.0f));
    EXPECT_EQ(1, beat->GetBpm());

    std::unique_ptr<CActionTaskSpecial> set = Task(sfTempo, tfSet);
    EXPECT_EQ(vtUnsigned, set->GetArgument(0).GetType());
    set->SetArgument(0, CValue(128u));
    Run(*set, CValue(1.0f));
    EXPECT_EQ(128, beat->GetBpm());

    std::unique_ptr<CActionTaskSpecial> up = Task(sfTempo, tfIncrement);
    // Increment and decrement stop at 300 and 1 rather than wrapping.
    beat->SetBpm(300);
    Run(*up, CValue(1.0f));
    EXPECT_EQ(300, beat->GetBpm());
    std::unique_ptr<CActionTaskSpecial> down = Task(sfTempo, tfDecrement);
    beat->SetBpm(1);
    Run(*down, CValue(1.0f));
    EXPECT_EQ(1, beat->GetBpm());
}

TEST_F(ActionTaskSpecial, TempoStepsOnlyOnThePress)
{
    // A button sends its press and its release; one step per press.
    std::unique_ptr<CActionTaskSpecial> up = Task(sfTempo, tfIncrement);
    beat->SetBpm(100);
    Run(*up, CValue(1.0f));
    Run(*up, CValue(0.0f));
    EXPECT_EQ(101, beat->GetBpm());
    Run(*up, CValue(true));
    Run(*up, CValue(false));
    EXPECT_EQ(102, beat->GetBpm());
    std::unique_ptr<CActionTaskSpecial> down = Task(sfTempo, tfDecrement);
    // MidiValue(100) counts as a press and MidiValue(0) as a release, so 102 drops only to 101.
    Run(*down, MidiValue(100));
    Run(*down, MidiValue(0));
    EXPECT_EQ(101, beat->GetBpm());
}

TEST_F(ActionTaskSpecial, TempoTapBreakAndRestart)
{
    std::unique_ptr<CActionTaskSpecial> tap = Task(sfTempoTap, tfControl);
    Run(*tap, CValue(0.2f));
    EXPECT_FALSE(beat->IsMidiClockSync());
    // Held for more than a second, the tap button switches MIDI clock on.
    for (int tick = 0; tick < 45; ++tick)
    {
        // 45 ticks of 0.025 s make 1.125 s, past the one-second hold.
        beat->Advance(0.025f);
    }
    EXPECT_TRUE(beat->IsMidiClockSync());
    Run(*tap, CValue(0.05f));
    Run(*tap, CValue(true));
    Run(*tap, CValue(false));
    // A further press and release while clock sync is on switches it off.
    EXPECT_FALSE(beat->IsMidiClockSync());

    std::unique_ptr<CActionTaskSpecial> breakTask = Task(sfTempoBreak, tfToggle);
    Run(*breakTask, CValue(0u));
    EXPECT_TRUE(beat->IsBreak());
    Run(*breakTask, CValue(0u));
    EXPECT_FALSE(beat->IsBreak());
    breakTask->SetFunction(tfControl);
    // Under Control, break needs a value above one half, so 0.5 clears it, and an Unsigned 5
    // leaves it off.
    Run(*breakTask, CValue(0.6f));
    EXPECT_TRUE(beat->IsBreak());
    Run(*breakTask, CValue(0.5f));
    EXPECT_FALSE(beat->IsBreak());
    Run(*breakTask, CValue(5u));
    EXPECT_FALSE(beat->IsBreak());
    breakTask->SetFunction(tfInvertedControl);
    // Inverted control treats false as the press, so break switches on.
    Run(*breakTask, CValue(false));
    EXPECT_TRUE(beat->IsBreak());
    breakTask->SetFunction(tfSet);
    breakTask->SetArgument(0, CValue(false));
    Run(*breakTask, CValue(true));
    EXPECT_FALSE(beat->IsBreak());
}

TEST_F(ActionTaskSpecial, TempoRestartMarksTheNextStepUnlessReleased)
{
    // The marked step reaches the interface as the beat's notice 183.
    CNoticeCounter notices;
    engine.SetProxy(&notices);
    beat->SetBpm(120);
    std::unique_ptr<CActionTaskSpecial> restart = Task(sfTempoRestart, tfControl);
    const auto markedSteps = [&]()
    {
        notices.marked = 0;
        for (int tick = 0; tick < 12; ++tick)
        {
            beat->Advance(0.025f);
        }
        // Twelve ticks of 0.025 s cover 0.3 s at 120 bpm; DeliverOutgoing then hands the queued
        // macros to the counter.
        engine.DeliverOutgoing(0.0f);
        return notices.marked;
    };
    Run(*restart, CValue(false));
    EXPECT_EQ(0, markedSteps());
    // Bool false marks nothing, while a Float 0.0, like true, marks one step.
    Run(*restart, CValue(0.0f));
    EXPECT_EQ(1, markedSteps());
    Run(*restart, CValue(true));
    EXPECT_EQ(1, markedSteps());
    // The counter lives on this test's stack while the engine outlives it, so the proxy is
    // detached before the counter goes.
    engine.SetProxy(nullptr);
}

TEST_F(ActionTaskSpecial, ProgrammerButtonsPassEveryPressState)
{
    struct Case
    {
        uint32_t feature;
        const char* call;
    };
    const Case cases[] = {{sfStack, "SetStackButton"},     {sfRecord, "SetRecordButton"},
                          {sfLoad, "SetLoadButton"},       {sfDelete, "SetDeleteButton"},
                          {sfRelease, "SetReleaseButton"}, {sfClearProgrammer, "SetClearButton"}};
    for (const Case& c : cases)
    {
        std::unique_ptr<CActionTaskSpecial> task = Task(c.feature, tfToggle);
        // Under Toggle these buttons pass the press state on rather than flipping: 0.9 and true
        // press, 0.0 releases, and an Unsigned does nothing.
        EXPECT_EQ(ActionLog{std::string(c.call) + " on"}, Run(*task, CValue(0.9f)));
        EXPECT_EQ(ActionLog{std::string(c.call) + " off"}, Run(*task, CValue(0.0f)));
        EXPECT_EQ(ActionLog{std::string(c.call) + " on"}, Run(*task, CValue(true)));
        EXPECT_TRUE(Run(*task, CValue(1u)).empty());
    }
}

TEST_F(ActionTaskSpecial, ProgrammerWheels)
{
    struct Case
    {
        uint32_t feature;
        uint32_t function;
        CValue value;
        ActionLog calls;
    };
    // Raw feature numbers are used here; the logged wheel index shows which wheel each one
    // reaches. Encoder byte 66 is 64 + 2 and steps back two, an Unsigned 5 steps five, and feature
    // 20 ignores the encoder. Feature 25 pushes only on a press, 27 pushes on both press and
    // release, and 26 does nothing under Control.
    const std::vector<Case> cases = {
        {16, tfControl, CValue(0.25f), {"SetWheelValue 0 0.250"}},
        {24, tfControl, CValue(0.5f), {"SetWheelValue 2 0.500"}},
        {20, tfIncrement, CValue(1.0f), {"StepWheel 1 1"}},
        {20, tfIncrement, CValue(0.0f), {}},
        {28, tfDecrement, CValue(true), {"StepWheel 3 -1"}},
        {28, tfDecrement, CValue(false), {}},
        {16, tfEncoder, MidiValue(66), {"StepWheel 0 -2"}},
        {16, tfEncoder, CValue(5u), {"StepWheel 0 5"}},
        {20, tfEncoder, MidiValue(66), {}},
        {16, tfToggle, CValue(1.0f), {}},
        {25, tfControl, CValue(1.0f), {"PushWheel 2"}},
        {25, tfControl, CValue(0.0f), {}},
        {26, tfControl, CValue(1.0f), {}},
        {27, tfControl, CValue(1.0f), {"PushWheel 2"}},
        {27, tfControl, CValue(0.0f), {"PushWheel 2"}},
        {32, tfControl, MidiValue(10), {"SetPage 10"}},
        {32, tfControl, CValue(3u), {"SetPage 3"}},
        {32, tfIncrement, CValue(1.0f), {"NextPage"}},
        {32, tfIncrement, CValue(0.0f), {}},
        {32, tfDecrement, CValue(true), {"PreviousPage"}},
        {32, tfToggle, CValue(true), {}},
    };
    for (const Case& c : cases)
    {
        std::unique_ptr<CActionTaskSpecial> task = Task(c.feature, c.function);
        EXPECT_EQ(c.calls, Run(*task, c.value)) << c.feature << " " << c.function;
    }
    std::unique_ptr<CActionTaskSpecial> page = Task(sfProgrammerPage, tfSet);
    page->SetArgument(0, CValue(6u));
    // Set sends argument 6 as the page even for a 0.0 value.
    EXPECT_EQ(ActionLog{"SetPage 6"}, Run(*page, CValue(0.0f)));
}

TEST_F(ActionTaskSpecial, EveryMidiByteReachesThePageAsItself)
{
    std::unique_ptr<CActionTaskSpecial> page = Task(sfProgrammerPage, tfControl);
    for (uint32_t byte = 0; byte < 128; ++byte)
    {
        // The page read from a MIDI unit is the byte itself, so the mapping inverts
        // MidiUnitFromByte for each of the 128 bytes.
        EXPECT_EQ(ActionLog{"SetPage " + std::to_string(byte)},
                  Run(*page, MidiValue(static_cast<uint8_t>(byte))));
    }
}

TEST_F(ActionTaskSpecial, WithoutItsPartsATaskDoesNothing)
{
    for (uint32_t feature = 0; feature <= sfUnknown; ++feature)
    {
        for (uint32_t function = 0; function <= tfUnknown; ++function)
        {
            // A task with every part null must ignore every feature and function. The fixture's
            // own programmer and groups stay untouched, so the log is empty and the master stays
            // at 1.
            CActionTaskSpecial task(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
            task.SetFeature(feature);
            task.SetFunction(function);
            task.Execute(CValue(1.0f), 1);
            task.Execute(CValue(false), 1);
        }
    }
    EXPECT_TRUE(log.empty());
    EXPECT_FLOAT_EQ(1.0f, groups->GetMasterLevel());
}

TEST_F(ActionTaskSpecial, ArgumentKindsFollowFunctionAndFeature)
{
    // Movement sensitivity under Toggle takes two Float arguments. Tempo break drops the second,
    // offers four functions, and takes a Bool under Set. Home has no functions and no argument
    // kinds. A controller function leaves the grand master without an argument kind.
    std::unique_ptr<CActionTaskSpecial> task = Task(sfMovementSensitivity, tfToggle);
    EXPECT_EQ(vtFloat, task->GetArgument(0).GetType());
    EXPECT_EQ(vtFloat, task->GetArgument(1).GetType());
    task->SetFeature(sfTempoBreak);
    EXPECT_EQ(vtUnknown, task->GetArgument(1).GetType());
    EXPECT_EQ(4u, task->GetFunctions().size());
    task->SetFunction(tfSet);
    EXPECT_EQ(vtBool, task->GetArgument(0).GetType());
    task->SetFeature(sfHome);
    EXPECT_EQ(vtUnknown, task->GetArgument(0).GetType());
    EXPECT_TRUE(task->GetFunctions().empty());
    task->SetFunction(tfControlLaunchpad);
    task->SetFeature(sfGrandMaster);
    EXPECT_EQ(vtUnknown, task->GetArgument(0).GetType());
}

TEST_F(ActionTaskSpecial, FeatureRoundTrip)
{
    std::unique_ptr<CActionTaskSpecial> task = Task(27, tfControl);
    TiXmlElement element("task");
    task->WriteXml(&element);
    // The feature is written as its name, with the type "Special"; reading it back restores both
    // the feature and the function on a task that started at 0 with Set.
    EXPECT_STREQ("Programmer Wheel 3 Push Down", element.Attribute("feature"));
    EXPECT_STREQ("Special", element.Attribute("type"));
    std::unique_ptr<CActionTaskSpecial> read = Task(0, tfSet);
    read->ReadXml(&element);
    EXPECT_EQ(27u, read->GetFeature());
    EXPECT_EQ(tfControl, read->GetFunction());
}
