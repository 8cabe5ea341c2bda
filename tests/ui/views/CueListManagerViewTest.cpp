/*
 * Tests the cue list manager view through a fixture built on the list-manager view support. Each
 * test builds a show of plainly named lists (L1, L2, …) or of given lists, acts by selection,
 * clicks, keys, double-clicks, the mouse wheel or edit commands, settles, and then checks the
 * buttons, grid cells, selection, clipboard, undo count or the window the view would open. Window
 * 10 is the number the tests expect when the editor opens.
 */
#include "ui/views/AreaViewCueListManager.h"

#include "support/ListManagerViewSupport.h"
#include "proxy/clipboard/ClipboardItem.h"
#include "proxy/clipboard/PrxClipboard.h"
#include "ui/dialogs/DialogDuration.h"
#include "ui/dialogs/DialogRename.h"
#include "ui/graphics/Screen.h"
#include "ui/widgets/ViewButton.h"

#include <gtest/gtest.h>

#include <SDL.h>

namespace
{
struct SManagerView : SListManagerView<CAreaViewCueListManager>
{
    SManagerView(const std::vector<SPatchedFixture>& fixtures, const std::vector<SShowCueList>& lists)
        : SListManagerView<CAreaViewCueListManager>(fixtures, lists)
    {
    }
    // Builds one dimmer and `lists` plain lists.
    explicit SManagerView(int lists) : SManagerView(Dimmers(1), PlainCueLists(lists)) {}
    // Selects the lists at the given rows in the given order. An empty vector selects nothing,
    // which the arrow-key cases rely on.
    void SelectRows(const std::vector<uint32_t>& rows)
    {
        std::vector<CPrxCueList*> lists;
        for (uint32_t row : rows)
        {
            lists.push_back(List(row));
        }
        Selection().SelectList(lists);
    }
};
} // namespace

TEST(CueListManagerView, ButtonsFollowTheCountTheSelectionAndTheLimit)
{
    // Each case gives a list count, the selected rows and the expected state of six buttons.
    struct Case
    {
        int lists;
        std::vector<uint32_t> selected;
        bool add, remove, rename, edit, up, down;
    };
    // Add stays on until there are 256 lists. Remove is on whenever any list exists, even with
    // none selected. Rename needs at least one selected list, Edit exactly one, and Up and Down a
    // single list that is not at that end. The wizard button is always on.
    const Case cases[] = {
        {0, {}, true, false, false, false, false, false},
        {3, {}, true, true, false, false, false, false},
        {3, {0}, true, true, true, true, false, true},
        {3, {1}, true, true, true, true, true, true},
        {3, {2}, true, true, true, true, true, false},
        {3, {0, 2}, true, true, true, false, false, false},
        {256, {255}, false, true, true, true, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.lists) + " lists, " + std::to_string(c.selected.size()) + " selected");
        SManagerView manager(c.lists);
        ASSERT_EQ(static_cast<uint32_t>(c.lists), manager.Lists().GetCountCueList());
        manager.SelectRows(c.selected);
        ASSERT_TRUE(manager.Settle());
        EXPECT_EQ(c.add, manager.view->GetAddButton()->IsEnabled());
        EXPECT_EQ(c.remove, manager.view->GetRemoveButton()->IsEnabled());
        EXPECT_EQ(c.rename, manager.view->GetRenameButton()->IsEnabled());
        EXPECT_EQ(c.edit, manager.view->GetEditButton()->IsEnabled());
        EXPECT_EQ(c.up, manager.view->GetUpButton()->IsEnabled());
        EXPECT_EQ(c.down, manager.view->GetDownButton()->IsEnabled());
        EXPECT_TRUE(manager.view->GetWizardButton()->IsEnabled());
        EXPECT_EQ(static_cast<uint32_t>(c.lists), manager.view->GetGrid()->GetRowCount());
    }
}

TEST(CueListManagerView, AddAppendsAListAndStopsAtTheLimit)
{
    // 255 lists plus one added makes the limit of 256.
    SManagerView manager(255);
    manager.Click(manager.view->GetAddButton());
    ASSERT_TRUE(manager.Settle());
    EXPECT_EQ(256u, manager.Lists().GetCountCueList());
    EXPECT_FALSE(manager.view->GetAddButton()->IsEnabled());
    // Insert acts as the button does: disabled, it adds nothing.
    manager.ui.Key(SDLK_INSERT);
    ASSERT_TRUE(manager.Settle());
    EXPECT_EQ(256u, manager.Lists().GetCountCueList());
}

