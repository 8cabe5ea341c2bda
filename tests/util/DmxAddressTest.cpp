/*
 * Checks CDmxAddress::Parse against a table: a universe 1..256 and a channel 1..512 separated by
 * ':' or '.', with the universe stored zero-based, and a rejected text leaves the address
 * unchanged.
 */
#include "util/DmxAddress.h"

#include <gtest/gtest.h>

TEST(DmxAddress, ParseTable)
{
    struct Case
    {
        const char* text;
        bool accepted;
        int universe;
        int channel;
    };
    // A bare universe keeps the previous channel 99; trailing text is accepted in 1:2:3:4:5:x and
    // 2:5.7 but not in 1:1x or 1:2:x.
    const Case cases[] = {
        {"1:1", true, 0, 1},    {"3.512", true, 2, 512}, {"+4:10", true, 3, 10},
        {"7", true, 6, 99},     {"256:1", true, 255, 1}, {"1:2:3:4:5:x", true, 0, 2},
        {"2:5.7", true, 1, 5},  {"0:1", false, 0, 0},    {"257:1", false, 0, 0},
        {"2:", false, 0, 0},    {"2:0", false, 0, 0},    {"2:513", false, 0, 0},
        {"a:1", false, 0, 0},   {"1:1x", false, 0, 0},   {"", false, 0, 0},
        {"-1:1", false, 0, 0},  {"1:-1", false, 0, 0},   {"99999999999:1", false, 0, 0},
        {"1:2:x", false, 0, 0},
    };
    for (const Case& c : cases)
    {
        // Starting from 8:99 makes both a partial parse and an untouched address visible.
        CDmxAddress address(8, 99);
        EXPECT_EQ(c.accepted, address.Parse(c.text)) << c.text;
        if (c.accepted)
        {
            EXPECT_EQ(CDmxAddress(c.universe, c.channel), address) << c.text;
        }
        else
        {
            EXPECT_EQ(CDmxAddress(8, 99), address) << c.text;
        }
    }
}

TEST(DmxAddress, TextRoundTrip)
{
    const char* texts[] = {"1:1", "3:512", "256:100"};
    for (const char* text : texts)
    {
        CDmxAddress address;
        ASSERT_TRUE(address.Parse(text));
        // GetText prints the universe one-based again, so the text comes back unchanged.
        EXPECT_EQ(text, address.GetText());
    }
}
