#include "support/AreaTestSupport.h"
#include "support/ButtonTestSupport.h"
#include "support/UiHarness.h"

#include "ui/graphics/Screen.h"
#include "ui/widgets/Label.h"
#include "ui/widgets/ViewButton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
CRgba Sixty(const CRgba& colour)
{
    CRgba scaled;
    scaled.Scaled(colour, 0.6f);
    return scaled;
}

// The rows holding the colour inside the rectangle: the first and the last.
std::pair<int, int> RowsOf(CUiHarness& ui, const CRect& rect, const CRgba& colour)
{
    int first = -1;
    int last = -1;
    for (int y = rect.GetY(); y < rect.Bottom(); ++y)
    {
        for (int x = rect.GetX(); x < rect.Right(); ++x)
        {
            if (ColourNear(colour, ui.PixelAt(x, y), 1))
            {
                if (first < 0)
                {
                    first = y;
                }
                last = y;
                break;
            }
        }
    }
    return std::make_pair(first, last);
}
} // namespace

TEST(ViewButton, ANewButtonIs100By40AndSaysPositiveOrNegative)
{
    CUiHarness ui;
    CViewButton* button = ui.Add<CViewButton>(0);
    EXPECT_EQ(100, button->GetWidth());
    EXPECT_EQ(40, button->GetHeight());
    EXPECT_EQ("CViewButton", button->GetName());
    EXPECT_TRUE(button->GetLabel()->IsMultiline());
    EXPECT_EQ(10, button->GetLabel()->GetFontSize());
    button->SetX(100);
    button->SetY(100);
    ui.Click(150, 120);
    EXPECT_EQ(std::vector<std::string>({"positive"}), ui.sounds);
    button->SetEnabled(false);
    ui.Click(150, 120);
    EXPECT_EQ(std::vector<std::string>({"positive", "negative"}), ui.sounds);
    // A caption inside the frame: 7 pixels in on every side.
    EXPECT_EQ(MakeRect(7, 7, 86, 26), button->GetLabel()->GetRect());
}

TEST(ViewButton, TheCaptionsColoursFollowOnAndPressed)
{
    CUiHarness ui;
    // Colours that stand apart in every state (a dark caption on 60 % of a
    // darker foreground gives way to the text colour, see below).
    const CRgba foreground(200, 160, 50, 255);
    const CRgba background(5, 6, 7, 255);
    CViewButton* button = new CViewButton(&ui.Root(), 2, foreground);
    ui.Root().AddChild(button);
    button->SetBackgroundColour(background);
    struct Case
    {
        bool on;
        bool pressed;
        CRgba labelBackground;
        CRgba labelForeground;
        CRgba labelText;
    };
    const Case cases[] = {{false, false, background, Sixty(foreground), foreground},
                          {true, true, foreground, background, background},
                          {true, false, Sixty(foreground), background, background},
                          {false, true, background, foreground, foreground}};
    // A toggle: press (on, pressed), release (on), press (off, pressed).
    for (int step = 0; step < 4; ++step)
    {
        if (step == 1 || step == 3)
        {
            button->Press();
        }
        else if (step == 2)
        {
            button->Release();
        }
        const Case& c = cases[step];
        ASSERT_EQ(c.on, button->IsOn()) << step;
        ASSERT_EQ(c.pressed, button->IsPressed()) << step;
        EXPECT_EQ(c.labelBackground, button->GetLabel()->GetBackgroundColour()) << step;
        EXPECT_EQ(c.labelForeground, button->GetLabel()->GetForegroundColour()) << step;
        EXPECT_EQ(c.labelText, button->GetLabel()->GetTextColour()) << step;
    }
}

// A latched button marked red (a programmer page holding values) shows its
// caption on 60 % of the red: the dark background colour there melts into
// the face, so the caption takes the button's own text colour. Where the
// look's colours stand apart they stay.
TEST(ViewButton, ALatchedCaptionStaysReadableOnAMarkedFace)
{
    CUiHarness ui;
    const CRgba red(255, 0, 0, 255);
    const CRgba grey(208, 208, 208, 255);
    const CRgba background(10, 10, 10, 255);
    struct SCase
    {
        CRgba foreground;
        bool on;
        bool pressed;
        CRgba face;
        CRgba text;
    };
    const SCase cases[] = {
        {red, true, false, Sixty(red), grey},         {red, true, true, red, background},
        {red, false, false, background, red},         {red, false, true, background, red},
        {grey, true, false, Sixty(grey), background}, {grey, false, false, background, grey},
    };
    for (const SCase& c : cases)
    {
        CViewButton* button = ui.Add<CViewButton>(2);
        ASSERT_EQ(background, button->GetBackgroundColour());
        ASSERT_EQ(grey, button->GetTextColour());
        button->SetForegroundColour(c.foreground);
        button->SetOn(c.on);
        if (c.pressed)
        {
            // A press flips a toggle: start from the other state.
            button->SetOn(!c.on);
            button->Press();
        }
        const std::string what = std::string(c.on ? "on" : "off") + (c.pressed ? ", pressed" : "") +
                                 ", foreground " + c.foreground.GetHexText();
        ASSERT_EQ(c.on, button->IsOn()) << what;
        EXPECT_EQ(c.face, button->GetLabel()->GetBackgroundColour()) << what;
        EXPECT_EQ(c.text, button->GetLabel()->GetTextColour()) << what;
        if (c.pressed)
        {
            button->Release();
        }
    }
}

