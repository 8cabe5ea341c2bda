#pragma once

#include <cstdint>
#include <string>

// Label, unit class and time of a personality wheel, and the rule that
// decides which attribute unit types a wheel can drive. Shared by the
// engine's wheel and its interface proxy so both answer alike.
class CBasePersonalityWheel
{
public:
    explicit CBasePersonalityWheel(int32_t unitClass) : m_unitClass(unitClass) {}
    virtual ~CBasePersonalityWheel() = default;

    // Number of the wheel's DMX ranges with that channel function.
    virtual uint32_t CountRanges(int32_t channelFunction) const = 0;
    virtual bool SupportsUnitType(int32_t unitType) const;
    virtual bool HasShake() const = 0;
    virtual bool HasRotation() const = 0;

    std::string GetLabel() const { return m_label; }
    int32_t GetUnitClass() const { return m_unitClass; }
    float GetTime() const { return m_time; }

protected:
    // The unit class an attribute unit type belongs to. The unit-type tables
    // live with the attribute code, which this layer cannot include, so each
    // wheel class answers it from there.
    virtual int32_t UnitClassOf(int32_t unitType) const = 0;

    bool Has(int32_t channelFunction) const { return CountRanges(channelFunction) != 0; }

    std::string m_label;
    int32_t m_unitClass;
    float m_time = -1.0f;
};
