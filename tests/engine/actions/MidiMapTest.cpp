/*
 * Tests how the MIDI manager finds, copies, loads and applies maps, using a fresh temporary home
 * folder. Each test writes map XML into the data folder's "Factory" and "User" subfolders or into
 * the shipped folder, then calls Start. Start builds a manager on a fake MIDI backend with a
 * recording action-list set, and binds it to the engine's options. The tests then drive
 * RefreshFactoryMaps, LoadMaps, SelectMap, Refresh or HandleMessage, and check file listings, map
 * names, applied lists, log lines and macros sent outward. Outgoing drains the engine's outbox
 * each time, so every check sees only what happened since the last drain.
 */
#include "engine/actions/MidiMap.h"

#include "engine/Engine.h"
#include "engine/actions/Action.h"
#include "engine/actions/ActionList.h"
#include "engine/actions/MidiManager.h"
#include "engine/core/NotifyCode.h"
#include "engine/core/Options.h"
#include "support/EngineFakes.h"
#include "support/LibraryTestSupport.h"
#include "support/MidiTestSupport.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <tinyxml.h>

#include <boost/filesystem.hpp>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace fs = boost::filesystem;

namespace
{
// Pairs of midimap label and the raw XML placed inside that element.
typedef std::vector<std::pair<std::string, std::string>> MapElements;

// One list of the source, labelled, with one action per given trigger text
// (a MIDI message for source MIDI, a feature for System).
std::string List(const std::string& label, const std::string& source = "MIDI",
                 const std::vector<std::string>& triggers = {})
{
    // Label, source and trigger texts are pasted in unescaped, so callers must not pass quotes,
    // '<' or '&'. For example, List("pads", "MIDI", {"X"}) gives one action labelled X with a
    // "Midi" trigger whose text is X, and an empty task list.
    std::string text = "<actionlist enabled=\"true\" label=\"" + label + "\" source=\"" + source + "\">";
    for (const std::string& trigger : triggers)
    {
        text += "<action label=\"" + trigger + "\"><trigger type=\"" +
                std::string(source == "MIDI" ? "Midi" : "Unsigned") + "\" specifier=\"Change\">" + trigger +
                "</trigger><tasks /></action>";
    }
    // With no triggers the list has no actions, which Lists reports as ":0".
    return text + "</actionlist>";
}

// A map file of map elements: label and the lists inside.
std::string MapFile(const MapElements& maps)
{
    // The version attribute matches the program version pinned by the fixture.
    std::string text = "<?xml version=\"1.0\" ?>\n<show application=\"Tavrik\" version=\"1.3.96\" "
                       "revision=\"1\"><midimaps>";
    for (const auto& map : maps)
    {
        // An empty second member gives an empty midimap element, that is, a map with no lists.
        text += "<midimap label=\"" + map.first + "\">" + map.second + "</midimap>";
    }
    return text + "</midimaps></show>\n";
}

// The "Midimaps" folder of a data folder and the shipped "midimaps" of an
// application folder, both in a fresh temporary folder.
class MidiMapTest : public ::testing::Test
{
protected:
    // Routes the engine's outgoing batches into outbox, where Outgoing reads them.
    MidiMapTest() { engine.SetProxy(&outbox); }
    ~MidiMapTest() override
    {
        // The lists were built on the manager, so they are released first. Both go before the
        // proxy is cleared, so anything sent during teardown still lands in outbox.
        lists.reset();
        manager.reset();
        engine.SetProxy(nullptr);
    }

    void Write(const fs::path& file, const std::string& bytes)
    {
        // Creates every missing parent folder, so a test can write straight into "Factory" or
        // "User".
        fs::create_directories(file.parent_path());
        // Binary mode writes the bytes exactly, including non-UTF-8 bytes and no newline
        // translation.
        std::ofstream(file.string(), std::ios::binary) << bytes;
    }
    void WriteFactory(const std::string& name, const std::string& bytes)
    {
        Write(folder / "Factory" / name, bytes);
    }
    void WriteUser(const std::string& name, const std::string& bytes)
    {
        Write(folder / "User" / name, bytes);
    }

