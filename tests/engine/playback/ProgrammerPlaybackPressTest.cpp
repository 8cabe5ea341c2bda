/*
 * Tests of how CProgrammer takes playback button presses while its record, stack, delete, load or
 * release mode is on. Each test builds a CRecordingBench with fixture subs a, b and c, cue lists,
 * groups or stack lists and playbacks bound by label, then arms a mode through a programmer button
 * or setter and presses a playback through the bench. A taken press acts on the playback's target,
 * or makes a new target and binds the playback to it, ends the mode and does not reach the
 * playback, so lists stay stopped. A press that is not taken leaves the mode on and goes on to the
 * playback as usual. The checks cover the stored objects, the playback's function, label and
 * target, the mode flags and the sounds sent.
 */
#include "engine/playback/Programmer.h"

#include "engine/cues/CueList.h"
#include "engine/cues/CueListManager.h"
#include "engine/cues/Stack.h"
#include "engine/cues/StackItem.h"
#include "engine/cues/StackList.h"
#include "engine/cues/StackListManager.h"
#include "engine/playback/Group.h"
#include "engine/playback/GroupManager.h"
#include "engine/playback/GroupMember.h"
#include "engine/playback/Playback.h"
#include "engine/playback/PlaybackVocabulary.h"
#include "support/RecordingTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// Presses of playback buttons while one of the programmer's modes is on.

TEST(ProgrammerPlaybackPress, RecordingIntoAPlaybackWithoutTargetMakesANewCueList)
{
    // Faders and buttons, by their go and by their back button.
    const struct
    {
        // 0 is a fader and 1 a button; the back case presses the button's back button instead of
        // its go.
        int32_t kind;
        bool back;
    } cases[] = {{0, false}, {1, false}, {1, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.kind) + (c.back ? " back" : " go"));
        CRecordingBench bench;
        // An existing list named CueList01 makes the new list take the next name, CueList02.
        bench.MakeList("CueList01", {bench.c}, {{0.5f}});
        // No function and an empty label: a free playback.
        CPlayback* playback = bench.Playback(5, pfNone, std::string(), c.kind);
        bench.programmer->SetSubValue(bench.a, utDimmer, CValue(0.6f));
        bench.Button(&CProgrammer::SetRecordButton);
        ASSERT_TRUE(bench.programmer->IsRecordMode());
        bench.Outgoing();

        bench.Press(playback, c.back);

        ASSERT_EQ(2u, bench.cueLists->GetCountCueList());
        CCueList* list = bench.cueLists->GetCueList(1);
        EXPECT_EQ("CueList02", list->GetLabel());
        ASSERT_EQ(1u, list->GetCountCue());
        // The cue holds the programmer's value for sub a.
        EXPECT_EQ(CValue(0.6f), CRecordingBench::CueValue(list->GetCue(0), bench.a, utDimmer));
        EXPECT_EQ(uint32_t(pfCueList), playback->GetFunction());
        EXPECT_EQ("CueList02", playback->GetLabel());
        EXPECT_EQ(list, playback->GetCueList());
        EXPECT_FALSE(bench.programmer->IsRecordMode());
        EXPECT_EQ(1, bench.Sounds(TCmdCommand::ccBeepSuccess));
        // The press was the recording: the new list did not start.
        EXPECT_EQ(clsStopped, list->GetState());
        // The programmer keeps its values.
        EXPECT_EQ(CValue(0.6f), bench.Value(bench.a, utDimmer));
    }
}

TEST(ProgrammerPlaybackPress, RecordingIntoAStoppedListAppends)
{
    CRecordingBench bench;
    CCueList* list = bench.MakeList("Looks", {bench.a}, {{0.1f}});
    // The lowercase label still binds the list labelled "Looks"; after the press the playback
    // shows the list's own label.
    CPlayback* playback = bench.Playback(0, pfCueList, "looks");
    ASSERT_EQ(list, playback->GetCueList());
    bench.programmer->SetSubValue(bench.a, utDimmer, CValue(0.6f));
    bench.Button(&CProgrammer::SetRecordButton);
    bench.Outgoing();

    bench.Press(playback);

    // A stopped list has no current cue, so the new cue is appended after the existing one at
    // index 1.
    ASSERT_EQ(2u, list->GetCountCue());
    EXPECT_EQ(CValue(0.6f), CRecordingBench::CueValue(list->GetCue(1), bench.a, utDimmer));
    EXPECT_EQ(1u, bench.cueLists->GetCountCueList());
    EXPECT_EQ("Looks", playback->GetLabel());
    EXPECT_EQ(list, playback->GetCueList());
    EXPECT_FALSE(bench.programmer->IsRecordMode());
    EXPECT_EQ(1, bench.Sounds(TCmdCommand::ccBeepSuccess));
    EXPECT_EQ(clsStopped, list->GetState());
}

