/*
 * Exercises saving, autosave with a history copy, new-file naming, loading and its failure paths
 * on a stepped engine whose data folder is a temporary folder. Commands go in as macros and pass
 * through the engine's full cycle, and a collecting receiver records what the engine sends out,
 * such as Clear and the success and failure beeps. Other checks call the file manager directly and
 * compare file bytes with the expected empty show.
 */
#include "engine/show/FileManager.h"

#include "engine/Engine.h"
#include "engine/core/EngineReceiver.h"
#include "engine/core/Options.h"
#include "engine/patch/FixtureManager.h"
#include "engine/show/FileBrowser.h"
#include "platform/Folders.h"
#include "support/TempFolder.h"
#include "support/XmlFileTestSupport.h"
#include "util/ApplicationKind.h"
#include "util/Version.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <fstream>
#include <memory>
#include <sstream>

namespace fs = boost::filesystem;

namespace
{
// A show with nothing in it still lists the 64 faders and 64 buttons.
std::string MakeEmptyShow()
{
    // Builds the exact bytes an empty save must produce: an XML header, empty sections for
    // fixtures, groups, cue lists and stack lists, and 64 empty numbered entries each for faders
    // and buttons, indices 0 to 63, with four-space indentation.
    std::string playbacks;
    for (const char* kind : {"faders", "buttons"})
    {
        playbacks += std::string("        <") + kind + ">\n";
        for (int i = 0; i < 64; ++i)
        {
            playbacks += "            <playback index=\"" + std::to_string(i) + "\"></playback>\n";
        }
        playbacks += std::string("        </") + kind + ">\n";
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
           "<show application=\"Tavrik\" version=\"1.3.96\">\n"
           "    <fixtures />\n"
           "    <groups />\n"
           "    <cuelists />\n"
           "    <stacklists />\n"
           "    <playbacks>\n" +
           playbacks + "    </playbacks>\n</show>\n";
}

// Built once at start-up. It is compared byte for byte, so any change in spacing or line ends in
// the writer fails these tests.
const std::string kEmptyShow = MakeEmptyShow();

// Reads the whole file through its stream buffer into one string.
std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path.string());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const fs::path& path, const std::string& text)
{
    std::ofstream(path.string()) << text;
}

// Keeps every macro the engine delivers outward, so a test can ask afterwards whether a command of
// a given class was sent.
class CCollectingReceiver : public CEngineReceiver
{
public:
    void Dispatch(const CMacroList& list) override
    {
        for (unsigned int i = 0; i < list.GetCount(); ++i)
        {
            macros.push_back(list.GetMacro(i));
        }
    }
    // Matches class and command only; values and indices are ignored.
    bool Saw(TCmdClass classId, TCmdCommand command) const
    {
        for (const CMacro& macro : macros)
        {
            if (macro.GetClassId() == classId && macro.GetCommand() == command)
            {
                return true;
            }
        }
        return false;
    }
    std::vector<CMacro> macros;
};

// A stepped engine whose data folder is a fresh temporary folder.
class FileManagerTest : public ::testing::Test
{
protected:
    // The data folder and program identity are set before the engine is built: the default show
    // path lies in that folder, and the version is written into saved shows. The receiver is
    // attached after construction and sees every macro delivered from then on.
    void SetUp() override
    {
        m_savedData = DataDirectory();
        DataDirectory() = m_folder.Path();
        SetProgramIdentity(kApplicationTavrik, CVersion(1, 3, 96));
        m_engine.reset(new CEngine(CEngine::Stepped()));
        m_engine->SetProxy(&m_receiver);
    }
    // Detaches the receiver first so nothing reaches it while the engine shuts down, then restores
    // the saved data folder for later tests.
    void TearDown() override
    {
        m_engine->SetProxy(nullptr);
        m_engine.reset();
        DataDirectory() = m_savedData;
    }
    CFileManager& Files() { return *m_engine->GetFileManager(); }
    fs::path ShowFile() { return m_engine->GetOptions()->GetShowFile(); }
    // Runs one command through the whole cycle: submit the list, process incoming so the file
    // manager acts, then deliver outgoing so answers and beeps reach the receiver. Empty text
    // sends no value at all.
    void Send(TCmdCommand command, const std::string& text = std::string())
    {
        CMacroList list;
        CMacro macro(TCmdClass::FileManager, command);
        if (!text.empty())
        {
            macro.SetValue(CValue(text));
        }
        list.Add(macro);
        m_engine->Submit(list);
        m_engine->ProcessIncoming();
        m_engine->DeliverOutgoing(0.05f);
    }

