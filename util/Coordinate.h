#pragma once

#include <string>

// A 2-D position, each component -1..1 (pan and tilt for position
// attributes). The in-place arithmetic does not clamp, so sums can leave the
// range until Clamp is called.
class CCoordinate
{
public:
    CCoordinate() = default;
    CCoordinate(float x, float y);
    CCoordinate(const CCoordinate& other) = default;
    CCoordinate& operator=(const CCoordinate& other) = default;

    float GetX() const { return m_x; }
    float GetY() const { return m_y; }
    void SetX(float x);
    void SetY(float y);

    bool operator==(const CCoordinate& other) const { return m_x == other.m_x && m_y == other.m_y; }
    bool operator!=(const CCoordinate& other) const { return !(*this == other); }
    friend CCoordinate operator+(const CCoordinate& a, const CCoordinate& b);
    CCoordinate& operator+=(const CCoordinate& other);
    CCoordinate& operator-=(const CCoordinate& other);
    CCoordinate& operator*=(float factor);
    void Clamp();

    std::string GetText() const;

private:
    float m_x = 0.0f;
    float m_y = 0.0f;
};
