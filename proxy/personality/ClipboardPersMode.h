#pragma once

#include "engine/core/MacroList.h"
#include "proxy/personality/ClipboardPersSub.h"
#include "proxy/personality/ClipboardPersWheel.h"

#include <cstdint>
#include <string>
#include <vector>

class CPrxPersMode;

// A copy of one mode: its cells, its own wheels, label and matrix settings.
class CClipboardPersMode
{
public:
    CClipboardPersMode() = default;
    CClipboardPersMode(const CClipboardPersMode& other) = default;
    CClipboardPersMode& operator=(const CClipboardPersMode& other) = default;

    void Set(const CPrxPersMode& mode);
    void Assign(const CClipboardPersMode& other) { *this = other; }

    std::string GetLabel() const { return m_label; }
    uint32_t GetCountSub() const { return static_cast<uint32_t>(m_cells.size()); }
    CClipboardPersSub GetSub(uint32_t index) const;
    uint32_t GetCountWheel() const { return static_cast<uint32_t>(m_wheels.size()); }
    CClipboardPersWheel GetWheel(uint32_t index) const;
    uint32_t GetMatrixWidth() const { return m_matrixWidth; }
    uint32_t GetMatrixMapping() const { return m_matrixMapping; }

    // Fills a just-added mode; its label went with the message that added it.
    void Apply(CMacroList& list, int manufacturer, int model, int mode) const;

private:
    std::vector<CClipboardPersSub> m_cells;
    std::vector<CClipboardPersWheel> m_wheels;
    std::string m_label;
    uint32_t m_matrixWidth = 0;
    uint32_t m_matrixMapping = 9;
};
