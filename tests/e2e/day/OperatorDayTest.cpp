#include "support/BlackBoxRunner.h"
#include "support/GoldenImage.h"
#include "support/PatchBlackBoxSupport.h"

#include "ui/graphics/SkinGeometry.h"
#include "util/KelmarImage.h"
#include "util/Point.h"
#include "util/Rect.h"
#include "util/Rgba.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// An operator's day on the real program, from a fresh HOME: start, patch,
// and on. The steps run in order on one started program (this test program
// runs whole, never test by test); a failed step names itself, and every
// step leaves a screenshot (blackbox/OperatorDay.<step>/day-<step>.png in
// the build folder).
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
    box.WaitUntilReady();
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
    box.WaitUntilReady();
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
    box.WaitUntilReady();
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

// Screen points of the day's dialogs and the main screen, at XGA (the
// window at the display's corner).
// The fixture picker's rows and "OK"; its caption bar.
const int kPickerRowX = 300;
const int kPickerRowY[3] = {242, 277, 312};
const int kPickerOkX = 816;
const int kPickerOkY = 371;
// Fader 1: its go button above, the fader's knob at rest, its top.
const int kGoX = 157;
const int kGoY = 478;
const int kFaderX = 160;
const int kFaderRestY = 673;
const int kFaderTopY = 500;
const int kFaderKnobTopY = 545;
// The programmer's DIMM fader on the "Beam" page.
const int kDimmX = 676;
const int kDimmTopY = 522;
const int kDimmMiddleY = 620;
// The selection's "NONE", the right panel's "RECORD", the programmer's
// "Beam" and "Clear".
const int kNoneX = 39;
const int kNoneY = 640;
const int kRecordX = 987;
const int kRecordY = 306;
const int kBeamX = 612;
const int kBeamY = 473;
const int kClearX = 612;
const int kClearY = 745;
// Channels (from 0): the dimmers at 1 and 2; the Wash's dimmer, its sixth
// channel (after pan, tilt, both fine, and speed), is 15 with the Wash at
// 10.
const int kDimmer1 = 0;
const int kDimmer2 = 1;
const int kWashDimmer = 14;

// A grey caption bar of a dialog at the screen point (the bars are drawn a
// middle grey; the views behind them show black or darker greys there).
bool CaptionAt(const CKelmarImage& shot, int x, int y)
{
    const CRgba c(shot.GetPixel(x, y));
    return c.GetRed() > 100 && c.GetRed() == c.GetGreen() && c.GetGreen() == c.GetBlue();
}

::testing::AssertionResult WaitForCaption(CBlackBox& box, int x, int y, bool shown, const std::string& name)
{
    if (!CBlackBox::WaitFor([&]() { return CaptionAt(box.Screenshot(name), x, y) == shown; }, 20000))
    {
        return ::testing::AssertionFailure()
               << "the dialog at " << x << ", " << y << " never " << (shown ? "opened" : "closed");
    }
    return ::testing::AssertionSuccess();
}

// Light text (a row's number or label) anywhere in the screen rectangle.
bool TextAt(const CKelmarImage& shot, int x, int y, int width, int height)
{
    for (int py = y; py < y + height; ++py)
    {
        for (int px = x; px < x + width; ++px)
        {
            if (CRgba(shot.GetPixel(px, py)).GetRed() > 150)
            {
                return true;
            }
        }
    }
    return false;
}

// Waits for a frame whose levels pass the check; the frame in levels.
bool WaitForFrame(CBlackBox& box, const std::function<bool(const uint8_t*)>& check,
                  std::vector<uint8_t>* levels = nullptr)
{
    return box.WaitForLevels(check, 20000, levels);
}

// The day's channels in the latest frame, for a failure message.
std::string DayLevels(CBlackBox& box)
{
    std::vector<uint8_t> levels;
    if (!box.WaitForLevels([](const uint8_t*) { return true; }, 5000, &levels) || levels.size() < 16)
    {
        return "no frame";
    }
    return "channel 1 at " + std::to_string(levels[kDimmer1]) + ", 2 at " + std::to_string(levels[kDimmer2]) +
           ", 15 at " + std::to_string(levels[kWashDimmer]);
}

bool IsHalf(uint8_t level)
{
    return level == 127 || level == 128;
}

// The settled frame of the running cue: two frames in a row alike (fades
// over) once the check holds.
bool SettledFrame(CBlackBox& box, const std::function<bool(const uint8_t*)>& check,
                  std::vector<uint8_t>& frame)
{
    std::vector<uint8_t> last;
    return CBlackBox::WaitFor(
        [&]()
        {
            std::vector<uint8_t> levels;
            if (!box.WaitForLevels(check, 5000, &levels))
            {
                return false;
            }
            const bool same = levels == last;
            last = levels;
            frame = levels;
            return same;
        },
        20000);
}

