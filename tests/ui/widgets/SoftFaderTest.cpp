/*
 * Checks a CSoftFader end to end through a CUiHarness. It covers how SetValues and SetValue store
 * and clamp values, where the knob and the shown number land, how each segment of the drawn graph
 * is lit, and how presses, modifier keys, the wheel and the enabled flag change the value and call
 * back. CSoftBench adds one fader to the harness and routes its change and modifier callbacks into
 * a CSoftCalls record. It also reads the graph image back to classify segments by brightness.
 * Tests that look at pixels or at the dirty flag first call Screen_Update or ui.Capture, so that
 * earlier changes are painted and only later ones count.
 */
#include "support/AreaTestSupport.h"
#include "support/UiHarness.h"

#include "ui/graphics/Screen.h"
#include "ui/widgets/SoftFader.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
// Callback trampolines: the fader hands back the context pointer given when the callback was
// registered, and each function casts it back to the CSoftCalls registered with it.
struct CSoftCalls
{
    static void Changed(void* context, CSoftFader* fader)
    {
        // Records the fader's value at the moment of each call, so a test can count calls and see
        // what each one reported; with several values set this is the highest, since GetValue is
        // checked to return it.
        static_cast<CSoftCalls*>(context)->values.push_back(fader->GetValue());
    }
    static void Modifier(void* context, CSoftFader* fader)
    {
        // Only counts calls: a modifier press leaves the value as it was, so there is nothing else
        // to record.
        ++static_cast<CSoftCalls*>(context)->modifierClicks;
    }
    std::vector<float> values;
    int modifierClicks = 0;
};

// A vertical soft fader 55 x 300 at (200, 100), its calls recorded.
struct CSoftBench
{
    // Orientation 0 makes a vertical fader and any other value a horizontal one, both 55 thick and
    // 300 long at (200, 100). The fader keeps the address of this bench's calls member, so the
    // bench has to stay where it was built while the fader can still call back.
    explicit CSoftBench(CUiHarness& ui, int32_t orientation = 0) : ui(ui)
    {
        fader = ui.Add<CSoftFader>(orientation, false);
        if (orientation == 0)
        {
            fader->SetRect(MakeRect(200, 100, 55, 300));
        }
        else
        {
            fader->SetRect(MakeRect(200, 100, 300, 55));
        }
        fader->SetCallback(&calls, &CSoftCalls::Changed);
        fader->SetModifierClickCallback(&calls, &CSoftCalls::Modifier);
    }
    // Turns a fader-local coordinate into the harness's coordinate by adding the fader's position:
    // with the fader at x 200, X(20) is 220.
    int X(int local) const { return fader->GetX() + local; }
    int Y(int local) const { return fader->GetY() + local; }
    // The knob's centre in fader-local coordinates, ready to pass through X and Y.
    CPoint Knob() const { return fader->GetKnobRect().Centre(); }
    // Where the knob stands along the track: its rectangle is one pixel
    // larger than the fader is thick, both corners inside.
    int KnobPlace() const
    {
        // Adding half the fader's thickness to the knob's top (or left) edge gives the track
        // position the knob marks; for a 55-wide vertical fader whose knob rectangle starts at y
        // 120 that is 120 + 27 = 147.
        const CRect knob = fader->GetKnobRect();
        return fader->GetOrientation() == 0 ? knob.GetY() + fader->GetWidth() / 2
                                            : knob.GetX() + fader->GetHeight() / 2;
    }
    int SegmentCount() const
    {
        // Each segment takes the segment image's length along the track plus a one-pixel gap, so
        // integer division counts whole segments: a 250-high graph with 9-high segments holds 250
        // / 10 = 25.
        const CKelmarImage& graph = fader->GetGraphImage();
        const bool vertical = fader->GetOrientation() == 0;
        const CKelmarImage& segment = fader->GetSegmentImage();
        return vertical ? graph.GetHeight() / (segment.GetHeight() + 1)
                        : graph.GetWidth() / (segment.GetWidth() + 1);
    }
    // Which brightness segment i (0 at the bottom, or the left) shows: 1,
    // 0.6, 0.3 or 0.1; -1 for none of them.
    float SegmentBrightness(int i) const
    {
        const CKelmarImage& graph = fader->GetGraphImage();
        const CKelmarImage& segment = fader->GetSegmentImage();
        const bool vertical = fader->GetOrientation() == 0;
        // The pitch of one segment with its gap; the sample point is the segment image's centre,
        // moved into segment i of the graph.
        const int size = (vertical ? segment.GetHeight() : segment.GetWidth()) + 1;
        const CPoint inSegment(segment.GetWidth() / 2, segment.GetHeight() / 2);
        // Vertical segments are counted up from the graph's bottom: with a graph 250 high, a pitch
        // of 10 and i = 0, the sample row is 250 - 10 plus the centre row, inside the lowest
        // segment.
        const CPoint at = vertical ? CPoint(inSegment.x, graph.GetHeight() - size * (i + 1) + inSegment.y)
                                   : CPoint(size * i + inSegment.x, inSegment.y);
        const CRgba shown = graph.GetPixelAt(at);
        // The first brightness whose scaled centre pixel matches exactly is the answer; 1 compares
        // against the unscaled segment, and a pixel matching none of the four gives -1.
        for (float factor : {1.0f, 0.6f, 0.3f, 0.1f})
        {
            CKelmarImage dimmed = segment;
            if (factor < 1.0f)
            {
                dimmed.ScaleBrightness(factor);
            }
            if (dimmed.GetPixelAt(inSegment) == shown)
            {
                return factor;
            }
        }
        return -1.0f;
    }
    // The position in the range of segment i.
    float SegmentValue(int i) const
    {
        // Segment i's lower edge as a value, spread linearly over the range: with a range of -1 to
        // 1 and 20 segments, segment 5 stands for -1 + 2 * 5 / 20 = -0.5.
        return fader->GetMinimum() + (fader->GetMaximum() - fader->GetMinimum()) * static_cast<float>(i) /
                                         static_cast<float>(SegmentCount());
    }

