/*
 * Checks the colour mix control, whose six faders show red, green and blue together with their
 * complements cyan, magenta and yellow, and also the fader assembly and fader widgets it is built
 * from. SMix makes a 300 x 200 control and keeps every colour its callback reports, so a test can
 * tell a set colour from a reported one. Values reads the faders in component order, and OnFader
 * turns a fraction of a fader's height into a screen point. Fader values are compared within
 * 0.002.
 */
#include "ui/programmer/ControlColourMix.h"

#include "support/AreaTestSupport.h"
#include "support/GoldenImage.h"
#include "support/UiHarness.h"

#include "ui/programmer/ViewFader.h"
#include "ui/programmer/ViewFaderAssembly.h"
#include "ui/widgets/Label.h"
#include "ui/widgets/ViewButton.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
// A colour-mix control of 300 x 200 at (100, 100).
struct SMix
{
    // The callback recovers SMix from the context pointer and records the control's colour at each
    // report.
    SMix()
    {
        mix = ui.Add<CControlColourMix>();
        mix->SetRect(MakeRect(100, 100, 300, 200));
        mix->SetCallback([](void* context, CControlColourMix* control)
                         { static_cast<SMix*>(context)->reported.push_back(control->GetColour()); },
                         this);
    }
    std::vector<float> Values() const
    {
        std::vector<float> values;
        for (int i = 0; i < CControlColourMix::kComponentCount; ++i)
        {
            values.push_back(mix->GetAssembly(i)->GetValue());
        }
        return values;
    }
    // A screen point of a fader at the fraction from its bottom.
    CPoint OnFader(int component, float fraction) const
    {
        // Fraction 0 is the fader's bottom edge and 1 its top; 1.2 and -0.2 lie beyond them.
        const CRect rect = mix->GetAssembly(component)->GetFader()->GetScreenRect();
        return CPoint(rect.GetX() + rect.GetWidth() / 2,
                      rect.GetY() + static_cast<int>((1.0f - fraction) * rect.GetHeight()));
    }

    CUiHarness ui;
    CControlColourMix* mix = nullptr;
    std::vector<CRgba> reported;
};

// Compares element by element and streams the index on failure.
void ExpectValues(const std::vector<float>& expected, const std::vector<float>& actual)
{
    ASSERT_EQ(expected.size(), actual.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_NEAR(expected[i], actual[i], 0.002f) << i;
    }
}
} // namespace

TEST(ControlColourMix, FadersFollowTheColourAndTheirComplements)
{
    SMix world;
    ASSERT_TRUE(world.ui.IsReady());
    const char* const labels[] = {"RED", "GREEN", "BLUE", "CYAN", "MAGENTA", "YELLOW"};
    for (int i = 0; i < CControlColourMix::kComponentCount; ++i)
    {
        EXPECT_EQ(labels[i], world.mix->GetAssembly(i)->GetText());
    }
    // White at construction.
    ExpectValues({1, 1, 1, 0, 0, 0}, world.Values());
    struct SCase
    {
        CRgba colour;
        std::vector<float> values;
    };
    // Green 51 is 51 / 255 = 0.2, so magenta, its complement, is 0.8.
    const std::vector<SCase> cases = {
        {CRgba(255, 0, 0, 255), {1, 0, 0, 0, 1, 1}},
        {CRgba(0, 51, 255, 255), {0, 0.2f, 1, 1, 0.8f, 0}},
        {CRgba(0, 0, 0, 255), {0, 0, 0, 1, 1, 1}},
    };
    for (const SCase& row : cases)
    {
        world.mix->SetColour(row.colour);
        ExpectValues(row.values, world.Values());
    }
    // Setting a colour reports nothing.
    EXPECT_TRUE(world.reported.empty());
}

