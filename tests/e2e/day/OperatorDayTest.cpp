#include "support/BlackBoxRunner.h"
#include "support/GoldenImage.h"
#include "support/PatchBlackBoxSupport.h"

#include "ui/graphics/SkinGeometry.h"
#include "util/KelmarImage.h"
#include "util/Rect.h"
#include "util/Rgba.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <memory>
#include <string>
#include <vector>

// An operator's day on the real program, from a fresh HOME: start, patch,
// and on. The steps run in order on one started program (this test program
// runs whole, never test by test); a failed step names itself, and every
// step leaves a screenshot (blackbox/day-<step>.png in the build folder).
namespace
{
// XGA, sounds, keyboard, update and data checks off, Art-Net on universe 0,
// English.
const std::string kDayOptions = CBlackBox::OptionsXml(
    "<screen_size>XGA</screen_size><enable_sounds>off</enable_sounds><enable_keyboard>off</enable_keyboard>"
    "<check_updates>off</check_updates><check_data>off</check_data><enable_artnet>on</enable_artnet>"
    "<artnet_universe>0</artnet_universe><language>english</language>");

class OperatorDay : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { s_box.reset(new CBlackBox(CBlackBox::Setup().Options(kDayOptions))); }
    static void TearDownTestSuite() { s_box.reset(); }

    void SetUp() override
    {
        if (!s_box->IsReady())
        {
            GTEST_SKIP() << "Skipped: " << s_box->GetMissing();
        }
        // A step after a failed one would act on a screen it does not know.
        if (s_failed)
        {
            GTEST_SKIP() << "Skipped: an earlier step of the day failed";
        }
    }
    void TearDown() override
    {
        if (HasFailure())
        {
            s_failed = true;
        }
    }

    static CBlackBox& Box() { return *s_box; }

    static std::unique_ptr<CBlackBox> s_box;
    static bool s_failed;
};

std::unique_ptr<CBlackBox> OperatorDay::s_box;
bool OperatorDay::s_failed = false;

// The clock and the beat display change by themselves: both are left out of
// the comparison of the main screen (the top right clock, the beat display
// at the live area's bottom left).
CGoldenOptions MainScreenMasks()
{
    CGoldenOptions options;
    // The virtual display blends a few edge pixels a shade apart from the
    // harness's surface.
    options.tolerance = 8;
    options.masks.push_back(CRect(886, 0, 1018, 50));
    options.masks.push_back(CRect(10, 680, 132, 716));
    return options;
}

using patchbox::AnyWithin;
using patchbox::ClickContent;
using patchbox::IsBlack;
using patchbox::IsGrey;
using patchbox::kFirstRowY;
using patchbox::kRowHeight;
using patchbox::Pixel;

// The chooser's manufacturer grid has a scroll bar at its right, where the
// patch grid shows nothing; it comes once the press of "Add" was handled.
::testing::AssertionResult OpenChooser(CBlackBox& box, const std::string& name)
{
    if (!box.Key("Insert"))
    {
        return ::testing::AssertionFailure() << "xdotool failed";
    }
    if (!CBlackBox::WaitFor([&]() { return IsGrey(Pixel(box.Screenshot(name), 159, 124)); }, 20000))
    {
        return ::testing::AssertionFailure() << "the personality chooser never opened";
    }
    return ::testing::AssertionSuccess();
}

// "Generic" pressed, then its models listed: "Dimmer", the third, shows.
::testing::AssertionResult ChooseGeneric(CBlackBox& box, const std::string& name)
{
    if (!ClickContent(box, 40, kFirstRowY))
    {
        return ::testing::AssertionFailure() << "xdotool failed";
    }
    if (!CBlackBox::WaitFor(
            [&]()
            {
                return AnyWithin(box.Screenshot(name), 190, kFirstRowY + 2 * kRowHeight - 6, 60, 12,
                                 [](const CRgba& c) { return c.GetRed() > 150; });
            },
            20000))
    {
        return ::testing::AssertionFailure() << "the models of Generic never showed";
    }
    return ::testing::AssertionSuccess();
}

