/*
 * Loads the shipped pictures, fonts and sounds through the real glyph, skin, font and audio
 * managers, pointed at the program's folder, and compares each result with the inventory that
 * describes what the build wrote. Each test builds its own inventory and captured log, and checks
 * sizes, counts and the log lines each manager emits. The memory test re-runs this same executable
 * in a child process and reads its resident-size figures, so that allocations left by earlier
 * tests are not counted. Address-sanitizer builds still run that measurement but skip its limit.
 */
#include "engine/core/AttributeVocabulary.h"
#include "engine/core/Fx.h"
#include "engine/personality/FixtureVocabulary.h"
#include "platform/Folders.h"
#include "support/CapturedLog.h"
#include "support/ResourceTestSupport.h"
#include "tools/resgen/Inventory.h"
#include "ui/graphics/AudioManager.h"
#include "ui/graphics/FontCache.h"
#include "ui/graphics/GlyphManager.h"
#include "ui/graphics/KeyboardKeyMap.h"
#include "ui/graphics/SkinManager.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdlib>
#include <fstream>

// The resources the build wrote beside the program, loaded the way the
// program loads them: every name of the inventory resolves through the real
// managers to a picture or a sound.
namespace
{
namespace fs = boost::filesystem;

#if defined(__SANITIZE_ADDRESS__)
// GCC marks an address-sanitizer build with __SANITIZE_ADDRESS__, while Clang reports it through
// __has_feature. A compiler with neither counts as not sanitized.
const bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
const bool kSanitized = true;
#else
const bool kSanitized = false;
#endif
#else
const bool kSanitized = false;
#endif

// The fixture makes each test resolve resources relative to the test binary's own folder and
// collect the log lines the managers write.
class ShippedResourcesTest : public ::testing::Test
{
protected:
    // The previous application directory is saved first so that the destructor can put it back.
    // Otherwise later tests in the same process would keep loading from the program folder.
    ShippedResourcesTest() : m_previous(ApplicationDirectory()) { ApplicationDirectory() = ProgramFolder(); }
    ~ShippedResourcesTest() override { ApplicationDirectory() = m_previous; }

    // Built anew for each test from the shipped language stems; its pictures and sounds are the
    // expected set every test walks.
    const CInventory inventory = BuildInventory(ShippedLanguageStems());
    CCapturedLog log;

private:
    fs::path m_previous;
};

// Precondition: IsGlyphPage(picture) holds. The page name is the folder after the prefix, so
// "glyphs/attribute" gives "attribute".
std::string PageOf(const CPicture& picture)
{
    return picture.folder.substr(std::string("glyphs/").size());
}

// The count 7 is the length of "glyphs/", so only folders starting with that prefix match. A
// shorter folder simply compares unequal.
bool IsGlyphPage(const CPicture& picture)
{
    return picture.folder.compare(0, 7, "glyphs/") == 0;
}

// A memory figure of the process in bytes from /proc ("VmRSS:" resident now,
// "VmHWM:" the highest resident so far).
size_t ResidentBytes(const std::string& field)
{
    // Returns 0 when the file cannot be opened or the field is absent, for example on a system
    // without /proc.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
    {
        if (line.compare(0, field.size(), field) == 0)
        {
            // The value follows the field name as "   123456 kB". std::stoul skips the leading
            // blanks and stops at " kB", and the product turns kibibytes into bytes.
            return std::stoul(line.substr(field.size())) * 1024;
        }
    }
    return 0;
}
} // namespace