// The day's input on a fresh program: fader 1 to the top, then its go by
// key 1 three times (cue 1 lights dimmer 1, cue 2 dimmer 2, cue 3 dimmer
// 1 at half, the others carried from cue 2).
::testing::AssertionResult RunToCue3(CBlackBox& box)
{
    // The show keeps the fader's level: after the restart the knob stands
    // at the top already, and the drag takes it there (a press beside the
    // knob would set the level of the point pressed).
    if (!box.Drag(kFaderX, kFaderKnobTopY, kFaderX, kFaderTopY))
    {
        return ::testing::AssertionFailure() << "xdotool failed";
    }
    const std::function<bool(const uint8_t*)> cues[3] = {
        [](const uint8_t* l) { return l[kDimmer1] == 255 && l[kDimmer2] == 0; },
        [](const uint8_t* l) { return l[kDimmer1] == 0 && l[kDimmer2] == 255; },
        [](const uint8_t* l) { return IsHalf(l[kDimmer1]); }};
    for (int cue = 0; cue < 3; ++cue)
    {
        if (!box.Key("1"))
        {
            return ::testing::AssertionFailure() << "xdotool failed";
        }
        if (!WaitForFrame(box, cues[cue]))
        {
            box.Screenshot("run-to-cue-" + std::to_string(cue + 1));
            return ::testing::AssertionFailure()
                   << "cue " << cue + 1 << " never showed on Art-Net: " << DayLevels(box);
        }
    }
    return ::testing::AssertionSuccess();
}

// The content box of two screenshots alike, but for the masks (screen
// corners x1, y1, x2, y2); both kept beside the test program on a failure.
::testing::AssertionResult SameContent(const CKelmarImage& before, const CKelmarImage& after,
                                       const std::vector<CRect>& masks, const std::string& name)
{
    const SkinGeometry::Box content = patchbox::Content();
    uint32_t differing = 0;
    int firstX = -1;
    int firstY = -1;
    for (int y = content.y; y < content.y + content.height; ++y)
    {
        for (int x = content.x; x < content.x + content.width; ++x)
        {
            bool masked = false;
            for (const CRect& mask : masks)
            {
                masked = masked || mask.Contains(CPoint(x, y));
            }
            const CRgba a(before.GetPixel(x, y));
            const CRgba b(after.GetPixel(x, y));
            const int difference =
                std::max({std::abs(a.GetRed() - b.GetRed()), std::abs(a.GetGreen() - b.GetGreen()),
                          std::abs(a.GetBlue() - b.GetBlue())});
            if (!masked && difference > 8)
            {
                if (differing++ == 0)
                {
                    firstX = x;
                    firstY = y;
                }
            }
        }
    }
    if (differing == 0)
    {
        return ::testing::AssertionSuccess();
    }
    const boost::filesystem::path folder = CBlackBox::KeptFolder();
    before.SavePng((folder / (name + ".before.png")).string());
    after.SavePng((folder / (name + ".after.png")).string());
    return ::testing::AssertionFailure()
           << name << ": " << differing << " pixels differ, the first at " << firstX << ", " << firstY << " ("
           << folder.string() << "/" << name << ".before/.after.png)";
}

// The patch, play and cue list editor screens, taken the same way before
// and after the restart: the selection let go first (the patch grid shows
// it), the play view with its first cell pressed, the editor on the first
// list. The main screen shows again afterwards.
struct SDayScreens
{
    CKelmarImage patch;
    CKelmarImage play;
    CKelmarImage editor;
};

