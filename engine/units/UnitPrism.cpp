/*
 * Renders a fixture's prism wheel from a slot chosen by facet count, signed scroll, shake and
 * rotation speeds, and an index level, all kept as plain fields and turned into DMX by Output.
 * Each setter clamps its value and drops it if unchanged or unsupported; otherwise it calls Output
 * and notifies the sub with 500 plus the unit type. Output first refreshes the wheel mode from the
 * motion values. It then writes the mode range, a single-facet slot's On range and the slot and
 * motion channels, all through one shared claimed set. ShowsPrismAt and ReleaseAt treat slot 0 as
 * no prism.
 */
#include "engine/units/UnitPrism.h"

#include "engine/patch/FixtureSub.h"
#include "engine/personality/PersSlot.h"
#include "engine/personality/PersWheel.h"
#include "engine/units/UnitColour.h"
#include "engine/units/UnitFrost.h"
#include "engine/units/UnitGobo.h"
#include "engine/units/UnitLevels.h"
#include "engine/units/WheelChannels.h"

#include <cstdlib>

CUnitPrism::CUnitPrism(CFixtureSub* sub, CPersWheel* wheel) : CUnit(sub), m_wheel(wheel)
{
    // Derives m_mode and m_modeFunction from the zeroed motion values, so they are valid before
    // any Output.
    UpdateMode();
}

bool CUnitPrism::Supports(UnitType type) const
{
    return m_wheel && m_wheel->SupportsUnitType(type);
}

void CUnitPrism::GetValue(UnitType type, CValue& value)
{
    switch (type)
    {
    case utShutter:
        // A prism never closes the beam, so a shutter query on this unit reads open.
        value = false;
        break;
    case utPrism:
    {
        const CPersSlot* slot = m_wheel ? m_wheel->GetSlot(static_cast<int>(m_currentSlot)) : nullptr;
        // Reports the current slot's facet count, or 1 when there is no wheel or no such slot.
        value = slot ? slot->GetFacets() : static_cast<uint32_t>(1);
        break;
    }
    case utPrismScroll:
        value = m_scroll;
        break;
    case utPrismShake:
        value = m_shake;
        break;
    case utPrismRotation:
        value = m_rotation;
        break;
    case utPrismIndex:
        value = m_index;
        break;
    default:
        // Other types leave value as the caller passed it.
        break;
    }
}

void CUnitPrism::SetValue(UnitType type, const CValue& value)
{
    switch (type)
    {
    case utPrism:
        // A facet count goes through SetFacets, which picks the nearest slot, not only an exact
        // match.
        SetFacets(value.GetUnsigned());
        break;
    case utPrismScroll:
        SetScroll(value.GetFloat());
        break;
    case utPrismShake:
        SetShake(value.GetFloat());
        break;
    case utPrismRotation:
        SetRotation(value.GetFloat());
        break;
    case utPrismIndex:
        SetIndex(value.GetFloat());
        break;
    default:
        break;
    }
}

void CUnitPrism::SetFacets(uint32_t facets)
{
    // A slot whose facet count differs by 100 or more is never chosen, and slot 0 is the fallback.
    // Example: asking for 4 with slots of 1, 3 and 6 facets gives differences 3, 1 and 2, so slot
    // 1 wins. On a tie the earlier slot is kept, because the test is strictly less.
    long best = 100;
    uint32_t choice = 0;
    const uint32_t count = GetCountSlot();
    // The loop stops as soon as an exact match drives best to 0. With no wheel the count is 0, so
    // the wheel is never dereferenced.
    for (uint32_t i = 0; i < count && best > 0; ++i)
    {
        const long d = std::labs(static_cast<long>(m_wheel->GetSlot(static_cast<int>(i))->GetFacets()) -
                                 static_cast<long>(facets));
        if (d < best)
        {
            best = d;
            choice = i;
        }
    }
    SetSlot(choice);
}

void CUnitPrism::SetSlot(uint32_t index)
{
    const uint32_t count = GetCountSlot();
    // An out-of-range index clamps to the last slot, so 7 on a 4-slot wheel becomes 3. With no
    // slots the index is kept as given.
    if (count > 0 && index >= count)
    {
        index = count - 1;
    }
    // Reselecting the current slot writes nothing and sends no notification.
    if (index == m_currentSlot)
    {
        return;
    }
    m_currentSlot = index;
    Output();
    if (m_sub)
    {
        m_sub->Notify(500 + utPrism);
    }
}

void CUnitPrism::SetScroll(float speed)
{
    speed = ClampSignedLevel(speed);
    // Equal or unsupported values return before Output, so the sub is written and notified only on
    // a real change.
    if (speed == m_scroll || !Supports(utPrismScroll))
    {
        return;
    }
    m_scroll = speed;
    Output();
    if (m_sub)
    {
        m_sub->Notify(500 + utPrismScroll);
    }
}

