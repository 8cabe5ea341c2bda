/*
 * Checks font lookup by name and size: the fixture copies one installed TrueType font into a
 * temporary "fonts" folder under chosen names, the cache scans that folder, and each request is
 * checked for the font it returns and for what it printed. The cache prints one TTF_OpenFont line
 * each time it opens a file, so the output captured by Printed shows whether a request opened a
 * file or was answered from an entry it already held.
 */
#include "ui/graphics/FontCache.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <SDL_ttf.h>

namespace
{
namespace fs = boost::filesystem;

// Every test that calls Font needs this file on the machine running the tests; if it is missing,
// copy_file throws and the test fails.
const char* const kTtf = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";

class FontCacheTest : public ::testing::Test
{
protected:
    fs::path Fonts() const { return temp.Path() / "fonts"; }
    // Creates the folder first, since copy_file makes no parent folders; overwrite lets a test
    // write one name twice.
    void Font(const std::string& name)
    {
        fs::create_directories(Fonts());
        fs::copy_file(kTtf, Fonts() / name, fs::copy_option::overwrite_if_exists);
    }
    // What the cache printed while the call ran.
    template <typename Call> std::string Printed(Call call)
    {
        ::testing::internal::CaptureStdout();
        call();
        return ::testing::internal::GetCapturedStdout();
    }

    CTempFolder temp;
};
} // namespace

TEST_F(FontCacheTest, EachFileAndSizeIsOpenedOnce)
{
    Font("arial.ttf");
    CFontCache cache;
    cache.ScanFolder(Fonts());
    TTF_Font* font = nullptr;
    EXPECT_EQ("TTF_OpenFont(" + (Fonts() / "arial.ttf").string() + ", 12)\n",
              Printed([&] { font = cache.GetFont("ARIAL", 12); }));
    ASSERT_NE(nullptr, font);
    TTF_Font* again = nullptr;
    EXPECT_EQ("", Printed([&] { again = cache.GetFont("Arial", 12); }));
    EXPECT_EQ(font, again);
    TTF_Font* larger = nullptr;
    // Captured only to keep the open line off the test output; a new size opens the same file
    // again and gives a different font.
    Printed([&] { larger = cache.GetFont("Arial", 13); });
    EXPECT_NE(nullptr, larger);
    EXPECT_NE(font, larger);
    // Two entries, for sizes 12 and 13; the second request for 12 added none.
    EXPECT_EQ(2u, cache.GetEntryCount());
    // Requests name files without their extension.
    EXPECT_EQ(nullptr, cache.GetFont("arial.ttf", 12));
    EXPECT_EQ(2u, cache.GetEntryCount());
}

TEST_F(FontCacheTest, NamesAreFileNamesUpToTheLastDot)
{
    Font("my.font.ttf");
    CFontCache cache;
    cache.ScanFolder(Fonts());
    // The whole name before the last dot finds index 0, ignoring case; "my" is only the part
    // before the first dot, so it gives -1.
    EXPECT_EQ(0, cache.FindFile("MY.FONT"));
    EXPECT_EQ(-1, cache.FindFile("my"));
    Printed([&] { EXPECT_NE(nullptr, cache.GetFont("my.font", 10)); });
    CFontEntry entry(Fonts() / "my.font.ttf", 10);
    EXPECT_EQ("my.font", entry.GetName());
    EXPECT_EQ(10, entry.GetSize());
    EXPECT_TRUE(entry == CFontEntry(Fonts() / "my.font.ttf", 10));
    EXPECT_TRUE(entry != CFontEntry(Fonts() / "my.font.ttf", 11));
}

TEST_F(FontCacheTest, FonFilesComeBeforeTtfAndOtf)
{
    Font("arial.otf");
    Font("arial.ttf");
    Font("Arial.fon");
    temp.Write("fonts/readme.txt", "not a font");
    EXPECT_TRUE(fs::exists(Fonts() / "readme.txt"));
    CFontCache cache;
    cache.ScanFolder(Fonts());
    ASSERT_EQ(3u, cache.GetFileCount());
    // The text file was skipped, and .fon sorts first, so a request for "arial" opens Arial.fon
    // rather than either other file.
    EXPECT_EQ("Arial.fon", cache.GetFileName(0));
    EXPECT_EQ("arial.ttf", cache.GetFileName(1));
    EXPECT_EQ("arial.otf", cache.GetFileName(2));
    EXPECT_EQ("", cache.GetFileName(3));
    EXPECT_EQ("TTF_OpenFont(" + (Fonts() / "Arial.fon").string() + ", 9)\n",
              Printed([&] { cache.GetFont("arial", 9); }));
}

TEST_F(FontCacheTest, AFileThatDoesNotOpenIsNotTriedAgain)
{
    fs::create_directories(Fonts());
    temp.Write("fonts/broken.ttf", "not a font at all");
    CFontCache cache;
    cache.ScanFolder(Fonts());
    TTF_Font* font = reinterpret_cast<TTF_Font*>(1);
    // The failed open prints something, yet an entry is still kept, so the second request under
    // another case prints nothing and gives null again.
    EXPECT_FALSE(Printed([&] { font = cache.GetFont("broken", 12); }).empty());
    EXPECT_EQ(nullptr, font);
    EXPECT_EQ("", Printed([&] { font = cache.GetFont("BROKEN", 12); }));
    EXPECT_EQ(nullptr, font);
    EXPECT_EQ(1u, cache.GetEntryCount());
}

TEST_F(FontCacheTest, WithoutAFontsFolderNothingIsFound)
{
    CFontCache cache;
    cache.ScanFolder(temp.Path() / "fonts");
    EXPECT_EQ(0u, cache.GetFileCount());
    EXPECT_EQ(nullptr, cache.GetFont("Arial", 12));
    EXPECT_EQ(0u, cache.GetEntryCount());
}
