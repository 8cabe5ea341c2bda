/*
 * Renders stand-alone mode on its wheel. When on, it writes the On range. When off, it hands a
 * shared channel to the dimmer or shutter if they need it, or otherwise sets the first segment to
 * 0.0.
 */
#include "engine/units/UnitStandAlone.h"

#include "engine/patch/FixtureSub.h"
#include "engine/personality/PersWheel.h"
#include "engine/units/UnitIntensity.h"
#include "engine/units/UnitLevels.h"
#include "engine/units/UnitShutter.h"

#include <set>

CUnitStandAlone::CUnitStandAlone(CFixtureSub* sub) : CUnitBool(sub, utStandAlone) {}

void CUnitStandAlone::SetWheel(CPersWheel* wheel)
{
    if (!wheel)
    {
        return;
    }
    m_wheel = wheel;
    Output();
}

void CUnitStandAlone::LinkIntensity(CUnitIntensity* intensity)
{
    // A link made before SetWheel is dropped, and relinking the same unit does not recompute
    // sharing.
    if (intensity == m_intensity || !m_wheel)
    {
        return;
    }
    m_sharesWithIntensity = false;
    m_intensity = intensity;
    if (intensity)
    {
        std::set<int> offsets;
        m_wheel->GetUsedOffsets(offsets);
        m_sharesWithIntensity = intensity->UsesAnyOffset(offsets);
    }
}

void CUnitStandAlone::LinkShutter(CUnitShutter* shutter)
{
    m_sharesWithShutter = false;
    m_shutter = shutter;
    if (shutter && m_wheel)
    {
        std::set<int> offsets;
        m_wheel->GetUsedOffsets(offsets);
        m_sharesWithShutter = shutter->UsesAnyOffset(offsets);
    }
}

void CUnitStandAlone::DetachUnits()
{
    m_shutter = nullptr;
    m_intensity = nullptr;
}

void CUnitStandAlone::Output()
{
    if (!m_wheel)
    {
        return;
    }
    if (m_state)
    {
        WriteRangeFrom(m_sub, m_wheel->FindRange(cfOn, 0));
        return;
    }
    bool release = true;
    // A dimmer below full keeps the channel. This also prevents the segment write below, even when
    // the shutter is idle.
    if (m_sharesWithIntensity && m_intensity && m_intensity->GetLevel() < 1.0f)
    {
        m_intensity->Output();
        release = false;
    }
    // An active shutter that shares the channel renders it. Otherwise, the first segment is reset
    // unless the dimmer kept the channel.
    if (m_sharesWithShutter && m_shutter && m_shutter->IsActive())
    {
        m_shutter->Output();
    }
    else if (release && m_sub)
    {
        m_sub->WriteFunctionValue(m_wheel->GetSegment(0), 0.0f);
    }
}
