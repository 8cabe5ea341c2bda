#pragma once

// The UI test harness: the real screen core under SDL's dummy video and
// audio drivers, with the build's own generated resources (glyphs, skins,
// fonts, sounds), a bare root area filling an XGA screen, synthetic input
// handed straight to the event handler, counted ticks of 0.05 s, and
// optionally the stepped engine with its mirror (one engine frame per
// interface tick). No thread, no sleep, no wall clock: the double click
// reads the harness's milliseconds, the application clock is frozen.
//
//   #include "support/UiHarness.h"
//   #include "support/GoldenImage.h"
//
//   TEST(MyButton, ClicksOnce)
//   {
//       CUiHarness ui;                                   // Screen_Init(5), bare root
//       auto* button = ui.Add<CAreaButton>(...);         // a child of the root
//       button->SetRect(CRect(100, 100, 80, 40));
//       ui.Click(120, 120);                              // press and release
//       ui.Ticks(3);                                     // three interface ticks
//       EXPECT_EQ(std::vector<std::string>({"hw_down", "hw_up"}), ui.sounds);
//       EXPECT_TRUE(MatchesGolden("my-button", ui.Capture()));
//   }
//
// With the engine: CUiHarness ui(CUiHarness::Setup().WithEngine("show.xml"))
// boots the stepped engine on that show; ui.Proxy() is the mirror root,
// settled by ui.Settle(). Keys: ui.Key(SDLK_z, KMOD_LCTRL). Dirty
// rectangles: ui.DirtySince(mark) after mark = ui.DirtyMark().

#include "support/MirrorBench.h"

#include "engine/core/Clock.h"
#include "platform/Folders.h"
#include "proxy/ProxyTavrik.h"
#include "ui/graphics/Area.h"
#include "ui/graphics/AudioManager.h"
#include "ui/graphics/FontCache.h"
#include "ui/graphics/GlyphManager.h"
#include "ui/graphics/Screen.h"
#include "ui/graphics/SkinManager.h"
#include "ui/graphics/SoundEffect.h"
#include "ui/graphics/Surface.h"
#include "util/KelmarImage.h"
#include "util/Rgba.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <boost/filesystem.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// A root that only fills itself with its colour: the ground a single widget
// is tested on. The colour is the root's background colour, which the
// widgets added to it inherit.
class CBareRoot : public CArea
{
public:
    explicit CBareRoot(const CRgba& background = CRgba(10, 10, 10, 255)) : CArea(nullptr)
    {
        SetBackgroundColour(background);
    }
};

class CUiHarness : public CScreenHost
{
public:
    static constexpr float kTickSeconds = 0.05f;

    struct Setup
    {
        uint32_t screenSize = 5;
        ApplicationKind kind = kApplicationTavrik;
        bool sounds = true;
        bool engine = false;
        // The display's size the screen reads at start-up; negative: SDL's
        // own answer (0 x 0 under the dummy driver).
        int displayWidth = -1;
        int displayHeight = -1;
        boost::filesystem::path show;
        // Runs on the bench's folders before the engine boots.
        std::function<void(CMirrorBenchFolders&)> prepare;

        Setup& Size(uint32_t index)
        {
            screenSize = index;
            return *this;
        }
        Setup& Kind(ApplicationKind value)
        {
            kind = value;
            return *this;
        }
        Setup& Sounds(bool on)
        {
            sounds = on;
            return *this;
        }
        Setup& Display(int width, int height)
        {
            displayWidth = width;
            displayHeight = height;
            return *this;
        }
        // The stepped engine, booted on the show when one is given.
        Setup& WithEngine(const boost::filesystem::path& showFile = boost::filesystem::path())
        {
            engine = true;
            show = showFile;
            return *this;
        }
        Setup& Prepare(const std::function<void(CMirrorBenchFolders&)>& function)
        {
            prepare = function;
            return *this;
        }
    };

