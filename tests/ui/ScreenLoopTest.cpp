#include "ui/AreaTavrik.h"
#include "ui/graphics/Screen.h"

#include <gtest/gtest.h>

#include <SDL.h>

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
} // namespace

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
