/*
 * Keeps one dimmer level between 0 and 1 and a shutter flag, and renders them as 16-bit DMX onto a
 * coarse channel and an optional fine channel of its sub. SetChannel stores the channel functions.
 * SetLevel and SetValue store a change, post the stored and output values through the sub, and
 * render again. Output applies highlight, the group master and the shutter before it splits the
 * level. The offset queries report which sub channels the unit writes.
 */
#include "engine/UnitIntensity.h"

#include "engine/DmxMapping.h"
#include "engine/FixtureSub.h"
#include "engine/GroupManager.h"

#include <cmath>

namespace
{
float Clamp01(float level)
{
    // Written as a negated test so that NaN also maps to 0.
    if (!(level > 0.0f))
    {
        return 0.0f;
    }
    return level > 1.0f ? 1.0f : level;
}
} // namespace

CUnitIntensity::CUnitIntensity(CFixtureSub* sub, CGroupManager* groupManager)
    : CUnit(sub), m_groupManager(groupManager)
{
}

void CUnitIntensity::GetValue(UnitType type, CValue& value)
{
    // For the dimmer the stored level replaces the output copy; for the shutter the output value
    // stands; other types leave the value as it was.
    GetOutputValue(type, value);
    if (type == utDimmer)
    {
        value = CValue(m_level);
    }
}

void CUnitIntensity::GetOutputValue(UnitType type, CValue& value) const
{
    if (type == utDimmer)
    {
        value = CValue(Clamp01(m_level));
    }
    else if (type == utShutter)
    {
        value = CValue(m_shutterClosed);
    }
}

void CUnitIntensity::SetValue(UnitType type, const CValue& value)
{
    if (type == utDimmer)
    {
        SetLevel(value.GetFloat());
    }
    else if (type == utShutter && value.GetBool() != m_shutterClosed)
    {
        m_shutterClosed = value.GetBool();
        Output();
        CValue output;
        GetOutputValue(utShutter, output);
        m_sub->PostAttributeValues(utShutter, value, output);
    }
}

bool CUnitIntensity::Supports(UnitType type) const
{
    // Without a coarse channel the unit supports nothing, even when a fine channel is set.
    if (!m_coarse.IsDefined())
    {
        return false;
    }
    return type == utDimmer || type == utIntensityFx || type == utShutter || type == utStrobeLinear;
}

void CUnitIntensity::SetChannel(const CDmxFunction& function)
{
    if (!function.IsDefined())
    {
        return;
    }
    // Other functions are not stored, but they still cause an Output and mark the unit as having a
    // channel.
    if (function.GetFunction() == cfControl)
    {
        m_coarse = function;
    }
    else if (function.GetFunction() == cfControlLsb)
    {
        m_fine = function;
    }
    Output();
    m_hasChannel = true;
}

void CUnitIntensity::SetLevel(float level)
{
    level = Clamp01(level);
    // The level is clamped before the comparison, so setting 1.5 after 1.0 counts as no change and
    // posts nothing.
    if (level == m_level)
    {
        return;
    }
    m_level = level;
    CValue output;
    GetOutputValue(utDimmer, output);
    m_sub->PostAttributeValues(utDimmer, CValue(m_level), output);
    // Rendering is skipped while the shutter is closed, because the output would be 0 in any case.
    if (m_coarse.IsDefined() && !m_shutterClosed)
    {
        Output();
    }
}

void CUnitIntensity::Output()
{
    // Highlight sends full level and ignores the master and the shutter.
    float level = 1.0f;
    if (!m_highlight)
    {
        level = Clamp01(m_level);
        if (m_groupManager)
        {
            m_groupManager->ApplyMaster(m_sub, level, false);
        }
        if (m_shutterClosed)
        {
            level = 0.0f;
        }
    }
    uint8_t msb = 0;
    uint8_t lsb = 0;
    SplitDmx16(level, msb, lsb);
    if (m_coarse.IsDefined())
    {
        // Each byte goes through its function's ScaleByte before it is written at that function's
        // offset in the sub.
        m_sub->WriteChannel(m_coarse.GetOffset(), static_cast<uint8_t>(m_coarse.ScaleByte(msb)));
    }
    if (m_fine.IsDefined())
    {
        m_sub->WriteChannel(m_fine.GetOffset(), static_cast<uint8_t>(m_fine.ScaleByte(lsb)));
    }
}

bool CUnitIntensity::UsesOffset(int offset) const
{
    // Only defined functions can match an offset.
    return (m_coarse.IsDefined() && static_cast<int>(m_coarse.GetOffset()) == offset) ||
           (m_fine.IsDefined() && static_cast<int>(m_fine.GetOffset()) == offset);
}

bool CUnitIntensity::UsesAnyOffset(const std::set<int>& offsets) const
{
    for (int offset : offsets)
    {
        if (UsesOffset(offset))
        {
            return true;
        }
    }
    return false;
}

void CUnitIntensity::GetOffsets(std::set<int>& offsets) const
{
    // The set is cleared first, so it ends up holding only this unit's offsets.
    offsets.clear();
    if (m_coarse.IsDefined())
    {
        offsets.insert(static_cast<int>(m_coarse.GetOffset()));
    }
    if (m_fine.IsDefined())
    {
        offsets.insert(static_cast<int>(m_fine.GetOffset()));
    }
}
