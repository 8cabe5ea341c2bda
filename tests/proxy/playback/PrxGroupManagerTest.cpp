/*
 * Checks CPrxGroupManager, the proxy mirror of the engine's group manager. It covers which
 * requests each incoming notice triggers and how the answers update the group list, the intensity
 * master and the shutter. It also covers the macro batches that edits send and their undo parts.
 * The fixture seeds groups by delivering a count and labels, then drains the outbox so each test
 * sees only its own traffic. SentBatch expects exactly one batch. UndoPart inverts a copy of a
 * batch to read the steps that an undo would replay, and bench.root.CanUndo shows whether an edit
 * entered the history.
 */
#include "proxy/playback/PrxGroupManager.h"

#include "proxy/playback/PrxGroup.h"
#include "support/ProxyTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Bench = CProxyRootBench;

class PrxGroupManager : public ::testing::Test
{
protected:
    PrxGroupManager() : manager(bench.root.GetGroupManager()) {}

    // The engine's count of groups, then each group's label.
    void Groups(const std::vector<std::string>& labels)
    {
        // The count must arrive first so the groups exist to receive their labels.
        bench.Deliver(
            Bench::Macro(TCmdClass::GroupManager, TCmdCommand::GetCount, CValue(uint32_t(labels.size()))));
        for (size_t i = 0; i < labels.size(); ++i)
        {
            bench.Deliver(Bench::Macro(TCmdClass::Group, TCmdCommand::GetLabel, CValue(labels[i]), int(i)));
        }
        // Draining the requests the seeding caused means that later checks of Sent see only what
        // the test itself triggers.
        bench.Sent();
        bench.ForgetRequests();
    }
    // The one batch a sender sent.
    CMacroList SentBatch()
    {
        const std::vector<CMacroList> sent = bench.Sent();
        EXPECT_EQ(1u, sent.size());
        // An empty list is returned when nothing was sent, so callers can still index into a
        // result; the EXPECT above has already recorded the failure.
        return sent.empty() ? CMacroList() : sent[0];
    }
    static std::vector<CMacro> UndoPart(CMacroList list)
    {
        // The list is taken by value, so inverting it leaves the caller's batch untouched.
        list.Invert();
        std::vector<CMacro> macros;
        for (unsigned int i = 0; i < list.GetCount(); ++i)
        {
            macros.push_back(list.GetMacro(i));
        }
        return macros;
    }

    Bench bench;
    CPrxGroupManager* manager;
};
} // namespace

TEST_F(PrxGroupManager, StartsWithTheMasterFullAndNoBlackout)
{
    EXPECT_EQ(0u, manager->GetCountGroup());
    EXPECT_FALSE(manager->GetShutter());
    EXPECT_EQ(1.0f, manager->GetIntensity());
    EXPECT_EQ(nullptr, manager->GetGroup(0));
    // Even with no groups, the empty label matches nothing.
    EXPECT_EQ(nullptr, manager->FindGroup(""));
}

TEST_F(PrxGroupManager, NoticesAskTheCountAndTheTwoAttributesByTheirKinds)
{
    struct SRow
    {
        uint32_t code;
        std::vector<std::pair<int, int>> requests; // command, path level 0
    };
    // Each row pairs a notice code with the (command, path level 0) pairs of the requests it
    // triggers, where -1 means no path level. Code 0 asks for all three; the codes with empty
    // lists trigger nothing.
    const SRow rows[] = {
        {0, {{1, -1}, {48, 5}, {48, 3}}},
        {3, {{1, -1}}},
        {503, {{48, 3}}},
        {505, {{48, 5}}},
        {4, {}},
        {6, {}},
        {38, {}}, // nothing the manager mirrors
    };
    for (const SRow& row : rows)
    {
        bench.Deliver(Bench::Notice(TCmdClass::GroupManager, row.code));
        std::vector<std::pair<int, int>> requests;
        for (const CMacro& macro : Bench::Macros(bench.Sent()))
        {
            requests.emplace_back(static_cast<int>(macro.GetCommand()), macro.GetIndex0());
        }
        // The code is streamed so a failing row can be identified.
        EXPECT_EQ(row.requests, requests) << "code " << row.code;
        bench.ForgetRequests();
    }
}

