/*
 * Drives CJoyManager through the callbacks that FakePort builds, so no real joystick is opened.
 * Each test sets how many devices there are and whether an open succeeds, then ticks the manager
 * with frame durations. It checks the port's call counts, the observer codes collected by
 * CRecorder and the log lines captured by ScopedLog.
 */
#include "app/JoyManager.h"

#include "app/Logger.h"
#include "engine/core/Observer.h"

#include <gtest/gtest.h>

#include <SDL.h>

namespace
{
// A pretend joystick port: how many devices there are, whether joystick 0
// opens, and a count of every call.
struct FakePort
{
    int devices = 0;
    bool opens = true;
    bool open = false;
    int counts = 0;
    int opensTried = 0;
    int closes = 0;
    // An arbitrary non-null value that the fake only returns from open and receives back in close.
    SDL_Joystick* handle = reinterpret_cast<SDL_Joystick*>(0x1234);

    CJoyManager::Devices Devices()
    {
        CJoyManager::Devices devices;
        // Every callback captures this, so the port must outlive the manager built from its
        // Devices.
        devices.count = [this]()
        {
            ++counts;
            return this->devices;
        };
        devices.open = [this](int) -> SDL_Joystick*
        {
            ++opensTried;
            // open reflects the last open attempt, and isOpen reports it back.
            open = opens;
            return opens ? handle : nullptr;
        };
        devices.isOpen = [this](int) { return open; };
        devices.name = [](int) { return std::string("Pad One"); };
        devices.close = [this](SDL_Joystick*)
        {
            ++closes;
            open = false;
        };
        return devices;
    }
};

class CRecorder : public CObserver
{
public:
    void Update(CSubject*, int code) override { codes.push_back(code); }
    std::vector<int> codes;
};

struct ScopedLog
{
    // Installs the logger as the global sink for the test and removes it on destruction, so
    // ScopedLog is declared before the manager it watches.
    ScopedLog() : logger(2, CLoggerSetup()) { SetLogSink(&logger); }
    ~ScopedLog() { SetLogSink(nullptr); }
    int Count(const std::string& source, const std::string& text) const
    {
        int count = 0;
        for (const CLogEntry& entry : logger.GetEntries())
        {
            count += entry.source == source && entry.text == text ? 1 : 0;
        }
        return count;
    }
    CLogger logger;
};
} // namespace

TEST(JoyManager, LooksForAJoystickEachTimeTheFrameTimesPassThreeSeconds)
{
    struct Case
    {
        float seconds;
        std::vector<int> checkTicks;
    } cases[] = {{1.0f, {5, 9, 13}}, {1.5f, {4, 7, 10}}, {0.05f, {62, 123}}};
    for (const Case& c : cases)
    {
        FakePort port;
        CJoyManager manager(port.Devices());
        std::vector<int> checks;
        const int last = c.checkTicks.back();
        for (int tick = 1; tick <= last; ++tick)
        {
            const int before = port.counts;
            manager.Tick(c.seconds);
            if (port.counts != before)
            {
                checks.push_back(tick);
            }
        }
        EXPECT_EQ(c.checkTicks, checks) << c.seconds;
    }
}

TEST(JoyManager, NoJoystickIsQuietAndFine)
{
    ScopedLog log;
    FakePort port;
    CRecorder recorder;
    {
        CJoyManager manager(port.Devices());
        recorder.Observe(&manager);
        for (int tick = 0; tick < 20; ++tick)
        {
            manager.Tick(1.0f);
        }
        EXPECT_FALSE(manager.HasJoystick());
        // With no devices there is neither a notification nor an open attempt.
        EXPECT_TRUE(recorder.codes.empty());
    }
    EXPECT_EQ(0, port.opensTried);
    EXPECT_EQ(0, port.closes);
    EXPECT_EQ(4u, log.logger.GetEntries().size()); // the logger's own opening lines only
}

TEST(JoyManager, OpensTheFirstJoystickOnceAndClosesItAtTheEnd)
{
    ScopedLog log;
    FakePort port;
    port.devices = 2;
    CRecorder recorder;
    {
        CJoyManager manager(port.Devices());
        recorder.Observe(&manager);
        for (int tick = 0; tick < 20; ++tick)
        {
            manager.Tick(1.0f);
        }
        EXPECT_TRUE(manager.HasJoystick());
        // Opening produces exactly one notification, however many later looks follow.
        EXPECT_EQ(std::vector<int>({6}), recorder.codes);
        // An open joystick is not opened again at the later looks.
        EXPECT_EQ(1, port.opensTried);
        EXPECT_EQ(1, log.Count("JoyManager", "Opened Joystick \"Pad One\""));
    }
    EXPECT_EQ(1, port.closes);
}

TEST(JoyManager, AJoystickThatWillNotOpenIsRetriedAndReportedOnce)
{
    ScopedLog log;
    FakePort port;
    port.devices = 1;
    port.opens = false;
    CRecorder recorder;
    CJoyManager manager(port.Devices());
    recorder.Observe(&manager);
    for (int tick = 0; tick < 13; ++tick)
    {
        manager.Tick(1.0f);
    }
    // A device that is present counts even while it will not open.
    EXPECT_TRUE(manager.HasJoystick());
    // Thirteen ticks at 1 s give looks at 5, 9 and 13, which makes three failed opens.
    EXPECT_EQ(3, port.opensTried);
    // Failures are logged under the source "CJoyManager" and successes under "JoyManager".
    EXPECT_EQ(1, log.Count("CJoyManager", "Couldn't open Joystick"));
    port.opens = true;
    // Tick 17 is the next look, so four more ticks reach it and the open succeeds.
    for (int tick = 0; tick < 4; ++tick)
    {
        manager.Tick(1.0f);
    }
    EXPECT_EQ(1, log.Count("JoyManager", "Opened Joystick \"Pad One\""));
    EXPECT_EQ(std::vector<int>({6}), recorder.codes);
}

TEST(JoyManager, DestructionClosesNothingThatIsNotOpen)
{
    FakePort port;
    port.devices = 1;
    {
        CJoyManager manager(port.Devices());
        for (int tick = 0; tick < 5; ++tick)
        {
            manager.Tick(1.0f);
        }
        // isOpen now reports false, so the destructor is expected to skip close.
        port.open = false; // the device went away behind our back
    }
    EXPECT_EQ(0, port.closes);
}