    CUiHarness& ui;
    CSoftFader* fader;
    CSoftCalls calls;
};
} // namespace

TEST(SoftFader, AVerticalFaderIs55WideAndAHorizontalOne55High)
{
    CUiHarness ui;
    // Built straight on the root rather than through Add, since only its own sizes, name and
    // colours are read.
    CSoftFader vertical(&ui.Root(), 0, false);
    EXPECT_EQ(55, vertical.GetWidth());
    EXPECT_EQ("CSoftFader", vertical.GetName());
    CSoftFader horizontal(&ui.Root(), 1, false);
    EXPECT_EQ(55, horizontal.GetHeight());
    // The segment lies across the track: turned for a horizontal fader.
    EXPECT_GT(vertical.GetSegmentImage().GetWidth(), vertical.GetSegmentImage().GetHeight());
    EXPECT_GT(horizontal.GetSegmentImage().GetHeight(), horizontal.GetSegmentImage().GetWidth());
    // The caption colour is the text colour at 70 %.
    CRgba dim;
    // Scaled writes the source colour scaled by the factor into dim, which then serves as the
    // expected caption colour.
    dim.Scaled(ui.Root().GetTextColour(), 0.7f);
    EXPECT_EQ(dim, vertical.GetTextColour());
}

TEST(SoftFader, SeveralValuesShowTheirBandWithTheKnobAndNumberOnTheHighest)
{
    CUiHarness ui;
    CSoftBench bench(ui);
    std::vector<float> values = {0.2f, 0.2f, 0.7f};
    // The repeated 0.2 is stored once; GetValue gives the highest stored value and GetLowestValue
    // the lowest, and the shown number is the highest as a whole percentage, so 0.7 reads "70".
    bench.fader->SetValues(values);
    EXPECT_EQ(std::vector<float>({0.2f, 0.7f}), bench.fader->GetValues());
    EXPECT_FLOAT_EQ(0.7f, bench.fader->GetValue());
    EXPECT_FLOAT_EQ(0.2f, bench.fader->GetLowestValue());
    EXPECT_EQ("70", bench.fader->GetShownNumber());
    // The knob sits at 0.7 along the track (0 at the track's end).
    const int start = bench.fader->GetTrackStart();
    const int span = bench.fader->GetTrackEnd() - start;
    // The vertical track has its maximum at the start, so a value v sits (1 - v) of the span from
    // it: with a span of 200, 0.7 lands about 60 pixels below the track start.
    EXPECT_EQ(start + static_cast<int>((1.0f - 0.7f) * span), bench.KnobPlace());
    const int count = bench.SegmentCount();
    // More than 20 segments make each of the three bands span several segments.
    ASSERT_GT(count, 20);
    for (int i = 0; i < count; ++i)
    {
        SCOPED_TRACE(i);
        const float p = bench.SegmentValue(i);
        // Segments below the lowest value are at full brightness, those from the lowest up to the
        // highest show 0.6, and those above the highest show 0.3; a segment whose value equals 0.2
        // already falls in the 0.6 band.
        const float expected = p < 0.2f ? 1.0f : (p < 0.7f ? 0.6f : 0.3f);
        EXPECT_FLOAT_EQ(expected, bench.SegmentBrightness(i));
    }
}

