/*
 * Checks that ScanText returns the number of fields it converted for a scanf-style format and, in
 * its reporting form, sets a flag when a stored number did not fit its conversion. Each case also
 * runs the plain form and expects the same count and first value.
 */
#include "util/TextScan.h"

#include <gtest/gtest.h>

#include <climits>

TEST(TextScan, ReportsNumbersThatDidNotFitTheirConversion)
{
    struct Case
    {
        const char* text;
        const char* format;
        int count;
        double first;
        bool outOfRange;
    };
    // Overflowing %d saturates at INT_MAX or INT_MIN. %u above 4294967295 stores 0, and "-1" wraps
    // to 4294967295 but is flagged. "-0" is not flagged.
    const Case cases[] = {
        {"2147483647", "%d", 1, INT_MAX, false},
        {"2147483648", "%d", 1, INT_MAX, true},
        {"-2147483648", "%d", 1, INT_MIN, false},
        {"-2147483649", "%d", 1, INT_MIN, true},
        {"0x7FFFFFFF", "%i", 1, INT_MAX, false},
        {"0x80000000", "%i", 1, INT_MAX, true},
        {"077777777777", "%i", 1, INT_MAX, true},
        {"99999999999999999999999", "%d", 1, INT_MAX, true},
        {"4294967295", "%u", 1, 4294967295.0, false},
        {"4294967296", "%u", 1, 0.0, true},
        {"-1", "%u", 1, 4294967295.0, true},
        {"-0", "%u", 1, 0.0, false},
        // Any stored number that did not fit counts, also before a mismatch.
        {"5:99999999999", "%d:%d", 2, 5, true},
        {"99999999999:x", "%d:%d", 1, INT_MAX, true},
        {"1.5", "%f", 1, 1.5, false},
    };
    for (const Case& c : cases)
    {
        double values[2] = {-7, -7};
        // The flag starts opposite to the expected answer, so a call that never writes it fails
        // the check.
        bool outOfRange = !c.outOfRange;
        EXPECT_EQ(c.count, ScanText(c.text, c.format, values, 2, outOfRange)) << c.text;
        EXPECT_EQ(c.first, values[0]) << c.text;
        EXPECT_EQ(c.outOfRange, outOfRange) << c.text;
        // The plain form reads the same numbers.
        double plain[2] = {-7, -7};
        EXPECT_EQ(c.count, ScanText(c.text, c.format, plain, 2)) << c.text;
        EXPECT_EQ(values[0], plain[0]) << c.text;
    }
}
