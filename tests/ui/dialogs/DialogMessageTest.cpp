/*
 * Tests the message box shown modally on a harness root. They cover its fixed layout and how
 * showing Cancel moves Ok, and how Return, Escape and button clicks set the result to 1 or 2. They
 * also cover the upper-cased caption and the optional link on the second line. Each test builds a
 * fresh CUiHarness, checks it is ready and shows a new dialog through ShowMessage.
 */
#include "ui/dialogs/DialogMessage.h"

#include "support/AreaTestSupport.h"
#include "support/UiHarness.h"
#include "ui/widgets/CaptionBar.h"
#include "ui/widgets/Label.h"
#include "ui/widgets/ViewButton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Shows a message box on the harness's root, as an owner does.
CDialogMessage* ShowMessage(CUiHarness& ui)
{
    // The root is passed as parent and then shown modal. Tests never delete the dialog: after a
    // result, the owner's next tick closes and deletes it.
    CDialogMessage* dialog = new CDialogMessage(&ui.Root());
    ui.Root().ShowModal(dialog);
    return dialog;
}
} // namespace

TEST(DialogMessage, OkTakesCancelsPlaceUntilCancelIsShown)
{
    CUiHarness ui;
    ASSERT_TRUE(ui.IsReady());
    CDialogMessage* dialog = ShowMessage(ui);
    EXPECT_EQ(650, dialog->GetWidth());
    EXPECT_EQ(200, dialog->GetHeight());
    // Alone, Ok ends flush at the bottom right: x 550 + width 100 = 650, the dialog's width, and y
    // 160 + 40 = 200, its height.
    EXPECT_EQ(MakeRect(550, 160, 100, 40), dialog->GetOkButton()->GetRect());
    EXPECT_FALSE(dialog->GetCancelButton()->IsVisible());
    dialog->ShowCancel(true);
    EXPECT_EQ(MakeRect(550, 160, 100, 40), dialog->GetCancelButton()->GetRect());
    // Cancel takes the rightmost slot, and Ok moves 104 to its left (550 - 104 = 446): one button
    // width of 100 plus a gap of 4.
    EXPECT_EQ(MakeRect(446, 160, 100, 40), dialog->GetOkButton()->GetRect());
    // The label's own height is read back, so only its position and its width of 500 are pinned.
    EXPECT_EQ(MakeRect(75, 60, 500, dialog->GetLine1()->GetHeight()), dialog->GetLine1()->GetRect());
    EXPECT_EQ(100, dialog->GetLine2()->GetY());
    EXPECT_EQ(dialog->GetHeight(), dialog->GetCaptionBar()->GetHeight());
}

TEST(DialogMessage, ReturnSetsTheResultOnlyWhenReleased)
{
    CUiHarness ui;
    ASSERT_TRUE(ui.IsReady());
    CDialogMessage* dialog = ShowMessage(ui);
    // A key down only presses Ok; the result stays 0 until the key comes up.
    ui.KeyDown(SDLK_RETURN);
    EXPECT_TRUE(dialog->GetOkButton()->IsPressed());
    EXPECT_EQ(0, dialog->GetResult());
    ui.KeyUp(SDLK_RETURN);
    EXPECT_EQ(1, dialog->GetResult());
}

TEST(DialogMessage, EscapeCancelsEvenWhileCancelIsHidden)
{
    CUiHarness ui;
    ASSERT_TRUE(ui.IsReady());
    CDialogMessage* dialog = ShowMessage(ui);
    ui.Key(SDLK_ESCAPE);
    EXPECT_EQ(2, dialog->GetResult());
    // The owner's next tick closes and deletes it.
    ui.Ticks(1);
    EXPECT_EQ(nullptr, ui.Root().GetModalChild());
}

TEST(DialogMessage, ButtonsSetOneAndTwo)
{
    struct SCase
    {
        bool cancel;
        int expected;
    };
    // Each row gets its own harness and dialog, so the first click's result cannot carry into the
    // second. Cancel is shown in both rows, so Ok is in its shifted place.
    for (const SCase& row : {SCase{false, 1}, SCase{true, 2}})
    {
        CUiHarness ui;
        ASSERT_TRUE(ui.IsReady());
        CDialogMessage* dialog = ShowMessage(ui);
        dialog->ShowCancel(true);
        CViewButton* button = row.cancel ? dialog->GetCancelButton() : dialog->GetOkButton();
        const CRect rect = button->GetScreenRect();
        ui.Click(rect.GetX() + 10, rect.GetY() + 10);
        EXPECT_EQ(row.expected, dialog->GetResult());
    }
}

TEST(DialogMessage, TitleInCapitalsLinesAsWritten)
{
    CUiHarness ui;
    ASSERT_TRUE(ui.IsReady());
    CDialogMessage* dialog = ShowMessage(ui);
    dialog->SetTitle("Check for updates", false);
    dialog->SetText("First line", false);
    dialog->SetText2("second line", false);
    // Only the title is upper-cased; both lines keep their case.
    EXPECT_EQ("CHECK FOR UPDATES", dialog->GetCaptionBar()->GetCaption());
    EXPECT_EQ("First line", dialog->GetLine1()->GetText());
    EXPECT_EQ("second line", dialog->GetLine2()->GetText());
}

TEST(DialogMessage, TheLinkOpensOnlyWhileSetAndKeepsTheBoxOpen)
{
    CUiHarness ui;
    ASSERT_TRUE(ui.IsReady());
    std::vector<std::string> opened;
    // The opener is static and shared by every CDialogMessage. The test resets it to nullptr at
    // its end so that no later dialog calls a lambda holding this test's dead vector.
    CDialogMessage::SetLinkOpener([&opened](const std::string& address) { opened.push_back(address); });
    CDialogMessage* dialog = ShowMessage(ui);
    dialog->SetText2("Please download it", false);
    dialog->SetLink("https://example.invalid/download");
    const CRect line = dialog->GetLine2()->GetScreenRect();
    ui.Click(line.GetX() + 5, line.GetY() + 5);
    EXPECT_EQ(std::vector<std::string>{"https://example.invalid/download"}, opened);
    EXPECT_EQ(0, dialog->GetResult());
    // With an empty link a click opens nothing, so the count stays at 1.
    dialog->SetLink("");
    ui.Click(line.GetX() + 5, line.GetY() + 5);
    EXPECT_EQ(1u, opened.size());
    EXPECT_EQ(0, dialog->GetResult());
    CDialogMessage::SetLinkOpener(nullptr);
}
