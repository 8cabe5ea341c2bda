/*
 * Tests CActionList and CActionListMidi on their own: labelling, copying, moving and removing
 * actions, firing triggers into matching actions, learning triggers, MIDI channel handling, the
 * modified flag with observer notices, and reading from XML or another list. Each list is built
 * with a null parent and a CActionLinks whose selection link points at a recorder, so selection
 * tasks write to log. AddClearing makes actions whose runs appear as Clear entries, and a task's
 * command can be swapped afterwards to tell actions apart.
 */
#include "engine/actions/ActionList.h"

#include "engine/actions/Action.h"
#include "engine/actions/ActionListMidi.h"
#include "engine/actions/ActionTaskSelection.h"
#include "engine/actions/ActionTrigger.h"
#include "engine/core/Observer.h"
#include "support/ActionTestSupport.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

namespace
{
class ActionListTest : public ::testing::Test
{
protected:
    // Only the selection link is set; the other links stay as CActionLinks leaves them.
    ActionListTest() { links.selection = &selection; }

    // An action that clears the selection on the trigger; logs "Clear".
    CAction* AddClearing(CActionList& list, const CActionTrigger& trigger)
    {
        CAction* action = list.AppendAction(false);
        action->SetTrigger(trigger, false);
        static_cast<CActionTaskSelection*>(action->AddTask(tkSelection, false))->SetCommand(scClear);
        return action;
    }

    ActionLog log;
    CRecordingSelection selection{log};
    CActionLinks links;
};

// Records every notice code it receives, in arrival order.
class CCodes : public CObserver
{
public:
    void Update(CSubject*, int code) override { codes.push_back(code); }
    std::vector<int> codes;
};
} // namespace

TEST_F(ActionListTest, NewActionsTakeTheFirstFreeLabel)
{
    CActionList list(nullptr, asSystem, links);
    EXPECT_EQ("Action01", list.AppendAction(false)->GetLabel());
    CAction* second = list.AppendAction(false);
    EXPECT_EQ("Action02", second->GetLabel());
    // AddAction at index 0 inserts at the front yet takes the next free number, 03.
    EXPECT_EQ("Action03", list.AddAction(0, false)->GetLabel());
    // FindAction ignores case.
    EXPECT_EQ(0, list.IndexOfAction(list.FindAction("action03")));
    list.RemoveAction(second);
    // Removing Action02 frees that number, so the next action takes it rather than 04.
    EXPECT_EQ("Action02", list.AppendAction(false)->GetLabel());
    EXPECT_EQ(3u, list.GetCountAction());
}

TEST_F(ActionListTest, CopyLabels)
{
    CActionList list(nullptr, asSystem, links);
    CAction* a = list.AppendAction(false);
    a->SetLabel("Go");
    // Excluding a, the only holder of Go, leaves the label unchanged.
    EXPECT_EQ("Go", list.MakeCopyLabel("Go", a));
    EXPECT_EQ("Copy of Go", list.MakeCopyLabel("Go", nullptr));
    list.AppendAction(false)->SetLabel("COPY OF GO");
    // The clash check ignores case, so COPY OF GO blocks the plain copy label and a number is
    // added.
    EXPECT_EQ("Copy (1) of Go", list.MakeCopyLabel("Go", nullptr));
    list.AppendAction(false)->SetLabel("Copy (1) of Go");
    EXPECT_EQ("Copy (2) of Go", list.MakeCopyLabel("Go", nullptr));
    // HasActionLabel ignores case and skips the action it is given.
    EXPECT_TRUE(list.HasActionLabel("go", nullptr));
    EXPECT_FALSE(list.HasActionLabel("go", a));
}

TEST_F(ActionListTest, FiresEveryMatchingActionInOrder)
{
    CActionList list(nullptr, asSystem, links);
    CActionTrigger trigger(afBlackout);
    trigger.SetSpecifier(tsChange);
    AddClearing(list, trigger);
    // This trigger does not match, so the action is skipped between the other two.
    AddClearing(list, CActionTrigger(afGrandMaster));
    CAction* third = AddClearing(list, trigger);
    static_cast<CActionTaskSelection*>(third->GetTask(0))->SetCommand(scAll);
    list.FireTrigger(trigger, CValue(true));
    EXPECT_EQ((ActionLog{"Clear", "SelectAll"}), log);
}

