#pragma once

#include "engine/core/MacroList.h"
#include "proxy/personality/ClipboardPersChange.h"
#include "proxy/personality/ClipboardPersMode.h"
#include "proxy/personality/ClipboardPersSub.h"
#include "proxy/personality/ClipboardPersWheel.h"

#include <cstdint>
#include <string>
#include <vector>

class CPrxPersModel;

// A copy of one model: modes, own wheels, own cells, change log, label and
// the model's settings (its alias is not copied).
class CClipboardPersModel
{
public:
    CClipboardPersModel() = default;
    CClipboardPersModel(const CClipboardPersModel& other) = default;
    CClipboardPersModel& operator=(const CClipboardPersModel& other) = default;

    void Set(const CPrxPersModel& model);
    void Assign(const CClipboardPersModel& other) { *this = other; }

    std::string GetLabel() const { return m_label; }
    uint32_t GetCountMode() const { return static_cast<uint32_t>(m_modes.size()); }
    CClipboardPersMode GetMode(uint32_t index) const;
    uint32_t GetCountWheel() const { return static_cast<uint32_t>(m_wheels.size()); }
    uint32_t GetCountSub() const { return static_cast<uint32_t>(m_cells.size()); }
    uint32_t GetCountChange() const { return static_cast<uint32_t>(m_changes.size()); }
    CClipboardPersChange GetChange(uint32_t index) const;
    float GetPanAngle() const { return m_pan; }
    float GetTiltAngle() const { return m_tilt; }
    uint32_t GetFixtureClass() const { return m_fixtureClass; }
    uint32_t GetMatrixWidth() const { return m_matrixWidth; }
    uint32_t GetMatrixMapping() const { return m_matrixMapping; }

    // Fills a model that the same batch just added by label (the engine
    // gives such a model its first change-log entry, which the copy's first
    // entry then takes over).
    void Apply(CMacroList& list, int manufacturer, int model) const;

private:
    std::vector<CClipboardPersMode> m_modes;
    std::vector<CClipboardPersWheel> m_wheels;
    std::vector<CClipboardPersSub> m_cells;
    std::vector<CClipboardPersChange> m_changes;
    std::string m_label;
    float m_pan = 180.0f;
    float m_tilt = 90.0f;
    uint32_t m_fixtureClass = 18;
    uint32_t m_matrixWidth = 0;
    uint32_t m_matrixMapping = 9;
};
