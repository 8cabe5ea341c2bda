/*
 * Checks the resource generator, and what it put beside the program, against the inventory built
 * from the shipped language stems. Inventory() builds that list once and every test reads it. The
 * generator tests run the tool into temporary folders and compare bytes with each other and with
 * the program folder. The inventory tests open the pictures, sounds, fonts and gobos there and
 * check their sizes, their formats and that each folder holds nothing more. Read16 and Read32 pull
 * little-endian fields out of WAV and BMP headers.
 */
#include "engine/core/AttributeVocabulary.h"
#include "engine/core/Fx.h"
#include "engine/personality/FixtureVocabulary.h"
#include "support/ResourceTestSupport.h"
#include "support/TempFolder.h"
#include "tools/resgen/Inventory.h"
#include "ui/graphics/KeyboardKeyMap.h"
#include "ui/graphics/SkinGeometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

// The files the build's resource generator writes beside the program, read
// as files: every name of the inventory at its size, nothing else, the same
// bytes on every run.
namespace
{
namespace fs = boost::filesystem;

const CInventory& Inventory()
{
    // A function-local static: built on the first call only, then shared by every test of the run.
    static const CInventory inventory = BuildInventory(ShippedLanguageStems());
    return inventory;
}

std::set<std::string> NamesOfFolder(const std::string& folder)
{
    std::set<std::string> names;
    for (const CPicture& picture : Inventory().pictures)
    {
        if (picture.folder == folder)
        {
            names.insert(picture.name);
        }
    }
    return names;
}

uint32_t Read32(const std::string& bytes, size_t at)
{
    // Little-endian, byte at is the lowest. The top byte is widened to uint32_t before its shift,
    // since a promoted int shifted by 24 would overflow for bytes of 0x80 and above; e.g. bytes 44
    // AC 00 00 give 0xAC44 = 44100.
    return static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8 |
           static_cast<uint8_t>(bytes[at + 2]) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 3])) << 24;
}

uint32_t Read16(const std::string& bytes, size_t at)
{
    return static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8;
}
} // namespace

TEST(ResourceGenerator, TwoRunsWriteTheSameBytesAsTheBuild)
{
    CTempFolder first;
    CTempFolder second;
    // A second run replaces the folders it owns and nothing else.
    fs::create_directories(second.Path() / "skin" / "old");
    second.Write("skin/stale-10.png", "not a picture");
    second.Write("keep.txt", "not the generator's");
    ASSERT_EQ(0, RunResourceGenerator(first.Path()));
    ASSERT_EQ(0, RunResourceGenerator(second.Path()));
    EXPECT_EQ("not the generator's", second.Read("keep.txt"));
    // keep.txt leaves the comparison only after it has been checked to survive; the listing must
    // then match the first run's exactly, which also proves stale-10.png was removed.
    fs::remove(second.Path() / "keep.txt");
    const std::vector<std::string> files = FilesUnder(first.Path());
    ASSERT_EQ(files, FilesUnder(second.Path()));
    EXPECT_FALSE(fs::exists(second.Path() / "skin" / "old"));
    // A floor on the count, so a nearly empty run cannot pass by matching a nearly empty build.
    EXPECT_GT(files.size(), 400u);
    for (const std::string& file : files)
    {
        const std::string bytes = ReadBytes(first.Path() / file);
        EXPECT_EQ(bytes, ReadBytes(second.Path() / file)) << file;
        // What the build put beside the program is what a fresh run writes.
        EXPECT_EQ(bytes, ReadBytes(ProgramFolder() / file)) << file;
    }
}

TEST(ResourceGenerator, AMissingFontFailsNamingItsPackage)
{
    CTempFolder out;
    // The error text goes to a file inside the output folder so the assertion can read it back.
    const std::string command = std::string(TAVRIK_RESGEN) + " --out " + out.String() +
                                " --draw-font /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf 2>" +
                                (out.Path() / "errors.txt").string();
    EXPECT_NE(0, std::system(command.c_str()));
    // Failing is not enough: the message must name the package fonts-liberation2.
    EXPECT_NE(std::string::npos, out.Read("errors.txt").find("fonts-liberation2")) << out.Read("errors.txt");
}

