/*
 * Tests CClock, which holds a local date and time of day set from system seconds and microseconds.
 * A change queues one notification, and Deliver hands it to observers. The fixture pins the zone
 * to UTC and observes the clock; Delivered clears earlier codes, delivers the queue and returns
 * what arrived. The tests cover millisecond resolution, midnight, readings out of order, failed
 * conversions that keep the last reading, setters, Difference and reads from another thread.
 */
#include "engine/core/Clock.h"
#include "engine/core/Observer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <thread>
#include <vector>

namespace
{
// 2024-02-29 23:59:59 UTC.
const int64_t kLeapDayLastSecond = 1709251199;

// Records each code an observed subject sends, in order.
class CCodeObserver : public CObserver
{
public:
    void Update(CSubject*, int code) override { m_codes.push_back(code); }
    std::vector<int> m_codes;
};

class ClockTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Readings are local time; pin the zone so the expected dates hold.
        setenv("TZ", "UTC", 1);
        tzset();
        m_observer.Observe(&m_clock);
    }

    std::vector<int> Delivered()
    {
        // Cleared first so only codes from this delivery are returned.
        m_observer.m_codes.clear();
        m_clock.Deliver();
        return m_observer.m_codes;
    }

    CClock m_clock;
    CCodeObserver m_observer;
};

CTimeValue TimeOfDay(int hours, int minutes, int seconds, int milliseconds)
{
    CTimeValue time;
    // Microseconds since midnight: 23:59:59.999 is ((23 × 3600 + 59 × 60 + 59) × 1000 + 999) ×
    // 1000 = 86399999000, which needs the 64-bit 3600LL.
    time.SetFromTimeOfDay(((hours * 3600LL + minutes * 60 + seconds) * 1000 + milliseconds) * 1000);
    return time;
}
} // namespace

TEST_F(ClockTest, NewClockHoldsItsDefaultReading)
{
    CClock clock;
    // Before any reading the date is 1 January 2007 and the time is zero, with nothing queued.
    EXPECT_EQ(CDate(2007, 1, 1), clock.GetDate());
    EXPECT_EQ(CTimeValue(), clock.GetTime());
    EXPECT_EQ(0u, clock.GetCountPending());
}

TEST_F(ClockTest, ReadingFromSystemTime)
{
    ASSERT_TRUE(m_clock.SetFromSystemTime(kLeapDayLastSecond, 999999));
    EXPECT_EQ(CDate(2024, 2, 29), m_clock.GetDate());
    // 999999 µs is kept as 999 ms, so readings are truncated to the millisecond.
    EXPECT_EQ(TimeOfDay(23, 59, 59, 999), m_clock.GetTime());
    EXPECT_EQ((std::vector<int>{0}), Delivered());
}

TEST_F(ClockTest, SameMillisecondQueuesNothingAndAMillisecondQueuesOnce)
{
    // 500100 and 500900 µs both fall in millisecond 500, so the second reading queues nothing;
    // 501000 is the next millisecond and queues one code 0.
    ASSERT_TRUE(m_clock.SetFromSystemTime(kLeapDayLastSecond, 500100));
    Delivered();
    ASSERT_TRUE(m_clock.SetFromSystemTime(kLeapDayLastSecond, 500900));
    EXPECT_EQ(0u, m_clock.GetCountPending());
    ASSERT_TRUE(m_clock.SetFromSystemTime(kLeapDayLastSecond, 501000));
    EXPECT_EQ((std::vector<int>{0}), Delivered());
}

TEST_F(ClockTest, MidnightChangesDateAndTimeWithOneNotification)
{
    ASSERT_TRUE(m_clock.SetFromSystemTime(kLeapDayLastSecond, 999000));
    Delivered();
    // Both the date and the time change, yet only one notification is queued.
    ASSERT_TRUE(m_clock.SetFromSystemTime(kLeapDayLastSecond + 1, 0));
    EXPECT_EQ(CDate(2024, 3, 1), m_clock.GetDate());
    EXPECT_EQ(TimeOfDay(0, 0, 0, 0), m_clock.GetTime());
    EXPECT_EQ((std::vector<int>{0}), Delivered());
}

TEST_F(ClockTest, EveryReadingGivesItsOwnSecondWhateverCameBefore)
{
    // Readings within one second, across midnight, backwards, after a
    // failed conversion, and back to an earlier second.
    const struct
    {
        int64_t seconds;
        int32_t microseconds;
        CDate date;
        CTimeValue time;
    } readings[] = {
        {kLeapDayLastSecond, 100000, CDate(2024, 2, 29), TimeOfDay(23, 59, 59, 100)},
        {kLeapDayLastSecond, 900000, CDate(2024, 2, 29), TimeOfDay(23, 59, 59, 900)},
        {kLeapDayLastSecond + 1, 5000, CDate(2024, 3, 1), TimeOfDay(0, 0, 0, 5)},
        {kLeapDayLastSecond - 3599, 0, CDate(2024, 2, 29), TimeOfDay(23, 0, 0, 0)},
        {std::numeric_limits<int64_t>::max(), 0, CDate(2024, 2, 29), TimeOfDay(23, 0, 0, 0)},
        {kLeapDayLastSecond - 3599, 250000, CDate(2024, 2, 29), TimeOfDay(23, 0, 0, 250)},
        {kLeapDayLastSecond + 1, 7000, CDate(2024, 3, 1), TimeOfDay(0, 0, 0, 7)},
    };
    // The row with int64 max seconds fails to convert and expects the previous row's reading kept;
    // the next row then converts as normal.
    for (const auto& r : readings)
    {
        // The return value is ignored here; the failing row is checked only by the reading it
        // leaves.
        m_clock.SetFromSystemTime(r.seconds, r.microseconds);
        EXPECT_EQ(r.date, m_clock.GetDate()) << r.seconds << " " << r.microseconds;
        EXPECT_EQ(r.time, m_clock.GetTime()) << r.seconds << " " << r.microseconds;
    }
}

