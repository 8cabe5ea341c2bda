/*
 * Tests the channel-function name table. Every function's short and long names must parse back to
 * it, and chosen values must give their names, including empty names for unnamed and out-of-table
 * values. Parsing must ignore case, accept long names and aliases such as "cold", and map empty
 * text to 15 and unknown text to 63.
 */
#include "engine/personality/ChannelFunction.h"

#include <gtest/gtest.h>

TEST(ChannelFunction, ShortNamesRoundTrip)
{
    // Every value from 0 up to kChannelFunctionCount is round-tripped.
    for (uint32_t value = 0; value < kChannelFunctionCount; ++value)
    {
        const ChannelFunction function = static_cast<ChannelFunction>(value);
        const std::string name = GetChannelFunctionName(function);
        if (value == cfColdWhite || value == cfColdWhiteLsb)
        {
            continue; // checked below: their short names are read by the cold-white rule
        }
        EXPECT_EQ(function, ParseChannelFunction(name)) << value << " " << name;
        EXPECT_EQ(function, ParseChannelFunction(GetChannelFunctionLongName(function))) << value;
    }
}

TEST(ChannelFunction, NamesOfTheTable)
{
    struct Case
    {
        uint32_t value;
        const char* shortName;
        const char* longName;
    };
    const Case cases[] = {
        {4, "Control", "Control MSB"},
        {15, "", ""},
        {22, "Cold White", "White MSB"},
        {23, "Cold White LSB", "White LSB"},
        {24, "Warm White", "Warm MSB"},
        {36, "Hue MSB", "Hue MSB"},
        {38, "Pan", "Pan MSB"},
        {49, "Function Scroll and Rotation CW", "Function Scroll and Rotation CW"},
        {63, "Unknown", "Unknown"},
        {64, "", ""},
        {1000, "", ""},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.shortName, GetChannelFunctionName(static_cast<ChannelFunction>(c.value))) << c.value;
        EXPECT_EQ(c.longName, GetChannelFunctionLongName(static_cast<ChannelFunction>(c.value))) << c.value;
    }
}

TEST(ChannelFunction, ParseAcceptsEverySpelling)
{
    struct Case
    {
        const char* text;
        uint32_t value;
    };
    const Case cases[] = {
        {"Red", 16},
        {"RED", 16},
        {"red msb", 16},
        {"Red MSB", 16},
        {"White", 22},
        {"cold", 22},
        {"WHITE MSB", 22},
        {"Cold White", 22},
        {"Cold LSB", 23},
        {"white lsb", 23},
        {"Cold White LSB", 23},
        {"Function Index", 43},
        {"function index", 43},
        {"", 15},
        {"no such thing", 63},
        {"Unknown", 63},
        {"Warm White", 24},
        {"Warm MSB", 24},
        {"Z LSB", 62},
        {"Tilt MSB", 40},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.value, ParseChannelFunction(c.text)) << c.text;
    }
}
