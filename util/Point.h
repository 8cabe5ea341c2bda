#pragma once

#include <cstdint>

// An integer point of the interface: column x grows to the right, row y
// downwards.
class CPoint
{
public:
    CPoint() = default;
    CPoint(int32_t px, int32_t py) : x(px), y(py) {}

    CPoint& operator+=(const CPoint& other);
    CPoint& operator-=(const CPoint& other);
    bool operator==(const CPoint& other) const { return x == other.x && y == other.y; }
    bool operator!=(const CPoint& other) const { return !(*this == other); }

    // The larger of the column and row distances.
    int32_t Distance(const CPoint& other) const;

    int32_t x = 0;
    int32_t y = 0;
};

CPoint operator+(const CPoint& a, const CPoint& b);
CPoint operator-(const CPoint& a, const CPoint& b);
