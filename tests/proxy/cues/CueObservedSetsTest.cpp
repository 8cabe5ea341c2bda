/*
 * Checks the helper functions that fill a CObservedSet with the proxies found under a cue list
 * manager, a cue list, a cue or the stack side, and make one observer watch them. The bench is
 * first fed count answers, so the proxy tree has a known shape. Each fill replaces the set's
 * former members, and the expected counts and positions follow from walking parents in index
 * order. The later part checks which changes still reach the observer after refills, and how a
 * missing source or observer is treated. A second test checks a set's maximum.
 */
#include "proxy/cues/CueObservedSets.h"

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
#include "support/ProxyTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using Bench = CProxyRootBench;

// Builds two cue lists with 2 and 3 cues and with 2 and 1 targets. Cue 1 of list 0 gets two
// streams, and its stream 1 gets two changes. It also builds two stack lists with 2 and 1 stacks;
// stack 1 of list 0 holds one item and stack 0 of list 1 holds two. The final Sent drains whatever
// requests these answers caused.
void Mirror(Bench& bench)
{
    bench.Deliver(Bench::Macro(TCmdClass::CueListManager, TCmdCommand::GetCount, CValue(2u)));
    bench.Deliver(Bench::Macro(TCmdClass::CueList, TCmdCommand::GetCount, CValue(2u), 0));
    bench.Deliver(Bench::Macro(TCmdClass::CueList, TCmdCommand::GetCount, CValue(3u), 1));
    bench.Deliver(Bench::Macro(TCmdClass::CueList, TCmdCommand::GetCountTarget, CValue(2u), 0));
    bench.Deliver(Bench::Macro(TCmdClass::CueList, TCmdCommand::GetCountTarget, CValue(1u), 1));
    bench.Deliver(Bench::Macro(TCmdClass::Cue, TCmdCommand::GetCount, CValue(2u), 0, 1));
    CMacro changes = Bench::Macro(TCmdClass::CueStream, TCmdCommand::GetCount, CValue(2u), 0, 1, 1);
    bench.Deliver(changes);
    bench.Deliver(Bench::Macro(TCmdClass::StackListManager, TCmdCommand::GetCount, CValue(2u)));
    bench.Deliver(Bench::Macro(TCmdClass::StackList, TCmdCommand::GetCount, CValue(2u), 0));
    bench.Deliver(Bench::Macro(TCmdClass::StackList, TCmdCommand::GetCount, CValue(1u), 1));
    bench.Deliver(Bench::Macro(TCmdClass::Stack, TCmdCommand::GetCount, CValue(1u), 0, 1));
    bench.Deliver(Bench::Macro(TCmdClass::Stack, TCmdCommand::GetCount, CValue(2u), 1, 0));
    bench.Sent();
}
} // namespace