void CUnitPrism::SetShake(float level)
{
    level = ClampSignedLevel(level);
    // Shake is gated on the wheel having a Shake range, not on Supports.
    if (level == m_shake || !HasFunction(cfShake))
    {
        return;
    }
    m_shake = level;
    Output();
    if (m_sub)
    {
        m_sub->Notify(500 + utPrismShake);
    }
}

void CUnitPrism::SetRotation(float speed)
{
    speed = ClampSignedLevel(speed);
    if (speed == m_rotation || !Supports(utPrismRotation))
    {
        return;
    }
    m_rotation = speed;
    Output();
    if (m_sub)
    {
        m_sub->Notify(500 + utPrismRotation);
    }
}

void CUnitPrism::SetIndex(float level)
{
    // The index is clamped as a unit level, unlike the signed speeds above.
    level = ClampUnitLevel(level);
    if (level == m_index || !Supports(utPrismIndex))
    {
        return;
    }
    m_index = level;
    Output();
    if (m_sub)
    {
        m_sub->Notify(500 + utPrismIndex);
    }
}

int CUnitPrism::GetSlotOffset() const
{
    return FirstSlotOffset(m_wheel);
}

void CUnitPrism::SetFrostUnit(CUnitFrost* frost)
{
    LinkIfSharing(m_frost, frost, GetSlotOffset());
}

void CUnitPrism::SetColourUnit(CUnitColour* colour)
{
    LinkIfSharing(m_colour, colour, GetSlotOffset());
}

void CUnitPrism::SetGoboUnit(CUnitGobo* gobo)
{
    LinkIfSharing(m_gobo, gobo, GetSlotOffset());
}

void CUnitPrism::ClearLinks()
{
    m_frost = nullptr;
    m_colour = nullptr;
    m_gobo = nullptr;
}

uint32_t CUnitPrism::GetCountSlot() const
{
    return m_wheel ? m_wheel->GetCountSlot() : 0;
}

bool CUnitPrism::UsesOffset(int offset) const
{
    return m_wheel && m_wheel->UsesOffset(offset);
}

bool CUnitPrism::UsesAnyOffset(const std::set<int>& offsets) const
{
    return m_wheel && m_wheel->SharesOffsets(offsets);
}

bool CUnitPrism::ShowsPrismAt(int offset) const
{
    // Slot 0 counts as no prism even where this wheel uses the offset.
    return UsesOffset(offset) && m_currentSlot != 0;
}

void CUnitPrism::ReleaseAt(int offset)
{
    // Handing back a channel this wheel uses returns the wheel to slot 0. If it was on another
    // slot, that also writes and notifies.
    if (UsesOffset(offset))
    {
        SetSlot(0);
    }
}

bool CUnitPrism::HasFunction(ChannelFunction function) const
{
    return m_wheel && m_wheel->CountRanges(function) > 0;
}

bool CUnitPrism::HasFacets(uint32_t facets) const
{
    // Looks for an exact facet match, whereas SetFacets accepts the nearest.
    for (uint32_t i = 0; i < GetCountSlot(); ++i)
    {
        if (m_wheel->GetSlot(static_cast<int>(i))->GetFacets() == facets)
        {
            return true;
        }
    }
    return false;
}

void CUnitPrism::UpdateMode()
{
    SelectWheelMode(m_rotation, m_shake, m_scroll, m_mode, m_modeFunction);
}

void CUnitPrism::Output()
{
    // The mode is refreshed even when nothing can be written, so the mode fields follow the latest
    // motion values without a wheel or sub.
    UpdateMode();
    if (!m_wheel || !m_sub)
    {
        return;
    }
    // One claimed set is passed to all three writers, so a channel taken by the mode range is not
    // rewritten by the slot or motion channels.
    std::set<int> claimed;
    WriteWheelModeRange(*m_sub, *m_wheel, m_modeFunction, claimed);
    const CPersSlot* current = m_wheel->GetSlot(static_cast<int>(m_currentSlot));
    // For a single-facet slot, the first On range is set to 0 if its channel has not been claimed
    // yet.
    if (current && current->GetFacets() == 1)
    {
        const CDmxFunction range = current->FindRange(cfOn, 0);
        if (ClaimWheelChannel(claimed, range))
        {
            m_sub->WriteFunctionValue(range, 0.0f);
        }
    }
    // The motion values are bundled so that WriteWheelChannels renders them together with the
    // current slot.
    CWheelMotion motion;
    motion.mode = m_mode;
    motion.scroll = m_scroll;
    motion.shake = m_shake;
    motion.rotation = m_rotation;
    motion.index = m_index;
    motion.oneWayFallback = true;
    WriteWheelChannels(*m_sub, *m_wheel, current, &motion, claimed);
}
