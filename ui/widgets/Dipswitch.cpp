/*
 * A row of CDip levers holding a value in m_value. Each lever calls back into OnLeverChanged with
 * the switch as context. It uses the lever's child index as a bit number, updates m_value and
 * tells the owner. SetValue pushes the low ten bits out to the levers through SetOn, which does
 * not call back. Layout right-aligns the levers at a pitch of width / 11, and Draw paints a blue
 * face with ON/OFF labels and the numbers 1 to 10.
 */
#include "ui/widgets/Dipswitch.h"

#include "ui/widgets/Dip.h"

#include <cstdio>

CDipswitch::CDipswitch(CArea* parent) : CArea(parent)
{
    SetName("CDipswitch");
    for (int i = 0; i < kLeverCount; ++i)
    {
        CDip* lever = new CDip(this);
        lever->SetCallback(this, &CDipswitch::OnLeverChanged);
        AddChild(lever);
    }
    SetWidth(400);
    SetHeight(100);
    SetFontSize(12);
    SetTextColour(CRgba(255, 255, 255, 255));
}

void CDipswitch::SetValue(uint32_t value)
{
    if (value == m_value)
    {
        return;
    }
    m_value = value;
    // Only bits 0 to 9 reach the levers, though m_value keeps the whole value. Example: 5 turns on
    // levers 0 and 2.
    const uint32_t bits = value & 1023u;
    for (int i = 0; i < GetChildCount(); ++i)
    {
        if (CDip* lever = GetLever(i))
        {
            // SetOn does not call back, so pushing the value does not re-enter OnLeverChanged.
            lever->SetOn(((bits >> i) & 1u) != 0);
        }
    }
}

void CDipswitch::SetCallback(void* context, Callback function)
{
    m_context = context;
    m_function = function;
}

CDip* CDipswitch::GetLever(int index) const
{
    return dynamic_cast<CDip*>(GetChild(index));
}

void CDipswitch::OnLeverChanged(void* context, CDip* lever)
{
    CDipswitch* dipswitch = static_cast<CDipswitch*>(context);
    const int index = lever->GetIndex();
    if (index < 0 || index >= kLeverCount)
    {
        return;
    }
    const uint32_t bit = 1u << index;
    // The mask drops any bits above 9 that SetValue stored. Example: m_value 0x405 with lever 1
    // turned on becomes 5 | 2 = 7.
    uint32_t value = dipswitch->m_value & 1023u;
    value = lever->IsOn() ? (value | bit) : (value & ~bit);
    dipswitch->m_value = value;
    if (dipswitch->m_function)
    {
        dipswitch->m_function(dipswitch->m_context, dipswitch);
    }
}

void CDipswitch::Layout()
{
    const int32_t width = GetWidth();
    const int32_t height = GetHeight();
    const int32_t count = GetChildCount();
    // Example: 400 x 100 gives pitch 36 and lever height 75. Lever i starts at 400 - (count - i) *
    // 36, so the last lever starts at 364.
    const int32_t pitch = width / 11;
    const int32_t leverHeight = static_cast<int32_t>(height * 0.75);
    for (int32_t i = 0; i < count; ++i)
    {
        CRect place;
        place.Set(width - (count - i) * pitch, height - leverHeight, pitch - 2, leverHeight - 2);
        GetChild(i)->SetRect(place);
    }
}

void CDipswitch::Draw()
{
    const int32_t width = GetWidth();
    const int32_t height = GetHeight();
    Clear(CRgba(0, 0, 255, 255));
    // ON sits a quarter and OFF three quarters of the way down the space below a 25-pixel top
    // band. For height 100 that is y 43 and y 81.
    DrawText("ON", CPoint(20, static_cast<int32_t>((height - 25) * 0.25) + 25), 2, 2, true);
    DrawText("OFF", CPoint(20, static_cast<int32_t>((height - 25) * 0.75) + 25), 2, 2, true);
    // Example: width 400 gives step 36, so number 1 is centred at 42 + 18 = 60 and each later
    // number sits 36 further right.
    const int32_t step = (width - 40) / 10;
    for (int k = 1; k <= 10; ++k)
    {
        char number[8];
        std::snprintf(number, sizeof(number), "%i", k);
        DrawText(number, CPoint(42 + step / 2 + (k - 1) * step, 12), 2, 2, true);
    }
}