TEST(ProgrammerPlaybackPress, RecordingIntoAListWithACurrentCueAsksForTheMethod)
{
    const struct
    {
        uint32_t answer;
        std::vector<float> levels;
        int sounds;
    } cases[] = {
        {rmCancel, {0.1f, 0.2f}, 0},
        {rmAppend, {0.1f, 0.2f, 0.6f}, 1},
        {rmInsert, {0.1f, 0.6f, 0.2f}, 1},
        {rmReplace, {0.6f, 0.2f}, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.answer);
        CRecordingBench bench;
        CCueList* list = bench.MakeList("Looks", {bench.a}, {{0.1f}, {0.2f}});
        CPlayback* playback = bench.Playback(0, pfCueList, "Looks");
        // A press with no mode on starts the list at cue 0.
        bench.Press(playback);
        ASSERT_EQ(0, list->GetCurrentCue());
        bench.programmer->SetSubValue(bench.a, utDimmer, CValue(0.6f));
        bench.Button(&CProgrammer::SetRecordButton);
        bench.Outgoing();

        bench.Press(playback);

        // The question went out; nothing is recorded until it is answered.
        EXPECT_EQ(1, bench.Sounds(kRecordMethodAnswer));
        // The engine keeps the list and its current cue until the answer arrives.
        EXPECT_EQ(list, bench.engine.GetPendingStoreList());
        EXPECT_EQ(0, bench.engine.GetPendingStoreCue());
        EXPECT_TRUE(bench.programmer->IsRecordMode());
        EXPECT_EQ(2u, list->GetCountCue());
        // The press did not go to the next cue.
        EXPECT_EQ(0, list->GetCurrentCue());

        // The answer goes straight to the engine; every answer, cancel included, ends record mode.
        bench.SendEngine(kRecordMethodAnswer, -1, -1, CValue(c.answer));

        std::vector<float> levels;
        for (uint32_t i = 0; i < list->GetCountCue(); ++i)
        {
            levels.push_back(
                CRecordingBench::CueValue(list->GetCue(static_cast<int>(i)), bench.a, utDimmer).GetFloat());
        }
        EXPECT_EQ(c.levels, levels);
        EXPECT_FALSE(bench.programmer->IsRecordMode());
        EXPECT_EQ(c.sounds, bench.Sounds(TCmdCommand::ccBeepSuccess));
    }
}

TEST(ProgrammerPlaybackPress, RecordingIntoAPausedListShowsTheValuesAtOnce)
{
    // A list paused in the middle of its fade: one that a playback drives
    // jumps to the recorded values; one that nothing drives is left as it is.
    for (bool held : {true, false})
    {
        SCOPED_TRACE(held);
        CRecordingBench bench;
        // One cue at full with a 2 s fade in, so ten ticks leave the output partway through the
        // fade.
        CCueList* list = bench.MakeList("Looks", {bench.a}, {{1.0f}});
        CTimeValue fade;
        fade.SetSeconds(2.0);
        list->GetCue(0)->SetFadeIn(fade, true);
        if (held)
        {
            // In the held case the playback starts the list, so a playback drives it; otherwise
            // the list is started on its own.
            bench.Press(bench.Playback(0, pfCueList, "Looks"));
        }
        else
        {
            list->Go();
        }
        bench.Ticks(10);
        const uint8_t paused = bench.Level(1);
        // Below 255 proves the fade was paused before it finished.
        ASSERT_LT(paused, 255);
        list->Pause();
        ASSERT_EQ(clsPaused, list->GetState());

        bench.programmer->SetSubValue(bench.a, utDimmer, CValue(0.6f));
        // A store command to list 0, cue 0, outside any playback press.
        bench.SendEngine(TCmdCommand::Store, 0, 0);
        bench.programmer->ClearAll();
        bench.Ticks(2);
        // The programmer is empty again: the list's target shows.
        EXPECT_EQ(held ? 153 : paused, bench.Level(1));
        EXPECT_EQ(CValue(0.6f), CRecordingBench::CueValue(list->GetCue(0), bench.a, utDimmer));
    }
}