    // Returns an empty list for a missing path or a path that is not a folder.
    std::vector<std::string> FilesIn(const fs::path& path)
    {
        std::vector<std::string> names;
        if (fs::is_directory(path))
        {
            for (fs::directory_iterator it(path), end; it != end; ++it)
            {
                names.push_back(it->path().filename().string());
            }
        }
        // Directory iteration order is not defined, so names are sorted to make comparisons
        // stable.
        std::sort(names.begin(), names.end());
        return names;
    }

    void Start(const std::string& map)
    {
        // The selected map name goes into options before the manager exists, so the binding sees
        // it.
        options().SetMidiMap(map);
        manager.reset(new CMidiManager(&engine, std::unique_ptr<CMidiBackend>(new CFakeMidiBackend(system)),
                                       folder, shipped));
        lists.reset(new CRecordingActionLists(manager.get()));
        manager->Bind(&options(), lists.get(), nullptr);
        // Drains whatever construction and binding sent, so later checks start from an empty
        // outbox.
        Outgoing();
    }

    COptions& options() { return *engine.GetOptions(); }

    std::vector<CMacro> Outgoing()
    {
        // Flushes pending outgoing macros into outbox.batches before they are read.
        engine.DeliverOutgoing(0.0f);
        std::vector<CMacro> macros;
        for (const CMacroList& list : outbox.batches)
        {
            for (unsigned int i = 0; i < list.GetCount(); ++i)
            {
                const CMacro macro = list.GetMacro(i);
                // Keeps only classes from MidiManager to MidiMap, which relies on those enum
                // values enclosing the MIDI classes.
                if (macro.GetClassId() >= TCmdClass::MidiManager && macro.GetClassId() <= TCmdClass::MidiMap)
                {
                    macros.push_back(macro);
                }
            }
        }
        // Clearing makes every call consume what it returned, so each result covers only the span
        // since the previous call.
        outbox.batches.clear();
        return macros;
    }

    // "<class>:<index>:<code>" of every notification.
    std::vector<std::string> Notified()
    {
        std::vector<std::string> texts;
        // This goes through Outgoing, so non-notification macros are drained and dropped too.
        for (const CMacro& macro : Outgoing())
        {
            if (macro.GetCommand() == TCmdCommand::Notify)
            {
                texts.push_back(std::to_string(static_cast<int>(macro.GetClassId())) + ":" +
                                std::to_string(macro.GetIndex0()) + ":" +
                                std::to_string(macro.GetValue().GetUnsigned()));
            }
        }
        return texts;
    }

    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        // Reads maps by position, so the result shows the manager's sort order.
        for (uint32_t i = 0; i < manager->GetCountMap(); ++i)
        {
            names.push_back(manager->GetMap(static_cast<int>(i))->GetName());
        }
        return names;
    }

    // "<label>:<source>:<actions>" of every action list.
    std::vector<std::string> Lists() const
    {
        std::vector<std::string> texts;
        for (uint32_t i = 0; i < lists->GetCountList(); ++i)
        {
            const CActionList* list = lists->GetList(static_cast<int>(i));
            texts.push_back(list->GetLabel() + ":" + GetActionSourceName(list->GetSource()) + ":" +
                            std::to_string(list->GetCountAction()));
        }
        return texts;
    }

    // Pins the program version that the factory-folder refresh compares against the stored version
    // file.
    CScopedProgramVersion version{CVersion(1, 3, 96)};
    CEngine engine{CEngine::Stepped()};
    CBatchCollector outbox;
    CTempFolder home;
    // Data folder under the temporary home; the shipped folder below is kept separate so copying
    // between them can be checked.
    const fs::path folder = home.Path() / "Documents" / "Tavrik" / "Midimaps";
    const fs::path shipped = home.Path() / "program" / "midimaps";
    CFakeMidiSystem system;
    CMidiLog log;
    // Declared before lists, but the destructor releases lists first in any case.
    std::unique_ptr<CMidiManager> manager;
    std::unique_ptr<CRecordingActionLists> lists;
};
} // namespace

