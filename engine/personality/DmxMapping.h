#pragma once

#include <cstdint>

// Splits a level 0..1 into the coarse and fine bytes of a 16-bit channel.
// Levels above 1 count as 1 and NaN or negative levels as 0, so a level
// never wraps round to a low byte pair.
void SplitDmx16(float value, uint8_t& msb, uint8_t& lsb);

// The DMX byte of one channel of a range from..to for a level: the coarse
// byte when msb is set, else the fine byte, scaled into the range (a range
// whose to is below its from runs downwards). The sign of the level is
// dropped; magnitudes above 1 count as 1 and NaN as 0. The caller writes
// the low byte of the result.
int16_t MapToDmxRange(float value, bool msb, uint8_t from, uint8_t to);
