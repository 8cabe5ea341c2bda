#include "proxy/playback/PrxSelectionGroupMember.h"

#include "proxy/playback/PrxGroup.h"
#include "proxy/playback/PrxGroupMember.h"
#include "proxy/playback/SelectionStep.h"

void CPrxSelectionGroupMember::Step(CPrxGroup* group, int step)
{
    if (!group)
    {
        return;
    }
    StepSelection<CPrxGroupMember>(
        *this, static_cast<int>(group->GetCountMember()),
        [group](const CPrxGroupMember* member) { return group->IndexOfMember(member); },
        [group](int index) { return index < 0 ? nullptr : group->GetMember(static_cast<uint32_t>(index)); },
        step);
}

void CPrxSelectionGroupMember::SelectNext(CPrxGroup* group)
{
    Step(group, 1);
}

void CPrxSelectionGroupMember::SelectPrevious(CPrxGroup* group)
{
    Step(group, -1);
}
