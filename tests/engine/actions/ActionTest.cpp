/*
 * Tests for CAction, the owner of an ordered list of tasks that run when its trigger matches. The
 * fixture points CActionLinks at recording fakes; the playback, selection and programmer fakes
 * share one log, so a test can assert which calls the tasks made and in what order. The tests
 * cover the task factory by type range, trigger matching and running, flash timing and nesting
 * depth, list editing and the modified flag, control kinds, icon scaling, XML reading, default
 * triggers per list source, and copying.
 */
#include "engine/actions/Action.h"

#include "engine/actions/ActionList.h"
#include "engine/actions/ActionListMidi.h"
#include "engine/actions/ActionTask.h"
#include "engine/actions/ActionTaskMidi.h"
#include "engine/actions/ActionTaskPlayback.h"
#include "engine/actions/ActionTaskSelection.h"
#include "engine/actions/ActionTaskSpecial.h"
#include "support/ActionTestSupport.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <memory>

namespace
{
class ActionTest : public ::testing::Test
{
protected:
    // Only pointers are assigned here, so it does not matter that links is declared after the
    // fakes. The MIDI fake takes no log and so adds nothing to it.
    ActionTest()
    {
        links.playbacks = &playbacks;
        links.selection = &selection;
        links.programmer = &programmer;
        links.midi = &midi;
    }

    ActionLog log;
    CRecordingPlaybackManager playbacks{log};
    CRecordingSelection selection{log};
    CRecordingProgrammer programmer{log};
    CRecordingMidiManager midi;
    CActionLinks links;
};

// A failed ASSERT inside this helper returns only from the helper, so the calling test carries on
// with an unread action.
void ReadAction(CAction& action, const std::string& xml)
{
    TiXmlDocument document;
    document.Parse(xml.c_str());
    ASSERT_FALSE(document.Error()) << xml;
    action.ReadXml(document.RootElement());
}
} // namespace

// Type codes below tkPlaybackButtonFirst make fader playbacks, codes below tkMixer make button
// playbacks, selection, special and MIDI each have their own class, and every other code gives
// null. CreateTask sets the type and owning action but does not add the task, so the count stays
// at zero; the unique_ptr owns each result.
TEST_F(ActionTest, TheFactoryBuildsOneClassPerTypeRange)
{
    CAction action(nullptr, links);
    for (uint32_t type = 0; type <= tkUnknown + 3; ++type)
    {
        std::unique_ptr<CActionTask> task(action.CreateTask(type));
        if (type < tkPlaybackButtonFirst)
        {
            auto* playback = dynamic_cast<CActionTaskPlayback*>(task.get());
            ASSERT_NE(nullptr, playback) << type;
            EXPECT_EQ(CActionTaskPlayback::kKindFader, playback->GetKind());
        }
        else if (type < tkMixer)
        {
            auto* playback = dynamic_cast<CActionTaskPlayback*>(task.get());
            ASSERT_NE(nullptr, playback) << type;
            EXPECT_EQ(CActionTaskPlayback::kKindButton, playback->GetKind());
        }
        else if (type == tkSelection)
        {
            EXPECT_NE(nullptr, dynamic_cast<CActionTaskSelection*>(task.get()));
        }
        else if (type == tkSpecial)
        {
            EXPECT_NE(nullptr, dynamic_cast<CActionTaskSpecial*>(task.get()));
        }
        else if (type == tkMidi)
        {
            EXPECT_NE(nullptr, dynamic_cast<CActionTaskMidi*>(task.get()));
        }
        else
        {
            EXPECT_EQ(nullptr, task.get()) << type;
        }
        if (task)
        {
            EXPECT_EQ(type, task->GetType());
            EXPECT_EQ(&action, task->GetAction());
        }
    }
    EXPECT_EQ(0u, action.GetCountTask());
}

