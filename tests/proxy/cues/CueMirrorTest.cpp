/*
 * Checks that the proxy tree mirrors the engine's cue lists, cues, targets, streams, changes,
 * stack lists, stacks and stack items. Each test builds a CMirrorBench on the idle show and starts
 * it. After its operations it calls Settle, and CMirrorCheck, loaded with the adapters, compares
 * the mirror with the engine. Operations are kept as named rows, each run on a fresh bench, so a
 * failure names its row. The tests cover boot mirroring, changes made in the engine, changes made
 * through proxies, undo and redo round trips, outside changes to the history, message budgets,
 * several additions within one frame, and a seeded soak.
 */
#include "support/CueMirrorAdapters.h"
#include "support/CueMirrorSupport.h"
#include "support/MirrorAdapters.h"
#include "support/MirrorBench.h"
#include "support/MirrorCheck.h"
#include "support/MirrorRoundTrip.h"
#include "support/MirrorSoak.h"

#include "proxy/cues/PrxCue.h"
#include "proxy/cues/PrxCueChange.h"
#include "proxy/cues/PrxCueList.h"
#include "proxy/cues/PrxCueListManager.h"
#include "proxy/cues/PrxCueStream.h"
#include "proxy/cues/PrxCueTarget.h"
#include "proxy/cues/PrxStack.h"
#include "proxy/cues/PrxStackItem.h"
#include "proxy/cues/PrxStackList.h"
#include "proxy/cues/PrxStackListManager.h"
#include "engine/playback/Playback.h"
#include "engine/playback/PlaybackManager.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace
{
class CueMirror : public ::testing::Test
{
public:
    // Registers the mirror adapters with the check once, for every test of the fixture.
    CueMirror() { AddMirrorAdapters(check); }

    // The idle show with three cue lists (A, B, C: 4 targets, 5 cues with
    // Dimmer and Iris values) and two stack lists over them, mirrored.
    void Build(CMirrorBench& bench)
    {
        // List B gets 3 targets and 4 cues with Iris, and C gets 2 targets and 3 cues with Shutter
        // and Dimmer. S1 holds the stacks {A, B}, {C} and {A}, and S2 holds {B} and {A, C}.
        BuildCueList(bench.engine, "A", 4, 5, {utDimmer, utIris});
        BuildCueList(bench.engine, "B", 3, 4, {utIris});
        BuildCueList(bench.engine, "C", 2, 3, {utShutter, utDimmer});
        BuildStackList(bench.engine, "S1", {{"A", "B"}, {"C"}, {"A"}});
        BuildStackList(bench.engine, "S2", {{"B"}, {"A", "C"}});
    }
    ::testing::AssertionResult Start(CMirrorBench& bench)
    {
        // The engine show is built before the bench starts. The first failure is returned: the
        // bench's own start, or else the mirror check.
        Build(bench);
        if (auto started = bench.Start(); !started)
        {
            return started;
        }
        return check.Check(bench.root, bench.engine);
    }

    // Shortcuts to the root's two managers, used inside the operation lambdas.
    CPrxCueListManager* Lists(CMirrorBench& bench) { return bench.root.GetCueListManager(); }
    CPrxStackListManager* Stacks(CMirrorBench& bench) { return bench.root.GetStackListManager(); }

    CMirrorCheck check;
};

// An operation with a name, so that in the loops below each assertion reports which row failed.
struct SOperation
{
    std::string name;
    std::function<void(CMirrorBench&)> run;
};
} // namespace

TEST_F(CueMirror, AShowLoadedAtBootIsMirroredWholeWithItsStackLists)
{
    CMirrorBench bench(CueMirrorIdleShow());
    ASSERT_TRUE(Start(bench));
    ASSERT_EQ(3u, Lists(bench)->GetCountCueList());
    CPrxCueList* a = Lists(bench)->GetCueList(0);
    EXPECT_EQ("A", a->GetLabel());
    EXPECT_EQ(5u, a->GetCountCue());
    EXPECT_EQ(4u, a->GetCountTarget());
    EXPECT_EQ("Dimmer02", a->GetTarget(1)->GetLabel());
    // No cue is current until a jump is made.
    EXPECT_EQ(CPrxCueList::kNoCue, a->GetCurrentCue()) << "no jump yet";
    EXPECT_EQ((std::vector<uint32_t>{utDimmer, utIris}), a->GetAttributes());
    EXPECT_EQ(2u, Stacks(bench)->GetCountStackList());
    // Looking up "s2" finds the list built as "S2", so the lookup ignores case.
    CPrxStackList* s2 = Stacks(bench)->FindStackList("s2");
    ASSERT_NE(nullptr, s2);
    ASSERT_EQ(2u, s2->GetCountStack());
    // The second stack of S2 holds the items A and C, in the order they were built.
    EXPECT_EQ("A", s2->GetStack(1)->GetItem(0)->GetLabel());
    EXPECT_EQ("C", s2->GetStack(1)->GetItem(1)->GetLabel());
}

