/*
 * Drives a gobo wheel through a pointer to its personality wheel. Slot selection, rotation, shake,
 * scroll, index, shutter and highlight each update state and then re-render the whole wheel.
 * Render selects the mode with SelectWheelMode and writes the mode range, then any slot forced by
 * shutter or highlight. It then passes the motion, the current slot and the idle fill to
 * WriteWheelChannels, with one claimed set deciding the first writer of each channel. Neighbour
 * units are linked only when they use the first slot's channel, and HandOver settles that shared
 * channel between them and the gobo.
 */
#include "engine/units/WheelGobo.h"

#include "engine/library/Gobo.h"
#include "engine/library/GoboManager.h"
#include "engine/patch/FixtureSub.h"
#include "engine/personality/PersSlot.h"
#include "engine/personality/PersWheel.h"
#include "engine/units/UnitFrost.h"
#include "engine/units/UnitIntensity.h"
#include "engine/units/UnitLevels.h"
#include "engine/units/UnitLinear.h"
#include "engine/units/UnitPrism.h"
#include "engine/units/UnitShutter.h"
#include "engine/units/Wheel.h"
#include "engine/units/WheelChannels.h"

#include <cmath>

CWheelGobo::CWheelGobo(CGoboManager* goboManager, uint32_t wheelIndex, CFixtureSub* sub, CPersWheel* wheel)
    : m_goboManager(goboManager), m_sub(sub), m_wheel(wheel), m_wheelIndex(wheelIndex)
{
    if (goboManager)
    {
        // Without a manager, the open and closed gobos keep their initial values.
        m_openGobo = goboManager->GetOpen();
        m_closedGobo = goboManager->GetClosed();
    }
}

CWheelGobo::~CWheelGobo() = default;

bool CWheelGobo::UsesAnyOffset(const std::set<int>& offsets) const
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

bool CWheelGobo::UsesOffset(int offset) const
{
    return m_wheel && m_wheel->UsesOffset(offset);
}

void CWheelGobo::GetOffsets(std::set<int>& offsets) const
{
    // The set is cleared first, so the caller's contents are replaced rather than added to.
    offsets.clear();
    if (m_wheel)
    {
        m_wheel->GetUsedOffsets(offsets);
    }
}

int CWheelGobo::GetSlotOffset() const
{
    return FirstSlotOffset(m_wheel);
}

void CWheelGobo::SetFrostUnit(CUnitFrost* frost)
{
    // A unit is linked only when it uses the first slot's channel. A failed test keeps any earlier
    // link instead of clearing it.
    LinkIfSharing(m_frost, frost, GetSlotOffset());
}

void CWheelGobo::SetFocusUnit(CUnitLinear* focus)
{
    LinkIfSharing(m_focus, focus, GetSlotOffset());
}

void CWheelGobo::SetPrismUnit(CUnitPrism* prism)
{
    LinkIfSharing(m_prism, prism, GetSlotOffset());
}

void CWheelGobo::SetColourWheel(CWheel* wheel)
{
    const int offset = GetSlotOffset();
    if (wheel && offset >= 0 && wheel->UsesOffset(offset))
    {
        m_colourWheel = wheel;
    }
}

void CWheelGobo::SetShutterUnit(CUnitShutter* shutter)
{
    LinkIfSharing(m_shutter, shutter, GetSlotOffset());
}

void CWheelGobo::SetIntensityUnit(CUnitIntensity* intensity)
{
    LinkIfSharing(m_intensity, intensity, GetSlotOffset());
}

void CWheelGobo::ClearLinks()
{
    m_frost = nullptr;
    m_focus = nullptr;
    m_prism = nullptr;
    m_colourWheel = nullptr;
    m_shutter = nullptr;
    m_intensity = nullptr;
}

bool CWheelGobo::HasFunction(ChannelFunction function) const
{
    return CountRanges(function) > 0;
}

uint32_t CWheelGobo::CountRanges(ChannelFunction function) const
{
    return m_wheel ? m_wheel->CountRanges(function) : 0;
}

void CWheelGobo::SetValue(UnitType type, const CValue& value)
{
    switch (type)
    {
    case utShutter:
        SetShutter(value.GetBool());
        break;
    case utGobo1:
    case utGobo2:
    case utGobo3:
        switch (value.GetType())
        {
        case vtUnsigned:
            SetGobo(value.GetUnsigned());
            break;
        case vtString:
            if (m_goboManager)
            {
                // An unknown reference leaves the slot as it is. A known gobo that is not on this
                // wheel is handled by the fallbacks in SetGoboByRef.
                if (const CGobo* gobo = m_goboManager->FindGobo(value.GetString()))
                {
                    SetGoboByRef(gobo);
                }
            }
            break;
        case vtFloat:
        {
            // A fraction of the wheel; 1.0 is the last slot, as on a
            // colour wheel.
            const uint32_t count = m_wheel ? m_wheel->GetCountSlot() : 0;
            // For example, 0.5 on 10 slots gives 5, and 1.0 gives 10, which is clamped to 9. With
            // no slots the index is 0, and SetGobo rejects it.
            uint32_t index = static_cast<uint32_t>(
                std::trunc(static_cast<double>(ClampUnitLevel(value.GetFloat())) * count));
            if (count > 0 && index >= count)
            {
                index = count - 1;
            }
            SetGobo(index);
            break;
        }
        default:
            break;
        }
        break;
    case utGobo1Rotation:
    case utGobo2Rotation:
    case utGobo3Rotation:
        SetRotation(value.GetFloat());
        break;
    case utGoboScroll:
        SetScroll(value.GetFloat());
        break;
    case utGoboIndex:
        SetIndex(value.GetFloat());
        break;
    case utGoboShake:
        SetShake(value.GetFloat());
        break;
    default:
        break;
    }
}