TEST(SoftFader, SetValuesClampsTheCallersElementsAndRepeatsRepaintNothing)
{
    CUiHarness ui;
    CSoftBench bench(ui);
    // One value above the range, one below it, and one that is not a number.
    std::vector<float> values = {1.5f, -0.5f, std::nanf("")};
    bench.fader->SetValues(values);
    // SetValues writes the clamped values back into the caller's vector, with NaN becoming 0; the
    // stored list then drops the second 0 as a duplicate.
    EXPECT_EQ(std::vector<float>({1.0f, 0.0f, 0.0f}), values);
    EXPECT_EQ(std::vector<float>({1.0f, 0.0f}), bench.fader->GetValues());
    // Painting clears the dirty state, so the IsDirty checks that follow only see what the later
    // calls change.
    Screen_Update();
    // Baseline for the graph rebuild count: of the four setter calls below, only the move to 0.4
    // may rebuild the graph.
    const uint32_t builds = bench.fader->GetGraphBuildCount();
    std::vector<float> again = {1.0f, 0.0f};
    bench.fader->SetValues(again);
    EXPECT_FALSE(bench.fader->IsDirty());
    bench.fader->SetValue(0.4f);
    Screen_Update();
    bench.fader->SetValue(0.4f);
    EXPECT_FALSE(bench.fader->IsDirty());
    EXPECT_EQ(builds + 1, bench.fader->GetGraphBuildCount());
    // Neither SetValues nor SetValue calls the change callback.
    EXPECT_TRUE(bench.calls.values.empty());
}

TEST(SoftFader, AnEmptyListShowsZeroWithTheKnobWhereZeroLies)
{
    CUiHarness ui;
    CSoftBench bench(ui);
    // A fresh fader holds no values; with none it shows "0", puts the knob at the track end where
    // the minimum lies, and leaves every segment at the unlit 0.3.
    EXPECT_TRUE(bench.fader->GetValues().empty());
    EXPECT_EQ("0", bench.fader->GetShownNumber());
    EXPECT_EQ(bench.fader->GetTrackEnd(), bench.KnobPlace());
    for (int i = 0; i < bench.SegmentCount(); ++i)
    {
        EXPECT_FLOAT_EQ(0.3f, bench.SegmentBrightness(i));
    }
}

TEST(SoftFader, ABipolarRangeLightsFromTheDefaultOutToTheValue)
{
    CUiHarness ui;
    CSoftBench bench(ui);
    // With a range around zero, the lit band runs between the value and 0 instead of up from the
    // minimum.
    bench.fader->SetMinimum(-1.0f);
    bench.fader->SetMaximum(1.0f);
    bench.fader->SetValue(-0.5f);
    const int count = bench.SegmentCount();
    int lit = 0;
    for (int i = 0; i < count; ++i)
    {
        SCOPED_TRACE(i);
        const float p = bench.SegmentValue(i);
        // For -0.5 the lit segments are those above -0.5, up to and including the one at 0; every
        // other segment stays at 0.3.
        const bool between = p > -0.5f && p <= 0.0f;
        EXPECT_FLOAT_EQ(between ? 1.0f : 0.3f, bench.SegmentBrightness(i));
        lit += between ? 1 : 0;
    }
    // Guards against a run in which no segment falls between the value and 0.
    EXPECT_GT(lit, 5);
    // A positive value lights from the centre upwards.
    bench.fader->SetValue(0.5f);
    for (int i = 0; i < count; ++i)
    {
        SCOPED_TRACE(i);
        const float p = bench.SegmentValue(i);
        // For 0.5 the band is open at both ends: the segment at 0 and the one at 0.5 both stay
        // unlit.
        EXPECT_FLOAT_EQ(p > 0.0f && p < 0.5f ? 1.0f : 0.3f, bench.SegmentBrightness(i));
    }
}