// Changes made in the engine behind the interface's back (an action list,
// a recording): every container, at its front, middle and end.
TEST_F(CueMirror, StructuralChangesInTheEngineAreFollowed)
{
    // Indices follow the idle show. Index 2 is the last of the three lists, index 4 the last of
    // A's five cues, and index 1 the last of the two stack lists.
    const std::vector<SOperation> operations = {
        {"list inserted first", [](CMirrorBench& b) { BuildCueList(b.engine, "New", 2, 2, {utDimmer}, 0); }},
        {"list inserted in the middle",
         [](CMirrorBench& b) { BuildCueList(b.engine, "New", 1, 1, {utIris}, 1); }},
        {"list added at the end", [](CMirrorBench& b) { BuildCueList(b.engine, "New", 3, 1); }},
        {"first list removed", [](CMirrorBench& b)
         { b.engine.GetCueListManager()->RemoveCueList(b.engine.GetCueListManager()->GetCueList(0)); }},
        {"middle list removed", [](CMirrorBench& b)
         { b.engine.GetCueListManager()->RemoveCueList(b.engine.GetCueListManager()->GetCueList(1)); }},
        {"last list removed", [](CMirrorBench& b)
         { b.engine.GetCueListManager()->RemoveCueList(b.engine.GetCueListManager()->GetCueList(2)); }},
        {"list moved", [](CMirrorBench& b)
         { b.engine.GetCueListManager()->MoveCueList(b.engine.GetCueListManager()->GetCueList(0), 2); }},
        {"lists cleared", [](CMirrorBench& b) { b.engine.GetCueListManager()->Clear(); }},
        {"cue inserted first",
         [](CMirrorBench& b) { b.engine.GetCueListManager()->GetCueList(0)->InsertCue(0, false, false); }},
        {"cue inserted in the middle",
         [](CMirrorBench& b) { b.engine.GetCueListManager()->GetCueList(0)->InsertCue(2, false, false); }},
        {"cue added at the end",
         [](CMirrorBench& b) { b.engine.GetCueListManager()->GetCueList(0)->InsertCue(-1, false, false); }},
        {"first cue removed",
         [](CMirrorBench& b)
         {
             CCueList* list = b.engine.GetCueListManager()->GetCueList(0);
             list->RemoveCue(list->GetCue(0));
         }},
        {"middle cue removed",
         [](CMirrorBench& b)
         {
             CCueList* list = b.engine.GetCueListManager()->GetCueList(0);
             list->RemoveCue(list->GetCue(2));
         }},
        {"last cue removed",
         [](CMirrorBench& b)
         {
             CCueList* list = b.engine.GetCueListManager()->GetCueList(0);
             list->RemoveCue(list->GetCue(4));
         }},
        {"cue moved",
         [](CMirrorBench& b)
         {
             CCueList* list = b.engine.GetCueListManager()->GetCueList(0);
             list->MoveCue(list->GetCue(0), 3);
         }},
        {"cues cleared", [](CMirrorBench& b) { b.engine.GetCueListManager()->GetCueList(0)->ClearCues(); }},
        {"target added",
         [](CMirrorBench& b) { b.engine.GetCueListManager()->GetCueList(0)->AddTarget("Par05", false); }},
        {"first target removed",
         [](CMirrorBench& b)
         {
             CCueList* list = b.engine.GetCueListManager()->GetCueList(0);
             list->RemoveTarget(list->GetTarget(0));
         }},
        {"middle target removed",
         [](CMirrorBench& b)
         {
             CCueList* list = b.engine.GetCueListManager()->GetCueList(0);
             list->RemoveTarget(list->GetTarget(2));
         }},
        {"targets cleared",
         [](CMirrorBench& b) { b.engine.GetCueListManager()->GetCueList(0)->ClearTargets(); }},
        {"change added and removed",
         [](CMirrorBench& b)
         {
             // A's cues hold Dimmer and Iris. Setting a Shutter value gives the stream a change it
             // lacked, and the Dimmer change is removed from it.
             CCueStream* stream = b.engine.GetCueListManager()->GetCueList(0)->GetCue(1)->GetStream(0);
             stream->GetChange(utShutter, false)->SetArgument(CValue(0.5f));
             stream->RemoveAttribute(utDimmer);
         }},
        {"change times set",
         [](CMirrorBench& b)
         {
             CCueChange* change =
                 b.engine.GetCueListManager()->GetCueList(0)->GetCue(1)->GetStream(0)->GetChangeAt(0);
             CTimeValue time;
             time.SetSeconds(2.5);
             change->SetDelay(time);
             change->SetFadeOut(time);
         }},
        {"stack list inserted first", [](CMirrorBench& b) { BuildStackList(b.engine, "New", {{"C"}}, 0); }},
        {"stack list added at the end",
         [](CMirrorBench& b) {
             // The second stack is built empty, so a stack without items is mirrored as well.
             BuildStackList(b.engine, "New", {{"C"}, {}});
         }},
        {"first stack list removed",
         [](CMirrorBench& b) {
             b.engine.GetStackListManager()->RemoveStackList(b.engine.GetStackListManager()->GetStackList(0));
         }},
        {"last stack list removed",
         [](CMirrorBench& b) {
             b.engine.GetStackListManager()->RemoveStackList(b.engine.GetStackListManager()->GetStackList(1));
         }},
        {"stack list moved",
         [](CMirrorBench& b) {
             b.engine.GetStackListManager()->MoveStackList(b.engine.GetStackListManager()->GetStackList(1),
                                                           -1);
         }},
        {"stack lists cleared", [](CMirrorBench& b) { b.engine.GetStackListManager()->ClearStackLists(); }},
        {"stack inserted first",
         [](CMirrorBench& b) { b.engine.GetStackListManager()->GetStackList(0)->AddStack(0, false); }},
        {"stack inserted in the middle",
         [](CMirrorBench& b) { b.engine.GetStackListManager()->GetStackList(0)->AddStack(1, false); }},
        {"first stack removed",
         [](CMirrorBench& b)
         {
             CStackList* list = b.engine.GetStackListManager()->GetStackList(0);
             list->RemoveStack(list->GetStack(0));
         }},
        {"middle stack removed",
         [](CMirrorBench& b)
         {
             CStackList* list = b.engine.GetStackListManager()->GetStackList(0);
             list->RemoveStack(list->GetStack(1));
         }},
        {"stack moved",
         [](CMirrorBench& b)
         {
             CStackList* list = b.engine.GetStackListManager()->GetStackList(0);
             list->MoveStack(list->GetStack(2), -2);
         }},
        {"stacks cleared",
         [](CMirrorBench& b) { b.engine.GetStackListManager()->GetStackList(1)->ClearStacks(); }},
        {"item added",
         [](CMirrorBench& b)
         {
             b.engine.GetStackListManager()->GetStackList(0)->GetStack(1)->AddItem(
                 b.engine.GetCueListManager()->GetCueList(1), false);
         }},
        {"first item removed", [](CMirrorBench& b)
         { b.engine.GetStackListManager()->GetStackList(0)->GetStack(0)->RemoveItemAt(0); }},
        {"items cleared", [](CMirrorBench& b)
         { b.engine.GetStackListManager()->GetStackList(0)->GetStack(0)->ClearItems(false); }},
        {"an item's cue list deleted", [](CMirrorBench& b)
         { b.engine.GetCueListManager()->RemoveCueList(b.engine.GetCueListManager()->FindByLabel("A")); }},
    };
    // Each operation gets a fresh bench, so operations never build on one another. The check runs
    // only after the engine's change has settled into the mirror.
    for (const SOperation& operation : operations)
    {
        CMirrorBench bench(CueMirrorIdleShow());
        ASSERT_TRUE(Start(bench)) << operation.name;
        operation.run(bench);
        ASSERT_TRUE(bench.Settle()) << operation.name;
        EXPECT_TRUE(check.Check(bench.root, bench.engine)) << operation.name;
    }
}