TEST(CueListManagerView, HoldingRemoveRemovesEveryListInOneStepEvenWithNothingSelected)
{
    SManagerView manager(3);
    manager.Selection().Clear();
    ASSERT_TRUE(manager.Settle());
    const size_t undo = manager.Proxy().GetCountUndo();
    // A short click with nothing selected removes nothing.
    manager.Click(manager.view->GetRemoveButton());
    ASSERT_TRUE(manager.Settle());
    EXPECT_EQ(3u, manager.Lists().GetCountCueList());
    EXPECT_EQ(undo, manager.Proxy().GetCountUndo());
    const CPoint remove = SManagerView::Centre(manager.view->GetRemoveButton());
    manager.ui.MouseDown(remove.x, remove.y);
    // Holding for 22 ticks removes all three lists in one undo step, and one Undo brings all three
    // back.
    manager.ui.Ticks(22);
    manager.ui.MouseUp(remove.x, remove.y);
    ASSERT_TRUE(manager.Settle());
    EXPECT_EQ(0u, manager.Lists().GetCountCueList());
    EXPECT_EQ(undo + 1, manager.Proxy().GetCountUndo());
    manager.Proxy().Undo();
    ASSERT_TRUE(manager.Settle());
    EXPECT_EQ(3u, manager.Lists().GetCountCueList());
}

TEST(CueListManagerView, ArrowKeysStepTheSelectionWithWrapAndReturnEditsOnlyOne)
{
    struct Case
    {
        std::vector<uint32_t> before;
        SDLKey key;
        std::vector<std::string> after;
    };
    // Down with nothing selected picks L1. Down at the last list wraps to L1, and Up at the first
    // wraps to L3.
    const Case cases[] = {
        {{}, SDLK_DOWN, {"L1"}}, {{0}, SDLK_DOWN, {"L2"}}, {{2}, SDLK_DOWN, {"L1"}},
        {{0}, SDLK_UP, {"L3"}},  {{2}, SDLK_UP, {"L2"}},
    };
    SManagerView manager(3);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.before.empty() ? -1 : static_cast<int>(c.before[0])) + " key " +
                     std::to_string(c.key));
        manager.SelectRows(c.before);
        ASSERT_TRUE(manager.Settle());
        manager.ui.Key(c.key);
        ASSERT_TRUE(manager.Settle());
        EXPECT_EQ(c.after, manager.Selected());
    }
    // Return with two lists selected: "Edit" is disabled, nothing opens.
    manager.SelectRows({0, 1});
    ASSERT_TRUE(manager.Settle());
    // Resetting the target window first means a Return that opens nothing leaves it at
    // kWindowBack.
    manager.view->NavigateTo(CWindow::kWindowBack);
    manager.ui.Key(SDLK_RETURN);
    EXPECT_EQ(CWindow::kWindowBack, manager.view->GetTargetWindow());
    manager.SelectRows({1});
    ASSERT_TRUE(manager.Settle());
    manager.ui.Key(SDLK_RETURN);
    EXPECT_EQ(10, manager.view->GetTargetWindow());
    manager.ui.Key(SDLK_ESCAPE);
    EXPECT_EQ(CWindow::kWindowBack, manager.view->GetTargetWindow());
}

TEST(CueListManagerView, MovingKeepsTheListSelectedAtItsNewRow)
{
    SManagerView manager(3);
    manager.SelectRows({0});
    ASSERT_TRUE(manager.Settle());
    EXPECT_FALSE(manager.view->GetUpButton()->IsEnabled());
    manager.Click(manager.view->GetDownButton());
    ASSERT_TRUE(manager.Settle());
    // The moved list keeps its selection at its new row.
    EXPECT_EQ("L2", manager.List(0)->GetLabel());
    EXPECT_EQ("L1", manager.List(1)->GetLabel());
    EXPECT_EQ(std::vector<std::string>({"L1"}), manager.Selected());
    EXPECT_TRUE(manager.view->GetUpButton()->IsEnabled());
    manager.Click(manager.view->GetUpButton());
    ASSERT_TRUE(manager.Settle());
    EXPECT_EQ("L1", manager.List(0)->GetLabel());
    EXPECT_EQ(std::vector<std::string>({"L1"}), manager.Selected());
}

