/*
 * Tests the device's channel store, change flags, notification queue and version answers on a
 * device whose interface never opens. Channels 0 to 511 each hold a level and a changed flag, and
 * channel 512 or above reads as 0, unflagged, and ignores writes. SetLevel flags only a real
 * change, and TakeLevel hands over a flagged level while clearing its flag. Notifications are
 * queued without duplicates and raised only when flushed, and destroying the device raises code 6.
 */
#include "engine/devices/Device.h"

#include "support/DeviceTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// A device whose interface never opens: its thread ends at once, so the
// levels, flags and notifications can be examined without it.
struct IdleDevice
{
    IdleDevice() : usb(std::make_shared<CSimulatedInterface>())
    {
        // A failing pipe reset makes the thread close the interface before it writes anything.
        usb->resetFails = true;
        device.reset(new CDevice(
            "", &root, std::unique_ptr<CUsbTransport>(new CSimulatedTransport(usb)),
            std::unique_ptr<CThreadWake>(new CSteppedWake(std::make_shared<CWakeControl>(false)))));
        // Blocks until the thread has closed the interface, so no thread reads the levels or flags
        // while the tests change them.
        EXPECT_TRUE(usb->WaitUntilClosed());
    }
    CRecordingRoot root;
    std::shared_ptr<CSimulatedInterface> usb;
    std::unique_ptr<CDevice> device;
};
} // namespace

TEST(Device, StartsWithEveryChannelFlaggedAtZero)
{
    IdleDevice idle;
    // Every channel starts flagged at level 0, which matches the full reset the thread sends on
    // opening.
    for (uint32_t channel = 0; channel < 512; ++channel)
    {
        EXPECT_TRUE(idle.device->IsChanged(channel));
        EXPECT_EQ(0, idle.device->GetLevel(channel));
    }
    EXPECT_FALSE(idle.device->IsChanged(512));
    EXPECT_EQ(0, idle.device->GetLevel(512));
}

TEST(Device, SetLevelStoresAndFlagsOnlyRealChanges)
{
    IdleDevice idle;
    for (uint32_t channel = 0; channel < 512; ++channel)
    {
        // Clears every flag first, so only the calls below can set one.
        idle.device->SetChanged(channel, false);
    }
    // Storing the level a channel already holds, here 0, leaves its flag clear.
    idle.device->SetLevel(7, 0);
    EXPECT_FALSE(idle.device->IsChanged(7));
    idle.device->SetLevel(7, 200);
    EXPECT_TRUE(idle.device->IsChanged(7));
    EXPECT_EQ(200, idle.device->GetLevel(7));
    idle.device->SetLevel(512, 9);
    EXPECT_EQ(0, idle.device->GetLevel(512));

    uint8_t level = 0;
    // TakeLevel returns the level and clears the flag in one call. With the flag already clear it
    // returns false.
    EXPECT_TRUE(idle.device->TakeLevel(7, level));
    EXPECT_EQ(200, level);
    EXPECT_FALSE(idle.device->IsChanged(7));
    EXPECT_FALSE(idle.device->TakeLevel(7, level));

    // ResetAll puts every level back to 0 and flags every channel again.
    idle.device->ResetAll();
    EXPECT_EQ(0, idle.device->GetLevel(7));
    EXPECT_TRUE(idle.device->IsChanged(7));
}

TEST(Device, QueuedNotificationsAreRaisedOnceInOrder)
{
    IdleDevice idle;
    // The second 5 is dropped because one is already queued, and nothing is raised until the
    // flush.
    idle.device->QueueNotification(5);
    idle.device->QueueNotification(9);
    idle.device->QueueNotification(5);
    EXPECT_TRUE(idle.root.notified.empty());
    idle.device->FlushNotifications();
    EXPECT_EQ((std::vector<uint32_t>{5, 9}), idle.root.Codes(TCmdClass::Device));
    // The flush empties the queue, so a second flush raises nothing.
    idle.device->FlushNotifications();
    EXPECT_EQ(2u, idle.root.notified.size());
}

TEST(Device, AnswersItsVersionsAndReportsItsRelease)
{
    IdleDevice idle;
    // The open failed before the query, so both versions are still 0.
    const TCmdCommand commands[] = {TCmdCommand::ccGetVersion, TCmdCommand::ccGetVersionPcb};
    for (TCmdCommand command : commands)
    {
        // The index and second value in the request do not show in the answer, which carries only
        // a float.
        CMacro request(TCmdClass::Device, command);
        request.SetIndex0(0);
        request.SetSecondValue(CValue(7u));
        idle.device->HandleMacro(request);
    }
    ASSERT_EQ(2u, idle.root.posted.size());
    for (const CMacro& answer : idle.root.posted)
    {
        EXPECT_EQ(TCmdClass::Device, answer.GetClassId());
        EXPECT_EQ(vtFloat, answer.GetValue().GetType());
        EXPECT_FLOAT_EQ(0.0f, answer.GetValue().GetFloat());
        EXPECT_EQ(vtUnknown, answer.GetSecondValue().GetType());
    }
    EXPECT_EQ(TCmdCommand::ccGetVersion, idle.root.posted[0].GetCommand());
    EXPECT_EQ(TCmdCommand::ccGetVersionPcb, idle.root.posted[1].GetCommand());

    // A device posts no answer to a count request.
    idle.device->HandleMacro(CMacro(TCmdClass::Device, TCmdCommand::GetCount));
    EXPECT_EQ(2u, idle.root.posted.size());

    // Destroying the device raises its release notification 6.
    idle.device.reset();
    EXPECT_EQ((std::vector<uint32_t>{6}), idle.root.Codes(TCmdClass::Device));
}
