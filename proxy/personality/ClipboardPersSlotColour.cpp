/*
 * Copies a slot colour's RGBA value and its label from the proxy.
 */
#include "proxy/personality/ClipboardPersSlotColour.h"

#include "proxy/personality/PrxPersSlotColour.h"

void CClipboardPersSlotColour::Set(const CPrxPersSlotColour& colour)
{
    m_colour = colour.GetColour();
    m_label = colour.GetLabel();
}
