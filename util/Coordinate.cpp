/*
 * Keeps each component in -1..1 on construction, in the setters, in operator+ and in Clamp; the
 * compound operators write raw sums and products.
 */
#include "util/Coordinate.h"

#include <cstdio>

namespace
{
float ClampUnit(float value)
{
    return value < -1.0f ? -1.0f : (value > 1.0f ? 1.0f : value);
}
} // namespace

CCoordinate::CCoordinate(float x, float y) : m_x(ClampUnit(x)), m_y(ClampUnit(y)) {}

void CCoordinate::SetX(float x)
{
    m_x = ClampUnit(x);
}

void CCoordinate::SetY(float y)
{
    m_y = ClampUnit(y);
}

CCoordinate operator+(const CCoordinate& a, const CCoordinate& b)
{
    // Built through the constructor, so the sum is clamped: (0.8, 0) + (0.5, 0) gives (1, 0).
    return CCoordinate(a.m_x + b.m_x, a.m_y + b.m_y);
}

CCoordinate& CCoordinate::operator+=(const CCoordinate& other)
{
    m_x += other.m_x;
    m_y += other.m_y;
    return *this;
}

CCoordinate& CCoordinate::operator-=(const CCoordinate& other)
{
    m_x -= other.m_x;
    m_y -= other.m_y;
    return *this;
}

CCoordinate& CCoordinate::operator*=(float factor)
{
    m_x *= factor;
    m_y *= factor;
    return *this;
}

void CCoordinate::Clamp()
{
    m_x = ClampUnit(m_x);
    m_y = ClampUnit(m_y);
}

std::string CCoordinate::GetText() const
{
    char buffer[128];
    // Four decimals, separated by a space: (0.5, -1) prints "0.5000 -1.0000".
    std::snprintf(buffer, sizeof(buffer), "%0.04f %0.04f", static_cast<double>(m_x),
                  static_cast<double>(m_y));
    return buffer;
}
