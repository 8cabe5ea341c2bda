/*
 * Base for a unit's wheel. It holds the DMX ranges added by AddRange, answers offset and function
 * queries over them, and keeps scroll and random speeds that exclude each other. Each speed setter
 * clamps its value and ignores wheels without the matching function and unchanged values.
 * Otherwise it sets the mode function, calls Output and then notifies the sub.
 */
#include "engine/units/Wheel.h"

#include "engine/patch/FixtureSub.h"
#include "engine/units/UnitLevels.h"

CWheel::CWheel(CFixtureSub* sub, UnitClass unitClass, int wheelIndex)
    : m_sub(sub), m_unitClass(unitClass), m_wheelIndex(wheelIndex)
{
}

CWheel::~CWheel() = default;

uint32_t CWheel::GetCountSlot() const
{
    // The base class reports no slots.
    return 0;
}

bool CWheel::UsesOffset(int offset) const
{
    for (const CDmxFunction& range : m_ranges)
    {
        // Idle and Reserved ranges do not count as using a channel, here and in GetOffsets.
        if (range.GetFunction() != cfIdle && range.GetFunction() != cfReserved &&
            static_cast<int>(range.GetOffset()) == offset)
        {
            return true;
        }
    }
    return false;
}

bool CWheel::UsesAnyOffset(const std::set<int>& offsets) const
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

void CWheel::GetOffsets(std::set<int>& offsets) const
{
    // The set is cleared first, so one set can be reused across wheels.
    offsets.clear();
    for (const CDmxFunction& range : m_ranges)
    {
        if (range.GetFunction() != cfIdle && range.GetFunction() != cfReserved)
        {
            offsets.insert(static_cast<int>(range.GetOffset()));
        }
    }
}

bool CWheel::HasFunction(ChannelFunction function) const
{
    return CountFunction(function) > 0;
}

uint32_t CWheel::CountFunction(ChannelFunction function) const
{
    uint32_t count = 0;
    for (const CDmxFunction& range : m_ranges)
    {
        if (range.GetFunction() == function)
        {
            ++count;
        }
    }
    return count;
}

CDmxFunction CWheel::FindFunction(ChannelFunction function, int n) const
{
    for (const CDmxFunction& range : m_ranges)
    {
        // n counts down only on matching ranges, because of the short-circuit: n = 1 returns the
        // second range with that function. No match returns an undefined CDmxFunction.
        if (range.GetFunction() == function && n-- == 0)
        {
            return range;
        }
    }
    return CDmxFunction();
}

void CWheel::AddRange(const CDmxFunction& range)
{
    m_ranges.push_back(range);
}

void CWheel::SetHighlight(bool highlight)
{
    if (highlight == m_highlight)
    {
        return;
    }
    m_highlight = highlight;
    Output();
}

void CWheel::NotifyScroll()
{
    if (!m_sub)
    {
        return;
    }
    // Colour wheels 0 to 2 notify consecutive types starting at utColour1Scroll, so wheel 2 sends
    // 500 + utColour1Scroll + 2. Other colour indices, and classes other than gobo, send nothing.
    if (m_unitClass == ucColourFix && m_wheelIndex >= 0 && m_wheelIndex <= 2)
    {
        m_sub->Notify(500 + utColour1Scroll + m_wheelIndex);
    }
    else if (m_unitClass == ucGobo)
    {
        m_sub->Notify(500 + utGoboScroll);
    }
}

void CWheel::NotifyRandom()
{
    // Only the first two colour wheels send a random notification.
    if (m_sub && m_unitClass == ucColourFix && (m_wheelIndex == 0 || m_wheelIndex == 1))
    {
        m_sub->Notify(500 + utColour1Random + m_wheelIndex);
    }
}

void CWheel::SetScroll(float speed)
{
    speed = ClampSignedLevel(speed);
    if (!HasFunction(cfScroll) || speed == m_scroll)
    {
        return;
    }
    m_scroll = speed;
    // A non-zero scroll cancels random and notifies that change; a speed of zero returns the wheel
    // to manual mode.
    if (speed != 0.0f)
    {
        if (m_random != 0.0f)
        {
            m_random = 0.0f;
            NotifyRandom();
        }
        m_mode = cfFunctionScroll;
    }
    else
    {
        m_mode = cfFunctionManual;
    }
    Output();
    NotifyScroll();
}

void CWheel::SetRandom(float speed)
{
    speed = ClampSignedLevel(speed);
    if (!HasFunction(cfRandom) || speed == m_random)
    {
        return;
    }
    m_random = speed;
    if (speed != 0.0f)
    {
        // Mirrors SetScroll: a non-zero random speed sets scroll to zero and notifies that change.
        if (m_scroll != 0.0f)
        {
            m_scroll = 0.0f;
            NotifyScroll();
        }
        m_mode = cfFunctionRandom;
    }
    else
    {
        m_mode = cfFunctionManual;
    }
    Output();
    NotifyRandom();
}