// The same kinds of change, made through the proxies.
TEST_F(CueMirror, StructuralChangesThroughTheProxiesAreFollowed)
{
    const std::vector<SOperation> operations = {
        {"add a list", [this](CMirrorBench& b) { Lists(b)->AddCueList("New"); }},
        {"remove the first and last lists",
         [this](CMirrorBench& b) {
             // Lists 2 and 0 are passed out of index order in a single call.
             Lists(b)->RemoveCueLists({Lists(b)->GetCueList(2), Lists(b)->GetCueList(0)});
         }},
        {"move a list", [this](CMirrorBench& b) { Lists(b)->MoveCueList(Lists(b)->GetCueList(0), 1); }},
        {"clear the lists", [this](CMirrorBench& b) { Lists(b)->ClearCueLists(); }},
        {"insert a cue first", [this](CMirrorBench& b) { Lists(b)->GetCueList(0)->InsertCue(0); }},
        {"add a cue", [this](CMirrorBench& b) { Lists(b)->GetCueList(1)->AddCue(false); }},
        {"remove the middle cue",
         [this](CMirrorBench& b)
         {
             CPrxCueList* list = Lists(b)->GetCueList(0);
             list->RemoveCues({list->GetCue(2)});
         }},
        {"move a cue",
         [this](CMirrorBench& b)
         {
             CPrxCueList* list = Lists(b)->GetCueList(0);
             list->MoveCue(list->GetCue(4), -4);
         }},
        {"clear the cues", [this](CMirrorBench& b) { Lists(b)->GetCueList(0)->ClearCues(); }},
        {"add a target", [this](CMirrorBench& b) { Lists(b)->GetCueList(0)->AddTarget("Spot03"); }},
        {"remove the first target",
         [this](CMirrorBench& b)
         {
             CPrxCueList* list = Lists(b)->GetCueList(0);
             list->RemoveTargets({list->GetTarget(0)});
         }},
        {"clear the targets", [this](CMirrorBench& b) { Lists(b)->GetCueList(0)->ClearTarget(); }},
        {"set a value and add one",
         [this](CMirrorBench& b)
         {
             CPrxCueStream* stream = Lists(b)->GetCueList(0)->GetCue(1)->GetStream(2);
             stream->SetChange(utDimmer, CValue(0.75f));
             stream->SetChange(utShutter, CValue(0.25f));
         }},
        {"add and remove a kind",
         [this](CMirrorBench& b)
         {
             Lists(b)->GetCueList(1)->GetCue(0)->AddAttribute(utDimmer);
             Lists(b)->GetCueList(0)->GetCue(0)->RemoveAttribute(utIris);
         }},
        {"add a stack list", [this](CMirrorBench& b) { Stacks(b)->AddStackList(""); }},
        {"remove both stack lists",
         [this](CMirrorBench& b) {
             Stacks(b)->RemoveStackLists({Stacks(b)->GetStackList(0), Stacks(b)->GetStackList(1)});
         }},
        {"insert a stack first", [this](CMirrorBench& b) { Stacks(b)->GetStackList(0)->InsertStack(0); }},
        {"remove stacks 1 and 2",
         [this](CMirrorBench& b)
         {
             CPrxStackList* list = Stacks(b)->GetStackList(0);
             list->RemoveStacks({list->GetStack(1), list->GetStack(2)});
         }},
        {"move a stack",
         [this](CMirrorBench& b)
         {
             CPrxStackList* list = Stacks(b)->GetStackList(0);
             list->MoveStack(list->GetStack(0), 5);
         }},
        {"clear the stacks", [this](CMirrorBench& b) { Stacks(b)->GetStackList(0)->ClearStacks(); }},
        {"add a cue list to a stack", [this](CMirrorBench& b)
         { Stacks(b)->GetStackList(0)->GetStack(1)->AddCueList(Lists(b)->GetCueList(1)); }},
        {"remove an item",
         [this](CMirrorBench& b)
         {
             CPrxStack* stack = Stacks(b)->GetStackList(0)->GetStack(0);
             stack->RemoveItems({stack->GetItem(0)});
         }},
        {"clear the items",
         [this](CMirrorBench& b) { Stacks(b)->GetStackList(0)->GetStack(0)->ClearItems(); }},
    };
    // The show XML taken before the operation must differ afterwards. A proxy call that sends
    // nothing to the engine fails here, even when the mirror still matches.
    for (const SOperation& operation : operations)
    {
        CMirrorBench bench(CueMirrorIdleShow());
        ASSERT_TRUE(Start(bench)) << operation.name;
        const std::string before = CMirrorRoundTrip::ShowXml(bench.engine);
        operation.run(bench);
        ASSERT_TRUE(bench.Settle()) << operation.name;
        EXPECT_TRUE(check.Check(bench.root, bench.engine)) << operation.name;
        EXPECT_NE(before, CMirrorRoundTrip::ShowXml(bench.engine)) << operation.name << " changed nothing";
    }
}

