#pragma once

#include "engine/patch/Unit.h"

class CPersWheel;
class CUnitIntensity;
class CUnitMacro;
class CUnitShutter;
class CDmxFunction;

// The render pass of a control wheel (lamp, reset): the command's range
// when there is one, else the shared channel back to a dimmer below full
// and an active shutter; then every unclaimed channel to its idle value.
void RenderControlWheel(CFixtureSub* sub, const CPersWheel* wheel, const CDmxFunction& command,
                        CUnitIntensity* intensity, CUnitShutter* shutter);

// Lamp on and lamp off: a pulse on the wheel's On or Off range that lasts
// the wheel's time plus a second, or a steady lamp-on state on a wheel
// without a time. Between commands a shared control channel goes back to
// the dimmer or shutter, else rests on a value that triggers nothing.
class CUnitLamp : public CUnit
{
public:
    enum
    {
        kIdle = 0,
        kOnTimed = 1,
        kOffTimed = 2,
        kOnSteady = 3
    };

    explicit CUnitLamp(CFixtureSub* sub);

    void SetWheel(CPersWheel* wheel);
    void SetShutterUnit(CUnitShutter* shutter);
    void SetIntensityUnit(CUnitIntensity* intensity);
    void SetMacroUnit(CUnitMacro* macro);

    void Advance(float seconds) override;
    bool NeedsTicks() const override { return m_remaining > 0.0f; }
    using CUnit::GetValue;
    void GetValue(UnitType type, CValue& value) override;
    void SetValue(UnitType type, const CValue& value) override;
    bool Supports(UnitType type) const override;
    void Output() override;

    void SetState(int state);
    int GetState() const { return m_state; }
    bool UsesOffset(int offset) const;

private:
    CPersWheel* m_wheel = nullptr;
    CUnitShutter* m_shutter = nullptr;
    CUnitIntensity* m_intensity = nullptr;
    CUnitMacro* m_macro = nullptr;
    int m_state = kIdle;
    float m_remaining = 0.0f;
};