TEST_F(MidiMapTest, AnOlderVersionFileFillsTheFactoryFolderAgain)
{
    // The shipped folder holds two maps and a non-XML file that must not be copied.
    Write(shipped / "generic.xml", MapFile({{"Generic", ""}}));
    Write(shipped / "novation.xml", MapFile({{"Novation", ""}}));
    Write(shipped / "readme.txt", "not a map");
    // Factory holds a hand-placed map and a stale copy, and the stored version (1.3.90) is older
    // than the pinned 1.3.96.
    WriteFactory("mine.xml", MapFile({{"Put here by hand", ""}}));
    WriteFactory("generic.xml", "stale");
    WriteUser("own.xml", MapFile({{"Own", ""}}));
    Write(folder / "version.txt", "1.3.90");
    Start("");

    manager->RefreshFactoryMaps();
    // After refreshing, Factory holds exactly the shipped .xml files: mine.xml is gone, readme.txt
    // was skipped and generic.xml was replaced.
    EXPECT_EQ((std::vector<std::string>{"generic.xml", "novation.xml"}), FilesIn(folder / "Factory"));
    EXPECT_EQ(MapFile({{"Generic", ""}}), home.Read("Documents/Tavrik/Midimaps/Factory/generic.xml"));
    // User maps are never touched by the refresh.
    EXPECT_EQ((std::vector<std::string>{"own.xml"}), FilesIn(folder / "User"));
    // The version given here plays no part; Read brings in the version the refresh stored.
    CVersionFile versionFile(folder, CVersion());
    ASSERT_TRUE(versionFile.Read());
    EXPECT_EQ("1.3.96", versionFile.GetStoredVersion().GetText());

    // Once current, the folder is left alone.
    Write(shipped / "apc40.xml", MapFile({{"APC40", ""}}));
    // Now that the stored version equals the program version, a newly shipped map is not copied
    // and a hand-placed one stays.
    WriteFactory("again.xml", MapFile({{"Again", ""}}));
    manager->RefreshFactoryMaps();
    EXPECT_EQ((std::vector<std::string>{"again.xml", "generic.xml", "novation.xml"}),
              FilesIn(folder / "Factory"));
}

TEST_F(MidiMapTest, AFirstStartCreatesTheFoldersAndLoadsTheShippedMaps)
{
    Write(shipped / "generic.xml", MapFile({{"Generic", List("faders")}}));
    // There is no version file and neither subfolder exists, so this is a first start.
    Start("Generic");
    manager->RefreshFactoryMaps();
    EXPECT_TRUE(fs::is_directory(folder / "User"));
    EXPECT_EQ((std::vector<std::string>{"generic.xml"}), FilesIn(folder / "Factory"));
    // The selected name "Generic" matches, so loading applies its one list, which has no actions.
    manager->LoadMaps();
    EXPECT_EQ((std::vector<std::string>{"Generic"}), Names());
    EXPECT_EQ((std::vector<std::string>{"faders:MIDI:0"}), Lists());
}

TEST_F(MidiMapTest, AFolderThatCannotBeMadeIsLoggedAndTriedAgainNextTime)
{
    Write(shipped / "generic.xml", MapFile({{"Generic", ""}}));
    // A file where the folder should be.
    Write(folder, "in the way");
    Start("");
    manager->RefreshFactoryMaps();
    // The failure is logged once with the full folder path.
    EXPECT_EQ(1, log.Count("MidiManager: Failed to create directory: " + folder.string()));
    fs::remove(folder);
    // Once the obstacle is removed, the next refresh copies the maps, so a failed attempt did not
    // mark the folder as done.
    manager->RefreshFactoryMaps();
    EXPECT_EQ((std::vector<std::string>{"generic.xml"}), FilesIn(folder / "Factory"));
}

