/*
 * Tests the proxy's gobo libraries, which are read from folders on disk rather than mirrored from
 * the engine. Each subfolder of a root is a library: an optional "library.txt" gives a quoted
 * label and description, and its image files become gobos. The helpers build such trees in a
 * temporary folder. The fixture blanks ApplicationDirectory while a test runs so the manager's
 * constructor reads nothing, and it captures log lines with their levels. Tests cover ordering,
 * identifier lookup, the caps on libraries and gobos, a missing folder, the shipped folder, and
 * images loaded lazily through a static loader.
 */
#include "proxy/library/PrxGoboManager.h"

#include "platform/Folders.h"
#include "proxy/library/PrxGobo.h"
#include "proxy/library/PrxGoboLibrary.h"
#include "support/TempFolder.h"
#include "util/Log.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <fstream>
#include <string>
#include <vector>

namespace
{
namespace fs = boost::filesystem;

// Parent folders are created first, so any nested path can be written in one call.
void Write(const fs::path& path, const std::string& text = "BM")
{
    fs::create_directories(path.parent_path());
    std::ofstream file(path.string(), std::ios::binary);
    file << text;
}

// A library folder with its "library.txt" (when a label is given) and the
// image files named.
void MakeLibrary(const fs::path& folder, const std::string* label, const std::vector<std::string>& images)
{
    fs::create_directories(folder);
    if (label)
    {
        // Two quoted lines: the first becomes the label and the second the description.
        Write(folder / "library.txt", "\"" + *label + "\"\n\"A library of tests\"\n");
    }
    for (const std::string& image : images)
    {
        Write(folder / image);
    }
}

// Keeps the level of each line, which the shared captured log drops.
class CLevelLog : public CLogSink
{
public:
    // Constructing the sink installs it and keeps the one it replaced; destroying it puts that one
    // back. Lines arrive as "source: text @level", with the level written as its integer.
    CLevelLog() : m_previous(SetLogSink(this)) {}
    ~CLevelLog() override { SetLogSink(m_previous); }
    void Log(const std::string& source, const std::string& text, TLogLevel level) override
    {
        lines.push_back(source + ": " + text + " @" + std::to_string(level));
    }
    std::vector<std::string> lines;

private:
    CLogSink* m_previous;
};

// Collects stems in the library's own order, for comparing whole lists at once.
std::vector<std::string> Stems(const CPrxGoboLibrary& library)
{
    std::vector<std::string> stems;
    for (uint32_t i = 0; i < library.GetCountGobo(); ++i)
    {
        stems.push_back(library.GetGobo(i)->GetStem());
    }
    return stems;
}

class PrxGoboManagerTest : public ::testing::Test
{
protected:
    // The real directory is saved before being blanked; the destructor restores it so later tests
    // see the program's folder again.
    PrxGoboManagerTest() : m_application(ApplicationDirectory())
    {
        // The manager reads the program's own folder at construction; these
        // tests read folders of their own afterwards.
        ApplicationDirectory() = fs::path();
    }
    ~PrxGoboManagerTest() override { ApplicationDirectory() = m_application; }

    // Every library tree lives under the temporary folder and goes away with it.
    fs::path Root() const { return temp.Path() / "gobo"; }

    CTempFolder temp;
    CLevelLog log;

private:
    fs::path m_application;
};
} // namespace

