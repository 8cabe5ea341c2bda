#include "proxy/playback/PrxSelectionGroup.h"

#include "proxy/core/ProxyServices.h"
#include "proxy/cues/SelectionStepping.h"
#include "proxy/playback/PrxGroup.h"
#include "proxy/playback/PrxGroupManager.h"

namespace
{
using SContainer =
    SelectionStepping::SContainer<CPrxGroup, CPrxGroupManager, &CPrxGroupManager::GetCountGroup,
                                  &CPrxGroupManager::GetGroup, &CPrxGroupManager::IndexOfGroup>;
} // namespace

CPrxSelectionGroup::CPrxSelectionGroup(CProxyServices* root)
    : m_manager(root ? root->GetGroupManager() : nullptr)
{
}

void CPrxSelectionGroup::SelectNext()
{
    if (m_manager)
    {
        SelectionStepping::Next(*this, SContainer{m_manager});
    }
}

void CPrxSelectionGroup::SelectPrevious()
{
    if (m_manager)
    {
        SelectionStepping::Previous(*this, SContainer{m_manager});
    }
}

void CPrxSelectionGroup::SelectAll()
{
    if (m_manager)
    {
        SelectionStepping::All(*this, SContainer{m_manager});
    }
}
