/*
 * Checks the intensity unit: levels to 8- and 16-bit bytes, reversed ranges, repeat suppression,
 * the group manager's master and blackout, a linked shutter unit, highlight, the Sinus and Step
 * effects, and handing one control channel between dimmer and shutter. The fixture builds a dimmer
 * wheel and hands its ranges to a CUnitIntensity that writes into a CRecordingSub.
 * SharedControlChannel instead lets the unit builder factory make every unit from a personality
 * whose dimmer, shutter, lamp, display, stand-alone and macro ranges all sit on channel 0. The
 * route tests check that whatever returns that channel during highlight ends on the dimmer's full
 * byte.
 */
#include "engine/core/Fx.h"
#include "engine/units/UnitBuilder.h"
#include "engine/units/UnitGobo.h"
#include "engine/units/UnitIntensity.h"
#include "engine/units/UnitShutter.h"
#include "support/UnitTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace
{
class UnitIntensityTest : public ::testing::Test
{
protected:
    // Dimmer 16-bit on channels 0 and 1.
    void Build(bool fine)
    {
        CPersWheel* wheel = personality.Wheel(ucDimmer);
        CTestPersonality::Add(wheel, cfControl, 0, 0, 255);
        if (fine)
        {
            CTestPersonality::Add(wheel, cfControlLsb, 1, 0, 255);
        }
        unit.SetChannel(wheel->FindRange(cfControl, 0));
        // The LSB lookup runs even when Build(false) added no LSB range.
        unit.SetChannel(wheel->FindRange(cfControlLsb, 0));
    }

    CTestPersonality personality;
    CRecordingSub sub;
    CGroupManager groups{nullptr};
    CUnitIntensity unit{&sub, &groups};
};
} // namespace

TEST_F(UnitIntensityTest, LevelsInBytesOut)
{
    Build(true);
    const struct
    {
        float level;
        uint8_t coarse;
        uint8_t fine;
    } cases[] = {{0.0f, 0, 0},     {0.5f, 127, 255}, {1.0f, 255, 255}, {0.25f, 0x3F, 0xFF},
                 {1.7f, 255, 255}, {-0.3f, 0, 0},    {NAN, 0, 0},      {0.75f, 191, 255}};
    // The 16-bit value is level × 65535 with the fraction dropped: 0.5 gives 32767 (127, 255),
    // 0.25 gives 16383 (0x3F, 0xFF) and 0.75 gives 49151 (191, 255). Levels above 1 give full,
    // while levels below 0 and NaN give 0.
    for (const auto& c : cases)
    {
        // Setting 0.1 first makes every case a change, because an unchanged level is not rendered
        // again.
        unit.SetValue(utDimmer, CValue(0.1f));
        unit.SetValue(utDimmer, CValue(c.level));
        EXPECT_EQ(c.coarse, sub.At(0)) << c.level;
        EXPECT_EQ(c.fine, sub.At(1)) << c.level;
    }
}

TEST_F(UnitIntensityTest, RangesScaleTheBytesAndSupportNeedsACoarseChannel)
{
    // Without a channel, nothing is supported.
    EXPECT_FALSE(unit.Supports(utDimmer));
    CPersWheel* wheel = personality.Wheel(ucDimmer);
    // The range runs from 255 down to 0 on channel 3, so the byte moves against the level.
    CTestPersonality::Add(wheel, cfControl, 3, 255, 0);
    unit.SetChannel(wheel->FindRange(cfControl, 0));
    EXPECT_TRUE(unit.HasChannel());
    // A coarse channel alone enables the dimmer, the intensity effect, the shutter and linear
    // strobe, but not pulse strobe.
    for (UnitType type : {utDimmer, utIntensityFx, utShutter, utStrobeLinear})
    {
        EXPECT_TRUE(unit.Supports(type)) << type;
    }
    EXPECT_FALSE(unit.Supports(utStrobePulse));
    unit.SetValue(utDimmer, CValue(1.0f));
    // On the reversed range, full maps to 0 and zero maps to 255.
    EXPECT_EQ(0, sub.At(3));
    unit.SetValue(utDimmer, CValue(0.0f));
    EXPECT_EQ(255, sub.At(3));
}

