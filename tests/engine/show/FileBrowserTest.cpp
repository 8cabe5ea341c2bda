/*
 * Checks the folder browser's listing order, its show detection, how it picks a new file name, its
 * selection and folder changes, and the answers it gives to macros. Each test builds a browser on
 * a temporary folder under a recording parent, so answers the browser posts and notifications it
 * sends upward can be counted afterwards. Files are written before the browser is built, or
 * followed by Refresh, so that the listing includes them. Browser commands carry the browser
 * class, while queries about one entry use the file class with the entry's number in index 0.
 */
#include "engine/show/FileBrowser.h"

#include "engine/core/NotifyCode.h"
#include "engine/show/File.h"
#include "support/TempFolder.h"
#include "support/XmlFileTestSupport.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <fstream>
#include <vector>

namespace fs = boost::filesystem;

namespace
{
// Stands above the browser and records what climbs out of it.
class CRecordingParent : public CEnginePart
{
public:
    // Built with no engine above it; it only collects what the browser sends up.
    CRecordingParent() : CEnginePart(nullptr, TCmdClass::Engine) {}
    void HandleMacro(const CMacro&) override {}
    // Answers to queries arrive as a list, and each macro is copied out so a test can read its
    // value after the list is gone.
    void Post(const CMacroList& list) override
    {
        for (unsigned int i = 0; i < list.GetCount(); ++i)
        {
            answers.push_back(list.GetMacro(i));
        }
    }
    // Notifications arrive one macro at a time and are kept apart from answers, so a test can
    // count one kind without the other.
    void Notify(const CMacro& macro) override { notifications.push_back(macro); }
    // Counts notifications whose class matches and whose value, read as unsigned, equals the code;
    // two selection notifications from the browser give 2.
    size_t CountCode(TCmdClass classId, uint32_t code) const
    {
        size_t count = 0;
        for (const CMacro& macro : notifications)
        {
            count += macro.GetClassId() == classId && macro.GetValue().GetUnsigned() == code ? 1 : 0;
        }
        return count;
    }
    std::vector<CMacro> answers;
    std::vector<CMacro> notifications;
};

// The temporary stream is closed at the end of the statement, so the file is complete on disk
// before the browser lists it; an existing file is overwritten.
void WriteFile(const fs::path& path, const std::string& text)
{
    std::ofstream(path.string()) << text;
}

// Names in listing order from index 0, so a test can compare the whole order, including the '..'
// entry.
std::vector<std::string> Names(const CFileBrowser& browser)
{
    std::vector<std::string> names;
    for (unsigned int i = 0; i < browser.GetCountFile(); ++i)
    {
        names.push_back(browser.GetFile(i)->GetName());
    }
    return names;
}

// An empty CValue is left in place for commands that carry no value.
CMacro BrowserMessage(TCmdCommand command, const CValue& value = CValue())
{
    CMacro macro(TCmdClass::FileBrowser, command);
    macro.SetValue(value);
    return macro;
}
} // namespace

// Even an empty folder lists the parent entry, and that entry counts as a directory.
TEST(FileBrowser, EmptyFolderListsOnlyTheWayUp)
{
    CTempFolder folder;
    CRecordingParent parent;
    CFileBrowser browser(&parent, folder.Path());
    EXPECT_EQ((std::vector<std::string> {".."}), Names(browser));
    EXPECT_TRUE(browser.GetFile(0)->IsDirectory());
}

// The root has no parent, so no entry there may be named '..'; the other names are not checked.
TEST(FileBrowser, RootHasNoWayUp)
{
    CRecordingParent parent;
    CFileBrowser browser(&parent, fs::path("/"));
    for (const std::string& name : Names(browser))
    {
        EXPECT_NE("..", name);
    }
}

// Expected order: '..' first, then folders, then files, each group sorted by byte value, so '-'
// sorts before letters and capitals before lower case; 'Beta.xml' comes before 'alpha.txt', which
// comes before 'beta.xml'.
TEST(FileBrowser, FoldersBeforeFilesByCharacterCode)
{
    CTempFolder folder;
    fs::create_directory(folder.Path() / "-early");
    fs::create_directory(folder.Path() / "Shows");
    WriteFile(folder.Path() / "beta.xml", "x");
    WriteFile(folder.Path() / "Beta.xml", "x");
    WriteFile(folder.Path() / "alpha.txt", "x");
    CRecordingParent parent;
    CFileBrowser browser(&parent, folder.Path());
    EXPECT_EQ((std::vector<std::string> {"..", "-early", "Shows", "Beta.xml", "alpha.txt", "beta.xml"}),
              Names(browser));
}

