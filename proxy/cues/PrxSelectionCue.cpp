#include "proxy/cues/PrxSelectionCue.h"

#include "proxy/cues/PrxCueList.h"
#include "proxy/cues/SelectionStepping.h"

namespace
{
using SContainer = SelectionStepping::SContainer<CPrxCue, CPrxCueList, &CPrxCueList::GetCountCue,
                                                 &CPrxCueList::GetCue, &CPrxCueList::IndexOfCue>;
} // namespace

void CPrxSelectionCue::SelectNext(const CPrxCueList* container)
{
    if (container)
    {
        SelectionStepping::Next(*this, SContainer{container});
    }
}

void CPrxSelectionCue::SelectPrevious(const CPrxCueList* container)
{
    if (container)
    {
        SelectionStepping::Previous(*this, SContainer{container});
    }
}

void CPrxSelectionCue::SelectAll(const CPrxCueList* container)
{
    SelectionStepping::All(*this, SContainer{container});
}
