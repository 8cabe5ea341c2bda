/*
 * Exercises CTimeValue, a duration or clock time held as a sign flag plus hour, minute,
 * whole-second and millisecond fields. Setting from seconds normalises into those fields, while
 * the field setters can leave them unnormalised until arithmetic runs. The tests cover a clock
 * text, a dash-separated storage text, a short text, and strict and flexible readers. Fields of 24
 * hours or 60 minutes or seconds are don't-care parts, printed as XX and honoured by Matches.
 */
#include "util/TimeValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace
{
CTimeValue Make(int hours, int minutes, int seconds, int milliseconds = 0, bool positive = true)
{
    CTimeValue value;
    // SetSeconds runs first so its sign survives; the field setters below then fill in the
    // magnitude, which lets a zero-length value keep a negative flag.
    value.SetSeconds(positive ? 0.0 : -1.0);
    value.SetHours(hours);
    value.SetMinutes(minutes);
    value.SetWholeSeconds(seconds);
    // Only whole hundredths are stored, so 450 ms is set as 45 and 40 ms as 4.
    value.SetHundredths(milliseconds / 10);
    return value;
}

CTimeValue FromSeconds(double seconds)
{
    CTimeValue value;
    value.SetSeconds(seconds);
    return value;
}

void ExpectFields(const CTimeValue& value, int hours, int minutes, int seconds, int milliseconds,
                  const std::string& context)
{
    EXPECT_EQ(hours, value.GetHours()) << context;
    EXPECT_EQ(minutes, value.GetMinutes()) << context;
    EXPECT_EQ(seconds, value.GetWholeSeconds()) << context;
    EXPECT_EQ(milliseconds, value.GetMillisecondsField()) << context;
}
} // namespace

TEST(TimeValue, SetSecondsNormalises)
{
    struct Case
    {
        double seconds;
        int h, m, s, ms;
        bool positive;
    };
    // Rounding to the millisecond comes before the split, so 59.9996 s carries into a whole minute
    // while 59.9994 s stays 59.999. Hours don't wrap at a day: 90000 s is 25 h. Negatives keep
    // their magnitude and clear the flag, and -0.0 counts as positive.
    const Case cases[] = {
        {0.0, 0, 0, 0, 0, true},      {-0.25, 0, 0, 0, 250, false}, {3725.5, 1, 2, 5, 500, true},
        {0.123, 0, 0, 0, 123, true},  {59.9996, 0, 1, 0, 0, true},  {3599.9999, 1, 0, 0, 0, true},
        {90000.0, 25, 0, 0, 0, true}, {-61.5, 0, 1, 1, 500, false},
        // Either side of a minute, where the short path for a running fade
        // meets the general one.
        {59.9994, 0, 0, 59, 999, true}, {-59.9996, 0, 1, 0, 0, false}, {60.0, 0, 1, 0, 0, true},
        {-0.0, 0, 0, 0, 0, true},       {0.025, 0, 0, 0, 25, true},     {-60.0004, 0, 1, 0, 0, false},
    };
    for (const Case& c : cases)
    {
        const CTimeValue value = FromSeconds(c.seconds);
        ExpectFields(value, c.h, c.m, c.s, c.ms, std::to_string(c.seconds));
        EXPECT_EQ(c.positive, value.IsPositive()) << c.seconds;
    }
}

TEST(TimeValue, NonFiniteSecondsAreRefusedAndLeaveTheValue)
{
    // 1e300 is finite but is still refused along with infinities and NaN; SetSeconds returns false
    // and keeps the old fields.
    const double bad[] = {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                          std::numeric_limits<double>::quiet_NaN(), 1e300};
    for (double seconds : bad)
    {
        CTimeValue value = Make(1, 2, 3, 40);
        EXPECT_FALSE(value.SetSeconds(seconds));
        EXPECT_EQ(Make(1, 2, 3, 40), value);
    }
    CTimeValue value = Make(0, 0, 10);
    // Dividing by a zero duration or multiplying by infinity would give a non-finite result, so
    // both operators leave the value unchanged.
    value /= CTimeValue();
    EXPECT_EQ(Make(0, 0, 10), value);
    value *= std::numeric_limits<double>::infinity();
    EXPECT_EQ(Make(0, 0, 10), value);
}