// Each operation, undone and redone, gives back the show, the digests and
// the unsaved fields, with the mirror equal to the engine at every step.
TEST_F(CueMirror, RoundTripsOfTheCueAndStackOperations)
{
    // Each row has a name, a proxy operation, and an optional third callback that changes the
    // engine's show for that row. The runner checks undo and redo of the operation.
    CMirrorRoundTrip runner(check);
    const std::vector<SMirrorRoundTripCase> rows = {
        {"remove lists 2 and 0",
         [this](CMirrorBench& b) {
             Lists(b)->RemoveCueLists({Lists(b)->GetCueList(2), Lists(b)->GetCueList(0)});
         },
         nullptr},
        {"remove list 0", [this](CMirrorBench& b) { Lists(b)->RemoveCueLists({Lists(b)->GetCueList(0)}); },
         nullptr},
        {"add a list", [this](CMirrorBench& b) { Lists(b)->AddCueList("<New> & \"odd\""); }, nullptr},
        {"move a list past the end",
         [this](CMirrorBench& b) { Lists(b)->MoveCueList(Lists(b)->GetCueList(1), 7); }, nullptr},
        {"clear the lists", [this](CMirrorBench& b) { Lists(b)->ClearCueLists(); }, nullptr},
        {"remove cues 2 and 0",
         [this](CMirrorBench& b)
         {
             CPrxCueList* list = Lists(b)->GetCueList(0);
             list->RemoveCues({list->GetCue(2), list->GetCue(0)});
         },
         nullptr},
        {"remove cue 0",
         [this](CMirrorBench& b)
         {
             CPrxCueList* list = Lists(b)->GetCueList(0);
             list->RemoveCues({list->GetCue(0)});
         },
         nullptr},
        {"insert a cue first", [this](CMirrorBench& b) { Lists(b)->GetCueList(2)->InsertCue(0); }, nullptr},
        {"clear the cues", [this](CMirrorBench& b) { Lists(b)->GetCueList(0)->ClearCues(); }, nullptr},
        {"move a cue",
         [this](CMirrorBench& b)
         { Lists(b)->GetCueList(1)->MoveCue(Lists(b)->GetCueList(1)->GetCue(3), -2); },
         nullptr},
        {"remove the last target, which holds values",
         [this](CMirrorBench& b)
         {
             CPrxCueList* list = Lists(b)->GetCueList(0);
             list->RemoveTargets({list->GetTarget(3)});
         },
         nullptr},
        {"add a target", [this](CMirrorBench& b) { Lists(b)->GetCueList(0)->AddTarget("Dimmer11"); },
         nullptr},
        {"cue-list setters",
         [this](CMirrorBench& b)
         {
             CPrxCueList* list = Lists(b)->GetCueList(1);
             CTimeValue time;
             time.SetSeconds(1.5);
             list->SetReleaseTime(time);
         },
         nullptr},
        {"cue setters",
         [this](CMirrorBench& b)
         {
             CTimeValue time;
             time.SetSeconds(4.25);
             Lists(b)->GetCueList(0)->GetCue(1)->SetFadeIn(time);
         },
         nullptr},
        {"remove a kind the cue holds",
         [this](CMirrorBench& b) { Lists(b)->GetCueList(0)->GetCue(3)->RemoveAttribute(utDimmer); }, nullptr},
        {"add a kind some streams hold",
         [this](CMirrorBench& b) { Lists(b)->GetCueList(0)->GetCue(3)->AddAttribute(utDimmer); },
         [](CMirrorBench& b) {
             // Removing Dimmer from stream 1 of cue 3 leaves a cue in which some streams hold the
             // kind and some do not, as the row's name says.
             b.engine.GetCueListManager()->GetCueList(0)->GetCue(3)->GetStream(1)->RemoveAttribute(utDimmer);
         }},
        {"remove stack lists 1 and 0",
         [this](CMirrorBench& b) {
             Stacks(b)->RemoveStackLists({Stacks(b)->GetStackList(1), Stacks(b)->GetStackList(0)});
         },
         nullptr},
        {"remove stack list 0",
         [this](CMirrorBench& b) { Stacks(b)->RemoveStackLists({Stacks(b)->GetStackList(0)}); }, nullptr},
        {"clear the stack lists", [this](CMirrorBench& b) { Stacks(b)->ClearStackLists(); }, nullptr},
        {"remove stacks 2 and 0",
         [this](CMirrorBench& b)
         {
             CPrxStackList* list = Stacks(b)->GetStackList(0);
             list->RemoveStacks({list->GetStack(2), list->GetStack(0)});
         },
         nullptr},
        {"remove stack 0",
         [this](CMirrorBench& b)
         {
             CPrxStackList* list = Stacks(b)->GetStackList(0);
             list->RemoveStacks({list->GetStack(0)});
         },
         nullptr},
        {"insert a stack first", [this](CMirrorBench& b) { Stacks(b)->GetStackList(0)->InsertStack(0); },
         nullptr},
        {"clear the stacks", [this](CMirrorBench& b) { Stacks(b)->GetStackList(0)->ClearStacks(); }, nullptr},
        {"remove items 2 and 0 of a stack",
         [this](CMirrorBench& b)
         {
             CPrxStack* stack = Stacks(b)->GetStackList(0)->GetStack(0);
             stack->RemoveItems({stack->GetItem(2), stack->GetItem(0)});
         },
         [](CMirrorBench& b)
         {
             // Stack 0 of S1 gets a third item, for list C at level 0.25. Its first item is set to
             // cue 3, so the removed items carry non-default values for the undo to restore.
             CStack* stack = b.engine.GetStackListManager()->GetStackList(0)->GetStack(0);
             stack->AddItem(b.engine.GetCueListManager()->FindByLabel("C"), false)->SetLevel(0.25f, false);
             stack->GetItem(0)->SetCue(3, false);
         }},
        {"remove item 0 of a stack",
         [this](CMirrorBench& b)
         {
             CPrxStack* stack = Stacks(b)->GetStackList(1)->GetStack(1);
             stack->RemoveItems({stack->GetItem(0)});
         },
         nullptr},
        {"remove items 1 and 0 of a stack",
         [this](CMirrorBench& b)
         {
             CPrxStack* stack = Stacks(b)->GetStackList(0)->GetStack(0);
             stack->RemoveItems({stack->GetItem(1), stack->GetItem(0)});
         },
         nullptr},
        {"remove both items of one list",
         [this](CMirrorBench& b)
         {
             CPrxStack* stack = Stacks(b)->GetStackList(1)->GetStack(1);
             stack->RemoveItems({stack->GetItem(2), stack->GetItem(1)});
         },
         [](CMirrorBench& b)
         {
             // Two items start list A, as a show file may have it: the second
             // was added for no list and then pointed at A.
             CStack* stack = b.engine.GetStackListManager()->GetStackList(1)->GetStack(1);
             CStackItem* item = stack->AddItem(nullptr, false);
             item->SetLabel("A", false);
             item->SetLevel(0.5f, false);
             item->SetCue(2, false);
             stack->GetItem(1)->SetCue(1, false);
         }},
        {"add a cue list to a stack",
         [this](CMirrorBench& b)
         { Stacks(b)->GetStackList(0)->GetStack(1)->AddCueList(Lists(b)->GetCueList(1)); },
         nullptr},
        {"stack setters",
         [this](CMirrorBench& b)
         {
             CTimeValue time;
             time.SetSeconds(3.0);
             Stacks(b)->GetStackList(0)->GetStack(0)->SetDelay(time);
         },
         nullptr},
    };
    // Rows are streamed into failure messages directly, so each failure names its row.
    for (const SMirrorRoundTripCase& row : rows)
    {
        CMirrorBench bench(CueMirrorIdleShow());
        ASSERT_TRUE(Start(bench)) << row;
        EXPECT_TRUE(runner.Run(bench, row)) << row;
    }
}

