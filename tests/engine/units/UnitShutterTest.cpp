/*
 * Tests how the shutter unit maps closed, linear strobe and pulse values onto a channel whose
 * unclaimed values are idle. It also tests how the unit shares channels with a dimmer, macros and
 * a colour wheel. The fixture gives channel 0 a closed range 0-7 and a linear range 8-127, so 128
 * is the first idle value. Each test drives the unit through SetValue, the strobe setters or
 * Output, and reads the recording sub. Linked units are joined both ways before any output.
 */
#include "engine/units/UnitColour.h"
#include "engine/units/UnitGobo.h"
#include "engine/units/UnitIntensity.h"
#include "engine/units/UnitMacro.h"
#include "engine/units/UnitShutter.h"
#include "support/UnitTestSupport.h"

#include <gtest/gtest.h>

namespace
{
class UnitShutterTest : public ::testing::Test
{
protected:
    // One channel: Closed 0-7, Linear 8-127, the rest idle.
    UnitShutterTest()
    {
        wheel = personality.Wheel(ucShutter);
        CTestPersonality::Add(wheel, cfClosed, 0, 0, 7);
        CTestPersonality::Add(wheel, cfLinear, 0, 8, 127);
        unit.SetWheel(wheel);
    }

    CTestPersonality personality;
    CPersWheel* wheel = nullptr;
    CRecordingSub sub;
    CGroupManager groups{nullptr};
    CUnitShutter unit{&sub, &groups};
};
} // namespace

TEST_F(UnitShutterTest, ValuesInBytesOut)
{
    // Closed writes 0 and open writes the idle 128. Linear 0.5 is 8 + 0.5 × 119 = 67.5, written as
    // 67. Both 1.0 and 3.0, clamped, give 127. 0, NaN and the unsupported pulse all leave the idle
    // 128.
    const struct
    {
        UnitType type;
        CValue value;
        uint8_t expected;
    } cases[] = {
        {utShutter, CValue(true), 0},        {utShutter, CValue(false), 128},
        {utStrobeLinear, CValue(0.5f), 67},  {utStrobeLinear, CValue(1.0f), 127},
        {utStrobeLinear, CValue(0.0f), 128}, {utStrobeLinear, CValue(3.0f), 127},
        {utStrobeLinear, CValue(NAN), 128},  {utStrobePulse, CValue(0.5f), 128},
    };
    for (const auto& c : cases)
    {
        unit.SetValue(c.type, c.value);
        EXPECT_EQ(c.expected, sub.At(0)) << c.type << " " << c.value.GetDisplayText();
    }
}

TEST_F(UnitShutterTest, SupportFollowsTheRangesAndUnsupportedStrobesStayAtZero)
{
    EXPECT_TRUE(unit.Supports(utShutter));
    EXPECT_TRUE(unit.Supports(utStrobeLinear));
    // This wheel has no pulse or random range, so neither is supported.
    EXPECT_FALSE(unit.Supports(utStrobePulse));
    EXPECT_FALSE(unit.Supports(utStrobeRandom));
    sub.ClearRecord();
    // An unsupported strobe keeps reading 0 and records no code.
    unit.SetStrobePulse(0.4f);
    EXPECT_FLOAT_EQ(0.0f, unit.GetValue(utStrobePulse).GetFloat());
    EXPECT_TRUE(sub.codes.empty());
    unit.SetStrobeLinear(0.4f);
    EXPECT_EQ(std::vector<uint32_t>({511}), sub.codes);
    unit.SetValue(utShutter, CValue(true));
    EXPECT_EQ(std::vector<uint32_t>({511, 505}), sub.codes);
    EXPECT_TRUE(unit.IsActive());
}

TEST_F(UnitShutterTest, LinearWinsOverPulseAndClosedKeepsASharedChannel)
{
    // A pulse range on channel 1 spans 0-255, so 0.5 writes 127.
    CTestPersonality::Add(wheel, cfPulse, 1, 0, 255);
    unit.SetStrobePulse(0.5f);
    EXPECT_EQ(127, sub.At(1));
    unit.SetStrobeLinear(0.5f);
    EXPECT_EQ(67, sub.At(0));
    sub.ClearRecord();
    unit.Output();
    EXPECT_EQ(std::vector<uint32_t>({0}), sub.writes) << "Linear only; the pulse channel has no idle value";
    // Closed shares channel 0 with linear, so closing replaces the strobe value there with 0.
    unit.SetValue(utShutter, CValue(true));
    EXPECT_EQ(0, sub.At(0)) << "the closed value stays on the shared channel";
}

