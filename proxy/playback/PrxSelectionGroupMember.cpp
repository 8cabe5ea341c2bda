/*
 * Steps through the members of a given group, using the shared selection steps over an
 * SSelectionOwner view of that group. A null group leaves the selection unchanged.
 */
#include "proxy/playback/PrxSelectionGroupMember.h"

#include "proxy/core/SelectionSteps.h"
#include "proxy/playback/PrxGroup.h"
#include "proxy/playback/PrxGroupMember.h"

namespace
{
using SContainer = SSelectionOwner<CPrxGroupMember, CPrxGroup, &CPrxGroup::GetCountMember,
                                   &CPrxGroup::GetMember, &CPrxGroup::IndexOfMember>;
} // namespace

void CPrxSelectionGroupMember::SelectNext(CPrxGroup* group)
{
    if (group)
    {
        SelectNextIn(*this, SContainer{group});
    }
}

void CPrxSelectionGroupMember::SelectPrevious(CPrxGroup* group)
{
    if (group)
    {
        SelectPreviousIn(*this, SContainer{group});
    }
}