// Adding a target the list already has, in other letters: nothing reaches
// the engine and the history keeps the step before it, so that step's undo
// still works and the target keeps its values in every cue.
TEST_F(CueMirror, AddingATargetTheListHasLeavesTheShowAndTheHistoryAlone)
{
    CMirrorBench bench(CueMirrorIdleShow());
    ASSERT_TRUE(Start(bench));
    // Relabelling first gives the history a step, so it can be checked that the refused addition
    // leaves that step on top.
    CPrxCueList* list = Lists(bench)->GetCueList(0);
    list->SetLabel("Renamed");
    ASSERT_TRUE(bench.Settle());
    const std::string before = CMirrorRoundTrip::ShowXml(bench.engine);
    const std::string label = list->GetTarget(1)->GetLabel();
    std::string other = label;
    for (char& c : other)
    {
        // Flips the case of each letter and leaves other characters alone, so "Dimmer02" becomes
        // "dIMMER02". The assertion below needs the label to contain at least one letter.
        c = static_cast<char>(std::islower(static_cast<unsigned char>(c)) ? std::toupper(c)
                                                                          : std::tolower(c));
    }
    ASSERT_NE(label, other);
    // The list already has this target in other letters. The engine's show stays byte-for-byte the
    // same, and the count stays 4.
    list->AddTarget(other);
    ASSERT_TRUE(bench.Settle());
    EXPECT_EQ(before, CMirrorRoundTrip::ShowXml(bench.engine));
    EXPECT_EQ(4u, list->GetCountTarget());
    // This undo reverts the relabel, since the refused addition recorded no step, and afterwards
    // nothing is left to undo.
    bench.root.Undo();
    ASSERT_TRUE(bench.Settle());
    EXPECT_EQ("A", list->GetLabel()) << "the undo is the relabel's";
    ASSERT_EQ(4u, list->GetCountTarget());
    EXPECT_EQ(label, list->GetTarget(1)->GetLabel());
    EXPECT_TRUE(check.Check(bench.root, bench.engine));
    EXPECT_FALSE(bench.root.CanUndo());
}

