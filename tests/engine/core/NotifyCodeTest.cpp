/*
 * Checks NotifyCodeToText: a code with a name gives its NOTIFY_ text, any other code gives its
 * decimal digits, and the codes below 1000 carry exactly 91 distinct names.
 */
#include "engine/core/NotifyCode.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

TEST(NotifyCode, NamedCodes)
{
    struct Case
    {
        uint32_t code;
        const char* text;
    };
    const Case cases[] = {
        {0, "NOTIFY_UNKNOWN"},         {3, "NOTIFY_LIST"},
        {6, "NOTIFY_RELEASE"},         {21, "NOTIFY_MANUFACTURER"},
        {71, "NOTIFY_PROGRESS"},       {141, "NOTIFY_CATAGORY"},
        {163, "NOTIFY_INSERT"},        {289, "NOTIFY_LABEL"},
        {303, "NOTIFY_LEVEL_TER"},     {500, "NOTIFY_POSITION"},
        {527, "NOTIFY_COLOUR_RANDOM"}, {533, "NOTIFY_GOBO1_SCROLL"},
        {538, "NOTIFY_PRISM_SHAKE"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.text, NotifyCodeToText(c.code)) << c.code;
    }
    EXPECT_EQ(289u, static_cast<uint32_t>(NOTIFY_LABEL));
    EXPECT_EQ(533u, static_cast<uint32_t>(NOTIFY_GOBO1_SCROLL));
}

TEST(NotifyCode, UnnamedCodesAreDecimal)
{
    // The list reaches the largest uint32 to show that the decimal fallback has no range limit,
    // and includes 539, one past the named 538.
    const uint32_t codes[] = {1, 22, 23, 24, 25, 84, 120, 250, 539, 560, 4294967295u};
    for (uint32_t code : codes)
    {
        EXPECT_EQ(std::to_string(code), NotifyCodeToText(code));
    }
}

TEST(NotifyCode, ExactlyNinetyOneNames)
{
    std::set<std::string> names;
    for (uint32_t code = 0; code < 1000; ++code)
    {
        const std::string text = NotifyCodeToText(code);
        // Any text other than the decimal counts as a name and must begin with NOTIFY_. The set
        // folds repeated names, so 91 counts distinct ones.
        if (text != std::to_string(code))
        {
            EXPECT_EQ(0u, text.rfind("NOTIFY_", 0)) << code;
            names.insert(text);
        }
    }
    EXPECT_EQ(91u, names.size());
}
