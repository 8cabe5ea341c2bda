/*
 * Tests of CAreaFader. CFaderBench places a fader of a given style on the harness root and records
 * every value its change callback reports, so tests can drive it with harness presses, moves and
 * wheel steps at screen points. The tests then compare the value, the knob rectangle and the
 * recorded calls. They expect the knob centre to sit at the top margin for the maximum and at the
 * height minus the bottom margin for the minimum, moving linearly in between. Other tests cover
 * per-style pictures and margins, right-click defaults, wheel steps, clamping setters, the
 * disabled look, the value text, an empty range, an unknown style and repaint areas.
 */
#include "support/AreaTestSupport.h"
#include "support/UiHarness.h"

#include "ui/graphics/Screen.h"
#include "ui/graphics/SkinManager.h"
#include "ui/widgets/AreaFader.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{
struct CFaderCalls
{
    // The callback context is the recorder, cast back from void*. The value is read from the fader
    // at the moment of the call.
    static void Changed(void* context, CAreaFader* fader)
    {
        static_cast<CFaderCalls*>(context)->values.push_back(fader->GetValue());
    }
    // One entry per callback, in call order. Its size is the call count the tests check.
    std::vector<float> values;
};

// The fader placed at (x, y) on the harness's root, its calls recorded.
struct CFaderBench
{
    // The callback's context is the bench's own calls member, so the bench must stay alive while
    // the fader can still report changes.
    CFaderBench(CUiHarness& ui, int32_t style, int x = 100, int y = 50) : ui(ui)
    {
        fader = ui.Add<CAreaFader>(style);
        fader->SetX(x);
        fader->SetY(y);
        fader->SetCallback(&calls, &CFaderCalls::Changed);
    }
    // A screen point at the fader's own coordinates.
    int X(int local) const { return fader->GetX() + local; }
    int Y(int local) const { return fader->GetY() + local; }
    // Knob centres are in the fader's coordinates; pass them through X or Y before sending events.
    int KnobCentreY() const { return fader->GetKnobRect().Centre().y; }
    int KnobCentreX() const { return fader->GetKnobRect().Centre().x; }

    CUiHarness& ui;
    CAreaFader* fader;
    CFaderCalls calls;
};

// The result of GetImage is ignored here. Callers that need a real picture check IsEmpty
// themselves.
CKelmarImage Skin(const std::string& name)
{
    CKelmarImage image;
    GetSkinManager().GetImage(image, name, 32);
    return image;
}
} // namespace

TEST(AreaFader, EachStyleTakesItsTrackPictureAndMargins)
{
    CUiHarness ui;
    struct Row
    {
        int32_t style;
        const char* track;
        bool enlarged;
        int32_t trackX;
        int32_t top;
        int32_t bottom;
    };
    // Styles 3 and 6 reuse the XGA track pictures scaled by 1.1125, with their own larger margins.
    const Row rows[] = {
        {0, "fader_bg", false, 0, 42, 46},          {1, "fader_master", false, 5, 48, 64},
        {2, "fader_master_xga", false, 3, 46, 43},  {3, "fader_master_xga", true, 3, 51, 47},
        {4, "fader_playback", false, 5, 44, 61},    {5, "fader_playback_xga", false, 3, 44, 41},
        {6, "fader_playback_xga", true, 3, 48, 45},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.style);
        CAreaFader fader(&ui.Root(), row.style);
        const CKelmarImage track = Skin(row.track);
        ASSERT_FALSE(track.IsEmpty());
        const int32_t width =
            row.enlarged ? static_cast<int32_t>(track.GetWidth() * 1.1125) : track.GetWidth();
        const int32_t height =
            row.enlarged ? static_cast<int32_t>(track.GetHeight() * 1.1125) : track.GetHeight();
        EXPECT_EQ(width, fader.GetWidth());
        EXPECT_EQ(height, fader.GetHeight());
        EXPECT_EQ(row.trackX, fader.GetTrackX());
        EXPECT_EQ(row.top, fader.GetTopMargin());
        EXPECT_EQ(row.bottom, fader.GetBottomMargin());
        EXPECT_FLOAT_EQ(0.5f, fader.GetValue());
        // The knob centre lies halfway between the margins.
        const int32_t travel = height - row.bottom - row.top;
        const int32_t position = row.top + travel / 2;
        EXPECT_NEAR(position, fader.GetKnobRect().Centre().y, 1);
    }
}

