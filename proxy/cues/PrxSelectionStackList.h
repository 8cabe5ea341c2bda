#pragma once

#include "proxy/core/Selection.h"
#include "proxy/cues/PrxStackList.h"

class CProxy;
class CPrxStackListManager;

// The stack lists the operator has picked; the steps go through the root's
// stack-list manager (taken when the selection is built, after the manager).
class CPrxSelectionStackList : public CSelection<CPrxStackList>
{
public:
    explicit CPrxSelectionStackList(CProxy* root);
    ~CPrxSelectionStackList() override = default;

    // Nothing without a manager or in an empty one.
    void SelectNext();
    void SelectPrevious();
    void SelectAll();

private:
    CPrxStackListManager* m_manager;
};
