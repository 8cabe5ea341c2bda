/*
 * Tests the fixture picker, which shows a fixtures grid and a subs grid of fixture cells and picks
 * through the show's shared fixture selection. An owner area opens it modally and, on close,
 * stores the result code and the label of what GetFixture returns, or an empty string.
 * SFixturePicker patches three fixtures and clears the shared selection, so each test starts with
 * nothing picked, then opens the dialog and ticks once. Clicks go through ClickRow, which can hold
 * Ctrl to extend the selection. Tests then check highlights, the Ok button, the returned label,
 * and that the selection is still there after the dialog closes.
 */
#include "ui/dialogs/DialogSelectFixture.h"

#include "support/CueViewSupport.h"
#include "proxy/patch/PrxFixtureSub.h"
#include "ui/widgets/CaptionBar.h"
#include "ui/widgets/ViewButton.h"

#include <gtest/gtest.h>

#include <SDL.h>

namespace
{
// Opens the picker and keeps what it hands back, as an owner does.
class CFixturePickerOwner : public CArea
{
public:
    CFixturePickerOwner(CArea* parent, CProxyTavrik* root) : CArea(parent, 1024, 600), m_root(root) {}
    void Open()
    {
        picker = new CDialogSelectFixture(this, m_root);
        ShowModal(picker);
    }
    void OnModalClosed(CArea* dialog, int result) override
    {
        if (dialog == picker)
        {
            closedWith = result;
            // GetFixture is read only on result 1, and it can still be null then, as after a
            // double click below the rows. An empty string therefore stands both for a cancel and
            // for a confirm with nothing picked.
            CPrxFixtureSub* fixture = result == 1 ? picker->GetFixture() : nullptr;
            chosen = fixture ? fixture->GetLabel() : "";
            picker = nullptr;
        }
    }
    CDialogSelectFixture* picker = nullptr;
    int closedWith = 0;
    std::string chosen;

private:
    CProxyTavrik* m_root;
};

// F1 a dimmer, F2 a four-cell LED bar, F3 a dimmer.
struct SFixturePicker : SCueView<CFixturePickerOwner>
{
    SFixturePicker()
        : SCueView<CFixturePickerOwner>({{"Dimmer", "-", "1:1", ""},
                                         {"LED Bar", "12 Channel", "1:10", ""},
                                         {"Dimmer", "-", "1:30", ""}},
                                        {})
    {
        // Clearing the shared fixture selection before opening makes every test start with nothing
        // picked and Ok disabled.
        Proxy().GetSelectionFixture()->Clear();
        EXPECT_TRUE(Settle());
        view->Open();
        ui.Ticks(1);
    }
    CDialogSelectFixture* Picker() { return view->picker; }
    std::string Text(CGrid* grid, uint32_t row, bool* highlight = nullptr)
    {
        std::string text;
        CRgba colour;
        bool lit = false;
        std::vector<CKelmarImage> icons;
        // Column 0 of either grid carries the label; the grid pointer tells GetCell which of the
        // two grids is being asked.
        CDialogSelectFixture::GetCell(Picker(), grid, 0, row, text, colour, lit, icons);
        if (highlight)
        {
            *highlight = lit;
        }
        return text;
    }
    void ClickRow(CGrid* grid, uint32_t row, int modifiers = KMOD_NONE)
    {
        const CPoint point = Cell(grid, 0, row);
        // Ctrl is held only around the click and released afterwards, so the next plain click
        // replaces the selection instead of extending it.
        if (modifiers != KMOD_NONE)
        {
            ui.KeyDown(SDLK_LCTRL, modifiers);
        }
        ui.Click(point.x, point.y);
        if (modifiers != KMOD_NONE)
        {
            ui.KeyUp(SDLK_LCTRL, KMOD_NONE);
        }
        // Settle is checked after every click, before the test reads the selection or the
        // highlights.
        EXPECT_TRUE(Settle());
    }
};
} // namespace

TEST(DialogSelectFixture, ListsFixturesAndEveryCellWithItsNumber)
{
    SFixturePicker picker;
    EXPECT_EQ("SELECT FIXTURE", picker.Picker()->GetCaptionBar()->GetCaption());
    CGrid* fixtures = picker.Picker()->GetFixtureGrid();
    CGrid* cells = picker.Picker()->GetCellGrid();
    EXPECT_EQ("FIXTURES", fixtures->GetColumnTitle(0));
    EXPECT_EQ("SUBS", cells->GetColumnTitle(0));
    ASSERT_EQ(3u, fixtures->GetRowCount());
    // All four cell rows belong to F2, the LED bar, and are numbered with two digits from 01. For
    // example, row 3 reads "F2 - [04]".
    ASSERT_EQ(4u, cells->GetRowCount());
    EXPECT_EQ("F2", picker.Text(fixtures, 1));
    for (uint32_t row = 0; row < 4; ++row)
    {
        EXPECT_EQ("F2 - [0" + std::to_string(row + 1) + "]", picker.Text(cells, row));
    }
    // Nothing is selected yet, so Ok starts disabled.
    EXPECT_FALSE(picker.Picker()->GetOkButton()->IsEnabled());
}

