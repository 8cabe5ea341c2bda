/*
 * Checks the drawing helpers on plain surfaces and the screen layer built on them, pixel by pixel
 * where it can. Surface tests draw onto a fresh black CSurface and compare the set of non-black
 * pixels gathered by LitPixels with a hand-written set. Screen tests run inside a CUiHarness,
 * which must report ready before the screen exists. After drawing they read the dirty-rectangle
 * list back through DirtyList and clear it, so the next test starts empty. Start-up tests pin the
 * window size of each numbered mode, the fall-backs logged when a mode cannot be had, the sound
 * mixer's opening and closing, and the window icon's mask, while a golden image guards the look of
 * text, lines and patterns.
 */
#include "support/CapturedLog.h"
#include "support/GoldenImage.h"
#include "support/UiHarness.h"

#include "ui/graphics/FontCache.h"
#include "ui/graphics/Screen.h"
#include "ui/graphics/SkinManager.h"
#include "ui/graphics/Surface.h"
#include "ui/graphics/SurfaceDraw.h"
#include "util/Utf8.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace
{
// A pixel counts as lit whenever the colour read back differs from kBlack, so any drawing colour
// other than opaque black shows up in LitPixels.
const CRgba kWhite(255, 255, 255, 255);
const CRgba kBlack(0, 0, 0, 255);

// Sets of (x, y) pairs compare by value in EXPECT_EQ whatever the insertion order, so expected
// pixels can be listed in any order.
typedef std::set<std::pair<int, int>> Pixels;

// The pixels of a surface that are not black.
Pixels LitPixels(SDL_Surface* surface, int width, int height)
{
    Pixels lit;
    // Only the given width and height are scanned, so callers pass the surface's own size; a
    // smaller size would hide lit pixels beyond it.
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            if (Surface_ReadRgba(surface, CPoint(x, y)) != kBlack)
            {
                lit.insert({x, y});
            }
        }
    }
    return lit;
}

// Goes through Set with origin and size, so every expected rectangle in these tests reads as x, y,
// width, height.
CRect Rect(int x, int y, int width, int height)
{
    CRect rect;
    rect.Set(x, y, width, height);
    return rect;
}

// Copies the entries in their stored order, so comparisons check the order the screen leaves them
// in as well as their values.
std::vector<CRect> DirtyList()
{
    std::vector<CRect> list;
    for (int i = 0; i < Screen_GetDirtyCount(); ++i)
    {
        list.push_back(Screen_GetDirtyRect(i));
    }
    return list;
}

TTF_Font* Arial(int size)
{
    // Resources are loaded before the cache is asked, and the returned font may still be null,
    // which every caller asserts against.
    CUiHarness::LoadResources();
    return GetFontCache().GetFont("Arial", size);
}
} // namespace

// Every step along the major axis lights one pixel, and the minor coordinate is rounded half up.
// From (0, 0) to (10, 3), x 2 gives 0.6 and so y 1, and x 5 gives exactly 1.5 and so y 2. Swapping
// the ends lights the same pixels. The steep case (1, 5) to (3, 0) rounds x the same way: y 3
// gives 1.8, so x 2.
TEST(SurfaceDraw, LinesRoundHalfUpOffTheMajorAxis)
{
    struct Case
    {
        CPoint from;
        CPoint to;
        Pixels expected;
    };
    const Case cases[] = {
        {CPoint(0, 0),
         CPoint(10, 3),
         {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2}, {6, 2}, {7, 2}, {8, 2}, {9, 3}, {10, 3}}},
        {CPoint(10, 3),
         CPoint(0, 0),
         {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2}, {6, 2}, {7, 2}, {8, 2}, {9, 3}, {10, 3}}},
        {CPoint(4, 4), CPoint(4, 4), {{4, 4}}},
        {CPoint(2, 1), CPoint(2, 4), {{2, 1}, {2, 2}, {2, 3}, {2, 4}}},
        {CPoint(1, 5), CPoint(3, 0), {{1, 5}, {1, 4}, {2, 3}, {2, 2}, {3, 1}, {3, 0}}},
        // Points off the surface are skipped, the rest drawn.
        {CPoint(-2, 0), CPoint(2, 0), {{0, 0}, {1, 0}, {2, 0}}},
    };
    for (const Case& c : cases)
    {
        // A fresh 12x8 surface for each case keeps one case's pixels out of the next.
        CSurface surface(12, 8);
        Surface_Clear(surface.Get(), kBlack);
        Surface_DrawLine(surface.Get(), c.from, c.to, kWhite);
        // The start point is streamed so that a failure names its case.
        EXPECT_EQ(c.expected, LitPixels(surface.Get(), 12, 8)) << c.from.x << "," << c.from.y;
    }
}

