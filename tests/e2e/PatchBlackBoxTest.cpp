#include "support/BlackBoxRunner.h"
#include "support/PatchBlackBoxSupport.h"

#include "util/KelmarImage.h"
#include "util/Rgba.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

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

using namespace patchbox;

std::string SavedShow(CBlackBox& box)
{
    return ReadData(box, "show01.xml");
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
