/*
 * Runs a device and its output thread over a simulated interface, releasing the thread one idle
 * period at a time through a wake control the test holds. On opening, the thread writes two
 * version queries, reads the versions, logs the interface online and resets all 512 channels.
 * After that, each released wait leads to frames for the changed channels followed by one
 * keep-alive. Changed channels go out as single-channel frames or as run frames of up to 24
 * adjacent channels, and each frame's address is one above its channel. Firmware of 1.03 or lower
 * gets each frame in its own write, while newer firmware gets them batched into one. Further tests
 * cover the thread stopping on failed or short transfers, teardown cancelling a stalled write or
 * an idle wait, and the thread's name.
 */
#include "engine/devices/DeviceThread.h"

#include "engine/devices/Device.h"
#include "support/DeviceTestSupport.h"
#include "support/ThreadNames.h"

#include <gtest/gtest.h>

#include <utility>

namespace
{
// Written after each period's frames, and on its own when nothing changed.
const Bytes kKeepAlive = {0x48, 0x45};

// One device over a simulated interface, its thread held at each wait until
// the test lets time pass.
class DeviceOverSimulatedInterface
{
public:
    // firmware is the interface's version reply. wakeOnSignal lets a level change release the
    // thread's wait without the test elapsing time. prepare adjusts the interface before the
    // device, and so its thread, starts.
    explicit DeviceOverSimulatedInterface(Bytes firmware = {1, 3}, bool wakeOnSignal = false,
                                          const std::function<void(CSimulatedInterface&)>& prepare = nullptr)
        : usb(std::make_shared<CSimulatedInterface>()), wake(std::make_shared<CWakeControl>(wakeOnSignal))
    {
        usb->firmwareReply = std::move(firmware);
        if (prepare)
        {
            prepare(*usb);
        }
        device.reset(new CDevice("", &root, std::unique_ptr<CUsbTransport>(new CSimulatedTransport(usb)),
                                 std::unique_ptr<CThreadWake>(new CSteppedWake(wake))));
    }
    // Stops the device and its thread while `root` is still alive.
    ~DeviceOverSimulatedInterface() { device.reset(); }

    // Lets one idle period pass and returns what was written meanwhile.
    std::vector<Bytes> Step()
    {
        // Counting writes and waits first lets the test wait for the thread to park again after
        // this period. That makes the returned writes complete.
        const size_t first = usb->GetWriteCount();
        const int waits = wake->GetWaits();
        wake->Elapse();
        EXPECT_TRUE(wake->WaitForWaits(waits + 1));
        return usb->GetWritesFrom(first);
    }

    CRecordingRoot root;
    std::shared_ptr<CSimulatedInterface> usb;
    std::shared_ptr<CWakeControl> wake;
    std::unique_ptr<CDevice> device;
};

Bytes RunFrame(uint32_t firstChannel, int count, uint8_t level)
{
    // Addresses are one above the channel, sent high byte first, so channel 100 goes out as 0x00,
    // 0x65.
    const uint32_t address = firstChannel + 1;
    // A run frame is 0x59, the address, the channel count and one level per channel, ended by
    // 0x45. No escaping is applied here, so callers must use values that need none.
    Bytes frame = {0x59, static_cast<uint8_t>(address >> 8), static_cast<uint8_t>(address & 0xFF),
                   static_cast<uint8_t>(count)};
    frame.insert(frame.end(), static_cast<size_t>(count), level);
    frame.push_back(0x45);
    return frame;
}

// The frames of a full reset: 21 runs of 24 and one of 8, all at 0.
std::vector<Bytes> FullResetFrames()
{
    std::vector<Bytes> frames;
    // 512 = 21 × 24 + 8, so the last run starts at channel 504 and holds 8 channels.
    for (uint32_t first = 0; first < 512; first += 24)
    {
        frames.push_back(RunFrame(first, first + 24 <= 512 ? 24 : 512 - static_cast<int>(first), 0));
    }
    return frames;
}
} // namespace

