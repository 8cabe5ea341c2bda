#include "ui/widgets/ViewButton.h"

#include "ui/graphics/GlyphManager.h"
#include "ui/widgets/Label.h"

#include <algorithm>
#include <cmath>

namespace
{
// Below this contrast between a caption and its face the operator no longer
// reads the caption (the least asked of large text and controls).
const double kReadableContrast = 3.0;

CRgba SixtyPercent(const CRgba& colour)
{
    CRgba scaled;
    scaled.Scaled(colour, 0.6f);
    return scaled;
}

// The light a colour gives off, 0 for black to 1 for white, as the eye
// weighs red, green and blue.
double Luminance(const CRgba& colour)
{
    const auto linear = [](uint8_t channel)
    {
        const double value = channel / 255.0;
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.GetRed()) + 0.7152 * linear(colour.GetGreen()) +
           0.0722 * linear(colour.GetBlue());
}

// 1 for two equal colours up to 21 for black on white.
double Contrast(const CRgba& a, const CRgba& b)
{
    const double first = Luminance(a);
    const double second = Luminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

// The caption's colour on the face: the one the look asks for, unless the
// two melt together (a dark caption on the dimmed red of a marked, latched
// button); then the button's own text colour, when that reads better.
CRgba ReadableOn(const CRgba& face, const CRgba& wanted, const CRgba& textColour)
{
    const double wantedContrast = Contrast(face, wanted);
    if (wantedContrast < kReadableContrast && Contrast(face, textColour) > wantedContrast)
    {
        return textColour;
    }
    return wanted;
}
} // namespace

CViewButton::CViewButton(CArea* parent, int32_t mode) : CAreaButton(parent, 1, 1, mode)
{
    Build();
}

CViewButton::CViewButton(CArea* parent, int32_t mode, const CRgba& foreground)
    : CAreaButton(parent, 1, 1, mode)
{
    m_foregroundColour = foreground;
    Build();
}

void CViewButton::Build()
{
    SetName("CViewButton");
    m_releaseSound.clear();
    m_pressSound = "positive";
    m_disabledSound = "negative";
    m_label->SetMultiline(true);
    UpdateLook();
    SetWidth(kWidth);
    SetHeight(kHeight);
    // The frames are built by the layout, also when the skin face happened
    // to have this size already.
    Relayout();
}

void CViewButton::TintIcon()
{
    m_icon.Fill(SixtyPercent(m_foregroundColour), true);
}

void CViewButton::SetTintIcon(bool tint)
{
    m_tintIcon = tint;
    if (m_tintIcon)
    {
        TintIcon();
    }
}

void CViewButton::SetForegroundColour(const CRgba& colour)
{
    if (colour == m_foregroundColour)
    {
        return;
    }
    m_foregroundColour = colour;
    Relayout();
    if (m_tintIcon)
    {
        TintIcon();
    }
    UpdateLook();
}

void CViewButton::SetBackgroundColour(const CRgba& colour)
{
    if (colour == m_backgroundColour)
    {
        return;
    }
    m_backgroundColour = colour;
    UpdateLook();
}

void CViewButton::SetIcon(const CKelmarImage& icon)
{
    if (icon == m_icon)
    {
        return;
    }
    CAreaButton::SetIcon(icon);
    if (m_tintIcon)
    {
        TintIcon();
    }
    Relayout();
}

void CViewButton::UpdateLook()
{
    const CRgba background = m_backgroundColour;
    const CRgba foreground = m_foregroundColour;
    const CRgba dimmed = SixtyPercent(foreground);
    if (!m_on)
    {
        m_label->SetBackgroundColour(background);
        m_label->SetForegroundColour(m_pressed ? foreground : dimmed);
        m_label->SetTextColour(ReadableOn(background, foreground, m_textColour));
    }
    else
    {
        const CRgba face = m_pressed ? foreground : dimmed;
        m_label->SetBackgroundColour(face);
        m_label->SetForegroundColour(background);
        m_label->SetTextColour(ReadableOn(face, background, m_textColour));
    }
}

void CViewButton::Layout()
{
    CRect rect = GetContentRect();
    rect.Shrink(3);
    if (m_iconVisible)
    {
        const int32_t height = static_cast<int32_t>(rect.GetHeight() * 0.3);
        rect.Set(rect.GetX(), rect.Bottom() - height, rect.GetWidth(), height);
    }
    m_label->SetRect(rect);
    const int32_t width = GetWidth();
    const int32_t height = GetHeight();
    CGlyphManager& glyphs = GetGlyphManager();
    glyphs.GetOnOffFrame(m_frameOffUp, width, height, false, false);
    glyphs.GetOnOffFrame(m_frameOffDown, width, height, false, true);
    glyphs.GetOnOffFrame(m_frameOnUp, width, height, true, false);
    glyphs.GetOnOffFrame(m_frameOnDown, width, height, true, true);
    m_frameOffUp.Fill(m_foregroundColour, true);
    m_frameOffDown.Fill(m_foregroundColour, true);
    m_frameOnUp.Fill(m_foregroundColour, true);
    m_frameOnDown.Fill(m_foregroundColour, true);
}

void CViewButton::Draw()
{
    Clear(m_backgroundColour);
    const CKelmarImage& frame =
        m_on ? (m_pressed ? m_frameOnDown : m_frameOnUp) : (m_pressed ? m_frameOffDown : m_frameOffUp);
    DrawImageAtOrigin(frame);
    if (!m_iconVisible || m_icon.IsEmpty())
    {
        return;
    }
    const int32_t width = GetWidth();
    const int32_t height = GetHeight();
    CRect room = GetLocalRect();
    room.Shrink(8);
    if (m_textVisible)
    {
        room.SetHeight(static_cast<int32_t>(room.GetHeight() * 0.6));
    }
    room.FitAspect(static_cast<float>(m_icon.GetHeight()) / static_cast<float>(m_icon.GetWidth()), true);
    CKelmarImage scaled(room);
    scaled.ScaleFrom(m_icon, true);
    const int32_t x = width / 2 - scaled.GetWidth() / 2;
    const int32_t y = m_textVisible ? static_cast<int32_t>(height * 0.8 * 0.5) - scaled.GetHeight() / 2
                                    : height / 2 - scaled.GetHeight() / 2;
    DrawImage(CPoint(x, y), scaled);
}