    CTempFolder m_folder;
    fs::path m_savedData;
    CCollectingReceiver m_receiver;
    std::unique_ptr<CEngine> m_engine;
};
} // namespace

// The default show file is show01.xml in the data folder. An explicit save writes the empty show
// there and leaves no '.tmp' file beside it.
TEST_F(FileManagerTest, SaveWritesTheFrameOfTheShow)
{
    EXPECT_EQ(m_folder.Path() / "show01.xml", ShowFile());
    EXPECT_TRUE(Files().Save());
    EXPECT_EQ(kEmptyShow, ReadFile(ShowFile()));
    EXPECT_FALSE(fs::exists(ShowFile().string() + ".tmp"));
}

// SaveIfModified writes only when a manager reports a change, so the first call does nothing. The
// first real save has no earlier file to copy into History and clears the modified flag. The next
// save copies the file on disk, the marked 0.0.1 one, into History before writing over it.
TEST_F(FileManagerTest, AutosaveOnlyWhenSomethingChangedAndKeepsHistory)
{
    Files().SaveIfModified();
    EXPECT_FALSE(fs::exists(ShowFile()));

    m_engine->GetFixtureManager()->SetModified(true);
    Files().SaveIfModified();
    EXPECT_TRUE(fs::exists(ShowFile()));
    EXPECT_FALSE(fs::exists(Files().GetHistoryFolder() / "show01.xml"));
    EXPECT_FALSE(m_engine->GetFixtureManager()->IsModified());

    // Mark the file so the History copy can be told apart.
    WriteFile(ShowFile(), "<show application=\"Tavrik\" version=\"0.0.1\" />\n");
    m_engine->GetFixtureManager()->SetModified(true);
    Files().SaveIfModified();
    EXPECT_EQ("<show application=\"Tavrik\" version=\"0.0.1\" />\n",
              ReadFile(Files().GetHistoryFolder() / "show01.xml"));
    EXPECT_EQ(kEmptyShow, ReadFile(ShowFile()));
}

// A show in the data folder keeps its bare name in History; a show elsewhere gets its whole path
// flattened with '_' between the parts, so /home/op/tour/show01.xml becomes
// home_op_tour_show01.xml and two show01.xml files in different folders keep separate copies.
TEST_F(FileManagerTest, HistoryCopiesOfShowsElsewhereKeepTheirFolderInTheName)
{
    const fs::path inData = m_folder.Path() / "show01.xml";
    EXPECT_EQ(Files().GetHistoryFolder() / "show01.xml", Files().GetHistoryPath(inData));
    const fs::path a = Files().GetHistoryPath("/home/op/tour/show01.xml");
    const fs::path b = Files().GetHistoryPath("/home/op/club/show01.xml");
    EXPECT_NE(a, b);
    EXPECT_EQ(Files().GetHistoryFolder(), a.parent_path());
    EXPECT_EQ("home_op_tour_show01.xml", a.filename().string());
}

// A folder in place of the show file makes the replace fail. The folder stays, the modified flag
// stays set so the next autosave tries again, and no '.tmp' file is left.
TEST_F(FileManagerTest, FailedSaveKeepsTheOldFileAndTheModifiedState)
{
    // A folder where the show file should be: the new file cannot replace it.
    fs::create_directory(ShowFile());
    m_engine->GetFixtureManager()->SetModified(true);
    Files().SaveIfModified();
    EXPECT_TRUE(fs::is_directory(ShowFile()));
    EXPECT_TRUE(m_engine->GetFixtureManager()->IsModified());
    EXPECT_FALSE(fs::exists(ShowFile().string() + ".tmp"));
}

TEST_F(FileManagerTest, NewTakesTheFirstFreeNameAndClearsTheUndoHistory)
{
    WriteFile(m_folder.Path() / "show01.xml", kEmptyShow);
    WriteFile(m_folder.Path() / "SHOW02.XML", kEmptyShow);
    m_engine->GetFileBrowser()->Refresh();
    Send(TCmdCommand::New);
    EXPECT_EQ(m_folder.Path() / "show03.xml", ShowFile());
    EXPECT_EQ(kEmptyShow, ReadFile(ShowFile()));
    EXPECT_TRUE(m_receiver.Saw(TCmdClass::Engine, TCmdCommand::Clear));
    EXPECT_NE(nullptr, m_engine->GetFileBrowser()->FindFile("show03.xml"));
}

