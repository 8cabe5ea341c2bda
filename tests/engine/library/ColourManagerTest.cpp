/*
 * Tests CColourManager on a copy of the golden colour folders in a temporary directory, with a
 * recording parent that collects its notifications and posts. The fixture copies the tree and
 * builds a manager pointed at that copy and at a "shipped" path under the same folder. LoadGolden
 * loads the files and then resets the recorder, so a test sees only what its own calls publish.
 * The tests cover reading order, families and palettes, name and colour lookup, palette sizing for
 * GIF documents, default naming, modified flags, release notifications and digests.
 */
#include "engine/library/ColourManager.h"

#include "engine/core/NotifyCode.h"
#include "engine/library/ColourItem.h"
#include "engine/library/ColourLibrary.h"
#include "support/LibraryTestSupport.h"
#include "support/PersTestSupport.h"
#include "util/GifFile.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Formats as eight uppercase hex digits, RRGGBBAA, which fits the 16-byte buffer with its
// terminator. Opaque amber prints as "FFBF00FF".
std::string Hex(const CRgba& colour)
{
    char text[16];
    std::snprintf(text, sizeof(text), "%02X%02X%02X%02X", colour.GetRed(), colour.GetGreen(),
                  colour.GetBlue(), colour.GetAlpha());
    return text;
}

// A manager on a copy of the golden colour folders, under a recording
// parent that stands in for the engine.
class ColourManagerTest : public ::testing::Test
{
protected:
    ColourManagerTest()
    {
        CopyTree(boost::filesystem::path(TAVRIK_TEST_DATA) / "library" / "Colours", Folder());
        Make();
    }

    boost::filesystem::path Folder() const { return temp.Path() / "Colours"; }

    void Make()
    {
        // The parent is attached only after construction, so it records only what the manager does
        // afterwards.
        manager.reset(new CColourManager(nullptr, Folder(), temp.Path() / "shipped"));
        manager->SetParent(&parent);
    }

    void LoadGolden()
    {
        manager->Load();
        parent.Reset();
    }

    std::vector<std::string> Labels(const CColourLibrary* library) const
    {
        std::vector<std::string> labels;
        for (int i = 0; i < static_cast<int>(library->GetCountItem()); ++i)
        {
            labels.push_back(library->GetItem(i)->GetLabel());
        }
        return labels;
    }

    std::vector<std::string> FamilyLabels() const
    {
        std::vector<std::string> labels;
        for (int i = 0; i < static_cast<int>(manager->GetCountLibrary()); ++i)
        {
            labels.push_back(manager->GetLibrary(i)->GetLabel());
        }
        return labels;
    }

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
    CRecordingParent parent;
    // Declared last, so it is destroyed first, while the parent, log and temporary folder still
    // exist to receive its release notifications.
    std::unique_ptr<CColourManager> manager;
};
} // namespace

TEST_F(ColourManagerTest, GoldenFilesMakeFamiliesAndPalettes)
{
    manager->Load();

    // The third family's label keeps its accent, ampersand, angle brackets and quotes as plain
    // text.
    EXPECT_EQ((std::vector<std::string>{"Warm", "Cool", "Café & <Bar> \"Mine\" 's"}), FamilyLabels());
    // The palette entry "WARM" extends the family; the User file comes last.
    EXPECT_EQ((std::vector<std::string>{"Amber", "Fire", "Broken", "Colour 01", "Cream", "Gold", "Sunset"}),
              Labels(manager->GetLibrary(0)));
    const CColourLibrary* warm = manager->GetLibrary(0);
    EXPECT_EQ("E8170CFF", Hex(warm->FindItem("Broken")->GetColour()));
    EXPECT_EQ("102030FF", Hex(warm->FindItem("Colour 01")->GetColour()));
    EXPECT_EQ((std::vector<std::string>{"Crème"}), Labels(manager->GetLibrary(2)));
    // The count is summed over families only: 7 in Warm, 2 in Cool and 1 in the third family make
    // 10.
    EXPECT_EQ(10u, manager->GetCountItem());

    // "True" is not "true": a family. Palettes sorted by size, equal sizes
    // in reading order, and a palette label may come twice.
    EXPECT_FALSE(manager->FindLibrary("Cool")->IsPalette());
    ASSERT_EQ(4u, manager->GetCountPalette());
    std::vector<std::string> palettes;
    for (int i = 0; i < 4; ++i)
    {
        palettes.push_back(manager->GetPalette(i)->GetLabel() + ":" +
                           std::to_string(manager->GetPalette(i)->GetCountItem()));
        EXPECT_TRUE(manager->GetPalette(i)->IsPalette());
        // Palettes live apart from the family list, so IndexOfLibrary does not find them.
        EXPECT_EQ(-1, manager->IndexOfLibrary(manager->GetPalette(i)));
    }
    // Palettes are ordered by size, smallest first.
    EXPECT_EQ((std::vector<std::string>{"Tiny:2", "Tiny:2", "Quad:4", "Eight:8"}), palettes);
    // The first colour of a file that does not parse is opaque black.
    EXPECT_EQ("000000FF", Hex(manager->GetPalette(1)->GetItem(0)->GetColour()));
    EXPECT_EQ("808080FF", Hex(manager->GetPalette(1)->GetItem(1)->GetColour()));

    EXPECT_TRUE(Logged("ColourManager: Loading from \"" + Folder().string() + "\""));
    EXPECT_TRUE(Logged("ColourManager: 3 families loaded (10 colours)"));
    bool brokenLogged = false;
    for (const std::string& line : log.Texts())
    {
        brokenLogged = brokenLogged ||
                       line.find("ColourManager: Error loading file \"" +
                                 (Folder() / "Factory" / "b-broken.xml").string() + "\", error = \"") == 0;
    }
    EXPECT_TRUE(brokenLogged);
    EXPECT_TRUE(Logged("ColourManager: Colour \"Empty\" of \"Warm\" in \"" +
                       (Folder() / "Factory" / "a-gels.xml").string() + "\" has no colour text; skipped"));
}

