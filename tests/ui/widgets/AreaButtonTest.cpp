/*
 * Tests of CAreaButton, plus CViewButton for the disabled case. A CButtonRecorder attached to a
 * button logs the press, hold, release and click callbacks as strings, and the harness logs the
 * sounds played. Each test drives the button with harness mouse events, with ticks, or with direct
 * Press and Release calls, then compares both logs. The local helpers place a button at (100,
 * 100), so that (110, 110) falls on it, and step ticks one by one so that the recorder can stamp
 * each click with its tick number. Other tests check the faces, sizes, fonts and sounds each style
 * selects, where the caption and icon go, and that a press repaints only inside the button.
 */
#include "support/AreaTestSupport.h"
#include "support/ButtonTestSupport.h"
#include "support/UiHarness.h"

#include "ui/graphics/Screen.h"
#include "ui/graphics/SkinManager.h"
#include "ui/widgets/AreaButton.h"
#include "ui/widgets/Label.h"
#include "ui/widgets/ViewButton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The recorder's log, one string per callback. In "press 0 off" the number is the mouse button
// index and the last word is the on state seen inside the press callback.
typedef std::vector<std::string> Events;

namespace
{
// Adds a button of the given style and mode through the harness and moves it to (100, 100). The
// first constructor argument is passed as 2 and is not varied here.
CAreaButton* AddButton(CUiHarness& ui, int style = 1, int mode = 0)
{
    CAreaButton* button = ui.Add<CAreaButton>(2, style, mode);
    button->SetX(100);
    button->SetY(100);
    return button;
}

// Ticks one at a time, telling the recorder which tick it is.
void Ticks(CUiHarness& ui, CButtonRecorder& recorder, int count)
{
    for (int i = 0; i < count; ++i)
    {
        // The counter rises before the tick runs, so a click fired during ui.Ticks(1) is stamped
        // with that tick's number. The first tick is 1.
        ++recorder.tick;
        ui.Ticks(1);
    }
}
} // namespace

TEST(AreaButton, ATapPressesThenReleasesAndClicks)
{
    CUiHarness ui;
    CAreaButton* button = AddButton(ui);
    CButtonRecorder recorder;
    recorder.Attach(button);
    // A mouse-down alone must press the button, log the press and play the press sound. The
    // release and click come only with the mouse-up.
    ui.MouseDown(110, 110);
    EXPECT_TRUE(button->IsPressed());
    EXPECT_EQ(Events({"press 0 off"}), recorder.events);
    EXPECT_EQ(std::vector<std::string>({"hw_down"}), ui.sounds);
    ui.MouseUp(110, 110);
    EXPECT_FALSE(button->IsPressed());
    EXPECT_EQ(Events({"press 0 off", "release", "click"}), recorder.events);
    EXPECT_EQ(std::vector<std::string>({"hw_down", "hw_up"}), ui.sounds);
    // The right button presses too, and says which it was.
    ui.Click(110, 110, SDL_BUTTON_RIGHT);
    // Index 3 is the first event after the three logged by the left-button tap.
    EXPECT_EQ("press 1 off", recorder.events[3]);
}

TEST(AreaButton, AReleaseOverTheCaptionReachesTheButtonOnce)
{
    CUiHarness ui;
    CAreaButton* button = AddButton(ui);
    button->SetText("GO");
    CButtonRecorder recorder;
    recorder.Attach(button);
    // The click lands in the middle of the caption's label, so the events pass through the label;
    // the recorder must still see one press, one release and one click.
    const CRect caption = button->GetLabel()->GetScreenRect();
    ASSERT_GT(caption.GetWidth(), 0);
    ui.Click(caption.GetX() + caption.GetWidth() / 2, caption.GetY() + caption.GetHeight() / 2);
    EXPECT_EQ(Events({"press 0 off", "release", "click"}), recorder.events);
    EXPECT_EQ(std::vector<std::string>({"hw_down", "hw_up"}), ui.sounds);
}

TEST(AreaButton, AReleaseAfterThePointerLeftStillClicks)
{
    CUiHarness ui;
    CAreaButton* button = AddButton(ui);
    CButtonRecorder recorder;
    recorder.Attach(button);
    // The drag ends at (600, 600), well off the button, and the release there must still count as
    // a click.
    ui.Drag(110, 110, 600, 600);
    EXPECT_EQ(Events({"press 0 off", "release", "click"}), recorder.events);
}

