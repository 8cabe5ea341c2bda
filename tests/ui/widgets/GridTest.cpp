/*
 * Tests the grid widget by driving it through a UI harness and reading back what it reports, asks
 * for and paints. CGridOwner answers every grid callback from small tables and logs each call.
 * CGridBench builds a 400 x 250 grid wired to one such owner and clicks cells at their centres.
 * Each test builds its own harness first, because the bench and the grid are tied to it. Most
 * tests change the grid's settings and then compare geometry, selection, scroll position, logged
 * callbacks, dirty rectangles or pixels with values worked out from those settings. The last test
 * paints a full sheet with CSheetOwner and compares it with a golden image.
 */
#include "support/AreaTestSupport.h"
#include "support/GoldenImage.h"
#include "support/UiHarness.h"

#include "ui/graphics/GlyphManager.h"
#include "ui/graphics/Screen.h"
#include "ui/graphics/SurfaceDraw.h"
#include "ui/widgets/Grid.h"
#include "ui/widgets/Scrollbar.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
// The owner of a test grid: titles and cells from tables, every callback
// written down.
struct CGridOwner
{
    // Logs the context it was handed, so a test can tell which owner the grid called. A column
    // past the end of titles gets an empty title, and so does any column when titles is left
    // empty.
    static void Title(void* context, CGrid* grid, uint32_t column, std::string& title)
    {
        CGridOwner* owner = static_cast<CGridOwner*>(context);
        owner->titleContexts.push_back(context);
        title = column < owner->titles.size() ? owner->titles[column] : "";
    }
    // Logs each requested cell as row * 100 + column, so row 4, column 1 is 401 and one vector
    // records both which cells were asked for and in what order. It answers with text such as
    // "r4c1" and leaves colour untouched.
    static void Cell(void* context, CGrid* grid, uint32_t column, uint32_t row, std::string& text,
                     CRgba& colour, bool& highlight, std::vector<CKelmarImage>& icons)
    {
        CGridOwner* owner = static_cast<CGridOwner*>(context);
        owner->cells.push_back(row * 100 + column);
        text = "r" + std::to_string(row) + "c" + std::to_string(column);
        // With the default highlightRow of -1 no row matches, because rows are unsigned and start
        // at 0.
        highlight = owner->highlightRow == static_cast<int>(row);
        icons = owner->icons;
    }
    // Puts the level on top of the plain callback, so tests of the extended callback log cells the
    // same way.
    static void CellEx(void* context, CGrid* grid, uint32_t column, uint32_t row, std::string& text,
                       CRgba& colour, bool& highlight, std::vector<CKelmarImage>& icons, float& level)
    {
        Cell(context, grid, column, row, text, colour, highlight, icons);
        level = static_cast<CGridOwner*>(context)->level;
    }
    // The button goes into the event's value. The header row arrives as -1.
    static void Press(void* context, CGrid* grid, uint32_t column, int32_t row, int button)
    {
        static_cast<CGridOwner*>(context)->presses.push_back({static_cast<int>(column), row, button});
    }
    // A double click carries no button, so its value is always 0.
    static void Double(void* context, CGrid* grid, uint32_t column, int32_t row)
    {
        static_cast<CGridOwner*>(context)->doubles.push_back({static_cast<int>(column), row, 0});
    }
    // The wheel step goes into value. The consumed flag the owner sets decides whether the grid
    // still scrolls afterwards.
    static void Wheel(void* context, CGrid* grid, uint32_t column, int32_t row, int step, bool& consumed)
    {
        CGridOwner* owner = static_cast<CGridOwner*>(context);
        owner->wheels.push_back({static_cast<int>(column), row, step});
        consumed = owner->consumeWheel;
    }
    // Counts calls only. Tests compare the count to see whether the grid reported a change.
    static void Selected(void* context, CGrid* grid) { ++static_cast<CGridOwner*>(context)->selections; }

    // One logged call as a column, row and value triple. Field-by-field equality plus the stream
    // operator below let EXPECT_EQ compare events and print them when they differ.
    struct Event
    {
        int column;
        int row;
        int value;
        bool operator==(const Event& other) const
        {
            return column == other.column && row == other.row && value == other.value;
        }
    };

    std::vector<std::string> titles;
    std::vector<void*> titleContexts;
    std::vector<uint32_t> cells;
    std::vector<Event> presses;
    std::vector<Event> doubles;
    std::vector<Event> wheels;
    std::vector<CKelmarImage> icons;
    // -1 means no highlighted row.
    int highlightRow = -1;
    float level = -1.0f;
    // False lets the grid take each wheel step itself.
    bool consumeWheel = false;
    int selections = 0;
};

// Lets gtest print an Event in a failure message.
std::ostream& operator<<(std::ostream& out, const CGridOwner::Event& event)
{
    return out << "(" << event.column << ", " << event.row << ", " << event.value << ")";
}