// Each bad file (unbalanced tags, another root, zero bytes), and then a missing path, must fail
// the load: the show path stays, a failure beep goes out and no Clear is sent, so the current show
// is not wiped. The receiver is emptied before each load so one case cannot pass on the strength
// of the one before.
TEST_F(FileManagerTest, BrokenFilesLeaveTheCurrentShowAlone)
{
    struct Case
    {
        const char* name;
        const char* content;
    } cases[] = {
        {"malformed.xml", "<show application=\"Tavrik\"><fixtures></show>"},
        {"foreign.xml", "<personalities><manufacturer label=\"Generic\" /></personalities>"},
        {"empty.xml", ""},
    };
    const fs::path current = ShowFile();
    for (const Case& c : cases)
    {
        WriteFile(m_folder.Path() / c.name, c.content);
        m_receiver.macros.clear();
        Send(TCmdCommand::Load, (m_folder.Path() / c.name).string());
        EXPECT_EQ(current, ShowFile()) << c.name;
        EXPECT_TRUE(m_receiver.Saw(TCmdClass::Engine, TCmdCommand::ccBeepFailure)) << c.name;
        EXPECT_FALSE(m_receiver.Saw(TCmdClass::Engine, TCmdCommand::ccBeepSuccess)) << c.name;
        EXPECT_FALSE(m_receiver.Saw(TCmdClass::Engine, TCmdCommand::Clear)) << c.name;
    }
    m_receiver.macros.clear();
    Send(TCmdCommand::Load, (m_folder.Path() / "missing.xml").string());
    EXPECT_EQ(current, ShowFile());
    EXPECT_TRUE(m_receiver.Saw(TCmdClass::Engine, TCmdCommand::ccBeepFailure));
}

// A good load makes the loaded file current, sends Clear and beeps success.
TEST_F(FileManagerTest, LoadingAShowMakesItCurrent)
{
    const fs::path other = m_folder.Path() / "tour.xml";
    WriteFile(other, kEmptyShow);
    Send(TCmdCommand::Load, other.string());
    EXPECT_EQ(other, ShowFile());
    EXPECT_TRUE(m_receiver.Saw(TCmdClass::Engine, TCmdCommand::Clear));
    EXPECT_TRUE(m_receiver.Saw(TCmdClass::Engine, TCmdCommand::ccBeepSuccess));
}

// SaveAs overwrites an existing target with no history copy, and the path query afterwards gets
// one answer, the new target.
TEST_F(FileManagerTest, SaveAsReplacesWithoutHistoryAndAnswersThePath)
{
    const fs::path target = m_folder.Path() / "tour.xml";
    WriteFile(target, "old");
    Send(TCmdCommand::SaveAs, target.string());
    EXPECT_EQ(kEmptyShow, ReadFile(target));
    EXPECT_FALSE(fs::exists(Files().GetHistoryFolder() / "tour.xml"));
    m_receiver.macros.clear();
    Send(TCmdCommand::ccGetPath);
    ASSERT_EQ(1u, m_receiver.macros.size());
    EXPECT_EQ(target.string(), m_receiver.macros[0].GetValue().GetString());
}

// A relative name is taken under the data folder, both for the file written and for the current
// show path.
TEST_F(FileManagerTest, RelativePathsMeanTheDataFolder)
{
    Send(TCmdCommand::SaveAs, "relative.xml");
    EXPECT_EQ(m_folder.Path() / "relative.xml", ShowFile());
    EXPECT_TRUE(fs::exists(m_folder.Path() / "relative.xml"));
}