TEST(SoftFader, APressOnTheKnobCallsBackOnceAndElsewhereJumps)
{
    CUiHarness ui;
    CSoftBench bench(ui);
    bench.fader->SetValue(0.5f);
    const CPoint knob = bench.Knob();
    // Five pixels below the knob's centre is still on the knob: the press reports the current
    // value once without moving it, and it starts a drag.
    ui.MouseDown(bench.X(knob.x), bench.Y(knob.y + 5));
    ASSERT_EQ(1u, bench.calls.values.size());
    EXPECT_FLOAT_EQ(0.5f, bench.fader->GetValue());
    EXPECT_TRUE(bench.fader->IsDragging());
    ui.MouseUp(bench.X(knob.x), bench.Y(knob.y + 5));
    // Off the knob: the value under the pointer.
    const int start = bench.fader->GetTrackStart();
    const int end = bench.fader->GetTrackEnd();
    // A quarter of the way down a vertical track is three quarters of the range, since the top is
    // the maximum.
    const int y = start + (end - start) / 4;
    ui.MouseDown(bench.X(20), bench.Y(y));
    ASSERT_EQ(2u, bench.calls.values.size());
    EXPECT_NEAR(0.75f, bench.fader->GetValue(), 0.01f);
    // A jump made off the knob does not start a drag.
    EXPECT_FALSE(bench.fader->IsDragging());
    ui.MouseUp(bench.X(20), bench.Y(y));
    // Beyond the track ends: the range's ends.
    ui.Click(bench.X(20), bench.Y(start - 3));
    EXPECT_FLOAT_EQ(1.0f, bench.fader->GetValue());
    ui.Click(bench.X(20), bench.Y(end + 3));
    EXPECT_FLOAT_EQ(0.0f, bench.fader->GetValue());
}

TEST(SoftFader, AShiftOrCtrlPressCallsOnlyTheModifierCallback)
{
    CUiHarness ui;
    CSoftBench bench(ui);
    bench.fader->SetValue(0.5f);
    // One key of each kind, taken from opposite sides of the keyboard.
    for (SDLKey modifier : {SDLK_LSHIFT, SDLK_RCTRL})
    {
        SCOPED_TRACE(modifier);
        const int before = bench.calls.modifierClicks;
        ui.KeyDown(modifier);
        // A press 10 pixels into the track lies away from the knob at 0.5, so without the modifier
        // it would jump the value.
        ui.Click(bench.X(20), bench.Y(bench.fader->GetTrackStart() + 10));
        ui.KeyUp(modifier);
        // With the modifier held, the press only calls the modifier callback: the value stays, no
        // change callback fires, and the fader is not left pressed.
        EXPECT_EQ(before + 1, bench.calls.modifierClicks);
        EXPECT_FLOAT_EQ(0.5f, bench.fader->GetValue());
        EXPECT_TRUE(bench.calls.values.empty());
        EXPECT_FALSE(bench.fader->IsPressed());
    }
}