// "Dimmer" pressed: the model row turns grey (its only mode follows).
::testing::AssertionResult ChooseDimmer(CBlackBox& box, const std::string& name)
{
    if (!ClickContent(box, 250, kFirstRowY + 2 * kRowHeight))
    {
        return ::testing::AssertionFailure() << "xdotool failed";
    }
    if (!CBlackBox::WaitFor(
            [&]() { return IsGrey(Pixel(box.Screenshot(name), 400, kFirstRowY + 2 * kRowHeight)); }, 20000))
    {
        return ::testing::AssertionFailure() << "Dimmer was never selected";
    }
    return ::testing::AssertionSuccess();
}

// The right menu's entry n, pressed once (the entries toggle their window:
// a second press would take it away again).
bool PressMenuRight(CBlackBox& box, int entry)
{
    const SkinGeometry::Box display = SkinGeometry::DisplayBox(patchbox::Xga());
    const SkinGeometry::Box zone = SkinGeometry::kMenuRightZonesXga[entry];
    return box.Click(display.x + SkinGeometry::kMenuRightAtXga.x + zone.x + zone.width / 2,
                     display.y + SkinGeometry::kMenuRightAtXga.y + zone.y + zone.height / 2);
}

// Whether the content rectangle shows anything else than in the earlier
// picture (every fourth pixel looked at).
bool ChangedWithin(const CKelmarImage& before, const CKelmarImage& after, int x, int y, int width, int height)
{
    for (int py = y; py < y + height; py += 4)
    {
        for (int px = x; px < x + width; px += 4)
        {
            if (Pixel(before, px, py).GetRed() != Pixel(after, px, py).GetRed() ||
                Pixel(before, px, py).GetGreen() != Pixel(after, px, py).GetGreen())
            {
                return true;
            }
        }
    }
    return false;
}

// A press in the content, then the wait for the rectangle to change.
::testing::AssertionResult PressUntilChanged(CBlackBox& box, int pressX, int pressY, int x, int y, int width,
                                             int height, const std::string& name)
{
    const CKelmarImage before = box.Screenshot(name + "-before");
    if (!ClickContent(box, pressX, pressY))
    {
        return ::testing::AssertionFailure() << "xdotool failed";
    }
    if (!CBlackBox::WaitFor(
            [&]() { return ChangedWithin(before, box.Screenshot(name), x, y, width, height); }, 20000))
    {
        return ::testing::AssertionFailure()
               << "nothing changed after the press at " << pressX << ", " << pressY;
    }
    return ::testing::AssertionSuccess();
}

// A right menu entry pressed once, then the wait for the content to change
// (the window it opens replaces the one shown).
::testing::AssertionResult MenuUntilChanged(CBlackBox& box, int entry, const std::string& name)
{
    const CKelmarImage before = box.Screenshot(name + "-before");
    if (!PressMenuRight(box, entry))
    {
        return ::testing::AssertionFailure() << "xdotool failed";
    }
    const SkinGeometry::Box content = patchbox::Content();
    if (!CBlackBox::WaitFor(
            [&]()
            { return ChangedWithin(before, box.Screenshot(name), 0, 0, content.width, content.height); },
            20000))
    {
        return ::testing::AssertionFailure() << "the right menu's entry " << entry << " changed nothing";
    }
    return ::testing::AssertionSuccess();
}

// A key pressed once, then the wait for the content rectangle to change.
::testing::AssertionResult KeyUntilChanged(CBlackBox& box, const std::string& key, int x, int y, int width,
                                           int height, const std::string& name)
{
    const CKelmarImage before = box.Screenshot(name + "-before");
    if (!box.Key(key))
    {
        return ::testing::AssertionFailure() << "xdotool failed";
    }
    if (!CBlackBox::WaitFor(
            [&]() { return ChangedWithin(before, box.Screenshot(name), x, y, width, height); }, 20000))
    {
        return ::testing::AssertionFailure() << "nothing changed after the key " << key;
    }
    return ::testing::AssertionSuccess();
}

// Whether the screenshot shows the colour anywhere in the content
// rectangle.
bool ShowsColour(const CKelmarImage& shot, int x, int y, int width, int height, const CRgba& colour)
{
    return AnyWithin(shot, x, y, width, height,
                     [&](const CRgba& c)
                     {
                         return c.GetRed() == colour.GetRed() && c.GetGreen() == colour.GetGreen() &&
                                c.GetBlue() == colour.GetBlue();
                     });
}

