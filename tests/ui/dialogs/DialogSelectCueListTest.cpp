/*
 * Tests the cue-list picker dialog through a small owner area that opens it modally and, when it
 * closes, records the result code and the chosen list. SPicker builds a show from the given
 * fixtures and cue lists, opens the picker and runs one tick before any test reads it. Its helpers
 * read cells through the dialog's static GetCell callback, the same path the grid uses to draw.
 * Tests then send keys and clicks through ui and check the caption, the rows, the highlights, the
 * Ok button and what the owner received. Result 1 hands the picked list back; result 2, which
 * Escape gives, hands back nothing.
 */
#include "ui/dialogs/DialogSelectCueList.h"

#include "support/CueViewSupport.h"
#include "ui/widgets/CaptionBar.h"
#include "ui/widgets/Grid.h"
#include "ui/widgets/ViewButton.h"

#include <gtest/gtest.h>

#include <SDL.h>

namespace
{
// Opens the picker and keeps what it hands back, as an owner does.
class CPickerOwner : public CArea
{
public:
    CPickerOwner(CArea* parent, CProxyTavrik* root) : CArea(parent, 1024, 600), m_root(root) {}
    void Open()
    {
        // The picker is created on the heap with this area as parent and shown modally. Only
        // OnModalClosed forgets it, so picker stays non-null while the dialog is open, and the
        // tests read a null picker as closed.
        picker = new CDialogSelectCueList(this, m_root);
        ShowModal(picker);
    }
    void OnModalClosed(CArea* dialog, int result) override
    {
        // Only the picker's own close is recorded. The list is read back only on result 1, so a
        // cancel leaves chosen null even when a row was picked.
        if (dialog == picker)
        {
            closedWith = result;
            chosen = result == 1 ? picker->GetCueList() : nullptr;
            // Cleared here so that Picker() returns null once the dialog has closed, which the
            // tests check after Escape or a double click.
            picker = nullptr;
        }
    }
    CDialogSelectCueList* picker = nullptr;
    int closedWith = 0;
    CPrxCueList* chosen = nullptr;

private:
    CProxyTavrik* m_root;
};

struct SPicker : SCueView<CPickerOwner>
{
    SPicker(const std::vector<SPatchedFixture>& fixtures, const std::vector<SShowCueList>& lists)
        : SCueView<CPickerOwner>(fixtures, lists)
    {
        view->Open();
        // One tick runs the UI once after ShowModal, so the dialog is in place before the first
        // check or click.
        ui.Ticks(1);
    }
    CDialogSelectCueList* Picker() { return view->picker; }
    // Text, highlight and icon count of a cell, as the grid draws it.
    std::string Cell(uint32_t column, uint32_t row, bool* highlight = nullptr, size_t* icons = nullptr)
    {
        std::string text;
        CRgba colour;
        bool lit = false;
        std::vector<CKelmarImage> images;
        // GetCell is static and takes the dialog as its first argument, the way the grid calls it
        // while drawing. Text, colour, highlight and images are all output parameters.
        CDialogSelectCueList::GetCell(Picker(), Picker()->GetGrid(), column, row, text, colour, lit, images);
        if (highlight)
        {
            *highlight = lit;
        }
        if (icons)
        {
            *icons = images.size();
        }
        return text;
    }
    // Gives the screen point of a row's first cell. It goes through the base helper because this
    // struct's own Cell returns text, not positions.
    CPoint Row(uint32_t row) { return SCueView<CPickerOwner>::Cell(Picker()->GetGrid(), 0, row); }
    std::vector<bool> Highlights()
    {
        std::vector<bool> lit;
        // Builds one entry per grid row, read from column 0, so a test can compare the whole
        // highlight pattern at once.
        for (uint32_t row = 0; row < Picker()->GetGrid()->GetRowCount(); ++row)
        {
            bool highlight = false;
            Cell(0, row, &highlight);
            lit.push_back(highlight);
        }
        return lit;
    }
};
} // namespace

TEST(DialogSelectCueList, AnEmptyShowOffersNothingAndEscapeCancels)
{
    SPicker picker(Dimmers(1), {});
    ASSERT_NE(nullptr, picker.Picker());
    EXPECT_EQ("SELECT CUELIST", picker.Picker()->GetCaptionBar()->GetCaption());
    EXPECT_EQ("CUELISTS", picker.Picker()->GetGrid()->GetColumnTitle(0));
    EXPECT_EQ("TARGETS", picker.Picker()->GetGrid()->GetColumnTitle(2));
    // An empty show gives no rows, so Ok starts disabled and Return must leave the dialog open.
    EXPECT_EQ(0u, picker.Picker()->GetGrid()->GetRowCount());
    EXPECT_FALSE(picker.Picker()->GetOkButton()->IsEnabled());
    picker.ui.Key(SDLK_RETURN);
    picker.ui.Ticks(1);
    EXPECT_NE(nullptr, picker.Picker());
    picker.ui.Key(SDLK_ESCAPE);
    picker.ui.Ticks(1);
    EXPECT_EQ(nullptr, picker.Picker());
    // Escape closes with result 2, so the owner reads no list.
    EXPECT_EQ(2, picker.view->closedWith);
    EXPECT_EQ(nullptr, picker.view->chosen);
}