// Rect(2, 3, 4, 5) lights columns 2 to 5 and rows 3 to 7, so the outline covers exactly width by
// height pixels, with its last row and column inside the rectangle.
TEST(SurfaceDraw, RectOutlinesItsCornerPixels)
{
    CSurface surface(10, 10);
    Surface_Clear(surface.Get(), kBlack);
    Surface_DrawRect(surface.Get(), Rect(2, 3, 4, 5), kWhite);
    Pixels expected;
    for (int x = 2; x <= 5; ++x)
    {
        expected.insert({x, 3});
        expected.insert({x, 7});
    }
    for (int y = 3; y <= 7; ++y)
    {
        expected.insert({2, y});
        expected.insert({5, y});
    }
    EXPECT_EQ(expected, LitPixels(surface.Get(), 10, 10));
}

// The raw value written at (1, 2) reads back unchanged, and its top byte returns as alpha with the
// next three as red, green and blue. Reads outside the surface or from a null surface return false
// and leave the caller's buffer alone, as bytes[0] still holding 9 shows. Writes, lines and clears
// on null or outside points change nothing, so only the one pixel stays lit.
TEST(SurfaceDraw, RawPixelsRoundTripAndIgnoreOutsidePoints)
{
    CSurface surface(4, 4);
    Surface_Clear(surface.Get(), kBlack);
    Surface_SetRawPixel(surface.Get(), CPoint(1, 2), 0xFF123456u);
    EXPECT_EQ(0xFF123456u, Surface_GetRawPixelValue(surface.Get(), CPoint(1, 2)));
    EXPECT_EQ(CRgba(0x12, 0x34, 0x56, 0xFF), Surface_ReadRgba(surface.Get(), CPoint(1, 2)));
    uint8_t bytes[4] = {9, 9, 9, 9};
    EXPECT_FALSE(Surface_GetRawPixel(surface.Get(), CPoint(4, 0), bytes));
    EXPECT_FALSE(Surface_GetRawPixel(surface.Get(), CPoint(-1, 0), bytes));
    EXPECT_FALSE(Surface_GetRawPixel(nullptr, CPoint(0, 0), bytes));
    EXPECT_EQ(9, bytes[0]);
    Surface_SetPixel(surface.Get(), CPoint(-1, 1), kWhite);
    Surface_SetPixel(surface.Get(), CPoint(1, 4), kWhite);
    Surface_SetPixel(nullptr, CPoint(1, 1), kWhite);
    Surface_DrawLine(nullptr, CPoint(0, 0), CPoint(3, 3), kWhite);
    Surface_Clear(nullptr, kWhite);
    EXPECT_EQ(Pixels({{1, 2}}), LitPixels(surface.Get(), 4, 4));
}

// Horizontal 0 puts the text's left edge at the point, 1 its right edge and 2 its centre. Vertical
// 0, 1 and 2 do the same for top, bottom and middle. Centring uses integer halves, so text 41
// pixels wide at x 100 starts at 100 - 20 = 80. The cases with 3, 7 and 9 pin values past 2:
// vertical 3 places like 0, and 7 with 9 place like 1 with 1.
TEST(SurfaceDraw, TextIsPlacedByItsAlignments)
{
    TTF_Font* font = Arial(12);
    ASSERT_NE(nullptr, font);
    int width = 0;
    int height = 0;
    TTF_SizeUTF8(font, "Tavrik", &width, &height);
    struct Case
    {
        int horizontal;
        int vertical;
        int left;
        int top;
    };
    const Case cases[] = {
        {0, 0, 100, 50},
        {0, 3, 100, 50},
        {2, 2, 100 - width / 2, 50 - height / 2},
        {1, 1, 100 - width, 50 - height},
        {7, 9, 100 - width, 50 - height},
    };
    for (const Case& c : cases)
    {
        CSurface surface(300, 100);
        // The returned rectangle is where the text landed, and in every case its width equals what
        // TTF_SizeUTF8 measured.
        const SDL_Rect covered = Surface_DrawText(font, surface.Get(), "Tavrik", kWhite, CPoint(100, 50),
                                                  c.horizontal, c.vertical, true);
        EXPECT_EQ(c.left, covered.x) << c.horizontal << "/" << c.vertical;
        EXPECT_EQ(c.top, covered.y) << c.horizontal << "/" << c.vertical;
        EXPECT_EQ(width, covered.w);
    }
    CSurface surface(10, 10);
    // Empty text and a null font both give a zero-width rectangle.
    const SDL_Rect none = Surface_DrawText(font, surface.Get(), "", kWhite, CPoint(0, 0), 0, 0, true);
    EXPECT_EQ(0, none.w);
    const SDL_Rect noFont = Surface_DrawText(nullptr, surface.Get(), "x", kWhite, CPoint(0, 0), 0, 0, true);
    EXPECT_EQ(0, noFont.w);
}

