#include "proxy/cues/PrxSelectionStackList.h"

#include "proxy/core/Proxy.h"
#include "proxy/cues/PrxStackListManager.h"
#include "proxy/cues/SelectionStepping.h"

namespace
{
using SContainer = SelectionStepping::SContainer<
    CPrxStackList, CPrxStackListManager, &CPrxStackListManager::GetCountStackList,
    &CPrxStackListManager::GetStackList, &CPrxStackListManager::IndexOfStackList>;
} // namespace

CPrxSelectionStackList::CPrxSelectionStackList(CProxy* root)
    : m_manager(root ? root->GetStackListManager() : nullptr)
{
}

void CPrxSelectionStackList::SelectNext()
{
    if (m_manager)
    {
        SelectionStepping::Next(*this, SContainer{m_manager});
    }
}

void CPrxSelectionStackList::SelectPrevious()
{
    if (m_manager)
    {
        SelectionStepping::Previous(*this, SContainer{m_manager});
    }
}

void CPrxSelectionStackList::SelectAll()
{
    if (m_manager)
    {
        SelectionStepping::All(*this, SContainer{m_manager});
    }
}
