#include "engine/personality/DmxMapping.h"

#include <cmath>

namespace
{
// value is already known to lie in 0..1; the product of a float and 65535 is
// exact in double precision, so truncation gives the true integer part.
uint32_t ToWord(float value)
{
    return static_cast<uint32_t>(static_cast<double>(value) * 65535.0);
}
} // namespace

void SplitDmx16(float value, uint8_t& msb, uint8_t& lsb)
{
    if (std::isnan(value) || value < 0.0f)
    {
        msb = 0;
        lsb = 0;
        return;
    }
    const uint32_t word = ToWord(value > 1.0f ? 1.0f : value);
    msb = static_cast<uint8_t>((word >> 8) & 0xFF);
    lsb = static_cast<uint8_t>(word & 0xFF);
}

int16_t MapToDmxRange(float value, bool msb, uint8_t from, uint8_t to)
{
    float magnitude = std::isnan(value) ? 0.0f : std::fabs(value);
    if (magnitude > 1.0f)
    {
        magnitude = 1.0f;
    }
    const uint32_t word = ToWord(magnitude);
    const uint32_t byte = msb ? ((word >> 8) & 0xFF) : (word & 0xFF);
    // (byte / 255) * (to - from) + from, kept exact in integers: the result
    // is never negative, so the division truncates like the float form
    // would without its rounding (a falling range 255..0 gives 255 - byte).
    const int span = static_cast<int>(to) - static_cast<int>(from);
    return static_cast<int16_t>((static_cast<int>(byte) * span + static_cast<int>(from) * 255) / 255);
}
