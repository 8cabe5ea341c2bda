/*
 * Keeps one on/off state. A set that changes the state writes output, then notifies the sub with
 * 500 plus the unit type. A set that repeats the current state does nothing.
 */
#include "engine/units/UnitBool.h"

#include "engine/patch/FixtureSub.h"

CUnitBool::CUnitBool(CFixtureSub* sub, UnitType type) : CUnit(sub), m_type(type) {}

void CUnitBool::GetValue(UnitType, CValue& value)
{
    value = m_state;
}

void CUnitBool::SetValue(UnitType, const CValue& value)
{
    SetState(value.GetBool());
}

void CUnitBool::SetState(bool on)
{
    if (on == m_state)
    {
        return;
    }
    m_state = on;
    Output();
    if (m_sub)
    {
        m_sub->Notify(500 + m_type);
    }
}
