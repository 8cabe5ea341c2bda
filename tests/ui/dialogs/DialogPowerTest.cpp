/*
 * Tests the closing-down dialog added straight to a harness. They check its fixed 650 x 250
 * layout, its caption and texts, and a progress bar that grows each tick and posts an SDL quit
 * once full. They also check that a mouse release over the dialog cancels it with result 2.
 */
#include "ui/dialogs/DialogPower.h"

#include "support/AreaTestSupport.h"
#include "support/UiHarness.h"
#include "ui/widgets/CaptionBar.h"
#include "ui/widgets/Label.h"
#include "ui/widgets/ProgressBar.h"

#include <gtest/gtest.h>

TEST(DialogPower, TextsAndLayout)
{
    CUiHarness ui;
    ASSERT_TRUE(ui.IsReady());
    // ui.Add puts the dialog on the harness directly, with no modal owner.
    CDialogPower* dialog = ui.Add<CDialogPower>();
    EXPECT_EQ(650, dialog->GetWidth());
    EXPECT_EQ(250, dialog->GetHeight());
    EXPECT_EQ("CLOSING DOWN", dialog->GetCaptionBar()->GetShownCaption());
    EXPECT_EQ(CRgba(255, 255, 0, 255), dialog->GetCaptionBar()->GetForegroundColour());
    EXPECT_EQ("Keep depressed for 2 seconds", dialog->GetLine1()->GetText());
    EXPECT_EQ("Release to cancel", dialog->GetLine2()->GetText());
    EXPECT_EQ(CPoint(75, 150), dialog->GetLine1()->GetPosition());
    EXPECT_EQ(CPoint(75, 190), dialog->GetLine2()->GetPosition());
    const CProgressBar* bar = dialog->GetProgressBar();
    // The bar starts 4 pixels right of the caption bar's width and stops 4 pixels short of the
    // dialog's right edge.
    EXPECT_EQ(dialog->GetCaptionBar()->GetWidth() + 4, bar->GetX());
    EXPECT_EQ(650 - bar->GetX() - 4, bar->GetWidth());
}

TEST(DialogPower, FullAfterFortyTicksNotThirtyEight)
{
    struct SCase
    {
        int ticks;
        bool quits;
    };
    // The bar grows 0.025 a tick, so it reaches 1.0 and asks to quit at tick 40. At 38 and 39
    // ticks it holds 0.95 and 0.975 and has asked for nothing.
    for (const SCase& row : {SCase{38, false}, SCase{39, false}, SCase{40, true}})
    {
        CUiHarness ui;
        ASSERT_TRUE(ui.IsReady());
        CDialogPower* dialog = ui.Add<CDialogPower>();
        int code = 0;
        for (int i = 0; i < row.ticks && code == 0; ++i)
        {
            ui.Ticks(1);
        }
        EXPECT_EQ(row.quits, dialog->GetQuitRequests() > 0) << row.ticks << " ticks";
        // The quit request is an SDL quit: the next event ends the loop.
        code = ui.Move(1, 1);
        EXPECT_EQ(row.quits ? 2 : 0, code) << row.ticks << " ticks";
        // The bar reads ticks × 0.025 in every row, for example 38 × 0.025 = 0.95.
        EXPECT_NEAR(row.ticks * 0.025f, dialog->GetProgressBar()->GetValue(), 1e-4f);
    }
}

TEST(DialogPower, AReleaseOnTheDialogCancels)
{
    CUiHarness ui;
    ASSERT_TRUE(ui.IsReady());
    CDialogPower* dialog = ui.Add<CDialogPower>();
    // The dialog is placed at (100, 100), so (300, 200) is inside it. The release alone, with no
    // press first, gives result 2.
    dialog->SetRect(MakeRect(100, 100, 650, 250));
    ui.MouseUp(300, 200);
    EXPECT_EQ(2, dialog->GetResult());
}