    CUiHarness() : CUiHarness(Setup()) {}
    explicit CUiHarness(const Setup& setup) : m_setup(setup)
    {
        if (setup.engine)
        {
            m_bench.reset(new CMirrorBench(setup.show, setup.prepare));
        }
        m_applicationDirectory = ApplicationDirectory();
        LoadResources();
        if (!g_clock)
        {
            // A frozen clock: widgets that show the time show 12:00:00 on
            // 1 June 2026 whenever the test runs.
            m_clock.reset(new CClock());
            m_clock->SetDate(CDate(2026, 6, 1));
            CTimeValue noon;
            noon.SetHours(12);
            m_clock->SetTime(noon);
            g_clock = m_clock.get();
        }
        Screen_ResetInputState();
        Screen_SetMillisecondSource([this]() { return m_milliseconds; });
        Screen_SetAppStateSource([this]() { return m_appState; });
        if (setup.displayWidth >= 0)
        {
            const int displayWidth = setup.displayWidth;
            const int displayHeight = setup.displayHeight;
            Screen_SetDisplaySizeSource(
                [displayWidth, displayHeight](int& width, int& height)
                {
                    width = displayWidth;
                    height = displayHeight;
                });
        }
        Screen_SetHost(this);
        m_ready = Screen_Init(setup.screenSize, setup.sounds);
        Screen_ClearDirtyRects();
        // Nothing an earlier test left in SDL's queue reaches this one.
        SDL_Event stale;
        while (SDL_PollEvent(&stale))
        {
        }
        if (g_audioManager)
        {
            // The audio spy: every sound a widget plays, by name, in order.
            g_audioManager->SetPlayer(
                [this](Mix_Chunk* chunk)
                {
                    for (size_t i = 0; i < g_audioManager->GetSoundCount(); ++i)
                    {
                        if (g_audioManager->GetSound(i)->GetChunk() == chunk)
                        {
                            sounds.push_back(g_audioManager->GetSound(i)->GetName());
                            return;
                        }
                    }
                });
        }
        SetRoot(new CBareRoot());
    }
    ~CUiHarness() override
    {
        Screen_SetRootArea(nullptr);
        m_root.reset();
        Screen_Quit();
        Screen_SetHost(nullptr);
        Screen_SetMillisecondSource(nullptr);
        Screen_SetAppStateSource(nullptr);
        Screen_SetDisplaySizeSource(nullptr);
        Screen_ResetInputState();
        if (m_clock)
        {
            g_clock = nullptr;
        }
        ApplicationDirectory() = m_applicationDirectory;
    }
    CUiHarness(const CUiHarness&) = delete;
    CUiHarness& operator=(const CUiHarness&) = delete;

    // Whether the screen started (the test should ASSERT it).
    bool IsReady() const { return m_ready; }

    // ---- The tree ----

    CArea& Root() { return *m_root; }
    // Replaces the root (owned from now on), fitted to the screen.
    void SetRoot(CArea* root)
    {
        Screen_SetRootArea(nullptr);
        m_root.reset(root);
        if (m_root)
        {
            m_root->ApplyRect(Screen_GetRect());
        }
        Screen_SetRootArea(m_root.get());
    }
    // A widget added to the root: its constructor takes the parent first.
    template <class T, class... Arguments> T* Add(Arguments&&... arguments)
    {
        T* child = new T(m_root.get(), std::forward<Arguments>(arguments)...);
        m_root->AddChild(child);
        return child;
    }

    // ---- Input, through the screen's own event handler ----

