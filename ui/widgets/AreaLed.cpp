/*
 * Loads both lamp pictures from the skin once at construction and draws one of them according to
 * the state, which starts dark.
 */
#include "ui/widgets/AreaLed.h"

#include "ui/graphics/SkinManager.h"

CAreaLed::CAreaLed(CArea* parent) : CArea(parent)
{
    SetName("CAreaLed");
    GetSkinManager().GetImage(m_litImage, "led_on", 32);
    GetSkinManager().GetImage(m_darkImage, "led_off", 32);
    SetWidth(m_litImage.GetWidth());
    SetHeight(m_litImage.GetHeight());
}

void CAreaLed::SetOn(bool on)
{
    const int32_t state = on ? 0 : 1;
    if (state != m_state)
    {
        m_state = state;
        Invalidate();
    }
}

void CAreaLed::Draw()
{
    // Only state 0 draws the lit picture; any other value draws the dark one.
    DrawImageAtOrigin(m_state == 0 ? m_litImage : m_darkImage);
}
