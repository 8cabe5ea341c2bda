/*
 * Drives a full main screen through its test harness: the bench delivers engine macros and the UI
 * feeds ticks, mouse presses and keys. The tests then check the display's window stack, boot view,
 * power panel, layout per screen size and LEDs. The boot view leaves only once a BootManager value
 * of true has arrived, and then only on the eleventh tick after it. Several tests rely on that
 * timing to place presses before, across or after the moment it leaves.
 */
#include "ui/main/AreaDisplay.h"

#include "support/AreaTestSupport.h"
#include "support/MainScreenSupport.h"
#include "ui/main/AreaMenuLeft.h"
#include "ui/main/AreaMenuRight.h"
#include "ui/main/AreaMenuTop.h"
#include "ui/main/AreaViewBoot.h"
#include "ui/dialogs/DialogPower.h"
#include "ui/widgets/AreaImage.h"
#include "ui/widgets/AreaLed.h"
#include "ui/widgets/Label.h"

#include <gtest/gtest.h>

namespace
{
// How many children of the display are power panels.
int CountPowerPanels(const CAreaDisplay* display)
{
    // Children are matched by their class name string, so a second panel added by a repeated show
    // would be counted too.
    int count = 0;
    for (int i = 0; i < display->GetChildCount(); ++i)
    {
        count += display->GetChild(i)->GetName() == "CDialogPower" ? 1 : 0;
    }
    return count;
}

// The ids whose windows are visible.
std::vector<int> VisibleWindows(const CAreaDisplay* display)
{
    std::vector<int> ids;
    // Scans ids 0 through 13 inclusive and skips ids with no window, so the result is in ascending
    // order.
    for (int id = 0; id <= 13; ++id)
    {
        const CArea* window = display->GetWindow(id);
        if (window && window->IsVisible())
        {
            ids.push_back(id);
        }
    }
    return ids;
}

void FinishBoot(CProxyRootBench& bench)
{
    // The display starts its half-second countdown only from this answer, not from its own
    // creation.
    bench.Deliver(CProxyRootBench::Macro(TCmdClass::BootManager, TCmdCommand::GetValue, CValue(true)));
}
} // namespace

TEST(AreaDisplay, StartsOnTheBootViewAndLeavesItHalfASecondAfterTheBoot)
{
    SMainScreen screen;
    CAreaDisplay* display = screen.root->GetDisplay();
    // A fresh screen sits on id 0 with the boot view filling the content rect and no numbered
    // window shown.
    EXPECT_EQ(0, display->GetCurrent());
    ASSERT_NE(nullptr, display->GetBootView());
    EXPECT_TRUE(display->GetBootView()->IsVisible());
    EXPECT_TRUE(VisibleWindows(display).empty());
    EXPECT_EQ(display->GetContentRect(), display->GetBootView()->GetRect());
    // Twenty ticks with no boot answer must not dismiss the boot view: time alone is not enough.
    screen.ui.Ticks(20);
    EXPECT_NE(nullptr, display->GetBootView());
    FinishBoot(screen.bench);
    // The loop is capped at 40 ticks so that a boot view which never leaves fails the test instead
    // of hanging it.
    int ticks = 0;
    while (display->GetBootView() && ticks < 40)
    {
        screen.ui.Ticks(1);
        ++ticks;
    }
    // Ten ticks make the half second; the eleventh leaves.
    EXPECT_EQ(11, ticks);
    EXPECT_EQ(13, display->GetCurrent());
    EXPECT_EQ(std::vector<int>{13}, VisibleWindows(display));
}

TEST(AreaDisplay, OnePowerPanelWhileTwelveIsOnTop)
{
    SMainScreen screen;
    CAreaDisplay* display = screen.root->GetDisplay();
    // Showing 12 must add exactly one power panel child, sized to the content rect, in place of
    // the boot view.
    display->Push(12);
    display->ShowWindow();
    EXPECT_EQ(1, CountPowerPanels(display));
    ASSERT_NE(nullptr, display->GetPowerPanel());
    EXPECT_EQ(display->GetContentRect(), display->GetPowerPanel()->GetRect());
    EXPECT_EQ(nullptr, display->GetBootView());
    // Popping 12 removes the panel child again and uncovers the boot view below it.
    display->Pop();
    EXPECT_EQ(0, CountPowerPanels(display));
    EXPECT_EQ(nullptr, display->GetPowerPanel());
    // Back to the boot view the stack started with.
    EXPECT_NE(nullptr, display->GetBootView());
}

TEST(AreaDisplay, ResetToElevenAndBack)
{
    SMainScreen screen;
    CAreaDisplay* display = screen.root->GetDisplay();
    display->Push(9);
    display->Push(10);
    // Reset drops both pushed ids and leaves a single entry, 11. Resetting to the same id again
    // must not stack a duplicate.
    display->Reset(11);
    EXPECT_EQ(std::vector<int>{11}, VisibleWindows(display));
    EXPECT_EQ(1u, display->GetDepth());
    display->Reset(11);
    EXPECT_EQ(1u, display->GetDepth());
    // Popping the last entry lands on 13, not on the boot view.
    display->Pop();
    EXPECT_EQ(13, display->GetCurrent());
    EXPECT_EQ(std::vector<int>{13}, VisibleWindows(display));
}

