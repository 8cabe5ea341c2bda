/*
 * Checks the numeric keypad dialog's kinds, each shown modally over the bare root of a fresh UI
 * harness. Keys go through the harness as a user would press them, while values and texts are also
 * set directly to reach states such as a full entry. The tests read back the caption, the length
 * limit, which buttons are enabled or visible, the entry text and value, and the result: 0 while
 * open, 1 after Ok or a finished password, 2 after Escape.
 */
#include "ui/dialogs/DialogKeypad.h"

#include "support/UiHarness.h"
#include "ui/widgets/CaptionBar.h"
#include "ui/widgets/Edit.h"
#include "ui/widgets/ViewButton.h"

#include <gtest/gtest.h>

#include <SDL.h>

namespace
{
// A keypad shown over the bare root, as an options page shows it.
struct SKeypad
{
    explicit SKeypad(int kind)
    {
        keypad = new CDialogKeypad(&ui.Root(), kind);
        ui.Root().ShowModal(keypad);
        // Captures once after showing, so the keypad is laid out and painted before tests read
        // button rectangles or states.
        ui.Capture();
    }
    void Type(const std::string& keys)
    {
        for (char key : keys)
        {
            // Each character is passed as its key code. In SDL, the keys for digits and the period
            // have those characters' codes, so '8' types the 8 key.
            ui.Key(static_cast<SDLKey>(key));
        }
    }
    CUiHarness ui;
    CDialogKeypad* keypad = nullptr;
};
} // namespace

TEST(DialogKeypad, KindsSetCaptionAndLengthAndDigitsStopAtTheLength)
{
    struct Case
    {
        int kind;
        const char* caption;
        uint32_t preset;
        size_t maxLength;
        bool digitsEnabled;
    };
    // Max length follows the kind: 5 for a port, 3 for a universe, 15 for an IP. Digits and the
    // point are disabled once the preset fills that length: 65535 and 255 do, 8888 and 25 do not,
    // and 0 leaves room.
    const Case cases[] = {
        {kKeypadEditPort, "EDIT PORT", 8888, 5, true},
        {kKeypadEditPort, "EDIT PORT", 65535, 5, false},
        {kKeypadEditUniverse, "EDIT UNIVERSE", 255, 3, false},
        {kKeypadEditUniverse, "EDIT UNIVERSE", 25, 3, true},
        {kKeypadEditIp, "EDIT IP", 0, 15, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.caption + std::to_string(c.preset));
        SKeypad pad(c.kind);
        pad.keypad->SetValue(c.preset);
        EXPECT_EQ(c.caption, pad.keypad->GetCaptionBar()->GetCaption());
        EXPECT_EQ(c.maxLength, pad.keypad->GetMaxLength());
        for (int digit = 0; digit < 10; ++digit)
        {
            EXPECT_EQ(c.digitsEnabled, pad.keypad->GetDigitButton(digit)->IsEnabled());
        }
        EXPECT_EQ(c.digitsEnabled, pad.keypad->GetPointButton()->IsEnabled());
    }
}

TEST(DialogKeypad, PortPresetTakesOneMoreDigitThenBackspaceFreesThem)
{
    SKeypad pad(kKeypadEditPort);
    pad.keypad->SetValue(8888);
    // 8888 has room for one digit: 1 is taken, then 2 is ignored at the five-digit limit.
    pad.Type("12");
    EXPECT_EQ("88881", pad.keypad->GetText());
    EXPECT_FALSE(pad.keypad->GetDigitButton(2)->IsEnabled());
    pad.ui.Key(SDLK_BACKSPACE);
    EXPECT_EQ("8888", pad.keypad->GetText());
    EXPECT_TRUE(pad.keypad->GetDigitButton(2)->IsEnabled());
    // The value is read from the text after backspace, not from the preset.
    EXPECT_EQ(8888u, pad.keypad->GetValue());
}

TEST(DialogKeypad, BackspaceOnAnEmptyEntryStaysDisabledAndEmptyReadsZero)
{
    SKeypad pad(kKeypadEditUniverse);
    // An empty entry leaves nothing to delete, so backspace is disabled and the key does nothing.
    pad.keypad->SetText("");
    EXPECT_FALSE(pad.keypad->GetBackspaceButton()->IsEnabled());
    pad.ui.Key(SDLK_BACKSPACE);
    EXPECT_EQ("", pad.keypad->GetText());
    EXPECT_EQ(0u, pad.keypad->GetValue());
    pad.keypad->SetText("12.5");
    // Digits after a point are dropped: 12.5 reads 12.
    EXPECT_EQ(12u, pad.keypad->GetValue());
}

