/*
 * Covers ReadClockPattern and ReadTimeOfDay. ReadClockPattern accepts only the exact HH:MM:SS
 * shape, with XX allowed in any field. ReadTimeOfDay accepts that pattern as well as typed times,
 * but refuses negative parts. XX reads as 24 hours or as 60 minutes or seconds, values no real
 * clock shows. Refused text leaves the time as it was.
 */
#include "util/TimeOfDay.h"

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
} // namespace

TEST(TimeOfDay, ReadsClocksWithDontCareParts)
{
    const struct
    {
        const char* text;
        CTimeValue time;
    } cases[] = {
        {"XX:30:00", Clock(24, 30, 0)}, {"07:XX:XX", Clock(7, 60, 60)},  {"XX:XX:XX", Clock(24, 60, 60)},
        {"23:XX:5", Clock(23, 60, 5)},  {"XX:59:59", Clock(24, 59, 59)},
    };
    for (const auto& test : cases)
    {
        CTimeValue time;
        // Starting from a negative value with a fraction checks that a read pattern also sets the
        // sign positive and clears the milliseconds field, not only the three clock fields.
        time.SetSeconds(-3.5);
        ASSERT_TRUE(ReadClockPattern(test.text, time)) << test.text;
        EXPECT_EQ(test.time, time) << test.text;
        EXPECT_TRUE(time.IsPositive()) << test.text;
        EXPECT_EQ(0, time.GetMillisecondsField()) << test.text;
    }
}

TEST(TimeOfDay, LeavesEveryOtherTextToTheFlexibleReader)
{
    // Plain clocks, wrong field counts, surrounding spaces, lowercase xx, a single X, signs, huge
    // numbers and empty fields all give false.
    for (const char* text :
         {"12:30:00", "", "XX", "XX:30", "XX:30:00:00", "XX:30:00 ", " XX:30:00", "xx:30:00", "X:30:00",
          "XX:-3:00", "XX:+3:00", "1000000000:XX:00", "XX::00", "XX:30:"})
    {
        CTimeValue time = Clock(1, 2, 3);
        EXPECT_FALSE(ReadClockPattern(text, time)) << text;
        EXPECT_EQ(Clock(1, 2, 3), time) << text;
    }
    CTimeValue time;
    EXPECT_FALSE(ReadClockPattern(nullptr, time));
}

TEST(TimeOfDay, ReadsPatternsAndTypedTimesButNoNegativeParts)
{
    const struct
    {
        const char* text;
        CTimeValue time;
    } cases[] = {
        {"XX:30:00", Clock(24, 30, 0)},
        {"12:30:15", Clock(12, 30, 15)},
        {"90s", Clock(0, 1, 30)},
        {"1h30", Clock(1, 30, 0)},
        // Refused: the time stays as it was.
        {"-2", Clock(1, 2, 3)},
        {"-01:02:03", Clock(1, 2, 3)},
        {"12:-30:00", Clock(1, 2, 3)},
        {"25:00:00", Clock(1, 2, 3)},
        {"00:00:12003", Clock(1, 2, 3)},
        {"99999999999", Clock(1, 2, 3)},
        {"", Clock(1, 2, 3)},
        {"noon", Clock(1, 2, 3)},
    };
    for (const auto& test : cases)
    {
        CTimeValue time = Clock(1, 2, 3);
        ReadTimeOfDay(test.text, time);
        EXPECT_EQ(test.time, time) << test.text;
    }
    CTimeValue time = Clock(1, 2, 3);
    ReadTimeOfDay(nullptr, time);
    EXPECT_EQ(Clock(1, 2, 3), time);
}