// A 400 x 250 grid at (100, 100) with every callback on one owner.
struct CGridBench
{
    // showSelection goes straight to the grid's constructor. The grid is handed the address of
    // this bench's owner, so the bench must stay where it is for as long as the grid may call
    // back.
    explicit CGridBench(CUiHarness& ui, bool showSelection = true) : ui(ui)
    {
        grid = ui.Add<CGrid>(showSelection);
        grid->SetRect(MakeRect(100, 100, 400, 250));
        grid->SetColumnTitleCallback(&owner, &CGridOwner::Title);
        grid->SetCellCallback(&owner, &CGridOwner::Cell);
        grid->SetCellPressCallback(&owner, &CGridOwner::Press);
        grid->SetCellDoubleClickCallback(&owner, &CGridOwner::Double);
        grid->SetWheelCallback(&owner, &CGridOwner::Wheel);
        grid->SetSelectionCallback(&owner, &CGridOwner::Selected);
    }
    // The screen point in the middle of a cell.
    CPoint At(uint32_t column, int32_t row) const
    {
        // GetCellRect is relative to the grid and takes an absolute row, with -1 for the header.
        // Adding the grid's screen position turns the cell centre into a point the harness can
        // click.
        const CRect cell = grid->GetCellRect(column, row);
        return cell.Centre() + grid->GetScreenRect().GetPosition();
    }
    void Click(uint32_t column, int32_t row)
    {
        const CPoint point = At(column, row);
        ui.Click(point.x, point.y);
        // Moves harness time on by a second after each click, so successive bench clicks are
        // spaced apart in time.
        ui.AdvanceMs(1000);
    }

    CUiHarness& ui;
    CGrid* grid;
    CGridOwner owner;
};

// A selection in cell units: x is the first column, y the first row, then the width in columns and
// the height in rows.
CRect Cells(int x, int y, int width, int height)
{
    return MakeRect(x, y, width, height);
}
} // namespace

// Counts are clamped: columns to 1..32 and rows to at most 1024. Widths for columns past 31 are
// dropped, and reading them gives the default of 50.
TEST(Grid, CountsAreLimited)
{
    CUiHarness ui;
    CGridBench bench(ui);
    bench.grid->SetColumnCount(0);
    EXPECT_EQ(1u, bench.grid->GetColumnCount());
    bench.grid->SetColumnCount(40);
    EXPECT_EQ(32u, bench.grid->GetColumnCount());
    bench.grid->SetRowCount(5000);
    EXPECT_EQ(1024u, bench.grid->GetRowCount());
    // Widths of columns beyond the 32 the table can have are ignored.
    bench.grid->SetColumnWidth(31, 70);
    bench.grid->SetColumnWidth(5000000, 70);
    EXPECT_EQ(70, bench.grid->GetColumnWidth(31));
    EXPECT_EQ(50, bench.grid->GetColumnWidth(32));
    EXPECT_EQ(50, bench.grid->GetColumnWidth(5000000));
}

TEST(Grid, VisibleRowsAndEqualColumnGeometry)
{
    CUiHarness ui;
    CGridBench bench(ui);
    // The header is 35, the margin 8 and the row height 35, so 207 / 35 rounds down to 5 rows.
    EXPECT_EQ(5u, bench.grid->GetVisibleRowCount()); // (250 - 35 - 8) / 35
    bench.grid->SetColumnCount(7);
    // Equal columns start at x 5 and step by 51. The last column is 54 wide and takes the
    // remainder, so the row ends at 311 + 54 = 365, which is the width of 400 less the 35 of the
    // bar.
    const int starts[] = {5, 56, 107, 158, 209, 260, 311};
    for (uint32_t column = 0; column < 7; ++column)
    {
        const CRect cell = bench.grid->GetCellRect(column, 0);
        EXPECT_EQ(starts[column], cell.GetX()) << column;
        EXPECT_EQ(column == 6 ? 54 : 51, cell.GetWidth()) << column;
        // Cells start 4 below the 35 header and are 34 high, one less than the row pitch.
        EXPECT_EQ(35 + 4, cell.GetY());
        EXPECT_EQ(34, cell.GetHeight());
    }
    // The column is limited to the last one; rows step by the row height.
    EXPECT_EQ(bench.grid->GetCellRect(6, 2), bench.grid->GetCellRect(9, 2));
    // Row 2 lies 2 * 35 below row 0's y of 39, giving 109.
    EXPECT_EQ(39 + 2 * 35, bench.grid->GetCellRect(0, 2).GetY());
    // Tall rows and a higher header change the count.
    bench.grid->SetTallRows(true);
    EXPECT_EQ(4u, bench.grid->GetVisibleRowCount()); // 207 / 51
    bench.grid->SetTallRows(false);
    bench.grid->SetHeaderHeight(50);
    EXPECT_EQ(5u, bench.grid->GetVisibleRowCount()); // 192 / 35
    // The header height is passed on to the scrollbar as well.
    EXPECT_EQ(50, bench.grid->GetScrollbar()->GetHeaderHeight());
    // A grid lower than its header shows no row.
    bench.grid->SetHeight(20);
    // The space left for rows would be negative, but the count stops at 0.
    EXPECT_EQ(0u, bench.grid->GetVisibleRowCount());
}