TEST_F(MidiMapTest, FactoryAndUserMapsAreListedByNameWithTheUserPrefix)
{
    WriteFactory("studio.xml", MapFile({{"Studio", List("factory studio")}}));
    WriteFactory("two.xml", MapFile({{"beta", ""}, {"Alpha", ""}}));
    // The user file reuses the factory file name and holds a map whose name differs only in case
    // from a factory one.
    WriteUser("studio.xml", MapFile({{"Studio", List("user studio")}, {"alpha", ""}}));
    Start("");
    manager->LoadMaps();
    // Factory maps come first, then user maps with the "[USER]" prefix; within each group the
    // order ignores case (Alpha, beta, Studio).
    EXPECT_EQ((std::vector<std::string>{"Alpha", "beta", "Studio", "[USER]alpha", "[USER]Studio"}), Names());
    EXPECT_EQ(1, log.Count("MidiManager: Loading maps from \"" + folder.string() + "\""));
    EXPECT_EQ(1, log.Count("MidiManager: 5 maps loaded"));
    // Loading sends exactly one notification.
    EXPECT_EQ((std::vector<std::string>{"65:-1:122"}), Notified());

    // The interface asks for them by position.
    CMacro request(TCmdClass::MidiMap, TCmdCommand::GetLabel);
    // Position 4 is the last map, "[USER]Studio"; the answer echoes that index.
    request.SetIndex0(4);
    manager->HandleMessage(request);
    const std::vector<CMacro> answers = Outgoing();
    ASSERT_EQ(1u, answers.size());
    EXPECT_EQ("[USER]Studio", answers[0].GetValue().GetString());
    EXPECT_EQ(4, answers[0].GetIndex0());
    manager->HandleMessage(CMacro(TCmdClass::MidiManager, TCmdCommand::GetCountMap));
    // The count covers both groups: 3 factory maps plus 2 user maps.
    EXPECT_EQ(5u, Outgoing().at(0).GetValue().GetUnsigned());
}

TEST_F(MidiMapTest, MapsOfTheSameNameKeepTheOrderOfTheirFiles)
{
    // Enough of them that an unstable sort would shuffle them.
    const char* const spellings[] = {"dup", "Dup", "DUP", "dUp"};
    std::vector<std::string> expected;
    // The zero-padded file names (map00 to map39) are read in name order, which is the order the
    // expectation assumes.
    for (int i = 0; i < 40; ++i)
    {
        char name[16];
        std::snprintf(name, sizeof(name), "map%02d.xml", i);
        // The spelling index is (i*7)%4: i=1 gives "dUp" and i=2 gives "DUP". Every fifth label
        // (i=0, 5, ...) gets a trailing space.
        const std::string label = spellings[(i * 7) % 4] + std::string(i % 5 == 0 ? " " : "");
        WriteFactory(name, MapFile({{label, ""}}));
        // Spellings that differ only in case compare equal, so they keep file order.
        if (i % 5 != 0)
        {
            expected.push_back(label);
        }
    }
    for (int i = 0; i < 40; i += 5)
    {
        // Names with a trailing space sort after all the plain ones, again in file order.
        expected.push_back(spellings[(i * 7) % 4] + std::string(" "));
    }
    Start("");
    manager->LoadMaps();
    EXPECT_EQ(expected, Names());
}

