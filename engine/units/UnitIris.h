#pragma once

#include "engine/core/Fx.h"
#include "engine/core/FxState.h"
#include "engine/units/UnitLinear.h"

// The iris: a level with an effect added to it on every tick. Highlighted,
// it opens fully (level 0 is the open iris on most fixtures).
class CUnitIris : public CUnitLinear
{
public:
    explicit CUnitIris(CFixtureSub* sub);

    void Advance(float seconds) override;
    bool NeedsTicks() const override { return m_effect.IsMoving(m_effectState); }
    using CUnit::GetValue;
    void GetValue(UnitType type, CValue& value) override;
    void SetValue(UnitType type, const CValue& value) override;
    bool Supports(UnitType type) const override { return type == utIris || type == utIrisFx; }
    void Output() override;
    void SetLevel(float level) override;

    void GetOutputValue(UnitType type, CValue& value) override;
    void SetEffectValue(float value);

private:
    CFx m_effect;
    CFxState m_effectState;
    float m_effectValue = 0.0f;
};
