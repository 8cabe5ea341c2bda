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

// A cue list built by touch in the cue list editor of the real program,
// played from fader 1, then taken away by the left menu's Undo while its
// editor shows it. Every step waits for the screen (or the Art-Net output)
// to show its effect and leaves a screenshot (blackbox/<test>/cue-list-editor-*.png
// in the build folder).
namespace
{
const std::string kArtNetOn = CBlackBox::ArtNetOptionsXml();

const std::string kTwoDimmers = CBlackBox::TwoDimmersShowXml();

const SkinGeometry::Layout& Xga()
{
    return SkinGeometry::kLayouts[1];
}

// Fader 1's knob at rest and the top of its track on the XGA main screen.
const int kFaderX = 160;
const int kFaderRestY = 673;
const int kFaderTopY = 530;

// The views fill the display's content box (763 x 265 at XGA). The cue list
// editor there: the caption bar 40 wide, the page buttons from x 44, the
// grids from x 138 with a title row and rows of 35, its buttons in a column
// 90 wide at the right (Add, Remove, Change, Edit, the arrows, Close). The
// cue editor fills the list editor the same way.
const int kGridX = 138;
const int kFirstRowY = 55;
const int kTargetLabelX = kGridX + 60;
// The play view's cells: eight columns of 72 from x 89, rows of 30 below
// the 20 of the column labels.
const int kPlayCellX = 89;
const int kPlayCellY = 20;
// The cue editor's one attribute column, right of the target column.
const int kDimmerCellX = 607;

class CScreen
{
public:
    explicit CScreen(CBlackBox& box) : m_box(box), m_content(SkinGeometry::ContentBox(Xga())) {}

    CKelmarImage Shot(const std::string& name) { return m_box.Screenshot("cue-list-editor-" + name); }

    CRgba Pixel(const CKelmarImage& shot, int x, int y) const
    {
        return CRgba(shot.GetPixel(m_content.x + x, m_content.y + y));
    }

    // Whether any pixel of the content rectangle differs between the two.
    bool Changed(const CKelmarImage& before, const CKelmarImage& after, int x, int y, int width,
                 int height) const
    {
        if (before.GetWidth() != after.GetWidth() || before.GetHeight() != after.GetHeight())
        {
            return true;
        }
        for (int py = y; py < y + height; ++py)
        {
            for (int px = x; px < x + width; ++px)
            {
                if (before.GetPixel(m_content.x + px, m_content.y + py) !=
                    after.GetPixel(m_content.x + px, m_content.y + py))
                {
                    return true;
                }
            }
        }
        return false;
    }

    // Whether the content rectangle holds a light pixel (text or an icon on
    // the dark grid).
    bool Light(const CKelmarImage& shot, int x, int y, int width, int height) const
    {
        for (int py = y; py < y + height; ++py)
        {
            for (int px = x; px < x + width; ++px)
            {
                const CRgba c = Pixel(shot, px, py);
                if (c.GetRed() + c.GetGreen() + c.GetBlue() > 300)
                {
                    return true;
                }
            }
        }
        return false;
    }

    // Whether the content rectangle holds a green pixel (a cue list's name).
    bool Green(const CKelmarImage& shot, int x, int y, int width, int height) const
    {
        for (int py = y; py < y + height; ++py)
        {
            for (int px = x; px < x + width; ++px)
            {
                const CRgba c = Pixel(shot, px, py);
                if (c.GetGreen() > 200 && c.GetRed() < 80 && c.GetBlue() < 80)
                {
                    return true;
                }
            }
        }
        return false;
    }

    // The action once, then the wait for the content rectangle to change.
    ::testing::AssertionResult ActUntilChanged(const std::function<bool()>& act, int x, int y, int width,
                                               int height, const std::string& name)
    {
        m_box.WaitUntilReady();
        const CKelmarImage before = Shot(name + "-before");
        if (!act())
        {
            return ::testing::AssertionFailure() << "xdotool failed at " << name;
        }
        if (!CBlackBox::WaitFor([&]() { return Changed(before, Shot(name), x, y, width, height); }, 20000))
        {
            return ::testing::AssertionFailure() << "nothing changed at " << name;
        }
        return ::testing::AssertionSuccess();
    }
    ::testing::AssertionResult KeyUntilChanged(const std::string& key, int x, int y, int width, int height,
                                               const std::string& name)
    {
        return ActUntilChanged([&]() { return m_box.Key(key); }, x, y, width, height, name);
    }
    ::testing::AssertionResult ClickUntilChanged(int clickX, int clickY, int x, int y, int width, int height,
                                                 const std::string& name)
    {
        return ActUntilChanged([&]() { return ClickContent(clickX, clickY); }, x, y, width, height, name);
    }
    // Whole content.
    ::testing::AssertionResult KeyUntilShown(const std::string& key, const std::string& name)
    {
        return KeyUntilChanged(key, 0, 0, m_content.width, m_content.height, name);
    }

