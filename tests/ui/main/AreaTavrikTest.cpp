/*
 * Checks CAreaTavrik, the root of the main screen, from its static working-rectangle arithmetic to
 * its children, layouts, keys and commands. Layout tests compare each area's rectangle with the
 * SkinGeometry tables and check the mode-button column for each program kind. Input tests send
 * keys or commands through CUiHarness and read back what the screen sent via the CProxyRootBench,
 * filtered by ProgrammerButtons. Other tests follow the minimum-size message to the quit request,
 * LEDs driven by delivered macros, the on-screen keyboard, and playback observation.
 */
#include "ui/main/AreaTavrik.h"

#include "support/AreaTestSupport.h"
#include "support/MainScreenSupport.h"
#include "proxy/core/PrxOptions.h"
#include "proxy/playback/PrxPlaybackManager.h"
#include "proxy/playback/PrxSelectionPlayback.h"
#include "ui/main/AreaDisplay.h"
#include "ui/main/AreaExtra.h"
#include "ui/main/AreaLive.h"
#include "ui/main/AreaMaster.h"
#include "ui/programmer/AreaProgrammer.h"
#include "ui/dialogs/DialogMessage.h"
#include "ui/main/KeyboardShown.h"
#include "ui/graphics/SkinGeometry.h"
#include "ui/widgets/AreaButtonLed.h"
#include "ui/widgets/CaptionBar.h"
#include "ui/widgets/Keyboard.h"
#include "ui/widgets/Label.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace
{
// Converts a geometry-table box to a CRect so it compares directly with an area's rectangle.
CRect BoxRect(const SkinGeometry::Box& box)
{
    return MakeRect(box.x, box.y, box.width, box.height);
}

// The programmer's button commands the screen sent, with their values.
std::vector<std::pair<int, bool>> ProgrammerButtons(CProxyRootBench& bench)
{
    // The tests below expect each call to return only what was sent since the previous call.
    std::vector<std::pair<int, bool>> sent;
    for (const CMacro& macro : CProxyRootBench::Macros(bench.Sent()))
    {
        if (macro.GetClassId() == TCmdClass::Programmer)
        {
            // The command number with its boolean value: true for a press, false for a release.
            sent.emplace_back(static_cast<int>(macro.GetCommand()), macro.GetValue().GetBool());
        }
    }
    return sent;
}
} // namespace

TEST(AreaTavrik, TheWorkingRectangleOfEachScreen)
{
    struct SCase
    {
        int width;
        int height;
        CRect rect;
        int index;
    };
    // Root sizes are one more than the screen each way (the screen's
    // rectangle counts both corners).
    const SCase rows[] = {
        {1281, 801, MakeRect(128, 16, 1024, 768), 5},   // 1280x800 works in XGA
        {1301, 821, MakeRect(10, 10, 1280, 800), 8},    // 1300x820: default
        {1921, 1081, MakeRect(320, 28, 1280, 1024), 9}, // 1920x1080: SXGA
        {1601, 901, MakeRect(117, 18, 1366, 864), 8},   // 1600x900: default
        {1367, 769, MakeRect(0, 0, 1366, 768), 5},      // 1366x768: XGA band
        {1025, 769, MakeRect(0, 0, 1024, 768), 5},
        {1153, 865, MakeRect(0, 0, 1152, 864), 6},
        {1025, 601, MakeRect(0, 0, 1024, 600), 4},
        {1001, 701, MakeRect(0, 50, 1001, 600), 8}, // too narrow
        {1281, 1025, MakeRect(0, 0, 1280, 1024), 9},
    };
    for (const SCase& row : rows)
    {
        // Static calls, so no screen is built for this test.
        const CRect rect = CAreaTavrik::WorkingRect(row.width, row.height);
        EXPECT_EQ(row.rect, rect) << row.width << "x" << row.height;
        EXPECT_EQ(row.index, CAreaTavrik::IndexOfWorkingRect(rect)) << row.width << "x" << row.height;
    }
}

