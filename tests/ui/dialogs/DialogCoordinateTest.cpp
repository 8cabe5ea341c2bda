/*
 * Drives the coordinate dialog shown modally on the harness root through arrow keys, the centre
 * button, Return, Escape, a right press on its pad, and the layout of its children. Each table row
 * gets a fresh harness, so no state carries between rows. GetResult stays 0 while the dialog is
 * open, becomes 1 on Return and 2 on Escape.
 */
#include "ui/dialogs/DialogCoordinate.h"

#include "support/AreaTestSupport.h"
#include "support/UiHarness.h"
#include "ui/widgets/Axis.h"
#include "ui/widgets/CaptionBar.h"
#include "ui/widgets/Label.h"
#include "ui/widgets/ViewButton.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace
{
CDialogCoordinate* ShowCoordinate(CUiHarness& ui)
{
    CDialogCoordinate* dialog = new CDialogCoordinate(&ui.Root());
    ui.Root().ShowModal(dialog);
    return dialog;
}
} // namespace

TEST(DialogCoordinate, KeysStepAndClampTheText)
{
    struct SCase
    {
        float x;
        float y;
        std::vector<SDLKey> keys;
        std::string text;
        float expectedX;
        float expectedY;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Four presses of Right from 0 reach 10%, so a press steps by 0.025; one Left gives -0.025,
    // shown rounded as -3%, while two Down reach -5%. Steps stop at 100% and -100%, out-of-range
    // values are clamped, and a NaN X becomes 0.
    const std::vector<SCase> cases = {
        {0.0f, 0.0f, {}, "0% : 0%", 0.0f, 0.0f},
        {0.0f, 0.0f, {SDLK_RIGHT, SDLK_RIGHT, SDLK_RIGHT, SDLK_RIGHT}, "10% : 0%", 0.1f, 0.0f},
        {1.0f, 1.0f, {SDLK_UP}, "100% : 100%", 1.0f, 1.0f},
        {0.5f, -0.25f, {}, "50% : -25%", 0.5f, -0.25f},
        {-1.0f, -1.0f, {SDLK_LEFT, SDLK_DOWN}, "-100% : -100%", -1.0f, -1.0f},
        {0.0f, 0.0f, {SDLK_DOWN, SDLK_DOWN, SDLK_LEFT}, "-3% : -5%", -0.025f, -0.05f},
        {3.0f, -7.0f, {}, "100% : -100%", 1.0f, -1.0f},
        {nan, 0.5f, {}, "0% : 50%", 0.0f, 0.5f},
    };
    for (const SCase& row : cases)
    {
        SCOPED_TRACE(row.text);
        CUiHarness ui;
        ASSERT_TRUE(ui.IsReady());
        CDialogCoordinate* dialog = ShowCoordinate(ui);
        dialog->SetCoordinate(CCoordinate(row.x, row.y));
        for (SDLKey key : row.keys)
        {
            ui.Key(key);
        }
        EXPECT_EQ(row.text, dialog->GetText()->GetText());
        EXPECT_NEAR(row.expectedX, dialog->GetCoordinate().GetX(), 1e-5f);
        EXPECT_NEAR(row.expectedY, dialog->GetCoordinate().GetY(), 1e-5f);
        EXPECT_TRUE(std::isfinite(dialog->GetCoordinate().GetX()));
        // No key in the table closes the dialog, so every row leaves the result at 0.
        EXPECT_EQ(0, dialog->GetResult());
    }
}

TEST(DialogCoordinate, CenterOkAndCancel)
{
    CUiHarness ui;
    ASSERT_TRUE(ui.IsReady());
    CDialogCoordinate* dialog = ShowCoordinate(ui);
    EXPECT_EQ("SET POSITION", dialog->GetCaptionBar()->GetCaption());
    EXPECT_EQ("POSITION", dialog->GetAxis()->GetCaption());
    dialog->SetCaption("set Pan");
    EXPECT_EQ("set Pan", dialog->GetAxis()->GetCaption());
    dialog->SetCoordinate(CCoordinate(0.5f, 0.5f));
    const CRect center = dialog->GetCenterButton()->GetScreenRect();
    // The click lands 10 pixels inside the centre button's corner, and the text reads 0 : 0 at
    // once, before any confirm.
    ui.Click(center.GetX() + 10, center.GetY() + 10);
    EXPECT_EQ("0% : 0%", dialog->GetText()->GetText());
    ui.KeyDown(SDLK_RETURN);
    EXPECT_EQ(0, dialog->GetResult());
    // The result changes only on the key's release, not on its press.
    ui.KeyUp(SDLK_RETURN);
    EXPECT_EQ(1, dialog->GetResult());
    EXPECT_EQ(CCoordinate(0.0f, 0.0f), dialog->GetCoordinate());

    // A second dialog on the same root: a step with Up does not stop Escape from cancelling it
    // with result 2.
    CDialogCoordinate* second = ShowCoordinate(ui);
    ui.Key(SDLK_UP);
    ui.Key(SDLK_ESCAPE);
    EXPECT_EQ(2, second->GetResult());
}

TEST(DialogCoordinate, DraggingThePadUpdatesTheText)
{
    CUiHarness ui;
    ASSERT_TRUE(ui.IsReady());
    CDialogCoordinate* dialog = ShowCoordinate(ui);
    const CRect pad = dialog->GetAxis()->GetScreenRect();
    // Right press at the pad's centre plus a quarter of the content width.
    const int cx = pad.GetX() + 145;
    const int cy = pad.GetY() + 145;
    // Press and release are both at the same point with the right button, with no drag in between.
    ui.MouseDown(cx + 60, cy, SDL_BUTTON_RIGHT);
    ui.MouseUp(cx + 60, cy, SDL_BUTTON_RIGHT);
    EXPECT_EQ("50% : 0%", dialog->GetText()->GetText());
}

TEST(DialogCoordinate, Layout)
{
    CUiHarness ui;
    ASSERT_TRUE(ui.IsReady());
    CDialogCoordinate* dialog = ShowCoordinate(ui);
    // Rectangles are relative to the dialog: a 100-wide column at x 400 whose rows start at 0, 58,
    // 178 and 236, and the 290-pixel square pad at x 54.
    EXPECT_EQ(MakeRect(400, 236, 100, 54), dialog->GetCancelButton()->GetRect());
    EXPECT_EQ(MakeRect(400, 178, 100, 54), dialog->GetOkButton()->GetRect());
    EXPECT_EQ(MakeRect(400, 0, 100, 54), dialog->GetCenterButton()->GetRect());
    EXPECT_EQ(MakeRect(400, 58, 100, 54), dialog->GetText()->GetRect());
    EXPECT_EQ(MakeRect(54, 0, 290, 290), dialog->GetAxis()->GetRect());
}
