/*
 * Checks image widgets. CAreaImage shows a glyph or picture, either at its own size or resampled
 * to its rectangle, with a brightness factor and press and release callbacks that share one
 * context. CAreaLed shows one of two skin pictures, and CAxisImage renders a 32 x 32 picture with
 * a marker at a coordinate. The widgets are added to CUiHarness and checked by their pixels after
 * Screen_Update, while the axis image is checked directly on the picture it renders. Repaint
 * checks draw once first, so IsDirty reflects only the call that follows.
 */
#include "support/AreaTestSupport.h"
#include "support/UiHarness.h"

#include "ui/graphics/GlyphManager.h"
#include "ui/graphics/Screen.h"
#include "ui/graphics/SkinManager.h"
#include "ui/widgets/AreaImage.h"
#include "ui/widgets/AreaLed.h"
#include "ui/widgets/AxisImage.h"
#include "util/Coordinate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// Context for both image callbacks. Each static function casts the void* back and counts presses
// or releases separately, so the test can tell which object received which call.
struct CImageCalls
{
    static void Pressed(void* context, CAreaImage*) { static_cast<CImageCalls*>(context)->presses++; }
    static void Released(void* context, CAreaImage*) { static_cast<CImageCalls*>(context)->releases++; }
    int presses = 0;
    int releases = 0;
};

// Builds a picture of the given size filled with one colour, so pixel checks can expect exact
// values.
CKelmarImage Solid(int width, int height, const CRgba& colour)
{
    CKelmarImage image(width, height);
    image.Fill(colour);
    return image;
}
} // namespace

TEST(AreaImage, AGlyphTakesItsOwnSizeWithAutoSize)
{
    CUiHarness ui;
    // The glyph at size 32 is the reference; the widget below is built with auto-size true and
    // must take this glyph's width and pixels.
    const CKelmarImage glyph = GetGlyphManager().GetGlyph("display", "up", 32);
    ASSERT_FALSE(glyph.IsEmpty());
    CAreaImage* image = ui.Add<CAreaImage>("display", "up", true);
    EXPECT_EQ(glyph.GetWidth(), image->GetWidth());
    EXPECT_EQ(glyph, image->GetImage());
    // A missing glyph: 0 x 0 with auto-size, 40 x 40 and nothing to see
    // without.
    CAreaImage* missing = ui.Add<CAreaImage>("display", "no such glyph", true);
    // With auto-size on, a glyph that is not found leaves the widget 0 x 0.
    EXPECT_EQ(0, missing->GetWidth());
    EXPECT_EQ(0, missing->GetHeight());
    CAreaImage* fixed = ui.Add<CAreaImage>("no such page", "up", false);
    // Without auto-size, a missing page leaves the widget at a 40-pixel default width.
    EXPECT_EQ(40, fixed->GetWidth());
    ui.Root().SetBackgroundColour(CRgba(0, 0, 0, 255));
    fixed->SetX(100);
    fixed->SetY(100);
    Screen_Update();
    // Pixel (120, 120) is the middle of the 40-pixel square at (100, 100), and it shows the black
    // root through the empty picture.
    EXPECT_EQ(CRgba(0, 0, 0, 255), ui.PixelAt(120, 120)) << "a transparent picture";
}

TEST(AreaImage, SetImageResizesAlsoWithoutAutoSizeAndBrightnessDimsOnlyResampledPictures)
{
    CUiHarness ui;
    ui.Root().SetBackgroundColour(CRgba(0, 0, 0, 255));
    // Auto-size is off here, so the 10 x 10 picture is resampled to the 40 x 40 rectangle set
    // next.
    CAreaImage* scaled = ui.Add<CAreaImage>(Solid(10, 10, CRgba(200, 100, 50, 255)), false);
    scaled->SetRect(MakeRect(100, 100, 40, 40));
    scaled->SetBrightness(0.6f);
    // Auto-size is on, so this picture keeps its natural 10 x 10 and is not resampled.
    CAreaImage* natural = ui.Add<CAreaImage>(Solid(10, 10, CRgba(200, 100, 50, 255)), true);
    natural->SetX(200);
    natural->SetY(100);
    natural->SetBrightness(0.6f);
    Screen_Update();
    // In the resampled picture brightness 0.6 scales each channel: 200 * 0.6 = 120, 100 * 0.6 =
    // 60, 50 * 0.6 = 30.
    EXPECT_TRUE(ColourNear(CRgba(120, 60, 30, 255), ui.PixelAt(120, 120)));
    // The natural-size picture keeps its full colours at the same brightness.
    EXPECT_TRUE(ColourNear(CRgba(200, 100, 50, 255), ui.PixelAt(205, 105)));
    scaled->SetImage(Solid(7, 9, CRgba(1, 1, 1, 255)));
    // A new picture sets the widget to its 7 x 9 size even with auto-size off.
    EXPECT_EQ(7, scaled->GetWidth());
    EXPECT_EQ(9, scaled->GetHeight());
    // The same picture again changes nothing, not even the size.
    scaled->SetWidth(30);
    Screen_Update();
    // The same picture again is recognised as equal, so the width of 30 set before stays and
    // nothing is repainted.
    scaled->SetImage(Solid(7, 9, CRgba(1, 1, 1, 255)));
    EXPECT_EQ(30, scaled->GetWidth());
    EXPECT_FALSE(scaled->IsDirty());
    // Setting the brightness it already has does not repaint either.
    scaled->SetBrightness(0.6f);
    EXPECT_FALSE(scaled->IsDirty());
}

