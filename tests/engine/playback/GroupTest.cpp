/*
 * Tests CGroup and its manager through CGroupBench. A group's level, flash, master and blackout
 * feed each member's Dimmer merge as one source among others, and the highest source wins. Members
 * are held by label and bound to a fixture or cell by a name match that ignores case, and they
 * follow renames and deletions in the patch. Messages sent through Exchange cover queries,
 * renames, moves and undo positions. bench.Outgoing drains pending notifications so each check
 * sees only the codes its own call raised. The digest tests fix which parts of a group's state the
 * digest covers.
 */
#include "engine/playback/Group.h"

#include "engine/core/NotifyCode.h"
#include "engine/patch/AttributeMerge.h"
#include "support/GroupTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>

namespace
{
// Notification codes compared with what bench.Codes collects for TCmdClass::Group after SetFlash
// and SetLevel.
const uint32_t kNotifyFlash = 151;
const uint32_t kNotifyLevel = 300;

// Whether the group stands in the sub's Dimmer merge.
bool HasGroupSource(const CFixtureSub* sub, const CGroup* group)
{
    // A sub with no Dimmer merge, such as a bar, gives null here and so reports no group source;
    // FindSource gives a negative index when the group is not in the merge.
    const CAttributeMerge* merge = sub->FindMerge(utDimmer);
    return merge && merge->FindSource(group) >= 0;
}

class GroupLevels : public ::testing::Test
{
protected:
    // Two dimmers go into a group named Front; the last Outgoing drains the setup's notifications
    // so each test sees only its own codes.
    GroupLevels()
    {
        first = bench.Dimmer();
        second = bench.Dimmer();
        group = bench.groups->AddGroup("Front", -1, false);
        group->AddMember(first->GetName(), -1, false);
        group->AddMember(second->GetName(), -1, false);
        bench.Outgoing();
    }

    CGroupBench bench;
    CFixture* first = nullptr;
    CFixture* second = nullptr;
    CGroup* group = nullptr;
};
} // namespace

TEST_F(GroupLevels, TheLevelIsOneSourceOfDimmerAndTheHighestSourceWins)
{
    // A cue list's target stands in the same merge under its own pointer.
    int cueTarget = 0;
    // The address of a local int is the cue's source key; 0.3 on its own would render as 76.
    first->SetSourceValue(&cueTarget, utDimmer, CValue(0.3f));
    second->SetSourceValue(&cueTarget, utDimmer, CValue(0.9f));
    group->SetLevel(0.6f);
    EXPECT_EQ(153, bench.Render(first)) << "the group is above the cue";
    EXPECT_EQ(230, bench.Render(second)) << "the cue is above the group";

    // Back to 0 the group leaves the merge and the cue shows again.
    group->SetLevel(0.0f);
    EXPECT_EQ(76, bench.Render(first));
    EXPECT_EQ(230, bench.Render(second));
    EXPECT_FALSE(HasGroupSource(first, group));
    // With the group gone the merge queue holds only the cue entry, so a level of 0 removes the
    // source instead of leaving a zero entry.
    EXPECT_EQ(1u, first->FindMerge(utDimmer)->GetQueue().size()) << "only the cue is left";
}

TEST_F(GroupLevels, LevelsAreClampedAndOnlyChangesAreRaised)
{
    // The rows run in order on the same group, so whether a change is raised depends on the row
    // before. The second 0.5, and the 2.0 after 1.5, clamp to the value already stored and raise
    // nothing. NaN falls to 0 while 0 is already stored.
    const struct
    {
        float requested;
        float stored;
        bool raised;
        int dmx;
    } cases[] = {
        {0.5f, 0.5f, true, 127}, {0.5f, 0.5f, false, 127},
        {1.5f, 1.0f, true, 255}, {2.0f, 1.0f, false, 255},
        {-0.2f, 0.0f, true, 0},  {std::numeric_limits<float>::quiet_NaN(), 0.0f, false, 0},
    };
    for (const auto& item : cases)
    {
        // Drains anything left over so the codes below come from this SetLevel alone.
        bench.Outgoing();
        group->SetLevel(item.requested);
        const std::vector<uint32_t> codes = bench.Codes(bench.Outgoing(), TCmdClass::Group);
        EXPECT_EQ(item.stored, group->GetLevel()) << item.requested;
        EXPECT_EQ(item.raised ? std::vector<uint32_t>{kNotifyLevel} : std::vector<uint32_t>{}, codes)
            << item.requested;
        EXPECT_EQ(item.dmx, bench.Render(first)) << item.requested;
        // The source is present exactly when the stored level is above zero.
        EXPECT_EQ(item.stored > 0.0f, HasGroupSource(second, group)) << item.requested;
    }
}

