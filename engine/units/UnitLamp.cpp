/*
 * Runs lamp commands on a control wheel and renders that wheel so each offset gets a single write
 * per pass. SetValue picks a state and SetState renders and notifies. Advance counts m_remaining
 * down and returns a timed pulse to idle. The shutter, intensity and macro links are kept only
 * when they share an offset with the wheel, so SetWheel must come before them.
 */
#include "engine/units/UnitLamp.h"

#include "engine/patch/FixtureSub.h"
#include "engine/personality/PersWheel.h"
#include "engine/units/UnitIntensity.h"
#include "engine/units/UnitLevels.h"
#include "engine/units/UnitMacro.h"
#include "engine/units/UnitShutter.h"

#include <set>

void RenderControlWheel(CFixtureSub* sub, const CPersWheel* wheel, const CDmxFunction& command,
                        CUnitIntensity* intensity, CUnitShutter* shutter)
{
    if (!sub || !wheel)
    {
        return;
    }
    // Offsets already written this pass are collected here, so the segment loop never overwrites a
    // command or a dimmer byte with an idle value.
    std::set<int> claimed;
    if (command.IsDefined())
    {
        claimed.insert(static_cast<int>(command.GetOffset()));
        // With a command present, the dimmer and shutter are not rendered at all, so the command
        // owns the shared channel.
        sub->WriteFunctionValue(command, 0.0f);
    }
    else
    {
        std::set<int> offsets;
        // A dimmer at full gives the channel up, e.g. level 1.0 leaves its offsets unclaimed and
        // the segment's idle value lands there instead.
        if (intensity && intensity->IsBelowFull())
        {
            intensity->GetOffsets(offsets);
            claimed.insert(offsets.begin(), offsets.end());
            intensity->Output();
        }
        if (shutter && shutter->IsActive())
        {
            shutter->GetOffsets(offsets);
            claimed.insert(offsets.begin(), offsets.end());
            shutter->Output();
        }
    }
    for (uint32_t i = 0; i < wheel->GetCountSegment(); ++i)
    {
        const CDmxFunction segment = wheel->GetSegment(static_cast<int>(i));
        // insert returns false for an offset that is already claimed, including a second segment
        // on the same offset, so each offset gets at most one idle write.
        if (segment.IsDefined() && claimed.insert(static_cast<int>(segment.GetOffset())).second)
        {
            sub->WriteFunctionValue(segment, 0.0f);
        }
    }
}

CUnitLamp::CUnitLamp(CFixtureSub* sub) : CUnit(sub) {}

void CUnitLamp::SetWheel(CPersWheel* wheel)
{
    if (!wheel)
    {
        return;
    }
    m_wheel = wheel;
    Output();
}

void CUnitLamp::SetShutterUnit(CUnitShutter* shutter)
{
    // The link is dropped silently when no wheel is set yet or when the shutter shares no offset
    // with the wheel.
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

void CUnitLamp::SetIntensityUnit(CUnitIntensity* intensity)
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

void CUnitLamp::SetMacroUnit(CUnitMacro* macro)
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

bool CUnitLamp::Supports(UnitType type) const
{
    if (!m_wheel)
    {
        return false;
    }
    if (type == utLampOn)
    {
        return m_wheel->CountRanges(cfOn) > 0;
    }
    if (type == utLampOff)
    {
        return m_wheel->CountRanges(cfOff) > 0;
    }
    return false;
}

void CUnitLamp::GetValue(UnitType type, CValue& value)
{
    if (type == utLampOn)
    {
        value = m_state == kOnTimed || m_state == kOnSteady;
    }
    else if (type == utLampOff)
    {
        value = m_state == kOffTimed;
    }
}

void CUnitLamp::SetValue(UnitType type, const CValue&)
{
    if (type != utLampOn && type != utLampOff)
    {
        return;
    }
    const int asked = type == utLampOn ? kOnTimed : kOffTimed;
    // Repeating the running timed command is ignored, so it does not restart the countdown.
    if (asked == m_state)
    {
        return;
    }
    // A time of -1 means no pulse: lamp on holds steady and lamp off goes straight to idle.
    if (m_wheel && m_wheel->GetTime() != -1.0f)
    {
        SetState(asked);
        // One second past the wheel's time, e.g. time 5 keeps the pulse for 6 seconds of ticks.
        m_remaining = m_wheel->GetTime() + 1.0f;
        WakeSub();
    }
    else
    {
        SetState(type == utLampOn ? kOnSteady : kIdle);
    }
}

void CUnitLamp::Advance(float seconds)
{
    if (m_remaining <= 0.0f)
    {
        return;
    }
    m_remaining -= seconds;
    // Only a timed state falls back to idle; kOnSteady is never timed out.
    if (m_remaining < 0.0f && (m_state == kOnTimed || m_state == kOffTimed))
    {
        SetState(kIdle);
    }
}

void CUnitLamp::SetState(int state)
{
    if (state == m_state)
    {
        return;
    }
    m_state = state;
    Output();
    if (m_sub)
    {
        // Both notifications are sent because lamp on and lamp off are both read from the one
        // state.
        m_sub->Notify(500 + utLampOn);
        m_sub->Notify(500 + utLampOff);
    }
}

void CUnitLamp::Output()
{
    if (!m_wheel)
    {
        return;
    }
    CDmxFunction command;
    if (m_state == kOnTimed || m_state == kOnSteady)
    {
        command = m_wheel->FindRange(cfOn, 0);
    }
    else if (m_state == kOffTimed)
    {
        command = m_wheel->FindRange(cfOff, 0);
    }
    // In idle the command stays undefined, so the render pass hands the channel back to the dimmer
    // or shutter.
    RenderControlWheel(m_sub, m_wheel, command, m_intensity, m_shutter);
}

bool CUnitLamp::UsesOffset(int offset) const
{
    return m_wheel && m_wheel->UsesOffset(offset);
}
