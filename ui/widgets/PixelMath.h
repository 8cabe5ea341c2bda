#pragma once

#include <cmath>
#include <cstdint>

// Floating-point results become pixels by truncation toward zero. A value
// outside the integer range, or one that is not a number, makes that
// conversion undefined; widgets fed levels and ranges from outside go
// through these instead.

// Truncated toward zero, saturating at +-1e9; 0 for a value that is not a
// number.
inline int32_t TruncatePixels(double value)
{
    if (std::isnan(value))
    {
        return 0;
    }
    if (value <= -1.0e9)
    {
        return -1000000000;
    }
    if (value >= 1.0e9)
    {
        return 1000000000;
    }
    return static_cast<int32_t>(value);
}

// A level limited to 0..1; 0 for a value that is not a number.
inline float ClampLevel(float level)
{
    if (!(level > 0.0f))
    {
        return 0.0f;
    }
    return level > 1.0f ? 1.0f : level;
}