TEST_F(ActionTest, RunsEveryTaskInOrderWithTheSameValue)
{
    CAction action(nullptr, links);
    CActionTrigger trigger(afTempoBreak);
    trigger.SetSpecifier(tsChange);
    action.SetTrigger(trigger, false);
    action.AddTask(tkPlaybackDirectFaderFirst, false)->SetFunction(tfControl);
    action.AddTask(tkSelection, false);
    static_cast<CActionTaskSelection*>(action.GetTask(1))->SetCommand(scHighlight);
    // Inserting at index 0 puts the second fader ahead of the first, which is why the log shows
    // "0/1" before "0/0". Every task receives the same 0.75 value in list order.
    action.InsertTask(tkPlaybackDirectFaderFirst + 1, 0, false)->SetFunction(tfControl);
    ASSERT_EQ(3u, action.GetCountTask());

    action.HandleTrigger(CActionTrigger(afTempoBreak), CValue(0.75f), 0);
    EXPECT_TRUE(log.empty()) << "a Down trigger does not match a Change pattern";
    action.HandleTrigger(trigger, CValue(0.75f), 0);
    EXPECT_EQ((ActionLog{"0/1 SetLevel 0.750", "0/0 SetLevel 0.750", "SetHighlightButton on"}), log);
}

// Run at depth 4 executes the task and starts a flash that lasts through ten 0.025 steps, about
// 0.25 s. At depth 5 nothing runs and no flash starts, and StepFlash does not start one either.
TEST_F(ActionTest, NestingDepthAndFlash)
{
    CAction action(nullptr, links);
    action.AddTask(tkSelection, false);
    static_cast<CActionTaskSelection*>(action.GetTask(0))->SetCommand(scClear);
    action.Run(CValue(1.0f), 4);
    EXPECT_EQ(ActionLog{"Clear"}, log);
    EXPECT_TRUE(action.IsFlashing());
    for (int tick = 0; tick < 10; ++tick)
    {
        EXPECT_TRUE(action.IsFlashing()) << tick;
        action.Advance(0.025f);
    }
    EXPECT_FALSE(action.IsFlashing());
    action.Run(CValue(1.0f), 5);
    EXPECT_EQ(ActionLog{"Clear"}, log);
    EXPECT_FALSE(action.IsFlashing());
    action.StepFlash();
    EXPECT_FALSE(action.IsFlashing());
}

TEST_F(ActionTest, TaskListOperations)
{
    CAction action(nullptr, links);
    // Passing true to AddTask leaves the action unmodified. tkAction has no task class, so AddTask
    // returns null.
    CActionTask* a = action.AddTask(tkSelection, true);
    EXPECT_FALSE(action.IsModified());
    CActionTask* b = action.AddTask(tkSpecial, false);
    CActionTask* c = action.AddTask(tkMidi, false);
    EXPECT_EQ(nullptr, action.AddTask(tkAction, false));
    EXPECT_EQ(b, action.FindTask(tkSpecial));
    EXPECT_EQ(nullptr, action.FindTask(tkGpo));
    // Moves that would go past either end are ignored: a cannot move up, c cannot move down, and b
    // (index 1, +2) stays put. So the list is still a, b, c, and moving c up once gives a, c, b.
    action.MoveTask(a, -1);
    action.MoveTask(c, 1);
    action.MoveTask(b, 2);
    EXPECT_EQ(0, action.IndexOfTask(a));
    action.MoveTask(c, -1);
    EXPECT_EQ(1, c->IndexInAction());
    EXPECT_EQ(nullptr, action.GetTask(3));
    EXPECT_EQ(nullptr, action.GetTask(-1));
    // Removing an absent task or null is a no-op. RemoveAllTasks marks the action modified only
    // when it actually removed something.
    action.RemoveTask(b);
    action.RemoveTask(b);
    action.RemoveTask(nullptr);
    EXPECT_EQ(2u, action.GetCountTask());
    action.SetModified(false);
    action.RemoveAllTasks();
    EXPECT_TRUE(action.IsModified());
    action.SetModified(false);
    action.RemoveAllTasks();
    EXPECT_FALSE(action.IsModified());
}

