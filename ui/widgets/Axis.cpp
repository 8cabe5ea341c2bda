/*
 * Implements the X/Y position pad declared in Axis.h. Every change to the list of entries goes
 * through SetValues, SetCoordinate, MoveAllTo or MoveBy. The last two clamp each coordinate to
 * -1..1 and call the change callback. Handle images and their places come from GetCentre, so they
 * must be rebuilt and placed again after the list changes. The background is built from the
 * enabled and active state, while Draw only pastes cached images. A left press takes a snapshot of
 * the list and an anchor, and each later mouse move works out its offset from that snapshot rather
 * than adding up small steps.
 */
#include "ui/widgets/Axis.h"

#include "ui/graphics/GlyphManager.h"
#include "ui/graphics/SurfaceDraw.h"
#include "ui/widgets/WidgetText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
const char* const kGlyphPage = "display";
const int32_t kGlyphSize = 32;
const int32_t kHandleSize = 50;
const int32_t kMarkerSize = 13;

// A value that is not a number becomes 0 instead of reaching pixels or the callback; for example
// NaN gives 0 and 1.7 gives 1.
float ClampUnit(float value)
{
    if (!std::isfinite(value))
    {
        return 0.0f;
    }
    return std::max(-1.0f, std::min(1.0f, value));
}

CCoordinate Clamped(float x, float y)
{
    return CCoordinate(ClampUnit(x), ClampUnit(y));
}

// Any type but Unknown counts as a position, so such entries are drawn, moved and counted in the
// centre.
bool IsPosition(const CValue& value)
{
    return value.GetType() != vtUnknown;
}
} // namespace

// The handles have to be built before PlaceHandles, because placing them reads the sizes of their
// images. The background is not built here, so it stays empty, and Draw skips it, until Layout,
// SetActive or SetEnabled builds it.
CAxis::CAxis(CArea* parent, bool repaintOnMove) : CArea(parent, 200, 200), m_repaintOnMove(repaintOnMove)
{
    SetName("CAxis");
    m_caption = "POSITION";
    SetFontSize(12);
    BuildXHandle();
    BuildYHandle();
    BuildMarker();
    PlaceHandles();
}

CAxis::~CAxis() = default;

CRect CAxis::GetContentRect() const
{
    CRect rect = GetLocalRect();
    rect.Shrink(kMargin);
    return rect;
}

// Both the content rectangle and the whole area must have room, because the pointer mapping
// divides by the content size.
bool CAxis::HasRoom() const
{
    const CRect content = GetContentRect();
    return content.GetWidth() > 0 && content.GetHeight() > 0 && GetWidth() > 2 * kMargin &&
           GetHeight() > 2 * kMargin;
}

// The content maps linearly onto -1..1, with y growing upward. For example, with content x 25 and
// width 150, a point at x 100 gives 2*75/150-1 = 0. An empty content rectangle gives (0, 0).
CCoordinate CAxis::PointToCoordinate(const CPoint& point) const
{
    const CRect content = GetContentRect();
    if (content.GetWidth() <= 0 || content.GetHeight() <= 0)
    {
        return CCoordinate();
    }
    const float x = 2.0f * static_cast<float>(point.x - content.GetX()) / content.GetWidth() - 1.0f;
    const float y = 1.0f - 2.0f * static_cast<float>(point.y - content.GetY()) / content.GetHeight();
    return Clamped(x, y);
}

// This is the inverse of PointToCoordinate, without clamping and with truncation: -1 maps to
// content.GetX() and 1 maps to content.GetX() + content.GetWidth().
CPoint CAxis::CoordinateToPoint(const CCoordinate& coordinate) const
{
    const CRect content = GetContentRect();
    const int32_t x =
        content.GetX() + static_cast<int32_t>((coordinate.GetX() + 1.0f) * 0.5f * content.GetWidth());
    const int32_t y = content.GetY() +
                      static_cast<int32_t>((1.0f - (coordinate.GetY() + 1.0f) * 0.5f) * content.GetHeight());
    return CPoint(x, y);
}

// Compares entries with CValue's equality. This setter never calls the change callback.
void CAxis::SetValues(const std::vector<CValue>& values)
{
    if (values.size() == m_values.size() && std::equal(values.begin(), values.end(), m_values.begin()))
    {
        return;
    }
    m_values = values;
    RebuildHandles();
}

