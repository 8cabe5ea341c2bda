/*
 * Tests of the LED button. Each test builds buttons on a fresh CUiHarness, sets the lamp colour,
 * the on state and the press, and checks what the button reports or draws: its face name, its
 * default caption, lamp and sounds, its painted pixels, and the rectangles its repaints dirty.
 * Screen_Update is called before each checked change, so the dirty count and rectangles read
 * afterwards are expected to hold only the repaint that change causes.
 */
#include "support/AreaTestSupport.h"
#include "support/UiHarness.h"

#include "ui/graphics/Screen.h"
#include "ui/graphics/SkinManager.h"
#include "ui/widgets/AreaButtonLed.h"
#include "ui/widgets/Label.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(AreaButtonLed, TheFaceNameFollowsStyleStateAndLampFamily)
{
    CUiHarness ui;
    // One row per combination of style, on flag, pressed flag and lamp colour, with the face name
    // expected for it.
    struct Case
    {
        int style;
        bool on;
        bool pressed;
        CRgba led;
        const char* face;
    };
    const CRgba red(255, 0, 0, 255);
    // For example style 2, off and pressed, expects "button_off_down_xga": off takes the place of
    // a colour, down follows the press, and _xga follows the style. A white lamp under style 1
    // expects the plain "button_up", because white belongs to no colour family.
    const Case cases[] = {
        {1, true, false, red, "button_red_up"},
        {2, false, true, red, "button_off_down_xga"},
        {6, true, true, CRgba(0, 255, 0, 255), "button_large_green_down_xga"},
        {1, true, false, CRgba(255, 255, 255, 255), "button_up"},
        {9, true, true, red, "cut_on_down"},
        {12, false, false, red, "options_off_up"},
        // Alpha counts: a colour one step from opaque red is no family.
        {1, true, false, CRgba(255, 0, 0, 254), "button_up"},
        {1, true, false, CRgba(0, 0, 255, 255), "button_blue_up"},
        {1, true, false, CRgba(0, 0, 128, 255), "button_bluedark_up"},
        {2, true, false, CRgba(255, 255, 0, 255), "button_yellow_up_xga"},
        {3, true, true, CRgba(255, 0, 115, 255), "button_magenta_down_xga"},
        {4, true, false, CRgba(87, 253, 233, 255), "button_cyan_up_wsvga"},
        {5, true, false, CRgba(255, 128, 0, 255), "button_large_orange_up"},
        {5, false, false, red, "button_large_off_up"},
        {7, false, false, red, "copy_off_up"},
        {10, true, false, red, "undo_on_up"},
        {11, false, true, red, "redo_off_down"},
        {13, true, false, red, "exit_on_up"},
    };
    for (const Case& c : cases)
    {
        // Each row's button lives on the stack for one loop pass. Colour, on state and press are
        // applied in that order before the face name is read.
        CAreaButtonLed button(&ui.Root(), c.style, 0);
        button.SetLedColour(c.led);
        button.SetOn(c.on);
        if (c.pressed)
        {
            button.Press();
        }
        // The style is streamed so that a failing row can be told apart from the others.
        EXPECT_EQ(c.face, button.GetFaceName()) << c.style;
    }
    // Style 8 shows the paste faces whatever its lamp.
    for (const CRgba& colour : {CRgba(0, 255, 0, 255), CRgba(1, 2, 3, 255)})
    {
        // The sequence expects each press to flip the on state and each release to keep it:
        // off_up, on_down, on_up, then off_down. Both lamp colours must give the same names.
        CAreaButtonLed paste(&ui.Root(), 8, 2);
        paste.SetLedColour(colour);
        EXPECT_EQ("paste_off_up", paste.GetFaceName());
        paste.Press();
        EXPECT_EQ("paste_on_down", paste.GetFaceName());
        paste.Release();
        EXPECT_EQ("paste_on_up", paste.GetFaceName());
        paste.Press();
        EXPECT_EQ("paste_off_down", paste.GetFaceName());
    }
}

TEST(AreaButtonLed, ANewButtonHasASmallGreyCaptionAndHardwareSounds)
{
    CUiHarness ui;
    CAreaButtonLed* button = ui.Add<CAreaButtonLed>(1, 0);
    // A new style 1 button is expected to have font size 10, grey caption text of 208, an opaque
    // red lamp and label style 2.
    EXPECT_EQ(10, button->GetLabel()->GetFontSize());
    EXPECT_EQ(10, button->GetFontSize());
    EXPECT_EQ(CRgba(208, 208, 208, 255), button->GetLabel()->GetTextColour());
    EXPECT_EQ(CRgba(255, 0, 0, 255), button->GetLedColour());
    EXPECT_EQ(2, button->GetLabel()->GetStyle());
    button->SetX(100);
    button->SetY(100);
    // (110, 110) lies inside the button placed at (100, 100), so the click must record the press
    // sound and then the release sound.
    ui.Click(110, 110);
    EXPECT_EQ(std::vector<std::string>({"hw_down", "hw_up"}), ui.sounds);
}

