/*
 * Checks CPrxGroup and CPrxGroupMember, the proxy mirrors of one engine group and its members. The
 * fixture makes two groups and labels only group 1 "Front"; tests work on group 1, so every
 * macro's path level 0 is 1. Members seeds that group's member labels and drains the outbox. Steps
 * renders each macro of a batch, or of its inverted undo part, as "class command index0/index1
 * value", and tests compare these strings. One test builds a real engine CGroupManager to show
 * that mirror and engine produce equal digests.
 */
#include "proxy/playback/PrxGroup.h"

#include "engine/playback/Group.h"
#include "engine/playback/GroupManager.h"
#include "engine/playback/GroupMember.h"
#include "proxy/playback/PrxGroupManager.h"
#include "proxy/playback/PrxGroupMember.h"
#include "support/ProxyTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Bench = CProxyRootBench;

// A fixture or cell as the member dialog hands it over: anything with a
// display label.
struct SFakeSub
{
    // AddFixtures reads this label and sends it unchanged as the member name.
    std::string label;
    std::string GetLabel() const { return label; }
};

class PrxGroup : public ::testing::Test
{
protected:
    PrxGroup()
    {
        bench.Deliver(Bench::Macro(TCmdClass::GroupManager, TCmdCommand::GetCount, CValue(2u)));
        // Group 0 gets no label, so it still shows the initial empty state.
        bench.Deliver(Bench::Macro(TCmdClass::Group, TCmdCommand::GetLabel, CValue("Front"), 1));
        group = bench.root.GetGroupManager()->GetGroup(1);
        bench.Sent();
        bench.ForgetRequests();
    }
    void Members(const std::vector<std::string>& labels)
    {
        bench.Deliver(
            Bench::Macro(TCmdClass::Group, TCmdCommand::GetCount, CValue(uint32_t(labels.size())), 1));
        for (size_t i = 0; i < labels.size(); ++i)
        {
            bench.Deliver(
                Bench::Macro(TCmdClass::GroupMember, TCmdCommand::GetLabel, CValue(labels[i]), 1, int(i)));
        }
        bench.Sent();
        bench.ForgetRequests();
    }
    // Each macro of a batch's part as "class command level1 value".
    static std::vector<std::string> Steps(CMacroList list, bool undo)
    {
        if (undo)
        {
            // The list is a copy, so inverting it does not alter the caller's batch.
            list.Invert();
        }
        std::vector<std::string> steps;
        for (unsigned int i = 0; i < list.GetCount(); ++i)
        {
            const CMacro macro = list.GetMacro(i);
            // Floats are shown as ints, so move distances read as "1" and "-1"; any other value is
            // shown as its string.
            std::string value = macro.GetValue().GetType() == vtFloat
                                    ? std::to_string(static_cast<int>(macro.GetValue().GetFloat()))
                                    : macro.GetValue().GetString();
            steps.push_back(std::to_string(static_cast<int>(macro.GetClassId())) + " " +
                            std::to_string(static_cast<int>(macro.GetCommand())) + " " +
                            std::to_string(macro.GetIndex0()) + "/" + std::to_string(macro.GetIndex1()) +
                            " " + value);
        }
        return steps;
    }
    CMacroList SentBatch()
    {
        const std::vector<CMacroList> sent = bench.Sent();
        EXPECT_EQ(1u, sent.size());
        return sent.empty() ? CMacroList() : sent[0];
    }

    Bench bench;
    CPrxGroup* group = nullptr;
};
} // namespace

TEST_F(PrxGroup, StartsEmptyAndUnselected)
{
    CPrxGroup* other = bench.root.GetGroupManager()->GetGroup(0);
    EXPECT_EQ("", other->GetLabel());
    EXPECT_FALSE(other->GetSelection());
    EXPECT_EQ(0u, other->GetCountMember());
    EXPECT_EQ(nullptr, other->GetMember(0));
    EXPECT_EQ(1, group->GetIndex());
}

TEST_F(PrxGroup, NoticesAskWhatTheirCodeNames)
{
    struct SRow
    {
        uint32_t code;
        std::vector<int> requests;
    };
    // Each row maps a notice code to the request commands it triggers: code 0 asks for all three,
    // and the codes with empty lists ask for nothing.
    const SRow rows[] = {
        {0, {13, 1, 223}}, {3, {1}}, {38, {223}}, {289, {13}},
        {4, {}},           {6, {}},  {300, {}}, // the group's level: live engine state, mirrored nowhere
        {151, {}},
    };
    for (const SRow& row : rows)
    {
        bench.Deliver(Bench::Notice(TCmdClass::Group, row.code, 1));
        EXPECT_EQ(row.requests, Bench::Commands(bench.Sent())) << "code " << row.code;
        bench.ForgetRequests();
    }
}