// Replaces the whole list with one clamped entry, whatever its length was.
void CAxis::SetCoordinate(const CCoordinate& coordinate)
{
    SetValues(std::vector<CValue>{CValue(Clamped(coordinate.GetX(), coordinate.GetY()))});
}

CCoordinate CAxis::GetCentre() const
{
    // The minima start at 1 and the maxima at -1, so the first position sets both. For example,
    // (-0.5, 0.2) and (0.3, 0.8) give a centre of (-0.1, 0.5).
    float minX = 1.0f;
    float maxX = -1.0f;
    float minY = 1.0f;
    float maxY = -1.0f;
    bool any = false;
    for (const CValue& value : m_values)
    {
        if (!IsPosition(value))
        {
            continue;
        }
        const CCoordinate c = value.GetCoordinate();
        minX = std::min(minX, c.GetX());
        maxX = std::max(maxX, c.GetX());
        minY = std::min(minY, c.GetY());
        maxY = std::max(maxY, c.GetY());
        any = true;
    }
    if (!any)
    {
        return CCoordinate();
    }
    // Clamped because entries handed in through SetValues are not limited to -1..1.
    return Clamped(minX + (maxX - minX) * 0.5f, minY + (maxY - minY) * 0.5f);
}

void CAxis::SetChangeCallback(void* context, Callback function)
{
    m_context = context;
    m_function = function;
}

// The caption is translated through WidgetText when asked, and the pad repaints only when the text
// really changes.
void CAxis::SetCaption(const std::string& text, bool translate)
{
    const std::string caption = translate ? WidgetText(text, true, true) : text;
    if (caption != m_caption)
    {
        m_caption = caption;
        Invalidate();
    }
}

// The grid colour depends on the active state (red while active and enabled), so the background
// must be built again.
void CAxis::SetActive(bool active)
{
    if (active != m_active)
    {
        m_active = active;
        BuildBackground();
        Invalidate();
    }
}

// One step is 0.025, which is 2.5 on the handle labels. In fine mode MoveBy turns it into 0.005.
void CAxis::StepUp()
{
    MoveBy(m_values, 0.0f, kStep);
}

void CAxis::StepDown()
{
    MoveBy(m_values, 0.0f, -kStep);
}

void CAxis::StepRight()
{
    MoveBy(m_values, kStep, 0.0f);
}

void CAxis::StepLeft()
{
    MoveBy(m_values, -kStep, 0.0f);
}

// Every entry becomes the clamped coordinate, Unknown ones included. Unlike MoveBy, this always
// rebuilds the handles and calls back, even when nothing changed.
void CAxis::MoveAllTo(const CCoordinate& coordinate)
{
    const CValue value(Clamped(coordinate.GetX(), coordinate.GetY()));
    for (CValue& entry : m_values)
    {
        entry = value;
    }
    RebuildHandles();
    CallBack();
}

// Deltas that are not numbers, or are zero after the fine division, return before the callback.
void CAxis::MoveBy(const std::vector<CValue>& base, float dx, float dy)
{
    if (!std::isfinite(dx) || !std::isfinite(dy))
    {
        return;
    }
    if (m_fine)
    {
        dx /= kFineDivisor;
        dy /= kFineDivisor;
    }
    if (dx == 0.0f && dy == 0.0f)
    {
        return;
    }
    if (!m_values.empty() && !base.empty())
    {
        // The base may be the list itself (steps, the joystick).
        const std::vector<CValue> from = base;
        // When the base is shorter than the list it wraps around. For example, with a base of 2
        // entries and 3 entries in the list, entry 2 moves from base[0]. Entries whose base entry
        // is Unknown stay as they were.
        for (size_t i = 0; i < m_values.size(); ++i)
        {
            const CValue& entry = from[i % from.size()];
            if (IsPosition(entry))
            {
                const CCoordinate c = entry.GetCoordinate();
                m_values[i] = CValue(Clamped(c.GetX() + dx, c.GetY() + dy));
            }
        }
    }
    // Without repaintOnMove the list still changes, but the handles keep their old text and place
    // until the owner calls SetValues.
    if (m_repaintOnMove)
    {
        RebuildHandles();
    }
    CallBack();
}