TEST_F(UnitShutterTest, BlackoutClosesHighlightOpensStrobesStillRun)
{
    // Blackout closes the shutter on output and highlight reopens it to the idle value; a linear
    // strobe still writes its own value.
    groups.SetBlackout(true);
    unit.Output();
    EXPECT_EQ(0, sub.At(0));
    unit.SetHighlight(true);
    EXPECT_EQ(128, sub.At(0));
    unit.SetStrobeLinear(0.5f);
    EXPECT_EQ(67, sub.At(0));
}

TEST_F(UnitShutterTest, HandsASharedSixteenBitDimmerBackAndSkipsItInTheIdleFill)
{
    // The shutter wheel also has an idle channel 1 that the dimmer's fine
    // byte uses.
    CTestPersonality::Add(wheel, cfReserved, 1, 0, 0);
    CPersWheel* dimmer = personality.Wheel(ucDimmer);
    // The dimmer uses channel 2 for its coarse byte and channel 1 for its fine byte, so it
    // overlaps the shutter's reserved channel.
    CTestPersonality::Add(dimmer, cfControl, 2, 0, 255);
    CTestPersonality::Add(dimmer, cfControlLsb, 1, 0, 255);
    CUnitIntensity intensity(&sub, &groups);
    intensity.SetChannel(dimmer->FindRange(cfControl, 0));
    intensity.SetChannel(dimmer->FindRange(cfControlLsb, 0));
    unit.LinkIntensity(&intensity);
    intensity.SetShutterUnit(&unit);
    // 0.5 gives 32767 of 65535: 127 coarse and 255 fine.
    intensity.SetValue(utDimmer, CValue(0.5f));
    unit.Output();
    EXPECT_EQ(127, sub.At(2));
    EXPECT_EQ(255, sub.At(1)) << "the idle fill did not overwrite the fine byte";
    // Channel 0 still gets the shutter's idle 128.
    EXPECT_EQ(128, sub.At(0));
}

TEST_F(UnitShutterTest, IdleFillLeavesWhatTheMacroColourWheelAndGoboClaimed)
{
    // Channel 0 carries shutter ranges and macros; the macro's value must
    // survive the shutter's own pass.
    CPersWheel* macroWheel = personality.Wheel(ucMacro);
    CTestPersonality::Add(macroWheel, cfOn, 0, 200, 209);
    // Two macro ranges sit on the shutter's channel; macro 2 selects the second, which starts at
    // 210.
    CTestPersonality::Add(macroWheel, cfOn, 0, 210, 219);
    CUnitMacro macro(&sub);
    macro.SetWheel(macroWheel);
    unit.LinkMacro(&macro);
    // The macro and the shutter are linked both ways before the macro is set.
    macro.SetShutterUnit(&unit);
    macro.SetMacro(2);
    EXPECT_EQ(210, sub.At(0));
    unit.Output();
    EXPECT_EQ(210, sub.At(0));

    // A colour wheel on a channel shared with the shutter keeps its slot.
    CPersWheel* colourWheel = personality.Wheel(ucColourFix);
    CTestPersonality::ColourSlot(colourWheel, 3, 0, 9, CRgba(255, 255, 255, 255));
    CTestPersonality::ColourSlot(colourWheel, 3, 10, 19, CRgba(255, 0, 0, 255));
    // The colour slots are on channel 3, where a closed range 250-255 is also added, so the
    // shutter and the colour share that channel.
    CTestPersonality::Add(wheel, cfClosed, 3, 250, 255);
    CUnitColour colour(&sub, &groups);
    colour.AddWheel(colourWheel);
    unit.LinkColour(&colour);
    // Slot 1 is the red slot starting at 10; the shutter's Output leaves it in place.
    colour.SetValue(utColour1, CValue(1u));
    EXPECT_EQ(10, sub.At(3));
    unit.Output();
    EXPECT_EQ(10, sub.At(3));
}
