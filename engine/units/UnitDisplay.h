#pragma once

#include "engine/patch/Unit.h"

class CPersWheel;
class CUnitIntensity;
class CUnitShutter;

// The fixture's display on or off: a steady range, or on a wheel with a
// time a timed command after which a shared channel is handed back.
class CUnitDisplay : public CUnit
{
public:
    explicit CUnitDisplay(CFixtureSub* sub);

    void SetWheel(CPersWheel* wheel);
    void LinkShutter(CUnitShutter* shutter);
    void LinkIntensity(CUnitIntensity* intensity);
    void DetachUnits() override;

    void Advance(float seconds) override;
    bool NeedsTicks() const override { return m_countdown > 0.0f; }
    using CUnit::GetValue;
    void GetValue(UnitType type, CValue& value) override;
    void SetValue(UnitType type, const CValue& value) override;
    bool Supports(UnitType type) const override { return type == utDisplay; }
    void Output() override;

    void SetState(bool on);
    bool GetState() const { return m_state; }
    bool UsesOffset(int offset) const;

private:
    CPersWheel* m_wheel = nullptr;
    CUnitShutter* m_shutter = nullptr;
    CUnitIntensity* m_intensity = nullptr;
    bool m_state = false;
    float m_countdown = 0.0f;
};
