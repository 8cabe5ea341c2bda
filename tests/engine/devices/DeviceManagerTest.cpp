/*
 * Drives the device manager over a simulated USB bus with a fixed tick, checking that it searches
 * for an interface about once a second, logs each distinct bus failure once, connects and drops a
 * device, forwards device requests and keeps universes bound to the connected device. The fixture
 * gives the manager a bus state that the tests switch between absent, failing and present. It also
 * gives it a wake factory that records each device thread's wake control, so a test can wait until
 * that thread parks. Notifications and posted replies land in a recording root, and the tests read
 * them back by class and code.
 */
#include "engine/devices/DeviceManager.h"

#include "engine/Engine.h"
#include "engine/devices/Device.h"
#include "engine/devices/DeviceManagerImpl.h"
#include "engine/patch/FixtureManager.h"
#include "engine/patch/Universe.h"
#include "engine/patch/UniverseManager.h"
#include "support/DeviceTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// 25 ms per tick means 40 ticks make exactly one second, and the tests show the search only comes
// on the 41st tick. That is why connecting takes 41 ticks.
const float kTick = 0.025f;

struct ManagerOverSimulatedBus
{
    ManagerOverSimulatedBus() : bus(std::make_shared<CSimulatedBus::State>())
    {
        // The simulated bus shares `bus` with the test, so presence, failures and the prepare hook
        // can be changed while the manager runs.
        manager.reset(new CDeviceManagerImpl(&root, nullptr, std::unique_ptr<CUsbBus>(new CSimulatedBus(bus)),
                                             MakeWakeFactory()));
    }
    // Destroys the manager, and any device with it, while `root` is still alive, since the manager
    // was given a pointer to it.
    ~ManagerOverSimulatedBus() { manager.reset(); }

    CDeviceManagerImpl::WakeFactory MakeWakeFactory()
    {
        // Each created device gets a fresh wake control with wakeOnSignal off, so its thread only
        // moves on when the test lets time pass. The controls are kept in creation order, so
        // wakes[0] belongs to the first device.
        return [this]()
        {
            wakes.push_back(std::make_shared<CWakeControl>(false));
            return std::unique_ptr<CThreadWake>(new CSteppedWake(wakes.back()));
        };
    }
    void Ticks(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            manager->Tick(kTick);
        }
    }
    uint32_t Count()
    {
        // Asks for the count through the macro path and requires exactly one reply, whose unsigned
        // value is the number of connected devices (0 or 1 here).
        const size_t before = root.posted.size();
        manager->HandleMacro(CMacro(TCmdClass::DeviceManager, TCmdCommand::GetCount));
        EXPECT_EQ(before + 1, root.posted.size());
        return root.posted.back().GetValue().GetUnsigned();
    }

    CRecordingRoot root;
    std::shared_ptr<CSimulatedBus::State> bus;
    // Entries are only ever appended, so a dropped device's control stays here.
    std::vector<std::shared_ptr<CWakeControl>> wakes;
    std::unique_ptr<CDeviceManagerImpl> manager;
};
} // namespace

TEST(DeviceManager, LooksForTheInterfaceAboutOnceASecond)
{
    ManagerOverSimulatedBus dmx;
    // 40 ticks are one second, not yet past the search interval.
    dmx.Ticks(40);
    EXPECT_EQ(0, dmx.bus->searches);
    dmx.Ticks(1);
    EXPECT_EQ(1, dmx.bus->searches);
    // The interval counts from the last search, so the next search again needs 41 more ticks.
    dmx.Ticks(40);
    EXPECT_EQ(1, dmx.bus->searches);
    dmx.Ticks(1);
    EXPECT_EQ(2, dmx.bus->searches);
    // With the bus absent nothing connects, nothing is notified and the count stays 0.
    EXPECT_EQ(nullptr, dmx.manager->GetDevice());
    EXPECT_TRUE(dmx.root.notified.empty());
    EXPECT_EQ(0u, dmx.Count());
}

