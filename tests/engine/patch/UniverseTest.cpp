/*
 * Tests single 512-channel universes and the manager that owns them. UniverseUnderRoot binds a
 * manager to a fixture manager under a recording root. That bind creates universe 0, and the root
 * collects every posted and notified macro. The setup clears those records so each test sees only
 * its own messages. The tests cover range checks at channel 512, the change mark, level
 * announcements with code 1000, frame copies, device linking, and the manager's message handling
 * for GetValue, Increment, Digest and missing universes. They also cover start-channel addressing
 * and Clear.
 */
#include "engine/patch/Universe.h"

#include "engine/Engine.h"
#include "engine/devices/Device.h"
#include "engine/patch/FixtureManager.h"
#include "engine/patch/UniverseManager.h"
#include "support/DeviceTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
// Members are built in declaration order, so the root and fixture manager exist before the
// constructor parents and binds the manager.
struct UniverseUnderRoot
{
    UniverseUnderRoot() : fixtures(nullptr), universes(nullptr)
    {
        universes.SetParent(&root);
        // Binding with a fixture manager is what creates universe 0, which the next line fetches.
        universes.Bind(nullptr, &fixtures);
        universe = universes.GetUniverse(0);
        // Messages sent during setup are dropped so tests count only what they cause.
        root.posted.clear();
        root.notified.clear();
    }
    CRecordingRoot root;
    CFixtureManager fixtures;
    CUniverseManager universes;
    CUniverse* universe = nullptr;
};

// A device whose interface never opens, so its levels stay as written.
std::unique_ptr<CDevice> MakeIdleDevice(CEnginePart* parent)
{
    // The test waits for the simulated interface to close before returning, so the device is idle
    // before any universe links it.
    std::shared_ptr<CSimulatedInterface> usb = std::make_shared<CSimulatedInterface>();
    usb->resetFails = true;
    std::unique_ptr<CDevice> device(
        new CDevice("", parent, std::unique_ptr<CUsbTransport>(new CSimulatedTransport(usb)),
                    std::unique_ptr<CThreadWake>(new CSteppedWake(std::make_shared<CWakeControl>(false)))));
    EXPECT_TRUE(usb->WaitUntilClosed());
    return device;
}
} // namespace

TEST(UniverseManager, TheFirstBindWithFixturesCreatesUniverseZero)
{
    CRecordingRoot root;
    CFixtureManager fixtures(nullptr);
    CUniverseManager universes(nullptr);
    universes.SetParent(&root);
    // A bind without a fixture manager creates no universe, and a second bind with one adds no
    // second universe.
    universes.Bind(nullptr, nullptr);
    EXPECT_EQ(0u, universes.GetCountUniverse());
    universes.Bind(nullptr, &fixtures);
    universes.Bind(nullptr, &fixtures);
    ASSERT_EQ(1u, universes.GetCountUniverse());
    EXPECT_EQ(0, universes.IndexOfUniverse(universes.GetUniverse(0)));
    EXPECT_EQ(nullptr, universes.GetUniverse(1));
    ASSERT_EQ(1u, root.posted.size());
    EXPECT_EQ(TCmdClass::UniverseManager, root.posted[0].GetClassId());
    EXPECT_EQ(3u, root.posted[0].GetValue().GetUnsigned());

    // A count request is answered with a posted GetCount message whose value is the current count,
    // here 1.
    universes.HandleMacro(CMacro(TCmdClass::UniverseManager, TCmdCommand::GetCount));
    ASSERT_EQ(2u, root.posted.size());
    EXPECT_EQ(TCmdCommand::GetCount, root.posted[1].GetCommand());
    EXPECT_EQ(1u, root.posted[1].GetValue().GetUnsigned());

    universes.Unbind();
    EXPECT_EQ(0u, universes.GetCountUniverse());
    // Taken out of the list before it goes: its release carries no index.
    ASSERT_FALSE(root.Codes(TCmdClass::Universe).empty());
    EXPECT_EQ(6u, root.Codes(TCmdClass::Universe).back());
    EXPECT_EQ(-1, root.notified.back().GetIndex0());
}

TEST(UniverseManager, TheEngineStartsWithOneUniverse)
{
    CEngine engine{CEngine::Stepped()};
    ASSERT_NE(nullptr, engine.GetUniverseManager());
    EXPECT_EQ(1u, engine.GetUniverseManager()->GetCountUniverse());
}

