/*
 * Declares the colour unit, which keeps a requested colour, an effect colour added to it and a
 * dimmer level, and writes them to emitter and mix channels or to colour wheels. Channel functions
 * are stored one per slot from cfRed through cfSaturationMsb, and HasChannel treats an undefined
 * slot as an absent channel. Links to the shutter, intensity, gobo and macro units are plain
 * pointers. The setters set them, and ClearLinks drops them together; DetachUnits calls
 * ClearLinks.
 */
#pragma once

#include "engine/core/Fx.h"
#include "engine/core/FxState.h"
#include "engine/patch/Unit.h"
#include "engine/personality/DmxFunction.h"
#include "util/Colour16.h"

#include <set>
#include <vector>

class CIntensityMaster;
class CPersWheel;
class CUnitGobo;
class CUnitIntensity;
class CUnitMacro;
class CUnitShutter;
class CWheel;
class CWheelColour;

// The colour of a fixture or cell: one mixed colour of up to seven emitters
// (read as CMY where the fixture subtracts), a colour effect added to it,
// up to three colour wheels, and the dimmer of a fixture that has no dimmer
// channel and dims through its emitters.
class CUnitColour : public CUnit
{
public:
    static const int kMaxWheels = 3;

    CUnitColour(CFixtureSub* sub, CIntensityMaster* master);
    ~CUnitColour() override;

    using CUnit::GetValue;
    void GetValue(UnitType type, CValue& value) override;
    void SetValue(UnitType type, const CValue& value) override;
    bool Supports(UnitType type) const override;
    void SetHighlight(bool highlight) override;
    void Output() override;
    void GetOutputValue(UnitType type, CValue& value) override;

    void SetChannelFunction(const CDmxFunction& function);
    void AddWheel(const CPersWheel* wheel);
    // Stores the pointer as given, with no check of shared offsets.
    void SetIntensityUnit(CUnitIntensity* intensity) { m_intensity = intensity; }
    void SetShutterUnit(CUnitShutter* shutter) { m_shutter = shutter; }
    void SetGoboUnit(CUnitGobo* gobo);
    void SetMacroUnit(CUnitMacro* macro);
    void ClearLinks();
    void DetachUnits() override { ClearLinks(); }
    uint32_t GetCountWheel() const { return static_cast<uint32_t>(m_wheels.size()); }
    CWheel* GetWheel(int index) const;
    bool UsesOffset(int offset) const;
    bool UsesAnyOffset(const std::set<int>& offsets) const;
    bool IsBusy() const;
    void AdvanceEffects(double seconds) override;
    bool NeedsTicks() const override;
    void SetEffectColour(const CColour16& colour);
    void SetDimmerEffect(float value);

    int FindNearestSlot(const CColour16& colour, bool& exact, int& wheelIndex) const;
    uint32_t GetCountPosition() const;
    void OpenWheelAt(int offset);

private:
    const CDmxFunction& Channel(ChannelFunction function) const;
    bool HasChannel(ChannelFunction function) const { return Channel(function).IsDefined(); }
    bool HasMixChannel() const;
    bool HasEmitterChannel() const;
    CWheelColour* ColourWheel(int index) const;
    void WritePair(ChannelFunction msb, uint16_t word);
    void Answer(UnitType type, const CValue& value);

    std::vector<CWheelColour*> m_wheels;
    CUnitShutter* m_shutter = nullptr;
    CUnitIntensity* m_intensity = nullptr;
    CIntensityMaster* m_master;
    // Sized to hold every channel function from cfRed to cfSaturationMsb inclusive, which is why
    // one is added to the difference.
    CDmxFunction m_channels[cfSaturationMsb - cfRed + 1];
    CFx m_intensityEffect;
    CFx m_colourEffect;
    CFxState m_colourEffectState;
    CFxState m_intensityEffectState;
    CColour16 m_colour;
    CColour16 m_effectColour;
    // Starts at full level, with no dimmer effect added.
    float m_dimmer = 1.0f;
    float m_dimmerEffect = 0.0f;
    CUnitGobo* m_gobo = nullptr;
    CUnitMacro* m_macro = nullptr;
};
