/*
 * A vertical scroll bar over total items, of which page are visible, starting at position.
 * GetGripRect derives the grip from these counts for drawing, and PositionFromGripTop turns a grip
 * top back into a position for the mouse. Layout builds the cached track and grip images. A press
 * on the grip grabs it; a press elsewhere jumps the position there. Moves drag the grip once the
 * held pointer is on it, and each change is reported through the callback.
 */
#include "ui/widgets/Scrollbar.h"

#include "ui/graphics/GlyphManager.h"
#include "ui/widgets/PixelMath.h"

#include <algorithm>

CScrollbar::CScrollbar(CArea* parent, int32_t unused) : CArea(parent, 40, 100)
{
    SetName("CScrollbar");
}

void CScrollbar::SetRange(uint32_t total, uint32_t page, uint32_t position)
{
    m_total = total;
    m_page = page;
    m_position = position;
    // The position is held to total - page, and the callback fires only when this clamp moves it.
    if (m_position > m_total - m_page)
    {
        m_position = m_total - m_page;
        CallBack();
    }
    BuildGrip();
    Invalidate();
}

void CScrollbar::SetCallback(void* context, Callback function)
{
    m_context = context;
    m_function = function;
}

void CScrollbar::SetHeaderHeight(int32_t height)
{
    if (height != m_headerHeight)
    {
        m_headerHeight = height;
        Relayout();
    }
}

CRect CScrollbar::GetGripRect() const
{
    const int32_t height = GetHeight();
    float top = 0.0f;
    float length = 0.0f;
    if (m_total != 0)
    {
        // With height 100, total 50, page 10 and position 20, the grip starts at 40 and is 20
        // long. At position 45 it starts at 90, is cut to 10 and then raised to kMinimumGrip.
        top = static_cast<float>(m_position) / static_cast<float>(m_total) * static_cast<float>(height);
        length = static_cast<float>(m_page) / static_cast<float>(m_total) * static_cast<float>(height);
        if (top + length > static_cast<float>(height))
        {
            length = static_cast<float>(height) - top;
        }
    }
    length = std::max(length, static_cast<float>(kMinimumGrip));
    // The top is held inside the bar, so the grip never starts below height - kMinimumGrip.
    const int32_t y = std::max(0, std::min(TruncatePixels(top), height - kMinimumGrip));
    CRect grip;
    grip.Set(0, y, GetWidth(), TruncatePixels(length));
    return grip;
}

uint32_t CScrollbar::PositionFromGripTop(int32_t y) const
{
    if (m_total <= m_page || y <= 1)
    {
        return 0;
    }
    const int32_t height = GetHeight();
    const float ratio = std::min(static_cast<float>(m_page) / static_cast<float>(m_total), 1.0f);
    // With height 100, total 50 and page 10: the grip is 96 * 0.2 = 19, room is 79 and maximum is
    // 40. A y of 40 gives 38 / 77 of 40, which truncates to 19.
    const int32_t grip = TruncatePixels(static_cast<float>(height - 4) * ratio);
    const int32_t room = (height - 2) - grip;
    const uint32_t maximum = m_total - m_page;
    // A bar too short for its grip has nowhere to move it.
    if (room <= 2)
    {
        return 0;
    }
    if (y >= room)
    {
        return maximum;
    }
    const float fraction = static_cast<float>(y - 2) / static_cast<float>(room - 2);
    return static_cast<uint32_t>(fraction * static_cast<float>(maximum));
}

void CScrollbar::SetForegroundColour(const CRgba& colour)
{
    CArea::SetForegroundColour(colour);
    // Both cached images are tinted with this colour, so they are rebuilt.
    Relayout();
}

void CScrollbar::Layout()
{
    BuildTrack();
    BuildGrip();
}

void CScrollbar::BuildTrack()
{
    const int32_t height = GetHeight();
    GetGlyphManager().GetOnOffFrame(m_trackImage, GetWidth(), height, false, false);
    if (m_headerBand)
    {
        // The side glyph is chosen when the track is built, from the press state at that moment.
        CKelmarImage side = GetGlyphManager().GetGlyph(
            "display", (m_pressed && m_grabbing) ? "side_off_down" : "side_off_up", 32);
        for (int32_t i = 0; i < 10; ++i)
        {
            m_trackImage.PasteOpaque(CPoint(i, 0), side);
        }
        m_trackImage.PasteOpaque(CPoint(0, m_headerHeight - 1), side);
        m_trackImage.PasteOpaque(CPoint(1, m_headerHeight - 1), side);
        side.RotateDegrees(180);
        for (int32_t i = 0; i < 10; ++i)
        {
            m_trackImage.PasteOpaque(CPoint(i, height - side.GetHeight()), side);
        }
    }
    // The foreground colour is applied last, so the pasted header pieces take it too.
    m_trackImage.Fill(m_foregroundColour, true);
}

void CScrollbar::BuildGrip()
{
    const CRect grip = GetGripRect();
    GetGlyphManager().GetFillFrame(m_gripImage, grip.GetWidth(), grip.GetHeight(), false);
    const CKelmarImage glyph = GetGlyphManager().GetGlyph("display", "grip_up", 32);
    m_gripImage.Paste(
        CPoint(grip.GetWidth() / 2 - glyph.GetWidth() / 2, grip.GetHeight() / 2 - glyph.GetHeight() / 2),
        glyph, false);
    m_gripImage.Fill(m_foregroundColour, true);
}

void CScrollbar::CallBack()
{
    if (m_context && m_function)
    {
        m_function(m_context, this);
    }
}

void CScrollbar::Draw()
{
    // The grip is pasted onto a copy, so the cached track stays free of it.
    CKelmarImage picture = m_trackImage;
    Clear(m_backgroundColour);
    const CRect grip = GetGripRect();
    // A position moved by the mouse near the end shortens the grip.
    if (grip.GetWidth() != m_gripImage.GetWidth() || grip.GetHeight() != m_gripImage.GetHeight())
    {
        BuildGrip();
    }
    if (m_total != 0)
    {
        picture.PasteOpaque(grip.GetPosition(), m_gripImage);
    }
    DrawImage(CPoint(0, 0), picture);
    if (!m_enabled)
    {
        DrawShade(grip, false);
    }
}

void CScrollbar::OnMouseDown(const CPoint& point, int button, bool& consumed)
{
    consumed = true;
    if (button != 0)
    {
        return;
    }
    m_pressed = true;
    const CRect grip = GetGripRect();
    if (grip.Contains(point))
    {
        m_grabbing = true;
        m_grabOffset = point - grip.Centre();
    }
    else
    {
        m_grabbing = false;
        // A press beside the grip treats the press height as the new grip top.
        m_position = PositionFromGripTop(point.y);
        Invalidate();
        CallBack();
    }
}

void CScrollbar::OnMouseMove(const CPoint& point)
{
    if (!m_pressed)
    {
        return;
    }
    const CRect grip = GetGripRect();
    if (!m_grabbing && grip.Contains(point))
    {
        m_grabbing = true;
        m_grabOffset = point - grip.Centre();
    }
    if (m_grabbing)
    {
        // The grip's centre follows the pointer less the grab offset, and half the grip's height
        // above that is the top that is passed in.
        const int32_t top = (point - m_grabOffset).y - grip.GetHeight() / 2;
        m_position = PositionFromGripTop(top);
        Invalidate();
        CallBack();
    }
}

void CScrollbar::OnMouseUp(const CPoint& point, bool& consumed)
{
    m_pressed = false;
    m_grabbing = false;
    consumed = true;
}