TEST(ResourceInventory, EveryPictureIsWrittenOnceAtItsSizeAndNothingElse)
{
    std::map<std::string, std::set<std::string>> expected;
    for (const CPicture& picture : Inventory().pictures)
    {
        const fs::path file = ProgramFolder() / picture.folder / picture.FileName();
        CPngFile png(file);
        ASSERT_TRUE(png.IsLoaded()) << file;
        EXPECT_EQ(picture.width, png.Width()) << file;
        EXPECT_EQ(picture.height, png.Height()) << file;
        // The file names the glyph the screens ask for, whatever '-' it holds;
        // a space of the name is written '_', which a request with a space finds.
        std::string written = picture.name;
        std::replace(written.begin(), written.end(), ' ', '_');
        // Both sides go through GlyphNameOfFile with only the size suffix differing, e.g.
        // Inverse_Ramp-1.png against Inverse_Ramp-32.png for "Inverse Ramp", so the size never
        // leaks into the glyph name.
        EXPECT_EQ(GlyphNameOfFile(written + "-1.png"), GlyphNameOfFile(picture.FileName())) << file;
        // Collects each folder's expected file names for the listing check below.
        expected[picture.folder].insert(picture.FileName());
    }
    // Eight glyph pages with pictures (the gobo page holds only libraries) and the skin.
    EXPECT_EQ(9u, expected.size());
    for (const auto& folder : expected)
    {
        std::set<std::string> files;
        std::set<std::string> glyphs;
        for (fs::directory_iterator it(ProgramFolder() / folder.first), end; it != end; ++it)
        {
            // Only files count; a subfolder of a page is not a glyph of it.
            if (fs::is_regular_file(it->path()))
            {
                const std::string name = it->path().filename().string();
                files.insert(name);
                // insert's second is false on a repeat, so two files that read as the same glyph
                // name fail here.
                EXPECT_TRUE(glyphs.insert(GlyphNameOfFile(name)).second) << folder.first << "/" << name;
            }
        }
        // No stray file: a README would become a 0 x 0 glyph.
        EXPECT_EQ(folder.second, files) << folder.first;
    }
}

TEST(ResourceInventory, GlyphPagesNameWhatTheEngineReturns)
{
    std::set<std::string> units;
    // Each page must hold exactly the names the engine hands out, from the first value up to the
    // count or Unknown entry, which is itself left out.
    for (uint32_t type = 0; type < kUnitTypeCount; ++type)
    {
        units.insert(GetUnitTypeName(static_cast<UnitType>(type)));
    }
    EXPECT_EQ(units, NamesOfFolder("glyphs/attribute"));
    std::set<std::string> classes;
    for (uint32_t c = 0; c < fcUnknown; ++c)
    {
        classes.insert(GetFixtureClassName(static_cast<FixtureClass>(c)));
    }
    EXPECT_EQ(classes, NamesOfFolder("glyphs/class"));
    std::set<std::string> shapes;
    for (uint32_t a = 0; a < fxUnknown; ++a)
    {
        shapes.insert(GetFxAlgorithmName(a));
    }
    EXPECT_EQ(shapes, NamesOfFolder("glyphs/shape"));
    EXPECT_EQ(16u, NamesOfFolder("glyphs/prism").size());
    // Sixteen prism names, facet_16 among them.
    EXPECT_EQ(1u, NamesOfFolder("glyphs/prism").count("facet_16"));
    EXPECT_EQ(std::set<std::string>{"english"}, NamesOfFolder("glyphs/language"));
    EXPECT_EQ((std::set<std::string>{"Forward", "Reversed", "Zigzag", "Synchronous", "Random"}),
              NamesOfFolder("glyphs/order"));
    std::vector<std::string> pages;
    for (fs::directory_iterator it(ProgramFolder() / "glyphs"), end; it != end; ++it)
    {
        pages.push_back(it->path().filename().string());
    }
    // Directory order is unspecified, so both sides are sorted; any plain file lying in glyphs
    // also breaks the match.
    std::sort(pages.begin(), pages.end());
    std::vector<std::string> names = GlyphPageNames();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, pages);
}

TEST(ResourceInventory, FileNamesKeepHyphensAndSpacesOfTheirGlyphs)
{
    const struct
    {
        const char* folder;
        const char* name;
        const char* file;
    } cases[] = {
        {"glyphs/display", "corner_caption", "corner_caption-8.png"},
        {"glyphs/shape", "Inverse Ramp", "Inverse_Ramp-32.png"},
        {"skin", "segment-", "segment--55.png"},
        {"skin", "button_up_xga", "button_up_xga-48.png"},
    };
    for (const auto& c : cases)
    {
        const CPicture* picture = Inventory().Find(c.folder, c.name);
        ASSERT_NE(nullptr, picture) << c.name;
        // "segment-" keeps its own trailing hyphen before the size hyphen, giving segment--55.png;
        // "Inverse Ramp" has its space written as '_'.
        EXPECT_EQ(c.file, picture->FileName());
        EXPECT_TRUE(fs::exists(ProgramFolder() / c.folder / c.file)) << c.file;
    }
}