TEST_F(MidiMapTest, TheSelectedMapIsFoundByItsExactName)
{
    WriteFactory("studio.xml", MapFile({{"Studio", List("factory studio")}}));
    WriteUser("studio.xml", MapFile({{"Studio", List("user studio")}}));
    // The exact prefixed name picks the user map over the factory map of the same label.
    Start("[USER]Studio");
    manager->LoadMaps();
    EXPECT_EQ((std::vector<std::string>{"user studio:MIDI:0"}), Lists());

    // Selecting applies the new map's lists and stores the name in options.
    manager->SelectMap("Studio");
    EXPECT_EQ((std::vector<std::string>{"factory studio:MIDI:0"}), Lists());
    EXPECT_EQ("Studio", options().GetMidiMap());

    // A name of no map is kept, and the lists stay as they are.
    Notified();
    // No map matches the lower-case name, because matching here is exact. The name is stored
    // anyway, the applied lists stay, and one notification is sent.
    manager->SelectMap("studio");
    EXPECT_EQ((std::vector<std::string>{"factory studio:MIDI:0"}), Lists());
    EXPECT_EQ("studio", options().GetMidiMap());
    EXPECT_EQ((std::vector<std::string>{"65:-1:38"}), Notified());

    // The same selection can arrive as a macro carrying the name as a string value.
    CMacro select(TCmdClass::MidiManager, TCmdCommand::SetSelectedMap);
    select.SetValue(CValue(std::string("[USER]Studio")));
    manager->HandleMessage(select);
    EXPECT_EQ((std::vector<std::string>{"user studio:MIDI:0"}), Lists());
}

TEST_F(MidiMapTest, ApplyingAMapReplacesTheListsOfEverySource)
{
    WriteFactory("show.xml", MapFile({{"Show", List("feedback", "System", {"Startup"})}}));
    Start("");
    manager->LoadMaps();
    // Lists from two other sources exist before the map is applied.
    lists->CreateList(asMidi, false);
    lists->CreateList(asKeyboard, false);
    manager->SelectMap("Show");
    // Applying removes them all and leaves only the map's System list with its one action.
    EXPECT_EQ((std::vector<std::string>{"feedback:System:1"}), Lists());
}

TEST_F(MidiMapTest, ElementsOfTheSameLabelAllGiveTheirLists)
{
    WriteFactory("two.xml",
                 MapFile({{"Twin", List("one")}, {"Other", List("other")}, {"Twin", List("two")}}));
    Start("Twin");
    manager->LoadMaps();
    // Both elements labelled "Twin" appear as separate maps, sorted after "Other".
    EXPECT_EQ((std::vector<std::string>{"Other", "Twin", "Twin"}), Names());
    // Selecting "Twin" applies the lists of every map of that name, in file order.
    EXPECT_EQ((std::vector<std::string>{"one:MIDI:0", "two:MIDI:0"}), Lists());
}

TEST_F(MidiMapTest, AMapWithoutLabelIsListedButGivesNoLists)
{
    // The factory map has no label attribute but does hold a list.
    WriteFactory("plain.xml", "<show><midimaps><midimap>" + List("never") + "</midimap></midimaps></show>");
    WriteUser("plain.xml", "<show><midimaps><midimap /></midimaps></show>");
    Start("");
    manager->LoadMaps();
    // Unlabelled maps get an empty name, and the user one gets the bare prefix.
    EXPECT_EQ((std::vector<std::string>{"", "[USER]"}), Names());
    // The selected name "" equals the factory map's name, yet no list is applied.
    EXPECT_TRUE(Lists().empty());
}

TEST_F(MidiMapTest, ABrokenFileIsLoggedAndTheOthersLoad)
{
    // The files are an unclosed document, a document with another root, and a document without
    // midimaps; only good.xml gives a map.
    WriteFactory("broken.xml", "<show><midimaps><midimap label=\"Broken\">");
    WriteFactory("good.xml", MapFile({{"Good", ""}}));
    WriteFactory("other.xml", "<other><midimaps><midimap label=\"Elsewhere\" /></midimaps></other>");
    WriteFactory("empty.xml", "<show application=\"Tavrik\" />");
    Start("");
    manager->LoadMaps();
    EXPECT_EQ((std::vector<std::string>{"Good"}), Names());
    int errors = 0;
    for (const std::string& line : log.lines)
    {
        // Counts lines that start with the error text for broken.xml; the parser's message
        // follows, so only the prefix is matched.
        errors += line.find("MidiManager: Error loading file \"" +
                            (folder / "Factory" / "broken.xml").string() + "\", error = \"") == 0
                      ? 1
                      : 0;
    }
    EXPECT_EQ(1, errors);
    // The broken files do not stop the single load notification.
    EXPECT_EQ((std::vector<std::string>{"65:-1:122"}), Notified());
}

