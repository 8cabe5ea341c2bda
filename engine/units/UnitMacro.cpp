/*
 * Selects one of the Macro wheel's On ranges, counted from 1 with 0 meaning none, and writes that
 * range's lower bound. Links to colour, gobo, intensity and shutter are kept only when they share
 * an offset with the wheel, so SetWheel must come first. SetMacro then decides whether this unit
 * or a linked unit writes the shared channel.
 */
#include "engine/units/UnitMacro.h"

#include "engine/patch/FixtureSub.h"
#include "engine/personality/PersWheel.h"
#include "engine/units/UnitColour.h"
#include "engine/units/UnitGobo.h"
#include "engine/units/UnitIntensity.h"
#include "engine/units/UnitLevels.h"
#include "engine/units/UnitShutter.h"

CUnitMacro::CUnitMacro(CFixtureSub* sub) : CUnit(sub)
{
    // Writes nothing here, since no wheel is set yet.
    Output();
}

void CUnitMacro::SetWheel(CPersWheel* wheel)
{
    // Only the first wheel is taken; later calls and null are ignored.
    if (m_wheel || !wheel)
    {
        return;
    }
    m_wheel = wheel;
    Output();
}

std::set<int> CUnitMacro::WheelOffsets() const
{
    std::set<int> offsets;
    if (m_wheel)
    {
        m_wheel->GetUsedOffsets(offsets);
    }
    return offsets;
}

void CUnitMacro::SetColourUnit(CUnitColour* colour)
{
    if (colour && m_wheel && colour->UsesAnyOffset(WheelOffsets()))
    {
        m_colour = colour;
    }
}

void CUnitMacro::SetGoboUnit(CUnitGobo* gobo)
{
    if (gobo && m_wheel && gobo->UsesAnyOffset(WheelOffsets()))
    {
        m_gobo = gobo;
    }
}

void CUnitMacro::SetIntensityUnit(CUnitIntensity* intensity)
{
    if (intensity && m_wheel && intensity->UsesAnyOffset(WheelOffsets()))
    {
        m_intensity = intensity;
    }
}

void CUnitMacro::SetShutterUnit(CUnitShutter* shutter)
{
    if (shutter && m_wheel && shutter->UsesAnyOffset(WheelOffsets()))
    {
        m_shutter = shutter;
    }
}

void CUnitMacro::GetValue(UnitType, CValue& value)
{
    value = m_macro;
}

void CUnitMacro::SetValue(UnitType type, const CValue& value)
{
    if (type == utMacro)
    {
        SetMacro(value.GetUnsigned());
    }
}

void CUnitMacro::SetMacro(uint32_t macro)
{
    if (!m_wheel)
    {
        return;
    }
    const uint32_t count = GetCountMacro();
    // Numbers past the end clamp to the last macro, e.g. 9 on a wheel with 4 On ranges selects 4.
    if (macro > count)
    {
        macro = count;
    }
    if (macro == m_macro)
    {
        return;
    }
    m_macro = macro;
    // Clearing hands the channel back: each linked unit re-renders, and the macro writes its own
    // idle value only when no unit is linked at all.
    if (macro == 0)
    {
        if (m_colour)
        {
            m_colour->Output();
        }
        if (m_gobo)
        {
            m_gobo->Output();
        }
        if (m_intensity)
        {
            m_intensity->Output();
        }
        if (m_shutter)
        {
            m_shutter->Output();
        }
        else if (!m_colour && !m_gobo && !m_intensity)
        {
            Output();
        }
    }
    else
    {
        // A linked unit with something to show keeps the channel, so the macro is stored and
        // notified but not written.
        const bool held = (m_colour && m_colour->IsBusy()) || (m_gobo && m_gobo->HasGoboSelected()) ||
                          (m_intensity && m_intensity->IsBelowFull()) || (m_shutter && m_shutter->IsActive());
        if (!held)
        {
            Output();
        }
    }
    if (m_sub)
    {
        m_sub->Notify(500 + utMacro);
    }
}

void CUnitMacro::Output()
{
    if (!m_wheel || !m_sub)
    {
        return;
    }
    CDmxFunction range;
    if (m_macro != 0)
    {
        // Macro n maps to On range n-1.
        range = m_wheel->FindRange(cfOn, static_cast<int>(m_macro) - 1);
    }
    else if (m_wheel->GetCountSegment() > 0)
    {
        // With no macro, the first segment is the idle value; without segments, the first On
        // range's offset is written as 0.
        range = m_wheel->GetSegment(0);
    }
    else
    {
        range = m_wheel->FindRange(cfOn, 0);
        if (range.IsDefined())
        {
            range.SetFrom(0);
            range.SetTo(0);
        }
    }
    WriteRangeFrom(m_sub, range);
}

bool CUnitMacro::UsesOffset(int offset) const
{
    if (!m_wheel)
    {
        return false;
    }
    const CDmxFunction range = m_wheel->FindRange(cfOn, 0);
    // Only the first On range's offset counts here, while UsesAnyOffset checks every offset the
    // wheel uses.
    return range.IsDefined() && static_cast<int>(range.GetOffset()) == offset;
}

bool CUnitMacro::UsesAnyOffset(const std::set<int>& offsets) const
{
    return m_wheel && m_wheel->SharesOffsets(offsets);
}

void CUnitMacro::GetOffsets(std::set<int>& offsets) const
{
    offsets = WheelOffsets();
}

void CUnitMacro::ReleaseAt(int offset)
{
    // Clears the macro only when the offset is that first On range's channel.
    if (UsesOffset(offset))
    {
        SetMacro(0);
    }
}

uint32_t CUnitMacro::GetCountMacro() const
{
    return m_wheel ? m_wheel->CountRanges(cfOn) : 0;
}
