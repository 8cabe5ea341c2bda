/*
 * Checks that the colour, gobo and language libraries shipped with the program install and load
 * without a single complaint in the captured log, and that their contents are usable. Each test
 * builds a manager against the scoped folders, loads it, runs Complaints() over the log, then
 * checks the content: unique labels, the palettes an image can fall back on, every gobo a factory
 * personality names, the numbered gobos and an English translation that maps each phrase to
 * itself. The fixture's members hold the temporary folder, the log capture, a fixed program
 * version and the folder redirection for the whole of each test.
 */
#include "engine/library/ColourItem.h"
#include "engine/library/ColourLibrary.h"
#include "engine/library/ColourManager.h"
#include "engine/library/GoboManager.h"
#include "engine/library/Language.h"
#include "engine/library/LanguageManager.h"
#include "support/LibraryTestSupport.h"
#include "support/PersTestSupport.h"
#include "util/XmlFile.h"

#include <gtest/gtest.h>

#include <tinyxml.h>

#include <set>
#include <string>

// The libraries that come with the program, read the way the program reads
// them: installed from the shipped folders beside the executable into the
// common data folder, then loaded. A broken file fails here, not in a show.
namespace
{
namespace fs = boost::filesystem;

class ShippedLibrariesTest : public ::testing::Test
{
protected:
    // The folder redirection reads temp.Path(), so it works only because temp is declared before
    // folders and so is built first; swapping the two member declarations would read a folder that
    // does not exist yet.
    ShippedLibrariesTest() : folders(fs::path(TAVRIK_SOURCE_DIR) / "data", temp.Path() / "Common") {}

    // Lines that say something went wrong while loading.
    std::vector<std::string> Complaints() const
    {
        // A line is kept if it holds any of the words as a plain substring. The words are cut so
        // that letter case does not matter where it would: "rror" matches both "Error" and
        // "error", and "ailed" matches both "Failed" and "failed".
        std::vector<std::string> complaints;
        for (const std::string& line : log.Texts())
        {
            for (const char* word :
                 {"rror", "ailed", "duplicate", "skipped", "not found", "maximum", "Could not"})
            {
                if (line.find(word) != std::string::npos)
                {
                    complaints.push_back(line);
                    // The break stops a line that holds two of the words, such as "Error: file not
                    // found", from being added twice.
                    break;
                }
            }
        }
        return complaints;
    }

    CTempFolder temp;
    CCapturedLogger log;
    CScopedProgramVersion version{CVersion(1, 3, 96)};
    CScopedFolders folders;
};
} // namespace

TEST_F(ShippedLibrariesTest, TheFactoryColoursInstallAndLoad)
{
    CRecordingParent parent;
    CColourManager colours(nullptr);
    colours.SetParent(&parent);
    // Setting the parent already places the factory files: the Factory folder holds exactly the
    // two shipped files before Load is ever called.
    EXPECT_EQ(temp.Path() / "Common" / "Colours", colours.GetFolder());
    EXPECT_EQ((std::set<std::string>{"colours.xml", "palettes.xml"}),
              FolderNames(colours.GetFolder() / "Factory"));
    colours.Load();
    // gtest evaluates the streamed message only when the check fails, so front() is called only on
    // a list that has at least one line.
    EXPECT_TRUE(Complaints().empty()) << Complaints().front();

    // These are lower bounds, so adding colours or families to the shipped files does not break
    // the test.
    EXPECT_GE(colours.GetCountLibrary(), 6u);
    EXPECT_GE(colours.GetCountItem(), 60u);
    std::set<std::string> families;
    for (int f = 0; f < static_cast<int>(colours.GetCountLibrary()); ++f)
    {
        const CColourLibrary* family = colours.GetLibrary(f);
        // insert().second is false when the set already holds the label, so the second family with
        // the same label fails and is named.
        EXPECT_TRUE(families.insert(family->GetLabel()).second) << family->GetLabel();
        std::set<std::string> labels;
        for (int c = 0; c < static_cast<int>(family->GetCountItem()); ++c)
        {
            const CColourItem* colour = family->GetItem(c);
            EXPECT_TRUE(labels.insert(colour->GetLabel()).second) << colour->GetLabel();
            // Every factory colour must be fully opaque.
            EXPECT_EQ(255, colour->GetColour().GetAlpha());
            // Named by colour, never by a number.
            EXPECT_EQ(std::string::npos, colour->GetLabel().find_first_of("0123456789"))
                << colour->GetLabel();
        }
    }
    // The names a personality is most likely to use resolve to their colour.
    EXPECT_EQ(CRgba(255, 0, 0, 255), colours.FindColour("Red"));
    // The lowercase "blue" must still resolve, so this lookup does not depend on the letter case
    // of the name.
    EXPECT_EQ(CRgba(0, 0, 255, 255), colours.FindColour("blue"));
    EXPECT_EQ(CRgba(255, 255, 255, 255), colours.FindColour("White"));
    // An image without a colour table of its own finds one of every usual size.
    for (uint32_t size : {2u, 4u, 16u, 256u})
    {
        // Each of the sizes 2, 4, 16 and 256 must have a library, and entry 0 of each must be
        // opaque black.
        const CColourLibrary* palette = colours.FindLibraryOfSize(size);
        ASSERT_NE(nullptr, palette) << size;
        EXPECT_EQ(CRgba(0, 0, 0, 255), palette->GetItem(0)->GetColour());
    }
    EXPECT_EQ(CRgba(255, 255, 255, 255), colours.FindLibraryOfSize(256)->GetItem(215)->GetColour());
}