void CWheelGobo::GetValue(UnitType type, CValue& value) const
{
    switch (type)
    {
    case utShutter:
        value = m_shutterClosed;
        break;
    case utGobo1:
    case utGobo2:
    case utGobo3:
    {
        value = m_currentSlot;
        const CPersSlot* slot = m_wheel ? m_wheel->GetSlot(static_cast<int>(m_currentSlot)) : nullptr;
        if (slot && slot->GetGobo())
        {
            value = slot->GetGobo()->GetReference();
            value = m_currentSlot;
        }
        break;
    }
    case utGobo1Rotation:
    case utGobo2Rotation:
    case utGobo3Rotation:
        value = m_rotation;
        break;
    case utGoboScroll:
        value = m_scroll;
        break;
    case utGoboIndex:
        value = m_index;
        break;
    case utGoboShake:
        value = m_shake;
        break;
    default:
        break;
    }
}

void CWheelGobo::NotifyGobo()
{
    // Only wheels 0 to 2 notify. Each wheel index moves the code by two, so wheel 1 notifies
    // utGobo1 + 2.
    if (m_sub && m_wheelIndex <= 2)
    {
        m_sub->Notify(500 + utGobo1 + 2 * m_wheelIndex);
    }
}

void CWheelGobo::SetGobo(uint32_t index)
{
    const uint32_t count = m_wheel ? m_wheel->GetCountSlot() : 0;
    // The current index and any index past the last slot are ignored, with no render and no
    // notification.
    if (index == m_currentSlot || index >= count)
    {
        return;
    }
    m_currentSlot = index;
    Render();
    NotifyGobo();
}

