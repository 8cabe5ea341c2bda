/*
 * Draws a beat lamp from a lit or an unlit skin picture; both are scaled to the current size on
 * the first draw after a layout and reused until the next layout.
 */
#include "ui/main/Dot.h"

#include "ui/widgets/SkinPictures.h"

CDot::CDot(CArea* parent) : CArea(parent, 10, 10)
{
    SetName("CDot");
}

void CDot::SetOn(bool on)
{
    if (on == m_on)
    {
        return;
    }
    m_on = on;
    Invalidate();
}

void CDot::Layout()
{
    m_built = false;
}

void CDot::Draw()
{
    if (!m_built)
    {
        m_onImage = SkinPictures::ScaledTo(SkinPictures::Load("beat_led_on"), GetWidth(), GetHeight());
        m_offImage = SkinPictures::ScaledTo(SkinPictures::Load("beat_led_off"), GetWidth(), GetHeight());
        m_built = true;
    }
    DrawImage(CPoint(0, 0), m_on ? m_onImage : m_offImage);
}

void CDot::OnMouseMove(const CPoint& point)
{
    PassMouseMoveToParent(point);
}