TEST(DialogSelectFixture, ThePickedFixtureOrCellIsTheFirstOfTheSharedSelection)
{
    struct Case
    {
        bool cellGrid;
        std::vector<uint32_t> rows; // the first plain, the rest with Ctrl
        const char* chosen;
    };
    // The second case clicks F3 and then Ctrl-clicks F1. The selection then holds two fixtures,
    // but the dialog returns F3, the one selected first, not the lower row.
    const Case cases[] = {
        {false, {2}, "F3"},
        {false, {2, 0}, "F3"},
        {true, {1}, "F2 - [02]"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.chosen);
        SFixturePicker picker;
        // The casts give both branches of the conditional the common type CGrid*.
        CGrid* grid = c.cellGrid ? static_cast<CGrid*>(picker.Picker()->GetCellGrid())
                                 : static_cast<CGrid*>(picker.Picker()->GetFixtureGrid());
        for (size_t i = 0; i < c.rows.size(); ++i)
        {
            picker.ClickRow(grid, c.rows[i], i == 0 ? KMOD_NONE : KMOD_LCTRL);
        }
        EXPECT_EQ(c.rows.size(), picker.Proxy().GetSelectionFixture()->GetCount());
        EXPECT_TRUE(picker.Picker()->GetOkButton()->IsEnabled());
        bool highlight = false;
        // Only the first clicked row's highlight is checked, not the others.
        picker.Text(grid, c.rows[0], &highlight);
        EXPECT_TRUE(highlight);
        // With Ok enabled, Return confirms with result 1.
        picker.ui.Key(SDLK_RETURN);
        picker.ui.Ticks(1);
        EXPECT_EQ(nullptr, picker.Picker());
        EXPECT_EQ(1, picker.view->closedWith);
        EXPECT_EQ(c.chosen, picker.view->chosen);
        // The choice stays selected after the dialog.
        EXPECT_EQ(c.rows.size(), picker.Proxy().GetSelectionFixture()->GetCount());
    }
}

TEST(DialogSelectFixture, ADoubleClickConfirmsEvenBelowTheLastFixture)
{
    SFixturePicker picker;
    CGrid* fixtures = picker.Picker()->GetFixtureGrid();
    const CRect rect = fixtures->GetScreenRect();
    // A press on empty space low in the fixtures grid hits no row. The double click still closes
    // with result 1, so the owner receives an empty label.
    picker.ui.DoubleClick(rect.GetX() + 20, rect.GetY() + rect.GetHeight() - 5);
    picker.ui.Ticks(1);
    EXPECT_EQ(nullptr, picker.Picker());
    EXPECT_EQ(1, picker.view->closedWith);
    EXPECT_EQ("", picker.view->chosen);
}

TEST(DialogSelectFixture, ArrowsStepWholeFixturesWhateverHasTheFocusAndEscapeCancels)
{
    SFixturePicker picker;
    // Right moves focus from the fixtures grid to the cells grid.
    picker.ui.Key(SDLK_RIGHT);
    EXPECT_EQ(picker.Picker()->GetCellGrid(), picker.Picker()->GetFocusedChild());
    // With nothing picked, Down lands on the first fixture, F1, and Up from there wraps to the
    // last, F3. The arrows step whole fixtures even while the cells grid has focus.
    picker.ui.Key(SDLK_DOWN);
    ASSERT_TRUE(picker.Settle());
    EXPECT_EQ("F1", picker.Picker()->GetFixture()->GetLabel());
    picker.ui.Key(SDLK_UP);
    ASSERT_TRUE(picker.Settle());
    EXPECT_EQ("F3", picker.Picker()->GetFixture()->GetLabel());
    // Tab brings focus back to the fixtures grid.
    picker.ui.Key(SDLK_TAB);
    EXPECT_EQ(picker.Picker()->GetFixtureGrid(), picker.Picker()->GetFocusedChild());
    picker.ui.Key(SDLK_ESCAPE);
    picker.ui.Ticks(1);
    EXPECT_EQ(2, picker.view->closedWith);
    EXPECT_EQ("", picker.view->chosen);
    // Escape closes with result 2, yet F3, picked with the arrows, stays in the shared selection:
    // cancelling does not undo the pick.
    EXPECT_EQ(1u, picker.Proxy().GetSelectionFixture()->GetCount());
}
