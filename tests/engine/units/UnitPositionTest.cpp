/*
 * Checks that the position unit turns coordinates from -1 to 1 into 16-bit pan and tilt bytes on a
 * recording sub, and how invert and swap, a clamped speed range, a circle effect, the highlight
 * swing and the flipped coordinate change them. It also checks that the frame unit fills its blade
 * and rotation ranges. The fixture adds five ranges to one position wheel, hands the unit the four
 * pan and tilt ranges, sets the pan and tilt angles and attaches the wheel last. The tests then
 * read the bytes back with At and compare the recorded codes.
 */
#include "engine/core/Fx.h"
#include "engine/units/UnitFrame.h"
#include "engine/units/UnitPosition.h"
#include "support/UnitTestSupport.h"

#include <gtest/gtest.h>

namespace
{
class UnitPositionTest : public ::testing::Test
{
protected:
    // 16-bit pan on 0/1, tilt on 2/3, speed on 4.
    UnitPositionTest()
    {
        wheel = personality.Wheel(ucPosition);
        CTestPersonality::Add(wheel, cfPan, 0, 0, 255);
        CTestPersonality::Add(wheel, cfPanLsb, 1, 0, 255);
        CTestPersonality::Add(wheel, cfTilt, 2, 0, 255);
        CTestPersonality::Add(wheel, cfTiltLsb, 3, 0, 255);
        CTestPersonality::Add(wheel, cfSpeed, 4, 0, 255);
        // Only the four pan and tilt ranges are handed to the unit here; the speed range reaches
        // it only through the wheel attached below.
        for (ChannelFunction function : {cfPan, cfPanLsb, cfTilt, cfTiltLsb})
        {
            unit.SetChannel(wheel->FindRange(function, 0));
        }
        // Angles of 540 and 270 degrees are what the flip test's expected -0.16667 is worked from.
        unit.SetAnglePan(540.0f);
        unit.SetAngleTilt(270.0f);
        unit.SetWheel(wheel);
    }
    void Expect(uint8_t pan, uint8_t panFine, uint8_t tilt, uint8_t tiltFine, const char* what)
    {
        EXPECT_EQ(pan, sub.At(0)) << what;
        EXPECT_EQ(panFine, sub.At(1)) << what;
        EXPECT_EQ(tilt, sub.At(2)) << what;
        EXPECT_EQ(tiltFine, sub.At(3)) << what;
    }

    CTestPersonality personality;
    CPersWheel* wheel = nullptr;
    CRecordingSub sub;
    CUnitPosition unit{&sub};
};
} // namespace

TEST_F(UnitPositionTest, CoordinatesInBytesOut)
{
    EXPECT_EQ(16, unit.GetResolution());
    // The centre 0 maps to 32767 of 65535, which is 127 in the coarse byte and 255 in the fine
    // byte.
    Expect(127, 255, 127, 255, "the centre");
    unit.SetValue(utPosition, CValue(CCoordinate(1.0f, -1.0f)));
    // 1 maps to 65535, giving 255 and 255, and -1 maps to 0, giving 0 and 0; the single SetValue
    // records one code.
    Expect(255, 255, 0, 0, "(1, -1)");
    EXPECT_EQ(std::vector<uint32_t>({500}), sub.codes);
    sub.SetInvertPan(true, true);
    // Inverted, pan 1 becomes -1, so Output writes 0 and 0 for pan while tilt stays at 0 and 0.
    unit.Output();
    Expect(0, 0, 0, 0, "inverted pan");
    sub.SetInvertPan(false, true);
}

TEST_F(UnitPositionTest, InvertThenSwap)
{
    sub.SetInvertPan(true, true);
    sub.SetSwapPanTilt(true, true);
    unit.SetValue(utPosition, CValue(CCoordinate(0.5f, 0.0f)));
    // Pan goes out at 0, tilt at -0.5 (a quarter of the travel).
    EXPECT_EQ(127, sub.At(0));
    // -0.5 gives 16383 of 65535, whose coarse byte is 63.
    EXPECT_EQ(63, sub.At(2));
}

TEST_F(UnitPositionTest, SpeedIsClampedAndWrittenIntoItsRange)
{
    EXPECT_TRUE(unit.Supports(utSpeed));
    // 1.5 is clamped to 1, the top of the 0-255 speed range.
    unit.SetValue(utSpeed, CValue(1.5f));
    EXPECT_EQ(255, sub.At(4));
    EXPECT_EQ(std::vector<uint32_t>({502}), sub.codes);
    unit.SetValue(utSpeed, CValue(0.5f));
    // 0.5 of 255 is 127.5, which comes out as 127.
    EXPECT_EQ(127, sub.At(4));
}

