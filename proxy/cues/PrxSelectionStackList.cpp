/*
 * Steps a stack-list selection through the root's stack-list manager, adapting its count, get and
 * index-of members for the shared selection steps; next, previous and select-all each do nothing
 * when no manager was found.
 */
#include "proxy/cues/PrxSelectionStackList.h"

#include "proxy/core/Proxy.h"
#include "proxy/cues/PrxStackListManager.h"
#include "proxy/core/SelectionSteps.h"

namespace
{
using SContainer =
    SSelectionOwner<CPrxStackList, CPrxStackListManager, &CPrxStackListManager::GetCountStackList,
                    &CPrxStackListManager::GetStackList, &CPrxStackListManager::IndexOfStackList>;
} // namespace

// The manager is read once, here; with a null root it stays null, and a manager the root gets
// later is never seen.
CPrxSelectionStackList::CPrxSelectionStackList(CProxy* root)
    : m_manager(root ? root->GetStackListManager() : nullptr)
{
}

void CPrxSelectionStackList::SelectNext()
{
    if (m_manager)
    {
        SelectNextIn(*this, SContainer{m_manager});
    }
}

void CPrxSelectionStackList::SelectPrevious()
{
    if (m_manager)
    {
        SelectPreviousIn(*this, SContainer{m_manager});
    }
}

void CPrxSelectionStackList::SelectAll()
{
    if (m_manager)
    {
        SelectAllIn(*this, SContainer{m_manager});
    }
}
