#include "proxy/cues/PrxSelectionCueList.h"

#include "proxy/cues/PrxCueListManager.h"
#include "proxy/cues/SelectionStepping.h"

namespace
{
using SContainer =
    SelectionStepping::SContainer<CPrxCueList, CPrxCueListManager, &CPrxCueListManager::GetCountCueList,
                                  &CPrxCueListManager::GetCueList, &CPrxCueListManager::IndexOfCueList>;
} // namespace

void CPrxSelectionCueList::SelectNext()
{
    if (m_manager)
    {
        SelectionStepping::Next(*this, SContainer{m_manager});
    }
}

void CPrxSelectionCueList::SelectPrevious()
{
    if (m_manager)
    {
        SelectionStepping::Previous(*this, SContainer{m_manager});
    }
}

void CPrxSelectionCueList::SelectAll()
{
    if (m_manager)
    {
        SelectionStepping::All(*this, SContainer{m_manager});
    }
}