// With no callback set, a move only updates the pad.
void CAxis::CallBack()
{
    if (m_function)
    {
        m_function(m_context, this);
    }
}

// Building comes before placing because PlaceHandles reads the new image sizes and the new centre.
void CAxis::RebuildHandles()
{
    BuildXHandle();
    BuildYHandle();
    PlaceHandles();
    Invalidate();
}

void CAxis::ComposeFrame(CKelmarImage& image, const std::string& cornerName,
                         const std::string& sideName) const
{
    // If either glyph is missing, the image is left without a frame.
    CKelmarImage corner = GetGlyphManager().GetGlyph(kGlyphPage, cornerName, kGlyphSize);
    CKelmarImage side = GetGlyphManager().GetGlyph(kGlyphPage, sideName, kGlyphSize);
    if (corner.IsEmpty() || side.IsEmpty())
    {
        return;
    }
    corner.Fill(GetForegroundColour(), true);
    side.Fill(GetForegroundColour(), true);
    const int32_t width = image.GetWidth();
    const int32_t height = image.GetHeight();
    // The corner glyph is pasted, then turned 90 degrees, for each of the four corners in turn.
    // The sides are pasted once per column or row between the corners, turned the same way for
    // each edge.
    image.Paste(0, 0, corner, false);
    corner.RotateDegrees(90);
    image.Paste(width - corner.GetWidth(), 0, corner, false);
    corner.RotateDegrees(90);
    image.Paste(width - corner.GetWidth(), height - corner.GetHeight(), corner, false);
    corner.RotateDegrees(90);
    image.Paste(0, height - corner.GetHeight(), corner, false);
    const int32_t kw = corner.GetWidth();
    const int32_t kh = corner.GetHeight();
    for (int32_t x = kw; x < width - kw; ++x)
    {
        image.Paste(x, 0, side, false);
    }
    side.RotateDegrees(90);
    for (int32_t y = kh; y < height - kh; ++y)
    {
        image.Paste(width - kw, y, side, false);
    }
    side.RotateDegrees(90);
    for (int32_t x = kw; x < width - kw; ++x)
    {
        image.Paste(x, height - kh, side, false);
    }
    side.RotateDegrees(90);
    for (int32_t y = kh; y < height - kh; ++y)
    {
        image.Paste(0, y, side, false);
    }
}

void CAxis::BuildHandle(CKelmarImage& normal, CKelmarImage& pressed, float value, std::string& text)
{
    char buffer[32];
    // The label is the centre in percent, rounded with no decimals; for example 0.43 gives "43".
    std::snprintf(buffer, sizeof(buffer), "%.0f", value * 100.0f);
    text = buffer;
    // Both images get the same 50x50 label at 70 % alpha, and only their frames tell normal from
    // pressed.
    for (CKelmarImage* image : {&normal, &pressed})
    {
        image->Resize(kHandleSize, kHandleSize, true);
        Image_DrawText(*image, text, GetBackgroundColour(), CRgba(255, 255, 255, 255), kHandleSize / 2,
                       kHandleSize / 2, "lcddot", 12, 2, 2);
        image->SetAlpha(0.7f);
    }
    ComposeFrame(normal, "corner_off_up", "side_off_up");
    ComposeFrame(pressed, "corner_off_down", "side_off_down");
    ++m_handleBuilds;
}

void CAxis::BuildXHandle()
{
    BuildHandle(m_xHandleImage, m_xHandlePressedImage, GetCentre().GetX(), m_xText);
}

void CAxis::BuildYHandle()
{
    BuildHandle(m_yHandleImage, m_yHandlePressedImage, GetCentre().GetY(), m_yText);
}

// A 13x13 cross, three pixels thick (rows and columns 5..7), around pixel 6, which is kMarkerSize
// / 2. Draw uses that to centre it on a point.
void CAxis::BuildMarker()
{
    CRgba clear = GetForegroundColour();
    clear.SetAlpha(0);
    CRgba ink = GetForegroundColour();
    ink.SetAlpha(180);
    m_markerImage.Resize(kMarkerSize, kMarkerSize, true);
    m_markerImage.Fill(clear);
    for (uint32_t i = 0; i < static_cast<uint32_t>(kMarkerSize); ++i)
    {
        for (uint32_t j = 5; j <= 7; ++j)
        {
            m_markerImage.SetPixel(i, j, ink);
            m_markerImage.SetPixel(j, i, ink);
        }
    }
}

