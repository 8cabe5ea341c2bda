/*
 * Checks the glyph manager, which loads each subfolder of a glyph folder as a page, answers glyph
 * requests by page, name and width, and builds on-off, fill and caption frames from the corner and
 * side pieces of the "display" page. The fixture writes test pictures into a temporary folder, and
 * CCapturedLog gathers log lines by source so the loading messages can be compared. Frame builds
 * are counted in a static counter shared by every manager, so tests read it first and check only
 * the difference. The last test dumps a frame made from the shipped pieces as run-length text and
 * compares it with a stored golden file.
 */
#include "ui/graphics/GlyphManager.h"

#include "support/CapturedLog.h"
#include "support/GlyphTestSupport.h"
#include "support/ResourceTestSupport.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace
{
namespace fs = boost::filesystem;

class GlyphManagerTest : public ::testing::Test
{
protected:
    fs::path Glyphs() const { return temp.Path() / "glyphs"; }
    // A "display" page of 32 x 32 corners (a white square with a red
    // top-left pixel, so turns show) and 1-pixel side strips.
    void FramePieces()
    {
        // Writes six corners and six sides, one per family and state, named like
        // corner_on_up-32.png, where the number after the last '-' is the size.
        for (const char* family : {"fill", "on", "off"})
        {
            for (const char* state : {"up", "down"})
            {
                CKelmarImage corner(32, 32);
                corner.Fill(CRgba(255, 255, 255, 255));
                corner.SetPixel(0, 0, CRgba(255, 0, 0, 255));
                ASSERT_TRUE(WriteTestPng(Glyphs() / "display" /
                                             (std::string("corner_") + family + "_" + state + "-32.png"),
                                         corner));
                CKelmarImage side(1, 32);
                side.Fill(CRgba(0, 0, 255, 255));
                ASSERT_TRUE(WriteTestPng(
                    Glyphs() / "display" / (std::string("side_") + family + "_" + state + "-1.png"), side));
            }
        }
    }

    CTempFolder temp;
    CCapturedLog log;
};
} // namespace

TEST_F(GlyphManagerTest, PagesAreTheSubFoldersFoundIgnoringCase)
{
    ASSERT_TRUE(WriteTestPicture(Glyphs() / "display" / "up-32.png", 32, 32));
    ASSERT_TRUE(WriteTestPicture(Glyphs() / "Shape" / "Circle-32.png", 32, 32));
    // The loose text file is no subfolder, so only two pages are counted.
    temp.Write("glyphs/readme.txt", "a file is no page");
    CGlyphManager manager;
    manager.LoadFolder(Glyphs());
    EXPECT_EQ(Glyphs(), manager.GetFolder());
    ASSERT_EQ(2u, manager.GetPageCount());
    EXPECT_EQ(nullptr, manager.GetPage(2));
    EXPECT_EQ(manager.FindPage("shape"), manager.FindPage("SHAPE"));
    ASSERT_NE(nullptr, manager.FindPage("Display"));
    EXPECT_EQ(32, manager.GetGlyph("display", "up", 32).GetWidth());
    EXPECT_NE(nullptr, manager.FindGlyph("shape", "circle"));
    EXPECT_EQ(
        (std::vector<std::string>{"Loading from \"" + Glyphs().string() + "\"", "2 glyph pages loaded"}),
        log.Texts("GlyphManager"));
}

TEST_F(GlyphManagerTest, TwoFoldersEqualIgnoringCaseMakeOnePage)
{
    ASSERT_TRUE(WriteTestPicture(Glyphs() / "Skin" / "a-8.png", 8, 8));
    ASSERT_TRUE(WriteTestPicture(Glyphs() / "skin" / "b-8.png", 8, 8));
    CGlyphManager manager;
    manager.LoadFolder(Glyphs());
    ASSERT_EQ(1u, manager.GetPageCount());
    // Name order ignoring case, then bytes: "Skin" comes first.
    EXPECT_EQ("Skin", manager.GetPage(0)->GetName());
    // One glyph, not two, although a and b have different names: only one folder's files end up in
    // the merged page.
    EXPECT_EQ(1u, manager.GetPage(0)->GetGlyphCount());
    EXPECT_EQ("1 glyph pages loaded", log.Texts("GlyphManager").back());
}

