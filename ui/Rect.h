#pragma once

#include <cstdint>

// An integer rectangle of the interface, from (x1, y1) up to (x2, y2).
struct CRect
{
    int32_t x1 = 0;
    int32_t y1 = 0;
    int32_t x2 = 0;
    int32_t y2 = 0;

    CRect() = default;
    CRect(int32_t left, int32_t top, int32_t right, int32_t bottom) : x1(left), y1(top), x2(right), y2(bottom) {}

    int32_t GetWidth() const { return x2 - x1; }
    int32_t GetHeight() const { return y2 - y1; }
    bool operator==(const CRect& other) const
    {
        return x1 == other.x1 && y1 == other.y1 && x2 == other.x2 && y2 == other.y2;
    }
    bool operator!=(const CRect& other) const { return !(*this == other); }
};
