/*
 * Checks one glyph page: a folder's files are grouped into glyphs by the name before the last '-',
 * each file adding one size, and a request picks the stored size nearest the width asked for. The
 * fixture writes test pictures and captures the page's log lines. CFailingPage uses the
 * CreateGlyph hook to supply glyphs that throw bad_alloc when a file is added, showing that a
 * failed file leaves no glyph behind. Other tests cover name matching, the tint cache and its
 * emptying when full, and sizes that are decoded on first use and released once no picture holds
 * them.
 */
#include "ui/graphics/GlyphPage.h"

#include "support/CapturedLog.h"
#include "support/GlyphTestSupport.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <new>

namespace
{
namespace fs = boost::filesystem;

class GlyphPageTest : public ::testing::Test
{
protected:
    fs::path Page() const { return temp.Path() / "display"; }
    void Picture(const std::string& file, int width, int height,
                 const CRgba& colour = CRgba(255, 255, 255, 255))
    {
        ASSERT_TRUE(WriteTestPicture(Page() / file, width, height, colour)) << file;
    }

    CTempFolder temp;
    CCapturedLog log;
};

// A glyph whose next size file fails as if memory ran out.
class CFailingGlyph : public CGlyph
{
public:
    void AddImageFile(const std::string&) override { throw std::bad_alloc(); }
};

class CFailingPage : public CGlyphPage
{
public:
    using CGlyphPage::CGlyphPage;

protected:
    // The page makes every glyph through this hook, so each glyph here is a failing one.
    CGlyph* CreateGlyph() override { return new CFailingGlyph(); }
};
} // namespace

TEST_F(GlyphPageTest, TheNearestStoredWidthAnswersAndTheEarlierWinsATie)
{
    Picture("arrow-16.png", 16, 8);
    Picture("arrow-32.png", 32, 8);
    Picture("arrow-48.png", 48, 8);
    CGlyphPage page(Page());
    page.Load();
    ASSERT_EQ(1u, page.GetGlyphCount());
    EXPECT_EQ(3u, page.FindGlyph("arrow")->GetImageCount());
    // Worked: 20 is 4 from 16 and 12 from 32, so 16 wins; 40 is 8 from both 32 and 48, and the
    // earlier 32 wins; 24 ties 16 and 32 and gets 16; 0, -100 and 4999 fall to the smallest or the
    // largest size. Names match ignoring case.
    const struct
    {
        const char* name;
        int32_t wanted;
        int width;
    } cases[] = {{"ARROW", 20, 16},   {"arrow", 40, 32},   {"arrow", 44, 48}, {"Arrow", 0, 16},
                 {"arrow", -100, 16}, {"arrow", 4999, 48}, {"arrow", 24, 16}};
    for (const auto& c : cases)
    {
        CKelmarImage image;
        ASSERT_TRUE(page.GetGlyph(image, c.name, c.wanted)) << c.name;
        EXPECT_EQ(c.width, image.GetWidth()) << c.name << " " << c.wanted;
    }
    // A wish beyond any stored size leaves the output as it was.
    CKelmarImage untouched(5, 5);
    ASSERT_TRUE(page.GetGlyph(untouched, "arrow", 20000));
    EXPECT_EQ(5, untouched.GetWidth());
    EXPECT_EQ((std::vector<std::string>{"Loading from \"" + Page().string() + "\"", "1 glyphs loaded"}),
              log.Texts("GlyphPage"));
}

TEST_F(GlyphPageTest, FileNamesGiveGlyphNames)
{
    // A file named only "-16" gives a glyph with an empty name, and a file with no size, like
    // plain.png, still gives a glyph.
    Picture("-16.png", 16, 16);
    Picture("my-icon-16.png", 16, 16);
    Picture("corner_caption-8.png", 8, 8);
    Picture("corner fill-8.png", 8, 8);
    Picture("plain.png", 4, 4);
    CGlyphPage page(Page());
    page.Load();
    EXPECT_EQ("display", page.GetName());
    EXPECT_EQ(5u, page.GetGlyphCount());
    EXPECT_TRUE(page.HasGlyph(""));
    EXPECT_TRUE(page.HasGlyph("my-icon"));
    // The name ends at the last '-', so "my" is no glyph.
    EXPECT_FALSE(page.HasGlyph("my"));
    EXPECT_TRUE(page.HasGlyph("plain"));
    // Spaces of a request also match '_', not the other way round.
    EXPECT_TRUE(page.HasGlyph("corner caption"));
    EXPECT_TRUE(page.HasGlyph("CORNER_CAPTION"));
    EXPECT_TRUE(page.HasGlyph("corner fill"));
    EXPECT_FALSE(page.HasGlyph("corner_fill"));
    CKelmarImage kept(3, 3);
    // There is no prefix match: "corner" finds nothing, so GetGlyph returns false and keeps the
    // output.
    EXPECT_FALSE(page.GetGlyph(kept, "corner", 32));
    EXPECT_EQ(3, kept.GetWidth());
}

