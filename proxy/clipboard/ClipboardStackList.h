#pragma once

#include "proxy/clipboard/ClipboardStack.h"

#include <cstdint>
#include <string>
#include <vector>

class CMacroList;
class CPrxStackList;

// A copied stack list: its stacks in order, label and loop flag. The mirror
// holds no speed, so a copy holds none either and a paste leaves the new
// list at the engine's own speed; SetSpeed gives it one.
class CClipboardStackList
{
public:
    CClipboardStackList() = default;

    void Set(const CPrxStackList& list);
    void Assign(const CClipboardStackList& other) { *this = other; }

    uint32_t GetCountStack() const { return static_cast<uint32_t>(m_stacks.size()); }
    // The index must be below the count.
    CClipboardStack GetStack(uint32_t index) const { return m_stacks[index]; }
    std::string GetLabel() const { return m_label; }
    bool HasSpeed() const { return m_hasSpeed; }
    float GetSpeed() const { return m_speed; }
    void SetSpeed(float speed);
    bool GetLoop() const { return m_loop; }

    // Loop flag (and the speed when held) to the stack list at the index,
    // then each stack appended and given its payload. The label travels
    // with the caller's Add of the list.
    void Apply(CMacroList& list, int stackList) const;

private:
    std::vector<CClipboardStack> m_stacks;
    std::string m_label;
    float m_speed = 1.0f;
    bool m_hasSpeed = false;
    bool m_loop = true;
};
