/*
 * Drives the left, right and top menu strips of the main display through a UI harness and checks
 * what each press and release changes. Each test builds a fresh SMainScreen, finds a menu through
 * the root's display, and turns menu-local points into screen points with SMainScreen::At or
 * Centre. It presses and releases through CUiHarness, so a check can sit between the two halves of
 * a click. The checks read back zone rectangles, the pressed zone, lit images, face names, the
 * display's current window and depth, and the sounds the harness recorded. A size argument to
 * SMainScreen or SetScreenSize switches the layout, and CScopedProgramKind changes the program
 * kind for one test's scope.
 */
#include "support/AreaTestSupport.h"
#include "support/MainScreenSupport.h"
#include "ui/main/AreaDisplay.h"
#include "ui/main/AreaMenuLeft.h"
#include "ui/main/AreaMenuRight.h"
#include "ui/main/AreaMenuTop.h"
#include "ui/programmer/AreaProgrammer.h"
#include "ui/main/AreaTavrik.h"
#include "ui/programmer/AreaViewProgrammer.h"
#include "ui/dialogs/DialogPower.h"
#include "proxy/patch/PrxProgrammer.h"
#include "ui/widgets/AreaImage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Hears the commands that reach the widget tree.
class CCommandSpy : public CArea
{
public:
    // Built one pixel square under the given parent; the size matters only because the spy must
    // exist in the tree to hear commands.
    explicit CCommandSpy(CArea* parent) : CArea(parent, 1, 1) {}
    // Records every code in arrival order and leaves the consumed flag as it came, so later
    // handlers still see the command.
    void OnCommand(int code, bool& consumed) override { codes.push_back(code); }
    void Draw() override {}
    // Read by the clipboard test, which expects one entry per posted command.
    std::vector<int> codes;
};

// Takes the middle of a zone in menu coordinates with integer halves, then converts it to a screen
// point; zone (6, 3, 34, 38) gives local (23, 22).
CPoint ZoneCentre(const CArea* menu, const CRect& zone)
{
    return SMainScreen::At(menu, zone.GetX() + zone.GetWidth() / 2, zone.GetY() + zone.GetHeight() / 2);
}

// Sends only the button-down half, so a test can inspect the pressed state before Release.
void Press(CUiHarness& ui, const CPoint& point)
{
    ui.MouseDown(point.x, point.y);
}

void Release(CUiHarness& ui, const CPoint& point)
{
    ui.MouseUp(point.x, point.y);
}
} // namespace

// At the default XGA size the left menu has six zones and each has a lit image at x 9.
TEST(AreaMenuLeft, XgaZonesAndFaces)
{
    SMainScreen screen;
    const CAreaMenuLeft* menu = screen.root->GetDisplay()->GetMenuLeft();
    // Indexed from zone 1, so the loop reads entry zone - 1.
    const CRect zones[] = {MakeRect(6, 3, 34, 38),    MakeRect(6, 45, 34, 37),   MakeRect(8, 85, 32, 37),
                           MakeRect(10, 126, 30, 37), MakeRect(12, 166, 28, 35), MakeRect(12, 216, 28, 35)};
    const int litY[] = {17, 59, 98, 138, 178, 223};
    for (int zone = 1; zone <= 6; ++zone)
    {
        EXPECT_EQ(zones[zone - 1], menu->GetZone(zone)) << zone;
        EXPECT_EQ(CPoint(9, litY[zone - 1]), menu->GetLitImage(zone)->GetPosition()) << zone;
    }
    // With no zone held the face name carries no zone number.
    EXPECT_EQ("menu_left_0_xga", menu->GetFaceName());
}

TEST(AreaMenuLeft, CutCopyPasteArePostedAndSound)
{
    SMainScreen screen;
    CUiHarness& ui = screen.ui;
    // The programmer view, when shown, takes the clipboard commands no view
    // before it took; the spy stands behind it.
    screen.root->GetProgrammerStrip()->GetView()->SetVisible(false);
    // Added last, so it is the receiver left once the programmer view is hidden.
    CCommandSpy* spy = new CCommandSpy(screen.root);
    screen.root->AddChild(spy);
    const CAreaMenuLeft* menu = screen.root->GetDisplay()->GetMenuLeft();
    // Zones 1 to 3 are cut, copy and paste; pressed zone is set on press and back to 0 on release.
    for (int zone = 1; zone <= 3; ++zone)
    {
        const CPoint point = ZoneCentre(menu, menu->GetZone(zone));
        Press(ui, point);
        EXPECT_EQ(zone, menu->GetPressedZone());
        Release(ui, point);
        EXPECT_EQ(0, menu->GetPressedZone());
    }
    // Zone N posts command N + 3, one command per release.
    EXPECT_EQ((std::vector<int>{4, 5, 6}), spy->codes);
    // Each press plays menu_down and each release menu_up, in that order.
    EXPECT_EQ(
        (std::vector<std::string>{"menu_down", "menu_up", "menu_down", "menu_up", "menu_down", "menu_up"}),
        ui.sounds);
    // Nothing lights for cut and copy; paste stays dark with an empty
    // clipboard.
    for (int zone = 1; zone <= 3; ++zone)
    {
        EXPECT_FALSE(menu->GetLitImage(zone)->IsVisible());
    }
}