TEST_F(UnitIntensityTest, SameLevelTwiceRendersAndPostsOnce)
{
    Build(false);
    sub.ClearRecord();
    unit.SetValue(utDimmer, CValue(0.6f));
    unit.SetValue(utDimmer, CValue(0.6f));
    // Two sets of 0.6 give one write and one posted attribute.
    EXPECT_EQ(1u, sub.writes.size());
    ASSERT_EQ(1u, sub.posted.size());
    EXPECT_EQ(utDimmer, sub.posted[0]);
}

TEST_F(UnitIntensityTest, MasterBlackoutShutterAndHighlight)
{
    Build(false);
    unit.SetValue(utDimmer, CValue(1.0f));
    groups.SetMasterLevel(0.5f);
    unit.Output();
    // 1.0 × master 0.5 = 0.5, written as 127.
    EXPECT_EQ(127, sub.At(0));

    groups.SetBlackout(true);
    unit.Output();
    EXPECT_EQ(0, sub.At(0)) << "no shutter takes the blackout";

    // A shutter that supports Shutter closes for the blackout instead.
    CPersWheel* shutterWheel = personality.Wheel(ucShutter);
    CTestPersonality::Add(shutterWheel, cfClosed, 5, 0, 7);
    CUnitShutter shutter(&sub, &groups);
    shutter.SetWheel(shutterWheel);
    unit.SetShutterUnit(&shutter);
    // With a shutter that has a Closed range on channel 5 (0-7), the blackout closes that shutter
    // and the dimmer keeps its 127.
    unit.Output();
    EXPECT_EQ(127, sub.At(0));
    EXPECT_EQ(0, sub.At(5));

    // Highlight sends full through master and blackout.
    unit.SetValue(utDimmer, CValue(0.0f));
    // Highlight gives 255 even though the dimmer is 0, the master is at half and the blackout is
    // on.
    unit.SetHighlight(true);
    EXPECT_EQ(255, sub.At(0));
    unit.SetHighlight(false);
    // Resets highlight, blackout and master so the shutter check below sees only the dimmer.
    groups.SetBlackout(false);
    groups.SetMasterLevel(1.0f);
    unit.SetValue(utDimmer, CValue(0.8f));

    // A closed shutter on the dimmer forces zero.
    unit.SetValue(utShutter, CValue(true));
    EXPECT_EQ(0, sub.At(0));
    EXPECT_TRUE(unit.GetValue(utShutter).GetBool());
    unit.SetValue(utShutter, CValue(false));
    // Opening the shutter gives 0.8 × 255 = 204.
    EXPECT_EQ(204, sub.At(0));
}

