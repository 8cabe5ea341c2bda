/*
 * Tests CWeekdayAndTime, a set of weekdays paired with a CTimeValue. The days are a mask with bit
 * 0 for Sunday through bit 6 for Saturday. GetText writes the days first, using a group word for
 * some masks, a full name for one day and two-letter codes otherwise. Parse reads that text back,
 * and Matches tests a concrete day and time against the pattern.
 */
#include "util/WeekdayAndTime.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
CTimeValue Clock(int hours, int minutes, int seconds)
{
    CTimeValue time;
    time.SetHours(hours);
    time.SetMinutes(minutes);
    time.SetWholeSeconds(seconds);
    return time;
}

CWeekdayAndTime Make(uint8_t mask, const CTimeValue& time)
{
    CWeekdayAndTime value;
    value.SetMask(mask);
    value.SetTime(time);
    return value;
}
} // namespace

TEST(WeekdayAndTime, NamesAndDefault)
{
    EXPECT_STREQ("Sunday", GetWeekdayName(0));
    EXPECT_STREQ("Saturday", GetWeekdayName(6));
    // Indexes past Saturday give an empty name.
    EXPECT_STREQ("", GetWeekdayName(7));
    CWeekdayAndTime value;
    EXPECT_EQ(0, value.GetMask());
    EXPECT_EQ("Never 00:00:00", value.GetText());
}

TEST(WeekdayAndTime, TextTableAndRoundTrip)
{
    struct Case
    {
        uint8_t mask;
        CTimeValue time;
        const char* text;
    };
    // 62 is Monday to Friday, 65 is Sunday plus Saturday, 127 is all seven days, and 0 prints as
    // Never.
    const Case cases[] = {
        {62, Clock(7, 30, 0), "Weekdays 07:30:00"}, {2 | 8 | 32, Clock(18, 0, 0), "MoWeFr 18:00:00"},
        {64, Clock(23, 0, 0), "Saturday 23:00:00"}, {2, Clock(7, 30, 0), "Monday 07:30:00"},
        {127, Clock(0, 0, 1), "Everyday 00:00:01"}, {65, Clock(12, 0, 0), "Weekend 12:00:00"},
        {0, Clock(1, 2, 3), "Never 01:02:03"},      {1 | 4, Clock(9, 9, 9), "SuTu 09:09:09"},
    };
    for (const Case& c : cases)
    {
        const CWeekdayAndTime value = Make(c.mask, c.time);
        EXPECT_EQ(c.text, value.GetText());
        // The reader starts from another mask and time, so the round trip proves both are
        // overwritten.
        CWeekdayAndTime read = Make(5, Clock(3, 3, 3));
        read.Parse(c.text);
        EXPECT_EQ(c.mask, read.GetMask()) << c.text;
        EXPECT_EQ(c.time, read.GetTime()) << c.text;
    }
}

TEST(WeekdayAndTime, ParseDays)
{
    struct Case
    {
        const char* text;
        uint8_t mask;
    };
    // Two-letter codes are case-sensitive, so "mo" sets no day. A group word alone, without a
    // time, still sets its mask.
    const Case cases[] = {
        {"MoWeFr 18:00:00", 42}, {"Monday 18:00:00", 2}, {"FrSa 18:00:00", 96}, {"Tuesday 1:00:00", 4},
        {"mo 18:00:00", 0},      {"Weekend", 65},        {"Wednesday 1", 8},    {"Thursday 1", 16},
    };
    for (const Case& c : cases)
    {
        CWeekdayAndTime value;
        value.Parse(c.text);
        EXPECT_EQ(c.mask, value.GetMask()) << c.text;
    }
}

TEST(WeekdayAndTime, PatternTimeReadsBackAsWritten)
{
    // A schedule "every hour at half past" survives a save and reload; the
    // time read before does not leak into it.
    const struct
    {
        CTimeValue pattern;
        const char* text;
    } cases[] = {{Clock(24, 30, 0), "Monday XX:30:00"},
                 {Clock(7, 60, 60), "Monday 07:XX:XX"},
                 {Clock(24, 60, 60), "Monday XX:XX:XX"}};
    for (const auto& test : cases)
    {
        const CWeekdayAndTime value = Make(2, test.pattern);
        EXPECT_EQ(test.text, value.GetText());
        // Leftover hundredths check that the parsed time replaces every field of the old time,
        // with XX parts reading back as 24 or 60.
        CTimeValue earlier = Clock(5, 6, 7);
        earlier.SetHundredths(12);
        CWeekdayAndTime read = Make(0, earlier);
        read.Parse(value.GetText().c_str());
        EXPECT_EQ(2, read.GetMask()) << test.text;
        EXPECT_EQ(test.pattern, read.GetTime()) << test.text;
        EXPECT_EQ(test.text, read.GetText());
    }
}

TEST(WeekdayAndTime, Matches)
{
    // Seconds of 60 make the pattern ignore seconds, but the day must be in the pattern mask. As
    // the last case shows, an empty mask matches no day.
    const CWeekdayAndTime pattern = Make(62, Clock(7, 30, 60));
    EXPECT_TRUE(pattern.Matches(Make(2, Clock(7, 30, 15))));
    EXPECT_FALSE(pattern.Matches(Make(64, Clock(7, 30, 15))));
    EXPECT_FALSE(pattern.Matches(Make(2, Clock(7, 31, 15))));
    EXPECT_FALSE(Make(0, Clock(7, 30, 15)).Matches(Make(127, Clock(7, 30, 15))));
}