TEST(AreaMenuLeft, APressOutsideEveryZoneIsConsumedQuietly)
{
    SMainScreen screen;
    const CAreaMenuLeft* menu = screen.root->GetDisplay()->GetMenuLeft();
    // x 1 near the bottom edge lies outside all six zones listed in the XGA test.
    const CPoint point = SMainScreen::At(menu, 1, menu->GetHeight() - 2);
    screen.ui.Click(point.x, point.y);
    EXPECT_TRUE(screen.ui.sounds.empty());
    EXPECT_EQ(0, menu->GetPressedZone());
}

TEST(AreaMenuLeft, UndoLightsWhenTheHistoryAllowsAndHidesWhileHeld)
{
    SMainScreen screen;
    CUiHarness& ui = screen.ui;
    const CAreaMenuLeft* menu = screen.root->GetDisplay()->GetMenuLeft();
    EXPECT_FALSE(menu->GetLitImage(4)->IsVisible());
    // Setting this flag on the programmer makes undo possible, which the menu shows by lighting
    // zone 4.
    screen.bench.root.GetProgrammer()->SetFlag367(true);
    EXPECT_TRUE(screen.bench.root.CanUndo());
    EXPECT_TRUE(menu->GetLitImage(4)->IsVisible());
    // The lit image lies over the zone: the press reaches it and hides it.
    const CPoint point = SMainScreen::Centre(menu->GetLitImage(4));
    Press(ui, point);
    EXPECT_EQ(4, menu->GetPressedZone());
    EXPECT_FALSE(menu->GetLitImage(4)->IsVisible());
    // Releasing over undo performs it: undo is used up, redo becomes possible, and zone 5's lit
    // image follows.
    Release(ui, point);
    EXPECT_FALSE(screen.bench.root.CanUndo());
    EXPECT_TRUE(screen.bench.root.CanRedo());
    EXPECT_FALSE(menu->GetLitImage(4)->IsVisible());
    EXPECT_TRUE(menu->GetLitImage(5)->IsVisible());
}

TEST(AreaMenuLeft, PowerShowsThePanelWhileHeld)
{
    SMainScreen screen;
    CUiHarness& ui = screen.ui;
    CAreaDisplay* display = screen.root->GetDisplay();
    // Starts from window 5 alone, so the test can see the power press replace it and the release
    // bring it back.
    display->Reset(5);
    const CAreaMenuLeft* menu = display->GetMenuLeft();
    const CPoint point = ZoneCentre(menu, menu->GetZone(6));
    Press(ui, point);
    // Holding power switches the display to window 12 and creates the power panel; the face name
    // takes the held zone's number.
    EXPECT_EQ(12, display->GetCurrent());
    EXPECT_NE(nullptr, display->GetPowerPanel());
    EXPECT_EQ("menu_left_6_xga", menu->GetFaceName());
    // Power lights only at WSVGA.
    EXPECT_FALSE(menu->GetLitImage(6)->IsVisible());
    // Time passes while held; the panel must survive the ticks and vanish only on release.
    ui.Ticks(20);
    Release(ui, point);
    EXPECT_EQ(5, display->GetCurrent());
    EXPECT_EQ(nullptr, display->GetPowerPanel());
}

TEST(AreaMenuLeft, PowerLightsAtWsvga)
{
    // Screen size 4 gives the face names their _wsvga suffix and lets the power zone light.
    SMainScreen screen(4);
    CAreaDisplay* display = screen.root->GetDisplay();
    const CAreaMenuLeft* menu = display->GetMenuLeft();
    const CPoint point = ZoneCentre(menu, menu->GetZone(6));
    Press(screen.ui, point);
    EXPECT_EQ("menu_left_6_wsvga", menu->GetFaceName());
    EXPECT_TRUE(menu->GetLitImage(6)->IsVisible());
    Release(screen.ui, point);
    EXPECT_FALSE(menu->GetLitImage(6)->IsVisible());
}