// Load announces the list change first and the cleared modified flag last.
TEST_F(ColourManagerTest, LoadingPublishesTheListAndClearsEveryModifiedFlag)
{
    manager->Load();
    EXPECT_FALSE(manager->IsModified());
    for (int i = 0; i < static_cast<int>(manager->GetCountLibrary()); ++i)
    {
        EXPECT_FALSE(manager->GetLibrary(i)->IsModified());
    }
    ASSERT_FALSE(parent.notified.empty());
    EXPECT_EQ(TCmdClass::ColourManager, parent.notified[0].GetClassId());
    EXPECT_EQ(uint32_t(NOTIFY_LIST), parent.notified[0].GetValue().GetUnsigned());
    EXPECT_EQ(uint32_t(NOTIFY_MODIFIED), parent.NotifyCodes().back());
}

// Families stay at three while colours double from 10 to 20, so a reload merges by family label.
// Palettes are appended again, going from 4 to 8.
TEST_F(ColourManagerTest, ASecondLoadAppendsTheColoursAgain)
{
    manager->Load();
    manager->Load();
    EXPECT_EQ(3u, manager->GetCountLibrary());
    EXPECT_EQ(20u, manager->GetCountItem());
    EXPECT_EQ(8u, manager->GetCountPalette());
}

// A label is matched before the text is read as a colour: "#00FF00" is the label of a Cool colour
// whose value is blue. Labels match without regard to case. "#" and "0x" hex text is parsed.
// Unknown or malformed text, such as five digits or an empty string, gives opaque black.
TEST_F(ColourManagerTest, FindColourTriesTheLabelsThenTheColourText)
{
    LoadGolden();
    struct Case
    {
        const char* name;
        const char* colour;
    } cases[] = {
        {"Amber", "FFBF00FF"}, {"aMBER", "FFBF00FF"},   {"colour 01", "102030FF"}, {"Sunset", "FF5E3AFF"},
        {"Crème", "FFFDD0FF"}, {"#00FF00", "0000FFFF"}, {"#123456", "123456FF"},   {"0xABCDEF", "ABCDEFFF"},
        {"Lost", "000000FF"},  {"X", "000000FF"},       {"Half", "000000FF"},      {"nonsense", "000000FF"},
        {"", "000000FF"},      {"#12345", "000000FF"},  {"Gold", "FFD700FF"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.colour, Hex(manager->FindColour(c.name))) << c.name;
    }
    // FindLibrary ignores case and searches families only, so the palette "Tiny" is not found.
    // FindItem searches colours across families.
    EXPECT_EQ(manager->GetLibrary(1), manager->FindLibrary("COOL"));
    EXPECT_EQ(nullptr, manager->FindLibrary("Tiny"));
    EXPECT_EQ(manager->GetLibrary(0)->GetItem(1), manager->FindItem("fire"));
}

TEST_F(ColourManagerTest, FindLibraryOfSizeSearchesThePalettesOnly)
{
    LoadGolden();
    // Two palettes hold two colours; the first in order is returned.
    EXPECT_EQ(manager->GetPalette(0), manager->FindLibraryOfSize(2));
    EXPECT_EQ("Quad", manager->FindLibraryOfSize(4)->GetLabel());
    EXPECT_EQ("Eight", manager->FindLibraryOfSize(8)->GetLabel());
    // The family "Cool" holds two colours but is never a palette.
    EXPECT_EQ(nullptr, manager->FindLibraryOfSize(7));
    // No palette holds 16 or 0 colours, so both give null.
    EXPECT_EQ(nullptr, manager->FindLibraryOfSize(16));
    EXPECT_EQ(nullptr, manager->FindLibraryOfSize(0));
}