TEST_F(GlyphManagerTest, MissingPagesAndGlyphsGiveNothing)
{
    CGlyphManager manager;
    // A folder that does not exist loads no pages and still logs the count.
    manager.LoadFolder(temp.Path() / "none");
    EXPECT_EQ("0 glyph pages loaded", log.Texts("GlyphManager").back());
    // Every lookup on a missing page fails: images come back empty, GetGlyphInto returns false and
    // leaves its output at 4 x 4, and FindGlyph gives null.
    EXPECT_TRUE(manager.GetGlyph("display", "up", 32).IsEmpty());
    CKelmarImage kept(4, 4);
    EXPECT_FALSE(manager.GetGlyphInto(kept, "display", "up", 32));
    EXPECT_EQ(4, kept.GetWidth());
    EXPECT_TRUE(manager.GetTintedGlyph("display", "up", 8, 8, CRgba(255, 0, 0, 255), 32).IsEmpty());
    EXPECT_EQ(nullptr, manager.FindGlyph("display", "up"));
    // Frames without pieces are the bare inside.
    CKelmarImage frame;
    manager.GetOnOffFrame(frame, 10, 6, true, true);
    EXPECT_EQ(10, frame.GetWidth());
    // Opaque black at (0, 0) because, with no pieces, the on-and-down inside reaches the frame's
    // edge.
    EXPECT_EQ(CRgba(0, 0, 0, 255), CRgba(frame.GetPixel(0, 0)));
}

TEST_F(GlyphManagerTest, FramesAreBuiltOncePerSizeAndState)
{
    FramePieces();
    CGlyphManager manager;
    manager.LoadFolder(Glyphs());
    // Read first: the counter is static and other tests have already added builds.
    const uint32_t before = CGlyphManager::GetFrameBuildCount();
    CKelmarImage frame;
    manager.GetOnOffFrame(frame, 100, 40, true, false);
    // Same width, height and states, so it is served from the on-off cache with no build.
    manager.GetOnOffFrame(frame, 100, 40, true, false);
    EXPECT_EQ(before + 1, CGlyphManager::GetFrameBuildCount());
    // Only the down state differs, yet that is a new key and a new build.
    manager.GetOnOffFrame(frame, 100, 40, true, true);
    EXPECT_EQ(before + 2, CGlyphManager::GetFrameBuildCount());
    // Fill frames are a cache of their own and count nothing.
    CKelmarImage fill;
    manager.GetFillFrame(fill, 100, 40, true);
    EXPECT_EQ(before + 2, CGlyphManager::GetFrameBuildCount());
    EXPECT_EQ(1u, manager.GetFillFrameCacheSize());
    EXPECT_EQ(2u, manager.GetOnOffFrameCacheSize());
    // ClearCaches empties both caches, so the next request for a frame built before builds it
    // again, giving before + 3.
    manager.ClearCaches();
    EXPECT_EQ(0u, manager.GetFillFrameCacheSize());
    manager.GetOnOffFrame(frame, 100, 40, true, false);
    EXPECT_EQ(before + 3, CGlyphManager::GetFrameBuildCount());
    // GetStatistics reports the same static build count, and LogStatistics writes that text as the
    // manager's last log line.
    EXPECT_EQ("Debug: " + std::to_string(before + 3), manager.GetStatistics());
    manager.LogStatistics();
    EXPECT_EQ(manager.GetStatistics(), log.Texts("GlyphManager").back());
}

TEST_F(GlyphManagerTest, LargeCornersAndThinSidesComposeAsTheRulesSay)
{
    FramePieces();
    CGlyphManager manager;
    manager.LoadFolder(Glyphs());
    CKelmarImage frame;
    // With 32 x 32 corners on a 100 x 40 frame, the right corners start at 100 - 32 = 68 and the
    // lower ones at 40 - 32 = 8, so upper and lower corners overlap in rows 8 to 31.
    manager.GetOnOffFrame(frame, 100, 40, true, false);
    // Corners at (0, 0), (68, 0), (68, 8) and (0, 8): the marked pixel turns
    // with them.
    const CRgba red(255, 0, 0, 255);
    const CRgba blue(0, 0, 255, 255);
    EXPECT_EQ(red, CRgba(frame.GetPixel(0, 0)));
    // Red at each far pixel shows every corner turned so its marked pixel sits at the frame's
    // outer corner.
    EXPECT_EQ(red, CRgba(frame.GetPixel(99, 0)));
    EXPECT_EQ(red, CRgba(frame.GetPixel(99, 39)));
    EXPECT_EQ(red, CRgba(frame.GetPixel(0, 39)));
    // Side strips along the top and bottom from x 32 to 67 (the last one
    // reaches 67); none on the left and right edges.
    EXPECT_EQ(blue, CRgba(frame.GetPixel(32, 0)));
    EXPECT_EQ(blue, CRgba(frame.GetPixel(67, 39)));
    // (68, 1) is the top-right corner's white body; (31, 20) is covered by the left corners, which
    // together span rows 0 to 39 and leave no room for a left side.
    EXPECT_EQ(CRgba(255, 255, 255, 255), CRgba(frame.GetPixel(68, 1)));
    EXPECT_EQ(CRgba(255, 255, 255, 255), CRgba(frame.GetPixel(31, 20)));
}

