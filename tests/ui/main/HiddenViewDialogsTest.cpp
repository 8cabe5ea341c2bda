/*
 * Drives the real main screen through each view that can open a dialog, then leaves it by the
 * right menu and checks that the dialog and its keyboard are gone and that the view looks the same
 * on return. SDialogScreen boots the harness on a generated show and offers menu, click and
 * grid-cell gestures over it. Each SViewCase pairs a way to bring a view up with a way to open its
 * dialog, and ViewCases lists them. The test runs show, capture, open, menu away, Escape, show
 * again, capture, and compares only the view's rectangle between the two captures with
 * DifferingPixels.
 */
#include "support/CueViewSupport.h"
#include "support/GoldenImage.h"
#include "support/MainScreenSupport.h"
#include "support/TempFolder.h"
#include "support/UiHarness.h"

#include "proxy/ProxyTavrik.h"
#include "proxy/core/PrxOptions.h"
#include "proxy/cues/PrxCue.h"
#include "proxy/cues/PrxCueList.h"
#include "proxy/cues/PrxCueListManager.h"
#include "proxy/cues/PrxSelectionCue.h"
#include "proxy/cues/PrxSelectionCueList.h"
#include "proxy/cues/PrxSelectionStack.h"
#include "proxy/cues/PrxSelectionStackList.h"
#include "proxy/cues/PrxStackList.h"
#include "proxy/cues/PrxStackListManager.h"
#include "proxy/patch/PrxFixtureManager.h"
#include "proxy/patch/PrxSelectionFixture.h"
#include "proxy/playback/PrxGroupManager.h"
#include "proxy/playback/PrxPlaybackManager.h"
#include "proxy/playback/PrxSelectionGroup.h"
#include "proxy/playback/PrxSelectionPlayback.h"
#include "ui/main/AreaDisplay.h"
#include "ui/main/AreaMenuRight.h"
#include "ui/main/AreaTavrik.h"
#include "ui/views/AreaViewCueListManager.h"
#include "ui/views/AreaViewDisk.h"
#include "ui/views/AreaViewGroup.h"
#include "ui/views/AreaViewOptions.h"
#include "ui/views/AreaViewOptionsHardware.h"
#include "ui/views/AreaViewPatch.h"
#include "ui/main/AreaViewPlay.h"
#include "ui/views/AreaViewStackListManager.h"
#include "ui/main/KeyboardShown.h"
#include "ui/views/ViewCue.h"
#include "ui/views/ViewCueList.h"
#include "ui/main/ViewPlayback.h"
#include "ui/views/ViewStack.h"
#include "ui/views/ViewStackList.h"
#include "ui/widgets/Grid.h"
#include "ui/widgets/Keyboard.h"
#include "ui/widgets/Label.h"
#include "ui/widgets/ViewButton.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace
{
// The real main screen over the stepped engine, booted on a show of two
// dimmers and a spot, a group, a cue list of two cues and a stack list of
// two stacks. Nothing plays, so every view holds still between two
// pictures.
struct SDialogScreen
{
    // Members initialise in declaration order, so show needs folder and ui needs show; that is why
    // folder, show and ui are declared in that order below.
    SDialogScreen() : show(folder.Write("show.xml", ShowText())), ui(CUiHarness::Setup().WithEngine(show))
    {
        // EXPECT rather than ASSERT lets the constructor run to the end on failure, so a failed
        // start shows up in the test's later asserts.
        EXPECT_TRUE(ui.Start());
        // The root is built over the harness proxy and handed to SetRoot; this struct never
        // deletes it.
        root = new CAreaTavrik(nullptr, ui.Proxy());
        ui.SetRoot(root);
        ui.Capture();
        EXPECT_TRUE(Settle());
        // The display is fetched only after the boot has settled, and every later window lookup
        // goes through it.
        display = root->GetDisplay();
    }
    static std::string ShowText()
    {
        // The group is spliced in as text just before the indented cue lists tag; if that tag is
        // not found, find returns npos and insert throws std::out_of_range.
        std::string text = CueShowText(
            {{"Dimmer", "-", "1:1", ""}, {"Dimmer", "-", "1:2", ""}, {"Spot", "Standard", "1:21", ""}},
            {{"Looks", true, "00-00-02-00", {"F1", "F2"}, 2}}, {{"Show", false, {{"Looks"}, {"Looks"}}}});
        // A group of the two dimmers, for the group view.
        text.insert(text.find("    <cuelists>"),
                    "    <groups>\n        <group label=\"Front\">\n            <member>F1</member>\n"
                    "            <member>F2</member>\n        </group>\n    </groups>\n");
        return text;
    }
    ::testing::AssertionResult Settle()
    {
        ::testing::AssertionResult settled = ui.Bench().Settle(400);
        // The two extra ticks run whether or not the wait succeeded, so callers always get the
        // screen two ticks past the settle along with its result.
        ui.Ticks(2);
        return settled;
    }
    // A zone of the right menu, as the operator touches it.
    void Menu(int zone)
    {
        const CAreaMenuRight* menu = display->GetMenuRight();
        const CRect rect = menu->GetZone(zone);
        // The zone rectangle is relative to the menu and At turns it into a screen point; a zone
        // at x 10, y 40, 80 wide and 60 high is touched at (50, 70) inside the menu.
        const CPoint point =
            SMainScreen::At(menu, rect.GetX() + rect.GetWidth() / 2, rect.GetY() + rect.GetHeight() / 2);
        ui.Click(point.x, point.y);
        ui.Ticks(2);
    }
    // The zone of a window of the right menu.
    void MenuTo(int window)
    {
        // Zones are numbered from 1, while kZoneWindows is indexed from 0, hence zone - 1; the
        // first matching zone is pressed, and with no match nothing is clicked and the case fails.
        for (int zone = 1; zone <= CAreaMenuRight::kZones; ++zone)
        {
            if (CAreaMenuRight::kZoneWindows[zone - 1] == window)
            {
                Menu(zone);
                return;
            }
        }
        ADD_FAILURE() << "no zone for window " << window;
    }
    void Click(const CArea* area)
    {
        const CPoint point = SMainScreen::Centre(area);
        ui.Click(point.x, point.y);
        ui.Ticks(2);
    }
    static CPoint Cell(const CGrid* grid, uint32_t column, uint32_t row)
    {
        // Cell rectangles are relative to the grid, so the grid's screen origin is added: a grid
        // at (100, 200) with a cell at (30, 0), 60 by 20, gives (160, 210).
        const CRect rect = grid->GetScreenRect();
        const CRect cell = grid->GetCellRect(column, static_cast<int32_t>(row));
        return CPoint(rect.GetX() + cell.GetX() + cell.GetWidth() / 2,
                      rect.GetY() + cell.GetY() + cell.GetHeight() / 2);
    }
    void DoubleClickCell(const CGrid* grid, uint32_t column, uint32_t row)
    {
        const CPoint point = Cell(grid, column, row);
        ui.DoubleClick(point.x, point.y);
        ui.Ticks(2);
    }
    // Yields null when the display has no such window or it is of another type, because
    // dynamic_cast on a pointer fails that way.
    template <class T> T* Window(int id) { return dynamic_cast<T*>(display->GetWindow(id)); }
    CProxyTavrik& Proxy() { return *ui.Proxy(); }

    CTempFolder folder;
    boost::filesystem::path show;
    CUiHarness ui;
    CAreaTavrik* root = nullptr;
    CAreaDisplay* display = nullptr;
};

// Whether a dialog is open anywhere in the area's tree.
bool HoldsDialog(const CArea* area)
{
    // Depth first, stopping at the first area with a modal child, so a dialog opened by a dialog
    // deeper in the tree still counts.
    if (area->GetModalChild())
    {
        return true;
    }
    for (int i = 0; i < area->GetChildCount(); ++i)
    {
        if (HoldsDialog(area->GetChild(i)))
        {
            return true;
        }
    }
    return false;
}

// Pixels of the rectangle where two pictures of the screen differ by more
// than the goldens' tolerance in red, green or blue.
int DifferingPixels(const CKelmarImage& a, const CKelmarImage& b, const CRect& rect)
{
    // Alpha is ignored and only the largest channel difference counts: (10, 20, 30) against (12,
    // 20, 45) differs by 15, and that pixel is counted only if 15 exceeds the default tolerance.
    // Bottom and Right are exclusive bounds.
    int differing = 0;
    for (int32_t y = rect.GetY(); y < rect.Bottom(); ++y)
    {
        for (int32_t x = rect.GetX(); x < rect.Right(); ++x)
        {
            const CRgba pa = a.GetPixelAt(CPoint(x, y));
            const CRgba pb = b.GetPixelAt(CPoint(x, y));
            const int difference =
                std::max({std::abs(pa.GetRed() - pb.GetRed()), std::abs(pa.GetGreen() - pb.GetGreen()),
                          std::abs(pa.GetBlue() - pb.GetBlue())});
            differing += difference > CGoldenOptions().tolerance ? 1 : 0;
        }
    }
    return differing;
}

struct SViewCase
{
    // Passed to SCOPED_TRACE, so a failure names the case it came from.
    const char* name;
    // Brings the view up (as the operator would) with what it shows
    // selected, and returns it; the same again on the way back.
    std::function<CArea*(SDialogScreen&)> show;
    // Opens the dialog on the view shown.
    std::function<void(SDialogScreen&, CArea*)> open;
    // The dialog has a text entry: the keyboard comes with it.
    bool keyboard;
    // The window of the right menu pressed to leave.
    int away;
};

CArea* ShowByMenu(SDialogScreen& s, int window)
{
    s.MenuTo(window);
    // Returns whatever the display holds under that window id, which is null if the window does
    // not exist.
    return s.display->GetWindow(window);
}

CArea* ShowPatch(SDialogScreen& s)
{
    // The selection is made and settled before the menu press, so the view comes up already
    // showing it; the other Show helpers follow the same order.
    s.Proxy().GetSelectionFixture()->Set(s.Proxy().GetFixtureManager()->GetFixture(0));
    EXPECT_TRUE(s.Settle());
    return ShowByMenu(s, CAreaDisplay::kWindowPatch);
}

CArea* ShowGroups(SDialogScreen& s)
{
    s.Proxy().GetSelectionGroup()->Select(s.Proxy().GetGroupManager()->GetGroup(0));
    EXPECT_TRUE(s.Settle());
    return ShowByMenu(s, CAreaDisplay::kWindowGroups);
}

CArea* ShowCueLists(SDialogScreen& s)
{
    s.Proxy().GetSelectionCueList()->Select(s.Proxy().GetCueListManager()->GetCueList(0));
    EXPECT_TRUE(s.Settle());
    return ShowByMenu(s, CAreaDisplay::kWindowCueListManager);
}

CArea* ShowStackLists(SDialogScreen& s)
{
    s.Proxy().GetSelectionStackList()->Select(s.Proxy().GetStackListManager()->GetStackList(0));
    EXPECT_TRUE(s.Settle());
    return ShowByMenu(s, CAreaDisplay::kWindowStackListManager);
}

CArea* ShowCueListEditor(SDialogScreen& s)
{
    // ShowCueLists returns the cue list manager window; its edit button opens the cue list editor,
    // which is then read from kWindowCueList.
    auto* manager = static_cast<CAreaViewCueListManager*>(ShowCueLists(s));
    s.Click(manager->GetEditButton());
    auto* editor = dynamic_cast<CViewCueList*>(s.display->GetWindow(CAreaDisplay::kWindowCueList));
    // Selects the first cue of the list the editor shows, so Edit in the cue editor case has a cue
    // to open.
    s.Proxy().GetSelectionCue()->Select(editor->GetCueList()->GetCue(0));
    EXPECT_TRUE(s.Settle());
    return editor;
}

CArea* ShowStackListEditor(SDialogScreen& s)
{
    CPrxStackList* list = s.Proxy().GetStackListManager()->GetStackList(0);
    s.Proxy().GetSelectionStackList()->Select(list);
    s.Proxy().GetSelectionStack()->Select(list->GetStack(0));
    EXPECT_TRUE(s.Settle());
    // The editor is brought up by resetting the display to its window rather than by the menu,
    // after list and stack have been selected so it opens on them.
    s.display->Reset(CAreaDisplay::kWindowStackList);
    s.ui.Ticks(2);
    auto* editor = dynamic_cast<CViewStackList*>(s.display->GetWindow(CAreaDisplay::kWindowStackList));
    // The label of the first stack, for "Change".
    CRect label;
    label.Set(2, 0, 1, 1);
    // The grid selection is set directly rather than by a click, so Change finds the stack label
    // selected.
    editor->GetGrid()->SetSelection(label);
    s.ui.Ticks(2);
    return editor;
}

CArea* ShowPlay(SDialogScreen& s)
{
    s.Proxy().GetSelectionPlayback()->Select(s.Proxy().GetPlaybackManager()->GetPlayback(1, 0));
    EXPECT_TRUE(s.Settle());
    return ShowByMenu(s, CAreaDisplay::kWindowPlay);
}

CArea* ShowPlaybackSettings(SDialogScreen& s)
{
    CPrxPlayback* playback = s.Proxy().GetPlaybackManager()->GetPlayback(1, 0);
    // Opened by a direct call rather than the menu; the settings view is then read from
    // kWindowPlayback.
    CAreaTavrik::OpenPlaybackSettings(s.root, nullptr, playback);
    s.ui.Ticks(2);
    return s.display->GetWindow(CAreaDisplay::kWindowPlayback);
}

CArea* ShowOptionsPage(SDialogScreen& s, uint32_t tab)
{
    // The tab is set on the proxy before the options window is shown, so GetPage in the option
    // cases yields the disk or the hardware page.
    s.Proxy().GetOptions()->SetTabOptions(tab);
    EXPECT_TRUE(s.Settle());
    return ShowByMenu(s, CAreaDisplay::kWindowOptions);
}

const std::vector<SViewCase>& ViewCases()
{
    // Built once on first call; every case leaves by a window other than the one its view lives
    // in, and only the cases marked true are checked for a keyboard.
    static const std::vector<SViewCase> cases = {
        {"patch rename", ShowPatch,
         [](SDialogScreen& s, CArea* view)
         { s.Click(static_cast<CAreaViewPatch*>(view)->GetRenameButton()); },
         true, CAreaDisplay::kWindowGroups},
        {"group rename", ShowGroups,
         [](SDialogScreen& s, CArea* view)
         { s.Click(static_cast<CAreaViewGroup*>(view)->GetRenameButton()); },
         true, CAreaDisplay::kWindowPatch},
        {"group member editor", ShowGroups,
         [](SDialogScreen& s, CArea* view)
         { s.Click(static_cast<CAreaViewGroup*>(view)->GetMemberAddButton()); },
         false, CAreaDisplay::kWindowPlay},
        {"cue list rename", ShowCueLists,
         [](SDialogScreen& s, CArea* view)
         { s.Click(static_cast<CAreaViewCueListManager*>(view)->GetRenameButton()); },
         true, CAreaDisplay::kWindowGroups},
        {"cue list release time", ShowCueLists,
         [](SDialogScreen& s, CArea* view)
         { s.DoubleClickCell(static_cast<CAreaViewCueListManager*>(view)->GetGrid(), 5, 0); },
         true, CAreaDisplay::kWindowOptions},
        {"stack list rename", ShowStackLists,
         [](SDialogScreen& s, CArea* view)
         { s.Click(static_cast<CAreaViewStackListManager*>(view)->GetRenameButton()); },
         true, CAreaDisplay::kWindowCueListManager},
        {"stack editor picker in the stack list manager", ShowStackLists,
         [](SDialogScreen& s, CArea* view)
         {
             auto* manager = static_cast<CAreaViewStackListManager*>(view);
             s.Click(manager->GetEditButton());
             CViewStackList* editor = manager->GetEditor();
             // A failing ASSERT returns from this lambda only; the test then fails on its own
             // check that a dialog is held.
             ASSERT_NE(nullptr, editor);
             s.Proxy().GetSelectionStack()->Select(editor->GetStackList()->GetStack(0));
             EXPECT_TRUE(s.Settle());
             // With a stack selected, Edit opens the stack view as a modal child of the editor,
             // and Add on it opens the picker.
             s.Click(editor->GetEditButton());
             CViewStack* stack = dynamic_cast<CViewStack*>(editor->GetModalChild());
             ASSERT_NE(nullptr, stack);
             s.Click(stack->GetAddButton());
             EXPECT_NE(nullptr, stack->GetPicker());
         },
         false, CAreaDisplay::kWindowPatch},
        {"stack list editor rename", ShowStackListEditor,
         [](SDialogScreen& s, CArea* view)
         {
             auto* editor = static_cast<CViewStackList*>(view);
             // Change works on the label cell selected in ShowStackListEditor.
             s.Click(editor->GetChangeButton());
             EXPECT_NE(nullptr, editor->GetRenameDialog());
         },
         true, CAreaDisplay::kWindowPlay},
        {"cue list editor release time", ShowCueListEditor,
         [](SDialogScreen& s, CArea* view)
         {
             // The release label opens the release time dialog of the cue list editor.
             s.Click(static_cast<CViewCueList*>(view)->GetReleaseLabel());
             EXPECT_NE(nullptr, static_cast<CViewCueList*>(view)->GetReleaseDialog());
         },
         true, CAreaDisplay::kWindowPatch},
        {"cue editor attribute picker", ShowCueListEditor,
         [](SDialogScreen& s, CArea* view)
         {
             auto* editor = static_cast<CViewCueList*>(view);
             s.Click(editor->GetEditButton());
             // Edit opens the cue view as the editor's modal child; Insert on it opens the
             // attribute picker.
             CViewCue* cue = dynamic_cast<CViewCue*>(editor->GetModalChild());
             ASSERT_NE(nullptr, cue);
             s.Click(cue->GetInsertButton());
             EXPECT_NE(nullptr, cue->GetAddPicker());
         },
         false, CAreaDisplay::kWindowGroups},
        {"play view assignment", ShowPlay,
         [](SDialogScreen& s, CArea* view)
         {
             s.Click(static_cast<CAreaViewPlay*>(view)->GetAssignButton());
             EXPECT_NE(nullptr, static_cast<CAreaViewPlay*>(view)->GetAssignmentDialog());
         },
         false, CAreaDisplay::kWindowPatch},
        {"playback settings bundle", ShowPlaybackSettings,
         [](SDialogScreen& s, CArea* view)
         {
             s.Click(static_cast<CViewPlayback*>(view)->GetBundleButton());
             EXPECT_NE(nullptr, static_cast<CViewPlayback*>(view)->GetBundleDialog());
         },
         false, CAreaDisplay::kWindowGroups},
        {"options disk save as",
         [](SDialogScreen& s) { return ShowOptionsPage(s, CAreaViewOptions::kTabDisk); },
         [](SDialogScreen& s, CArea* view)
         {
             // GetPage gives the page of the tab set in ShowOptionsPage; a wrong page type casts
             // to null and fails here.
             auto* disk = dynamic_cast<CAreaViewDisk*>(static_cast<CAreaViewOptions*>(view)->GetPage());
             ASSERT_NE(nullptr, disk);
             s.Click(disk->GetSaveAsButton());
             EXPECT_NE(nullptr, disk->GetSaveDialog());
         },
         true, CAreaDisplay::kWindowPatch},
        {"options hardware keypad",
         [](SDialogScreen& s) { return ShowOptionsPage(s, CAreaViewOptions::kTabHardware); },
         [](SDialogScreen& s, CArea* view)
         {
             auto* page =
                 dynamic_cast<CAreaViewOptionsHardware*>(static_cast<CAreaViewOptions*>(view)->GetPage());
             ASSERT_NE(nullptr, page);
             s.Click(page->GetChangeButton());
             EXPECT_NE(nullptr, page->GetKeypad());
         },
         false, CAreaDisplay::kWindowGroups},
    };
    return cases;
}
} // namespace

