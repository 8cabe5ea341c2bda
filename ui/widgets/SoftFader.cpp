/*
 * Fader that keeps a list of distinct, clamped values and draws them as a segmented bar graph with
 * a knob at the highest. Each value change follows the same order: rebuild the graph picture, move
 * the knob rectangle, then repaint. Layout builds the segment, frame and knob pictures and the
 * track's start and end. BuildGraph, PlaceKnob, SetValueFromPoint and Draw all read these, so
 * pixel positions only hold after a layout. A left press that m_drag.Press does not take sets the
 * value at the point, a drag move sets it from m_drag's target, and the right button restores the
 * default; each of these calls the value callback.
 */
#include "ui/widgets/SoftFader.h"

#include "ui/graphics/GlyphManager.h"
#include "ui/widgets/PixelMath.h"
#include "ui/widgets/WidgetText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
// Both the constructor and Layout start from this glyph; Layout then resamples it to the fader's
// thickness.
CKelmarImage LoadSegment()
{
    return GetGlyphManager().GetGlyph("display", "graph", 32);
}

// The copy keeps m_segmentImage at full brightness; BuildGraph takes three shades from it.
CKelmarImage Dimmed(const CKelmarImage& image, float factor)
{
    CKelmarImage dimmed = image;
    dimmed.ScaleBrightness(factor);
    return dimmed;
}
} // namespace

CSoftFader::CSoftFader(CArea* parent, int32_t orientation, bool split)
    : CArea(parent), m_split(split), m_orientation(orientation)
{
    SetName("CSoftFader");
    // m_textColour is replaced by a copy of itself scaled by 0.7.
    CRgba text;
    text.Scaled(m_textColour, 0.7f);
    m_textColour = text;
    m_segmentImage = LoadSegment();
    m_valueColour = m_foregroundColour;
    // A vertical fader fixes its width to kThickness. A horizontal one fixes its height and turns
    // the segment a quarter turn so it lies across the track.
    if (IsVertical())
    {
        SetWidth(kThickness);
    }
    else
    {
        m_segmentImage.RotateDegrees(90);
        SetHeight(kThickness);
    }
    SetValueColour(m_foregroundColour);
}

float CSoftFader::Clamp(float value) const
{
    // NaN fails every comparison inside min and max and would pass through unchanged, so it is
    // mapped to the minimum. In range 0..1, 1.4 becomes 1 and -0.2 becomes 0.
    if (std::isnan(value))
    {
        return m_minimum;
    }
    return std::min(std::max(value, m_minimum), m_maximum);
}

void CSoftFader::SetValues(std::vector<float>& values)
{
    // Duplicates are found by a linear search, and the first order is kept: {0.5, 0.2, 0.5} is
    // stored as {0.5, 0.2}. An empty input stores an empty list, whose highest and lowest both
    // read 0.
    std::vector<float> distinct;
    for (float& value : values)
    {
        value = Clamp(value);
        if (std::find(distinct.begin(), distinct.end(), value) == distinct.end())
        {
            distinct.push_back(value);
        }
    }
    // The comparison depends on order, so the same values in another order still cause a rebuild.
    if (distinct != m_values)
    {
        m_values = distinct;
        BuildGraph();
        PlaceKnob();
        Invalidate();
    }
}

void CSoftFader::SetValue(float value)
{
    value = Clamp(value);
    // Returns early only when the list is exactly this one value. A multi-valued list that
    // collapses to one value is always rebuilt.
    if (m_values.size() == 1 && m_values[0] == value)
    {
        return;
    }
    m_values.assign(1, value);
    BuildGraph();
    PlaceKnob();
    Invalidate();
}

float CSoftFader::GetHighestValue() const
{
    return m_values.empty() ? 0.0f : *std::max_element(m_values.begin(), m_values.end());
}

float CSoftFader::GetLowestValue() const
{
    return m_values.empty() ? 0.0f : *std::min_element(m_values.begin(), m_values.end());
}

void CSoftFader::SetMinimum(float minimum)
{
    if (minimum != m_minimum)
    {
        m_minimum = minimum;
        BuildGraph();
        PlaceKnob();
        Invalidate();
    }
}

void CSoftFader::SetMaximum(float maximum)
{
    if (maximum != m_maximum)
    {
        m_maximum = maximum;
        BuildGraph();
        PlaceKnob();
        Invalidate();
    }
}