// With the last argument false the text is turned a quarter turn. The covered rectangle swaps
// width and height, and it is centred on the point whatever alignments are passed, so x is 50 -
// height / 2 and y is 50 - width / 2.
TEST(SurfaceDraw, VerticalTextIgnoresTheAlignmentsAndIsCentredOnThePoint)
{
    TTF_Font* font = Arial(12);
    ASSERT_NE(nullptr, font);
    int width = 0;
    int height = 0;
    TTF_SizeUTF8(font, "FADER", &width, &height);
    for (int alignment : {0, 1, 2})
    {
        CSurface surface(100, 100);
        Surface_Clear(surface.Get(), kBlack);
        const SDL_Rect covered = Surface_DrawText(font, surface.Get(), "FADER", kWhite, CPoint(50, 50),
                                                  alignment, alignment, false);
        EXPECT_EQ(50 - height / 2, covered.x);
        EXPECT_EQ(50 - width / 2, covered.y);
        // Turned: taller than wide.
        EXPECT_EQ(width, covered.h);
        EXPECT_EQ(height, covered.w);
        EXPECT_FALSE(LitPixels(surface.Get(), 100, 100).empty());
    }
}

// A room of 100 pixels means a target of 92, 8 less, and the hand loop below uses that target.
// Each step keeps the first half - 2 bytes, adds "..." and resumes at half + 3, trading five bytes
// for three. For example, 40 bytes give half 20: the first 18 bytes, then "...", then the 17 bytes
// from 23, 38 in all. Since the length only drops by two at a time, the parity check holds.
TEST(SurfaceDraw, ShorteningTakesFiveBytesFromTheMiddleUntilTheTextFits)
{
    TTF_Font* font = Arial(12);
    ASSERT_NE(nullptr, font);
    const std::string text = "The quick brown fox jumps over lazy dogs";
    ASSERT_EQ(40u, text.size());
    const std::string fitted = ShortenTextToFit(font, text, 100);
    // The same steps by hand: 38, 36, ... bytes, each one "..." in the middle.
    std::string expected = text;
    int width = 0;
    int height = 0;
    TTF_SizeUTF8(font, expected.c_str(), &width, &height);
    ASSERT_GT(width, 92);
    // Steps continue only while the text is too wide and still longer than 6 bytes, the same two
    // stopping rules the function keeps.
    while (width > 92 && expected.size() > 6)
    {
        const size_t half = expected.size() / 2;
        expected = expected.substr(0, half - 2) + "..." + expected.substr(half + 3);
        TTF_SizeUTF8(font, expected.c_str(), &width, &height);
    }
    EXPECT_EQ(expected, fitted);
    EXPECT_EQ(0u, (text.size() - fitted.size()) % 2);
    TTF_SizeUTF8(font, fitted.c_str(), &width, &height);
    EXPECT_LE(width, 92);
    EXPECT_NE(std::string::npos, fitted.find("..."));
    // Below 8 pixels of room nothing is shortened; 6 bytes are never cut.
    EXPECT_EQ(text, ShortenTextToFit(font, text, 7));
    // A 6-byte text is never cut, however narrow the room. A 16-byte one that never fits steps
    // through 14, 12, 10 and 8 down to 6, and stops there.
    EXPECT_EQ("abcdef", ShortenTextToFit(font, "abcdef", 9));
    // Too wide for any room: shortened down to 6 bytes.
    EXPECT_EQ(6u, ShortenTextToFit(font, "abcdefghijklmnop", 9).size());
}

// Cuts move to character boundaries, so a step over multi-byte characters may drop more than two
// bytes. That is why each step is checked to remove at least two and to leave valid UTF-8.
TEST(SurfaceDraw, ShorteningCutsOnCharacterBoundaries)
{
    TTF_Font* font = Arial(12);
    ASSERT_NE(nullptr, font);
    // Four-byte and two-byte characters around the middle.
    const std::string texts[] = {
        "\xF0\x9F\x8E\xB5\xF0\x9F\x8E\xB5\xF0\x9F\x8E\xB5\xF0\x9F\x8E\xB5\xF0\x9F\x8E\xB5\xF0\x9F\x8E\xB5",
        "Caf\xC3\xA9 \xC3\xA9t\xC3\xA9 \xC3\xA0 Z\xC3\xBCrich, gr\xC3\xBC\xC3\x9F Gott und so weiter",
    };
    for (const std::string& text : texts)
    {
        for (int room : {9, 20, 40, 60, 100})
        {
            const std::string fitted = ShortenTextToFit(font, text, room);
            EXPECT_TRUE(IsValidUtf8(fitted)) << room;
        }
        std::string step = text;
        // Stepping down to six bytes checks every intermediate string, not just the final fit.
        while (step.size() > 6)
        {
            const size_t before = step.size();
            Utf8ShortenMiddleStep(step);
            EXPECT_TRUE(IsValidUtf8(step));
            EXPECT_LE(step.size() + 2, before);
        }
    }
    // ASCII is cut exactly where the byte rule cuts.
    std::string ascii = "abcdefghij";
    // Ten bytes: half is 5, so the first 3 bytes "abc" are kept, then "...", then the bytes from
    // 8, "ij".
    Utf8ShortenMiddleStep(ascii);
    EXPECT_EQ("abc...ij", ascii);
    std::string seven = "abcdefg";
    // Seven bytes: half is 3, so 1 byte is kept and the text resumes at 6, which gives "a...g".
    Utf8ShortenMiddleStep(seven);
    EXPECT_EQ("a...g", seven);
    std::string six = "abcdef";
    // Six bytes are left as they are.
    Utf8ShortenMiddleStep(six);
    EXPECT_EQ("abcdef", six);
}

