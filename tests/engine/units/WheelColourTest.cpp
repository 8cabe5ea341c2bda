/*
 * Tests the colour wheel model: choosing a slot by index, fraction or nearest colour, the scroll
 * and random modes that exclude each other, highlight, a closed shutter, and giving a shared
 * channel over to a gobo or macro unit. The fixture builds eight 10-value slots on channel 0, with
 * slot i starting at 10 × i. It passes every slot and range of the personality wheel to the model,
 * so each byte read back is the low end of a slot's range.
 */
#include "engine/units/UnitGobo.h"
#include "engine/units/UnitMacro.h"
#include "engine/units/WheelColour.h"
#include "support/UnitTestSupport.h"

#include <gtest/gtest.h>

namespace
{
class WheelColourTest : public ::testing::Test
{
protected:
    // Eight slots on channel 0, 10 DMX values each, the first white, the
    // last black; Scroll and Random above them.
    WheelColourTest()
    {
        wheel = personality.Wheel(ucColourFix);
        const CRgba colours[] = {CRgba(255, 255, 255, 255), CRgba(255, 0, 0, 255),   CRgba(0, 255, 0, 255),
                                 CRgba(0, 0, 255, 255),     CRgba(255, 255, 0, 255), CRgba(0, 255, 255, 255),
                                 CRgba(255, 0, 255, 255),   CRgba(0, 0, 0, 255)};
        for (int i = 0; i < 8; ++i)
        {
            CTestPersonality::ColourSlot(wheel, 0, static_cast<uint8_t>(10 * i),
                                         static_cast<uint8_t>(10 * i + 9), colours[i]);
        }
        CTestPersonality::Add(wheel, cfScroll, 0, 100, 149);
        CTestPersonality::Add(wheel, cfRandom, 0, 150, 199);
        for (uint32_t i = 0; i < wheel->GetCountSlot(); ++i)
        {
            model.AddSlot(*wheel->GetSlot(static_cast<int>(i)));
        }
        for (uint32_t i = 0; i < wheel->GetCountRange(); ++i)
        {
            model.AddRange(wheel->GetRangeValue(static_cast<int>(i)));
        }
    }

    CTestPersonality personality;
    CPersWheel* wheel = nullptr;
    CRecordingSub sub;
    CWheelColour model{0, &sub};
};
} // namespace

TEST_F(WheelColourTest, SlotsByIndexFractionAndColour)
{
    // Index 2 gives 20 and 99 is held at the last slot, 70. The fraction 1.0 lands on slot 7, 0.5
    // on slot 4 and 0.0 on slot 0. A near blue picks the blue slot 3, and a dark red, closer to
    // black than to red, picks the black slot 7.
    const struct
    {
        CValue value;
        uint8_t expected;
    } cases[] = {
        {CValue(2u), 20},
        {CValue(99u), 70},
        {CValue(1.0f), 70},
        {CValue(0.5f), 40},
        {CValue(0.0f), 0},
        {CValue(CRgba(0, 0, 250, 255)), 30},
        {CValue(CRgba(12, 0, 0, 255)), 70},
    };
    for (const auto& c : cases)
    {
        model.SetValue(utColour1, c.value);
        EXPECT_EQ(c.expected, sub.At(0)) << c.value.GetDisplayText();
    }
    sub.ClearRecord();
    // The last case left slot 7 selected, so choosing it again writes nothing and records no code.
    model.SetValue(utColour1, CValue(7u));
    EXPECT_TRUE(sub.writes.empty()) << "the slot shown already";
    EXPECT_TRUE(sub.codes.empty());
}

TEST_F(WheelColourTest, SplitColoursPickTheNearestPair)
{
    CPersSlot* split = model.GetSlot(3);
    // Red is added beside the blue of slot 3, so the red-and-blue pair below matches that slot.
    split->AddColour(CRgba(255, 0, 0, 255), "", -1, true);
    CValue pair(CRgba(0, 0, 255, 255));
    pair.AddColour(CColour16(CRgba(255, 0, 0, 255)));
    model.SetSlotByColour(pair);
    EXPECT_EQ(3u, model.GetCurrentSlot());
}

