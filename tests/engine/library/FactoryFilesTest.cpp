/*
 * Tests that refreshing a library's Factory folder from the shipped folder runs only when
 * version.txt is missing, unparsable or older than the program version. A full refresh replaces
 * the Factory contents with the shipped .xml files of either case, writes the version and leaves
 * the User folder alone. Each test runs its checks through both entries of Refreshers(), so the
 * colour and language managers must behave alike. The fixture builds a shipped folder, a Factory
 * folder with leftovers and a User file, and pins the program version at 1.3.96. The failure cases
 * check that nothing is removed, that version.txt stays unwritten, and what is logged.
 */
#include "engine/library/FactoryFiles.h"

#include "engine/library/ColourManager.h"
#include "engine/library/LanguageManager.h"
#include "support/LibraryTestSupport.h"
#include "support/PersTestSupport.h"
#include "util/VersionFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
namespace fs = boost::filesystem;

// The two managers that keep a Factory folder of their own: the colours
// refresh while they are built, the languages when the engine asks.
struct CRefresher
{
    // Label for SCOPED_TRACE and failure messages, to tell the two managers apart.
    const char* name;
    // Prefix the manager puts before its log lines, used to build the expected copy-failure
    // message.
    const char* logSource;
    // Runs one refresh on a library folder and a shipped folder. For colours the constructor does
    // it; for languages an explicit RefreshFactoryFiles call after construction does it.
    std::function<void(const fs::path& folder, const fs::path& shipped)> refresh;
};

const std::vector<CRefresher>& Refreshers()
{
    // Function-local static built on first use, so every test walks the same two entries in the
    // same order.
    static const std::vector<CRefresher> refreshers = {
        {"colours", "ColourManager",
         [](const fs::path& folder, const fs::path& shipped)
         { CColourManager manager(nullptr, folder, shipped); }},
        {"languages", "LanguageManager",
         [](const fs::path& folder, const fs::path& shipped)
         {
             CLanguageManager manager(folder, shipped);
             manager.RefreshFactoryFiles();
         }},
    };
    return refreshers;
}

class FactoryFilesTest : public ::testing::Test
{
protected:
    // The version guard is in place before the body writes any file, so every refresh compares
    // against 1.3.96 and writes that text.
    FactoryFilesTest() : version(CVersion(1, 3, 96))
    {
        WriteFile(Shipped() / "first.xml", "<show/>");
        WriteFile(Shipped() / "second.XML", "<show><x/></show>");
        WriteFile(Shipped() / "readme.txt", "not copied");
        // Leftover in Factory: a full refresh must remove it, and a skipped refresh must keep it.
        WriteFile(Folder() / "Factory" / "stray.xml", "left over by an older version");
        // A nested folder, which must also be gone after a full refresh, since only the shipped
        // names remain.
        WriteFile(Folder() / "Factory" / "old" / "deep.xml", "in a sub-folder");
        // The operator's own file, which no refresh may touch.
        WriteFile(Folder() / "User" / "mine.xml", "the operator's own");
    }

    fs::path Folder() const { return temp.Path() / "Common" / "Library"; }
    fs::path Shipped() const { return temp.Path() / "app" / "shipped"; }
    std::string VersionText() const { return ReadFile(Folder() / "version.txt"); }

    // Matches whole log lines only, so a message with extra text around it does not count.
    bool Logged(const std::string& text) const
    {
        for (const std::string& line : log.Texts())
        {
            if (line == text)
            {
                return true;
            }
        }
        return false;
    }

    CTempFolder temp;
    CCapturedLogger log;
    CScopedProgramVersion version;
};

// Factory contents expected when a refresh was skipped: the fixture's leftovers, with no shipped
// file added.
const std::set<std::string> kUntouched = {"old", "stray.xml"};
// Factory contents after a full refresh: the two shipped XML files; readme.txt is not copied and
// the leftovers are gone.
const std::set<std::string> kRefreshed = {"first.xml", "second.XML"};
} // namespace