TEST_F(ActionListTest, ADisabledListRunsNothingButStillLearns)
{
    CActionList list(nullptr, asSystem, links);
    CActionTrigger trigger(afBlackout);
    CAction* runner = AddClearing(list, trigger);
    CAction* learner = list.AppendAction(false);
    learner->SetLearning(true);
    list.SetEnabled(false);
    list.FireTrigger(trigger, CValue(true));
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(runner->IsFlashing());
    // The disabled list neither runs tasks nor flashes, yet the learning action takes the fired
    // trigger.
    EXPECT_TRUE(learner->GetTrigger().Equals(trigger));
    // Learning goes on with every new trigger until it is switched off.
    list.FireTrigger(CActionTrigger(afStartup), CValue(true));
    EXPECT_EQ(afStartup, learner->GetTrigger().GetValue());
    learner->SetLearning(false);
    list.FireTrigger(CActionTrigger(afShutdown), CValue(true));
    EXPECT_EQ(afStartup, learner->GetTrigger().GetValue());
}

TEST_F(ActionListTest, MidiListsLearnOnlyOnTheirChannel)
{
    CActionListMidi list(nullptr, links);
    list.SetChannel(2);
    CAction* learner = list.AppendAction(false);
    learner->SetLearning(true);
    // Channel 3 is ignored, so the learner keeps its initial note on trigger.
    list.FireTrigger(CActionTrigger(CMidiMessage(mmControlChange, 3, 9)), CValue(1.0f));
    EXPECT_EQ(static_cast<uint32_t>(mmNoteOn), learner->GetTrigger().GetMidiMessage().GetKind());
    list.FireTrigger(CActionTrigger(CMidiMessage(mmControlChange, 2, 9)), CValue(1.0f));
    EXPECT_EQ(static_cast<uint32_t>(mmControlChange), learner->GetTrigger().GetMidiMessage().GetKind());
    EXPECT_EQ(9, learner->GetTrigger().GetMidiMessage().GetIndex());
}

TEST_F(ActionListTest, MidiChannelMovesEveryActionOntoIt)
{
    CActionListMidi list(nullptr, links);
    CAction* a = list.AppendAction(false);
    CAction* b = list.AppendAction(false);
    CActionTrigger change(CMidiMessage(mmControlChange, 0, 7));
    change.SetSpecifier(tsChange);
    b->SetTrigger(change, false);
    a->SetTrigger(CActionTrigger(afBlackout), false);
    // 20 is clamped to 15, and every action's trigger becomes a MIDI trigger on that channel with
    // tsDown, including a, whose trigger was not MIDI.
    list.SetChannel(20);
    EXPECT_EQ(15, list.GetChannel());
    for (CAction* action : {a, b})
    {
        const CActionTrigger trigger = action->GetTrigger();
        EXPECT_EQ(ttMidi, trigger.GetType());
        EXPECT_EQ(tsDown, trigger.GetSpecifier());
        EXPECT_EQ(15, trigger.GetMidiMessage().GetChannel());
    }
    // b keeps its controller index 7.
    EXPECT_EQ(7, b->GetTrigger().GetMidiMessage().GetIndex());
    // New actions start on the list's channel.
    EXPECT_EQ(15, list.AppendAction(false)->GetTrigger().GetMidiMessage().GetChannel());
}

