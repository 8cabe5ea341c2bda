#pragma once

#include "engine/patch/Unit.h"

#include <set>

class CIntensityMaster;
class CPersWheel;
class CUnitColour;
class CUnitGobo;
class CUnitIntensity;
class CUnitMacro;
class CWheel;

// The shutter: a closed flag and three strobe rates rendered into the
// personality's Shutter wheel (the fixture's own strobe makes the flashes).
// It also decides who writes a channel it shares with the dimmer, a colour
// wheel, a gobo wheel or the macros, and rests every shutter channel nobody
// claimed on a value that triggers nothing.
class CUnitShutter : public CUnit
{
public:
    CUnitShutter(CFixtureSub* sub, CIntensityMaster* master);

    void SetWheel(CPersWheel* wheel);
    void LinkIntensity(CUnitIntensity* intensity);
    void LinkColour(CUnitColour* colour);
    void LinkGobo(CUnitGobo* gobo);
    void LinkMacro(CUnitMacro* macro);
    void DetachUnits() override;

    using CUnit::GetValue;
    void GetValue(UnitType type, CValue& value) override;
    void SetValue(UnitType type, const CValue& value) override;
    bool Supports(UnitType type) const override;
    void SetHighlight(bool highlight) override;
    void Output() override;

    void SetStrobeLinear(float rate);
    void SetStrobePulse(float rate);
    void SetStrobeRandom(float rate);

    bool IsActive() const;
    bool IsClosed() const { return m_closed; }
    bool UsesOffset(int offset) const;
    bool UsesAnyOffset(const std::set<int>& offsets) const;
    void GetOffsets(std::set<int>& offsets) const;

private:
    void SetStrobe(float& field, float rate, UnitType type);

    CPersWheel* m_wheel = nullptr;
    CUnitColour* m_colour = nullptr;
    CWheel* m_colourWheel = nullptr;
    CUnitGobo* m_gobo = nullptr;
    CUnitIntensity* m_intensity = nullptr;
    CUnitMacro* m_macro = nullptr;
    CIntensityMaster* m_master;
    bool m_closed = false;
    // The shutter keeps its own highlight: it opens for the selection even
    // where the unit base would not render.
    bool m_shutterHighlight = false;
    float m_strobeLinear = 0.0f;
    float m_strobePulse = 0.0f;
    float m_strobeRandom = 0.0f;
    bool m_rendering = false;
};
