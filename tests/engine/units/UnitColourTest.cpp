/*
 * Checks the colour-mixing unit end to end. A fixture fills a test personality's mix wheel with
 * ranges and hands each range it finds to a CUnitColour. The unit writes its bytes into a
 * CRecordingSub, which records every write, posted attribute and code. Each test sets values or
 * effects and reads the recorded bytes back by channel offset. The tests cover 8- and 16-bit
 * emitters, CMY as the complement, virtual dimming under the group manager's master and blackout,
 * highlight, the rainbow effect, fixed-wheel colour types, and CMY and emitters sharing one colour
 * minus the effect colour.
 */
#include "engine/core/Fx.h"
#include "engine/units/UnitColour.h"
#include "engine/units/UnitIntensity.h"
#include "engine/units/WheelColour.h"
#include "support/UnitTestSupport.h"

#include <gtest/gtest.h>

namespace
{
class UnitColourTest : public ::testing::Test
{
protected:
    // Hands the unit every range of the mix wheel, as the unit building does.
    void Give(const std::vector<CDmxFunction>& ranges)
    {
        // The ranges must be on the wheel before the lookups below, because FindRange searches
        // only what AddRange put there.
        CPersWheel* wheel = personality.Wheel(ucColourMix);
        for (const CDmxFunction& range : ranges)
        {
            wheel->AddRange(range, true);
        }
        // Walks every enum value from cfRed to cfSaturationMsb as an integer, so each function
        // numbered in that span is looked up, whether or not a range for it was added above.
        for (uint32_t function = cfRed; function <= cfSaturationMsb; ++function)
        {
            unit.SetChannelFunction(wheel->FindRange(static_cast<ChannelFunction>(function), 0));
        }
    }
    // A full 0-255 range of one function at the given channel offset.
    static CDmxFunction R(ChannelFunction function, uint32_t offset)
    {
        return CTestPersonality::Range(function, offset, 0, 255);
    }

    CTestPersonality personality;
    CRecordingSub sub;
    CGroupManager groups{nullptr};
    // Declared after sub and groups, whose addresses it takes, so both are already constructed
    // when it is built.
    CUnitColour unit{&sub, &groups};
};
} // namespace

TEST_F(UnitColourTest, EightBitComponentsRoundTripExactly)
{
    Give({R(cfRed, 0), R(cfGreen, 1), R(cfBlue, 2)});
    // Red and blue follow b while green runs the other way, so all 256 byte values pass through
    // the channels in both directions.
    for (int b = 0; b < 256; ++b)
    {
        const uint8_t c = static_cast<uint8_t>(b);
        unit.SetValue(utColourRgb, CValue(CRgba(c, static_cast<uint8_t>(255 - b), c, 255)));
        ASSERT_EQ(c, sub.At(0)) << b;
        ASSERT_EQ(255 - b, sub.At(1)) << b;
        ASSERT_EQ(c, sub.At(2)) << b;
    }
}

TEST_F(UnitColourTest, SixteenBitEmittersAndCmyFromOneColour)
{
    Give({R(cfRed, 0), R(cfRedLsb, 1), R(cfCyan, 2), R(cfMagenta, 3), R(cfYellow, 4), R(cfUv, 5)});
    CColour16 colour;
    colour.SetChannel(CColour16::kRed, 0x1234);
    colour.SetChannel(CColour16::kGreen, 0xFFFF);
    colour.SetChannel(CColour16::kUv, 0x8000);
    unit.SetValue(utColourRgb, CValue(colour));
    // Red 0x1234 splits into coarse 0x12 and fine 0x34. Cyan is the complement of red, 0xFFFF -
    // 0x1234 = 0xEDCB, and only its coarse 0xED has a channel. Magenta is 0xFFFF - 0xFFFF = 0,
    // yellow is the complement of a blue of 0, so 0xFF, and UV 0x8000 gives 0x80.
    const uint8_t expected[] = {0x12, 0x34, 0xED, 0x00, 0xFF, 0x80};
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ(expected[i], sub.At(static_cast<uint32_t>(i))) << i;
    }
    EXPECT_TRUE(unit.Supports(utColourCmy));
    // Reading CMY gives back the same 16-bit colour that was set through RGB.
    EXPECT_EQ(colour, unit.GetValue(utColourCmy).GetColour());
}

TEST_F(UnitColourTest, GreenBlueAmberOnlyFixtureRendersAndAnswers)
{
    Give({R(cfGreen, 0), R(cfBlue, 1), R(cfAmber, 2)});
    // Without a red channel the unit still claims RGB support.
    EXPECT_TRUE(unit.Supports(utColourRgb));
    sub.ClearRecord();
    unit.SetValue(utColourRgb, CValue(CRgba(10, 20, 30, 255)));
    EXPECT_EQ(20, sub.At(0));
    EXPECT_EQ(30, sub.At(1));
    // Amber has no part in an RGB value and stays at 0.
    EXPECT_EQ(0, sub.At(2));
    EXPECT_EQ(std::vector<UnitType>({utColourRgb}), sub.posted);
    sub.ClearRecord();
    // Setting the same colour a second time must produce no write and no post, so repeats are
    // dropped before rendering.
    unit.SetValue(utColourRgb, CValue(CRgba(10, 20, 30, 255)));
    EXPECT_TRUE(sub.writes.empty());
    EXPECT_TRUE(sub.posted.empty());
}

