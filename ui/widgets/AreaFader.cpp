/*
 * Implements the skinned vertical slider. SetSkin loads the track and knob pictures and the
 * margins from a style table. Every change of value, range or skin ends in PlaceKnob, which turns
 * the value into the knob rectangle used both for drawing and for hit tests. Mouse input either
 * goes through the knob drag helper or makes the value jump to the pressed point. Only these
 * operator paths call back; SetValue and the range setters only place the knob and repaint.
 */
#include "ui/widgets/AreaFader.h"

#include "ui/graphics/SkinManager.h"
#include "ui/widgets/PixelMath.h"

#include <cmath>
#include <cstdio>

namespace
{
// One row per skin style. Rows 3 and 6 repeat the pictures of rows 2 and 5 with enlargement on and
// their own margins.
struct FaderStyle
{
    const char* track;
    const char* knob;
    bool enlarged;
    // -1 keeps the track's x.
    int32_t trackX;
    int32_t topMargin;
    int32_t bottomMargin;
};

// SetSkin indexes this array directly by style number, so the row order must match the styles 0 to
// kLastStyle, and a new row needs kLastStyle raised with it.
constexpr FaderStyle kStyles[] = {
    {"fader_bg", "fader_knob", false, -1, 42, 46},
    {"fader_master", "fader_knob", false, 5, 48, 64},
    {"fader_master_xga", "fader_knob_xga", false, 3, 46, 43},
    {"fader_master_xga", "fader_knob_xga", true, 3, 51, 47},
    {"fader_playback", "fader_knob", false, 5, 44, 61},
    {"fader_playback_xga", "fader_knob_xga", false, 3, 44, 41},
    {"fader_playback_xga", "fader_knob_xga", true, 3, 48, 45},
};

// The XGA+ pictures: both sides times 1.1125, truncated.
constexpr double kEnlargement = 1.1125;

CKelmarImage Enlarge(const CKelmarImage& image)
{
    // Example: a 100 x 200 picture becomes 111 x 222 (111.25 and 222.5, truncated by the casts).
    CKelmarImage enlarged(static_cast<uint32_t>(image.GetWidth() * kEnlargement),
                          static_cast<uint32_t>(image.GetHeight() * kEnlargement));
    enlarged.ScaleFrom(image, true);
    return enlarged;
}
} // namespace

CAreaFader::CAreaFader(CArea* parent, int32_t style) : CArea(parent)
{
    SetName("CAreaFader");
    m_enabled = true;
    SetSkin(style);
    PlaceKnob();
}

void CAreaFader::SetSkin(int32_t style)
{
    // Reloading, and for the enlarged styles resampling, is skipped when the style stays the same.
    // m_style starts at 7, so the first call with any style from 0 to 6 loads pictures.
    if (style == m_style)
    {
        return;
    }
    m_style = style;
    // A style outside 0 to 6 is still stored, but the previous pictures and margins stay in use.
    // The size is then taken from the old track picture, and PlaceKnob returns without moving the
    // knob.
    if (style >= 0 && style <= kLastStyle)
    {
        const FaderStyle& entry = kStyles[style];
        CKelmarImage track;
        CKelmarImage knob;
        GetSkinManager().GetImage(track, entry.track, 32);
        GetSkinManager().GetImage(knob, entry.knob, 32);
        m_trackImage = entry.enlarged ? Enlarge(track) : track;
        m_knobImage = entry.enlarged ? Enlarge(knob) : knob;
        // Style 0's -1 leaves m_trackX as the previous style set it, or at 0 before any.
        if (entry.trackX >= 0)
        {
            m_trackX = entry.trackX;
        }
        m_topMargin = entry.topMargin;
        m_bottomMargin = entry.bottomMargin;
    }
    // The margins are measured against this height, so the widget must take the track picture's
    // size before the knob is placed.
    SetWidth(m_trackImage.GetWidth());
    SetHeight(m_trackImage.GetHeight());
    PlaceKnob();
}

void CAreaFader::SetValue(float value)
{
    // A NaN would fail both clamp comparisons and the != test would let it through, so it is
    // rejected first.
    if (std::isnan(value))
    {
        return;
    }
    if (value < m_minimum)
    {
        value = m_minimum;
    }
    if (value > m_maximum)
    {
        value = m_maximum;
    }
    if (value != m_value)
    {
        m_value = value;
        PlaceKnob();
        Invalidate();
    }
}

void CAreaFader::SetMinimum(float minimum)
{
    if (minimum != m_minimum)
    {
        m_minimum = minimum;
        PlaceKnob();
        Invalidate();
    }
}

void CAreaFader::SetMaximum(float maximum)
{
    if (maximum != m_maximum)
    {
        m_maximum = maximum;
        PlaceKnob();
        Invalidate();
    }
}

