/*
 * Checks the selection objects reached through the bench's proxy root (groups, group members and
 * playbacks) and the Observe* helpers that fill a CObservedSet. Each test shapes the proxy model
 * by delivering engine-style count answers through the bench. It then calls stepping or selecting
 * methods and reads the single selected item back as an index. A CCodeRecorder attached to a
 * selection or proxy records the notification codes a call emits, so tests can check that a step
 * which changes nothing stays silent.
 */
#include "proxy/playback/PrxSelectionGroup.h"

#include "proxy/playback/PlaybackObservedSets.h"
#include "proxy/playback/PrxGroup.h"
#include "proxy/playback/PrxGroupManager.h"
#include "proxy/playback/PrxGroupMember.h"
#include "proxy/playback/PrxPlayback.h"
#include "proxy/playback/PrxPlaybackManager.h"
#include "proxy/playback/PrxSelectionGroupMember.h"
#include "proxy/playback/PrxSelectionPlayback.h"
#include "support/ProxyTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using Bench = CProxyRootBench;

class PlaybackSelection : public ::testing::Test
{
protected:
    // Members are initialised in declaration order, and bench is declared first, so bench.root
    // already exists when the manager pointers and selection references are taken from it.
    PlaybackSelection()
        : groups(bench.root.GetGroupManager()), playbacks(bench.root.GetPlaybackManager()),
          groupSelection(*bench.root.GetSelectionGroup()),
          playbackSelection(*bench.root.GetSelectionPlayback())
    {
    }
    void Groups(uint32_t count)
    {
        // Delivered as an engine answer, so the group manager grows or trims its groups to the
        // count. Test 162 relies on the trimming.
        bench.Deliver(Bench::Macro(TCmdClass::GroupManager, TCmdCommand::GetCount, CValue(count)));
    }
    void Members(int group, uint32_t count)
    {
        // The group index goes in as path level 0, so only that group's member count changes.
        bench.Deliver(Bench::Macro(TCmdClass::Group, TCmdCommand::GetCount, CValue(count), group));
    }
    CPrxGroup* Group(uint32_t index) { return groups->GetGroup(index); }
    // Kind 0 is the fader bank that the playback tests step through.
    CPrxPlayback* Fader(uint32_t index) { return playbacks->GetPlayback(0, index); }
    int SelectedGroup() const
    {
        // -99 is returned when zero or several groups are selected, so an assertion failure shows
        // a value no real index can take.
        return groupSelection.GetCount() == 1 ? groups->IndexOfGroup(groupSelection.GetItems()[0]) : -99;
    }
    int SelectedPlayback(int kind) const
    {
        // The same kind is passed to IndexOfPlayback. A playback of another kind therefore does
        // not come back as an index of this kind.
        return playbackSelection.GetCount() == 1
                   ? playbacks->IndexOfPlayback(kind, playbackSelection.GetItems()[0])
                   : -99;
    }

    Bench bench;
    CPrxGroupManager* groups;
    CPrxPlaybackManager* playbacks;
    CPrxSelectionGroup& groupSelection;
    CPrxSelectionPlayback& playbackSelection;
};
} // namespace

TEST_F(PlaybackSelection, StepsStartAtTheEndsAndWrap)
{
    // With nothing selected, SelectNext starts at the first group (0) and SelectPrevious at the
    // last (5 of 6). From those ends each step wraps around.
    Groups(6);
    groupSelection.SelectNext();
    EXPECT_EQ(0, SelectedGroup());
    groupSelection.Clear();
    groupSelection.SelectPrevious();
    EXPECT_EQ(5, SelectedGroup());
    groupSelection.SelectNext();
    EXPECT_EQ(0, SelectedGroup());
    groupSelection.SelectPrevious();
    EXPECT_EQ(5, SelectedGroup());

    // The reference is the first selected in selection order.
    groupSelection.SelectList({Group(2), Group(5)});
    // The reference is Group(2), so next gives 3 and, after reselecting, previous gives 1.
    groupSelection.SelectNext();
    EXPECT_EQ(3, SelectedGroup());
    groupSelection.SelectList({Group(2), Group(5)});
    groupSelection.SelectPrevious();
    EXPECT_EQ(1, SelectedGroup());
    // Group(5) is now first in selection order, so next wraps from 5 past the end to 0.
    groupSelection.SelectList({Group(5), Group(2)});
    groupSelection.SelectNext();
    EXPECT_EQ(0, SelectedGroup());
}