TEST(ViewButton, TheIconSitsAboveTheCaptionOrInTheMiddle)
{
    CUiHarness ui;
    ui.Root().SetBackgroundColour(CRgba(0, 0, 0, 255));
    CViewButton* button = ui.Add<CViewButton>(0);
    button->SetBackgroundColour(CRgba(0, 0, 0, 255));
    button->SetRect(MakeRect(100, 100, 100, 100));
    button->SetText("Text");
    CKelmarImage icon(20, 20);
    icon.Fill(CRgba(255, 0, 255, 255));
    button->SetIcon(icon);
    button->SetIconVisible(true);
    // The caption keeps the lowest 30 % of the inner rectangle.
    const int inner = 100 - 14;
    const int captionHeight = static_cast<int>(inner * 0.3);
    EXPECT_EQ(MakeRect(7, 7 + inner - captionHeight, inner, captionHeight), button->GetLabel()->GetRect());
    Screen_Update();
    std::pair<int, int> rows = RowsOf(ui, MakeRect(100, 100, 100, 100), CRgba(255, 0, 255, 255));
    ASSERT_GE(rows.first, 0);
    EXPECT_NEAR(100 + static_cast<int>(100 * 0.4), (rows.first + rows.second + 1) / 2, 1);
    button->SetTextVisible(false);
    Screen_Update();
    rows = RowsOf(ui, MakeRect(100, 100, 100, 100), CRgba(255, 0, 255, 255));
    EXPECT_NEAR(150, (rows.first + rows.second + 1) / 2, 1);
}

TEST(ViewButton, ATintedIconTakesSixtyPercentOfTheForeground)
{
    CUiHarness ui;
    CViewButton* button = ui.Add<CViewButton>(0);
    button->SetForegroundColour(CRgba(100, 200, 250, 255));
    CKelmarImage icon(2, 2);
    icon.Fill(CRgba(255, 255, 255, 128));
    button->SetIcon(icon);
    button->SetTintIcon(true);
    EXPECT_EQ(CRgba(60, 120, 150, 128), CRgba(button->GetIcon().GetPixel(0, 0))) << "alpha kept";
    button->SetForegroundColour(CRgba(10, 20, 30, 255));
    EXPECT_EQ(CRgba(6, 12, 18, 128), CRgba(button->GetIcon().GetPixel(0, 0)));
    // Turning tinting off leaves the tinted icon; a new icon is untinted.
    button->SetTintIcon(false);
    EXPECT_EQ(CRgba(6, 12, 18, 128), CRgba(button->GetIcon().GetPixel(0, 0)));
    button->SetIcon(icon);
    EXPECT_EQ(CRgba(255, 255, 255, 128), CRgba(button->GetIcon().GetPixel(0, 0)));
}

TEST(ViewButton, TheSameColourTwiceRebuildsNothing)
{
    CUiHarness ui;
    CViewButton* button = ui.Add<CViewButton>(0);
    button->SetForegroundColour(CRgba(1, 2, 3, 255));
    Screen_Update();
    button->SetForegroundColour(CRgba(1, 2, 3, 255));
    button->SetBackgroundColour(button->GetBackgroundColour());
    EXPECT_FALSE(button->IsDirty());
    EXPECT_FALSE(button->GetLabel()->IsDirty());
    // The foreground does not reach the caption except through its look.
    button->SetForegroundColour(CRgba(100, 100, 100, 255));
    EXPECT_EQ(CRgba(60, 60, 60, 255), button->GetLabel()->GetForegroundColour());
    EXPECT_TRUE(button->IsDirty());
}

TEST(ViewButton, TheFrameIsTintedWithTheForeground)
{
    CUiHarness ui;
    ui.Root().SetBackgroundColour(CRgba(0, 0, 0, 255));
    CViewButton* button = ui.Add<CViewButton>(0);
    button->SetBackgroundColour(CRgba(0, 0, 0, 255));
    button->SetForegroundColour(CRgba(0, 255, 0, 255));
    button->SetRect(MakeRect(100, 100, 100, 40));
    Screen_Update();
    // Somewhere on the frame's left edge the green shows.
    bool green = false;
    for (int x = 100; x < 106 && !green; ++x)
    {
        const CRgba pixel = ui.PixelAt(x, 120);
        green = pixel.GetGreen() > 100 && pixel.GetRed() < 30 && pixel.GetBlue() < 30;
    }
    EXPECT_TRUE(green);
}
