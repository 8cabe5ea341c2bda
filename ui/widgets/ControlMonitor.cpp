/*
 * Paints one monitor cell from a CMonitorChannel record. SetChannel takes a record only if it
 * differs from the current one. It then blends the foreground between dark and bright green by the
 * record's highlight and repaints. Draw fills the cell green, lays a background-coloured panel
 * below an 18-pixel strip, and writes the channel number in the strip and the level in the panel.
 * A wheel step with Ctrl held goes to the callback.
 */
#include "ui/widgets/ControlMonitor.h"

#include <cstdio>

const CRgba CControlMonitor::kDarkGreen(0, 144, 0, 255);
const CRgba CControlMonitor::kBrightGreen(0, 255, 0, 255);

CControlMonitor::CControlMonitor(CArea* parent) : CArea(parent, 100, 40)
{
    SetName("CControlMonitor");
    m_channel.Clear();
    SetForegroundColour(kDarkGreen);
}

void CControlMonitor::SetChannel(const CMonitorChannel& channel)
{
    if (!channel.Differs(m_channel))
    {
        return;
    }
    m_channel = channel;
    CRgba colour;
    // Example: highlight 0 gives dark green, 255 gives bright green, and 128 gives about halfway
    // between them.
    colour.Blend(kDarkGreen, kBrightGreen, static_cast<float>(channel.highlight) / 255.0f);
    SetForegroundColour(colour);
    Invalidate();
}

void CControlMonitor::SetCallback(void* context, Callback function)
{
    m_context = context;
    m_function = function;
}

void CControlMonitor::Draw()
{
    const int32_t width = GetWidth();
    const int32_t height = GetHeight();
    if (width <= 50 || height <= 30)
    {
        return;
    }
    FillRect(GetLocalRect(), m_foregroundColour);
    CRect inner = GetLocalRect();
    inner.Shrink(2);
    // After shrinking by 2, the panel starts at y 18 and loses 16 pixels of height, leaving the
    // top strip green for the number.
    inner.Set(inner.GetX(), 18, inner.GetWidth(), inner.GetHeight() - 16);
    FillRect(inner, m_backgroundColour);

    char text[16];
    // Draw sets the text colour and font size itself for each number: background colour on the
    // strip, foreground colour on the panel.
    m_textColour = m_backgroundColour;
    SetFontSize(12);
    // The channel index is zero-based and shown plus one, so channel 0 prints "001". %03u pads to
    // three digits, and larger numbers print longer.
    std::snprintf(text, sizeof(text), "%03u", static_cast<unsigned>(m_channel.channel + 1));
    DrawText(text, CPoint(width / 2, 9), 2, 2, true);

    m_textColour = m_foregroundColour;
    SetFontSize(17);
    std::snprintf(text, sizeof(text), "%03u", static_cast<unsigned>(m_channel.level));
    DrawText(text, inner.Centre(), 2, 2, true);
}

void CControlMonitor::OnMouseWheel(const CPoint& point, int step, bool& consumed)
{
    // Without Ctrl, consumed stays as it was, so the step can pass on.
    if (!m_enabled || !IsCtrlDown())
    {
        return;
    }
    consumed = true;
    // The callback needs both a context and a function.
    if (m_context && m_function)
    {
        m_function(m_context, m_channel.channel, step);
    }
}
