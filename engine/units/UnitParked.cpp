/*
 * Writes the first On and first Control range of each added wheel at function value 0. AddWheel
 * rewrites every wheel added so far, not only the new one.
 */
#include "engine/units/UnitParked.h"

#include "engine/patch/FixtureSub.h"
#include "engine/personality/PersWheel.h"

CUnitParked::CUnitParked(CFixtureSub* sub) : CUnit(sub) {}

void CUnitParked::AddWheel(CFixtureSub*, CPersWheel* wheel)
{
    if (!wheel)
    {
        return;
    }
    m_wheels.push_back(wheel);
    Output();
}

void CUnitParked::Output()
{
    if (!m_sub)
    {
        return;
    }
    for (const CPersWheel* wheel : m_wheels)
    {
        if (wheel->CountRanges(cfOn) > 0)
        {
            // Each range is checked by count first, so a wheel lacking one of them writes only the
            // other.
            m_sub->WriteFunctionValue(wheel->FindRange(cfOn, 0), 0.0f);
        }
        if (wheel->CountRanges(cfControl) > 0)
        {
            m_sub->WriteFunctionValue(wheel->FindRange(cfControl, 0), 0.0f);
        }
    }
}
