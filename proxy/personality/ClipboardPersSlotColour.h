/*
 * Declares the payload for one slot colour: an RGBA value and its label. Set fills it, and
 * CClipboardPersSlot::Apply sends both in one add message.
 */
#pragma once

#include "util/Rgba.h"

#include <string>

class CPrxPersSlotColour;

// A copy of one colour of a slot.
class CClipboardPersSlotColour
{
public:
    CClipboardPersSlotColour() = default;

    void Set(const CPrxPersSlotColour& colour);
    void Assign(const CClipboardPersSlotColour& other) { *this = other; }
    CRgba GetColour() const { return m_colour; }
    std::string GetLabel() const { return m_label; }

private:
    CRgba m_colour;
    std::string m_label;
};
