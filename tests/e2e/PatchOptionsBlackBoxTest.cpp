#include "support/BlackBoxRunner.h"

#include "ui/graphics/SkinGeometry.h"
#include "util/KelmarImage.h"
#include "util/Rgba.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

// The patch view and the options window of the real program driven with
// the mouse and the keyboard on a virtual display: the show saved at the
// end, the files written and the ArtDmx frames hold what was done.
namespace
{
const std::string kArtNetOn =
    CBlackBox::OptionsXml("<enable_artnet>on</enable_artnet><check_updates>off</check_updates>"
                          "<check_data>off</check_data>");

const std::string kDimmerShow =
    "<?xml version=\"1.0\" ?>\n<show application=\"Tavrik\" version=\"1.3.96\">\n<fixtures>\n"
    "<fixture user=\"false\" manufacturer=\"Generic\" model=\"Dimmer\" mode=\"-\" label=\"Front\" "
    "address=\"1:1\" virtual_dimmer=\"false\" />\n</fixtures>\n</show>\n";

const SkinGeometry::Layout& Xga()
{
    return SkinGeometry::kLayouts[1];
}

// The right menu's entry of the patch (its first zone) at XGA.
void PatchEntry(int& x, int& y)
{
    const SkinGeometry::Box display = SkinGeometry::DisplayBox(Xga());
    const SkinGeometry::Box zone = SkinGeometry::kMenuRightZonesXga[0];
    x = display.x + SkinGeometry::kMenuRightAtXga.x + zone.x + zone.width / 2;
    y = display.y + SkinGeometry::kMenuRightAtXga.y + zone.y + zone.height / 2;
}

// The grid stands right of the 100 wide button column (from x 104), its
// title row and rows 35 high; of its 659 the label column takes 139, the
// address column the next 60.
const int kLabelX = 114;
const int kAddressX = 250;
const int kRowY = 45;

// The personality chooser fills the view; its model grid starts at x 221.
const int kModelX = 231;

// Whether most of a band through a row of a grid, from x within the
// content, is lit, as a selected row is drawn.
bool RowSelected(const CKelmarImage& shot, int left, int row = 0)
{
    const SkinGeometry::Box content = SkinGeometry::ContentBox(Xga());
    int lit = 0;
    int all = 0;
    const int top = content.y + kRowY + 35 * row;
    for (int y = top; y < top + 15; y += 2)
    {
        for (int x = content.x + left; x < content.x + left + 100; x += 2)
        {
            const CRgba pixel(shot.GetPixel(x, y));
            lit += pixel.GetRed() + pixel.GetGreen() + pixel.GetBlue() > 450 ? 1 : 0;
            ++all;
        }
    }
    return lit * 2 > all;
}

// The pixels of a box of the content.
std::vector<uint32_t> Pixels(const CKelmarImage& shot, int left, int top, int width, int height)
{
    const SkinGeometry::Box content = SkinGeometry::ContentBox(Xga());
    std::vector<uint32_t> pixels;
    for (int y = content.y + top; y < content.y + top + height; ++y)
    {
        for (int x = content.x + left; x < content.x + left + width; ++x)
        {
            pixels.push_back(shot.GetPixel(x, y) & 0xFFFFFF);
        }
    }
    return pixels;
}

// Text in the cell: more than a couple of shades.
bool HasText(const CKelmarImage& shot, int left, int row)
{
    const std::vector<uint32_t> pixels = Pixels(shot, left, 35 * (row + 1) + 5, 50, 25);
    return std::set<uint32_t>(pixels.begin(), pixels.end()).size() > 2;
}

// The "Add" and "Remove" buttons, the top of the view's button column.
std::vector<uint32_t> AddAndRemove(const CKelmarImage& shot)
{
    return Pixels(shot, 0, 0, 100, 68);
}

bool FirstRowSelected(const CKelmarImage& shot)
{
    return RowSelected(shot, kLabelX);
}

// The pixels of the first row's address cell.
std::vector<uint32_t> AddressCell(const CKelmarImage& shot)
{
    return Pixels(shot, kAddressX, kRowY - 8, 50, 31);
}

std::string SavedShow(CBlackBox& box)
{
    std::ifstream in((box.DataFolder() / "show01.xml").string(), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A stored tab of the options window (and the monitor's first row), with
// Art-Net on.
std::string OptionsOnTab(int tab)
{
    return CBlackBox::OptionsXml("<enable_artnet>on</enable_artnet><check_updates>off</check_updates>"
                                 "<check_data>off</check_data><tab_options>" +
                                 std::to_string(tab) + "</tab_options><scroll_monitor>12</scroll_monitor>");
}

bool IsGrey(const CRgba& colour)
{
    return colour.GetRed() > 60 && colour.GetRed() == colour.GetGreen() &&
           colour.GetGreen() == colour.GetBlue();
}

// Opens the options window on its stored page: the page's caption bar at
// the content's left edge shows grey once it is up.
::testing::AssertionResult OpenOptions(CBlackBox& box)
{
    if (!box.WaitForLevels([](const uint8_t*) { return true; }, 30000))
    {
        return ::testing::AssertionFailure() << "no ArtDmx: the program never ran its screen";
    }
    const SkinGeometry::Box display = SkinGeometry::DisplayBox(Xga());
    const SkinGeometry::Box zone = SkinGeometry::kMenuRightZonesXga[5];
    const int x = display.x + SkinGeometry::kMenuRightAtXga.x + zone.x + zone.width / 2;
    const int y = display.y + SkinGeometry::kMenuRightAtXga.y + zone.y + zone.height / 2;
    const SkinGeometry::Box content = SkinGeometry::ContentBox(Xga());
    for (int attempt = 0; attempt < 30; ++attempt)
    {
        if (!box.Click(x, y))
        {
            return ::testing::AssertionFailure() << "xdotool failed";
        }
        if (CBlackBox::WaitFor(
                [&]()
                {
                    return IsGrey(CRgba(box.Screenshot("options").GetPixel(
                        content.x + 20, content.y + content.height / 2 + 60)));
                },
                1000))
        {
            return ::testing::AssertionSuccess();
        }
    }
    return ::testing::AssertionFailure() << "the options window never showed";
}

// Opens the patch view and selects its first fixture with the Down key,
// retrying while the program still boots.
::testing::AssertionResult SelectFirstFixture(CBlackBox& box)
{
    if (!box.WaitForLevels([](const uint8_t*) { return true; }, 30000))
    {
        return ::testing::AssertionFailure() << "no ArtDmx: the program never ran its screen";
    }
    int x = 0;
    int y = 0;
    PatchEntry(x, y);
    for (int attempt = 0; attempt < 30; ++attempt)
    {
        if (!box.Click(x, y) || !box.Key("Down"))
        {
            return ::testing::AssertionFailure() << "xdotool failed";
        }
        if (CBlackBox::WaitFor([&]() { return FirstRowSelected(box.Screenshot("patch")); }, 1000))
        {
            return ::testing::AssertionSuccess();
        }
    }
    return ::testing::AssertionFailure() << "the patch view never showed a selected fixture";
}
} // namespace

TEST(PatchBlackBox, AddressTypedIntoTheDialogIsSaved)
{
    CBlackBox box(CBlackBox::Setup().Options(kArtNetOn).Show(kDimmerShow));
    TAVRIK_SKIP_UNLESS_READY(box);
    ASSERT_TRUE(box.Start());
    ASSERT_TRUE(SelectFirstFixture(box));
    const std::vector<uint32_t> before = AddressCell(box.Screenshot("address-before"));
    // Return is the "Address" button; the dialog then takes the digits and
    // its own Return is "Ok".
    for (const char* key : {"Return", "5", "0", "Return"})
    {
        ASSERT_TRUE(box.Key(key)) << key;
    }
    // The dialog gone and the cell redrawn with the new channel: the engine
    // has the address.
    EXPECT_TRUE(CBlackBox::WaitFor(
        [&]()
        {
            const CKelmarImage shot = box.Screenshot("address-after");
            return FirstRowSelected(shot) && AddressCell(shot) != before;
        },
        10000))
        << "the address cell never changed";
    ASSERT_TRUE(box.Stop());
    const std::string show = SavedShow(box);
    EXPECT_NE(std::string::npos, show.find("address=\"1:50\"")) << show;
}

TEST(PatchBlackBox, AddingAGenericDimmerIsSaved)
{
    CBlackBox box(CBlackBox::Setup().Options(kArtNetOn).Show(kDimmerShow));
    TAVRIK_SKIP_UNLESS_READY(box);
    ASSERT_TRUE(box.Start());
    ASSERT_TRUE(SelectFirstFixture(box));
    const std::vector<uint32_t> buttons = AddAndRemove(box.Screenshot("patch-before"));
    ASSERT_FALSE(HasText(box.Screenshot("patch-before"), kAddressX, 1));
    // Insert is the "Add" button; the manufacturer grid has the keys and
    // finds "Generic" as it is typed.
    ASSERT_TRUE(box.Key("Insert"));
    ASSERT_TRUE(box.Xdotool("type generic"));
    // Its models load on demand: a press on the model grid's first row
    // selects one only once they are there. Then the type-ahead finds the
    // dimmer and Return is "Add" (the count stays 1).
    const SkinGeometry::Box content = SkinGeometry::ContentBox(Xga());
    bool picked = false;
    for (int attempt = 0; attempt < 30 && !picked; ++attempt)
    {
        ASSERT_TRUE(box.Click(content.x + kModelX + 50, content.y + kRowY + 7));
        picked = CBlackBox::WaitFor([&]() { return RowSelected(box.Screenshot("models"), kModelX); }, 1000);
    }
    ASSERT_TRUE(picked) << "no model could be picked";
    ASSERT_TRUE(box.Xdotool("type dimmer"));
    ASSERT_TRUE(box.Key("Return"));
    // The chooser gone (the view's buttons as before) and a second row
    // with an address: the engine has the new fixture.
    EXPECT_TRUE(CBlackBox::WaitFor(
        [&]()
        {
            const CKelmarImage shot = box.Screenshot("added");
            return AddAndRemove(shot) == buttons && HasText(shot, kAddressX, 1);
        },
        10000))
        << "no second fixture showed";
    ASSERT_TRUE(box.Stop());
    const std::string show = SavedShow(box);
    size_t dimmers = 0;
    for (size_t at = show.find("<fixture "); at != std::string::npos; at = show.find("<fixture ", at + 1))
    {
        const std::string line = show.substr(at, show.find('>', at) - at);
        dimmers += line.find("model=\"Dimmer\"") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(2u, dimmers) << show;
}

TEST(PatchOptionsBlackBox, CtrlWheelOverAMonitorCellRaisesThatChannel)
{
    CBlackBox box(CBlackBox::Setup().Options(OptionsOnTab(2)).Show(kDimmerShow));
    TAVRIK_SKIP_UNLESS_READY(box);
    ASSERT_TRUE(box.Start());
    ASSERT_TRUE(OpenOptions(box));
    ASSERT_TRUE(box.WaitForLevels([](const uint8_t* l) { return l[99] == 0; }, 10000));
    // The monitor page (659 x 265) scrolled to row 12: channel 100 is the
    // fourth cell of the top row; cells of 71 x 44 right of the 40 wide
    // caption, 4 in.
    const SkinGeometry::Box content = SkinGeometry::ContentBox(Xga());
    const int x = content.x + 40 + 4 + 71 * 3 + 35;
    const int y = content.y + 22;
    ASSERT_TRUE(box.Xdotool("mousemove " + std::to_string(x) + " " + std::to_string(y) +
                            " keydown ctrl click 4 keyup ctrl"));
    std::vector<uint8_t> levels;
    EXPECT_TRUE(box.WaitForLevels([](const uint8_t* l) { return l[99] == 1; }, 10000, &levels))
        << "channel 100 never read 1";
    if (!levels.empty())
    {
        // Only that channel moved.
        EXPECT_EQ(0, levels[98]);
        EXPECT_EQ(0, levels[100]);
    }
    ASSERT_TRUE(box.Stop());
}

namespace
{
// The disk page (659 x 265): "Save as" is the last of five buttons in the
// right column; the file dialog (639 x 245 at 10, 10) has "Ok" fourth of
// five in its own right column.
const int kSaveAsX = 609;
const int kSaveAsY = 240;
const int kOkX = 599;
const int kOkY = 179;

void ClickInContent(CBlackBox& box, int x, int y)
{
    const SkinGeometry::Box content = SkinGeometry::ContentBox(Xga());
    ASSERT_TRUE(box.Click(content.x + x, content.y + y));
}

// Empties the name entry and types the name.
void TypeName(CBlackBox& box, const std::string& name)
{
    ASSERT_TRUE(box.Xdotool("key --repeat 40 BackSpace"));
    ASSERT_TRUE(box.Xdotool("type '" + name + "'"));
}
} // namespace

TEST(PatchOptionsBlackBox, SaveAsWritesTheCorrectedNameAndRefusesAPathOutOfTheFolder)
{
    CBlackBox box(CBlackBox::Setup().Options(OptionsOnTab(5)).Show(kDimmerShow));
    TAVRIK_SKIP_UNLESS_READY(box);
    ASSERT_TRUE(box.Start());
    ASSERT_TRUE(OpenOptions(box));
    const boost::filesystem::path data = box.DataFolder();
    const boost::filesystem::path outside = data.parent_path();
    ClickInContent(box, kSaveAsX, kSaveAsY);
    // "../x": "Ok" stays disabled, so both presses do nothing; then "y"
    // in the same dialog shows that they were taken.
    TypeName(box, "../x");
    ClickInContent(box, kOkX, kOkY);
    ClickInContent(box, kOkX, kOkY);
    TypeName(box, "y");
    // The first "Ok" adds ".xml", the second saves.
    ClickInContent(box, kOkX, kOkY);
    ClickInContent(box, kOkX, kOkY);
    EXPECT_TRUE(CBlackBox::WaitFor([&]() { return boost::filesystem::exists(data / "y.xml"); }, 10000))
        << "y.xml was never written";
    for (const boost::filesystem::path& refused : {outside / "x", outside / "x.xml", data / "x.xml"})
    {
        EXPECT_FALSE(boost::filesystem::exists(refused)) << refused;
    }
    // Again with "x" in a new dialog.
    ClickInContent(box, kSaveAsX, kSaveAsY);
    TypeName(box, "x");
    ClickInContent(box, kOkX, kOkY);
    ClickInContent(box, kOkX, kOkY);
    EXPECT_TRUE(CBlackBox::WaitFor([&]() { return boost::filesystem::exists(data / "x.xml"); }, 10000))
        << "x.xml was never written";
    ASSERT_TRUE(box.Stop());
    std::ifstream in((data / "x.xml").string(), std::ios::binary);
    const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(std::string::npos, saved.find("label=\"Front\"")) << saved;
}
