/*
 * A fader drawn as a meter: BuildMeter renders bars of m_colour into m_meterImage whenever the
 * value, range, colour or size changes, and Draw clears the area, draws frame lines and quarter
 * tick marks, and blits that image only while enabled. Orientation 1 lays bars out as columns in a
 * horizontal strip; any other orientation stacks rows vertically and also shows the value text.
 * The setters compare before and after so unchanged values cost no rebuild. Pointer presses turn a
 * position into a value through SetValueFromPoint, and presses and steps report through CallBack
 * afterwards.
 */
#include "ui/programmer/ViewFader.h"

#include <algorithm>
#include <cmath>

namespace
{
const CRgba kMeter(208, 208, 208, 255);
const float kTicks[] = {0.25f, 0.5f, 0.75f};

CRect MakeLocalRect(int32_t x, int32_t y, int32_t width, int32_t height)
{
    CRect rect;
    rect.Set(x, y, width, height);
    return rect;
}
} // namespace

CViewFader::CViewFader(CArea* parent, int32_t orientation)
    : CAreaFader(parent, CAreaFader::kLastStyle + 1), m_orientation(orientation), m_colour(kMeter)
{
}

void CViewFader::SetValue(float value)
{
    // Compared after the base setter runs, so any value the base stores unchanged causes no
    // rebuild or repaint.
    const float before = GetValue();
    CAreaFader::SetValue(value);
    if (GetValue() != before)
    {
        BuildMeter();
        Invalidate();
    }
}

void CViewFader::SetMinimum(float minimum)
{
    if (minimum == GetMinimum())
    {
        return;
    }
    CAreaFader::SetMinimum(minimum);
    BuildMeter();
    Invalidate();
}

void CViewFader::SetMaximum(float maximum)
{
    if (maximum == GetMaximum())
    {
        return;
    }
    CAreaFader::SetMaximum(maximum);
    BuildMeter();
    Invalidate();
}

void CViewFader::SetValueFromPoint(const CPoint& point)
{
    float f = 0.0f;
    if (m_orientation == 0)
    {
        // Vertical: the top gives f = 0 and so the maximum. Example, height 100, y 25: f = 0.25,
        // value = minimum + 0.75 × range. An orientation other than 0 or 1 keeps f = 0.
        f = GetHeight() > 0 ? static_cast<float>(point.y) / static_cast<float>(GetHeight()) : 0.0f;
    }
    else if (m_orientation == 1)
    {
        // Horizontal: measured from the right edge, so the right end gives the maximum and the
        // left end the minimum.
        f = GetWidth() > 0 ? static_cast<float>(GetWidth() - point.x) / static_cast<float>(GetWidth()) : 0.0f;
    }
    f = std::min(std::max(f, 0.0f), 1.0f);
    // Calls the base setter directly, so no Invalidate happens here; OnMouseDown repaints after
    // this call.
    CAreaFader::SetValue(GetMinimum() + (1.0f - f) * (GetMaximum() - GetMinimum()));
    BuildMeter();
}

void CViewFader::StepUp()
{
    // CallBack runs even when the step leaves the value where it was.
    SetValue(GetValue() + kStep);
    CallBack();
}

void CViewFader::StepDown()
{
    SetValue(GetValue() - kStep);
    CallBack();
}

void CViewFader::SetColour(const CRgba& colour)
{
    m_colour = colour;
    BuildMeter();
    Invalidate();
}

void CViewFader::Layout()
{
    BuildMeter();
}