TEST(Universe, AChangedLevelIsStoredMarkedAndAnnounced)
{
    UniverseUnderRoot dmx;
    const struct
    {
        uint32_t channel;
        uint8_t level;
        bool announced;
    } writes[] = {{0, 255, true}, {0, 255, false}, {511, 1, true}, {512, 9, false}, {7, 0, false}};
    for (const auto& write : writes)
    {
        SCOPED_TRACE(write.channel);
        dmx.root.notified.clear();
        // Clearing the mark before each write makes IsChanged reflect only that write.
        dmx.universe->ClearChanged();
        dmx.universe->SetChannel(write.channel, write.level);
        EXPECT_EQ(write.announced, dmx.universe->IsChanged());
        ASSERT_EQ(write.announced ? 1u : 0u, dmx.root.notified.size());
        if (write.announced)
        {
            const CMacro& macro = dmx.root.notified[0];
            EXPECT_EQ(TCmdClass::Universe, macro.GetClassId());
            EXPECT_EQ(0, macro.GetIndex0());
            EXPECT_EQ(static_cast<int32_t>(write.channel), macro.GetIndex1());
            EXPECT_EQ(1000u, macro.GetValue().GetUnsigned());
            EXPECT_EQ(write.level, macro.GetSecondValue().GetUnsigned());
            EXPECT_EQ(write.level, dmx.universe->GetChannel(write.channel));
        }
    }
    // The rejected write to 512 left nothing behind, so reading it gives 0.
    EXPECT_EQ(0, dmx.universe->GetChannel(512));
}

TEST(Universe, CopyValuesTakesTheFrameAndClearsTheMark)
{
    UniverseUnderRoot dmx;
    dmx.universe->SetChannel(0, 1);
    dmx.universe->SetChannel(511, 2);
    uint8_t frame[512];
    // Filling with 0xAA shows that CopyValues overwrites every byte, including never-written
    // channel 1, which must come out 0.
    std::memset(frame, 0xAA, sizeof(frame));
    dmx.universe->CopyValues(frame);
    EXPECT_FALSE(dmx.universe->IsChanged());
    EXPECT_EQ(1, frame[0]);
    EXPECT_EQ(0, frame[1]);
    EXPECT_EQ(2, frame[511]);
}

TEST(Universe, ALinkedDeviceReceivesEveryLevel)
{
    UniverseUnderRoot dmx;
    dmx.universe->SetChannel(3, 30);
    dmx.universe->SetChannel(400, 40);
    std::unique_ptr<CDevice> device = MakeIdleDevice(&dmx.root);

    // Linking sends the whole frame.
    dmx.universe->SetDevice(device.get());
    EXPECT_EQ(30, device->GetLevel(3));
    EXPECT_EQ(40, device->GetLevel(400));
    // After linking, each channel write reaches the device immediately.
    dmx.universe->SetChannel(4, 44);
    EXPECT_EQ(44, device->GetLevel(4));

    // Linking the same device again sends nothing.
    device->SetLevel(3, 1);
    dmx.universe->SetDevice(device.get());
    EXPECT_EQ(1, device->GetLevel(3));

    // Unlinking through the manager clears the universe's device, so the later write to channel 5
    // never arrives.
    dmx.universes.UnlinkDevices();
    EXPECT_EQ(nullptr, dmx.universe->GetDevice());
    dmx.universe->SetChannel(5, 55);
    EXPECT_EQ(0, device->GetLevel(5));
}

TEST(Universe, GetValueAnswersEveryChannelInOrder)
{
    UniverseUnderRoot dmx;
    dmx.universe->SetChannel(9, 90);
    dmx.root.posted.clear();
    CMacro request(TCmdClass::Universe, TCmdCommand::GetValue);
    request.SetIndex0(0);
    dmx.universes.HandleMacro(request);
    // One GetChannelOut message is expected per channel, in channel order, with the channel in
    // index 1 and the level as the value.
    ASSERT_EQ(512u, dmx.root.posted.size());
    for (uint32_t channel = 0; channel < 512; ++channel)
    {
        const CMacro& answer = dmx.root.posted[channel];
        ASSERT_EQ(TCmdCommand::GetChannelOut, answer.GetCommand());
        ASSERT_EQ(static_cast<int32_t>(channel), answer.GetIndex1());
        ASSERT_EQ(channel == 9 ? 90u : 0u, answer.GetValue().GetUnsigned());
    }
}

TEST(Universe, MessagesToAMissingUniverseAreDropped)
{
    UniverseUnderRoot dmx;
    // Only universe 0 exists, so negative and past-the-end indices get no reply.
    for (int32_t index : {-1, 1, 7})
    {
        CMacro request(TCmdClass::Universe, TCmdCommand::GetValue);
        request.SetIndex0(index);
        dmx.universes.HandleMacro(request);
    }
    EXPECT_TRUE(dmx.root.posted.empty());
}

