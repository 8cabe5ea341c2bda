#pragma once

#include "proxy/core/Selection.h"
#include "proxy/cues/PrxCue.h"

class CPrxCueList;

// The cues the operator has picked in the cue-list editor, of any list; the steps go through the list the
// caller gives.
class CPrxSelectionCue : public CSelection<CPrxCue>
{
public:
    CPrxSelectionCue() = default;
    ~CPrxSelectionCue() override = default;

    // The next, or previous, object of the given container alone; nothing
    // without a container or in an empty one.
    void SelectNext(const CPrxCueList* container);
    void SelectPrevious(const CPrxCueList* container);
    // Every object of the container; without one the selection empties.
    void SelectAll(const CPrxCueList* container);
};
