/*
 * Steps a target selection through the targets of a cue list the caller gives, adapting the list's
 * target count, get and index-of members for the shared steps; a null list makes a step do
 * nothing, and there is no select-all.
 */
#include "proxy/cues/PrxSelectionCueTarget.h"

#include "proxy/cues/PrxCueList.h"
#include "proxy/core/SelectionSteps.h"

namespace
{
using SContainer = SSelectionOwner<CPrxCueTarget, CPrxCueList, &CPrxCueList::GetCountTarget,
                                   &CPrxCueList::GetTarget, &CPrxCueList::IndexOfTarget>;
} // namespace

void CPrxSelectionCueTarget::SelectNext(const CPrxCueList* container)
{
    if (container)
    {
        SelectNextIn(*this, SContainer{container});
    }
}

void CPrxSelectionCueTarget::SelectPrevious(const CPrxCueList* container)
{
    if (container)
    {
        SelectPreviousIn(*this, SContainer{container});
    }
}