TEST(ProgrammerPlaybackPress, RecordingValuesIntoAGroupPlaybackIsNotTaken)
{
    CRecordingBench bench;
    CGroup* group = bench.engine.GetGroupManager()->AddGroup("Front", -1, false);
    group->AddMember(bench.c->GetName(), -1, false);
    CPlayback* playback = bench.Playback(0, pfGroup, "Front");
    ASSERT_EQ(group, playback->GetGroup());
    bench.programmer->SetSubValue(bench.a, utDimmer, CValue(0.6f));
    bench.Button(&CProgrammer::SetRecordButton);

    bench.Press(playback);

    // Record mode stays on and neither a cue list nor a new member is made, even though the
    // programmer holds values.
    EXPECT_TRUE(bench.programmer->IsRecordMode());
    EXPECT_EQ(0u, bench.cueLists->GetCountCueList());
    EXPECT_EQ(1u, group->GetCountMember());
    // The press acted as usual on the group.
    EXPECT_TRUE(group->GetSelection());
}

TEST(ProgrammerPlaybackPress, RecordingTheSelectionMakesAGroupAndThePressActs)
{
    CRecordingBench bench;
    CPlayback* playback = bench.Playback(3);
    // A selection with no programmer values makes a group when recorded.
    bench.Select({bench.a, bench.b});
    bench.Button(&CProgrammer::SetRecordButton);
    bench.Outgoing();

    bench.Press(playback);

    CGroupManager* groups = bench.engine.GetGroupManager();
    ASSERT_EQ(1u, groups->GetCountGroup());
    CGroup* group = groups->GetGroup(0);
    ASSERT_EQ(2u, group->GetCountMember());
    // Members follow the selection order.
    EXPECT_EQ(bench.a, group->GetMember(0)->GetFixtureSub());
    EXPECT_EQ(bench.b, group->GetMember(1)->GetFixtureSub());
    EXPECT_EQ(uint32_t(pfGroup), playback->GetFunction());
    EXPECT_EQ(group->GetLabel(), playback->GetLabel());
    EXPECT_EQ(group, playback->GetGroup());
    EXPECT_FALSE(bench.programmer->IsRecordMode());
    EXPECT_EQ(1, bench.Sounds(TCmdCommand::ccBeepSuccess));
    // Not taken: the same press went on to the playback, which selected the
    // group.
    EXPECT_TRUE(group->GetSelection());
    EXPECT_EQ(0u, bench.cueLists->GetCountCueList());
}

TEST(ProgrammerPlaybackPress, RecordingTheSelectionAddsToTheBoundGroupOnly)
{
    const struct
    {
        uint32_t function;
        uint32_t groups;
        uint32_t members;
    } cases[] = {
        {pfGroup, 1, 2},
        {pfCueList, 1, 1},
        {pfStackList, 1, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.function);
        CRecordingBench bench;
        CGroup* group = bench.engine.GetGroupManager()->AddGroup("Front", -1, false);
        group->AddMember(bench.c->GetName(), -1, false);
        // The same label names a group, a cue list and a stack list, so only the function decides
        // which one the playback is bound to.
        bench.MakeList("Front", {bench.c}, {{0.5f}});
        bench.engine.GetStackListManager()->AddStackList("Front", -1, false);
        CPlayback* playback = bench.Playback(0, c.function, "Front");
        bench.Select({bench.a});
        bench.Button(&CProgrammer::SetRecordButton);

        bench.Press(playback);

        EXPECT_EQ(c.groups, bench.engine.GetGroupManager()->GetCountGroup());
        // Only a group playback gets sub a added, as a second member, and takes the press; the
        // cue-list and stack-list playbacks leave the group at one member and record mode on.
        EXPECT_EQ(c.members, group->GetCountMember());
        EXPECT_EQ(c.function, playback->GetFunction());
        EXPECT_EQ(c.function != pfGroup, bench.programmer->IsRecordMode());
    }
}

