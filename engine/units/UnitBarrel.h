/*
 * Declares a unit that keeps a barrel speed and a linked personality wheel, and answers only
 * utBarrel through CUnit's get, set and output calls. The builder sets it in its slot first and
 * attaches the wheel afterwards.
 */
#pragma once

#include "engine/patch/Unit.h"

class CPersWheel;

// A rotating barrel: speed -1..1, the sign choosing the direction.
class CUnitBarrel : public CUnit
{
public:
    explicit CUnitBarrel(CFixtureSub* sub);

    void SetWheel(CPersWheel* wheel);
    using CUnit::GetValue;
    void GetValue(UnitType type, CValue& value) override;
    void SetValue(UnitType type, const CValue& value) override;
    bool Supports(UnitType type) const override { return type == utBarrel; }
    void Output() override;

private:
    float m_speed = 0.0f;
    CPersWheel* m_wheel = nullptr;
};