TEST_F(ActionListTest, MovingAndRemoving)
{
    CActionList list(nullptr, asSystem, links);
    CAction* a = list.AppendAction(false);
    CAction* b = list.AppendAction(false);
    list.SetModified(false);
    // a is first, b is last, 3 overshoots and null names no action, so none of these moves marks
    // the list modified.
    list.MoveAction(a, -1);
    list.MoveAction(b, 1);
    list.MoveAction(a, 3);
    list.MoveAction(nullptr, 1);
    EXPECT_FALSE(list.IsModified());
    list.MoveAction(a, 1);
    EXPECT_EQ(b, list.GetAction(0));
    EXPECT_TRUE(list.IsModified());
    // Index 2 is past the two actions, so nothing is removed.
    EXPECT_EQ(nullptr, list.RemoveActionAt(2));
    // RemoveActionAt hands the action to the caller, which must delete it; unique_ptr does so
    // here.
    std::unique_ptr<CAction> taken(list.RemoveActionAt(1));
    EXPECT_EQ(a, taken.get());
    EXPECT_EQ(1u, list.GetCountAction());
    list.RemoveAllActions();
    EXPECT_EQ(0u, list.GetCountAction());
}

TEST_F(ActionListTest, ChangedFlagAndNotices)
{
    CActionList list(nullptr, asSystem, links);
    CCodes observer;
    observer.Observe(&list);
    list.SetLabel("Lights");
    list.SetLabel("Lights");
    list.SetEnabled(false);
    // Exactly these three codes arrive for the three calls, in this order.
    EXPECT_EQ((std::vector<int>{289, 4, 19}), observer.codes);
    EXPECT_TRUE(list.IsModified());
    list.SetModified(false);
    EXPECT_FALSE(list.IsModified());
    // Adding an action and labelling it marks the list modified again.
    list.AppendAction(true)->SetLabel("x");
    EXPECT_TRUE(list.IsModified());
    list.SetModified(false);
    EXPECT_FALSE(list.IsModified());
    observer.Unobserve(&list);
}

TEST_F(ActionListTest, ReadingTakesTheLabelAndTheActionsButNotTheEnabledFlag)
{
    CActionList list(nullptr, asSystem, links);
    list.SetLabel("System 01");
    TiXmlDocument document;
    document.Parse("<actionlist enabled=\"false\" label=\"Feedback\" source=\"System\">"
                   "<action label=\"One\"/><other/><action label=\"Two\"/></actionlist>");
    // The enabled attribute is ignored, the label is taken, and the other element between the
    // actions is skipped.
    list.ReadXml(document.RootElement());
    EXPECT_TRUE(list.IsEnabled());
    EXPECT_EQ("Feedback", list.GetLabel());
    ASSERT_EQ(2u, list.GetCountAction());
    EXPECT_EQ("Two", list.GetAction(1)->GetLabel());

    CActionList unnamed(nullptr, asSystem, links);
    unnamed.SetLabel("System 02");
    TiXmlElement bare("actionlist");
    // Without a label attribute the existing label is kept.
    unnamed.ReadXml(&bare);
    EXPECT_EQ("System 02", unnamed.GetLabel());
}

TEST_F(ActionListTest, CopyTakesSourceLabelAndActionsButNotEnabledOrChannel)
{
    CActionListMidi source(nullptr, links);
    source.SetLabel("Pads");
    source.SetChannel(5);
    source.SetEnabled(false);
    AddClearing(source, CActionTrigger(CMidiMessage(mmNoteOn, 5, 36)))->SetLabel("Clear");
    CActionListMidi copy(nullptr, links);
    // CopyFrom replaces this action instead of appending after it.
    copy.AppendAction(false);
    copy.CopyFrom(source);
    EXPECT_EQ("Pads", copy.GetLabel());
    EXPECT_EQ(asMidi, copy.GetSource());
    // Enabled and channel stay at the copy's own values, while the copied action keeps note 36 in
    // its trigger.
    EXPECT_TRUE(copy.IsEnabled());
    EXPECT_EQ(0, copy.GetChannel());
    ASSERT_EQ(1u, copy.GetCountAction());
    EXPECT_EQ("Clear", copy.GetAction(0)->GetLabel());
    EXPECT_EQ(36, copy.GetAction(0)->GetTrigger().GetMidiMessage().GetIndex());
    // LessByLabel is false for equal labels.
    EXPECT_TRUE(CActionList::LessByLabel(&copy, &source) == false);
}
