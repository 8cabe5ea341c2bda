/*
 * Steps a stack selection through the stacks of a stack list the caller gives, adapting the list's
 * count, get and index-of members for the shared selection steps; a null list makes either step do
 * nothing.
 */
#include "proxy/cues/PrxSelectionStack.h"

#include "proxy/cues/PrxStackList.h"
#include "proxy/core/SelectionSteps.h"

namespace
{
using SContainer = SSelectionOwner<CPrxStack, CPrxStackList, &CPrxStackList::GetCountStack,
                                   &CPrxStackList::GetStack, &CPrxStackList::IndexOfStack>;
} // namespace

void CPrxSelectionStack::SelectNext(const CPrxStackList* container)
{
    if (container)
    {
        SelectNextIn(*this, SContainer{container});
    }
}

void CPrxSelectionStack::SelectPrevious(const CPrxStackList* container)
{
    if (container)
    {
        SelectPreviousIn(*this, SContainer{container});
    }
}
