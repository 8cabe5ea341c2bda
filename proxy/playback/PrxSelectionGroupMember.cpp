#include "proxy/playback/PrxSelectionGroupMember.h"

#include "proxy/cues/SelectionStepping.h"
#include "proxy/playback/PrxGroup.h"
#include "proxy/playback/PrxGroupMember.h"

namespace
{
using SContainer = SelectionStepping::SContainer<CPrxGroupMember, CPrxGroup, &CPrxGroup::GetCountMember,
                                                 &CPrxGroup::GetMember, &CPrxGroup::IndexOfMember>;
} // namespace

void CPrxSelectionGroupMember::SelectNext(CPrxGroup* group)
{
    if (group)
    {
        SelectionStepping::Next(*this, SContainer{group});
    }
}

void CPrxSelectionGroupMember::SelectPrevious(CPrxGroup* group)
{
    if (group)
    {
        SelectionStepping::Previous(*this, SContainer{group});
    }
}