::testing::AssertionResult TakeScreens(CBlackBox& box, const std::string& name, SDayScreens& screens)
{
    if (!box.Click(kNoneX, kNoneY))
    {
        return ::testing::AssertionFailure() << "xdotool failed";
    }
    ::testing::AssertionResult done = MenuUntilChanged(box, 0, name + "-patch-open");
    if (!done)
    {
        return done;
    }
    if (!CBlackBox::WaitFor([&]() { return patchbox::RowShown(box, 2, name + "-patch-rows"); }, 20000))
    {
        return ::testing::AssertionFailure() << "the patch view never showed the Wash";
    }
    // The selection's answer drawn: no row grey.
    CBlackBox::WaitFor(
        [&]()
        {
            const CKelmarImage shot = box.Screenshot(name + "-patch-unselected");
            for (int row = 0; row < 3; ++row)
            {
                if (IsGrey(Pixel(shot, patchbox::kRowEndX, kFirstRowY + row * kRowHeight)))
                {
                    return false;
                }
            }
            return true;
        },
        20000);
    screens.patch = box.Screenshot(name + "-patch");
    done = MenuUntilChanged(box, 4, name + "-play-open");
    if (!done)
    {
        return done;
    }
    const int cellX = patchbox::Content().x + kPlayCellX + kPlayCellWidth / 2;
    const int cellY = patchbox::Content().y + kPlayCellY + kPlayCellHeight / 2;
    if (!box.Click(cellX, cellY) ||
        !CBlackBox::WaitFor(
            [&]()
            {
                const CRgba cell(box.Screenshot(name + "-play-pressed").GetPixel(230, 203));
                return cell.GetGreen() > 150 && cell.GetRed() < 100;
            },
            20000))
    {
        return ::testing::AssertionFailure() << "the play view never showed";
    }
    screens.play = box.Screenshot(name + "-play");
    done = MenuUntilChanged(box, 3, name + "-manager");
    if (!done)
    {
        return done;
    }
    if (!ClickContent(box, 60, 57))
    {
        return ::testing::AssertionFailure() << "xdotool failed";
    }
    done = KeyUntilChanged(box, "Return", 0, 0, patchbox::Content().width, patchbox::Content().height,
                           name + "-editor-open");
    if (!done)
    {
        return done;
    }
    // Cue 1's number pressed (the cell framed as selected), then the rows
    // drawn: the third's number.
    if (!box.Click(287, 232))
    {
        return ::testing::AssertionFailure() << "xdotool failed";
    }
    if (!CBlackBox::WaitFor([&]() { return TextAt(box.Screenshot(name + "-editor-rows"), 282, 296, 12, 12); },
                            20000))
    {
        return ::testing::AssertionFailure() << "the editor never showed three cues";
    }
    screens.editor = box.Screenshot(name + "-editor");
    // Back to the main screen: the editor closes to the manager, whose
    // entry then takes it away.
    done = KeyUntilChanged(box, "Escape", 0, 0, patchbox::Content().width, patchbox::Content().height,
                           name + "-editor-closed");
    if (!done)
    {
        return done;
    }
    return MenuUntilChanged(box, 3, name + "-main");
}

// The log of a run has no level on its lines: a line is taken as an error
// by the phrases the program's own failure messages use ("error", "failed",
// "could not", "cannot", "invalid", "not found" and the like), which no
// line of a sound run holds. Lines expected on the test machine are let
// through by name: no MIDI sequencer there, no show on the first start.
const char* const kErrorPhrases[] = {"error",   "fail",      "could not", "cannot", "can't",
                                     "invalid", "not found", "exception", "unable"};
const char* const kExpectedLines[] = {
    "[MidiManager] MIDI could not be started: no MIDI sequencer",
    // The day starts from a HOME without a show: the first run finds no
    // show01.xml to load and starts on an empty show.
    "/Documents/Kelmar Devices/Tavrik/show01.xml\", error = \"cannot open the file\""};

std::vector<std::string> ErrorLines(const std::string& log)
{
    std::vector<std::string> errors;
    size_t start = 0;
    while (start < log.size())
    {
        size_t end = log.find('\n', start);
        if (end == std::string::npos)
        {
            end = log.size();
        }
        const std::string line = log.substr(start, end - start);
        start = end + 1;
        std::string lower = line;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        bool error = false;
        for (const char* phrase : kErrorPhrases)
        {
            error = error || lower.find(phrase) != std::string::npos;
        }
        for (const char* expected : kExpectedLines)
        {
            error = error && line.find(expected) == std::string::npos;
        }
        if (error)
        {
            errors.push_back(line);
        }
    }
    return errors;
}

SDayScreens g_screensBeforeRestart;
std::vector<uint8_t> g_frameA;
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