TEST_F(PrxGroupManager, AttributeAnswersNotifyOnlyAChange)
{
    CCodeRecorder recorder;
    recorder.Observe(manager);
    // Index 3 carries the intensity as a float and index 5 the shutter as a bool. Each repeat with
    // the same value, and index 7, produce no notification, so only two codes are recorded.
    bench.Deliver(Bench::Macro(TCmdClass::GroupManager, TCmdCommand::GetAttribute, CValue(0.25f), 3));
    bench.Deliver(Bench::Macro(TCmdClass::GroupManager, TCmdCommand::GetAttribute, CValue(0.25f), 3));
    bench.Deliver(Bench::Macro(TCmdClass::GroupManager, TCmdCommand::GetAttribute, CValue(true), 5));
    bench.Deliver(Bench::Macro(TCmdClass::GroupManager, TCmdCommand::GetAttribute, CValue(true), 5));
    bench.Deliver(Bench::Macro(TCmdClass::GroupManager, TCmdCommand::GetAttribute, CValue(0.5f), 7));
    EXPECT_EQ((std::vector<int>{503, 505}), recorder.Take());
    EXPECT_EQ(0.25f, manager->GetIntensity());
    EXPECT_TRUE(manager->GetShutter());
}

TEST_F(PrxGroupManager, TheMasterIsClampedAndSentOnlyWhenItDiffers)
{
    struct SRow
    {
        float level;
        bool sent;
        float value;
    };
    // Rows give the level asked for, whether a macro goes out, and the value it carries. 1.7 is
    // clamped to 1.0, which equals the starting master, so nothing is sent; 1.0 likewise. -0.2 is
    // clamped to 0.0 and sent, and 0.4 is sent as is.
    const SRow rows[] = {{1.7f, false, 0.0f}, {1.0f, false, 0.0f}, {-0.2f, true, 0.0f}, {0.4f, true, 0.4f}};
    for (const SRow& row : rows)
    {
        manager->SetIntensity(row.level);
        const std::vector<CMacroList> sent = bench.Sent();
        ASSERT_EQ(row.sent ? 1u : 0u, sent.size()) << row.level;
        if (row.sent)
        {
            const CMacro macro = sent[0].GetMacro(0);
            EXPECT_EQ(TCmdCommand::SetAttribute, macro.GetCommand());
            EXPECT_EQ(3, macro.GetIndex0());
            EXPECT_EQ(row.value, macro.GetValue().GetFloat());
            // Master changes are live values and never enter the undo history.
            EXPECT_FALSE(sent[0].IsUndoable());
        }
    }
    // The shutter button goes out as a single command, 457, carrying true, and is also kept out of
    // the history.
    manager->SetShutterButton(true);
    const CMacroList button = SentBatch();
    EXPECT_EQ(457, static_cast<int>(button.GetMacro(0).GetCommand()));
    EXPECT_TRUE(button.GetMacro(0).GetValue().GetBool());
    EXPECT_FALSE(bench.root.CanUndo());
}

TEST_F(PrxGroupManager, FindGroupIgnoresCaseButNotLength)
{
    // "FRONT" at index 2 matches "front" as well. The lookup must return the first match, index 0,
    // and a prefix or a longer name must match nothing.
    Groups({"Front", "Back", "FRONT"});
    EXPECT_EQ(manager->GetGroup(0), manager->FindGroup("front"));
    EXPECT_EQ(manager->GetGroup(1), manager->FindGroup("BACK"));
    EXPECT_EQ(nullptr, manager->FindGroup("Fro"));
    EXPECT_EQ(nullptr, manager->FindGroup("Fronts"));
    EXPECT_EQ(-1, manager->IndexOfGroup(nullptr));
    EXPECT_EQ(2, manager->IndexOfGroup(manager->GetGroup(2)));
}

TEST_F(PrxGroupManager, AGroupIsAddedAtTheEndAndItsUndoRemovesThatIndex)
{
    Groups({"A", "B"});
    manager->AddGroup("");
    const CMacroList list = SentBatch();
    ASSERT_EQ(1u, list.GetCount());
    EXPECT_EQ(TCmdCommand::Add, list.GetMacro(0).GetCommand());
    // Index -1 appends. The undo removes by position, namely the old count 2, which is where the
    // new group will land.
    EXPECT_EQ(-1, list.GetMacro(0).GetIndex0());
    EXPECT_EQ(vtString, list.GetMacro(0).GetValue().GetType());
    EXPECT_EQ("", list.GetMacro(0).GetValue().GetString());
    const std::vector<CMacro> undo = UndoPart(list);
    ASSERT_EQ(1u, undo.size());
    EXPECT_EQ(TCmdCommand::Remove, undo[0].GetCommand());
    EXPECT_EQ(vtUnsigned, undo[0].GetValue().GetType());
    EXPECT_EQ(2u, undo[0].GetValue().GetUnsigned());
    EXPECT_TRUE(bench.root.CanUndo());
}