// Column 0 is 100 wide and column 1 keeps the default 50. Column 2 starts at 155 and stretches to
// 363, 2 short of the bar.
TEST(Grid, OwnWidthsGiveTheLastColumnTheRest)
{
    CUiHarness ui;
    CGridBench bench(ui);
    bench.grid->SetEqualColumns(false);
    bench.grid->SetColumnCount(3);
    bench.grid->SetColumnWidth(0, 100);
    EXPECT_EQ(5, bench.grid->GetCellRect(0, 0).GetX());
    EXPECT_EQ(100, bench.grid->GetCellRect(0, 0).GetWidth());
    EXPECT_EQ(105, bench.grid->GetCellRect(1, 0).GetX());
    EXPECT_EQ(50, bench.grid->GetCellRect(1, 0).GetWidth()); // unset: 50
    EXPECT_EQ(155, bench.grid->GetCellRect(2, 0).GetX());
    // Column 2's width is 400 - 35 - 2 - 155 = 208.
    EXPECT_EQ(400 - 35 - 2 - 155, bench.grid->GetCellRect(2, 0).GetWidth());
    // The free width of columns 1..2 with column 0 at 100.
    EXPECT_EQ((400 - 15 - 35 - 100) / 2, bench.grid->GetFreeColumnWidth(1, 2));
    bench.grid->SetColumnWidth(0, 1000);
    // Fixed widths wider than the grid leave 0 free width, never a negative one.
    EXPECT_EQ(0, bench.grid->GetFreeColumnWidth(1, 2));
}

// Points are relative to the grid. The header covers y up to 35, row 0 starts at y 36, and rows
// follow every 35 pixels.
TEST(Grid, HitTestFindsRowsAndColumns)
{
    CUiHarness ui;
    CGridBench bench(ui);
    bench.grid->SetColumnCount(4);
    bench.grid->SetRowCount(20);
    // Start values of 99 show that CellAt writes both outputs.
    uint32_t column = 99;
    int32_t row = 99;
    bench.grid->CellAt(CPoint(10, 35), column, row);
    EXPECT_EQ(-1, row);
    EXPECT_EQ(0u, column);
    bench.grid->CellAt(CPoint(10, 36), column, row);
    EXPECT_EQ(0, row);
    bench.grid->CellAt(CPoint(10, 36 + 35), column, row);
    EXPECT_EQ(1, row);
    const CRect third = bench.grid->GetCellRect(2, 0);
    bench.grid->CellAt(CPoint(third.GetX() + 3, 50), column, row);
    EXPECT_EQ(2u, column);
    // x 399 lies past the last column's right edge but still maps to column 3.
    bench.grid->CellAt(CPoint(399, 50), column, row);
    EXPECT_EQ(3u, column);
    // Below the rows: indices at or beyond the count.
    bench.grid->CellAt(CPoint(10, 249), column, row);
    // CellAt does not clamp the row to the count. At y 249, (249 - 36) / 35 gives 6, beyond the 5
    // visible rows.
    EXPECT_EQ(6, row);
    bench.grid->ScrollTo(10);
    bench.grid->CellAt(CPoint(10, 36), column, row);
    // ScrollTo(10) makes row 8 the first visible row, so y 36 now maps to row 8.
    EXPECT_EQ(8, row);
}

// The first visible row is the wanted row less 2, half of the 5 visible rows. It is then clamped
// to 0..195, which is 200 rows less 5 visible. So 100 gives 98, 199 gives 197 clamped to 195, 1
// gives -1 clamped to 0, and 5000 gives 195. The scrollbar position follows each change.
TEST(Grid, ScrollToCentresTheRowAsFarAsTheRowsAllow)
{
    CUiHarness ui;
    CGridBench bench(ui);
    bench.grid->SetRowCount(200);
    const struct
    {
        uint32_t row;
        int32_t first;
    } rows[] = {{100, 98}, {199, 195}, {1, 0}, {0, 0}, {5000, 195}};
    for (const auto& row : rows)
    {
        bench.grid->ScrollTo(row.row);
        EXPECT_EQ(row.first, bench.grid->GetFirstVisibleRow()) << row.row;
        EXPECT_EQ(static_cast<uint32_t>(row.first), bench.grid->GetScrollbar()->GetPosition());
    }
    bench.grid->ScrollToTop();
    EXPECT_EQ(0, bench.grid->GetFirstVisibleRow());
    bench.grid->ScrollToBottom();
    EXPECT_EQ(195, bench.grid->GetFirstVisibleRow());
    // Fewer rows pull the first visible row back.
    bench.grid->SetRowCount(100);
    bench.grid->ScrollTo(52);
    // 52 - 2 = 50 fits inside 100 - 5 = 95.
    ASSERT_EQ(50, bench.grid->GetFirstVisibleRow());
    bench.grid->SetRowCount(3);
    // With 3 rows the highest first row is max(0, 3 - 5) = 0, so the grid pulls back from 50.
    EXPECT_EQ(0, bench.grid->GetFirstVisibleRow());
}