TEST_F(MidiMapTest, EmptyFoldersLoadNoMapAndNotifyNothing)
{
    // Factory exists but is empty, and User does not exist.
    fs::create_directories(folder / "Factory");
    Start("");
    manager->LoadMaps();
    EXPECT_EQ(1, log.Count("MidiManager: 0 maps loaded"));
    // With zero maps, no notification is sent at all.
    EXPECT_TRUE(Notified().empty());
}

TEST_F(MidiMapTest, CommentsAndTextBetweenMapsAreNoMaps)
{
    // A comment, stray text and a processing instruction sit between the elements.
    WriteFactory("notes.xml", "<show><midimaps><!-- the club's desk -->\n<midimap label=\"Club\" />text"
                              "<?note?><controller label=\"Pads\" /></midimaps></show>");
    Start("");
    manager->LoadMaps();
    // Every element counts, whatever its name.
    EXPECT_EQ((std::vector<std::string>{"Club", "Pads"}), Names());
}

TEST_F(MidiMapTest, AMapBrokenSinceItWasLoadedLeavesTheRunningLists)
{
    // The selected map is applied when the maps load.
    WriteFactory("studio.xml", MapFile({{"Studio", List("running")}}));
    Start("Studio");
    manager->LoadMaps();
    ASSERT_EQ((std::vector<std::string>{"running:MIDI:0"}), Lists());

    // The file on disk is replaced by a broken document after loading.
    WriteFactory("studio.xml", "<show><midimaps>");
    manager->SelectMap("Studio");
    // Selecting re-reads the file; when reading fails, the running lists are kept and one error is
    // logged.
    EXPECT_EQ((std::vector<std::string>{"running:MIDI:0"}), Lists());
    EXPECT_EQ(1u, std::count_if(log.lines.begin(), log.lines.end(),
                                [](const std::string& line)
                                { return line.find("MidiManager: Error loading file \"") == 0; }));

    fs::remove(folder / "Factory" / "studio.xml");
    // Refreshing after the file is deleted also leaves the running lists.
    manager->Refresh();
    EXPECT_EQ((std::vector<std::string>{"running:MIDI:0"}), Lists());
}

TEST_F(MidiMapTest, ARefreshReadsTheSelectedMapFromItsFileAgain)
{
    WriteFactory("studio.xml",
                 MapFile({{"Studio", List("pads", "MIDI", {"Channel 0 - Message 9 - Index 36"})}}));
    Start("Studio");
    manager->LoadMaps();
    // Adds an action in memory so the re-read can be told apart: 2 actions instead of the file's
    // 1.
    lists->GetList(0)->AppendAction(false);
    ASSERT_EQ((std::vector<std::string>{"pads:MIDI:2"}), Lists());
    manager->Refresh();
    // Refresh rebuilds the selected map's lists from its file, which drops the added action.
    EXPECT_EQ((std::vector<std::string>{"pads:MIDI:1"}), Lists());
}