TEST(TimeValue, Arithmetic)
{
    // Trace: 50 s + 20 s = 1 min 10 s; minus 2 min gives a magnitude of 50 s with the flag off;
    // times -2 gives +100 s; divided by 10 s gives 10, stored as 10 s. Below, 3600 s minus 1800.5
    // s is 29 min 59.5 s.
    CTimeValue value = Make(0, 0, 50);
    value += Make(0, 0, 20);
    ExpectFields(value, 0, 1, 10, 0, "+=");
    value -= Make(0, 2, 0);
    ExpectFields(value, 0, 0, 50, 0, "-=");
    EXPECT_FALSE(value.IsPositive());
    value *= -2.0;
    ExpectFields(value, 0, 1, 40, 0, "*=");
    EXPECT_TRUE(value.IsPositive());
    value /= Make(0, 0, 10);
    ExpectFields(value, 0, 0, 10, 0, "/=");
    const CTimeValue difference = Make(1, 0, 0) - Make(0, 30, 0, 500);
    ExpectFields(difference, 0, 29, 59, 500, "-");
    // Readers can leave unnormalised fields; arithmetic normalises them.
    CTimeValue loose;
    loose.SetWholeSeconds(90);
    loose += CTimeValue();
    ExpectFields(loose, 0, 1, 30, 0, "normalise");
}

TEST(TimeValue, ComparisonAndSign)
{
    const CTimeValue zero;
    const CTimeValue negativeZero = Make(0, 0, 0, 0, false);
    // The sign flag takes part in equality, so +0 and -0 differ, yet neither orders before the
    // other.
    EXPECT_TRUE(zero != negativeZero);
    EXPECT_FALSE(zero < negativeZero);
    EXPECT_FALSE(zero > negativeZero);
    EXPECT_TRUE(FromSeconds(-1) < zero);
    EXPECT_TRUE(Make(0, 1, 0) > Make(0, 0, 59, 990));
    EXPECT_TRUE(Make(0, 1, 0) >= Make(0, 1, 0));
    EXPECT_TRUE(Make(0, 1, 0) <= Make(0, 1, 0));
    // GetMilliseconds returns the magnitude whatever the sign, while GetSeconds carries it: 1 h 2
    // min 3.04 s is 3723040 ms both ways but -3723.04 s when negative.
    EXPECT_EQ(3723040, Make(1, 2, 3, 40).GetMilliseconds());
    EXPECT_EQ(3723040, Make(1, 2, 3, 40, false).GetMilliseconds());
    EXPECT_DOUBLE_EQ(-3723.04, Make(1, 2, 3, 40, false).GetSeconds());
}

TEST(TimeValue, PatternMatches)
{
    // Hours of 24 and seconds of 60 leave only the minute to compare. The last case shows that
    // milliseconds and sign are ignored too.
    const CTimeValue pattern = Make(24, 30, 60);
    EXPECT_TRUE(pattern.Matches(Make(7, 30, 12)));
    EXPECT_TRUE(pattern.Matches(Make(23, 30, 59)));
    EXPECT_FALSE(pattern.Matches(Make(7, 31, 0)));
    EXPECT_TRUE(Make(7, 30, 0, 0).Matches(Make(7, 30, 0, 990, false)));
}

TEST(TimeValue, TextForms)
{
    const CTimeValue negative = FromSeconds(-0.25);
    EXPECT_EQ("-00:00:00.25", negative.GetText(true, true, true));
    EXPECT_EQ("-00-00-00-25", negative.GetStorageText());

    struct Case
    {
        CTimeValue value;
        bool hours, seconds, hundredths;
        const char* text;
    };
    const Case cases[] = {
        {Make(1, 2, 3, 450), true, true, true, "01:02:03.45"},
        {Make(1, 2, 3, 450), false, true, false, "02:03"},
        {Make(1, 2, 3, 450), true, false, true, "01:02"},
        {Make(24, 30, 0), true, false, false, "XX:30"},
        {Make(12, 60, 60), true, true, false, "12:XX:XX"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.text, c.value.GetText(c.hours, c.seconds, c.hundredths));
    }
    EXPECT_EQ("01-02-03-45", Make(1, 2, 3, 450).GetStorageText());
    EXPECT_EQ("XX-12-30-00", Make(24, 12, 30).GetStorageText());
    EXPECT_EQ("XX-XX-XX-00", Make(24, 60, 60).GetStorageText());
}

TEST(TimeValue, TwelveHourText)
{
    EXPECT_EQ(" 1:05 PM", Make(13, 5, 0).GetText12Hour(true, false, false));
    EXPECT_EQ("12:05 AM", Make(0, 5, 0).GetText12Hour(true, false, false));
    EXPECT_EQ("12:00:30 PM", Make(12, 0, 30).GetText12Hour(true, true, false));
    EXPECT_EQ("11:59 AM", Make(11, 59, 0).GetText12Hour(true, false, false));
    EXPECT_TRUE(Make(12, 0, 0).IsAfternoon());
    EXPECT_FALSE(Make(11, 59, 59).IsAfternoon());
}