TEST_F(UnitIntensityTest, SinusEffectSwingsAroundTheLevelAtChosenTicks)
{
    Build(false);
    unit.SetValue(utDimmer, CValue(0.8f));
    // The effect runs at speed 0.5 with amplitude 0.5 and offset 0.25, and setting it records one
    // code.
    unit.SetValue(utIntensityFx, CValue(CFx(fxSinus, 0.5f, 0.5f, 0.25f)));
    EXPECT_EQ(std::vector<uint32_t>({504}), sub.codes);

    // Offset 0.25 starts at the top of the sine: 0.8 + 0.5, clamped to full.
    unit.Advance(0.0f);
    EXPECT_EQ(255, sub.At(0));
    CValue output;
    unit.GetOutputValue(utDimmer, output);
    EXPECT_FLOAT_EQ(1.0f, output.GetFloat());
    // The stored dimmer stays at 0.8; only the output carries the effect.
    EXPECT_FLOAT_EQ(0.8f, unit.GetValue(utDimmer).GetFloat());

    // Half a cycle later (speed 0.5: 0.090269 rad per tick) it is at 0.3.
    CFx effect(fxSinus, 0.5f, 0.5f, 0.25f);
    const double increment = effect.GetRate(kTick);
    // Half a cycle is π divided by the per-tick phase step, rounded to whole ticks.
    const int halfCycle = static_cast<int>(std::round(3.141592653589793 / increment));
    for (int i = 0; i < halfCycle; ++i)
    {
        unit.Advance(kTick);
    }
    unit.GetOutputValue(utDimmer, output);
    // 0.8 - 0.5 = 0.3, about 0.3 × 255 = 76 as a byte; the tolerances cover the rounding of the
    // tick count.
    EXPECT_NEAR(0.3f, output.GetFloat(), 0.01f);
    EXPECT_NEAR(76, sub.At(0), 3);

    // Changing only the speed keeps the phase; a new algorithm restarts it.
    unit.SetValue(utIntensityFx, CValue(CFx(fxSinus, 0.1f, 0.5f, 0.25f)));
    unit.Advance(0.0f);
    // Still near 76 after the speed change, so the phase was kept.
    EXPECT_NEAR(76, sub.At(0), 3);
    unit.SetValue(utIntensityFx, CValue(CFx(fxStep, 0.1f, 0.5f, 0.0f)));
    unit.Advance(0.0f);
    EXPECT_EQ(255, sub.At(0)) << "Step starts at +1";
}

TEST_F(UnitIntensityTest, SharedChannelGoesToTheShutterWhileItIsActive)
{
    // One channel: dimmer 0..127 via Control and the shutter's Closed and
    // Linear ranges above it.
    CPersWheel* dimmer = personality.Wheel(ucDimmer);
    // The dimmer gets only 0-127 of the channel.
    CTestPersonality::Add(dimmer, cfControl, 0, 0, 127);
    CPersWheel* shutterWheel = personality.Wheel(ucShutter);
    CTestPersonality::Add(shutterWheel, cfClosed, 0, 128, 135);
    CTestPersonality::Add(shutterWheel, cfLinear, 0, 136, 255);
    unit.SetChannel(dimmer->FindRange(cfControl, 0));
    CUnitShutter shutter(&sub, &groups);
    shutter.SetWheel(shutterWheel);
    // Shutter and intensity are linked both ways, so either can hand the channel over.
    shutter.LinkIntensity(&unit);
    unit.SetShutterUnit(&shutter);

    unit.SetValue(utDimmer, CValue(0.5f));
    // 0.5 × 127 = 63.5, written as 63.
    EXPECT_EQ(63, sub.At(0));
    shutter.SetValue(utStrobeLinear, CValue(0.5f));
    // 0.5 of the Linear range: 136 + 0.5 × 119 = 195.5, written as 195.
    EXPECT_EQ(195, sub.At(0));
    unit.SetValue(utDimmer, CValue(0.6f));
    EXPECT_EQ(195, sub.At(0)) << "the strobing shutter keeps the channel";
    shutter.SetValue(utStrobeLinear, CValue(0.0f));
    // The dimmer's 0.6 gives 0.6 × 127 = 76.2, so 76.
    EXPECT_EQ(76, sub.At(0)) << "open and still: the dimmer below full gets it back";
    shutter.SetValue(utShutter, CValue(true));
    // Closing the shutter writes its Closed range start, 128.
    EXPECT_EQ(128, sub.At(0));
}

