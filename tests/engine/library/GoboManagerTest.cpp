/*
 * Tests that the gobo manager reads one library per sub-folder of its gobo folder. Each library
 * takes a label and description from library.txt and one gobo per image file, and gobos are
 * resolved through references made of label plus name. The fixture points a manager at a temporary
 * folder, MakeLibrary writes a description and images, and each test calls Load and inspects
 * libraries, gobos and the captured log. Covered are the sort order of libraries and images, the
 * Standard open and closed gobos, case-insensitive lookup, and Latin-1 labels. The limits of 64
 * libraries and 2048 gobos per library, the refused second load, and gobos made by AddGobo without
 * any folder are covered too.
 */
#include "engine/library/GoboManager.h"

#include "support/LibraryTestSupport.h"
#include "support/PersTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
namespace fs = boost::filesystem;

// A gobo folder in a temporary directory: one sub-folder per library.
class GoboManagerTest : public ::testing::Test
{
protected:
    // SetFolder runs before any test body, so Load reads the temporary folder instead of the
    // default one.
    GoboManagerTest() { manager.SetFolder(Gobos()); }

    fs::path Gobos() const { return temp.Path() / "glyphs" / "gobo"; }

    // An empty description writes no library.txt, which lets a test build a library without one.
    // The folder is created even when there is neither a description nor an image.
    void MakeLibrary(const std::string& folder, const std::string& description,
                     const std::vector<std::string>& images)
    {
        if (!description.empty())
        {
            WriteFile(Gobos() / folder / "library.txt", description);
        }
        fs::create_directories(Gobos() / folder);
        for (const std::string& image : images)
        {
            // Placeholder contents; the tests look only at names, order and paths.
            WriteFile(Gobos() / folder / image, "image bytes are never read");
        }
    }

    // Gobo names in library order; the count is cast to int because GetGobo takes a signed index.
    std::vector<std::string> Names(const CGoboLibrary* library) const
    {
        std::vector<std::string> names;
        for (int i = 0; i < static_cast<int>(library->GetCountGobo()); ++i)
        {
            names.push_back(library->GetGobo(i)->GetName());
        }
        return names;
    }

    int CountLogged(const std::string& text) const
    {
        int count = 0;
        for (const std::string& line : log.Texts())
        {
            count += line == text ? 1 : 0;
        }
        return count;
    }

    CTempFolder temp;
    CCapturedLogger log;
    CGoboManager manager{nullptr};
};
} // namespace