// Two groups added within one frame: each undo removes its own group.
TEST_F(PrxGroupManager, TwoAdditionsInOneFrameUndoTheirOwnGroups)
{
    Groups({"A", "B"});
    manager->AddGroup("C");
    manager->AddGroup("D");
    const std::vector<CMacroList> sent = bench.Sent();
    ASSERT_EQ(2u, sent.size());
    EXPECT_EQ(2u, UndoPart(sent[0])[0].GetValue().GetUnsigned());
    // The second addition is undone at index 3, so the manager counts additions still pending in
    // the frame, not only the engine's count of 2.
    EXPECT_EQ(3u, UndoPart(sent[1])[0].GetValue().GetUnsigned());
}

// Picked in the order 2, 0: removed by label, put back from the lowest index
// up with each group's label and members.
TEST_F(PrxGroupManager, RemovedGroupsComeBackInTheirPlaces)
{
    Groups({"A", "B", "C"});
    // Group 2 gets one member so its undo must restore a member as well.
    bench.Deliver(Bench::Macro(TCmdClass::Group, TCmdCommand::GetCount, CValue(1u), 2));
    bench.Deliver(Bench::Macro(TCmdClass::GroupMember, TCmdCommand::GetLabel, CValue("Spot 1"), 2, 0));
    bench.Sent();
    bench.ForgetRequests();

    // The null entry and the repeated Group(2) are dropped. The forward part removes by label in
    // pick order, C then A.
    manager->RemoveGroups({manager->GetGroup(2), nullptr, manager->GetGroup(0), manager->GetGroup(2)});
    const CMacroList list = SentBatch();
    ASSERT_EQ(2u, list.GetCount());
    EXPECT_EQ("C", list.GetMacro(0).GetValue().GetString());
    EXPECT_EQ("A", list.GetMacro(1).GetValue().GetString());
    const std::vector<CMacro> undo = UndoPart(list);
    std::vector<std::string> steps;
    for (const CMacro& macro : undo)
    {
        steps.push_back(std::to_string(static_cast<int>(macro.GetClassId())) + " " +
                        std::to_string(static_cast<int>(macro.GetCommand())) + " " +
                        std::to_string(macro.GetIndex0()) + "/" + std::to_string(macro.GetIndex1()) + " " +
                        macro.GetValue().GetString());
    }
    // The undo goes from the lowest index up. For each group there is a macro of class 40 at its
    // index, then one of class 41, both carrying the label. Group 2's member follows at index1 0.
    EXPECT_EQ((std::vector<std::string>{"40 16 0/-1 A", "41 14 0/-1 A", "40 16 2/-1 C", "41 14 2/-1 C",
                                        "41 16 2/0 Spot 1"}),
              steps);

    manager->RemoveGroups({});
    // An empty pick sends no batch at all.
    EXPECT_TRUE(bench.Sent().empty());
}

TEST_F(PrxGroupManager, AMoveStopsAtTheEndsAndItsUndoStartsThere)
{
    Groups({"A", "B", "C"});
    // A null group sends nothing.
    manager->MoveGroup(nullptr, 1);
    EXPECT_TRUE(bench.Sent().empty());
    struct SRow
    {
        int group;
        int delta;
        int moved;
    };
    // Rows are group, delta and the distance actually moved. 1+5 stops at the last index (2), so
    // it moves 1. 1-4 stops at 0, so it moves -1. From index 2, a delta of 0 or 1 still sends a
    // move of 0.
    const SRow rows[] = {{0, 1, 1}, {1, 5, 1}, {1, -4, -1}, {2, 0, 0}, {2, 1, 0}};
    for (const SRow& row : rows)
    {
        manager->MoveGroup(manager->GetGroup(static_cast<uint32_t>(row.group)), row.delta);
        const CMacroList list = SentBatch();
        EXPECT_EQ(TCmdCommand::Move, list.GetMacro(0).GetCommand());
        EXPECT_EQ(row.group, list.GetMacro(0).GetIndex0());
        EXPECT_EQ(static_cast<float>(row.moved), list.GetMacro(0).GetValue().GetFloat());
        const std::vector<CMacro> undo = UndoPart(list);
        // The undo addresses the group where it ends up, group + moved, and moves it back by the
        // negated distance.
        EXPECT_EQ(row.group + row.moved, undo[0].GetIndex0());
        EXPECT_EQ(static_cast<float>(-row.moved), undo[0].GetValue().GetFloat());
    }
}

