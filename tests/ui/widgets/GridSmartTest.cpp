/*
 * Drives CGridSmart, a grid that turns mouse presses and drags into picks of per-row objects, with
 * simulated input through the UI harness. A CSmartBench adds a grid at (100, 50) and wires its
 * count, item, pick, cell-press and double-click callbacks to a CPickOwner. The grid asks the
 * owner for row objects by index. On each pick, the owner reads GetPickedItems back and records
 * the reason along with the objects' indices. Tests check the rows asked for and picked, the pick
 * reason, the selection rectangle, dragging and the last clicked row for plain, Shift, Ctrl and
 * header presses.
 */
#include "support/AreaTestSupport.h"
#include "support/UiHarness.h"

#include "ui/widgets/GridSmart.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

namespace
{
// The rows' objects: only their addresses matter to the grid.
struct CTestItem
{
    int index;
};

// The owner: a list of items, the rows asked for, and every pick as the
// indices of its objects (-1 for a null entry).
struct CPickOwner
{
    // Reports count, which a test may lower below the grid's row count.
    static int32_t Count(void* context, CGridSmart<CTestItem>* grid)
    {
        return static_cast<int32_t>(static_cast<CPickOwner*>(context)->count);
    }
    static CTestItem* Item(void* context, CGridSmart<CTestItem>* grid, int32_t row)
    {
        CPickOwner* owner = static_cast<CPickOwner*>(context);
        owner->asked.push_back(row);
        // Each request is logged before the check. Row -1 (the header) and rows at or past count
        // have no object and get null.
        if (row < 0 || row >= static_cast<int32_t>(owner->count))
        {
            return nullptr;
        }
        return &owner->items[static_cast<size_t>(row)];
    }
    static void Pick(void* context, CGridSmart<CTestItem>* grid, PickReason reason)
    {
        CPickOwner* owner = static_cast<CPickOwner*>(context);
        std::vector<int> picked;
        for (CTestItem* item : grid->GetPickedItems())
        {
            // A null in the picked list is stored as -1, so header rows still show in the record.
            picked.push_back(item ? item->index : -1);
        }
        owner->picks.push_back({reason, picked});
    }
    static void Press(void* context, CGrid* grid, uint32_t column, int32_t row, int button)
    {
        ++static_cast<CPickOwner*>(context)->cellPresses;
    }
    static void Double(void* context, CGrid* grid, uint32_t column, int32_t row)
    {
        static_cast<CPickOwner*>(context)->doubles.push_back(row);
    }

    struct Pick_
    {
        PickReason reason;
        std::vector<int> rows;
    };

    // Twenty items always exist; n only sets how many the owner reports, so count can later change
    // to anything up to 20.
    explicit CPickOwner(size_t n) : count(n)
    {
        for (size_t i = 0; i < 20; ++i)
        {
            items.push_back({static_cast<int>(i)});
        }
    }

    std::vector<CTestItem> items;
    size_t count;
    std::vector<int32_t> asked;
    std::vector<Pick_> picks;
    std::vector<int32_t> doubles;
    int cellPresses = 0;
};

// A smart grid 400 x 500 at (100, 50): twelve rows visible, two columns.
struct CSmartBench
{
    CSmartBench(CUiHarness& ui, size_t count) : ui(ui), owner(count)
    {
        grid = ui.Add<CGridSmart<CTestItem>>(true);
        grid->SetRect(MakeRect(100, 50, 400, 500));
        grid->SetColumnCount(2);
        grid->SetRowCount(static_cast<uint32_t>(count));
        grid->SetCountCallback(&owner, &CPickOwner::Count);
        grid->SetItemCallback(&owner, &CPickOwner::Item);
        grid->SetPickCallback(&owner, &CPickOwner::Pick);
        grid->SetCellPressCallback(&owner, &CPickOwner::Press);
        grid->SetCellDoubleClickCallback(&owner, &CPickOwner::Double);
    }
    CPoint At(uint32_t column, int32_t row) const
    {
        return grid->GetCellRect(column, row).Centre() + grid->GetScreenRect().GetPosition();
    }
    // The modifier is held only around the click. The clock then advances a second, so the next
    // press counts as a separate click.
    void Press(int32_t row, SDLKey modifier = SDLK_UNKNOWN, uint32_t column = 0)
    {
        if (modifier != SDLK_UNKNOWN)
        {
            ui.KeyDown(modifier);
        }
        // The column defaults to 0, so most presses land in the first column.
        const CPoint point = At(column, row);
        ui.Click(point.x, point.y);
        ui.AdvanceMs(1000);
        if (modifier != SDLK_UNKNOWN)
        {
            ui.KeyUp(modifier);
        }
    }
    const CPickOwner::Pick_& LastPick() const { return owner.picks.back(); }

