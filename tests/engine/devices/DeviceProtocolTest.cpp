/*
 * Checks the protocol helpers: frame stuffing, interface model names and version reply parsing. As
 * the cases show, StuffFrame prefixes every payload byte equal to 0x44 or 0x45 with 0x44 and ends
 * the frame with one unescaped 0x45. ReadVersionReply turns a major and a minor byte into major
 * plus minor over a given scale. TakesOneFramePerWrite judges from the same reply whether the
 * interface needs each frame written on its own.
 */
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
    // In the last case only the 0x44 and 0x45 bytes gain a prefix, so four payload bytes become
    // six plus the end byte.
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
    // Codes 0 through 12 all name a model, while 14 and -1 get an empty name.
    for (int code = 0; code < 13; ++code)
    {
        EXPECT_NE("", InterfaceModelName(code)) << code;
    }
    EXPECT_EQ("", InterfaceModelName(14));
    EXPECT_EQ("", InterfaceModelName(-1));
}

TEST(DeviceProtocol, VersionRepliesReadMajorAndMinor)
{
    const struct
    {
        Bytes reply;
        float firmware;
        float pcb;
        bool oneFramePerWrite;
    } cases[] = {
        {{1, 4}, 1.04f, 1.4f, false},
        {{1, 3}, 1.03f, 1.3f, true},
        {{0, 99}, 0.99f, 9.9f, true},
        {{2, 0}, 2.0f, 2.0f, false},
        // One byte: the minor reads as 0.
        {{1}, 1.0f, 1.0f, true},
        {{2}, 2.0f, 2.0f, false},
        // Bytes after the minor do not count.
        {{1, 4, 0xFF, 0x45}, 1.04f, 1.4f, false},
        // Minors past 99 still order by the version they make.
        {{0, 104}, 1.04f, 10.4f, false},
        {{0, 103}, 1.03f, 10.3f, true},
        {{255, 255}, 257.55f, 280.5f, false},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(::testing::PrintToString(test.reply));
        float firmware = -1.0f;
        float pcb = -1.0f;
        // The same reply is read at scale 100 for the firmware form and at scale 10 for the PCB
        // form. For example, {1, 4} gives 1 + 4/100 = 1.04 and 1 + 4/10 = 1.4, and {0, 104} gives
        // 1.04 and 10.4.
        ASSERT_TRUE(ReadVersionReply(test.reply.data(), test.reply.size(), 100.0f, firmware));
        ASSERT_TRUE(ReadVersionReply(test.reply.data(), test.reply.size(), 10.0f, pcb));
        EXPECT_FLOAT_EQ(test.firmware, firmware);
        EXPECT_FLOAT_EQ(test.pcb, pcb);
        // Across the cases, a reply reading 1.03 or lower at scale 100 means one frame per write,
        // and 1.04 or higher does not. This holds for {0, 103} and {0, 104} too.
        EXPECT_EQ(test.oneFramePerWrite, TakesOneFramePerWrite(test.reply.data(), test.reply.size()));
    }
}

TEST(DeviceProtocol, AnEmptyVersionReplyLeavesTheVersionAndCountsAsOldFirmware)
{
    const uint8_t byte = 7;
    float version = -1.0f;
    // A zero size and a null pointer both fail without writing the output, and both count as
    // firmware that needs one frame per write.
    EXPECT_FALSE(ReadVersionReply(&byte, 0, 100.0f, version));
    EXPECT_FALSE(ReadVersionReply(nullptr, 4, 100.0f, version));
    EXPECT_EQ(-1.0f, version);
    EXPECT_TRUE(TakesOneFramePerWrite(&byte, 0));
    EXPECT_TRUE(TakesOneFramePerWrite(nullptr, 2));
}
