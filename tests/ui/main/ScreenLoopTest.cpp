#include "ui/main/AreaTavrik.h"
#include "ui/graphics/Screen.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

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
// Keeps the keys it is given and ends the loop at the tick after the first
// release, or after two seconds of ticks.
class CKeyRoot : public CArea
{
public:
    CKeyRoot() : CArea(nullptr) {}
    void OnKeyDown(int key, bool& consumed) override
    {
        keys.push_back("down " + std::to_string(key));
        consumed = true;
    }
    void OnKeyUp(int key, bool& consumed) override
    {
        keys.push_back("up " + std::to_string(key));
        consumed = true;
    }
    void Tick(float seconds) override
    {
        CArea::Tick(seconds);
        ++ticks;
        if (ticks == 40 || (!keys.empty() && keys.back().compare(0, 3, "up ") == 0))
        {
            Screen_RequestQuit();
        }
    }
    std::vector<std::string> keys;
    int ticks = 0;
};

SDL_Event KeyEvent(Uint8 type, SDLKey key)
{
    SDL_Event event{};
    event.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    return event;
}
} // namespace

// A display that repeats held keys as release/press pairs: the release of a
// tapped key waits for a press that never comes. The ticks the loop runs by
// itself let it go; nothing else follows to do it.
TEST(ScreenLoop, ATappedKeyIsReleasedByTheLoopsOwnTicksWhenTheDisplaySendsPairs)
{
    ASSERT_TRUE(Screen_Init(5, false));
    Screen_SetRepeatPairs(true);
    CKeyRoot root;
    root.SetRect(Screen_GetRect());
    Screen_SetRootArea(&root);
    SDL_Event press = KeyEvent(SDL_KEYDOWN, SDLK_F1);
    SDL_Event release = KeyEvent(SDL_KEYUP, SDLK_F1);
    ASSERT_EQ(0, SDL_PushEvent(&press));
    ASSERT_EQ(0, SDL_PushEvent(&release));
    const int result = Screen_RunEventLoop();
    Screen_SetRepeatPairs(false);
    Screen_SetRootArea(nullptr);
    Screen_Quit();
    EXPECT_EQ(2, result);
    EXPECT_EQ(std::vector<std::string>({"down 282", "up 282"}), root.keys)
        << "after " << root.ticks << " ticks";
    EXPECT_LT(root.ticks, 40) << "the release waited for another key";
}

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
