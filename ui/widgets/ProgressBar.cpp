/*
 * Shows a fraction from 0 to 1 as a bar in the lower half of the widget. SetValue clamps the value
 * and repaints only on a change. Draw rebuilds the frame each paint, pastes a fill of GetFillWidth
 * pixels, tints it and draws the caption centred near the top.
 */
#include "ui/widgets/ProgressBar.h"

#include "ui/graphics/GlyphManager.h"
#include "ui/widgets/WidgetText.h"

#include <cmath>

CProgressBar::CProgressBar(CArea* parent) : CArea(parent, 200, 80)
{
    SetName("CProgressBar");
    SetFontSize(11);
    m_caption = WidgetText("progress", true, true);
}

void CProgressBar::SetValue(float value)
{
    // The negated test also catches a value that is not a number, which no comparison would catch.
    if (!(value > 0.0f))
    {
        value = 0.0f;
    }
    if (value > m_maximum)
    {
        value = m_maximum;
    }
    if (value != m_value)
    {
        m_value = value;
        Invalidate();
    }
}

void CProgressBar::SetCaption(const std::string& caption)
{
    if (caption != m_caption)
    {
        m_caption = caption;
        Invalidate();
    }
}

int32_t CProgressBar::GetFillWidth() const
{
    // A width of 200 at value 0.25 fills 50 pixels; the cast truncates.
    return static_cast<int32_t>(static_cast<float>(GetWidth()) * m_value);
}

void CProgressBar::Draw()
{
    const int32_t width = GetWidth();
    const int32_t height = GetHeight();
    CGlyphManager& glyphs = GetGlyphManager();
    glyphs.GetOnOffFrame(m_barImage, width, height / 2, false, false);
    CKelmarImage fill;
    glyphs.GetFillFrame(fill, GetFillWidth(), height / 2, false);
    m_barImage.PasteOpaque(CPoint(0, 0), fill);
    m_barImage.Fill(m_foregroundColour, true);
    CArea::Draw();
    DrawImage(CPoint(0, height / 2), m_barImage);
    if (!m_caption.empty())
    {
        DrawText(m_caption, CPoint(width / 2, 20), 2, 3, true);
    }
}
