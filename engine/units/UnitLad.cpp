/*
 * Writes the lower bound of the wheel's first On range when on, else of its first segment.
 */
#include "engine/units/UnitLad.h"

#include "engine/personality/PersWheel.h"
#include "engine/units/UnitLevels.h"

CUnitLad::CUnitLad(CFixtureSub* sub) : CUnitBool(sub, utLad) {}

void CUnitLad::SetWheel(CPersWheel* wheel)
{
    m_wheel = wheel;
    Output();
}

void CUnitLad::Output()
{
    if (!m_wheel)
    {
        return;
    }
    WriteRangeFrom(m_sub, m_state ? m_wheel->FindRange(cfOn, 0) : m_wheel->GetSegment(0));
}
