/*
 * Renders a fixture's shutter wheel from a closed flag and three strobe rates, and decides who
 * writes the channels this wheel shares with the dimmer, a colour wheel, a gobo wheel and the
 * macros. Each setter clamps its value and drops it if unchanged or unsupported; otherwise it
 * calls Output and notifies the sub with 500 plus the unit type. Output writes the closed range or
 * the first active strobe, and lets linked units render their shared channels while the shutter is
 * idle. Every offset written is recorded so the final segment fill skips it. Links should be made
 * after SetWheel, since each one tests for overlap against the wheel's used offsets.
 */
#include "engine/units/UnitShutter.h"

#include "engine/patch/FixtureSub.h"
#include "engine/personality/PersWheel.h"
#include "engine/units/UnitColour.h"
#include "engine/units/UnitGobo.h"
#include "engine/units/UnitIntensity.h"
#include "engine/units/UnitLevels.h"
#include "engine/units/UnitMacro.h"
#include "engine/units/Wheel.h"

CUnitShutter::CUnitShutter(CFixtureSub* sub, CIntensityMaster* master)
    : CUnit(sub), m_master(master)
{
}

void CUnitShutter::SetWheel(CPersWheel* wheel)
{
    // Setting the same wheel does nothing. A null wheel is stored and makes Supports false for
    // every type.
    if (wheel == m_wheel)
    {
        return;
    }
    m_wheel = wheel;
    Output();
}

void CUnitShutter::LinkIntensity(CUnitIntensity* intensity)
{
    // A null argument keeps the current link. Any other argument replaces it, or clears it when no
    // offset is shared.
    if (!intensity)
    {
        return;
    }
    m_intensity = nullptr;
    if (m_wheel)
    {
        std::set<int> offsets;
        m_wheel->GetUsedOffsets(offsets);
        if (intensity->UsesAnyOffset(offsets))
        {
            m_intensity = intensity;
        }
    }
}

void CUnitShutter::LinkColour(CUnitColour* colour)
{
    if (colour == m_colour)
    {
        return;
    }
    m_colour = colour;
    // The colour unit is stored in every case, but only the first of its wheels that shares an
    // offset with this wheel is kept for rendering.
    m_colourWheel = nullptr;
    if (!m_wheel || !colour)
    {
        return;
    }
    std::set<int> offsets;
    m_wheel->GetUsedOffsets(offsets);
    for (uint32_t i = 0; i < colour->GetCountWheel(); ++i)
    {
        CWheel* wheel = colour->GetWheel(static_cast<int>(i));
        if (wheel && wheel->UsesAnyOffset(offsets))
        {
            m_colourWheel = wheel;
            break;
        }
    }
}

void CUnitShutter::LinkGobo(CUnitGobo* gobo)
{
    // The link is cleared first, so a null gobo, or a gobo sharing no offset, removes it.
    m_gobo = nullptr;
    if (gobo && m_wheel)
    {
        std::set<int> offsets;
        m_wheel->GetUsedOffsets(offsets);
        if (gobo->UsesAnyOffset(offsets))
        {
            m_gobo = gobo;
        }
    }
}

