/*
 * Tests the float dialog's soft fader and its three preset buttons. The buttons are labelled as
 * percentages of the range, and the tests also cover clamping, arrow steps and how Return and
 * Escape close the dialog. ShowFloat shows a new dialog modal on the harness root. ClickButton
 * presses a point 10 pixels inside a button's screen rect.
 */
#include "ui/dialogs/DialogFloat.h"

#include "support/AreaTestSupport.h"
#include "support/UiHarness.h"
#include "ui/widgets/CaptionBar.h"
#include "ui/widgets/SoftFader.h"
#include "ui/widgets/ViewButton.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace
{
CDialogFloat* ShowFloat(CUiHarness& ui)
{
    CDialogFloat* dialog = new CDialogFloat(&ui.Root());
    ui.Root().ShowModal(dialog);
    return dialog;
}

void ClickButton(CUiHarness& ui, CViewButton* button)
{
    const CRect rect = button->GetScreenRect();
    ui.Click(rect.GetX() + 10, rect.GetY() + 10);
}
} // namespace

TEST(DialogFloat, PresetTextsFollowTheRange)
{
    struct SCase
    {
        float minimum;
        float maximum;
        std::string low;
        std::string middle;
        std::string high;
    };
    // The labels are the minimum, the midpoint and the maximum times 100. The range 0..3 gives 0%,
    // 150% and 300%, while -1..1 gives -100%, 0% and 100%.
    for (const SCase& row :
         {SCase{0.0f, 1.0f, "0%", "50%", "100%"}, SCase{-1.0f, 1.0f, "-100%", "0%", "100%"},
          SCase{0.0f, 3.0f, "0%", "150%", "300%"}})
    {
        CUiHarness ui;
        ASSERT_TRUE(ui.IsReady());
        CDialogFloat* dialog = ShowFloat(ui);
        EXPECT_EQ("SET VALUE", dialog->GetCaptionBar()->GetCaption());
        dialog->SetMinimum(row.minimum);
        dialog->SetMaximum(row.maximum);
        EXPECT_EQ(row.low, dialog->GetMinimumButton()->GetText());
        EXPECT_EQ(row.middle, dialog->GetMiddleButton()->GetText());
        EXPECT_EQ(row.high, dialog->GetMaximumButton()->GetText());
    }
}

TEST(DialogFloat, ValuesAreClampedAndNeverNotFinite)
{
    struct SCase
    {
        float given;
        float expected;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (const SCase& row : {SCase{1.5f, 1.0f}, SCase{-0.5f, 0.0f}, SCase{0.25f, 0.25f}, SCase{nan, 0.4f},
                             SCase{inf, 0.4f}, SCase{-inf, 0.4f}})
    {
        SCOPED_TRACE(row.given);
        CUiHarness ui;
        ASSERT_TRUE(ui.IsReady());
        CDialogFloat* dialog = ShowFloat(ui);
        // Setting 0.4 first shows that a NaN or infinite value leaves the previous value in place.
        // Finite values outside the default 0..1 range are clamped to its ends.
        dialog->SetValue(0.4f);
        dialog->SetValue(row.given);
        EXPECT_FLOAT_EQ(row.expected, dialog->GetValue());
        EXPECT_TRUE(std::isfinite(dialog->GetValue()));
    }
}

TEST(DialogFloat, ArrowsStepOneHundredthAndStopAtTheEnds)
{
    struct SCase
    {
        SDLKey key;
        float start;
        float expected;
    };
    // Up and Right add 0.01, while Down and Left subtract it, and each stops at 0 and 1. The
    // result stays 0 because arrow keys do not close the dialog.
    for (const SCase& row :
         {SCase{SDLK_UP, 0.5f, 0.51f}, SCase{SDLK_RIGHT, 0.5f, 0.51f}, SCase{SDLK_DOWN, 0.5f, 0.49f},
          SCase{SDLK_LEFT, 0.5f, 0.49f}, SCase{SDLK_UP, 1.0f, 1.0f}, SCase{SDLK_RIGHT, 1.0f, 1.0f},
          SCase{SDLK_DOWN, 0.0f, 0.0f}})
    {
        CUiHarness ui;
        ASSERT_TRUE(ui.IsReady());
        CDialogFloat* dialog = ShowFloat(ui);
        dialog->SetValue(row.start);
        ui.Key(row.key);
        // 0.51 and 0.49 cannot be stored exactly as floats, hence the 1e-5 tolerance.
        EXPECT_NEAR(row.expected, dialog->GetValue(), 1e-5f);
        EXPECT_EQ(0, dialog->GetResult());
    }
}

TEST(DialogFloat, PresetButtonsSetTheFaderAndKeysClose)
{
    CUiHarness ui;
    ASSERT_TRUE(ui.IsReady());
    CDialogFloat* dialog = ShowFloat(ui);
    // Only the minimum is changed, so the range is -1..1 and the middle button sets 0.
    dialog->SetMinimum(-1.0f);
    ClickButton(ui, dialog->GetMaximumButton());
    EXPECT_FLOAT_EQ(1.0f, dialog->GetValue());
    ClickButton(ui, dialog->GetMinimumButton());
    EXPECT_FLOAT_EQ(-1.0f, dialog->GetValue());
    ClickButton(ui, dialog->GetMiddleButton());
    EXPECT_FLOAT_EQ(0.0f, dialog->GetValue());
    EXPECT_EQ(0, dialog->GetResult());
    // Return closes on key-up, not key-down, so the result is still 0 between the two events.
    ui.KeyDown(SDLK_RETURN);
    EXPECT_EQ(0, dialog->GetResult());
    ui.KeyUp(SDLK_RETURN);
    EXPECT_EQ(1, dialog->GetResult());

    // A second dialog can be shown on the same harness once the first has closed.
    CDialogFloat* second = ShowFloat(ui);
    ui.Key(SDLK_ESCAPE);
    EXPECT_EQ(2, second->GetResult());
}

TEST(DialogFloat, Layout)
{
    CUiHarness ui;
    ASSERT_TRUE(ui.IsReady());
    CDialogFloat* dialog = ShowFloat(ui);
    EXPECT_EQ(MakeRect(400, 190, 100, 60), dialog->GetCancelButton()->GetRect());
    EXPECT_EQ(MakeRect(296, 190, 100, 60), dialog->GetOkButton()->GetRect());
    EXPECT_EQ(54, dialog->GetFader()->GetX());
    EXPECT_EQ(446, dialog->GetFader()->GetWidth());
    EXPECT_EQ(MakeRect(54, 0, 60, 60), dialog->GetMinimumButton()->GetRect());
    // The middle button is centred on the fader: 54 + 446 / 2 is 277, less half the button's 60.
    // Cancel, fader and maximum button all end at x = 500.
    EXPECT_EQ(MakeRect(54 + 223 - 30, 0, 60, 60), dialog->GetMiddleButton()->GetRect());
    EXPECT_EQ(MakeRect(440, 0, 60, 60), dialog->GetMaximumButton()->GetRect());
}