TEST(ControlColourMix, MovingAFaderChangesTheColourAndReportsIt)
{
    SMix world;
    ASSERT_TRUE(world.ui.IsReady());
    world.mix->SetColour(CRgba(255, 0, 0, 255));
    struct SCase
    {
        const char* what;
        int component;
        float fraction;
        CRgba colour;
    };
    // The cases run in order on one colour: from red, cyan at 1 clears red to black, green at 1
    // adds full green, and yellow at 0 sets blue to 1.
    const std::vector<SCase> cases = {
        {"cyan to the top clears red", CControlColourMix::kCyan, 1.0f, CRgba(0, 0, 0, 255)},
        {"green to the top", CControlColourMix::kGreen, 1.0f, CRgba(0, 255, 0, 255)},
        {"yellow to the bottom fills blue", CControlColourMix::kYellow, 0.0f, CRgba(0, 255, 255, 255)},
    };
    for (const SCase& row : cases)
    {
        SCOPED_TRACE(row.what);
        world.reported.clear();
        // A press in the middle dragged beyond the fader's end stops at it.
        const CPoint from = world.OnFader(row.component, 0.5f);
        // The drag ends beyond whichever end the target fraction lies towards.
        const CPoint to = world.OnFader(row.component, row.fraction > 0.5f ? 1.2f : -0.2f);
        world.ui.Drag(from.x, from.y, to.x, to.y);
        world.ui.AdvanceMs(700);
        EXPECT_EQ(row.colour.GetRed(), world.mix->GetColour().GetRed());
        EXPECT_EQ(row.colour.GetGreen(), world.mix->GetColour().GetGreen());
        EXPECT_EQ(row.colour.GetBlue(), world.mix->GetColour().GetBlue());
        ASSERT_FALSE(world.reported.empty());
        EXPECT_EQ(world.mix->GetColour(), world.reported.back());
        // Each fader and its complement add up to one.
        const std::vector<float> values = world.Values();
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_NEAR(1.0f, values[i] + values[i + 3], 0.002f) << i;
        }
    }
}

TEST(ControlColourMix, RightClickSetsZeroAndReports)
{
    SMix world;
    ASSERT_TRUE(world.ui.IsReady());
    const CPoint at = world.OnFader(CControlColourMix::kBlue, 0.5f);
    // A right click at the middle of the blue fader sets blue to 0, which drives its complement,
    // yellow, to 1, and reports once.
    world.ui.Click(at.x, at.y, SDL_BUTTON_RIGHT);
    EXPECT_EQ(0, world.mix->GetColour().GetBlue());
    EXPECT_NEAR(1.0f, world.mix->GetAssembly(CControlColourMix::kYellow)->GetValue(), 0.002f);
    EXPECT_EQ(1u, world.reported.size());
}

TEST(ViewFaderAssembly, StepButtonsStopAtTheEnds)
{
    CUiHarness ui;
    ASSERT_TRUE(ui.IsReady());
    CViewFaderAssembly* assembly = ui.Add<CViewFaderAssembly>(0);
    assembly->SetRect(MakeRect(50, 50, 40, 200));
    int reports = 0;
    assembly->SetCallback(&reports,
                          [](void* context, CViewFaderAssembly*) { ++*static_cast<int*>(context); });
    struct SCase
    {
        float value;
        bool up;
        bool down;
    };
    // A value of 2 disables the up button just as 1 does.
    const std::vector<SCase> cases = {
        {0.0f, true, false}, {0.5f, true, true}, {1.0f, false, true}, {2.0f, false, true}};
    for (const SCase& row : cases)
    {
        SCOPED_TRACE(row.value);
        assembly->SetValue(row.value);
        EXPECT_EQ(row.up, assembly->GetStepUpButton()->IsEnabled());
        EXPECT_EQ(row.down, assembly->GetStepDownButton()->IsEnabled());
    }
    // A step beyond the end stops at it and reports.
    assembly->SetValue(0.98f);
    const CRect up = assembly->GetStepUpButton()->GetScreenRect();
    ui.Click(up.GetX() + 5, up.GetY() + 5);
    EXPECT_FLOAT_EQ(1.0f, assembly->GetValue());
    EXPECT_EQ(1, reports);
    EXPECT_FALSE(assembly->GetStepUpButton()->IsEnabled());
    const CRect down = assembly->GetStepDownButton()->GetScreenRect();
    ui.AdvanceMs(700);
    ui.Click(down.GetX() + 5, down.GetY() + 5);
    // One step down from 1 gives 0.95, a step of 0.05.
    EXPECT_NEAR(0.95f, assembly->GetValue(), 1e-5f);
    EXPECT_EQ(2, reports);
    // Disabled: both step buttons off.
    assembly->SetEnabled(false);
    EXPECT_FALSE(assembly->GetStepUpButton()->IsEnabled());
    EXPECT_FALSE(assembly->GetStepDownButton()->IsEnabled());
    // The label mode adds a label of 30 % of the width and shows percent.
    assembly->SetText("LEVEL");
    assembly->SetLabelMode(1);
    ASSERT_NE(nullptr, assembly->GetLabel());
    // 30 % of the 40-wide assembly is 12 pixels, and the fader starts right after the label.
    EXPECT_EQ(12, assembly->GetLabel()->GetWidth());
    EXPECT_EQ(1, assembly->GetFader()->GetValueDisplay());
    EXPECT_EQ(12, assembly->GetFader()->GetX());
    // Mode 0 removes the label again.
    assembly->SetLabelMode(0);
    EXPECT_EQ(nullptr, assembly->GetLabel());
}