TEST_F(ActionTest, ControlKindsAndTriggers)
{
    CAction action(nullptr, links);
    action.SetTrigger(CActionTrigger(1029), false);
    // Choosing a fader control turns the trigger's specifier into Change while the type and value
    // stay as they were.
    action.SetControl(acFader);
    EXPECT_EQ(tsChange, action.GetTrigger().GetSpecifier());
    EXPECT_EQ(1029u, action.GetTrigger().GetValue());
    EXPECT_EQ(ttUnsigned, action.GetTrigger().GetType());
    action.SetControl(acDummy);
    EXPECT_EQ("Dummy", action.GetLabel());

    CActionTrigger midi(CMidiMessage(mmNoteOn, 2, 5));
    // SetTriggerKeepType takes the MIDI message from the given trigger but keeps the action's
    // Unsigned type.
    action.SetTriggerKeepType(midi);
    EXPECT_EQ(ttUnsigned, action.GetTrigger().GetType());
    EXPECT_EQ(2, action.GetTrigger().GetMidiMessage().GetChannel());

    action.SetModified(false);
    action.SetTrigger(action.GetTrigger(), false);
    EXPECT_FALSE(action.IsModified());
    // SetTrigger with true as its second argument, a trigger equal to the current one, and a
    // colour equal to the held one all leave the flag unset.
    action.SetTrigger(CActionTrigger(3), true);
    EXPECT_FALSE(action.IsModified());
    action.SetColour(CRgba(208, 208, 208, 255));
    EXPECT_FALSE(action.IsModified());
    action.SetColour(CRgba(1, 2, 3, 255));
    EXPECT_TRUE(action.IsModified());
}

TEST_F(ActionTest, LargeIconsShrinkToSixteenKeepingTheirShape)
{
    CAction action(nullptr, links);
    // The image is twice as wide as it is tall, so scaling it to fit 16 must give 16 by 8. The two
    // halves' values survive at opposite corners.
    CKelmarImage wide(64, 32);
    for (uint32_t y = 0; y < 32; ++y)
    {
        for (uint32_t x = 0; x < 64; ++x)
        {
            wide.SetPixel(x, y, x < 32 ? 0xFF0000FFu : 0xFFFF0000u);
        }
    }
    action.SetImage(wide);
    EXPECT_EQ(16, action.GetImage().GetWidth());
    EXPECT_EQ(8, action.GetImage().GetHeight());
    EXPECT_EQ(0xFF0000FFu, action.GetImage().GetPixel(0, 0));
    EXPECT_EQ(0xFFFF0000u, action.GetImage().GetPixel(15, 7));

    CKelmarImage small(5, 9);
    action.SetImage(small);
    EXPECT_EQ(5, action.GetImage().GetWidth());
    EXPECT_EQ(9, action.GetImage().GetHeight());

    // The tall image scales by 16/400, which makes its width 3 × 16 / 400 = 0.12, yet it stays one
    // pixel wide. The 5 by 9 image is already within 16 and is kept as it is.
    CKelmarImage tall(3, 400);
    action.SetImage(tall);
    EXPECT_EQ(1, action.GetImage().GetWidth());
    EXPECT_EQ(16, action.GetImage().GetHeight());
}

// Tasks typed Action, tasks with no type, and tasks with an unknown type name are skipped. Every
// <tasks> element is read in turn, and unknown children such as <junk/> are ignored. A selection
// task's feature name becomes its command.
TEST_F(ActionTest, ReadingSkipsTasksWithoutAClassAndWithoutAType)
{
    CAction action(nullptr, links);
    ReadAction(action, "<action label=\"Go\"><tasks>"
                       "<task type=\"Action\" function=\"Set\"/>"
                       "<task function=\"Control\" feature=\"Clear\"/>"
                       "<task type=\"Selection\" feature=\"Clear\"/>"
                       "<task type=\"No Such Thing\"/>"
                       "</tasks><tasks><task type=\"Special\" feature=\"Tempo\"/></tasks><junk/></action>");
    EXPECT_EQ("Go", action.GetLabel());
    ASSERT_EQ(2u, action.GetCountTask());
    EXPECT_EQ(tkSelection, action.GetTask(0)->GetType());
    EXPECT_EQ(scClear, static_cast<CActionTaskSelection*>(action.GetTask(0))->GetCommand());
    EXPECT_EQ(tkSpecial, action.GetTask(1)->GetType());
    EXPECT_EQ(sfTempo, static_cast<CActionTaskSpecial*>(action.GetTask(1))->GetFeature());
}