void CAreaFader::SetValueFromPoint(const CPoint& point)
{
    if (!HasRange())
    {
        return;
    }
    // Example: height 400 with margins 42 and 46 gives top 42 and bottom 354. A point at y 198
    // gives fraction (198 - 42) / 312 = 0.5, the middle of the range. A point above 42 gives the
    // maximum.
    const int32_t top = m_topMargin;
    const int32_t bottom = GetHeight() - m_bottomMargin;
    float fraction;
    if (point.y <= top)
    {
        fraction = 0.0f;
    }
    else if (point.y >= bottom)
    {
        fraction = 1.0f;
    }
    else
    {
        fraction = static_cast<float>(point.y - top) / static_cast<float>(bottom - top);
    }
    // Written directly rather than through SetValue: the fraction already lies in 0 to 1, so no
    // clamp is needed. Callers repaint and call back themselves.
    m_value = m_minimum + (1.0f - fraction) * (m_maximum - m_minimum);
    PlaceKnob();
}

void CAreaFader::SetCallback(void* context, Callback function)
{
    m_context = context;
    m_function = function;
}

void CAreaFader::SetText(const std::string& text)
{
    if (text != m_text)
    {
        m_text = text;
        Invalidate();
    }
}

std::string CAreaFader::GetValueText() const
{
    if (m_valueDisplay == 1)
    {
        char text[64];
        std::snprintf(text, sizeof(text), "%.0f", static_cast<double>(m_value) * 100.0);
        return std::string(text) + "%";
    }
    if (m_valueDisplay == 2)
    {
        return m_text;
    }
    return std::string();
}

void CAreaFader::PlaceKnob()
{
    // Out-of-range styles have no margins or knob picture of their own, so the last knob rectangle
    // is kept.
    if (m_style < 0 || m_style > kLastStyle)
    {
        return;
    }
    const int32_t width = GetWidth();
    const int32_t height = GetHeight();
    // Example: height 400, margins 42 and 46, range 0 to 1 and value 0.25. Travel is 312 and the
    // fraction is 0.75, so the knob centre sits at 42 + 234 = 276.
    const int32_t travel = height - m_bottomMargin - m_topMargin;
    // An empty range has no place for its value: the knob rests at the
    // minimum's place.
    const double fraction = HasRange() ? 1.0 - (static_cast<double>(m_value) - m_minimum) /
                                                   (static_cast<double>(m_maximum) - m_minimum)
                                       : 1.0;
    const int32_t position = m_topMargin + TruncatePixels(travel * fraction);
    // Styles 0, 1 and 4 use a fixed 82-pixel-tall rectangle around the centre; 1 and 4 reach
    // further right than left. The XGA styles take the knob picture's own size, shifted 4 pixels
    // right of the middle.
    switch (m_style)
    {
    case 0:
        m_knobRect = CRect(width / 2 - 19, position - 41, width / 2 + 19, position + 41);
        break;
    case 1:
    case 4:
        m_knobRect = CRect(width / 2 - 24, position - 41, width / 2 + 34, position + 41);
        break;
    default:
    {
        const int32_t knobWidth = m_knobImage.GetWidth();
        const int32_t knobHeight = m_knobImage.GetHeight();
        const int32_t x = width / 2 + 4 - knobWidth / 2;
        const int32_t y = position - knobHeight / 2;
        m_knobRect = CRect(x, y, x + knobWidth, y + knobHeight);
        break;
    }
    }
}

void CAreaFader::CallBack()
{
    if (m_function)
    {
        m_function(m_context, this);
    }
}

void CAreaFader::Draw()
{
    DrawImage(CPoint(m_trackX, 0), m_trackImage);
    if (m_enabled)
    {
        DrawImage(m_knobRect.GetPosition(), m_knobImage);
    }
}

void CAreaFader::OnMouseDown(const CPoint& point, int button, bool& consumed)
{
    // The press is consumed even when disabled or rangeless, so it does not reach the areas
    // underneath.
    consumed = true;
    if (!m_enabled || !HasRange())
    {
        return;
    }
    if (button == 0)
    {
        // When the drag helper does not take the press (it returns false), the value jumps to the
        // point, repaints and reports.
        if (!m_drag.Press(point, m_knobRect))
        {
            SetValueFromPoint(point);
            Invalidate();
            CallBack();
        }
    }
    else if (button == 1)
    {
        // SetValue repaints only on a change, but the callback fires even when the value was
        // already the default.
        SetValue(m_defaultValue);
        CallBack();
    }
}

void CAreaFader::OnMouseMove(const CPoint& point)
{
    CPoint target;
    if (m_drag.Move(point, m_knobRect, target))
    {
        SetValueFromPoint(target);
        Invalidate();
        CallBack();
    }
}

void CAreaFader::OnMouseUp(const CPoint& point, bool& consumed)
{
    // The drag is released for any button, and the release is always consumed.
    m_drag.Release();
    consumed = true;
}

void CAreaFader::OnMouseWheel(const CPoint& point, int step, bool& consumed)
{
    // A disabled fader leaves the wheel unconsumed so it can pass on. A rangeless one swallows it.
    if (!m_enabled)
    {
        return;
    }
    consumed = true;
    if (!HasRange())
    {
        return;
    }
    // Each step is 1 % of the range: range 0 to 1 with step 3 adds 0.03. The callback fires even
    // when clamping leaves the value unchanged.
    float value = m_value + (m_maximum - m_minimum) / 100.0f * static_cast<float>(step);
    if (value < m_minimum)
    {
        value = m_minimum;
    }
    if (value > m_maximum)
    {
        value = m_maximum;
    }
    SetValue(value);
    CallBack();
}
