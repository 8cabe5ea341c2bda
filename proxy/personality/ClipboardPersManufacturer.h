#pragma once

#include "engine/core/MacroList.h"
#include "proxy/personality/ClipboardPersModel.h"

#include <cstdint>
#include <string>
#include <vector>

class CPrxPersManufacturer;

// A copy of one manufacturer: its label and all its models.
class CClipboardPersManufacturer
{
public:
    CClipboardPersManufacturer() = default;
    CClipboardPersManufacturer(const CClipboardPersManufacturer& other) = default;
    CClipboardPersManufacturer& operator=(const CClipboardPersManufacturer& other) = default;

    void Set(const CPrxPersManufacturer& manufacturer);
    void Assign(const CClipboardPersManufacturer& other) { *this = other; }

    std::string GetLabel() const { return m_label; }
    uint32_t GetCountModel() const { return static_cast<uint32_t>(m_models.size()); }
    CClipboardPersModel GetModel(uint32_t index) const;

    // Adds every model to the manufacturer at that index, each filled.
    void Apply(CMacroList& list, int manufacturer) const;

private:
    std::vector<CClipboardPersModel> m_models;
    std::string m_label;
};
