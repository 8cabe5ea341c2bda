#pragma once

#include "proxy/core/Selection.h"
#include "proxy/cues/PrxStackItem.h"

class CPrxStack;

// The items the operator has picked in the stack editor; the steps go through the stack the caller gives.
class CPrxSelectionStackItem : public CSelection<CPrxStackItem>
{
public:
    CPrxSelectionStackItem() = default;
    ~CPrxSelectionStackItem() override = default;

    // The next, or previous, object of the given container alone; nothing
    // without a container or in an empty one.
    void SelectNext(const CPrxStack* container);
    void SelectPrevious(const CPrxStack* container);
};
