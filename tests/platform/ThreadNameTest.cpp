/*
 * Checks that a thread can name itself and read that name back, and that a long name comes back
 * cut short.
 */
#include "platform/ThreadName.h"

#include "support/ThreadNames.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

TEST(ThreadName, AThreadNamesItselfAndIsSeenByName)
{
    std::string seen;
    std::thread worker([&seen]() {
        SetCurrentThreadName("test-worker");
        seen = GetCurrentThreadName();
    });
    worker.join();
    EXPECT_EQ("test-worker", seen);
}

TEST(ThreadName, LongNamesAreCutToWhatTheSystemKeeps)
{
    std::string seen;
    std::thread worker([&seen]() {
        SetCurrentThreadName("a-very-long-thread-name");
        seen = GetCurrentThreadName();
    });
    worker.join();
    // The 23-character name comes back as its first 15 characters.
    EXPECT_EQ("a-very-long-thr", seen);
}