TEST_F(OperatorDay, Step4MakesACueListInTheEditor)
{
    // The cue list manager (the right menu's fourth entry); "Add" (Insert)
    // fills its first row, a press selects it, "Edit" (Return) opens the
    // cue list editor in its place.
    const SkinGeometry::Box content = patchbox::Content();
    ASSERT_TRUE(MenuUntilChanged(Box(), 3, "day-4-manager"));
    ASSERT_TRUE(KeyUntilChanged(Box(), "Insert", 8, 38, 100, 30, "day-4-added"));
    ASSERT_TRUE(ClickContent(Box(), 60, 57));
    ASSERT_TRUE(CBlackBox::WaitFor(
        [&]() { return IsGrey(Pixel(Box().Screenshot("day-4-selected"), 300, 57)); }, 20000))
        << "CueList01 was never selected";
    ASSERT_TRUE(KeyUntilChanged(Box(), "Return", 0, 0, content.width, content.height, "day-4-editor"));
    // "Targets" (Tab), then one fixture per round of the picker ("Add",
    // Insert): the picker hands over the first fixture picked only. Each
    // round ends when the editor shows the new target's row, its number and
    // label.
    ASSERT_TRUE(KeyUntilChanged(Box(), "Tab", 0, 0, content.width, content.height, "day-4-targets"));
    for (int target = 0; target < 3; ++target)
    {
        const std::string name = "day-4-target-" + std::to_string(target + 1);
        ASSERT_TRUE(Box().Key("Insert"));
        ASSERT_TRUE(WaitForCaption(Box(), 200, 410, true, name + "-picker"));
        ASSERT_TRUE(Box().Click(kPickerRowX, kPickerRowY[target]));
        ASSERT_TRUE(Box().Click(kPickerOkX, kPickerOkY));
        ASSERT_TRUE(WaitForCaption(Box(), 200, 410, false, name + "-closed"));
        ASSERT_TRUE(CBlackBox::WaitFor(
            [&]()
            {
                const CKelmarImage shot = Box().Screenshot(name);
                return TextAt(shot, 282, 226 + 35 * target, 12, 12) &&
                       TextAt(shot, 380, 226 + 35 * target, 60, 12);
            },
            20000))
            << "target " << target + 1 << " never showed";
    }
    // "Cues" (Tab) and two cues ("Add" twice): their numbers show.
    ASSERT_TRUE(KeyUntilChanged(Box(), "Tab", 0, 0, content.width, content.height, "day-4-cues"));
    ASSERT_TRUE(Box().Key("Insert"));
    ASSERT_TRUE(Box().Key("Insert"));
    ASSERT_TRUE(CBlackBox::WaitFor(
        [&]() { return TextAt(Box().Screenshot("day-4-two-cues"), 282, 261, 12, 12); }, 20000))
        << "the second cue never showed";
    // Both fade-in cells dragged over, "Change" (F2): the time dialog, its
    // number typed anew as 0. The release time is 0 from the start.
    ASSERT_TRUE(Box().Drag(650, 232, 650, 267));
    ASSERT_TRUE(Box().Key("F2"));
    ASSERT_TRUE(WaitForCaption(Box(), 262, 420, true, "day-4-fade-in"));
    ASSERT_TRUE(Box().Xdotool("key --repeat 8 BackSpace"));
    ASSERT_TRUE(Box().Key("0"));
    ASSERT_TRUE(Box().Key("Return"));
    ASSERT_TRUE(WaitForCaption(Box(), 262, 420, false, "day-4-fade-in-set"));
    // Cue 1 pressed, "Edit" (Return): the cue editor; "Insert" offers the
    // attributes, Dimmer (the fourth) and "OK" give the DIMM column.
    ASSERT_TRUE(Box().Click(300, 232));
    ASSERT_TRUE(KeyUntilChanged(Box(), "Return", 0, 0, content.width, content.height, "day-4-cue-editor"));
    ASSERT_TRUE(Box().Key("Insert"));
    ASSERT_TRUE(WaitForCaption(Box(), 275, 420, true, "day-4-attributes"));
    ASSERT_TRUE(Box().Click(450, 347));
    ASSERT_TRUE(Box().Click(716, 371));
    ASSERT_TRUE(CBlackBox::WaitFor(
        [&]()
        {
            const CRgba icon(Box().Screenshot("day-4-dimm-column").GetPixel(738, 192));
            return icon.GetRed() > icon.GetBlue() + 60;
        },
        20000))
        << "the DIMM column never showed";
    // Cue 1: dimmer01's cell twice pressed opens "SET DIMMER"; "100%" and
    // "OK".
    ASSERT_TRUE(Box().Xdotool("mousemove 743 232 click --repeat 2 --delay 80 1"));
    ASSERT_TRUE(WaitForCaption(Box(), 275, 420, true, "day-4-cue-1-value"));
    ASSERT_TRUE(Box().Click(737, 216));
    ASSERT_TRUE(Box().Click(612, 401));
    ASSERT_TRUE(WaitForCaption(Box(), 275, 420, false, "day-4-cue-1-set"));
    // Cue 2 (the right arrow): dimmer02's and the Wash's cells dragged over,
    // "Change" (F2), "100%", "OK".
    ASSERT_TRUE(KeyUntilChanged(Box(), "Right", 0, 0, 200, 36, "day-4-cue-2"));
    // A cue list carries a value into the cues after it until one of them
    // changes it: cue 2 takes dimmer01 down to "0%" itself.
    ASSERT_TRUE(Box().Xdotool("mousemove 743 232 click --repeat 2 --delay 80 1"));
    ASSERT_TRUE(WaitForCaption(Box(), 275, 420, true, "day-4-cue-2-dimmer-1"));
    ASSERT_TRUE(Box().Click(351, 216));
    ASSERT_TRUE(Box().Click(612, 401));
    ASSERT_TRUE(WaitForCaption(Box(), 275, 420, false, "day-4-cue-2-dimmer-1-set"));
    ASSERT_TRUE(Box().Drag(743, 267, 743, 302));
    ASSERT_TRUE(Box().Key("F2"));
    ASSERT_TRUE(WaitForCaption(Box(), 275, 420, true, "day-4-cue-2-value"));
    ASSERT_TRUE(Box().Click(737, 216));
    ASSERT_TRUE(Box().Click(612, 401));
    ASSERT_TRUE(WaitForCaption(Box(), 275, 420, false, "day-4-cue-2-set"));
    // Cue 1 again, then cue 2: each shows the values it was given (a cell
    // with a level draws a bar).
    ASSERT_TRUE(KeyUntilChanged(Box(), "Left", 0, 0, 200, 36, "day-4-back-to-cue-1"));
    ASSERT_TRUE(CBlackBox::WaitFor(
        [&]() { return TextAt(Box().Screenshot("day-4-cue-1-shown"), 736, 225, 14, 14); }, 20000))
        << "cue 1 shows no level on dimmer01";
    ASSERT_TRUE(KeyUntilChanged(Box(), "Right", 0, 0, 200, 36, "day-4-again-cue-2"));
    ASSERT_TRUE(CBlackBox::WaitFor(
        [&]()
        {
            const CKelmarImage shot = Box().Screenshot("day-4-cue-2-shown");
            return TextAt(shot, 736, 260, 14, 14) && TextAt(shot, 736, 295, 14, 14);
        },
        20000))
        << "cue 2 shows no level on dimmer02 and the Wash";
    // "Close" (Escape) twice: the manager lists the list with its three
    // targets.
    ASSERT_TRUE(KeyUntilChanged(Box(), "Escape", 0, 0, content.width, content.height, "day-4-editor-again"));
    ASSERT_TRUE(KeyUntilChanged(Box(), "Escape", 0, 0, content.width, content.height, "day-4-manager-again"));
    Box().Screenshot("day-4-cue-list");
}

