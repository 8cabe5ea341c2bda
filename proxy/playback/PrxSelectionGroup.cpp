/*
 * Steps through and selects the groups of the root's group manager. It runs the shared selection
 * steps over an SSelectionOwner view built from that manager's count, child and index methods.
 */
#include "proxy/playback/PrxSelectionGroup.h"

#include "proxy/core/ProxyServices.h"
#include "proxy/core/SelectionSteps.h"
#include "proxy/playback/PrxGroup.h"
#include "proxy/playback/PrxGroupManager.h"

namespace
{
using SContainer = SSelectionOwner<CPrxGroup, CPrxGroupManager, &CPrxGroupManager::GetCountGroup,
                                   &CPrxGroupManager::GetGroup, &CPrxGroupManager::IndexOfGroup>;
} // namespace

// A null root leaves the manager null, and then every step does nothing.
CPrxSelectionGroup::CPrxSelectionGroup(CProxyServices* root)
    : m_manager(root ? root->GetGroupManager() : nullptr)
{
}

void CPrxSelectionGroup::SelectNext()
{
    if (m_manager)
    {
        SelectNextIn(*this, SContainer{m_manager});
    }
}

void CPrxSelectionGroup::SelectPrevious()
{
    if (m_manager)
    {
        SelectPreviousIn(*this, SContainer{m_manager});
    }
}

void CPrxSelectionGroup::SelectAll()
{
    if (m_manager)
    {
        SelectAllIn(*this, SContainer{m_manager});
    }
}