TEST_F(MidiMapTest, ControllerInputRunsTheActionsOfTheMap)
{
    // The map's trigger texts are written with zero-padded numbers, which
    // read as decimal.
    const std::string echo =
        "<actionlist enabled=\"true\" label=\"echo\" source=\"MIDI\"><action label=\"Fader\">"
        "<trigger type=\"Midi\" specifier=\"Change\">Channel 09 - Message 11 - Index 08</trigger><tasks>"
        "<task type=\"MIDI\" function=\"Control\"><argument type=\"MIDI Address\">Channel 1 - Message 11 - "
        "Index 010</argument></task></tasks></action></actionlist>";
    // The map sends to MIDI address channel 1, message 11, index 10 whenever its trigger fires.
    WriteUser("echo.xml", MapFile({{"Echo", echo}}));
    system.AddDevice("Fader Box", true, true);
    options().SetMidiInput("Fader Box");
    options().SetMidiOutput("Fader Box");
    Start("[USER]Echo");
    manager->LoadMaps();

    // Status byte 0xB9 carries message 11 in the high nibble and channel 9 in the low one; index 8
    // matches the trigger, while index 7 on the next line does not.
    system.Receive(MidiPacked(0xB9, 8, 100));
    system.Receive(MidiPacked(0xB9, 7, 100));
    // Received input is acted on only when the manager ticks.
    manager->Tick(0.025f);
    // Only the matching message is echoed, to channel 1 index 10, keeping its value of 100.
    EXPECT_EQ((std::vector<uint32_t>{MidiPacked(0xB1, 10, 100)}), system.output);
}

TEST_F(MidiMapTest, LabelsComeThroughAsTheFileHoldsThem)
{
    // Holds multi-byte UTF-8, XML markup characters, both quote kinds and a 5000-character tail.
    const std::string hostile =
        "Caf\xc3\xa9 & <Bar> \"Quoted\" 'single' \xe2\x9c\x93 " + std::string(5000, 'x');
    {
        TiXmlDocument document;
        TiXmlElement show("show");
        TiXmlElement maps("midimaps");
        TiXmlElement map("midimap");
        map.SetAttribute("label", hostile);
        maps.InsertEndChild(map);
        show.InsertEndChild(maps);
        document.InsertEndChild(show);
        fs::create_directories(folder / "User");
        // TinyXML escapes the markup when saving, so the file is well formed.
        ASSERT_TRUE(document.SaveFile((folder / "User" / "hostile.xml").string()));
    }
    // A file from an editor that writes Latin-1.
    WriteFactory("latin.xml", "<show><midimaps><midimap label=\"Caf\xe9\" /></midimaps></show>");
    Start("");
    manager->LoadMaps();
    // The Latin-1 byte comes back as the two-byte UTF-8 sequence C3 A9, and the long label comes
    // back unchanged after the prefix.
    EXPECT_EQ((std::vector<std::string>{"Caf\xc3\xa9", "[USER]" + hostile}), Names());

    manager->SelectMap("[USER]" + hostile);
    EXPECT_EQ("[USER]" + hostile, options().GetMidiMap());
    // Looking up the stored name returns the same map object as position 1.
    EXPECT_EQ(manager->GetMap(1), manager->FindMap(options().GetMidiMap()));
}

TEST_F(MidiMapTest, MapsTellTheInterfaceOfTheirChangesAndTheirEnd)
{
    WriteFactory("maps.xml", MapFile({{"A", ""}, {"B", ""}}));
    Start("");
    manager->LoadMaps();
    Notified();
    // Setting a map's label to the value it already has sends nothing.
    manager->GetMap(1)->SetLabel("B");
    EXPECT_TRUE(Notified().empty());
    manager->GetMap(1)->SetLabel("Bee");
    // A real change sends one notification carrying the map's index.
    EXPECT_EQ((std::vector<std::string>{"68:1:289"}), Notified());

    // Loading again releases the maps loaded before.
    manager->LoadMaps();
    // Reloading sends one notification per old map, from index 1 down to 0, then the load
    // notification.
    EXPECT_EQ((std::vector<std::string>{"68:1:6", "68:0:6", "65:-1:122"}), Notified());
    EXPECT_EQ((std::vector<std::string>{"A", "B"}), Names());
}
