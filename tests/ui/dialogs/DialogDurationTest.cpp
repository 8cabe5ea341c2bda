/*
 * Tests the duration dialog, where keys build a text entry of seconds and Return turns it into a
 * CTimeValue with hours, minutes, seconds and milliseconds. ShowDuration puts a fresh dialog on
 * the harness root, and Type maps a few letters to Backspace, the keypad point and x. Seconds
 * builds a preset time. Each case makes its own harness and checks IsReady before any dialog is
 * shown.
 */
#include "ui/dialogs/DialogDuration.h"

#include "support/AreaTestSupport.h"
#include "support/UiHarness.h"
#include "ui/widgets/CaptionBar.h"
#include "ui/widgets/Edit.h"
#include "ui/widgets/Label.h"
#include "ui/widgets/ViewButton.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace
{
// The returned pointer lets tests inspect the dialog after it is shown modal on the root.
CDialogDuration* ShowDuration(CUiHarness& ui)
{
    CDialogDuration* dialog = new CDialogDuration(&ui.Root());
    ui.Root().ShowModal(dialog);
    return dialog;
}

// Types the text key by key: digits, '.', 'b' for Backspace, 'k' for the
// keypad's point, 'x' for the letter x.
void Type(CUiHarness& ui, const std::string& keys)
{
    for (char c : keys)
    {
        if (c == 'b')
        {
            ui.Key(SDLK_BACKSPACE);
        }
        else if (c == 'k')
        {
            ui.Key(SDLK_KP_PERIOD);
        }
        else if (c == 'x')
        {
            ui.Key(SDLK_x);
        }
        else
        {
            // Digits and '.' are sent as their own character codes, which match SDL's key codes
            // for them.
            ui.Key(static_cast<SDLKey>(c));
        }
    }
}

CTimeValue Seconds(double seconds)
{
    CTimeValue time;
    time.SetSeconds(seconds);
    return time;
}
} // namespace

TEST(DialogDuration, TypingTable)
{
    struct SCase
    {
        double preset;
        std::string keys;
        std::string shown;
        bool positive;
        int hours;
        int minutes;
        int seconds;
        int milliseconds;
    };
    // Traced rows: a fresh preset 2.0 shows "2.00", and a digit replaces it while Backspace trims
    // it to "2.0". A lone point gains a leading zero, and a second point is ignored. "3723.5" is
    // 3600 + 120 + 3.5, giving 1 h 2 min 3 s 500 ms. A negative preset keeps its magnitude in the
    // fields, and only IsPositive reports the sign.
    const std::vector<SCase> cases = {
        {2.0, "", "2.00", true, 0, 0, 2, 0},
        {2.0, "5", "5", true, 0, 0, 5, 0},
        {2.0, "b", "2.0", true, 0, 0, 2, 0},
        {0.0, ".5", "0.5", true, 0, 0, 0, 500},
        {0.0, "k5", "0.5", true, 0, 0, 0, 500},
        {0.0, "90", "90", true, 0, 1, 30, 0},
        {0.0, "3723.5", "3723.5", true, 1, 2, 3, 500},
        {0.0, "1.5.", "1.5", true, 0, 0, 1, 500},
        {-1.5, "", "-1.50", false, 0, 0, 1, 500},
        // At most nine characters.
        {0.0, "12345678901", "123456789", true, 34293, 33, 9, 0},
        {0.0, "99999999", "99999999", true, 27777, 46, 40, 0},
        // Keys the dialog does not handle leave the entry as it is.
        {2.0, "x", "2.00", true, 0, 0, 2, 0},
        {0.0, "4x2", "42", true, 0, 0, 42, 0},
    };
    for (const SCase& row : cases)
    {
        SCOPED_TRACE(row.keys + " after " + std::to_string(row.preset));
        CUiHarness ui;
        ASSERT_TRUE(ui.IsReady());
        CDialogDuration* dialog = ShowDuration(ui);
        // A zero preset is skipped, so those rows start from the dialog's own empty entry.
        if (row.preset != 0.0)
        {
            dialog->SetTime(Seconds(row.preset));
        }
        Type(ui, row.keys);
        EXPECT_EQ(row.shown, dialog->GetEntry()->GetText());
        ui.Key(SDLK_RETURN);
        ASSERT_EQ(1, dialog->GetResult());
        const CTimeValue time = dialog->GetTime();
        EXPECT_EQ(row.positive, time.IsPositive());
        EXPECT_EQ(row.hours, time.GetHours());
        EXPECT_EQ(row.minutes, time.GetMinutes());
        // Single precision: large numbers are whole seconds at best.
        EXPECT_NEAR(row.seconds, time.GetWholeSeconds(), row.hours > 1000 ? 8 : 0);
        EXPECT_EQ(row.milliseconds, time.GetMillisecondsField());
    }
}

