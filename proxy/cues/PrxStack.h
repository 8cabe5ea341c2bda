#pragma once

#include "engine/core/CueVocabulary.h"
#include "proxy/core/PrxNode.h"
#include "proxy/core/PrxPendingAdditions.h"
#include "util/TimeValue.h"

#include <cstdint>
#include <string>
#include <vector>

class CPrxCueList;
class CPrxStackItem;
class CPrxStackList;

// The mirror of one stack (class 76; its list at level 0, itself at level
// 1): condition, position, delay, state, label, and its items (77). While
// the stack counts its delay, each position notice asks for the position.
class CPrxStack : public CPrxNode
{
public:
    explicit CPrxStack(CPrxStackList* list);

    CPrxStackList* GetStackList() const { return m_list; }
    uint32_t GetCountItem() const;
    CPrxStackItem* GetItem(uint32_t index) const;
    int IndexOfItem(const CPrxStackItem* item) const;

    std::string GetLabel() const { return m_label; }
    uint32_t GetCondition() const { return m_condition; }
    uint32_t GetState() const { return m_state; }
    CTimeValue GetPosition() const { return m_position; }
    CTimeValue GetDelay() const { return m_delay; }

    // Always sent.
    void SetLabel(const std::string& label);
    // Only when they differ from the mirror.
    void SetCondition(uint32_t condition);
    void SetDelay(const CTimeValue& delay);
    // An item that starts the cue list; nothing for none, or for a list an
    // item of this stack already starts (the engine adds none then).
    void AddCueList(const CPrxCueList* list);
    // Removed by index from the last down; the undo gives the stack back its
    // items in their order, each with its cue list, level and cue.
    void RemoveItems(const std::vector<CPrxStackItem*>& items);
    // Not undoable.
    void ClearItems();

    // Appends to the batch's undo part what gives a new stack at this one's
    // index its condition, delay, label and items.
    void AppendRestore(CMacroList& list) const;

    CPrxPendingAdditions& GetPendingItems() { return m_pending; }

    CDigest ComputeDigest() override;

protected:
    const CPrxNoticeTable& GetNoticeTable() const override;
    void TakeAnswer(const CMacro& answer) override;

private:
    CPrxStackList* m_list;
    CPrxChildList<CPrxStackItem>& m_items;
    CPrxPendingAdditions& m_pending;
    uint32_t m_condition = ccondUnknown;
    CTimeValue m_position;
    CTimeValue m_delay;
    uint32_t m_state = csUnknown;
    std::string m_label;
};
