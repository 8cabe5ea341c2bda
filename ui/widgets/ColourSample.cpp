/*
 * Shows the widget's foreground colour as a framed swatch. Layout builds the frame image tinted in
 * that colour and fills the inner rect, 6 pixels inside the content rect, with the same colour at
 * alpha 166. Draw only copies that image, and a touch calls the callback when the sample is
 * enabled.
 */
#include "ui/widgets/ColourSample.h"

#include "ui/graphics/GlyphManager.h"

CColourSample::CColourSample(CArea* parent) : CArea(parent)
{
    SetName("CColourSample");
}

void CColourSample::SetCallback(void* context, Callback function)
{
    m_context = context;
    m_function = function;
}

CRect CColourSample::GetInnerRect() const
{
    CRect inner = GetContentRect();
    inner.Shrink(6);
    return inner;
}

void CColourSample::SetForegroundColour(const CRgba& colour)
{
    CArea::SetForegroundColour(colour);
    Relayout();
}

void CColourSample::Layout()
{
    CRgba fill = m_foregroundColour;
    fill.SetAlpha(166);
    GetGlyphManager().GetOnOffFrame(m_image, GetWidth(), GetHeight(), true, false);
    m_image.Fill(m_foregroundColour, true);
    m_image.FillRect(fill, GetInnerRect());
}

void CColourSample::Draw()
{
    DrawImageAtOrigin(m_image);
}

void CColourSample::OnMouseDown(const CPoint&, int, bool& consumed)
{
    if (IsEnabled() && m_function)
    {
        m_function(m_context, this);
    }
    // The touch is consumed even when disabled or without a callback, so it never passes on.
    consumed = true;
}
