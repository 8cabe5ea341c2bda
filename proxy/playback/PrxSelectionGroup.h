#pragma once

#include "proxy/core/Selection.h"

class CProxyServices;
class CPrxGroup;
class CPrxGroupManager;

// The groups the operator picked, stepped through and selected in the
// order of the group manager's mirror.
class CPrxSelectionGroup : public CSelection<CPrxGroup>
{
public:
    explicit CPrxSelectionGroup(CProxyServices* root);

    void SelectNext();
    void SelectPrevious();
    // Every group in the manager's order (nothing without a manager).
    void SelectAll();

private:
    CPrxGroupManager* m_manager;
};
