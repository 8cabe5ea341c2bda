/*
 * Checks CApp's stem extraction and CApplication's life cycle. Each application test points HOME
 * at a temporary folder, so settings and logs land there. It then builds the application from a
 * one-entry argv, drives it with Tick, and inspects the global logger and clock, the proxy's
 * dispatch and the memory-release hook. The application sets up process-wide globals such as
 * g_logger and g_clock, so each test holds a single application at a time.
 */
#include "app/App.h"

#include <gtest/gtest.h>

TEST(App, ExecutableStem)
{
    // Both separators are stripped and only the last extension is dropped, so "Tavrik.beta.exe"
    // keeps ".beta" and an extensionless name comes back whole.
    struct Case
    {
        const char* path;
        const char* stem;
    } cases[] = {{"C:\\Programs\\Tavrik.exe", "Tavrik"},
                 {"/usr/local/bin/tavrik", "tavrik"},
                 {"./build/tavrik", "tavrik"},
                 {"Tavrik.beta.exe", "Tavrik.beta"},
                 {"tavrik.exe", "tavrik"}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.stem, CApp::ExecutableStem(c.path)) << c.path;
    }
}

#include "app/Application.h"
#include "app/Logger.h"
#include "support/TempFolder.h"

namespace
{
// Reads g_logger, so it is called after OnShutdown but before the application goes out of scope
// and takes the logger with it.
bool LogContains(const std::string& text)
{
    for (const CLogEntry& entry : g_logger->GetEntries())
    {
        if (entry.text == text)
        {
            return true;
        }
    }
    return false;
}
} // namespace

TEST(Application, RefreshRateStartsWithTheFirstRealFrame)
{
    CTempFolder home;
    CScopedEnv homeEnv("HOME", home.String().c_str());
    // With XDG_DOCUMENTS_DIR unset, the data folder is derived from HOME alone, as the shutdown
    // test relies on.
    CScopedEnv documentsEnv("XDG_DOCUMENTS_DIR", nullptr);
    char name[] = "tavrik";
    char* argv[] = {name, nullptr};
    CApplication application(1, argv);
    EXPECT_EQ(kApplicationTavrik, application.GetApplicationKind());
    EXPECT_EQ(5u, application.GetScreenSize());
    EXPECT_TRUE(application.GetEnableSounds());

    int64_t now = 86000000; // late in the day: must not show up as a sample
    application.SetFrameClock([&]() { return now; });
    // Five frames 50 ms apart give four 50 ms intervals, and 1000 / 50 = 20 Hz, which is the
    // average the log must report.
    for (int frame = 0; frame < 5; ++frame)
    {
        application.Tick(0.05f);
        now += 50;
    }
    application.OnShutdown();
    EXPECT_TRUE(LogContains("Average UI refresh rate was 20Hz"));
    EXPECT_TRUE(LogContains("Tavrik 1.3.96 on Linux"));
}

TEST(Application, NoFramesReportsZero)
{
    CTempFolder home;
    CScopedEnv homeEnv("HOME", home.String().c_str());
    char name[] = "/opt/Tavrik.beta.exe";
    char* argv[] = {name, nullptr};
    CApplication application(1, argv);
    // The stem "Tavrik.beta" is not a known program name, so the kind is unknown; with no Tick at
    // all the shutdown report still appears, as 0Hz.
    EXPECT_EQ(kApplicationUnknown, application.GetApplicationKind());
    application.OnShutdown();
    EXPECT_TRUE(LogContains("Average UI refresh rate was 0Hz"));
}

#include "engine/core/Clock.h"

TEST(Application, OwnsTheClockForItsLifetime)
{
    CTempFolder home;
    CScopedEnv homeEnv("HOME", home.String().c_str());
    CScopedEnv documentsEnv("XDG_DOCUMENTS_DIR", nullptr);
    {
        char name[] = "tavrik";
        char* argv[] = {name, nullptr};
        CApplication application(1, argv);
        // The clock exists only while the application does: it is set by construction, advanced by
        // Tick, and null again after the destructor.
        ASSERT_NE(nullptr, g_clock);
        application.Tick(0.05f);
        EXPECT_NE(CDate(), g_clock->GetDate());
    }
    EXPECT_EQ(nullptr, g_clock);
}

#include "proxy/ProxyTavrik.h"
#include "proxy/system/PrxBootManager.h"
#include "support/UiHarness.h"