// The status view's tiles, 92 x 72 from the content's corner: the first
// fixture's and the second's.
const CRgba kSelectedTile(64, 64, 255, 255);
const CRgba kUnselectedTile(128, 128, 128, 255);
const int kTileWidth = 92;

// The play view's cells: eight columns of 72 from x 89, rows of 30 below
// the 20 of the column labels.
const int kPlayCellX = 89;
const int kPlayCellY = 20;
const int kPlayCellWidth = 72;
const int kPlayCellHeight = 30;

std::string g_showBeforeRestart;
} // namespace

TEST_F(OperatorDay, Step1StartsOnAnEmptyShowWithEveryLevelAtZero)
{
    ASSERT_FALSE(boost::filesystem::exists(Box().DataFolder() / "show01.xml"));
    ASSERT_TRUE(Box().Start());
    std::vector<uint8_t> levels;
    ASSERT_TRUE(Box().WaitForLevels([](const uint8_t*) { return true; }, 30000, &levels))
        << "no ArtDmx frame from the program";
    ASSERT_EQ(512u, levels.size());
    for (size_t channel = 0; channel < levels.size(); ++channel)
    {
        EXPECT_EQ(0, levels[channel]) << "channel " << channel + 1;
    }
    // The boot view goes once the engine has started: wait for the main
    // screen to match the picture the screen harness takes of it, then
    // compare once more for the failure message.
    const CGoldenOptions masks = MainScreenMasks();
    CBlackBox::WaitFor(
        [&]() {
            return static_cast<bool>(
                MatchesGolden("main-screen-xga", Box().Screenshot("day-1-start"), masks));
        },
        30000);
    EXPECT_TRUE(MatchesGolden("main-screen-xga", Box().Screenshot("day-1-start"), masks));
}

TEST_F(OperatorDay, Step2PatchesTwoDimmersAndAWashByTouch)
{
    ASSERT_TRUE(patchbox::OpenPatch(Box(), true));
    // Two Generic Dimmers: the chooser's count raised once by its "+1" (the
    // top right of the counter at the chooser's right), then "Add"
    // (Return).
    ASSERT_TRUE(OpenChooser(Box(), "day-2-chooser"));
    ASSERT_TRUE(ChooseGeneric(Box(), "day-2-models"));
    ASSERT_TRUE(ChooseDimmer(Box(), "day-2-dimmer"));
    ASSERT_TRUE(ClickContent(Box(), 738, 20));
    Box().Screenshot("day-2-count");
    ASSERT_TRUE(Box().Key("Return"));
    ASSERT_TRUE(CBlackBox::WaitFor([&]() { return patchbox::RowShown(Box(), 1, "day-2-dimmers"); }, 20000))
        << "no second dimmer in the patch view";
    // A Generic Wash: a press in the model grid gives it the keys, and "w"
    // finds Wash; then its mode "Standard"; the count is back at 1.
    ASSERT_TRUE(OpenChooser(Box(), "day-2-chooser-wash"));
    ASSERT_TRUE(ChooseGeneric(Box(), "day-2-models-wash"));
    ASSERT_TRUE(ChooseDimmer(Box(), "day-2-focus-models"));
    ASSERT_TRUE(Box().Key("w"));
    // Dimmer no longer selected: the search moved on.
    ASSERT_TRUE(CBlackBox::WaitFor(
        [&]() { return !IsGrey(Pixel(Box().Screenshot("day-2-wash"), 400, kFirstRowY + 2 * kRowHeight)); },
        20000))
        << "typing w never left Dimmer";
    ASSERT_TRUE(ClickContent(Box(), 480, kFirstRowY));
    ASSERT_TRUE(CBlackBox::WaitFor(
        [&]() { return IsGrey(Pixel(Box().Screenshot("day-2-mode"), 564, kFirstRowY)); }, 20000))
        << "the mode Standard was never selected";
    ASSERT_TRUE(Box().Key("Return"));
    ASSERT_TRUE(CBlackBox::WaitFor([&]() { return patchbox::RowShown(Box(), 2, "day-2-wash-added"); }, 20000))
        << "no third fixture in the patch view";
    // The Wash selected by a press on its label, then "Address" (Return)
    // and 10.
    ASSERT_TRUE(ClickContent(Box(), 200, kFirstRowY + 2 * kRowHeight));
    ASSERT_TRUE(CBlackBox::WaitFor(
        [&]()
        {
            return IsGrey(Pixel(Box().Screenshot("day-2-wash-selected"), patchbox::kRowEndX,
                                kFirstRowY + 2 * kRowHeight));
        },
        20000))
        << "the Wash was never selected";
    ASSERT_TRUE(Box().Key("Return"));
    ASSERT_TRUE(CBlackBox::WaitFor(
        [&]() { return !IsBlack(Pixel(Box().Screenshot("day-2-address"), 400, 150)); }, 20000))
        << "the address dialog never opened";
    ASSERT_TRUE(Box().Key("1"));
    ASSERT_TRUE(Box().Key("0"));
    ASSERT_TRUE(Box().Key("Return"));
    // The dialog gone and the engine's answer drawn: the Wash's address
    // reads two digits (dark on grey).
    ASSERT_TRUE(CBlackBox::WaitFor(
        [&]()
        {
            const CKelmarImage shot = Box().Screenshot("day-2-addressed");
            return IsBlack(Pixel(shot, 400, 150)) &&
                   AnyWithin(shot, patchbox::kAddressSecondDigitX, kFirstRowY + 2 * kRowHeight - 6, 8, 12,
                             [](const CRgba& c) { return c.GetRed() < 60; });
        },
        20000))
        << "the Wash's address never read 10";
    // Three rows, none below them, and no address drawn red (two fixtures
    // on one channel).
    const CKelmarImage shot = Box().Screenshot("day-2-patch");
    for (int row = 0; row < 3; ++row)
    {
        EXPECT_TRUE(patchbox::RowShown(shot, row)) << "row " << row;
        EXPECT_FALSE(
            AnyWithin(shot, patchbox::kAddressX, kFirstRowY + row * kRowHeight - 8, 40, 16, patchbox::IsRed))
            << "row " << row << " has a red address";
    }
    EXPECT_FALSE(patchbox::RowShown(shot, 3));
}

