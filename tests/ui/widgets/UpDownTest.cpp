/*
 * Checks the up-down counters built from CViewButtons: the single control in both orientations,
 * the dual with plus and minus ten, and the triple with tens and hundreds. Tests read the button
 * and counter rectangles and step values through the buttons, Step and ClickUp. CUpDownCalls
 * records every change and step callback. The Click helper presses and releases a button directly
 * with no ticks in between, so auto-repeat never enters those tests; the hold test drives the
 * pointer and ticks instead.
 */
#include "support/AreaTestSupport.h"
#include "support/UiHarness.h"

#include "ui/widgets/GroupCounter.h"
#include "ui/widgets/UpDownDual.h"
#include "ui/widgets/UpDownSingle.h"
#include "ui/widgets/UpDownTriple.h"
#include "ui/widgets/ViewButton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Both callbacks take a CUpDownSingle; the triple is passed as one too, since it converts to one
// below.
struct CUpDownCalls
{
    static void Changed(void* context, CUpDownSingle* control)
    {
        static_cast<CUpDownCalls*>(context)->values.push_back(control->GetValue());
    }
    static void Stepped(void* context, CUpDownSingle*, int direction)
    {
        static_cast<CUpDownCalls*>(context)->directions.push_back(direction);
    }
    std::vector<uint32_t> values;
    std::vector<int> directions;
};

void Click(CViewButton* button)
{
    button->Press();
    button->Release();
}
} // namespace

TEST(UpDown, ConstructionSizesAndRanges)
{
    CUiHarness ui;
    // Orientation 0 stacks increment, counter and decrement from top to bottom in 40-pixel cells;
    // orientation 1 lays them out left to right with decrement first.
    CUpDownSingle* upDown = ui.Add<CUpDownSingle>(0);
    EXPECT_EQ(40, upDown->GetWidth());
    EXPECT_EQ(120, upDown->GetHeight());
    EXPECT_EQ(1u, upDown->GetMinimum());
    EXPECT_EQ(512u, upDown->GetMaximum());
    EXPECT_EQ(MakeRect(0, 0, 40, 40), upDown->GetIncrementButton()->GetRect());
    EXPECT_EQ(MakeRect(0, 80, 40, 40), upDown->GetDecrementButton()->GetRect());
    EXPECT_EQ(MakeRect(0, 40, 40, 40), upDown->GetCounter()->GetRect());
    // The buttons repeat while held and show a tinted icon with no text.
    EXPECT_TRUE(upDown->GetIncrementButton()->IsAutoRepeat());
    EXPECT_TRUE(upDown->GetIncrementButton()->IsIconVisible());
    EXPECT_FALSE(upDown->GetIncrementButton()->IsTextVisible());
    EXPECT_TRUE(upDown->GetIncrementButton()->IsTintIcon());
    CUpDownSingle* leftRight = ui.Add<CUpDownSingle>(1);
    EXPECT_EQ(120, leftRight->GetWidth());
    EXPECT_EQ(40, leftRight->GetHeight());
    EXPECT_EQ(MakeRect(0, 0, 40, 40), leftRight->GetDecrementButton()->GetRect());
    EXPECT_EQ(MakeRect(80, 0, 40, 40), leftRight->GetIncrementButton()->GetRect());
    CUpDownDual* dual = ui.Add<CUpDownDual>();
    // The dual is 156 by 160 with a range of 1 to 99: plus ten and increment share the top row in
    // 78-pixel halves, minus ten takes the bottom left, and the counter spans the 80-pixel middle.
    EXPECT_EQ(156, dual->GetWidth());
    EXPECT_EQ(160, dual->GetHeight());
    EXPECT_EQ(99u, dual->GetMaximum());
    EXPECT_EQ(1u, dual->GetMinimum());
    EXPECT_EQ(MakeRect(0, 0, 78, 40), dual->GetPlusTenButton()->GetRect());
    EXPECT_EQ(MakeRect(78, 0, 78, 40), dual->GetIncrementButton()->GetRect());
    EXPECT_EQ(MakeRect(0, 120, 78, 40), dual->GetMinusTenButton()->GetRect());
    EXPECT_EQ(MakeRect(0, 40, 156, 80), dual->GetCounter()->GetRect());
    CUpDownTriple* triple = ui.Add<CUpDownTriple>();
    EXPECT_EQ(146, triple->GetWidth());
    EXPECT_EQ(150, triple->GetHeight());
    EXPECT_EQ(512u, triple->GetMaximum());
    // The triple pads its count to three digits, so the minimum 1 shows as "001".
    EXPECT_EQ("001", triple->GetCounter()->GetShownText());
    EXPECT_EQ(MakeRect(0, 0, 48, 50), triple->GetPlusHundredButton()->GetRect());
    EXPECT_EQ(MakeRect(98, 100, 48, 50), triple->GetDecrementButton()->GetRect());
    EXPECT_EQ(MakeRect(0, 50, 146, 50), triple->GetCounter()->GetRect());
}