TEST(Grid, EachWheelEventMovesOneRowUnlessItsCallbackConsumesIt)
{
    CUiHarness ui;
    CGridBench bench(ui);
    bench.grid->SetColumnCount(2);
    bench.grid->SetRowCount(50);
    bench.grid->ScrollTo(20);
    // 20 - 2 = 18.
    ASSERT_EQ(18, bench.grid->GetFirstVisibleRow());
    // At takes absolute row 20, which is the third visible row when row 18 is first. The wheel
    // callback reports row 20 back.
    const CPoint point = bench.At(1, 20);
    bool consumed = false;
    // A positive step scrolls up by exactly one row, whatever its size.
    bench.grid->OnMouseWheel(point - bench.grid->GetScreenRect().GetPosition(), 3, consumed);
    EXPECT_TRUE(consumed);
    EXPECT_EQ(17, bench.grid->GetFirstVisibleRow());
    consumed = false;
    // A step of 0 scrolls down, moving from 17 back to 18.
    bench.grid->OnMouseWheel(point - bench.grid->GetScreenRect().GetPosition(), 0, consumed);
    EXPECT_EQ(18, bench.grid->GetFirstVisibleRow());
    ui.Wheel(point.x, point.y, -1);
    EXPECT_EQ(19, bench.grid->GetFirstVisibleRow());
    // The callback heard of each with the cell under the pointer.
    ASSERT_EQ(3u, bench.owner.wheels.size());
    EXPECT_EQ((CGridOwner::Event{1, 20, 3}), bench.owner.wheels[0]);
    EXPECT_EQ((CGridOwner::Event{1, 20, -1}), bench.owner.wheels[2]);
    // When the owner consumes the event, the grid leaves the scroll position alone.
    bench.owner.consumeWheel = true;
    ui.Wheel(point.x, point.y, -1);
    EXPECT_EQ(19, bench.grid->GetFirstVisibleRow());
    // At the ends the grid stays put.
    bench.owner.consumeWheel = false;
    bench.grid->ScrollToTop();
    ui.Wheel(point.x, point.y, 1);
    EXPECT_EQ(0, bench.grid->GetFirstVisibleRow());
    // A disabled grid does not take the step.
    bench.grid->SetEnabled(false);
    consumed = false;
    bench.grid->OnMouseWheel(CPoint(20, 50), -1, consumed);
    EXPECT_FALSE(consumed);
    EXPECT_EQ(0, bench.grid->GetFirstVisibleRow());
}

// Pressing a header cell selects that column's cell in row 0. The press is still reported with row
// -1. The left button is reported as 0 and the right as 1, not as SDL's own button numbers.
TEST(Grid, PressesSelectCellsAndDoubleClicksOnTheHeaderSelectAColumn)
{
    CUiHarness ui;
    CGridBench bench(ui);
    bench.grid->SetColumnCount(4);
    bench.grid->SetRowCount(10);
    // A press on the header of column 2 selects its cell in row 0.
    bench.Click(2, -1);
    EXPECT_EQ(Cells(2, 0, 1, 1), bench.grid->GetSelection());
    ASSERT_EQ(1u, bench.owner.presses.size());
    EXPECT_EQ((CGridOwner::Event{2, -1, 0}), bench.owner.presses[0]);
    // A double click there selects the whole column.
    const CPoint header = bench.At(2, -1);
    ui.DoubleClick(header.x, header.y);
    EXPECT_EQ(Cells(2, 0, 1, 10), bench.grid->GetSelection());
    // The header double click is handled by the grid itself, so the owner hears nothing.
    EXPECT_TRUE(bench.owner.doubles.empty());
    // On a row the double click goes to the owner.
    const CPoint cell = bench.At(1, 3);
    ui.DoubleClick(cell.x, cell.y);
    ASSERT_EQ(1u, bench.owner.doubles.size());
    EXPECT_EQ((CGridOwner::Event{1, 3, 0}), bench.owner.doubles[0]);
    // A right press selects too and reports its button.
    const CPoint right = bench.At(3, 4);
    ui.Click(right.x, right.y, SDL_BUTTON_RIGHT);
    EXPECT_EQ(Cells(3, 4, 1, 1), bench.grid->GetSelection());
    EXPECT_EQ(1, bench.owner.presses.back().value);
}

// Only rows 0 and 1 exist, so a press on row 4 (still inside the visible area) selects nothing.
TEST(Grid, APressBelowTheRowsLeavesAnEmptySelection)
{
    CUiHarness ui;
    CGridBench bench(ui);
    bench.grid->SetRowCount(2);
    bench.Click(0, 4);
    EXPECT_EQ(0, bench.grid->GetSelection().GetWidth());
    EXPECT_EQ(0, bench.grid->GetSelection().GetHeight());
}

TEST(Grid, AShiftPressSpansFromTheSelectionsFirstCell)
{
    CUiHarness ui;
    CGridBench bench(ui);
    bench.grid->SetColumnCount(4);
    bench.grid->SetRowCount(10);
    // (400 - 35 - 8) / 35 = 10 rows, so both clicked rows are on screen.
    bench.grid->SetHeight(400); // ten rows visible
    bench.Click(3, 2);
    ASSERT_EQ(Cells(3, 2, 1, 1), bench.grid->GetSelection());
    ui.KeyDown(SDLK_LSHIFT);
    bench.Click(1, 7);
    ui.KeyUp(SDLK_LSHIFT);
    // The anchor (3, 2) and the press (1, 7) span columns 1..3 and rows 2..7.
    EXPECT_EQ(Cells(1, 2, 3, 6), bench.grid->GetSelection());
}