TEST_F(GoboManagerTest, LibrariesAreReadWithTheirLabelsAndImages)
{
    // .bmp, .gif and .jpg files in either case load, while .png and .jpeg do not. A file with two
    // dots keeps its first dot in the name, and library.txt.bak is not an image.
    MakeLibrary("Standard", "\"Standard_\"\r\n\r\nname \"The standard gobos\" here\n",
                {"OPEN.bmp", "closed.BMP", "Stars.gif", "Water.jpg", "Water.bmp", "skip.png", "skip.jpeg",
                 "two.dots.bmp", "library.txt.bak"});
    // A directory whose name ends in .bmp must not be taken for an image.
    fs::create_directories(Gobos() / "Standard" / "nested.bmp");
    MakeLibrary("another", "\"Other_\"\n\"More\"\n", {"b.gif", "A.gif"});
    // A folder starting with a dot is expected to be skipped, as the count of two libraries shows.
    MakeLibrary(".svn", "\"Svn_\"\n\"-\"\n", {"x.bmp"});
    // An image directly in the gobo folder belongs to no library and adds no gobo.
    WriteFile(Gobos() / "loose.bmp", "not in a library");

    manager.Load();
    // "another" comes before "Standard" only because case is ignored; a case-sensitive order would
    // put Standard first.
    ASSERT_EQ(2u, manager.GetCountLibrary());
    // Sorted by folder name without regard to case.
    const CGoboLibrary* other = manager.GetLibrary(0);
    const CGoboLibrary* standard = manager.GetLibrary(1);
    EXPECT_EQ("another", other->GetFolderName());
    EXPECT_EQ("Other_", other->GetLabel());
    EXPECT_EQ("Standard_", standard->GetLabel());
    EXPECT_EQ("The standard gobos", standard->GetDescription());
    // Bitmaps, then GIF, then JPEG; two dots keep the first in the name.
    EXPECT_EQ((std::vector<std::string>{"closed", "OPEN", "two.dots", "Water", "Stars", "Water"}),
              Names(standard));
    // The two GIFs also sort without regard to case, A before b.
    EXPECT_EQ((std::vector<std::string>{"A", "b"}), Names(other));
    // Eight gobos: six from Standard and two from another; the skipped files and loose.bmp add
    // none.
    EXPECT_EQ(8u, manager.GetCountGobo());

    // OPEN is Standard's second gobo because closed sorts first. The pointer comparisons show the
    // open and closed gobos are the library's own objects.
    EXPECT_EQ(standard->GetGobo(1), manager.GetStandardOpen());
    EXPECT_EQ(standard->GetGobo(0), manager.GetStandardClosed());
    EXPECT_EQ(manager.GetStandardOpen(), manager.GetOpen());
    EXPECT_EQ(manager.GetStandardClosed(), manager.GetClosed());
    EXPECT_EQ(manager.GetStandardOpen(), manager.GetOpenGobo());
    // The reference joins the label, which already ends in its underscore, with the name, all in
    // capitals: Standard_ plus OPEN gives STANDARD_OPEN.
    EXPECT_EQ("STANDARD_OPEN", manager.GetOpen()->GetReference());
    EXPECT_EQ(Gobos() / "Standard" / "OPEN.bmp", manager.GetOpen()->GetPath());
    EXPECT_EQ(standard, manager.GetOpen()->GetLibrary());

    // Counted exactly, so each summary line must appear once for one Load.
    EXPECT_EQ(1, CountLogged("GoboManager: Loading gobos from \"" + Gobos().string() + "\""));
    EXPECT_EQ(1, CountLogged("GoboLibrary: 6 gobos loaded"));
    EXPECT_EQ(1, CountLogged("GoboManager: 2 libraries loaded (8 gobos)"));
}

TEST_F(GoboManagerTest, ReferencesResolveThroughTheFirstUnderscore)
{
    // Big_Star has an underscore of its own, and Water comes as both a bitmap and a GIF.
    MakeLibrary("Standard", "\"Standard_\"\n\"-\"\n", {"OPEN.bmp", "Water.bmp", "Water.gif", "Big_Star.bmp"});
    // Plain's label has no trailing underscore, so its label and gobo name run together in a
    // reference.
    MakeLibrary("Plain", "\"Plain\"\n\"no underscore\"\n", {"Dots.bmp"});
    // An empty label makes a reference the bare name, so a name with its own underscore, such as
    // Odd_Name, cannot be told apart from a label.
    MakeLibrary("Unlabelled", "\"\"\n\"empty label\"\n", {"Ring.bmp", "Odd_Name.bmp"});
    manager.Load();
    // Libraries are found by label without regard to case.
    const CGoboLibrary* standard = manager.FindLibrary("standard_");
    ASSERT_NE(nullptr, standard);
    // A reference splits at its first underscore: up to and including it picks the library by
    // label, the rest picks the gobo. STANDARD_BIG_STAR splits into STANDARD_ and BIG_STAR, so
    // names with their own underscore still resolve. ODD_NAME splits into ODD_ and NAME and finds
    // no library. A reference without an underscore, such as RING, is looked up in the
    // empty-labelled library, where PLAINDOTS does not exist.
    struct Case
    {
        const char* reference;
        const CGobo* gobo;
    } cases[] = {
        {"STANDARD_OPEN", standard->FindGobo("OPEN")},
        {"standard_open", standard->FindGobo("OPEN")},
        {"Standard_WATER", standard->GetGobo(2)}, // the bitmap, before the GIF
        {"STANDARD_BIG_STAR", standard->FindGobo("Big_Star")},
        {"STANDARD_", nullptr},
        {"STANDARD_MISSING", nullptr},
        {"NOSUCH_OPEN", nullptr},
        {"PLAINDOTS", nullptr},
        {"RING", manager.FindLibrary("")->FindGobo("Ring")},
        {"ODD_NAME", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.gobo, manager.FindGobo(c.reference)) << c.reference;
    }
    // Of two gobos with the same name, the first in library order, the bitmap, is found.
    EXPECT_EQ(".bmp", manager.FindGobo("STANDARD_WATER")->GetPath().extension().string());
    // The GIF Water sits at index 3, after the three bitmaps Big_Star, OPEN and Water.
    EXPECT_EQ(".gif", standard->GetGobo(3)->GetPath().extension().string());
    // A gobo's reference finds it again when its label ends in its only "_"
    // or is empty and its name has none.
    for (int l = 0; l < static_cast<int>(manager.GetCountLibrary()); ++l)
    {
        const CGoboLibrary* library = manager.GetLibrary(l);
        for (int g = 0; g < static_cast<int>(library->GetCountGobo()); ++g)
        {
            const CGobo* gobo = library->GetGobo(g);
            // Plain is excluded because its label lacks the separating underscore. Odd_Name is
            // excluded because its own underscore splits the reference.
            const bool resolves =
                library->GetLabel() == "Standard_" ||
                (library->GetLabel().empty() && gobo->GetName().find('_') == std::string::npos);
            if (resolves && gobo->GetName() != "Water")
            {
                EXPECT_EQ(gobo, manager.FindGobo(gobo->GetReference())) << gobo->GetReference();
            }
        }
    }
    // A Plain gobo still gets a reference, label plus name in capitals, even though it does not
    // resolve.
    EXPECT_EQ("PLAINDOTS", manager.FindLibrary("plain")->GetGobo(0)->GetReference());
}

