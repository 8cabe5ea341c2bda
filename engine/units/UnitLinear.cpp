/*
 * Holds one clamped level for a single unit type and writes it through the wheel's Control and
 * Control LSB ranges. SetLevel is the path that changes the level: it writes the level and then
 * notifies with 500 plus the type.
 */
#include "engine/units/UnitLinear.h"

#include "engine/personality/PersWheel.h"
#include "engine/units/UnitLevels.h"

CUnitLinear::CUnitLinear(CFixtureSub* sub, UnitType type) : CUnit(sub), m_notifyCode(500 + type), m_type(type)
{
}

void CUnitLinear::GetValue(UnitType, CValue& value)
{
    value = m_level;
}

void CUnitLinear::SetValue(UnitType, const CValue& value)
{
    SetLevel(value.GetFloat());
}

void CUnitLinear::SetLevel(float level)
{
    level = ClampUnitLevel(level);
    // An unchanged level skips both the write and the notify, e.g. 1.4 clamps to 1.0 and is
    // ignored when the level is already full.
    if (level == m_level)
    {
        return;
    }
    m_level = level;
    Output();
    if (m_sub)
    {
        m_sub->Notify(m_notifyCode);
    }
}

void CUnitLinear::Output()
{
    if (!m_sub || !m_wheel)
    {
        return;
    }
    WriteSplitLevel(m_sub, m_wheel->FindRange(cfControl, 0), m_wheel->FindRange(cfControlLsb, 0), m_level);
}

bool CUnitLinear::UsesOffset(int offset) const
{
    return m_wheel && m_wheel->UsesOffset(offset);
}

bool CUnitLinear::UsesAnyOffset(const std::set<int>& offsets) const
{
    return m_wheel && m_wheel->SharesOffsets(offsets);
}