    CUiHarness& ui;
    CPickOwner owner;
    CGridSmart<CTestItem>* grid;
};

// The arguments read column, row, columns across, rows down, matching how the grid's selection
// rectangle is compared.
CRect Cells(int x, int y, int width, int height)
{
    return MakeRect(x, y, width, height);
}
} // namespace

TEST(GridSmart, APlainPressPicksItsRowAndStartsADrag)
{
    CUiHarness ui;
    CSmartBench bench(ui, 10);
    const CPoint point = bench.At(1, 4);
    // The pick happens on the press itself, before any release.
    ui.MouseDown(point.x, point.y);
    ASSERT_EQ(1u, bench.owner.picks.size());
    EXPECT_EQ(PickReplace, bench.LastPick().reason);
    EXPECT_EQ(std::vector<int>({4}), bench.LastPick().rows);
    EXPECT_EQ(Cells(1, 4, 1, 1), bench.grid->GetSelection());
    EXPECT_TRUE(bench.grid->IsDragging());
    ui.MouseUp(point.x, point.y);
    EXPECT_FALSE(bench.grid->IsDragging());
    // The grid's own cell-press callback is never called.
    EXPECT_EQ(0, bench.owner.cellPresses);
    // The press alone sets the last clicked row.
    EXPECT_EQ(4, bench.grid->GetLastClickedRow());
}

TEST(GridSmart, AShiftPressPicksTheSpanFromThePreviousPressAndLeavesTheRectangle)
{
    CUiHarness ui;
    CSmartBench bench(ui, 10);
    bench.Press(7);
    // Shift spans from row 7 to row 2, listed in ascending order, while the rectangle stays on the
    // earlier press.
    bench.Press(2, SDLK_LSHIFT);
    ASSERT_EQ(2u, bench.owner.picks.size());
    EXPECT_EQ(PickReplace, bench.LastPick().reason);
    EXPECT_EQ(std::vector<int>({2, 3, 4, 5, 6, 7}), bench.LastPick().rows);
    EXPECT_EQ(Cells(0, 7, 1, 1), bench.grid->GetSelection());
    EXPECT_FALSE(bench.grid->IsDragging());
    // The Shift-press anchors the next one.
    bench.Press(4, SDLK_RSHIFT);
    EXPECT_EQ(std::vector<int>({2, 3, 4}), bench.LastPick().rows);
}

TEST(GridSmart, TheFirstPressEverWithShiftSpansFromTheHeader)
{
    CUiHarness ui;
    CSmartBench bench(ui, 10);
    bench.Press(3, SDLK_LSHIFT);
    ASSERT_EQ(1u, bench.owner.picks.size());
    // Rows -1..3 were asked for; -1 has no object.
    EXPECT_EQ(std::vector<int>({-1, 0, 1, 2, 3}), bench.LastPick().rows);
    // The last five item requests are the span itself, header included.
    const std::vector<int32_t> asked(bench.owner.asked.end() - 5, bench.owner.asked.end());
    EXPECT_EQ(std::vector<int32_t>({-1, 0, 1, 2, 3}), asked);
}