TEST_F(PlaybackSelection, AStepThatChangesNothingSendsNothing)
{
    CCodeRecorder recorder;
    // The recorder hears every notification the group selection sends from here on.
    recorder.Observe(&groupSelection);
    groupSelection.SelectNext();
    EXPECT_TRUE(recorder.Take().empty()) << "no groups";
    Groups(1);
    groupSelection.SelectNext();
    // The first step onto the lone group emits a single notification, with code 0.
    EXPECT_EQ((std::vector<int>{0}), recorder.Take());
    groupSelection.SelectNext();
    groupSelection.SelectPrevious();
    EXPECT_TRUE(recorder.Take().empty()) << "the only group, already selected";
    // Detaches the recorder before it goes out of scope at the end of the test.
    recorder.UnobserveAll();
}

TEST_F(PlaybackSelection, SelectAllTakesEveryGroupInOrder)
{
    CCodeRecorder recorder;
    recorder.Observe(&groupSelection);
    // With no groups, SelectAll emits nothing at all.
    groupSelection.SelectAll();
    EXPECT_TRUE(recorder.Take().empty());
    Groups(3);
    groupSelection.SelectAll();
    EXPECT_EQ((std::vector<CPrxGroup*>{Group(0), Group(1), Group(2)}), groupSelection.GetItems());
    // The whole selection is made with one notification, with code 3, not one per group.
    EXPECT_EQ((std::vector<int>{3}), recorder.Take());
    recorder.UnobserveAll();
}

TEST_F(PlaybackSelection, MemberStepsGoThroughTheGroupGiven)
{
    Groups(2);
    Members(0, 3);
    Members(1, 2);
    CPrxSelectionGroupMember& members = *bench.root.GetSelectionGroupMember();
    // With no group given, there is nothing to step through and the selection stays empty.
    members.SelectNext(nullptr);
    EXPECT_EQ(0u, members.GetCount());
    // With nothing selected, a backward step starts at the group's last member, which is index 2
    // of 3.
    members.SelectPrevious(Group(0));
    EXPECT_EQ(Group(0)->GetMember(2), members.GetItems()[0]);
    // A member of another group counts as nothing selected.
    members.SelectNext(Group(1));
    EXPECT_EQ(Group(1)->GetMember(0), members.GetItems()[0]);
    // Group 1 has two members: one step goes from 0 to 1, the next wraps back to 0.
    members.SelectNext(Group(1));
    members.SelectNext(Group(1));
    EXPECT_EQ(Group(1)->GetMember(0), members.GetItems()[0]);
}

