#pragma once

#include "proxy/clipboard/ClipboardStackItem.h"
#include "util/TimeValue.h"

#include <cstdint>
#include <string>
#include <vector>

class CMacroList;
class CPrxStack;

// A copied stack: its items in order, condition, delay and label.
class CClipboardStack
{
public:
    // The condition of a stack that holds none.
    static constexpr uint32_t kConditionUnknown = 3;

    CClipboardStack() = default;

    void Set(const CPrxStack& stack);
    void Assign(const CClipboardStack& other) { *this = other; }

    uint32_t GetCountItem() const { return static_cast<uint32_t>(m_items.size()); }
    // The index must be below the count.
    CClipboardStackItem GetItem(uint32_t index) const { return m_items[index]; }
    uint32_t GetCondition() const { return m_condition; }
    CTimeValue GetDelay() const { return m_delay; }
    std::string GetLabel() const { return m_label; }

    // Settings to the stack at [stack list, stack], then each item appended
    // and given its payload.
    void Apply(CMacroList& list, int stackList, int stack) const;

private:
    std::vector<CClipboardStackItem> m_items;
    uint32_t m_condition = kConditionUnknown;
    CTimeValue m_delay;
    std::string m_label;
};