TEST_F(OperatorDay, Step5AssignsTheListToFader1)
{
    // The play view, the cell of bank 1's fader 1, "Assign" (Return): the
    // dialog lists the cue lists; CueList01 pressed, "OK": the cell turns
    // green with the list's name.
    ASSERT_TRUE(MenuUntilChanged(Box(), 4, "day-5-play"));
    // The view shows the go buttons still (step 3): "Go Buttons" (Tab)
    // again brings the faders back.
    ASSERT_TRUE(KeyUntilChanged(Box(), "Tab", 0, 0, 50, patchbox::Content().height, "day-5-faders"));
    ASSERT_TRUE(Box().Click(260, 211));
    ASSERT_TRUE(KeyUntilChanged(Box(), "Return", 0, 0, patchbox::Content().width, patchbox::Content().height,
                                "day-5-assign"));
    ASSERT_TRUE(Box().Click(300, 242));
    ASSERT_TRUE(Box().Click(816, 379));
    ASSERT_TRUE(CBlackBox::WaitFor(
        [&]()
        {
            const CRgba cell(Box().Screenshot("day-5-cell").GetPixel(230, 203));
            return cell.GetGreen() > 150 && cell.GetRed() < 100;
        },
        20000))
        << "the fader cell never showed the list";
    // The play view goes (its entry once more).
    ASSERT_TRUE(MenuUntilChanged(Box(), 4, "day-5-main"));
}

