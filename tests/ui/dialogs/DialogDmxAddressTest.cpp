/*
 * Drives the DMX address dialog and the unsigned-value dialog through a UI harness using key
 * presses, lever clicks and counter clicks. Each test checks that the dialog's value, its up/down
 * counter and its dipswitch levers agree. SShown builds any dialog type on the harness root, shows
 * it modal and calls Capture before input is sent. The tests then read results back through the
 * dialog's getters, where 1 follows Return and 2 follows Escape.
 */
#include "ui/dialogs/DialogDmxAddress.h"
#include "ui/dialogs/DialogUnsigned.h"

#include "support/UiHarness.h"
#include "ui/widgets/Dip.h"
#include "ui/widgets/Dipswitch.h"
#include "ui/widgets/UpDownTriple.h"
#include "ui/widgets/ViewButton.h"

#include <gtest/gtest.h>

#include <SDL.h>

namespace
{
// The harness member is declared before the dialog pointer, so it is constructed first and its
// root exists when the constructor body creates the dialog on it.
template <class T> struct SShown
{
    // Arguments are passed by value to T's constructor after the root parent. For CDialogUnsigned
    // a single bool decides whether a dipswitch exists, as the tests below show.
    template <class... Arguments> explicit SShown(Arguments... arguments)
    {
        dialog = new T(&ui.Root(), arguments...);
        ui.Root().ShowModal(dialog);
        ui.Capture();
    }
    // Each character is cast straight to an SDLKey, which works for digits because SDL's digit key
    // codes equal their ASCII codes.
    void Type(const std::string& keys)
    {
        for (char key : keys)
        {
            ui.Key(static_cast<SDLKey>(key));
        }
    }
    CUiHarness ui;
    T* dialog = nullptr;
};
} // namespace

TEST(DialogDmxAddress, TypingArrowsAndLeversStayInStepAndClamp)
{
    struct Case
    {
        const char* keys;
        uint16_t channel;
    };
    // Digits build a number of up to three digits, held to 1..512 after every key. "751" goes 7,
    // 75, then 751 held to 512, and "1234" reaches 123 before the fourth digit starts again at 4.
    // "0" is raised to 1, so "00" appends to that 1 and gives 10.
    const Case cases[] = {
        {"751", 512}, {"1234", 4}, {"123", 123}, {"0", 1}, {"10", 10}, {"00", 10}, {"600", 512}, {"99", 99},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.keys);
        SShown<CDialogDmxAddress> shown;
        shown.Type(c.keys);
        EXPECT_EQ(c.channel, shown.dialog->GetAddress().GetChannel());
        EXPECT_EQ(c.channel, shown.dialog->GetChannelControl()->GetValue());
        EXPECT_EQ(c.channel, shown.dialog->GetDipswitch()->GetValue());
    }
}

TEST(DialogDmxAddress, ArrowsStopAtTheEndsWhileTheCounterWraps)
{
    SShown<CDialogDmxAddress> shown;
    // CDmxAddress takes the universe first and the channel second, as the universe check at the
    // end of this test confirms.
    shown.dialog->SetAddress(CDmxAddress(3, 512));
    shown.ui.Key(SDLK_UP);
    EXPECT_EQ(512, shown.dialog->GetAddress().GetChannel());
    shown.dialog->SetAddress(CDmxAddress(3, 1));
    shown.ui.Key(SDLK_DOWN);
    EXPECT_EQ(1, shown.dialog->GetAddress().GetChannel());
    shown.ui.Key(SDLK_UP);
    EXPECT_EQ(2, shown.dialog->GetAddress().GetChannel());
    // The counter's own -1 wraps from 1 to 512.
    shown.dialog->SetAddress(CDmxAddress(3, 1));
    // The counter's own down button wraps where the arrow keys stop, and the wrapped 512 must
    // reach the levers without touching the universe.
    shown.dialog->GetChannelControl()->ClickDown();
    EXPECT_EQ(512, shown.dialog->GetAddress().GetChannel());
    EXPECT_EQ(512u, shown.dialog->GetDipswitch()->GetValue());
    EXPECT_EQ(3, shown.dialog->GetAddress().GetUniverse());
}

