/*
 * Drives a fixture's reset command as a timed pulse. A utReset write sets the resetting flag,
 * renders the wheel's On range and starts a countdown that Advance runs down; when the countdown
 * ends, the flag clears and Output renders without the command. Links to shutter, intensity, fan
 * and macro units are kept only when their channels overlap the reset wheel. Output passes the
 * intensity and shutter links to RenderControlWheel.
 */
#include "engine/units/UnitReset.h"

#include "engine/patch/FixtureSub.h"
#include "engine/personality/PersWheel.h"
#include "engine/units/UnitIntensity.h"
#include "engine/units/UnitLamp.h"
#include "engine/units/UnitLinear.h"
#include "engine/units/UnitMacro.h"
#include "engine/units/UnitShutter.h"

#include <set>

namespace
{
// A reset wheel without a time still needs its pulse to end.
const float kDefaultPulse = 1.0f;
} // namespace

CUnitReset::CUnitReset(CFixtureSub* sub) : CUnit(sub) {}

void CUnitReset::SetWheel(CPersWheel* wheel)
{
    // A null wheel is ignored, so once a wheel is set it cannot be cleared here.
    if (!wheel)
    {
        return;
    }
    m_wheel = wheel;
    Output();
}

void CUnitReset::SetShutterUnit(CUnitShutter* shutter)
{
    // Links are made only after a wheel is set. A unit that shares no offset leaves any earlier
    // link in place.
    if (shutter && m_wheel)
    {
        std::set<int> offsets;
        m_wheel->GetUsedOffsets(offsets);
        if (shutter->UsesAnyOffset(offsets))
        {
            m_shutter = shutter;
        }
    }
}

void CUnitReset::SetIntensityUnit(CUnitIntensity* intensity)
{
    if (intensity && m_wheel)
    {
        std::set<int> offsets;
        m_wheel->GetUsedOffsets(offsets);
        if (intensity->UsesAnyOffset(offsets))
        {
            m_intensity = intensity;
        }
    }
}

void CUnitReset::SetFanUnit(CUnitLinear* fan)
{
    if (fan && m_wheel)
    {
        std::set<int> offsets;
        m_wheel->GetUsedOffsets(offsets);
        if (fan->UsesAnyOffset(offsets))
        {
            m_fan = fan;
        }
    }
}

void CUnitReset::SetMacroUnit(CUnitMacro* macro)
{
    if (macro && m_wheel)
    {
        std::set<int> offsets;
        m_wheel->GetUsedOffsets(offsets);
        if (macro->UsesAnyOffset(offsets))
        {
            m_macro = macro;
        }
    }
}

void CUnitReset::GetValue(UnitType, CValue& value)
{
    value = m_resetting;
}

void CUnitReset::SetValue(UnitType type, const CValue&)
{
    // A second trigger during a pulse is ignored instead of restarting the countdown. The written
    // value itself is never read.
    if (type != utReset || m_resetting)
    {
        return;
    }
    // The flag is set before Output so that this render writes the On range.
    m_resetting = true;
    Output();
    const float time = m_wheel ? m_wheel->GetTime() : -1.0f;
    // No wheel, or a negative time, gives the one-second default. A wheel time of 5 gives 6
    // seconds.
    m_remaining = time < 0.0f ? kDefaultPulse : time + 1.0f;
    // Waking the sub lets ticks reach Advance, now that NeedsTicks is true.
    WakeSub();
}

void CUnitReset::Advance(float seconds)
{
    if (m_remaining <= 0.0f)
    {
        return;
    }
    // The tick that takes the countdown below zero clears the flag and renders once. m_remaining
    // then stays negative, so later ticks return at the top.
    m_remaining -= seconds;
    if (m_remaining < 0.0f)
    {
        m_resetting = false;
        Output();
    }
}

void CUnitReset::Output()
{
    if (!m_wheel)
    {
        return;
    }
    const CDmxFunction command = m_resetting ? m_wheel->FindRange(cfOn, 0) : CDmxFunction();
    RenderControlWheel(m_sub, m_wheel, command, m_intensity, m_shutter);
}

bool CUnitReset::UsesOffset(int offset) const
{
    return m_wheel && m_wheel->UsesOffset(offset);
}