TEST(Application, TheEnginesBeepsPlayAsTheInterfacesSounds)
{
    CTempFolder home;
    CScopedEnv homeEnv("HOME", home.String().c_str());
    CScopedEnv documentsEnv("XDG_DOCUMENTS_DIR", nullptr);
    char name[] = "tavrik";
    char* argv[] = {name, nullptr};
    CApplication application(1, argv);
    CUiHarness ui;
    ASSERT_TRUE(ui.IsReady());
    // Each beep goes in its own batch, and the harness must record the sounds in exactly the
    // dispatch order.
    const TCmdCommand beeps[] = {TCmdCommand::ccBeepPositive, TCmdCommand::ccBeepNegative,
                                 TCmdCommand::ccBeepSuccess, TCmdCommand::ccBeepFailure};
    for (TCmdCommand beep : beeps)
    {
        CMacroList batch;
        batch.Add(CMacro(TCmdClass::Engine, beep));
        application.GetProxy()->Dispatch(batch);
    }
    EXPECT_EQ(std::vector<std::string>({"positive", "negative", "success", "failure"}), ui.sounds);
}

TEST(Application, ReleasesFreeMemoryOnceASecondAfterTheBoot)
{
    CTempFolder home;
    CScopedEnv homeEnv("HOME", home.String().c_str());
    CScopedEnv documentsEnv("XDG_DOCUMENTS_DIR", nullptr);
    char name[] = "tavrik";
    char* argv[] = {name, nullptr};
    CApplication application(1, argv);
    int releases = 0;
    application.SetMemoryRelease([&]() { ++releases; });
    // The engine runs its own boot on its thread and may finish it during
    // any of these ticks; the second is counted from the first tick that
    // sees the boot finished, whoever finished it.
    const auto booted = [&]() { return application.GetProxy()->GetBootManager()->GetValue(); };
    // -1 means the boot has not yet been seen finished by any tick.
    int startTick = -1;
    int tick = 0;
    for (; tick < 40; ++tick)
    {
        application.Tick(0.05f);
        if (startTick < 0 && booted())
        {
            startTick = tick;
        }
        if (startTick < 0)
        {
            EXPECT_EQ(0, releases) << "before the boot finished, tick " << tick;
        }
    }
    // A BootManager GetValue answer of true makes the boot finished even if the engine thread has
    // not reported it within the first 40 ticks.
    CMacroList finished;
    CMacro macro(TCmdClass::BootManager, TCmdCommand::GetValue);
    macro.SetValue(CValue(true));
    finished.Add(macro);
    application.GetProxy()->Dispatch(finished);
    // ++tick runs before the condition is tested, so when the loop stops on the release, tick - 1
    // is the tick that released.
    for (; tick < 200 && releases == 0; ++tick)
    {
        application.Tick(0.05f);
        if (startTick < 0 && booted())
        {
            startTick = tick;
        }
        if (releases == 0)
        {
            EXPECT_LT(tick - startTick, 20) << "a second passed without a release";
        }
    }
    ASSERT_EQ(1, releases);
    // At 0.05 s a tick, 20 ticks make the one second; with the boot seen at tick 3, the release
    // lands on tick 23.
    EXPECT_EQ(20, tick - 1 - startTick) << "released on the tick a second after the boot was seen";
    // 100 further ticks, five more seconds, must not release a second time.
    for (int more = 0; more < 100; ++more)
    {
        application.Tick(0.05f);
    }
    EXPECT_EQ(1, releases);
}

// The real release runs and the program goes on.
TEST(Application, TheDefaultMemoryReleaseRuns)
{
    CTempFolder home;
    CScopedEnv homeEnv("HOME", home.String().c_str());
    CScopedEnv documentsEnv("XDG_DOCUMENTS_DIR", nullptr);
    char name[] = "tavrik";
    char* argv[] = {name, nullptr};
    CApplication application(1, argv);
    CMacroList finished;
    CMacro macro(TCmdClass::BootManager, TCmdCommand::GetValue);
    macro.SetValue(CValue(true));
    finished.Add(macro);
    application.GetProxy()->Dispatch(finished);
    // The boot is marked finished before the first tick, so 30 ticks (1.5 s) pass the one-second
    // mark and the default release runs.
    for (int tick = 0; tick < 30; ++tick)
    {
        application.Tick(0.05f);
    }
    // Allocating and filling 1 MiB after the release shows the heap still serves requests.
    std::vector<char> stillWorks(1 << 20, 'x');
    EXPECT_EQ('x', stillWorks.back());
}
