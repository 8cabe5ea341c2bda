/*
 * Checks the gobo, prism and frost units against a test personality. The fixture puts four library
 * gobos on channel 0 of a gobo wheel and gives that wheel to a CUnitGobo. Each test sets values
 * and reads back the bytes a CRecordingSub recorded. The tests cover selection by index, fraction
 * and name, rotation ranges by direction, the wheel's closed gobo acting as a shutter, scroll and
 * shake on separate channels, prism selection by facet count with rotation and a 16-bit index, and
 * frost and prism units linked over one shared channel.
 */
#include "engine/units/UnitFrost.h"
#include "engine/units/UnitGobo.h"
#include "engine/units/UnitPrism.h"
#include "engine/units/WheelGobo.h"
#include "support/UnitTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
class UnitGoboTest : public ::testing::Test
{
protected:
    // Slots on channel 0 (open, NO_01, stars, closed); rotation on channel
    // 1 with Idle left below it.
    UnitGoboTest()
    {
        // Only STANDARD_CLOSED is added to the library explicitly, before the slots look their
        // gobos up by name.
        personality.libraries.gobos.AddGobo("STANDARD_CLOSED");
        wheel = personality.Wheel(ucGobo);
        const char* gobos[] = {"STANDARD_OPEN", "NO_01", "ROSCO_STARS", "STANDARD_CLOSED"};
        for (int i = 0; i < 4; ++i)
        {
            // Slot i covers bytes 10i to 10i+9, so the slots start at 0, 10, 20 and 30.
            CPersSlot* slot = CTestPersonality::Slot(wheel, 0, static_cast<uint8_t>(10 * i),
                                                     static_cast<uint8_t>(10 * i + 9));
            slot->SetGobo(personality.libraries.gobos.FindGobo(gobos[i]), true);
        }
        unit.AddWheel(wheel);
    }

    CTestPersonality personality;
    CPersWheel* wheel = nullptr;
    CRecordingSub sub;
    // Declared after personality, so the gobo library it points to already exists.
    CUnitGobo unit{&sub, &personality.libraries.gobos};
};
} // namespace

TEST_F(UnitGoboTest, GoboSelectionInBytesOut)
{
    const struct
    {
        CValue value;
        uint8_t expected;
    } cases[] = {
        {CValue(1u), 10},          {CValue(9u), 10},     {CValue(0.5f), 20},
        {CValue(1.0f), 30},        {CValue(0.0f), 0},    {CValue("rosco_stars"), 20},
        {CValue("ACME_NONE"), 20}, {CValue("NO_02"), 0},
    };
    // An index selects a slot's start byte, so 1 gives 10. Fractions spread over the four slots:
    // 0.5 lands on slot 2 (byte 20) and 1.0 on slot 3 (byte 30). Names match regardless of case,
    // so "rosco_stars" gives 20.
    for (const auto& c : cases)
    {
        unit.SetValue(utGobo1, c.value);
        EXPECT_EQ(c.expected, sub.At(0)) << c.value.GetDisplayText();
    }
    unit.SetValue(utGobo1, CValue(2u));
    // After index 2 the value reads back as unsigned 2 and carries the gobo's library name as its
    // text.
    const CValue value = unit.GetValue(utGobo1);
    EXPECT_EQ(vtUnsigned, value.GetType());
    EXPECT_EQ(2u, value.GetUnsigned());
    EXPECT_EQ("ROSCO_STARS", value.GetText());
    EXPECT_TRUE(unit.HasGoboSelected());
}