void CUnitShutter::LinkMacro(CUnitMacro* macro)
{
    // Unlike the gobo and intensity links, a macro that shares nothing leaves the earlier link in
    // place.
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

void CUnitShutter::DetachUnits()
{
    m_colour = nullptr;
    m_colourWheel = nullptr;
    m_gobo = nullptr;
    m_intensity = nullptr;
    m_macro = nullptr;
}

void CUnitShutter::GetValue(UnitType type, CValue& value)
{
    switch (type)
    {
    case utShutter:
        value = m_closed;
        break;
    case utStrobeLinear:
        value = m_strobeLinear;
        break;
    case utStrobePulse:
        value = m_strobePulse;
        break;
    case utStrobeRandom:
        value = m_strobeRandom;
        break;
    default:
        break;
    }
}

void CUnitShutter::SetValue(UnitType type, const CValue& value)
{
    switch (type)
    {
    case utShutter:
        // The closed flag is not gated on Supports, unlike the strobe rates.
        if (value.GetBool() != m_closed)
        {
            m_closed = value.GetBool();
            Output();
            if (m_sub)
            {
                m_sub->Notify(500 + utShutter);
            }
        }
        break;
    case utStrobeLinear:
        SetStrobeLinear(value.GetFloat());
        break;
    case utStrobePulse:
        SetStrobePulse(value.GetFloat());
        break;
    case utStrobeRandom:
        SetStrobeRandom(value.GetFloat());
        break;
    default:
        break;
    }
}

bool CUnitShutter::Supports(UnitType type) const
{
    if (!m_wheel)
    {
        return false;
    }
    switch (type)
    {
    case utShutter:
        // Either an On or a Closed range is enough to close the shutter; Output prefers On.
        return m_wheel->CountRanges(cfOn) > 0 || m_wheel->CountRanges(cfClosed) > 0;
    case utStrobeLinear:
        return m_wheel->CountRanges(cfLinear) > 0;
    case utStrobePulse:
        return m_wheel->CountRanges(cfPulse) > 0;
    case utStrobeRandom:
        return m_wheel->CountRanges(cfRandom) > 0;
    default:
        return false;
    }
}

void CUnitShutter::SetHighlight(bool highlight)
{
    if (highlight == m_shutterHighlight)
    {
        return;
    }
    m_shutterHighlight = highlight;
    Output();
}

void CUnitShutter::SetStrobeLinear(float rate)
{
    SetStrobe(m_strobeLinear, rate, utStrobeLinear);
}

void CUnitShutter::SetStrobePulse(float rate)
{
    SetStrobe(m_strobePulse, rate, utStrobePulse);
}

void CUnitShutter::SetStrobeRandom(float rate)
{
    SetStrobe(m_strobeRandom, rate, utStrobeRandom);
}

void CUnitShutter::SetStrobe(float& field, float rate, UnitType type)
{
    // A rate for a strobe the wheel lacks is dropped, and the field is left unchanged.
    rate = ClampUnitLevel(rate);
    if (rate == field || !Supports(type))
    {
        return;
    }
    field = rate;
    Output();
    if (m_sub)
    {
        m_sub->Notify(500 + type);
    }
}

bool CUnitShutter::IsActive() const
{
    // Highlighted, a closed shutter shows open and has nothing to claim;
    // counting it would hand the channel back to the dimmer and round again.
    return (m_closed && !m_shutterHighlight) || m_strobeLinear > 0.0f || m_strobePulse > 0.0f ||
           m_strobeRandom > 0.0f;
}

bool CUnitShutter::UsesOffset(int offset) const
{
    return m_wheel && m_wheel->UsesOffset(offset);
}

bool CUnitShutter::UsesAnyOffset(const std::set<int>& offsets) const
{
    return m_wheel && m_wheel->SharesOffsets(offsets);
}

void CUnitShutter::GetOffsets(std::set<int>& offsets) const
{
    // Collects the offset of every range the wheel lists, without filtering by function.
    offsets.clear();
    if (!m_wheel)
    {
        return;
    }
    for (uint32_t i = 0; i < m_wheel->GetCountRange(); ++i)
    {
        offsets.insert(static_cast<int>(m_wheel->GetRangeValue(static_cast<int>(i)).GetOffset()));
    }
}

void CUnitShutter::Output()
{
    // The pass is built on m_rendering. When it does not report Entered, the call writes nothing.
    const CRenderPass pass(m_rendering);
    if (!pass.Entered() || !m_wheel || !m_sub)
    {
        return;
    }
    std::set<int> written;
    bool closed = false;
    // While highlighted, the closed flag is ignored and the master is not consulted, so the beam
    // shows open.
    if (!m_shutterHighlight)
    {
        closed = m_closed;
        if (!closed && Supports(utShutter) && m_master)
        {
            // The master is asked only when the shutter is open and able to close. The test below
            // reads closed after this call.
            m_master->ApplyBlackout(m_sub, closed);
        }
    }
    if (closed)
    {
        // The On range is preferred and the Closed range is the fallback. Its offset goes into
        // written so that nothing later in the pass overwrites it.
        CDmxFunction range = m_wheel->FindRange(cfOn, 0);
        if (!range.IsDefined())
        {
            range = m_wheel->FindRange(cfClosed, 0);
        }
        if (range.IsDefined())
        {
            written.insert(static_cast<int>(range.GetOffset()));
            WriteRangeFrom(m_sub, range);
        }
    }

    const struct
    {
        float rate;
        ChannelFunction function;
    } strobes[] = {{m_strobeLinear, cfLinear}, {m_strobePulse, cfPulse}, {m_strobeRandom, cfRandom}};
    bool strobing = false;
    // Only the first rate above zero, in the order linear, pulse, random, is rendered: with linear
    // 0, pulse 0.4 and random 0.7, only pulse is written. The loop breaks even if that strobe's
    // range is undefined, so the later rates are not tried.
    for (const auto& strobe : strobes)
    {
        if (strobe.rate > 0.0f)
        {
            strobing = true;
            const CDmxFunction range = m_wheel->FindRange(strobe.function, 0);
            // A strobe on the channel the closed range already wrote is skipped, so closing wins
            // over strobing on a shared channel.
            if (range.IsDefined() && written.insert(static_cast<int>(range.GetOffset())).second)
            {
                m_sub->WriteChannel(static_cast<uint16_t>(range.GetOffset()),
                                    static_cast<uint8_t>(range.ScaleNormalised(strobe.rate)));
            }
            break;
        }
    }

    // Shared channels go to linked units only while the shutter is idle. Each unit's offsets join
    // written before that unit renders.
    if (!strobing && !closed)
    {
        std::set<int> claimed;
        // The dimmer takes a shared channel only when it is below full; at full, the channel is
        // left to the fill below.
        if (m_intensity && m_intensity->IsBelowFull())
        {
            m_intensity->GetOffsets(claimed);
            written.insert(claimed.begin(), claimed.end());
            m_intensity->Output();
        }
        // What the macro, a colour wheel or a gobo wheel writes on a shared
        // channel is theirs for this pass: the idle fill must not undo it.
        if (m_macro && m_macro->HasMacro())
        {
            m_macro->GetOffsets(claimed);
            written.insert(claimed.begin(), claimed.end());
            m_macro->Output();
        }
        if (m_colourWheel)
        {
            m_colourWheel->GetOffsets(claimed);
            written.insert(claimed.begin(), claimed.end());
            m_colourWheel->Output();
        }
        if (m_gobo && m_gobo->HasGoboSelected())
        {
            m_gobo->GetOffsets(claimed);
            written.insert(claimed.begin(), claimed.end());
            m_gobo->Output();
        }
    }

    // Each segment whose offset no step above has written is set to 0.0.
    for (uint32_t i = 0; i < m_wheel->GetCountSegment(); ++i)
    {
        const CDmxFunction segment = m_wheel->GetSegment(static_cast<int>(i));
        if (segment.IsDefined() && written.insert(static_cast<int>(segment.GetOffset())).second)
        {
            m_sub->WriteFunctionValue(segment, 0.0f);
        }
    }
}
