/*
 * Tests the stack-list picker, a single-grid dialog that an owner area opens modally. On close,
 * the owner keeps the result code and, on result 1 only, the picked stack list. SStackPicker
 * builds a show with one dimmer, one cue list and the given stack lists, opens the dialog and
 * ticks once. Unlike the cue-list picker, a double click here only picks a row, and Return is what
 * confirms. The last test checks that the pick is dropped when the engine destroys the picked
 * list's mirror.
 */
#include "ui/dialogs/DialogSelectStackList.h"

#include "support/CueViewSupport.h"
#include "ui/widgets/CaptionBar.h"
#include "ui/widgets/Grid.h"
#include "ui/widgets/ViewButton.h"

#include <gtest/gtest.h>

#include <SDL.h>

namespace
{
// Opens the picker and keeps what it hands back, as an owner does.
class CStackPickerOwner : public CArea
{
public:
    CStackPickerOwner(CArea* parent, CProxyTavrik* root) : CArea(parent, 1024, 600), m_root(root) {}
    void Open()
    {
        picker = new CDialogSelectStackList(this, m_root);
        ShowModal(picker);
    }
    void OnModalClosed(CArea* dialog, int result) override
    {
        if (dialog == picker)
        {
            closedWith = result;
            // Only result 1 hands back the stack list; any other result leaves chosen null.
            chosen = result == 1 ? picker->GetStackList() : nullptr;
            picker = nullptr;
        }
    }
    CDialogSelectStackList* picker = nullptr;
    int closedWith = 0;
    CPrxStackList* chosen = nullptr;

private:
    CProxyTavrik* m_root;
};

struct SStackPicker : SCueView<CStackPickerOwner>
{
    explicit SStackPicker(const std::vector<SShowStackList>& stackLists)
        : SCueView<CStackPickerOwner>(Dimmers(1), PlainCueLists(1), stackLists)
    {
        view->Open();
        ui.Ticks(1);
    }
    CDialogSelectStackList* Picker() { return view->picker; }
    std::string Cell(uint32_t column, uint32_t row, bool* highlight = nullptr, size_t* icons = nullptr)
    {
        std::string text;
        CRgba colour;
        bool lit = false;
        std::vector<CKelmarImage> images;
        // GetCell is called as the grid calls it, with the dialog passed first and every drawn
        // value returned through the output parameters.
        CDialogSelectStackList::GetCell(Picker(), Picker()->GetGrid(), column, row, text, colour, lit,
                                        images);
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
    void ClickRow(uint32_t row)
    {
        // The base helper gives the screen point of the row's first cell, and a single click there
        // picks the row.
        const CPoint point = SCueView<CStackPickerOwner>::Cell(Picker()->GetGrid(), 0, row);
        ui.Click(point.x, point.y);
    }
};

std::vector<SShowStackList> TwoStackLists()
{
    // Two stack lists: Show for row 0 and Spare for row 1.
    return {{"Show", false, {{"L1"}, {}}}, {"Spare", true, {}}};
}
} // namespace

TEST(DialogSelectStackList, OkWaitsForAPressedRowAndADoubleClickDoesNotConfirm)
{
    SStackPicker picker(TwoStackLists());
    ASSERT_NE(nullptr, picker.Picker());
    EXPECT_EQ("SELECT STACKLIST", picker.Picker()->GetCaptionBar()->GetCaption());
    EXPECT_EQ("STACKLISTS", picker.Picker()->GetGrid()->GetColumnTitle(0));
    EXPECT_EQ(2u, picker.Picker()->GetGrid()->GetRowCount());
    EXPECT_EQ(200, picker.Picker()->GetGrid()->GetColumnWidth(0));
    EXPECT_FALSE(picker.Picker()->GetOkButton()->IsEnabled());
    const CPoint point = picker.SCueView<CStackPickerOwner>::Cell(picker.Picker()->GetGrid(), 0, 1);
    // A double click on row 1 picks it but leaves the dialog open, and the picker is still there
    // after a tick.
    picker.ui.DoubleClick(point.x, point.y);
    picker.ui.Ticks(1);
    ASSERT_NE(nullptr, picker.Picker());
    EXPECT_EQ(picker.StackList(1), picker.Picker()->GetStackList());
    EXPECT_TRUE(picker.Picker()->GetOkButton()->IsEnabled());
    bool highlight = false;
    // Only the picked row is lit. Return on the now-enabled Ok then closes with result 1 and that
    // list.
    picker.Cell(0, 1, &highlight);
    EXPECT_TRUE(highlight);
    picker.Cell(0, 0, &highlight);
    EXPECT_FALSE(highlight);
    picker.ui.Key(SDLK_RETURN);
    picker.ui.Ticks(1);
    EXPECT_EQ(nullptr, picker.Picker());
    EXPECT_EQ(1, picker.view->closedWith);
    EXPECT_EQ(picker.StackList(1), picker.view->chosen);
}

TEST(DialogSelectStackList, TheAttributeColumnStaysEmptyAndEscapeCancels)
{
    SStackPicker picker(TwoStackLists());
    for (uint32_t row = 0; row < 2; ++row)
    {
        size_t icons = 9;
        // Column 1 shows neither text nor icons in any row. The 9 is overwritten by Cell with the
        // real count.
        EXPECT_EQ("", picker.Cell(1, row, nullptr, &icons));
        EXPECT_EQ(0u, icons);
    }
    EXPECT_EQ("Show", picker.Cell(0, 0));
    picker.ClickRow(0);
    EXPECT_TRUE(picker.Picker()->GetOkButton()->IsEnabled());
    // Escape closes with result 2 and hands back no list, even though row 0 was picked and Ok was
    // enabled.
    picker.ui.Key(SDLK_ESCAPE);
    picker.ui.Ticks(1);
    EXPECT_EQ(nullptr, picker.Picker());
    EXPECT_EQ(2, picker.view->closedWith);
    EXPECT_EQ(nullptr, picker.view->chosen);
}

TEST(DialogSelectStackList, AChosenListDestroyedWhileOpenIsDropped)
{
    SStackPicker picker(TwoStackLists());
    // Stack-list mirrors follow the engine by position: removing the last
    // list is what destroys a mirror.
    picker.ClickRow(1);
    ASSERT_EQ(picker.StackList(1), picker.Picker()->GetStackList());
    // Once the removal settles, the grid has one row, the pick is null and Ok is off, and the
    // remaining row still draws.
    picker.StackLists().RemoveStackLists({picker.StackList(1)});
    ASSERT_TRUE(picker.Settle());
    EXPECT_EQ(1u, picker.Picker()->GetGrid()->GetRowCount());
    EXPECT_EQ(nullptr, picker.Picker()->GetStackList());
    EXPECT_FALSE(picker.Picker()->GetOkButton()->IsEnabled());
    EXPECT_EQ("Show", picker.Cell(0, 0));
}