TEST_F(ShippedLibrariesTest, TheStandardGobosCoverEveryGoboOfTheFactoryPersonalities)
{
    // The gobo images are drawn by the build: read the copy beside the program.
    CScopedFolders built(fs::path(TAVRIK_EXE).parent_path(), temp.Path() / "Common");
    CGoboManager gobos(nullptr);
    gobos.Load();
    EXPECT_TRUE(Complaints().empty()) << Complaints().front();
    // The library is looked up by "Standard_" but lives in a folder named "Standard", so the
    // lookup key and the folder name are separate values.
    const CGoboLibrary* standard = gobos.FindLibrary("Standard_");
    ASSERT_NE(nullptr, standard);
    EXPECT_EQ("Standard", standard->GetFolderName());
    ASSERT_NE(nullptr, gobos.GetOpen());
    ASSERT_NE(nullptr, gobos.GetClosed());
    EXPECT_EQ("STANDARD_OPEN", gobos.GetOpen()->GetReference());
    EXPECT_EQ("STANDARD_CLOSED", gobos.GetClosed()->GetReference());
    // GetOpenGobo hands back the same object as GetOpen, not a copy.
    EXPECT_EQ(gobos.GetOpen(), gobos.GetOpenGobo());

    // Every gobo element of every factory personality file.
    size_t references = 0;
    // Each file in the factory personality folder is parsed; one that does not read as XML fails
    // the test right there.
    for (fs::directory_iterator it(fs::path(TAVRIK_SOURCE_DIR) / "data" / "personalities"), end; it != end;
         ++it)
    {
        TiXmlDocument document;
        ASSERT_TRUE(ReadXmlFile(it->path(), document)) << it->path();
        std::vector<const TiXmlNode*> nodes = {&document};
        // The tree is walked depth first with an explicit stack rather than by recursion, so a
        // gobo element at any depth is reached. Children are pushed before the node itself is
        // inspected.
        while (!nodes.empty())
        {
            const TiXmlNode* node = nodes.back();
            nodes.pop_back();
            for (const TiXmlNode* child = node->FirstChild(); child; child = child->NextSibling())
            {
                nodes.push_back(child);
            }
            const TiXmlElement* element = node->ToElement();
            // An empty gobo element has no text and is skipped rather than looked up.
            if (element && element->ValueStr() == "gobo" && element->GetText())
            {
                ++references;
                const CGobo* gobo = gobos.FindGobo(element->GetText());
                ASSERT_NE(nullptr, gobo) << element->GetText();
                EXPECT_EQ(element->GetText(), gobo->GetReference());
                // The interface draws the image: a bitmap of some size.
                EXPECT_GT(fs::file_size(gobo->GetPath()), 1000u) << gobo->GetPath();
            }
        }
    }
    // At least ten references must be found, so an empty or moved personality folder cannot pass
    // the test by checking nothing.
    EXPECT_GE(references, 10u);
}

TEST_F(ShippedLibrariesTest, TheNumberedGobosNameTheMacroWheelsPictures)
{
    CScopedFolders built(fs::path(TAVRIK_EXE).parent_path(), temp.Path() / "Common");
    CGoboManager gobos(nullptr);
    gobos.Load();
    EXPECT_TRUE(Complaints().empty()) << Complaints().front();
    const CGoboLibrary* numbered = gobos.FindLibrary("Numbered");
    ASSERT_NE(nullptr, numbered);
    EXPECT_EQ("Numbered", numbered->GetFolderName());
    // The count of 17 is the "--" entry plus the sixteen entries "01" to "16".
    EXPECT_EQ(17u, numbered->GetCountGobo());
    ASSERT_NE(nullptr, numbered->FindGobo("--"));
    for (int i = 1; i <= 16; ++i)
    {
        // Numbers below ten get a leading zero, so 7 becomes "07" and 12 stays "12".
        const std::string name = (i < 10 ? "0" : "") + std::to_string(i);
        const CGobo* gobo = numbered->FindGobo(name);
        ASSERT_NE(nullptr, gobo) << name;
        EXPECT_GT(fs::file_size(gobo->GetPath()), 1000u) << gobo->GetPath();
    }
}

TEST_F(ShippedLibrariesTest, TheEnglishTranslationInstallsAndLoads)
{
    CLanguageManager languages;
    // Refreshing copies the factory language files into the common folder, where the set check
    // below finds exactly one file.
    languages.RefreshFactoryFiles();
    EXPECT_EQ(std::set<std::string>{"english.xml"},
              FolderNames(temp.Path() / "Common" / "Languages" / "Factory"));
    languages.Load();
    EXPECT_TRUE(Complaints().empty()) << Complaints().front();
    // There must be exactly one language, so the index 0 below is that language.
    ASSERT_EQ(1u, languages.GetCountLanguage());
    const CLanguage* english = languages.GetLanguage(0);
    EXPECT_EQ("english", english->GetLabel());
    EXPECT_EQ("english", english->GetFileStem());
    // With one language loaded, that language is the current one.
    EXPECT_TRUE(languages.IsCurrent(english));
    EXPECT_GE(english->GetCountPhrase(), 50u);
    // English phrases translate into themselves, boot steps included.
    for (const auto& phrase : english->GetPhrases())
    {
        // Each phrase must map to an identical text; any English entry that rewrites its phrase
        // fails and is shown.
        EXPECT_EQ(phrase.first, phrase.second);
    }
    EXPECT_EQ("Loading colours...", languages.Translate("Loading colours..."));
    // With the second argument set, the translation comes back in capitals: "cancel" gives
    // "CANCEL".
    EXPECT_EQ("CANCEL", languages.Translate("cancel", true));
}