    bool ClickContent(int x, int y) { return m_box.Click(m_content.x + x, m_content.y + y); }

    // The right menu's entry (from 0), pressed once: the entries toggle
    // their window, so an entry is never pressed twice in a row.
    ::testing::AssertionResult MenuRight(int entry, const std::string& name)
    {
        const SkinGeometry::Box display = SkinGeometry::DisplayBox(Xga());
        const SkinGeometry::Box zone = SkinGeometry::kMenuRightZonesXga[entry];
        return ActUntilChanged(
            [&]()
            {
                return m_box.Click(display.x + SkinGeometry::kMenuRightAtXga.x + zone.x + zone.width / 2,
                                   display.y + SkinGeometry::kMenuRightAtXga.y + zone.y + zone.height / 2);
            },
            0, 0, m_content.width, m_content.height, name);
    }
    // The left menu's Undo (its fourth zone), pressed once.
    bool Undo()
    {
        const SkinGeometry::Box display = SkinGeometry::DisplayBox(Xga());
        const SkinGeometry::Box zone = SkinGeometry::kMenuLeftZonesXga[3];
        return m_box.Click(display.x + SkinGeometry::kMenuLeftAtXga.x + zone.x + zone.width / 2,
                           display.y + SkinGeometry::kMenuLeftAtXga.y + zone.y + zone.height / 2);
    }