TEST_F(ActionTest, ActionsOfAMidiListStartOnItsChannelAndKeepThatWithoutATrigger)
{
    // An action appended to a MIDI list on channel 4 starts with a Note On, Down trigger on that
    // channel. Reading XML that has no trigger element leaves that trigger unchanged.
    CActionListMidi list(nullptr, links);
    list.SetChannel(4);
    CAction* action = list.AppendAction(false);
    ReadAction(*action, "<action label=\"Pad\"><tasks/></action>");
    const CActionTrigger trigger = action->GetTrigger();
    EXPECT_EQ(ttMidi, trigger.GetType());
    EXPECT_EQ(tsDown, trigger.GetSpecifier());
    EXPECT_EQ(4, trigger.GetMidiMessage().GetChannel());
    EXPECT_EQ(static_cast<uint32_t>(mmNoteOn), trigger.GetMidiMessage().GetKind());

    // The last of several triggers wins.
    ReadAction(*action, "<action><trigger type=\"Unsigned\">Startup</trigger>"
                        "<trigger type=\"Unsigned\">Blackout</trigger></action>");
    EXPECT_EQ(afBlackout, action->GetTrigger().GetValue());
}

TEST_F(ActionTest, TriggersStartBySource)
{
    struct Case
    {
        ActionSource source;
        uint32_t type;
        uint32_t value;
    };
    // The owning list's source decides the starting trigger's type. Every source starts with Down,
    // and only DMX input starts with value 1.
    const Case cases[] = {{asDmxInput, ttUnsigned, 1}, {asMidi, ttMidi, 0},    {asTimer, ttTime, 0},
                          {asSchedular, ttClock, 0},   {asGpi, ttUnsigned, 0}, {asSystem, ttUnsigned, 0},
                          {asKeyboard, ttUnsigned, 0}};
    for (const Case& c : cases)
    {
        CActionList list(nullptr, c.source, links);
        CAction action(&list, links);
        EXPECT_EQ(c.type, action.GetTrigger().GetType()) << c.source;
        EXPECT_EQ(tsDown, action.GetTrigger().GetSpecifier()) << c.source;
        EXPECT_EQ(c.value, action.GetTrigger().GetValue()) << c.source;
    }
}

TEST_F(ActionTest, CopyTakesEverythingAndCopiesEachTaskByItsClass)
{
    CAction source(nullptr, links);
    source.SetLabel("Original");
    source.SetControl(acAxis);
    source.SetColour(CRgba(1, 2, 3, 255));
    source.AddName("Spot 1");
    CActionTaskPlayback* playback = static_cast<CActionTaskPlayback*>(source.AddTask(5, false));
    playback->SetFeature(pbfLevelTertiair);
    playback->SetFunction(tfSet);
    playback->SetArgument(0, CValue(0.3f));
    static_cast<CActionTaskSpecial*>(source.AddTask(tkSpecial, false))->SetFeature(sfTempoBreak);
    source.AddTask(tkMidi, false)->SetArgument(1, CValue(99u));

    // The selection task added first is replaced, not kept, so the copy ends with exactly the
    // source's three tasks. Type 5 is rebuilt as a playback task carrying its feature, function
    // and argument.
    CAction copy(nullptr, links);
    copy.AddTask(tkSelection, false);
    copy.CopyFrom(source);
    EXPECT_EQ("Original", copy.GetLabel());
    EXPECT_EQ(acAxis, copy.GetControl());
    EXPECT_EQ(CRgba(1, 2, 3, 255), copy.GetColour());
    EXPECT_TRUE(copy.GetTrigger().Equals(source.GetTrigger()));
    EXPECT_TRUE(copy.GetTarget().Equals(source.GetTarget()));
    ASSERT_EQ(3u, copy.GetCountTask());
    const auto* copied = dynamic_cast<CActionTaskPlayback*>(copy.GetTask(0));
    ASSERT_NE(nullptr, copied);
    EXPECT_EQ(5u, copied->GetType());
    EXPECT_EQ(pbfLevelTertiair, copied->GetFeature());
    EXPECT_EQ(tfSet, copied->GetFunction());
    EXPECT_EQ(CValue(0.3f), copied->GetArgument(0));
    EXPECT_EQ(sfTempoBreak, static_cast<CActionTaskSpecial*>(copy.GetTask(1))->GetFeature());
    EXPECT_EQ(CValue(99u), copy.GetTask(2)->GetArgument(1));
    EXPECT_TRUE(copy.IsModified());
}