TEST(DeviceThread, OpensWithTheVersionQueriesAndReportsOnline)
{
    CScopedLogger log;
    DeviceOverSimulatedInterface dmx({1, 4});
    // By its first wait the thread has done its whole opening sequence.
    ASSERT_TRUE(dmx.wake->WaitForWaits(1));
    const std::vector<Bytes> writes = dmx.usb->GetWrites();
    ASSERT_GE(writes.size(), 2u);
    EXPECT_EQ((Bytes{0x67, 0x45}), writes[0]);
    EXPECT_EQ((Bytes{0x55, 0x45}), writes[1]);
    EXPECT_FLOAT_EQ(1.04f, dmx.device->GetFirmwareVersion());
    // The PCB reply is left at the simulated interface's default, while the firmware reply {1, 4}
    // reads as 1.04.
    EXPECT_FLOAT_EQ(2.1f, dmx.device->GetPcbVersion());
    EXPECT_EQ(1, log.Count("ThreadDeviceOutput", "Dravlink device online (PCB:2.1 FIRM:1.04)"));

    // The version notification waits for the engine thread.
    EXPECT_TRUE(dmx.root.Codes(TCmdClass::Device).empty());
    dmx.device->FlushNotifications();
    EXPECT_EQ((std::vector<uint32_t>{5}), dmx.root.Codes(TCmdClass::Device));
    // The notification carries index 0, and once flushed it is not raised again.
    EXPECT_EQ(0, dmx.root.notified[0].GetIndex0());
    dmx.device->FlushNotifications();
    EXPECT_EQ(1u, dmx.root.Codes(TCmdClass::Device).size());

    // Destroying the device logs it offline exactly once.
    dmx.device.reset();
    EXPECT_EQ(1, log.Count("ThreadDeviceOutput", "Dravlink device offline"));
}

TEST(DeviceThread, AnEmptyVersionReplyLeavesMinusOne)
{
    CScopedLogger log;
    // Empty firmware and PCB replies leave both versions at -1. The log shows the PCB with one
    // decimal and the firmware with two.
    DeviceOverSimulatedInterface dmx({}, false, [](CSimulatedInterface& usb) { usb.pcbReply = {}; });
    ASSERT_TRUE(dmx.wake->WaitForWaits(1));
    EXPECT_FLOAT_EQ(-1.0f, dmx.device->GetFirmwareVersion());
    EXPECT_FLOAT_EQ(-1.0f, dmx.device->GetPcbVersion());
    EXPECT_EQ(1, log.Count("ThreadDeviceOutput", "Dravlink device online (PCB:-1.0 FIRM:-1.00)"));
}

TEST(DeviceThread, OldFirmwareGetsTheFullResetOneFramePerWrite)
{
    // {1, 3} is old firmware, so each of the 22 reset frames is its own write, between the two
    // queries and the keep-alive.
    DeviceOverSimulatedInterface dmx({1, 3});
    ASSERT_TRUE(dmx.wake->WaitForWaits(1));
    const std::vector<Bytes> writes = dmx.usb->GetWrites();
    std::vector<Bytes> expected = {{0x67, 0x45}, {0x55, 0x45}};
    for (const Bytes& frame : FullResetFrames())
    {
        expected.push_back(frame);
    }
    expected.push_back(kKeepAlive);
    EXPECT_EQ(expected, writes);
    EXPECT_EQ(2u + 22u + 1u, writes.size());
}

TEST(DeviceThread, NewerFirmwareGetsTheFullResetInOneWrite)
{
    DeviceOverSimulatedInterface dmx({1, 4});
    ASSERT_TRUE(dmx.wake->WaitForWaits(1));
    Bytes batch;
    for (const Bytes& frame : FullResetFrames())
    {
        batch.insert(batch.end(), frame.begin(), frame.end());
    }
    // 21 runs of 24 channels take 29 bytes each and the run of 8 takes 13, so 609 + 13 = 622 bytes
    // go out in one write.
    EXPECT_EQ(622u, batch.size());
    const std::vector<Bytes> expected = {{0x67, 0x45}, {0x55, 0x45}, batch, kKeepAlive};
    EXPECT_EQ(expected, dmx.usb->GetWrites());
}

struct EncoderCase
{
    const char* name;
    std::vector<std::pair<uint32_t, uint32_t>> levels; // channel, level
    std::vector<Bytes> frames;
};

