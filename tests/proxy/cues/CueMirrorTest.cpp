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

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
class CueMirror : public ::testing::Test
{
protected:
    CueMirror() { AddMirrorAdapters(check); }

    // The idle show with three cue lists (A, B, C: 4 targets, 5 cues with
    // Dimmer and Iris values) and two stack lists over them, mirrored.
    void Build(CMirrorBench& bench)
    {
        BuildCueList(bench.engine, "A", 4, 5, {utDimmer, utIris});
        BuildCueList(bench.engine, "B", 3, 4, {utIris});
        BuildCueList(bench.engine, "C", 2, 3, {utShutter, utDimmer});
        BuildStackList(bench.engine, "S1", {{"A", "B"}, {"C"}, {"A"}});
        BuildStackList(bench.engine, "S2", {{"B"}, {"A", "C"}});
    }
    ::testing::AssertionResult Start(CMirrorBench& bench)
    {
        Build(bench);
        if (auto started = bench.Start(); !started)
        {
            return started;
        }
        return check.Check(bench.root, bench.engine);
    }

    CPrxCueListManager* Lists(CMirrorBench& bench) { return bench.root.GetCueListManager(); }
    CPrxStackListManager* Stacks(CMirrorBench& bench) { return bench.root.GetStackListManager(); }

    CMirrorCheck check;
};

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
    EXPECT_EQ(CPrxCueList::kNoCue, a->GetCurrentCue()) << "no jump yet";
    EXPECT_EQ((std::vector<uint32_t>{utDimmer, utIris}), a->GetAttributes());
    EXPECT_EQ(2u, Stacks(bench)->GetCountStackList());
    CPrxStackList* s2 = Stacks(bench)->FindStackList("s2");
    ASSERT_NE(nullptr, s2);
    ASSERT_EQ(2u, s2->GetCountStack());
    EXPECT_EQ("A", s2->GetStack(1)->GetItem(0)->GetLabel());
    EXPECT_EQ("C", s2->GetStack(1)->GetItem(1)->GetLabel());
}

// Changes made in the engine behind the interface's back (an action list,
// a recording): every container, at its front, middle and end.
TEST_F(CueMirror, StructuralChangesInTheEngineAreFollowed)
{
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
         [](CMirrorBench& b) { b.engine.GetCueListManager()->GetCueList(0)->AddTarget("Dimmer20", false); }},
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
        {"add a target", [this](CMirrorBench& b) { Lists(b)->GetCueList(0)->AddTarget("Dimmer30"); }},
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
    for (const SMirrorRoundTripCase& row : rows)
    {
        CMirrorBench bench(CueMirrorIdleShow());
        ASSERT_TRUE(Start(bench)) << row;
        EXPECT_TRUE(runner.Run(bench, row)) << row;
    }
}
