/*
 * Declares the gobo unit. It holds up to kMaxWheels gobo wheel models owned by the unit, pointers
 * to the neighbouring units it forwards to those wheels, and the gobo manager's open and closed
 * gobos. The offset queries report which channels the wheels use. The position queries treat the
 * gobos of all wheels as one list.
 */
#pragma once

#include "engine/patch/Unit.h"

#include <set>
#include <vector>

class CGobo;
class CGoboManager;
class CPersWheel;
class CUnitColour;
class CUnitFrost;
class CUnitIntensity;
class CUnitLinear;
class CUnitPrism;
class CUnitShutter;
class CWheelGobo;

// Up to three gobo wheels of a fixture: gobo selection by slot, fraction or
// gobo reference, rotation, scroll, index and shake, and the blackout of a
// wheel that carries a closed gobo.
class CUnitGobo : public CUnit
{
public:
    static const int kMaxWheels = 3;

    CUnitGobo(CFixtureSub* sub, CGoboManager* goboManager);
    ~CUnitGobo() override;

    void AddWheel(CPersWheel* wheel);
    uint32_t GetCountWheel() const { return static_cast<uint32_t>(m_wheels.size()); }
    CWheelGobo* GetWheel(int index) const;
    void SetFrostUnit(CUnitFrost* frost);
    void SetPrismUnit(CUnitPrism* prism);
    void SetColourUnit(CUnitColour* colour);
    void SetFocusUnit(CUnitLinear* focus);
    void SetShutterUnit(CUnitShutter* shutter);
    void SetIntensityUnit(CUnitIntensity* intensity);
    void ClearLinks();
    // Clears the unit's links and those held by each wheel.
    void DetachUnits() override { ClearLinks(); }

    using CUnit::GetValue;
    void GetValue(UnitType type, CValue& value) override;
    void SetValue(UnitType type, const CValue& value) override;
    bool Supports(UnitType type) const override;
    void Output() override;

    bool UsesOffset(int offset) const;
    bool UsesAnyOffset(const std::set<int>& offsets) const;
    void GetOffsets(std::set<int>& offsets) const;
    bool ShowsGoboAt(int offset) const;
    void OpenGoboAt(int offset);
    const CGobo* GetShownGobo() const;
    bool HasGoboSelected() const;

    // Returns the carry of the wheel that stepped.
    bool StepGobo();
    uint32_t GetCountPosition() const;
    const CGobo* GetGoboAtPosition(uint32_t position) const;
    float GetIndexLevel() const;
    int FindWheelOffOpen() const;

private:
    // The wheel that serves a type, or none.
    CWheelGobo* WheelFor(UnitType type) const;

    CUnitFrost* m_frost = nullptr;
    CUnitPrism* m_prism = nullptr;
    CUnitColour* m_colour = nullptr;
    CUnitLinear* m_focus = nullptr;
    CUnitShutter* m_shutter = nullptr;
    CUnitIntensity* m_intensity = nullptr;
    // May be null. It is passed to every wheel on creation.
    CGoboManager* m_goboManager;
    std::vector<CWheelGobo*> m_wheels;
    // The gobo that counts as no gobo. It stays null without a manager.
    const CGobo* m_openGobo = nullptr;
    const CGobo* m_closedGobo = nullptr;
};
