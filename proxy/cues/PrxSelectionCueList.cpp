/*
 * Steps a cue-list selection through the manager given at construction, adapting its count, get
 * and index-of members for the shared selection steps; each step, select-all included, does
 * nothing when that manager is null.
 */
#include "proxy/cues/PrxSelectionCueList.h"

#include "proxy/cues/PrxCueListManager.h"
#include "proxy/core/SelectionSteps.h"

namespace
{
using SContainer = SSelectionOwner<CPrxCueList, CPrxCueListManager, &CPrxCueListManager::GetCountCueList,
                                   &CPrxCueListManager::GetCueList, &CPrxCueListManager::IndexOfCueList>;
} // namespace

void CPrxSelectionCueList::SelectNext()
{
    if (m_manager)
    {
        SelectNextIn(*this, SContainer{m_manager});
    }
}

void CPrxSelectionCueList::SelectPrevious()
{
    if (m_manager)
    {
        SelectPreviousIn(*this, SContainer{m_manager});
    }
}

void CPrxSelectionCueList::SelectAll()
{
    if (m_manager)
    {
        SelectAllIn(*this, SContainer{m_manager});
    }
}