TEST(SoftFader, ARightClickSetsTheDefaultAndWheelStepsFollowTheModifiers)
{
    CUiHarness ui;
    CSoftBench bench(ui);
    bench.fader->SetValue(0.8f);
    // A right-click anywhere on the fader sets the value to 0 here and counts as one change.
    ui.Click(bench.X(20), bench.Y(20), SDL_BUTTON_RIGHT);
    EXPECT_FLOAT_EQ(0.0f, bench.fader->GetValue());
    EXPECT_EQ(1u, bench.calls.values.size());
    bench.fader->SetMinimum(0.0f);
    bench.fader->SetMaximum(3.0f);
    bench.fader->SetValue(1.0f);
    // One plain wheel notch up moves 1.0 to 1.03 in a range of 3.
    ui.Wheel(bench.X(20), bench.Y(20), 1);
    EXPECT_NEAR(1.03f, bench.fader->GetValue(), 1e-5);
    ui.KeyDown(SDLK_LSHIFT);
    // With shift held a notch moves 0.001, and with control held it also moves 0.001, each in the
    // wheel's direction.
    ui.Wheel(bench.X(20), bench.Y(20), -1);
    ui.KeyUp(SDLK_LSHIFT);
    EXPECT_NEAR(1.029f, bench.fader->GetValue(), 1e-5);
    ui.KeyDown(SDLK_LCTRL);
    ui.Wheel(bench.X(20), bench.Y(20), -1);
    ui.KeyUp(SDLK_LCTRL);
    EXPECT_NEAR(1.028f, bench.fader->GetValue(), 1e-5);
    // Four changes in all: the right-click and the three notches; the SetValue calls add none.
    EXPECT_EQ(4u, bench.calls.values.size());
}

TEST(SoftFader, IncrementAndDecrementStepAFixedHundredth)
{
    CUiHarness ui;
    CSoftBench bench(ui);
    bench.fader->SetMaximum(255.0f);
    bench.fader->SetValue(10.0f);
    // The step is 0.01 whatever the range: 10 becomes 10.01 in a range up to 255, and two
    // decrements bring it to 9.99.
    bench.fader->Increment();
    EXPECT_NEAR(10.01f, bench.fader->GetValue(), 1e-4);
    bench.fader->Decrement();
    bench.fader->Decrement();
    EXPECT_NEAR(9.99f, bench.fader->GetValue(), 1e-4);
    // Each of the three steps called back once.
    EXPECT_EQ(3u, bench.calls.values.size());
    bench.fader->SetEnabled(false);
    // While disabled, Increment neither moves the value nor calls back.
    bench.fader->Increment();
    EXPECT_EQ(3u, bench.calls.values.size());
}

TEST(SoftFader, WithoutHighlightOnPressADragRepaintsOnlyAtTheRelease)
{
    CUiHarness ui;
    CSoftBench bench(ui);
    // With highlighting on press turned off, a press and a drag on the knob update the value and
    // call back without marking the fader for repaint until the release.
    bench.fader->SetHighlightOnPress(false);
    bench.fader->SetValue(0.5f);
    Screen_Update();
    const CPoint knob = bench.Knob();
    ui.MouseDown(bench.X(knob.x), bench.Y(knob.y));
    EXPECT_FALSE(bench.fader->IsDirty());
    // Moving the pointer 30 and then 40 pixels up the track from the knob raises the value past
    // 0.6.
    ui.Move(bench.X(knob.x), bench.Y(knob.y - 30));
    ui.Move(bench.X(knob.x), bench.Y(knob.y - 40));
    EXPECT_FALSE(bench.fader->IsDirty());
    EXPECT_GT(bench.fader->GetValue(), 0.6f);
    // One call for the press on the knob and one for each move.
    EXPECT_EQ(3u, bench.calls.values.size());
    ui.MouseUp(bench.X(knob.x), bench.Y(knob.y - 40));
    EXPECT_TRUE(bench.fader->IsDirty());
    // With it on, each step repaints.
    bench.fader->SetHighlightOnPress(true);
    Screen_Update();
    // With highlighting back on, a press near the track's end, away from the knob, marks the fader
    // dirty at once.
    ui.MouseDown(bench.X(20), bench.Y(bench.fader->GetTrackEnd() - 20));
    EXPECT_TRUE(bench.fader->IsDirty());
}