    // SDL buttons: SDL_BUTTON_LEFT, _MIDDLE, _RIGHT, _WHEELUP, _WHEELDOWN.
    int MouseDown(int x, int y, int button = SDL_BUTTON_LEFT)
    {
        return Button(SDL_MOUSEBUTTONDOWN, x, y, button);
    }
    int MouseUp(int x, int y, int button = SDL_BUTTON_LEFT)
    {
        return Button(SDL_MOUSEBUTTONUP, x, y, button);
    }
    void Click(int x, int y, int button = SDL_BUTTON_LEFT)
    {
        MouseDown(x, y, button);
        MouseUp(x, y, button);
    }
    // Two presses within the double-click time: the second arrives as a
    // double click. The harness's milliseconds move on by 700 afterwards,
    // so the next press is a single one.
    void DoubleClick(int x, int y)
    {
        Click(x, y);
        AdvanceMs(100);
        Click(x, y);
        AdvanceMs(700);
    }
    int Move(int x, int y)
    {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.x = static_cast<Uint16>(x);
        event.motion.y = static_cast<Uint16>(y);
        return Send(event);
    }
    // A press, moves in steps of at most 10 pixels, a release.
    void Drag(int fromX, int fromY, int toX, int toY)
    {
        MouseDown(fromX, fromY);
        const int steps = std::max(1, std::max(std::abs(toX - fromX), std::abs(toY - fromY)) / 10);
        for (int i = 1; i <= steps; ++i)
        {
            Move(fromX + (toX - fromX) * i / steps, fromY + (toY - fromY) * i / steps);
        }
        MouseUp(toX, toY);
    }
    // +1 up, -1 down.
    int Wheel(int x, int y, int step)
    {
        return MouseDown(x, y, step > 0 ? SDL_BUTTON_WHEELUP : SDL_BUTTON_WHEELDOWN);
    }
    int KeyDown(SDLKey key, int modifiers = KMOD_NONE) { return KeyEvent(SDL_KEYDOWN, key, modifiers); }
    int KeyUp(SDLKey key, int modifiers = KMOD_NONE) { return KeyEvent(SDL_KEYUP, key, modifiers); }
    void Key(SDLKey key, int modifiers = KMOD_NONE)
    {
        KeyDown(key, modifiers);
        KeyUp(key, modifiers);
    }
    int JoyAxis(int axis, int value)
    {
        SDL_Event event{};
        event.type = SDL_JOYAXISMOTION;
        event.jaxis.axis = static_cast<Uint8>(axis);
        event.jaxis.value = static_cast<Sint16>(value);
        return Send(event);
    }
    // One event through the handler, then whatever it pushed (shortcuts,
    // commands). Returns the exit code the loop would return on (2 after a
    // quit).
    int Send(const SDL_Event& event)
    {
        const int code = Screen_HandleEvent(event);
        return code != 0 ? code : Drain();
    }
    // Every event waiting in SDL's queue through the handler, in order.
    int Drain()
    {
        SDL_Event event;
        for (int i = 0; i < 1000 && SDL_PollEvent(&event); ++i)
        {
            const int code = Screen_HandleEvent(event);
            if (code != 0)
            {
                return code;
            }
        }
        return 0;
    }
    int Command(int code)
    {
        SDL_Event event{};
        event.type = SDL_USEREVENT;
        event.user.code = code;
        return Send(event);
    }

    // ---- Time ----