TEST_F(GlyphManagerTest, TheInsideOfAFrameFollowsItsState)
{
    CGlyphManager manager;
    manager.LoadFolder(temp.Path() / "no pieces");
    // Inside alpha by state, read at the centre of a frame with no pieces: off is clear whatever
    // the down state, on and up is 165, and on and down is opaque.
    const struct
    {
        bool on;
        bool down;
        int alpha;
    } cases[] = {{false, false, 0}, {false, true, 0}, {true, false, 165}, {true, true, 255}};
    for (const auto& c : cases)
    {
        CKelmarImage frame;
        manager.GetOnOffFrame(frame, 20, 20, c.on, c.down);
        EXPECT_EQ(c.alpha, CRgba(frame.GetPixel(10, 10)).GetAlpha()) << c.on << c.down;
    }
    CKelmarImage fill;
    manager.GetFillFrame(fill, 20, 20, false);
    EXPECT_EQ(153, CRgba(fill.GetPixel(10, 10)).GetAlpha());
    manager.GetFillFrame(fill, 20, 20, true);
    EXPECT_EQ(255, CRgba(fill.GetPixel(10, 10)).GetAlpha());
}

TEST_F(GlyphManagerTest, AFrameWiderThanAnyImageIsFoundAgain)
{
    CGlyphManager manager;
    manager.LoadFolder(temp.Path() / "no pieces");
    const uint32_t before = CGlyphManager::GetFrameBuildCount();
    CKelmarImage frame;
    // 6000 is cut to 5120 wide, yet the second 6000 request hits the cache, so the frame is found
    // again under the width asked for.
    manager.GetOnOffFrame(frame, 6000, 2, false, false);
    EXPECT_EQ(5120, frame.GetWidth());
    manager.GetOnOffFrame(frame, 6000, 2, false, false);
    EXPECT_EQ(before + 1, CGlyphManager::GetFrameBuildCount());
    // A negative width gives a 0-wide frame, built once and then found again like any other.
    manager.GetOnOffFrame(frame, -4, 2, false, false);
    manager.GetOnOffFrame(frame, -4, 2, false, false);
    EXPECT_EQ(0, frame.GetWidth());
    EXPECT_EQ(before + 2, CGlyphManager::GetFrameBuildCount());
}

TEST_F(GlyphManagerTest, TheFrameCachesAreEmptiedWhenFull)
{
    CGlyphManager manager;
    manager.LoadFolder(temp.Path() / "no pieces");
    CKelmarImage frame;
    // kMaxCacheEntries distinct widths fill both caches exactly; a height of 1 keeps each frame
    // small.
    for (uint32_t width = 1; width <= CGlyphManager::kMaxCacheEntries; ++width)
    {
        manager.GetOnOffFrame(frame, static_cast<int32_t>(width), 1, false, false);
        manager.GetFillFrame(frame, static_cast<int32_t>(width), 1, false);
    }
    EXPECT_EQ(CGlyphManager::kMaxCacheEntries, manager.GetOnOffFrameCacheSize());
    EXPECT_EQ(CGlyphManager::kMaxCacheEntries, manager.GetFillFrameCacheSize());
    // Height 2 is a new key: each full cache is emptied as a whole and then holds only the new
    // frame, instead of dropping just the oldest.
    manager.GetOnOffFrame(frame, 1, 2, false, false);
    manager.GetFillFrame(frame, 1, 2, false);
    EXPECT_EQ(1u, manager.GetOnOffFrameCacheSize());
    EXPECT_EQ(1u, manager.GetFillFrameCacheSize());
}