TEST_F(GlyphPageTest, AFileThatIsNoPictureIsAnEmptySize)
{
    fs::create_directories(Page());
    temp.Write("display/readme.txt", "not a picture");
    CGlyphPage page(Page());
    page.Load();
    // An unreadable file still makes a glyph, and its size gives an empty image while GetGlyph
    // still returns true.
    ASSERT_TRUE(page.HasGlyph("readme"));
    CKelmarImage image(2, 2);
    EXPECT_TRUE(page.GetGlyph(image, "readme", 32));
    EXPECT_EQ(0, image.GetWidth());
}

TEST_F(GlyphPageTest, AMissingFolderIsAnEmptyPage)
{
    CGlyphPage page(temp.Path() / "nothing");
    page.Load();
    EXPECT_EQ(0u, page.GetGlyphCount());
    EXPECT_EQ("0 glyphs loaded", log.Texts("GlyphPage").back());
}

TEST_F(GlyphPageTest, AFailingSizeFileLeavesNoHalfBuiltGlyph)
{
    Picture("arrow-16.png", 16, 16);
    CFailingPage page(Page());
    page.Load();
    EXPECT_EQ(0u, page.GetGlyphCount());
    EXPECT_FALSE(page.HasGlyph("arrow"));
    // The error message comes right after the loading message.
    EXPECT_EQ("Error loading arrow-16.png", log.Texts("GlyphPage")[1]);
    // Loading goes on with the next file.
    page.AddFile(Page() / "other-8.png");
    EXPECT_EQ(0u, page.GetGlyphCount());
}

TEST_F(GlyphPageTest, TintedGlyphsAreBuiltOncePerNameSizeAndColour)
{
    Picture("arrow-32.png", 32, 32, CRgba(255, 255, 255, 255));
    CGlyphPage page(Page());
    page.Load();
    const CRgba red(255, 0, 0, 255);
    const CRgba green(0, 255, 0, 255);
    CKelmarImage first;
    ASSERT_TRUE(page.GetTintedGlyph(first, "arrow", 10, 12, red, 32));
    EXPECT_EQ(10, first.GetWidth());
    EXPECT_EQ(12, first.GetHeight());
    EXPECT_EQ(red, CRgba(first.GetPixel(5, 5)));
    // The cached picture is 10 x 12, fully red at its centre, and is the cache's only entry.
    EXPECT_EQ(1u, page.GetTintCacheSize());
    CKelmarImage again;
    // This request differs only in the wanted source size, so it is served from the cache and adds
    // no entry.
    ASSERT_TRUE(page.GetTintedGlyph(again, "arrow", 10, 12, red, 16));
    EXPECT_EQ(first, again);
    EXPECT_EQ(1u, page.GetTintCacheSize());
    // A second colour reuses the scaled picture and adds an entry.
    CKelmarImage tinted;
    ASSERT_TRUE(page.GetTintedGlyph(tinted, "arrow", 10, 12, green, 32));
    EXPECT_EQ(green, CRgba(tinted.GetPixel(5, 5)));
    EXPECT_EQ(2u, page.GetTintCacheSize());
    // The cache compares names exactly.
    ASSERT_TRUE(page.GetTintedGlyph(tinted, "Arrow", 10, 12, red, 32));
    EXPECT_EQ(3u, page.GetTintCacheSize());
    // Colour 0 keeps the glyph's own colours.
    CKelmarImage own;
    ASSERT_TRUE(page.GetTintedGlyph(own, "arrow", 8, 8, CRgba(0), 32));
    EXPECT_EQ(CRgba(255, 255, 255, 255), CRgba(own.GetPixel(4, 4)));
    // A missing glyph leaves the output alone.
    CKelmarImage kept(1, 1);
    EXPECT_FALSE(page.GetTintedGlyph(kept, "missing", 8, 8, red, 32));
    EXPECT_EQ(1, kept.GetWidth());
    page.ClearTintCache();
    EXPECT_EQ(0u, page.GetTintCacheSize());
}

