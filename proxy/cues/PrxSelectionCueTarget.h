#pragma once

#include "proxy/core/Selection.h"
#include "proxy/cues/PrxCueTarget.h"

class CPrxCueList;

// The targets the operator has picked in the cue-list editor; the steps go through the targets of the list
// the caller gives.
class CPrxSelectionCueTarget : public CSelection<CPrxCueTarget>
{
public:
    CPrxSelectionCueTarget() = default;
    ~CPrxSelectionCueTarget() override = default;

    // The next, or previous, object of the given container alone; nothing
    // without a container or in an empty one.
    void SelectNext(const CPrxCueList* container);
    void SelectPrevious(const CPrxCueList* container);
};