// A file counts as a show only when its extension is xml in any case, it parses, its root is named
// show and the root's application attribute is one of the accepted values; a missing attribute, an
// unbalanced tag, another root or a .txt name each fail. The size must equal the bytes written.
TEST(FileBrowser, ShowFileTest)
{
    struct Case
    {
        const char* name;
        const char* content;
        bool show;
    } cases[] = {
        {"mine.xml", "<?xml version=\"1.0\" ?><show application=\"Tavrik\" version=\"1.3.96\" />", true},
        {"other.XML", "<show application=\"Pindle\"><fixtures /></show>", true},
        {"unknown.xml", "<show application=\"Somebody\" />", false},
        {"bare.xml", "<show />", false},
        {"broken.xml", "<show application=\"Tavrik\"><fixtures></show>", false},
        {"root.xml", "<personalities application=\"Tavrik\" />", false},
        {"show.txt", "<show application=\"Tavrik\" />", false},
    };
    CTempFolder folder;
    for (const Case& c : cases)
    {
        WriteFile(folder.Path() / c.name, c.content);
    }
    CRecordingParent parent;
    CFileBrowser browser(&parent, folder.Path());
    for (const Case& c : cases)
    {
        const CFile* file = browser.FindFile(c.name);
        ASSERT_NE(nullptr, file) << c.name;
        EXPECT_EQ(c.show, file->IsShow()) << c.name;
        EXPECT_EQ(std::string(c.content).size(), file->GetSize()) << c.name;
    }
}

// Golden files cover an older encoding and a file that is cut short; the other two cases put a
// stray byte after a complete root, which still counts as a show, or inside an unfinished tag,
// which does not.
TEST(FileBrowser, ShowFileTestReadsOlderAndCutFilesSafely)
{
    struct Case
    {
        const char* name;
        std::string content;
        bool show;
    } cases[] = {
        {"latin1.xml", ReadGolden("show/latin1-show.xml"), true},
        {"cut.xml", ReadGolden("show/truncated-show.xml"), false},
        // Whatever follows the root is not read, even half a character.
        {"tail.xml", std::string("<show application=\"Tavrik\" />\n") + "\xEF", true},
        {"name.xml", std::string("<?xml version=\"1.0\" ?><show application=\"Tavrik\"><\xED"), false},
    };
    CTempFolder folder;
    for (const Case& c : cases)
    {
        folder.Write(c.name, c.content);
    }
    CRecordingParent parent;
    CFileBrowser browser(&parent, folder.Path());
    for (const Case& c : cases)
    {
        const CFile* file = browser.FindFile(c.name);
        ASSERT_NE(nullptr, file) << c.name;
        EXPECT_EQ(c.show, file->IsShow()) << c.name;
    }
}

// Each case gets a fresh folder. The name is showNN.xml with the lowest free number from 01, and
// existing names match without regard to case, folders included: 'SHOW02.XML' takes 02, a lone
// show02.xml leaves 01 free, and a folder 'Show01.Xml' moves the result to 02.
TEST(FileBrowser, NewFileNameTakesTheFirstFreeNumber)
{
    struct Case
    {
        std::vector<std::string> files;
        std::vector<std::string> folders;
        const char* expected;
    } cases[] = {
        {{}, {}, "show01.xml"},
        {{"show01.xml", "SHOW02.XML"}, {}, "show03.xml"},
        {{"show02.xml"}, {}, "show01.xml"},
        {{}, {"Show01.Xml"}, "show02.xml"},
    };
    for (const Case& c : cases)
    {
        CTempFolder folder;
        for (const std::string& name : c.files)
        {
            WriteFile(folder.Path() / name, "x");
        }
        for (const std::string& name : c.folders)
        {
            fs::create_directory(folder.Path() / name);
        }
        CRecordingParent parent;
        CFileBrowser browser(&parent, folder.Path());
        // The result is a full path in the browsed folder, not a bare name.
        EXPECT_EQ(folder.Path() / c.expected, browser.GetNewFileName());
    }
}