TEST_F(PrxGroup, AnswersNotifyOnlyAChange)
{
    CCodeRecorder recorder;
    recorder.Observe(group);
    // Only the first true changes the selection. The label "Front" equals the seeded one, so only
    // "Back" notifies, giving the two codes.
    bench.Deliver(Bench::Macro(TCmdClass::Group, TCmdCommand::ccGetSelection, CValue(true), 1));
    bench.Deliver(Bench::Macro(TCmdClass::Group, TCmdCommand::ccGetSelection, CValue(true), 1));
    bench.Deliver(Bench::Macro(TCmdClass::Group, TCmdCommand::GetLabel, CValue("Front"), 1));
    bench.Deliver(Bench::Macro(TCmdClass::Group, TCmdCommand::GetLabel, CValue("Back"), 1));
    EXPECT_EQ((std::vector<int>{38, 289}), recorder.Take());
    EXPECT_TRUE(group->GetSelection());
    EXPECT_EQ("Back", group->GetLabel());
}

// The engine's group hashes its label and members only: the mirror does the
// same, so a selected group still settles.
TEST_F(PrxGroup, TheDigestIsTheEnginesWhateverTheSelection)
{
    Members({"Spot 1", "Spot 2"});
    // The mirror is marked selected before its digest is compared.
    bench.Deliver(Bench::Macro(TCmdClass::Group, TCmdCommand::ccGetSelection, CValue(true), 1));
    CGroupManager groups(nullptr);
    CGroup* engineGroup = groups.AddGroup("Front", -1, true);
    engineGroup->AddMember("Spot 1", -1, true);
    engineGroup->AddMember("Spot 2", -1, true);
    // The engine group is selected too; equal digests show that selection is not part of the hash
    // on either side.
    engineGroup->SetSelection(true);
    EXPECT_EQ(engineGroup->GetDigest(), group->GetDigest());
    EXPECT_EQ(engineGroup->GetMember(1)->GetDigest(), group->GetMember(1)->GetDigest());

    // A matching digest asks for nothing; another one for everything.
    bench.Deliver(Bench::Macro(TCmdClass::Group, TCmdCommand::ccDigest, CValue(engineGroup->GetDigest()), 1));
    EXPECT_TRUE(bench.Sent().empty());
    // A default CDigest does not match, so the same three requests as notice code 0 go out.
    bench.Deliver(Bench::Macro(TCmdClass::Group, TCmdCommand::ccDigest, CValue(CDigest()), 1));
    EXPECT_EQ((std::vector<int>{13, 1, 223}), Bench::Commands(bench.Sent()));
}

TEST_F(PrxGroup, TheLabelIsAlwaysSentWithItsUndo)
{
    // The label is sent even though it equals the current one. The undo step carries the old
    // label, here also "Front".
    group->SetLabel("Front");
    const CMacroList list = SentBatch();
    EXPECT_EQ((std::vector<std::string>{"41 14 1/-1 Front"}), Steps(list, false));
    EXPECT_EQ((std::vector<std::string>{"41 14 1/-1 Front"}), Steps(list, true));
}

// A name already a member (in any letter case), or repeated in the list,
// is left out: the engine would not add it, and its undo would remove the
// member that was there before.
TEST_F(PrxGroup, MembersAlreadyThereAreLeftOutForwardAndBack)
{
    Members({"Spot 1"});
    // "SPOT 1" matches the existing member and "wash 2" repeats "Wash 2", so only two names go
    // out. Their undo removes each by name, in the same order.
    group->AddMembers({"SPOT 1", "Wash 2", "wash 2", "Dimmer"});
    const CMacroList list = SentBatch();
    EXPECT_EQ((std::vector<std::string>{"41 16 1/-1 Wash 2", "41 16 1/-1 Dimmer"}), Steps(list, false));
    EXPECT_EQ((std::vector<std::string>{"41 20 1/-1 Wash 2", "41 20 1/-1 Dimmer"}), Steps(list, true));
    // When every name is already there, no batch is sent; an empty list likewise.
    group->AddMembers({"spot 1"});
    EXPECT_TRUE(bench.Sent().empty());
    group->AddMembers({});
    EXPECT_TRUE(bench.Sent().empty());
}