TEST(AreaFader, TheKnobHitAreaOfTheLargeStylesIs59By83)
{
    CUiHarness ui;
    for (int32_t style : {1, 4})
    {
        CAreaFader fader(&ui.Root(), style);
        const CRect knob = fader.GetKnobRect();
        EXPECT_EQ(59, knob.GetWidth());
        EXPECT_EQ(83, knob.GetHeight());
        // On the large styles the knob starts 24 pixels left of the fader's middle.
        EXPECT_EQ(fader.GetWidth() / 2 - 24, knob.GetX());
    }
    CAreaFader small(&ui.Root(), 0);
    EXPECT_EQ(39, small.GetKnobRect().GetWidth());
    EXPECT_EQ(83, small.GetKnobRect().GetHeight());
    // The XGA styles use the knob picture's size, corners included.
    CAreaFader xga(&ui.Root(), 5);
    // On XGA styles the hit area is one pixel wider than the knob picture.
    EXPECT_EQ(xga.GetKnobImage().GetWidth() + 1, xga.GetKnobRect().GetWidth());
    EXPECT_EQ(xga.GetWidth() / 2 + 4 - xga.GetKnobImage().GetWidth() / 2, xga.GetKnobRect().GetX());
}

TEST(AreaFader, APressOffTheKnobJumpsToThePointerAndCallsBackOnce)
{
    CUiHarness ui;
    struct Row
    {
        int offset; // from the top margin
        float expected;
    };
    CFaderBench probe(ui, 4);
    const int top = probe.fader->GetTopMargin();
    const int bottom = probe.fader->GetHeight() - probe.fader->GetBottomMargin();
    // One pixel below the top margin is expected to be 1 - 1/travel, for example 0.995 when the
    // travel is 200.
    const float just = 1.0f - 1.0f / static_cast<float>(bottom - top);
    const Row rows[] = {
        {0, 1.0f},            // at the top margin: the maximum
        {-20, 1.0f},          // above it
        {1, just},            // one pixel below: just under the maximum
        {bottom - top, 0.0f}, // at the bottom margin: the minimum
        {bottom - top + 30, 0.0f},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.offset);
        CFaderBench bench(ui, 4);
        bench.fader->SetValue(0.5f);
        // Above or below the knob.
        const int y = top + row.offset;
        // The knob sits in the middle at value 0.5, so each press point must fall beside it for
        // the jump case to apply.
        ASSERT_FALSE(bench.fader->GetKnobRect().Contains(CPoint(bench.KnobCentreX(), y)));
        ui.MouseDown(bench.X(bench.KnobCentreX()), bench.Y(y));
        ui.MouseUp(bench.X(bench.KnobCentreX()), bench.Y(y));
        // The mouse-up must add nothing: the jump reports exactly once.
        ASSERT_EQ(1u, bench.calls.values.size());
        EXPECT_FLOAT_EQ(row.expected, bench.fader->GetValue());
        EXPECT_FLOAT_EQ(row.expected, bench.calls.values[0]);
        // Each row's fader is deleted before the next one is added at the same place.
        delete bench.fader;
    }
}

TEST(AreaFader, APressOnTheKnobChangesNothingAndDragsByTheGrabbedSpot)
{
    CUiHarness ui;
    CFaderBench bench(ui, 1);
    CAreaFader* fader = bench.fader;
    const int top = fader->GetTopMargin();
    const int travel = fader->GetHeight() - fader->GetBottomMargin() - top;
    // Grab the knob 30 pixels below its centre: its lower part.
    const int grabX = bench.KnobCentreX();
    // Grabbing below the centre shows that the drag keeps the grab offset instead of snapping the
    // knob centre to the pointer.
    const int grabY = bench.KnobCentreY() + 30;
    ui.MouseDown(bench.X(grabX), bench.Y(grabY));
    // Pressing on the knob only starts a drag: no callback, and the value stays at 0.5.
    EXPECT_TRUE(bench.calls.values.empty());
    EXPECT_FLOAT_EQ(0.5f, fader->GetValue());
    EXPECT_TRUE(fader->IsDragging());
    // Up by 40: the knob centre (not the pointer) follows.
    const int centreBefore = bench.KnobCentreY();
    ui.Move(bench.X(grabX), bench.Y(grabY - 40));
    ASSERT_EQ(1u, bench.calls.values.size());
    EXPECT_NEAR(centreBefore - 40, bench.KnobCentreY(), 1);
    // Expected value from the new centre: 1 minus its distance below the top margin divided by the
    // travel.
    const float expected = 1.0f - static_cast<float>(centreBefore - 40 - top) / static_cast<float>(travel);
    EXPECT_NEAR(expected, fader->GetValue(), 1e-4);
    // Every move calls back, also when the value stays.
    ui.Move(bench.X(grabX + 3), bench.Y(grabY - 40));
    EXPECT_EQ(2u, bench.calls.values.size());
    ui.MouseUp(bench.X(grabX), bench.Y(grabY - 40));
    EXPECT_FALSE(fader->IsPressed());
    EXPECT_FALSE(fader->IsDragging());
    // After the release moves do nothing.
    ui.Move(bench.X(grabX), bench.Y(grabY));
    EXPECT_EQ(2u, bench.calls.values.size());
}

