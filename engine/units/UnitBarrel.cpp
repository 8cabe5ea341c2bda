/*
 * Holds the barrel's signed rotation speed and writes it to the fixture through the wheel's range
 * for idle, clockwise or counter-clockwise rotation.
 */
#include "engine/units/UnitBarrel.h"

#include "engine/patch/FixtureSub.h"
#include "engine/personality/PersWheel.h"
#include "engine/units/UnitLevels.h"

CUnitBarrel::CUnitBarrel(CFixtureSub* sub) : CUnit(sub) {}

void CUnitBarrel::SetWheel(CPersWheel* wheel)
{
    m_wheel = wheel;
    Output();
}

void CUnitBarrel::GetValue(UnitType type, CValue& value)
{
    if (type == utBarrel)
    {
        value = m_speed;
    }
}

void CUnitBarrel::SetValue(UnitType type, const CValue& value)
{
    if (type != utBarrel)
    {
        return;
    }
    const float speed = ClampSignedLevel(value.GetFloat());
    // An unchanged speed neither writes output nor notifies.
    if (speed == m_speed)
    {
        return;
    }
    m_speed = speed;
    Output();
    if (m_sub)
    {
        m_sub->Notify(500 + utBarrel);
    }
}

void CUnitBarrel::Output()
{
    if (!m_wheel || !m_sub)
    {
        return;
    }
    // The sign of the speed picks the wheel function: 0 is idle, positive is clockwise and
    // negative is counter-clockwise; the speed itself is then written within that range.
    const ChannelFunction function = m_speed == 0.0f ? cfIdle : (m_speed > 0.0f ? cfRotateCw : cfRotateCcw);
    m_sub->WriteFunctionValue(m_wheel->FindRange(function, 0), m_speed);
}