TEST(UpDown, StepsWrapAndCallBackEveryTime)
{
    CUiHarness ui;
    struct Case
    {
        int kind; // 1 single, 3 triple
        uint32_t start;
        const char* button;
        uint32_t expected;
    };
    // Stepping past an end wraps by the range's size of 512: 505 + 10 = 515 becomes 3, 5 - 10 = -5
    // becomes 507, 450 + 100 = 550 becomes 38, and 100 - 100 = 0 becomes 512.
    const Case cases[] = {
        {1, 512, "+1", 1},    {1, 1, "-1", 512},     {3, 505, "+10", 3}, {3, 5, "-10", 507},
        {3, 450, "+100", 38}, {3, 100, "-100", 512}, {3, 512, "+1", 1},  {3, 7, "-1", 6},
    };
    for (const Case& c : cases)
    {
        // Each case adds a new control to the same harness; for a single control the cast yields
        // null, and single cases use only +1 and -1, which do not reach it.
        CUpDownSingle* control = c.kind == 1 ? ui.Add<CUpDownSingle>(0) : ui.Add<CUpDownTriple>();
        CUpDownTriple* triple = dynamic_cast<CUpDownTriple*>(control);
        control->SetValue(c.start);
        CUpDownCalls calls;
        control->SetCallback(&calls, &CUpDownCalls::Changed);
        const std::string button = c.button;
        CViewButton* target = button == "+1"     ? control->GetIncrementButton()
                              : button == "-1"   ? control->GetDecrementButton()
                              : button == "+10"  ? triple->GetPlusTenButton()
                              : button == "-10"  ? triple->GetMinusTenButton()
                              : button == "+100" ? triple->GetPlusHundredButton()
                                                 : triple->GetMinusHundredButton();
        Click(target);
        EXPECT_EQ(c.expected, control->GetValue()) << c.start << " " << c.button;
        // One click gives exactly one callback, carrying the wrapped value.
        EXPECT_EQ(std::vector<uint32_t>({c.expected}), calls.values) << c.start << " " << c.button;
    }
}

TEST(UpDown, TheDualEnablesOnlyTheStepsThatStayInRange)
{
    CUiHarness ui;
    CUpDownDual* dual = ui.Add<CUpDownDual>();
    struct Case
    {
        uint32_t value;
        bool plusTen;
        bool increment;
        bool decrement;
        bool minusTen;
    };
    // Plus ten is on only while value + 10 stays within 99, and minus ten only while value - 10
    // stays at or above 1, so they turn off at 90 and at 10 respectively.
    const Case cases[] = {{89, true, true, true, true},   {90, false, true, true, true},
                          {99, false, false, true, true}, {11, true, true, true, true},
                          {10, true, true, true, false},  {1, true, true, false, false}};
    for (const Case& c : cases)
    {
        dual->SetValue(c.value);
        EXPECT_EQ(c.plusTen, dual->GetPlusTenButton()->IsEnabled()) << c.value;
        EXPECT_EQ(c.increment, dual->GetIncrementButton()->IsEnabled()) << c.value;
        EXPECT_EQ(c.decrement, dual->GetDecrementButton()->IsEnabled()) << c.value;
        EXPECT_EQ(c.minusTen, dual->GetMinusTenButton()->IsEnabled()) << c.value;
    }
    dual->SetValue(89);
    Click(dual->GetPlusTenButton());
    EXPECT_EQ(99u, dual->GetValue());
    // Reaching 99 through plus ten turns plus ten off at once.
    EXPECT_FALSE(dual->GetPlusTenButton()->IsEnabled());
    // A maximum below 9 leaves plus-ten enabled (compared without sign).
    dual->SetMaximum(5);
    dual->SetValue(3);
    EXPECT_TRUE(dual->GetPlusTenButton()->IsEnabled());
}