TEST(AreaButton, AHoldOfOneSecondFiresOnceAndSuppressesTheClick)
{
    // Runs once with a hold callback attached and once without. It uses 20 ticks, 1 s at the 0.05
    // s tick stated in the auto-repeat test.
    for (bool withHold : {true, false})
    {
        CUiHarness ui;
        CAreaButton* button = AddButton(ui);
        CButtonRecorder recorder;
        recorder.Attach(button, withHold);
        ui.MouseDown(110, 110);
        Ticks(ui, recorder, 19);
        EXPECT_EQ(Events({"press 0 off"}), recorder.events);
        Ticks(ui, recorder, 1);
        if (withHold)
        {
            EXPECT_EQ(Events({"press 0 off", "hold"}), recorder.events);
        }
        EXPECT_FALSE(button->IsPressed()) << "without auto-repeat the hold ends the press";
        Ticks(ui, recorder, 40);
        // Sounds are cleared so that only the mouse-up's sound is checked. The release sound must
        // play even though the hold already ended the press, and no click may follow.
        ui.sounds.clear();
        ui.MouseUp(110, 110);
        EXPECT_EQ(withHold ? Events({"press 0 off", "hold", "release"}) : Events({"press 0 off", "release"}),
                  recorder.events);
        EXPECT_EQ(std::vector<std::string>({"hw_up"}), ui.sounds);
        // The next tap clicks again.
        recorder.events.clear();
        // A fresh tap must click normally, so nothing from the hold carries over.
        ui.Click(110, 110);
        EXPECT_EQ(Events({"press 0 off", "release", "click"}), recorder.events);
    }
}

TEST(AreaButton, AutoRepeatAcceleratesOverFiveSeconds)
{
    CUiHarness ui;
    CAreaButton* button = AddButton(ui);
    button->SetAutoRepeat(true);
    CButtonRecorder recorder;
    recorder.Attach(button);
    ui.MouseDown(110, 110);
    Ticks(ui, recorder, 100);
    // Ticks of 0.05 s summed in single precision: the tenth makes the held
    // time 0.50000006, just above half a second, and the first repeat comes
    // there; then every 0.2 s (4 ticks), from 2 s every 0.1 s (2 ticks), from
    // 4 s every 0.05 s (every tick).
    std::vector<int> expected = {10, 14, 18, 22, 26, 30, 34, 38};
    // Odd ticks 41 to 79 are the two-tick spacing and ticks 81 to 100 the every-tick spacing; the
    // list stops at 100 because the button is held for exactly 100 ticks. That gives 8 + 20 + 20 =
    // 48 expected clicks.
    for (int tick = 41; tick <= 79; tick += 2)
    {
        expected.push_back(tick);
    }
    for (int tick = 81; tick <= 100; ++tick)
    {
        expected.push_back(tick);
    }
    EXPECT_EQ(expected, recorder.clickTicks);
    EXPECT_TRUE(button->IsPressed()) << "an auto-repeating press goes on after the hold";
    ASSERT_GE(recorder.events.size(), 10u);
    EXPECT_EQ("hold", recorder.events[4]) << "the hold fires at 1.0 s, after the clicks of ticks 10, 14, 18";
    // The click count is taken before the release so that any click the release adds would show
    // up.
    const size_t clicks = recorder.clickTicks.size();
    ui.MouseUp(110, 110);
    EXPECT_EQ(clicks, recorder.clickTicks.size()) << "the release fires no further click";
    EXPECT_EQ("release", recorder.events.back());
}

TEST(AreaButton, AnAutoRepeatingButtonReleasedEarlyClicksOnce)
{
    CUiHarness ui;
    CAreaButton* button = AddButton(ui);
    button->SetAutoRepeat(true);
    CButtonRecorder recorder;
    recorder.Attach(button);
    ui.MouseDown(110, 110);
    // Six ticks, 0.3 s, is short of the first repeat at half a second. The only click is the
    // release's, stamped with tick 6.
    Ticks(ui, recorder, 6);
    ui.MouseUp(110, 110);
    EXPECT_EQ(Events({"press 0 off", "release", "click"}), recorder.events);
    EXPECT_EQ(std::vector<int>({6}), recorder.clickTicks);
}

