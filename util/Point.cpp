/*
 * Adds and subtracts points component by component and measures distance along the longer axis:
 * (0,0) to (3,-5) gives max(3, 5) = 5.
 */
#include "util/Point.h"

#include <algorithm>
#include <cstdlib>

CPoint& CPoint::operator+=(const CPoint& other)
{
    x += other.x;
    y += other.y;
    return *this;
}

CPoint& CPoint::operator-=(const CPoint& other)
{
    x -= other.x;
    y -= other.y;
    return *this;
}

int32_t CPoint::Distance(const CPoint& other) const
{
    return std::max(std::abs(x - other.x), std::abs(y - other.y));
}

CPoint operator+(const CPoint& a, const CPoint& b)
{
    return CPoint(a.x + b.x, a.y + b.y);
}

CPoint operator-(const CPoint& a, const CPoint& b)
{
    return CPoint(a.x - b.x, a.y - b.y);
}
