/*
 * Checks the timed lamp, reset and macro units. Each drives a range of channel 0 of a test
 * personality into a CRecordingSub, and for reset and macro the tests also check how the channel
 * returns to a linked intensity unit. TicksWhile advances a unit until its byte changes and counts
 * the ticks, which the tests compare with the wheel times.
 */
#include "engine/units/UnitIntensity.h"
#include "engine/units/UnitLamp.h"
#include "engine/units/UnitMacro.h"
#include "engine/units/UnitReset.h"
#include "engine/units/UnitShutter.h"
#include "support/UnitTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// Ticks until the unit's channel leaves the given value, at most 1000.
template <class TUnit> int TicksWhile(TUnit& unit, const CRecordingSub& sub, uint32_t offset, uint8_t level)
{
    // The count is capped at 1000 ticks so a byte that never changes still ends the loop; a return
    // of 1000 means the byte held.
    int ticks = 0;
    while (sub.At(offset) == level && ticks < 1000)
    {
        unit.Advance(kTick);
        ++ticks;
    }
    return ticks;
}
} // namespace

TEST(UnitLamp, TimedPulseAndSteadyLamp)
{
    CTestPersonality personality;
    CPersWheel* wheel = personality.Wheel(ucLamp);
    CTestPersonality::Add(wheel, cfOn, 0, 220, 229);
    CTestPersonality::Add(wheel, cfOff, 0, 230, 239);
    wheel->SetTime(5.0f, true);
    CRecordingSub sub;
    CUnitLamp lamp(&sub);
    lamp.SetWheel(wheel);
    // Nothing is written before a value is set.
    EXPECT_EQ(0, sub.At(0));

    lamp.SetValue(utLampOn, CValue(true));
    EXPECT_EQ(220, sub.At(0));
    // Lamp on records this pair of codes.
    EXPECT_EQ(std::vector<uint32_t>({541, 542}), sub.codes);
    EXPECT_TRUE(lamp.GetValue(utLampOn).GetBool());
    for (int i = 0; i < 100; ++i)
    {
        lamp.Advance(kTick);
    }
    lamp.SetValue(utLampOn, CValue(true));
    // The count started before the 100 ticks already run; a restart would have made the byte last
    // the full count again from the second Lamp on.
    EXPECT_NEAR(140, TicksWhile(lamp, sub, 0, 220), 1) << "6 s in all; a second Lamp on does not restart it";
    EXPECT_EQ(0, sub.At(0));
    // The end of the pulse records the same pair of codes again.
    EXPECT_EQ(std::vector<uint32_t>({541, 542, 541, 542}), sub.codes);

    // A negative time makes Lamp on steady.
    wheel->SetTime(-1.0f, true);
    lamp.SetValue(utLampOn, CValue(true));
    EXPECT_EQ(CUnitLamp::kOnSteady, lamp.GetState());
    // A steady lamp holds 220 for the whole 1000-tick cap.
    EXPECT_EQ(1000, TicksWhile(lamp, sub, 0, 220));
    lamp.SetValue(utLampOff, CValue(true));
    EXPECT_EQ(CUnitLamp::kIdle, lamp.GetState());
    EXPECT_EQ(0, sub.At(0));
}

TEST(UnitReset, PulseEndsAndHandsTheChannelBack)
{
    CTestPersonality personality;
    CPersWheel* wheel = personality.Wheel(ucReset);
    CTestPersonality::Add(wheel, cfOn, 0, 240, 249);
    CPersWheel* dimmer = personality.Wheel(ucDimmer);
    // Dimmer Control 0-199 shares channel 0 with the reset range 240-249.
    CTestPersonality::Add(dimmer, cfControl, 0, 0, 199);
    CRecordingSub sub;
    CGroupManager groups(nullptr);
    CUnitIntensity intensity(&sub, &groups);
    intensity.SetChannel(dimmer->FindRange(cfControl, 0));
    intensity.SetValue(utDimmer, CValue(0.5f));
    CUnitReset reset(&sub);
    reset.SetWheel(wheel);
    reset.SetIntensityUnit(&intensity);

    // A wheel without a time still ends its pulse, after a second.
    reset.SetValue(utReset, CValue(true));
    EXPECT_EQ(240, sub.At(0));
    EXPECT_TRUE(reset.IsResetting());
    // About 41 ticks make up the second-long pulse for a wheel without a time.
    EXPECT_NEAR(41, TicksWhile(reset, sub, 0, 240), 1);
    EXPECT_FALSE(reset.IsResetting());
    // 0.5 × 199 = 99.5, written as 99.
    EXPECT_EQ(99, sub.At(0)) << "the dimmer below full has its channel back";

    wheel->SetTime(2.0f, true);
    reset.SetValue(utReset, CValue(true));
    for (int i = 0; i < 40; ++i)
    {
        reset.Advance(kTick);
    }
    reset.SetValue(utReset, CValue(true));
    // After 40 ticks a second reset arrives; about 80 more ticks remain, 120 in all from the first
    // reset.
    EXPECT_NEAR(80, TicksWhile(reset, sub, 0, 240), 1) << "a reset while one runs is ignored";
}

TEST(UnitMacro, SelectionIsClampedAndHeldBySharedUnits)
{
    CTestPersonality personality;
    CPersWheel* wheel = personality.Wheel(ucMacro);
    for (int i = 0; i < 4; ++i)
    {
        // Four On ranges: 200-209, 210-219, 220-229 and 230-239.
        CTestPersonality::Add(wheel, cfOn, 0, static_cast<uint8_t>(200 + 10 * i),
                              static_cast<uint8_t>(209 + 10 * i));
    }
    CPersWheel* dimmer = personality.Wheel(ucDimmer);
    CTestPersonality::Add(dimmer, cfControl, 0, 0, 199);
    CRecordingSub sub;
    CGroupManager groups(nullptr);
    CUnitIntensity intensity(&sub, &groups);
    intensity.SetChannel(dimmer->FindRange(cfControl, 0));
    CUnitMacro macro(&sub);
    macro.SetWheel(wheel);
    EXPECT_EQ(0, sub.At(0));

    macro.SetValue(utMacro, CValue(7u));
    // 7 is clamped to the last macro, 4, whose range starts at 230.
    EXPECT_EQ(4u, macro.GetMacro());
    EXPECT_EQ(230, sub.At(0));

    macro.SetIntensityUnit(&intensity);
    intensity.SetValue(utDimmer, CValue(0.5f));
    sub.ClearRecord();
    macro.SetValue(utMacro, CValue(2u));
    // The selection still records its code while the dimmer keeps the channel.
    EXPECT_EQ(std::vector<uint32_t>({550}), sub.codes);
    EXPECT_TRUE(sub.writes.empty()) << "the dimmer below full holds the channel";
    macro.SetValue(utMacro, CValue(0u));
    EXPECT_EQ(99, sub.At(0)) << "macro 0 lets the dimmer render";
}
