/*
 * Refills the observed sets over the cue-list and stack-list mirrors from the children those
 * mirrors hold right now. Each public function checks its set and source, then gathers members
 * into one local vector through one or more Walk calls. It hands that whole vector to the set's
 * Fill once, together with the observer. The All variants loop over every list of a manager (and,
 * for stack items, every stack of each list) and append to the same vector, so the first list's
 * members come first. Nothing is kept between calls.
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

#include <vector>

namespace
{
// The children of one list, each count read again before each step.
template <typename T, typename O, typename Count, typename Get>
void Walk(const O* owner, Count count, Get get, std::vector<T*>& walked)
{
    // A null owner ends the loop before any call, so the All variants can pass on a list or stack
    // that came back null without testing it themselves. Null children are skipped: a list of
    // three with a null at index 1 adds two members.
    for (uint32_t i = 0; owner && i < (owner->*count)(); ++i)
    {
        if (T* child = (owner->*get)(i))
        {
            walked.push_back(child);
        }
    }
}
} // namespace

void ObserveCueLists(CObserver* observer, CObservedSet<CPrxCueList>* set, CPrxCueListManager* manager)
{
    if (!set || !manager)
    {
        return;
    }
    std::vector<CPrxCueList*> walked;
    Walk(manager, &CPrxCueListManager::GetCountCueList, &CPrxCueListManager::GetCueList, walked);
    set->Fill(walked, observer);
}

void ObserveCues(CObserver* observer, CObservedSet<CPrxCue>* set, CPrxCueList* list)
{
    if (!set || !list)
    {
        return;
    }
    std::vector<CPrxCue*> walked;
    Walk(list, &CPrxCueList::GetCountCue, &CPrxCueList::GetCue, walked);
    set->Fill(walked, observer);
}

void ObserveAllCues(CObserver* observer, CObservedSet<CPrxCue>* set, CPrxCueListManager* manager)
{
    if (!set || !manager)
    {
        return;
    }
    std::vector<CPrxCue*> walked;
    for (uint32_t i = 0; i < manager->GetCountCueList(); ++i)
    {
        // Each cue list is fetched by index here while Walk reads its cues; a null list yields no
        // cues rather than stopping the outer loop.
        Walk(manager->GetCueList(i), &CPrxCueList::GetCountCue, &CPrxCueList::GetCue, walked);
    }
    set->Fill(walked, observer);
}

void ObserveCueTargets(CObserver* observer, CObservedSet<CPrxCueTarget>* set, CPrxCueList* list)
{
    if (!set || !list)
    {
        return;
    }
    std::vector<CPrxCueTarget*> walked;
    // Targets are walked through the list's target accessors, not through its cues, so a list
    // without cues can still fill this set.
    Walk(list, &CPrxCueList::GetCountTarget, &CPrxCueList::GetTarget, walked);
    set->Fill(walked, observer);
}

void ObserveAllCueTargets(CObserver* observer, CObservedSet<CPrxCueTarget>* set, CPrxCueListManager* manager)
{
    if (!set || !manager)
    {
        return;
    }
    std::vector<CPrxCueTarget*> walked;
    for (uint32_t i = 0; i < manager->GetCountCueList(); ++i)
    {
        Walk(manager->GetCueList(i), &CPrxCueList::GetCountTarget, &CPrxCueList::GetTarget, walked);
    }
    set->Fill(walked, observer);
}

void ObserveCueStreams(CObserver* observer, CObservedSet<CPrxCueStream>* set, CPrxCue* cue)
{
    if (!set || !cue)
    {
        return;
    }
    std::vector<CPrxCueStream*> walked;
    Walk(cue, &CPrxCue::GetCountStream, &CPrxCue::GetStream, walked);
    set->Fill(walked, observer);
}

void ObserveCueChanges(CObserver* observer, CObservedSet<CPrxCueChange>* set, CPrxCue* cue)
{
    if (!set || !cue)
    {
        return;
    }
    std::vector<CPrxCueChange*> walked;
    for (uint32_t i = 0; i < cue->GetCountStream(); ++i)
    {
        // The changes of every stream of the cue go into one set, those of stream 0 before those
        // of stream 1; the streams themselves are not observed.
        Walk(cue->GetStream(i), &CPrxCueStream::GetCountChange, &CPrxCueStream::GetChange, walked);
    }
    set->Fill(walked, observer);
}

void ObserveStackLists(CObserver* observer, CObservedSet<CPrxStackList>* set, CPrxStackListManager* manager)
{
    if (!set || !manager)
    {
        return;
    }
    std::vector<CPrxStackList*> walked;
    Walk(manager, &CPrxStackListManager::GetCountStackList, &CPrxStackListManager::GetStackList, walked);
    set->Fill(walked, observer);
}

void ObserveAllStacks(CObserver* observer, CObservedSet<CPrxStack>* set, CPrxStackListManager* manager)
{
    if (!set || !manager)
    {
        return;
    }
    std::vector<CPrxStack*> walked;
    for (uint32_t i = 0; i < manager->GetCountStackList(); ++i)
    {
        // Stacks of all lists end up in one flat set in list order; the set keeps no trace of
        // which list each came from.
        Walk(manager->GetStackList(i), &CPrxStackList::GetCountStack, &CPrxStackList::GetStack, walked);
    }
    set->Fill(walked, observer);
}

void ObserveStacks(CObserver* observer, CObservedSet<CPrxStack>* set, CPrxStackList* list)
{
    if (!set || !list)
    {
        return;
    }
    std::vector<CPrxStack*> walked;
    Walk(list, &CPrxStackList::GetCountStack, &CPrxStackList::GetStack, walked);
    set->Fill(walked, observer);
}

void ObserveAllStackItems(CObserver* observer, CObservedSet<CPrxStackItem>* set,
                          CPrxStackListManager* manager)
{
    if (!set || !manager)
    {
        return;
    }
    std::vector<CPrxStackItem*> walked;
    for (uint32_t i = 0; i < manager->GetCountStackList(); ++i)
    {
        const CPrxStackList* list = manager->GetStackList(i);
        // The list's own count and lookup are called here directly, hence the null test in the
        // loop condition; null stacks are left to Walk.
        for (uint32_t s = 0; list && s < list->GetCountStack(); ++s)
        {
            Walk(list->GetStack(s), &CPrxStack::GetCountItem, &CPrxStack::GetItem, walked);
        }
    }
    set->Fill(walked, observer);
}

void ObserveStackItems(CObserver* observer, CObservedSet<CPrxStackItem>* set, CPrxStack* stack)
{
    if (!set || !stack)
    {
        return;
    }
    std::vector<CPrxStackItem*> walked;
    Walk(stack, &CPrxStack::GetCountItem, &CPrxStack::GetItem, walked);
    set->Fill(walked, observer);
}