TEST(DialogKeypad, TheOwnersMaximumDisablesOkButKeepsTheEntryEditable)
{
    struct Case
    {
        int kind;
        uint32_t maximum;
        bool allowZero;
        const char* entry;
        bool okEnabled;
    };
    // allowZero decides the empty and zero entries: for a universe they are accepted, while for a
    // port both disable Ok. Entries above the maximum disable Ok too.
    const Case cases[] = {
        {kKeypadEditUniverse, 255, true, "255", true},   {kKeypadEditUniverse, 255, true, "256", false},
        {kKeypadEditUniverse, 255, true, "999", false},  {kKeypadEditUniverse, 255, true, "0", true},
        {kKeypadEditUniverse, 255, true, "", true},      {kKeypadEditPort, 65535, false, "65535", true},
        {kKeypadEditPort, 65535, false, "65536", false}, {kKeypadEditPort, 65535, false, "99999", false},
        {kKeypadEditPort, 65535, false, "0", false},     {kKeypadEditPort, 65535, false, "", false},
        {kKeypadEditPort, 65535, false, "80", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.entry);
        SKeypad pad(c.kind);
        pad.keypad->SetMaximum(c.maximum, c.allowZero);
        pad.keypad->SetText(c.entry);
        EXPECT_EQ(c.okEnabled, pad.keypad->GetOkButton()->IsEnabled());
        // Return presses the disabled "Ok": nothing closes.
        pad.ui.Key(SDLK_RETURN);
        // Result 0 means the dialog is still open.
        EXPECT_EQ(c.okEnabled ? 1 : 0, pad.keypad->GetResult());
        if (!c.okEnabled && std::string(c.entry).size() > 0)
        {
            // Still editable: backspace works.
            EXPECT_TRUE(pad.keypad->GetBackspaceButton()->IsEnabled());
        }
    }
}

TEST(DialogKeypad, ReturnConfirmsEscapeCancels)
{
    {
        SKeypad pad(kKeypadEditPort);
        pad.Type("80");
        // Return presses Ok, giving result 1 and the typed value 80.
        pad.ui.Key(SDLK_RETURN);
        EXPECT_EQ(1, pad.keypad->GetResult());
        EXPECT_EQ(80u, pad.keypad->GetValue());
    }
    {
        SKeypad pad(kKeypadEditPort);
        pad.Type("80");
        pad.ui.Key(SDLK_ESCAPE);
        EXPECT_EQ(2, pad.keypad->GetResult());
    }
}

TEST(DialogKeypad, NumericKeypadDigitsNeedNumLockButItsPointAlwaysWorks)
{
    // One screen at a time: each harness owns the screen while it lives.
    {
        SKeypad off(kKeypadEditIp);
        // Without the num-lock modifier KP1 is ignored, while the keypad period is still taken.
        off.ui.Key(SDLK_KP1);
        off.ui.Key(SDLK_KP_PERIOD);
        EXPECT_EQ(".", off.keypad->GetText());
    }
    {
        SKeypad on(kKeypadEditIp);
        on.ui.Key(SDLK_KP1, KMOD_NUM);
        on.ui.Key(SDLK_KP_PERIOD, KMOD_NUM);
        on.ui.Key(SDLK_KP2, KMOD_NUM);
        EXPECT_EQ("1.2", on.keypad->GetText());
    }
}

TEST(DialogKeypad, PasswordKindsHideOkShowStarsAndFinishAtTheFourthDigit)
{
    // Password kinds hide Ok, so the entry has to complete by itself.
    SKeypad pad(kKeypadEnterPassword);
    EXPECT_FALSE(pad.keypad->GetOkButton()->IsVisible());
    pad.Type("123");
    EXPECT_EQ(0, pad.keypad->GetResult());
    // The entry shows a star per digit, while GetText keeps the digits.
    EXPECT_EQ("***", pad.keypad->GetEntry()->GetShownText());
    pad.Type("4");
    EXPECT_EQ(1, pad.keypad->GetResult());
    EXPECT_EQ("1234", pad.keypad->GetText());
}

TEST(DialogKeypad, ClicksOnTheButtonsEnterDigits)
{
    SKeypad pad(kKeypadEditUniverse);
    for (CViewButton* button : {pad.keypad->GetDigitButton(4), pad.keypad->GetDigitButton(0)})
    {
        const CRect rect = button->GetScreenRect();
        // Each button is clicked at its centre; 4 then 0 enter 40 in the order clicked.
        pad.ui.Click(rect.GetX() + rect.GetWidth() / 2, rect.GetY() + rect.GetHeight() / 2);
    }
    EXPECT_EQ("40", pad.keypad->GetText());
}
