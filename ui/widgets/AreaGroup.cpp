/*
 * Implements the group box. Layout prebuilds two frame pictures in the current colours. Draw
 * paints one of them, then clears the caption box out of the top border and writes the caption
 * there. A press followed by a release on the group reports a click. The colour setters call
 * Relayout so the prebuilt frames follow the new colours.
 */
#include "ui/widgets/AreaGroup.h"

#include "ui/graphics/GlyphManager.h"
#include "ui/widgets/WidgetText.h"

CAreaGroup::CAreaGroup(CArea* parent) : CArea(parent, 200, 300)
{
    Initialise();
}

CAreaGroup::CAreaGroup(CArea* parent, int32_t width, int32_t height) : CArea(parent, width, height)
{
    Initialise();
}

void CAreaGroup::Initialise()
{
    SetName("CAreaGroup");
    SetFontSize(11);
}

void CAreaGroup::SetCaption(const std::string& text, bool translate)
{
    // Both translation flags follow the one argument. Only a caption that differs after conversion
    // repaints.
    const std::string shown = WidgetText(text, translate, translate);
    if (shown != m_caption)
    {
        m_caption = shown;
        Invalidate();
    }
}

void CAreaGroup::SetCaptionVisible(bool visible)
{
    if (visible != m_captionVisible)
    {
        m_captionVisible = visible;
        Invalidate();
    }
}

void CAreaGroup::SetClickCallback(void* context, Callback function)
{
    m_context = context;
    m_function = function;
}

void CAreaGroup::SetForegroundColour(const CRgba& colour)
{
    CArea::SetForegroundColour(colour);
    Relayout();
}

void CAreaGroup::SetBackgroundColour(const CRgba& colour)
{
    CArea::SetBackgroundColour(colour);
    Relayout();
}

void CAreaGroup::Layout()
{
    const int32_t width = GetWidth();
    const int32_t height = GetHeight();
    // The skinned frame is 4 pixels shorter than the area and is drawn at y 4, so its top edge
    // runs behind the caption box.
    GetGlyphManager().GetOnOffFrame(m_skinnedFrame, width, height - 4, false, false);
    m_skinnedFrame.Fill(m_foregroundColour, true);
    // The plain frame starts as the whole area in the foreground colour. The top 6 rows and the
    // inside are then painted over in the background colour, leaving a foreground border below the
    // top strip.
    m_plainFrame = CKelmarImage(GetLocalRect());
    m_plainFrame.Fill(m_foregroundColour, false);
    CRect top;
    top.Set(0, 0, width, 6);
    m_plainFrame.FillRect(m_backgroundColour, top);
    CRect inside;
    inside.Set(2, 8, width - 4, height - 10);
    m_plainFrame.FillRect(m_backgroundColour, inside);
}

CRect CAreaGroup::GetCaptionBox() const
{
    int width = 0;
    int height = 0;
    // An empty caption measures 0 wide, so it gives the same empty box as a hidden one.
    GetTextSize(m_caption, width, height);
    if (!m_captionVisible || width == 0)
    {
        return CRect();
    }
    CRect box;
    // Starts at x 8 and is 2 pixels wider and taller than the text, with (x, y, width, height)
    // arguments as in GetContentRect.
    box.Set(8, 0, width + 2, height + 2);
    return box;
}

void CAreaGroup::Draw()
{
    CArea::Draw();
    if (m_frameStyle != 0)
    {
        DrawImage(CPoint(0, 4), m_skinnedFrame);
    }
    else
    {
        DrawImageAtOrigin(m_plainFrame);
    }
    const CRect box = GetCaptionBox();
    if (box.GetWidth() == 0)
    {
        return;
    }
    // The background fill hides the frame line behind the caption.
    FillRect(box, m_backgroundColour);
    SetTextColour(m_foregroundColour);
    DrawText(m_caption, CPoint(8 + box.GetWidth() / 2, box.GetHeight() / 2), 2, 2, true);
    if (!IsEnabled())
    {
        // A disabled group shades only its caption.
        DrawShade(box, false);
    }
}

void CAreaGroup::OnMouseDown(const CPoint&, int, bool& consumed)
{
    m_pressed = true;
    consumed = true;
}

void CAreaGroup::OnMouseUp(const CPoint&, bool& consumed)
{
    // Only a release that follows a press on this group reports, and only when both the context
    // and the function are set. The flag is cleared on every release.
    if (m_context && m_function && m_pressed)
    {
        m_function(m_context, this);
    }
    m_pressed = false;
    consumed = true;
}

CRect CAreaGroup::GetContentRect() const
{
    CRect rect;
    rect.Set(6, 14, GetWidth() - 12, GetHeight() - 19);
    return rect;
}