TEST_F(PlaybackSelection, PlaybackStepsKeepToTheirKindAndBanksOfEight)
{
    // A bank step moves by eight within the same kind, so 3 becomes 11.
    playbackSelection.Select(Fader(3));
    playbackSelection.SelectNextBank(0);
    EXPECT_EQ(11, SelectedPlayback(0));
    // 60 + 8 runs past the 64 faders and lands on index 0.
    playbackSelection.Select(Fader(60));
    playbackSelection.SelectNextBank(0);
    EXPECT_EQ(0, SelectedPlayback(0));
    playbackSelection.Select(Fader(3));
    // 3 - 8 runs before the start and lands on the last fader, 63.
    playbackSelection.SelectPreviousBank(0);
    EXPECT_EQ(63, SelectedPlayback(0)) << "the last one, not the same column of the last bank";
    playbackSelection.SelectNext(0);
    EXPECT_EQ(0, SelectedPlayback(0));
    // The selected fader is of kind 0, so among kind 2 nothing counts as selected. The backward
    // step therefore starts at that kind's last index, 2.
    playbackSelection.SelectPrevious(2);
    EXPECT_EQ(2, SelectedPlayback(2)) << "a fader is nothing among the globals";
    playbackSelection.SelectNext(2);
    EXPECT_EQ(0, SelectedPlayback(2));
    playbackSelection.Clear();
    // Kind 1 also reaches 63, so its bank steps run over the same 64 indices as kind 0.
    playbackSelection.SelectPreviousBank(1);
    EXPECT_EQ(63, SelectedPlayback(1));
    playbackSelection.Clear();
    playbackSelection.SelectNextBank(1);
    EXPECT_EQ(0, SelectedPlayback(1));
    // With no playbacks of kind 3, the step leaves the kind-1 selection as it was.
    playbackSelection.SelectNext(3);
    EXPECT_EQ(0, SelectedPlayback(1)) << "no playback of kind 3";
}

// A group or member that goes leaves every selection before anyone hears of
// its end.
TEST_F(PlaybackSelection, ProxiesThatGoLeaveTheSelections)
{
    Groups(3);
    Members(2, 2);
    groupSelection.SelectList({Group(0), Group(2)});
    CPrxSelectionGroupMember& members = *bench.root.GetSelectionGroupMember();
    members.Select(Group(2)->GetMember(1));
    // Trimming to one group drops groups 1 and 2. Both the group selection and the member
    // selection lose what belonged to them.
    Groups(1);
    EXPECT_EQ((std::vector<CPrxGroup*>{Group(0)}), groupSelection.GetItems());
    EXPECT_EQ(0u, members.GetCount());
}

TEST_F(PlaybackSelection, FillersObserveInWalkOrder)
{
    Groups(3);
    Members(0, 2);
    Members(2, 1);
    CCodeRecorder observer;
    CObservedSet<CPrxGroup> groupSet;
    // All three groups are observed, in index order.
    ObserveGroups(&observer, &groupSet, groups);
    EXPECT_EQ(3u, groupSet.GetCount());
    EXPECT_EQ(Group(2), groupSet.Get(2));

    // The set is capped at two entries.
    CObservedSet<CPrxGroupMember> memberSet(2);
    // Members are walked group by group in index order. Group 0's two members fill the set, so
    // group 2's member is never observed.
    ObserveAllGroupMembers(&observer, &memberSet, groups);
    ASSERT_EQ(2u, memberSet.GetCount());
    EXPECT_EQ(Group(0)->GetMember(1), memberSet.Get(1));
    EXPECT_FALSE(observer.IsObserving(Group(2)->GetMember(0))) << "past the maximum";
    // Refilling from a single group replaces the contents and stops observing the earlier members.
    ObserveGroupMembers(&observer, &memberSet, Group(2));
    EXPECT_EQ(1u, memberSet.GetCount());
    EXPECT_FALSE(observer.IsObserving(Group(0)->GetMember(0))) << "the old members are let go";
    ObserveGroupMembers(&observer, &memberSet, nullptr);
    EXPECT_EQ(1u, memberSet.GetCount()) << "no source changes nothing";

    CObservedSet<CPrxPlayback> playbackSet;
    // 128 entries are kinds 0 and 1, with kind 1 starting at slot 64. Kind 2 is left out.
    ObservePlaybacks(&observer, &playbackSet, playbacks);
    ASSERT_EQ(128u, playbackSet.GetCount());
    EXPECT_EQ(playbacks->GetPlayback(1, 0), playbackSet.Get(64));
    EXPECT_FALSE(observer.IsObserving(playbacks->GetPlayback(2, 0))) << "never the globals";
    observer.UnobserveAll();
}
