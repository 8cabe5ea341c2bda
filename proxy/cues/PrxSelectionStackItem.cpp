/*
 * Steps a stack-item selection through the items of a stack the caller gives, adapting the stack's
 * item count, get and index-of members for the shared selection steps; a null stack makes either
 * step do nothing.
 */
#include "proxy/cues/PrxSelectionStackItem.h"

#include "proxy/cues/PrxStack.h"
#include "proxy/core/SelectionSteps.h"

namespace
{
using SContainer = SSelectionOwner<CPrxStackItem, CPrxStack, &CPrxStack::GetCountItem, &CPrxStack::GetItem,
                                   &CPrxStack::IndexOfItem>;
} // namespace

void CPrxSelectionStackItem::SelectNext(const CPrxStack* container)
{
    if (container)
    {
        SelectNextIn(*this, SContainer{container});
    }
}

void CPrxSelectionStackItem::SelectPrevious(const CPrxStack* container)
{
    if (container)
    {
        SelectPreviousIn(*this, SContainer{container});
    }
}