void CSoftFader::SetCallback(void* context, Callback function)
{
    m_valueContext = context;
    m_valueFunction = function;
}

void CSoftFader::SetModifierClickCallback(void* context, Callback function)
{
    m_modifierContext = context;
    m_modifierFunction = function;
}

void CSoftFader::SetText(const std::string& text, bool translate, bool upperCase)
{
    // Without translate the text is taken as it is, upper-case or not.
    const std::string shown = translate ? WidgetText(text, true, upperCase) : text;
    if (shown != m_text)
    {
        // Only a vertical fader reserves a caption band, and CaptionBand is 0 exactly when the
        // text is empty. Text appearing or vanishing therefore changes the track's length and
        // needs a layout; any other change only repaints.
        const bool bandChanges = IsVertical() && shown.empty() != m_text.empty();
        m_text = shown;
        if (bandChanges)
        {
            Relayout();
        }
        else
        {
            Invalidate();
        }
    }
}

void CSoftFader::SetValueColour(const CRgba& colour)
{
    // Layout bakes the value colour into the segment picture, so a change needs a relayout, not
    // just a repaint.
    if (colour != m_valueColour)
    {
        m_valueColour = colour;
        Relayout();
    }
}

void CSoftFader::SetValueTextOverride(bool override)
{
    if (override != m_valueTextOverride)
    {
        m_valueTextOverride = override;
        Invalidate();
    }
}

void CSoftFader::SetValueText(const std::string& text)
{
    if (text != m_valueText)
    {
        m_valueText = text;
        Invalidate();
    }
}

std::string CSoftFader::GetShownNumber() const
{
    if (m_valueTextOverride)
    {
        return m_valueText;
    }
    char text[64];
    // "%.0f" rounds: a highest value of 0.456 shows as "46". The range is not taken into account.
    std::snprintf(text, sizeof(text), "%.0f", static_cast<double>(GetHighestValue()) * 100.0);
    return text;
}

// The new value is the highest ± kKeyStep, clamped by SetValue, so a multi-valued list collapses
// to one value. At an end of the range the value stays put but the callback still runs.
void CSoftFader::Decrement()
{
    if (m_enabled)
    {
        SetValue(GetHighestValue() - kKeyStep);
        CallValue();
    }
}

void CSoftFader::Increment()
{
    if (m_enabled)
    {
        SetValue(GetHighestValue() + kKeyStep);
        CallValue();
    }
}

// Layout fills the frame and both knob pictures with the foreground colour, so they must be
// rebuilt.
void CSoftFader::SetForegroundColour(const CRgba& colour)
{
    if (colour == m_foregroundColour)
    {
        return;
    }
    CArea::SetForegroundColour(colour);
    Relayout();
}

void CSoftFader::SetEnabled(bool enabled)
{
    // The graph is rebuilt because disabled segments draw dimmed. Draw leaves out the knob and
    // number while disabled. Children are set on every call, even when the state is unchanged.
    if (enabled != m_enabled)
    {
        m_enabled = enabled;
        BuildGraph();
        Invalidate();
    }
    for (CArea* child : m_children)
    {
        child->SetEnabled(enabled);
    }
}

float CSoftFader::GetFraction() const
{
    const float range = m_maximum - m_minimum;
    // Also guards an infinite or NaN range, e.g. maximum infinity gives 0.
    if (range == 0.0f || !std::isfinite(range))
    {
        return 0.0f;
    }
    return (GetHighestValue() - m_minimum) / range;
}

int32_t CSoftFader::GetKnobOffset() const
{
    const float span = static_cast<float>(m_trackEnd - m_trackStart);
    const float fraction = GetFraction();
    // A vertical track runs from top (maximum) to bottom. With span 200 and fraction 0.25 the
    // offset is 150 on a vertical fader and 50 on a horizontal one, before TruncatePixels.
    return TruncatePixels(IsVertical() ? (1.0f - fraction) * span : fraction * span);
}