TEST_F(WheelColourTest, ScrollAndRandomExcludeEachOther)
{
    // Random 0.5 lands at 150 + 0.5 × 49 = 174.5, written as 174, and the mode becomes random.
    model.SetRandom(0.5f);
    EXPECT_EQ(cfFunctionRandom, model.GetMode());
    EXPECT_EQ(174, sub.At(0));
    sub.ClearRecord();
    // Scroll 1.0 is the top of its 100-149 range; setting scroll clears random to 0 and records
    // two codes.
    model.SetScroll(1.0f);
    EXPECT_EQ(149, sub.At(0));
    EXPECT_FLOAT_EQ(0.0f, model.GetRandom());
    EXPECT_EQ(std::vector<uint32_t>({523, 520}), sub.codes);
    model.SetValue(utColour1, CValue(2u));
    // Scroll 0 returns the model to manual mode and shows the slot chosen while scrolling, 20.
    model.SetScroll(0.0f);
    EXPECT_EQ(cfFunctionManual, model.GetMode());
    EXPECT_EQ(20, sub.At(0));
}

TEST_F(WheelColourTest, HighlightShowsTheFirstSlotAndNoScroll)
{
    model.SetValue(utColour1, CValue(3u));
    // Highlight shows the white slot 0; when it is switched off, the chosen slot 3 comes back.
    model.SetHighlight(true);
    EXPECT_EQ(0, sub.At(0));
    model.SetHighlight(false);
    EXPECT_EQ(30, sub.At(0));
    model.SetScroll(0.5f);
    sub.ClearRecord();
    // While scrolling, switching highlight on writes nothing.
    model.SetHighlight(true);
    EXPECT_TRUE(sub.writes.empty());
}

TEST_F(WheelColourTest, ShutterClosedShowsTheBlackSlot)
{
    EXPECT_TRUE(model.Supports(utShutter));
    model.SetValue(utColour1, CValue(2u));
    // Closing the shutter shows the black slot 7, and opening it restores slot 2.
    model.SetValue(utShutter, CValue(true));
    EXPECT_EQ(70, sub.At(0));
    model.SetValue(utShutter, CValue(false));
    EXPECT_EQ(20, sub.At(0));
}

TEST_F(WheelColourTest, ASharedChannelGoesToTheGoboWhileTheSlotIsWhite)
{
    // A gobo wheel on the same channel, above the colours.
    CPersWheel* goboWheel = personality.Wheel(ucGobo);
    // The open and stars gobo slots share channel 0 above the colours, at 200 and 210.
    CPersSlot* open = CTestPersonality::Slot(goboWheel, 0, 200, 209);
    open->SetGobo(personality.libraries.gobos.FindGobo("STANDARD_OPEN"), true);
    CPersSlot* stars = CTestPersonality::Slot(goboWheel, 0, 210, 219);
    stars->SetGobo(personality.libraries.gobos.FindGobo("ROSCO_STARS"), true);
    CUnitGobo gobo(&sub, &personality.libraries.gobos);
    gobo.AddWheel(goboWheel);
    model.SetGoboUnit(&gobo);

    gobo.SetValue(utGobo1, CValue(1u));
    EXPECT_EQ(210, sub.At(0));
    sub.ClearRecord();
    // The model's slot is still the white slot 0, so its Output writes nothing and the gobo's 210
    // stays.
    model.Output();
    EXPECT_TRUE(sub.writes.empty()) << "white slot: the gobo keeps the channel";
    // Choosing a coloured slot takes the channel back and sends the gobo to its slot 0.
    model.SetValue(utColour1, CValue(1u));
    EXPECT_EQ(10, sub.At(0));
    EXPECT_EQ(0u, gobo.GetValue(utGobo1).GetUnsigned()) << "the gobo went to its open slot";
}

TEST_F(WheelColourTest, AColouredSlotReleasesAMacroOnItsChannel)
{
    CPersWheel* macroWheel = personality.Wheel(ucMacro);
    CTestPersonality::Add(macroWheel, cfOn, 0, 220, 229);
    CUnitMacro macro(&sub);
    macro.SetWheel(macroWheel);
    model.SetMacroUnit(&macro);
    // A macro sits on the colour channel at 220; choosing the coloured slot 4 clears the macro to
    // 0 and writes 40.
    macro.SetMacro(1);
    EXPECT_EQ(220, sub.At(0));
    model.SetValue(utColour1, CValue(4u));
    EXPECT_EQ(0u, macro.GetMacro());
    EXPECT_EQ(40, sub.At(0));
}