TEST(AreaTavrik, ChildrenInTheirOrder)
{
    SMainScreen screen;
    CAreaTavrik& root = *screen.root;
    // Eleven children: a hidden CAreaCleaner, five areas, then the five mode buttons.
    ASSERT_EQ(11, root.GetChildCount());
    EXPECT_EQ("CAreaCleaner", root.GetChild(0)->GetName());
    EXPECT_FALSE(root.GetChild(0)->IsVisible());
    EXPECT_EQ(root.GetDisplay(), root.GetChild(1));
    EXPECT_EQ(root.GetExtra(), root.GetChild(2));
    EXPECT_EQ(root.GetMaster(), root.GetChild(3));
    EXPECT_EQ(root.GetLive(), root.GetChild(4));
    EXPECT_EQ(root.GetProgrammerStrip(), root.GetChild(5));
    const char* texts[] = {"STACK", "RECORD", "RELEASE", "DELETE", "LOAD"};
    // The button mode of each mode button in enum order; stack and delete share mode 2.
    const int modes[] = {2, 1, 1, 2, 1};
    for (int i = 0; i < CAreaTavrik::kModeButtons; ++i)
    {
        CAreaButtonLed* button = root.GetModeButton(static_cast<CAreaTavrik::ModeButton>(i));
        // Mode buttons follow the areas as children 6 to 10 in enum order.
        EXPECT_EQ(root.GetChild(6 + i), button);
        EXPECT_EQ(texts[i], button->GetText());
        EXPECT_EQ(modes[i], button->GetMode());
    }
}

TEST(AreaTavrik, EachLayoutPutsTheAreasWhereTheGeometryTableSays)
{
    // Builds a whole screen per layout, so every entry of the table is checked.
    for (const SkinGeometry::Layout& layout : SkinGeometry::kLayouts)
    {
        SMainScreen screen(static_cast<uint32_t>(layout.index));
        ASSERT_TRUE(screen.ui.IsReady());
        CAreaTavrik& root = *screen.root;
        EXPECT_EQ(layout.index, root.GetScreenSize());
        EXPECT_EQ(BoxRect(SkinGeometry::DisplayBox(layout)), root.GetDisplay()->GetRect()) << layout.index;
        // The content rectangle is relative to the display, so the display's origin is added to
        // compare with the table's absolute box.
        EXPECT_EQ(BoxRect(SkinGeometry::ContentBox(layout)),
                  MakeRect(root.GetDisplay()->GetX() + root.GetDisplay()->GetContentRect().GetX(),
                           root.GetDisplay()->GetY() + root.GetDisplay()->GetContentRect().GetY(),
                           root.GetDisplay()->GetContentRect().GetWidth(),
                           root.GetDisplay()->GetContentRect().GetHeight()))
            << layout.index;
        EXPECT_EQ(BoxRect(SkinGeometry::MasterBox(layout)), root.GetMaster()->GetRect()) << layout.index;
        EXPECT_EQ(BoxRect(SkinGeometry::LiveBox(layout)), root.GetLive()->GetRect()) << layout.index;
        EXPECT_EQ(BoxRect(SkinGeometry::ProgrammerBox(layout)), root.GetProgrammerStrip()->GetRect())
            << layout.index;
        EXPECT_EQ(layout.extraShown, root.GetExtra()->IsVisible()) << layout.index;
        EXPECT_EQ(BoxRect(SkinGeometry::ExtraBox(layout)), root.GetExtra()->GetRect()) << layout.index;
        const CAreaButtonLed* stack = root.GetModeButton(CAreaTavrik::kStack);
        EXPECT_EQ(layout.modeButton.width, stack->GetWidth()) << layout.index;
        // Stack's right edge sits 12 pixels in from the screen's right edge.
        EXPECT_EQ(layout.screen.width - 12 - layout.modeButton.width, stack->GetX()) << layout.index;
    }
}

TEST(AreaTavrik, TheModeButtonColumnOfEachLayout)
{
    struct SCase
    {
        uint32_t index;
        ApplicationKind kind;
        // y of stack and the gap down the column, or of delete going up.
        bool fromTop;
        int offset;
        int gap;
    };
    // Kind 1 at sizes 5 and 6 anchors the column to the bottom; the other rows anchor it to the
    // top.
    const SCase rows[] = {{9, 1, true, 50, 4}, {5, 1, false, 40, 4}, {6, 1, false, 40, 4},
                          {4, 1, true, 3, 3},  {9, 4, true, 61, 4},  {5, 4, true, 46, 3},
                          {6, 4, true, 51, 3}, {4, 4, true, 3, 3}};
    for (const SCase& row : rows)
    {
        CScopedProgramKind kind(row.kind);
        SMainScreen screen(row.index);
        CAreaTavrik& root = *screen.root;
        const CRect display = root.GetDisplay()->GetRect();
        std::vector<CAreaButtonLed*> column;
        // Top-to-bottom order of the column, which differs from the enum order.
        for (CAreaTavrik::ModeButton b : {CAreaTavrik::kStack, CAreaTavrik::kRelease, CAreaTavrik::kRecord,
                                          CAreaTavrik::kLoad, CAreaTavrik::kDelete})
        {
            column.push_back(root.GetModeButton(b));
        }
        if (row.fromTop)
        {
            EXPECT_EQ(display.GetY() + row.offset, column[0]->GetY()) << row.index << " kind " << row.kind;
        }
        else
        {
            // Delete's top is the display's bottom minus offset and its own height.
            EXPECT_EQ(display.GetY() + display.GetHeight() - row.offset - column[4]->GetHeight(),
                      column[4]->GetY())
                << row.index;
        }
        for (size_t i = 1; i < column.size(); ++i)
        {
            // Each button starts gap pixels below the one above it.
            EXPECT_EQ(column[i - 1]->GetY() + column[i - 1]->GetHeight() + row.gap, column[i]->GetY())
                << row.index << " kind " << row.kind << " button " << i;
        }
    }
}