void CSoftFader::Layout()
{
    const int32_t width = GetWidth();
    const int32_t height = GetHeight();
    const int32_t thickness = IsVertical() ? width : height;
    CGlyphManager& glyphs = GetGlyphManager();

    // The segment across the track: 20 pixels narrower than the fader is
    // thick, as high as the glyph, turned for a horizontal fader.
    const CKelmarImage glyph = LoadSegment();
    // At the default thickness of 55 the segment is 35 pixels across.
    m_segmentImage = CKelmarImage(static_cast<uint32_t>(std::max(thickness - 20, 0)), glyph.GetHeight());
    m_segmentImage.ScaleFrom(glyph, true);
    m_segmentImage.Fill(m_valueColour, true);
    if (!IsVertical())
    {
        m_segmentImage.RotateDegrees(90);
    }

    glyphs.GetOnOffFrame(m_frameImage, width, height, false, false);
    m_frameImage.Fill(m_foregroundColour, true);

    // The order matters. BuildGraph subtracts m_captionBand from the length, so the band must be
    // set first. The track ends are centred on the graph's size, so they come after BuildGraph,
    // and PlaceKnob reads them last.
    m_captionBand = CaptionBand();
    BuildGraph();

    // Both knob pictures are squares one thickness on a side; the second is the pressed form.
    glyphs.GetOnOffFrame(m_knobImage, thickness, thickness, false, false);
    m_knobImage.Fill(m_foregroundColour, true);
    glyphs.GetOnOffFrame(m_pressedKnobImage, thickness, thickness, false, true);
    m_pressedKnobImage.Fill(m_foregroundColour, true);

    if (IsVertical())
    {
        // Centred in the part above the caption band. With height 300, no band and a graph 240
        // long, the track runs from 30 to 270.
        m_trackStart = (height - m_captionBand) / 2 - m_graphImage.GetHeight() / 2;
        m_trackEnd = m_trackStart + m_graphImage.GetHeight();
    }
    else
    {
        m_trackStart = width / 2 - m_graphImage.GetWidth() / 2;
        m_trackEnd = m_trackStart + m_graphImage.GetWidth();
    }
    PlaceKnob();
}

int32_t CSoftFader::CaptionBand() const
{
    if (!IsVertical() || m_text.empty())
    {
        return 0;
    }
    int width = 0;
    int height = 0;
    GetTextSize(m_text, width, height);
    // Two pixels are added to the text height; a zero height gives no band.
    return height > 0 ? height + 2 : 0;
}

void CSoftFader::BuildGraph()
{
    ++m_graphBuilds;
    const int32_t width = GetWidth();
    const int32_t height = GetHeight();
    const int32_t thickness = IsVertical() ? width : height;
    const int32_t length = IsVertical() ? height - m_captionBand : width;
    // One segment's length along the track plus a one-pixel gap.
    const int32_t segmentSize = (IsVertical() ? m_segmentImage.GetHeight() : m_segmentImage.GetWidth()) + 1;
    // One thickness of length is held back. The graph is centred in the track, so at least half a
    // knob (which is one thickness long) fits beyond each end. For example, length 300, thickness
    // 55 and a 10-pixel segmentSize give room 245, graphLength 240 and 24 segments.
    const int32_t room = length - thickness;
    const int32_t graphLength = room - room % segmentSize;
    // Too little room leaves an empty picture. The track span then becomes 0: the knob sits at the
    // start and presses give the end values.
    if (graphLength <= 0)
    {
        m_graphImage = CKelmarImage();
        return;
    }
    const int32_t count = graphLength / segmentSize;
    const uint32_t across = static_cast<uint32_t>(std::max(thickness - 20, 1));
    if (IsVertical())
    {
        m_graphImage = CKelmarImage(across, static_cast<uint32_t>(graphLength));
    }
    else
    {
        m_graphImage = CKelmarImage(static_cast<uint32_t>(graphLength), across);
    }
    m_graphImage.Fill(CRgba(0u));

    const CKelmarImage faint = Dimmed(m_segmentImage, 0.1f);
    const CKelmarImage dark = Dimmed(m_segmentImage, 0.3f);
    const CKelmarImage half = Dimmed(m_segmentImage, 0.6f);
    const bool bipolar =
        std::fabs(m_defaultValue - (m_maximum - m_minimum) / 2.0f) < 0.01f || m_minimum < 0.0f;
    const float low = GetLowestValue();
    const float high = GetHighestValue();

    for (int32_t i = 0; i < count; ++i)
    {
        // The range value at the segment's lower edge; in range 0..1 with 24 segments, segment 12
        // stands for 0.5.
        const float p =
            m_minimum + (m_maximum - m_minimum) * static_cast<float>(i) / static_cast<float>(count);
        const CKelmarImage* segment = &dark;
        if (!IsVertical())
        {
            // A horizontal graph lights from the left and ignores the bipolar case. Segments below
            // the lowest value are full, those up to and including the highest are half, and the
            // rest are dark.
            if (m_enabled && p < low)
            {
                segment = &m_segmentImage;
            }
            else if (m_enabled && p <= high)
            {
                segment = &half;
            }
            m_graphImage.Paste(CPoint(segmentSize * i, 0), *segment);
            continue;
        }
        // A disabled vertical graph is all faint; a disabled horizontal one is all dark.
        if (!m_enabled)
        {
            segment = &faint;
        }
        else if (!bipolar || p > m_defaultValue)
        {
            // Fills from the bottom: full below the lowest value, half from the lowest up to (not
            // including) the highest.
            if (p < low)
            {
                segment = &m_segmentImage;
            }
            else if (p < high)
            {
                segment = &half;
            }
        }
        else
        {
            // At or below the default of a bipolar range, segments light downward from the
            // default. In range -1..1 with values {-0.5} and default 0, segments with p from 0
            // down to -0.4 are full and those below are dark.
            if (p > high || (p == low && p == m_minimum))
            {
                segment = &m_segmentImage;
            }
            else if (p > low)
            {
                segment = &half;
            }
        }
        // Segment 0 is pasted at the bottom, so the values grow upward.
        m_graphImage.Paste(CPoint(0, graphLength - segmentSize * (i + 1)), *segment);
    }
}

