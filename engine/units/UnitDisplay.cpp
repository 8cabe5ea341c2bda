/*
 * Switches a fixture's display on or off through ranges of a personality wheel. On a wheel with a
 * time, a change writes a one-off On or Off command and starts a countdown. Advance ticks the
 * countdown down and, once it passes zero, rewrites the shared channel from the linked shutter,
 * the linked intensity or the wheel's first segment, in that order. Links are kept only when the
 * other unit uses one of the wheel's offsets.
 */
#include "engine/units/UnitDisplay.h"

#include "engine/patch/FixtureSub.h"
#include "engine/personality/PersWheel.h"
#include "engine/units/UnitIntensity.h"
#include "engine/units/UnitLevels.h"
#include "engine/units/UnitShutter.h"

#include <set>

CUnitDisplay::CUnitDisplay(CFixtureSub* sub) : CUnit(sub) {}

void CUnitDisplay::SetWheel(CPersWheel* wheel)
{
    m_wheel = wheel;
    Output();
}

void CUnitDisplay::LinkShutter(CUnitShutter* shutter)
{
    // The old link is dropped first, so a null shutter or one sharing no offset leaves none.
    m_shutter = nullptr;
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

void CUnitDisplay::LinkIntensity(CUnitIntensity* intensity)
{
    m_intensity = nullptr;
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

void CUnitDisplay::DetachUnits()
{
    m_shutter = nullptr;
    m_intensity = nullptr;
}

void CUnitDisplay::GetValue(UnitType, CValue& value)
{
    value = m_state;
}

void CUnitDisplay::SetValue(UnitType, const CValue& value)
{
    SetState(value.GetBool());
}

void CUnitDisplay::SetState(bool on)
{
    if (on == m_state)
    {
        return;
    }
    if (m_wheel)
    {
        if (m_wheel->GetTime() > 0.0f)
        {
            WriteRangeFrom(m_sub, m_wheel->FindRange(on ? cfOn : cfOff, 0));
            // The wait is the wheel time plus one second, so a time of 2.0 gives a countdown of
            // 3.0.
            m_countdown = m_wheel->GetTime() + 1.0f;
            WakeSub();
        }
        else
        {
            WriteRangeFrom(m_sub, m_wheel->FindRange(on ? cfOn : cfIdle, 0));
        }
    }
    m_state = on;
    if (m_sub)
    {
        m_sub->Notify(500 + utDisplay);
    }
}

void CUnitDisplay::Advance(float seconds)
{
    if (m_countdown <= 0.0f)
    {
        return;
    }
    m_countdown -= seconds;
    // Reaching exactly zero still waits. The handback runs once, on the step that goes negative,
    // and after it NeedsTicks is false.
    if (m_countdown >= 0.0f)
    {
        return;
    }
    if (m_shutter)
    {
        m_shutter->Output();
    }
    else if (m_intensity)
    {
        m_intensity->Output();
    }
    else if (m_wheel)
    {
        WriteRangeFrom(m_sub, m_wheel->GetSegment(0));
    }
}

void CUnitDisplay::Output()
{
    if (!m_wheel)
    {
        return;
    }
    if (m_wheel->GetTime() > 0.0f)
    {
        WriteRangeFrom(m_sub, m_wheel->GetSegment(0));
        return;
    }
    CDmxFunction range = m_wheel->FindRange(m_state ? cfOn : cfIdle, 0);
    if (!range.IsDefined())
    {
        range = m_wheel->FindRange(cfOff, 0);
    }
    WriteRangeFrom(m_sub, range);
}

bool CUnitDisplay::UsesOffset(int offset) const
{
    return m_wheel && m_wheel->UsesOffset(offset);
}
