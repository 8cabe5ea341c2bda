#include "proxy/cues/PrxSelectionStack.h"

#include "proxy/cues/PrxStackList.h"
#include "proxy/cues/SelectionStepping.h"

namespace
{
using SContainer = SelectionStepping::SContainer<CPrxStack, CPrxStackList, &CPrxStackList::GetCountStack,
                                                 &CPrxStackList::GetStack, &CPrxStackList::IndexOfStack>;
} // namespace

void CPrxSelectionStack::SelectNext(const CPrxStackList* container)
{
    if (container)
    {
        SelectionStepping::Next(*this, SContainer{container});
    }
}

void CPrxSelectionStack::SelectPrevious(const CPrxStackList* container)
{
    if (container)
    {
        SelectionStepping::Previous(*this, SContainer{container});
    }
}
