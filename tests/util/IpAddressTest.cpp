/*
 * Table tests for two text parsers. CIpAddress must accept four dotted parts of 0 to 255, with an
 * optional port of up to 65535. It must leave its earlier value untouched when it rejects the
 * text. CNumberPair reads a major and a minor number and stops at the first part it cannot use.
 */
#include "util/IpAddress.h"

#include "util/NumberPair.h"

#include <gtest/gtest.h>

TEST(IpAddress, ParseTable)
{
    struct Case
    {
        const char* text;
        bool accepted;
        int parts[4];
        int port;
    };
    const Case cases[] = {
        {"192.168.1.20", true, {192, 168, 1, 20}, 0},
        {"192.168.1.20:6454", true, {192, 168, 1, 20}, 6454},
        {"010.001.000.255", true, {10, 1, 0, 255}, 0},
        {"1.2.3.4:0", true, {1, 2, 3, 4}, 0},
        {"1.2.3.4:65535", true, {1, 2, 3, 4}, 65535},
        {"1.2.3.4:65536", false, {}, 0},
        {"1.2.3.4:70000", false, {}, 0},
        {"1.2.3.4:99999", false, {}, 0},
        {"256.1.1.1", false, {}, 0},
        {"1.2.3", false, {}, 0},
        {"1.2.3.4:", false, {}, 0},
        {"1.2.3.4:123456", false, {}, 0},
        {" 1.2.3.4", false, {}, 0},
        {"1.2.3.4 ", false, {}, 0},
        {"", false, {}, 0},
        {"a.b.c.d", false, {}, 0},
    };
    for (const Case& c : cases)
    {
        CIpAddress address;
        ASSERT_TRUE(address.Parse("9.8.7.6:5"));
        EXPECT_EQ(c.accepted, address.Parse(c.text)) << c.text;
        const int expected[4] = {c.accepted ? c.parts[0] : 9, c.accepted ? c.parts[1] : 8,
                                 c.accepted ? c.parts[2] : 7, c.accepted ? c.parts[3] : 6};
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_EQ(expected[i], address.GetPart(i)) << c.text;
        }
        EXPECT_EQ(c.accepted ? c.port : 5, address.GetPort()) << c.text;
    }
}

TEST(NumberPair, ParseTable)
{
    struct Case
    {
        const char* text;
        int major;
        int minor;
    };
    const Case cases[] = {
        {"12.5", 12, 5}, {"12", 12, 0},   {"12.5.7", 12, 5}, {".5", 0, 5},      {"abc", 0, 0},
        {"", 0, 0},      {"1.50", 1, 50}, {"1.05", 1, 5},    {"65537.2", 1, 2}, {"3.x", 3, 0},
    };
    for (const Case& c : cases)
    {
        // Starting from 7.7 shows that parts missing from the text become 0 rather than keep the
        // old values. "65537.2" giving major 1 shows the major wraps modulo 65536.
        CNumberPair pair(7, 7);
        pair.Parse(c.text);
        EXPECT_EQ(CNumberPair(c.major, c.minor), pair) << c.text;
    }
}
