#pragma once

#include "engine/core/Fx.h"
#include "engine/core/FxState.h"
#include "engine/patch/Unit.h"
#include "engine/personality/DmxFunction.h"

#include <set>

class CIntensityMaster;
class CUnitGobo;
class CUnitShutter;

// The dimmer of a fixture or cell: the programmed level, an intensity
// effect added to it every tick, and a closed shutter for fixtures whose
// dimmer has to close the beam itself. Renders as one 8-bit channel or a
// coarse and fine pair, after master and blackout, and hands a channel it
// shares with the shutter or a gobo wheel to whichever has something to show.
class CUnitIntensity : public CUnit
{
public:
    CUnitIntensity(CFixtureSub* sub, CIntensityMaster* master);

    void SetChannel(const CDmxFunction& function);
    void SetShutterUnit(CUnitShutter* shutter);
    void SetGoboUnit(CUnitGobo* gobo);
    void DetachUnits() override;

    void Advance(float seconds) override;
    bool NeedsTicks() const override { return m_effect.IsMoving(m_effectState); }
    using CUnit::GetValue;
    void GetValue(UnitType type, CValue& value) override;
    void SetValue(UnitType type, const CValue& value) override;
    bool Supports(UnitType type) const override;
    void Output() override;

    void SetLevel(float level);
    float GetLevel() const { return m_level; }
    void GetOutputValue(UnitType type, CValue& value) override;
    bool HasChannel() const { return m_hasChannel; }
    bool HasDimmerChannel() const override { return m_hasChannel; }
    bool UsesOffset(int offset) const;
    bool UsesAnyOffset(const std::set<int>& offsets) const;
    void GetOffsets(std::set<int>& offsets) const;
    bool IsBelowFull() const { return m_level < 1.0f; }
    void SetFxValue(float value);
    bool IsShutterClosed() const { return m_shutterClosed; }

private:
    bool ShutterTakesChannel() const;
    void Write(float level);

    CDmxFunction m_coarse;
    CDmxFunction m_fine;
    CUnitShutter* m_shutter = nullptr;
    CUnitGobo* m_gobo = nullptr;
    CIntensityMaster* m_master;
    CFx m_effect;
    CFxState m_effectState;
    float m_level = 0.0f;
    float m_effectValue = 0.0f;
    bool m_shutterClosed = false;
    bool m_sharesWithShutter = false;
    bool m_sharesWithGobo = false;
    bool m_hasChannel = false;
    bool m_rendering = false;
};