TEST_F(GoboManagerTest, OnlyTheFolderNamedExactlyStandardGivesTheStandardGobos)
{
    // The label is still Standard_, so references resolve. The open and closed gobos, however,
    // come only from a folder named Standard in that exact case.
    MakeLibrary("standard", "\"Standard_\"\n\"-\"\n", {"OPEN.bmp", "closed.bmp"});
    manager.Load();
    EXPECT_EQ(nullptr, manager.GetOpen());
    EXPECT_EQ(nullptr, manager.GetClosed());
    EXPECT_EQ(nullptr, manager.GetOpenGobo());
    EXPECT_NE(nullptr, manager.FindGobo("STANDARD_OPEN"));
}

TEST_F(GoboManagerTest, ABrokenOrMissingLibraryFileIsLogged)
{
    // A-None has no library.txt; B-OneLine's file has a label line followed only by blank lines.
    MakeLibrary("A-None", "", {"one.bmp"});
    MakeLibrary("B-OneLine", "\"Only_\"\n\n\n", {"one.bmp", "two.gif"});
    manager.Load();
    ASSERT_EQ(2u, manager.GetCountLibrary());
    // Without "library.txt" an empty library stays in the list.
    EXPECT_EQ("", manager.GetLibrary(0)->GetLabel());
    // one.bmp is not loaded, so a missing description file leaves the library empty.
    EXPECT_EQ(0u, manager.GetLibrary(0)->GetCountGobo());
    // With one line the label stays empty but the images load.
    EXPECT_EQ("", manager.GetLibrary(1)->GetLabel());
    EXPECT_EQ(2u, manager.GetLibrary(1)->GetCountGobo());
    EXPECT_EQ(1, CountLogged("GoboLibrary: Could not find corresponding \"library.txt\"."));
    EXPECT_EQ(1, CountLogged("GoboLibrary: Error reading \"library.txt\"."));
    // Neither library is named Standard, so there is no open gobo.
    EXPECT_EQ(nullptr, manager.GetOpen());
}

TEST_F(GoboManagerTest, LabelsInLatin1AreKeptAsUtf8)
{
    // Label, description and image name are all written as Latin-1 bytes, not UTF-8.
    MakeLibrary("Caf", "\"Caf\xe9_\"\n\"D\xe9j\xe0 vu\"\n", {"Ros\xe9.bmp"});
    manager.Load();
    const CGoboLibrary* library = manager.GetLibrary(0);
    EXPECT_EQ("Café_", library->GetLabel());
    EXPECT_EQ("Déjà vu", library->GetDescription());
    EXPECT_EQ("Rosé", library->GetGobo(0)->GetName());
    // The reference is matched against the converted UTF-8 text, with R and r treated alike.
    EXPECT_EQ(library->GetGobo(0), manager.FindGobo("Café_rosé"));
}

