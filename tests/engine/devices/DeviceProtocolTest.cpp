#include "engine/devices/DeviceProtocol.h"

#include "support/DeviceTestSupport.h"

#include <gtest/gtest.h>

TEST(DeviceProtocol, StuffFrameEscapesAndEnds)
{
    const struct
    {
        Bytes payload;
        Bytes frame;
    } cases[] = {
        {{}, {0x45}},
        {{0x48}, {0x48, 0x45}},
        {{0x44}, {0x44, 0x44, 0x45}},
        {{0x45}, {0x44, 0x45, 0x45}},
        {{0x44, 0x45, 0x46, 0x43}, {0x44, 0x44, 0x44, 0x45, 0x46, 0x43, 0x45}},
    };
    for (const auto& test : cases)
    {
        uint8_t out[DeviceProtocol::kMaxFrame];
        const size_t size = StuffFrame(test.payload.data(), test.payload.size(), out);
        EXPECT_EQ(test.frame, Bytes(out, out + size));
    }
    // The worst case fills the frame buffer exactly.
    const Bytes worst(4 + DeviceProtocol::kMaxRun, 0x45);
    uint8_t out[DeviceProtocol::kMaxFrame];
    EXPECT_EQ(DeviceProtocol::kMaxFrame, StuffFrame(worst.data(), worst.size(), out));
}

TEST(DeviceProtocol, InterfaceModelNames)
{
    EXPECT_EQ("Dravlink", InterfaceModelName(kInterfaceModelDravlink));
    for (int code = 0; code < 13; ++code)
    {
        EXPECT_NE("", InterfaceModelName(code)) << code;
    }
    EXPECT_EQ("", InterfaceModelName(14));
    EXPECT_EQ("", InterfaceModelName(-1));
}