TEST(Universe, IncrementWrapsRoundTheByte)
{
    const struct
    {
        uint8_t before;
        float amount;
        uint8_t after;
    } cases[] = {{250, 10.0f, 4}, {0, -1.0f, 255}, {5, 2.9f, 7}, {5, -2.9f, 3}, {7, 512.0f, 7}, {7, -300.0f, 219}};
    for (const auto& step : cases)
    {
        SCOPED_TRACE(step.amount);
        // A fresh universe for each case keeps wrapped results from carrying over.
        UniverseUnderRoot dmx;
        dmx.universe->SetChannel(40, step.before);
        CMacro request(TCmdClass::Universe, TCmdCommand::Increment);
        request.SetIndex0(0);
        request.SetIndex1(40);
        request.SetValue(CValue(step.amount));
        dmx.universes.HandleMacro(request);
        EXPECT_EQ(step.after, dmx.universe->GetChannel(40));
        // An increment changes the level but posts no reply.
        EXPECT_TRUE(dmx.root.posted.empty());
    }
}

TEST(Universe, IncrementPastTheLastChannelChangesNothing)
{
    UniverseUnderRoot dmx;
    dmx.root.notified.clear();
    CMacro request(TCmdClass::Universe, TCmdCommand::Increment);
    request.SetIndex0(0);
    // 512 is one past the last channel, so no change is announced.
    request.SetIndex1(512);
    request.SetValue(CValue(3.0f));
    dmx.universes.HandleMacro(request);
    EXPECT_TRUE(dmx.root.notified.empty());
}

TEST(Universe, TheDigestFollowsTheLevels)
{
    UniverseUnderRoot dmx;
    const CDigest empty = dmx.universe->GetDigest();
    const CDigest managerEmpty = dmx.universes.GetDigest();
    dmx.universe->SetChannel(100, 1);
    EXPECT_NE(empty, dmx.universe->GetDigest());
    EXPECT_NE(managerEmpty, dmx.universes.GetDigest());
    dmx.universe->SetChannel(100, 0);
    // Returning channel 100 to 0 restores the empty digest, so the digest depends only on the
    // current levels.
    EXPECT_EQ(empty, dmx.universe->GetDigest());

    // The expected digest adds all 512 levels as ints in channel order.
    CDigestBuilder expected;
    for (int channel = 0; channel < 512; ++channel)
    {
        expected.AddInt(channel == 3 ? 200 : 0);
    }
    dmx.universe->SetChannel(3, 200);
    EXPECT_EQ(expected.GetDigest(), dmx.universe->GetDigest());

    dmx.root.posted.clear();
    CMacro request(TCmdClass::Universe, TCmdCommand::ccDigest);
    request.SetIndex0(0);
    // A digest request is answered with one posted message carrying the universe's digest.
    dmx.universes.HandleMacro(request);
    ASSERT_EQ(1u, dmx.root.posted.size());
    EXPECT_EQ(dmx.universe->GetDigest(), dmx.root.posted[0].GetValue().GetDigest());
}

TEST(UniverseManager, WriteChannelCountsFromTheStartChannel)
{
    UniverseUnderRoot dmx;
    // The start channel counts from 1, so (0, 17) with offset 0 lands on index 16 and offset 3 on
    // index 19. 510 + 5 falls past the last channel and universe 1 does not exist, so both 99s are
    // dropped.
    dmx.universes.WriteChannel(CDmxAddress(0, 17), 0, 11);
    dmx.universes.WriteChannel(CDmxAddress(0, 17), 3, 14);
    dmx.universes.WriteChannel(CDmxAddress(0, 510), 5, 99);
    dmx.universes.WriteChannel(CDmxAddress(1, 1), 0, 99);
    EXPECT_EQ(11, dmx.universe->GetChannel(16));
    EXPECT_EQ(14, dmx.universe->GetChannel(19));
    for (uint32_t channel = 0; channel < 512; ++channel)
    {
        if (channel != 16 && channel != 19)
        {
            ASSERT_EQ(0, dmx.universe->GetChannel(channel)) << channel;
        }
    }
}

TEST(Universe, ClearZeroesWithoutLevelMessages)
{
    UniverseUnderRoot dmx;
    dmx.universe->SetChannel(1, 1);
    dmx.root.notified.clear();
    // Clear sends a single notification, with value 0 and index 1 of −1, instead of one code-1000
    // message per channel.
    dmx.universe->Clear();
    EXPECT_EQ(0, dmx.universe->GetChannel(1));
    ASSERT_EQ(1u, dmx.root.notified.size());
    EXPECT_EQ(0u, dmx.root.notified[0].GetValue().GetUnsigned());
    EXPECT_EQ(-1, dmx.root.notified[0].GetIndex1());
}