TEST(SurfaceDraw, ImageTextFillsTheBackgroundOnlyWhenItIsNotTransparent)
{
    CUiHarness::LoadResources();
    CKelmarImage image(80, 20);
    image.Fill(CRgba(0, 0, 255, 255));
    // A zero-alpha background leaves the blue fill showing at the far corner. The opaque red one
    // on the next call paints over that corner too, well away from the glyphs.
    Image_DrawText(image, "Hi", CRgba(0, 0, 0, 0), kWhite, 0, 0, "Arial", 12, 0, 0);
    EXPECT_EQ(CRgba(0, 0, 255, 255), CRgba(image.GetPixel(79, 19)));
    Image_DrawText(image, "Hi", CRgba(255, 0, 0, 255), kWhite, 0, 0, "Arial", 12, 0, 0);
    EXPECT_EQ(CRgba(255, 0, 0, 255), CRgba(image.GetPixel(79, 19)));
    // White text is the only source of green here, since both backgrounds have none, so any pixel
    // with green above 128 in the left 20x20 proves the glyphs were drawn.
    bool lit = false;
    for (int x = 0; x < 20; ++x)
    {
        for (int y = 0; y < 20; ++y)
        {
            lit = lit || CRgba(image.GetPixel(x, y)).GetGreen() > 128;
        }
    }
    EXPECT_TRUE(lit);
}

// Without a harness the screen surface is null. Every draw, copy and update is then a no-op that
// records no dirty rectangle, pixel reads fail, and the screen rectangle is empty.
TEST(ScreenDraw, NothingIsDrawnOrRecordedWithoutAScreen)
{
    Screen_ClearDirtyRects();
    EXPECT_EQ(nullptr, Screen_GetSurface());
    Screen_FillRect(Rect(0, 0, 10, 10), kWhite);
    Screen_FillPattern(Rect(0, 0, 10, 10), kWhite, false);
    Screen_DrawLine(CPoint(0, 0), CPoint(5, 5), kWhite);
    Screen_DrawRect(Rect(0, 0, 5, 5), kWhite);
    Screen_SetPixel(CPoint(1, 1), kWhite);
    Screen_DrawImage(CPoint(0, 0), CKelmarImage(4, 4));
    Screen_DrawText(nullptr, "x", kWhite, CPoint(0, 0), 0, 0, true);
    CSurface surface(4, 4);
    Screen_CopyToSurface(Rect(0, 0, 4, 4), surface.Get());
    uint8_t bytes[4];
    EXPECT_FALSE(Screen_GetPixel(CPoint(0, 0), bytes));
    Screen_Update();
    EXPECT_EQ(0, Screen_GetDirtyCount());
    EXPECT_EQ(CRect(), Screen_GetRect());
}

// On the 1024x768 screen, a 100x100 fill at (1000, 700) is recorded cut to the screen, 24x68. A
// 50x50 blit at (1000, 750) is recorded at its full size although it reaches past the edges.
// Lines, outlines and single pixels record nothing, while an image records its own size at its
// position.
TEST(ScreenDraw, FillsRecordWhatTheyChangedAndLinesNothing)
{
    CUiHarness ui;
    ASSERT_TRUE(ui.IsReady());
    Screen_ClearDirtyRects();
    Screen_FillRect(Rect(1000, 700, 100, 100), kWhite);
    EXPECT_EQ(std::vector<CRect>({Rect(1000, 700, 24, 68)}), DirtyList());
    Screen_ClearDirtyRects();
    CSurface surface(50, 50);
    Screen_BlitSurfaceAt(CPoint(1000, 750), surface.Get());
    EXPECT_EQ(std::vector<CRect>({Rect(1000, 750, 50, 50)}), DirtyList());
    Screen_ClearDirtyRects();
    Screen_DrawLine(CPoint(0, 0), CPoint(100, 100), kWhite);
    Screen_DrawRect(Rect(10, 10, 50, 50), kWhite);
    Screen_SetPixel(CPoint(3, 3), kWhite);
    EXPECT_EQ(0, Screen_GetDirtyCount());
    Screen_DrawImage(CPoint(5, 6), CKelmarImage(7, 8));
    EXPECT_EQ(std::vector<CRect>({Rect(5, 6, 7, 8)}), DirtyList());
    Screen_ClearDirtyRects();
}