TEST_F(UnitColourTest, VirtualDimmingMasterAndHighlight)
{
    Give({R(cfRed, 0), R(cfGreen, 1), R(cfBlue, 2), R(cfCyan, 3), R(cfHueMsb, 4), R(cfSaturationMsb, 5)});
    unit.SetValue(utColourRgb, CValue(CRgba(200, 100, 0, 255)));
    unit.SetValue(utDimmer, CValue(0.5f));
    // Dimmer 0.5 scales the emitters: red 200 becomes 100 and green 100 becomes 50.
    EXPECT_EQ(100, sub.At(0));
    EXPECT_EQ(50, sub.At(1));
    EXPECT_EQ(55, sub.At(3)) << "CMY is never dimmed";
    groups.SetMasterLevel(0.5f);
    // Output renders again with the master applied: 200 × 0.5 dimmer × 0.5 master = 50.
    unit.Output();
    EXPECT_EQ(50, sub.At(0));
    groups.SetBlackout(true);
    unit.Output();
    EXPECT_EQ(0, sub.At(0));
    unit.SetHighlight(true);
    // Highlight overrides the blackout and drives the emitters checked here to full, while cyan,
    // hue and saturation go to 0.
    EXPECT_EQ(255, sub.At(0));
    EXPECT_EQ(255, sub.At(2));
    EXPECT_EQ(0, sub.At(3));
    EXPECT_EQ(0, sub.At(4));
    EXPECT_EQ(0, sub.At(5));
    // Resets highlight, blackout and master so the linked-intensity check below starts from the
    // plain state.
    unit.SetHighlight(false);
    groups.SetBlackout(false);
    groups.SetMasterLevel(1.0f);

    // With an intensity unit linked the colour is not dimmed.
    CUnitIntensity intensity(&sub, &groups);
    unit.SetIntensityUnit(&intensity);
    unit.Output();
    // With the intensity unit linked, red returns to its undimmed 200, yet the stored dimmer still
    // reads 0.5.
    EXPECT_EQ(200, sub.At(0));
    EXPECT_FLOAT_EQ(0.5f, unit.GetValue(utDimmer).GetFloat());
}

TEST_F(UnitColourTest, RainbowEffectAtChosenTicks)
{
    Give({R(cfRed, 0), R(cfGreen, 1), R(cfBlue, 2)});
    unit.SetValue(utColourMixFx, CValue(CFx(fxRainbow, 0.5f, 1.0f, 0.0f)));
    // Setting the effect records exactly this one code.
    EXPECT_EQ(std::vector<uint32_t>({515}), sub.codes);
    // Advancing by zero time renders the effect at its offset alone, and offset 0 gives pure red.
    unit.AdvanceEffects(0.0);
    EXPECT_EQ(255, sub.At(0));
    EXPECT_EQ(0, sub.At(1));
    EXPECT_EQ(0, sub.At(2));
    // A third of a cycle later the effect is green.
    unit.SetValue(utColourMixFx, CValue(CFx(fxRainbow, 0.5f, 1.0f, 1.0f / 3.0f)));
    unit.AdvanceEffects(0.0);
    EXPECT_EQ(0, sub.At(0));
    EXPECT_EQ(255, sub.At(1));
    CValue output;
    // The output value carries the effect colour, not the programmed one.
    unit.GetOutputValue(utColourRgb, output);
    EXPECT_EQ(CRgba(0, 255, 0, 255), CRgba(output.GetColour()));
    // Each effect change records one RGB attribute.
    EXPECT_EQ(std::vector<UnitType>({utColourRgb, utColourRgb}), sub.attributes);
}

TEST_F(UnitColourTest, DimmerOutputIsClampedToMinusOneToOne)
{
    Give({R(cfRed, 0)});
    unit.SetValue(utDimmer, CValue(0.9f));
    unit.SetValue(utIntensityFx, CValue(CFx(fxStep, 0.0f, 0.5f, 0.0f)));
    // Dimmer 0.9 plus a Step effect of amplitude 0.5, which starts at +1, gives 1.4, and the
    // output value clamps that to 1.0.
    unit.AdvanceEffects(kTick);
    CValue output;
    unit.GetOutputValue(utDimmer, output);
    EXPECT_FLOAT_EQ(1.0f, output.GetFloat());
}