TEST(CueObservedSets, FillersObserveTheChildrenInWalkOrder)
{
    Bench bench;
    Mirror(bench);
    CPrxCueListManager* lists = bench.root.GetCueListManager();
    CPrxStackListManager* stacks = bench.root.GetStackListManager();
    CCodeRecorder observer;

    CObservedSet<CPrxCue> cues;
    ObserveAllCues(&observer, &cues, lists);
    // The walk yields 2 + 3 cues with list 0's first. Positions 0 and 1 are list 0's, so position
    // 2 is the first cue of list 1.
    ASSERT_EQ(5u, cues.GetCount());
    EXPECT_EQ(lists->GetCueList(1)->GetCue(0), cues.Get(2));
    // Refilling from one list replaces the members rather than appending, so the five become list
    // 0's two.
    ObserveCues(&observer, &cues, lists->GetCueList(0));
    EXPECT_EQ(2u, cues.GetCount());

    CObservedSet<CPrxCueTarget> targets;
    ObserveAllCueTargets(&observer, &targets, lists);
    EXPECT_EQ(3u, targets.GetCount());
    ObserveCueTargets(&observer, &targets, lists->GetCueList(1));
    EXPECT_EQ(1u, targets.GetCount());

    CPrxCue* cue = lists->GetCueList(0)->GetCue(1);
    CObservedSet<CPrxCueStream> streams;
    ObserveCueStreams(&observer, &streams, cue);
    EXPECT_EQ(2u, streams.GetCount());
    CObservedSet<CPrxCueChange> changes;
    ObserveCueChanges(&observer, &changes, cue);
    ASSERT_EQ(2u, changes.GetCount());
    // Stream 0 of this cue has no changes, so both changes come from stream 1, and position 1 is
    // its second change.
    EXPECT_EQ(cue->GetStream(1)->GetChange(1), changes.Get(1));

    CObservedSet<CPrxCueList> cueLists;
    ObserveCueLists(&observer, &cueLists, lists);
    EXPECT_EQ(2u, cueLists.GetCount());

    CObservedSet<CPrxStackList> stackLists;
    ObserveStackLists(&observer, &stackLists, stacks);
    EXPECT_EQ(2u, stackLists.GetCount());
    CObservedSet<CPrxStack> allStacks;
    ObserveAllStacks(&observer, &allStacks, stacks);
    EXPECT_EQ(3u, allStacks.GetCount());
    ObserveStacks(&observer, &allStacks, stacks->GetStackList(1));
    EXPECT_EQ(1u, allStacks.GetCount());
    CObservedSet<CPrxStackItem> items;
    ObserveAllStackItems(&observer, &items, stacks);
    // The walk yields 0 + 1 + 2 items: first the item of list 0's stack 1, then the two of list
    // 1's stack 0, so position 2 is that stack's second item.
    ASSERT_EQ(3u, items.GetCount());
    EXPECT_EQ(stacks->GetStackList(1)->GetStack(0)->GetItem(1), items.Get(2));
    ObserveStackItems(&observer, &items, stacks->GetStackList(0)->GetStack(0));
    EXPECT_EQ(0u, items.GetCount());

    // An observed member that changes is heard; a missing source changes
    // nothing; a missing observer empties the set (and observes nothing).
    observer.Take();
    bench.Deliver(Bench::Macro(TCmdClass::CueList, TCmdCommand::GetLabel, CValue("New"), 1));
    // The label answer for list 1 reaches the observer through the cueLists set and is heard once.
    EXPECT_EQ((std::vector<int>{289}), observer.Take());
    ObserveCueLists(&observer, &cueLists, nullptr);
    EXPECT_EQ(2u, cueLists.GetCount());
    ObserveCueLists(nullptr, &cueLists, lists);
    EXPECT_EQ(0u, cueLists.GetCount());
    // A refill stops observing the former members.
    ObserveCueLists(&observer, &cueLists, lists);
    ObserveCues(&observer, &cues, lists->GetCueList(1));
    observer.Take();
    bench.Deliver(Bench::Macro(TCmdClass::Cue, TCmdCommand::GetLabel, CValue("Old"), 0, 0));
    EXPECT_TRUE(observer.Take().empty()) << "cue 0 of list 0 is no longer observed";
}

TEST(CueObservedSets, AFillStopsAtTheSetsMaximum)
{
    Bench bench;
    bench.Deliver(Bench::Macro(TCmdClass::CueListManager, TCmdCommand::GetCount, CValue(1u)));
    bench.Deliver(Bench::Macro(TCmdClass::CueList, TCmdCommand::GetCount, CValue(9u), 0));
    CCodeRecorder observer;
    // A set built with 4 takes at most four members, so of the nine cues the first four are kept,
    // in index order.
    CObservedSet<CPrxCue> cues(4);
    ObserveCues(&observer, &cues, bench.root.GetCueListManager()->GetCueList(0));
    EXPECT_EQ(4u, cues.GetCount());
    EXPECT_EQ(bench.root.GetCueListManager()->GetCueList(0)->GetCue(3), cues.Get(3));
}
