/*
 * Steps a cue selection through the cue list the caller passes in, adapting the list's cue count,
 * get and index-of members for the shared selection steps; next and previous do nothing without a
 * list.
 */
#include "proxy/cues/PrxSelectionCue.h"

#include "proxy/cues/PrxCueList.h"
#include "proxy/core/SelectionSteps.h"

namespace
{
using SContainer = SSelectionOwner<CPrxCue, CPrxCueList, &CPrxCueList::GetCountCue, &CPrxCueList::GetCue,
                                   &CPrxCueList::IndexOfCue>;
} // namespace

void CPrxSelectionCue::SelectNext(const CPrxCueList* container)
{
    if (container)
    {
        SelectNextIn(*this, SContainer{container});
    }
}

void CPrxSelectionCue::SelectPrevious(const CPrxCueList* container)
{
    if (container)
    {
        SelectPreviousIn(*this, SContainer{container});
    }
}

void CPrxSelectionCue::SelectAll(const CPrxCueList* container)
{
    // There is no null check here, unlike next and previous: the adapter is built and passed on
    // even for a null list.
    SelectAllIn(*this, SContainer{container});
}