void CSoftFader::PlaceKnob()
{
    // The knob is a square one thickness on a side, centred on the value's place. On a 55-wide
    // vertical fader at offset 100 it spans y 73 to 128.
    const int32_t offset = m_trackStart + GetKnobOffset();
    if (IsVertical())
    {
        const int32_t width = GetWidth();
        const int32_t y = offset - width / 2;
        m_knobRect = CRect(0, y, width, y + width);
    }
    else
    {
        const int32_t height = GetHeight();
        const int32_t x = offset - height / 2;
        m_knobRect = CRect(x, 0, x + height, height);
    }
}

void CSoftFader::SetValueFromPoint(const CPoint& point)
{
    const int32_t span = m_trackEnd - m_trackStart;
    // The graph's end segments read as the range's ends: from the middle
    // of the first (or last) drawn bar outwards a press gives the end value.
    // Pure pixel arithmetic put the bar's second row one pixel short of
    // full (254 of 255 on the channel) although the press was on the top
    // bar, and the bottom bar never reached the minimum at all.
    const int32_t segmentSize = (IsVertical() ? m_segmentImage.GetHeight() : m_segmentImage.GetWidth()) + 1;
    // A bar is segmentSize - 1 rows with one empty row after it; margin
    // rows of the first bar past its first row, and as many of the last
    // bar before its last row, plus the empty row, count as the ends.
    const bool bars = span > 2 * segmentSize;
    // With segmentSize 10 the margin is 4 and nearEnd is 6: a vertical press within 4 pixels below
    // the start gives the maximum, and one within 6 of the end gives the minimum.
    const int32_t margin = bars ? (segmentSize - 2) / 2 : 0;
    const int32_t nearEnd = bars ? margin + 2 : 0;
    float fraction;
    if (IsVertical())
    {
        if (point.y <= m_trackStart + margin)
        {
            fraction = 1.0f;
        }
        else if (point.y >= m_trackEnd - nearEnd || span <= 0)
        {
            fraction = 0.0f;
        }
        else
        {
            fraction = 1.0f - static_cast<float>(point.y - m_trackStart) / static_cast<float>(span);
        }
    }
    else
    {
        if (point.x <= m_trackStart + margin)
        {
            fraction = 0.0f;
        }
        else if (point.x >= m_trackEnd - nearEnd || span <= 0)
        {
            fraction = 1.0f;
        }
        else
        {
            fraction = static_cast<float>(point.x - m_trackStart) / static_cast<float>(span);
        }
    }
    // Replaces any multi-valued list with one value. The fraction is already within 0..1, so no
    // clamp is applied. Neither a repaint nor a callback happens here; the mouse handlers do both.
    m_values.assign(1, m_minimum + fraction * (m_maximum - m_minimum));
    BuildGraph();
    PlaceKnob();
}

