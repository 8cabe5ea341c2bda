#pragma once

#include "proxy/core/Selection.h"
#include "proxy/cues/PrxStack.h"

class CPrxStackList;

// The stacks the operator has picked in the stack-list editor; the steps go through the stack list the caller
// gives.
class CPrxSelectionStack : public CSelection<CPrxStack>
{
public:
    CPrxSelectionStack() = default;
    ~CPrxSelectionStack() override = default;

    // The next, or previous, object of the given container alone; nothing
    // without a container or in an empty one.
    void SelectNext(const CPrxStackList* container);
    void SelectPrevious(const CPrxStackList* container);
};
