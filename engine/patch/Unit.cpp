#include "engine/patch/Unit.h"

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