TEST_F(FactoryFilesTest, AnOutdatedFolderGetsExactlyTheShippedFiles)
{
    for (const CRefresher& refresher : Refreshers())
    {
        SCOPED_TRACE(refresher.name);
        // Three ways to be outdated: no version.txt at all (the empty string writes none), an
        // older version, and text that does not parse as a version.
        for (const std::string& stored : {std::string(), std::string("1.3.95"), std::string("garbage")})
        {
            // Rewritten each round because the clean-up at the end of the loop removes the whole
            // Factory folder.
            WriteFile(Folder() / "Factory" / "stray.xml", "left over");
            if (!stored.empty())
            {
                WriteFile(Folder() / "version.txt", stored);
            }
            refresher.refresh(Folder(), Shipped());
            EXPECT_EQ(kRefreshed, FolderNames(Folder() / "Factory")) << stored;
            EXPECT_EQ("<show><x/></show>", ReadFile(Folder() / "Factory" / "second.XML"));
            EXPECT_EQ(std::set<std::string>{"mine.xml"}, FolderNames(Folder() / "User"));
            EXPECT_EQ("the operator's own", ReadFile(Folder() / "User" / "mine.xml"));
            EXPECT_EQ("1.3.96", VersionText());
            // Both are removed so the next stored value starts from the same state.
            fs::remove(Folder() / "version.txt");
            fs::remove_all(Folder() / "Factory");
        }
    }
}

TEST_F(FactoryFilesTest, TheSameOrANewerVersionLeavesTheFolderAlone)
{
    for (const CRefresher& refresher : Refreshers())
    {
        // The same version, a newer one, and one followed by a newline must all count as not
        // older.
        for (const char* stored : {"1.3.96", "1.4.0", "2.0.0\n"})
        {
            WriteFile(Folder() / "version.txt", stored);
            refresher.refresh(Folder(), Shipped());
            EXPECT_EQ(kUntouched, FolderNames(Folder() / "Factory")) << refresher.name << " " << stored;
            // The stored text is unchanged byte for byte, newline included, so the file was not
            // rewritten.
            EXPECT_EQ(stored, VersionText());
        }
    }
}

TEST_F(FactoryFilesTest, MissingFoldersAreCreatedAndUserStaysEmpty)
{
    for (const CRefresher& refresher : Refreshers())
    {
        // With the whole library folder gone, the refresh must create the library, Factory and
        // User folders itself.
        fs::remove_all(Folder());
        refresher.refresh(Folder(), Shipped());
        EXPECT_EQ(kRefreshed, FolderNames(Folder() / "Factory")) << refresher.name;
        EXPECT_TRUE(fs::is_directory(Folder() / "User"));
        EXPECT_TRUE(FolderNames(Folder() / "User").empty());
        EXPECT_EQ("1.3.96", VersionText());
    }
}

TEST_F(FactoryFilesTest, AnUnknownFolderRemovesNothing)
{
    // A relative folder resolves against the working folder: it is never
    // emptied, and neither is anything when the shipped folder is unknown
    // or missing.
    fs::path working = fs::current_path();
    // The working folder becomes the parent of Library, so the relative path "Library" names the
    // real folder on disk and would reach it if relative paths were accepted.
    fs::current_path(temp.Path() / "Common");
    for (const CRefresher& refresher : Refreshers())
    {
        // The cases are a relative library folder, an empty one, an empty shipped folder, a
        // relative shipped folder, and an absolute shipped folder that does not exist.
        struct Case
        {
            fs::path folder;
            fs::path shipped;
        } cases[] = {{fs::path("Library"), Shipped()},
                     {fs::path(), Shipped()},
                     {Folder(), fs::path()},
                     {Folder(), fs::path("app/shipped")},
                     {Folder(), temp.Path() / "app" / "missing"}};
        for (const Case& c : cases)
        {
            refresher.refresh(c.folder, c.shipped);
            EXPECT_EQ(kUntouched, FolderNames(Folder() / "Factory"))
                << refresher.name << " " << c.folder << " " << c.shipped;
            // No version.txt is written either, so a later start with a usable setup will still
            // refresh.
            EXPECT_FALSE(fs::exists(Folder() / "version.txt"));
        }
    }
    // The working folder is process-wide, so it is put back before the remaining checks.
    fs::current_path(working);
    // Only three of the failure cases are checked by exact log text; the others are required only
    // to remove nothing.
    EXPECT_TRUE(
        Logged("ColourManager: Factory files not refreshed: the colour folder \"Library\" is unknown"));
    EXPECT_TRUE(Logged("LanguageManager: Factory files not refreshed: the language folder \"\" is unknown"));
    EXPECT_TRUE(Logged("LanguageManager: Factory files not refreshed: no shipped folder \"" +
                       (temp.Path() / "app" / "missing").string() + "\""));
}