TEST_F(PrxGroup, FixturesAndCellsAreAddedByTheirDisplayLabels)
{
    SFakeSub fixture{"Spot 3"};
    SFakeSub cell{"Bar 1 - [02]"};
    // Null entries are skipped; a list of only nulls sends nothing.
    group->AddFixtures(std::vector<SFakeSub*>{nullptr, &fixture, &cell});
    EXPECT_EQ((std::vector<std::string>{"41 16 1/-1 Spot 3", "41 16 1/-1 Bar 1 - [02]"}),
              Steps(SentBatch(), false));
    group->AddFixtures(std::vector<SFakeSub*>{nullptr, nullptr});
    EXPECT_TRUE(bench.Sent().empty());
}

TEST_F(PrxGroup, RemovedMembersComeBackInTheirPlaces)
{
    Members({"A", "B", "C"});
    // The forward part removes by label in pick order with the null dropped. The undo re-adds from
    // the lowest old index up, so each insert lands in the place it held.
    group->RemoveMembers({group->GetMember(2), nullptr, group->GetMember(0)});
    const CMacroList list = SentBatch();
    EXPECT_EQ((std::vector<std::string>{"41 20 1/-1 C", "41 20 1/-1 A"}), Steps(list, false));
    EXPECT_EQ((std::vector<std::string>{"41 16 1/0 A", "41 16 1/2 C"}), Steps(list, true));
    group->RemoveMembers({});
    EXPECT_TRUE(bench.Sent().empty());
}

TEST_F(PrxGroup, ClearingRestoresTheMembersInOrder)
{
    // With no members, a batch is still sent but carries no undo.
    group->ClearMembers();
    EXPECT_FALSE(SentBatch().IsUndoable()) << "nothing to give back";
    Members({"A", "B"});
    group->ClearMembers();
    const CMacroList list = SentBatch();
    // Clear carries no value, so its string part is empty.
    EXPECT_EQ((std::vector<std::string>{"41 10 1/-1 "}), Steps(list, false));
    EXPECT_EQ((std::vector<std::string>{"41 16 1/0 A", "41 16 1/1 B"}), Steps(list, true));
}

TEST_F(PrxGroup, AMemberMovesAsAMemberAndStopsAtTheEnds)
{
    Members({"A", "B", "C"});
    group->MoveMember(nullptr, 1);
    EXPECT_TRUE(bench.Sent().empty());
    // The move is a macro of class 42 addressed by index1. Its undo addresses the member where it
    // lands, index1 1, with -1.
    group->MoveMember(group->GetMember(0), 1);
    CMacroList list = SentBatch();
    EXPECT_EQ((std::vector<std::string>{"42 45 1/0 1"}), Steps(list, false));
    EXPECT_EQ((std::vector<std::string>{"42 45 1/1 -1"}), Steps(list, true));
    // A delta of 9 from index 1 stops at the last index, 2, so the distance sent is 1.
    group->MoveMember(group->GetMember(1), 9);
    list = SentBatch();
    EXPECT_EQ((std::vector<std::string>{"42 45 1/1 1"}), Steps(list, false));
    EXPECT_EQ((std::vector<std::string>{"42 45 1/2 -1"}), Steps(list, true));
}

TEST_F(PrxGroup, ToggleSelectionIsLiveAndNeverUndone)
{
    group->ToggleSelection();
    const CMacroList list = SentBatch();
    // The toggle goes out as command 312 and is not undoable.
    EXPECT_EQ(312, static_cast<int>(list.GetMacro(0).GetCommand()));
    EXPECT_FALSE(list.IsUndoable());
}

TEST_F(PrxGroup, AMemberPassesTheEnginesEndOnAndAsksForItsLabel)
{
    Members({"A"});
    CPrxGroupMember* member = group->GetMember(0);
    CCodeRecorder recorder;
    recorder.Observe(member);
    // Notice 6 is passed on to the member's observers without any request.
    bench.Deliver(Bench::Notice(TCmdClass::GroupMember, 6, 1, 0));
    EXPECT_EQ((std::vector<int>{6}), recorder.Take());
    EXPECT_TRUE(bench.Sent().empty());
    bench.Deliver(Bench::Notice(TCmdClass::GroupMember, 4, 1, 0));
    EXPECT_TRUE(bench.Sent().empty());
    // Notice 0 asks the engine for a single command.
    bench.Deliver(Bench::Notice(TCmdClass::GroupMember, 0, 1, 0));
    EXPECT_EQ((std::vector<int>{13}), Bench::Commands(bench.Sent()));
    EXPECT_EQ(0, member->GetIndex());
    // A member built with a null parent reports index -1.
    CPrxGroupMember orphan(nullptr);
    EXPECT_EQ(-1, orphan.GetIndex());
    recorder.UnobserveAll();
}