TEST_F(UnitGoboTest, RotationNeverTurnsTheOtherWay)
{
    // Rotation on channel 1: clockwise 128-191 and counter-clockwise
    // 192-255, or only one of them with Idle left below. A direction the
    // wheel lacks rests the channel (0) instead of keeping a turn.
    const struct
    {
        bool cw;
        bool ccw;
        float rotation;
        int expected;
    } cases[] = {
        {true, true, 0.5f, 159}, {true, true, -0.5f, 223}, {true, false, 0.5f, 191},
        {true, false, -0.5f, 0}, {false, true, -0.5f, 191}, {false, true, 0.5f, 0},
    };
    // Each fraction scales into the range for its direction. With both ranges, 0.5 clockwise gives
    // 128 + 0.5 × 63 = 159 and -0.5 gives 192 + 31 = 223; clockwise alone gives 128 + 0.5 × 127 =
    // 191. A sign the wheel has no range for gives 0.
    for (const auto& c : cases)
    {
        // Each case gets a fresh personality, sub and unit, so no wheel keeps ranges from an
        // earlier case.
        CTestPersonality rotating;
        CPersWheel* goboWheel = rotating.Wheel(ucGobo);
        CTestPersonality::Slot(goboWheel, 0, 0, 9);
        if (c.cw)
        {
            // With both directions present, clockwise takes 128-191; on its own it takes all of
            // 128-255.
            CTestPersonality::Add(goboWheel, cfRotateCw, 1, 128, c.ccw ? 191 : 255);
        }
        if (c.ccw)
        {
            CTestPersonality::Add(goboWheel, cfRotateCcw, 1, c.cw ? 192 : 128, 255);
        }
        CRecordingSub goboSub;
        CUnitGobo gobo(&goboSub, &rotating.libraries.gobos);
        gobo.AddWheel(goboWheel);
        ASSERT_TRUE(gobo.Supports(utGobo1Rotation));
        // Turning the way it can first, so a kept byte would show.
        gobo.SetValue(utGobo1Rotation, CValue(c.cw ? 0.25f : -0.25f));
        goboSub.ClearRecord();
        gobo.SetValue(utGobo1Rotation, CValue(c.rotation));
        // Each rotation change records exactly this one code.
        EXPECT_EQ(std::vector<uint32_t>({528}), goboSub.codes);
        EXPECT_EQ(c.expected, goboSub.At(1)) << c.cw << c.ccw << " " << c.rotation;
        gobo.SetValue(utGobo1Rotation, CValue(0.0f));
        // Only single-direction wheels are checked at rest; the zero byte for a two-direction
        // wheel is left unchecked.
        if (!(c.cw && c.ccw))
        {
            EXPECT_EQ(0, goboSub.At(1)) << "standing still, the idle fill rests the rotation channel";
        }
    }
}

TEST_F(UnitGoboTest, ShutterClosedWritesTheClosedGoboFirst)
{
    // A gobo wheel never serves Shutter as an attribute; its closed gobo is
    // driven through the wheel itself.
    EXPECT_FALSE(unit.Supports(utShutter));
    // Stars (slot 2) is selected first, so the return to it after the shutter opens can be seen.
    unit.SetValue(utGobo1, CValue(2u));
    CWheelGobo* goboWheel = unit.GetWheel(0);
    sub.ClearRecord();
    // The shutter value goes to the wheel object directly, because the unit does not take it as an
    // attribute.
    goboWheel->SetValue(utShutter, CValue(true));
    EXPECT_EQ(std::vector<uint32_t>({505}), sub.codes);
    // Closed shows the closed gobo in slot 3, byte 30, and records a single code.
    EXPECT_EQ(30, sub.At(0));
    goboWheel->SetHighlight(true);
    EXPECT_EQ(0, sub.At(0)) << "closed and highlighted shows the open gobo";
    goboWheel->SetHighlight(false);
    goboWheel->SetValue(utShutter, CValue(false));
    // Opening the shutter restores the selected stars gobo, byte 20.
    EXPECT_EQ(20, sub.At(0));
}

TEST_F(UnitGoboTest, ScrollAndShakeBothWrittenWhereFree)
{
    // Scroll shares channel 0 with the slots, above byte 39, while shake has channel 2 to itself.
    CTestPersonality::Add(wheel, cfScroll, 0, 128, 255);
    CTestPersonality::Add(wheel, cfShake, 2, 0, 255);
    EXPECT_TRUE(unit.Supports(utGoboScroll));
    EXPECT_TRUE(unit.Supports(utGoboShake));
    // With only one wheel there is no second gobo type.
    EXPECT_FALSE(unit.Supports(utGobo2));
    unit.SetValue(utGoboShake, CValue(0.5f));
    // 0.5 × 255 = 127.5, written as 127.
    EXPECT_EQ(127, sub.At(2));
    unit.SetValue(utGoboScroll, CValue(1.0f));
    EXPECT_EQ(255, sub.At(0));
    // Writing scroll on channel 0 leaves the shake byte on channel 2 untouched.
    EXPECT_EQ(127, sub.At(2));
}

