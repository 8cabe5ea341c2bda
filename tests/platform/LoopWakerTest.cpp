/*
 * Checks CLoopWaker: a wait returns when woken by Wake from any thread, including a wake made
 * before the wait began, or when a watched descriptor is readable. The tests pass -1 where no
 * descriptor is watched and use timeouts of -1 to block and 0 to poll. An optional flag reports
 * whether a wait ended only by running out of time.
 */
#include "platform/LoopWaker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <unistd.h>

TEST(LoopWaker, AWakeBeforeTheWaitIsNotLost)
{
    CLoopWaker waker;
    ASSERT_TRUE(waker.IsValid());
    waker.Wake();
    waker.Wake();
    // Both wakes are taken by one wait, which returns at once.
    EXPECT_TRUE(waker.Wait(-1, 10000));
}

TEST(LoopWaker, AnotherThreadWakesABlockedWait)
{
    CLoopWaker waker;
    std::atomic<bool> woken{false};
    // Whether the wake lands before or after the sleeper blocks, the wait must end, so join cannot
    // hang.
    std::thread sleeper([&]() {
        waker.Wait(-1, -1);
        woken.store(true);
    });
    waker.Wake();
    sleeper.join();
    EXPECT_TRUE(woken.load());
}

TEST(LoopWaker, AReadableDescriptorEndsTheWait)
{
    CLoopWaker waker;
    int ends[2];
    ASSERT_EQ(0, pipe(ends));
    std::thread writer([&]() {
        const char byte = 'x';
        EXPECT_EQ(1, write(ends[1], &byte, 1));
    });
    EXPECT_TRUE(waker.Wait(ends[0], -1));
    writer.join();
    close(ends[0]);
    close(ends[1]);
}

TEST(LoopWaker, OnlyAWaitThatRanOutWithNothingToDoSaysItTimedOut)
{
    CLoopWaker waker;
    int ends[2];
    ASSERT_EQ(0, pipe(ends));
    bool timedOut = false;
    // Nothing is pending, so the wait still returns true but reports a timeout.
    EXPECT_TRUE(waker.Wait(ends[0], 0, &timedOut));
    EXPECT_TRUE(timedOut);

    waker.Wake();
    // The earlier wake counts as work even with a zero timeout.
    EXPECT_TRUE(waker.Wait(ends[0], 0, &timedOut));
    EXPECT_FALSE(timedOut);

    const char byte = 'x';
    ASSERT_EQ(1, write(ends[1], &byte, 1));
    EXPECT_TRUE(waker.Wait(ends[0], 0, &timedOut));
    EXPECT_FALSE(timedOut);
    // Still readable: a descriptor is never consumed by the wait.
    EXPECT_TRUE(waker.Wait(ends[0], 0, &timedOut));
    EXPECT_FALSE(timedOut);
    close(ends[0]);
    close(ends[1]);
}
