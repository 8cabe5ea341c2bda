#include "ui/main/AreaTavrik.h"
#include "ui/graphics/Screen.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace
{
// A host that counts its ticks and asks for a stop after a few.
class CCountingHost : public CScreenHost
{
public:
    void Tick(float) override
    {
        ++ticks;
        if (ticks == 1)
        {
            Screen_RequestQuit();
        }
    }
    ApplicationKind GetApplicationKind() const override { return kApplicationTavrik; }
    uint32_t GetScreenSize() const override { return 5; }
    int ticks = 0;
};

// Counts the loop's own ticks and ends it at the third.
class CThirdTickHost : public CCountingHost
{
public:
    void Tick(float) override
    {
        if (++ticks == 3)
        {
            Screen_RequestQuit();
        }
    }
};
} // namespace

// Nothing pushes a tick: the loop keeps its own deadlines and ticks the
// program from its wait. A watchdog ends a loop that would wait for ever.
TEST(ScreenLoop, TicksByItselfWithNoOneToPushTheTick)
{
    ASSERT_TRUE(Screen_Init(5, false));
    CThirdTickHost host;
    Screen_SetHost(&host);
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    std::thread watchdog(
        [&]()
        {
            std::unique_lock<std::mutex> lock(mutex);
            if (!ended.wait_for(lock, std::chrono::seconds(20), [&]() { return done; }))
            {
                Screen_RequestQuit();
            }
        });
    const int result = Screen_RunEventLoop();
    {
        std::lock_guard<std::mutex> lock(mutex);
        done = true;
    }
    ended.notify_one();
    watchdog.join();
    Screen_SetHost(nullptr);
    Screen_Quit();
    EXPECT_EQ(2, result);
    EXPECT_EQ(3, host.ticks);
}

TEST(ScreenLoop, SleepsUntilEventsArriveAndEndsOnAStopRequest)
{
    ASSERT_TRUE(Screen_Init(5, false));
    CCountingHost host;
    Screen_SetHost(&host);
    // Ticks pushed from another thread wake the sleeping loop (waiting ticks
    // are dropped, so there may be only one); the first asks for the stop,
    // which wakes it once more.
    std::thread pusher(
        []()
        {
            for (int i = 0; i < 3; ++i)
            {
                PushUserEvent(ueTimerTick);
            }
        });
    const int result = Screen_RunEventLoop();
    pusher.join();
    Screen_SetHost(nullptr);
    Screen_Quit();
    EXPECT_EQ(2, result);
    EXPECT_GE(host.ticks, 1);
}

TEST(ScreenLoop, TheRootDrawsOnlyWhenItIsDirty)
{
    ASSERT_TRUE(Screen_Init(5, false));
    CAreaTavrik root(nullptr, nullptr);
    root.SetRect(Screen_GetRect());
    EXPECT_TRUE(root.IsDirty());
    Screen_SetRootArea(&root);
    Screen_Update();
    EXPECT_FALSE(root.IsDirty());
    root.Invalidate();
    EXPECT_TRUE(root.IsDirty());
    Screen_Update();
    EXPECT_FALSE(root.IsDirty());
    Screen_SetRootArea(nullptr);
    Screen_Quit();
}