TEST(Grid, DraggingSpansTheAnchorAndThePointer)
{
    CUiHarness ui;
    CGridBench bench(ui);
    bench.grid->SetColumnCount(4);
    bench.grid->SetRowCount(10);
    const CPoint from = bench.At(2, 3);
    const CPoint to = bench.At(0, 1);
    ui.MouseDown(from.x, from.y);
    ui.Move(to.x, to.y);
    // The drag from (2, 3) to (0, 1) spans columns 0..2 and rows 1..3, whatever the direction.
    EXPECT_EQ(Cells(0, 1, 3, 3), bench.grid->GetSelection());
    // One end on the header: no rows.
    const CPoint header = bench.At(0, -1);
    ui.Move(header.x, header.y);
    EXPECT_EQ(0, bench.grid->GetSelection().GetHeight());
    ui.MouseUp(header.x, header.y);
    EXPECT_FALSE(bench.grid->IsDragging());
    // Both ends on the header: row 0.
    const CPoint other = bench.At(3, -1);
    ui.MouseDown(header.x, header.y);
    ui.Move(other.x, other.y);
    EXPECT_EQ(Cells(0, 0, 4, 1), bench.grid->GetSelection());
    ui.MouseUp(other.x, other.y);
}

// Setting the same selection twice reports once.
TEST(Grid, SelectionCallbacksComeOnlyOnChanges)
{
    CUiHarness ui;
    CGridBench bench(ui);
    bench.grid->SetRowCount(10);
    bench.grid->SetSelection(Cells(0, 1, 1, 1));
    bench.grid->SetSelection(Cells(0, 1, 1, 1));
    EXPECT_EQ(1, bench.owner.selections);
    // Updating the screen first clears the dirty state left by SetSelection, so the IsDirty check
    // below sees only ClearSelection's effect.
    Screen_Update();
    // ClearSelection empties the selection without calling back and without marking the grid
    // dirty.
    bench.grid->ClearSelection();
    EXPECT_FALSE(bench.grid->IsDirty());
    EXPECT_EQ(1, bench.owner.selections);
    EXPECT_EQ(0, bench.grid->GetSelection().GetWidth());
}

// Handing a new context with only the wheel callback also changes the context given to the title
// callback. other has no titles, so the title comes back empty.
TEST(Grid, TheContextGivenLastServesTheFourSharedCallbacks)
{
    CUiHarness ui;
    CGridBench bench(ui);
    CGridOwner other;
    bench.grid->SetWheelCallback(&other, &CGridOwner::Wheel);
    EXPECT_EQ("", bench.grid->GetColumnTitle(0));
    ASSERT_EQ(1u, other.titleContexts.size());
    EXPECT_EQ(&other, other.titleContexts[0]);
    EXPECT_TRUE(bench.owner.titleContexts.empty());
}

TEST(Grid, TitlesAndCellsArePulledWhenDrawn)
{
    CUiHarness ui;
    CGridBench bench(ui);
    bench.grid->SetColumnCount(2);
    bench.grid->SetRowCount(100);
    bench.owner.titles = {"Name", "Level"};
    // Capturing draws the grid, which pulls titles and cells on demand.
    ui.Capture();
    // Five visible rows, two columns.
    EXPECT_EQ(10u, bench.owner.cells.size());
    EXPECT_EQ(0u, bench.owner.cells.front());
    EXPECT_EQ(401u, bench.owner.cells.back());
    // At rest nothing is asked and nothing is drawn.
    bench.owner.cells.clear();
    const uint64_t mark = ui.DirtyMark();
    ui.Ticks(10);
    EXPECT_TRUE(bench.owner.cells.empty());
    EXPECT_EQ(0u, ui.DirtySince(mark));
}

// A row is queued once however often it is invalidated. A row outside the visible rows 0..4 is not
// queued, and a queued row does not force a full redraw.
TEST(Grid, QueuedRowsRedrawAloneAndOnlyWhileVisible)
{
    CUiHarness ui;
    CGridBench bench(ui);
    bench.grid->SetColumnCount(2);
    bench.grid->SetRowCount(100);
    ui.Capture();
    bench.owner.cells.clear();
    bench.grid->InvalidateRow(3);
    bench.grid->InvalidateRow(3);
    bench.grid->InvalidateRow(60); // not visible
    EXPECT_EQ(std::vector<uint32_t>({3}), bench.grid->GetQueuedRows());
    EXPECT_FALSE(bench.grid->IsFullRedrawPending());
    ui.Root().Paint();
    // Painting asks for only row 3's two cells.
    EXPECT_EQ(std::vector<uint32_t>({300, 301}), bench.owner.cells);
    // Only the row's two cells reached the screen.
    EXPECT_EQ(2, Screen_GetDirtyCount());
    Screen_Update();
    // The screen update empties the queue.
    EXPECT_TRUE(bench.grid->GetQueuedRows().empty());
}