TEST(AreaFader, AfterAJumpTheKnobIsPickedUpWhenThePointerMovesOverIt)
{
    CUiHarness ui;
    CFaderBench bench(ui, 4);
    const int x = bench.KnobCentreX();
    // A press 5 pixels below the top margin, above the knob, jumps the knob centre there.
    const int y = bench.fader->GetTopMargin() + 5;
    ui.MouseDown(bench.X(x), bench.Y(y));
    ASSERT_EQ(1u, bench.calls.values.size());
    // The knob jumped under the pointer: the next move picks it up where
    // the pointer is on it, and from then on it follows.
    ui.Move(bench.X(x), bench.Y(y + 10));
    EXPECT_TRUE(bench.fader->IsDragging());
    EXPECT_EQ(2u, bench.calls.values.size());
    // The first move picks the knob up without moving it. Only the next 20 pixels are followed, so
    // the centre ends near y + 20.
    EXPECT_EQ(y, bench.KnobCentreY());
    ui.Move(bench.X(x), bench.Y(y + 30));
    EXPECT_EQ(3u, bench.calls.values.size());
    EXPECT_NEAR(y + 20, bench.KnobCentreY(), 1);
}

TEST(AreaFader, ARightClickSetsTheDefaultAndCallsBackEvenWhenUnchanged)
{
    CUiHarness ui;
    CFaderBench bench(ui, 4);
    // At local (10, 10) the right click must report the default of 0.5, even though the value
    // already is 0.5.
    ui.Click(bench.X(10), bench.Y(10), SDL_BUTTON_RIGHT);
    ASSERT_EQ(1u, bench.calls.values.size());
    EXPECT_FLOAT_EQ(0.5f, bench.calls.values[0]);
    bench.fader->SetValue(0.9f);
    bench.fader->SetDefaultValue(0.25f);
    ui.Click(bench.X(10), bench.Y(10), SDL_BUTTON_RIGHT);
    ASSERT_EQ(2u, bench.calls.values.size());
    EXPECT_FLOAT_EQ(0.25f, bench.fader->GetValue());
    // The middle button does nothing but is consumed.
    bool consumed = false;
    // Called directly with a local point and button index 2, bypassing the harness.
    bench.fader->OnMouseDown(CPoint(10, 10), 2, consumed);
    EXPECT_TRUE(consumed);
    EXPECT_EQ(2u, bench.calls.values.size());
}

TEST(AreaFader, WheelStepsMoveAHundredthOfTheRangeAndStopAtTheEnds)
{
    CUiHarness ui;
    CFaderBench bench(ui, 4);
    CAreaFader* fader = bench.fader;
    fader->SetMinimum(-2.0f);
    fader->SetMaximum(2.0f);
    fader->SetValue(1.9f);
    const int x = bench.X(20);
    const int y = bench.Y(20);
    // The range is -2 to 2, so one step is 0.04. The value goes 1.9, 1.94, 1.98, then 2.02 clamped
    // to 2.0. The step down gives 1.96, and each of the four steps reports.
    ui.Wheel(x, y, 1);
    EXPECT_NEAR(1.94f, fader->GetValue(), 1e-5);
    ui.Wheel(x, y, 1);
    ui.Wheel(x, y, 1);
    EXPECT_FLOAT_EQ(2.0f, fader->GetValue());
    // At the end the callback still fires.
    EXPECT_EQ(3u, bench.calls.values.size());
    ui.Wheel(x, y, -1);
    EXPECT_NEAR(1.96f, fader->GetValue(), 1e-5);
    EXPECT_EQ(4u, bench.calls.values.size());
}

