#include "support/BlackBoxRunner.h"

#include "ui/graphics/SkinGeometry.h"
#include "util/KelmarImage.h"
#include "util/Rgba.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// The options window's monitor and disk pages of the real program driven
// with the mouse and the keyboard on a virtual display: the ArtDmx frames
// and the files written hold what was done.
namespace
{
const std::string kDimmerShow =
    "<?xml version=\"1.0\" ?>\n<show application=\"Tavrik\" version=\"1.3.96\">\n<fixtures>\n"
    "<fixture user=\"false\" manufacturer=\"Generic\" model=\"Dimmer\" mode=\"-\" label=\"Front\" "
    "address=\"1:1\" virtual_dimmer=\"false\" />\n</fixtures>\n</show>\n";

const SkinGeometry::Layout& Xga()
{
    return SkinGeometry::kLayouts[1];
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

// Whether the tab's button down the window's right edge shows selected
// (its face grey): the stored tab's page is shown.
bool IsTabShown(CBlackBox& box, int tab)
{
    const SkinGeometry::Box content = SkinGeometry::ContentBox(Xga());
    const int x = content.x + content.width - 100 + 12;
    const int y = content.y + (2 * tab + 1) * content.height / 14;
    return IsGrey(CRgba(box.Screenshot("options-tab").GetPixel(x, y)));
}

// Opens the options window on its stored page: the page's caption bar at
// the content's left edge shows grey once it is up, and the stored tab's
// button selected once the settings have arrived from the engine.
::testing::AssertionResult OpenOptions(CBlackBox& box, int tab)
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
    const auto shown = [&]()
    {
        return IsGrey(
            CRgba(box.Screenshot("options").GetPixel(content.x + 20, content.y + content.height / 2 + 60)));
    };
    // The main screen is up once the status view shows Front's tile (grey
    // at the content's corner). The entry toggles its window, so it is
    // pressed once.
    if (!CBlackBox::WaitFor(
            [&]()
            {
                return CBlackBox::ShowsColour(box.Screenshot("status"), content.x, content.y, 90, 70,
                                              CRgba(128, 128, 128, 255));
            },
            30000))
    {
        return ::testing::AssertionFailure() << "the status view never showed";
    }
    if (!box.Click(x, y))
    {
        return ::testing::AssertionFailure() << "xdotool failed";
    }
    if (!CBlackBox::WaitFor(shown, 30000))
    {
        return ::testing::AssertionFailure() << "the options window never showed";
    }
    if (!CBlackBox::WaitFor([&]() { return IsTabShown(box, tab); }, 10000))
    {
        return ::testing::AssertionFailure() << "the stored tab " << tab << " never showed";
    }
    return ::testing::AssertionSuccess();
}

} // namespace

TEST(OptionsPagesBlackBox, CtrlWheelOverAMonitorCellRaisesThatChannel)
{
    CBlackBox box(CBlackBox::Setup().Options(OptionsOnTab(2)).Show(kDimmerShow));
    TAVRIK_SKIP_UNLESS_READY(box);
    ASSERT_TRUE(box.Start());
    ASSERT_TRUE(OpenOptions(box, 2));
    ASSERT_TRUE(box.WaitForLevels([](const uint8_t* l) { return l[99] == 0; }, 10000));
    // The monitor page (659 x 265) scrolled to row 12: channel 100 is the
    // fourth cell of the top row; cells of 71 x 44 right of the 40 wide
    // caption, 4 in.
    const SkinGeometry::Box content = SkinGeometry::ContentBox(Xga());
    const int x = content.x + 40 + 4 + 71 * 3 + 35;
    const int y = content.y + 22;
    box.WaitUntilReady();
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

// The on-screen keyboard the file dialog brings up with its name entry
// (its space bar across the bottom of the screen, blue).
bool IsKeyboardShown(CBlackBox& box)
{
    const CRgba colour(box.Screenshot("keyboard").GetPixel(512, 720));
    return colour.GetBlue() > 200 && colour.GetRed() < 100;
}

// Presses "Save as" on the disk page and waits for the file dialog.
::testing::AssertionResult OpenSaveAs(CBlackBox& box)
{
    if (!CBlackBox::WaitFor([&]() { return !IsKeyboardShown(box); }, 10000))
    {
        return ::testing::AssertionFailure() << "a dialog was still open";
    }
    const SkinGeometry::Box content = SkinGeometry::ContentBox(Xga());
    if (!box.Click(content.x + kSaveAsX, content.y + kSaveAsY))
    {
        return ::testing::AssertionFailure() << "xdotool failed";
    }
    if (!CBlackBox::WaitFor([&]() { return IsKeyboardShown(box); }, 10000))
    {
        return ::testing::AssertionFailure() << "the file dialog never showed";
    }
    return ::testing::AssertionSuccess();
}

// Empties the name entry and types the name.
void TypeName(CBlackBox& box, const std::string& name)
{
    box.WaitUntilReady();
    ASSERT_TRUE(box.Xdotool("key --repeat 40 BackSpace"));
    ASSERT_TRUE(box.Xdotool("type '" + name + "'"));
}
} // namespace

TEST(OptionsPagesBlackBox, SaveAsWritesTheCorrectedNameAndRefusesAPathOutOfTheFolder)
{
    CBlackBox box(CBlackBox::Setup().Options(OptionsOnTab(5)).Show(kDimmerShow));
    TAVRIK_SKIP_UNLESS_READY(box);
    ASSERT_TRUE(box.Start());
    ASSERT_TRUE(OpenOptions(box, 5));
    const boost::filesystem::path data = box.DataFolder();
    const boost::filesystem::path outside = data.parent_path();
    ASSERT_TRUE(OpenSaveAs(box));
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
    ASSERT_TRUE(OpenSaveAs(box));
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