TEST(DialogDuration, UnhandledKeysKeepTheFreshPreset)
{
    CUiHarness ui;
    ASSERT_TRUE(ui.IsReady());
    CDialogDuration* dialog = ShowDuration(ui);
    dialog->SetTime(Seconds(2.0));
    // An unhandled key keeps the preset fresh and OK stays enabled. The first digit then clears
    // freshness and replaces the whole text.
    ui.Key(SDLK_x);
    EXPECT_TRUE(dialog->IsFresh());
    EXPECT_TRUE(dialog->GetOkButton()->IsEnabled());
    ui.Key(SDLK_7);
    EXPECT_FALSE(dialog->IsFresh());
    EXPECT_EQ("7", dialog->GetEntry()->GetText());
}

TEST(DialogDuration, KeypadDigitsTypeOnlyWithNumLock)
{
    struct SCase
    {
        int modifiers;
        std::string shown;
    };
    for (const SCase& row : {SCase{KMOD_NONE, ""}, SCase{KMOD_NUM, "5"}})
    {
        CUiHarness ui;
        ASSERT_TRUE(ui.IsReady());
        CDialogDuration* dialog = ShowDuration(ui);
        // Without NumLock the keypad 5 types nothing, yet the keypad point still adds a point.
        // From an empty entry that gives "0.", the same leading zero as the ".5" row.
        ui.Key(SDLK_KP5, row.modifiers);
        EXPECT_EQ(row.shown, dialog->GetEntry()->GetText());
        ui.Key(SDLK_KP_PERIOD, row.modifiers);
        EXPECT_EQ(row.shown.empty() ? "0." : row.shown + ".", dialog->GetEntry()->GetText());
    }
}

TEST(DialogDuration, EmptyEntryDisablesOkAndEscapeKeepsThePreset)
{
    CUiHarness ui;
    ASSERT_TRUE(ui.IsReady());
    CDialogDuration* dialog = ShowDuration(ui);
    EXPECT_EQ("ENTER TIME", dialog->GetCaptionBar()->GetCaption());
    EXPECT_EQ("SECONDS", dialog->GetUnitLabel()->GetText());
    EXPECT_FALSE(dialog->GetOkButton()->IsEnabled());
    dialog->SetTime(Seconds(12.25));
    EXPECT_EQ("12.25", dialog->GetEntry()->GetText());
    // Five Backspaces remove every character of "12.25", and the empty entry disables OK, so
    // Return leaves the result at 0 and the dialog open.
    Type(ui, "bbbbb");
    EXPECT_EQ("", dialog->GetEntry()->GetText());
    EXPECT_FALSE(dialog->GetOkButton()->IsEnabled());
    ui.Key(SDLK_RETURN);
    EXPECT_EQ(0, dialog->GetResult());
    Type(ui, "3");
    ui.Key(SDLK_ESCAPE);
    EXPECT_EQ(2, dialog->GetResult());
    // Escape after typing 3 discards the edit, and GetTime still returns the 12.25 preset.
    EXPECT_EQ(Seconds(12.25), dialog->GetTime());
}

TEST(DialogDuration, TagAndTitleAndLayout)
{
    CUiHarness ui;
    ASSERT_TRUE(ui.IsReady());
    CDialogDuration* dialog = ShowDuration(ui);
    dialog->SetTag(-7);
    EXPECT_EQ(-7, dialog->GetTag());
    dialog->SetTitle("Fade in");
    EXPECT_EQ("Fade in", dialog->GetTitleLabel()->GetText());
    // OK ends at 472 and Cancel starts at 476, a 4-pixel gap. Cancel's right edge at 596 matches
    // the title's 62 + 534. The entry ends at 522, with the unit label 4 pixels further on.
    EXPECT_EQ(MakeRect(476, 186, 120, 60), dialog->GetCancelButton()->GetRect());
    EXPECT_EQ(MakeRect(352, 186, 120, 60), dialog->GetOkButton()->GetRect());
    EXPECT_EQ(MakeRect(62, 4, 534, 60), dialog->GetTitleLabel()->GetRect());
    EXPECT_EQ(MakeRect(58, 68, 464, 60), dialog->GetEntry()->GetRect());
    EXPECT_EQ(526, dialog->GetUnitLabel()->GetX());
    EXPECT_EQ(1u, dialog->GetEntry()->GetAlignment());
}
