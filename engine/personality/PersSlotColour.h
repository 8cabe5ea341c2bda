/*
 * Declares the slot colour entry: RGBA value, label, back pointer to its slot and a modified flag;
 * the second constructor leaves the colour default and the label empty.
 */
#pragma once

#include "engine/core/EnginePart.h"
#include "util/Rgba.h"

#include <string>

class CPersSlot;

// One colour of a colour-wheel slot; two of them make a split filter.
class CPersSlotColour : public CEnginePart
{
public:
    CPersSlotColour(CPersSlot* slot, TCmdClass classId, const CRgba& colour, const std::string& label);
    CPersSlotColour(CPersSlot* slot, TCmdClass classId);
    ~CPersSlotColour() override;

    void HandleMacro(const CMacro& macro) override;
    CDigest ComputeDigest() override;

    CRgba GetColour() const { return m_colour; }
    std::string GetLabel() const { return m_label; }
    bool IsModified() const { return m_modified; }
    int GetIndex() const;

    void SetColour(const CRgba& colour);
    void SetLabel(const std::string& label);
    void SetModified(bool modified);
    void NotifyProperty(uint32_t code);

    // Compares colour and label only; the slot and the modified flag are ignored.
    bool operator==(const CPersSlotColour& other) const
    {
        return m_colour == other.m_colour && m_label == other.m_label;
    }

private:
    CRgba m_colour;
    std::string m_label;
    CPersSlot* m_slot;
    bool m_modified = false;
};