TEST_F(OperatorDay, Step6RunsTheListWithMouseAndKeys)
{
    // Fader 1 dragged to the top, then key 1 (its go): cue 1.
    ASSERT_TRUE(Box().Drag(kFaderX, kFaderRestY, kFaderX, kFaderTopY));
    ASSERT_TRUE(Box().Key("1"));
    std::vector<uint8_t> levels;
    EXPECT_TRUE(WaitForFrame(
        Box(), [](const uint8_t* l) { return l[kDimmer1] == 255 && l[kDimmer2] == 0 && l[kWashDimmer] == 0; },
        &levels))
        << "cue 1: " << DayLevels(Box());
    // A click on fader 1's go button: cue 2.
    ASSERT_TRUE(Box().Click(kGoX, kGoY));
    EXPECT_TRUE(WaitForFrame(Box(), [](const uint8_t* l)
                             { return l[kDimmer1] == 0 && l[kDimmer2] == 255 && l[kWashDimmer] == 255; }))
        << "cue 2 never lit dimmer 2 and the Wash alone: " << DayLevels(Box());
    Box().Screenshot("day-6-cue-2");
    // A second list, as simply as the screen makes one: the first copied
    // and pasted in the manager (Ctrl+C, Ctrl+V), then assigned to fader 1
    // of bank 2.
    ASSERT_TRUE(MenuUntilChanged(Box(), 3, "day-6-manager"));
    ASSERT_TRUE(ClickContent(Box(), 60, 57));
    ASSERT_TRUE(Box().Key("ctrl+c"));
    ASSERT_TRUE(Box().Key("ctrl+v"));
    ASSERT_TRUE(CBlackBox::WaitFor(
        [&]() { return TextAt(Box().Screenshot("day-6-copy"), 145, 260, 100, 14); }, 20000))
        << "the copy never showed";
    ASSERT_TRUE(MenuUntilChanged(Box(), 4, "day-6-play"));
    ASSERT_TRUE(Box().Click(260, 241));
    ASSERT_TRUE(KeyUntilChanged(Box(), "Return", 0, 0, patchbox::Content().width, patchbox::Content().height,
                                "day-6-assign"));
    ASSERT_TRUE(Box().Click(300, 277));
    ASSERT_TRUE(Box().Click(816, 379));
    ASSERT_TRUE(CBlackBox::WaitFor(
        [&]()
        {
            const CRgba cell(Box().Screenshot("day-6-cell").GetPixel(230, 233));
            return cell.GetGreen() > 150 && cell.GetRed() < 100;
        },
        20000))
        << "bank 2's fader cell never showed the copy";
    ASSERT_TRUE(MenuUntilChanged(Box(), 4, "day-6-main"));
    // Page Up: the faders show bank 2 (fader 1's playback display, at the
    // status view's bottom left, names the copy); its fader stands at 0.
    const CKelmarImage bank1 = Box().Screenshot("day-6-bank-1");
    ASSERT_TRUE(Box().Key("Prior"));
    ASSERT_TRUE(CBlackBox::WaitFor(
        [&]() { return ChangedWithin(bank1, Box().Screenshot("day-6-bank-2"), 0, 231, 52, 30); }, 20000))
        << "Page Up never rebound the faders";
    // The copy's go (key 1 now) runs its cue 1 with the fader at 0: its
    // display shows the cue, nothing lights. (A flash lights a running
    // list only.)
    ASSERT_TRUE(KeyUntilChanged(Box(), "1", 0, 231, 52, 30, "day-6-copy-runs"));
    EXPECT_TRUE(WaitForFrame(Box(), [](const uint8_t* l) { return l[kDimmer1] == 0 && l[kDimmer2] == 255; }))
        << "the copy at level 0 lit something: " << DayLevels(Box());
    // The copy's flash key q lights dimmer 1 while held, and lets it go.
    ASSERT_TRUE(Box().KeyDown("q"));
    EXPECT_TRUE(WaitForFrame(Box(), [](const uint8_t* l) { return l[kDimmer1] == 255; }))
        << "the copy's flash never lit dimmer 1: " << DayLevels(Box());
    ASSERT_TRUE(Box().KeyUp("q"));
    EXPECT_TRUE(WaitForFrame(Box(), [](const uint8_t* l) { return l[kDimmer1] == 0 && l[kDimmer2] == 255; }))
        << "dimmer 1 stayed lit after the flash: " << DayLevels(Box());
    // Page Down: bank 1 again, fader 1 names CueList01 as before.
    ASSERT_TRUE(Box().Key("Next"));
    ASSERT_TRUE(CBlackBox::WaitFor(
        [&]() { return !ChangedWithin(bank1, Box().Screenshot("day-6-bank-1-again"), 0, 231, 52, 30); },
        20000))
        << "Page Down never brought bank 1 back";
}

