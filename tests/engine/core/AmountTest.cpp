/*
 * Tests CAmount, which holds a value as a signed 32-bit count of ten-thousandths. Set adds half a
 * hundredth and truncates to whole hundredths; the tests also cover adding, scaling by a double,
 * the whole part and the two-decimal text. Values outside the count's range are clamped, and NaN
 * becomes zero.
 */
#include "engine/core/Amount.h"

#include <gtest/gtest.h>

#include <limits>

TEST(Amount, SetsWholeHundredthsAfterAddingHalfAHundredth)
{
    // Example: 1.234 plus 0.005 is 1.239, which truncates to 1.23, a count of 12300. For
    // negatives, -1.234 plus 0.005 is -1.229, which truncates to -1.22.
    const struct
    {
        float number;
        int32_t count;
        const char* text;
    } cases[] = {
        {1.234f, 12300, "1.23"},
        {1.235f, 12400, "1.24"},
        {0.0f, 0, "0.00"},
        {0.004f, 0, "0.00"},
        {0.005f, 100, "0.01"},
        {12.5f, 125000, "12.50"},
        // Truncation goes towards 0 for amounts below it.
        {-1.234f, -12200, "-1.22"},
    };
    for (const auto& c : cases)
    {
        CAmount amount;
        amount.Set(c.number);
        EXPECT_EQ(c.count, amount.GetCount()) << c.number;
        EXPECT_EQ(c.text, amount.ToText()) << c.number;
    }
}

TEST(Amount, AddsScalesAndGivesItsWholePart)
{
    CAmount amount;
    amount.Set(2.5f);
    CAmount other;
    other.Set(1.25f);
    amount.Add(other);
    // 2.5 plus 1.25 is 3.75, a count of 37500, and its whole part truncates to 3.
    EXPECT_EQ(37500, amount.GetCount());
    EXPECT_EQ(3, amount.GetWhole());
    // One third of 37500 is 12500, that is 1.25.
    amount.Scale(1.0 / 3.0);
    EXPECT_EQ(12500, amount.GetCount());
    EXPECT_EQ("1.25", amount.ToText());
    amount.Scale(-2.0);
    // 1.25 times -2 is -2.5, whose whole part truncates towards zero to -2.
    EXPECT_EQ(-2, amount.GetWhole());
}

TEST(Amount, AmountsBeyondTheCountAreHeldAtItsEnds)
{
    CAmount amount;
    amount.Set(1.0e9f);
    // 1.0e9 is far beyond the count's range, so it is clamped at the maximum.
    EXPECT_EQ(std::numeric_limits<int32_t>::max(), amount.GetCount());
    amount.Set(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(0, amount.GetCount());
    amount.Set(100.0f);
    // 100 times 1.0e12 also clamps rather than wrapping.
    amount.Scale(1.0e12);
    EXPECT_EQ(std::numeric_limits<int32_t>::max(), amount.GetCount());
    // Doubling the maximum stays at the maximum.
    amount.Add(amount);
    EXPECT_EQ(std::numeric_limits<int32_t>::max(), amount.GetCount());
}