TEST(AreaMenuLeft, TheLargeLayoutKeepsTheFormerPowerZone)
{
    SMainScreen screen;
    CAreaMenuLeft* menu = screen.root->GetDisplay()->GetMenuLeft();
    const CRect power = menu->GetZone(6);
    // Switching to size 9 rebuilds zones 1 to 5 larger while zone 6 keeps its XGA rectangle, and
    // the face name loses its suffix.
    menu->SetScreenSize(9);
    EXPECT_EQ(power, menu->GetZone(6));
    EXPECT_EQ(MakeRect(4, 2, 49, 52), menu->GetZone(1));
    EXPECT_EQ("menu_left_0", menu->GetFaceName());
}

TEST(AreaMenuRight, ZonesOpenAndCloseTheirViews)
{
    SMainScreen screen;
    CUiHarness& ui = screen.ui;
    CAreaDisplay* display = screen.root->GetDisplay();
    const CAreaMenuRight* menu = display->GetMenuRight();
    // The window each zone opens, indexed by zone - 1.
    const int windows[] = {2, 3, 6, 9, 5, 8};
    for (int zone = 1; zone <= 6; ++zone)
    {
        // Zones are 38 x 35 at x 2, stepping 41 down from y 4, zones 5 and 6 shifted: zone 4 at y
        // 127, zone 5 at 4 + 164 - 1 = 167, zone 6 fixed at 215.
        EXPECT_EQ(MakeRect(2, zone == 6 ? 215 : 4 + 41 * (zone - 1) - (zone >= 5 ? 1 : 0), 38, 35),
                  menu->GetZone(zone))
            << zone;
        const CPoint point = ZoneCentre(menu, menu->GetZone(zone));
        ui.Click(point.x, point.y);
        EXPECT_EQ(windows[zone - 1], display->GetCurrent()) << zone;
        // Each click replaces the stack instead of pushing, so depth stays 1.
        EXPECT_EQ(1u, display->GetDepth());
        // Lit while showing; options lights only at WSVGA.
        EXPECT_EQ(zone != 6, menu->GetLitImage(zone)->IsVisible()) << zone;
    }
    // Cleared so only the closing click's sounds are compared.
    ui.sounds.clear();
    // Pressing the showing view's zone closes it.
    const CPoint options = ZoneCentre(menu, menu->GetZone(6));
    ui.Click(options.x, options.y);
    // After the loop window 8 is showing; clicking its own zone closes it and leaves window 13.
    EXPECT_EQ(13, display->GetCurrent());
    EXPECT_EQ((std::vector<std::string>{"menu_down", "menu_up"}), ui.sounds);
}

TEST(AreaMenuRight, TheCueZoneResetsTheEditorToTheManager)
{
    SMainScreen screen;
    CAreaDisplay* display = screen.root->GetDisplay();
    // Window 9 with 10 pushed on it gives depth 2; zone 4's window is 9, and its click pops back
    // to 9 alone rather than closing.
    display->Reset(9);
    display->Push(10);
    const CAreaMenuRight* menu = display->GetMenuRight();
    const CPoint point = ZoneCentre(menu, menu->GetZone(4));
    screen.ui.Click(point.x, point.y);
    EXPECT_EQ(9, display->GetCurrent());
    EXPECT_EQ(1u, display->GetDepth());
}

TEST(AreaMenuRight, PressingTheLitImageOfTheShowingViewClosesIt)
{
    SMainScreen screen;
    CAreaDisplay* display = screen.root->GetDisplay();
    // Window 2 belongs to zone 1, so its lit image shows without any press.
    display->Reset(2);
    const CAreaMenuRight* menu = display->GetMenuRight();
    ASSERT_TRUE(menu->GetLitImage(1)->IsVisible());
    const CPoint point = SMainScreen::Centre(menu->GetLitImage(1));
    // The lit image covers the zone, so the press lands on it; it hides at once and the window
    // closes on release.
    screen.ui.MouseDown(point.x, point.y);
    EXPECT_FALSE(menu->GetLitImage(1)->IsVisible());
    screen.ui.MouseUp(point.x, point.y);
    EXPECT_EQ(13, display->GetCurrent());
}