TEST(GridSmart, AShiftSpanIsClippedToTheItemsLeft)
{
    CUiHarness ui;
    CSmartBench bench(ui, 10);
    bench.Press(9);
    // Rows drop to 5 after row 9 was pressed, so the span from 1 ends at row 4.
    bench.owner.count = 5;
    bench.grid->SetRowCount(5);
    bench.Press(1, SDLK_LSHIFT);
    EXPECT_EQ(std::vector<int>({1, 2, 3, 4}), bench.LastPick().rows);
}

TEST(GridSmart, ACtrlPressTogglesOneObjectAndOnTheHeaderNothing)
{
    CUiHarness ui;
    CSmartBench bench(ui, 10);
    bench.Press(6);
    bench.Press(4, SDLK_LCTRL);
    ASSERT_EQ(2u, bench.owner.picks.size());
    EXPECT_EQ(PickToggle, bench.LastPick().reason);
    EXPECT_EQ(std::vector<int>({4}), bench.LastPick().rows);
    EXPECT_EQ(Cells(0, 6, 1, 1), bench.grid->GetSelection());
    // A Ctrl press on the header picks nothing, but it records -1 as the last clicked row. That
    // row becomes the anchor of the Shift press below.
    bench.Press(-1, SDLK_RCTRL);
    EXPECT_EQ(2u, bench.owner.picks.size());
    EXPECT_EQ(-1, bench.grid->GetLastClickedRow());
    // Shift wins over Ctrl.
    ui.KeyDown(SDLK_LCTRL);
    bench.Press(2, SDLK_LSHIFT);
    ui.KeyUp(SDLK_LCTRL);
    // The span runs from the header: -1 through 2.
    EXPECT_EQ(PickReplace, bench.LastPick().reason);
    EXPECT_EQ(std::vector<int>({-1, 0, 1, 2}), bench.LastPick().rows);
}

TEST(GridSmart, DraggingPicksTheSpanOnEveryMove)
{
    CUiHarness ui;
    CSmartBench bench(ui, 10);
    const CPoint from = bench.At(0, 5);
    ui.MouseDown(from.x, from.y);
    // Ten moves within one row: ten picks of the same object.
    for (int i = 0; i < 10; ++i)
    {
        ui.Move(from.x + i, from.y);
    }
    // One pick comes from the press, plus one for each move.
    ASSERT_EQ(11u, bench.owner.picks.size());
    for (size_t i = 1; i < bench.owner.picks.size(); ++i)
    {
        EXPECT_EQ(std::vector<int>({5}), bench.owner.picks[i].rows);
        EXPECT_EQ(PickReplace, bench.owner.picks[i].reason);
    }
    // Down to row 8 across both columns.
    const CPoint down = bench.At(1, 8);
    ui.Move(down.x, down.y);
    EXPECT_EQ(std::vector<int>({5, 6, 7, 8}), bench.LastPick().rows);
    // Across both columns the rectangle is 2 wide and covers rows 5 to 8.
    EXPECT_EQ(Cells(0, 5, 2, 4), bench.grid->GetSelection());
    // Up over the header: rows 0..5.
    const CPoint header = bench.At(0, -1);
    ui.Move(header.x, header.y);
    EXPECT_EQ(std::vector<int>({0, 1, 2, 3, 4, 5}), bench.LastPick().rows);
    // The header is clamped to row 0, so the span and the rectangle cover rows 0 to 5.
    EXPECT_EQ(Cells(0, 0, 1, 6), bench.grid->GetSelection());
    ui.MouseUp(header.x, header.y);
    // After the release moves pick nothing.
    const size_t picks = bench.owner.picks.size();
    ui.Move(down.x, down.y);
    EXPECT_EQ(picks, bench.owner.picks.size());
}

