/*
 * Tests the ten-lever DIP switch. Its levers mirror the low ten bits of the stored value, and the
 * tests check the default layout and drawing, that a touch flips one bit and calls back only on a
 * change, and that setting from code calls nobody. Levers() reads each lever's on state in index
 * order, with lever 0 standing for bit 0.
 */
#include "support/AreaTestSupport.h"
#include "support/UiHarness.h"

#include "ui/graphics/Screen.h"
#include "ui/widgets/Dip.h"
#include "ui/widgets/Dipswitch.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Records the switch's value at each callback.
struct CSwitchCalls
{
    static void Changed(void* context, CDipswitch* dipswitch)
    {
        static_cast<CSwitchCalls*>(context)->values.push_back(dipswitch->GetValue());
    }
    std::vector<uint32_t> values;
};

std::vector<bool> Levers(const CDipswitch& dipswitch)
{
    std::vector<bool> levers;
    for (int i = 0; i < CDipswitch::kLeverCount; ++i)
    {
        levers.push_back(dipswitch.GetLever(i)->IsOn());
    }
    return levers;
}
} // namespace

TEST(Dipswitch, TheLeversShowTheTenLowBits)
{
    CUiHarness ui;
    struct Case
    {
        uint32_t value;
        std::vector<bool> levers;
    };
    const bool O = true;
    const bool _ = false;
    // 341 is binary 0101010101, so levers 0, 2, 4, 6 and 8 are on. 1024 is bit 10, beyond the
    // levers, so all are off, and 1025 lights only lever 0.
    const Case cases[] = {
        {1, {O, _, _, _, _, _, _, _, _, _}},    {512, {_, _, _, _, _, _, _, _, _, O}},
        {1023, {O, O, O, O, O, O, O, O, O, O}}, {341, {O, _, O, _, O, _, O, _, O, _}},
        {1024, {_, _, _, _, _, _, _, _, _, _}}, {1025, {O, _, _, _, _, _, _, _, _, _}},
    };
    for (const Case& c : cases)
    {
        CDipswitch dipswitch(&ui.Root());
        dipswitch.SetValue(c.value);
        EXPECT_EQ(c.levers, Levers(dipswitch)) << c.value;
        // The value comes back unmasked, even above ten bits.
        EXPECT_EQ(c.value, dipswitch.GetValue()) << "stored as given";
    }
}

TEST(Dipswitch, TheLayoutAtTheDefaultSize)
{
    CUiHarness ui;
    CDipswitch* dipswitch = ui.Add<CDipswitch>();
    EXPECT_EQ(400, dipswitch->GetWidth());
    EXPECT_EQ(100, dipswitch->GetHeight());
    EXPECT_EQ(12, dipswitch->GetFontSize());
    EXPECT_EQ(CRgba(255, 255, 255, 255), dipswitch->GetTextColour());
    ASSERT_EQ(10, dipswitch->GetChildCount());
    for (int i = 0; i < 10; ++i)
    {
        // Levers start at x 40 and are spaced 36 apart. Each is 34 wide, leaving a 2-pixel gap,
        // and runs from y 25 for 73 pixels.
        EXPECT_EQ(MakeRect(40 + 36 * i, 25, 34, 73), dipswitch->GetLever(i)->GetRect()) << i;
    }
    ui.Root().SetBackgroundColour(CRgba(0, 0, 0, 255));
    dipswitch->SetX(100);
    dipswitch->SetY(100);
    dipswitch->SetValue(1);
    Screen_Update();
    EXPECT_EQ(CRgba(0, 0, 255, 255), ui.PixelAt(101, 101)) << "blue ground";
    // Lever 1's knob in its upper half, lever 2's in its lower half.
    EXPECT_EQ(CRgba(255, 255, 255, 255), ui.PixelAt(100 + 40 + 17, 100 + 25 + 10));
    EXPECT_EQ(CRgba(255, 255, 255, 255), ui.PixelAt(100 + 76 + 17, 100 + 25 + 60));
    EXPECT_NE(CRgba(255, 255, 255, 255), ui.PixelAt(100 + 76 + 17, 100 + 25 + 10));
}

TEST(Dipswitch, TouchesFlipOneBitAndCallBackOnlyOnAChange)
{
    CUiHarness ui;
    CDipswitch* dipswitch = ui.Add<CDipswitch>();
    dipswitch->SetX(100);
    dipswitch->SetY(100);
    CSwitchCalls calls;
    dipswitch->SetCallback(&calls, &CSwitchCalls::Changed);
    // Switch 3: x 112..146, y 25..98 inside the switch; upper half.
    ui.Click(100 + 112 + 10, 100 + 25 + 10);
    EXPECT_EQ(4u, dipswitch->GetValue());
    // A second upper-half touch on a lever already on changes nothing, so no second callback
    // follows.
    ui.Click(100 + 112 + 10, 100 + 25 + 10);
    EXPECT_EQ(std::vector<uint32_t>({4}), calls.values);
    // Exactly at half the lever's height turns it off.
    CDip* lever = dipswitch->GetLever(2);
    bool consumed = false;
    // y = 73 / 2 = 36 counts as the lower half and turns the lever off, so 4 becomes 0.
    lever->OnMouseDown(CPoint(5, lever->GetHeight() / 2), 0, consumed);
    EXPECT_TRUE(consumed);
    EXPECT_EQ(0u, dipswitch->GetValue());
    EXPECT_EQ(std::vector<uint32_t>({4, 0}), calls.values);
}

TEST(Dipswitch, SettingTheStoredValueAgainChangesNothingAndTouchesDropHighBits)
{
    CUiHarness ui;
    CDipswitch dipswitch(&ui.Root());
    dipswitch.SetValue(5);
    // The lever is flipped directly. SetValue(5) then equals the stored value and returns early,
    // so lever 1 stays on.
    dipswitch.GetLever(1)->SetOn(true);
    dipswitch.SetValue(5);
    EXPECT_TRUE(dipswitch.GetLever(1)->IsOn()) << "the stored value again does nothing";
    dipswitch.SetValue(1024);
    EXPECT_EQ(1024u, dipswitch.GetValue());
    CSwitchCalls calls;
    dipswitch.SetCallback(&calls, &CSwitchCalls::Changed);
    bool consumed = false;
    dipswitch.GetLever(0)->OnMouseDown(CPoint(1, 1), 0, consumed);
    // The result is 1, not 1025, so a touch drops the bits above the ten levers.
    EXPECT_EQ(1u, dipswitch.GetValue());
    EXPECT_EQ(std::vector<uint32_t>({1}), calls.values);
    // A lever set by the program calls nobody.
    dipswitch.GetLever(4)->SetOn(true);
    EXPECT_EQ(1u, calls.values.size());
}