// A dialog open in a view goes when another window of the right menu is
// chosen: nothing of it waits behind the new window, the keyboard goes with
// it, and coming back shows the view as it was before the dialog opened.
TEST(HiddenViewDialogs, GoWithTheViewAndTheKeyboardWithThem)
{
    for (const SViewCase& c : ViewCases())
    {
        // Each case gets a fresh SDialogScreen, so no dialog, selection or keyboard carries over
        // from the case before.
        SCOPED_TRACE(c.name);
        SDialogScreen s;
        CArea* view = c.show(s);
        ASSERT_NE(nullptr, view);
        ASSERT_TRUE(view->IsVisible());
        ASSERT_FALSE(HoldsDialog(view));
        ASSERT_TRUE(s.Settle());
        // Taken only after settling, so the comparison at the end is not upset by a view still
        // catching up.
        const CKelmarImage before = s.ui.Capture();

        c.open(s, view);
        s.ui.Ticks(2);
        // Checked after two more ticks, so a dialog that needs a tick to appear is counted.
        ASSERT_TRUE(HoldsDialog(view));
        if (c.keyboard)
        {
            ASSERT_NE(nullptr, s.root->GetKeyboard());
        }

        s.MenuTo(c.away);
        EXPECT_EQ(c.away, s.display->GetCurrent());
        EXPECT_FALSE(view->IsVisible());
        EXPECT_FALSE(HoldsDialog(view));
        EXPECT_EQ(nullptr, s.root->GetKeyboard());
        // Besides the root's keyboard pointer, the global shown flag has to be cleared too.
        EXPECT_FALSE(KeyboardShown);
        // Escape on the new window leaves no dialog behind either.
        s.ui.Key(SDLK_ESCAPE);
        s.ui.Ticks(2);
        EXPECT_EQ(nullptr, s.root->GetKeyboard());

        CArea* again = c.show(s);
        // The view must come back as the same object, so the comparison below checks the view that
        // held the dialog and not a rebuilt one.
        ASSERT_EQ(view, again);
        ASSERT_TRUE(s.Settle());
        EXPECT_TRUE(view->IsVisible());
        EXPECT_FALSE(HoldsDialog(view));
        EXPECT_EQ(nullptr, s.root->GetKeyboard());
        const CKelmarImage after = s.ui.Capture();
        // Only the view's rectangle is compared, since the menu and other areas may differ between
        // the two captures.
        EXPECT_EQ(0, DifferingPixels(before, after, view->GetScreenRect()));
    }
}