TEST(ScreenDraw, PatternIsACheckerboardOrEveryFourthRow)
{
    CUiHarness ui;
    ASSERT_TRUE(ui.IsReady());
    // Each pattern is drawn onto freshly blackened pixels, so the lit set shows that pattern
    // alone.
    Screen_FillRect(Rect(0, 0, 40, 40), kBlack);
    Screen_ClearDirtyRects();
    // Without the flag the pattern is a checkerboard that starts lit at the rectangle's top-left:
    // (10, 10) and (12, 10), then (11, 11) and (13, 11) on the next row.
    Screen_FillPattern(Rect(10, 10, 4, 2), kWhite, false);
    EXPECT_EQ(std::vector<CRect>({Rect(10, 10, 4, 2)}), DirtyList());
    EXPECT_EQ(Pixels({{10, 10}, {12, 10}, {11, 11}, {13, 11}}), LitPixels(Screen_GetSurface(), 40, 40));
    Screen_FillRect(Rect(0, 0, 40, 40), kBlack);
    // With the flag whole rows are lit every fourth row from the top. For Rect(0, 0, 2, 9) that
    // means rows 0, 4 and 8, each lit from x 0 to 2 as the expected set lists.
    Screen_FillPattern(Rect(10, 10, 4, 2), kWhite, true);
    EXPECT_EQ(Pixels({{10, 10}, {11, 10}, {12, 10}, {13, 10}, {14, 10}}),
              LitPixels(Screen_GetSurface(), 40, 40));
    Screen_FillRect(Rect(0, 0, 40, 40), kBlack);
    Screen_FillPattern(Rect(0, 0, 2, 9), kWhite, true);
    EXPECT_EQ(Pixels({{0, 0}, {1, 0}, {2, 0}, {0, 4}, {1, 4}, {2, 4}, {0, 8}, {1, 8}, {2, 8}}),
              LitPixels(Screen_GetSurface(), 40, 40));
    Screen_ClearDirtyRects();
}

// The copy converts from the screen's pixel format into the target's, so exact colours read back.
// Pixel (21, 31) lands at (1, 1) because the copy starts at the rectangle's origin.
TEST(ScreenDraw, CopyToSurfaceConvertsTheScreensFormat)
{
    CUiHarness ui;
    ASSERT_TRUE(ui.IsReady());
    Screen_FillRect(Rect(20, 30, 3, 2), CRgba(200, 100, 50, 255));
    Screen_SetPixel(CPoint(21, 31), CRgba(1, 2, 3, 255));
    CSurface surface(3, 2);
    surface.Fill(kBlack);
    Screen_CopyToSurface(Rect(20, 30, 3, 2), surface.Get());
    EXPECT_EQ(CRgba(200, 100, 50, 255), Surface_ReadRgba(surface.Get(), CPoint(0, 0)));
    EXPECT_EQ(CRgba(200, 100, 50, 255), Surface_ReadRgba(surface.Get(), CPoint(2, 1)));
    EXPECT_EQ(CRgba(1, 2, 3, 255), Surface_ReadRgba(surface.Get(), CPoint(1, 1)));
    uint8_t bytes[4] = {0, 0, 0, 0};
    ASSERT_TRUE(Screen_GetPixel(CPoint(21, 31), bytes));
    Screen_ClearDirtyRects();
}

// The measured height is the font's line skip rather than the glyph box, and Screen_TextRect is
// that size placed at the origin. A null font measures zero by zero, overwriting the -1 start
// values. Drawing left-aligned at (10, 10) records one dirty rectangle starting at x 10 with the
// measured width.
TEST(ScreenDraw, TextIsRecordedAndMeasured)
{
    CUiHarness ui;
    ASSERT_TRUE(ui.IsReady());
    TTF_Font* font = GetFontCache().GetFont("Arial", 12);
    ASSERT_NE(nullptr, font);
    int width = 0;
    int height = 0;
    Screen_MeasureText(font, "Tavrik", width, height);
    EXPECT_GT(width, 20);
    EXPECT_EQ(TTF_FontLineSkip(font), height);
    EXPECT_EQ(Rect(0, 0, width, height), Screen_TextRect(font, "Tavrik"));
    int noWidth = -1;
    int noHeight = -1;
    Screen_MeasureText(nullptr, "Tavrik", noWidth, noHeight);
    EXPECT_EQ(0, noWidth);
    EXPECT_EQ(0, noHeight);
    Screen_ClearDirtyRects();
    Screen_DrawText(font, "Tavrik", kWhite, CPoint(10, 10), 0, 0, true);
    ASSERT_EQ(1, Screen_GetDirtyCount());
    EXPECT_EQ(10, Screen_GetDirtyRect(0).GetX());
    EXPECT_EQ(width, Screen_GetDirtyRect(0).GetWidth());
    Screen_ClearDirtyRects();
}

TEST(ScreenDirty, ClippingDropsWhatStartsOutsideAndCutsWhatOverlaps)
{
    CUiHarness ui;
    ASSERT_TRUE(ui.IsReady());
    Screen_ClearDirtyRects();
    Screen_AddDirtyRect(Rect(0, 0, 10, 10));
    Screen_AddDirtyRect(Rect(1024, 0, 10, 10));
    Screen_AddDirtyRect(Rect(1000, 760, 50, 50));
    Screen_AddDirtyRect(Rect(0, 768, 10, 10));
    Screen_AddDirtyRect(Rect(1023, 767, 1, 1));
    Screen_AddDirtyRect(Rect(5, 700, 10, 100));
    // Trace: F (5, 700, 10, 100) is cut to height 68, and E stays. D starts at y 768, outside, so
    // the last entry F moves into its slot. C is cut to 24x8. B starts at x 1024, outside, and the
    // entry then last, E, moves into slot 1, which gives A, E, C, F.
    Screen_ClipDirtyRects();
    // Walking from the last entry, each one dropped takes the last one's
    // place.
    EXPECT_EQ(std::vector<CRect>(
                  {Rect(0, 0, 10, 10), Rect(1023, 767, 1, 1), Rect(1000, 760, 24, 8), Rect(5, 700, 10, 68)}),
              DirtyList());
    Screen_ClearDirtyRects();
}