TEST(AreaButton, ADisabledButtonOnlySoundsItsDisabledSound)
{
    CUiHarness ui;
    CViewButton* button = ui.Add<CViewButton>(2);
    button->SetX(100);
    button->SetY(100);
    CButtonRecorder recorder;
    recorder.Attach(button);
    // The view button is disabled, and the screen flushed, before the press, so IsDirty shows only
    // what the press and release themselves do.
    button->SetEnabled(false);
    Screen_Update();
    ui.MouseDown(110, 110);
    EXPECT_FALSE(button->IsPressed());
    EXPECT_FALSE(button->IsOn()) << "no toggle";
    EXPECT_FALSE(button->IsDirty()) << "no pressed look";
    EXPECT_EQ(std::vector<std::string>({"negative"}), ui.sounds);
    // Thirty ticks run past the one-second hold time and must still log no hold.
    Ticks(ui, recorder, 30);
    ui.MouseUp(110, 110);
    EXPECT_TRUE(recorder.events.empty());
    EXPECT_TRUE(button->IsDirty()) << "the release repaints";
    EXPECT_EQ(std::vector<std::string>({"negative"}), ui.sounds) << "a view button's release is silent";
    // A plain button plays its release sound also when disabled.
    CAreaButton* plain = AddButton(ui);
    // Moved to x 300 so that the click at (310, 110) reaches this button and not the view button.
    plain->SetX(300);
    plain->SetEnabled(false);
    ui.sounds.clear();
    ui.Click(310, 110);
    EXPECT_EQ(std::vector<std::string>({"hw_up"}), ui.sounds);
}

TEST(AreaButton, AToggleFlipsBeforeThePressCallback)
{
    CUiHarness ui;
    CAreaButton* button = AddButton(ui, 1, 2);
    CButtonRecorder recorder;
    recorder.Attach(button);
    ui.Click(110, 110);
    ui.Click(110, 110);
    // Mode 2 must flip the on state before the press callback runs, so the first press logs "on"
    // and the second "off".
    EXPECT_EQ(Events({"press 0 on", "release", "click", "press 0 off", "release", "click"}), recorder.events);
    // Mode 1 does not latch.
    button->SetMode(1);
    ui.Click(110, 110);
    EXPECT_FALSE(button->IsOn());
}

