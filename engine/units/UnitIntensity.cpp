/*
 * Drives a dimmer channel pair with a level plus an intensity effect. Advance steps the effect and
 * feeds its value through SetFxValue. Every change ends in Output, which clamps level plus effect,
 * passes it through ApplyGroupMaster and writes it split across the coarse and fine ranges. A
 * closed shutter writes zero. When the channel is shared, an active linked shutter, or a linked
 * gobo unit with a gobo selected, writes it instead.
 */
#include "engine/units/UnitIntensity.h"

#include "engine/patch/FixtureSub.h"
#include "engine/units/UnitGobo.h"
#include "engine/units/UnitLevels.h"
#include "engine/units/UnitShutter.h"

CUnitIntensity::CUnitIntensity(CFixtureSub* sub, CIntensityMaster* master)
    : CUnit(sub), m_master(master), m_effectState(vtFloat)
{
}

void CUnitIntensity::SetChannel(const CDmxFunction& function)
{
    if (!function.IsDefined())
    {
        return;
    }
    // Only Control and ControlLsb ranges are kept. Any other defined function still triggers
    // Output and marks the unit as having a channel.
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

void CUnitIntensity::SetShutterUnit(CUnitShutter* shutter)
{
    if (shutter == m_shutter)
    {
        return;
    }
    m_sharesWithShutter = false;
    m_shutter = shutter;
    if (shutter)
    {
        // Sharing means the shutter uses the coarse or the fine offset.
        m_sharesWithShutter =
            (m_coarse.IsDefined() && shutter->UsesOffset(static_cast<int>(m_coarse.GetOffset()))) ||
            (m_fine.IsDefined() && shutter->UsesOffset(static_cast<int>(m_fine.GetOffset())));
    }
}

void CUnitIntensity::SetGoboUnit(CUnitGobo* gobo)
{
    if (gobo == m_gobo)
    {
        return;
    }
    m_sharesWithGobo = false;
    m_gobo = gobo;
    if (gobo)
    {
        m_sharesWithGobo =
            (m_coarse.IsDefined() && gobo->UsesOffset(static_cast<int>(m_coarse.GetOffset()))) ||
            (m_fine.IsDefined() && gobo->UsesOffset(static_cast<int>(m_fine.GetOffset())));
    }
}

void CUnitIntensity::DetachUnits()
{
    m_shutter = nullptr;
    m_gobo = nullptr;
    m_sharesWithShutter = false;
    m_sharesWithGobo = false;
}

void CUnitIntensity::Advance(float seconds)
{
    // The effect state is stepped by the rate for the elapsed time, then evaluated.
    m_effectState.SetOffset(m_effect.GetOffset());
    m_effectState.Step(m_effect.GetRate(seconds));
    m_effect.Evaluate(m_effectState);
    SetFxValue(m_effectState.GetFloat());
}

void CUnitIntensity::GetValue(UnitType type, CValue& value)
{
    switch (type)
    {
    case utDimmer:
        value = m_level;
        break;
    case utShutter:
        value = m_shutterClosed;
        break;
    case utIntensityFx:
        value = CValue(m_effect);
        break;
    default:
        break;
    }
}

void CUnitIntensity::GetOutputValue(UnitType type, CValue& value)
{
    if (type == utDimmer)
    {
        // The output is level plus effect, clamped: 0.8 with an effect of 0.3 is clamped from 1.1.
        value = ClampUnitLevel(m_level + m_effectValue);
        return;
    }
    const_cast<CUnitIntensity*>(this)->GetValue(type, value);
}

void CUnitIntensity::SetValue(UnitType type, const CValue& value)
{
    switch (type)
    {
    case utDimmer:
        SetLevel(value.GetFloat());
        break;
    case utShutter:
        // Only a change rewrites and posts, and the post carries both the requested and the output
        // value.
        if (value.GetBool() != m_shutterClosed)
        {
            m_shutterClosed = value.GetBool();
            Output();
            if (m_sub)
            {
                CValue output;
                GetOutputValue(utShutter, output);
                m_sub->PostAttributeValues(utShutter, value, output);
            }
        }
        break;
    case utIntensityFx:
    {
        // Replace reports a change, and only then is the sub woken and notified.
        if (m_effect.Replace(value.GetShape(), m_effectState))
        {
            WakeSub();
            if (m_sub)
            {
                m_sub->Notify(500 + utIntensityFx);
            }
        }
        break;
    }
    default:
        break;
    }
}

bool CUnitIntensity::Supports(UnitType type) const
{
    switch (type)
    {
    case utDimmer:
    case utIntensityFx:
    case utShutter:
    case utStrobeLinear:
        // All four types need the coarse channel, so a fine channel alone supports nothing.
        return m_coarse.IsDefined();
    default:
        return false;
    }
}

void CUnitIntensity::SetLevel(float level)
{
    level = ClampUnitLevel(level);
    if (level == m_level)
    {
        return;
    }
    m_level = level;
    if (m_sub)
    {
        CValue output;
        GetOutputValue(utDimmer, output);
        m_sub->PostAttributeValues(utDimmer, CValue(m_level), output);
    }
    // With the shutter closed the channel stays at zero, so no write is needed.
    if (m_coarse.IsDefined() && !m_shutterClosed)
    {
        Output();
    }
}

void CUnitIntensity::SetFxValue(float value)
{
    // A NaN from the effect counts as zero, so the equality check below can settle.
    if (std::isnan(value))
    {
        value = 0.0f;
    }
    if (value == m_effectValue)
    {
        return;
    }
    m_effectValue = value;
    Output();
    if (m_sub)
    {
        m_sub->PostAttribute(utDimmer);
    }
}

bool CUnitIntensity::ShutterTakesChannel() const
{
    return m_sharesWithShutter && m_shutter && m_shutter->IsActive();
}

void CUnitIntensity::Output()
{
    // A nested call made while an Output is already running returns at once.
    const CRenderPass pass(m_rendering);
    if (!pass.Entered())
    {
        return;
    }
    const bool shutterHandlesBlackout = m_shutter && m_shutter->Supports(utShutter);
    // A shutter that holds the shared channel and supports utShutter writes it, and nothing is
    // written here.
    if (ShutterTakesChannel() && m_shutter->Supports(utShutter))
    {
        m_shutter->Output();
        return;
    }
    float level = 1.0f;
    // Highlight forces full level and skips the master and the closed shutter.
    if (!m_highlight)
    {
        level = ClampUnitLevel(m_level + m_effectValue);
        ApplyGroupMaster(m_master, m_sub, level, shutterHandlesBlackout);
        if (m_shutterClosed)
        {
            Write(0.0f);
            return;
        }
        // Below full the level is written directly, without handing the channel to the shutter or
        // gobo.
        if (level < 1.0f)
        {
            Write(level);
            return;
        }
    }
    bool handled = false;
    if (ShutterTakesChannel())
    {
        m_shutter->Output();
        handled = true;
    }
    // At full, a shared channel with a gobo selected is left to the gobo unit.
    if (m_sharesWithGobo && m_gobo && m_gobo->HasGoboSelected())
    {
        m_gobo->Output();
        return;
    }
    if (!handled)
    {
        Write(level);
    }
}

void CUnitIntensity::Write(float level)
{
    WriteSplitLevel(m_sub, m_coarse, m_fine, level);
}

bool CUnitIntensity::UsesOffset(int offset) const
{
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