TEST(DeviceThread, EncodesOnlyTheChangedChannels)
{
    // Channel 67 has address 68, 0x44, which is escaped just as a level of 0x45 is. Channel 511
    // has address 512, 0x02 0x00, and channels 3 and 5 are not adjacent, so they stay single
    // frames.
    const EncoderCase cases[] = {
        {"one channel", {{0, 255}}, {{0x57, 0x00, 0x01, 0xFF, 0x45}}},
        {"escaped address and level", {{67, 0x45}}, {{0x57, 0x00, 0x44, 0x44, 0x44, 0x45, 0x45}}},
        {"escaped 0x44 level", {{1, 0x44}}, {{0x57, 0x00, 0x02, 0x44, 0x44, 0x45}}},
        {"run of three", {{9, 10}, {10, 20}, {11, 30}}, {{0x59, 0x00, 0x0A, 0x03, 0x0A, 0x14, 0x1E, 0x45}}},
        {"last channel", {{511, 7}}, {{0x57, 0x02, 0x00, 0x07, 0x45}}},
        {"last two channels", {{510, 1}, {511, 2}}, {{0x59, 0x01, 0xFF, 0x02, 0x01, 0x02, 0x45}}},
        {"two apart stay single",
         {{3, 1}, {5, 2}},
         {{0x57, 0x00, 0x04, 0x01, 0x45}, {0x57, 0x00, 0x06, 0x02, 0x45}}},
        {"unchanged level", {{5, 0}}, {}},
        {"beyond the universe", {{512, 9}, {1000, 9}}, {}},
    };
    for (const EncoderCase& test : cases)
    {
        SCOPED_TRACE(test.name);
        // Each case uses a fresh device, so one case's levels and flags cannot leak into the next.
        // {1, 3} keeps each frame in its own write.
        DeviceOverSimulatedInterface dmx({1, 3});
        ASSERT_TRUE(dmx.wake->WaitForWaits(1));
        for (const auto& level : test.levels)
        {
            dmx.device->SetLevel(level.first, level.second);
        }
        std::vector<Bytes> expected = test.frames;
        expected.push_back(kKeepAlive);
        // Levels set while the thread is parked all go out in the one period that follows.
        EXPECT_EQ(expected, dmx.Step());
    }
}

TEST(DeviceThread, LongRunsSplitAtTwentyFour)
{
    const struct
    {
        int count;
        std::vector<Bytes> frames;
    } cases[] = {
        {24, {RunFrame(100, 24, 1)}},
        {25, {RunFrame(100, 24, 1), {0x57, 0x00, 125, 0x01, 0x45}}},
        {26, {RunFrame(100, 24, 1), RunFrame(124, 2, 1)}},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.count);
        DeviceOverSimulatedInterface dmx({1, 3});
        ASSERT_TRUE(dmx.wake->WaitForWaits(1));
        // From channel 100, 24 channels fit one run. A 25th goes out as a single frame at address
        // 125, and a 26th makes a second run of 2 starting at channel 124.
        for (int i = 0; i < test.count; ++i)
        {
            dmx.device->SetLevel(100 + static_cast<uint32_t>(i), 1);
        }
        std::vector<Bytes> expected = test.frames;
        expected.push_back(kKeepAlive);
        EXPECT_EQ(expected, dmx.Step());
    }
}

TEST(DeviceThread, FirmwareAboveOneZeroThreeBatchesFrames)
{
    const struct
    {
        Bytes firmware;
        size_t writes;
    } cases[] = {{{1, 3}, 3}, {{0, 99}, 3}, {{1, 4}, 2}, {{2, 0}, 2}};
    for (const auto& test : cases)
    {
        // Labels each case by its minor firmware byte.
        SCOPED_TRACE(static_cast<int>(test.firmware[1]));
        DeviceOverSimulatedInterface dmx(test.firmware);
        ASSERT_TRUE(dmx.wake->WaitForWaits(1));
        dmx.device->SetLevel(3, 1);
        dmx.device->SetLevel(5, 2);
        // Two single frames and a keep-alive make three writes on firmware of 1.03 or lower. When
        // the frames are batched they make two writes.
        const std::vector<Bytes> writes = dmx.Step();
        ASSERT_EQ(test.writes, writes.size());
        const Bytes both = {0x57, 0x00, 0x04, 0x01, 0x45, 0x57, 0x00, 0x06, 0x02, 0x45};
        if (test.writes == 2)
        {
            EXPECT_EQ(both, writes[0]);
        }
        EXPECT_EQ(kKeepAlive, writes.back());
    }
}

TEST(DeviceThread, IdleInterfaceGetsOneKeepAlivePerSecond)
{
    DeviceOverSimulatedInterface dmx({1, 4});
    ASSERT_TRUE(dmx.wake->WaitForWaits(1));
    for (int second = 0; second < 3; ++second)
    {
        // Nothing changes between steps, so each period writes only the keep-alive.
        EXPECT_EQ((std::vector<Bytes>{kKeepAlive}), dmx.Step());
    }
    // Every wait the thread made asked for a 1000 ms timeout.
    for (uint32_t timeout : dmx.wake->GetTimeouts())
    {
        EXPECT_EQ(1000u, timeout);
    }
}

