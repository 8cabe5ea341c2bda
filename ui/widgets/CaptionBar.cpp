/*
 * Draws the caption strip of dialogs and views. The caption and foreground colour setters request
 * a relayout; the other setters only request a repaint. Layout gets the corner shape from the
 * glyph manager, tints it in the foreground colour and turns it to the bar's orientation and flip.
 * Draw paints that bar image, then the caption or the picture, and then the icon on top.
 */
#include "ui/widgets/CaptionBar.h"

#include "ui/graphics/GlyphManager.h"
#include "ui/graphics/SurfaceDraw.h"
#include "ui/widgets/WidgetText.h"

CCaptionBar::CCaptionBar(CArea* parent, bool flipped) : CArea(parent, 50, 200), m_flipped(flipped)
{
    SetName("CCaptionBar");
    SetFontSize(18);
    // The text colour tracks the background colour from the start, as SetBackgroundColour and the
    // empty SetTextColour override keep it.
    m_textColour = m_backgroundColour;
}

void CCaptionBar::SetCaption(const std::string& text, bool translate, bool upperCase)
{
    // The comparison uses the translated, cased text, so a call that shows the same text does not
    // lay the bar out again.
    const std::string shown = WidgetText(text, translate, upperCase);
    if (shown != m_caption)
    {
        m_caption = shown;
        Relayout();
    }
}

void CCaptionBar::SetPicture(const CKelmarImage& picture)
{
    if (picture != m_picture)
    {
        m_picture = picture;
        Invalidate();
    }
}

void CCaptionBar::SetIcon(const CKelmarImage& icon)
{
    if (icon != m_icon)
    {
        m_icon = icon;
        Invalidate();
    }
}

void CCaptionBar::SetShowPicture(bool show)
{
    if (show != m_showPicture)
    {
        m_showPicture = show;
        Invalidate();
    }
}

void CCaptionBar::SetShowIcon(bool show)
{
    if (show != m_showIcon)
    {
        m_showIcon = show;
        Invalidate();
    }
}

void CCaptionBar::SetHorizontal(int32_t horizontal)
{
    if (horizontal != m_horizontal)
    {
        m_horizontal = horizontal;
        Invalidate();
    }
}

void CCaptionBar::SetForegroundColour(const CRgba& colour)
{
    m_foregroundColour = colour;
    Relayout();
}

void CCaptionBar::SetBackgroundColour(const CRgba& colour)
{
    m_backgroundColour = colour;
    m_textColour = colour;
    Invalidate();
}

void CCaptionBar::Layout()
{
    // A vertical bar gets its corners drawn as a horizontal strip, with the height and width
    // swapped. It is then turned 90 or 270 degrees below so that it fills the upright area.
    if (m_horizontal == 0)
    {
        GetGlyphManager().DrawCaptionCorners(m_barImage, GetHeight(), GetWidth());
    }
    else
    {
        GetGlyphManager().DrawCaptionCorners(m_barImage, GetWidth(), GetHeight());
    }
    m_barImage.Fill(m_foregroundColour, true);
    if (m_horizontal == 0)
    {
        m_barImage.RotateDegrees(m_flipped ? 90 : 270);
    }
    else if (m_flipped)
    {
        m_barImage.RotateDegrees(180);
    }
}

std::string CCaptionBar::GetShownCaption() const
{
    // The room is the bar's long side: the width when horizontal, the height when vertical.
    return ShortenTextToFit(GetFont(), m_caption, m_horizontal != 0 ? GetWidth() : GetHeight());
}

void CCaptionBar::Draw()
{
    CArea::Draw();
    DrawImageAtOrigin(m_barImage);
    const int32_t width = GetWidth();
    const int32_t height = GetHeight();
    if (m_showPicture)
    {
        // The picture is centred across the bar and sits 20 pixels below the vertical centre.
        DrawImage(CPoint(width / 2 - m_picture.GetWidth() / 2, height / 2 + 20 - m_picture.GetHeight() / 2),
                  m_picture);
    }
    else
    {
        // The caption is centred on the bar in its shortened form, so it fits the long side.
        DrawText(GetShownCaption(), CPoint(width / 2, height / 2), 2, 2, m_horizontal != 0);
    }
    if (m_showIcon)
    {
        // The icon's left edge is 24 pixels left of the centre line, and its top is 15 pixels
        // down.
        DrawImage(CPoint(width / 2 - 24, 15), m_icon);
    }
}