TEST(DeviceManager, LogsEachBusFailureOnce)
{
    CScopedLogger log;
    ManagerOverSimulatedBus dmx;
    dmx.bus->failure = "USB DMX interface could not be opened: LIBUSB_ERROR_ACCESS";
    dmx.Ticks(41 * 5);
    // 205 ticks give five searches at 41 ticks each. The repeated failure is still logged only
    // once, and nothing else is logged under the manager's source.
    EXPECT_EQ(5, dmx.bus->searches);
    EXPECT_EQ(1, log.Count("DeviceManager", dmx.bus->failure));
    EXPECT_EQ(1, log.CountSource("DeviceManager"));

    dmx.bus->failure = "USB library could not be initialised: LIBUSB_ERROR_OTHER";
    dmx.Ticks(41 * 3);
    // A different failure text counts as new, so it is logged once despite three more failing
    // searches.
    EXPECT_EQ(1, log.Count("DeviceManager", dmx.bus->failure));

    // After a success the same failure is news again.
    dmx.bus->failure.clear();
    dmx.bus->present = true;
    dmx.Ticks(41);
    ASSERT_NE(nullptr, dmx.manager->GetDevice());
    // Dropping the device lets searching resume. Because a success came in between, the earlier
    // failure text is logged a second time.
    dmx.manager->DropDevice();
    dmx.bus->failure = "USB library could not be initialised: LIBUSB_ERROR_OTHER";
    dmx.Ticks(41 * 2);
    EXPECT_EQ(2, log.Count("DeviceManager", dmx.bus->failure));
}

TEST(DeviceManager, FindsTheInterfaceAndDropsItOnClear)
{
    ManagerOverSimulatedBus dmx;
    dmx.bus->present = true;
    // A present bus is found on the first search, and the connect raises one code 3 notification.
    dmx.Ticks(41);
    ASSERT_NE(nullptr, dmx.manager->GetDevice());
    EXPECT_EQ((std::vector<uint32_t>{3}), dmx.root.Codes(TCmdClass::DeviceManager));
    EXPECT_EQ(1u, dmx.Count());

    // No second device is looked for while one is connected.
    ASSERT_TRUE(dmx.wakes[0]->WaitForWaits(1));
    // 100 ticks would span two search intervals, yet no search happens while a device is
    // connected.
    dmx.Ticks(100);
    EXPECT_EQ(1, dmx.bus->searches);
    EXPECT_EQ(1u, dmx.Count());

    // Clear drops the device at once and raises a second code 3. The device passes on its queued 5
    // before the 6 it raises as it goes.
    dmx.manager->HandleMacro(CMacro(TCmdClass::DeviceManager, TCmdCommand::Clear));
    EXPECT_EQ(nullptr, dmx.manager->GetDevice());
    EXPECT_EQ(0u, dmx.Count());
    EXPECT_EQ((std::vector<uint32_t>{3, 3}), dmx.root.Codes(TCmdClass::DeviceManager));
    EXPECT_EQ((std::vector<uint32_t>{5, 6}), dmx.root.Codes(TCmdClass::Device));

    // Searching restarts after the drop, and 41 ticks reconnect with a third code 3.
    dmx.Ticks(41);
    EXPECT_NE(nullptr, dmx.manager->GetDevice());
    EXPECT_EQ(2, dmx.bus->searches);
    EXPECT_EQ((std::vector<uint32_t>{3, 3, 3}), dmx.root.Codes(TCmdClass::DeviceManager));
}

TEST(DeviceManager, DropsTheDeviceWhenItsThreadStops)
{
    ManagerOverSimulatedBus dmx;
    dmx.bus->present = true;
    // The keep-alive, write 3, fails, so the thread stops on its own after coming online.
    dmx.bus->prepare = [](CSimulatedInterface& usb) { usb.failWrite = 3; };
    dmx.Ticks(41);
    ASSERT_NE(nullptr, dmx.manager->GetDevice());
    // The thread closes the interface itself. The manager only notices on its next tick, which is
    // when it drops the device.
    ASSERT_TRUE(dmx.bus->opened[0]->WaitUntilClosed());
    dmx.Ticks(1);
    EXPECT_EQ(nullptr, dmx.manager->GetDevice());
    EXPECT_EQ((std::vector<uint32_t>{3, 3}), dmx.root.Codes(TCmdClass::DeviceManager));
    // The version query succeeded before the failure, so its notification
    // was passed on before the device went.
    EXPECT_EQ((std::vector<uint32_t>{5, 6}), dmx.root.Codes(TCmdClass::Device));
}

