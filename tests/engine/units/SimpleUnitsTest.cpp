/*
 * Drives single units directly against a recording sub, without an engine, to check how each one
 * turns attribute values into channel bytes. Each test builds a CTestPersonality wheel from ranges
 * given as function, channel, first value and last value, then attaches it to a unit. The written
 * bytes are read back with At, alongside the recorded codes, writes and posted types. Several
 * tests link an intensity unit to a switch-like unit on the same channel to see which one owns the
 * byte.
 */
#include "engine/core/Fx.h"
#include "engine/units/UnitBarrel.h"
#include "engine/units/UnitCustom.h"
#include "engine/units/UnitDisplay.h"
#include "engine/units/UnitFrost.h"
#include "engine/units/UnitIntensity.h"
#include "engine/units/UnitIris.h"
#include "engine/units/UnitLad.h"
#include "engine/units/UnitLinear.h"
#include "engine/units/UnitParked.h"
#include "engine/units/UnitStandAlone.h"
#include "support/UnitTestSupport.h"

#include <gtest/gtest.h>

TEST(UnitLinear, LevelsInBytesOut)
{
    CTestPersonality personality;
    CPersWheel* focus = personality.Wheel(ucFocus);
    CTestPersonality::Add(focus, cfControl, 0, 0, 255);
    CTestPersonality::Add(focus, cfControlLsb, 1, 0, 255);
    CPersWheel* zoom = personality.Wheel(ucZoom);
    // Zoom's range runs backwards, 200 down to 10, so a rising level lowers the byte: 0.5 gives
    // 200 minus 95, which is 105.
    CTestPersonality::Add(zoom, cfControl, 2, 200, 10);
    CRecordingSub sub;
    CUnitLinear focusUnit(&sub, utFocus);
    focusUnit.SetWheel(focus);
    CUnitLinear zoomUnit(&sub, utZoom);
    zoomUnit.SetWheel(zoom);

    const struct
    {
        float level;
        uint8_t focusCoarse;
        uint8_t focusFine;
        uint8_t zoom;
    } cases[] = {{0.5f, 127, 255, 105}, {1.4f, 255, 255, 10}, {0.0f, 0, 0, 200}, {NAN, 0, 0, 200}};
    for (const auto& c : cases)
    {
        // Each case first sets 0.3, which differs from every case level, so the following value is
        // always a change.
        focusUnit.SetValue(utFocus, CValue(0.3f));
        zoomUnit.SetValue(utZoom, CValue(0.3f));
        focusUnit.SetValue(utFocus, CValue(c.level));
        zoomUnit.SetValue(utZoom, CValue(c.level));
        EXPECT_EQ(c.focusCoarse, sub.At(0)) << c.level;
        EXPECT_EQ(c.focusFine, sub.At(1)) << c.level;
        EXPECT_EQ(c.zoom, sub.At(2)) << c.level;
    }
    sub.ClearRecord();
    // After clearing, a full level followed by 1.4 leaves exactly one recorded code.
    focusUnit.SetLevel(1.0f);
    focusUnit.SetLevel(1.4f);
    EXPECT_EQ(std::vector<uint32_t>({508}), sub.codes);
    // A linear unit supports only the type it was made for.
    EXPECT_TRUE(focusUnit.Supports(utFocus));
    EXPECT_FALSE(focusUnit.Supports(utZoom));
}

TEST(UnitIris, EffectHighlightAndClamping)
{
    CTestPersonality personality;
    CPersWheel* wheel = personality.Wheel(ucIris);
    CTestPersonality::Add(wheel, cfControl, 0, 0, 255);
    CRecordingSub sub;
    CUnitIris iris(&sub);
    iris.SetWheel(wheel);
    // 1.2 is clamped to 1.0 in both the stored value and the written byte.
    iris.SetValue(utIris, CValue(1.2f));
    EXPECT_FLOAT_EQ(1.0f, iris.GetValue(utIris).GetFloat());
    EXPECT_EQ(255, sub.At(0));
    sub.ClearRecord();
    // Setting the value the unit already holds writes nothing.
    iris.SetValue(utIris, CValue(1.0f));
    EXPECT_TRUE(sub.codes.empty());

    iris.SetValue(utIris, CValue(0.4f));
    // The step effect is posted as an IrisFx change. After one Advance the output is the base 0.4
    // plus 0.3, while the stored value stays 0.4.
    iris.SetValue(utIrisFx, CValue(CFx(fxStep, 0.0f, 0.3f, 0.0f)));
    EXPECT_EQ(std::vector<UnitType>({utIrisFx}), sub.posted);
    iris.Advance(kTick);
    CValue output;
    iris.GetOutputValue(utIris, output);
    EXPECT_FLOAT_EQ(0.7f, output.GetFloat());
    EXPECT_FLOAT_EQ(0.4f, iris.GetValue(utIris).GetFloat());
    EXPECT_EQ(179, sub.At(0));
    // Highlight writes 0 at once, over the effect's output.
    iris.SetHighlight(true);
    EXPECT_EQ(0, sub.At(0));
}