TEST_F(UnitPositionTest, CircleEffectAddsToThePositionAndClamps)
{
    unit.SetValue(utPosition, CValue(CCoordinate(0.0f, 0.8f)));
    unit.SetValue(utShape, CValue(CFx(fxCircle, 0.0f, 0.5f, 0.0f)));
    EXPECT_EQ(501u, sub.codes.back());
    // On Advance, 0.8 plus the circle's offset passes 1 and the output is clamped to 1, tilt 255.
    // GetValue still reads the stored 0.8, so the effect changes only what goes out.
    unit.Advance(kTick);
    CValue output;
    unit.GetOutputValue(utPosition, output);
    EXPECT_FLOAT_EQ(1.0f, output.GetCoordinate().GetY());
    EXPECT_EQ(255, sub.At(2));
    EXPECT_FLOAT_EQ(0.8f, unit.GetValue(utPosition).GetCoordinate().GetY());

    // A quarter cycle ahead the circle is at its right edge.
    unit.SetValue(utShape, CValue(CFx(fxCircle, 0.0f, 0.5f, 0.25f)));
    unit.Advance(kTick);
    unit.GetOutputValue(utPosition, output);
    EXPECT_NEAR(0.5f, output.GetCoordinate().GetX(), 1e-6);
    EXPECT_NEAR(0.8f, output.GetCoordinate().GetY(), 1e-6);
}

TEST_F(UnitPositionTest, HighlightSwingsToTheFarSide)
{
    unit.SetValue(utPosition, CValue(CCoordinate(0.2f, -0.3f)));
    // Highlight drives the head to the opposite corner from the stored point: pan -1 and tilt +1.
    unit.SetPositionHighlight(true);
    Expect(0, 0, 255, 255, "(-1, +1)");
    unit.SetPositionHighlight(false);
    // With highlight off, pan returns to 0.2: (0.2 + 1) / 2 of 65535 is 39321, coarse byte 153.
    EXPECT_EQ(153, sub.At(0));
}

TEST_F(UnitPositionTest, FlippedCoordinate)
{
    // With 540 degrees of pan, 0.5 less 180/540 of the two-unit span (0.6667) is -0.16667; tilt is
    // mirrored from 0.2 to -0.2.
    const CCoordinate flipped = unit.GetFlipped(CCoordinate(0.5f, 0.2f));
    EXPECT_NEAR(-0.16667f, flipped.GetX(), 1e-4);
    EXPECT_NEAR(-0.2f, flipped.GetY(), 1e-6);
    unit.SetAnglePan(180.0f);
    // With only 180 degrees of pan, the same half turn passes -1, and the result stops at -1.
    EXPECT_FLOAT_EQ(-1.0f, unit.GetFlipped(CCoordinate(0.5f, 0.2f)).GetX());
}

// Nine frame functions take channels 0 to 8, each with a 10-210 range; channel 9 carries an idle
// range that the frame unit leaves alone.
TEST(UnitFrame, BladesAndRotationGoToTheirOwnRanges)
{
    CTestPersonality personality;
    CPersWheel* wheel = personality.Wheel(ucFrame);
    const ChannelFunction functions[] = {cfBlade1A, cfBlade1B, cfBlade2A, cfBlade2B, cfBlade3A,
                                         cfBlade3B, cfBlade4A, cfBlade4B, cfRotation};
    for (uint32_t i = 0; i < 9; ++i)
    {
        CTestPersonality::Add(wheel, functions[i], i, 10, 210);
    }
    CTestPersonality::Add(wheel, cfIdle, 9, 0, 255);
    CRecordingSub sub;
    // Filling every channel with 77 first shows which channels the unit writes when the wheel is
    // attached.
    sub.Fill(77);
    CUnitFrame unit(&sub);
    unit.SetWheel(wheel);
    for (uint32_t i = 0; i < 8; ++i)
    {
        EXPECT_EQ(10, sub.At(i)) << i;
    }
    // Rotation starts in the middle of its range, 10 + 200 / 2 = 110, while the blades start at
    // the bottom, 10.
    EXPECT_EQ(110, sub.At(8));
    EXPECT_EQ(77, sub.At(9)) << "Idle is not a frame function";

    CFrame frame;
    frame.SetRotation(1.0f);
    frame.SetBlade2B(0.5f);
    sub.ClearRecord();
    // Rotation 1.0 goes to 210 and blade 2B at 0.5 goes to 110 on channel 3; all nine ranges are
    // rewritten and one code is recorded.
    unit.SetValue(utFrame, CValue(frame));
    EXPECT_EQ(std::vector<uint32_t>({551}), sub.codes);
    EXPECT_EQ(9u, sub.writes.size());
    EXPECT_EQ(210, sub.At(8));
    EXPECT_EQ(110, sub.At(3));
    sub.ClearRecord();
    // Setting an identical frame again records no code.
    unit.SetValue(utFrame, CValue(frame));
    EXPECT_TRUE(sub.codes.empty());
}
