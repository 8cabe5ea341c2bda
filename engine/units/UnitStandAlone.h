#pragma once

#include "engine/units/UnitBool.h"

class CPersWheel;
class CUnitIntensity;
class CUnitShutter;

// Stand-alone mode on or off. Off hands a channel it shares with the
// dimmer or the shutter back to them when they need it.
class CUnitStandAlone : public CUnitBool
{
public:
    explicit CUnitStandAlone(CFixtureSub* sub);

    void SetWheel(CPersWheel* wheel);
    void LinkIntensity(CUnitIntensity* intensity);
    void LinkShutter(CUnitShutter* shutter);
    void DetachUnits() override;
    void Output() override;

private:
    CPersWheel* m_wheel = nullptr;
    CUnitShutter* m_shutter = nullptr;
    CUnitIntensity* m_intensity = nullptr;
    bool m_sharesWithShutter = false;
    bool m_sharesWithIntensity = false;
};