TEST(AreaMenuTop, PowerResetsToThePanelAndReturnsToTheStatusView)
{
    SMainScreen screen;
    CUiHarness& ui = screen.ui;
    CAreaDisplay* display = screen.root->GetDisplay();
    display->Reset(5);
    const CAreaMenuTop* menu = display->GetMenuTop();
    // Power and options are fixed rectangles at the XGA size.
    EXPECT_EQ(MakeRect(1, 3, 42, 37), menu->GetPowerZone());
    EXPECT_EQ(MakeRect(46, 3, 40, 37), menu->GetOptionsZone());
    // Inside the zone, above where the lit image comes.
    const CPoint point = SMainScreen::At(menu, 20, 6);
    Press(ui, point);
    // The press resets the stack to window 12 at depth 1, shows the power image and switches the
    // face name.
    EXPECT_EQ(12, display->GetCurrent());
    EXPECT_EQ(1u, display->GetDepth());
    EXPECT_TRUE(menu->GetPowerImage()->IsVisible());
    EXPECT_EQ("menu_top_1_xga", menu->GetFaceName());
    Release(ui, point);
    // Unlike the left menu's power, release does not return to window 5 but to window 13.
    EXPECT_EQ(13, display->GetCurrent());
    EXPECT_EQ((std::vector<std::string>{"menu_down", "menu_up"}), ui.sounds);
}

TEST(AreaMenuTop, OptionsOpensAndItsLitImageClosesQuietly)
{
    SMainScreen screen;
    CUiHarness& ui = screen.ui;
    CAreaDisplay* display = screen.root->GetDisplay();
    const CAreaMenuTop* menu = display->GetMenuTop();
    const CPoint point = ZoneCentre(menu, menu->GetOptionsZone());
    // A full click on options opens window 8 and lights the options image.
    ui.Click(point.x, point.y);
    EXPECT_EQ(8, display->GetCurrent());
    EXPECT_TRUE(menu->GetOptionsImage()->IsVisible());
    ui.sounds.clear();
    const CPoint lit = SMainScreen::Centre(menu->GetOptionsImage());
    // Clicking the lit image closes window 8 with no sound, checked against the cleared list.
    ui.Click(lit.x, lit.y);
    EXPECT_EQ(13, display->GetCurrent());
    EXPECT_TRUE(ui.sounds.empty());
}

TEST(AreaMenuTop, AtTheLargeSizesPowerWinsTheOverlap)
{
    SMainScreen screen(9);
    CAreaDisplay* display = screen.root->GetDisplay();
    const CAreaMenuTop* menu = display->GetMenuTop();
    // At size 9 the power and options zones overlap here; the press counts as zone 1, power.
    const CPoint point = SMainScreen::At(menu, 50, 10);
    screen.ui.MouseDown(point.x, point.y);
    EXPECT_EQ(1, menu->GetPressedZone());
    EXPECT_EQ(12, display->GetCurrent());
    screen.ui.MouseUp(point.x, point.y);
}

TEST(AreaMenuTop, KindFourZonesAndTheKeptOptionsFace)
{
    // Program kind 4 lasts for this test's scope and builds a top menu with no power image.
    CScopedProgramKind kind(4);
    SMainScreen screen;
    CAreaDisplay* display = screen.root->GetDisplay();
    const CAreaMenuTop* menu = display->GetMenuTop();
    EXPECT_EQ(nullptr, menu->GetPowerImage());
    const CPoint options = SMainScreen::At(menu, 60, 20);
    screen.ui.Click(options.x, options.y);
    EXPECT_EQ(8, display->GetCurrent());
    // Pressed zone 2 stays after the click while options is showing.
    EXPECT_EQ(2, menu->GetPressedZone());
    display->Reset(2);
    // Resetting to another window leaves the pressed zone as it was.
    EXPECT_EQ(2, menu->GetPressedZone());
    CAreaMenuTop* large = display->GetMenuTop();
    // SetScreenSize(9) rebuilds the options zone at the large size.
    large->SetScreenSize(9);
    // 50 x 50 like its neighbour, not 503 pixels high.
    EXPECT_EQ(MakeRect(59, 1, 50, 50), large->GetOptionsZone());
}

TEST(AreaMenuTop, HidingKeepsTheLitImages)
{
    SMainScreen screen;
    CAreaDisplay* display = screen.root->GetDisplay();
    display->Reset(8);
    // Two size changes rebuild the menu; the lit state must come from the showing window 8, not be
    // lost.
    display->SetScreenSize(4);
    display->SetScreenSize(5);
    EXPECT_TRUE(display->GetMenuTop()->GetOptionsImage()->IsVisible());
    EXPECT_FALSE(display->GetMenuTop()->GetPowerImage()->IsVisible());
}