TEST(ViewFader, MeterBarsFollowTheValueAndTheRange)
{
    CUiHarness ui;
    ASSERT_TRUE(ui.IsReady());
    CViewFader* fader = ui.Add<CViewFader>(0);
    fader->SetRect(MakeRect(10, 10, 30, 62));
    fader->SetColour(CRgba(255, 0, 0, 255));
    // Height 62: 20 bars of two rows every three from the bottom.
    auto lit = [fader](int row)
    { return fader->GetMeterImage().GetPixelAt(CPoint(3, row)) == CRgba(255, 0, 0, 255); };
    struct SCase
    {
        float minimum;
        float value;
        std::vector<int> litRows;
        std::vector<int> darkRows;
    };
    // Bar k from the bottom takes rows 59 - 3k and 60 - 3k: bar 0 rows 59/60, bar 19 rows 2/3, so
    // row 61 and rows 0 and 1 never light.
    const std::vector<SCase> cases = {
        {0.0f, 0.0f, {}, {59, 60, 2, 3}},
        // Bars 0 to 9 of 20: rows 59/60 up to 32/33.
        {0.0f, 0.5f, {59, 60, 32, 33}, {29, 30, 2, 3}},
        {0.0f, 1.0f, {59, 60, 2, 3}, {61, 0, 1, 4}},
        // Centred: the middle rows always, bars of two rows every three up
        // for positive values and down for negative ones.
        {-1.0f, 0.0f, {31, 32}, {28, 29, 34, 35}},
        {-1.0f, 0.5f, {31, 32, 28, 29, 16, 17}, {13, 14, 34, 35}},
        {-1.0f, -0.5f, {31, 32, 34, 35, 43, 44}, {33, 46, 47, 28, 29}},
    };
    for (const SCase& row : cases)
    {
        SCOPED_TRACE(row.value);
        fader->SetMinimum(row.minimum);
        fader->SetValue(row.value);
        ASSERT_EQ(20, fader->GetMeterImage().GetWidth());
        for (int r : row.litRows)
        {
            EXPECT_TRUE(lit(r)) << r;
        }
        for (int r : row.darkRows)
        {
            EXPECT_FALSE(lit(r)) << r;
        }
    }
    // The point sets the value: top the maximum, bottom the minimum.
    fader->SetMinimum(0.0f);
    // A vertical fader reads y: row 0 gives the maximum, row 62 the minimum.
    fader->SetValueFromPoint(CPoint(5, 0));
    EXPECT_FLOAT_EQ(1.0f, fader->GetValue());
    fader->SetValueFromPoint(CPoint(5, 62));
    EXPECT_FLOAT_EQ(0.0f, fader->GetValue());
    // A fader wider than it is tall reads x instead: -5 clamps to 0, and 150 of 200 gives 0.75.
    CViewFader* wide = ui.Add<CViewFader>(1);
    wide->SetRect(MakeRect(100, 10, 200, 30));
    wide->SetValueFromPoint(CPoint(-5, 5));
    EXPECT_FLOAT_EQ(0.0f, wide->GetValue());
    wide->SetValueFromPoint(CPoint(150, 5));
    EXPECT_FLOAT_EQ(0.75f, wide->GetValue());
}

TEST(ControlColourMix, MatchesItsGolden)
{
    SMix world;
    ASSERT_TRUE(world.ui.IsReady());
    world.mix->SetColour(CRgba(255, 128, 0, 255));
    // One tick lets the control paint before the capture is compared with the stored golden image.
    world.ui.Ticks(1);
    EXPECT_TRUE(MatchesGolden("colour-mix-control", world.ui.Capture()));
}
