/*
 * Fixed-point amounts. Each operation works in double and passes its result through ClampCount, so
 * the 32-bit count saturates rather than wraps. Set keeps two decimals and ToText rounds back to
 * them.
 */
#include "engine/core/Amount.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace
{
// Out-of-range results (and NaN, as 0) would be undefined as integers.
int32_t ClampCount(double count)
{
    if (!(count == count))
    {
        return 0;
    }
    if (count >= static_cast<double>(std::numeric_limits<int32_t>::max()))
    {
        return std::numeric_limits<int32_t>::max();
    }
    if (count <= static_cast<double>(std::numeric_limits<int32_t>::min()))
    {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(count);
}
} // namespace

void CAmount::Set(float number)
{
    // Example: 1.234 becomes 1.239, then 123.9, which truncates to 123 hundredths and a count of
    // 12300.
    const float rounded = number + 0.005f;
    const double hundredths = std::trunc(static_cast<double>(rounded * 100.0f));
    m_count = ClampCount(hundredths * 100.0);
}

void CAmount::Add(const CAmount& other)
{
    m_count = ClampCount(static_cast<double>(m_count) + static_cast<double>(other.m_count));
}

void CAmount::Scale(double factor)
{
    m_count = ClampCount(std::trunc(static_cast<double>(m_count) * factor));
}

std::string CAmount::ToText() const
{
    char text[32];
    // The count is first rounded half up to hundredths: 12345 gives floor(123.95) = 123, printed
    // as 1.23.
    std::snprintf(text, sizeof(text), "%0.2f", std::floor(m_count / 100.0 + 0.5) / 100.0);
    return text;
}
