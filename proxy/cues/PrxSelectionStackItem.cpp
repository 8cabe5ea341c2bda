#include "proxy/cues/PrxSelectionStackItem.h"

#include "proxy/cues/PrxStack.h"
#include "proxy/cues/SelectionStepping.h"

namespace
{
using SContainer = SelectionStepping::SContainer<CPrxStackItem, CPrxStack, &CPrxStack::GetCountItem,
                                                 &CPrxStack::GetItem, &CPrxStack::IndexOfItem>;
} // namespace

void CPrxSelectionStackItem::SelectNext(const CPrxStack* container)
{
    if (container)
    {
        SelectionStepping::Next(*this, SContainer{container});
    }
}

void CPrxSelectionStackItem::SelectPrevious(const CPrxStack* container)
{
    if (container)
    {
        SelectionStepping::Previous(*this, SContainer{container});
    }
}