TEST_F(GroupLevels, FlashPushesFullAndReleasesAgain)
{
    group->SetFlash(true);
    EXPECT_EQ(std::vector<uint32_t>{kNotifyFlash}, bench.Codes(bench.Outgoing(), TCmdClass::Group));
    EXPECT_EQ(255, bench.Render(first));
    // Flash is already on, so there is no change and no code.
    group->SetFlash(true);
    EXPECT_TRUE(bench.Codes(bench.Outgoing(), TCmdClass::Group).empty());
    group->SetFlash(false);
    EXPECT_EQ(0, bench.Render(first));
    EXPECT_FALSE(HasGroupSource(first, group));

    // Over a level, flash gives full and its release gives the level back.
    group->SetLevel(0.4f);
    group->SetFlash(true);
    EXPECT_EQ(255, bench.Render(second));
    group->SetFlash(false);
    // The release restores 0.4 of 255, which is 102, instead of dropping to zero.
    EXPECT_EQ(102, bench.Render(second));
}

TEST_F(GroupLevels, MasterAndBlackoutScaleWhatTheGroupDrives)
{
    CFixture* bar = bench.Bar16();
    group->AddMember(bar->GetName(), -1, false);
    group->SetLevel(0.8f);
    // The bar joined after the level was set, so ApplyLevel is needed to reach it, as the
    // later-member test shows.
    group->ApplyLevel();
    const uint32_t barStart = bar->GetAddress().GetChannel();
    EXPECT_EQ(204, bench.Render(first));
    EXPECT_EQ(204, bench.Level(barStart));

    // A master of 0.5 halves 204 to 102 on both fixtures.
    bench.groups->SetMasterLevel(0.5f);
    EXPECT_EQ(102, bench.Level(first->GetAddress().GetChannel())) << "re-rendered at once";
    EXPECT_EQ(102, bench.Level(barStart));
    bench.groups->SetBlackout(true);
    EXPECT_EQ(0, bench.Level(first->GetAddress().GetChannel())) << "no shutter: intensity goes";
    EXPECT_EQ(102, bench.Level(barStart)) << "with a shutter the intensity stays";
    EXPECT_EQ(0, bench.Level(barStart + 1)) << "and the shutter closes";
    bench.groups->SetBlackout(false);
    bench.groups->SetMasterLevel(1.0f);
    EXPECT_EQ(204, bench.Render(first));
}

TEST_F(GroupLevels, CellsTakeTheGroupSourceLikeFixtures)
{
    CFixture* bar = bench.Bar();
    // GetSub(2) is the third cell; its name is the bar's name followed by a two-digit number
    // counted from one.
    CFixtureSub* cell = bar->GetSub(2);
    EXPECT_EQ(bar->GetName() + " - [03]", cell->GetName());
    group->AddMember(cell->GetName(), -1, false);
    // It sits at index 2 because the two dimmers from the fixture are members 0 and 1.
    EXPECT_EQ(cell, group->GetMember(2)->GetFixtureSub());
    group->SetLevel(0.5f);
    EXPECT_TRUE(HasGroupSource(cell, group));
    EXPECT_FALSE(HasGroupSource(bar->GetSub(1), group)) << "only the named cell";
    EXPECT_EQ(nullptr, bar->FindMerge(utDimmer)) << "the bar itself has no dimmer to drive";
}

