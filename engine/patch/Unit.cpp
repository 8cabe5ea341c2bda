/*
 * Default unit behaviour: value, advance and output hooks do nothing, a highlight change
 * re-renders, and work that runs in time wakes the sub.
 */
#include "engine/patch/Unit.h"

#include "engine/patch/FixtureSub.h"

CUnit::~CUnit()
{
    m_sub = nullptr;
}

CValue CUnit::GetValue(UnitType type)
{
    CValue value;
    GetValue(type, value);
    return value;
}

void CUnit::Advance(float) {}

void CUnit::WakeSub()
{
    // A unit without a sub wakes nothing.
    if (m_sub)
    {
        m_sub->WakeUnits();
    }
}

void CUnit::GetValue(UnitType, CValue&) {}

void CUnit::SetValue(UnitType, const CValue&) {}

void CUnit::SetHighlight(bool highlight)
{
    if (highlight == m_highlight)
    {
        return;
    }
    m_highlight = highlight;
    Output();
}

void CUnit::Output() {}