TEST_F(GlyphPageTest, TheTintCacheIsEmptiedWhenFullAndBuildsTheSamePictures)
{
    Picture("dot-4.png", 4, 4, CRgba(10, 20, 30, 255));
    CGlyphPage page(Page());
    page.Load();
    CKelmarImage reference;
    ASSERT_TRUE(page.GetTintedGlyph(reference, "dot", 3, 2, CRgba(1, 2, 3, 255), 4));
    // The reference plus colours 1 to kMaxTintEntries - 1 fill the cache exactly; starting at 1
    // keeps clear of colour 0.
    for (uint32_t i = 1; i < CGlyphPage::kMaxTintEntries; ++i)
    {
        CKelmarImage image;
        ASSERT_TRUE(page.GetTintedGlyph(image, "dot", 3, 2, CRgba(i), 4));
    }
    EXPECT_EQ(CGlyphPage::kMaxTintEntries, page.GetTintCacheSize());
    CKelmarImage next;
    // One more key empties the whole cache, which then holds only that key.
    ASSERT_TRUE(page.GetTintedGlyph(next, "dot", 5, 5, CRgba(4, 5, 6, 255), 4));
    EXPECT_EQ(1u, page.GetTintCacheSize());
    CKelmarImage rebuilt;
    ASSERT_TRUE(page.GetTintedGlyph(rebuilt, "dot", 3, 2, CRgba(1, 2, 3, 255), 4));
    // Built again after the emptying, the picture equals the first one.
    EXPECT_EQ(reference, rebuilt);
    EXPECT_EQ(2u, page.GetTintCacheSize());
}

TEST_F(GlyphPageTest, ASizeIsDecodedWhenFirstAskedAndLetGoOnlyWhenNothingHoldsIt)
{
    Picture("back-16.png", 16, 8, CRgba(10, 20, 30, 255));
    Picture("back-64.png", 64, 8, CRgba(40, 50, 60, 255));
    CGlyphPage page(Page());
    page.Load();
    const CGlyph* glyph = page.FindGlyph("back");
    ASSERT_NE(nullptr, glyph);
    // Load decodes no size; pixels are read on the first request for a size.
    EXPECT_EQ(0u, glyph->GetDecodedCount());

    CKelmarImage small;
    ASSERT_TRUE(page.GetGlyph(small, "back", 20));
    EXPECT_EQ(16, small.GetWidth());
    EXPECT_EQ(CRgba(10, 20, 30, 255), small.GetPixelAt(CPoint(3, 3)));
    EXPECT_EQ(1u, glyph->GetDecodedCount());

    CKelmarImage large;
    ASSERT_TRUE(page.GetGlyph(large, "back", 60));
    EXPECT_EQ(2u, glyph->GetDecodedCount());
    // Replacing large drops its hold on the 64 size.
    large = CKelmarImage();
    // The small size is still held by a picture: only the large one goes.
    EXPECT_EQ(1u, page.ReleaseUnused());
    EXPECT_EQ(1u, glyph->GetDecodedCount());

    // Asked again after being let go, it is read anew and drawn the same.
    ASSERT_TRUE(page.GetGlyph(large, "back", 60));
    EXPECT_EQ(64, large.GetWidth());
    EXPECT_EQ(CRgba(40, 50, 60, 255), large.GetPixelAt(CPoint(63, 7)));
}

TEST_F(GlyphPageTest, ASizeThatNoLongerDecodesIsSkippedAsAnUnreadableFileAlwaysWas)
{
    Picture("mark-16.png", 16, 8);
    Picture("mark-40.png", 40, 8);
    CGlyphPage page(Page());
    page.Load();
    // The header read at start-up still says 40; the pixels are gone.
    boost::filesystem::resize_file(Page() / "mark-40.png", 30);
    CKelmarImage image;
    ASSERT_TRUE(page.GetGlyph(image, "mark", 40));
    EXPECT_EQ(16, image.GetWidth());
}