TEST(DeviceThread, ALevelChangeWakesTheThread)
{
    // With wakeOnSignal on, the level change itself releases the thread, with no Elapse.
    DeviceOverSimulatedInterface dmx({1, 4}, true);
    ASSERT_TRUE(dmx.wake->WaitForWaits(1));
    const size_t first = dmx.usb->GetWriteCount();
    const int signals = dmx.wake->GetSignals();
    dmx.device->SetLevel(0, 255);
    EXPECT_EQ(signals + 1, dmx.wake->GetSignals());
    // A second wait means the thread has already written the new level and its keep-alive.
    ASSERT_TRUE(dmx.wake->WaitForWaits(2));
    const std::vector<Bytes> expected = {{0x57, 0x00, 0x01, 0xFF, 0x45}, kKeepAlive};
    EXPECT_EQ(expected, dmx.usb->GetWritesFrom(first));
    // The same level again wakes nobody.
    dmx.device->SetLevel(0, 255);
    EXPECT_EQ(signals + 1, dmx.wake->GetSignals());
}

TEST(DeviceThread, AFailedTransferStopsTheThread)
{
    // Writes: 0 "g", 1 "U", 2 the reset frames, 3 the first keep-alive.
    const struct
    {
        const char* name;
        std::function<void(CSimulatedInterface&)> prepare;
        bool online;
    } cases[] = {
        {"pipes cannot be reset", [](CSimulatedInterface& usb) { usb.resetFails = true; }, false},
        {"version query fails", [](CSimulatedInterface& usb) { usb.failWrite = 0; }, false},
        {"version reply fails", [](CSimulatedInterface& usb) { usb.readsFail = true; }, false},
        {"short version query", [](CSimulatedInterface& usb) { usb.shortWrite = 1; }, false},
        {"frame write fails", [](CSimulatedInterface& usb) { usb.failWrite = 2; }, true},
        {"short frame write", [](CSimulatedInterface& usb) { usb.shortWrite = 2; }, true},
        {"keep-alive fails", [](CSimulatedInterface& usb) { usb.failWrite = 3; }, true},
        {"short keep-alive", [](CSimulatedInterface& usb) { usb.shortWrite = 3; }, true},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.name);
        CScopedLogger log;
        DeviceOverSimulatedInterface dmx({1, 4}, false, test.prepare);
        // Each failure makes the thread close the interface and stop before its first wait.
        ASSERT_TRUE(dmx.usb->WaitUntilClosed());
        EXPECT_FALSE(dmx.device->IsRunning());
        EXPECT_EQ(0, dmx.wake->GetWaits());
        // Failures from the frame writes on come after the online line, so that single line is the
        // only log under the thread's source. Earlier failures leave no line at all.
        EXPECT_EQ(test.online ? 1 : 0, log.CountSource("ThreadDeviceOutput"));
        dmx.device.reset();
        // Only an interface that came online is reported gone.
        EXPECT_EQ(test.online ? 1 : 0, log.Count("ThreadDeviceOutput", "Dravlink device offline"));
    }
}

TEST(DeviceThread, TeardownCancelsATransferInFlight)
{
    // The keep-alive stalls as a transfer to a hung interface would.
    DeviceOverSimulatedInterface dmx({1, 4}, false, [](CSimulatedInterface& usb) { usb.blockWrite = 3; });
    // The keep-alive, write 3, blocks inside its transfer.
    ASSERT_TRUE(dmx.usb->WaitUntilBlocked());
    // Teardown does not wait out the blocked write. The transfer is cancelled, StalledOut stays
    // false and the interface ends up closed.
    dmx.device.reset();
    EXPECT_FALSE(dmx.usb->StalledOut());
    EXPECT_TRUE(dmx.usb->IsClosed());
}

TEST(DeviceThread, TeardownReleasesAnIdleThread)
{
    DeviceOverSimulatedInterface dmx({1, 4});
    ASSERT_TRUE(dmx.wake->WaitForWaits(1));
    // Destroying the device cancels the thread's pending wait and closes the interface.
    dmx.device.reset();
    EXPECT_TRUE(dmx.wake->IsCancelled());
    EXPECT_TRUE(dmx.usb->IsClosed());
}

TEST(DeviceThread, TheOutputThreadCarriesItsNameWhileItRuns)
{
    DeviceOverSimulatedInterface dmx({1, 4});
    ASSERT_TRUE(dmx.wake->WaitForWaits(1));
    // Exactly one thread carries the name while the device runs. After teardown the helper waits,
    // with a limit of 10000, for the name to disappear.
    EXPECT_EQ(1, CountThreadsNamed("usb-device"));
    dmx.device.reset();
    EXPECT_TRUE(WaitForThreadNameGone("usb-device", 10000));
}