TEST(SoftFader, ADisabledFaderDimsItsGraphAndTakesPressesButNotTheWheel)
{
    CUiHarness ui;
    CSoftBench bench(ui);
    bench.fader->SetValue(0.5f);
    // Disabled, every segment of the vertical graph drops to 0.1 whatever the value.
    bench.fader->SetEnabled(false);
    for (int i = 0; i < bench.SegmentCount(); ++i)
    {
        EXPECT_FLOAT_EQ(0.1f, bench.SegmentBrightness(i));
    }
    bool consumed = false;
    // Events go straight to the handlers with fader-local points: the press is consumed although
    // nothing changes, while the wheel is passed on unconsumed.
    bench.fader->OnMouseDown(CPoint(20, 20), 0, consumed);
    EXPECT_TRUE(consumed);
    consumed = false;
    bench.fader->OnMouseWheel(CPoint(20, 20), 1, consumed);
    EXPECT_FALSE(consumed);
    EXPECT_TRUE(bench.calls.values.empty());
    EXPECT_FLOAT_EQ(0.5f, bench.fader->GetValue());
    // No knob and no number: the knob's place shows the background.
    const CPoint knob = bench.Knob();
    ui.Capture();
    EXPECT_TRUE(ColourNear(bench.fader->GetBackgroundColour(), ui.PixelAt(bench.X(2), bench.Y(knob.y))));
    EXPECT_TRUE(ColourNear(bench.fader->GetBackgroundColour(),
                           ui.PixelAt(bench.X(27), bench.Y(bench.fader->GetTrackStart() / 2 + 3))));
}

TEST(SoftFader, AnEmptyRangeOrTrackPutsEveryValueAtTheMinimumsPlace)
{
    CUiHarness ui;
    CSoftBench bench(ui);
    // With the minimum equal to the maximum the range has no width; the knob still goes to the
    // track end, where the minimum lies, and painting must complete.
    bench.fader->SetMinimum(0.5f);
    bench.fader->SetMaximum(0.5f);
    bench.fader->SetValue(0.5f);
    EXPECT_EQ(bench.fader->GetTrackEnd(), bench.KnobPlace());
    ui.Capture();
    // A fader too short for a graph has no track to divide by.
    bench.fader->SetMinimum(0.0f);
    bench.fader->SetMaximum(1.0f);
    // At a height of 50 no graph is built, which leaves no track length to turn a press into a
    // value; the click and the paint must still leave a finite value.
    bench.fader->SetHeight(50);
    EXPECT_TRUE(bench.fader->GetGraphImage().IsEmpty());
    ui.Click(bench.X(20), bench.Y(25));
    ui.Capture();
    EXPECT_TRUE(std::isfinite(bench.fader->GetValue()));
}

TEST(SoftFader, AHorizontalFaderRunsLeftToRight)
{
    CUiHarness ui;
    // Orientation 1 gives a fader 300 wide and 55 high.
    CSoftBench bench(ui, 1);
    std::vector<float> values = {0.25f, 0.75f};
    bench.fader->SetValues(values);
    const int start = bench.fader->GetTrackStart();
    const int span = bench.fader->GetTrackEnd() - start;
    // Horizontally the minimum is at the track's start, so 0.75 sits 0.75 of the span from it,
    // without the flip of the vertical case.
    EXPECT_EQ(start + static_cast<int>(0.75f * span), bench.KnobPlace());
    for (int i = 0; i < bench.SegmentCount(); ++i)
    {
        SCOPED_TRACE(i);
        const float p = bench.SegmentValue(i);
        // Here the 0.6 band also takes a segment whose value is exactly 0.75.
        EXPECT_FLOAT_EQ(p < 0.25f ? 1.0f : (p <= 0.75f ? 0.6f : 0.3f), bench.SegmentBrightness(i));
    }
    // A click halfway along the track, 10 pixels down into the fader, gives about 0.5.
    ui.Click(bench.X(start + span / 2), bench.Y(10));
    EXPECT_NEAR(0.5f, bench.fader->GetValue(), 0.01f);
    // Disabled, a horizontal graph stays at 0.3.
    bench.fader->SetEnabled(false);
    EXPECT_FLOAT_EQ(0.3f, bench.SegmentBrightness(0));
}

TEST(SoftFader, TheTextIsTranslatedOnlyWhenAsked)
{
    CUiHarness ui;
    CSoftFader fader(&ui.Root(), 0, false);
    // The second argument asks for translation: without it the text stays as given, and with it
    // "Close" comes back as "CLOSE".
    fader.SetText("speed", false, true);
    EXPECT_EQ("speed", fader.GetText());
    fader.SetText("Close", true, true);
    EXPECT_EQ("CLOSE", fader.GetText());
    fader.SetValueText("1/4");
    // With the override on, the shown number is the value text rather than a number taken from the
    // value.
    fader.SetValueTextOverride(true);
    EXPECT_EQ("1/4", fader.GetShownNumber());
}