// The limit makes the new show too big to read back, so the save is given up: the old show, its
// history copy and the modified flag all stay, and no '.tmp' is left. Once the limit is lifted,
// the next autosave writes the show and History takes the previous version.
TEST_F(FileManagerTest, ASaveThatWouldNotReadBackKeepsTheShowTheHistoryAndTheModifiedFlag)
{
    const std::string previous = "<show application=\"Tavrik\" version=\"0.0.2\" />\n";
    const std::string kept = "<show application=\"Tavrik\" version=\"0.0.1\" />\n";
    WriteFile(ShowFile(), previous);
    fs::create_directories(Files().GetHistoryFolder());
    WriteFile(Files().GetHistoryFolder() / "show01.xml", kept);
    m_engine->GetFixtureManager()->SetModified(true);
    {
        // The new show would be larger than the reader takes.
        CScopedXmlLimit limit(100);
        // The limit holds only inside this block; it ends when the scoped object is destroyed.
        Files().SaveIfModified();
    }
    EXPECT_EQ(previous, ReadFile(ShowFile()));
    EXPECT_EQ(kept, ReadFile(Files().GetHistoryFolder() / "show01.xml"));
    EXPECT_TRUE(m_engine->GetFixtureManager()->IsModified());
    EXPECT_FALSE(fs::exists(ShowFile().string() + ".tmp"));

    // The next autosave, with room again, writes it and keeps the previous version.
    Files().SaveIfModified();
    EXPECT_EQ(kEmptyShow, ReadFile(ShowFile()));
    EXPECT_EQ(previous, ReadFile(Files().GetHistoryFolder() / "show01.xml"));
    EXPECT_FALSE(m_engine->GetFixtureManager()->IsModified());
}

// Before each save the file on disk does not load (unbalanced tags, another root, a broken tag
// name), so it is not copied into History and the good copy there stays. Each save still replaces
// the show and clears the flag.
TEST_F(FileManagerTest, HistoryIsNeverReplacedByAFileThatDoesNotLoad)
{
    const std::string kept = "<show application=\"Tavrik\" version=\"0.0.1\" />\n";
    fs::create_directories(Files().GetHistoryFolder());
    WriteFile(Files().GetHistoryFolder() / "show01.xml", kept);
    const std::string unloadable[] = {
        "<show application=\"Tavrik\"><fixtures></show>",
        "<personalities />",
        std::string("<?xml version=\"1.0\" ?><show><\xED"),
    };
    for (const std::string& current : unloadable)
    {
        WriteFile(ShowFile(), current);
        m_engine->GetFixtureManager()->SetModified(true);
        Files().SaveIfModified();
        EXPECT_EQ(kept, ReadFile(Files().GetHistoryFolder() / "show01.xml")) << current;
        // The show itself is written all the same: it is what loads now.
        EXPECT_EQ(kEmptyShow, ReadFile(ShowFile())) << current;
        EXPECT_FALSE(m_engine->GetFixtureManager()->IsModified()) << current;
    }
}

// A golden file cut short partway through a character fails to load like the other broken files:
// the path stays, a failure beep goes out and no Clear is sent.
TEST_F(FileManagerTest, AShowCutShortInsideACharacterLeavesTheCurrentShowAlone)
{
    const fs::path cut = m_folder.Path() / "cut.xml";
    WriteFile(cut, ReadGolden("show/truncated-show.xml"));
    const fs::path current = ShowFile();
    Send(TCmdCommand::Load, cut.string());
    EXPECT_EQ(current, ShowFile());
    EXPECT_TRUE(m_receiver.Saw(TCmdClass::Engine, TCmdCommand::ccBeepFailure));
    EXPECT_FALSE(m_receiver.Saw(TCmdClass::Engine, TCmdCommand::Clear));
}

// Skipped when no second file system is found next to the temporary folder. A show kept there,
// apart from the data folder, must still be written, and its previous version copied into History
// under its flattened path name.
TEST_F(FileManagerTest, HistoryKeepsTheLastVersionOfAShowOnAnotherDrive)
{
    COtherDriveFolder stick(m_folder.Path());
    if (stick.Path().empty())
    {
        GTEST_SKIP() << "no second file system for the show";
    }
    const fs::path show = stick.Path() / "tour.xml";
    const std::string previous = "<show application=\"Tavrik\" version=\"0.0.2\" />\n";
    WriteFile(show, previous);
    m_engine->GetOptions()->SetShowFile(show);
    m_engine->GetFixtureManager()->SetModified(true);
    Files().SaveIfModified();
    EXPECT_EQ(kEmptyShow, ReadFile(show));
    EXPECT_EQ(previous, ReadFile(Files().GetHistoryPath(show)));
    EXPECT_FALSE(m_engine->GetFixtureManager()->IsModified());
}
