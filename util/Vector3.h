#pragma once

// A 3-D vector for the effect geometry and the beat display's drag angle.
class CVector3
{
public:
    CVector3() = default;
    CVector3(float x, float y, float z) : m_x(x), m_y(y), m_z(z) {}
    CVector3(const CVector3& other) = default;
    CVector3& operator=(const CVector3& other) = default;

    float GetX() const { return m_x; }
    float GetY() const { return m_y; }
    float GetZ() const { return m_z; }
    void SetX(float x) { m_x = x; }
    void SetY(float y) { m_y = y; }

    CVector3& operator+=(const CVector3& other);
    friend CVector3 operator+(const CVector3& a, const CVector3& b);
    friend CVector3 operator-(const CVector3& a, const CVector3& b);
    friend CVector3 operator*(const CVector3& vector, float scalar);

    float GetLength() const;
    // Turns source into its unit vector and copies it here. A vector of
    // length 0 has no direction: both are left as they were.
    CVector3& Normalise(CVector3& source);
    float GetAngle(const CVector3& other) const;
    float GetAngleDegrees(const CVector3& other) const;

private:
    float m_x = 0.0f;
    float m_y = 0.0f;
    float m_z = 0.0f;
};
