#include "proxy/cues/PrxSelectionCueTarget.h"

#include "proxy/cues/PrxCueList.h"
#include "proxy/cues/SelectionStepping.h"

namespace
{
using SContainer = SelectionStepping::SContainer<CPrxCueTarget, CPrxCueList, &CPrxCueList::GetCountTarget,
                                                 &CPrxCueList::GetTarget, &CPrxCueList::IndexOfTarget>;
} // namespace

void CPrxSelectionCueTarget::SelectNext(const CPrxCueList* container)
{
    if (container)
    {
        SelectionStepping::Next(*this, SContainer{container});
    }
}

void CPrxSelectionCueTarget::SelectPrevious(const CPrxCueList* container)
{
    if (container)
    {
        SelectionStepping::Previous(*this, SContainer{container});
    }
}
