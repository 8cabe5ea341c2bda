/*
 * Implements the nine-level framing-shutter state. Every setter and arithmetic operator clamps
 * each level to 0..1 through ClampLevel. Comparisons look either at the levels themselves or at
 * their sum, and Parse and GetText convert the levels from and to space-separated text.
 */
#include "util/Frame.h"

#include "util/TextScan.h"

#include <cstdio>

namespace
{
float ClampLevel(float value)
{
    return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
}
} // namespace

CFrame::CFrame()
{
    for (float& value : m_values)
    {
        value = 0.0f;
    }
    // Every level starts at 0 except rotation, which starts at the middle of its range.
    m_values[kRotation] = 0.5f;
}

void CFrame::Set(int index, float level)
{
    m_values[index] = ClampLevel(level);
}

float CFrame::Sum() const
{
    float sum = 0.0f;
    for (float value : m_values)
    {
        sum += value;
    }
    return sum;
}

bool CFrame::operator==(const CFrame& other) const
{
    for (int i = 0; i < kValues; ++i)
    {
        if (m_values[i] != other.m_values[i])
        {
            return false;
        }
    }
    return true;
}

bool CFrame::operator<(const CFrame& other) const
{
    // Orders by the sum of all nine levels, so frames with equal sums count as equivalent for
    // sorting even when operator== tells them apart.
    return Sum() < other.Sum();
}

CFrame& CFrame::operator*=(float factor)
{
    for (float& value : m_values)
    {
        value = ClampLevel(value * factor);
    }
    return *this;
}

CFrame& CFrame::operator+=(const CFrame& other)
{
    for (int i = 0; i < kValues; ++i)
    {
        m_values[i] = ClampLevel(m_values[i] + other.m_values[i]);
    }
    return *this;
}

CFrame& CFrame::operator-=(const CFrame& other)
{
    for (int i = 0; i < kValues; ++i)
    {
        m_values[i] = ClampLevel(m_values[i] - other.m_values[i]);
    }
    return *this;
}

int CFrame::Parse(const std::string& text)
{
    double numbers[kValues];
    // Only the first count levels are replaced; the rest keep their values.
    const int count = ScanText(text.c_str(), "%f %f %f %f %f %f %f %f %f", numbers, kValues);
    for (int i = 0; i < count; ++i)
    {
        m_values[i] = static_cast<float>(numbers[i]);
    }
    return count;
}

std::string CFrame::GetText() const
{
    std::string text;
    char buffer[64];
    for (int i = 0; i < kValues; ++i)
    {
        // Nine significant digits are enough for the float to read back as the same value.
        std::snprintf(buffer, sizeof(buffer), "%.*g", 9, static_cast<double>(m_values[i]));
        if (i > 0)
        {
            text += " ";
        }
        text += buffer;
    }
    return text;
}