TEST_F(GlyphManagerTest, CaptionCornersAndScanlines)
{
    CKelmarImage corner(6, 6);
    corner.Fill(CRgba(255, 255, 255, 255));
    corner.SetPixel(0, 0, CRgba(0, 0, 0, 0));
    // A 6 x 6 caption corner whose top-left pixel is clear, so the drawn corners can be told apart
    // by their alpha.
    ASSERT_TRUE(WriteTestPng(Glyphs() / "display" / "corner_caption-6.png", corner));
    CGlyphManager manager;
    manager.LoadFolder(Glyphs());
    CKelmarImage bar;
    // On a 30 x 12 bar the clear pixel lands at (0, 0) and, mirrored, at (29, 0); the corner body
    // gives 255 at (1, 1), and the pixels checked away from the corners are 153.
    manager.DrawCaptionCorners(bar, 30, 12);
    EXPECT_EQ(0, CRgba(bar.GetPixel(0, 0)).GetAlpha());
    EXPECT_EQ(0, CRgba(bar.GetPixel(29, 0)).GetAlpha());
    EXPECT_EQ(153, CRgba(bar.GetPixel(15, 6)).GetAlpha());
    EXPECT_EQ(255, CRgba(bar.GetPixel(1, 1)).GetAlpha());
    // Only the top corners are drawn.
    EXPECT_EQ(153, CRgba(bar.GetPixel(0, 11)).GetAlpha());

    CKelmarImage lines(4, 3);
    // Even rows come out opaque black and odd rows clear; every pixel is written, so the image
    // filled with 9s ends equal to the fresh one.
    manager.GetScanlines(lines);
    EXPECT_EQ(CRgba(0, 0, 0, 255), CRgba(lines.GetPixel(0, 0)));
    EXPECT_EQ(0, CRgba(lines.GetPixel(0, 1)).GetAlpha());
    EXPECT_EQ(CRgba(0, 0, 0, 255), CRgba(lines.GetPixel(3, 2)));
    CKelmarImage again(4, 3);
    again.Fill(CRgba(9, 9, 9, 9));
    manager.GetScanlines(again);
    EXPECT_EQ(lines, again);
}

// The on-and-up frame of a 100 x 40 button built from the shipped pieces,
// against its golden picture (tests/data/ui/graphics). TAVRIK_UPDATE_GOLDEN=1
// writes the golden anew after a change of the pieces.
TEST_F(GlyphManagerTest, TheShippedOnAndUpFrameMatchesItsGolden)
{
    CGlyphManager manager;
    // The shipped pieces are read from the program folder, so any change to them shows up as a
    // mismatch with the golden.
    manager.LoadFolder(ProgramFolder() / "glyphs");
    const uint32_t before = CGlyphManager::GetFrameBuildCount();
    CKelmarImage frame;
    manager.GetOnOffFrame(frame, 100, 40, true, false);
    manager.GetOnOffFrame(frame, 100, 40, true, false);
    EXPECT_EQ(before + 1, CGlyphManager::GetFrameBuildCount());
    ASSERT_EQ(100, frame.GetWidth());
    ASSERT_EQ(40, frame.GetHeight());
    // One line per row: runs of "<count>x<AABBGGRR>".
    std::ostringstream text;
    for (int y = 0; y < 40; ++y)
    {
        int x = 0;
        while (x < 100)
        {
            int run = 1;
            // Counts how many pixels from x onward share the same word, so each row is written as
            // runs.
            while (x + run < 100 && frame.GetPixel(x + run, y) == frame.GetPixel(x, y))
            {
                ++run;
            }
            char word[16];
            std::snprintf(word, sizeof(word), "%08X", frame.GetPixel(x, y));
            text << (x ? " " : "") << run << "x" << word;
            x += run;
        }
        text << "\n";
    }
    const fs::path golden = fs::path(TAVRIK_TEST_DATA) / "ui" / "graphics" / "onoff-frame-100x40.txt";
    const char* update = std::getenv("TAVRIK_UPDATE_GOLDEN");
    // Only the exact value "1" writes the golden, and it does so before the compare, so that run
    // compares against what it just wrote.
    if (update && std::string(update) == "1")
    {
        fs::create_directories(golden.parent_path());
        std::ofstream(golden.string()) << text.str();
    }
    EXPECT_EQ(ReadBytes(golden), text.str());
}