TEST(DeviceManager, PassesOnVersionsAndDeviceMessages)
{
    ManagerOverSimulatedBus dmx;
    CMacro request(TCmdClass::Device, TCmdCommand::ccGetVersion);
    // With no device connected, a Device request gets no reply.
    dmx.manager->HandleMacro(request);
    EXPECT_TRUE(dmx.root.posted.empty());

    dmx.bus->present = true;
    dmx.Ticks(41);
    ASSERT_EQ(1u, dmx.wakes.size());
    // By its first wait the thread has read the versions and queued a notification. The next tick
    // passes that notification on.
    ASSERT_TRUE(dmx.wakes[0]->WaitForWaits(1));
    dmx.Ticks(1);
    EXPECT_EQ((std::vector<uint32_t>{5}), dmx.root.Codes(TCmdClass::Device));

    // With a device connected, the same request is forwarded to it and answered with the firmware
    // version the simulated interface reported.
    dmx.manager->HandleMacro(request);
    ASSERT_EQ(1u, dmx.root.posted.size());
    EXPECT_FLOAT_EQ(1.04f, dmx.root.posted[0].GetValue().GetFloat());

    // Other classes are not the manager's.
    dmx.manager->HandleMacro(CMacro(TCmdClass::Universe, TCmdCommand::GetCount));
    EXPECT_EQ(1u, dmx.root.posted.size());
}

TEST(DeviceManager, UniversesFollowTheConnectedDevice)
{
    // The public manager is built with the engine instead of a recording root. Its wake factory
    // keeps no handle, since this test never steps a device thread.
    CEngine engine{CEngine::Stepped()};
    auto bus = std::make_shared<CSimulatedBus::State>();
    bus->present = true;
    CDeviceManager devices(
        &engine, std::unique_ptr<CUsbBus>(new CSimulatedBus(bus)),
        []()
        { return std::unique_ptr<CThreadWake>(new CSteppedWake(std::make_shared<CWakeControl>(false))); });
    CUniverseManager* universes = engine.GetUniverseManager();
    universes->Bind(&devices, engine.GetFixtureManager());
    CUniverse* universe = universes->GetUniverse(0);
    ASSERT_NE(nullptr, universe);
    // Set before any device exists; the level check after connecting shows the value reaches the
    // device once one connects.
    universe->SetChannel(3, 77);

    for (int i = 0; i < 41; ++i)
    {
        devices.Tick(kTick);
    }
    CDevice* device = devices.GetDevice();
    ASSERT_NE(nullptr, device);
    EXPECT_EQ(device, universe->GetDevice());
    EXPECT_EQ(77, device->GetLevel(3));
    // Once bound, a channel write reaches the device at once.
    universe->SetChannel(4, 5);
    EXPECT_EQ(5, device->GetLevel(4));

    CMacro clear(TCmdClass::DeviceManager, TCmdCommand::Clear);
    // HandleMessage takes the same Clear that the Impl takes through HandleMacro, and the universe
    // loses its device along with the manager.
    devices.HandleMessage(clear);
    EXPECT_EQ(nullptr, devices.GetDevice());
    EXPECT_EQ(nullptr, universe->GetDevice());
    // Writing on after the drop touches no device.
    universe->SetChannel(4, 6);
    EXPECT_EQ(6, universe->GetChannel(4));

    // The local device manager goes before the engine: the universes let go
    // of it first, as the engine's own teardown does with its manager.
    universes->Bind(nullptr, engine.GetFixtureManager());
}
