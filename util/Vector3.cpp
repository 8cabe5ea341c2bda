/*
 * Implements arithmetic, length, normalising and angles for CVector3. The operators work component
 * by component, and the angle functions build on GetLength.
 */
#include "util/Vector3.h"

#include <cmath>

CVector3& CVector3::operator+=(const CVector3& other)
{
    m_x += other.m_x;
    m_y += other.m_y;
    m_z += other.m_z;
    return *this;
}

CVector3 operator+(const CVector3& a, const CVector3& b)
{
    return CVector3(a.m_x + b.m_x, a.m_y + b.m_y, a.m_z + b.m_z);
}

CVector3 operator-(const CVector3& a, const CVector3& b)
{
    return CVector3(a.m_x - b.m_x, a.m_y - b.m_y, a.m_z - b.m_z);
}

CVector3 operator*(const CVector3& vector, float scalar)
{
    return CVector3(vector.m_x * scalar, vector.m_y * scalar, vector.m_z * scalar);
}

float CVector3::GetLength() const
{
    if (std::isnan(m_x) || std::isnan(m_y) || std::isnan(m_z))
    {
        return 0.0f;
    }
    // Squaring in long double keeps large components from overflowing the float range before the
    // square root is taken.
    const long double x = m_x;
    const long double y = m_y;
    const long double z = m_z;
    return static_cast<float>(std::sqrt(x * x + y * y + z * z));
}

CVector3& CVector3::Normalise(CVector3& source)
{
    const float length = source.GetLength();
    // Example: (3, 0, 4) has length 5 and becomes (0.6, 0, 0.8). A zero or infinite length leaves
    // source unchanged before it is copied here.
    if (length > 0.0f && std::isfinite(length))
    {
        source.m_x /= length;
        source.m_y /= length;
        source.m_z /= length;
    }
    *this = source;
    return *this;
}

float CVector3::GetAngle(const CVector3& other) const
{
    const float dot = m_x * other.m_x + m_y * other.m_y + m_z * other.m_z;
    const float c = dot / (other.GetLength() * GetLength());
    // Any c outside [-1, 1] gives 0 rather than a NaN from acos, and that includes the infinite or
    // NaN result when a length is zero.
    if (c >= -1.0f && c <= 1.0f)
    {
        return std::acos(c);
    }
    return 0.0f;
}

float CVector3::GetAngleDegrees(const CVector3& other) const
{
    // Radians are scaled by 360 / 2π, so a right angle of π/2 gives 90.
    return static_cast<float>(GetAngle(other) / (2.0 * M_PI) * 360.0);
}
