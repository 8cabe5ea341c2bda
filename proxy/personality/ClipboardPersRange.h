#pragma once

#include "engine/core/CmdVocabulary.h"
#include "engine/core/MacroList.h"

#include <cstdint>
#include <vector>

class CPrxPersRange;

// A copy of one personality range: offset, minimum, maximum and function.
// Apply gives a just-added, empty range these settings (the function went
// with the message that added it).
class CClipboardPersRange
{
public:
    CClipboardPersRange() = default;

    void Set(const CPrxPersRange& range);
    void Assign(const CClipboardPersRange& other) { *this = other; }

    uint32_t GetOffset() const { return m_offset; }
    uint32_t GetMin() const { return m_minimum; }
    uint32_t GetMax() const { return m_maximum; }
    uint32_t GetFunction() const { return m_function; }

    // The range at the path of its class (the levels in path order).
    void Apply(CMacroList& list, TCmdClass classId, const std::vector<int>& path) const;
    void ApplyModel(CMacroList& list, int manufacturer, int model, int wheel, int range) const;
    void ApplyMode(CMacroList& list, int manufacturer, int model, int mode, int wheel, int range) const;
    void ApplyModelSub(CMacroList& list, int manufacturer, int model, int cell, int wheel, int range) const;
    void ApplyModeSub(CMacroList& list, int manufacturer, int model, int mode, int cell, int wheel,
                      int range) const;
    void ApplyModelSlot(CMacroList& list, int manufacturer, int model, int wheel, int slot, int range) const;
    void ApplyModeSlot(CMacroList& list, int manufacturer, int model, int mode, int wheel, int slot,
                       int range) const;
    void ApplyModelSubSlot(CMacroList& list, int manufacturer, int model, int cell, int wheel, int slot,
                           int range) const;
    void ApplyModeSubSlot(CMacroList& list, int manufacturer, int model, int mode, int cell, int wheel,
                          int slot, int range) const;

private:
    uint32_t m_offset = 0;
    uint8_t m_minimum = 0;
    uint8_t m_maximum = 255;
    // Control, as a new wheel range.
    uint32_t m_function = 4;
};

// A macro of the class with the path levels set in order, the rest -1.
CMacro MakePersMacro(TCmdClass classId, TCmdCommand command, const std::vector<int>& path);
