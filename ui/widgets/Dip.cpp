/*
 * One lever of a DIP switch. Draw paints the knob as a white rect filling the upper or lower half
 * of the inset area. SetOn changes the state silently, while a touch sets the state from the half
 * it hits and calls back only on a change.
 */
#include "ui/widgets/Dip.h"

namespace
{
const CRgba kKnob(255, 255, 255, 255);
} // namespace

CDip::CDip(CArea* parent) : CArea(parent)
{
    SetName("CDip");
    SetWidth(30);
    SetHeight(70);
}

void CDip::SetOn(bool on)
{
    if (on != m_on)
    {
        m_on = on;
        Invalidate();
    }
}

void CDip::SetCallback(void* context, Callback function)
{
    m_context = context;
    m_function = function;
}

void CDip::Draw()
{
    CArea::Draw();
    CRect knob = GetLocalRect();
    knob.Shrink(2);
    // After the 2-pixel inset, one more pixel is taken off the left side.
    knob.Set(knob.GetX() + 1, knob.GetY(), knob.GetWidth() - 1, knob.GetHeight());
    const int32_t half = knob.GetHeight() / 2;
    if (m_on)
    {
        knob.Set(knob.GetX(), knob.GetY(), knob.GetWidth(), half);
    }
    else
    {
        knob.Set(knob.GetX(), knob.GetY() + half, knob.GetWidth(), half);
    }
    FillRect(knob, kKnob);
}

void CDip::OnMouseDown(const CPoint& point, int, bool& consumed)
{
    consumed = true;
    // Example: for height 70, a touch with y below 35 turns the lever on.
    const bool on = point.y < GetHeight() / 2;
    if (on == m_on)
    {
        // A touch on the half already set changes nothing but is still consumed.
        return;
    }
    m_on = on;
    Invalidate();
    if (m_function)
    {
        m_function(m_context, this);
    }
}