TEST(AreaButton, AReleaseItNeverSawPressedDoesNothing)
{
    // The mouse-up of a double click that opened a dialog over the button,
    // a key-up whose key went down before the button was shown.
    struct Case
    {
        const char* name;
        int mode;
        bool byMouse;
    };
    // Two push-button cases, by mouse and by key, and one toggle case by mouse.
    const Case cases[] = {{"push, mouse", 0, true}, {"push, key", 0, false}, {"toggle, mouse", 2, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CUiHarness ui;
        CAreaButton* button = AddButton(ui, 1, c.mode);
        CButtonRecorder recorder;
        recorder.Attach(button);
        // The cast to void makes both branches of the conditional operator void, as the language
        // requires when one branch is a void call.
        c.byMouse ? static_cast<void>(ui.MouseUp(110, 110)) : button->Release();
        EXPECT_TRUE(recorder.events.empty());
        EXPECT_TRUE(ui.sounds.empty());
        EXPECT_FALSE(button->IsOn());
        // A press after it is a whole touch again, and its release is taken
        // once only.
        button->Press();
        button->Release();
        c.byMouse ? static_cast<void>(ui.MouseUp(110, 110)) : button->Release();
        EXPECT_EQ(Events({c.mode == 2 ? "press 0 on" : "press 0 off", "release", "click"}), recorder.events);
    }
}

TEST(AreaButton, PressAndReleaseAreATouch)
{
    CUiHarness ui;
    CAreaButton* button = AddButton(ui, 0, 2);
    CButtonRecorder recorder;
    recorder.Attach(button);
    button->Press();
    EXPECT_TRUE(button->IsPressed());
    button->Release();
    EXPECT_EQ(Events({"press 0 on", "release", "click"}), recorder.events);
    // Style 0 is expected to use the real_down and real_up sounds, and mode 2 turns the button on
    // at the press.
    EXPECT_EQ(std::vector<std::string>({"real_down", "real_up"}), ui.sounds);
}

TEST(AreaButton, CallbacksShareTheirContextAndThePressNeedsOne)
{
    CUiHarness ui;
    CAreaButton* button = AddButton(ui);
    CButtonRecorder first;
    CButtonRecorder second;
    button->SetReleaseCallback(&first, &CButtonRecorder::Released);
    button->SetClickCallback(&second, &CButtonRecorder::Click);
    // The press callback is set last, with a null context. The expectation is that both the
    // release and the click land in second, the context given with the click callback, and that
    // the press logs nothing.
    button->SetPressCallback(nullptr, &CButtonRecorder::Pressed);
    ui.Click(110, 110);
    EXPECT_TRUE(first.events.empty());
    EXPECT_EQ(Events({"release", "click"}), second.events);
}

TEST(AreaButton, SkinStylesPickFacesSoundsAndSize)
{
    CUiHarness ui;
    struct Case
    {
        int style;
        const char* down;
        const char* up;
        const char* pressSound;
        const char* releaseSound;
        int fontSize;
    };
    // Styles 6, 7 and 13 expect the same picture for up and down. Styles 2 and 4 use smaller
    // caption fonts, 9 and 8. Style 3 is left out because its faces are scaled.
    const Case cases[] = {
        {0, "button_down", "button_up", "real_down", "real_up", 10},
        {1, "button_down", "button_up", "hw_down", "hw_up", 10},
        {2, "button_down_xga", "button_up_xga", "hw_down", "hw_up", 9},
        {4, "button_down_wsvga", "button_up_wsvga", "hw_down", "hw_up", 8},
        {5, "button_large_down", "button_large_up", "hw_down", "hw_up", 10},
        {6, "button_large_off_down_xga", "button_large_off_down_xga", "hw_down", "hw_up", 9},
        {7, "copy_off_down", "copy_off_down", "hw_down", "hw_up", 9},
        {13, "copy_off_down", "copy_off_down", "hw_down", "hw_up", 9},
    };
    for (const Case& c : cases)
    {
        // This constructor takes the parent, the same first argument 0, the style and the mode,
        // and is built directly rather than through ui.Add.
        CAreaButton button(&ui.Root(), 0, c.style, 0);
        CKelmarImage down;
        CKelmarImage up;
        ASSERT_TRUE(GetSkinManager().GetImage(down, c.down, 32)) << c.down;
        ASSERT_TRUE(GetSkinManager().GetImage(up, c.up, 32)) << c.up;
        EXPECT_EQ(down, button.GetDownImage()) << c.style;
        EXPECT_EQ(up, button.GetUpImage()) << c.style;
        // Apart from style 3, the button takes exactly the up picture's size.
        EXPECT_EQ(up.GetWidth(), button.GetWidth()) << c.style;
        EXPECT_EQ(up.GetHeight(), button.GetHeight()) << c.style;
        EXPECT_EQ(c.pressSound, button.GetPressSound()) << c.style;
        EXPECT_EQ(c.releaseSound, button.GetReleaseSound()) << c.style;
        EXPECT_EQ("", button.GetDisabledSound()) << c.style;
        EXPECT_EQ(c.fontSize, button.GetLabel()->GetFontSize()) << c.style;
    }
    // Style 3: the XGA faces enlarged by 1.1125.
    CAreaButton enlarged(&ui.Root(), 0, 3, 0);
    CKelmarImage xga;
    GetSkinManager().GetImage(xga, "button_up_xga", 32);
    EXPECT_EQ(static_cast<int>(xga.GetWidth() * 1.1125), enlarged.GetWidth());
    EXPECT_EQ(static_cast<int>(xga.GetHeight() * 1.1125), enlarged.GetHeight());
}

TEST(AreaButton, TheSameStyleChangesNothingAndStyleFourteenIsNone)
{
    CUiHarness ui;
    CAreaButton fresh(&ui.Root(), 0, 14, 0);
    // Style 14 is expected to give a 40 by 40 button with no face.
    EXPECT_EQ(40, fresh.GetWidth());
    EXPECT_EQ(40, fresh.GetHeight());
    EXPECT_TRUE(fresh.GetUpImage().IsEmpty());
    CAreaButton button(&ui.Root(), 0, 1, 0);
    // The width is set by hand first, so that a resize caused by reapplying style 1 would be
    // visible.
    button.SetWidth(77);
    button.SetSkin(1);
    EXPECT_EQ(77, button.GetWidth()) << "the current style again does not even size the button";
    // Style 6 shows the same face pressed and not.
    button.SetSkin(6);
    EXPECT_EQ(button.GetUpImage(), button.GetDownImage());
}

TEST(AreaButton, StyleThreeEnlargesA64By32FaceTo71By35)
{
    CUiHarness ui;
    CKelmarImage face(64, 32);
    face.Fill(CRgba(90, 90, 90, 255));
    // The test skin supplies a 64 by 32 grey face for both XGA names before the button is built.
    // Scaling by 1.1125 gives 71.2 by 35.6, which truncates to 71 by 35.
    CTestSkin skin({{"button_up_xga", face}, {"button_down_xga", face}});
    CAreaButton button(&ui.Root(), 0, 3, 0);
    EXPECT_EQ(71, button.GetWidth());
    EXPECT_EQ(35, button.GetHeight());
    EXPECT_EQ(71, button.GetDownImage().GetWidth());
    EXPECT_EQ(35, button.GetDownImage().GetHeight());
}

TEST(AreaButton, TheCaptionFollowsThePressAndStyleZeroPutsItLow)
{
    CUiHarness ui;
    CAreaButton* button = AddButton(ui, 1);
    button->SetText("A");
    const CRect content = button->GetContentRect();
    EXPECT_EQ(content, button->GetLabel()->GetRect());
    button->Press();
    // While the button is pressed, the caption must sit one pixel lower.
    EXPECT_EQ(content + CPoint(0, 1), button->GetLabel()->GetRect());
    button->Release();
    EXPECT_EQ(content, button->GetLabel()->GetRect());

    CAreaButton* zero = AddButton(ui, 0);
    const int height = zero->GetContentRect().GetHeight();
    // For style 0 the caption starts at x 5 and takes the lower half, with 2 pixels more at the
    // top. A content height of 40 gives y 22 and height 20.
    EXPECT_EQ(MakeRect(5, height / 2 + 2, zero->GetContentRect().GetWidth(), height / 2),
              zero->GetLabel()->GetRect());
    zero->SetIconVisible(true);
    // With the icon shown, the caption starts at 0.8 of the height, truncated. For a height of 40
    // the top is 32, so the caption sits at y 34 with height 8.
    const int top = static_cast<int>(height * 0.8);
    EXPECT_EQ(MakeRect(5, top + 2, zero->GetContentRect().GetWidth(), height - top),
              zero->GetLabel()->GetRect());
}

TEST(AreaButton, TextAndIconVisibility)
{
    CUiHarness ui;
    CAreaButton* button = AddButton(ui);
    button->SetText("x");
    Screen_Update();
    button->SetText("y");
    // A new caption must mark the button itself dirty, not just the label.
    EXPECT_TRUE(button->IsDirty()) << "the face under a direct caption is painted again";
    button->SetTextVisible(false);
    EXPECT_FALSE(button->GetLabel()->IsVisible());
    button->SetVisible(false);
    button->SetVisible(true);
    EXPECT_FALSE(button->GetLabel()->IsVisible()) << "showing the button keeps a hidden caption hidden";
    button->SetTextVisible(true);
    EXPECT_TRUE(button->GetLabel()->IsVisible());
    // The icon is drawn centred, a pixel lower while pressed.
    ui.Root().SetBackgroundColour(CRgba(0, 0, 0, 255));
    CKelmarImage icon(4, 4);
    icon.Fill(CRgba(255, 0, 255, 255));
    button->SetIcon(icon);
    button->SetIconVisible(true);
    button->SetTextVisible(false);
    Screen_Update();
    // The 4 by 4 icon is centred, so its top-left pixel is 2 pixels up and left of the button's
    // centre.
    const int x = 100 + button->GetWidth() / 2 - 2;
    const int y = 100 + button->GetHeight() / 2 - 2;
    EXPECT_TRUE(ColourNear(CRgba(255, 0, 255, 255), ui.PixelAt(x, y)));
    button->Press();
    Screen_Update();
    // Pressed, the icon covers rows y + 1 to y + 4. Row y + 4 is magenta only when the icon has
    // moved down.
    EXPECT_TRUE(ColourNear(CRgba(255, 0, 255, 255), ui.PixelAt(x, y + 4)));
}

TEST(AreaButton, APressRepaintsOnlyInsideTheButton)
{
    CUiHarness ui;
    CAreaButton* button = AddButton(ui);
    button->SetText("GO");
    Screen_Update();
    ui.MouseDown(110, 110);
    ui.Root().Paint();
    const CRect inside = button->GetScreenRect();
    ASSERT_GT(Screen_GetDirtyCount(), 0);
    for (int i = 0; i < Screen_GetDirtyCount(); ++i)
    {
        const CRect dirty = Screen_GetDirtyRect(i);
        // Each dirty rectangle's first pixel and last pixel, at Right() - 1 and Bottom() - 1, must
        // both lie inside the button's screen rectangle.
        EXPECT_TRUE(inside.Contains(dirty.GetPosition()) &&
                    inside.Contains(CPoint(dirty.Right() - 1, dirty.Bottom() - 1)))
            << dirty.GetX() << "," << dirty.GetY() << " " << dirty.GetWidth() << "x" << dirty.GetHeight();
    }
    Screen_Update();
}
