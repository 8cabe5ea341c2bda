/*
 * Holds the frost level and writes it to its wheel, either as a 16-bit proportional value or as an
 * On or Idle range. The channel may be shared with the prism. With frost in, a linked prism whose
 * value is not 0 is set to 1. With frost out and no colour link, a prism whose value is not 1
 * keeps the channel untouched. Links are kept only when the linked unit uses one of the wheel's
 * offsets.
 */
#include "engine/units/UnitFrost.h"

#include "engine/personality/PersWheel.h"
#include "engine/units/UnitColour.h"
#include "engine/units/UnitGobo.h"
#include "engine/units/UnitLevels.h"
#include "engine/units/UnitPrism.h"

CUnitFrost::CUnitFrost(CFixtureSub* sub) : CUnit(sub)
{
    Output();
}

void CUnitFrost::SetWheel(CPersWheel* wheel)
{
    m_wheel = wheel;
    Output();
}

bool CUnitFrost::IsProportional() const
{
    // Proportional means the wheel has at least one Control range.
    return m_wheel && m_wheel->CountRanges(cfControl) > 0;
}

void CUnitFrost::GetValue(UnitType, CValue& value)
{
    value = m_level;
}

void CUnitFrost::SetValue(UnitType, const CValue& value)
{
    SetLevel(value.GetFloat());
}

void CUnitFrost::SetLevel(float level)
{
    // Without a wheel the level is not stored at all.
    if (!m_wheel)
    {
        return;
    }
    level = ClampUnitLevel(level);
    if (!IsProportional())
    {
        // An on/off frost snaps at half: 0.49 becomes 0 and 0.5 becomes 1.
        level = level >= 0.5f ? 1.0f : 0.0f;
    }
    if (level == m_level)
    {
        return;
    }
    m_level = level;
    Output();
    if (m_sub)
    {
        m_sub->Notify(500 + utFrost);
    }
}

void CUnitFrost::Output()
{
    if (!m_wheel || !m_sub)
    {
        return;
    }
    const bool proportional = IsProportional();
    if (m_level > 0.0f)
    {
        if (m_prism && m_prism->GetValue(utPrism).GetUnsigned() != 0)
        {
            m_prism->SetValue(utPrism, CValue(static_cast<uint32_t>(1)));
        }
    }
    else if (!m_colour && m_prism && m_prism->GetValue(utPrism).GetUnsigned() != 1)
    {
        // The prism shows a prism on the shared channel: it keeps it.
        return;
    }
    if (proportional)
    {
        // The level goes out across the Control and ControlLsb ranges.
        m_sub->WriteFunctionValue16(m_wheel->FindRange(cfControl, 0), m_wheel->FindRange(cfControlLsb, 0),
                                    m_level);
    }
    else if (m_level > 0.0f)
    {
        m_sub->WriteFunctionValue(m_wheel->FindRange(cfOn, 0), 0.0f);
    }
    else
    {
        m_sub->WriteFunctionValue(m_wheel->FindRange(cfIdle, 0), 0.0f);
    }
}

void CUnitFrost::SetPrismUnit(CUnitPrism* prism)
{
    // Cleared first, so a prism that shares no offset leaves the link empty.
    m_prism = nullptr;
    if (prism && m_wheel && prism->UsesAnyOffset(GetUsedOffsets()))
    {
        m_prism = prism;
    }
}

void CUnitFrost::SetGoboUnit(CUnitGobo* gobo)
{
    m_gobo = nullptr;
    if (gobo && m_wheel && gobo->UsesAnyOffset(GetUsedOffsets()))
    {
        m_gobo = gobo;
    }
}

void CUnitFrost::SetColourUnit(CUnitColour* colour)
{
    m_colour = nullptr;
    if (colour && m_wheel && colour->UsesAnyOffset(GetUsedOffsets()))
    {
        m_colour = colour;
    }
}

bool CUnitFrost::UsesOffset(int offset) const
{
    return m_wheel && m_wheel->UsesOffset(offset);
}

bool CUnitFrost::UsesAnyOffset(const std::set<int>& offsets) const
{
    return m_wheel && m_wheel->SharesOffsets(offsets);
}

std::set<int> CUnitFrost::GetUsedOffsets() const
{
    std::set<int> offsets;
    if (m_wheel)
    {
        m_wheel->GetUsedOffsets(offsets);
    }
    return offsets;
}

void CUnitFrost::ClearLinks()
{
    m_colour = nullptr;
    m_prism = nullptr;
    m_gobo = nullptr;
}