TEST(AreaImage, PressesAndReleasesCallBackAndAreAlwaysConsumed)
{
    CUiHarness ui;
    CAreaImage* image = ui.Add<CAreaImage>(Solid(20, 20, CRgba(9, 9, 9, 255)), true);
    image->SetX(100);
    image->SetY(100);
    CImageCalls calls;
    image->SetPressCallback(&calls, &CImageCalls::Pressed);
    image->SetReleaseCallback(&calls, &CImageCalls::Released);
    // A click at (105, 105) is inside the 20 x 20 picture at (100, 100), so it gives one press and
    // one release.
    ui.Click(105, 105);
    EXPECT_EQ(1, calls.presses);
    EXPECT_EQ(1, calls.releases);
    // A disabled image still reports both events as consumed but makes no callback, so the counts
    // stay at 1.
    image->SetEnabled(false);
    bool consumed = false;
    image->OnMouseDown(CPoint(0, 0), 0, consumed);
    EXPECT_TRUE(consumed);
    consumed = false;
    image->OnMouseUp(CPoint(0, 0), consumed);
    EXPECT_TRUE(consumed);
    EXPECT_EQ(1, calls.presses);
    EXPECT_EQ(1, calls.releases);
}

TEST(AreaLed, ALedShowsItsSkinPicturesAndRepaintsOnlyOnAChange)
{
    CUiHarness ui;
    CKelmarImage lit;
    CKelmarImage dark;
    // The lit and dark skin pictures at size 32 are the reference for the LED's size and pixels.
    ASSERT_TRUE(GetSkinManager().GetImage(lit, "led_on", 32));
    ASSERT_TRUE(GetSkinManager().GetImage(dark, "led_off", 32));
    CAreaLed* led = ui.Add<CAreaLed>();
    // The LED takes the lit picture's size and starts off.
    EXPECT_EQ(lit.GetWidth(), led->GetWidth());
    EXPECT_EQ(lit.GetHeight(), led->GetHeight());
    EXPECT_FALSE(led->IsOn());
    led->SetX(100);
    led->SetY(100);
    Screen_Update();
    // Turning it off while it is already off does not repaint; turning it on does.
    led->SetOn(false);
    EXPECT_FALSE(led->IsDirty());
    led->SetOn(true);
    EXPECT_TRUE(led->IsDirty());
    Screen_Update();
    const int cx = lit.GetWidth() / 2;
    const int cy = lit.GetHeight() / 2;
    // The centre pixel on screen must match the lit picture's centre pixel within a tolerance of 4
    // per channel.
    EXPECT_TRUE(ColourNear(CRgba(lit.GetPixel(cx, cy)), ui.PixelAt(100 + cx, 100 + cy), 4));
}