TEST_F(GoboManagerTest, SixtyFourLibrariesLoadTheSixtyFifthIsLeftOut)
{
    // lib00 to lib63: exactly at the limit, so all load and no limit message is logged.
    for (int i = 0; i < 64; ++i)
    {
        char folder[16];
        // Two digits keep a text sort in numeric order.
        std::snprintf(folder, sizeof(folder), "lib%02i", i);
        MakeLibrary(folder, std::string("\"") + folder + "_\"\n\"-\"\n", {"g.bmp"});
    }
    manager.Load();
    EXPECT_EQ(64u, manager.GetCountLibrary());
    EXPECT_EQ(0, CountLogged("GoboManager: The maximum number of gobo libaries is 64.\nTherefor one or more "
                             "libaries are not loaded from \"" +
                             Gobos().string() + "\"."));

    // One more, named to sort first without regard to case: the last in
    // that order is the one left out.
    MakeLibrary("LIB", "\"Extra_\"\n\"-\"\n", {"g.bmp"});
    // A fresh manager is needed because a second Load on the first one is refused.
    CGoboManager second(nullptr);
    second.SetFolder(Gobos());
    second.Load();
    EXPECT_EQ(64u, second.GetCountLibrary());
    EXPECT_EQ("LIB", second.GetLibrary(0)->GetFolderName());
    // lib63 is the library that no longer fits, while lib62 is still loaded.
    EXPECT_EQ(nullptr, second.FindLibrary("lib63_"));
    EXPECT_NE(nullptr, second.FindLibrary("lib62_"));
    // The limit message appears once in total, for the second manager's load.
    EXPECT_EQ(1, CountLogged("GoboManager: The maximum number of gobo libaries is 64.\nTherefor one or more "
                             "libaries are not loaded from \"" +
                             Gobos().string() + "\"."));
}

TEST_F(GoboManagerTest, TwoThousandAndFortyEightGobosLoadTheNextIsLeftOut)
{
    std::vector<std::string> images;
    // 2047 GIFs plus one JPEG fill the library to exactly 2048 gobos.
    for (int i = 0; i < 2047; ++i)
    {
        char name[16];
        // Four digits keep a text sort in numeric order.
        std::snprintf(name, sizeof(name), "g%04i.gif", i);
        images.push_back(name);
    }
    images.push_back("last.jpg");
    MakeLibrary("Many", "\"Many_\"\n\"-\"\n", images);
    const std::string limit =
        "GoboLibrary: The maximum number of gobos loaded per library is 2048.\nTherefor one "
        "or more gobos are not loaded from \"" +
        (Gobos() / "Many").string() + "\".";
    manager.Load();
    EXPECT_EQ(2048u, manager.GetCountGobo());
    EXPECT_EQ(0, CountLogged(limit));

    // A bitmap comes before every GIF and JPEG in the count: the JPEG goes.
    WriteFile(Gobos() / "Many" / "zzz.bmp", "");
    CGoboManager second(nullptr);
    second.SetFolder(Gobos());
    second.Load();
    const CGoboLibrary* many = second.GetLibrary(0);
    EXPECT_EQ(2048u, many->GetCountGobo());
    // zzz comes first despite its name because bitmaps come before GIFs and JPEGs.
    EXPECT_EQ("zzz", many->GetGobo(0)->GetName());
    EXPECT_EQ(nullptr, many->FindGobo("last"));
    EXPECT_EQ(1, CountLogged(limit));
    // An index past the end or below zero gives null rather than a gobo.
    EXPECT_EQ(nullptr, many->GetGobo(2048));
    EXPECT_EQ(nullptr, many->GetGobo(-1));
}