TEST_F(FactoryFilesTest, AFailedCopyLeavesTheVersionUnwrittenSoTheNextStartTriesAgain)
{
    // A shipped file that cannot be read, even by root: a write-only
    // kernel file behind a link.
    fs::path unreadable;
    // Looks for a regular file that exists but cannot be opened for reading. The error_code
    // overload keeps is_regular_file from throwing when a path is absent or inaccessible.
    for (const char* candidate : {"/sys/bus/pci/rescan", "/proc/sysrq-trigger", "/sys/kernel/uevent_helper"})
    {
        boost::system::error_code error;
        if (fs::is_regular_file(candidate, error) && !std::ifstream(candidate))
        {
            unreadable = candidate;
            break;
        }
    }
    if (unreadable.empty())
    {
        // GTEST_SKIP ends the test here and marks it skipped, not passed.
        GTEST_SKIP() << "no unreadable file on this system";
    }
    // The link ends in .xml, so it is taken as a shipped file and its copy fails.
    fs::create_symlink(unreadable, Shipped() / "broken.xml");
    for (const CRefresher& refresher : Refreshers())
    {
        refresher.refresh(Folder(), Shipped());
        // The readable shipped file is still expected in Factory despite the failed copy.
        EXPECT_TRUE(fs::exists(Folder() / "Factory" / "first.xml")) << refresher.name;
        // version.txt stays unwritten, so the next refresh still sees the folder as outdated.
        EXPECT_FALSE(fs::exists(Folder() / "version.txt")) << refresher.name;
        EXPECT_TRUE(Logged(std::string(refresher.logSource) +
                           ": Failed to copy file: " + (Shipped() / "broken.xml").string()));
    }
}

TEST_F(FactoryFilesTest, AFolderThatCannotBeCreatedIsLogged)
{
    // A plain file where the library folder should be.
    fs::remove_all(Folder());
    // A regular file at the library path makes creating both the library folder and Factory under
    // it fail.
    WriteFile(Folder(), "in the way");
    // InstallFactoryFiles is called directly, with its own CVersionFile and "Test" as the log
    // prefix, bypassing both managers.
    CVersionFile versionFile(Folder(), CVersion(1, 3, 96));
    EXPECT_FALSE(InstallFactoryFiles(Folder(), Shipped(), versionFile, "Test"));
    EXPECT_TRUE(Logged("Test: Failed to create directory: " + Folder().string()));
    EXPECT_TRUE(Logged("Test: Failed to create directory: " + (Folder() / "Factory").string()));
    // The file standing in the way is left as it was.
    EXPECT_EQ("in the way", ReadFile(Folder()));
}

TEST(FactoryFolders, OnlyAbsolutePathsAreKnown)
{
    // An empty path, a bare name and a dot-relative path are all refused; of these four, only the
    // absolute path counts as known.
    EXPECT_FALSE(IsKnownFolder(fs::path()));
    EXPECT_FALSE(IsKnownFolder(fs::path("Colours")));
    EXPECT_FALSE(IsKnownFolder(fs::path("./Colours")));
    EXPECT_TRUE(IsKnownFolder(fs::path("/home/operator/Documents/Kelmar Devices/Common/Colours")));
}