TEST(UnitFrost, ProportionalFrostIsALevel)
{
    CTestPersonality personality;
    CPersWheel* wheel = personality.Wheel(ucFrost);
    CTestPersonality::Add(wheel, cfControl, 0, 0, 255);
    CRecordingSub sub;
    CUnitFrost frost(&sub);
    frost.SetWheel(wheel);
    // Proportional frost keeps the float level and writes it scaled: 0.3 of 255 comes out as 76.
    frost.SetValue(utFrost, CValue(0.3f));
    EXPECT_FLOAT_EQ(0.3f, frost.GetValue(utFrost).GetFloat());
    EXPECT_EQ(76, sub.At(0));
}

TEST(UnitBarrel, SpeedChoosesTheRange)
{
    CTestPersonality personality;
    CPersWheel* wheel = personality.Wheel(ucBarrel);
    // Idle covers 0..9, clockwise 10..129 and counter-clockwise 130..249, so 250..255 is left
    // unclaimed.
    CTestPersonality::Add(wheel, cfIdle, 0, 0, 9);
    CTestPersonality::Add(wheel, cfRotateCw, 0, 10, 129);
    CTestPersonality::Add(wheel, cfRotateCcw, 0, 130, 249);
    CRecordingSub sub;
    CUnitBarrel barrel(&sub);
    barrel.SetWheel(wheel);
    // Negative speeds use the counter-clockwise range and positive ones the clockwise range. -0.5
    // gives 130 plus half of 119, which is 189.5, written as 189. 1.0 is the clockwise top, 129,
    // and -3.0 is clamped to -1, giving 249.
    const struct
    {
        float speed;
        uint8_t expected;
        // Idle is looked up among the values no range claims first: 250..255.
    } cases[] = {{-0.5f, 189}, {0.0f, 250}, {1.0f, 129}, {-3.0f, 249}};
    for (const auto& c : cases)
    {
        barrel.SetValue(utBarrel, CValue(c.speed));
        EXPECT_EQ(c.expected, sub.At(0)) << c.speed;
    }
}

TEST(UnitSwitches, LadStandAloneAndParked)
{
    CTestPersonality personality;
    CPersWheel* lad = personality.Wheel(ucLad);
    CTestPersonality::Add(lad, cfOn, 0, 100, 109);
    CPersWheel* standAlone = personality.Wheel(ucStandAlone);
    CTestPersonality::Add(standAlone, cfOn, 1, 200, 255);
    CPersWheel* dimmer = personality.Wheel(ucDimmer);
    CTestPersonality::Add(dimmer, cfControl, 1, 0, 199);
    CPersWheel* parked = personality.Wheel(ucParked);
    CTestPersonality::Add(parked, cfOn, 2, 42, 42);
    CTestPersonality::Add(parked, cfControl, 3, 17, 255);
    CRecordingSub sub;
    // Every channel starts at 99, so a channel the unit never writes keeps that mark.
    sub.Fill(99);
    CGroupManager groups(nullptr);

    CUnitLad ladUnit(&sub);
    ladUnit.SetWheel(lad);
    // SetWheel alone writes the off value, replacing the 99 fill.
    EXPECT_EQ(0, sub.At(0)) << "off: the idle value";
    ladUnit.SetValue(utLad, CValue(true));
    EXPECT_EQ(100, sub.At(0));
    EXPECT_EQ(std::vector<uint32_t>({546}), sub.codes);

    CUnitIntensity intensity(&sub, &groups);
    // The dimmer and the stand-alone switch share channel 1: the dimmer holds 0..199 and
    // stand-alone on holds 200..255.
    intensity.SetChannel(dimmer->FindRange(cfControl, 0));
    CUnitStandAlone standAloneUnit(&sub);
    standAloneUnit.SetWheel(standAlone);
    standAloneUnit.LinkIntensity(&intensity);
    intensity.SetValue(utDimmer, CValue(0.5f));
    standAloneUnit.SetValue(utStandAlone, CValue(true));
    EXPECT_EQ(200, sub.At(1));
    standAloneUnit.SetValue(utStandAlone, CValue(false));
    // At dimmer 0.5 the hand-back writes 0.5 of 0..199, which is 99 and so matches the fill.
    EXPECT_EQ(99, sub.At(1)) << "the dimmer below full took the channel back";
    intensity.SetValue(utDimmer, CValue(1.0f));
    standAloneUnit.SetValue(utStandAlone, CValue(true));
    standAloneUnit.SetValue(utStandAlone, CValue(false));
    EXPECT_EQ(0, sub.At(1)) << "full dimmer: the idle value";

    CUnitParked parkedUnit(&sub);
    // A parked unit supports nothing until a wheel is added.
    EXPECT_FALSE(parkedUnit.Supports(utParked));
    // Adding the wheel writes at once: the on value 42 on channel 2, and the start of the control
    // range, 17, on channel 3.
    parkedUnit.AddWheel(&sub, parked);
    EXPECT_EQ(42, sub.At(2));
    EXPECT_EQ(17, sub.At(3));
}

