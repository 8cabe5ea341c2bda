/*
 * Tests the selection proxies that the root holds for cues, cue lists, cue targets, stacks, stack
 * lists and stack items. A selection steps through a container with SelectNext and SelectPrevious,
 * starting from its first selected member and wrapping at the ends, and SelectAll fills it from a
 * container. The root also keeps the selections in line with the mirrored tree: when the engine
 * removes a list or shrinks a stack, the proxies that went leave every selection. A CCodeRecorder
 * watches the cue selection to show which calls announce a change and which stay silent.
 */
#include "proxy/cues/PrxSelectionCue.h"
#include "proxy/cues/PrxSelectionCueList.h"
#include "proxy/cues/PrxSelectionCueTarget.h"
#include "proxy/cues/PrxSelectionStack.h"
#include "proxy/cues/PrxSelectionStackItem.h"
#include "proxy/cues/PrxSelectionStackList.h"

#include "engine/core/NotifyCode.h"
#include "proxy/cues/PrxCue.h"
#include "proxy/cues/PrxCueList.h"
#include "proxy/cues/PrxCueListManager.h"
#include "proxy/cues/PrxCueTarget.h"
#include "proxy/cues/PrxStack.h"
#include "proxy/cues/PrxStackItem.h"
#include "proxy/cues/PrxStackList.h"
#include "proxy/cues/PrxStackListManager.h"
#include "support/ProxyTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using Bench = CProxyRootBench;

// Cue lists of 7, 1 and 0 cues (list 0 with 3 targets); one stack list of
// three stacks, the first with two items.
void Mirror(Bench& bench)
{
    bench.Deliver(Bench::Macro(TCmdClass::CueListManager, TCmdCommand::GetCount, CValue(3u)));
    bench.Deliver(Bench::Macro(TCmdClass::CueList, TCmdCommand::GetCount, CValue(7u), 0));
    bench.Deliver(Bench::Macro(TCmdClass::CueList, TCmdCommand::GetCountTarget, CValue(3u), 0));
    bench.Deliver(Bench::Macro(TCmdClass::CueList, TCmdCommand::GetCount, CValue(1u), 1));
    bench.Deliver(Bench::Macro(TCmdClass::StackListManager, TCmdCommand::GetCount, CValue(1u)));
    bench.Deliver(Bench::Macro(TCmdClass::StackList, TCmdCommand::GetCount, CValue(3u), 0));
    bench.Deliver(Bench::Macro(TCmdClass::Stack, TCmdCommand::GetCount, CValue(2u), 0, 0));
    bench.Sent();
}

// Maps each selected cue to its index in the given list, in selection order, so that a selection
// can be compared as a vector of integers.
std::vector<int> Indexes(const CPrxSelectionCue& selection, const CPrxCueList* list)
{
    std::vector<int> indexes;
    for (const CPrxCue* cue : selection.GetItems())
    {
        indexes.push_back(list->IndexOfCue(cue));
    }
    return indexes;
}
} // namespace

TEST(CueSelections, TheRootBuildsThemAndTheCleanerEmptiesThem)
{
    Bench bench;
    Mirror(bench);
    CPrxCueList* list = bench.root.GetCueListManager()->GetCueList(0);
    // Selects all seven cues of list 0 and all three lists. Starting from an empty selection, it
    // also selects the first of stack 0's two items.
    bench.root.GetSelectionCue()->SelectAll(list);
    bench.root.GetSelectionCueList()->SelectAll();
    bench.root.GetSelectionStackItem()->SelectNext(
        bench.root.GetStackListManager()->GetStackList(0)->GetStack(0));
    EXPECT_EQ(7u, bench.root.GetSelectionCue()->GetCount());
    EXPECT_EQ(3u, bench.root.GetSelectionCueList()->GetCount());
    EXPECT_EQ(1u, bench.root.GetSelectionStackItem()->GetCount());
    // The engine deletes list 0: its proxy and its cues leave every selection.
    bench.Deliver(Bench::Notice(TCmdClass::CueListManager, CPrxCueListManager::kNotifyRemoved, 0));
    EXPECT_EQ(0u, bench.root.GetSelectionCue()->GetCount());
    EXPECT_EQ(2u, bench.root.GetSelectionCueList()->GetCount());
    // A stack count of 0 drops both items, so the item selected above leaves its selection too.
    bench.Deliver(Bench::Macro(TCmdClass::Stack, TCmdCommand::GetCount, CValue(0u), 0, 0));
    EXPECT_EQ(0u, bench.root.GetSelectionStackItem()->GetCount());
}