int CWheelGobo::FindSlotOfGobo(const CGobo* gobo) const
{
    if (!m_wheel || !gobo)
    {
        return -1;
    }
    for (uint32_t i = 0; i < m_wheel->GetCountSlot(); ++i)
    {
        if (m_wheel->GetSlot(static_cast<int>(i))->GetGobo() == gobo)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void CWheelGobo::SetGoboByRef(const CGobo* gobo)
{
    // A gobo missing from the wheel selects the open gobo's slot, and slot 0 when that is missing
    // too.
    int index = FindSlotOfGobo(gobo);
    if (index < 0)
    {
        index = FindSlotOfGobo(m_openGobo);
    }
    if (index < 0)
    {
        index = 0;
    }
    if (static_cast<uint32_t>(index) == m_currentSlot)
    {
        return;
    }
    m_currentSlot = static_cast<uint32_t>(index);
    Render();
    NotifyGobo();
}

void CWheelGobo::SetRotation(float speed)
{
    speed = ClampSignedLevel(speed);
    // Clamping comes before the change test, so two inputs that clamp to the same level count as
    // unchanged. The level is dropped without a sub, without a wheel, or when the wheel does not
    // support rotation.
    if (speed == m_rotation || !m_sub || !m_wheel || !m_wheel->SupportsUnitType(utGobo1Rotation))
    {
        return;
    }
    m_rotation = speed;
    Render();
    if (m_wheelIndex <= 2)
    {
        m_sub->Notify(500 + utGobo1Rotation + 2 * m_wheelIndex);
    }
}

void CWheelGobo::SetScroll(float speed)
{
    speed = ClampSignedLevel(speed);
    // Scroll needs a scroll range on the wheel, just as SetIndex needs an MSB index range.
    if (speed == m_scroll || !m_sub || !m_wheel || m_wheel->CountRanges(cfScroll) == 0)
    {
        return;
    }
    m_scroll = speed;
    Render();
    m_sub->Notify(500 + utGoboScroll);
}

void CWheelGobo::SetIndex(float level)
{
    level = ClampUnitLevel(level);
    if (level == m_index || !m_sub || !m_wheel || m_wheel->CountRanges(cfIndexMsb) == 0)
    {
        return;
    }
    m_index = level;
    Render();
    m_sub->Notify(500 + utGoboIndex);
}

void CWheelGobo::SetShake(float level)
{
    level = ClampSignedLevel(level);
    if (level == m_shake || !m_sub || !m_wheel || !m_wheel->SupportsUnitType(utGoboShake))
    {
        return;
    }
    m_shake = level;
    Render();
    m_sub->Notify(500 + utGoboShake);
}

void CWheelGobo::SetShutter(bool closed)
{
    if (closed == m_shutterClosed)
    {
        return;
    }
    // Unlike the motion setters, the shutter state is stored even without a sub. It notifies
    // before rendering.
    m_shutterClosed = closed;
    if (m_sub)
    {
        m_sub->Notify(500 + utShutter);
    }
    Render();
}

void CWheelGobo::SetHighlight(bool highlight)
{
    if (highlight == m_highlight)
    {
        return;
    }
    m_highlight = highlight;
    Render();
}

bool CWheelGobo::NextGobo()
{
    if (!m_sub || !m_wheel)
    {
        return false;
    }
    bool wrapped = false;
    // Past the last slot it wraps to 0 and returns true. With no slots it stores slot 0 and still
    // reports a wrap.
    uint32_t next = m_currentSlot + 1;
    if (next >= m_wheel->GetCountSlot())
    {
        next = 0;
        wrapped = true;
    }
    m_currentSlot = next;
    Render();
    NotifyGobo();
    return wrapped;
}

bool CWheelGobo::operator==(const CWheelGobo& other) const
{
    // Only rotation, shake, index, slot and shutter are compared; scroll and highlight are
    // ignored.
    return m_rotation == other.m_rotation && m_shake == other.m_shake && m_index == other.m_index &&
           m_currentSlot == other.m_currentSlot && m_shutterClosed == other.m_shutterClosed;
}

const CGobo* CWheelGobo::GetShownGobo() const
{
    const CPersSlot* slot = m_wheel ? m_wheel->GetSlot(static_cast<int>(m_currentSlot)) : nullptr;
    return slot ? slot->GetGobo() : nullptr;
}

bool CWheelGobo::HandOver()
{
    const int offset = GetSlotOffset();
    // With no sub, or no shared slot channel, nothing is handed over.
    if (!m_sub || offset < 0)
    {
        return false;
    }
    // While the open gobo is shown, the channel goes to the neighbours. The colour wheel, an
    // active shutter or an intensity below full re-output, and true reports that some neighbour
    // wants the channel.
    if (GetShownGobo() == m_openGobo)
    {
        bool result = false;
        if (m_frost && m_frost->GetLevel() != 0.0f)
        {
            result = true;
        }
        if (m_prism && m_prism->ShowsPrismAt(offset))
        {
            result = true;
        }
        if (m_colourWheel)
        {
            m_colourWheel->Output();
            result = true;
        }
        if (m_shutter && m_shutter->IsActive())
        {
            m_shutter->Output();
            result = true;
        }
        if (m_intensity && m_intensity->IsBelowFull())
        {
            m_intensity->Output();
            result = true;
        }
        return result;
    }
    // With a real gobo shown, the gobo keeps the channel: frost is zeroed and a prism on the
    // offset is released. An intensity below full still makes the result true.
    if (m_frost && m_frost->GetLevel() > 0.0f)
    {
        m_frost->SetLevel(0.0f);
    }
    if (m_prism && m_prism->ShowsPrismAt(offset))
    {
        m_prism->ReleaseAt(offset);
    }
    return m_intensity && m_intensity->IsBelowFull();
}

void CWheelGobo::UpdateMode()
{
    SelectWheelMode(m_rotation, m_shake, m_scroll, m_mode, m_modeFunction);
}

void CWheelGobo::Render()
{
    UpdateMode();
    if (!m_sub || !m_wheel)
    {
        return;
    }
    std::set<int> claimed;

    // The mode range goes out first, so its channel is claimed before anything else.
    WriteWheelModeRange(*m_sub, *m_wheel, m_modeFunction, claimed);

    const CGobo* target = nullptr;
    // A closed shutter forces the closed gobo, or the open one while highlighted, and highlight
    // alone forces the open one. A forced gobo that is not on the wheel is skipped.
    if (m_shutterClosed)
    {
        target = m_highlight ? m_openGobo : m_closedGobo;
    }
    else if (m_highlight)
    {
        target = m_openGobo;
    }
    const int targetSlot = target ? FindSlotOfGobo(target) : -1;
    if (targetSlot >= 0)
    {
        const CDmxFunction range = m_wheel->GetSlot(targetSlot)->FindRange(cfOn, 0);
        if (range.IsDefined())
        {
            // The forced slot claims its channel first, so the current slot's on range is skipped
            // on that channel later.
            ClaimWheelChannel(claimed, range);
            m_sub->WriteFunctionValue(range, 0.0f);
        }
    }

    // A null slot for an index past the end means WriteWheelChannels writes no slot-specific
    // ranges.
    const CPersSlot* current = m_wheel->GetSlot(static_cast<int>(m_currentSlot));
    CWheelMotion motion;
    motion.mode = m_mode;
    motion.scroll = m_scroll;
    motion.shake = m_shake;
    motion.rotation = m_rotation;
    motion.index = m_index;
    // A highlighted wheel stands still.
    WriteWheelChannels(*m_sub, *m_wheel, current, m_highlight ? nullptr : &motion, claimed);
}
