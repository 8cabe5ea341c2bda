#include "proxy/playback/PrxSelectionGroup.h"

#include "proxy/core/ProxyServices.h"
#include "proxy/playback/PrxGroup.h"
#include "proxy/playback/PrxGroupManager.h"
#include "proxy/playback/SelectionStep.h"

#include <vector>

CPrxSelectionGroup::CPrxSelectionGroup(CProxyServices* root)
    : m_manager(root ? root->GetGroupManager() : nullptr)
{
}

void CPrxSelectionGroup::Step(int step)
{
    if (!m_manager)
    {
        return;
    }
    CPrxGroupManager* manager = m_manager;
    StepSelection<CPrxGroup>(
        *this, static_cast<int>(manager->GetCountGroup()),
        [manager](const CPrxGroup* group) { return manager->IndexOfGroup(group); },
        [manager](int index)
        { return index < 0 ? nullptr : manager->GetGroup(static_cast<uint32_t>(index)); },
        step);
}

void CPrxSelectionGroup::SelectNext()
{
    Step(1);
}

void CPrxSelectionGroup::SelectPrevious()
{
    Step(-1);
}

void CPrxSelectionGroup::SelectAll()
{
    if (!m_manager)
    {
        return;
    }
    std::vector<CPrxGroup*> groups;
    for (uint32_t i = 0; i < m_manager->GetCountGroup(); ++i)
    {
        groups.push_back(m_manager->GetGroup(i));
    }
    SelectList(groups);
}