TEST(TimeValue, ShortTextTable)
{
    struct Case
    {
        double seconds;
        const char* text;
    };
    // Sub-minute values that fit two decimals print in seconds; 0.123 s, 90.5 s and 3725.5 s fall
    // back to the storage form. Whole values use h, m and s units, with 300 s written as 0h05m.
    // Negatives under a minute lose their minus, while -90.5 s keeps it.
    const Case cases[] = {
        {0, "0s"},
        {5, "5s"},
        {0.5, "0.5s"},
        {0.25, "0.25s"},
        {5.5, "5.5s"},
        {5.25, "5.25s"},
        {300, "0h05m"},
        {330, "5m30s"},
        {7200, "2h"},
        {9000, "2h30m"},
        {7205, "2h00m05s"},
        {3725.5, "01-02-05-50"},
        {0.123, "00-00-00-12"},
        {90.5, "00-01-30-50"},
        {-5, "5s"},
        {-2.5, "2.5s"},
        {-90.5, "-00-01-30-50"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.text, FromSeconds(c.seconds).GetShortText()) << c.seconds;
    }
}

TEST(TimeValue, FormatClockReturnsEnd)
{
    // FormatClock writes terminated text and returns a pointer to its terminating zero, 8
    // characters in for HH:MM:SS. The buffer has slack beyond kClockTextSize.
    char buffer[CTimeValue::kClockTextSize + 8];
    char* end = Make(7, 30, 5, 120).FormatClock(buffer, false);
    EXPECT_STREQ("07:30:05", buffer);
    EXPECT_EQ(buffer + 8, end);
    end = Make(24, 60, 60, 120).FormatClock(buffer, true);
    EXPECT_STREQ("XX:XX:XX.12", buffer);
    EXPECT_EQ('\0', *end);
    Make(1, 2, 3, 0, false).FormatClock(buffer, false);
    EXPECT_STREQ("01:02:03", buffer);
}

TEST(TimeValue, StrictReader)
{
    struct Case
    {
        const char* text;
        int h, m, s, ms;
        bool positive;
    };
    const CTimeValue start = Make(9, 9, 9, 90);
    // Parse reads fields left to right and leaves later fields alone when the text stops early, so
    // "12:30" keeps the 9 s 90 ms already there. An empty first field reads as 24 h, an XX
    // hundredths field reads as 0, and hundredths of 100 or more saturate at 99. Text with no
    // separator changes nothing.
    const Case cases[] = {
        {"-00-00-00-25", 0, 0, 0, 250, false},
        {"01-02-03-45", 1, 2, 3, 450, true},
        {"12:30", 12, 30, 9, 90, true},
        {"XX-30-00-00", 24, 30, 0, 0, true},
        {":30:00", 24, 30, 0, 90, true},
        {"01:02:03.45", 1, 2, 3, 450, true},
        {"1:XX:XX:XX", 1, 60, 60, 0, true},
        {"1030", 9, 9, 9, 90, true},
        {"", 9, 9, 9, 90, true},
        {"00-00-00-99999", 0, 0, 0, 990, true},
        {"00-00-00-100", 0, 0, 0, 990, true},
    };
    for (const Case& c : cases)
    {
        CTimeValue value = start;
        value.Parse(c.text);
        ExpectFields(value, c.h, c.m, c.s, c.ms, c.text);
        EXPECT_EQ(c.positive, value.IsPositive()) << c.text;
    }
    CTimeValue fresh;
    fresh.Parse("12:30");
    EXPECT_EQ(Make(12, 30, 0), fresh);
}

TEST(TimeValue, StorageTextRoundTrip)
{
    const CTimeValue values[] = {FromSeconds(-0.25),  FromSeconds(3725.5), Make(24, 12, 30),
                                 Make(24, 60, 60),    FromSeconds(0),      FromSeconds(86399.99),
                                 FromSeconds(-7322.1)};
    for (const CTimeValue& original : values)
    {
        // Starting from another value shows that the storage text restores every field, sign and
        // XX parts included.
        CTimeValue read = Make(5, 5, 5, 50);
        read.Parse(original.GetStorageText());
        EXPECT_EQ(original, read) << original.GetStorageText();
        EXPECT_EQ(original.GetStorageText(), read.GetStorageText());
    }
}