// One wheel step down makes row 1 the first row. Five rows of three cells are asked for again,
// starting with 100 (row 1, column 0).
TEST(Grid, ScrollingOneRowRepaintsTheVisibleRowsAndTheBarOnly)
{
    CUiHarness ui;
    CGridBench bench(ui);
    bench.grid->SetColumnCount(3);
    bench.grid->SetRowCount(1024);
    ui.Capture();
    bench.owner.cells.clear();
    const CPoint point = bench.At(0, 1);
    ui.Wheel(point.x, point.y, -1);
    ui.Root().Paint();
    EXPECT_EQ(15u, bench.owner.cells.size());
    EXPECT_EQ(100u, bench.owner.cells.front());
    const CRect inside = bench.grid->GetScreenRect();
    // Right() and Bottom() lie just past a rectangle, so each dirty rectangle's last pixel is
    // checked at -1. Every repaint, the bar's included, stays inside the grid's rectangle.
    for (int i = 0; i < Screen_GetDirtyCount(); ++i)
    {
        const CRect dirty = Screen_GetDirtyRect(i);
        EXPECT_TRUE(inside.Contains(dirty.GetPosition()) &&
                    inside.Contains(CPoint(dirty.Right() - 1, dirty.Bottom() - 1)));
    }
    Screen_Update();
}

TEST(Grid, ACellIsComposedOffScreenWithItsTextIconsAndLevel)
{
    CUiHarness ui;
    // showSelection is false, and the extended callback replaces the plain one so the cell gets a
    // level.
    CGridBench bench(ui, false);
    bench.grid->SetColumnCount(1);
    bench.grid->SetRowCount(3);
    bench.grid->SetCellCallbackEx(&bench.owner, &CGridOwner::CellEx);
    bench.owner.level = 0.5f;
    // A 100 x 34 cell.
    bench.grid->SetWidth(100 + 35 + 6);
    const CRect cell = bench.grid->GetCellRect(0, 0);
    ASSERT_EQ(100, cell.GetWidth());
    ASSERT_EQ(34, cell.GetHeight());
    ui.Capture();
    const CPoint origin = bench.grid->GetScreenRect().GetPosition() + cell.GetPosition();
    const CRgba foreground = bench.grid->GetForegroundColour();
    const CRgba background = bench.grid->GetBackgroundColour();
    // The bar: 50 x 6 at y 28, background pixels in the foreground colour.
    EXPECT_TRUE(ColourNear(foreground, ui.PixelAt(origin.x + 1, origin.y + 28)));
    EXPECT_TRUE(ColourNear(foreground, ui.PixelAt(origin.x + 49, origin.y + 33)));
    EXPECT_TRUE(ColourNear(background, ui.PixelAt(origin.x + 50, origin.y + 30)));
    EXPECT_TRUE(ColourNear(background, ui.PixelAt(origin.x + 1, origin.y + 27)));
    // Levels that are not numbers draw no bar; above 1 the whole width.
    bench.owner.level = std::nanf("");
    ui.Capture();
    EXPECT_TRUE(ColourNear(background, ui.PixelAt(origin.x + 1, origin.y + 30)));
    bench.owner.level = 7.0f;
    ui.Capture();
    EXPECT_TRUE(ColourNear(foreground, ui.PixelAt(origin.x + 98, origin.y + 30)));
}

TEST(Grid, IconsPushTheTextRight)
{
    CUiHarness ui;
    CGridBench bench(ui, false);
    bench.grid->SetColumnCount(1);
    bench.grid->SetRowCount(1);
    bench.grid->SetWidth(300);
    ui.Capture();
    const CRect cell = bench.grid->GetCellRect(0, 0);
    const CPoint origin = bench.grid->GetScreenRect().GetPosition() + cell.GetPosition();
    // Without icons the text starts at x 5; find its first column.
    auto firstInk = [&]()
    {
        const CRgba background = bench.grid->GetBackgroundColour();
        for (int x = 0; x < cell.GetWidth(); ++x)
        {
            for (int y = 0; y < cell.GetHeight(); ++y)
            {
                if (!ColourNear(background, ui.PixelAt(origin.x + x, origin.y + y), 40))
                {
                    return x;
                }
            }
        }
        return -1;
    };
    const int plain = firstInk();
    // The glyph's own left bearing can add a pixel or two to the 5-pixel text inset.
    EXPECT_GE(plain, 5);
    EXPECT_LE(plain, 7);
    // Two transparent icons: the text moves to 2 x 35 + 2 + 5 = 77.
    CKelmarImage clear(16, 16);
    clear.Fill(CRgba(0u));
    bench.owner.icons = {clear, clear};
    ui.Capture();
    // Fully transparent icons leave no ink of their own, so the first ink is still the text, 72
    // further right.
    EXPECT_EQ(plain + 72, firstInk());
    // An opaque icon is resampled into the square at x 0.
    CKelmarImage red(8, 8);
    red.Fill(CRgba(255, 0, 0, 255));
    bench.owner.icons = {red};
    ui.Capture();
    // The 8 x 8 icon is scaled into the 34-pixel square at x 0. Its far corner (33, 33) is red and
    // x 35 is not.
    EXPECT_TRUE(ColourNear(CRgba(255, 0, 0, 255), ui.PixelAt(origin.x + 33, origin.y + 33)));
    EXPECT_FALSE(ColourNear(CRgba(255, 0, 0, 255), ui.PixelAt(origin.x + 35, origin.y + 17)));
}