// The knob at the minimum stays above the caption: the caption reads the
// same with the knob at the bottom as with it at the top, and the track
// gives the caption's band back when the caption goes.
TEST(SoftFader, AtTheMinimumTheKnobLeavesTheCaptionReadable)
{
    CUiHarness ui;
    CSoftBench bench(ui);
    // The track end with no caption, kept for comparison once the caption takes its band.
    const int32_t fullEnd = bench.fader->GetTrackEnd();
    bench.fader->SetText("DIMM", false, true);
    // The tick is needed before the track end reflects the new caption.
    ui.Ticks(1);
    const int32_t end = bench.fader->GetTrackEnd();
    EXPECT_LT(end, fullEnd);
    bench.fader->SetValue(0.0f);
    const CRect knob = bench.fader->GetKnobRect();
    // At 0 the knob stands at the shortened track end.
    EXPECT_EQ(end, bench.KnobPlace());
    // Below the knob's lowest row, inside the fader's frame.
    const CRect band = MakeRect(bench.X(3), bench.Y(knob.GetY() + knob.GetHeight()), 49,
                                300 - (knob.GetY() + knob.GetHeight()) - 3);
    // The band runs from the knob's last row down to 3 pixels above the fader's 300-pixel bottom,
    // 3 pixels in from each side (55 - 6 = 49 wide), in harness coordinates; it needs more than 8
    // rows for the comparison to mean anything.
    ASSERT_GT(band.GetHeight(), 8);
    // Collects the band's pixels row by row from a captured screen image, so that two captures can
    // be compared whole.
    const auto bandOf = [&](const CKelmarImage& image)
    {
        std::vector<uint32_t> pixels;
        for (int32_t y = band.GetY(); y < band.GetY() + band.GetHeight(); ++y)
        {
            for (int32_t x = band.GetX(); x < band.GetX() + band.GetWidth(); ++x)
            {
                pixels.push_back(image.GetPixel(static_cast<uint32_t>(x), static_cast<uint32_t>(y)));
            }
        }
        return pixels;
    };
    const std::vector<uint32_t> atZero = bandOf(ui.Capture());
    bench.fader->SetValue(1.0f);
    // Moving the knob to the top must leave every pixel of the band as it was.
    EXPECT_EQ(atZero, bandOf(ui.Capture())) << "the knob at the bottom touches the caption";
    bench.fader->SetText("", false, true);
    ui.Ticks(1);
    EXPECT_EQ(fullEnd, bench.fader->GetTrackEnd());
    // Without the caption the track takes the band back and its pixels change, which shows that
    // the band captured earlier held the caption.
    EXPECT_NE(atZero, bandOf(ui.Capture())) << "the caption is drawn in the band";
}