TEST(TimeValue, FlexibleReader)
{
    struct Case
    {
        const char* text;
        int h, m, s, ms;
    };
    // The flexible reader takes unit suffixes, and a bare count may follow h or m: "2h90" keeps 90
    // unnormalised minutes, while "5m90" carries into 6 min 30 s. A leading zero reads as octal,
    // so "010s" is 8 s and "08s" gives 0. Comma and dot both mark decimals, and extra fraction
    // digits saturate at 999 ms.
    const Case cases[] = {
        {"90s", 0, 1, 30, 0},         {"010s", 0, 0, 8, 0},
        {"08s", 0, 0, 0, 0},          {"90m", 1, 30, 0, 0},
        {"2h", 2, 0, 0, 0},           {"2h30", 2, 30, 0, 0},
        {"2h90", 2, 90, 0, 0},        {"h", 0, 0, 0, 0},
        {"5m30", 0, 5, 30, 0},        {"5m90", 0, 6, 30, 0},
        {"90", 0, 0, 90, 0},          {"1,5", 0, 0, 1, 500},
        {"1.05", 0, 0, 1, 50},        {"1.25", 0, 0, 1, 250},
        {".5", 0, 0, 0, 500},         {".05", 0, 0, 0, 50},
        {"5:30", 5, 30, 0, 0},        {"1:30.5", 0, 1, 30, 50},
        {"1:02:03", 1, 2, 3, 0},      {"1:02:03.45", 1, 2, 3, 450},
        {"1-02-03-45", 1, 2, 3, 450}, {"1.12345", 0, 0, 1, 999},
    };
    for (const Case& c : cases)
    {
        CTimeValue value = Make(9, 9, 9, 90);
        value.ParseFlexible(c.text);
        ExpectFields(value, c.h, c.m, c.s, c.ms, c.text);
    }
}

TEST(TimeValue, FlexibleReaderLeavesValueOnUnknownText)
{
    // Text the flexible reader can't place, including the XX pattern and bare unit letters, leaves
    // the value as it was.
    const char* texts[] = {"XX:30:00", "", "abc", "s", "m", "m5"};
    for (const char* text : texts)
    {
        CTimeValue value = Make(9, 9, 9, 90);
        value.ParseFlexible(text);
        EXPECT_EQ(Make(9, 9, 9, 90), value) << text;
    }
    CTimeValue negative = FromSeconds(-3);
    // ParseText keeps the sign of the value it reads into, and a null pointer changes nothing.
    negative.ParseText("90s");
    EXPECT_FALSE(negative.IsPositive());
    negative.ParseText(nullptr);
    ExpectFields(negative, 0, 1, 30, 0, "null");
}

TEST(TimeValue, FlexibleReaderRefusesNumbersBeyondItsRange)
{
    // The signed seconds are counted in 32 bits: 2147483647 s is the most.
    const char* refused[] = {
        "2147483647m120",   // minutes plus carried seconds overflow the minute count
        "2147483647m",      // minutes beyond the second count
        "35791395m",        // the first minute count past it
        "596524h",          // the first hour count past it
        "596523h1000",      // hours and minutes together past it
        "2147483648s",      // a number past 32 bits
        "99999999999999s",  // far past
        "99999999999",      // the plain second form, saturated before
        "1:99999999999",    // a field past 32 bits
        "999999:00:00",     // hours times 3600 past the second count
        "1-2-3-99999999999" // hundredths past 32 bits
    };
    for (const char* text : refused)
    {
        CTimeValue value = Make(9, 9, 9, 90);
        value.ParseFlexible(text);
        EXPECT_EQ(Make(9, 9, 9, 90), value) << text;
    }
    struct Case
    {
        const char* text;
        int h, m, s, ms;
    };
    // The accepted limits sit at 2147483647 s, which is 596523 h 14 min 7 s; "35791392m120" is
    // 2147483640 s, which is 596523 h 14 min. A bare number stays in the seconds field, down to
    // -2147483648.
    const Case limits[] = {
        {"2147483647s", 596523, 14, 7, 0},   {"35791394m", 596523, 14, 0, 0},
        {"596523h", 596523, 0, 0, 0},        {"35791392m120", 596523, 14, 0, 0},
        {"2147483647", 0, 0, 2147483647, 0}, {"-2147483648", 0, 0, -2147483647 - 1, 0},
    };
    for (const Case& c : limits)
    {
        CTimeValue value = Make(9, 9, 9, 90);
        value.ParseFlexible(c.text);
        ExpectFields(value, c.h, c.m, c.s, c.ms, c.text);
    }
}

TEST(TimeValue, TimeOfDayFromTimestamp)
{
    CTimeValue value = FromSeconds(-1);
    const int64_t day = 86400000000LL;
    // SetFromTimeOfDay takes microseconds, drops whole days and keeps a positive clock: 5 days
    // plus 13:14:15.678009 reads 13:14:15.678, with the microseconds cut off.
    value.SetFromTimeOfDay(5 * day + ((13LL * 3600 + 14 * 60 + 15) * 1000 + 678) * 1000 + 9);
    ExpectFields(value, 13, 14, 15, 678, "timestamp");
    EXPECT_TRUE(value.IsPositive());
    // A negative count wraps back from midnight: -1000 µs is 1 ms before it.
    value.SetFromTimeOfDay(-1000);
    ExpectFields(value, 23, 59, 59, 999, "before epoch");
}
