/*
 * Checks the two DMX conversions against tables of inputs. SplitDmx16 turns a level into a coarse
 * byte and a fine byte, clamping values below 0, above 1, infinities and NaN. MapToDmxRange scales
 * one of those bytes onto a from..to range, using the level's magnitude and running backwards when
 * from is above to.
 */
#include "engine/personality/DmxMapping.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(DmxMapping, SplitDmx16)
{
    struct Case
    {
        float value;
        uint8_t msb;
        uint8_t lsb;
    };
    const Case cases[] = {
        {-0.1f, 0x00, 0x00},
        {0.0f, 0x00, 0x00},
        {1.0f, 0xFF, 0xFF},
        {0.5f, 0x7F, 0xFF},
        {0.25f, 0x3F, 0xFF},
        // Above full a level stays full instead of wrapping to 7F/FE.
        {1.5f, 0xFF, 0xFF},
        {1000.0f, 0xFF, 0xFF},
        {std::numeric_limits<float>::infinity(), 0xFF, 0xFF},
        {std::nanf(""), 0x00, 0x00},
        {-std::numeric_limits<float>::infinity(), 0x00, 0x00},
    };
    for (const Case& c : cases)
    {
        // Both outputs start at 0xAA, so a case that leaves a byte unwritten fails instead of
        // matching a zero.
        uint8_t msb = 0xAA;
        uint8_t lsb = 0xAA;
        SplitDmx16(c.value, msb, lsb);
        EXPECT_EQ(c.msb, msb) << c.value;
        EXPECT_EQ(c.lsb, lsb) << c.value;
    }
}

TEST(DmxMapping, MapToDmxRangeScalesTheChosenByte)
{
    struct Case
    {
        float value;
        bool msb;
        uint8_t from;
        uint8_t to;
        int result;
    };
    // Example: 128/255 splits with coarse byte 128, and 10 + 128 * 190 / 255 = 105.37 truncates to
    // 105. With msb false, 0.5 scales its fine byte 0xFF instead, which gives the top value 200.
    const Case cases[] = {
        {1.0f, true, 0, 255, 255},
        {0.0f, true, 0, 255, 0},
        {0.5f, true, 0, 255, 127},
        {0.5f, true, 255, 0, 128},
        {1.0f, true, 255, 0, 0},
        {-1.0f, true, 0, 255, 255},
        {1.0f, false, 10, 200, 200},
        {0.5f, false, 10, 200, 200},
        {128.0f / 255.0f, true, 10, 200, 105},
        {0.0f, true, 10, 200, 10},
        {-0.5f, true, 0, 255, 127},
        // Magnitudes above full count as full; NaN counts as 0.
        {1.5f, true, 0, 255, 255},
        {-3.0f, true, 0, 100, 100},
        {1.5f, false, 0, 255, 255},
        {std::nanf(""), true, 20, 40, 20},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.result, MapToDmxRange(c.value, c.msb, c.from, c.to))
            << c.value << " msb " << c.msb << " " << int(c.from) << ".." << int(c.to);
    }
}

TEST(DmxMapping, HalfRangeTable)
{
    // Bytes 0, 1, 2, 127, 128, 254, 255 of a coarse channel into 0..127.
    const int bytes[] = {0, 1, 2, 127, 128, 254, 255};
    const int expected[] = {0, 0, 0, 63, 63, 126, 127};
    for (int i = 0; i < 7; ++i)
    {
        // A level whose coarse byte is the wanted byte and whose fine byte is 0.
        const float level = static_cast<float>(bytes[i] * 256) / 65535.0f + 1e-7f;
        EXPECT_EQ(expected[i], MapToDmxRange(level, true, 0, 127)) << bytes[i];
    }
}
