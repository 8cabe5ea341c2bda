#pragma once

#include "engine/patch/Unit.h"

#include <set>

class CPersWheel;
class CUnitColour;
class CUnitGobo;
class CUnitPrism;

// The frost: proportional on a wheel with a Control range, on/off
// otherwise. Frost in takes a channel it shares with the prism, sending
// the prism to its no-prism slot; frost out leaves it to the prism.
class CUnitFrost : public CUnit
{
public:
    explicit CUnitFrost(CFixtureSub* sub);

    void SetWheel(CPersWheel* wheel);

    using CUnit::GetValue;
    void GetValue(UnitType type, CValue& value) override;
    void SetValue(UnitType type, const CValue& value) override;
    bool Supports(UnitType type) const override { return type == utFrost; }
    void Output() override;

    void SetLevel(float level);
    float GetLevel() const { return m_level; }
    void SetPrismUnit(CUnitPrism* prism);
    void SetGoboUnit(CUnitGobo* gobo);
    void SetColourUnit(CUnitColour* colour);
    bool UsesOffset(int offset) const;
    bool UsesAnyOffset(const std::set<int>& offsets) const;
    std::set<int> GetUsedOffsets() const;
    void ClearLinks();
    void DetachUnits() override { ClearLinks(); }

private:
    bool IsProportional() const;

    CUnitColour* m_colour = nullptr;
    CUnitPrism* m_prism = nullptr;
    CUnitGobo* m_gobo = nullptr;
    CPersWheel* m_wheel = nullptr;
    float m_level = 0.0f;
};