void CSoftFader::CallValue()
{
    if (m_valueContext && m_valueFunction)
    {
        m_valueFunction(m_valueContext, this);
    }
}

void CSoftFader::Repaint()
{
    // With highlighting off, press and drag changes show only once the release invalidates.
    if (m_highlightOnPress)
    {
        Invalidate();
    }
}

void CSoftFader::Draw()
{
    const int32_t width = GetWidth();
    const int32_t height = GetHeight();
    Clear(m_backgroundColour);
    DrawImage(CPoint(0, 0), m_frameImage);
    if (IsVertical())
    {
        DrawImage(CPoint(width / 2 - m_graphImage.GetWidth() / 2, m_trackStart), m_graphImage);
    }
    else
    {
        DrawImage(CPoint(m_trackStart, height / 2 - m_graphImage.GetHeight() / 2), m_graphImage);
    }
    if (!m_text.empty())
    {
        if (IsVertical())
        {
            // In its own band, below the lowest the knob reaches.
            const int32_t below = m_captionBand > 0 ? height - m_captionBand : m_trackEnd;
            DrawText(m_text, CPoint(width / 2, below + (height - below) / 2 - 1), 2, 2, true);
        }
        else
        {
            DrawText(m_text, CPoint(m_trackStart, height / 2 - m_graphImage.GetHeight() / 2), 2, 2,
                     m_orientation != 0);
        }
    }
    if (!m_enabled)
    {
        return;
    }
    // Both knob pictures come from the same Layout size, so either one centres on the pressed
    // knob's dimensions.
    const CKelmarImage& knob = m_drag.IsDragging() ? m_pressedKnobImage : m_knobImage;
    const int32_t offset = m_trackStart + GetKnobOffset();
    if (IsVertical())
    {
        // The shown number is centred above the track's start.
        DrawText(GetShownNumber(), CPoint(width / 2, m_trackStart / 2 + 3), 2, 2, true);
        DrawImage(CPoint(0, offset - m_pressedKnobImage.GetHeight() / 2), knob);
    }
    else
    {
        DrawImage(CPoint(offset - m_pressedKnobImage.GetWidth() / 2, 0), knob);
    }
}

void CSoftFader::OnMouseDown(const CPoint& point, int button, bool& consumed)
{
    // The event is consumed even when the fader is disabled.
    consumed = true;
    if (!m_enabled)
    {
        return;
    }
    // A left press with Shift or Ctrl only runs the modifier callback and leaves the value as it
    // is.
    if (button == 0 && (IsShiftDown() || IsCtrlDown()))
    {
        if (m_modifierContext && m_modifierFunction)
        {
            m_modifierFunction(m_modifierContext, this);
        }
        return;
    }
    if (button == 0)
    {
        if (!m_drag.Press(point, m_knobRect))
        {
            SetValueFromPoint(point);
        }
        // The callback runs on every left press, even one that only grabs the knob without
        // changing the value.
        Repaint();
        CallValue();
    }
    else if (button == 1)
    {
        // SetValue clamps the default into the range.
        SetValue(m_defaultValue);
        CallValue();
    }
}

void CSoftFader::OnMouseMove(const CPoint& point)
{
    CPoint target;
    if (m_drag.Move(point, m_knobRect, target))
    {
        SetValueFromPoint(target);
        Repaint();
        CallValue();
    }
}

void CSoftFader::OnMouseUp(const CPoint& point, bool& consumed)
{
    m_drag.Release();
    Invalidate();
    consumed = true;
}

void CSoftFader::OnMouseWheel(const CPoint& point, int step, bool& consumed)
{
    if (!m_enabled)
    {
        return;
    }
    // Each wheel step moves by a hundredth of the range, or a three-thousandth with Shift or Ctrl;
    // in range 0..1, step 2 adds 0.02. On a disabled fader the event is not marked consumed.
    const float divisor = (IsShiftDown() || IsCtrlDown()) ? 3000.0f : 100.0f;
    const float size = (m_maximum - m_minimum) / divisor;
    SetValue(GetHighestValue() + size * static_cast<float>(step));
    CallValue();
    consumed = true;
}