namespace
{
// One control channel 0 carries the dimmer (0-127), the shutter's Closed
// (128-135) and Linear (136-255) ranges, and the lamp, display, stand-alone
// and macro commands; built as a patched fixture would be, at Dimmer 0.5
// with the shutter closed.
class SharedControlChannel
{
public:
    SharedControlChannel()
    {
        CTestPersonality::Add(personality.Wheel(ucDimmer), cfControl, 0, 0, 127);
        CPersWheel* shutter = personality.Wheel(ucShutter);
        CTestPersonality::Add(shutter, cfClosed, 0, 128, 135);
        CTestPersonality::Add(shutter, cfLinear, 0, 136, 255);
        CTestPersonality::Add(personality.Wheel(ucLamp), cfOn, 0, 200, 209);
        CPersWheel* display = personality.Wheel(ucDisplay);
        CTestPersonality::Add(display, cfOn, 0, 210, 219);
        // The display wheel gets a time of 1.0.
        display->SetTime(1.0f, true);
        CTestPersonality::Add(personality.Wheel(ucStandAlone), cfOn, 0, 220, 229);
        CTestPersonality::Add(personality.Wheel(ucMacro), cfOn, 0, 240, 249);
        CPersRef reference;
        reference.Set(nullptr, &personality.model, nullptr);
        sub.reset(new CRecordingSub(reference, &groups));
        // The factory makes the units from the personality's model, as for a patched fixture.
        GetUnitBuilderFactory().BuildUnits(*sub);
        // One tick runs before the first values are set.
        sub->Advance(kTick);
        sub->SetUnitValue(utDimmer, CValue(0.5f));
        sub->SetUnitValue(utShutter, CValue(true));
    }

    CTestPersonality personality;
    CGroupManager groups{nullptr};
    std::unique_ptr<CRecordingSub> sub;
};
} // namespace

TEST(UnitIntensitySharedChannel, HighlightOverAClosedShutterSendsTheDimmerFull)
{
    SharedControlChannel fixture;
    CRecordingSub& sub = *fixture.sub;
    EXPECT_EQ(128, sub.At(0)) << "closed";
    sub.SetHighlight(true);
    // 127 is the top of the dimmer's 0-127 range.
    EXPECT_EQ(127, sub.At(0)) << "highlighted: the dimmer at full, the shutter open";
    sub.SetHighlight(false);
    EXPECT_EQ(128, sub.At(0)) << "closed again";
}

TEST(UnitIntensitySharedChannel, EveryHandBackWhileHighlightedEndsAtTheDimmer)
{
    const struct
    {
        const char* route;
        // Each route is a different way for another unit to give channel 0 back during highlight.
        std::function<void(CRecordingSub&, CGroupManager&)> run;
    } routes[] = {
        {"grand master",
         [](CRecordingSub& sub, CGroupManager& groups)
         {
             groups.SetMasterLevel(0.5f);
             // Only the dimmer attribute is rendered after the master change.
             sub.RenderAttribute(utDimmer);
         }},
        {"blackout",
         [](CRecordingSub& sub, CGroupManager& groups)
         {
             groups.SetBlackout(true);
             // Only the shutter attribute is rendered after the blackout.
             sub.RenderAttribute(utShutter);
         }},
        {"lamp off",
         [](CRecordingSub& sub, CGroupManager&)
         {
             sub.SetUnitValue(utLampOn, CValue(true));
             // Lamp on takes the channel and Lamp off releases it.
             sub.SetUnitValue(utLampOff, CValue(true));
         }},
        {"display count-down",
         [](CRecordingSub& sub, CGroupManager&)
         {
             sub.SetUnitValue(utDisplay, CValue(true));
             // 100 ticks let the display command's timed part run out.
             for (int tick = 0; tick < 100; ++tick)
             {
                 sub.Advance(kTick);
             }
         }},
        {"stand-alone off",
         [](CRecordingSub& sub, CGroupManager&)
         {
             sub.SetUnitValue(utStandAlone, CValue(true));
             // Stand-alone on takes the channel, and off gives it back.
             sub.SetUnitValue(utStandAlone, CValue(false));
         }},
        {"macro 0",
         [](CRecordingSub& sub, CGroupManager&)
         {
             sub.SetUnitValue(utMacro, CValue(1u));
             // Macro 1 takes the channel, and macro 0 gives it back.
             sub.SetUnitValue(utMacro, CValue(0u));
         }},
    };
    for (const auto& route : routes)
    {
        // Each route gets a new fixture, so no route inherits state from another.
        SharedControlChannel fixture;
        CRecordingSub& sub = *fixture.sub;
        sub.SetHighlight(true);
        route.run(sub, fixture.groups);
        EXPECT_EQ(127, sub.At(0)) << route.route;
    }
}
