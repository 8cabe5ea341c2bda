#include "engine/core/ConditionVariable.h"
#include "engine/core/Lock.h"

#include <gtest/gtest.h>

#include <thread>

TEST(Lock, MissingCellOrMutexIsNoOp)
{
    EXPECT_NO_FATAL_FAILURE({ CLock lock(nullptr); });
    SDL_mutex* empty = nullptr;
    EXPECT_NO_FATAL_FAILURE({ CLock lock(&empty); });
}

TEST(Lock, SameThreadMayLockTwiceAndOtherThreadsAreExcluded)
{
    SDL_mutex* cell = SDL_CreateMutex();
    ASSERT_NE(nullptr, cell);
    {
        CLock outer(&cell);
        CLock inner(&cell);
    }

    // Unguarded increments from two threads would lose some of the counts.
    long counter = 0;
    auto work = [&cell, &counter]
    {
        for (int i = 0; i < 100000; ++i)
        {
            CLock lock(&cell);
            counter = counter + 1;
        }
    };
    std::thread a(work), b(work);
    a.join();
    b.join();
    EXPECT_EQ(200000, counter);
    SDL_DestroyMutex(cell);
}

TEST(Lock, UnlocksTheMutexItLockedEvenWhenCellIsCleared)
{
    SDL_mutex* mutex = SDL_CreateMutex();
    SDL_mutex* cell = mutex;
    {
        CLock lock(&cell);
        cell = nullptr;
    }
    // If the lock had been left held, another thread could not take it.
    bool taken = false;
    std::thread other(
        [&]
        {
            SDL_mutexP(mutex);
            taken = true;
            SDL_mutexV(mutex);
        });
    other.join();
    EXPECT_TRUE(taken);
    SDL_DestroyMutex(mutex);
}

TEST(ConditionVariable, WaitTimesOutWithoutSignal)
{
    CConditionVariable condition;
    ASSERT_TRUE(condition.IsValid());
    condition.Lock();
    EXPECT_FALSE(condition.Wait(0));
    condition.Unlock();
}

TEST(ConditionVariable, SignalFromOtherThreadWakesWaiter)
{
    CConditionVariable condition;
    bool ready = false;
    bool signalled = false;
    condition.Lock();
    std::thread other(
        [&]
        {
            // The mutex is released only while the main thread waits, so the
            // flag and the signal cannot slip in before the wait begins.
            condition.Lock();
            ready = true;
            condition.Signal();
            condition.Unlock();
        });
    while (!ready)
    {
        signalled = condition.Wait(1000) || signalled;
    }
    condition.Unlock();
    other.join();
    EXPECT_TRUE(ready);
    EXPECT_TRUE(signalled);
}