TEST(AreaTavrik, KindFourKeepsTheTextsAsWritten)
{
    CScopedProgramKind kind(4);
    SMainScreen screen;
    // Kind 4 keeps lower-case texts, and only stack is checked for the bold font.
    EXPECT_EQ("stack", screen.root->GetModeButton(CAreaTavrik::kStack)->GetText());
    EXPECT_EQ("dejavusans-bold", screen.root->GetModeButton(CAreaTavrik::kStack)->GetFontName());
    EXPECT_NE("dejavusans-bold", screen.root->GetModeButton(CAreaTavrik::kLoad)->GetFontName());
}

TEST(AreaTavrik, BelowTheMinimumSizeTheMessageEndsTheProgram)
{
    SMainScreen screen;
    CAreaTavrik& root = *screen.root;
    // 1001 x 701 is below the minimum, so laying out raises a modal message instead of the screen.
    root.ApplyRect(MakeRect(0, 0, 1001, 701));
    CDialogMessage* message = root.GetMinimumSizeMessage();
    ASSERT_NE(nullptr, message);
    EXPECT_EQ(message, root.GetModalChild());
    EXPECT_EQ("ERROR", message->GetCaptionBar()->GetShownCaption());
    EXPECT_EQ("Tavrik requires a minimal screen resolution of 1024x768.", message->GetLine1()->GetText());
    EXPECT_EQ("Press OK to close.", message->GetLine2()->GetText());
    // A second layout keeps the one message.
    root.ApplyRect(MakeRect(0, 0, 1001, 701));
    EXPECT_EQ(message, root.GetModalChild());
    EXPECT_FALSE(root.IsQuitRequested());
    screen.ui.Key(SDLK_RETURN);
    // Return answers OK with result 1.
    EXPECT_EQ(1, message->GetResult());
    // The tick closes the message and sets the quit flag; the tick after
    // asks the loop to end.
    screen.ui.Ticks(1);
    EXPECT_TRUE(root.IsQuitRequested());
    screen.ui.Ticks(1);
    // Move's return value is how this check sees the end request from the second tick.
    EXPECT_EQ(2, screen.ui.Move(5, 5));
}

TEST(AreaTavrik, CancelAlsoEndsTheProgram)
{
    SMainScreen screen;
    CAreaTavrik& root = *screen.root;
    // Width is enough but height 599 is not, which raises the same message.
    root.ApplyRect(MakeRect(0, 0, 1025, 599));
    ASSERT_NE(nullptr, root.GetMinimumSizeMessage());
    // Escape cancels the message, and two ticks still end in a quit request.
    screen.ui.Key(SDLK_ESCAPE);
    screen.ui.Ticks(2);
    EXPECT_TRUE(root.IsQuitRequested());
}

TEST(AreaTavrik, KeysPressAndReleaseTheModeButtons)
{
    SMainScreen screen;
    CUiHarness& ui = screen.ui;
    // Programmer command numbers the mode buttons send; they differ from the LED numbers in
    // TheLedsFollowTheProgrammer.
    const int record = 359;
    const int load = 360;
    const int del = 361;
    const int release = 363;
    const int stack = 364;
    // Backspace presses release; the press sends true and the key-up sends false, each seen on its
    // own call.
    ui.KeyDown(SDLK_BACKSPACE);
    EXPECT_TRUE(screen.root->GetModeButton(CAreaTavrik::kRelease)->IsPressed());
    EXPECT_EQ((std::vector<std::pair<int, bool>>{{release, true}}), ProgrammerButtons(screen.bench));
    ui.KeyUp(SDLK_BACKSPACE);
    EXPECT_EQ((std::vector<std::pair<int, bool>>{{release, false}}), ProgrammerButtons(screen.bench));
    // Key sends down and up, so each key gives a true then a false.
    ui.Key(SDLK_INSERT);
    ui.Key(SDLK_DELETE);
    EXPECT_EQ((std::vector<std::pair<int, bool>>{{record, true}, {record, false}, {del, true}, {del, false}}),
              ProgrammerButtons(screen.bench));
    // "s" and "l" alone do nothing here; with Ctrl held they are stack and
    // load.
    ui.Key(SDLK_s);
    ui.Key(SDLK_l);
    EXPECT_TRUE(ProgrammerButtons(screen.bench).empty());
    // Ctrl is sent here as its own key with no modifier, so the root's own record of Ctrl held
    // turns s and l into stack and load.
    ui.KeyDown(SDLK_LCTRL);
    ui.Key(SDLK_s);
    ui.Key(SDLK_l);
    ui.KeyUp(SDLK_LCTRL);
    EXPECT_EQ((std::vector<std::pair<int, bool>>{{stack, true}, {stack, false}, {load, true}, {load, false}}),
              ProgrammerButtons(screen.bench));
}