namespace
{
// Frames in which the engine executes what it was sent and answers, but no
// time passes for its cue lists: the mirror catches up with a running list
// as it stands.
::testing::AssertionResult SettleStandingStill(CMirrorBench& bench, int maxFrames = 50)
{
    // Each frame counts the outgoing traffic, lets the engine execute and answer, then ticks the
    // root. The function succeeds on the first settled frame and fails after maxFrames frames.
    for (int frame = 0; frame < maxFrames; ++frame)
    {
        bench.CountOutgoing();
        bench.engine.ProcessIncoming();
        bench.engine.DeliverOutgoing(CMirrorBench::kFrameSeconds);
        bench.root.Tick(CMirrorBench::kFrameSeconds);
        if (bench.IsSettled())
        {
            return ::testing::AssertionSuccess();
        }
    }
    return ::testing::AssertionFailure() << "not settled standing still";
}

// A fader playback that runs the cue list at full level.
void HoldOnFader(CMirrorBench& bench, const std::string& label, int fader = 0)
{
    // Sets up playback 0 of the given fader with function 0, the list's label, and full level. The
    // level is set with false, the same argument the tests pass to every direct engine change.
    CPlayback* playback = bench.engine.GetPlaybackManager()->GetPlayback(0, fader);
    playback->SetFunction(0);
    playback->SetLabel(label);
    playback->SetLevel(1.0f, false);
}

// Builds a CTimeValue from seconds, for the fade and delay setters.
CTimeValue Seconds(double seconds)
{
    CTimeValue time;
    time.SetSeconds(seconds);
    return time;
}
} // namespace

TEST_F(CueMirror, ARunningListIsMirroredAsItStands)
{
    CMirrorBench bench(CueMirrorIdleShow());
    ASSERT_TRUE(Start(bench));
    CCueList* engineList = bench.engine.GetCueListManager()->GetCueList(0);
    // Every cue of A gets a five-second fade, so the cue jumped to is still running after two
    // seconds.
    for (uint32_t c = 0; c < engineList->GetCountCue(); ++c)
    {
        engineList->GetCue(static_cast<int>(c))->SetFadeIn(Seconds(5.0), false);
    }
    HoldOnFader(bench, "A");
    ASSERT_TRUE(bench.Settle());
    CPrxCueList* list = Lists(bench)->GetCueList(0);
    list->Jump(2);
    bench.Seconds(2.0f);
    // Settling with no time passing freezes the engine's position, so the mirror can read it
    // exactly. The storage texts below must then match.
    ASSERT_TRUE(SettleStandingStill(bench));
    EXPECT_TRUE(check.Check(bench.root, bench.engine));
    EXPECT_EQ(2u, list->GetCurrentCue());
    EXPECT_EQ(static_cast<uint32_t>(clsPlaying), list->GetState());
    const CPrxCue* cue = list->GetCue(2);
    EXPECT_EQ(static_cast<uint32_t>(csRunning), cue->GetState());
    // Two seconds into a five-second fade, the mirrored position must be beyond 1.5 s.
    EXPECT_GT(cue->GetPosition().GetSeconds(), 1.5);
    EXPECT_EQ(engineList->GetCue(2)->GetPosition().GetStorageText(), cue->GetPosition().GetStorageText());
}

// The costs of the issue: a show load, a fader's level notice, a running
// cue.
TEST_F(CueMirror, AShowOfTenListsOfTwentyCuesOnFortyEightTargetsSettlesWithinItsBudget)
{
    CTempFolder folder;
    const boost::filesystem::path show = folder.Path() / "cues.xml";
    // 10 lists of 20 cues on 48 targets. With one stream and one change per cue and target, the
    // object count is 1 + 10 + 200 + 480 + 19200 = 19891.
    WriteCueShow(show, 10, 20, 48);
    CMirrorBench bench(show);
    ASSERT_TRUE(bench.Start(400));
    ASSERT_TRUE(check.Check(bench.root, bench.engine));
    // Manager, lists, cues, targets, streams, changes (one each).
    const uint64_t objects = 1 + 10 + 10 * 20 + 10 * 48 + 10 * 20 * 48 * 2;
    uint64_t spent = 0;
    // Sums the messages of class ids 45 through 50, incoming and outgoing, from the per-class
    // counters.
    for (const auto& entry : bench.counters.in.perClass)
    {
        spent += entry.first >= 45 && entry.first <= 50 ? entry.second : 0;
    }
    for (const auto& entry : bench.counters.out.perClass)
    {
        spent += entry.first >= 45 && entry.first <= 50 ? entry.second : 0;
    }
    std::printf("show load: %llu cue-list messages for %llu mirrored objects (%.1f each)\n",
                static_cast<unsigned long long>(spent), static_cast<unsigned long long>(objects),
                static_cast<double>(spent) / static_cast<double>(objects));
    // The budget is 40 messages per object, 795640 for this show.
    EXPECT_LE(spent, 40 * objects);
    ASSERT_EQ(10u, Lists(bench)->GetCountCueList());
    // Every cue of the last list has one stream per target, 48.
    EXPECT_EQ(48u, Lists(bench)->GetCueList(9)->GetCue(19)->GetCountStream());
}

TEST_F(CueMirror, AFaderMovingAListsLevelCostsNoRequest)
{
    CMirrorBench bench(CueMirrorIdleShow());
    ASSERT_TRUE(Start(bench));
    HoldOnFader(bench, "A");
    ASSERT_TRUE(bench.Settle());
    // Counters are snapshotted after settling, so Since returns only the traffic of the ten level
    // moves.
    const SMirrorCounters before = bench.counters;
    CPlayback* fader = bench.engine.GetPlaybackManager()->GetPlayback(0, 0);
    for (int step = 1; step <= 10; ++step)
    {
        // The level goes from 0.05 to 0.5 in ten steps, settling after each. The mirror must take
        // each level from its notice: ten incoming CueList messages and no request.
        fader->SetLevel(static_cast<float>(step) / 20.0f, false);
        ASSERT_TRUE(bench.Settle());
    }
    const SMirrorCounters spent = bench.Since(before);
    EXPECT_EQ(10u, spent.in.Macros(TCmdClass::CueList)) << spent.Describe();
    EXPECT_EQ(0u, spent.out.Macros(TCmdClass::CueList)) << spent.Describe();
    EXPECT_TRUE(check.Check(bench.root, bench.engine));
}