TEST(ResourceInventory, TheApplicationIconIs32SquareOnItsColourKey)
{
    CPngFile icon(ProgramFolder() / "skin" / "application_icon-32.png");
    ASSERT_EQ(32, icon.Width());
    ASSERT_EQ(32, icon.Height());
    // The top-left pixel defines the key colour; every border pixel must match it.
    const uint32_t key = icon.Rgb(0, 0);
    int shown = 0;
    for (int y = 0; y < 32; ++y)
    {
        for (int x = 0; x < 32; ++x)
        {
            EXPECT_EQ(255, icon.Alpha(x, y));
            if (x == 0 || y == 0 || x == 31 || y == 31)
            {
                EXPECT_EQ(key, icon.Rgb(x, y)) << x << "," << y;
            }
            // Counts pixels that differ from the key; over 600 of the 1024 means the drawing fills
            // most of the icon.
            shown += icon.Rgb(x, y) != key ? 1 : 0;
        }
    }
    EXPECT_GT(shown, 600);
}

TEST(ResourceInventory, KeyboardKeysAreSeeThroughAndTheBodyIsNot)
{
    for (bool large : {true, false})
    {
        const SkinGeometry::Size size = large ? SkinGeometry::kKeyboard : SkinGeometry::kKeyboardXga;
        CPngFile picture(ProgramFolder() / "skin" /
                         ((large ? "keyboard-" : "keyboard_xga-") + std::to_string(size.width) + ".png"));
        ASSERT_TRUE(picture.IsLoaded());
        // Marks every pixel under some key, so the body check below can skip them.
        std::vector<std::vector<bool>> onKey(picture.Height(), std::vector<bool>(picture.Width(), false));
        for (const KeyboardKeyMap::Key& key : KeyboardKeyMap::kKeys)
        {
            const KeyboardKeyMap::KeyRect r = KeyboardKeyMap::GetKeyRect(key, large);
            // Strict, because the loops run inclusive and read the far edge x + width itself.
            ASSERT_LT(r.x + r.width, picture.Width()) << key.code;
            ASSERT_LT(r.y + r.height, picture.Height()) << key.code;
            // Key bounds are inclusive, so a key covers (width + 1) x (height + 1) pixels.
            int clear = 0;
            for (int y = r.y; y <= r.y + r.height; ++y)
            {
                for (int x = r.x; x <= r.x + r.width; ++x)
                {
                    onKey[y][x] = true;
                    clear += picture.Alpha(x, y) == 0 ? 1 : 0;
                    // Only the legend in the middle of a key is printed.
                    const bool rim =
                        x < r.x + 4 || x > r.x + r.width - 4 || y < r.y + 4 || y > r.y + r.height - 4;
                    if (rim)
                    {
                        EXPECT_EQ(0, picture.Alpha(x, y))
                            << large << " key " << key.code << " at " << x << "," << y;
                    }
                }
            }
            // More than three quarters of the key must be clear; e.g. a 40 x 40 key spans 41 x 41
            // = 1681 pixels and needs over 1260.
            EXPECT_GT(clear, (r.width + 1) * (r.height + 1) * 3 / 4) << key.code;
        }
        int open = 0;
        for (int y = 0; y < picture.Height(); ++y)
        {
            for (int x = 0; x < picture.Width(); ++x)
            {
                // Counts pixels off every key that are not fully opaque.
                open += !onKey[y][x] && picture.Alpha(x, y) < 255 ? 1 : 0;
            }
        }
        // Only the body's rounded corners let the screen through.
        EXPECT_LT(open, 400) << large;
        // The backdrop behind the picture reaches below the lowest key.
        EXPECT_GT(static_cast<int>(picture.Height() * 0.93), (large ? 277 + 62 : 222 + 48)) << large;
    }
}