TEST_F(ShippedResourcesTest, EveryGlyphResolvesThroughTheGlyphManager)
{
    CGlyphManager glyphs;
    glyphs.Load();
    EXPECT_EQ(9u, glyphs.GetPageCount());
    EXPECT_EQ("9 glyph pages loaded", log.Texts("GlyphManager").back());
    EXPECT_EQ(18u, log.Texts("GlyphPage").size());
    // Counts the inventory's glyph files so the page totals below can be compared with it. Equal
    // counts mean no page holds a glyph without a file, or the reverse.
    size_t files = 0;
    for (const CPicture& picture : inventory.pictures)
    {
        if (!IsGlyphPage(picture))
        {
            continue;
        }
        ++files;
        const CKelmarImage image = glyphs.GetGlyph(PageOf(picture), picture.name, picture.width);
        EXPECT_EQ(picture.width, image.GetWidth()) << picture.folder << "/" << picture.name;
        EXPECT_EQ(picture.height, image.GetHeight()) << picture.folder << "/" << picture.name;
        // One size per glyph: no folder holds two files of one glyph name.
        EXPECT_EQ(1u, glyphs.FindGlyph(PageOf(picture), picture.name)->GetImageCount()) << picture.name;
    }
    size_t glyphCount = 0;
    for (size_t i = 0; i < glyphs.GetPageCount(); ++i)
    {
        glyphCount += glyphs.GetPage(i)->GetGlyphCount();
    }
    EXPECT_EQ(files, glyphCount);
    // The pages the widgets name, by the engine's own names.
    EXPECT_EQ(kUnitTypeCount, glyphs.FindPage("attribute")->GetGlyphCount());
    for (uint32_t type = 0; type < kUnitTypeCount; ++type)
    {
        EXPECT_NE(nullptr, glyphs.FindGlyph("attribute", GetUnitTypeName(static_cast<UnitType>(type))))
            << type;
    }
    // The class and shape enumerations end in fcUnknown and fxUnknown, so their values are the
    // counts of named entries. Each page must hold exactly one glyph per entry below that value.
    EXPECT_EQ(static_cast<size_t>(fcUnknown), glyphs.FindPage("class")->GetGlyphCount());
    for (uint32_t c = 0; c < fcUnknown; ++c)
    {
        EXPECT_NE(nullptr, glyphs.FindGlyph("class", GetFixtureClassName(static_cast<FixtureClass>(c)))) << c;
    }
    EXPECT_EQ(static_cast<size_t>(fxUnknown), glyphs.FindPage("shape")->GetGlyphCount());
    for (uint32_t a = 0; a < fxUnknown; ++a)
    {
        EXPECT_NE(nullptr, glyphs.FindGlyph("shape", GetFxAlgorithmName(a))) << a;
    }
    // A glyph asked for at a size keeps its own width, here 8 pixels when 32 is requested. The
    // gobo page exists but ships empty.
    EXPECT_EQ(8, glyphs.GetGlyph("display", "corner caption", 32).GetWidth());
    EXPECT_EQ(0u, glyphs.FindPage("gobo")->GetGlyphCount());
}

TEST_F(ShippedResourcesTest, EverySkinPictureResolvesThroughTheSkinManager)
{
    CSkinManager skins;
    skins.Load();
    skins.SetSkin("tavrik");
    EXPECT_EQ(1u, skins.GetSkinCount());
    EXPECT_EQ("1 glyphs pages loaded", log.Texts("SkinManager").back());
    for (const CPicture& picture : inventory.pictures)
    {
        if (picture.folder != "skin")
        {
            continue;
        }
        CKelmarImage image;
        ASSERT_TRUE(skins.GetImage(image, picture.name, 32)) << picture.name;
        EXPECT_EQ(picture.width, image.GetWidth()) << picture.name;
        EXPECT_EQ(picture.height, image.GetHeight()) << picture.name;
    }
    // The icon is asked for at 16 but comes back at its stored 32 by 32. Its two opposite corners
    // share one key colour that the centre pixel does not have.
    CKelmarImage icon;
    ASSERT_TRUE(skins.GetImage(icon, "application_icon", 16));
    ASSERT_EQ(32, icon.GetWidth());
    ASSERT_EQ(32, icon.GetHeight());
    const CRgba key(icon.GetPixel(0, 0));
    EXPECT_EQ(CRgba(icon.GetPixel(31, 31)), key);
    EXPECT_NE(CRgba(icon.GetPixel(16, 16)), key);
    // The keys of both keyboards stay see-through once loaded.
    for (bool large : {true, false})
    {
        CKelmarImage keyboard;
        ASSERT_TRUE(skins.GetImage(keyboard, large ? "keyboard" : "keyboard_xga", 32));
        for (const KeyboardKeyMap::Key& k : KeyboardKeyMap::kKeys)
        {
            const KeyboardKeyMap::KeyRect r = KeyboardKeyMap::GetKeyRect(k, large);
            // The corners include the far edges, x + width and y + height, so the see-through
            // region must reach one pixel past each key's rectangle on both axes.
            for (const std::pair<int, int>& corner :
                 {std::make_pair(r.x, r.y), std::make_pair(r.x + r.width, r.y),
                  std::make_pair(r.x, r.y + r.height), std::make_pair(r.x + r.width, r.y + r.height)})
            {
                EXPECT_EQ(0, CRgba(keyboard.GetPixel(corner.first, corner.second)).GetAlpha())
                    << large << " key " << k.code;
            }
        }
        // A point 5 pixels above the bottom centre must be fully opaque, so the backdrop is not
        // see-through everywhere.
        EXPECT_EQ(255,
                  CRgba(keyboard.GetPixel(keyboard.GetWidth() / 2, keyboard.GetHeight() - 5)).GetAlpha());
    }
}

TEST_F(ShippedResourcesTest, TheFontsTheScreensNameOpen)
{
    CFontCache fonts;
    fonts.ScanFolders();
    EXPECT_EQ(3u, fonts.GetFileCount());
    ::testing::internal::CaptureStdout();
    // Both spellings of the name must resolve. Stdout is captured and thrown away only to keep the
    // font library's console output out of the test log.
    EXPECT_NE(nullptr, fonts.GetFont("Arial", 12));
    EXPECT_NE(nullptr, fonts.GetFont("arial", 10));
    EXPECT_NE(nullptr, fonts.GetFont("dejavusans-bold", 10));
    EXPECT_NE(nullptr, fonts.GetFont("lcddot", 14));
    ::testing::internal::GetCapturedStdout();
}

