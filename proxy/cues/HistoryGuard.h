#pragma once

#include "engine/core/Value.h"
#include "proxy/core/PrxChildList.h"
#include "proxy/core/PrxCountExpectation.h"
#include "proxy/core/PrxNode.h"
#include "proxy/core/PrxPendingAdditions.h"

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

// A setter of the node and its undo, the same command with the value it
// replaces; guarded by the node's path.
inline void SendGuardedSetter(CPrxNode& node, TCmdCommand command, const CValue& value, const CValue& undo)
{
    CMacro forward = node.MakeMacro(command);
    forward.SetValue(value);
    CMacro back = node.MakeMacro(command);
    back.SetValue(undo);
    CMacroList batch;
    batch.Add(forward);
    batch.AddUndo(back);
    SendGuarded(node, batch);
}

// An addition to one of the node's lists, undone by the removal of what it
// adds. The list's count guards it, and the addition counts there until the
// engine's count has it, so that two additions within one frame each undo
// their own child.
inline void SendAddition(CPrxNode& node, CPrxPendingAdditions& pending, const CMacro& add,
                         const CMacro& remove)
{
    CMacroList batch;
    batch.Add(add);
    batch.AddUndo(remove);
    node.SendStructural(batch, GuardPath(node, {pending.Expect(1)}));
    pending.Record(1);
}

// A move of one of the node's children by the places (already held to the
// list's ends), undone by the move back from where it lands; the list's
// count guards it.
inline void SendMove(CPrxNode& node, const CPrxPendingAdditions& pending, CMacro move, CMacro back,
                     int places)
{
    move.SetValue(CValue(static_cast<float>(places)));
    back.SetValue(CValue(static_cast<float>(-places)));
    CMacroList batch;
    batch.Add(move);
    batch.AddUndo(back);
    node.SendStructural(batch, GuardPath(node, {pending.Expect(0)}));
}
