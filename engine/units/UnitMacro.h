#pragma once

#include "engine/patch/Unit.h"

#include <set>

class CPersWheel;
class CUnitColour;
class CUnitGobo;
class CUnitIntensity;
class CUnitShutter;

// The fixture's built-in macros: each On range of the Macro wheel is one
// macro; 0 is none. A macro channel shared with a colour wheel, a gobo
// wheel, the dimmer or the shutter is written only while they leave it.
class CUnitMacro : public CUnit
{
public:
    explicit CUnitMacro(CFixtureSub* sub);

    void SetWheel(CPersWheel* wheel);
    void SetColourUnit(CUnitColour* colour);
    void SetGoboUnit(CUnitGobo* gobo);
    void SetIntensityUnit(CUnitIntensity* intensity);
    void SetShutterUnit(CUnitShutter* shutter);

    using CUnit::GetValue;
    void GetValue(UnitType type, CValue& value) override;
    void SetValue(UnitType type, const CValue& value) override;
    bool Supports(UnitType type) const override { return type == utMacro; }
    void Output() override;

    void SetMacro(uint32_t macro);
    uint32_t GetMacro() const { return m_macro; }
    bool UsesOffset(int offset) const;
    bool UsesAnyOffset(const std::set<int>& offsets) const;
    void GetOffsets(std::set<int>& offsets) const;
    bool HasMacro() const { return m_macro != 0; }
    void ReleaseAt(int offset);
    uint32_t GetCountMacro() const;

private:
    std::set<int> WheelOffsets() const;

    CUnitColour* m_colour = nullptr;
    CUnitGobo* m_gobo = nullptr;
    CUnitIntensity* m_intensity = nullptr;
    CUnitShutter* m_shutter = nullptr;
    CPersWheel* m_wheel = nullptr;
    uint32_t m_macro = 0;
};
