#pragma once

#include "proxy/core/PrxChildList.h"
#include "proxy/core/PrxCountExpectation.h"
#include "proxy/core/PrxNode.h"

#include <vector>

// The counts an undoable batch of the node expects of the containers on its
// path: the undo and redo address the node by its index in each of them,
// and an object added or removed there behind the history's back (an action
// list, a generator) would make them reach another object. The history
// refuses such a step and forgets itself. The counts given come first.
inline std::vector<SPrxCountExpectation> GuardPath(const CPrxNode& node,
                                                   std::vector<SPrxCountExpectation> counts = {})
{
    for (const CPrxNode* child = &node; child->GetOwner(); child = child->GetOwner())
    {
        const CPrxNode* owner = child->GetOwner();
        if (const CPrxChildListBase* list = owner->FindChildList(child->GetClassId()))
        {
            counts.push_back(owner->ExpectCount(*list, 0));
        }
    }
    return counts;
}

// An undoable setter of the node, guarded by its path; a batch without an
// undo part goes out plainly.
inline void SendGuarded(CPrxNode& node, const CMacroList& batch)
{
    if (batch.IsUndoable())
    {
        node.SendStructural(batch, GuardPath(node));
    }
    else
    {
        node.Send(batch);
    }
}
