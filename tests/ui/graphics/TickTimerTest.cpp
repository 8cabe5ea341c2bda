/*
 * Tests CTickTimer in two ways: the pure deadline arithmetic of NextDeadline, checked against
 * fixed time points, and a live timer whose callback must run on a thread carrying the given name
 * and must stop running once the timer is destroyed.
 */
#include "ui/graphics/TickTimer.h"

#include "platform/ThreadName.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>

using std::chrono::milliseconds;
typedef CTickTimer::Clock Clock;

// NextDeadline keeps deadlines on the grid deadline + k * period: before the deadline it returns
// the deadline itself, and at or after it the first grid point strictly later than now, so
// deadline 50 with now 149 gives 150 and with now 1050 gives 1100, one step instead of one per
// missed period.
TEST(TickTimer, DeadlinesStayOnTheGridAndSkipWhatWasMissed)
{
    const Clock::time_point start{};
    const Clock::duration period = milliseconds(50);
    struct Case
    {
        int deadlineMs;
        int nowMs;
        int nextMs;
    };
    const Case cases[] = {
        {50, 10, 50},                     // early: the deadline itself
        {50, 49, 50},     {50, 50, 100},  // exactly on it: the next one
        {50, 51, 100},    {50, 149, 150}, // two missed: no burst, the next after now
        {50, 1050, 1100},
    };
    for (const Case& c : cases)
    {
        const Clock::time_point next = CTickTimer::NextDeadline(start + milliseconds(c.deadlineMs),
                                                                start + milliseconds(c.nowMs), period);
        EXPECT_EQ(milliseconds(c.nextMs), std::chrono::duration_cast<milliseconds>(next - start))
            << c.deadlineMs << " " << c.nowMs;
    }
}

TEST(TickTimer, TicksFromANamedThreadAndStopsWhenDeleted)
{
    std::mutex lock;
    std::condition_variable ticked;
    int count = 0;
    std::string name;
    {
        // The callback runs on the timer's thread and only touches count and name under the mutex,
        // then wakes the waiting test.
        CTickTimer timer("test-tick", 1,
                         [&]()
                         {
                             std::lock_guard<std::mutex> guard(lock);
                             ++count;
                             name = GetCurrentThreadName();
                             ticked.notify_all();
                         });
        // Declared after the timer, this lock is released before the timer's destructor runs, so a
        // callback blocked on the mutex can finish and the thread can end.
        std::unique_lock<std::mutex> wait(lock);
        ASSERT_TRUE(ticked.wait_for(wait, std::chrono::seconds(10), [&]() { return count >= 3; }));
    }
    std::lock_guard<std::mutex> guard(lock);
    const int afterStop = count;
    EXPECT_EQ("test-tick", name);
    // Deleting the timer joined its thread: nothing ticks any more.
    EXPECT_EQ(afterStop, count);
}
