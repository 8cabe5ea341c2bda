/*
 * Declares a unit holding one boolean for the single unit type fixed at construction. Supports
 * accepts only that type, and SetState is virtual, so a subclass may override how a change is
 * applied.
 */
#pragma once

#include "engine/patch/Unit.h"

// An on/off attribute of one unit type.
class CUnitBool : public CUnit
{
public:
    CUnitBool(CFixtureSub* sub, UnitType type);

    using CUnit::GetValue;
    void GetValue(UnitType type, CValue& value) override;
    void SetValue(UnitType type, const CValue& value) override;
    bool Supports(UnitType type) const override { return type == m_type; }
    virtual void SetState(bool on);
    bool GetState() const { return m_state; }

protected:
    UnitType m_type;
    bool m_state = false;
};
