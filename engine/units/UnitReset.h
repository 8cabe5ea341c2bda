/*
 * Declares the reset unit: a pulse flag and a countdown on a reset wheel, plus links to units that
 * may share its channels.
 */
#pragma once

#include "engine/patch/Unit.h"

class CPersWheel;
class CUnitColour;
class CUnitIntensity;
class CUnitLinear;
class CUnitMacro;
class CUnitShutter;

// Reset: a pulse on the wheel's On range for the wheel's time plus a
// second; a shared channel is handed back afterwards.
class CUnitReset : public CUnit
{
public:
    explicit CUnitReset(CFixtureSub* sub);

    void SetWheel(CPersWheel* wheel);
    void SetShutterUnit(CUnitShutter* shutter);
    void SetIntensityUnit(CUnitIntensity* intensity);
    void SetFanUnit(CUnitLinear* fan);
    void SetMacroUnit(CUnitMacro* macro);

    void Advance(float seconds) override;
    bool NeedsTicks() const override { return m_remaining > 0.0f; }
    using CUnit::GetValue;
    void GetValue(UnitType type, CValue& value) override;
    void SetValue(UnitType type, const CValue& value) override;
    bool Supports(UnitType type) const override { return type == utReset; }
    void Output() override;

    bool IsResetting() const { return m_resetting; }
    bool UsesOffset(int offset) const;

private:
    // Only a non-null wheel is stored, and the link setters need it to be set first.
    CPersWheel* m_wheel = nullptr;
    CUnitShutter* m_shutter = nullptr;
    CUnitIntensity* m_intensity = nullptr;
    CUnitLinear* m_fan = nullptr;
    CUnitColour* m_colour = nullptr;
    CUnitMacro* m_macro = nullptr;
    // True from a utReset write until the countdown runs out; GetValue and IsResetting report it.
    bool m_resetting = false;
    // Seconds left in the pulse. While it is above zero, NeedsTicks stays true.
    float m_remaining = 0.0f;
};