TEST(AreaFader, ProgrammaticSettersClampAndNeverCallBack)
{
    CUiHarness ui;
    CFaderBench bench(ui, 4);
    CAreaFader* fader = bench.fader;
    Screen_Update();
    fader->SetValue(2.0f);
    EXPECT_FLOAT_EQ(1.0f, fader->GetValue());
    // The screen was flushed just before, so dirty here comes from the value change itself.
    EXPECT_TRUE(fader->IsDirty());
    fader->SetValue(-3.0f);
    EXPECT_FLOAT_EQ(0.0f, fader->GetValue());
    // NaN must end at 0.0, the minimum, rather than stay NaN.
    fader->SetValue(std::nanf(""));
    EXPECT_FLOAT_EQ(0.0f, fader->GetValue());
    fader->SetMinimum(0.5f); // the value is not clamped again
    EXPECT_FLOAT_EQ(0.0f, fader->GetValue());
    EXPECT_TRUE(bench.calls.values.empty());
    // The same value again repaints nothing.
    fader->SetMinimum(0.0f);
    fader->SetValue(0.3f);
    Screen_Update();
    // Setting 0.3 again after a flush must leave the fader clean.
    fader->SetValue(0.3f);
    EXPECT_FALSE(fader->IsDirty());
}

TEST(AreaFader, ADisabledFaderShowsNoKnobAndConsumesPressesButNotTheWheel)
{
    CUiHarness ui;
    CFaderBench bench(ui, 4);
    CAreaFader* fader = bench.fader;
    const CPoint knob = fader->GetKnobRect().Centre();
    // The knob pixel is read while the fader is enabled. After the disabled repaint, that spot
    // must differ and must match the track picture there, offset by the track's x.
    const CRgba lit = ui.PixelAt(bench.X(knob.x), bench.Y(knob.y));
    fader->SetEnabled(false);
    ui.Capture();
    const CRgba bare = ui.PixelAt(bench.X(knob.x), bench.Y(knob.y));
    EXPECT_NE(lit, bare);
    // The track alone: what the track picture has there.
    const CRgba track = fader->GetTrackImage().GetPixelAt(knob - CPoint(fader->GetTrackX(), 0));
    EXPECT_TRUE(ColourNear(track, bare));
    bool consumed = false;
    // Presses are consumed even off the knob, but the wheel passes through, and neither changes
    // the value or reports.
    fader->OnMouseDown(CPoint(knob.x, 10), 0, consumed);
    EXPECT_TRUE(consumed);
    consumed = false;
    fader->OnMouseWheel(knob, 1, consumed);
    EXPECT_FALSE(consumed);
    EXPECT_FLOAT_EQ(0.5f, fader->GetValue());
    EXPECT_TRUE(bench.calls.values.empty());
}

TEST(AreaFader, TheValueTextFollowsTheDisplayMode)
{
    CUiHarness ui;
    CAreaFader fader(&ui.Root(), 4);
    fader.SetText("Master");
    EXPECT_EQ("Master", fader.GetValueText());
    fader.SetValueDisplay(1);
    fader.SetValue(0.456f);
    // Display mode 1 shows the value as a rounded percentage: 0.456 gives 46%. Mode 0 shows
    // nothing, and the default shows the fader's text.
    EXPECT_EQ("46%", fader.GetValueText());
    fader.SetValue(1.0f);
    EXPECT_EQ("100%", fader.GetValueText());
    fader.SetValueDisplay(0);
    EXPECT_EQ("", fader.GetValueText());
}

TEST(AreaFader, AnEmptyRangeShowsTheKnobAtTheMinimumAndSendsNothing)
{
    CUiHarness ui;
    CFaderBench bench(ui, 4);
    CAreaFader* fader = bench.fader;
    fader->SetMinimum(0.5f);
    fader->SetMaximum(0.5f);
    fader->SetValue(0.5f);
    const int bottom = fader->GetHeight() - fader->GetBottomMargin();
    // With minimum equal to maximum, the knob is expected at the bottom margin, the minimum's
    // place.
    EXPECT_EQ(bottom, bench.KnobCentreY());
    ui.Click(bench.X(bench.KnobCentreX()), bench.Y(fader->GetTopMargin()));
    ui.Drag(bench.X(bench.KnobCentreX()), bench.Y(bottom), bench.X(bench.KnobCentreX()),
            bench.Y(bottom - 60));
    ui.Click(bench.X(10), bench.Y(10), SDL_BUTTON_RIGHT);
    ui.Wheel(bench.X(10), bench.Y(10), 1);
    // The click, drag, right click and wheel step must all send nothing and leave the value at
    // 0.5.
    EXPECT_TRUE(bench.calls.values.empty());
    EXPECT_FLOAT_EQ(0.5f, fader->GetValue());
}

