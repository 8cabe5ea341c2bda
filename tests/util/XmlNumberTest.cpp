/*
 * Tests the attribute number helpers. ReadXmlFloat, ReadXmlInt and ReadXmlUnsigned return true
 * only when the whole attribute is a number in range. Otherwise they leave the caller's variable
 * alone and log one message under the given category, but only when the attribute is present.
 * FormatXmlFloat writes six decimals, and its output reads back to the same float.
 */
#include "util/XmlNumber.h"

#include "support/CapturedLog.h"

#include <gtest/gtest.h>

#include <tinyxml.h>

#include <cstdint>
#include <string>

namespace
{
// Each reader either takes the attribute whole or keeps the value it would
// replace; only a present but unreadable attribute is logged.
TEST(XmlNumber, ReadersTakeWholeNumbersOrKeepTheValue)
{
    // Each row gives what each of the three readers should return for the text, and whether
    // anything should be logged at all. For example, "-7" suits float and int32 but not uint32,
    // 4294967295 and 2147483648 fit only uint32, 1e99 overflows float, and nan and inf are refused
    // by all three.
    const struct
    {
        const char* text; // null: no attribute
        bool isFloat;
        bool isInt;
        bool isUnsigned;
        bool logged;
    } cases[] = {
        {"1", true, true, true, false},          {"-0.5", true, false, false, true},
        {"2.5e-1", true, false, false, true},    {"-7", true, true, false, true},
        {"4294967295", true, false, true, true}, {"2147483648", true, false, true, true},
        {"nan", false, false, false, true},      {"inf", false, false, false, true},
        {"1e99", false, false, false, true},     {"twelve", false, false, false, true},
        {"", false, false, false, true},         {nullptr, false, false, false, false},
    };
    for (const auto& c : cases)
    {
        const std::string label = c.text ? c.text : "(none)";
        TiXmlElement element("stack");
        if (c.text)
        {
            element.SetAttribute("level", c.text);
        }
        CCapturedLog log;
        float f = 0.25f;
        int32_t i = 3;
        uint32_t u = 4;
        // All three readers log to the same captured log, so "logged" is true if any one of them
        // logged. That is why "-0.5" is logged even though the float reader accepts it.
        EXPECT_EQ(c.isFloat, ReadXmlFloat(&element, "level", f, "Test")) << label;
        EXPECT_EQ(c.isInt, ReadXmlInt(&element, "level", i, "Test")) << label;
        EXPECT_EQ(c.isUnsigned, ReadXmlUnsigned(&element, "level", u, "Test")) << label;
        if (!c.isFloat)
        {
            EXPECT_EQ(0.25f, f) << label;
        }
        if (!c.isInt)
        {
            EXPECT_EQ(3, i) << label;
        }
        if (!c.isUnsigned)
        {
            EXPECT_EQ(4u, u) << label;
        }
        const auto texts = log.Texts("Test");
        EXPECT_EQ(c.logged, !texts.empty()) << label;
        if (!texts.empty())
        {
            // Only the first message is checked, and its wording names the text, the attribute and
            // the element.
            EXPECT_EQ("Unreadable number \"" + std::string(c.text) +
                          "\" in attribute level of a stack element; the value is kept",
                      texts.front())
                << label;
        }
    }
    float f = 1.0f;
    // With no element at all, the reader returns false and the value stays 1.0.
    EXPECT_FALSE(ReadXmlFloat(nullptr, "level", f, "Test"));
    EXPECT_EQ(1.0f, f);
}

TEST(XmlNumber, FloatsAreWrittenWithSixDecimalsAndReadBack)
{
    EXPECT_EQ("0.500000", FormatXmlFloat(0.5f));
    EXPECT_EQ("-1.250000", FormatXmlFloat(-1.25f));
    // The most negative float, written with six decimals, gives 39 integer digits, and it must
    // still read back as exactly the same value.
    const std::string widest = FormatXmlFloat(-3.4028235e38f);
    TiXmlElement element("playback");
    element.SetAttribute("level", widest);
    float back = 0.0f;
    ASSERT_TRUE(ReadXmlFloat(&element, "level", back, "Test"));
    EXPECT_EQ(-3.4028235e38f, back);
}
} // namespace