// Without an audio device or a mixer the test is skipped rather than failed.
TEST_F(ShippedResourcesTest, EverySoundDecodes)
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0 || Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 512) < 0)
    {
        GTEST_SKIP() << "no audio device: " << SDL_GetError();
    }
    {
        // The inner scope destroys the manager and its chunks before Mix_CloseAudio, while the
        // mixer is still open.
        CAudioManager audio(true);
        audio.LoadFolder();
        EXPECT_EQ(
            (std::vector<std::string>{"Loading audios from \"" + (ProgramFolder() / "audio").string() + "\"",
                                      "12 files loaded"}),
            log.Texts("AudioManager"));
        for (const CSound& sound : inventory.sounds)
        {
            const CSoundEffect* effect = audio.FindSound(sound.name);
            ASSERT_NE(nullptr, effect) << sound.name;
            EXPECT_NE(nullptr, effect->GetChunk()) << sound.name;
        }
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Every picture loaded into the managers and scaled once at the size it is
// asked for, as the screens do: the glyphs tinted at their size (the pages
// keep those), the skin pictures copied out and the XGA ones enlarged for
// XGA+ (a screen keeps only the copies of its own size, so each copy goes
// once made). Measured in a fresh process of this program, so tests run
// before it in the same process do not count.
TEST_F(ShippedResourcesTest, EveryPictureLoadedAndScaledFitsIn60Megabytes)
{
    // Without the variable this is the parent run. It spawns this executable filtered to this one
    // test, with the variable added in front of a copy of the current environment, then passes or
    // fails on the child's exit code.
    if (!std::getenv("TAVRIK_MEASURE_RESOURCES"))
    {
        std::string self = "/proc/self/exe";
        std::string filter =
            "--gtest_filter=ShippedResourcesTest.EveryPictureLoadedAndScaledFitsIn60Megabytes";
        char* argv[] = {&self[0], &filter[0], nullptr};
        std::vector<std::string> variables = {"TAVRIK_MEASURE_RESOURCES=1"};
        for (char** variable = environ; *variable; ++variable)
        {
            variables.push_back(*variable);
        }
        std::vector<char*> envp;
        for (std::string& variable : variables)
        {
            envp.push_back(&variable[0]);
        }
        envp.push_back(nullptr);
        pid_t child = 0;
        // The child's own output carries the details of any failure, so the parent checks only the
        // spawn, the wait and a normal exit with status 0.
        ASSERT_EQ(0, posix_spawn(&child, argv[0], nullptr, nullptr, argv, envp.data()));
        int status = 0;
        ASSERT_EQ(child, waitpid(child, &status, 0));
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(0, WEXITSTATUS(status)) << "the measuring run failed; its output tells why";
        return;
    }
    // Three samples separate the process before loading, after loading and after scaling. Only the
    // peak is held to the limit.
    const size_t baseline = ResidentBytes("VmRSS:");
    CGlyphManager glyphs;
    glyphs.Load();
    CSkinManager skins;
    skins.Load();
    const size_t loaded = ResidentBytes("VmRSS:");
    for (const CPicture& picture : inventory.pictures)
    {
        if (IsGlyphPage(picture))
        {
            EXPECT_FALSE(glyphs
                             .GetTintedGlyph(PageOf(picture), picture.name, picture.width, picture.height,
                                             CRgba(208, 208, 208, 255), 32)
                             .IsEmpty());
            continue;
        }
        CKelmarImage image;
        ASSERT_TRUE(skins.GetImage(image, picture.name, 32)) << picture.name;
        // A name longer than four characters ending in "_xga" is enlarged by 1.1125 and truncated,
        // as for XGA+. For example, a width of 800 becomes 890, and any other picture is copied at
        // its own size.
        const bool xga =
            picture.name.size() > 4 && picture.name.compare(picture.name.size() - 4, 4, "_xga") == 0;
        CKelmarImage target;
        target.Resize(xga ? static_cast<uint32_t>(image.GetWidth() * 1.1125) : image.GetWidth(),
                      xga ? static_cast<uint32_t>(image.GetHeight() * 1.1125) : image.GetHeight(), false);
        target.ScaleFrom(image, true);
        EXPECT_FALSE(target.IsEmpty());
    }
    const size_t resident = ResidentBytes("VmRSS:");
    const size_t peak = ResidentBytes("VmHWM:");
    std::printf("Resident: %.1f MB before loading, %.1f MB loaded, %.1f MB after scaling (peak %.1f MB)\n",
                baseline / 1048576.0, loaded / 1048576.0, resident / 1048576.0, peak / 1048576.0);
    // The figures are printed before the skip, so a sanitized run still reports them.
    if (kSanitized)
    {
        GTEST_SKIP() << "the sanitizers' shadow memory is no measure";
    }
    EXPECT_LE(peak, 60u * 1024 * 1024);
}