TEST_F(OperatorDay, Step7RecordsACueFromTheProgrammer)
{
    // Dimmer01 alone selected on the status view ("NONE", then its tile).
    ASSERT_TRUE(Box().Click(kNoneX, kNoneY));
    ASSERT_TRUE(CBlackBox::WaitFor(
        [&]()
        { return !ShowsColour(Box().Screenshot("day-7-none"), 0, 0, 3 * kTileWidth, 70, kSelectedTile); },
        20000));
    ASSERT_TRUE(ClickContent(Box(), 46, 36));
    ASSERT_TRUE(CBlackBox::WaitFor(
        [&]()
        {
            const CKelmarImage shot = Box().Screenshot("day-7-selected");
            return ShowsColour(shot, 0, 0, 90, 70, kSelectedTile) &&
                   !ShowsColour(shot, kTileWidth + 6, 0, 80, 16, kSelectedTile) &&
                   !ShowsColour(shot, 2 * kTileWidth + 6, 0, 80, 16, kSelectedTile);
        },
        20000))
        << "dimmer01 was never selected alone";
    // "Beam", then DIMM: a press on its top bar gives 100 %, then the wheel
    // lowers it a step (1 %) at a time, each step awaited on Art-Net, to
    // 50 %.
    ASSERT_TRUE(Box().Click(kBeamX, kBeamY));
    ASSERT_TRUE(Box().Click(kDimmX, kDimmTopY));
    std::vector<uint8_t> levels;
    ASSERT_TRUE(WaitForFrame(
        Box(), [](const uint8_t* l) { return l[kDimmer1] == 255; }, &levels))
        << "DIMM at its top never lit dimmer 1: " << DayLevels(Box());
    Box().Screenshot("day-7-full");
    for (int step = 0; step < 60 && levels[kDimmer1] > 128; ++step)
    {
        const uint8_t before = levels[kDimmer1];
        ASSERT_TRUE(Box().Xdotool("mousemove " + std::to_string(kDimmX) + " " + std::to_string(kDimmMiddleY) +
                                  " click 5"));
        ASSERT_TRUE(WaitForFrame(
            Box(), [&](const uint8_t* l) { return l[kDimmer1] < before; }, &levels))
            << "the wheel never lowered DIMM below " << int(before);
    }
    ASSERT_TRUE(IsHalf(levels[kDimmer1])) << int(levels[kDimmer1]);
    Box().Screenshot("day-7-half");
    // "RECORD", then fader 1's go: "RECORD METHOD" asks; "Append".
    ASSERT_TRUE(Box().Click(kRecordX, kRecordY));
    ASSERT_TRUE(Box().Click(kGoX, kGoY));
    ASSERT_TRUE(WaitForCaption(Box(), 346, 300, true, "day-7-record-method"));
    ASSERT_TRUE(Box().Click(541, 213));
    ASSERT_TRUE(WaitForCaption(Box(), 346, 300, false, "day-7-appended"));
    // "Clear": the programmer lets dimmer 1 go (cue 2 leaves it dark).
    ASSERT_TRUE(Box().Click(kClearX, kClearY));
    EXPECT_TRUE(WaitForFrame(Box(), [](const uint8_t* l) { return l[kDimmer1] == 0; }))
        << "Clear left dimmer 1 lit: " << DayLevels(Box());
    // Key 1: the new third cue, dimmer 1 at half.
    ASSERT_TRUE(Box().Key("1"));
    EXPECT_TRUE(WaitForFrame(Box(), [](const uint8_t* l) { return IsHalf(l[kDimmer1]); }))
        << "cue 3 never ran: " << DayLevels(Box());
    Box().Screenshot("day-7-cue-3");
}

TEST_F(OperatorDay, Step8SavesTheShowAsDay1)
{
    // Frame A: fader 1 at the top on cue 3, the fades over.
    ASSERT_TRUE(SettledFrame(
        Box(), [](const uint8_t* l) { return IsHalf(l[kDimmer1]); }, g_frameA))
        << "cue 3 never settled";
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
    // The list made in the editor, with its third cue recorded, and its
    // copy.
    const size_t list = g_showBeforeRestart.find("<cuelist label=\"CueList01\"");
    ASSERT_NE(std::string::npos, list) << g_showBeforeRestart;
    const std::string first =
        g_showBeforeRestart.substr(list, g_showBeforeRestart.find("</cuelist>", list) - list);
    EXPECT_EQ(3u, patchbox::Count(first, "<cue ")) << first;
    for (const char* target :
         {"<target>dimmer01</target>", "<target>dimmer02</target>", "<target>yoke01</target>"})
    {
        EXPECT_NE(std::string::npos, first.find(target)) << target << " in " << first;
    }
    EXPECT_NE(std::string::npos, g_showBeforeRestart.find("<cuelist label=\"CueList01 - Copy\""));
    // The screens the restart must bring back alike.
    ASSERT_TRUE(TakeScreens(Box(), "day-8", g_screensBeforeRestart));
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
    // The same input as before the restart gives frame A again, in every
    // one of the 512 levels.
    ASSERT_TRUE(MenuUntilChanged(Box(), 0, "day-9-main"));
    ASSERT_TRUE(RunToCue3(Box()));
    std::vector<uint8_t> frame;
    ASSERT_TRUE(SettledFrame(
        Box(), [](const uint8_t* l) { return IsHalf(l[kDimmer1]); }, frame));
    ASSERT_EQ(g_frameA.size(), frame.size());
    for (size_t channel = 0; channel < frame.size(); ++channel)
    {
        EXPECT_EQ(int(g_frameA[channel]), int(frame[channel])) << "channel " << channel + 1;
    }
    // The patch, play and cue list editor screens as before the restart.
    SDayScreens screens;
    ASSERT_TRUE(TakeScreens(Box(), "day-9", screens));
    EXPECT_TRUE(SameContent(g_screensBeforeRestart.patch, screens.patch, {}, "day-9-patch-alike"));
    EXPECT_TRUE(SameContent(g_screensBeforeRestart.play, screens.play, {}, "day-9-play-alike"));
    // The editor's running positions and fade bars are live: the position
    // column and the strip below each row's fade times are left out.
    std::vector<CRect> live = {CRect(311, 212, 386, 441)};
    for (int row = 0; row < 7; ++row)
    {
        live.push_back(CRect(621, 240 + 35 * row, 771, 252 + 35 * row));
    }
    EXPECT_TRUE(SameContent(g_screensBeforeRestart.editor, screens.editor, live, "day-9-editor-alike"));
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
    // Nor any line at error level (see ErrorLines).
    for (const std::string& line : ErrorLines(log))
    {
        ADD_FAILURE() << "error in the log: " << line;
    }
}

