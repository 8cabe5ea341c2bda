/*
 * Tests the proxy device manager and its devices through the proxy root bench. Count answers size
 * the device list and make each device ask its seven fields; answers update the mirror and notify
 * the code whose notice asks for that field. Per-channel answers carry a channel index and notify
 * 1000 plus the channel, as 1511 for channel 511. The manager also finds a device by type and its
 * rank among devices of that type in list order.
 */
#include "proxy/system/PrxDevice.h"

#include "proxy/system/PrxDeviceManager.h"
#include "support/ProxyTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
class PrxDevice : public ::testing::Test
{
protected:
    PrxDevice() : manager(bench.root.GetDeviceManager()) {}
    void Count(uint32_t count)
    {
        bench.Deliver(CProxyRootBench::Macro(TCmdClass::DeviceManager, TCmdCommand::GetCount, CValue(count)));
    }
    // Answers for device 0; channel stays -1 for fields that have no channel.
    void Answer(int command, const CValue& value, int channel = -1)
    {
        bench.Deliver(
            CProxyRootBench::Macro(TCmdClass::Device, static_cast<TCmdCommand>(command), value, 0, channel));
    }

    CProxyRootBench bench;
    CPrxDeviceManager* manager;
};
} // namespace

TEST_F(PrxDevice, StartsAsAnUnknownDeviceWithoutVersions)
{
    Count(1);
    CPrxDevice* device = manager->GetDevice(0);
    ASSERT_NE(nullptr, device);
    EXPECT_EQ(CPrxDevice::kTypeUnknown, device->GetType());
    EXPECT_EQ(0.0f, device->GetVersion());
    EXPECT_EQ(0.0f, device->GetVersionPcb());
    // Channels read 0 before any answer, 600 included.
    EXPECT_EQ(0, device->GetChannelOut(511));
    EXPECT_EQ(0, device->GetChannelIn(600));
}

TEST_F(PrxDevice, TheManagerAsksTheCountOnItsListAndEachDeviceEverything)
{
    // Code 3 on the manager asks the count; codes 4, 6 and 9 ask nothing.
    bench.Deliver(CProxyRootBench::Notice(TCmdClass::DeviceManager, 3));
    EXPECT_EQ(std::vector<int>{1}, CProxyRootBench::Commands(bench.Sent()));
    bench.ForgetRequests();
    for (uint32_t code : {4u, 6u, 9u})
    {
        bench.Deliver(CProxyRootBench::Notice(TCmdClass::DeviceManager, code));
        EXPECT_TRUE(bench.Sent().empty()) << code;
    }

    CCodeRecorder recorder;
    recorder.Observe(manager);
    Count(1);
    EXPECT_EQ(std::vector<int>{0}, recorder.Take()) << "a changed number of devices notifies 0";
    // One device asks seven fields, in this order.
    EXPECT_EQ((std::vector<int>{248, 319, 209, 255, 279, 114, 115}), CProxyRootBench::Commands(bench.Sent()));
    bench.ForgetRequests();
    Count(1);
    EXPECT_TRUE(recorder.Take().empty());
    EXPECT_EQ(7u, CProxyRootBench::Commands(bench.Sent()).size()) << "every device asks again";

    CCodeRecorder deviceRecorder;
    deviceRecorder.dropOnRelease = true;
    deviceRecorder.Observe(manager->GetDevice(0));
    // Count 0 removes the device: its observers get 6 and the manager's get 0.
    Count(0);
    EXPECT_EQ(0u, manager->GetCountDevice());
    EXPECT_EQ(std::vector<int>{6}, deviceRecorder.Take());
    EXPECT_EQ(std::vector<int>{0}, recorder.Take());
    recorder.UnobserveAll();
}

TEST_F(PrxDevice, NoticesAskWhatTheirCodeNames)
{
    Count(1);
    bench.Sent();
    bench.ForgetRequests();
    struct SRow
    {
        uint32_t code;
        std::vector<int> requests;
    };
    // Code 5 asks both versions, since both version answers notify 5 below.
    const SRow rows[] = {{5, {248, 319}}, {22, {209}}, {85, {255}}, {133, {279}},
                         {4, {}},         {6, {}},     {1234, {}}};
    for (const SRow& row : rows)
    {
        bench.Deliver(CProxyRootBench::Notice(TCmdClass::Device, row.code, 0));
        EXPECT_EQ(row.requests, CProxyRootBench::Commands(bench.Sent())) << row.code;
        bench.ForgetRequests();
    }
}

TEST_F(PrxDevice, AnswersStoreWhatChangedAndNotifyItsCode)
{
    Count(1);
    CPrxDevice* device = manager->GetDevice(0);
    CCodeRecorder recorder;
    recorder.Observe(device);
    Answer(248, CValue(1.5f));
    // An equal float answer the second time is no change and notifies nothing.
    Answer(248, CValue(1.5f));
    Answer(319, CValue(2.25f));
    EXPECT_EQ((std::vector<int>{5, 5}), recorder.Take()) << "once per changed version";
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Answer(319, CValue(nan));
    Answer(319, CValue(nan));
    // NaN never compares equal to itself, so each NaN answer counts as a change.
    EXPECT_EQ((std::vector<int>{5, 5}), recorder.Take()) << "not a number is always a change";
    Answer(209, CValue(3u));
    Answer(255, CValue(0x12345u));
    Answer(279, CValue(true));
    EXPECT_EQ((std::vector<int>{22, 85, 133}), recorder.Take());
    EXPECT_EQ(3, device->GetType());
    // Only the low 16 bits of 0x12345 are kept, giving 0x2345.
    EXPECT_EQ(0x2345, device->GetValue255());
    EXPECT_TRUE(device->GetFlag279());

    // 115 on 511 notifies 1511, the repeat nothing, 114 on 511 notifies 1511 again, and channel
    // 512 lies past the channels and is dropped.
    Answer(115, CValue(7u), 511);
    Answer(115, CValue(7u), 511);
    Answer(114, CValue(7u), 511);
    Answer(115, CValue(7u), 512);
    EXPECT_EQ((std::vector<int>{1511, 1511}), recorder.Take());
    EXPECT_EQ(7, device->GetChannelOut(511));
    EXPECT_EQ(7, device->GetChannelIn(511));
    recorder.UnobserveAll();
}

TEST_F(PrxDevice, DevicesOfATypeAreCountedInListOrder)
{
    Count(3);
    // Device 1 becomes type 3, leaving devices 0 and 2 unknown.
    bench.Deliver(CProxyRootBench::Macro(TCmdClass::Device, TCmdCommand::ccGetType, CValue(3u), 1));
    EXPECT_EQ(2u, manager->CountDevicesOfType(CPrxDevice::kTypeUnknown));
    // Rank 1 among unknown devices is device 2 in list order; rank 2 and rank -1 fall outside and
    // give null.
    EXPECT_EQ(manager->GetDevice(2), manager->GetDeviceOfType(CPrxDevice::kTypeUnknown, 1));
    EXPECT_EQ(nullptr, manager->GetDeviceOfType(CPrxDevice::kTypeUnknown, 2));
    EXPECT_EQ(manager->GetDevice(1), manager->GetDeviceOfType(3, 0));
    EXPECT_EQ(nullptr, manager->GetDeviceOfType(3, -1));
}