TEST(AreaFader, AStyleAboveSixKeepsThePictures)
{
    CUiHarness ui;
    CAreaFader fader(&ui.Root(), 5);
    const int32_t width = fader.GetWidth();
    const CRect knob = fader.GetKnobRect();
    // Style 9 is stored, but the size and knob stay as they were, and setting the value does not
    // move the knob.
    fader.SetSkin(9);
    EXPECT_EQ(9, fader.GetSkin());
    EXPECT_EQ(width, fader.GetWidth());
    // No knob is placed for an unknown style.
    fader.SetValue(1.0f);
    EXPECT_EQ(knob, fader.GetKnobRect());
    fader.SetSkin(2);
    EXPECT_EQ(46, fader.GetTopMargin());
    EXPECT_EQ(43, fader.GetBottomMargin());
    // Back on style 2, the value of 1.0 set earlier puts the knob's middle exactly on the top
    // margin of 46.
    EXPECT_EQ(46, fader.GetKnobRect().GetY() + fader.GetKnobImage().GetHeight() / 2);
}

TEST(AreaFader, ADragRepaintsOnlyTheFaderAndNothingAtRest)
{
    CUiHarness ui;
    CFaderBench bench(ui, 4, 300, 100);
    CAreaFader* fader = bench.fader;
    Screen_Update();
    // What the fader draws: its rectangle, the track shifted by its x, and
    // the knob.
    const CRect knob = fader->GetKnobRect();
    // The knob can stick out past the fader's left edge, and the track or knob past its right
    // edge. The footprint spans all three.
    const int left = std::min(0, knob.GetX());
    const int right =
        std::max({fader->GetWidth(), fader->GetTrackX() + fader->GetTrackImage().GetWidth(), knob.Right()});
    CRect footprint;
    footprint.Set(fader->GetX() + left, fader->GetY(), right - left, fader->GetHeight());
    const int x = bench.X(bench.KnobCentreX());
    int y = bench.Y(bench.KnobCentreY());
    ui.MouseDown(x, y);
    Screen_Update();
    // Twenty moves of 3 pixels upward. Each one's dirty rectangles must stay inside the footprint.
    for (int step = 0; step < 20; ++step)
    {
        y -= 3;
        ui.Move(x, y);
        ui.Root().Paint();
        ASSERT_GT(Screen_GetDirtyCount(), 0);
        for (int i = 0; i < Screen_GetDirtyCount(); ++i)
        {
            const CRect dirty = Screen_GetDirtyRect(i);
            EXPECT_TRUE(footprint.Contains(dirty.GetPosition()) &&
                        footprint.Contains(CPoint(dirty.Right() - 1, dirty.Bottom() - 1)))
                << dirty.GetX() << "," << dirty.GetY() << " " << dirty.GetWidth() << "x" << dirty.GetHeight();
        }
        Screen_Update();
    }
    ui.MouseUp(x, y);
    Screen_Update();
    // After the release, 20 idle ticks must dirty nothing.
    const uint64_t mark = ui.DirtyMark();
    ui.Ticks(20);
    EXPECT_EQ(0u, ui.DirtySince(mark));
}

TEST(AreaFader, TheTrackCoversTheKnobItDrewBefore)
{
    CUiHarness ui;
    CFaderBench bench(ui, 4, 300, 100);
    CAreaFader* fader = bench.fader;
    fader->SetValue(1.0f);
    ui.Capture();
    // The knob centre is taken at the maximum, before the value drops to the minimum.
    const CPoint oldKnob = fader->GetKnobRect().Centre();
    // Only the fader repaints: where the knob was shows the track again.
    fader->SetValue(0.0f);
    Screen_Update();
    const CRgba shown = ui.PixelAt(bench.X(oldKnob.x), bench.Y(oldKnob.y));
    // The old knob spot must now show the track picture's pixel, taken at that spot minus the
    // track's x offset.
    const CRgba track = fader->GetTrackImage().GetPixelAt(oldKnob - CPoint(fader->GetTrackX(), 0));
    EXPECT_TRUE(ColourNear(track, shown));
}
