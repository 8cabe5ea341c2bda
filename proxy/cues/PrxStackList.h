#pragma once

#include "proxy/core/PrxNode.h"
#include "proxy/core/PrxPendingAdditions.h"

#include <cstdint>
#include <string>
#include <vector>

class CPrxStack;
class CPrxStackListManager;

// The mirror of one stack list (class 75, its index at level 0): label,
// current stack and loop flag, and its stacks (76).
class CPrxStackList : public CPrxNode
{
public:
    explicit CPrxStackList(CPrxStackListManager* manager);

    CPrxStackListManager* GetManager() const { return m_manager; }
    std::string GetLabel() const { return m_label; }
    // -1 for none.
    int GetCurrentStack() const { return m_currentStack; }
    bool GetLoop() const { return m_loop; }

    uint32_t GetCountStack() const;
    CPrxStack* GetStack(uint32_t index) const;
    int IndexOfStack(const CPrxStack* stack) const;

    // Always sent, also an unchanged label.
    void SetLabel(const std::string& label);
    // Only when it differs from the mirror.
    void SetLoop(bool loop);
    // Makes the stack current; not undoable.
    void Jump(uint32_t stack);
    void ClearStacks();
    // A stack at the end; the flag travels as the Add's value.
    void AddStack(bool flag);
    // A stack before stack i (at the end past the last).
    void InsertStack(uint32_t index);
    // The delta is held to the ends of the list.
    void MoveStack(CPrxStack* stack, int delta);
    void RemoveStacks(const std::vector<CPrxStack*>& stacks);

    // Appends to the batch's undo part what gives a new, empty stack list at
    // this one's index its label, loop flag, stacks and items.
    void AppendRestore(CMacroList& list) const;

    CPrxPendingAdditions& GetPendingStacks() { return m_pending; }

    CDigest ComputeDigest() override;

protected:
    const CPrxNoticeTable& GetNoticeTable() const override;
    void TakeAnswer(const CMacro& answer) override;

private:
    CMacro MakeStackMacro(TCmdCommand command, int32_t stack) const;

    CPrxStackListManager* m_manager;
    CPrxChildList<CPrxStack>& m_stacks;
    CPrxPendingAdditions& m_pending;
    std::string m_label;
    int m_currentStack = -1;
    bool m_loop = true;
};
