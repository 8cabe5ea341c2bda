#pragma once

#include "engine/core/CmdVocabulary.h"
#include "engine/core/MacroList.h"
#include "proxy/personality/ClipboardPersRange.h"
#include "proxy/personality/ClipboardPersSlot.h"

#include <cstdint>
#include <string>
#include <vector>

class CPrxPersWheel;

// A copy of one wheel: its slots, its own ranges, unit class, label and
// time. Apply fills a just-added, empty wheel.
class CClipboardPersWheel
{
public:
    CClipboardPersWheel() = default;

    void Set(const CPrxPersWheel& wheel);
    void Assign(const CClipboardPersWheel& other) { *this = other; }

    uint32_t GetCountSlot() const { return static_cast<uint32_t>(m_slots.size()); }
    // An empty slot payload past the end.
    CClipboardPersSlot GetSlot(uint32_t index) const;
    uint32_t GetCountRange() const { return static_cast<uint32_t>(m_ranges.size()); }
    CClipboardPersRange GetRange(uint32_t index) const;
    // The unit class.
    uint32_t GetType() const { return m_unitClass; }
    std::string GetLabel() const { return m_label; }
    float GetTime() const { return m_time; }

    // The wheel at the path of its class (8, 10, 13 or 17).
    void Apply(CMacroList& list, TCmdClass classId, const std::vector<int>& path) const;
    void ApplyModel(CMacroList& list, int manufacturer, int model, int wheel) const;
    void ApplyMode(CMacroList& list, int manufacturer, int model, int mode, int wheel) const;
    void ApplyModelSub(CMacroList& list, int manufacturer, int model, int cell, int wheel) const;
    void ApplyModeSub(CMacroList& list, int manufacturer, int model, int mode, int cell, int wheel) const;

private:
    std::vector<CClipboardPersSlot> m_slots;
    std::vector<CClipboardPersRange> m_ranges;
    // Parked, as nothing was copied.
    uint32_t m_unitClass = 23;
    std::string m_label;
    float m_time = -1.0f;
};
