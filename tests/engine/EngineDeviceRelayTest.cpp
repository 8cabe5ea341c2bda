/*
 * Checks that a DeviceManager notice, whatever its value, makes a bound universe write every
 * channel it holds to its device again. A stepped engine's universe manager is bound to a device
 * manager on a simulated USB bus. The test ticks until a device appears, zeroes two of the
 * device's levels behind the universe's back, sends the notice through the engine and expects the
 * universe's values back on the device.
 */
#include "engine/Engine.h"

#include "engine/devices/Device.h"
#include "engine/devices/DeviceManager.h"
#include "engine/patch/FixtureManager.h"
#include "engine/patch/Universe.h"
#include "engine/patch/UniverseManager.h"
#include "support/DeviceTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

TEST(EngineDeviceRelay, AnyDeviceNoticeMakesEveryUniverseResendAllChannels)
{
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
    universe->SetChannel(3, 77);
    universe->SetChannel(511, 9);
    // At 25 ms a step, 41 steps give the simulated bus just over a second to report its device;
    // the loop stops as soon as one exists.
    for (int i = 0; i < 41 && !devices.GetDevice(); ++i)
    {
        devices.Tick(0.025f);
    }
    CDevice* device = devices.GetDevice();
    ASSERT_NE(nullptr, device);
    ASSERT_EQ(device, universe->GetDevice());

    // The device lost its levels; only a full resend brings them back, as
    // taking the same device again alone would not.
    for (uint32_t code : {0u, 7u, 1234u})
    {
        // Each round zeroes the levels again, so each code proves the resend on its own rather
        // than relying on the round before.
        device->SetLevel(3, 0);
        device->SetLevel(511, 0);
        CMacro notice(TCmdClass::DeviceManager, TCmdCommand::Notify);
        notice.SetValue(CValue(code));
        engine.Notify(notice);
        EXPECT_EQ(device, universe->GetDevice());
        EXPECT_EQ(77, device->GetLevel(3)) << code;
        EXPECT_EQ(9, device->GetLevel(511)) << code;
    }
    // The device goes with this test; the universes must not keep it.
    universes->DetachDevices();
    universes->Bind(nullptr, nullptr);
}