TEST_F(CueMirror, ARunningCueCostsItsPositionNoticeRequestAndAnswer)
{
    CMirrorBench bench(CueMirrorIdleShow());
    ASSERT_TRUE(Start(bench));
    // A twenty-second fade keeps cue 1 running through the one-second run-up and the two measured
    // seconds.
    bench.engine.GetCueListManager()->GetCueList(0)->GetCue(1)->SetFadeIn(Seconds(20.0), false);
    HoldOnFader(bench, "A");
    ASSERT_TRUE(bench.Settle());
    Lists(bench)->GetCueList(0)->Jump(1);
    // The first second reaches steady running, so the window measures neither the jump nor the
    // start of the fade.
    bench.Seconds(1.0f);
    // Steady running: count a second of it.
    const SMirrorCounters before = bench.counters;
    const uint64_t ticksBefore = bench.engineTicks;
    bench.Seconds(2.0f);
    bench.CountOutgoing();
    const SMirrorCounters spent = bench.Since(before);
    const uint64_t ticks = bench.engineTicks - ticksBefore;
    // Two engine ticks make a frame. For example, 120 ticks give 60 frames, allowing at most 61
    // position requests and 61 answers.
    const uint64_t frames = ticks / 2;
    std::printf("running cue over %llu ticks: %llu in, %llu out of the cue classes\n",
                static_cast<unsigned long long>(ticks),
                static_cast<unsigned long long>(spent.in.Macros(TCmdClass::Cue)),
                static_cast<unsigned long long>(spent.out.Macros(TCmdClass::Cue)));
    // Per tick one position notice; per frame (two ticks, merged) one
    // request and one answer (the window's edges may cut one pair apart).
    EXPECT_EQ(ticks, spent.in.Macros(TCmdClass::Cue, TCmdCommand::Notify)) << spent.Describe();
    EXPECT_LE(spent.out.Macros(TCmdClass::Cue, TCmdCommand::GetPosition), frames + 1) << spent.Describe();
    // Every outgoing Cue message in the window must be a position request.
    EXPECT_EQ(spent.out.Macros(TCmdClass::Cue), spent.out.Macros(TCmdClass::Cue, TCmdCommand::GetPosition));
    EXPECT_LE(spent.in.Macros(TCmdClass::Cue, TCmdCommand::GetPosition), frames + 1);
    // While the cue runs, no other cue class sends or receives anything.
    for (TCmdClass other : {TCmdClass::CueListManager, TCmdClass::CueList, TCmdClass::CueTarget,
                            TCmdClass::CueStream, TCmdClass::CueChange})
    {
        EXPECT_EQ(0u, spent.in.Macros(other)) << spent.Describe();
        EXPECT_EQ(0u, spent.out.Macros(other)) << spent.Describe();
    }
}

// Two additions to one container within one frame, before any count answer:
// the second addresses the child after the first, and its undo removes it
// alone.
TEST_F(CueMirror, TwoAdditionsInOneFrameLandInTwoChildrenAndUndoOneByOne)
{
    CMirrorBench bench(CueMirrorIdleShow());
    ASSERT_TRUE(Start(bench));
    // Both additions are made before any count answer, so both are pending. They land as the
    // fourth and fifth lists, X and Y.
    Lists(bench)->AddCueList("X");
    Lists(bench)->AddCueList("Y");
    EXPECT_EQ(2u, Lists(bench)->GetPendingCueLists().GetCountPending());
    CPrxCueList* b = Lists(bench)->GetCueList(1);
    b->AddCue(false);
    b->AddCue(true);
    // S1 had 3 stacks and gets 2 more, and B's 4 cues become 6.
    Stacks(bench)->GetStackList(0)->AddStack(false);
    Stacks(bench)->GetStackList(0)->InsertStack(1);
    ASSERT_TRUE(bench.Settle());
    ASSERT_TRUE(check.Check(bench.root, bench.engine));
    EXPECT_EQ(0u, Lists(bench)->GetPendingCueLists().GetCountPending()) << "the count covers them";
    ASSERT_EQ(5u, Lists(bench)->GetCountCueList());
    EXPECT_EQ("X", Lists(bench)->GetCueList(3)->GetLabel());
    EXPECT_EQ("Y", Lists(bench)->GetCueList(4)->GetLabel());
    EXPECT_EQ(6u, b->GetCountCue());
    EXPECT_EQ(5u, Stacks(bench)->GetStackList(0)->GetCountStack());
    // Undo the stacks and cues first, then the second list alone.
    for (int step = 0; step < 4; ++step)
    {
        bench.root.Undo();
        ASSERT_TRUE(bench.Settle());
    }
    EXPECT_EQ(4u, b->GetCountCue());
    EXPECT_EQ(3u, Stacks(bench)->GetStackList(0)->GetCountStack());
    bench.root.Undo();
    ASSERT_TRUE(bench.Settle());
    ASSERT_EQ(4u, Lists(bench)->GetCountCueList());
    EXPECT_EQ("X", Lists(bench)->GetCueList(3)->GetLabel());
    EXPECT_TRUE(check.Check(bench.root, bench.engine));
}