// The grid colour is set before the empty-size return, so GetGridColour follows the state even
// when there is no image. The counter also counts those empty builds.
void CAxis::BuildBackground()
{
    const int32_t width = std::max(0, GetWidth() - 45);
    const int32_t height = std::max(0, GetHeight() - 45);
    ++m_backgroundBuilds;
    if (IsEnabled())
    {
        m_gridColour = m_active ? CRgba(255, 0, 0, 255) : GetForegroundColour();
    }
    else
    {
        m_gridColour = CRgba(10, 10, 10, 255);
    }
    if (width == 0 || height == 0)
    {
        m_backgroundImage = CKelmarImage();
        return;
    }
    m_backgroundImage.Resize(width, height, true);
    m_backgroundImage.Fill(GetBackgroundColour());
    // Grid lines at a quarter, a half and three quarters, inset by two pixels from the edges.
    for (double fraction : {0.25, 0.5, 0.75})
    {
        const int32_t y = static_cast<int32_t>(fraction * height);
        m_backgroundImage.DrawLine(2, y, width - 3, y, m_gridColour);
        const int32_t x = static_cast<int32_t>(fraction * width);
        m_backgroundImage.DrawLine(x, 2, x, height - 3, m_gridColour);
    }
    ComposeFrame(m_backgroundImage, "corner_off_up", "side_off_up");
}

// The x handle rests on the bottom edge under the centre's x. The y handle rests on the right edge
// beside the centre's y.
void CAxis::PlaceHandles()
{
    const CPoint centre = CoordinateToPoint(GetCentre());
    const int32_t xLeft = centre.x - m_xHandleImage.GetWidth() / 2;
    const int32_t xTop = GetHeight() - 1 - m_xHandleImage.GetHeight();
    m_xHandleRect = CRect(xLeft, xTop, xLeft + m_xHandleImage.GetWidth(), xTop + m_xHandleImage.GetHeight());
    const int32_t yLeft = GetWidth() - 1 - m_yHandleImage.GetWidth();
    const int32_t yTop = centre.y - m_yHandleImage.GetHeight() / 2;
    m_yHandleRect = CRect(yLeft, yTop, yLeft + m_yHandleImage.GetWidth(), yTop + m_yHandleImage.GetHeight());
}

void CAxis::SetForegroundColour(const CRgba& colour)
{
    if (colour == GetForegroundColour())
    {
        return;
    }
    CArea::SetForegroundColour(colour);
    Relayout();
}

// The grid colour depends on the enabled state (near black when disabled), so the background is
// built again.
void CAxis::SetEnabled(bool enabled)
{
    if (enabled == IsEnabled())
    {
        return;
    }
    CArea::SetEnabled(enabled);
    BuildBackground();
    Invalidate();
}

void CAxis::Layout()
{
    BuildBackground();
    PlaceHandles();
}

// Disabled pads show only the background and caption. The x handle is drawn after the y handle,
// and the markers after both, so later ones lie on top where they overlap.
void CAxis::Draw()
{
    Clear(GetBackgroundColour());
    if (!m_backgroundImage.IsEmpty())
    {
        DrawImage(CPoint(GetWidth() / 2 - m_backgroundImage.GetWidth() / 2,
                         GetHeight() / 2 - m_backgroundImage.GetHeight() / 2),
                  m_backgroundImage);
    }
    if (!m_caption.empty())
    {
        DrawText(m_caption, CPoint(GetWidth() / 2, 12), 2, 2, true);
    }
    if (!IsEnabled())
    {
        return;
    }
    DrawImage(m_yHandleRect.GetPosition(), m_yHandlePressed ? m_yHandlePressedImage : m_yHandleImage);
    DrawImage(m_xHandleRect.GetPosition(), m_xHandlePressed ? m_xHandlePressedImage : m_xHandleImage);
    for (const CValue& value : m_values)
    {
        if (IsPosition(value))
        {
            const CPoint at = CoordinateToPoint(value.GetCoordinate());
            DrawImage(CPoint(at.x - kMarkerSize / 2, at.y - kMarkerSize / 2), m_markerImage);
        }
    }
}