TEST(ProgrammerPlaybackPress, StackModeGathersListsAndRecordingStoresAStackList)
{
    CRecordingBench bench;
    std::vector<CCueList*> lists;
    std::vector<CPlayback*> playbacks;
    for (int i = 0; i < 3; ++i)
    {
        const std::string label = "List " + std::to_string(i);
        lists.push_back(bench.MakeList(label, {bench.a}, {{0.1f}}));
        playbacks.push_back(bench.Playback(i, pfCueList, label));
    }
    CStackListManager* stacks = bench.engine.GetStackListManager();
    bench.Button(&CProgrammer::SetStackButton);
    ASSERT_TRUE(bench.programmer->IsStackMode());
    bench.Outgoing();

    // In stack mode each press on a cue-list playback adds its list to the stack buffer with a
    // positive beep, without starting the list or ending the mode.
    for (CPlayback* playback : playbacks)
    {
        bench.Press(playback);
    }
    EXPECT_EQ(3, bench.Sounds(TCmdCommand::ccBeepPositive));
    ASSERT_EQ(3u, stacks->GetStackBuffer().GetCountItem());
    EXPECT_TRUE(bench.programmer->IsStackMode());
    for (CCueList* list : lists)
    {
        EXPECT_EQ(clsStopped, list->GetState());
    }

    bench.Button(&CProgrammer::SetRecordButton);
    ASSERT_TRUE(bench.programmer->IsRecordMode());
    ASSERT_TRUE(bench.programmer->IsStackMode());
    // Playback 10 is free, so recording with stack mode on makes a new stack list from the buffer.
    CPlayback* target = bench.Playback(10);
    bench.Press(target);

    ASSERT_EQ(1u, stacks->GetCountStackList());
    CStackList* stackList = stacks->GetStackList(0);
    ASSERT_EQ(1u, stackList->GetCountStack());
    const CStack* stack = stackList->GetStack(0);
    ASSERT_EQ(3u, stack->GetCountItem());
    for (int i = 0; i < 3; ++i)
    {
        // Items keep the order in which the playbacks were pressed.
        EXPECT_EQ(lists[static_cast<size_t>(i)], stack->GetItem(i)->GetCueList());
    }
    // Recording the stack empties the buffer and ends both modes.
    EXPECT_TRUE(stacks->IsStackBufferEmpty());
    EXPECT_EQ(uint32_t(pfStackList), target->GetFunction());
    EXPECT_EQ(stackList->GetLabel(), target->GetLabel());
    EXPECT_EQ(stackList, target->GetStackList());
    EXPECT_FALSE(bench.programmer->IsRecordMode());
    EXPECT_FALSE(bench.programmer->IsStackMode());
    EXPECT_EQ(1, bench.Sounds(TCmdCommand::ccBeepSuccess));
    // Taken: the new stack list did not start.
    EXPECT_EQ(clsStopped, stackList->GetState());
}

TEST(ProgrammerPlaybackPress, TheStackBufferGoesOnlyToStackListsOrFreePlaybacks)
{
    const struct
    {
        uint32_t function;
        uint32_t stacksOfBound;
        uint32_t stackLists;
        bool recordMode;
    } cases[] = {
        // Another stack on the bound list.
        {pfStackList, 2, 1, false},
        {pfCueList, 1, 1, true},
        {pfGroup, 1, 1, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.function);
        CRecordingBench bench;
        CCueList* list = bench.MakeList("Front", {bench.a}, {{0.1f}});
        bench.engine.GetGroupManager()->AddGroup("Front", -1, false);
        CStackListManager* stacks = bench.engine.GetStackListManager();
        CStackList* bound = stacks->AddStackList("Front", -1, false);
        bound->AddStack(-1, false);
        CPlayback* playback = bench.Playback(0, c.function, "Front");
        // One list in the buffer with record and stack modes set directly, so no presses were
        // needed to gather it.
        stacks->AddToStackBuffer(list);
        bench.programmer->SetRecordMode(true);
        bench.programmer->SetStackMode(true);

        // A stack-list playback takes the press and adds a second stack to its list; cue-list and
        // group playbacks do not take it, and no stack list is made.
        bench.Press(playback);

        EXPECT_EQ(c.stacksOfBound, bound->GetCountStack());
        EXPECT_EQ(c.stackLists, stacks->GetCountStackList());
        EXPECT_EQ(c.recordMode, bench.programmer->IsRecordMode());
        EXPECT_EQ(c.function, playback->GetFunction());
        EXPECT_EQ("Front", playback->GetLabel());
    }
}

