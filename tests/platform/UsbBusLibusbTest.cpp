#include "platform/UsbBusLibusb.h"

#include "support/ThreadNames.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// An id pair no real device uses, so the search finds nothing even on a
// machine with USB hardware.
const uint16_t kNoVendor = 0xFFFE;
const uint16_t kNoProduct = 0xFFFE;
} // namespace

TEST(UsbBusLibusb, ASearchWithoutTheInterfaceFindsNothingQuietly)
{
    for (int round = 0; round < 2; ++round)
    {
        CUsbBusLibusb bus(kNoVendor, kNoProduct);
        std::string first;
        EXPECT_EQ(nullptr, bus.OpenInterface(first));
        if (bus.IsUsable())
        {
            // Nothing attached is the normal state, not a failure.
            EXPECT_EQ("", first);
        }
        else
        {
            EXPECT_NE("", first);
        }
        for (int search = 0; search < 3; ++search)
        {
            std::string failure = "stale";
            EXPECT_EQ(nullptr, bus.OpenInterface(failure));
            EXPECT_EQ(first, failure);
        }
    }
}

TEST(UsbBusLibusb, TheEventThreadCarriesItsNameWhileTheBusLives)
{
    {
        CUsbBusLibusb bus(kNoVendor, kNoProduct);
        if (bus.UsesHotplug())
        {
            EXPECT_TRUE(WaitForThreadName("usb-events", 10000));
            EXPECT_EQ(1, CountThreadsNamed("usb-events"));
        }
        else
        {
            // Without hotplug every search enumerates: no event thread.
            EXPECT_EQ(0, CountThreadsNamed("usb-events"));
        }
    }
    EXPECT_TRUE(WaitForThreadNameGone("usb-events", 10000));
}