// Once kMaxDirtyRects entries fill the list, one more replaces them all with a single rectangle
// covering the screen and then appends itself, so two entries remain. An update empties the list.
TEST(ScreenDirty, AFullListBecomesOneRectangleCoveringTheScreen)
{
    CUiHarness ui;
    ASSERT_TRUE(ui.IsReady());
    Screen_ClearDirtyRects();
    for (int i = 0; i < kMaxDirtyRects; ++i)
    {
        // The modulo keeps every x within the screen's width.
        Screen_AddDirtyRect(Rect(i % 1000, 0, 1, 1));
    }
    EXPECT_EQ(kMaxDirtyRects, Screen_GetDirtyCount());
    Screen_AddDirtyRect(Rect(5, 5, 2, 2));
    EXPECT_EQ(std::vector<CRect>({Rect(0, 0, 1024, 768), Rect(5, 5, 2, 2)}), DirtyList());
    Screen_Update();
    EXPECT_EQ(0, Screen_GetDirtyCount());
}

TEST(ScreenDirty, AnUpdatePaintsTheRootAndEmptiesTheList)
{
    CUiHarness ui;
    ASSERT_TRUE(ui.IsReady());
    // DirtyMark and DirtySince count paints of the root. The bare root paints on the first tick
    // and not on the five after it, and each update leaves the dirty list empty.
    const uint64_t mark = ui.DirtyMark();
    ui.Ticks(1);
    // The bare root painted itself once; at rest nothing more is drawn.
    EXPECT_EQ(1u, ui.DirtySince(mark));
    ui.Ticks(5);
    EXPECT_EQ(1u, ui.DirtySince(mark));
    EXPECT_EQ(0, Screen_GetDirtyCount());
    EXPECT_EQ(CRgba(10, 10, 10, 255), ui.PixelAt(1023, 767));
}

// Setting the mode already in use does not count as a set. Mode 14 opens a 710x820 window, which
// Screen_GetRect reports as 711x821. After Screen_Quit the surface is null and the mode reads 15,
// so Screen_Init(14) sets the mode once more.
TEST(ScreenStart, TheSameModeIsSetOnceAndAgainAfterQuit)
{
    CUiHarness ui;
    ASSERT_TRUE(ui.IsReady());
    EXPECT_EQ(5u, Screen_GetVideoMode());
    const uint32_t count = Screen_GetVideoModeSetCount();
    Screen_SetVideoMode(5);
    EXPECT_EQ(count, Screen_GetVideoModeSetCount());
    Screen_SetVideoMode(14);
    EXPECT_EQ(count + 1, Screen_GetVideoModeSetCount());
    EXPECT_EQ(Rect(0, 0, 711, 821), Screen_GetRect());
    Screen_Quit();
    EXPECT_EQ(15u, Screen_GetVideoMode());
    EXPECT_EQ(nullptr, Screen_GetSurface());
    ASSERT_TRUE(Screen_Init(14, false));
    EXPECT_EQ(count + 2, Screen_GetVideoModeSetCount());
    EXPECT_EQ(Rect(0, 0, 711, 821), Screen_GetRect());
}

TEST(ScreenStart, WindowedModesTakeTheirSizes)
{
    CUiHarness ui;
    ASSERT_TRUE(ui.IsReady());
    // The window size of each windowed mode number. Mode 13 is absent because it asks for full
    // screen, which the next test covers.
    const std::pair<uint32_t, std::pair<int, int>> cases[] = {
        {0, {640, 480}},    {1, {800, 480}},    {2, {800, 600}},    {3, {1024, 550}}, {4, {1024, 600}},
        {5, {1024, 768}},   {6, {1152, 864}},   {7, {1366, 768}},   {8, {1280, 800}}, {9, {1280, 1024}},
        {10, {1680, 1050}}, {11, {1600, 1200}}, {12, {1920, 1200}}, {14, {710, 820}},
    };
    for (const auto& c : cases)
    {
        Screen_SetVideoMode(c.first);
        ASSERT_NE(nullptr, Screen_GetSurface()) << c.first;
        EXPECT_EQ(c.second.first, Screen_GetSurface()->w) << c.first;
        EXPECT_EQ(c.second.second, Screen_GetSurface()->h) << c.first;
    }
}