TEST(AreaDisplay, ScreenSizesHideTheTopMenuAtWsvgaAndScaleAtXgaPlus)
{
    SMainScreen screen;
    CAreaDisplay* display = screen.root->GetDisplay();
    // Size index 4 hides the top menu, status image and MIDI LED, and the content rect moves up to
    // y 10.
    display->SetScreenSize(4);
    EXPECT_FALSE(display->GetMenuTop()->IsVisible());
    EXPECT_FALSE(display->GetStatusImage()->IsVisible());
    EXPECT_FALSE(display->GetMidiLed()->IsVisible());
    EXPECT_EQ(MakeRect(59, 10, 763, 265), display->GetContentRect());
    // Size 6 brings the top menu back on a 990 by 360 display. Size 9 widens the content rect
    // again, from 860 to 955.
    display->SetScreenSize(6);
    EXPECT_TRUE(display->GetMenuTop()->IsVisible());
    EXPECT_EQ(990, display->GetWidth());
    EXPECT_EQ(360, display->GetHeight());
    EXPECT_EQ(MakeRect(65, 53, 860, 304), display->GetContentRect());
    display->SetScreenSize(9);
    EXPECT_EQ(MakeRect(72, 63, 955, 323), display->GetContentRect());
}

TEST(AreaDisplay, MenusStatusAndLedsAtXga)
{
    SMainScreen screen;
    CAreaDisplay* display = screen.root->GetDisplay();
    // These positions hold for the size a fresh screen starts with.
    EXPECT_EQ(CPoint(13, 46), display->GetMenuLeft()->GetPosition());
    EXPECT_EQ(CPoint(824, 46), display->GetMenuRight()->GetPosition());
    EXPECT_EQ(CPoint(158, 4), display->GetMenuTop()->GetPosition());
    EXPECT_EQ(CPoint(610, 12), display->GetStatusImage()->GetPosition());
    EXPECT_EQ(CPoint(618, 24), display->GetInterfaceLed()->GetPosition());
    EXPECT_EQ(CPoint(648, 25), display->GetMidiLed()->GetPosition());
    EXPECT_EQ(CPoint(680, 25), display->GetJoystickLed()->GetPosition());
}

TEST(AreaDisplay, TheMidiLedFollowsReceivingAndTheJoystickRefreshesAll)
{
    bool joystickOpen = false;
    CSubject joystick;
    // The joystick hook is static, shared by every display. It is cleared after the block, so the
    // screen is destroyed while the subject still exists and no later test sees this local
    // subject.
    CAreaDisplay::SetJoystick(&joystick, [&joystickOpen]() { return joystickOpen; });
    {
        SMainScreen screen;
        CAreaDisplay* display = screen.root->GetDisplay();
        EXPECT_FALSE(display->GetMidiLed()->IsOn());
        screen.bench.Deliver(
            CProxyRootBench::Macro(TCmdClass::MidiManager, TCmdCommand::GetReceiving, CValue(true)));
        EXPECT_TRUE(display->GetMidiLed()->IsOn());
        // The open state changes first, but the LED only picks it up once the subject notifies.
        joystickOpen = true;
        EXPECT_FALSE(display->GetJoystickLed()->IsOn());
        // The joystick manager says it found one (its code 6).
        joystick.Notify(6);
        EXPECT_TRUE(display->GetJoystickLed()->IsOn());
        // The notification refreshes every LED: MIDI keeps its state and the interface LED stays
        // off.
        EXPECT_TRUE(display->GetMidiLed()->IsOn());
        EXPECT_FALSE(display->GetInterfaceLed()->IsOn());
    }
    CAreaDisplay::SetJoystick(nullptr, nullptr);
}

