#pragma once

#include "engine/patch/Unit.h"

#include <set>

class CPersWheel;

// A continuous level 0..1 on a wheel's Control range, with Control LSB as
// the fine byte where the personality has one (Focus, Zoom, Ctc, Fog, Fan).
class CUnitLinear : public CUnit
{
public:
    CUnitLinear(CFixtureSub* sub, UnitType type);

    using CUnit::GetValue;
    void GetValue(UnitType type, CValue& value) override;
    void SetValue(UnitType type, const CValue& value) override;
    bool Supports(UnitType type) const override { return type == m_type; }
    void Output() override;
    virtual void SetLevel(float level);

    void SetWheel(CPersWheel* wheel) { m_wheel = wheel; }
    CPersWheel* GetWheel() const { return m_wheel; }
    float GetLevel() const { return m_level; }
    UnitType GetUnitType() const { return m_type; }
    bool UsesOffset(int offset) const;
    bool UsesAnyOffset(const std::set<int>& offsets) const;

protected:
    float m_level = 0.0f;
    CPersWheel* m_wheel = nullptr;
    uint32_t m_notifyCode;
    UnitType m_type;
};