// Mode 13 asks for full screen. The dummy driver refuses it, so the screen logs the fall-back and
// takes mode 5, whose 1024x768 window Screen_GetRect reports as 1025x769.
TEST(ScreenStart, FullScreenThatFailsFallsBackToXgaAndSaysSo)
{
    CCapturedLog log;
    CUiHarness ui(CUiHarness::Setup().Size(13));
    ASSERT_TRUE(ui.IsReady());
    int width = -1;
    int height = -1;
    Screen_GetNativeResolution(width, height);
    EXPECT_TRUE(
        log.Contains("UI", "Native resolution: " + std::to_string(width) + "x" + std::to_string(height)));
    // The dummy driver knows no desktop size and refuses full screen.
    EXPECT_TRUE(log.Contains("UI", "Full screen not available, using XGA (1024x768)"));
    EXPECT_EQ(5u, Screen_GetVideoMode());
    EXPECT_EQ(Rect(0, 0, 1025, 769), Screen_GetRect());
}

// Mode 9 asks for 1280x1024. A 1024x768 display gets 1024x768, a 1600x900 display gets 1152x864,
// and a log line names both sizes. A display that holds the window, or one reported as 0x0, gets
// the size asked for, and no "does not fit" line is logged. In every case the stored mode and the
// setting stay 9, whether the size is taken at start-up or applied later.
TEST(ScreenStart, AWindowLargerThanTheDisplayOpensAtTheLargestOfferedSizeThatFits)
{
    struct SCase
    {
        int displayWidth;
        int displayHeight;
        uint32_t chosen;
        int width;
        int height;
        std::string said;
    };
    const SCase cases[] = {
        {1024, 768, 9, 1024, 768,
         "SXGA (1280x1024) does not fit the display of 1024x768, using XGA (1024x768)"},
        {1600, 900, 9, 1152, 864,
         "SXGA (1280x1024) does not fit the display of 1600x900, using XGA+ (1152\xC3\x97"
         "864)"},
        {1280, 1024, 9, 1280, 1024, ""},
        // A display whose size SDL does not tell: the choice as it is.
        {0, 0, 9, 1280, 1024, ""},
    };
    for (const SCase& c : cases)
    {
        const std::string display = std::to_string(c.displayWidth) + "x" + std::to_string(c.displayHeight);
        // At start-up, and when the options page applies the size.
        for (bool atStart : {true, false})
        {
            SCOPED_TRACE(display + (atStart ? " at start-up" : " applied"));
            CCapturedLog log;
            CUiHarness ui(
                CUiHarness::Setup().Size(atStart ? c.chosen : 5).Display(c.displayWidth, c.displayHeight));
            ASSERT_TRUE(ui.IsReady());
            if (!atStart)
            {
                ui.SetScreenSize(c.chosen);
                ui.Command(ueApplyScreenSize);
            }
            ASSERT_NE(nullptr, Screen_GetSurface());
            EXPECT_EQ(c.width, Screen_GetSurface()->w);
            EXPECT_EQ(c.height, Screen_GetSurface()->h);
            // The setting stays what was chosen, for a display it fits.
            EXPECT_EQ(c.chosen, Screen_GetVideoMode());
            EXPECT_EQ(c.chosen, ui.GetScreenSize());
            EXPECT_TRUE(log.Contains("UI", "Native resolution: " + display));
            if (c.said.empty())
            {
                for (const std::string& text : log.Texts("UI"))
                {
                    EXPECT_EQ(std::string::npos, text.find("does not fit")) << text;
                }
            }
            else
            {
                EXPECT_TRUE(log.Contains("UI", c.said));
            }
        }
    }
}

TEST(ScreenStart, TheSoundEffectsExistWhileTheScreenRuns)
{
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    {
        CUiHarness ui(CUiHarness::Setup().Sounds(false));
        ASSERT_TRUE(ui.IsReady());
        ASSERT_NE(nullptr, g_audioManager);
        EXPECT_FALSE(g_audioManager->IsEnabled());
        // Sounds are known even while sound is off, at least twelve of them.
        EXPECT_GE(g_audioManager->GetSoundCount(), 12u);
        // Sounds off: no audio device, so no audio thread, not even for a
        // sound asked for.
        g_audioManager->Play("positive");
        EXPECT_TRUE(ui.sounds.empty());
        EXPECT_EQ(0, Mix_QuerySpec(&frequency, &format, &channels));
        EXPECT_EQ(0u, SDL_WasInit(SDL_INIT_AUDIO));
        // Enabling alone opens nothing, and the mixer stays closed until a sound is asked for.
        g_audioManager->SetEnabled(true);
        EXPECT_EQ(0, Mix_QuerySpec(&frequency, &format, &channels));
        // The first sound opens the mixer and plays in the same call: CD
        // quality, 16-bit little-endian stereo, two sounds at a time.
        g_audioManager->Play("POSITIVE");
        // Names match regardless of case, and the harness records the lower-case name.
        EXPECT_EQ(std::vector<std::string>({"positive"}), ui.sounds);
        ASSERT_EQ(1, Mix_QuerySpec(&frequency, &format, &channels));
        EXPECT_EQ(44100, frequency);
        EXPECT_EQ(AUDIO_S16LSB, format);
        EXPECT_EQ(2, channels);
        EXPECT_EQ(2, Mix_AllocateChannels(-1));
        // Quiet for long enough, the mixer closes and SDL's audio with it.
        ui.Seconds(CAudioManager::kQuietSeconds);
        EXPECT_EQ(0, Mix_QuerySpec(&frequency, &format, &channels));
        EXPECT_EQ(0u, SDL_WasInit(SDL_INIT_AUDIO));
        g_audioManager->Play("negative");
        EXPECT_EQ(std::vector<std::string>({"positive", "negative"}), ui.sounds);
        EXPECT_EQ(1, Mix_QuerySpec(&frequency, &format, &channels));
    }
    // Once the harness is gone, g_audioManager is null and the mixer is closed.
    EXPECT_EQ(nullptr, g_audioManager);
    EXPECT_EQ(0, Mix_QuerySpec(&frequency, &format, &channels));
    // The real player plays on a free channel and ignores null.
    Screen_PlaySound(nullptr);
}

