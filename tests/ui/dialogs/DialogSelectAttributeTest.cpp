/*
 * Tests the attribute picker. It offers sixty attributes from utPosition to utCustom8 and starts
 * with none picked. A click picks a row and a double click confirms it, SetAttributes replaces the
 * list while keeping the choice, and the layout is checked last.
 */
#include "ui/dialogs/DialogSelectAttribute.h"

#include "support/AreaTestSupport.h"
#include "support/UiHarness.h"
#include "ui/widgets/CaptionBar.h"
#include "ui/widgets/Grid.h"
#include "ui/widgets/ViewButton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
CDialogSelectAttribute* ShowPicker(CUiHarness& ui)
{
    CDialogSelectAttribute* dialog = new CDialogSelectAttribute(&ui.Root());
    ui.Root().ShowModal(dialog);
    return dialog;
}

// The screen point inside the row's cell.
CPoint RowPoint(CDialogSelectAttribute* dialog, uint32_t row)
{
    // The cell rect is relative to the grid, so the grid's screen origin is added; the point lies
    // 10 pixels inside the cell's left edge, halfway down.
    const CRect cell = dialog->GetGrid()->GetCellRect(0, static_cast<int32_t>(row));
    const CRect grid = dialog->GetGrid()->GetScreenRect();
    return CPoint(grid.GetX() + cell.GetX() + 10, grid.GetY() + cell.GetY() + cell.GetHeight() / 2);
}
} // namespace

TEST(DialogSelectAttribute, OffersSixtyKindsWithoutParkedAndStartsWithNone)
{
    CUiHarness ui;
    ASSERT_TRUE(ui.IsReady());
    CDialogSelectAttribute* dialog = ShowPicker(ui);
    EXPECT_EQ("SELECT ATTRIBUTE", dialog->GetCaptionBar()->GetCaption());
    // One grid row per offered attribute, from utPosition first to utCustom8 last.
    ASSERT_EQ(60u, dialog->GetAttributes().size());
    EXPECT_EQ(60u, dialog->GetGrid()->GetRowCount());
    EXPECT_EQ(static_cast<uint32_t>(utPosition), dialog->GetAttributes().front());
    EXPECT_EQ(static_cast<uint32_t>(utCustom8), dialog->GetAttributes().back());
    EXPECT_EQ("ATTRIBUTES", dialog->GetGrid()->GetColumnTitle(0));
    // Before any pick, the attribute reads 60, Ok is disabled and Return leaves the result 0;
    // Escape closes with 2 and keeps 60.
    EXPECT_EQ(60u, dialog->GetAttribute());
    EXPECT_FALSE(dialog->GetOkButton()->IsEnabled());
    ui.Key(SDLK_RETURN);
    EXPECT_EQ(0, dialog->GetResult());
    ui.Key(SDLK_ESCAPE);
    EXPECT_EQ(2, dialog->GetResult());
    EXPECT_EQ(60u, dialog->GetAttribute());
}

TEST(DialogSelectAttribute, PressesPickRowsAndSetAttributesKeepsTheChoice)
{
    struct SCase
    {
        std::vector<uint32_t> offered;
        uint32_t row;
        uint32_t picked;
    };
    // In the default list, rows 0 and 2 pick the values 0 (utPosition) and 2; with a given list,
    // the row picks that list's entry.
    const std::vector<SCase> cases = {
        {{}, 0, utPosition},
        {{}, 2, 2},
        {{utDimmer, utShape, utCustom1}, 1, utShape},
        {{utDimmer, utShape, utCustom1}, 2, utCustom1},
    };
    for (const SCase& row : cases)
    {
        CUiHarness ui;
        ASSERT_TRUE(ui.IsReady());
        CDialogSelectAttribute* dialog = ShowPicker(ui);
        if (!row.offered.empty())
        {
            dialog->SetAttributes(row.offered);
            EXPECT_EQ(row.offered.size(), dialog->GetGrid()->GetRowCount());
        }
        const CPoint point = RowPoint(dialog, row.row);
        ui.Click(point.x, point.y);
        EXPECT_EQ(row.picked, dialog->GetAttribute());
        EXPECT_TRUE(dialog->GetOkButton()->IsEnabled());
        // A new list keeps the choice, even when it no longer offers it.
        dialog->SetAttributes({utZoom});
        EXPECT_EQ(1u, dialog->GetGrid()->GetRowCount());
        EXPECT_EQ(row.picked, dialog->GetAttribute());
        ui.Key(SDLK_RETURN);
        EXPECT_EQ(1, dialog->GetResult());
    }
}

TEST(DialogSelectAttribute, DoubleClickConfirmsTheRow)
{
    CUiHarness ui;
    ASSERT_TRUE(ui.IsReady());
    CDialogSelectAttribute* dialog = ShowPicker(ui);
    const CPoint point = RowPoint(dialog, 3);
    // A double click picks the row and confirms it in one step.
    ui.DoubleClick(point.x, point.y);
    EXPECT_EQ(1, dialog->GetResult());
    EXPECT_EQ(3u, dialog->GetAttribute());
}

TEST(DialogSelectAttribute, Layout)
{
    CUiHarness ui;
    ASSERT_TRUE(ui.IsReady());
    CDialogSelectAttribute* dialog = ShowPicker(ui);
    // Ok sits 4 pixels above Cancel (204+46=250, and Cancel starts at 254), and the grid ends at x
    // 396, 4 pixels left of the button column.
    EXPECT_EQ(MakeRect(400, 254, 100, 46), dialog->GetCancelButton()->GetRect());
    EXPECT_EQ(MakeRect(400, 204, 100, 46), dialog->GetOkButton()->GetRect());
    EXPECT_EQ(MakeRect(54, 0, 342, 300), dialog->GetGrid()->GetRect());
}