TEST(UpDown, HoldingAButtonRepeatsWithOneCallbackEach)
{
    CUiHarness ui;
    CUpDownSingle* control = ui.Add<CUpDownSingle>(0);
    control->SetRect(MakeRect(100, 100, 40, 120));
    control->SetValue(10);
    CUpDownCalls calls;
    control->SetCallback(&calls, &CUpDownCalls::Changed);
    // (120, 120) is local (20, 20), on the top increment button of the control at (100, 100).
    ui.MouseDown(120, 120);
    ui.Ticks(20); // repeats at ticks 10, 14 and 18
    ui.MouseUp(120, 120);
    // One callback per repeat, each one higher than the last.
    EXPECT_EQ(std::vector<uint32_t>({11, 12, 13}), calls.values);
    EXPECT_EQ(13u, control->GetValue());
}

TEST(UpDown, FlagsStepsAndTheStepCallback)
{
    CUiHarness ui;
    CUpDownSingle* control = ui.Add<CUpDownSingle>(0);
    EXPECT_TRUE(control->GetIncrementButton()->IsEnabled());
    control->SetIncrementEnabled(false);
    EXPECT_FALSE(control->GetIncrementButton()->IsEnabled());
    control->SetValue(5);
    EXPECT_FALSE(control->GetIncrementButton()->IsEnabled()) << "stays off until set again";
    control->SetIncrementEnabled(true);
    EXPECT_TRUE(control->GetIncrementButton()->IsEnabled());
    control->SetDecrementEnabled(false);
    EXPECT_FALSE(control->GetDecrementButton()->IsEnabled());

    CUpDownCalls changes;
    CUpDownCalls steps;
    control->SetCallback(&changes, &CUpDownCalls::Changed);
    control->SetStepCallback(&steps, &CUpDownCalls::Stepped);
    // With a step callback set, ClickUp reports direction 0, and the change callback runs with the
    // step callback's context, so its value lands in steps and changes stays empty.
    control->ClickUp();
    EXPECT_EQ(std::vector<int>({0}), steps.directions);
    EXPECT_EQ(std::vector<uint32_t>({6}), steps.values)
        << "the change callback takes the step callback's context";
    EXPECT_TRUE(changes.values.empty());
    // Step: n single steps and a callback, also for 0; disabled: nothing.
    control->Step(-3);
    control->Step(0);
    EXPECT_EQ(std::vector<uint32_t>({6, 3, 3}), steps.values);
    control->SetEnabled(false);
    // Disabled, Step leaves the value at 3.
    control->Step(5);
    EXPECT_EQ(3u, control->GetValue());
    // Below the minimum the raw value stays while GetValue reports the
    // minimum; above the maximum the maximum is stored.
    control->SetValue(0);
    EXPECT_EQ(1u, control->GetValue());
    EXPECT_EQ(0u, control->GetCounter()->GetStoredValue());
    control->SetValue(9999);
    EXPECT_EQ(512u, control->GetValue());
}

TEST(UpDown, TheDualsCaptionIsTheCounters)
{
    CUiHarness ui;
    CUpDownDual* dual = ui.Add<CUpDownDual>();
    dual->SetCaption("Universe", false);
    EXPECT_EQ("Universe", dual->GetCounter()->GetCaption());
    // With the second argument true, the caption comes back upper-cased as "UNIVERSE".
    dual->SetCaption("Universe", true);
    EXPECT_EQ("UNIVERSE", dual->GetCounter()->GetCaption());
}