TEST(ResourceInventory, SoundsAreSixteenBitStereoAt44100)
{
    const std::map<std::string, double> lengths = {{"positive", 60}, {"negative", 150}};
    std::set<std::string> names;
    for (const CSound& sound : Inventory().sounds)
    {
        names.insert(sound.name);
        const std::string bytes = ReadBytes(ProgramFolder() / "audio" / (sound.name + ".wav"));
        ASSERT_GT(bytes.size(), 44u) << sound.name;
        EXPECT_EQ("RIFF", bytes.substr(0, 4));
        EXPECT_EQ("WAVE", bytes.substr(8, 4));
        // Fields of the 44-byte canonical header: format at 20, channels at 22, rate at 24, bits
        // per sample at 34, data size at 40.
        EXPECT_EQ(1u, Read16(bytes, 20)) << "PCM";
        EXPECT_EQ(2u, Read16(bytes, 22)) << "stereo";
        EXPECT_EQ(44100u, Read32(bytes, 24));
        EXPECT_EQ(16u, Read16(bytes, 34));
        // Four bytes a frame, two channels of two bytes; the size check then allows nothing beyond
        // the 44-byte header and the data.
        const uint32_t frames = Read32(bytes, 40) / 4;
        EXPECT_EQ(bytes.size(), 44u + frames * 4) << sound.name;
        if (lengths.count(sound.name))
        {
            // The lengths are milliseconds at 44.1 frames each: 60 gives 2646 frames, 150 gives
            // 6615.
            EXPECT_EQ(static_cast<uint32_t>(lengths.at(sound.name) * 44.1), frames) << sound.name;
        }
        int loudest = 0;
        // Walks every 16-bit sample of both channels; at + 1 < size keeps a trailing odd byte from
        // being read.
        for (size_t at = 44; at + 1 < bytes.size(); at += 2)
        {
            loudest = std::max(loudest, std::abs(static_cast<int16_t>(Read16(bytes, at))));
        }
        EXPECT_GT(loudest, 3000) << sound.name;
        // 32767 is the int16 maximum, and abs of -32768 gives 32768, which fails too, so no sample
        // may reach full scale.
        EXPECT_LT(loudest, 32767) << sound.name << " must not clip";
    }
    EXPECT_EQ((std::set<std::string>{"positive", "negative", "success", "failure", "hw_down", "hw_up",
                                     "real_down", "real_up", "tick", "keystroke", "menu_down", "menu_up"}),
              names);
    EXPECT_EQ(12u, FilesUnder(ProgramFolder() / "audio").size());
}

TEST(ResourceInventory, FontsAndTheirLicencesAreTheDebianFiles)
{
    const std::map<std::string, std::string> sources = {
        {"fonts/arial.ttf", "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"},
        {"fonts/DejaVuSans-Bold.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"},
        {"fonts/lcddot.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf"},
        {"licenses/fonts-liberation2.txt", "/usr/share/doc/fonts-liberation2/copyright"},
        {"licenses/fonts-dejavu-core.txt", "/usr/share/doc/fonts-dejavu-core/copyright"},
    };
    for (const auto& entry : sources)
    {
        const std::string copy = ReadBytes(ProgramFolder() / entry.first);
        // An empty copy fails here, so a copy cannot pass by matching a source that also reads
        // back empty.
        EXPECT_FALSE(copy.empty()) << entry.first;
        EXPECT_EQ(ReadBytes(entry.second), copy) << entry.first;
    }
    // No font or licence file beyond the listed ones.
    EXPECT_EQ(3u, FilesUnder(ProgramFolder() / "fonts").size());
    EXPECT_EQ(2u, FilesUnder(ProgramFolder() / "licenses").size());
}

TEST(ResourceInventory, TheStandardGobosKeepTheirNamesAndLabel)
{
    const fs::path standard = ProgramFolder() / "glyphs" / "gobo" / "Standard";
    // The list is in byte order, so the names with capitals sort before closed.bmp and
    // library.txt.
    EXPECT_EQ((std::vector<std::string>{"Bars.bmp", "Breakup.bmp", "Circles.bmp", "Dots.bmp", "Flame.bmp",
                                        "Leaves.bmp", "OPEN.bmp", "Spiral.bmp", "Star.bmp", "Triangle.bmp",
                                        "Water.bmp", "closed.bmp", "library.txt"}),
              FilesUnder(standard));
    EXPECT_EQ("\"Standard_\"\n\"The gobos of the factory personalities\"\n",
              ReadBytes(standard / "library.txt"));
    const std::string open = ReadBytes(standard / "OPEN.bmp");
    // A 14-byte file header and a 40-byte info header, then 128 x 128 pixels of 4 bytes: 65590
    // bytes, with no palette and no padding.
    ASSERT_EQ(14u + 40u + 128u * 128u * 4u, open.size());
    EXPECT_EQ(32u, Read16(open, 28)) << "32 bits a pixel";
    EXPECT_EQ(128u, Read32(open, 18));
    // The open gobo passes light at its centre, the closed one does not.
    const size_t centre = 54 + (64 * 128 + 64) * 4;
    // centre is 54 + (64 x 128 + 64) x 4 = 33078, the first byte of the pixel at row 64, column
    // 64.
    EXPECT_EQ(255, static_cast<uint8_t>(open[centre]));
    EXPECT_EQ(0, static_cast<uint8_t>(ReadBytes(standard / "closed.bmp")[centre]));
}