TEST(GridSmart, ADragFromTheHeaderReportsEmptyLists)
{
    CUiHarness ui;
    CSmartBench bench(ui, 10);
    const CPoint header = bench.At(0, -1);
    ui.MouseDown(header.x, header.y);
    // A press on the header picks nothing; the first move picks, with an empty list.
    EXPECT_TRUE(bench.owner.picks.empty());
    const CPoint row3 = bench.At(0, 3);
    ui.Move(row3.x, row3.y);
    ASSERT_EQ(1u, bench.owner.picks.size());
    EXPECT_TRUE(bench.LastPick().rows.empty());
    EXPECT_EQ(PickReplace, bench.LastPick().reason);
    // The rectangle starts at row 0, row + 2 high.
    EXPECT_EQ(Cells(0, 0, 1, 5), bench.grid->GetSelection());
    ui.Move(header.x + 2, header.y);
    EXPECT_TRUE(bench.LastPick().rows.empty());
    // Back on the header, the rectangle has no height.
    EXPECT_EQ(0, bench.grid->GetSelection().GetHeight());
    ui.MouseUp(header.x, header.y);
}

TEST(GridSmart, PressesWithoutAnObjectPickNothingButStillMoveTheRectangle)
{
    CUiHarness ui;
    CSmartBench bench(ui, 3);
    // Row 5 is past the three items, so nothing is picked, yet the row is still recorded as
    // clicked.
    bench.Press(5);
    EXPECT_TRUE(bench.owner.picks.empty());
    EXPECT_EQ(5, bench.grid->GetLastClickedRow());
    // A rectangle starting beyond the rows is emptied by the grid.
    EXPECT_EQ(0, bench.grid->GetSelection().GetWidth());
    bench.Press(-1);
    EXPECT_TRUE(bench.owner.picks.empty());
    // A header press moves the rectangle to row 0.
    EXPECT_EQ(Cells(0, 0, 1, 1), bench.grid->GetSelection());
}

TEST(GridSmart, TheSecondPressOfADoubleClickPicksNothing)
{
    CUiHarness ui;
    CSmartBench bench(ui, 10);
    const CPoint point = bench.At(0, 2);
    ui.DoubleClick(point.x, point.y);
    // The first press picks row 2; the second only reaches the double-click callback.
    EXPECT_EQ(1u, bench.owner.picks.size());
    EXPECT_EQ(std::vector<int32_t>({2}), bench.owner.doubles);
}

TEST(GridSmart, MissingCallbacksPickNothingWhileTheRectangleFollows)
{
    CUiHarness ui;
    // No callbacks are set on this grid at all.
    CGridSmart<CTestItem>* grid = ui.Add<CGridSmart<CTestItem>>(false);
    grid->SetRect(MakeRect(100, 50, 400, 500));
    grid->SetRowCount(10);
    const CPoint point = grid->GetCellRect(0, 3).Centre() + grid->GetScreenRect().GetPosition();
    ui.KeyDown(SDLK_LSHIFT);
    ui.Click(point.x, point.y);
    ui.KeyUp(SDLK_LSHIFT);
    ui.AdvanceMs(1000);
    ui.MouseDown(point.x, point.y);
    // The 40-pixel move ends one row lower, as the expected rectangle shows. With no item
    // callback, GetPickedItems stays empty.
    ui.Move(point.x, point.y + 40);
    ui.MouseUp(point.x, point.y + 40);
    EXPECT_EQ(Cells(0, 3, 1, 2), grid->GetSelection());
    EXPECT_TRUE(grid->GetPickedItems().empty());
    // A disabled smart grid consumes presses and does nothing.
    grid->SetEnabled(false);
    bool consumed = false;
    // Disabled, the press is consumed, and the last clicked row keeps its 3.
    grid->OnMouseDown(CPoint(20, 100), 0, consumed);
    EXPECT_TRUE(consumed);
    EXPECT_EQ(3, grid->GetLastClickedRow());
}