TEST(DialogDmxAddress, AllLeversGive512NoneGive1AndTheUniverseIsThePresetOne)
{
    SShown<CDialogDmxAddress> shown;
    shown.dialog->SetAddress(CDmxAddress(7, 100));
    for (int lever = 0; lever < CDipswitch::kLeverCount; ++lever)
    {
        // Levers whose bit is already set in 100 are left alone; 100 is 64 + 32 + 4, so these are
        // bits 2, 5 and 6.
        if (!((100u >> lever) & 1u))
        {
            // A lever goes on where its upper half is pressed.
            const CRect rect = shown.dialog->GetDipswitch()->GetLever(lever)->GetScreenRect();
            shown.ui.Click(rect.GetX() + rect.GetWidth() / 2, rect.GetY() + rect.GetHeight() / 4);
        }
    }
    EXPECT_EQ(512, shown.dialog->GetAddress().GetChannel());
    EXPECT_EQ(512u, shown.dialog->GetDipswitch()->GetValue());
    for (int lever = 0; lever < CDipswitch::kLeverCount; ++lever)
    {
        {
            const CRect rect = shown.dialog->GetDipswitch()->GetLever(lever)->GetScreenRect();
            // Pressing the lower quarter of each lever turns it off. With none on, the channel
            // reads 1, not 0, and the universe from SetAddress survives.
            shown.ui.Click(rect.GetX() + rect.GetWidth() / 2, rect.GetY() + rect.GetHeight() * 3 / 4);
        }
    }
    EXPECT_EQ(1, shown.dialog->GetAddress().GetChannel());
    EXPECT_EQ(7, shown.dialog->GetAddress().GetUniverse());
}

TEST(DialogDmxAddress, ReturnAcceptsEscapeCancels)
{
    // One screen at a time: each harness owns the screen while it lives.
    {
        SShown<CDialogDmxAddress> accept;
        accept.Type("50");
        accept.ui.Key(SDLK_RETURN);
        EXPECT_EQ(1, accept.dialog->GetResult());
    }
    {
        SShown<CDialogDmxAddress> cancel;
        cancel.ui.Key(SDLK_ESCAPE);
        EXPECT_EQ(2, cancel.dialog->GetResult());
    }
}

TEST(DialogUnsigned, WithoutLeversTheCounterIsCentredAndTheRangeIsTheOwners)
{
    SShown<CDialogUnsigned> shown(false);
    EXPECT_EQ(nullptr, shown.dialog->GetDipswitch());
    const CRect control = shown.dialog->GetValueControl()->GetRect();
    // The rect from GetRect is measured against half the dialog's own width, allowing one pixel
    // for odd widths.
    EXPECT_NEAR(shown.dialog->GetWidth() / 2, control.GetX() + control.GetWidth() / 2, 1);
    shown.dialog->SetCaption("Set Start Address");
    shown.dialog->SetMaximum(16);
    shown.Type("20");
    // With a maximum of 16, typing 2 then 0 must not go past 16; only the upper bound is checked.
    EXPECT_LE(shown.dialog->GetValue(), 16u);
    shown.ui.Key(SDLK_ESCAPE);
    EXPECT_EQ(2, shown.dialog->GetResult());
}

TEST(DialogUnsigned, LeversFollowTheValueAndSetIt)
{
    SShown<CDialogUnsigned> shown(true);
    ASSERT_NE(nullptr, shown.dialog->GetDipswitch());
    shown.Type("37");
    EXPECT_EQ(37u, shown.dialog->GetValue());
    EXPECT_EQ(37u, shown.dialog->GetDipswitch()->GetValue());
    shown.ui.Key(SDLK_UP);
    EXPECT_EQ(38u, shown.dialog->GetValue());
    EXPECT_EQ(38u, shown.dialog->GetDipswitch()->GetValue());
}

TEST(DialogUnsigned, TypedDigitsMakeNumbersOfThreeWithinTheMaximum)
{
    struct Case
    {
        const char* keys;
        uint32_t value;
    };
    // The fourth digit starts a new number; the counter holds it to 512.
    const Case cases[] = {{"751", 512}, {"1234", 4}, {"123", 123}, {"99", 99}, {"600", 512}, {"5129", 9}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.keys);
        SShown<CDialogUnsigned> shown(true);
        shown.Type(c.keys);
        EXPECT_EQ(c.value, shown.dialog->GetValue());
        EXPECT_EQ(c.value, shown.dialog->GetDipswitch()->GetValue());
    }
}