TEST_F(OperatorDay, Step3GroupsTheDimmersAndPlaysTheGroupFromAGoButton)
{
    // The group view (the right menu's second entry) replaces the patch
    // view; "Auto class", the fourth of its left column, makes "Dimmers"
    // in the group grid (from x 104).
    ASSERT_TRUE(MenuUntilChanged(Box(), 1, "day-3-groups"));
    ASSERT_TRUE(ClickContent(Box(), 50, 152));
    ASSERT_TRUE(CBlackBox::WaitFor(
        [&]()
        {
            return AnyWithin(Box().Screenshot("day-3-auto-class"), 110, 40, 230, 60,
                             [](const CRgba& c) { return c.GetRed() > 150; });
        },
        20000))
        << "Auto class made no group";
    // The play view: "Go Buttons" (Tab) shows the button playbacks, then
    // button playback 2 pressed.
    ASSERT_TRUE(MenuUntilChanged(Box(), 4, "day-3-play"));
    const SkinGeometry::Box content = patchbox::Content();
    ASSERT_TRUE(KeyUntilChanged(Box(), "Tab", 0, 0, 50, content.height, "day-3-buttons"));
    const int cellX = kPlayCellX + kPlayCellWidth;
    ASSERT_TRUE(PressUntilChanged(Box(), cellX + kPlayCellWidth / 2, kPlayCellY + kPlayCellHeight / 2, cellX,
                                  kPlayCellY, kPlayCellWidth - 1, kPlayCellHeight - 1, "day-3-cell"));
    // "Assign" (Return) opens its dialog in the screen's middle.
    ASSERT_TRUE(KeyUntilChanged(Box(), "Return", 0, 0, content.width, content.height, "day-3-assign"));
    // "Groups" in the dialog's button column, a press on "Dimmers", its
    // first row, then "OK": the dialog goes (its caption bar no longer
    // covers the bank labels) and the cell names the group.
    const CKelmarImage cell = Box().Screenshot("day-3-assign-cell");
    ASSERT_TRUE(Box().Click(817, 273));
    ASSERT_TRUE(CBlackBox::WaitFor(
        [&]()
        {
            return AnyWithin(Box().Screenshot("day-3-assign-groups"), 230 - content.x, 230 - content.y, 200,
                             30, [](const CRgba& c) { return c.GetRed() > 150; });
        },
        20000))
        << "the dialog never listed the groups";
    const CKelmarImage listed = Box().Screenshot("day-3-assign-listed");
    ASSERT_TRUE(Box().Click(252, 242));
    ASSERT_TRUE(CBlackBox::WaitFor(
        [&]() { return ChangedWithin(listed, Box().Screenshot("day-3-assign-picked"), 90, 50, 200, 30); },
        20000))
        << "Dimmers was never picked";
    ASSERT_TRUE(Box().Click(816, 379));
    ASSERT_TRUE(CBlackBox::WaitFor(
        [&]()
        {
            const CKelmarImage shot = Box().Screenshot("day-3-assigned");
            return IsBlack(Pixel(shot, 46, 112)) &&
                   ChangedWithin(cell, shot, cellX, kPlayCellY, kPlayCellWidth - 1, kPlayCellHeight - 1);
        },
        20000))
        << "button playback 2 never showed the group";
    // The play view goes (its entry once more): the status view shows the
    // fixtures' tiles; the wash, selected in the patch view, is let go by
    // the selection's "NONE" (left of the faders). Then the go of button
    // playback 2 (F2) selects both dimmers and leaves the wash.
    ASSERT_TRUE(MenuUntilChanged(Box(), 4, "day-3-status"));
    ASSERT_TRUE(Box().Click(39, 640));
    ASSERT_TRUE(CBlackBox::WaitFor(
        [&]()
        {
            const CKelmarImage shot = Box().Screenshot("day-3-tiles");
            return ShowsColour(shot, 0, 0, 90, 70, kUnselectedTile) &&
                   ShowsColour(shot, 2 * kTileWidth, 0, 90, 70, kUnselectedTile);
        },
        20000))
        << "the status view never showed the fixtures unselected";
    ASSERT_TRUE(Box().Key("F2"));
    ASSERT_TRUE(CBlackBox::WaitFor(
        [&]()
        {
            const CKelmarImage shot = Box().Screenshot("day-3-selected");
            return ShowsColour(shot, 0, 0, 90, 70, kSelectedTile) &&
                   ShowsColour(shot, kTileWidth, 0, 90, 70, kSelectedTile);
        },
        20000))
        << "the group's go did not select both dimmers";
    const CKelmarImage shot = Box().Screenshot("day-3-group-go");
    // The wash's title row (clear of the second tile's frame) stays grey.
    EXPECT_FALSE(ShowsColour(shot, 2 * kTileWidth + 6, 0, 80, 16, kSelectedTile))
        << "the wash was selected too";
}