TEST_F(ClockTest, SettersNotifyOnlyOnChange)
{
    // Setting values equal to the default queues nothing; changing both date and time then queues
    // a single 0.
    m_clock.SetDate(CDate(2007, 1, 1));
    m_clock.SetTime(CTimeValue());
    EXPECT_EQ(0u, m_clock.GetCountPending());
    m_clock.SetDate(CDate(2007, 1, 2));
    m_clock.SetTime(TimeOfDay(1, 0, 0, 0));
    EXPECT_EQ((std::vector<int>{0}), Delivered());
}

TEST_F(ClockTest, FailedConversionKeepsLastGoodReadingAndThrowsNothing)
{
    ASSERT_TRUE(m_clock.SetFromSystemTime(kLeapDayLastSecond, 0));
    Delivered();
    const struct
    {
        int64_t seconds;
        const char* why;
    } cases[] = {
        {std::numeric_limits<int64_t>::max(), "beyond the platform's calendar time"},
        {400000000000LL, "a year beyond the date library's range"},
        {-30000000000LL, "a year before the date library's range"},
    };
    for (const auto& c : cases)
    {
        bool converted = true;
        // Each out-of-range second count must return false without throwing and leave 23:59:59.000
        // of the leap day as set above.
        EXPECT_NO_THROW(converted = m_clock.SetFromSystemTime(c.seconds, 0)) << c.why;
        EXPECT_FALSE(converted) << c.why;
        EXPECT_EQ(CDate(2024, 2, 29), m_clock.GetDate()) << c.why;
        EXPECT_EQ(TimeOfDay(23, 59, 59, 0), m_clock.GetTime()) << c.why;
    }
    // Failures queue nothing, and Update, which reads the real clock, must not throw either.
    EXPECT_EQ(0u, m_clock.GetCountPending());
    EXPECT_NO_THROW(m_clock.Update());
}

TEST_F(ClockTest, UpdateReadsTheSystemClock)
{
    // The date is checked against readings taken on both sides of Update, as midnight may pass
    // between them; gmtime_r matches local time because TZ is UTC.
    const time_t before = std::time(nullptr);
    ASSERT_TRUE(m_clock.Update());
    const time_t after = std::time(nullptr);
    std::tm first{}, last{};
    gmtime_r(&before, &first);
    gmtime_r(&after, &last);
    const CDate date = m_clock.GetDate();
    EXPECT_TRUE(date == CDate(first.tm_year + 1900, first.tm_mon + 1, static_cast<uint8_t>(first.tm_mday)) ||
                date == CDate(last.tm_year + 1900, last.tm_mon + 1, static_cast<uint8_t>(last.tm_mday)));
}

TEST_F(ClockTest, Difference)
{
    CClock earlier, later;
    ASSERT_TRUE(earlier.SetFromSystemTime(kLeapDayLastSecond, 990000));
    ASSERT_TRUE(later.SetFromSystemTime(kLeapDayLastSecond + 1, 15000));
    EXPECT_EQ(0, earlier.Difference(earlier));
    // Difference is in milliseconds: 00:00:00.015 minus 23:59:59.990 across the date change gives
    // 25, and the reverse gives -25.
    EXPECT_EQ(25, later.Difference(earlier));
    EXPECT_EQ(-25, earlier.Difference(later));
}

TEST_F(ClockTest, ReadersOnOtherThreadsSeeWholeReadings)
{
    // A writer flips between the last millisecond of one day and the first
    // of the next; a reader must never see the new date with the old time
    // or the old date with the new time.
    std::atomic<bool> stop{false};
    std::thread writer(
        [this, &stop]
        {
            // stop ends the writer early once the reader has finished.
            for (int round = 0; round < 20000 && !stop; ++round)
            {
                m_clock.SetFromSystemTime(kLeapDayLastSecond, 999000);
                m_clock.SetFromSystemTime(kLeapDayLastSecond + 1, 0);
            }
        });
    const CDate dayOne(2024, 2, 29), dayTwo(2024, 3, 1);
    const CTimeValue lastMs = TimeOfDay(23, 59, 59, 999), firstMs = TimeOfDay(0, 0, 0, 0);
    int torn = 0;
    for (int read = 0; read < 20000; ++read)
    {
        const CDateAndTime reading = m_clock.GetDateAndTime();
        const bool whole = (reading.GetDate() == dayOne && reading.GetTime() == lastMs) ||
                           (reading.GetDate() == dayTwo && reading.GetTime() == firstMs) ||
                           (reading.GetDate() == CDate(2007, 1, 1) && reading.GetTime() == CTimeValue());
        torn += whole ? 0 : 1;
    }
    // Stops and joins the writer before the fixture's clock is destroyed.
    stop = true;
    writer.join();
    EXPECT_EQ(0, torn);
}