TEST_F(GroupLevels, RemovingOrClearingMembersDarkensWhatTheyDrove)
{
    CFixture* third = bench.Dimmer();
    group->AddMember(third->GetName(), -1, false);
    // A member whose name differs only in case is the same member.
    group->AddMember("X", -1, false);
    group->SetLevel(0.8f);
    EXPECT_EQ(204, bench.Render(third));
    bench.Outgoing();
    // Removes the unbound X despite the different case, which leaves first, second and third.
    group->RemoveMember("x");
    EXPECT_EQ(3u, group->GetCountMember());
    group->RemoveMember(third->GetName());
    EXPECT_EQ(0, bench.Render(third));
    EXPECT_EQ(204, bench.Level(first->GetAddress().GetChannel()));
    // One list notification for each of the two removals.
    EXPECT_EQ((std::vector<uint32_t>{NOTIFY_LIST, NOTIFY_LIST}),
              bench.Codes(bench.Outgoing(), TCmdClass::Group));
    // A name that matches no member changes nothing and raises nothing.
    group->RemoveMember("nobody");
    EXPECT_TRUE(bench.Codes(bench.Outgoing(), TCmdClass::Group).empty());

    group->ClearMembers();
    // Clearing releases the group source on every member, so both remaining dimmers fall from 204
    // to 0.
    EXPECT_EQ(0, bench.Render(first));
    EXPECT_EQ(0, bench.Level(second->GetAddress().GetChannel()));
    EXPECT_EQ(0u, group->GetCountMember());
    bench.Outgoing();
    group->ClearMembers();
    EXPECT_TRUE(bench.Codes(bench.Outgoing(), TCmdClass::Group).empty()) << "an empty group raises nothing";
}

TEST(Group, RemoveTakesEveryMemberOfTheNameInAnyCase)
{
    // Built on its own with a null argument; only member labels are checked here.
    CGroupManager groups(nullptr);
    CGroup* group = groups.AddGroup("G", -1, true);
    for (const char* name : {"Wash", "Spot", "Beam"})
    {
        group->AddMember(name, -1, true);
    }
    // Renaming a member does not check its name against the others.
    group->GetMember(2)->SetLabel("WASH");
    // Both Wash and the renamed WASH match, so only Spot is left.
    group->RemoveMember("wASH");
    EXPECT_EQ(std::vector<std::string>{"Spot"}, CGroupBench::MemberLabels(group));
}

TEST_F(GroupLevels, ALaterMemberGetsTheLevelOnTheNextApply)
{
    group->SetLevel(0.5f);
    CFixture* third = bench.Dimmer();
    group->AddMember(third->GetName(), -1, false);
    // SetLevel pushed the source only to the members that existed at that time.
    EXPECT_EQ(0, bench.Render(third));
    group->ApplyLevel();
    EXPECT_EQ(127, bench.Render(third));
}

TEST_F(GroupLevels, DestroyingALitGroupReleasesItsMembers)
{
    group->SetLevel(0.7f);
    EXPECT_EQ(179, bench.Render(first));
    // Removing the group takes its source out of each member's merge.
    bench.groups->RemoveGroup(group);
    EXPECT_EQ(0, bench.Render(first));
    EXPECT_FALSE(HasGroupSource(first, group));
}

TEST(Group, MemberPositions)
{
    // 0 puts the member first, so that undoing the removal of the first
    // member puts it back where it was; -1 and positions at or past the
    // count append.
    const struct
    {
        int position;
        std::vector<std::string> expected;
    } cases[] = {
        {0, {"new", "a", "b", "c"}},  {1, {"a", "new", "b", "c"}},  {2, {"a", "b", "new", "c"}},
        {3, {"a", "b", "c", "new"}},  {99, {"a", "b", "c", "new"}}, {-1, {"a", "b", "c", "new"}},
        {-7, {"a", "b", "c", "new"}},
    };
    for (const auto& item : cases)
    {
        // A fresh manager for each row, so every insertion starts from a, b, c; the -7 row shows
        // that any negative position appends, just as -1 does.
        CGroupManager groups(nullptr);
        CGroup* group = groups.AddGroup("G", -1, true);
        for (const char* name : {"a", "b", "c"})
        {
            group->AddMember(name, -1, true);
        }
        group->AddMember("new", item.position, false);
        EXPECT_EQ(item.expected, CGroupBench::MemberLabels(group)) << item.position;
    }
}