TEST(DialogSelectCueList, APressMovesTheOneHighlightAndADoubleClickConfirms)
{
    SPicker picker(Dimmers(1), PlainCueLists(3));
    // No row starts highlighted, because nothing is picked when the dialog opens.
    EXPECT_EQ(std::vector<bool>({false, false, false}), picker.Highlights());
    struct Case
    {
        uint32_t row;
        std::vector<bool> lit;
    };
    // Clicking row 1 and then row 2 must move the highlight, not add a second one. For example,
    // after the row 2 click the pattern is false, false, true.
    for (const Case& c : {Case{1, {false, true, false}}, Case{2, {false, false, true}}})
    {
        const CPoint point = picker.Row(c.row);
        picker.ui.Click(point.x, point.y);
        EXPECT_EQ(c.lit, picker.Highlights()) << c.row;
        EXPECT_EQ(picker.List(c.row), picker.Picker()->GetCueList());
        EXPECT_TRUE(picker.Picker()->GetOkButton()->IsEnabled());
    }
    // Far below the last row: no list, nothing chosen, "Ok" off again.
    const CRect grid = picker.Picker()->GetGrid()->GetScreenRect();
    picker.ui.Click(grid.GetX() + 20, grid.GetY() + grid.GetHeight() - 5);
    EXPECT_EQ(nullptr, picker.Picker()->GetCueList());
    EXPECT_FALSE(picker.Picker()->GetOkButton()->IsEnabled());
    const CPoint first = picker.Row(0);
    // A double click confirms straight away, even though the previous press left nothing picked:
    // the dialog closes with result 1 and hands back row 0's list.
    picker.ui.DoubleClick(first.x, first.y);
    picker.ui.Ticks(1);
    EXPECT_EQ(nullptr, picker.Picker());
    EXPECT_EQ(1, picker.view->closedWith);
    EXPECT_EQ(picker.List(0), picker.view->chosen);
}

TEST(DialogSelectCueList, IconsShowOnlyAttributesInUseAndTargetsThatNameAFixture)
{
    // The two dimmers answer to F1 and F2. Ghost targets a label that no fixture has, and Empty
    // targets none. Among the three specs, only Both has a last field of 1, and only Both expects
    // an attribute icon.
    SPicker picker(Dimmers(2), {{"Both", true, "00-00-00-00", {"F1", "F2"}, 1},
                                {"Ghost", true, "00-00-00-00", {"Nobody"}, 0},
                                {"Empty", true, "00-00-00-00", {}, 0}});
    struct Case
    {
        uint32_t row;
        const char* label;
        size_t attributes;
        size_t targets;
    };
    const Case cases[] = {{0, "Both", 1, 2}, {1, "Ghost", 0, 0}, {2, "Empty", 0, 0}};
    for (const Case& c : cases)
    {
        // The 9 is always overwritten, because Cell stores the image count whenever it is given a
        // pointer.
        size_t attributes = 9;
        size_t targets = 9;
        EXPECT_EQ(c.label, picker.Cell(0, c.row));
        // The icon columns draw no text, so only the number of images carries information.
        EXPECT_EQ("", picker.Cell(1, c.row, nullptr, &attributes));
        EXPECT_EQ("", picker.Cell(2, c.row, nullptr, &targets));
        // Ghost's target names no fixture and so draws no icon; a target counts only when it names
        // a patched fixture.
        EXPECT_EQ(c.attributes, attributes) << c.label;
        EXPECT_EQ(c.targets, targets) << c.label;
    }
}

TEST(DialogSelectCueList, AChosenListDestroyedWhileOpenIsDropped)
{
    SPicker picker(Dimmers(1), PlainCueLists(3));
    // SetCueList picks a list directly, without a click, and it enables Ok just as a press does.
    picker.Picker()->SetCueList(picker.List(2));
    EXPECT_TRUE(picker.Picker()->GetOkButton()->IsEnabled());
    // Once the removal has settled, the grid drops to two rows and the pick is cleared. Ok is then
    // off, and Return leaves the dialog open.
    picker.Lists().RemoveCueLists({picker.List(2)});
    ASSERT_TRUE(picker.Settle());
    EXPECT_EQ(2u, picker.Picker()->GetGrid()->GetRowCount());
    EXPECT_EQ(nullptr, picker.Picker()->GetCueList());
    EXPECT_FALSE(picker.Picker()->GetOkButton()->IsEnabled());
    picker.ui.Key(SDLK_RETURN);
    picker.ui.Ticks(1);
    EXPECT_NE(nullptr, picker.Picker());
    // The rows left still draw.
    EXPECT_EQ("L2", picker.Cell(0, 1));
}
