/*
 * Tests COptions, the settings object whose notify codes climb to a parent engine part. Each test
 * builds a SettingsWorld that points the data folder at a temporary folder and installs a logger
 * and a language manager, then makes a COptions under a CRecordingParent that records every code
 * it raises. The first group covers options.xml: the default file byte for byte, each key's read
 * rule, unreadable files kept aside as .bad, failed saves that leave the old file and the modified
 * flag as they were, and round trips of Latin-1 and markup-laden text. Setter tests pin which code
 * a real change raises, and that the flag, code 4, follows it. The second group sends Options
 * macros through a stepped CEngine and inspects the answers and notices that come back.
 */
#include "engine/core/Options.h"

#include "app/Logger.h"
#include "engine/Engine.h"
#include "engine/core/EngineReceiver.h"
#include "engine/library/LanguageManager.h"
#include "platform/Folders.h"
#include "support/TempFolder.h"
#include "support/XmlFileTestSupport.h"
#include "util/ApplicationKind.h"
#include "util/Rgba.h"
#include "util/Utf8.h"
#include "util/Version.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <cmath>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>

namespace fs = boost::filesystem;

namespace
{
// Reads the whole file in binary so byte-for-byte comparisons see line ends unchanged. A missing
// file yields an empty string.
std::string ReadFile(const fs::path& path)
{
    std::ifstream file(path.string(), std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

void WriteFile(const fs::path& path, const std::string& text)
{
    // The temporary stream is closed at the end of the statement, so the bytes are on disk before
    // the next line runs.
    std::ofstream(path.string(), std::ios::binary) << text;
}

// A data folder, a logger, a language manager and the program's identity
// for one test; everything is put back afterwards.
struct SettingsWorld
{
    // Declared first, so the temporary folder is destroyed last, after everything that may still
    // refer to it.
    CTempFolder data;
    fs::path previousData;
    CLogger logger{2, CLoggerSetup()};
    std::unique_ptr<CLanguageManager> languages{new CLanguageManager()};

    SettingsWorld()
    {
        // The previous data folder is kept so the destructor can put it back for the next test.
        previousData = DataDirectory();
        DataDirectory() = data.Path();
        SetProgramIdentity(kApplicationTavrik, CVersion(1, 3, 96));
        SetLogSink(&logger);
        g_languageManager = languages.get();
    }
    ~SettingsWorld()
    {
        // The globals are cleared in the destructor body, before the logger and the language
        // manager they point into are destroyed.
        g_languageManager = nullptr;
        SetLogSink(nullptr);
        DataDirectory() = previousData;
    }
    // The file COptions reads and writes inside the test's data folder.
    fs::path File() const { return data.Path() / "options.xml"; }
    // Matches only entries from source "Options" whose whole text equals the given one.
    bool Logged(const std::string& text) const
    {
        for (const CLogEntry& entry : logger.GetEntries())
        {
            if (entry.source == "Options" && entry.text == text)
            {
                return true;
            }
        }
        return false;
    }
};

// The engine above the settings: records what climbs up.
class CRecordingParent : public CEnginePart
{
public:
    // Has no parent of its own. Notify also checks that every notice is an Options Notify macro
    // carrying an unsigned code.
    CRecordingParent() : CEnginePart(nullptr, TCmdClass::Engine) {}
    void HandleMacro(const CMacro&) override {}
    void Post(const CMacroList& list) override { posted.push_back(list); }
    void Notify(const CMacro& macro) override
    {
        EXPECT_EQ(TCmdClass::Options, macro.GetClassId());
        EXPECT_EQ(TCmdCommand::Notify, macro.GetCommand());
        EXPECT_EQ(vtUnsigned, macro.GetValue().GetType());
        codes.push_back(macro.GetValue().GetUnsigned());
    }
    std::vector<uint32_t> codes;
    std::vector<CMacroList> posted;
};

// Wraps option elements in a kelmar root with an options element. The application and version
// attributes differ from the program identity, and the loader still takes the keys.
std::string Document(const std::string& options)
{
    return "<?xml version=\"1.0\" ?>\n<kelmar application=\"Other\" version=\"9\"><options>" + options +
           "</options></kelmar>\n";
}

// Loads the expected default file and replaces its @DATA@ marker with the data folder, where the
// default show file lives. If the marker were missing, replace would throw std::out_of_range.
std::string DefaultFile(const fs::path& data)
{
    std::string text = ReadFile(fs::path(TAVRIK_TEST_DATA) / "options-default.xml");
    const std::string marker = "@DATA@";
    text.replace(text.find(marker), marker.size(), data.string());
    return text;
}
} // namespace

TEST(Options, DefaultFileIsWrittenByteForByte)
{
    SettingsWorld world;
    CRecordingParent parent;
    {
        COptions options(&parent);
        // A fresh object starts modified, so the first SaveIfModified writes.
        EXPECT_TRUE(options.IsModified());
        options.SaveIfModified();
        EXPECT_FALSE(options.IsModified());
        EXPECT_EQ(DefaultFile(world.data.Path()), ReadFile(world.File()));
        EXPECT_TRUE(world.Logged("Saved (" + world.File().string() + ")"));
        // No .tmp file is left behind after a save.
        EXPECT_FALSE(fs::exists(world.File().string() + ".tmp"));
    }
    // The destructor writes once more whatever the flag says.
    fs::remove(world.File());
    // The file is removed first so that the second block alone must create it again.
    EXPECT_FALSE(fs::exists(world.File()));
    {
        COptions options(&parent);
        options.Save();
    }
    EXPECT_EQ(DefaultFile(world.data.Path()), ReadFile(world.File()));
}

// Both the global and the owning pointer are cleared, so construction runs with no manager at all.
TEST(Options, WithoutALanguageManagerTheLanguageIsLeftOut)
{
    SettingsWorld world;
    g_languageManager = nullptr;
    world.languages.reset();
    CRecordingParent parent;
    COptions options(&parent);
    EXPECT_EQ(std::string::npos, options.GetXmlText().find("<language>"));
}

TEST(Options, ConstructionAnnouncesTheDefaults)
{
    SettingsWorld world;
    CRecordingParent parent;
    COptions options(&parent);
    // Generator attribute and with it the modified flag, the attribute's
    // two values, the language and the general change.
    EXPECT_EQ(std::vector<uint32_t>({136, 4, 135, 135, 120, 0}), parent.codes);
    // The default generator attribute 3 pairs with the float values 1.0 and 0.0.
    EXPECT_EQ(3u, options.GetGeneratorAttribute());
    EXPECT_EQ(CValue(1.0f), options.GetGeneratorFirstValue());
    EXPECT_EQ(CValue(0.0f), options.GetGeneratorSecondValue());
    EXPECT_EQ(world.data.Path() / "show01.xml", options.GetShowFile());
    EXPECT_EQ("English", options.GetLanguage());
    EXPECT_EQ(5u, options.GetScreenSize());
    EXPECT_TRUE(options.GetEnableSounds());
}

// With no file, Load logs the fact and keeps the defaults. The modified flag stays set, so the
// defaults are saved later, and no .bad file is made because there is nothing to keep.
TEST(Options, AMissingFileIsNormal)
{
    SettingsWorld world;
    CRecordingParent parent;
    COptions options(&parent);
    options.Load();
    EXPECT_TRUE(world.Logged("No options file found"));
    EXPECT_TRUE(options.IsModified());
    EXPECT_EQ(8888u, options.GetWebServerPort());
    EXPECT_FALSE(fs::exists(world.File().string() + ".bad"));
}

// The first two cases fail to open and log that, while the last two open but have the wrong root
// or no options element. All four are copied to .bad, the defaults are kept, and the first save
// writes the default file while the .bad copy stays untouched.
TEST(Options, AnUnreadableFileIsKeptAsBadBeforeTheFirstSave)
{
    struct Case
    {
        const char* name;
        std::string content;
        bool logsOpenFailure;
    } cases[] = {
        {"malformed", "<kelmar><options><webserver_port>1</webserver_port>", true},
        {"not xml", "webserver_port=1\n", true},
        {"foreign root",
         "<?xml version=\"1.0\" ?><settings><options><webserver_port>1</webserver_port>"
         "</options></settings>",
         false},
        {"root without options",
         "<?xml version=\"1.0\" ?><kelmar><webserver_port>1</webserver_port></kelmar>", false},
    };
    for (const Case& c : cases)
    {
        SettingsWorld world;
        WriteFile(world.File(), c.content);
        CRecordingParent parent;
        COptions options(&parent);
        options.Load();
        EXPECT_EQ(c.logsOpenFailure, world.Logged("Failed to open file")) << c.name;
        const fs::path kept = world.File().string() + ".bad";
        EXPECT_TRUE(world.Logged("Kept the unreadable file as " + kept.string())) << c.name;
        EXPECT_EQ(c.content, ReadFile(kept)) << c.name;
        EXPECT_EQ(8888u, options.GetWebServerPort()) << c.name;
        // Modified stays set so the defaults replace the unreadable file at the next save.
        EXPECT_TRUE(options.IsModified()) << c.name;
        options.SaveIfModified();
        EXPECT_EQ(DefaultFile(world.data.Path()), ReadFile(world.File())) << c.name;
        EXPECT_EQ(c.content, ReadFile(kept)) << c.name;
    }
}

TEST(Options, EachKeyIsReadByItsRule)
{
    // Screen size names compare without case, and an unknown name keeps size 5. Only "on", in any
    // case, turns sounds on; "1" and "yes" read as off. An empty port keeps 8888 without a log
    // line, while out-of-range, negative or partly numeric text is logged and ignored.
    struct Case
    {
        const char* options;
        std::function<bool(const COptions&)> holds;
        const char* logged = nullptr;
    } cases[] = {
        {"<screen_size>FULL-SCREEN</screen_size>", [](const COptions& o) { return o.GetScreenSize() == 13; }},
        {"<screen_size>full-screen</screen_size>", [](const COptions& o) { return o.GetScreenSize() == 13; }},
        {"<screen_size>Unknown</screen_size>", [](const COptions& o) { return o.GetScreenSize() == 5; }},
        {"<screen_size>4K (3840x2160)</screen_size>",
         [](const COptions& o) { return o.GetScreenSize() == 5; }},
        {"<enable_sounds>oN</enable_sounds>", [](const COptions& o) { return o.GetEnableSounds(); }},
        {"<enable_sounds>1</enable_sounds>", [](const COptions& o) { return !o.GetEnableSounds(); }},
        {"<enable_sounds>yes</enable_sounds>", [](const COptions& o) { return !o.GetEnableSounds(); }},
        {"<webserver_port></webserver_port>", [](const COptions& o) { return o.GetWebServerPort() == 8888; }},
        {"<webserver_port>9000</webserver_port>",
         [](const COptions& o) { return o.GetWebServerPort() == 9000; }},
        {"<webserver_port>4294967296</webserver_port>",
         [](const COptions& o) { return o.GetWebServerPort() == 8888; },
         "Ignored unreadable webserver_port (4294967296)"},
        {"<webserver_port>-1</webserver_port>",
         [](const COptions& o) { return o.GetWebServerPort() == 8888; },
         "Ignored unreadable webserver_port (-1)"},
        {"<artnet_universe>12abc</artnet_universe>",
         [](const COptions& o) { return o.GetArtnetUniverse() == 0; },
         "Ignored unreadable artnet_universe (12abc)"},
        {"<bank_fader>4294967295</bank_fader>",
         [](const COptions& o) { return o.GetBankFader() == 4294967295u; }},
        {"<fanning_scale_pan>1e99</fanning_scale_pan>",
         [](const COptions& o)
         { return o.GetXmlText().find("<fanning_scale_pan>0.25<") != std::string::npos; },
         "Ignored unreadable fanning_scale_pan (1e99)"},
        {"<fanning_scale_pan>0.100000001</fanning_scale_pan>", [](const COptions& o)
         { return o.GetXmlText().find("<fanning_scale_pan>0.100000001<") != std::string::npos; }},
        {"<generator_attribute>Parked</generator_attribute>",
         [](const COptions& o) { return o.GetGeneratorAttribute() == 3; }},
        {"<generator_attribute>colour rgb</generator_attribute>",
         [](const COptions& o)
         {
             // "colour rgb" selects attribute 14, whose values become white and opaque black
             // instead of the float defaults.
             return o.GetGeneratorAttribute() == 14 &&
                    o.GetGeneratorFirstValue() == CValue(CRgba(255, 255, 255, 255)) &&
                    o.GetGeneratorSecondValue() == CValue(CRgba(0, 0, 0, 255));
         }},
        {"<generator_order>zigzag</generator_order>",
         [](const COptions& o) { return o.GetGeneratorOrder() == 2; }},
        {"<generator_order>Sideways</generator_order>",
         [](const COptions& o) { return o.GetGeneratorOrder() == 0; }},
        {"<webserver_port>1000</webserver_port><webserver_port>2000</webserver_port>",
         [](const COptions& o) { return o.GetWebServerPort() == 2000; }},
        {"<fade_in>00-00-03-50</fade_in><language>Deutsch</language><last_check_data>2026-12-14</"
         "last_check_data>",
         [](const COptions& o)
         {
             // Time, language and date keys are read from their own text forms in one document.
             return o.GetFadeIn().GetSeconds() == 3.5 && o.GetLanguage() == "Deutsch" &&
                    o.GetLastCheckData() == CDate(2026, 12, 14);
         }},
        {"<dmx_indication>on</dmx_indication><Webserver_port>1</Webserver_port><show_file>/shows/a.xml</"
         "show_file>",
         [](const COptions& o) { return o.GetWebServerPort() == 8888 && o.GetShowFile() == "/shows/a.xml"; }},
    };
    // Other cases: bank_fader takes the full uint32 maximum, 1e99 overflows a float and leaves
    // 0.25, 0.100000001 is written back with those same digits, unknown generator attribute and
    // order names keep 3 and 0, and with a repeated key the last one wins.
    for (const Case& c : cases)
    {
        SettingsWorld world;
        WriteFile(world.File(), Document(c.options));
        CRecordingParent parent;
        COptions options(&parent);
        options.Load();
        EXPECT_TRUE(c.holds(options)) << c.options;
        // A readable file clears the modified flag even when some of its keys were ignored, and it
        // is not copied to .bad.
        EXPECT_FALSE(options.IsModified()) << c.options;
        if (c.logged)
        {
            EXPECT_TRUE(world.Logged(c.logged)) << c.options;
        }
        EXPECT_FALSE(fs::exists(world.File().string() + ".bad")) << c.options;
    }
}

TEST(Options, KeysWithSettersAnnounceTheirChangeWhileLoading)
{
    SettingsWorld world;
    WriteFile(world.File(),
              Document("<enable_webserver>on</enable_webserver><enable_artnet>off</enable_artnet>"));
    CRecordingParent parent;
    COptions options(&parent);
    // Construction codes are dropped so that only what Load raises is compared.
    parent.codes.clear();
    options.Load();
    // The defaults again (the attribute always announces itself, its values
    // are unchanged), then the web server, the general change and the flag.
    EXPECT_EQ(std::vector<uint32_t>({136, 0, 97, 0, 4}), parent.codes);
    // enable_artnet off equals the default, so it adds no code of its own.
    EXPECT_TRUE(options.GetEnableWebServer());
}

TEST(Options, ALoadedFileRoundTrips)
{
    SettingsWorld world;
    CRecordingParent parent;
    std::string written;
    {
        COptions options(&parent);
        // Edge values are chosen to stress the writer: a float with a long decimal form, an
        // ampersand in a path, a zero release time and angle brackets in a name.
        options.SetFanningScalePan(0.1f);
        options.SetScreenSize(10);
        options.SetGeneratorAttribute(27);
        options.SetGeneratorOrder(4);
        options.SetShowFile(world.data.Path() / "a & b.xml");
        options.SetRelease(CTimeValue());
        CTimeValue wait;
        wait.SetSeconds(62.25);
        options.SetWait(wait);
        options.SetLastCheckUpdate(CDate(2026, 2, 28));
        options.SetMidiInput("Port <1>");
        options.Save();
        written = ReadFile(world.File());
    }
    COptions options(&parent);
    options.Load();
    // The loaded object reproduces the written file exactly, so nothing is lost or reformatted in
    // between.
    EXPECT_EQ(written, options.GetXmlText());
    EXPECT_EQ(10u, options.GetScreenSize());
    EXPECT_EQ("Port <1>", options.GetMidiInput());
}

TEST(Options, TheUpdateServerIsWrittenOnlyWhenNamedAndKeepsHostileText)
{
    SettingsWorld world;
    CRecordingParent parent;
    {
        COptions options(&parent);
        // With no update server set, the element is left out of the text entirely.
        EXPECT_TRUE(options.GetUpdateServerUrl().empty());
        EXPECT_EQ(std::string::npos, options.GetXmlText().find("url_update_server"));
    }
    // The expected value is the unescaped form of what the file holds: the five XML entities
    // become & < > " ' and the non-ASCII bytes pass through. The 3000 extra characters test
    // length.
    const std::string hostile = "https://upd\xC3\xA4tes.example/v?a=1&b=<x>\"'" + std::string(3000, 'z');
    WriteFile(world.File(), Document("<url_update_server>https://upd\xC3\xA4tes.example/v?a=1&amp;b=&lt;x&gt;"
                                     "&quot;&apos;" +
                                     std::string(3000, 'z') + "</url_update_server>"));
    std::string written;
    {
        COptions options(&parent);
        options.Load();
        EXPECT_EQ(hostile, options.GetUpdateServerUrl());
        options.Save();
        written = ReadFile(world.File());
    }
    EXPECT_NE(std::string::npos, written.find("<url_update_server>"));
    // Right after the data server, in the order of the file.
    EXPECT_LT(written.find("<url_sync_server"), written.find("<url_update_server>"));
    // The element is written between url_sync_server and enable_webserver.
    EXPECT_LT(written.find("<url_update_server>"), written.find("<enable_webserver>"));
    COptions options(&parent);
    options.Load();
    EXPECT_EQ(hostile, options.GetUpdateServerUrl());
    // A second load of the saved file yields the same text again.
    EXPECT_EQ(written, options.GetXmlText());
}

TEST(Options, AFailedSaveKeepsTheFileAndTriesAgain)
{
    SettingsWorld world;
    CRecordingParent parent;
    COptions options(&parent);
    options.Save();
    const std::string before = ReadFile(world.File());
    options.SetWebServerPort(9999);
    // Something in the way of the temporary file makes the write fail.
    fs::create_directory(world.File().string() + ".tmp");
    // A directory named options.xml.tmp blocks the write. The save is logged as failed, the flag
    // stays set and the old file is untouched.
    options.SaveIfModified();
    EXPECT_TRUE(world.Logged("Failed to save (" + world.File().string() + ")"));
    EXPECT_TRUE(options.IsModified());
    EXPECT_EQ(before, ReadFile(world.File()));

    fs::remove(world.File().string() + ".tmp");
    // Once the directory is gone, the pending change is saved on the next try.
    options.SaveIfModified();
    EXPECT_FALSE(options.IsModified());
    EXPECT_NE(std::string::npos, ReadFile(world.File()).find("<webserver_port>9999<"));
}

TEST(Options, AFileThatCannotBeMovedAsideIsNeverOverwritten)
{
    SettingsWorld world;
    WriteFile(world.File(), "not xml");
    // A folder named like the kept copy, with something in it, cannot be
    // replaced.
    fs::create_directories(world.File().string() + ".bad/inside");
    // Because the bad file cannot be moved aside, every save is refused. The flag stays set, and
    // even the destructor's final write leaves "not xml" in place.
    CRecordingParent parent;
    {
        COptions options(&parent);
        options.Load();
        options.SaveIfModified();
        EXPECT_TRUE(options.IsModified());
    }
    EXPECT_EQ("not xml", ReadFile(world.File()));
}

TEST(Options, SettersRaiseTheirCodeOnlyOnAChange)
{
    struct Case
    {
        // Code 0 is the general change. Keyboard, sounds and scroll raise only that, while midi
        // input and banks raise no code but still set the flag. Port 0 reuses the web server's 97,
        // and a screen size of 99 still counts as a change. Language "english" differs from
        // "English", so case matters. Attributes 14 and 5 change both generator values, 0, 4 and
        // 12 leave them, so only 136 is raised.
        const char* name;
        std::function<void(COptions&)> change;
        std::vector<uint32_t> codes;
    } cases[] = {
        {"keyboard", [](COptions& o) { o.SetEnableKeyboard(false); }, {0}},
        {"updates", [](COptions& o) { o.SetCheckUpdates(false); }, {81}},
        {"data", [](COptions& o) { o.SetCheckData(false); }, {138}},
        {"sounds", [](COptions& o) { o.SetEnableSounds(false); }, {0}},
        {"artnet", [](COptions& o) { o.SetEnableArtnet(true); }, {50}},
        {"webserver", [](COptions& o) { o.SetEnableWebServer(true); }, {97}},
        {"htp", [](COptions& o) { o.SetColourMixHtp(false); }, {147}},
        {"clock", [](COptions& o) { o.SetClock24Hours(false); }, {159}},
        {"show", [](COptions& o) { o.SetShowFile("/x.xml"); }, {10}},
        {"midi", [](COptions& o) { o.SetMidiInput("In"); }, {}},
        {"language", [](COptions& o) { o.SetLanguage("english"); }, {120}},
        {"port", [](COptions& o) { o.SetWebServerPort(0); }, {97}},
        {"tabs",
         [](COptions& o) { o.SetTabColour(1), o.SetTabOptions(1), o.SetTabPlay(1); },
         {123, 124, 125}},
        {"scroll", [](COptions& o) { o.SetScrollMonitor(7); }, {0}},
        {"screen", [](COptions& o) { o.SetScreenSize(99); }, {73}},
        {"universe", [](COptions& o) { o.SetArtnetUniverse(3); }, {118}},
        {"banks", [](COptions& o) { o.SetBankButton(1), o.SetBankFader(2); }, {}},
        {"fanning", [](COptions& o) { o.SetFanningScalePan(1.0f), o.SetFanningScaleTilt(0.5f); }, {126, 127}},
        {"dates",
         [](COptions& o) { o.SetLastCheckUpdate(CDate(2026, 1, 1)), o.SetLastCheckData(CDate(2026, 1, 1)); },
         {139, 140}},
        {"order", [](COptions& o) { o.SetGeneratorOrder(1); }, {137}},
        {"value", [](COptions& o) { o.SetGeneratorFirstValue(CValue(0.5f)); }, {135}},
        {"attribute 14", [](COptions& o) { o.SetGeneratorAttribute(14); }, {136, 135, 135}},
        {"attribute 0", [](COptions& o) { o.SetGeneratorAttribute(0); }, {136}},
        {"attribute 4", [](COptions& o) { o.SetGeneratorAttribute(4); }, {136}},
        {"attribute 5", [](COptions& o) { o.SetGeneratorAttribute(5); }, {136, 135, 135}},
        {"attribute 12", [](COptions& o) { o.SetGeneratorAttribute(12); }, {136}},
    };
    for (const Case& c : cases)
    {
        SettingsWorld world;
        CRecordingParent parent;
        COptions options(&parent);
        // The flag and the recorded codes are reset so that only this change is seen.
        options.SetModified(false);
        parent.codes.clear();
        c.change(options);
        std::vector<uint32_t> expected = c.codes;
        // The flag is raised after the first change code, and once only.
        expected.insert(expected.begin() + (expected.empty() ? 0 : 1), 4u);
        // For example, {123, 124, 125} becomes {123, 4, 124, 125}, and an empty list becomes {4}.
        EXPECT_EQ(expected, parent.codes) << c.name;
        EXPECT_TRUE(options.IsModified()) << c.name;

        // The same values again change nothing.
        options.SetModified(false);
        parent.codes.clear();
        c.change(options);
        // Repeating the same change raises nothing and leaves the flag clear.
        EXPECT_TRUE(parent.codes.empty()) << c.name;
        EXPECT_FALSE(options.IsModified()) << c.name;
    }
}

TEST(Options, TimeSettersStoreZeroForANegativeTimeAndFlagFirst)
{
    SettingsWorld world;
    CRecordingParent parent;
    COptions options(&parent);
    options.SetModified(false);
    parent.codes.clear();
    CTimeValue negative;
    negative.Parse("-00-00-02-00");
    ASSERT_FALSE(negative.IsPositive());
    // A negative time is stored as zero. Release already defaults to zero, so this is no change
    // and raises nothing.
    options.SetRelease(negative);
    EXPECT_TRUE(parent.codes.empty());
    options.SetFadeIn(negative);
    // Fade-in was not zero before. Here the flag comes before the fade-in code, the reverse of the
    // other setters.
    EXPECT_EQ(std::vector<uint32_t>({4, 26}), parent.codes);
    EXPECT_EQ(0.0, options.GetFadeIn().GetSeconds());
    // Zero counts as positive, so the stored value is not negative.
    EXPECT_TRUE(options.GetFadeIn().IsPositive());
}

TEST(Options, GeneratorValuesFollowTheAttribute)
{
    SettingsWorld world;
    CRecordingParent parent;
    COptions options(&parent);
    options.SetGeneratorAttribute(14);
    // Attribute 4 keeps the colour values that 14 set rather than resetting them.
    options.SetGeneratorAttribute(4);
    EXPECT_EQ(CValue(CRgba(255, 255, 255, 255)), options.GetGeneratorFirstValue());
    options.SetGeneratorAttribute(29);
    // Attribute 29 switches to the unsigned values 1 and 0.
    EXPECT_EQ(CValue(1u), options.GetGeneratorFirstValue());
    EXPECT_EQ(CValue(0u), options.GetGeneratorSecondValue());
    options.SetGeneratorAttribute(17);
    EXPECT_EQ(CValue(CRgba(255, 0, 0, 255)), options.GetGeneratorFirstValue());
    EXPECT_EQ(CValue(CRgba(255, 255, 255, 255)), options.GetGeneratorSecondValue());
    options.SetGeneratorAttribute(60);
    // Attribute 60 leaves the values that 17 set.
    EXPECT_EQ(CValue(CRgba(255, 0, 0, 255)), options.GetGeneratorFirstValue());
}

TEST(Options, LanguageChangesStayOnTheEngineSide)
{
    SettingsWorld world;
    world.languages->SetLanguage("English");
    const std::string before = world.languages->GetLanguageName();
    CRecordingParent parent;
    COptions options(&parent);
    options.SetLanguage("Deutsch");
    // SetLanguage changes only the stored option; the language manager keeps its language.
    EXPECT_EQ(before, world.languages->GetLanguageName());
    EXPECT_EQ("Deutsch", options.GetLanguage());
}

// ---------------------------------------------------------------------------
// Messages through a stepped engine

namespace
{
class CCollectingReceiver : public CEngineReceiver
{
public:
    void Dispatch(const CMacroList& list) override { received.push_back(list); }
    std::vector<CMacroList> received;
};

struct SteppedEngine
{
    // Declared before the engine, so the data folder, logger and globals exist while the engine
    // builds its options.
    SettingsWorld world;
    CEngine engine{CEngine::Stepped()};
    CCollectingReceiver receiver;

    SteppedEngine()
    {
        engine.SetProxy(&receiver);
        // Flushes whatever the engine sent while starting, so each test sees only its own traffic.
        engine.DeliverOutgoing(0.0f);
        receiver.received.clear();
    }
    // The proxy is cleared before the receiver, declared last and destroyed first, goes away.
    ~SteppedEngine() { engine.SetProxy(nullptr); }

    // Sends one macro of class Options and returns every macro that comes
    // back, answers and notices alike.
    std::vector<CMacro> Send(int command, const CValue& value = CValue())
    {
        CMacro macro(TCmdClass::Options, static_cast<TCmdCommand>(command));
        macro.SetValue(value);
        CMacroList list;
        list.Add(macro);
        engine.Submit(list);
        engine.ProcessIncoming();
        // Clearing here keeps earlier deliveries out of this command's result.
        receiver.received.clear();
        engine.DeliverOutgoing(0.0f);
        std::vector<CMacro> macros;
        for (const CMacroList& batch : receiver.received)
        {
            for (unsigned int i = 0; i < batch.GetCount(); ++i)
            {
                macros.push_back(batch.GetMacro(i));
            }
        }
        return macros;
    }
    CValue Get(int command)
    {
        // A get command must produce exactly one answer carrying the same command. Otherwise the
        // test fails and an empty CValue is returned.
        const std::vector<CMacro> answers = Send(command);
        EXPECT_EQ(1u, answers.size()) << command;
        if (answers.empty())
        {
            return CValue();
        }
        EXPECT_EQ(command, static_cast<int>(answers[0].GetCommand()));
        return answers[0].GetValue();
    }
    std::vector<uint32_t> Codes(const std::vector<CMacro>& macros)
    {
        std::vector<uint32_t> codes;
        for (const CMacro& macro : macros)
        {
            // Every macro passed here must be a notice; its unsigned value is the code.
            EXPECT_EQ(TCmdCommand::Notify, macro.GetCommand());
            codes.push_back(macro.GetValue().GetUnsigned());
        }
        return codes;
    }
};
} // namespace

TEST(OptionsMessages, GetCommandsAnswerTheDefaults)
{
    SteppedEngine stepped;
    struct Case
    {
        int command;
        CValue answer;
    } cases[] = {
        {212, CValue(8888u)},
        {276, CValue(5u)},
        {281, CValue(3u)},
        {283, CValue(1.0f)},
        {285, CValue(0.0f)},
        {28, CValue(CTimeValue())},
        {191, CValue(true)},
        {192, CValue(true)},
        {193, CValue(true)},
        {194, CValue(std::string("English"))},
        {201, CValue(true)},
        {203, CValue(CDate())},
        {205, CValue(false)},
        {207, CValue(0u)},
        {210, CValue(false)},
        {214, CValue(0u)},
        {216, CValue(0u)},
        {252, CValue(0u)},
        {270, CValue(true)},
        {272, CValue(true)},
        {287, CValue(0u)},
        {291, CValue(0u)},
        {293, CValue((stepped.world.data.Path() / "show01.xml").string())},
        {294, CValue(0.25f)},
        {295, CValue(0.0f)},
        {296, CValue(CDate())},
        {231, CValue(std::string())},
    };
    for (const Case& c : cases)
    {
        const CValue answer = stepped.Get(c.command);
        // The type is compared on its own so that the kind of value in the answer is pinned, not
        // only its content.
        EXPECT_EQ(c.answer.GetType(), answer.GetType()) << c.command;
        EXPECT_EQ(c.answer, answer) << c.command;
    }
    CTimeValue second;
    second.SetSeconds(1.0);
    // Commands 72 and 74 are the two time defaults of one second; the other times default to zero.
    EXPECT_EQ(CValue(second), stepped.Get(72));
    EXPECT_EQ(CValue(second), stepped.Get(74));
}

// Each set command must raise exactly the listed codes, and its get command must answer the value
// sent. 213 with 8888 equals the default and raises nothing.
TEST(OptionsMessages, SetCommandsGoThroughTheSetters)
{
    SteppedEngine stepped;
    struct Case
    {
        int set;
        CValue value;
        int get;
        std::vector<uint32_t> codes;
    } cases[] = {
        {206, CValue(true), 205, {50}},
        {213, CValue(8888u), 212, {}},
        {213, CValue(9000u), 212, {97}},
        {292, CValue(7u), 291, {118}},
        {277, CValue(13u), 276, {73}},
        {198, CValue(std::string("Deutsch")), 194, {120}},
        {195, CValue(false), 191, {0}},
        {271, CValue(false), 270, {147}},
        {298, CValue(0.5f), 294, {126}},
        {300, CValue(CDate(2026, 12, 14)), 296, {139}},
        {204, CValue(CDate(2026, 12, 13)), 203, {140}},
        {282, CValue(14u), 283, {136, 135, 135}},
        {297, CValue(std::string("/shows/gig.XML")), 293, {10}},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.codes, stepped.Codes(stepped.Send(c.set, c.value))) << c.set;
        if (c.set == 282)
        {
            // After 282 sets attribute 14, command 283 reads the first generator value, which
            // becomes white.
            EXPECT_EQ(CValue(CRgba(255, 255, 255, 255)), stepped.Get(c.get));
        }
        else if (c.set == 297)
        {
            // An upper-case .XML extension is accepted, so the extension check ignores case.
            EXPECT_EQ(CValue(std::string("/shows/gig.XML")), stepped.Get(c.get));
        }
        else
        {
            EXPECT_EQ(c.value, stepped.Get(c.get)) << c.set;
        }
    }
    CTimeValue negative;
    negative.Parse("-00-00-05-00");
    // A negative time sent by message is stored as zero. That matches the zero already held, so
    // nothing is sent.
    EXPECT_TRUE(stepped.Send(29, CValue(negative)).empty());
    EXPECT_EQ(CValue(CTimeValue()), stepped.Get(28));
}

TEST(OptionsMessages, ADefaultTimeOfAnotherKindKeepsTheTime)
{
    SteppedEngine stepped;
    CTimeValue two;
    two.Parse("00-00-02-00");
    ASSERT_TRUE(two.IsPositive() && two != CTimeValue());
    const struct
    {
        TCmdCommand set;
        TCmdCommand get;
    } commands[] = {{TCmdCommand::ccSetReleaseTime, TCmdCommand::ccGetReleaseTime},
                    {TCmdCommand::SetWait, TCmdCommand::GetWait},
                    {TCmdCommand::SetDelay, TCmdCommand::GetDelay},
                    {TCmdCommand::SetFadeIn, TCmdCommand::GetFadeIn},
                    {TCmdCommand::SetFadeOut, TCmdCommand::GetFadeOut}};
    // NaN, infinity, a float, an unsigned and a string that looks like a time are all values that
    // are not a time.
    const CValue others[] = {CValue(std::nanf("")), CValue(std::numeric_limits<float>::infinity()),
                             CValue(1.5f), CValue(7u), CValue(std::string("00-00-09-00"))};
    for (const auto& command : commands)
    {
        const int set = static_cast<int>(command.set);
        const int get = static_cast<int>(command.get);
        stepped.Send(set, CValue(two));
        ASSERT_EQ(CValue(two), stepped.Get(get)) << set;
        for (const CValue& other : others)
        {
            // A time setter given any other kind of value sends nothing and keeps the time it
            // held.
            EXPECT_TRUE(stepped.Send(set, other).empty()) << set << " " << other.GetDisplayText();
            EXPECT_EQ(CValue(two), stepped.Get(get)) << set << " " << other.GetDisplayText();
        }
    }
}

TEST(OptionsMessages, OnlyAnXmlPathIsTakenAsTheShowFile)
{
    SteppedEngine stepped;
    const CValue before = stepped.Get(293);
    for (const char* path : {"/etc/passwd", "/shows/gig.xml.sh", "", ".xml", "/shows/gig"})
    {
        // Paths without a final .xml are refused and logged by name. That includes an empty path,
        // a bare ".xml" and one that only contains .xml.
        EXPECT_TRUE(stepped.Send(297, CValue(std::string(path))).empty()) << path;
        EXPECT_TRUE(stepped.world.Logged("Refused show file (" + std::string(path) + ")")) << path;
    }
    EXPECT_EQ(before, stepped.Get(293));
    // The path already held changes nothing.
    EXPECT_TRUE(stepped.Send(297, before).empty());
}

TEST(OptionsMessages, UnknownCommandsProduceNothing)
{
    SteppedEngine stepped;
    for (int command : {1, 10, 199, 250, 289, 301, 374})
    {
        // Commands outside the handled set, including some next to handled ones, get no answer and
        // no notice.
        EXPECT_TRUE(stepped.Send(command, CValue(1u)).empty()) << command;
    }
}

TEST(OptionsMessages, TheDigestNeverChanges)
{
    SteppedEngine stepped;
    COptions* options = stepped.engine.GetOptions();
    const CDigest before = options->GetDigest();
    stepped.Send(206, CValue(true));
    stepped.Send(213, CValue(1u));
    EXPECT_EQ(before, options->GetDigest());
    // The options digest equals that of an empty builder and does not move when settings change.
    EXPECT_EQ(CDigestBuilder().GetDigest(), before);
}

TEST(OptionsMessages, TheEngineSavesWithinTenSecondsOfEngineTime)
{
    SteppedEngine stepped;
    EXPECT_TRUE(stepped.world.Logged("No options file found"));
    // The cap of 1000 ends the loop if no save ever comes.
    int ticks = 0;
    while (!fs::exists(stepped.world.File()) && ticks < 1000)
    {
        stepped.engine.Tick();
        ++ticks;
    }
    // 40 ticks a second: the save comes once the sum passes 10 s.
    EXPECT_GE(ticks, 400);
    // The two extra ticks allow for rounding in the summed tick times.
    EXPECT_LE(ticks, 402);
    EXPECT_TRUE(stepped.world.Logged("Saved (" + stepped.world.File().string() + ")"));
}

TEST(Options, AnOlderFileWithLatin1TextReadsAsUtf8AndSavesTheSameTextEachTime)
{
    SettingsWorld world;
    // Keeps white space while the test runs, so the golden file's text is read as written.
    CScopedWhiteSpaceKept whiteSpace;
    WriteFile(world.File(), ReadGolden("options/latin1-options.xml"));
    CRecordingParent parent;
    std::string first;
    {
        COptions options(&parent);
        options.Load();
        // An older Latin-1 file still loads as unmodified, with its text turned into UTF-8.
        EXPECT_FALSE(options.IsModified());
        EXPECT_EQ("Caf\xC3\xA9 & Bar", options.GetMidiInput());
        EXPECT_EQ("Sortie \xC2\xAB"
                  "1\xC2\xBB",
                  options.GetMidiOutput());
        EXPECT_EQ("B\xC3\xBChne", options.GetMidiMap());
        EXPECT_EQ("Fran\xC3\xA7"
                  "ais",
                  options.GetLanguage());
        EXPECT_EQ(fs::path("/home/op/Caf\xC3\xA9/show01.xml"), options.GetShowFile());
        EXPECT_EQ(8080u, options.GetWebServerPort());
        options.Save();
        first = ReadFile(world.File());
    }
    EXPECT_TRUE(IsValidUtf8(first));
    // A save always writes a UTF-8 declaration, whatever encoding the file had before.
    EXPECT_EQ(0u, first.find("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>\n"));
    EXPECT_NE(std::string::npos, first.find("<midi_input>Caf\xC3\xA9 &amp; Bar</midi_input>"));
    // Every further load and save keeps the text as it is: no second amp;.
    for (int round = 0; round < 3; ++round)
    {
        // Each further load and save must give the same bytes as the first save, so an ampersand
        // is never escaped twice.
        COptions options(&parent);
        options.Load();
        EXPECT_EQ("Caf\xC3\xA9 & Bar", options.GetMidiInput()) << round;
        options.Save();
        EXPECT_EQ(first, ReadFile(world.File())) << round;
    }
}

TEST(Options, HostileTextRoundTripsThroughTheFile)
{
    SettingsWorld world;
    CScopedWhiteSpaceKept whiteSpace;
    CRecordingParent parent;
    const std::string hostile = HostileText();
    {
        COptions options(&parent);
        // The setters take markup-laden text, and the language also gets a raw Latin-1 byte; the
        // show file name is over 300 characters long.
        options.SetMidiInput(hostile);
        options.SetMidiOutput("Out " + hostile);
        options.SetMidiMap(hostile + " map");
        options.SetLanguage("\xE9" + hostile);
        options.SetShowFile(world.data.Path() / ("Caf\xE9 & <b> \"q\" 'a'" + std::string(300, 'y') + ".xml"));
        options.Save();
        // A save that succeeds clears the flag.
        EXPECT_FALSE(options.IsModified());
    }
    EXPECT_TRUE(IsValidUtf8(ReadFile(world.File())));
    COptions options(&parent);
    options.Load();
    // Latin-1 bytes come back as UTF-8, everything else as it was.
    EXPECT_EQ(ToValidUtf8(hostile), options.GetMidiInput());
    // Each value comes back as ToValidUtf8 of what was set: Latin-1 bytes become UTF-8 and
    // everything else is unchanged.
    EXPECT_EQ(ToValidUtf8("Out " + hostile), options.GetMidiOutput());
    EXPECT_EQ(ToValidUtf8(hostile + " map"), options.GetMidiMap());
    EXPECT_EQ(ToValidUtf8("\xE9" + hostile), options.GetLanguage());
    EXPECT_EQ(
        ToValidUtf8(
            (world.data.Path() / ("Caf\xE9 & <b> \"q\" 'a'" + std::string(300, 'y') + ".xml")).string()),
        options.GetShowFile().string());
    // What was read is written again byte for byte.
    const std::string saved = ReadFile(world.File());
    // Saving what was just loaded must not change a single byte.
    options.Save();
    EXPECT_EQ(saved, ReadFile(world.File()));
}

TEST(Options, ASaveThatWouldNotReadBackKeepsTheFileAndTheModifiedFlag)
{
    SettingsWorld world;
    CRecordingParent parent;
    COptions options(&parent);
    options.Save();
    const std::string before = ReadFile(world.File());
    options.SetMidiInput(std::string(4000, 'x'));
    {
        // The new file would be larger than the reader takes.
        CScopedXmlLimit limit(before.size() + 1000);
        // The limit allows 1000 bytes beyond the old file, while the 4000-character input grows
        // the new file past it.
        options.SaveIfModified();
    }
    EXPECT_TRUE(world.Logged("Failed to save (" + world.File().string() + ")"));
    bool reasonLogged = false;
    for (const CLogEntry& entry : world.logger.GetEntries())
    {
        // The reason is found by substring, in any entry from any source.
        reasonLogged = reasonLogged || entry.text.find("does not read back") != std::string::npos;
    }
    EXPECT_TRUE(reasonLogged);
    EXPECT_TRUE(options.IsModified());
    EXPECT_EQ(before, ReadFile(world.File()));
    // The rejected text leaves no .tmp file and the old file unchanged.
    EXPECT_FALSE(fs::exists(world.File().string() + ".tmp"));

    // With the limit gone, the same pending change saves.
    options.SaveIfModified();
    EXPECT_FALSE(options.IsModified());
    EXPECT_NE(std::string::npos, ReadFile(world.File()).find(std::string(4000, 'x')));
}

TEST(Options, AFileCutShortInsideACharacterIsRefusedAndKeptAside)
{
    SettingsWorld world;
    const std::string golden = ReadGolden("options/truncated-options.xml");
    WriteFile(world.File(), golden);
    CRecordingParent parent;
    COptions options(&parent);
    options.Load();
    // A file cut inside a multi-byte character fails to open, so the defaults stay, such as sounds
    // on and an empty midi input.
    EXPECT_TRUE(world.Logged("Failed to open file"));
    EXPECT_TRUE(options.GetEnableSounds());
    EXPECT_EQ("", options.GetMidiInput());
    EXPECT_TRUE(options.IsModified());
    // The cut file is kept unchanged as .bad.
    EXPECT_EQ(golden, ReadFile(world.File().string() + ".bad"));
}