TEST_F(OperatorDay, Step8SavesTheShowAsDay1)
{
    // The options window (the right menu's last entry): its page's caption
    // bar at the content's left edge shows grey once it is up.
    ASSERT_TRUE(PressMenuRight(Box(), 5));
    const SkinGeometry::Box content = patchbox::Content();
    ASSERT_TRUE(CBlackBox::WaitFor(
        [&]() { return IsGrey(Pixel(Box().Screenshot("day-8-options"), 20, content.height / 2 + 60)); },
        20000))
        << "the options window never showed";
    // "Disk", the sixth of the seven tabs in the column at the right; its
    // page replaces the one shown.
    ASSERT_TRUE(PressUntilChanged(Box(), 713, 208, 0, 0, 655, 265, "day-8-disk"));
    // "Save as", at the bottom of the page's right column: the file dialog
    // opens over the page.
    ASSERT_TRUE(PressUntilChanged(Box(), 609, 240, 0, 0, 655, 265, "day-8-save-as"));
    ASSERT_TRUE(Box().Xdotool("key --repeat 40 BackSpace"));
    ASSERT_TRUE(Box().Xdotool("type day1"));
    // The first "Ok" completes the name with ".xml", the second saves.
    ASSERT_TRUE(ClickContent(Box(), 599, 179));
    ASSERT_TRUE(ClickContent(Box(), 599, 179));
    const boost::filesystem::path data = Box().DataFolder();
    EXPECT_TRUE(CBlackBox::WaitFor([&]() { return boost::filesystem::exists(data / "day1.xml"); }, 20000))
        << "day1.xml was never written";
    EXPECT_TRUE(CBlackBox::WaitFor(
        [&]() { return patchbox::ReadData(Box(), "options.xml").find("day1.xml") != std::string::npos; },
        20000))
        << "options.xml never named day1.xml:\n"
        << patchbox::ReadData(Box(), "options.xml");
    Box().Screenshot("day-8-saved");
    g_showBeforeRestart = patchbox::ReadData(Box(), "day1.xml");
    EXPECT_EQ(2u, patchbox::Count(g_showBeforeRestart, "model=\"Dimmer\"")) << g_showBeforeRestart;
    EXPECT_EQ(1u, patchbox::Count(g_showBeforeRestart, "model=\"Wash\"")) << g_showBeforeRestart;
    EXPECT_NE(std::string::npos, g_showBeforeRestart.find("address=\"1:10\"")) << g_showBeforeRestart;
    // The groups Auto class made, and "Dimmers" on button playback 2.
    const size_t groups = g_showBeforeRestart.find("<groups>");
    ASSERT_NE(std::string::npos, groups) << g_showBeforeRestart;
    EXPECT_LT(g_showBeforeRestart.find("\"Dimmers\"", groups), g_showBeforeRestart.find("</groups>", groups))
        << g_showBeforeRestart;
    const size_t buttons = g_showBeforeRestart.find("<buttons>");
    ASSERT_NE(std::string::npos, buttons) << g_showBeforeRestart;
    const size_t button2 = g_showBeforeRestart.find("<playback index=\"1\" function=\"Group\"", buttons);
    ASSERT_NE(std::string::npos, button2) << g_showBeforeRestart;
    EXPECT_EQ(g_showBeforeRestart.find(">Dimmers</playback>", button2),
              g_showBeforeRestart.find('>', button2))
        << g_showBeforeRestart.substr(button2, 120);
}