TEST_F(UnitColourTest, WheelTypesNeedTheirWheels)
{
    // Uses the fixed colour wheel instead of the mix wheel: white on 0-9 and red on 10-19 of
    // channel 0, and scroll on 128-255.
    CPersWheel* wheel = personality.Wheel(ucColourFix);
    CTestPersonality::ColourSlot(wheel, 0, 0, 9, CRgba(255, 255, 255, 255));
    CTestPersonality::ColourSlot(wheel, 0, 10, 19, CRgba(255, 0, 0, 255));
    CTestPersonality::Add(wheel, cfScroll, 0, 128, 255);
    unit.AddWheel(wheel);
    // One wheel makes only the first wheel's types available; with no random range and no mix
    // channels, the random and RGB types are refused.
    EXPECT_TRUE(unit.Supports(utColour1));
    EXPECT_FALSE(unit.Supports(utColour2));
    EXPECT_TRUE(unit.Supports(utColour1Scroll));
    EXPECT_FALSE(unit.Supports(utColour1Random));
    EXPECT_FALSE(unit.Supports(utColour3Random));
    EXPECT_FALSE(unit.Supports(utColourRgb));
    unit.SetValue(utColour1, CValue(CRgba(250, 10, 10, 255)));
    // (250, 10, 10) matches the red slot, whose range starts at byte 10, and the value read back
    // is the slot's own colour.
    EXPECT_EQ(10, sub.At(0));
    EXPECT_EQ(CRgba(255, 0, 0, 255), CRgba(unit.GetValue(utColour1).GetColour()));
    unit.SetValue(utColour2, CValue(1u));
    EXPECT_TRUE(unit.IsBusy());
}

TEST_F(UnitColourTest, CmyAndEmittersRenderFromTheSameColourMinusTheEffect)
{
    // Cyan, magenta, yellow on 0-2 and red, green, blue on 3-5.
    Give({R(cfCyan, 0), R(cfMagenta, 1), R(cfYellow, 2), R(cfRed, 3), R(cfGreen, 4), R(cfBlue, 5)});
    const struct
    {
        CRgba colour;
        CRgba effect;
        uint8_t expected[6];
    } cases[] = {
        {CRgba(255, 255, 255, 255), CRgba(255, 0, 0, 255), {255, 0, 0, 0, 255, 255}},
        {CRgba(200, 100, 50, 255), CRgba(50, 50, 50, 255), {105, 205, 255, 150, 50, 0}},
        {CRgba(10, 20, 30, 255), CRgba(0, 0, 0, 255), {245, 235, 225, 10, 20, 30}},
    };
    // Both groups render the colour minus the effect, with CMY as its complement. For example,
    // (200, 100, 50) minus (50, 50, 50) is (150, 50, 0) for red, green and blue, and 255 minus
    // that, (105, 205, 255), for cyan, magenta and yellow.
    for (const auto& c : cases)
    {
        unit.SetValue(utColourRgb, CValue(c.colour));
        // The effect colour is set after the base colour and must reach the channels without
        // another SetValue.
        unit.SetEffectColour(CColour16(c.effect));
        for (uint32_t channel = 0; channel < 6; ++channel)
        {
            EXPECT_EQ(c.expected[channel], sub.At(channel))
                << channel << " of " << CRgba(c.colour).GetHexText() << " - " << CRgba(c.effect).GetHexText();
        }
    }
    // Highlighted, both groups show white.
    unit.SetHighlight(true);
    // Highlight shows white through both groups: CMY all 0 and the emitters all 255.
    const uint8_t white[] = {0, 0, 0, 255, 255, 255};
    for (uint32_t channel = 0; channel < 6; ++channel)
    {
        EXPECT_EQ(white[channel], sub.At(channel)) << channel;
    }
}

TEST_F(UnitColourTest, VirtualDimmingTakesTheMasterOnTheUnclampedLevel)
{
    Give({R(cfRed, 0), R(cfGreen, 1), R(cfBlue, 2)});
    unit.SetValue(utColourRgb, CValue(CRgba(200, 0, 0, 255)));
    // Each case gives the dimmer, the dimmer effect, the master and the expected byte for a red of
    // 200.
    const struct
    {
        float dimmer;
        float effect;
        float master;
        uint8_t red;
    } cases[] = {
        {1.0f, 0.5f, 0.5f, 150}, {1.0f, 0.5f, 1.0f, 200}, {0.5f, 0.25f, 0.5f, 75},
        {0.2f, -0.5f, 0.5f, 0},  {1.0f, 0.0f, 0.5f, 100}, {0.25f, 0.0f, 1.0f, 50},
    };
    // The master multiplies dimmer plus effect before any clamp. 1.0 + 0.5 = 1.5 at master 0.5
    // gives 0.75, so 150, while at master 1.0 the 1.5 clamps to full, 200. 0.2 - 0.5 falls below
    // zero and gives 0.
    for (const auto& c : cases)
    {
        groups.SetMasterLevel(c.master);
        unit.SetValue(utDimmer, CValue(c.dimmer));
        unit.SetDimmerEffect(c.effect);
        unit.Output();
        EXPECT_EQ(c.red, sub.At(0)) << c.dimmer << " + " << c.effect << " at master " << c.master;
    }
    // What the interface reads stays within -1..1.
    groups.SetMasterLevel(1.0f);
    // Dimmer 1.0 plus effect 0.5 is 1.5 inside the unit, but the output value read back is clamped
    // to 1.0.
    unit.SetValue(utDimmer, CValue(1.0f));
    unit.SetDimmerEffect(0.5f);
    CValue output;
    unit.GetOutputValue(utDimmer, output);
    EXPECT_FLOAT_EQ(1.0f, output.GetFloat());
}