TEST(CueSelections, StepsGoFromTheFirstSelectedAndWrapAtTheEnds)
{
    Bench bench;
    Mirror(bench);
    CPrxCueList* list = bench.root.GetCueListManager()->GetCueList(0);
    CPrxSelectionCue& cues = *bench.root.GetSelectionCue();
    CCodeRecorder recorder;
    recorder.Observe(&cues);
    cues.SelectNext(list);
    EXPECT_EQ((std::vector<int>{0}), Indexes(cues, list)) << "an empty selection starts at the first";
    cues.Clear();
    cues.SelectPrevious(list);
    EXPECT_EQ((std::vector<int>{6}), Indexes(cues, list)) << "or at the last";
    cues.SelectNext(list);
    EXPECT_EQ((std::vector<int>{0}), Indexes(cues, list)) << "past the last: the first";
    cues.SelectPrevious(list);
    EXPECT_EQ((std::vector<int>{6}), Indexes(cues, list)) << "before the first: the last";
    // With cues 2 and 5 selected, the step starts from 2, the first selected. Next gives 3 and
    // previous gives 1, and in each case the selection is replaced by that one cue.
    cues.SelectList({list->GetCue(2), list->GetCue(5)});
    cues.SelectNext(list);
    EXPECT_EQ((std::vector<int>{3}), Indexes(cues, list));
    cues.SelectList({list->GetCue(2), list->GetCue(5)});
    cues.SelectPrevious(list);
    EXPECT_EQ((std::vector<int>{1}), Indexes(cues, list));
    cues.SelectList({list->GetCue(5), list->GetCue(2)});
    cues.SelectNext(list);
    EXPECT_EQ((std::vector<int>{6}), Indexes(cues, list)) << "selection order, not container order";
    // A cue of another list: the first, or the last, of the one given.
    CPrxCueList* other = bench.root.GetCueListManager()->GetCueList(1);
    cues.Select(other->GetCue(0));
    cues.SelectNext(list);
    // The selected cue is not in list, so stepping treats the selection as empty.
    EXPECT_EQ((std::vector<int>{0}), Indexes(cues, list));
    cues.Select(other->GetCue(0));
    cues.SelectPrevious(list);
    EXPECT_EQ((std::vector<int>{6}), Indexes(cues, list));
    // A container of one cue that is selected: nothing is announced.
    cues.Select(other->GetCue(0));
    recorder.Take();
    // In a one-cue list the next and the previous of the selected cue are that same cue. The
    // selection does not change, so nothing is announced.
    cues.SelectNext(other);
    cues.SelectPrevious(other);
    EXPECT_TRUE(recorder.Take().empty());
    // An empty container, or none: nothing.
    cues.SelectNext(bench.root.GetCueListManager()->GetCueList(2));
    cues.SelectPrevious(nullptr);
    EXPECT_TRUE(recorder.Take().empty());
    // The calls on an empty list and on null left the former selection in place.
    EXPECT_EQ(other->GetCue(0), cues.GetItem(0));
    cues.SelectAll(nullptr);
    EXPECT_EQ(0u, cues.GetCount()) << "select-all without a list empties";
    // Emptying through select-all with no list is announced once.
    EXPECT_EQ((std::vector<int>{3}), recorder.Take());
}

TEST(CueSelections, EveryClassStepsThroughItsOwnContainer)
{
    Bench bench;
    Mirror(bench);
    CPrxCueListManager* lists = bench.root.GetCueListManager();
    CPrxSelectionCueList& cueLists = *bench.root.GetSelectionCueList();
    // The selection is empty, so previous takes the last of the three lists; next then wraps from
    // list 2 to list 0.
    cueLists.SelectPrevious();
    EXPECT_EQ(lists->GetCueList(2), cueLists.GetItem(0));
    cueLists.SelectNext();
    EXPECT_EQ(lists->GetCueList(0), cueLists.GetItem(0));

    CPrxSelectionCueTarget& targets = *bench.root.GetSelectionCueTarget();
    // The first step takes target 0 and the second moves on to target 1.
    targets.SelectNext(lists->GetCueList(0));
    targets.SelectNext(lists->GetCueList(0));
    EXPECT_EQ(lists->GetCueList(0)->GetTarget(1), targets.GetItem(0));

    CPrxStackListManager* stackLists = bench.root.GetStackListManager();
    CPrxSelectionStackList& selectedLists = *bench.root.GetSelectionStackList();
    selectedLists.SelectNext();
    EXPECT_EQ(stackLists->GetStackList(0), selectedLists.GetItem(0));
    // SelectAll replaces the selection with the only stack list, so the count is 1, not 2.
    selectedLists.SelectAll();
    EXPECT_EQ(1u, selectedLists.GetCount());

    CPrxSelectionStack& stacks = *bench.root.GetSelectionStack();
    stacks.SelectPrevious(stackLists->GetStackList(0));
    EXPECT_EQ(stackLists->GetStackList(0)->GetStack(2), stacks.GetItem(0));

    CPrxSelectionStackItem& items = *bench.root.GetSelectionStackItem();
    CPrxStack* stack = stackLists->GetStackList(0)->GetStack(0);
    // From an empty selection, previous takes item 1, the last of two; the second previous moves
    // to item 0.
    items.SelectPrevious(stack);
    items.SelectPrevious(stack);
    EXPECT_EQ(stack->GetItem(0), items.GetItem(0));

    // Without a manager the manager-held ones do nothing.
    CPrxSelectionCueList orphan(nullptr);
    CCodeRecorder recorder;
    recorder.Observe(&orphan);
    orphan.SelectNext();
    orphan.SelectAll();
    EXPECT_TRUE(recorder.Take().empty());
}
