/*
 * Colour tile built from the "swatch" glyph, tinted with the colour and captioned with its name.
 * Layout resamples the glyph to the area, less the inset on each side when the swatch is selected.
 * SetColour only re-tints that picture, while a change of selection changes its size and so needs
 * a relayout. Presses and double presses call their callbacks only when the swatch is enabled.
 */
#include "ui/widgets/Swatch.h"

#include "ui/graphics/GlyphManager.h"

#include <algorithm>
#include <cctype>

CSwatch::CSwatch(CArea* parent) : CArea(parent)
{
    CArea::SetName("CSwatch");
    m_colour = m_backgroundColour;
    SetFontSize(11);
}

void CSwatch::SetColour(const CRgba& colour)
{
    if (colour == m_colour)
    {
        return;
    }
    m_colour = colour;
    m_image.Fill(m_colour, true);
    Invalidate();
}

void CSwatch::SetName(const std::string& text)
{
    std::string shown = text;
    // Needs all four characters: the first three are compared without case and the underscore
    // exactly. "CLR_Red" shows "Red", and "clr" alone is kept as it is.
    if (text.size() >= 4 && std::tolower(static_cast<unsigned char>(text[0])) == 'c' &&
        std::tolower(static_cast<unsigned char>(text[1])) == 'l' &&
        std::tolower(static_cast<unsigned char>(text[2])) == 'r' && text[3] == '_')
    {
        shown = text.substr(4);
    }
    if (shown != m_colourName)
    {
        m_colourName = shown;
        Invalidate();
    }
}

void CSwatch::SetClickCallback(void* context, Callback function)
{
    m_clickContext = context;
    m_clickFunction = function;
}

void CSwatch::SetDoubleClickCallback(void* context, Callback function)
{
    m_doubleClickContext = context;
    m_doubleClickFunction = function;
}

void CSwatch::SetSelected(bool selected)
{
    if (selected == m_selected)
    {
        return;
    }
    m_selected = selected;
    // The tile shrinks into the frame, or grows back to the edges.
    Relayout();
}

void CSwatch::Layout()
{
    // A selected 60 x 40 swatch gets a 52 x 32 tile drawn at (4, 4).
    const int32_t inset = m_selected ? kMarkInset : 0;
    const CKelmarImage glyph = GetGlyphManager().GetGlyph("display", "swatch", 32);
    m_image.Resize(static_cast<uint32_t>(std::max(0, GetWidth() - 2 * inset)),
                   static_cast<uint32_t>(std::max(0, GetHeight() - 2 * inset)), true);
    m_image.ScaleFrom(glyph, true);
    m_image.Fill(m_colour, true);
}

void CSwatch::Draw()
{
    const int32_t inset = m_selected ? kMarkInset : 0;
    if (m_selected)
    {
        // A frame two pixels wide, then the background up to the tile.
        FillRect(GetLocalRect(), m_foregroundColour);
        CRect gap = GetLocalRect();
        // The two-pixel frame plus a two-pixel background gap add up to kMarkInset.
        gap.Shrink(2);
        FillRect(gap, m_backgroundColour);
    }
    else
    {
        CArea::Draw();
    }
    DrawImage(CPoint(inset, inset), m_image);
    DrawText(m_colourName, CPoint(GetWidth() / 2, 5 + inset), 2, 3, true);
}

void CSwatch::OnMouseDown(const CPoint&, int, bool& consumed)
{
    if (IsEnabled() && m_clickContext && m_clickFunction)
    {
        m_clickFunction(m_clickContext, this);
    }
    // The press is consumed even when disabled or when no callback is set.
    consumed = true;
}

void CSwatch::OnDoubleClick(const CPoint&, int)
{
    if (IsEnabled() && m_doubleClickContext && m_doubleClickFunction)
    {
        m_doubleClickFunction(m_doubleClickContext, this);
    }
}