TEST(CueListManagerView, CellsShowCountsIconsLoopAndReleaseTime)
{
    // "Wash" loops, has 2 cues and 3 targets, and "Nobody" names no patched fixture. "Hold" does
    // not loop, has a one-minute release, and has no cues or targets.
    SManagerView manager(Dimmers(2), {{"Wash", true, "00-00-02-50", {"F1", "F2", "Nobody"}, 2},
                                      {"Hold", false, "00-01-00-00", {}, 0}});
    EXPECT_EQ("Wash", manager.CellText(0, 0));
    EXPECT_EQ("2", manager.CellText(1, 0));
    EXPECT_EQ("0", manager.CellText(1, 1));
    size_t icons = 0;
    manager.CellText(2, 0, &icons);
    EXPECT_EQ(1u, icons);
    // The target naming no fixture gets no icon.
    manager.CellText(3, 0, &icons);
    // Three targets give two icons, since "Nobody" has none.
    EXPECT_EQ(2u, icons);
    manager.CellText(3, 1, &icons);
    EXPECT_EQ(0u, icons);
    EXPECT_EQ("loop", manager.CellText(4, 0));
    EXPECT_EQ("release", manager.CellText(4, 1));
    // A release stored as "00-00-02-50" is shown as "00:02.50".
    EXPECT_EQ("00:02.50", manager.CellText(5, 0));
    EXPECT_EQ("01:00.00", manager.CellText(5, 1));
}

TEST(CueListManagerView, DoubleClicksActByColumn)
{
    SManagerView manager(3);
    // Loop flips in place, on the list of the clicked row.
    manager.DoubleClickCell(4, 1);
    ASSERT_TRUE(manager.Settle());
    EXPECT_EQ(std::vector<std::string>({"L2"}), manager.Selected());
    EXPECT_FALSE(manager.List(1)->GetLoop());
    EXPECT_EQ("release", manager.CellText(4, 1));
    EXPECT_TRUE(manager.List(0)->GetLoop());
    // Label renames the one list.
    manager.DoubleClickCell(0, 2);
    ASSERT_NE(nullptr, manager.view->GetRenameDialog());
    // Cancelling closes the rename dialog on the next tick.
    manager.Click(manager.view->GetRenameDialog()->GetCancelButton());
    manager.ui.Ticks(1);
    EXPECT_EQ(nullptr, manager.view->GetRenameDialog());
    // Cues, attributes and targets open the editor.
    for (uint32_t column : {1u, 2u, 3u})
    {
        // Each column starts from kWindowBack, so each check sees only its own double-click. The
        // last click, on row 0, leaves L1 selected.
        manager.view->NavigateTo(CWindow::kWindowBack);
        manager.DoubleClickCell(column, 0);
        EXPECT_EQ(10, manager.view->GetTargetWindow()) << column;
    }
    EXPECT_EQ(std::vector<std::string>({"L1"}), manager.Selected());
}

TEST(CueListManagerView, ReleaseTimeIsSetOnlyWhenTheDurationIsConfirmed)
{
    struct Case
    {
        bool confirm;
        double seconds;
    };
    // A fresh manager per case. Cancelling leaves the plain list's release at 0 s, and confirming
    // sets it to 3 s.
    for (const Case& c : {Case{false, 0.0}, Case{true, 3.0}})
    {
        SCOPED_TRACE(c.confirm);
        SManagerView manager(2);
        // Double-clicking column 5 of row 1 opens the duration dialog for L2 only, so L1's release
        // must stay at 0 s.
        manager.DoubleClickCell(5, 1);
        CDialogDuration* dialog = manager.view->GetDurationDialog();
        ASSERT_NE(nullptr, dialog);
        manager.ui.Key(SDLK_3);
        manager.Click(c.confirm ? dialog->GetOkButton() : dialog->GetCancelButton());
        manager.ui.Ticks(1);
        EXPECT_EQ(nullptr, manager.view->GetDurationDialog());
        ASSERT_TRUE(manager.Settle());
        EXPECT_DOUBLE_EQ(c.seconds, manager.List(1)->GetReleaseTime().GetSeconds());
        EXPECT_DOUBLE_EQ(0.0, manager.List(0)->GetReleaseTime().GetSeconds());
    }
}