// Where a press lands against the drawn graph, for vertical faders of the
// programmer strip's and the dialogs' sizes, with and without a caption
// (which moves the track's end up), and for a horizontal one: the end bars
// give the range's ends, the rows within keep the plain proportion.
TEST(SoftFader, PressesOnTheEndBarsGiveTheRangesEnds)
{
    struct SCase
    {
        int32_t orientation;
        int32_t thickness;
        int32_t length;
        const char* caption;
    };
    // Thickness and length are the fader's size across and along its track; a caption shortens the
    // track, and the 261 and 262 lengths check neighbouring sizes.
    const std::vector<SCase> cases = {{0, 55, 300, ""},     {0, 55, 300, "DIMM"}, {0, 41, 261, ""},
                                      {0, 41, 261, "DIMM"}, {0, 41, 262, "IRIS"}, {1, 55, 300, ""},
                                      {1, 55, 300, "SZ X"}};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.orientation) + " " + std::to_string(c.thickness) + "x" +
                     std::to_string(c.length) + " '" + c.caption + "'");
        // Each case gets a fresh harness, so earlier faders and clicks do not carry over.
        CUiHarness ui;
        CSoftBench bench(ui, c.orientation);
        CSoftFader& fader = *bench.fader;
        const bool vertical = c.orientation == 0;
        // Replaces the bench's 55 by 300 rectangle with the case's size.
        fader.SetRect(vertical ? MakeRect(200, 100, c.thickness, c.length)
                               : MakeRect(200, 100, c.length, c.thickness));
        fader.SetText(c.caption, false, true);
        // The tick lets the track bounds take the caption into account before they are read.
        ui.Ticks(1);
        const int32_t start = fader.GetTrackStart();
        const int32_t end = fader.GetTrackEnd();
        const int32_t span = end - start;
        // The first and last lit rows (columns) of the drawn bars, along
        // the track from its start.
        const CKelmarImage& graph = fader.GetGraphImage();
        const uint32_t along = vertical ? graph.GetHeight() : graph.GetWidth();
        const uint32_t across = vertical ? graph.GetWidth() : graph.GetHeight();
        int32_t first = -1;
        int32_t last = -1;
        // Scans the middle of the graph along the track, counting a row (or column) as drawn when
        // its pixel's top byte is nonzero.
        for (uint32_t a = 0; a < along; ++a)
        {
            const uint32_t pixel = vertical ? graph.GetPixel(across / 2, a) : graph.GetPixel(a, across / 2);
            if ((pixel >> 24) != 0)
            {
                first = first < 0 ? static_cast<int32_t>(a) : first;
                last = static_cast<int32_t>(a);
            }
        }
        // The graph starts at the track start, and its last drawn row is two before the end of the
        // span.
        ASSERT_EQ(0, first);
        ASSERT_EQ(span - 2, last) << "one empty row after each bar";
        // One bar's pitch: the segment's length plus its gap.
        const int32_t bar =
            (vertical ? fader.GetSegmentImage().GetHeight() : fader.GetSegmentImage().GetWidth()) + 1;
        // The value of a press at this offset along the track, from a value
        // whose knob is away from it.
        const auto pressAt = [&](int32_t offset, float from)
        {
            // Setting the starting value first keeps each press independent of the one before it.
            fader.SetValue(from);
            const int32_t y = vertical ? start + offset : c.thickness / 2;
            const int32_t x = vertical ? c.thickness / 2 : start + offset;
            ui.Click(bench.X(x), bench.Y(y));
            ui.AdvanceMs(700);
            return fader.GetValue();
        };
        // Along a vertical track the top is the maximum; along a horizontal
        // one the start (left) is the minimum.
        const float atStart = vertical ? 1.0f : 0.0f;
        const float atEnd = vertical ? 0.0f : 1.0f;
        // At or above the track start, and on the first bar's first two rows, a press gives the
        // range's end that lies at the start.
        for (int32_t offset : {-3, 0, first, first + 1})
        {
            EXPECT_FLOAT_EQ(atStart, pressAt(offset, 0.5f)) << "offset " << offset;
        }
        // On the last bar's last two rows, just past them, and beyond the span, a press gives the
        // other end of the range.
        for (int32_t offset : {last - 1, last, last + 1, span, span + 3})
        {
            EXPECT_FLOAT_EQ(atEnd, pressAt(offset, 0.5f)) << "offset " << offset;
        }
        // Just inside the end bars and in between: the plain proportion.
        const auto proportion = [&](int32_t offset)
        {
            // The plain proportion offset / span, flipped for a vertical fader: a quarter of the
            // way down gives 0.75.
            const float f = static_cast<float>(offset) / static_cast<float>(span);
            return vertical ? 1.0f - f : f;
        };
        // From just inside the first bar to just inside the last, the value follows the
        // proportion; bar is the second bar's first row.
        for (int32_t offset : {first + 2, bar, span / 4, span / 2, last - 2})
        {
            // The start is the range's end opposite the expected value, so the knob lies away from
            // the press and the press jumps rather than grabbing the knob; for a proportion of
            // 0.75 it starts from 0.
            const float from = std::fabs(proportion(offset) - 1.0f) < 0.5f ? 0.0f : 1.0f;
            EXPECT_FLOAT_EQ(proportion(offset), pressAt(offset, from)) << "offset " << offset;
        }
    }
}