    const SkinGeometry::Box& Content() const { return m_content; }

private:
    CBlackBox& m_box;
    SkinGeometry::Box m_content;
};
// The saved show.
std::string ReadShow(CBlackBox& box)
{
    std::ifstream in((box.DataFolder() / "show01.xml").string(), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Fader 1's LED above its go button on the XGA main screen: dark without a
// playback, red with one, green while its cue runs and yellow once the cue
// has run in (the list waits on its next go).
const int kLedX = 157;
const int kLedY = 466;
enum LedColour
{
    kDark,
    kPlayed
};
bool IsLed(const CKelmarImage& shot, LedColour colour)
{
    const CRgba c(shot.GetPixel(kLedX, kLedY));
    if (colour == kPlayed)
    {
        const bool green = c.GetGreen() > 200 && c.GetRed() < 120 && c.GetBlue() < 150;
        const bool yellow = c.GetGreen() > 150 && c.GetRed() > 150 && c.GetBlue() < 150;
        return green || yellow;
    }
    return c.GetRed() < 80 && c.GetGreen() < 80 && c.GetBlue() < 80;
}
} // namespace

TEST(CueListEditorBlackBox, AListBuiltByTouchPlaysAndItsUndoneCreationLeavesTheEditorEmpty)
{
    CBlackBox box(CBlackBox::Setup().Options(kArtNetOn).Show(kTwoDimmers));
    TAVRIK_SKIP_UNLESS_READY(box);
    ASSERT_TRUE(box.Start());
    ASSERT_TRUE(box.WaitForLevels([](const uint8_t* l) { return l[0] == 0 && l[1] == 0; }, 30000));
    CScreen screen(box);
    const int width = screen.Content().width;
    const int height = screen.Content().height;

    // The cue list manager (the right menu's fourth entry); "Add" (Insert)
    // makes a list: its row shows. A press on the row selects it, "Edit"
    // (Return) opens the editor on it.
    ASSERT_TRUE(screen.MenuRight(3, "01-manager"));
    ASSERT_TRUE(screen.KeyUntilChanged("Insert", 0, 38, 200, 30, "02-list-added"));
    ASSERT_TRUE(screen.ClickUntilChanged(60, 53, 0, 38, width - 110, 30, "03-list-selected"));
    ASSERT_TRUE(screen.KeyUntilShown("Return", "04-editor"));

    // The target page (Tab), "Add" (Insert): the fixture picker. Down picks
    // the first fixture, "Ok" (Return) closes it; the new row names
    // Dimmer01 with its class icon.
    ASSERT_TRUE(screen.KeyUntilChanged("Tab", 44, 0, 90, 100, "05-targets"));
    ASSERT_TRUE(screen.KeyUntilShown("Insert", "06-picker"));
    ASSERT_TRUE(screen.KeyUntilChanged("Down", 80, 30, 260, 60, "07-picked"));
    ASSERT_TRUE(screen.KeyUntilShown("Return", "08-picker-closed"));
    ASSERT_TRUE(CBlackBox::WaitFor(
        [&]()
        {
            const CKelmarImage shot = screen.Shot("09-target");
            return screen.Light(shot, kTargetLabelX, kFirstRowY - 12, 150, 24);
        },
        20000))
        << "the new target's cell stayed empty";

    // The cue page (Tab), "Add" (Insert): cue 1. A press on it selects it,
    // "Edit" (Return) opens the cue editor.
    ASSERT_TRUE(screen.KeyUntilChanged("Tab", 44, 0, 90, 100, "10-cues"));
    ASSERT_TRUE(screen.KeyUntilChanged("Insert", kGridX, kFirstRowY - 15, 300, 30, "11-cue-added"));
    ASSERT_TRUE(screen.ClickUntilChanged(kGridX + 200, kFirstRowY, kGridX, kFirstRowY - 15, 500, 30,
                                         "12-cue-selected"));
    ASSERT_TRUE(screen.KeyUntilShown("Return", "13-cue-editor"));

    // "Insert": the attribute picker.
    ASSERT_TRUE(screen.KeyUntilShown("Insert", "14-attributes"));
    // "Dimmer", its fourth row, pressed, then "Ok" (Return): the cue editor
    // gets a Dimmer column.
    ASSERT_TRUE(screen.ClickUntilChanged(251, 171, 190, 155, 300, 30, "15-dimmer"));
    ASSERT_TRUE(screen.KeyUntilShown("Return", "16-dimmer-closed"));
    ASSERT_TRUE(CBlackBox::WaitFor(
        [&]() { return screen.Light(screen.Shot("17-dimmer-column"), 250, 8, 350, 20); }, 20000))
        << "the Dimmer column never showed";
    // Its cell of Dimmer01 pressed, then "Change" (F2): the value dialog.
    ASSERT_TRUE(screen.ClickUntilChanged(kDimmerCellX, kFirstRowY, kDimmerCellX - 14, kFirstRowY - 15, 28, 30,
                                         "18-cell"));
    ASSERT_TRUE(screen.KeyUntilShown("F2", "19-value"));
    // "100%" (top right) moves the fader to its end; "Ok" (Return). The
    // value is checked on the Art-Net output once the list plays.
    ASSERT_TRUE(screen.ClickUntilChanged(601, 40, 185, 105, 450, 55, "20-full"));
    ASSERT_TRUE(screen.KeyUntilShown("Return", "21-value-closed"));
    screen.Shot("22-value-set");
    // "Close" (Escape) twice: the cue editor, then the list editor.
    ASSERT_TRUE(screen.KeyUntilShown("Escape", "23-cue-editor-closed"));
    ASSERT_TRUE(screen.KeyUntilShown("Escape", "24-list-editor-closed"));

    // The play view (the right menu's fifth entry): fader cell 1 pressed,
    // "Assign" (Return), the first cue list (Down), "Ok" (Return): the cell
    // names the list in green.
    ASSERT_TRUE(screen.MenuRight(4, "25-play"));
    ASSERT_TRUE(screen.ClickUntilChanged(kPlayCellX + 36, kPlayCellY + 15, kPlayCellX, kPlayCellY, 71, 29,
                                         "26-fader-cell"));
    const CKelmarImage unassigned = screen.Shot("26-fader-cell-unassigned");
    ASSERT_TRUE(screen.KeyUntilShown("Return", "27-assign"));
    ASSERT_TRUE(box.Key("Down"));
    ASSERT_TRUE(box.Key("Return"));
    ASSERT_TRUE(CBlackBox::WaitFor(
        [&]()
        {
            const CKelmarImage shot = screen.Shot("28-assigned");
            return screen.Changed(unassigned, shot, kPlayCellX, kPlayCellY, 71, 29) &&
                   screen.Green(shot, kPlayCellX, kPlayCellY, 71, 29);
        },
        20000))
        << "fader cell 1 never showed the list";

    // The play view goes (its entry once more: the views take the keys),
    // fader 1 up, then its go (key 1): channel 1 at full.
    ASSERT_TRUE(screen.MenuRight(4, "29-main"));
    ASSERT_TRUE(box.Drag(kFaderX, kFaderRestY, kFaderX, kFaderTopY));
    ASSERT_TRUE(box.Key("1"));
    if (!box.WaitForLevels([](const uint8_t* l) { return l[0] == 255 && l[1] == 0; }, 20000))
    {
        screen.Shot("30-not-playing");
        box.Stop();
        FAIL() << "the list's cue never brought Dimmer01 to full; the show it saved:\n" << ReadShow(box);
    }
    const CKelmarImage playing = screen.Shot("30-playing");
    ASSERT_TRUE(IsLed(playing, kPlayed)) << "fader 1's LED shows no played list (green or yellow)";

    // Its editor again (the manager, the list's row, "Edit"), and over it the
    // cue editor on cue 1 (the cue's row, "Edit").
    ASSERT_TRUE(screen.MenuRight(3, "31-manager"));
    ASSERT_TRUE(screen.ClickContent(60, 53));
    ASSERT_TRUE(screen.KeyUntilShown("Return", "32-editor"));
    ASSERT_TRUE(screen.ClickContent(kGridX + 200, kFirstRowY));
    ASSERT_TRUE(screen.KeyUntilShown("Return", "33-cue-editor"));

    // The left menu's Undo, once per step back, each time waiting for what
    // the step undone shows (a second press before the first one's answer
    // would find the history out of step with the show). First the
    // assignment: fader 1's LED goes dark, the list plays on.
    ASSERT_TRUE(screen.Undo());
    ASSERT_TRUE(CBlackBox::WaitFor([&]() { return IsLed(screen.Shot("34-unassigned"), kDark); }, 20000))
        << "the assignment was never undone";
    ASSERT_TRUE(box.WaitForLevels([](const uint8_t* l) { return l[0] == 255; }, 20000));
    // The value (the Change is a step of its own): Dimmer01 falls to 0, its
    // cell empty again as Insert left it.
    ASSERT_TRUE(screen.Undo());
    ASSERT_TRUE(box.WaitForLevels([](const uint8_t* l) { return l[0] == 0; }, 20000))
        << "the value was never undone";
    // Then Insert: with the list's only change the Dimmer column goes.
    ASSERT_TRUE(screen.Undo());
    ASSERT_TRUE(CBlackBox::WaitFor(
        [&]() { return !screen.Light(screen.Shot("35-no-dimmer"), kDimmerCellX - 14, 5, 28, 25); }, 20000))
        << "the Dimmer column stayed";
    // Then the cue: the cue editor shows none.
    ASSERT_TRUE(screen.ActUntilChanged([&]() { return screen.Undo(); }, 0, 5, 200, 25, "36-no-cue"));
    // The cue editor closed (Escape), the target page (Tab): the target
    // goes.
    ASSERT_TRUE(screen.KeyUntilShown("Escape", "37-cue-editor-closed"));
    ASSERT_TRUE(screen.KeyUntilChanged("Tab", 44, 0, 90, 100, "38-targets"));
    ASSERT_TRUE(screen.Light(screen.Shot("38-targets-shown"), kTargetLabelX, kFirstRowY - 12, 150, 24));
    ASSERT_TRUE(screen.ActUntilChanged([&]() { return screen.Undo(); }, kTargetLabelX, kFirstRowY - 15, 200,
                                       30, "39-no-target"));
    // Last, the list's creation, with its editor showing it: the caption
    // changes to "UNKNOWN", the grid stays empty.
    ASSERT_TRUE(screen.ActUntilChanged([&]() { return screen.Undo(); }, 0, 0, 40, height, "40-unknown"));
    const CKelmarImage unknown = screen.Shot("40-unknown-shown");
    EXPECT_FALSE(screen.Light(unknown, kGridX + 5, 45, 470, height - 55)) << "the grid still shows rows";

    // The program runs on: it draws, sends Art-Net, answers a key (the
    // Cues page), and ends cleanly; every undo found the history in step.
    ASSERT_TRUE(screen.KeyUntilChanged("Tab", 44, 0, 90, 100, "41-alive"));
    ASSERT_TRUE(box.WaitForLevels([](const uint8_t* l) { return l[0] == 0 && l[1] == 0; }, 20000));
    ASSERT_TRUE(box.Stop());
    const std::string log = box.Log();
    EXPECT_FALSE(log.empty());
    EXPECT_EQ(std::string::npos, log.find("history no longer matches")) << log;
    const std::string saved = ReadShow(box);
    EXPECT_EQ(std::string::npos, saved.find("<cuelist ")) << saved;
    EXPECT_EQ(std::string::npos, saved.find(">CueList01</playback>")) << saved;
}
