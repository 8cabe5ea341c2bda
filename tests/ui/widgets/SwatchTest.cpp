/*
 * Checks CSwatch and CColourSample by placing them in a CUiHarness and reading back screen pixels
 * or their images. For the swatch it covers how the colour name is trimmed, how the glyph is
 * tinted, how the swatch is framed when selected, and when it calls back. For the colour sample it
 * covers how the foreground colour tints the frame and the fill. CSwatchCalls counts the callbacks
 * of both widgets, and each of its static functions casts the registered context back to the
 * counter record.
 */
#include "support/AreaTestSupport.h"
#include "support/UiHarness.h"

#include "ui/graphics/Screen.h"
#include "ui/widgets/ColourSample.h"
#include "ui/widgets/Swatch.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
struct CSwatchCalls
{
    static void Clicked(void* context, CSwatch*) { static_cast<CSwatchCalls*>(context)->clicks++; }
    static void Doubled(void* context, CSwatch*) { static_cast<CSwatchCalls*>(context)->doubles++; }
    static void Sampled(void* context, CColourSample*) { static_cast<CSwatchCalls*>(context)->samples++; }
    int clicks = 0;
    int doubles = 0;
    int samples = 0;
};
} // namespace

TEST(Swatch, ALeadingClrIsCutInAnyCase)
{
    CUiHarness ui;
    CSwatch swatch(&ui.Root());
    struct Case
    {
        const char* text;
        const char* shown;
    };
    // Only a leading "clr_" is cut, in any letter case: a bare "clr" and "clrRed" keep their text,
    // and "cLr_" leaves nothing.
    const Case cases[] = {{"clr_Red", "Red"}, {"CLR_Red", "Red"}, {"Red", "Red"},
                          {"clr", "clr"},     {"cLr_", ""},       {"clrRed", "clrRed"}};
    for (const Case& c : cases)
    {
        swatch.SetName(c.text);
        EXPECT_EQ(c.shown, swatch.GetColourName()) << c.text;
    }
    EXPECT_EQ(11, swatch.GetFontSize());
    EXPECT_EQ("CSwatch", swatch.GetName());
}

TEST(Swatch, TheColourTintsTheGlyphAndRepaintsOnlyOnAChange)
{
    CUiHarness ui;
    ui.Root().SetBackgroundColour(CRgba(0, 0, 0, 255));
    CSwatch* swatch = ui.Add<CSwatch>();
    // Until a colour is set, the swatch's colour is its background colour.
    EXPECT_EQ(swatch->GetBackgroundColour(), swatch->GetColour());
    swatch->SetRect(MakeRect(100, 100, 80, 60));
    swatch->SetColour(CRgba(0, 200, 0, 255));
    Screen_Update();
    // (140, 150) lies inside the 80 by 60 swatch, on the tinted glyph; the tolerance allows for
    // smoothing.
    EXPECT_TRUE(ColourNear(CRgba(0, 200, 0, 255), ui.PixelAt(140, 150), 6));
    swatch->SetColour(CRgba(0, 200, 0, 255));
    swatch->SetName("");
    // Setting the colour it already has, or an empty name, does not mark the swatch for repaint.
    EXPECT_FALSE(swatch->IsDirty());
    swatch->SetColour(CRgba(200, 0, 0, 255));
    EXPECT_TRUE(swatch->IsDirty());
    Screen_Update();
    EXPECT_TRUE(ColourNear(CRgba(200, 0, 0, 255), ui.PixelAt(140, 150), 6));
}

TEST(Swatch, ASelectedSwatchIsFramedWithItsTileInside)
{
    CUiHarness ui;
    ui.Root().SetBackgroundColour(CRgba(0, 0, 0, 255));
    CSwatch* swatch = ui.Add<CSwatch>();
    swatch->SetRect(MakeRect(100, 100, 80, 60));
    swatch->SetColour(CRgba(255, 255, 255, 255));
    const CRgba frame = swatch->GetForegroundColour();
    const CRgba white(255, 255, 255, 255);
    // The frame is drawn in the foreground colour, which must differ from a white tile or the
    // frame checks could not tell the two apart.
    ASSERT_FALSE(ColourNear(frame, white, 8)) << "the frame must stand out from a white tile";
    Screen_Update();
    EXPECT_FALSE(swatch->IsSelected());
    // Unmarked, the tile (its edge smoothed) reaches the left edge.
    EXPECT_TRUE(ColourNear(white, ui.PixelAt(104, 130), 8));
    EXPECT_TRUE(ColourNear(CRgba(0, 0, 0, 255), ui.PixelAt(100, 130), 8));
    swatch->SetSelected(true);
    EXPECT_TRUE(swatch->IsSelected());
    EXPECT_TRUE(swatch->IsDirty());
    Screen_Update();
    struct Case
    {
        int x;
        int y;
        const char* what;
    };
    // Frame, gap and tile from each edge to the middle.
    const Case frames[] = {
        {100, 130, "left"}, {101, 130, "left"}, {179, 130, "right"}, {140, 100, "top"}, {140, 159, "bottom"}};
    // Selected, the frame colour shows at x 100 and 101 and in the outermost right column, top row
    // and bottom row; a black gap two pixels wide lies just inside, and the tile resumes further
    // in, at x 108 on the left.
    for (const Case& c : frames)
    {
        EXPECT_TRUE(ColourNear(frame, ui.PixelAt(c.x, c.y), 2)) << c.what << " frame";
    }
    const Case gaps[] = {{102, 130, "left"}, {103, 130, "left"}, {176, 130, "right"},  {177, 130, "right"},
                         {140, 102, "top"},  {140, 103, "top"},  {140, 156, "bottom"}, {140, 157, "bottom"}};
    for (const Case& c : gaps)
    {
        EXPECT_TRUE(ColourNear(CRgba(0, 0, 0, 255), ui.PixelAt(c.x, c.y), 2)) << c.what << " gap";
    }
    EXPECT_TRUE(ColourNear(white, ui.PixelAt(108, 130), 8));
    EXPECT_TRUE(ColourNear(white, ui.PixelAt(140, 150), 8));
    // Unselected again: no frame.
    swatch->SetSelected(false);
    Screen_Update();
    EXPECT_TRUE(ColourNear(CRgba(0, 0, 0, 255), ui.PixelAt(100, 130), 8));
    EXPECT_TRUE(ColourNear(white, ui.PixelAt(104, 130), 8));
    // Clearing a selection that is already clear leaves the swatch clean.
    swatch->SetSelected(false);
    EXPECT_FALSE(swatch->IsDirty());
}