    // Interface ticks of 0.05 s, as the event loop runs them at its
    // deadlines: the host ticks (and steps the engine), the tree ticks and
    // the screen updates; then whatever the tick pushed is handled.
    void Ticks(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            m_milliseconds += 50;
            TickNow();
        }
    }
    // One tick without time passing.
    void TickNow()
    {
        Screen_Tick();
        Drain();
    }
    void Seconds(float seconds) { Ticks(static_cast<int>(seconds / kTickSeconds + 0.5f)); }
    // The milliseconds the double-click test reads.
    void AdvanceMs(uint32_t milliseconds) { m_milliseconds += milliseconds; }
    // Iconifies the window (0) or shows it (SDL_APPACTIVE) for the update;
    // send an SDL_ACTIVEEVENT too when the tree should hear of it.
    void SetAppState(uint8_t state) { m_appState = state; }

    // ---- The engine ----

    bool HasEngine() const { return m_bench != nullptr; }
    CMirrorBench& Bench() { return *m_bench; }
    CProxyTavrik* Proxy() { return m_bench ? &m_bench->root : nullptr; }
    // The mirror's full refresh, settled; then one update of the screen.
    ::testing::AssertionResult Start()
    {
        ::testing::AssertionResult started = m_bench ? m_bench->Start() : ::testing::AssertionSuccess();
        Screen_Update();
        return started;
    }
    ::testing::AssertionResult Settle(int maxTicks = 200)
    {
        if (!m_bench)
        {
            return ::testing::AssertionSuccess();
        }
        for (int i = 0; i < maxTicks; ++i)
        {
            Ticks(1);
            if (m_bench->IsSettled())
            {
                return ::testing::AssertionSuccess();
            }
        }
        return ::testing::AssertionFailure() << "the mirror did not settle within " << maxTicks << " ticks";
    }

    // ---- What the screen shows ----

    // The whole screen after the root and everything in it painted again.
    CKelmarImage Capture()
    {
        if (m_root)
        {
            m_root->Invalidate();
        }
        Screen_Update();
        CKelmarImage image;
        Surface_ToImage(Screen_GetSurface(), image);
        return image;
    }
    // The screen as it is, without painting.
    CKelmarImage Snapshot()
    {
        CKelmarImage image;
        Surface_ToImage(Screen_GetSurface(), image);
        return image;
    }
    CRgba PixelAt(int x, int y) { return Surface_ReadRgba(Screen_GetSurface(), CPoint(x, y)); }
    // Rectangles recorded so far: take a mark, act, then ask what was
    // recorded since.
    uint64_t DirtyMark() const { return Screen_GetDirtyTotal(); }
    uint64_t DirtySince(uint64_t mark) const { return Screen_GetDirtyTotal() - mark; }

    // The sounds played, by name.
    std::vector<std::string> sounds;

    // ---- CScreenHost ----

    void Tick(float) override
    {
        ++hostTicks;
        if (m_bench)
        {
            m_bench->Frame();
        }
    }
    ApplicationKind GetApplicationKind() const override { return m_setup.kind; }
    uint32_t GetScreenSize() const override { return m_setup.screenSize; }
    void OnScreenKeyDown(int key) override { applicationKeysDown.push_back(key); }
    void OnScreenKeyUp(int key) override { applicationKeysUp.push_back(key); }
    // What a later screen-size command (user event 7) applies.
    void SetScreenSize(uint32_t index) { m_setup.screenSize = index; }

    int hostTicks = 0;
    // The untranslated keys no area consumed, as the application got them.
    std::vector<int> applicationKeysDown;
    std::vector<int> applicationKeysUp;

    // The build's generated resources, loaded into the global managers once
    // per process (again when another test pointed them elsewhere).
    static void LoadResources()
    {
        const boost::filesystem::path folder = boost::filesystem::path(TAVRIK_EXE).parent_path();
        ApplicationDirectory() = folder;
        if (GetGlyphManager().GetFolder() != folder / "glyphs")
        {
            GetGlyphManager().Load();
        }
        CKelmarImage icon;
        if (!GetSkinManager().GetImage(icon, "application_icon", 32))
        {
            GetSkinManager().Load();
            GetSkinManager().SetSkin("tavrik");
        }
        // Listing the folder is cheap; fonts opened stay open.
        GetFontCache().ScanFolders();
    }

private:
    int Button(Uint8 type, int x, int y, int button)
    {
        SDL_Event event{};
        event.type = type;
        event.button.button = static_cast<Uint8>(button);
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = static_cast<Uint16>(x);
        event.button.y = static_cast<Uint16>(y);
        return Send(event);
    }
    int KeyEvent(Uint8 type, SDLKey key, int modifiers)
    {
        SDL_Event event{};
        event.type = type;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = key;
        event.key.keysym.mod = static_cast<SDLMod>(modifiers);
        return Send(event);
    }

    Setup m_setup;
    std::unique_ptr<CMirrorBench> m_bench;
    std::unique_ptr<CClock> m_clock;
    std::unique_ptr<CArea> m_root;
    boost::filesystem::path m_applicationDirectory;
    uint32_t m_milliseconds = 100000;
    uint8_t m_appState = SDL_APPACTIVE | SDL_APPINPUTFOCUS | SDL_APPMOUSEFOCUS;
    bool m_ready = false;
};