TEST_F(ColourManagerTest, NewGifDocumentsTakeTheirColoursFromThePalettes)
{
    LoadGolden();
    CRgba colour;
    // The arguments are palette size, then entry index. Index 4 in a four-colour palette is past
    // its end, and a size with no palette fails too.
    EXPECT_TRUE(manager->GetPaletteColour(4, 3, colour));
    EXPECT_EQ(CRgba(0, 0, 255, 255), colour);
    EXPECT_FALSE(manager->GetPaletteColour(4, 4, colour));
    EXPECT_FALSE(manager->GetPaletteColour(16, 0, colour));

    // A document's first table has eight colours.
    CGifFile document(manager.get(), 10, 10);
    EXPECT_EQ(CRgba(0, 0, 0, 255), document.GetPaletteColour(0));
    EXPECT_EQ(CRgba(0, 0, 7, 255), document.GetPaletteColour(7));
    document.SetHasPalette(false);
    // Without its own table, the document takes the palette whose size is 2 to the power of its
    // colour bits. With 2 bits it uses the four-colour palette, whose entry 1 is red.
    document.SetColourBits(2);
    EXPECT_EQ(CRgba(255, 0, 0, 255), document.GetPaletteColour(1));
    // No palette of that size: black.
    document.SetColourBits(4);
    // With 4 bits it would need 16 colours, and no palette has that size.
    EXPECT_EQ(CRgba(0, 0, 0, 255), document.GetPaletteColour(1));
}

TEST_F(ColourManagerTest, WithoutFilesNothingIsLoaded)
{
    // Both a missing folder and an empty shipped path leave nothing to read, but the summary line
    // is still logged.
    manager.reset(new CColourManager(nullptr, temp.Path() / "Nowhere", boost::filesystem::path()));
    manager->Load();
    EXPECT_EQ(0u, manager->GetCountLibrary());
    EXPECT_EQ(0u, manager->GetCountPalette());
    EXPECT_TRUE(Logged("ColourManager: 0 families loaded (0 colours)"));
}

TEST_F(ColourManagerTest, AddItemNamesTheFirstFreeDefaultNumber)
{
    CColourLibrary* family = manager->AddLibrary();
    family->AddItem("Colour 01", CRgba(1, 2, 3, 255), true);
    family->AddItem("COLOUR 03", CRgba(1, 2, 3, 255), true);
    // "COLOUR 03" blocks number 3 despite its case, so the gaps 02 and 04 are filled first.
    EXPECT_EQ("Colour 02", family->AddItem("", CRgba(0, 0, 0, 255), true)->GetLabel());
    EXPECT_EQ("Colour 04", family->AddItem("", CRgba(0, 0, 0, 255), true)->GetLabel());
    for (int n = 5; n <= 100; ++n)
    {
        family->AddItem("", CRgba(0, 0, 0, 255), true);
    }
    // Numbers are padded to two digits, and 100 simply takes three.
    EXPECT_EQ("Colour 100", family->GetItem(static_cast<int>(family->GetCountItem()) - 1)->GetLabel());
}

TEST_F(ColourManagerTest, AddLibraryTakesTheFirstFreeNumberAndPublishes)
{
    EXPECT_EQ("Library01", manager->AddLibrary()->GetLabel());
    EXPECT_EQ("Library02", manager->AddLibrary()->GetLabel());
    // Adding a colour inside a family does not use up a library number, so the next family is
    // still Library03.
    manager->GetLibrary(0)->HandleMacro(MakeMessage(TCmdClass::ColourLibrary, TCmdCommand::Add, {0}));
    EXPECT_EQ("Library03", manager->AddLibrary()->GetLabel());
    EXPECT_TRUE(manager->IsModified());
    ASSERT_FALSE(parent.notified.empty());
    EXPECT_EQ(uint32_t(NOTIFY_LIST), parent.notified[0].GetValue().GetUnsigned());
}

TEST_F(ColourManagerTest, ClearRemovesTheFamiliesButKeepsThePalettes)
{
    LoadGolden();
    manager->Clear();
    EXPECT_EQ(0u, manager->GetCountLibrary());
    EXPECT_EQ(4u, manager->GetCountPalette());
    // Each family says goodbye with no index left, then the list changed.
    std::vector<uint32_t> codes = parent.NotifyCodes();
    // The three families are released, then one list change follows; the palettes stay.
    EXPECT_EQ((std::vector<uint32_t>{NOTIFY_RELEASE, NOTIFY_RELEASE, NOTIFY_RELEASE, NOTIFY_LIST}), codes);
    EXPECT_EQ(-1, parent.notified[0].GetIndex(0));
    parent.Reset();
    manager->Clear();
    // With nothing left to remove, a second Clear publishes nothing.
    EXPECT_TRUE(parent.notified.empty());
}