TEST(Grid, AHighlightedCellSwapsItsColoursAndTheSelectionIsFramed)
{
    CUiHarness ui;
    CGridBench bench(ui, true);
    bench.grid->SetColumnCount(2);
    bench.grid->SetRowCount(3);
    // Row 1 is highlighted through the callback, while the selection is a different cell, (1, 2).
    bench.owner.highlightRow = 1;
    bench.grid->SetSelection(Cells(1, 2, 1, 1));
    ui.Capture();
    const CPoint screen = bench.grid->GetScreenRect().GetPosition();
    const CRect lit = bench.grid->GetCellRect(0, 1) + screen;
    // The highlighted cell is filled with the highlight colour near its top right corner.
    EXPECT_TRUE(ColourNear(bench.grid->GetHighlightColour(), ui.PixelAt(lit.Right() - 2, lit.GetY() + 2)));
    const CRect framed = bench.grid->GetCellRect(1, 2) + screen;
    // The selected cell has a foreground-coloured frame at x + 1 and background inside it at x +
    // 3. Unselected cells have no frame.
    EXPECT_TRUE(
        ColourNear(bench.grid->GetForegroundColour(), ui.PixelAt(framed.GetX() + 1, framed.GetY() + 5)));
    EXPECT_TRUE(
        ColourNear(bench.grid->GetBackgroundColour(), ui.PixelAt(framed.GetX() + 3, framed.GetY() + 5)));
    const CRect plain = bench.grid->GetCellRect(1, 0) + screen;
    EXPECT_TRUE(
        ColourNear(bench.grid->GetBackgroundColour(), ui.PixelAt(plain.GetX() + 1, plain.GetY() + 5)));
}

// Text is cut in the middle. "ABCDEFGHIJ" becomes "ABC...IJ" (3 head, 2 tail) at exactly that
// string's width. At any narrower width it shrinks down to "AB...J" and no further. Text that
// fits, and text of six bytes or less, comes back unchanged.
TEST(Grid, MiddleShorteningStopsAtSixBytes)
{
    CUiHarness ui;
    CGrid grid(&ui.Root(), false);
    TTF_Font* font = grid.GetFont();
    ASSERT_NE(nullptr, font);
    int width = 0;
    int height = 0;
    Screen_MeasureText(font, "ABC...IJ", width, height);
    EXPECT_EQ("ABC...IJ", CGrid::ShortenText(font, "ABCDEFGHIJ", width));
    EXPECT_EQ("AB...J", CGrid::ShortenText(font, "ABCDEFGHIJ", 1));
    EXPECT_EQ("ABCDEFGHIJ", CGrid::ShortenText(font, "ABCDEFGHIJ", 1000));
    EXPECT_EQ("ABCDEF", CGrid::ShortenText(font, "ABCDEF", 1));
}

TEST(Grid, NarrowOrHugeGridsPaintOnlyBackgroundAndFrame)
{
    CUiHarness ui;
    // Widths of 60 and 2000 paint no header and no cells. 70 paints the header but no rows.
    for (int width : {60, 2000, 70})
    {
        SCOPED_TRACE(width);
        CGridBench bench(ui);
        bench.grid->SetRowCount(3);
        bench.grid->SetWidth(width);
        ui.Capture();
        if (width == 70)
        {
            // Wider than 60 but not than twice the header: a header, no rows.
            EXPECT_TRUE(bench.owner.cells.empty());
            EXPECT_FALSE(bench.owner.titleContexts.empty());
        }
        else
        {
            EXPECT_TRUE(bench.owner.cells.empty());
            EXPECT_TRUE(bench.owner.titleContexts.empty());
        }
        // The owner dies with the bench at the end of each pass, and the grid holds its address.
        // So the grid is deleted first, and no later capture can call into a dead owner.
        delete bench.grid;
    }
}

TEST(Grid, TheFrameIsWhiteWhileTheGridHasTheFocus)
{
    CUiHarness ui;
    CGridBench bench(ui);
    bench.grid->SetRowCount(3);
    ui.Capture();
    const CKelmarImage& frame = bench.grid->GetFrameImage();
    // Returns the first fully opaque pixel of the frame image, or transparent black if there is
    // none. The reference is taken once and read again after the next capture.
    auto frameColour = [&]()
    {
        for (uint32_t i = 0; i < frame.GetPixelCount(); ++i)
        {
            if (frame.GetPixelByIndex(i).GetAlpha() == 255)
            {
                CRgba pixel = frame.GetPixelByIndex(i);
                return pixel;
            }
        }
        return CRgba(0u);
    };
    EXPECT_EQ(bench.grid->GetForegroundColour(), frameColour());
    // Clicking a cell gives the grid the focus.
    bench.Click(0, 0);
    ui.Capture();
    EXPECT_EQ(CRgba(255, 255, 255, 255), frameColour());
}