TEST(AxisImage, TheMarkerSitsAtTheCoordinate)
{
    CAxisImage axis;
    const CRgba grey(208, 208, 208, 255);
    const CRgba green(0, 144, 0, 255);
    const CRgba black(0, 0, 0, 255);
    CKelmarImage picture;
    axis.Render(picture, CCoordinate(0.0f, 0.0f), 13);
    // The rendered picture is 32 x 32 whatever was in it before.
    ASSERT_EQ(32, picture.GetWidth());
    ASSERT_EQ(32, picture.GetHeight());
    // The plus sign centred on (16, 16), over the green centre lines.
    for (int d = -2; d <= 2; ++d)
    {
        EXPECT_EQ(grey, CRgba(picture.GetPixel(16 + d, 16)));
        EXPECT_EQ(grey, CRgba(picture.GetPixel(16, 16 + d)));
    }
    // Green centre lines run along row 16 and column 16, out to the picture's edges.
    EXPECT_EQ(green, CRgba(picture.GetPixel(0, 16)));
    EXPECT_EQ(green, CRgba(picture.GetPixel(31, 16)));
    EXPECT_EQ(green, CRgba(picture.GetPixel(16, 0)));
    // (15, 15) is diagonal to the centre and stays black, so the marker is a plus and not a filled
    // square.
    EXPECT_EQ(black, CRgba(picture.GetPixel(15, 15)));
    EXPECT_EQ(black, CRgba(picture.GetPixel(0, 0)));
    // At (1, 1) only two pixels of the horizontal bar show, in the top row.
    axis.Render(picture, CCoordinate(1.0f, 1.0f), 13);
    // Only marker pixels are grey: the lines are green and the background black. Counting grey
    // pixels over the whole picture therefore finds every visible marker pixel, and each one must
    // lie at x 30 or 31 of row 0.
    int marked = 0;
    for (int y = 0; y < 32; ++y)
    {
        for (int x = 0; x < 32; ++x)
        {
            if (CRgba(picture.GetPixel(x, y)) == grey)
            {
                ++marked;
                EXPECT_EQ(0, y);
                EXPECT_TRUE(x == 30 || x == 31) << x;
            }
        }
    }
    EXPECT_EQ(2, marked);
    // A position that is not a number shows no marker, and a huge one none
    // either.
    axis.Render(picture, CCoordinate(std::numeric_limits<float>::quiet_NaN(), 0.0f), 13);
    // A NaN coordinate renders the background alone, equal pixel for pixel to GetBackground.
    EXPECT_EQ(axis.GetBackground(), picture);
    axis.Render(picture, CCoordinate(1e30f, -1e30f), 13);
    // A coordinate of 1e30 lies so far outside that no marker pixel lands on the picture.
    EXPECT_EQ(axis.GetBackground(), picture);
}

TEST(AxisImage, TheColourRebuildsTheMarkerOnlyWhenItChanges)
{
    CAxisImage axis;
    // The default marker colour is the same grey (208, 208, 208) checked in the render test.
    EXPECT_EQ(CRgba(208, 208, 208, 255), axis.GetColour());
    const CKelmarImage marker = axis.GetMarker();
    // The marker is 5 pixels wide, and its corner (0, 0) is fully transparent.
    EXPECT_EQ(5, marker.GetWidth());
    EXPECT_EQ(0, CRgba(marker.GetPixel(0, 0)).GetAlpha());
    axis.SetColour(CRgba(255, 0, 0, 255));
    // Setting a colour rebuilds the marker: its bar pixel (2, 0) takes the new colour.
    EXPECT_EQ(CRgba(255, 0, 0, 255), CRgba(axis.GetMarker().GetPixel(2, 0)));
    // The transparent corner also takes the new RGB but keeps alpha 0.
    EXPECT_EQ(CRgba(255, 0, 0, 0), CRgba(axis.GetMarker().GetPixel(0, 0)));
    // The one instance the renderer uses.
    EXPECT_EQ(&GetAxisImage(), &GetAxisImage());
}

TEST(AreaImage, BothCallbacksShareTheContextGivenLast)
{
    CUiHarness ui;
    CAreaImage* image = ui.Add<CAreaImage>(Solid(20, 20, CRgba(9, 9, 9, 255)), true);
    image->SetX(100);
    image->SetY(100);
    CImageCalls first;
    CImageCalls second;
    // The press callback is given the first object as context, the release callback the second.
    image->SetPressCallback(&first, &CImageCalls::Pressed);
    image->SetReleaseCallback(&second, &CImageCalls::Released);
    ui.Click(105, 105);
    EXPECT_EQ(0, first.presses);
    // The press went to the second object, not the first. Setting the release callback replaced
    // the context the press callback uses too.
    EXPECT_EQ(1, second.presses);
    EXPECT_EQ(1, second.releases);
    // Programmatic setters never call back.
    image->SetImage(Solid(5, 5, CRgba(1, 1, 1, 255)));
    image->SetBrightness(0.2f);
    EXPECT_EQ(1, second.presses);
}