TEST_F(OperatorDay, Step9RestartsOnDay1)
{
    // SIGTERM: the program ends by itself, saying "Exited cleanly"; then it
    // starts again on the same HOME.
    ASSERT_TRUE(Box().Restart());
    EXPECT_NE(std::string::npos, patchbox::ReadData(Box(), "options.xml").find("day1.xml"));
    // The show it runs is day1's: the patch view shows the two Dimmers and
    // the Wash, none red, and nothing below them.
    ASSERT_TRUE(patchbox::OpenPatch(Box()));
    ASSERT_TRUE(CBlackBox::WaitFor([&]() { return patchbox::RowShown(Box(), 2, "day-9-patch"); }, 20000))
        << "the Wash is missing after the restart";
    const CKelmarImage shot = Box().Screenshot("day-9-patch");
    for (int row = 0; row < 3; ++row)
    {
        EXPECT_FALSE(
            AnyWithin(shot, patchbox::kAddressX, kFirstRowY + row * kRowHeight - 8, 40, 16, patchbox::IsRed))
            << "row " << row << " has a red address";
    }
    EXPECT_FALSE(patchbox::RowShown(shot, 3));
    // The Wash's address reads two digits.
    EXPECT_TRUE(AnyWithin(shot, patchbox::kAddressSecondDigitX, kFirstRowY + 2 * kRowHeight - 6, 8, 12,
                          [](const CRgba& c) { return c.GetRed() > 150; }));
    // Nothing it read was lost: the show it saves on the way out is the
    // show saved before the restart.
    ASSERT_TRUE(Box().Stop());
    EXPECT_EQ(g_showBeforeRestart, patchbox::ReadData(Box(), "day1.xml"));
    // Both runs' logs (written as each ended) name no phrase the screens
    // asked for that the language file lacks.
    const std::string log = Box().Log();
    EXPECT_FALSE(log.empty()) << "no log of the day";
    for (size_t at = log.find("] not found : "); at != std::string::npos;
         at = log.find("] not found : ", at + 1))
    {
        ADD_FAILURE() << "translation miss: " << log.substr(at, log.find('\n', at) - at);
    }
}