TEST(ProgrammerPlaybackPress, ThreeDeletePressesRemoveThreeCuesAndTheList)
{
    CRecordingBench bench;
    CCueList* list = bench.MakeList("Looks", {bench.a}, {{0.1f}, {0.2f}, {0.3f}});
    CPlayback* playback = bench.Playback(0, pfCueList, "Looks");
    bench.Outgoing();
    // With three cues, each delete press removes the last cue while more than one remains, and
    // ends delete mode, so the button is pressed again every round.
    for (uint32_t left : {2u, 1u})
    {
        bench.Button(&CProgrammer::SetDeleteButton);
        ASSERT_TRUE(bench.programmer->IsDeleteMode());
        bench.Press(playback);
        ASSERT_EQ(left, list->GetCountCue());
        // The last cue went each time.
        EXPECT_EQ(CValue(0.1f), CRecordingBench::CueValue(list->GetCue(0), bench.a, utDimmer));
        EXPECT_FALSE(bench.programmer->IsDeleteMode());
        EXPECT_EQ(uint32_t(pfCueList), playback->GetFunction());
        EXPECT_EQ(clsStopped, list->GetState());
    }
    bench.Button(&CProgrammer::SetDeleteButton);
    // With one cue left the press deletes the whole list and leaves the playback free: no
    // function, no label, no list.
    bench.Press(playback);
    EXPECT_EQ(0u, bench.cueLists->GetCountCueList());
    EXPECT_EQ(uint32_t(pfNone), playback->GetFunction());
    EXPECT_EQ("", playback->GetLabel());
    EXPECT_EQ(nullptr, playback->GetCueList());
    // One negative beep per delete press, three in all.
    EXPECT_EQ(3, bench.Sounds(TCmdCommand::ccBeepNegative));
}

TEST(ProgrammerPlaybackPress, DeletingFromGroupsStackListsAndFreePlaybacks)
{
    CRecordingBench bench;
    CGroupManager* groups = bench.engine.GetGroupManager();
    groups->AddGroup("Front", -1, false);
    CStackListManager* stacks = bench.engine.GetStackListManager();
    CStackList* stackList = stacks->AddStackList("Show", -1, false);
    stackList->AddStack(-1, false);
    stackList->AddStack(-1, false);
    CPlayback* groupPlayback = bench.Playback(0, pfGroup, "Front");
    CPlayback* stackPlayback = bench.Playback(1, pfStackList, "Show");
    CPlayback* free = bench.Playback(2);
    bench.Outgoing();

    bench.Button(&CProgrammer::SetDeleteButton);
    // A group goes at once, and the playback is freed.
    bench.Press(groupPlayback);
    EXPECT_EQ(0u, groups->GetCountGroup());
    EXPECT_EQ(uint32_t(pfNone), groupPlayback->GetFunction());

    bench.Button(&CProgrammer::SetDeleteButton);
    // A stack list with two stacks loses one stack and stays bound; the next press finds one stack
    // left and deletes the stack list itself.
    bench.Press(stackPlayback);
    EXPECT_EQ(1u, stackList->GetCountStack());
    EXPECT_EQ(uint32_t(pfStackList), stackPlayback->GetFunction());
    bench.Button(&CProgrammer::SetDeleteButton);
    bench.Press(stackPlayback);
    EXPECT_EQ(0u, stacks->GetCountStackList());
    EXPECT_EQ(uint32_t(pfNone), stackPlayback->GetFunction());
    EXPECT_EQ(3, bench.Sounds(TCmdCommand::ccBeepNegative));

    // A playback without a target does not take the press: delete mode stays.
    bench.Button(&CProgrammer::SetDeleteButton);
    bench.Press(free);
    EXPECT_TRUE(bench.programmer->IsDeleteMode());
    EXPECT_EQ(0, bench.Sounds(TCmdCommand::ccBeepNegative));
}

TEST(ProgrammerPlaybackPress, DeletingThroughALabelThatNamesNothingLeavesThePlaybackFree)
{
    // Each function with a label that names no object: the delete press is still taken, frees the
    // playback and ends delete mode.
    for (uint32_t function : {uint32_t(pfCueList), uint32_t(pfGroup), uint32_t(pfStackList)})
    {
        SCOPED_TRACE(function);
        CRecordingBench bench;
        CPlayback* playback = bench.Playback(0, function, "Gone");
        bench.Button(&CProgrammer::SetDeleteButton);
        bench.Press(playback);
        EXPECT_EQ(uint32_t(pfNone), playback->GetFunction());
        EXPECT_FALSE(bench.programmer->IsDeleteMode());
    }
}