TEST(AreaViewBoot, VersionAndOneLinePerItem)
{
    // The scoped kind sets version 1.3.96 for this test, which the boot view prints as its version
    // label.
    CScopedProgramKind kind(1, CVersion(1, 3, 96));
    SMainScreen screen;
    CAreaViewBoot* boot = screen.root->GetDisplay()->GetBootView();
    ASSERT_NE(nullptr, boot);
    EXPECT_EQ("Version 1.3.96", boot->GetVersionLabel()->GetText());
    EXPECT_EQ(CPoint(35, 150), boot->GetVersionLabel()->GetPosition());
    EXPECT_TRUE(boot->GetItemLabels().empty());
    CProxyRootBench& bench = screen.bench;
    // A count of 3 makes room for three item labels, and each label arrives by its index. Each
    // label sits 200 wide at the right edge, 25 px below the one before: the third is at y 70.
    bench.Deliver(CProxyRootBench::Macro(TCmdClass::BootManager, TCmdCommand::GetCount, CValue(3u)));
    const char* labels[] = {"Loading languages...", "Loading colours...", "Loading show..."};
    for (int i = 0; i < 3; ++i)
    {
        bench.Deliver(
            CProxyRootBench::Macro(TCmdClass::BootItem, TCmdCommand::GetLabel, CValue(labels[i]), i));
    }
    ASSERT_EQ(3u, boot->GetItemLabels().size());
    for (int i = 0; i < 3; ++i)
    {
        const CLabel* label = boot->GetItemLabels()[i];
        EXPECT_EQ(labels[i], label->GetText());
        EXPECT_EQ(MakeRect(boot->GetWidth() - 200, 20 + 25 * i, 200, 20), label->GetRect());
        EXPECT_EQ(0, label->GetAlignment());
    }
    // A smaller count trims the list and keeps the first label's text.
    bench.Deliver(CProxyRootBench::Macro(TCmdClass::BootManager, TCmdCommand::GetCount, CValue(1u)));
    ASSERT_EQ(1u, boot->GetItemLabels().size());
    EXPECT_EQ(labels[0], boot->GetItemLabels()[0]->GetText());
}

// A view button of the right menu pressed just as the boot view leaves
// opens its view, wherever the leaving tick falls in the press: the first
// touch of a desk that has just started is never lost.
TEST(AreaDisplay, AViewButtonPressedAsTheBootViewLeavesOpensItsView)
{
    struct Case
    {
        const char* name;
        int ticksBeforeDown; // after the boot, of the eleven that leave it
        int ticksHeld;       // between the press and the release
    };
    // The boot view leaves on the eleventh tick after FinishBoot. The cases place the press and
    // release wholly before that tick, on either side of it, long before and held past it, and
    // after it.
    const Case cases[] = {
        {"pressed and let go before it leaves", 9, 0},
        {"pressed before it leaves, let go after", 10, 1},
        {"pressed long before, held past it", 2, 20},
        {"pressed and let go after it left", 11, 0},
    };
    // Zones are numbered from 1, hence kZoneWindows[zone - 1].
    for (int zone : {1, 5})
    {
        for (const Case& c : cases)
        {
            SMainScreen screen;
            CAreaDisplay* display = screen.root->GetDisplay();
            const CAreaMenuRight* menu = display->GetMenuRight();
            const CRect rect = menu->GetZone(zone);
            // The zone's centre is turned into screen coordinates so that the harness events hit
            // the button.
            const CPoint point =
                SMainScreen::At(menu, rect.GetX() + rect.GetWidth() / 2, rect.GetY() + rect.GetHeight() / 2);
            FinishBoot(screen.bench);
            screen.ui.Ticks(c.ticksBeforeDown);
            screen.ui.MouseDown(point.x, point.y);
            screen.ui.Ticks(c.ticksHeld);
            screen.ui.MouseUp(point.x, point.y);
            // Twelve more ticks put every case past the boot view's leaving tick before the
            // checks.
            screen.ui.Ticks(12);
            const int window = CAreaMenuRight::kZoneWindows[zone - 1];
            EXPECT_EQ(window, display->GetCurrent()) << c.name << ", zone " << zone;
            // Depth 1 means the view replaces the stack rather than sitting above the boot view.
            EXPECT_EQ(1u, display->GetDepth()) << c.name << ", zone " << zone;
            EXPECT_EQ(std::vector<int>{window}, VisibleWindows(display)) << c.name << ", zone " << zone;
            EXPECT_EQ(nullptr, display->GetBootView()) << c.name << ", zone " << zone;
        }
    }
}

// The left menu's power zone shows the power panel while it is held. Held
// as the boot view's time to leave comes, the panel closes back onto the
// boot view, which leaves then instead of staying for good.
TEST(AreaDisplay, ThePowerPanelHeldAsTheBootViewLeavesClosesOntoTheHomeView)
{
    SMainScreen screen;
    CAreaDisplay* display = screen.root->GetDisplay();
    const CAreaMenuLeft* menu = display->GetMenuLeft();
    const CRect rect = menu->GetZone(6);
    const CPoint point =
        SMainScreen::At(menu, rect.GetX() + rect.GetWidth() / 2, rect.GetY() + rect.GetHeight() / 2);
    FinishBoot(screen.bench);
    // After ten ticks, one before the boot view leaves, pressing the power zone pushes 12 at once.
    screen.ui.Ticks(10);
    screen.ui.MouseDown(point.x, point.y);
    EXPECT_EQ(12, display->GetCurrent());
    // The leaving tick passes while the panel is held. After the release, two ticks bring the
    // display to 13 with the boot view gone.
    screen.ui.Ticks(3);
    screen.ui.MouseUp(point.x, point.y);
    screen.ui.Ticks(2);
    EXPECT_EQ(13, display->GetCurrent());
    EXPECT_EQ(nullptr, display->GetBootView());
    EXPECT_EQ(std::vector<int>{13}, VisibleWindows(display));
}