// Ctrl+S as SDL delivers it: the press carries the Ctrl modifier, so the
// screen core takes it as the save shortcut and only the command reaches the
// tree; the release carries plain "s", often after Ctrl is up already.
TEST(AreaTavrik, CtrlSPressesTheStackButtonThroughTheSaveShortcut)
{
    SMainScreen screen;
    CUiHarness& ui = screen.ui;
    const int load = 360;
    const int stack = 364;
    CAreaButtonLed* button = screen.root->GetModeButton(CAreaTavrik::kStack);
    // Here Ctrl arrives both as a key and as a modifier on the s press, the other path to the
    // stack button.
    ui.KeyDown(SDLK_LCTRL, KMOD_LCTRL);
    ui.KeyDown(SDLK_s, KMOD_LCTRL);
    EXPECT_TRUE(button->IsPressed());
    // A repeated press while held does not press (toggle) again.
    ui.KeyDown(SDLK_s, KMOD_LCTRL);
    EXPECT_EQ((std::vector<std::pair<int, bool>>{{stack, true}}), ProgrammerButtons(screen.bench));
    // Ctrl comes up before s, yet the release of s must still release stack.
    ui.KeyUp(SDLK_LCTRL);
    ui.KeyUp(SDLK_s);
    EXPECT_FALSE(button->IsPressed());
    EXPECT_EQ((std::vector<std::pair<int, bool>>{{stack, false}}), ProgrammerButtons(screen.bench));
    // Ctrl+L let go in the same order: load is released too.
    ui.KeyDown(SDLK_LCTRL, KMOD_LCTRL);
    ui.KeyDown(SDLK_l, KMOD_LCTRL);
    ui.KeyUp(SDLK_LCTRL);
    ui.KeyUp(SDLK_l);
    EXPECT_FALSE(screen.root->GetModeButton(CAreaTavrik::kLoad)->IsPressed());
    EXPECT_EQ((std::vector<std::pair<int, bool>>{{load, true}, {load, false}}),
              ProgrammerButtons(screen.bench));
    // A plain "s" release with nothing held does nothing.
    ui.KeyUp(SDLK_s);
    EXPECT_TRUE(ProgrammerButtons(screen.bench).empty());
}

TEST(AreaTavrik, CtrlSUnderAModalDialogLeavesTheStackButton)
{
    SMainScreen screen;
    CAreaTavrik& root = *screen.root;
    // Raises the minimum-size message so a modal child is up before Ctrl+S.
    root.ApplyRect(MakeRect(0, 0, 1025, 599));
    ASSERT_NE(nullptr, root.GetMinimumSizeMessage());
    screen.ui.KeyDown(SDLK_LCTRL, KMOD_LCTRL);
    screen.ui.Key(SDLK_s, KMOD_LCTRL);
    // With the modal up, Ctrl+S neither presses stack nor sends anything.
    EXPECT_FALSE(root.GetModeButton(CAreaTavrik::kStack)->IsPressed());
    EXPECT_TRUE(ProgrammerButtons(screen.bench).empty());
}

TEST(AreaTavrik, TheLedsFollowTheProgrammer)
{
    SMainScreen screen;
    struct SCase
    {
        int command;
        CAreaTavrik::ModeButton button;
    };
    // Each delivered programmer macro turns one LED on with true and off with false; 350 is not
    // among the mapped numbers.
    for (const SCase& row :
         {SCase{347, CAreaTavrik::kRecord}, SCase{348, CAreaTavrik::kLoad}, SCase{349, CAreaTavrik::kDelete},
          SCase{351, CAreaTavrik::kRelease}, SCase{352, CAreaTavrik::kStack}})
    {
        CAreaButtonLed* button = screen.root->GetModeButton(row.button);
        EXPECT_FALSE(button->IsOn());
        screen.bench.Deliver(CProxyRootBench::Macro(TCmdClass::Programmer,
                                                    static_cast<TCmdCommand>(row.command), CValue(true)));
        EXPECT_TRUE(button->IsOn()) << row.command;
        screen.bench.Deliver(CProxyRootBench::Macro(TCmdClass::Programmer,
                                                    static_cast<TCmdCommand>(row.command), CValue(false)));
        EXPECT_FALSE(button->IsOn()) << row.command;
    }
}