TEST_F(PrxGoboManagerTest, LibrariesReadTheirLabelAndListTheirImagesInOneOrder)
{
    const std::string gb = "GB_";
    const std::string one = "\"only one line\"";
    // Of beta's six files, "notes.txt" is not listed as a gobo.
    MakeLibrary(Root() / "beta", &gb, {"b.jpg", "A.bmp", "c.gif", "notes.txt", "open.bmp", "my_gobo.gif"});
    MakeLibrary(Root() / "Alpha", nullptr, {"x.bmp"});
    fs::create_directories(Root() / "gamma");
    Write(Root() / "gamma" / "library.txt", one + "\n");
    Write(Root() / "gamma" / "y.bmp");
    // The version-control folder is never a library.
    MakeLibrary(Root() / ".svn", &gb, {"z.bmp"});
    // A loose image at the root is not a library.
    Write(Root() / "stray.bmp");

    CPrxGoboManager manager(nullptr);
    // Clearing after construction leaves only Load's own line, logged at level 1.
    log.lines.clear();
    manager.Load(Root());
    EXPECT_EQ((std::vector<std::string>{"PrxGoboManager: 3 libraries loaded @1"}), log.lines);
    ASSERT_EQ(3u, manager.GetCountLibrary());

    // Sorted without regard to case; a folder without "library.txt" stays,
    // empty and without a label.
    const CPrxGoboLibrary* alpha = manager.GetLibrary(0);
    EXPECT_EQ("Alpha", alpha->GetFolderName());
    EXPECT_EQ("", alpha->GetLabel());
    EXPECT_EQ(0u, alpha->GetCountGobo());

    const CPrxGoboLibrary* beta = manager.GetLibrary(1);
    EXPECT_EQ("GB_", beta->GetLabel());
    EXPECT_EQ("A library of tests", beta->GetDescription());
    // Stems drop their extensions and sort without regard to case: "A" comes before "b" and "c".
    EXPECT_EQ((std::vector<std::string>{"A", "b", "c", "my_gobo", "open"}), Stems(*beta));

    // Fewer than two lines: no label, but the images still load.
    const CPrxGoboLibrary* gamma = manager.GetLibrary(2);
    EXPECT_EQ("", gamma->GetLabel());
    EXPECT_EQ((std::vector<std::string>{"y"}), Stems(*gamma));

    // A library's index is its place in the sorted list.
    EXPECT_EQ(1, beta->GetIndex());
    EXPECT_EQ(-1, manager.IndexOfLibrary(nullptr));
    EXPECT_EQ(nullptr, manager.GetLibrary(3));
    // Folder lookup ignores case but must match the whole name; label lookup ignores case too.
    EXPECT_EQ(beta, manager.FindLibraryByFolder("BETA"));
    EXPECT_EQ(nullptr, manager.FindLibraryByFolder("bet"));
    EXPECT_EQ(beta, manager.FindLibraryByLabel("gb_"));
}

TEST_F(PrxGoboManagerTest, IdentifiersAreTheLabelAndTheStemUpperCasedSplitAtTheFirstUnderscore)
{
    const std::string gb = "GB_";
    const std::string std = "Std";
    MakeLibrary(Root() / "a", &gb, {"open.bmp", "my_gobo.gif"});
    MakeLibrary(Root() / "b", &std, {"open.bmp"});
    CPrxGoboManager manager(nullptr);
    manager.Load(Root());

    struct SCase
    {
        const char* identifier;
        const char* stem;
        const char* folder;
    };
    // An identifier is the label followed by the upper-cased stem. Lookup ignores case, and an
    // identifier is split after the label's first underscore, so "GB_MY_GOBO" yields "GB_" and
    // "MY_GOBO", which finds "my_gobo".
    const std::vector<SCase> cases = {
        {"GB_OPEN", "open", "a"},
        {"gb_open", "open", "a"},
        // Only the first underscore splits.
        {"GB_MY_GOBO", "my_gobo", "a"},
        // A label without an underscore makes identifiers nothing resolves.
        {"STDOPEN", nullptr, nullptr},
        {"GB_CLOSED", nullptr, nullptr},
        {"", nullptr, nullptr},
    };
    for (const SCase& row : cases)
    {
        const CPrxGobo* gobo = manager.FindGobo(row.identifier);
        if (!row.stem)
        {
            EXPECT_EQ(nullptr, gobo) << row.identifier;
            continue;
        }
        ASSERT_NE(nullptr, gobo) << row.identifier;
        EXPECT_EQ(row.stem, gobo->GetStem());
        EXPECT_EQ(row.folder, gobo->GetLibrary()->GetFolderName());
    }
    const CPrxGobo* open = manager.FindGobo("GB_OPEN");
    EXPECT_EQ("GB_OPEN", open->GetId());
    EXPECT_EQ("GB_OPEN", CPrxGoboManager::GetIdOf(open));
    EXPECT_EQ("", CPrxGoboManager::GetIdOf(nullptr));
    // "Std" has no underscore, so its gobo still gets "STDOPEN" as its identifier, yet FindGobo
    // cannot resolve it.
    EXPECT_EQ("STDOPEN", manager.GetLibrary(1)->GetGobo(0)->GetId());
    EXPECT_EQ("GB_MY_GOBO", manager.FindGobo("gb_my_gobo")->GetId());
    // A gobo with no library has no identifier and index -1.
    CPrxGobo orphan(nullptr, "loose.bmp");
    EXPECT_EQ("", orphan.GetId());
    EXPECT_EQ(-1, orphan.GetIndex());
}