TEST(UnitDisplay, TimedCommandHandsTheChannelBack)
{
    CTestPersonality personality;
    CPersWheel* display = personality.Wheel(ucDisplay);
    // On and off share channel 0 with the dimmer's 0..239, and the wheel is given a time of 2.
    CTestPersonality::Add(display, cfOn, 0, 240, 244);
    CTestPersonality::Add(display, cfOff, 0, 245, 249);
    display->SetTime(2.0f, true);
    CPersWheel* dimmer = personality.Wheel(ucDimmer);
    CTestPersonality::Add(dimmer, cfControl, 0, 0, 239);
    CRecordingSub sub;
    CGroupManager groups(nullptr);
    CUnitIntensity intensity(&sub, &groups);
    intensity.SetChannel(dimmer->FindRange(cfControl, 0));
    intensity.SetValue(utDimmer, CValue(0.5f));
    CUnitDisplay unit(&sub);
    unit.SetWheel(display);
    unit.LinkIntensity(&intensity);

    unit.SetValue(utDisplay, CValue(true));
    EXPECT_EQ(240, sub.At(0));
    EXPECT_EQ(std::vector<uint32_t>({548}), sub.codes);
    // Ticks until the byte leaves the on value, capped at 200 so a unit that never releases the
    // channel fails instead of looping.
    int ticks = 0;
    while (sub.At(0) == 240 && ticks < 200)
    {
        unit.Advance(kTick);
        ++ticks;
    }
    EXPECT_NEAR(121, ticks, 1) << "about 3 s of ticks";
    // After the timed command the dimmer owns the channel again: 0.5 of 0..239 is 119.
    EXPECT_EQ(119, sub.At(0));

    // Without a time: off writes Idle, and nothing when there is none.
    CTestPersonality steady;
    CPersWheel* plain = steady.Wheel(ucDisplay);
    CTestPersonality::Add(plain, cfOn, 0, 0, 255);
    CRecordingSub plainSub;
    CUnitDisplay plainUnit(&plainSub);
    plainUnit.SetWheel(plain);
    plainUnit.SetValue(utDisplay, CValue(true));
    // With one on range over the whole channel, on writes its first value, 0, in a single write.
    EXPECT_EQ(0, plainSub.At(0));
    EXPECT_EQ(1u, plainSub.writes.size());
    plainSub.ClearRecord();
    plainUnit.SetValue(utDisplay, CValue(false));
    EXPECT_TRUE(plainSub.writes.empty());
}

TEST(UnitCustom, ChannelsAreNumberedInTheOrderFound)
{
    CTestPersonality personality;
    CRecordingSub sub;
    CUnitCustom unit(&sub);
    // Nine wheels are asked for, but only eight channels are counted; AddWheel is called even when
    // Wheel gives null, so it must accept null.
    for (uint32_t i = 0; i < 9; ++i)
    {
        CPersWheel* wheel = personality.Wheel(ucCustom);
        if (wheel)
        {
            CTestPersonality::Add(wheel, cfControl, i, 0, 255);
        }
        unit.AddWheel(wheel);
    }
    EXPECT_EQ(8u, unit.GetCountChannel());
    EXPECT_TRUE(unit.Supports(utCustom8));
    // Custom types are consecutive from Custom1, so Custom1 + 2 drives the third channel, channel
    // 2.
    unit.SetValue(static_cast<UnitType>(utCustom1 + 2), CValue(0.5f));
    EXPECT_EQ(127, sub.At(2));
    EXPECT_EQ(std::vector<uint32_t>({554}), sub.codes);
    unit.SetValue(static_cast<UnitType>(utCustom1 + 2), CValue(7.0f));
    EXPECT_EQ(255, sub.At(2)) << "levels are clamped";
    // Labels number from one and are produced even for index 8, past the eight channels.
    EXPECT_EQ("Custom 9", unit.GetLabel(8));
}