// Every press is consumed, even one that does nothing. An empty list gets one entry at the origin,
// so that a press has something to move.
void CAxis::OnMouseDown(const CPoint& point, int button, bool& consumed)
{
    consumed = true;
    // A pad too small for a content rectangle has no coordinates to offer.
    if (!IsEnabled() || !HasRoom())
    {
        return;
    }
    if (m_values.empty())
    {
        m_values.push_back(CValue(CCoordinate(0.0f, 0.0f)));
    }
    if (button == 0)
    {
        // The snapshot and the anchor let each move be measured from where the drag began. The y
        // handle is tested first; a press outside both handles and outside the content starts no
        // drag.
        m_startValues = m_values;
        m_anchor = PointToCoordinate(point);
        if (m_yHandleRect.Contains(point))
        {
            m_yHandlePressed = true;
            Invalidate();
        }
        else if (m_xHandleRect.Contains(point))
        {
            m_xHandlePressed = true;
            Invalidate();
        }
        else if (GetContentRect().Contains(point))
        {
            m_relativeDrag = true;
        }
    }
    else if (button == 1)
    {
        MoveAllTo(PointToCoordinate(point));
        m_absoluteDrag = true;
    }
}

void CAxis::OnMouseMove(const CPoint& point)
{
    if (!HasRoom())
    {
        return;
    }
    // The offset is half the pointer's travel. For example, dragging across the whole content (2
    // units) moves the entries by 1.
    const CCoordinate c = PointToCoordinate(point);
    const float dx = (c.GetX() - m_anchor.GetX()) * 0.5f;
    const float dy = (c.GetY() - m_anchor.GetY()) * 0.5f;
    if (m_xHandlePressed)
    {
        MoveBy(m_startValues, dx, 0.0f);
    }
    else if (m_yHandlePressed)
    {
        MoveBy(m_startValues, 0.0f, dy);
    }
    else if (m_relativeDrag)
    {
        // A relative drag that leaves the content holds the last position until the pointer comes
        // back.
        if (GetContentRect().Contains(point))
        {
            MoveBy(m_startValues, dx, dy);
        }
    }
    else if (m_absoluteDrag)
    {
        MoveAllTo(c);
    }
}

// All drag states end here. The pad repaints only when a handle was showing its pressed image.
void CAxis::OnMouseUp(const CPoint& point, bool& consumed)
{
    m_relativeDrag = false;
    m_absoluteDrag = false;
    const bool released = m_xHandlePressed || m_yHandlePressed;
    m_xHandlePressed = false;
    m_yHandlePressed = false;
    if (released)
    {
        Invalidate();
    }
    consumed = true;
}

void CAxis::DispatchDoubleClick(const CPoint& point, int button)
{
    const CPoint& local = point;
    // Only a left double click inside the content jumps the group.
    if (!IsEnabled() || !HasRoom() || button != 0 || !GetContentRect().Contains(local))
    {
        return;
    }
    if (m_values.empty())
    {
        m_values.push_back(CValue(CCoordinate(0.0f, 0.0f)));
    }
    MoveAllTo(PointToCoordinate(local));
}

void CAxis::OnJoyAxis(int axis, float value)
{
    if (!std::isfinite(value))
    {
        return;
    }
    if (axis == 0)
    {
        // The rate is the axis value divided by 20 and clamped; for example 10 gives 0.5 per tick.
        // The y value is negated.
        m_joystickRate.SetX(ClampUnit(value / kJoystickDivisor));
    }
    else if (axis == 1)
    {
        m_joystickRate.SetY(ClampUnit(-value / kJoystickDivisor));
    }
    // The tick moves the handles by the rate while the stick is off centre.
    SetWantsTicks(true);
}

// Each tick moves the entries by the whole rate, divided again in fine mode. A rate of zero on
// both axes stops the ticks.
void CAxis::OnTick(float seconds)
{
    if (m_joystickRate.GetX() == 0.0f && m_joystickRate.GetY() == 0.0f)
    {
        SetWantsTicks(false);
        return;
    }
    MoveBy(m_values, m_joystickRate.GetX(), m_joystickRate.GetY());
}
