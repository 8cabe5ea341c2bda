/*
 * Holds an unsigned count no higher than a maximum and draws it centred in 24-point digits over
 * the group box. GetValue, Step and SetMinimum apply the minimum, but SetValue does not, so the
 * stored value can lie under it.
 */
#include "ui/widgets/GroupCounter.h"

#include <algorithm>
#include <cstdio>

namespace
{
constexpr int32_t kDigitFontSize = 24;
constexpr int32_t kGroupFontSize = 11;
} // namespace

CGroupCounter::CGroupCounter(CArea* parent, bool wrap) : CAreaGroup(parent), m_wrap(wrap)
{
    SetName("CGroupCounter");
}

uint32_t CGroupCounter::GetValue() const
{
    return std::max(m_value, m_minimum);
}

void CGroupCounter::SetValue(uint32_t value)
{
    if (value == m_value)
    {
        return;
    }
    m_value = std::min(value, m_maximum);
    Invalidate();
}

void CGroupCounter::Step(int32_t delta)
{
    const int64_t minimum = m_minimum;
    const int64_t maximum = m_maximum;
    // The sum is widened to 64 bits so it cannot wrap. Example with range 1..10 and wrapping: 10 +
    // 1 = 11 becomes 1, while 10 + 25 = 35 becomes 25 and is then clamped to 10.
    int64_t value = static_cast<int64_t>(m_value) + delta;
    if (m_wrap)
    {
        const int64_t span = maximum - minimum + 1;
        if (value > maximum)
        {
            value -= span;
        }
        if (value < minimum)
        {
            value += span;
        }
    }
    value = std::min(std::max(value, minimum), maximum);
    if (value != static_cast<int64_t>(m_value))
    {
        m_value = static_cast<uint32_t>(value);
        Invalidate();
    }
}

void CGroupCounter::SetMinimum(uint32_t minimum)
{
    if (minimum == m_minimum)
    {
        return;
    }
    m_minimum = minimum;
    if (m_minimum > m_value)
    {
        // The value is raised to the new minimum, but never past the maximum.
        m_value = std::min(m_minimum, m_maximum);
        Invalidate();
    }
}

void CGroupCounter::SetMaximum(uint32_t maximum)
{
    if (maximum == m_maximum)
    {
        return;
    }
    m_maximum = maximum;
    if (m_maximum < m_value)
    {
        m_value = m_maximum;
        Invalidate();
    }
}

void CGroupCounter::SetDigits(int32_t digits)
{
    if (digits != m_digits)
    {
        m_digits = digits;
        Invalidate();
    }
}

std::string CGroupCounter::GetShownText() const
{
    char text[16];
    // This formats the stored value, not GetValue, so a value under the minimum is shown as
    // stored.
    std::snprintf(text, sizeof(text), m_digits == 2 ? "%02u" : "%03u", m_value);
    return text;
}

void CGroupCounter::Draw()
{
    CAreaGroup::Draw();
    SetFontSize(kDigitFontSize);
    DrawText(GetShownText(), GetContentRect().Centre(), 2, 2, true);
    SetFontSize(kGroupFontSize);
}