TEST(CueListManagerView, CutOfTwoListsFillsTheClipboardAndPasteAddsBothInOneStep)
{
    SManagerView manager(Dimmers(1), {{"A", true, "00-00-00-00", {"F1"}, 1},
                                      {"B", true, "00-00-00-00", {}, 2},
                                      {"C", true, "00-00-00-00", {}, 0}});
    ASSERT_NE(nullptr, g_clipboard);
    // Rows are selected as C and then A, and cutting them leaves only B.
    manager.SelectRows({2, 0});
    ASSERT_TRUE(manager.Settle());
    manager.ui.Command(ueCut);
    ASSERT_TRUE(manager.Settle());
    ASSERT_EQ(2u, g_clipboard->GetCount());
    EXPECT_EQ(ckCueList, g_clipboard->GetItem(0).GetKind());
    EXPECT_EQ(ckCueList, g_clipboard->GetItem(1).GetKind());
    ASSERT_EQ(1u, manager.Lists().GetCountCueList());
    EXPECT_EQ("B", manager.List(0)->GetLabel());
    const size_t undo = manager.Proxy().GetCountUndo();
    // Paste appends both lists in one undo step, in the order they were selected (C, then A). A
    // keeps its one cue and one target.
    manager.ui.Command(uePaste);
    ASSERT_TRUE(manager.Settle());
    EXPECT_EQ(undo + 1, manager.Proxy().GetCountUndo());
    ASSERT_EQ(3u, manager.Lists().GetCountCueList());
    EXPECT_EQ("C", manager.List(1)->GetLabel());
    EXPECT_EQ("A", manager.List(2)->GetLabel());
    EXPECT_EQ(1u, manager.List(2)->GetCountCue());
    EXPECT_EQ(1u, manager.List(2)->GetCountTarget());
    // Copy leaves the lists; select all takes every one.
    manager.ui.Command(ueSelectAll);
    ASSERT_TRUE(manager.Settle());
    EXPECT_EQ(3u, manager.Selection().GetCount());
    manager.ui.Command(ueCopy);
    ASSERT_TRUE(manager.Settle());
    EXPECT_EQ(3u, g_clipboard->GetCount());
    EXPECT_EQ(3u, manager.Lists().GetCountCueList());
}

TEST(CueListManagerView, CtrlWheelOverTheGridIsTakenAndChangesNothing)
{
    // Forty lists scrolled to row 20. The target cell is in column 5, one row below the first
    // visible row.
    SManagerView manager(40);
    manager.view->GetGrid()->ScrollTo(20);
    const int32_t first = manager.view->GetGrid()->GetFirstVisibleRow();
    ASSERT_GT(first, 0);
    const CPoint cell = manager.Cell(manager.view->GetGrid(), 5, static_cast<uint32_t>(first) + 1);
    // The count of sent batches shows that Ctrl+wheel sent no change to the engine.
    const uint64_t batches = manager.SentBatches();
    manager.ui.KeyDown(SDLK_LCTRL, KMOD_LCTRL);
    manager.ui.Wheel(cell.x, cell.y, 1);
    manager.ui.KeyUp(SDLK_LCTRL, KMOD_NONE);
    EXPECT_EQ(first, manager.view->GetGrid()->GetFirstVisibleRow());
    EXPECT_EQ(batches, manager.SentBatches());
    // Without Ctrl the wheel scrolls as usual.
    manager.ui.Wheel(cell.x, cell.y, 1);
    EXPECT_LT(manager.view->GetGrid()->GetFirstVisibleRow(), first);
}

TEST(CueListManagerView, RowsFollowRenamesAndRemovalsFromOutsideTheView)
{
    SManagerView manager(3);
    // The rename and the removal go through the proxy, not through the view, and the grid must
    // follow both.
    manager.List(1)->SetLabel("Renamed");
    ASSERT_TRUE(manager.Settle());
    EXPECT_EQ("Renamed", manager.CellText(0, 1));
    manager.Lists().RemoveCueLists({manager.List(0)});
    ASSERT_TRUE(manager.Settle());
    EXPECT_EQ(2u, manager.view->GetGrid()->GetRowCount());
    EXPECT_EQ("Renamed", manager.CellText(0, 0));
    // Hidden and shown again it draws the same.
    manager.view->SetVisible(false);
    manager.view->SetVisible(true);
    ASSERT_TRUE(manager.Settle());
    EXPECT_EQ(2u, manager.view->GetGrid()->GetRowCount());
    EXPECT_EQ("Add", manager.view->GetAddButton()->GetText());
}
