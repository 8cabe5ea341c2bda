#pragma once

#include "proxy/core/Selection.h"

class CPrxGroup;
class CPrxGroupMember;

// The group members the operator picked; the steps go through the members
// of the group given.
class CPrxSelectionGroupMember : public CSelection<CPrxGroupMember>
{
public:
    void SelectNext(CPrxGroup* group);
    void SelectPrevious(CPrxGroup* group);
};