// A tour of every window on the day's show, for the README: each picture
// is blackbox/OperatorDay.TourOfTheWindows/tour-<window>.png in the build
// folder.
TEST_F(OperatorDay, TourOfTheWindows)
{
    ASSERT_TRUE(Box().Start());
    const SkinGeometry::Box content = patchbox::Content();
    ASSERT_TRUE(Box().WaitForLevels([](const uint8_t*) { return true; }, 30000));
    ASSERT_TRUE(CBlackBox::WaitFor(
        [&]() { return ShowsColour(Box().Screenshot("tour-waiting"), 0, 0, 90, 70, kUnselectedTile); },
        30000))
        << "the main screen never showed the fixtures";
    // The show running: fader 1 on cue 1.
    ASSERT_TRUE(Box().Key("1"));
    ASSERT_TRUE(WaitForFrame(Box(), [](const uint8_t* l) { return l[kDimmer1] == 255; }));
    ASSERT_TRUE(CBlackBox::WaitFor(
        [&]() { return TextAt(Box().Screenshot("tour-main-lit"), 150, 200, 70, 40); }, 20000));
    Box().Screenshot("tour-main");
    ASSERT_TRUE(MenuUntilChanged(Box(), 4, "tour-play-open"));
    const CKelmarImage play = Box().Screenshot("tour-play");
    // A double click on the first fader's cell: its playback settings.
    ASSERT_TRUE(Box().Xdotool("mousemove 260 211 click --repeat 2 --delay 80 1"));
    ASSERT_TRUE(CBlackBox::WaitFor(
        [&]() {
            return ChangedWithin(play, Box().Screenshot("tour-settings-open"), 0, 0, content.width,
                                 content.height);
        },
        20000));
    Box().Screenshot("tour-playback-settings");
    ASSERT_TRUE(MenuUntilChanged(Box(), 0, "tour-patch-open"));
    ASSERT_TRUE(CBlackBox::WaitFor([&]() { return patchbox::RowShown(Box(), 2, "tour-patch-rows"); }, 20000));
    Box().Screenshot("tour-patch");
    ASSERT_TRUE(MenuUntilChanged(Box(), 1, "tour-groups-open"));
    Box().Screenshot("tour-groups");
    ASSERT_TRUE(MenuUntilChanged(Box(), 3, "tour-cue-lists-open"));
    ASSERT_TRUE(ClickContent(Box(), 60, 57));
    ASSERT_TRUE(CBlackBox::WaitFor(
        [&]() { return IsGrey(Pixel(Box().Screenshot("tour-cue-list-picked"), 300, 57)); }, 20000));
    Box().Screenshot("tour-cue-lists");
    ASSERT_TRUE(KeyUntilChanged(Box(), "Return", 0, 0, content.width, content.height, "tour-editor-open"));
    Box().Screenshot("tour-cue-list-editor");
    ASSERT_TRUE(KeyUntilChanged(Box(), "Escape", 0, 0, content.width, content.height, "tour-editor-closed"));
    ASSERT_TRUE(MenuUntilChanged(Box(), 2, "tour-stacks-open"));
    Box().Screenshot("tour-stacks");
    // The options window opens on the page last shown (Disk): "General",
    // then "DMX Monitor", in the tab column.
    ASSERT_TRUE(MenuUntilChanged(Box(), 5, "tour-options-open"));
    ASSERT_TRUE(PressUntilChanged(Box(), 712, 18, 0, 0, 655, 265, "tour-options-general"));
    Box().Screenshot("tour-options");
    ASSERT_TRUE(PressUntilChanged(Box(), 712, 94, 0, 0, 655, 265, "tour-monitor-open"));
    Box().Screenshot("tour-dmx-monitor");
    // The main screen again (the options entry once more), dimmer01
    // selected: the programmer strip shows its DIMM.
    ASSERT_TRUE(MenuUntilChanged(Box(), 5, "tour-main-again"));
    ASSERT_TRUE(ClickContent(Box(), 46, 36));
    ASSERT_TRUE(CBlackBox::WaitFor(
        [&]() { return ShowsColour(Box().Screenshot("tour-selecting"), 0, 0, 90, 70, kSelectedTile); },
        20000));
    Box().Screenshot("tour-programmer");
    EXPECT_TRUE(Box().Stop());
}
