#pragma once

#include <cmath>
#include <cstdint>

// Conversions between a MIDI data byte and the 0..1 level the action lists
// work with. A byte read from a controller becomes its scaled value over
// 255 (127 reaches exactly 1.0); a level sent back or read as a number is
// clamped to 0..1 (NaN gives 0), scaled by 127 and rounded so that every
// byte comes back as itself: the 0.495 sits just below the half step that
// the 254/255 spread of the incoming scale leaves for bytes up to 126.

inline float MidiUnitFromByte(uint8_t byte)
{
    const uint32_t scaled = byte >= 127 ? 255u : 2u * byte;
    return static_cast<float>(scaled) / 255.0f;
}

inline float ClampUnit(float value)
{
    // Written so that NaN fails both tests and ends at 0.
    if (!(value > 0.0f))
    {
        return 0.0f;
    }
    return value < 1.0f ? value : 1.0f;
}

inline uint8_t MidiByteFromUnit(float unit)
{
    return static_cast<uint8_t>(ClampUnit(unit) * 127.0f + 0.495f);
}
