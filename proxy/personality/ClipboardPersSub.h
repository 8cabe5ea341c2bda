#pragma once

#include "engine/core/MacroList.h"
#include "proxy/personality/ClipboardPersWheel.h"

#include <cstdint>
#include <vector>

class CPrxPersSub;

// A copy of one cell: its wheels, nothing else.
class CClipboardPersSub
{
public:
    CClipboardPersSub() = default;

    void Set(const CPrxPersSub& sub);
    void Assign(const CClipboardPersSub& other) { *this = other; }

    uint32_t GetCountWheel() const { return static_cast<uint32_t>(m_wheels.size()); }
    // An empty wheel payload past the end.
    CClipboardPersWheel GetWheel(uint32_t index) const;

    // Fills a just-added cell of a model (class 12) or of a mode (16).
    void ApplyModel(CMacroList& list, int manufacturer, int model, int cell) const;
    void ApplyMode(CMacroList& list, int manufacturer, int model, int mode, int cell) const;

private:
    void Apply(CMacroList& list, bool ofMode, const std::vector<int>& path) const;

    std::vector<CClipboardPersWheel> m_wheels;
};
