#pragma once

#include "engine/core/CmdVocabulary.h"
#include "engine/core/MacroList.h"
#include "proxy/personality/ClipboardPersRange.h"
#include "proxy/personality/ClipboardPersSlotColour.h"

#include <cstdint>
#include <string>
#include <vector>

class CPrxPersSlot;

// A copy of one slot of a wheel: its ranges, colours, facets, unit class and
// gobo. The gobo is kept as the identifier the engine names it by, so a
// copy never points into the interface's gobo libraries.
class CClipboardPersSlot
{
public:
    CClipboardPersSlot() = default;

    void Set(const CPrxPersSlot& slot);
    void Assign(const CClipboardPersSlot& other) { *this = other; }

    uint32_t GetCountRange() const { return static_cast<uint32_t>(m_ranges.size()); }
    // An empty range payload past the end.
    CClipboardPersRange GetRange(uint32_t index) const;
    uint32_t GetCountColour() const { return static_cast<uint32_t>(m_colours.size()); }
    CClipboardPersSlotColour GetColour(uint32_t index) const;
    uint32_t GetFacet() const { return m_facets; }
    int32_t GetUnitClass() const { return m_unitClass; }
    // Empty without a gobo.
    std::string GetGoboId() const { return m_gobo; }

    // The slot at the path of its class (9, 11, 14 or 18).
    void Apply(CMacroList& list, TCmdClass classId, const std::vector<int>& path) const;
    void ApplyModel(CMacroList& list, int manufacturer, int model, int wheel, int slot) const;
    void ApplyMode(CMacroList& list, int manufacturer, int model, int mode, int wheel, int slot) const;
    void ApplyModelSub(CMacroList& list, int manufacturer, int model, int cell, int wheel, int slot) const;
    void ApplyModeSub(CMacroList& list, int manufacturer, int model, int mode, int cell, int wheel,
                      int slot) const;

private:
    std::vector<CClipboardPersRange> m_ranges;
    std::vector<CClipboardPersSlotColour> m_colours;
    uint32_t m_facets = 1;
    // Parked, as nothing was copied.
    int32_t m_unitClass = 23;
    std::string m_gobo;
};