TEST(Group, UndoingTheRemovalOfTheFirstMemberByMessagePutsItBackFirst)
{
    CGroupBench bench;
    CGroup* group = bench.groups->AddGroup("G", -1, true);
    for (const char* name : {"a", "b", "c"})
    {
        group->AddMember(name, -1, true);
    }
    // What the interface sends to remove the first member, then to undo it.
    bench.Exchange(CGroupBench::Message(TCmdClass::Group, 20, 0, -1, CValue("a")));
    EXPECT_EQ((std::vector<std::string>{"b", "c"}), CGroupBench::MemberLabels(group));
    // The fourth argument is the insert position: 0 puts a back first, and -1 below appends d.
    bench.Exchange(CGroupBench::Message(TCmdClass::Group, 16, 0, 0, CValue("a")));
    EXPECT_EQ((std::vector<std::string>{"a", "b", "c"}), CGroupBench::MemberLabels(group));
    // Adding from the member dialog appends.
    bench.Exchange(CGroupBench::Message(TCmdClass::Group, 16, 0, -1, CValue("d")));
    EXPECT_EQ((std::vector<std::string>{"a", "b", "c", "d"}), CGroupBench::MemberLabels(group));
}

TEST(Group, AddingAnExistingNameInAnotherCaseAddsAndRaisesNothing)
{
    CGroupBench bench;
    CFixture* dimmer = bench.Dimmer();
    CGroup* group = bench.groups->AddGroup("G", -1, true);
    group->AddMember(dimmer->GetName(), -1, true);
    bench.Outgoing();
    std::string shouted = dimmer->GetName();
    // std::toupper needs values in the unsigned char range, hence the casts before and after.
    for (char& c : shouted)
    {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    // The insert at position 0 is ignored, because the match that ignores case finds the member
    // already there.
    group->AddMember(shouted, 0, false);
    EXPECT_EQ(1u, group->GetCountMember());
    EXPECT_TRUE(bench.Outgoing().empty());
}

TEST(Group, MembersFollowThePatch)
{
    CGroupBench bench;
    CFixture* dimmer = bench.Dimmer();
    CFixture* bar = bench.Bar();
    CGroup* front = bench.groups->AddGroup("Front", -1, true);
    CGroup* back = bench.groups->AddGroup("Back", -1, true);
    front->AddMember(dimmer->GetName(), -1, true);
    front->AddMember(bar->GetSub(0)->GetName(), -1, true);
    back->AddMember(dimmer->GetName(), -1, true);
    // An unbound member; it binds once a fixture named Later appears.
    front->AddMember("later", -1, true);
    EXPECT_EQ(nullptr, front->GetMember(2)->GetFixtureSub()) << "no such fixture yet";
    bench.Outgoing();

    // Renaming relabels the members in every group, the bar's cells too.
    dimmer->SetLabel("Key", false);
    bar->SetLabel("Bar", false);
    EXPECT_EQ((std::vector<std::string>{"Key", "Bar - [01]", "later"}), CGroupBench::MemberLabels(front));
    EXPECT_EQ(std::vector<std::string>{"Key"}, CGroupBench::MemberLabels(back));
    const std::vector<CMacro> out = bench.Outgoing();
    // Three member relabels: Key in both groups and the bar's first cell in Front.
    EXPECT_EQ(3u, bench.Codes(out, TCmdClass::GroupMember).size());

    // A deleted fixture leaves its members unbound with their labels; a new
    // fixture of that name binds them again.
    bench.patch->DeleteFixture(dimmer);
    EXPECT_EQ(nullptr, front->GetMember(0)->GetFixtureSub());
    EXPECT_EQ(nullptr, back->GetMember(0)->GetFixtureSub());
    EXPECT_EQ("Key", front->GetMember(0)->GetLabel());
    CFixture* again = bench.Dimmer();
    // The lower-case name still binds the Key member, because the match ignores case.
    again->SetLabel("key", false);
    EXPECT_EQ(again, front->GetMember(0)->GetFixtureSub());
    EXPECT_EQ("Key", front->GetMember(0)->GetLabel()) << "the look-up leaves the label";
    bench.groups->RefreshFixture(nullptr);
    EXPECT_EQ("key", front->GetMember(0)->GetLabel()) << "the next refresh takes the fixture's name";
    CFixture* later = bench.Dimmer();
    later->SetLabel("Later", false);
    EXPECT_EQ(later, front->GetMember(2)->GetFixtureSub());
    // IndexOfFixtureSub finds the bound member by its fixture; Back never named Later, so it gives
    // -1 there.
    EXPECT_EQ(later, front->GetMember(front->IndexOfFixtureSub(later))->GetFixtureSub());
    EXPECT_EQ(-1, back->IndexOfFixtureSub(later));
}

TEST(Group, RenamingOntoAnotherMembersNameDropsTheEarlierDuplicate)
{
    CGroupBench bench;
    CFixture* a = bench.Dimmer();
    a->SetLabel("A", false);
    CGroup* group = bench.groups->AddGroup("G", -1, true);
    group->AddMember("A", -1, true);
    group->AddMember("B", -1, true);
    group->SetLevel(1.0f);
    // The unbound "B" binds to the fixture once it is called so, next to
    // the member that follows the fixture's new name.
    a->SetLabel("B", false);
    EXPECT_EQ(std::vector<std::string>{"B"}, CGroupBench::MemberLabels(group));
    EXPECT_EQ(a, group->GetMember(0)->GetFixtureSub());
    EXPECT_TRUE(HasGroupSource(a, group)) << "the survivor keeps its light";
}

TEST(Group, SelectionFlag)
{
    CGroupBench bench;
    CGroup* group = bench.groups->AddGroup("G", -1, true);
    bench.Outgoing();
    group->SetSelection(true);
    // A second set to the same value raises nothing, while each toggle raises once; after two
    // toggles the flag is back at true.
    group->SetSelection(true);
    EXPECT_EQ(std::vector<uint32_t>{NOTIFY_SELECTION}, bench.Codes(bench.Outgoing(), TCmdClass::Group));
    group->ToggleSelection();
    group->ToggleSelection();
    EXPECT_EQ((std::vector<uint32_t>{NOTIFY_SELECTION, NOTIFY_SELECTION}),
              bench.Codes(bench.Outgoing(), TCmdClass::Group));
    EXPECT_TRUE(group->GetSelection());
}

TEST(Group, MemberMoves)
{
    CGroupManager groups(nullptr);
    CGroup* group = groups.AddGroup("G", -1, true);
    for (const char* name : {"a", "b", "c", "d"})
    {
        group->AddMember(name, -1, true);
    }
    // Clearing the flag lets the no-op first move be told apart from the real moves after it.
    group->SetModified(false);
    // MoveMember shifts a member by a number of places and stops at the ends, so moving the last
    // member 3 places forward has nowhere to go.
    group->MoveMember(group->GetMember(3), 3);
    EXPECT_FALSE(group->IsModified()) << "the last member cannot go further";
    group->MoveMember(group->GetMember(0), 2);
    EXPECT_EQ((std::vector<std::string>{"b", "c", "a", "d"}), CGroupBench::MemberLabels(group));
    // a, now at index 2, moves back more places than exist and stops at the start.
    group->MoveMember(group->GetMember(2), -9);
    EXPECT_EQ((std::vector<std::string>{"a", "b", "c", "d"}), CGroupBench::MemberLabels(group));
    // A count above 511 is ignored entirely rather than clamped.
    group->MoveMember(group->GetMember(0), 512);
    EXPECT_EQ((std::vector<std::string>{"a", "b", "c", "d"}), CGroupBench::MemberLabels(group))
        << "beyond 511 places is taken for a broken request";
    EXPECT_TRUE(group->IsModified());
}

TEST(Group, MovesByMessageRejectNonFiniteValuesAndStopAtTheEnds)
{
    CGroupBench bench;
    CGroup* group = bench.groups->AddGroup("G", -1, true);
    for (const char* name : {"a", "b", "c", "d"})
    {
        group->AddMember(name, -1, true);
    }
    // The rows share one group and run in order, so each starts from the previous result. Unlike
    // MoveMember with 512, 1e9 here goes to the end, so the message path limits the count before
    // moving. Fractions drop toward zero: 2.9 moves 2 places and -1.9 moves 1. Infinity and NaN
    // leave the order as it was.
    const struct
    {
        float places;
        int member;
        std::vector<std::string> expected;
    } cases[] = {
        {1e9f, 0, {"b", "c", "d", "a"}},
        {-1e9f, 3, {"a", "b", "c", "d"}},
        {2.9f, 0, {"b", "c", "a", "d"}},
        {-1.9f, 2, {"b", "a", "c", "d"}},
        {std::numeric_limits<float>::infinity(), 0, {"b", "a", "c", "d"}},
        {std::numeric_limits<float>::quiet_NaN(), 0, {"b", "a", "c", "d"}},
        {-std::numeric_limits<float>::infinity(), 3, {"b", "a", "c", "d"}},
    };
    for (const auto& item : cases)
    {
        const auto started = std::chrono::steady_clock::now();
        bench.Exchange(CGroupBench::Message(TCmdClass::GroupMember, 45, 0, item.member, CValue(item.places)));
        EXPECT_EQ(item.expected, CGroupBench::MemberLabels(group)) << item.places;
        // Every row must finish within five seconds, so a huge count cannot be stepped through one
        // place at a time.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5)) << item.places;
    }
}

TEST(Group, Messages)
{
    CGroupBench bench;
    CFixture* dimmer = bench.Dimmer();
    bench.groups->AddGroup("Back", -1, true);
    CGroup* group = bench.groups->AddGroup("Front", -1, true);
    group->AddMember(dimmer->GetName(), -1, true);
    group->AddMember("Spare", -1, true);

    // Sends a query to group 1, which is Front because Back is group 0; a non-negative member
    // index switches to the member class. Anything other than exactly one answer to the same
    // command gives an empty CValue.
    const auto answer = [&](int command, int32_t member = -1)
    {
        const TCmdClass classId = member < 0 ? TCmdClass::Group : TCmdClass::GroupMember;
        const std::vector<CMacro> out = bench.Exchange(CGroupBench::Message(classId, command, 1, member));
        const std::vector<CMacro> answers =
            CGroupBench::Messages(out, classId, static_cast<TCmdCommand>(command));
        return answers.size() == 1 ? answers[0].GetValue() : CValue();
    };
    EXPECT_EQ(CValue(2u), answer(1));
    EXPECT_EQ(CValue("Front"), answer(13));
    EXPECT_EQ(CValue(false), answer(223));
    EXPECT_EQ(CValue(group->GetDigest()), answer(315));
    EXPECT_EQ(CValue("Spare"), answer(13, 1));
    EXPECT_EQ(CValue(group->GetMember(1)->GetDigest()), answer(315, 1));
    EXPECT_EQ(CValue(), answer(13, 2)) << "no member there";

    // Toggling the selection by message.
    const std::vector<CMacro> toggled = bench.Exchange(CGroupBench::Message(TCmdClass::Group, 312, 1));
    EXPECT_EQ(std::vector<uint32_t>{NOTIFY_SELECTION}, CGroupBench::Codes(toggled, TCmdClass::Group));
    EXPECT_EQ(CValue(true), answer(223));

    // A member renamed by message keeps its binding.
    bench.Exchange(CGroupBench::Message(TCmdClass::GroupMember, 14, 1, 0, CValue("Renamed")));
    EXPECT_EQ("Renamed", group->GetMember(0)->GetLabel());
    EXPECT_EQ(dimmer, group->GetMember(0)->GetFixtureSub());

    // Clear, and a group index out of range.
    bench.Exchange(CGroupBench::Message(TCmdClass::Group, 10, 1));
    EXPECT_EQ(0u, group->GetCountMember());
    // Only groups 0 and 1 exist, so index 2 and index -1 produce no output at all.
    EXPECT_TRUE(bench.Exchange(CGroupBench::Message(TCmdClass::Group, 1, 2)).empty());
    EXPECT_TRUE(bench.Exchange(CGroupBench::Message(TCmdClass::Group, 1, -1)).empty());
}

TEST(Group, ALabelSetByMessageIsUniqueAmongTheOtherGroups)
{
    CGroupBench bench;
    CGroup* front = bench.groups->AddGroup("Front", -1, true);
    CGroup* back = bench.groups->AddGroup("Back", -1, true);
    const auto rename = [&](CGroup* group, const std::string& label)
    {
        bench.Exchange(CGroupBench::Message(TCmdClass::Group, 14, group->GetIndex(), -1, CValue(label)));
        return group->GetLabel();
    };
    // front clashes with Front regardless of case, so the requested text gets a suffix instead of
    // taking that name.
    EXPECT_EQ("front - Copy", rename(back, "front"));
    // FindByLabel also ignores case.
    EXPECT_EQ(back, bench.groups->FindByLabel("FRONT - COPY"));
    EXPECT_EQ(front, bench.groups->FindByLabel("front")) << "a fader bound to Front stays with it";
    EXPECT_EQ("FRONT", rename(front, "FRONT")) << "its own label in another case is no clash";
    EXPECT_EQ("Group01", rename(back, "")) << "an empty label takes the default";
    EXPECT_EQ("Caf\xc3\xa9", rename(back, "Caf\xe9")) << "stored as UTF-8";
}

TEST(Group, MoveByMessageTakesATargetIndex)
{
    CGroupBench bench;
    for (const char* label : {"a", "b", "c", "d"})
    {
        bench.groups->AddGroup(label, -1, true);
    }
    const struct
    {
        int32_t group;
        uint32_t target;
        std::vector<std::string> expected;
    } cases[] = {
        {0, 2, {"b", "c", "a", "d"}},
        {3, 0, {"d", "b", "c", "a"}},
        {0, 4294967295u, {"b", "c", "a", "d"}},
        {1, 1, {"b", "c", "a", "d"}},
    };
    for (const auto& item : cases)
    {
        bench.Exchange(CGroupBench::Message(TCmdClass::Group, 45, item.group, -1, CValue(item.target)));
        EXPECT_EQ(item.expected, bench.GroupLabels()) << item.group << " to " << item.target;
    }
    // A Float value is ignored, so the order stays the same.
    bench.Exchange(CGroupBench::Message(TCmdClass::Group, 45, 0, -1, CValue(1.0f)));
    EXPECT_EQ((std::vector<std::string>{"b", "c", "a", "d"}), bench.GroupLabels())
        << "a Float is not a target";
}

TEST(Group, DigestFollowsLabelsOnly)
{
    CGroupManager groups(nullptr);
    CGroup* group = groups.AddGroup("G", -1, true);
    group->AddMember("a", -1, true);
    const CDigest before = group->GetDigest();
    group->SetLevel(0.5f);
    group->SetSelection(true);
    group->SetModified(false);
    // Level, selection and the modified flag all leave the digest unchanged.
    EXPECT_EQ(before, group->GetDigest());
    group->GetMember(0)->SetLabel("b");
    const CDigest renamed = group->GetDigest();
    EXPECT_NE(before, renamed);
    // The renamed group's digest equals one built from the group label followed by its member's
    // digest.
    CDigestBuilder builder;
    builder.AddString("G");
    builder.AddDigest(group->GetMember(0)->GetDigest());
    EXPECT_EQ(builder.GetDigest(), renamed);
}