TEST_F(PrxGoboManagerTest, AtMost64LibrariesOf2048Gobos)
{
    const std::string label = "Many_";
    // The folders run from "lib00" to "lib64". Zero-padding makes the name order match the numeric
    // order, so the 65th, "lib64", is the one left out.
    for (int i = 0; i < 65; ++i)
    {
        char name[16];
        std::snprintf(name, sizeof(name), "lib%02d", i);
        MakeLibrary(Root() / name, &label, {});
    }
    std::vector<std::string> images;
    // The 2050 names run from "g0000" to "g2049"; only the first 2048, up to "g2047", are kept.
    for (int i = 0; i < 2050; ++i)
    {
        char name[16];
        std::snprintf(name, sizeof(name), "g%04d.bmp", i);
        images.push_back(name);
    }
    // Rewrites lib00's label file and adds the images to the folder made in the loop above.
    MakeLibrary(Root() / "lib00", &label, images);
    CPrxGoboManager manager(nullptr);
    manager.Load(Root());
    ASSERT_EQ(64u, manager.GetCountLibrary());
    EXPECT_EQ("lib63", manager.GetLibrary(63)->GetFolderName());
    EXPECT_EQ(nullptr, manager.FindLibraryByFolder("lib64"));
    const CPrxGoboLibrary* full = manager.GetLibrary(0);
    ASSERT_EQ(2048u, full->GetCountGobo());
    EXPECT_EQ("g2047", full->GetGobo(2047)->GetStem());
    EXPECT_EQ(nullptr, full->FindGobo("g2048"));
}

TEST_F(PrxGoboManagerTest, AMissingFolderGivesNoLibraries)
{
    CPrxGoboManager manager(nullptr);
    log.lines.clear();
    // A folder that does not exist still logs the count line, at level 1, with zero libraries.
    manager.Load(Root() / "none");
    EXPECT_EQ(0u, manager.GetCountLibrary());
    EXPECT_EQ((std::vector<std::string>{"PrxGoboManager: 0 libraries loaded @1"}), log.lines);
    EXPECT_EQ(nullptr, manager.FindGobo("STANDARD_OPEN"));
}

// The real default: the program's own "glyphs/gobo" folder (drawn by the
// build beside the program), read at construction, holds the Standard
// library of the factory personalities.
TEST_F(PrxGoboManagerTest, TheProgramsOwnFolderHoldsTheStandardLibrary)
{
    // TAVRIK_EXE comes from the build. Its folder becomes the program folder, so the constructor
    // reads the shipped libraries and logs one line.
    ApplicationDirectory() = fs::path(TAVRIK_EXE).parent_path();
    log.lines.clear();
    CPrxGoboManager manager(nullptr);
    ASSERT_EQ(1u, log.lines.size());
    const CPrxGoboLibrary* standard = manager.FindLibraryByFolder("Standard");
    ASSERT_NE(nullptr, standard);
    EXPECT_EQ("Standard_", standard->GetLabel());
    const CPrxGobo* open = manager.FindGobo("STANDARD_OPEN");
    ASSERT_NE(nullptr, open);
    // The stem keeps the case of the file name, while lookup and the identifier are upper-cased.
    EXPECT_EQ("OPEN", open->GetStem());
    ASSERT_NE(nullptr, manager.FindGobo("STANDARD_CLOSED"));
    EXPECT_EQ("STANDARD_CLOSED", manager.FindGobo("standard_closed")->GetId());
}

// Images come through the loader the screen layer installs; without one a
// gobo has none, and a file that fails is not read again.
TEST_F(PrxGoboManagerTest, ImagesLoadOnceThroughTheInstalledLoader)
{
    const std::string gb = "GB_";
    MakeLibrary(Root() / "a", &gb, {"open.bmp", "broken.bmp"});
    CPrxGoboManager manager(nullptr);
    manager.Load(Root());
    CPrxGobo* open = manager.FindGobo("GB_OPEN");
    CPrxGobo* broken = manager.FindGobo("GB_BROKEN");

    // The loader is static and shared by every gobo. Without one, GetImage returns an empty image
    // and the gobo does not count as loaded, so it can load later.
    CPrxGoboManager::SetImageLoader(nullptr);
    EXPECT_TRUE(open->GetImage().IsEmpty());
    EXPECT_FALSE(open->IsLoaded());

    std::vector<std::string> read;
    // The loader records each file it is asked for and fails only for "broken.bmp".
    CPrxGoboManager::SetImageLoader(
        [&read](CKelmarImage& image, const fs::path& file)
        {
            read.push_back(file.filename().string());
            if (file.filename() == "broken.bmp")
            {
                return false;
            }
            image = CKelmarImage(2, 3);
            return true;
        });
    EXPECT_EQ(2, open->GetImage().GetWidth());
    EXPECT_EQ(3, open->GetImage().GetHeight());
    EXPECT_TRUE(broken->GetImage().IsEmpty());
    // The repeated call does not retry the failed file: each file appears once in `read`.
    EXPECT_TRUE(broken->GetImage().IsEmpty());
    EXPECT_EQ((std::vector<std::string>{"open.bmp", "broken.bmp"}), read);
    // Clearing the static loader keeps it out of later tests.
    CPrxGoboManager::SetImageLoader(nullptr);
}