TEST_F(UnitGoboTest, PrismShakeRotationIndexAndFacets)
{
    CPersWheel* prismWheel = personality.Wheel(ucPrism);
    const uint32_t facets[] = {1, 3, 5};
    for (int i = 0; i < 3; ++i)
    {
        // Slots of 20 bytes each on channel 4, with 1, 3 and 5 facets.
        CTestPersonality::Slot(prismWheel, 4, static_cast<uint8_t>(20 * i), static_cast<uint8_t>(20 * i + 19))
            ->SetFacets(facets[i], true);
    }
    CTestPersonality::Add(prismWheel, cfRotateCcw, 5, 0, 255);
    CTestPersonality::Add(prismWheel, cfIndexMsb, 6, 0, 255);
    CTestPersonality::Add(prismWheel, cfIndexLsb, 7, 0, 255);
    CUnitPrism prism(&sub, prismWheel);

    const struct
    {
        uint32_t asked;
        uint32_t slot;
    } selection[] = {{3, 1}, {1, 0}, {4, 1}, {0, 0}, {9, 2}};
    // The asked count picks a slot by facets: 3 and 1 match exactly, 4 gets the 3-facet slot, 0
    // the 1-facet slot and 9 the 5-facet slot.
    for (const auto& c : selection)
    {
        prism.SetValue(utPrism, CValue(c.asked));
        EXPECT_EQ(c.slot, prism.GetCurrentSlot()) << c.asked;
    }
    // After asking for 9, the last slot's start byte 40 is written, and the value reads back as
    // that slot's 5 facets rather than 9.
    EXPECT_EQ(40, sub.At(4));
    EXPECT_EQ(5u, prism.GetValue(utPrism).GetUnsigned());

    // A prism with a counter-clockwise range only still turns.
    EXPECT_TRUE(prism.Supports(utPrismRotation));
    prism.SetValue(utPrismRotation, CValue(0.5f));
    // 0.5 across the counter-clockwise 0-255 range gives 127.
    EXPECT_EQ(127, sub.At(5));
    sub.ClearRecord();
    prism.SetValue(utPrismRotation, CValue(0.5f));
    // Repeating the same rotation records no code.
    EXPECT_TRUE(sub.codes.empty());
    prism.SetValue(utPrismIndex, CValue(0.5f));
    // The 16-bit index takes 0.5 × 65535 = 32767.5, written as 0x7FFF: coarse 127 and fine 255.
    EXPECT_EQ(127, sub.At(6));
    EXPECT_EQ(255, sub.At(7));
    EXPECT_FALSE(prism.Supports(utPrismScroll));
    prism.SetValue(utPrismScroll, CValue(0.5f));
    // An unsupported scroll request is dropped, so it reads back 0.
    EXPECT_FLOAT_EQ(0.0f, prism.GetValue(utPrismScroll).GetFloat());
}

TEST_F(UnitGoboTest, FrostTakesASharedPrismChannel)
{
    CPersWheel* prismWheel = personality.Wheel(ucPrism);
    CTestPersonality::Slot(prismWheel, 4, 0, 19)->SetFacets(1, true);
    CTestPersonality::Slot(prismWheel, 4, 20, 39)->SetFacets(3, true);
    CPersWheel* frostWheel = personality.Wheel(ucFrost);
    // Frost's On range, 200-255, sits on the same channel 4 as the prism slots.
    CTestPersonality::Add(frostWheel, cfOn, 4, 200, 255);
    CUnitPrism prism(&sub, prismWheel);
    CUnitFrost frost(&sub);
    frost.SetWheel(frostWheel);
    // The links go both ways: frost knows the prism and the prism knows the frost.
    frost.SetPrismUnit(&prism);
    prism.SetFrostUnit(&frost);

    prism.SetValue(utPrism, CValue(3u));
    EXPECT_EQ(20, sub.At(4));
    frost.SetValue(utFrost, CValue(0.3f));
    // A frost with only an On range is either on or off; 0.3 is below half, so the level is 0 and
    // the prism keeps its byte 20.
    EXPECT_FLOAT_EQ(0.0f, frost.GetLevel()) << "on/off frost: below half is out";
    sub.ClearRecord();
    frost.SetValue(utFrost, CValue(0.5f));
    // At 0.5 the frost is on and writes its range start, 200, over the prism. The prism then
    // reports 1 facet, and two codes are recorded.
    EXPECT_EQ(200, sub.At(4));
    EXPECT_EQ(1u, prism.GetValue(utPrism).GetUnsigned());
    EXPECT_EQ(std::vector<uint32_t>({536, 510}), sub.codes);
    prism.SetValue(utPrism, CValue(3u));
    // Frost at 0 after prism 3 gives the channel back to the prism's byte 20.
    frost.SetValue(utFrost, CValue(0.0f));
    EXPECT_EQ(20, sub.At(4)) << "frost out leaves the channel to the prism";
}