// The mask holds one bit per pixel of a 32x32 icon: rows of 4 bytes, the leftmost pixel in each
// byte's top bit. A bit is set where the pixel differs from the top-left pixel in any channel,
// alpha included. Sizes such as 16x16 and 32x31 give an empty mask.
TEST(ScreenStart, TheIconMaskMarksEveryPixelThatDiffersFromTheCorner)
{
    CKelmarImage icon(32, 32);
    icon.Fill(CRgba(0, 255, 0, 255));
    icon.SetPixel(0, 1, CRgba(1, 1, 1, 255));
    icon.SetPixel(31, 31, CRgba(0, 255, 0, 254));
    icon.SetPixel(9, 2, CRgba(255, 255, 255, 255));
    const std::string mask = Screen_BuildIconMask(icon);
    ASSERT_EQ(128u, mask.size());
    std::string expected(128, '\0');
    expected[4] = static_cast<char>(0x80); // (0, 1): row 1 starts at byte 4
    expected[127] = 0x01;                  // (31, 31): alpha differs too
    expected[9] = 0x40;                    // (9, 2): byte 8 + 9 / 8, bit 6
    EXPECT_EQ(expected, mask);
    EXPECT_TRUE(Screen_BuildIconMask(CKelmarImage(16, 16)).empty());
    EXPECT_TRUE(Screen_BuildIconMask(CKelmarImage(32, 31)).empty());
    // The skin's icon is the size the window wants.
    CUiHarness::LoadResources();
    CKelmarImage skinIcon;
    ASSERT_TRUE(GetSkinManager().GetImage(skinIcon, "application_icon", 16));
    EXPECT_EQ(128u, Screen_BuildIconMask(skinIcon).size());
}

TEST(ScreenGolden, TextSample)
{
    // Mode 2 gives the 800x600 window the golden image was taken at, and Capture is called before
    // drawing so that the snapshot can be taken.
    CUiHarness ui(CUiHarness::Setup().Size(2));
    ASSERT_TRUE(ui.IsReady());
    ui.Capture();
    TTF_Font* small = GetFontCache().GetFont("Arial", 12);
    TTF_Font* large = GetFontCache().GetFont("Arial", 24);
    TTF_Font* bold = GetFontCache().GetFont("DejaVuSans-Bold", 18);
    const CRgba grey(208, 208, 208, 255);
    Screen_FillRect(Rect(20, 20, 360, 260), CRgba(40, 40, 48, 255));
    Screen_DrawRect(Rect(20, 20, 360, 260), grey);
    Screen_DrawText(large, "Tavrik 1.3.96", kWhite, CPoint(200, 30), 2, 0, true);
    Screen_DrawText(small, "left", grey, CPoint(30, 80), 0, 0, true);
    Screen_DrawText(small, "centre", CRgba(255, 200, 0, 255), CPoint(200, 80), 2, 0, true);
    Screen_DrawText(small, "right", grey, CPoint(370, 80), 1, 0, true);
    Screen_DrawText(bold, "Caf\xC3\xA9 \xC3\x97 Z\xC3\xBCrich", CRgba(120, 200, 255, 255), CPoint(30, 110), 0,
                    0, true);
    Screen_DrawText(small, "VERTICAL", kWhite, CPoint(360, 200), 0, 0, false);
    SDL_Surface* screen = Screen_GetSurface();
    // Squeezing the long sentence into 100 by 20 pixels runs the shortening on a real frame, next
    // to plain, centred, right-aligned, bold and turned text.
    Surface_DrawTextFit(small, screen, "The quick brown fox jumps over a lazy dog", grey, CPoint(30, 150), 0,
                        0, true, 100, 20);
    Screen_DrawLine(CPoint(30, 180), CPoint(130, 210), CRgba(255, 0, 0, 255));
    Screen_FillPattern(Rect(150, 180, 60, 40), CRgba(0, 200, 0, 255), false);
    Screen_FillPattern(Rect(220, 180, 60, 40), CRgba(0, 120, 255, 255), true);
    Screen_Update();
    EXPECT_TRUE(MatchesGolden("screen-text-sample", ui.Snapshot()));
}