TEST(Grid, ADisabledGridIgnoresPressesAndItsBarSnapsBack)
{
    CUiHarness ui;
    CGridBench bench(ui);
    bench.grid->SetRowCount(50);
    bench.grid->SetEnabled(false);
    // Disabling the grid disables its scrollbar too.
    EXPECT_FALSE(bench.grid->GetScrollbar()->IsEnabled());
    bench.Click(0, 1);
    EXPECT_TRUE(bench.owner.presses.empty());
    EXPECT_EQ(0, bench.grid->GetSelection().GetWidth());
    // Dragging the disabled grid's bar moves nothing for long.
    CScrollbar* bar = bench.grid->GetScrollbar();
    const CPoint barPoint = bar->GetScreenRect().Centre();
    // Clicks 60 pixels below the bar's centre.
    ui.Click(barPoint.x, barPoint.y + 60);
    EXPECT_EQ(0, bench.grid->GetFirstVisibleRow());
    EXPECT_EQ(0u, bar->GetPosition());
    // Enabled, the bar scrolls the grid.
    bench.grid->SetEnabled(true);
    ui.Click(barPoint.x, barPoint.y + 60);
    EXPECT_GT(bench.grid->GetFirstVisibleRow(), 0);
    // The bar's position and the grid's first row stay equal.
    EXPECT_EQ(static_cast<uint32_t>(bench.grid->GetFirstVisibleRow()), bar->GetPosition());
}

namespace
{
// A small patch-like table: names, a level bar, an icon column.
struct CSheetOwner
{
    // Uses no context. Titles repeat every four columns, and the fourth is longer than its column.
    static void Title(void* context, CGrid* grid, uint32_t column, std::string& title)
    {
        static const char* const titles[] = {"FIXTURE", "LEVEL", "TYPE",
                                             "A title much too long for its column"};
        title = titles[column % 4];
    }
    // Rows 2 and 3 are highlighted. Column 1 shows row * 12 percent with level row * 0.12, so row
    // 5 is "60%" at 0.6, and rows from 9 pass 1 and draw a full bar. Column 2 gets one copy of the
    // icon, or two on row 4. Column 3 and any later column get long red text.
    static void Cell(void* context, CGrid* grid, uint32_t column, uint32_t row, std::string& text,
                     CRgba& colour, bool& highlight, std::vector<CKelmarImage>& icons, float& level)
    {
        CSheetOwner* owner = static_cast<CSheetOwner*>(context);
        highlight = row == 2 || row == 3;
        switch (column)
        {
        case 0:
            text = "Wash " + std::to_string(row + 1);
            break;
        case 1:
            text = std::to_string(row * 12) + "%";
            level = static_cast<float>(row) * 0.12f;
            break;
        case 2:
            text = row % 2 ? "Spot" : "Dimmer";
            icons.push_back(owner->icon);
            if (row == 4)
            {
                icons.push_back(owner->icon);
            }
            break;
        default:
            text = "Red text, shortened in the middle to fit";
            colour = CRgba(255, 64, 64, 255);
            break;
        }
    }
    // Loaded before the grids draw. Every icon cell gets a copy of it.
    CKelmarImage icon;
};
} // namespace

TEST(Grid, ASheetWithHeaderSelectionLevelsAndIconsMatchesItsGolden)
{
    CUiHarness ui;
    // A golden comparison is meaningless unless the harness can render.
    ASSERT_TRUE(ui.IsReady());
    CSheetOwner owner;
    owner.icon = GetGlyphManager().GetGlyph("attribute", "Dimmer", 32);
    // Stops here if the glyph manager has no such glyph, since every icon cell copies this image.
    ASSERT_FALSE(owner.icon.IsEmpty());
    CGrid* grid = ui.Add<CGrid>(true);
    grid->SetRect(MakeRect(40, 40, 700, 400));
    grid->SetColumnCount(4);
    grid->SetRowCount(40);
    grid->SetColumnTitleCallback(&owner, &CSheetOwner::Title);
    grid->SetCellCallbackEx(&owner, &CSheetOwner::Cell);
    // Selects columns 0..1 of rows 5..6, inside the rows shown at the top.
    grid->SetSelection(MakeRect(0, 5, 2, 2));
    // A second grid, own widths and tall rows with subtitles, disabled.
    CGrid* tall = ui.Add<CGrid>(false);
    tall->SetRect(MakeRect(40, 470, 700, 260));
    tall->SetEqualColumns(false);
    tall->SetColumnCount(3);
    // Columns 0 and 1 are fixed at 260 and 120, and column 2 takes the rest.
    tall->SetColumnWidth(0, 260);
    tall->SetColumnWidth(1, 120);
    tall->SetTallRows(true);
    tall->SetRowCount(12);
    tall->SetColumnTitleCallback(&owner, &CSheetOwner::Title);
    tall->SetCellCallbackEx(&owner, &CSheetOwner::Cell);
    // A lambda that captures nothing can be passed where a function pointer is expected. Only
    // column 0 gets a subtitle, such as "1:61" for row 6.
    tall->SetSubtitleCallback(&owner, [](void*, CGrid*, uint32_t column, uint32_t row, std::string& subtitle)
                              { subtitle = column == 0 ? "1:" + std::to_string(row * 10 + 1) : ""; });
    // Centres row 6 as far as the 12 rows allow, then disables the grid so it is drawn in its
    // disabled state.
    tall->ScrollTo(6);
    tall->SetEnabled(false);
    // Both grids are drawn in one capture and compared with the stored "grid-sheet" image.
    EXPECT_TRUE(MatchesGolden("grid-sheet", ui.Capture()));
}