TEST(Swatch, TouchesCallBackWhileEnabledAndAreAlwaysConsumed)
{
    CUiHarness ui;
    CSwatch* swatch = ui.Add<CSwatch>();
    swatch->SetRect(MakeRect(100, 100, 80, 60));
    CSwatchCalls calls;
    swatch->SetClickCallback(&calls, &CSwatchCalls::Clicked);
    swatch->SetDoubleClickCallback(&calls, &CSwatchCalls::Doubled);
    // A double-click calls the click callback once and the double-click callback once.
    ui.DoubleClick(120, 120);
    EXPECT_EQ(1, calls.clicks);
    EXPECT_EQ(1, calls.doubles);
    swatch->SetEnabled(false);
    bool consumed = false;
    // Disabled, a press is still consumed, but no callback runs.
    swatch->OnMouseDown(CPoint(1, 1), 0, consumed);
    EXPECT_TRUE(consumed);
    swatch->OnDoubleClick(CPoint(1, 1), 0);
    EXPECT_EQ(1, calls.clicks);
    EXPECT_EQ(1, calls.doubles);
}

TEST(ColourSample, TheForegroundColourTintsFrameAndFillAtOnce)
{
    CUiHarness ui;
    CColourSample* sample = ui.Add<CColourSample>();
    sample->SetRect(MakeRect(100, 100, 60, 60));
    sample->SetForegroundColour(CRgba(255, 0, 0, 255));
    const CRect inner = sample->GetInnerRect();
    // The inner rectangle is inset 10 pixels on each side: a 60 by 60 sample leaves 40 by 40 at
    // (10, 10).
    EXPECT_EQ(MakeRect(10, 10, 40, 40), inner);
    // The fill takes the foreground colour with alpha 166, and a new foreground colour re-tints it
    // at once.
    EXPECT_EQ(CRgba(255, 0, 0, 166), CRgba(sample->GetImage().GetPixel(30, 30)));
    sample->SetForegroundColour(CRgba(0, 0, 255, 255));
    EXPECT_EQ(CRgba(0, 0, 255, 166), CRgba(sample->GetImage().GetPixel(30, 30)));
    // A 20 x 20 sample has no room inside: only the tinted frame.
    CColourSample* small = ui.Add<CColourSample>();
    small->SetRect(MakeRect(200, 100, 20, 20));
    // At 20 by 20 the 10-pixel insets leave no inner area, so no pixel carries the fill's alpha.
    EXPECT_EQ(0, small->GetInnerRect().GetWidth() * small->GetInnerRect().GetHeight());
    for (int y = 0; y < 20; ++y)
    {
        for (int x = 0; x < 20; ++x)
        {
            EXPECT_NE(166, CRgba(small->GetImage().GetPixel(x, y)).GetAlpha());
        }
    }
}

TEST(ColourSample, ATouchCallsBackWhileEnabled)
{
    CUiHarness ui;
    CColourSample* sample = ui.Add<CColourSample>();
    sample->SetRect(MakeRect(100, 100, 40, 40));
    CSwatchCalls calls;
    sample->SetCallback(&calls, &CSwatchCalls::Sampled);
    // (110, 110) lies inside the 40 by 40 sample at (100, 100).
    ui.Click(110, 110);
    EXPECT_EQ(1, calls.samples);
    sample->SetEnabled(false);
    bool consumed = false;
    // Disabled, the press is consumed but the callback count stays at 1.
    sample->OnMouseDown(CPoint(1, 1), 0, consumed);
    EXPECT_TRUE(consumed);
    EXPECT_EQ(1, calls.samples);
}
