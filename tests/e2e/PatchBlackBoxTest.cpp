#include "support/BlackBoxRunner.h"

#include "ui/graphics/SkinGeometry.h"
#include "util/KelmarImage.h"
#include "util/Rgba.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>

// The patch view of the real program on a virtual display, driven with the
// mouse and the keyboard: the show saved when the program ends holds what
// was patched. Every step waits for the screen to show the result of the
// last one (the program answers at its own pace).
namespace
{
const std::string kOptions =
    CBlackBox::OptionsXml("<enable_artnet>on</enable_artnet><check_updates>off</check_updates>"
                          "<check_data>off</check_data><enable_keyboard>off</enable_keyboard>");

const std::string kDimmerShow =
    "<?xml version=\"1.0\" ?>\n<show application=\"Tavrik\" version=\"1.3.96\">\n<fixtures>\n"
    "<fixture user=\"false\" manufacturer=\"Generic\" model=\"Dimmer\" mode=\"-\" label=\"Front\" "
    "address=\"1:1\" virtual_dimmer=\"false\" />\n</fixtures>\n</show>\n";

const SkinGeometry::Layout& Xga()
{
    return SkinGeometry::kLayouts[1];
}

// The view fills the central display's content (763 x 265): the buttons
// in a column 100 wide, the grid from x 104 with its title row and rows of
// 35 below it; the class icon sits at the left of the label cell.
const int kRowHeight = 35;
const int kIconX = 126;
const int kFirstRowY = 55;
// The far right of a row, clear of any text: grey when the row is selected.
const int kRowEndX = 424;
// The address column starts at x 252 of the grid's row: "1" ends before 260,
// "50" reaches past it.
const int kAddressSecondDigitX = 260;

SkinGeometry::Box Content()
{
    return SkinGeometry::ContentBox(Xga());
}

CRgba Pixel(const CKelmarImage& shot, int x, int y)
{
    const SkinGeometry::Box content = Content();
    return CRgba(shot.GetPixel(content.x + x, content.y + y));
}

bool IsBlack(const CRgba& colour)
{
    return colour.GetRed() < 30 && colour.GetGreen() < 30 && colour.GetBlue() < 30;
}

bool IsGrey(const CRgba& colour)
{
    return colour.GetRed() > 60 && colour.GetRed() == colour.GetGreen() &&
           colour.GetGreen() == colour.GetBlue();
}

// Whether any pixel of the rectangle (content coordinates) passes the test.
bool AnyWithin(const CKelmarImage& shot, int x, int y, int width, int height,
               const std::function<bool(const CRgba&)>& test)
{
    for (int py = y; py < y + height; ++py)
    {
        for (int px = x; px < x + width; ++px)
        {
            if (test(Pixel(shot, px, py)))
            {
                return true;
            }
        }
    }
    return false;
}

// Row n (from 0) of the patch grid holds a fixture: its class icon shows.
bool RowShown(CBlackBox& box, int row, const std::string& name)
{
    return !IsBlack(Pixel(box.Screenshot(name), kIconX, kFirstRowY + row * kRowHeight));
}

// The right menu's patch entry (its first zone), pressed once; then the
// view must show the show's first fixture. The entry toggles the view, so
// it is never pressed again.
::testing::AssertionResult OpenPatch(CBlackBox& box)
{
    if (!box.WaitForLevels([](const uint8_t*) { return true; }, 30000))
    {
        return ::testing::AssertionFailure() << "no ArtDmx: the program never ran its screen";
    }
    const SkinGeometry::Box display = SkinGeometry::DisplayBox(Xga());
    const SkinGeometry::Box zone = SkinGeometry::kMenuRightZonesXga[0];
    if (!box.Click(display.x + SkinGeometry::kMenuRightAtXga.x + zone.x + zone.width / 2,
                   display.y + SkinGeometry::kMenuRightAtXga.y + zone.y + zone.height / 2))
    {
        return ::testing::AssertionFailure() << "xdotool failed";
    }
    if (!CBlackBox::WaitFor([&]() { return RowShown(box, 0, "patch"); }, 20000))
    {
        return ::testing::AssertionFailure() << "the patch view never showed the first fixture";
    }
    return ::testing::AssertionSuccess();
}

// Down selects the first fixture: its row turns grey.
::testing::AssertionResult SelectFirst(CBlackBox& box)
{
    if (!box.Key("Down"))
    {
        return ::testing::AssertionFailure() << "xdotool failed";
    }
    if (!CBlackBox::WaitFor([&]() { return IsGrey(Pixel(box.Screenshot("selected"), kRowEndX, kFirstRowY)); },
                            20000))
    {
        return ::testing::AssertionFailure() << "the first fixture was never selected";
    }
    return ::testing::AssertionSuccess();
}

std::string SavedShow(CBlackBox& box)
{
    std::ifstream in((box.DataFolder() / "show01.xml").string(), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

size_t Count(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    {
        ++count;
    }
    return count;
}
} // namespace

TEST(PatchBlackBox, AddingAGenericDimmerPatchesASecondOne)
{
    CBlackBox box(CBlackBox::Setup().Options(kOptions).Show(kDimmerShow));
    TAVRIK_SKIP_UNLESS_READY(box);
    ASSERT_TRUE(box.Start());
    ASSERT_TRUE(OpenPatch(box));
    // Insert presses "Add": the chooser fills the view, its manufacturer
    // grid (the factory library: "Generic" alone) with a scroll bar at its
    // right, where the patch grid shows nothing.
    ASSERT_TRUE(box.Key("Insert"));
    ASSERT_TRUE(
        CBlackBox::WaitFor([&]() { return IsGrey(Pixel(box.Screenshot("chooser"), 159, 124)); }, 20000))
        << "the personality chooser never opened";
    // "Generic", then its third model, "Dimmer", once the models are listed
    // (a press on a row still empty would pick nothing).
    ASSERT_TRUE(box.Click(Content().x + 40, Content().y + kFirstRowY));
    ASSERT_TRUE(CBlackBox::WaitFor(
        [&]()
        {
            return AnyWithin(box.Screenshot("models"), 190, kFirstRowY + 2 * kRowHeight - 6, 60, 12,
                             [](const CRgba& c) { return c.GetRed() > 150; });
        },
        20000))
        << "the models of Generic never showed";
    ASSERT_TRUE(box.Click(Content().x + 250, Content().y + kFirstRowY + 2 * kRowHeight));
    // The model row selected, its only mode follows; the count stays 1.
    ASSERT_TRUE(CBlackBox::WaitFor(
        [&]() { return IsGrey(Pixel(box.Screenshot("dimmer"), 400, kFirstRowY + 2 * kRowHeight)); }, 20000))
        << "Dimmer was never selected";
    // Return presses "Add" (the chooser's "Ok").
    ASSERT_TRUE(box.Key("Return"));
    EXPECT_TRUE(CBlackBox::WaitFor([&]() { return RowShown(box, 1, "added"); }, 20000))
        << "no second fixture in the patch view";
    ASSERT_TRUE(box.Stop());
    const std::string saved = SavedShow(box);
    EXPECT_EQ(2u, Count(saved, "model=\"Dimmer\"")) << saved;
    EXPECT_NE(std::string::npos, saved.find("label=\"Front\"")) << saved;
}

TEST(PatchBlackBox, TypingAStartAddressRepatchesTheSelectedFixture)
{
    CBlackBox box(CBlackBox::Setup().Options(kOptions).Show(kDimmerShow));
    TAVRIK_SKIP_UNLESS_READY(box);
    ASSERT_TRUE(box.Start());
    ASSERT_TRUE(OpenPatch(box));
    ASSERT_TRUE(SelectFirst(box));
    // Return presses "Address"; the dialog opens over the grid's middle.
    ASSERT_TRUE(box.Key("Return"));
    ASSERT_TRUE(
        CBlackBox::WaitFor([&]() { return !IsBlack(Pixel(box.Screenshot("address"), 400, 150)); }, 20000))
        << "the address dialog never opened";
    ASSERT_TRUE(box.Key("5"));
    ASSERT_TRUE(box.Key("0"));
    ASSERT_TRUE(box.Key("Return"));
    // The dialog gone and the engine's answer drawn: the selected row's
    // address reads two digits (dark on grey).
    EXPECT_TRUE(CBlackBox::WaitFor(
        [&]()
        {
            const CKelmarImage shot = box.Screenshot("addressed");
            return IsBlack(Pixel(shot, 400, 150)) &&
                   AnyWithin(shot, kAddressSecondDigitX, kFirstRowY - 6, 8, 12,
                             [](const CRgba& c) { return c.GetRed() < 60; });
        },
        20000))
        << "the first fixture's address never read 50";
    ASSERT_TRUE(box.Stop());
    const std::string saved = SavedShow(box);
    EXPECT_NE(std::string::npos, saved.find("address=\"1:50\"")) << saved;
    EXPECT_EQ(std::string::npos, saved.find("address=\"1:1\"")) << saved;
}