void CViewFader::BuildMeter()
{
    const int32_t width = GetWidth();
    const int32_t height = GetHeight();
    const float value = GetValue();
    if (m_orientation == 1)
    {
        // The horizontal image is 10 pixels shorter than the area and is drawn at y 5, clear of
        // the frame lines and ticks.
        const int32_t h = std::max(height - 10, 0);
        m_meterImage = CKelmarImage(static_cast<uint32_t>(std::max(width, 0)), static_cast<uint32_t>(h));
        m_meterImage.Fill(GetBackgroundColour());
        // Columns grow from the left (the minimum), as SetValueFromPoint
        // reads the pointer.
        if (GetMinimum() != 0.0f)
        {
            // Centred range: a two-pixel centre column at width / 2, then up to n bars on each
            // side, right for positive values and left for negative. Example, width 62: n = 30 / 3
            // = 10.
            m_meterImage.FillRect(m_colour, MakeLocalRect(width / 2, 0, 2, h));
            const int32_t n = ((width - 2) / 2) / 3;
            for (int32_t i = 0; i < n; ++i)
            {
                const int32_t c = (width - 2) / 2 + 2 + 3 * i;
                // The raw value is compared with i / n, so a value of 0.5 fills half of one side's
                // bars.
                if (value > 0.0f && static_cast<float>(i) / n < value)
                {
                    m_meterImage.FillRect(m_colour, MakeLocalRect(c + 1, 0, 2, h));
                }
                const int32_t d = (width - 2) / 2 - 3 * i;
                if (value < 0.0f && d - 2 >= 0 && -static_cast<float>(i) / n > value)
                {
                    m_meterImage.FillRect(m_colour, MakeLocalRect(d - 2, 0, 2, h));
                }
            }
            return;
        }
        // Example, width 32: n = 10; value 0.35 fills i = 0..3 (0.3 < 0.35, 0.4 is not), columns
        // at x 1, 4, 7 and 10.
        const int32_t n = (width - 2) / 3;
        for (int32_t i = 0; i < n && value > 0.0f && static_cast<float>(i) / n < value; ++i)
        {
            m_meterImage.FillRect(m_colour, MakeLocalRect(3 * i + 1, 0, 2, h));
        }
        return;
    }
    // The vertical image is 10 pixels narrower and is drawn at x 5.
    const int32_t w = std::max(width - 10, 0);
    m_meterImage = CKelmarImage(static_cast<uint32_t>(w), static_cast<uint32_t>(std::max(height, 0)));
    m_meterImage.Fill(GetBackgroundColour());
    // A zero-size image keeps only its background fill.
    if (w == 0 || height <= 0)
    {
        return;
    }
    if (GetMinimum() != 0.0f)
    {
        // Centre row at height / 2; positive values stack rows upward from (height − 2) / 2 and
        // stop before leaving the image.
        m_meterImage.FillRect(m_colour, MakeLocalRect(0, height / 2, w, 2));
        const int32_t n = ((height - 2) / 2) / 3;
        if (value > 0.0f)
        {
            for (int32_t i = 0; i < n && static_cast<float>(i) / n < value; ++i)
            {
                const int32_t c = (height - 2) / 2 - 3 * i;
                if (c - 2 < 0)
                {
                    break;
                }
                m_meterImage.FillRect(m_colour, MakeLocalRect(0, c - 2, w, 2));
            }
        }
        else if (value < 0.0f)
        {
            // Starting at i = 1 and testing i − 1 draws the first row below the centre for any
            // negative value.
            for (int32_t i = 1; i <= n && -static_cast<float>(i - 1) / n > value; ++i)
            {
                const int32_t c = (height - 2) / 2 + 3 * i;
                m_meterImage.FillRect(m_colour, MakeLocalRect(0, c - 2, w, 2));
            }
        }
        return;
    }
    // Example, height 62: n = 20, rows at y 59, 56, …; value 0.5 fills i = 0..9, the bottom ten
    // rows.
    const int32_t n = (height - 2) / 3;
    if (value > 0.0f)
    {
        for (int32_t i = 0; i < n && static_cast<float>(i) / n < value; ++i)
        {
            m_meterImage.FillRect(m_colour, MakeLocalRect(0, height - 3 * i - 3, w, 2));
        }
    }
}

void CViewFader::Draw()
{
    const int32_t width = GetWidth();
    const int32_t height = GetHeight();
    const CRgba foreground = GetForegroundColour();
    Clear(GetBackgroundColour());
    if (m_orientation == 1)
    {
        for (int32_t y : {0, 1, height - 1, height - 2})
        {
            DrawLine(0, y, width - 1, y, foreground);
        }
        for (float f : kTicks)
        {
            // Two-pixel ticks at 25, 50 and 75 percent, at each long edge inside the frame.
            const int32_t x = static_cast<int32_t>(width * f);
            for (int32_t column : {x, x + 1})
            {
                DrawLine(column, 2, column, 3, foreground);
                DrawLine(column, height - 4, column, height - 3, foreground);
            }
        }
        if (IsEnabled())
        {
            DrawImage(CPoint(0, 5), m_meterImage);
        }
        return;
    }
    for (int32_t x : {0, 1, width - 1, width - 2})
    {
        DrawLine(x, 0, x, height - 1, foreground);
    }
    for (float f : kTicks)
    {
        const int32_t y = static_cast<int32_t>(height * f);
        for (int32_t row : {y, y + 1})
        {
            DrawLine(2, row, 3, row, foreground);
            DrawLine(width - 4, row, width - 3, row, foreground);
        }
    }
    if (IsEnabled())
    {
        DrawImage(CPoint(5, 0), m_meterImage);
    }
    // The value text sits in a box padded by 2 pixels each side and filled with the background so
    // the bars do not show through; the box is shaded while disabled.
    const std::string text = GetValueText();
    if (!text.empty())
    {
        int textWidth = 0;
        int textHeight = 0;
        GetTextSize(text, textWidth, textHeight);
        CRect box;
        box.Set(width / 2 - (textWidth + 4) / 2, height / 2 - (textHeight + 1) / 2, textWidth + 4,
                textHeight + 1);
        FillRect(box, GetBackgroundColour());
        DrawText(text, CPoint(width / 2, height / 2 + 1), 2, 2, true);
        if (!IsEnabled())
        {
            DrawShade(box, false);
        }
    }
}

void CViewFader::OnMouseDown(const CPoint& point, int button, bool& consumed)
{
    // Set before the enabled test, so presses on a disabled fader are swallowed too.
    consumed = true;
    if (!IsEnabled())
    {
        return;
    }
    if (button == 0)
    {
        // Held from the point itself: the value follows the pointer.
        GetDrag().Press(point, CRect(point.x, point.y, point.x, point.y));
        SetValueFromPoint(point);
        Invalidate();
        CallBack();
    }
    else if (button == 1)
    {
        // A right press goes through this class's SetValue, which rebuilds and repaints, then
        // reports.
        SetValue(GetDefaultValue());
        CallBack();
    }
}