TEST(AreaButtonLed, ItDrawsTheFaceOfItsStateAndRepaintsOnlyOnAChange)
{
    CUiHarness ui;
    ui.Root().SetBackgroundColour(CRgba(0, 0, 0, 255));
    CAreaButtonLed* button = ui.Add<CAreaButtonLed>(2, 0);
    // The caption is hidden so that no text covers the face pixels being compared.
    button->SetTextVisible(false);
    button->SetX(100);
    button->SetY(100);
    button->SetLedColour(CRgba(0, 255, 0, 255));
    button->SetOn(true);
    Screen_Update();
    CKelmarImage face;
    // Style 2, switched on, with a green lamp is expected to draw "button_green_up_xga"; the
    // picture is loaded at depth 32 for the comparison.
    ASSERT_TRUE(GetSkinManager().GetImage(face, "button_green_up_xga", 32));
    int compared = 0;
    for (int y = 0; y < face.GetHeight(); ++y)
    {
        for (int x = 0; x < face.GetWidth(); ++x)
        {
            const CRgba pixel(face.GetPixel(x, y));
            // Only fully opaque face pixels are compared, because where the face is translucent
            // the screen shows the black background blended in.
            if (pixel.GetAlpha() == 255)
            {
                ++compared;
                EXPECT_TRUE(ColourNear(pixel, ui.PixelAt(100 + x, 100 + y))) << x << "," << y;
            }
        }
    }
    // Requiring more than 100 compared pixels stops a face that is almost wholly transparent from
    // passing with no real check.
    EXPECT_GT(compared, 100);
    // Setting the lamp to the colour it already has must leave the button clean; a different
    // colour must mark it dirty.
    button->SetLedColour(CRgba(0, 255, 0, 255));
    EXPECT_FALSE(button->IsDirty());
    button->SetLedColour(CRgba(255, 255, 0, 255));
    EXPECT_TRUE(button->IsDirty());
}

TEST(AreaButtonLed, StyleThreeDrawsTheEnlargedFace)
{
    CUiHarness ui;
    CAreaButtonLed* button = ui.Add<CAreaButtonLed>(3, 0);
    CKelmarImage face;
    GetSkinManager().GetImage(face, "button_off_up_xga", 32);
    // The cast truncates the scaled width: a 64-pixel face gives 71.2, so the button is 71 wide.
    EXPECT_EQ(static_cast<int>(face.GetWidth() * 1.1125), button->GetWidth());
    button->SetX(100);
    button->SetY(100);
    button->SetTextVisible(false);
    Screen_Update();
    // After Screen_Update, Invalidate followed by Paint must dirty a single rectangle at (100,
    // 100) with the button's enlarged size, not the picture's size.
    button->Invalidate();
    ui.Root().Paint();
    ASSERT_EQ(1, Screen_GetDirtyCount());
    EXPECT_EQ(MakeRect(100, 100, button->GetWidth(), button->GetHeight()), Screen_GetDirtyRect(0));
    Screen_Update();
}

TEST(AreaButtonLed, ChangingBetweenStylesTwoAndThreeChangesTheDrawnFace)
{
    // Both styles show the pictures named "..._xga"; only style 3 enlarges
    // them, so the face kept from the last paint must not serve the other.
    CUiHarness ui;
    CAreaButtonLed* button = ui.Add<CAreaButtonLed>(2, 0);
    button->SetTextVisible(false);
    button->SetX(100);
    button->SetY(100);
    Screen_Update();
    CKelmarImage face;
    ASSERT_TRUE(GetSkinManager().GetImage(face, "button_off_up_xga", 32));
    // The width of the unscaled face is kept so that both directions of the style change can be
    // checked against it.
    const int small = face.GetWidth();
    // Changing to style 3 must resize the button at once, before any paint.
    button->SetSkin(3);
    ASSERT_EQ(static_cast<int>(small * 1.1125), button->GetWidth());
    button->Invalidate();
    ui.Root().Paint();
    ASSERT_EQ(1, Screen_GetDirtyCount());
    EXPECT_EQ(button->GetWidth(), Screen_GetDirtyRect(0).GetWidth());
    Screen_Update();
    button->SetSkin(2);
    button->Invalidate();
    ui.Root().Paint();
    ASSERT_EQ(1, Screen_GetDirtyCount());
    // Back on style 2, the repaint must shrink to the unscaled width. This expectation fails if
    // the enlarged face from the previous paint is drawn again.
    EXPECT_EQ(small, Screen_GetDirtyRect(0).GetWidth());
    Screen_Update();
}
