#pragma once

#include "proxy/core/Selection.h"
#include "proxy/cues/PrxCueList.h"

class CPrxCueListManager;

// The cue lists the operator has picked; the steps go through the manager it
// was built with.
class CPrxSelectionCueList : public CSelection<CPrxCueList>
{
public:
    explicit CPrxSelectionCueList(CPrxCueListManager* manager) : m_manager(manager) {}
    ~CPrxSelectionCueList() override = default;

    // Nothing without a manager or in an empty one.
    void SelectNext();
    void SelectPrevious();
    void SelectAll();

private:
    CPrxCueListManager* m_manager;
};