namespace
{
struct SOutsideCase
{
    std::string name;
    // An undoable step through the proxies.
    std::function<void(CueMirror&, CMirrorBench&)> step;
    // What happens outside the history afterwards.
    std::function<void(CueMirror&, CMirrorBench&)> outside;
    // Whether the history must be gone by the end (else the undo ran).
    bool cleared;
};
} // namespace

// Outside changes (a generator, clearing targets, an action list in the
// engine) between a step and its undo: the history is forgotten, or the
// undo touches nothing but its own target.
TEST_F(CueMirror, AfterChangesOutsideTheHistoryUndoForgetsOrTouchesOnlyItsTarget)
{
    // Every row but the last expects the history to be cleared. In the last, the outside change
    // touches another list, so the undo runs.
    const std::vector<SOutsideCase> rows = {
        {"relabel, then the test-list generator",
         [](CueMirror& t, CMirrorBench& b) { t.Lists(b)->GetCueList(1)->SetLabel("Renamed"); },
         [](CueMirror& t, CMirrorBench& b) { t.Lists(b)->GenerateTestList(); }, true},
        {"add a cue, then clear another list's targets",
         [](CueMirror& t, CMirrorBench& b) { t.Lists(b)->GetCueList(0)->AddCue(false); },
         [](CueMirror& t, CMirrorBench& b) { t.Lists(b)->GetCueList(1)->ClearTarget(); }, true},
        {"remove a cue, then the engine adds a list first",
         [](CueMirror& t, CMirrorBench& b)
         {
             CPrxCueList* list = t.Lists(b)->GetCueList(1);
             list->RemoveCues({list->GetCue(0)});
         },
         [](CueMirror&, CMirrorBench& b) { BuildCueList(b.engine, "Action", 1, 1, {utDimmer}, 0); }, true},
        {"relabel a cue, then the engine inserts a cue before it",
         [](CueMirror& t, CMirrorBench& b) { t.Lists(b)->GetCueList(1)->GetCue(0)->SetLabel("Mine"); },
         [](CueMirror&, CMirrorBench& b)
         { b.engine.GetCueListManager()->GetCueList(1)->InsertCue(0, false, false); },
         true},
        {"delay a stack, then the engine removes the stack before it",
         [](CueMirror& t, CMirrorBench& b)
         { t.Stacks(b)->GetStackList(0)->GetStack(1)->SetDelay(Seconds(2.0)); },
         [](CueMirror&, CMirrorBench& b)
         {
             CStackList* list = b.engine.GetStackListManager()->GetStackList(0);
             list->RemoveStack(list->GetStack(0));
         },
         true},
        {"one value to a cue's streams, then the engine adds a target to its list",
         [](CueMirror& t, CMirrorBench& b) {
             // Sets Zoom to 0.3 on streams 0 and 1 of the cue in one step.
             t.Lists(b)->GetCueList(1)->GetCue(0)->SetChanges({0, 1}, utZoom, CValue(0.3f));
         },
         [](CueMirror&, CMirrorBench& b)
         { b.engine.GetCueListManager()->GetCueList(1)->AddTarget("Extra", false); },
         true},
        {"relabel a list, then the engine relabels another",
         [](CueMirror& t, CMirrorBench& b) { t.Lists(b)->GetCueList(2)->SetLabel("Mine"); },
         [](CueMirror&, CMirrorBench& b) { b.engine.GetCueListManager()->GetCueList(0)->SetLabel("Theirs"); },
         false},
    };
    for (const SOutsideCase& row : rows)
    {
        CMirrorBench bench(CueMirrorIdleShow());
        ASSERT_TRUE(Start(bench)) << row.name;
        row.step(*this, bench);
        ASSERT_TRUE(bench.Settle()) << row.name;
        ASSERT_TRUE(bench.root.CanUndo()) << row.name;
        row.outside(*this, bench);
        ASSERT_TRUE(bench.Settle()) << row.name;
        // The show after the outside change is the reference. When the history is cleared, the
        // undo must leave it unchanged.
        const std::string outside = CMirrorRoundTrip::ShowXml(bench.engine);
        bench.root.Undo();
        ASSERT_TRUE(bench.Settle()) << row.name;
        EXPECT_TRUE(check.Check(bench.root, bench.engine)) << row.name;
        if (row.cleared)
        {
            EXPECT_FALSE(bench.root.CanUndo()) << row.name;
            EXPECT_FALSE(bench.root.CanRedo()) << row.name;
            EXPECT_EQ(outside, CMirrorRoundTrip::ShowXml(bench.engine))
                << row.name << ": the undo changed the show";
        }
        else
        {
            EXPECT_TRUE(bench.root.CanRedo()) << row.name;
            // The undo restored list 2's label to "C" and left the engine's "Theirs" in place, and
            // the step can be redone.
            EXPECT_EQ("C", Lists(bench)->GetCueList(2)->GetLabel()) << row.name;
            EXPECT_EQ("Theirs", Lists(bench)->GetCueList(0)->GetLabel()) << row.name;
        }
    }
}

TEST_F(CueMirror, SoakOfCueAndStackStepsKeepsTheMirrorEqual)
{
    CMirrorSoak soak;
    AddMirrorSoakSteps(soak);
    // Each seed gets a fresh bench started on the idle show, then 150 soak steps with the mirror
    // checked against the engine.
    for (uint32_t seed : {CMirrorSoak::Seed(11u), CMirrorSoak::Seed(12u), CMirrorSoak::Seed(13u)})
    {
        CMirrorBench bench(CueMirrorIdleShow());
        ASSERT_TRUE(Start(bench));
        EXPECT_TRUE(soak.Run(bench, check, 150, seed));
    }
}