TEST(FileBrowser, SelectionByClickAndName)
{
    CTempFolder folder;
    WriteFile(folder.Path() / "show01.xml", "x");
    WriteFile(folder.Path() / "show02.xml", "x");
    CRecordingParent parent;
    CFileBrowser browser(&parent, folder.Path());

    // Click takes a float index and drops the fraction: 2.7 selects entry 2, which is show02.xml
    // after '..' and show01.xml.
    browser.HandleMacro(BrowserMessage(TCmdCommand::Click, CValue(2.7f)));
    EXPECT_EQ(2, browser.GetSelected());
    // Clicking the entry that is already selected sends no further selection notification, so this
    // count must not grow.
    const size_t before = parent.CountCode(TCmdClass::FileBrowser, NOTIFY_SELECTION);
    browser.HandleMacro(BrowserMessage(TCmdCommand::Click, CValue(2.0f)));
    EXPECT_EQ(before, parent.CountCode(TCmdClass::FileBrowser, NOTIFY_SELECTION));

    // An index past the end (9, with three entries) or below zero clears the selection to -1; it
    // is not clamped.
    browser.HandleMacro(BrowserMessage(TCmdCommand::ccSetSelection, CValue(9.0f)));
    EXPECT_EQ(-1, browser.GetSelected());
    browser.HandleMacro(BrowserMessage(TCmdCommand::ccSetSelection, CValue(-3.0f)));
    EXPECT_EQ(-1, browser.GetSelected());

    // A filename selects by full path with case ignored, so 'SHOW01.XML' matches show01.xml at
    // index 1.
    browser.HandleMacro(
        BrowserMessage(TCmdCommand::SetFilename, CValue((folder.Path() / "SHOW01.XML").string())));
    EXPECT_EQ(1, browser.GetSelected());

    // A refresh keeps the index even when another entry now stands there.
    WriteFile(folder.Path() / "a.xml", "x");
    // Refresh keeps the number 1, not the file: 'a.xml' sorts before the show files and now stands
    // at index 1.
    browser.Refresh();
    EXPECT_EQ(1, browser.GetSelected());
    EXPECT_EQ("a.xml", browser.GetFile(1)->GetName());
}

TEST(FileBrowser, DoubleClickEntersFoldersAndGoesUp)
{
    CTempFolder folder;
    fs::create_directory(folder.Path() / "Shows");
    WriteFile(folder.Path() / "Shows" / "show01.xml", "x");
    CRecordingParent parent;
    CFileBrowser browser(&parent, folder.Path());
    // A double-click on index 1, the 'Shows' folder, enters it, clears the selection and lists it
    // again; index 0 there is '..', which goes back up.
    browser.HandleMacro(BrowserMessage(TCmdCommand::DblClick, CValue(1.0f)));
    EXPECT_EQ(folder.Path() / "Shows", browser.GetFolder());
    EXPECT_EQ(-1, browser.GetSelected());
    EXPECT_EQ((std::vector<std::string> {"..", "show01.xml"}), Names(browser));
    browser.HandleMacro(BrowserMessage(TCmdCommand::DblClick, CValue(0.0f)));
    EXPECT_EQ(folder.Path(), browser.GetFolder());

    // A path that is no folder changes nothing.
    browser.SetFolder(folder.Path() / "missing");
    EXPECT_EQ(folder.Path(), browser.GetFolder());
}

// Three queries give three answers in order: the count includes '..' (two entries), the path is
// the folder as text, and the selection is a float that is -1 when nothing is chosen.
TEST(FileBrowser, AnswersItsQueriesAndItsEntries)
{
    CTempFolder folder;
    WriteFile(folder.Path() / "show01.xml", "<show application=\"Tavrik\" />");
    CRecordingParent parent;
    CFileBrowser browser(&parent, folder.Path());

    browser.HandleMacro(BrowserMessage(TCmdCommand::GetCount));
    browser.HandleMacro(BrowserMessage(TCmdCommand::ccGetPath));
    browser.HandleMacro(BrowserMessage(TCmdCommand::ccGetSelection));
    ASSERT_EQ(3u, parent.answers.size());
    EXPECT_EQ(2u, parent.answers[0].GetValue().GetUnsigned());
    EXPECT_EQ(folder.String(), parent.answers[1].GetValue().GetString());
    EXPECT_EQ(-1.0f, parent.answers[2].GetValue().GetFloat());

    parent.answers.clear();
    // The label of an entry is its full path, and the answer repeats the entry's index.
    CMacro entry(TCmdClass::File, TCmdCommand::GetLabel);
    entry.SetIndex0(1);
    browser.HandleMacro(entry);
    CMacro isShow(TCmdClass::File, static_cast<TCmdCommand>(232));
    isShow.SetIndex0(1);
    browser.HandleMacro(isShow);
    // Index 2 is past the two entries, so this query gets no answer; only two answers arrive.
    CMacro beyond(TCmdClass::File, TCmdCommand::GetLabel);
    beyond.SetIndex0(2);
    browser.HandleMacro(beyond);
    ASSERT_EQ(2u, parent.answers.size());
    EXPECT_EQ((folder.Path() / "show01.xml").string(), parent.answers[0].GetValue().GetString());
    EXPECT_EQ(1, parent.answers[0].GetIndex0());
    EXPECT_TRUE(parent.answers[1].GetValue().GetBool());
}

// Only a difference is checked: a refresh that adds a file must change the digest, whatever its
// value.
TEST(FileBrowser, DigestFollowsTheListing)
{
    CTempFolder folder;
    CRecordingParent parent;
    CFileBrowser browser(&parent, folder.Path());
    const CDigest empty = browser.GetDigest();
    WriteFile(folder.Path() / "show01.xml", "x");
    browser.Refresh();
    EXPECT_NE(empty, browser.GetDigest());
}