TEST(ProgrammerPlaybackPress, LoadModeLoadsTheCurrentOrTheLastCue)
{
    const struct
    {
        int presses;
        float loaded;
    } cases[] = {{0, 0.3f}, {1, 0.1f}, {2, 0.2f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.presses);
        CRecordingBench bench;
        CCueList* list = bench.MakeList("Looks", {bench.a}, {{0.1f}, {0.2f}, {0.3f}});
        CPlayback* playback = bench.Playback(0, pfCueList, "Looks");
        for (int i = 0; i < c.presses; ++i)
        {
            bench.Press(playback);
        }
        const int current = list->GetCurrentCue();
        // A value on sub b that loading must clear.
        bench.programmer->SetSubValue(bench.b, utDimmer, CValue(0.9f));
        bench.Button(&CProgrammer::SetLoadButton);
        bench.Outgoing();

        bench.Press(playback);

        // The load press does not move the list.
        EXPECT_EQ(current, list->GetCurrentCue());
        EXPECT_EQ(CValue(c.loaded), bench.Value(bench.a, utDimmer));
        // Loading replaced the programmer's contents, so sub b has no stream left.
        EXPECT_EQ(nullptr, bench.programmer->FindStreamBySub(bench.b));
        EXPECT_FALSE(bench.programmer->IsLoadMode());
        EXPECT_FALSE(bench.programmer->IsRecordMode());
        EXPECT_EQ(0, bench.Sounds(TCmdCommand::ccBeepSuccess));
    }
}

TEST(ProgrammerPlaybackPress, LoadingEndsARecordModeThatDidNotTakeThePress)
{
    // Record mode with gathered cue lists leaves a cue-list playback alone;
    // load mode takes the press then, and ends both modes.
    CRecordingBench bench;
    CCueList* list = bench.MakeList("Looks", {bench.a}, {{0.1f}});
    CPlayback* playback = bench.Playback(0, pfCueList, "Looks");
    // A non-empty stack buffer is what makes record mode leave a cue-list playback alone.
    bench.engine.GetStackListManager()->AddToStackBuffer(list);
    bench.programmer->SetRecordMode(true);
    bench.programmer->SetLoadMode(true);

    bench.Press(playback);

    EXPECT_EQ(CValue(0.1f), bench.Value(bench.a, utDimmer));
    EXPECT_FALSE(bench.programmer->IsRecordMode());
    EXPECT_FALSE(bench.programmer->IsLoadMode());
    // The buffer keeps its list, since record mode never took the press.
    EXPECT_EQ(1u, bench.engine.GetStackListManager()->GetStackBuffer().GetCountItem());
    EXPECT_EQ(clsStopped, list->GetState());
}

TEST(ProgrammerPlaybackPress, LoadModeIgnoresPlaybacksWithoutACueList)
{
    CRecordingBench bench;
    bench.engine.GetGroupManager()->AddGroup("Front", -1, false);
    // A group playback has no cue list, so load mode does not take the press.
    CPlayback* playback = bench.Playback(0, pfGroup, "Front");
    bench.programmer->SetSubValue(bench.b, utDimmer, CValue(0.9f));
    bench.Button(&CProgrammer::SetLoadButton);
    bench.Press(playback);
    EXPECT_TRUE(bench.programmer->IsLoadMode());
    // Sub b keeps its value because nothing was loaded.
    EXPECT_EQ(CValue(0.9f), bench.Value(bench.b, utDimmer));
}

TEST(ProgrammerPlaybackPress, ReleaseModeReleasesThePressedPlayback)
{
    CRecordingBench bench;
    CCueList* list = bench.MakeList("Looks", {bench.a}, {{0.1f}, {0.2f}});
    CPlayback* playback = bench.Playback(0, pfCueList, "Looks");
    // The first press, with no mode on, starts the list.
    bench.Press(playback);
    ASSERT_EQ(clsPlaying, list->GetState());
    bench.programmer->SetReleaseMode(true);
    bench.Press(playback);
    EXPECT_FALSE(bench.programmer->IsReleaseMode());
    // Released, not moved on to the next cue.
    EXPECT_NE(clsPlaying, list->GetState());
    EXPECT_NE(1, list->GetCurrentCue());
}

TEST(ProgrammerPlaybackPress, NoModeLeavesThePressToThePlayback)
{
    CRecordingBench bench;
    CCueList* list = bench.MakeList("Looks", {bench.a}, {{0.1f}});
    CPlayback* playback = bench.Playback(0, pfCueList, "Looks");
    // No mode is on, so the programmer does not take the press.
    EXPECT_FALSE(bench.programmer->ConsumePlaybackButton(playback));
    bench.programmer->SetRecordMode(true);
    // A null playback is never taken, and record mode stays on.
    EXPECT_FALSE(bench.programmer->ConsumePlaybackButton(nullptr));
    EXPECT_TRUE(bench.programmer->IsRecordMode());
    EXPECT_EQ(1u, list->GetCountCue());
}