TEST_F(PrxGroupManager, ClearingRestoresEveryGroupAndNothingWithoutGroups)
{
    manager->ClearGroups();
    CMacroList list = SentBatch();
    // With no groups, a batch is still sent, but it carries nothing to undo.
    EXPECT_FALSE(list.IsUndoable());
    Groups({"A", "B"});
    manager->ClearGroups();
    list = SentBatch();
    EXPECT_EQ(TCmdCommand::Clear, list.GetMacro(0).GetCommand());
    const std::vector<CMacro> undo = UndoPart(list);
    ASSERT_EQ(4u, undo.size());
    EXPECT_EQ(TCmdCommand::Add, undo[0].GetCommand());
    EXPECT_EQ(0, undo[0].GetIndex0());
    // Each group comes back as a valueless Add at its old index, followed by a macro carrying its
    // label: A at 0, then B at 1.
    EXPECT_EQ(vtUnknown, undo[0].GetValue().GetType());
    EXPECT_EQ("A", undo[1].GetValue().GetString());
    EXPECT_EQ(1, undo[2].GetIndex0());
    EXPECT_EQ("B", undo[3].GetValue().GetString());
}

// Groups the engine makes by itself cannot be undone step by step: the
// request clears the history instead of leaving index-addressed steps.
TEST_F(PrxGroupManager, AutoCreationIsNotUndoableAndClearsTheHistory)
{
    manager->AddGroup("A");
    // Draining the outbox lets the addition's batch reach the history, so CanUndo becomes true.
    bench.Sent();
    ASSERT_TRUE(bench.root.CanUndo());
    manager->AutoCreateModel();
    // AutoCreateModel sends command 87, and the history is emptied rather than extended.
    EXPECT_EQ(87, static_cast<int>(SentBatch().GetMacro(0).GetCommand()));
    EXPECT_FALSE(bench.root.CanUndo());
    manager->AutoCreateClass();
    // AutoCreateClass sends command 86 in the same way.
    EXPECT_EQ(86, static_cast<int>(SentBatch().GetMacro(0).GetCommand()));
}

TEST_F(PrxGroupManager, ACountBelowTheGroupsTrimsFromTheBackAndAsksTheRestForDigests)
{
    Groups({"A", "B", "C", "D", "E"});
    CPrxGroup* first = manager->GetGroup(0);
    CPrxGroup* second = manager->GetGroup(1);
    CCodeRecorder recorder;
    recorder.Observe(manager);
    // Five groups cut to two: the last three go, and the first two keep their pointers.
    bench.Deliver(Bench::Macro(TCmdClass::GroupManager, TCmdCommand::GetCount, CValue(2u)));
    // One notification, code 3, reports the count change.
    EXPECT_EQ((std::vector<int>{3}), recorder.Take());
    EXPECT_EQ(first, manager->GetGroup(0));
    EXPECT_EQ(second, manager->GetGroup(1));
    std::vector<std::pair<int, int>> digests;
    for (const CMacro& macro : Bench::Macros(bench.Sent()))
    {
        digests.emplace_back(static_cast<int>(macro.GetCommand()), macro.GetIndex0());
    }
    // Each surviving group is asked for its digest with command 315 at its own index.
    EXPECT_EQ((std::vector<std::pair<int, int>>{{315, 0}, {315, 1}}), digests);
    bench.ForgetRequests();
    bench.Deliver(Bench::Macro(TCmdClass::GroupManager, TCmdCommand::GetCount, CValue(2u)));
    EXPECT_TRUE(recorder.Take().empty()) << "the same count notifies nothing";
    // A repeated count changes nothing locally but re-asks both digests.
    EXPECT_EQ(2u, Bench::Macros(bench.Sent()).size()) << "but asks every digest again";
}
