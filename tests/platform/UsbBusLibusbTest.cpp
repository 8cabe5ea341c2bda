#include "platform/UsbBusLibusb.h"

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