TEST_F(ColourManagerTest, DestructionReleasesFamiliesPalettesAndTheManager)
{
    LoadGolden();
    manager.reset();
    const std::vector<uint32_t> codes = parent.NotifyCodes();
    // Nine codes fit three family releases, the list change at index 3, four palette releases and
    // the manager's own release last.
    ASSERT_EQ(9u, codes.size());
    EXPECT_EQ(uint32_t(NOTIFY_LIST), codes[3]);
    EXPECT_EQ(uint32_t(NOTIFY_RELEASE), codes.back());
    EXPECT_EQ(TCmdClass::ColourManager, parent.notified.back().GetClassId());
}

TEST_F(ColourManagerTest, ModifiedFlagsFollowTheirRules)
{
    LoadGolden();
    CColourLibrary* warm = manager->GetLibrary(0);
    CColourItem* amber = warm->GetItem(0);
    // False means the change is published.
    amber->SetColour(CRgba(1, 1, 1, 255), false);
    // The colour tells its change, then its flag; the family sees it.
    EXPECT_EQ((std::vector<uint32_t>{517, NOTIFY_MODIFIED}), parent.NotifyCodes());
    EXPECT_TRUE(warm->IsModified());
    EXPECT_TRUE(manager->IsModified());
    parent.Reset();
    // Already modified: setting it again publishes nothing.
    warm->SetModified(true);
    EXPECT_TRUE(parent.notified.empty());
    // Clearing the manager's flag goes down to every level. Here 1 colour, 3 families and the
    // manager make five notifications.
    manager->SetModified(false);
    EXPECT_FALSE(amber->IsModified());
    EXPECT_FALSE(manager->IsModified());
    // The colour's flag, then each family's, then the manager's.
    EXPECT_EQ((std::vector<uint32_t>{NOTIFY_MODIFIED, NOTIFY_MODIFIED, NOTIFY_MODIFIED, NOTIFY_MODIFIED,
                                     NOTIFY_MODIFIED}),
              parent.NotifyCodes());
    EXPECT_EQ(TCmdClass::Colour, parent.notified[0].GetClassId());
}

TEST_F(ColourManagerTest, DigestsFeedLabelsColoursAndChildrenInOrder)
{
    LoadGolden();
    const CColourLibrary* cool = manager->GetLibrary(1);
    CDigestBuilder first;
    // A colour's digest takes its label, then its colour as "0x" RGB text. A family's takes its
    // label, then each colour's digest in order. The manager's takes only the family digests, with
    // no label of its own.
    first.AddString("#00FF00");
    first.AddString("0x0000FF");
    const CDigest firstDigest = first.GetDigest();
    EXPECT_EQ(firstDigest, cool->GetItem(0)->GetDigest());
    CDigestBuilder ice;
    ice.AddString("Ice");
    ice.AddString("0xC0E0FF");
    const CDigest iceDigest = ice.GetDigest();
    CDigestBuilder family;
    family.AddString("Cool");
    family.AddDigest(firstDigest);
    family.AddDigest(iceDigest);
    EXPECT_EQ(family.GetDigest(), manager->GetLibrary(1)->GetDigest());
    CDigestBuilder whole;
    for (int i = 0; i < 3; ++i)
    {
        whole.AddDigest(manager->GetLibrary(i)->GetDigest());
    }
    EXPECT_EQ(whole.GetDigest(), manager->GetDigest());

    // A change below makes the manager's digest new; alpha takes no part.
    const CDigest before = manager->GetDigest();
    cool->GetItem(1)->SetLabel("Frost", false);
    EXPECT_NE(before, manager->GetDigest());
    const CDigest renamed = manager->GetDigest();
    // Only the alpha changes here, and the colour text holds no alpha, so the digest stays the
    // same.
    cool->GetItem(1)->SetColour(CRgba(0xC0, 0xE0, 0xFF, 0x10), false);
    EXPECT_EQ(renamed, manager->GetDigest());
}

TEST_F(ColourManagerTest, SilentChangesStillRenewTheDigest)
{
    LoadGolden();
    const CDigest before = manager->GetDigest();
    // True makes the change silent: nothing is notified, yet the digest still changes.
    manager->GetLibrary(1)->GetItem(1)->SetLabel("Frost", true);
    EXPECT_TRUE(parent.notified.empty());
    EXPECT_NE(before, manager->GetDigest());
    const CDigest renamed = manager->GetDigest();
    manager->GetLibrary(1)->AddItem("New", CRgba(0, 0, 0, 255), true);
    EXPECT_NE(renamed, manager->GetDigest());
}