TEST(AreaTavrik, CommandsUndoRedoSelectAllAndTheScreenSizeSetting)
{
    SMainScreen screen;
    CUiHarness& ui = screen.ui;
    // Select-all sends exactly one macro, of the fixture selection class.
    ui.Command(ueSelectAll);
    const std::vector<CMacro> sent = CProxyRootBench::Macros(screen.bench.Sent());
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(TCmdClass::SelectionFixture, sent[0].GetClassId());
    // Code 73 of the settings asks for the screen size to be applied: the
    // root is laid out again from the screen.
    screen.root->SetRect(MakeRect(0, 0, 10, 10));
    screen.bench.root.GetOptions()->Notify(73);
    // Drain lets the queued notification reach the root before the check.
    ui.Drain();
    EXPECT_EQ(Screen_GetRect(), screen.root->GetRect());
}

TEST(AreaTavrik, TheKeyboardComesOnceAndGoes)
{
    SMainScreen screen;
    CUiHarness& ui = screen.ui;
    ui.Command(ueShowKeyboard);
    // A second show must not add a second keyboard.
    ui.Command(ueShowKeyboard);
    ASSERT_NE(nullptr, screen.root->GetKeyboard());
    EXPECT_TRUE(KeyboardShown);
    int keyboards = 0;
    for (int i = 0; i < screen.root->GetChildCount(); ++i)
    {
        // Counts the children that are the keyboard to prove it was added once.
        keyboards += screen.root->GetChild(i) == screen.root->GetKeyboard() ? 1 : 0;
    }
    EXPECT_EQ(1, keyboards);
    // Below the screen first, at its place after one tick.
    EXPECT_EQ(screen.root->GetHeight(), screen.root->GetKeyboard()->GetY());
    ui.Ticks(1);
    EXPECT_EQ(screen.root->GetHeight() - screen.root->GetKeyboard()->GetHeight(),
              screen.root->GetKeyboard()->GetY());
    ui.Command(ueHideKeyboard);
    EXPECT_EQ(nullptr, screen.root->GetKeyboard());
    EXPECT_FALSE(KeyboardShown);
    // Hiding with no keyboard up leaves the flag false.
    ui.Command(ueHideKeyboard);
    EXPECT_FALSE(KeyboardShown);
}

TEST(AreaTavrik, APlaybackManagerRefreshEmptiesTheSelectionAndObservesEveryPlaybackAgain)
{
    SMainScreen screen;
    const CAreaTavrik& root = *screen.root;
    // The root observes 128 playbacks.
    EXPECT_EQ(128u, root.GetObservedPlaybacks().GetCount());
    CPrxPlaybackManager* manager = screen.bench.root.GetPlaybackManager();
    CPrxSelectionPlayback* selection = screen.bench.root.GetSelectionPlayback();
    selection->Select(manager->GetPlayback(0, 3));
    ASSERT_EQ(1u, selection->GetCount());
    // A manager refresh empties the selection, and the count stays 128, so observing again adds no
    // duplicates.
    manager->Notify(0);
    EXPECT_EQ(0u, selection->GetCount());
    EXPECT_EQ(128u, root.GetObservedPlaybacks().GetCount());
}

TEST(AreaTavrik, OpeningThePlaybackSettingsSelectsThePlaybackAlone)
{
    SMainScreen screen;
    CPrxPlaybackManager* manager = screen.bench.root.GetPlaybackManager();
    CPrxSelectionPlayback* selection = screen.bench.root.GetSelectionPlayback();
    // With a null playback the settings window 11 does not open.
    CAreaTavrik::OpenPlaybackSettings(screen.root, nullptr, nullptr);
    EXPECT_NE(11, screen.root->GetDisplay()->GetCurrent());
    // With a playback, window 11 opens and the selection is replaced by that playback alone.
    CAreaTavrik::OpenPlaybackSettings(screen.root, nullptr, manager->GetPlayback(1, 2));
    EXPECT_EQ(11, screen.root->GetDisplay()->GetCurrent());
    ASSERT_EQ(1u, selection->GetCount());
    EXPECT_EQ(manager->GetPlayback(1, 2), selection->GetItem(0));
}
