/*
 * Tests the record-method dialog. Each way of closing it reports a result and a method to the
 * owner's OnModalClosed, a held Return keeps the dialog open until it is released, and its five
 * buttons are laid out in one column.
 */
#include "ui/dialogs/DialogRecordMethod.h"

#include "support/AreaTestSupport.h"
#include "support/UiHarness.h"
#include "ui/widgets/CaptionBar.h"
#include "ui/widgets/ViewButton.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
// An owner that records what the dialog told it as it closed.
class COwner : public CArea
{
public:
    // A parentless area that the tests make the harness root; its fields stay at -1 until a dialog
    // closes.
    COwner() : CArea(nullptr) {}
    void OnModalClosed(CArea* dialog, int result) override
    {
        closedResult = result;
        // The cast holds because this owner only ever shows CDialogRecordMethod.
        closedMethod = static_cast<CDialogRecordMethod*>(dialog)->GetMethod();
    }
    int closedResult = -1;
    int closedMethod = -1;
};

void ClickButton(CUiHarness& ui, CViewButton* button)
{
    const CRect rect = button->GetScreenRect();
    ui.Click(rect.GetX() + 10, rect.GetY() + 10);
}
} // namespace

TEST(DialogRecordMethod, EveryClosePathGivesItsMethodAndResult)
{
    struct SCase
    {
        const char* what;
        std::function<void(CUiHarness&, CDialogRecordMethod*, COwner*)> close;
        int result;
        int method;
    };
    // The methods are Append 0, Insert 1, Replace 2, Merge 3 and Cancel 4. A choice closes with
    // result 1 and Cancel with result 2. Return picks Insert and Escape acts as Cancel. A dialog
    // replaced by a second one closes with result 0 and keeps the method 4 it started with.
    const std::vector<SCase> cases = {
        {"Append", [](CUiHarness& ui, CDialogRecordMethod* d, COwner*) { ClickButton(ui, d->GetButton(0)); },
         1, 0},
        {"Insert", [](CUiHarness& ui, CDialogRecordMethod* d, COwner*) { ClickButton(ui, d->GetButton(1)); },
         1, 1},
        {"Replace", [](CUiHarness& ui, CDialogRecordMethod* d, COwner*) { ClickButton(ui, d->GetButton(2)); },
         1, 2},
        {"Merge", [](CUiHarness& ui, CDialogRecordMethod* d, COwner*) { ClickButton(ui, d->GetButton(3)); },
         1, 3},
        {"Cancel", [](CUiHarness& ui, CDialogRecordMethod* d, COwner*) { ClickButton(ui, d->GetButton(4)); },
         2, 4},
        {"Return", [](CUiHarness& ui, CDialogRecordMethod*, COwner*) { ui.Key(SDLK_RETURN); }, 1, 1},
        {"Escape", [](CUiHarness& ui, CDialogRecordMethod*, COwner*) { ui.Key(SDLK_ESCAPE); }, 2, 4},
        // A second dialog shown by the same owner closes the first unanswered.
        {"replaced",
         [](CUiHarness&, CDialogRecordMethod*, COwner* owner)
         { owner->ShowModal(new CDialogRecordMethod(owner)); },
         0, 4},
    };
    for (const SCase& row : cases)
    {
        SCOPED_TRACE(row.what);
        CUiHarness ui;
        ASSERT_TRUE(ui.IsReady());
        COwner* owner = new COwner();
        ui.SetRoot(owner);
        CDialogRecordMethod* dialog = new CDialogRecordMethod(owner);
        owner->ShowModal(dialog);
        // Before any choice, the method is 4, the same as Cancel.
        EXPECT_EQ(4, dialog->GetMethod());
        row.close(ui, dialog, owner);
        // The owner is checked only after one tick has passed since the close.
        ui.Ticks(1);
        EXPECT_EQ(row.result, owner->closedResult);
        EXPECT_EQ(row.method, owner->closedMethod);
    }
}

TEST(DialogRecordMethod, ReturnHeldKeepsTheDialogOpenUntilReleased)
{
    CUiHarness ui;
    ASSERT_TRUE(ui.IsReady());
    CDialogRecordMethod* dialog = new CDialogRecordMethod(&ui.Root());
    ui.Root().ShowModal(dialog);
    ui.KeyDown(SDLK_RETURN);
    // While Return is held, Insert shows as pressed and the result stays 0; the dialog closes on
    // key up.
    EXPECT_TRUE(dialog->GetButton(1)->IsPressed());
    EXPECT_EQ(0, dialog->GetResult());
    ui.KeyUp(SDLK_RETURN);
    EXPECT_EQ(1, dialog->GetResult());
    EXPECT_EQ(1, dialog->GetMethod());
}

TEST(DialogRecordMethod, ButtonsFillOneColumnInOrder)
{
    CUiHarness ui;
    ASSERT_TRUE(ui.IsReady());
    CDialogRecordMethod* dialog = new CDialogRecordMethod(&ui.Root());
    ui.Root().ShowModal(dialog);
    EXPECT_EQ("RECORD METHOD", dialog->GetCaptionBar()->GetCaption());
    const std::vector<std::string> texts = {"Append", "Insert", "Replace", "Merge", "Cancel"};
    // y tracks the previous button's bottom plus an 8-pixel gap, and each button must start at or
    // below it.
    int32_t y = 8;
    for (int i = 0; i < 5; ++i)
    {
        CViewButton* button = dialog->GetButton(i);
        EXPECT_EQ(texts[i], button->GetText());
        EXPECT_EQ(58, button->GetX());
        EXPECT_EQ(284, button->GetWidth());
        EXPECT_NEAR(40, button->GetHeight(), 1);
        EXPECT_GE(button->GetY(), y);
        y = button->GetY() + button->GetHeight() + 8;
    }
    // The column ends with Cancel's bottom at 242.
    EXPECT_EQ(242, dialog->GetButton(4)->GetBottom());
}