TEST_F(GoboManagerTest, ASecondLoadIsRefusedAndTheGobosStay)
{
    MakeLibrary("Standard", "\"Standard_\"\n\"-\"\n", {"OPEN.bmp"});
    manager.Load();
    // Kept to check that the second Load leaves the same objects in place.
    const CGobo* open = manager.GetOpen();
    ASSERT_NE(nullptr, open);
    // Adds closed.bmp; if the second Load read the folder again, a closed gobo would appear.
    MakeLibrary("Standard", "\"Standard_\"\n\"-\"\n", {"closed.bmp"});
    manager.Load();
    EXPECT_EQ(open, manager.GetOpen());
    EXPECT_EQ(open, manager.FindGobo("STANDARD_OPEN"));
    EXPECT_EQ(nullptr, manager.GetClosed());
    EXPECT_EQ(1, CountLogged("GoboManager: Gobo libraries are loaded already; the second load is ignored"));
}

TEST_F(GoboManagerTest, BeforeLoadingEveryFindGivesNone)
{
    MakeLibrary("Standard", "\"Standard_\"\n\"-\"\n", {"OPEN.bmp"});
    // The files exist on disk, but Load has not run, so nothing is found.
    EXPECT_EQ(nullptr, manager.FindGobo("STANDARD_OPEN"));
    EXPECT_EQ(nullptr, manager.GetOpen());
    EXPECT_EQ(nullptr, manager.GetOpenGobo());
    EXPECT_EQ(0u, manager.GetCountGobo());
}

TEST_F(GoboManagerTest, WithoutAGoboFolderNothingIsLoaded)
{
    // A folder that does not exist: Load still logs its summary line, with zero counts.
    manager.SetFolder(temp.Path() / "missing");
    manager.Load();
    EXPECT_EQ(0u, manager.GetCountLibrary());
    EXPECT_EQ(1, CountLogged("GoboManager: 0 libraries loaded (0 gobos)"));
}

TEST(GoboRegistration, RegisteredGobosStandForTheStandardLibrary)
{
    // No folder and no Load; AddGobo makes gobos from references alone.
    CGoboManager manager(nullptr);
    const CGobo* open = manager.AddGobo("STANDARD_OPEN");
    // Adding the same reference in another case gives back the existing gobo.
    EXPECT_EQ(open, manager.AddGobo("standard_open"));
    // A registered STANDARD_OPEN becomes the open gobo, so the Standard role is taken from the
    // reference.
    EXPECT_EQ(open, manager.GetOpen());
    EXPECT_EQ(open, manager.GetOpenGobo());
    EXPECT_EQ(nullptr, manager.GetClosed());
    const CGobo* closed = manager.AddGobo("STANDARD_CLOSED");
    EXPECT_EQ(closed, manager.GetClosed());
    EXPECT_EQ("STANDARD_CLOSED", closed->GetReference());
    const CGobo* stars = manager.AddGobo("ROSCO_STARS");
    EXPECT_EQ(stars, manager.FindGobo("rosco_stars"));
    // Two libraries: one for the STANDARD_ label and one for the other label.
    EXPECT_EQ(2u, manager.GetCountLibrary());
    // Fixtures hold these gobos: a load from the folders is refused.
    manager.Load();
    // The registered gobo is still found after the refused load.
    EXPECT_EQ(stars, manager.FindGobo("ROSCO_STARS"));
}

TEST(GoboNames, TheNameIsTheFileNameUpToItsLastDot)
{
    struct Case
    {
        const char* file;
        const char* name;
    } cases[] = {{"OPEN.bmp", "OPEN"}, {"two.dots.gif", "two.dots"}, {"plain", "plain"}, {".bmp", ""}};
    // The last dot ends the name. A file without a dot keeps all of it, and a name that is only an
    // extension gives the empty string.
    for (const Case& c : cases)
    {
        // Built with no library; the name comes from the path alone.
        CGobo gobo(nullptr, fs::path("/gobos") / c.file);
        EXPECT_EQ(c.name, gobo.GetName()) << c.file;
    }
}

TEST(GoboFolders, TheDefaultFolderIsInTheApplicationFolder)
{
    // The application and common folders get different roots, so the test shows which one the gobo
    // folder comes from.
    CScopedFolders folders("/opt/tavrik", "/home/operator/Common");
    CGoboManager manager(nullptr);
    EXPECT_EQ(fs::path("/opt/tavrik") / "glyphs" / "gobo", manager.GetFolder());
}
