/*
 * Exercises the caption bar widget through a UI harness, covering its defaults, middle shortening
 * of long captions, translation and upper-casing, the tinted bar with text running along it, and
 * where the picture and icon go. Each test builds its own harness and adds bars as children of its
 * root. It then either reads getters directly or calls Screen_Update and samples pixels from the
 * rendered screen. The dirty-flag checks need Screen_Update to run first, so that a setter
 * repeating the current value can be shown to leave the bar clean.
 */
#include "support/AreaTestSupport.h"
#include "support/LanguageWorld.h"
#include "support/UiHarness.h"

#include "ui/graphics/Screen.h"
#include "ui/widgets/CaptionBar.h"
#include "util/Utf8.h"

#include <gtest/gtest.h>

#include <string>

TEST(CaptionBar, ANewBarIsVerticalWithBackgroundColouredText)
{
    CUiHarness ui;
    CCaptionBar* bar = ui.Add<CCaptionBar>();
    // Defaults are a 50 by 200 bar, an 18-point font and a horizontal flag of 0, which the test
    // name calls vertical.
    EXPECT_EQ(50, bar->GetWidth());
    EXPECT_EQ(200, bar->GetHeight());
    EXPECT_EQ(18, bar->GetFontSize());
    EXPECT_EQ(0, bar->GetHorizontal());
    EXPECT_EQ(bar->GetBackgroundColour(), bar->GetTextColour());
    // The background colour is the text colour; the text colour alone
    // changes nothing.
    bar->SetBackgroundColour(CRgba(1, 2, 3, 255));
    EXPECT_EQ(CRgba(1, 2, 3, 255), bar->GetTextColour());
    bar->SetTextColour(CRgba(9, 9, 9, 255));
    EXPECT_EQ(CRgba(1, 2, 3, 255), bar->GetTextColour());
}

TEST(CaptionBar, ALongCaptionIsShortenedInItsMiddle)
{
    CUiHarness ui;
    CCaptionBar* bar = ui.Add<CCaptionBar>();
    bar->SetCaption("A CAPTION FAR TOO LONG FOR A BAR OF TWO HUNDRED PIXELS");
    const std::string shown = bar->GetShownCaption();
    EXPECT_NE(std::string::npos, shown.find("..."));
    // GetCaption still returns the whole stored caption. Only the shown caption is shorter, and it
    // keeps the first six bytes at its start.
    EXPECT_LT(shown.size(), bar->GetCaption().size());
    EXPECT_EQ(0u, shown.find("A CAPT"));
    int width = 0;
    int height = 0;
    bar->GetTextSize(shown, width, height);
    // The shown text must fit in the bar's 200-pixel height less 8, because a vertical bar
    // shortens against its height.
    EXPECT_LE(width, 200 - 8);
    // Six bytes or fewer are never shortened, however narrow.
    CCaptionBar* narrow = ui.Add<CCaptionBar>();
    // The bar is only 20 high, and that is the length a vertical bar shortens against.
    narrow->SetRect(MakeRect(0, 0, 50, 20));
    narrow->SetCaption("ABCDEF");
    EXPECT_EQ("ABCDEF", narrow->GetShownCaption());
    // Multi-byte characters are never cut apart.
    bar->SetCaption("ÄÖÜÄÖÜÄÖÜÄÖÜÄÖÜÄÖÜÄÖÜÄÖÜÄÖÜÄÖÜÄÖÜÄÖÜÄÖÜÄÖÜ");
    // Each of Ä, Ö and Ü takes two bytes in UTF-8, so a cut between them would leave an invalid
    // sequence, which IsValidUtf8 would reject.
    EXPECT_TRUE(IsValidUtf8(bar->GetShownCaption()));
    EXPECT_NE(std::string::npos, bar->GetShownCaption().find("..."));
}

TEST(CaptionBar, CaptionsAreTranslatedAndUpperCasedAsLabelsAre)
{
    CUiHarness ui;
    // While this object lives, "Record method" translates to "Aufnahmeart".
    CLanguageWorld german(std::vector<std::pair<std::string, std::string>>{{"Record method", "Aufnahmeart"}});
    CCaptionBar* bar = ui.Add<CCaptionBar>();
    // The second argument turns on translation and the third turns on upper-casing, so GetCaption
    // returns the upper-cased translation.
    bar->SetCaption("Record method", true, true);
    EXPECT_EQ("AUFNAHMEART", bar->GetCaption());
    bar->SetCaption("Record method", false, true);
    EXPECT_EQ("RECORD METHOD", bar->GetCaption());
    Screen_Update();
    // This equals the caption already stored, so after Screen_Update has cleared the flag the
    // setter leaves the bar clean.
    bar->SetCaption("RECORD METHOD");
    EXPECT_FALSE(bar->IsDirty());
}

TEST(CaptionBar, TheBarIsTintedAndTheTextRunsAlongIt)
{
    CUiHarness ui;
    ui.Root().SetBackgroundColour(CRgba(0, 0, 0, 255));
    CCaptionBar* bar = ui.Add<CCaptionBar>();
    bar->SetRect(MakeRect(100, 100, 50, 200));
    bar->SetForegroundColour(CRgba(255, 200, 0, 255));
    bar->SetCaption("VERTICAL");
    Screen_Update();
    // The bar's middle is tinted; the text is drawn in the background
    // colour, so dark pixels run down the middle column and not across.
    int dark = 0;
    // Column 125 is the bar's middle (100 + 50 / 2), and rows 150 to 249 span the middle half of
    // its 200-pixel height.
    for (int y = 150; y < 250; ++y)
    {
        const CRgba pixel = ui.PixelAt(125, y);
        if (pixel.GetRed() < 100)
        {
            ++dark;
        }
    }
    EXPECT_GT(dark, 5);
    // (104, 120) lies inside the bar, near its top-left corner and away from the text, so it shows
    // the orange foreground over the black root.
    const CRgba ground = ui.PixelAt(104, 120);
    EXPECT_GT(ground.GetRed(), 100);
    EXPECT_GT(ground.GetGreen(), 60);
    EXPECT_LT(ground.GetBlue(), 40);
    // A horizontal bar shortens against its width.
    CCaptionBar* horizontal = ui.Add<CCaptionBar>();
    horizontal->SetHorizontal(1);
    horizontal->SetRect(MakeRect(200, 100, 300, 40));
    horizontal->SetCaption("HORIZONTAL");
    // 300 pixels of width easily holds ten capitals, so nothing is shortened.
    EXPECT_EQ("HORIZONTAL", horizontal->GetShownCaption());
}

TEST(CaptionBar, PictureAndIconReplaceTheCaptionOrSitNearTheTop)
{
    CUiHarness ui;
    ui.Root().SetBackgroundColour(CRgba(0, 0, 0, 255));
    CCaptionBar* bar = ui.Add<CCaptionBar>();
    bar->SetRect(MakeRect(100, 100, 50, 200));
    CKelmarImage picture(10, 10);
    picture.Fill(CRgba(255, 0, 255, 255));
    bar->SetPicture(picture);
    bar->SetShowPicture(true);
    CKelmarImage icon(6, 6);
    icon.Fill(CRgba(0, 255, 255, 255));
    bar->SetIcon(icon);
    bar->SetShowIcon(true);
    Screen_Update();
    // Picture centred 20 pixels below the middle, icon at (width / 2 - 24, 15).
    EXPECT_TRUE(ColourNear(CRgba(255, 0, 255, 255), ui.PixelAt(100 + 25, 100 + 100 + 20)));
    // The icon's left edge is 50 / 2 - 24 = 1, so x = 100 + 1 + 2 and y = 100 + 15 + 2 sample two
    // pixels inside the 6 by 6 icon.
    EXPECT_TRUE(ColourNear(CRgba(0, 255, 255, 255), ui.PixelAt(100 + 1 + 2, 100 + 15 + 2)));
    Screen_Update();
    // Repeating the show flag and the same picture after a clean update must not mark the bar for
    // repaint.
    bar->SetShowPicture(true);
    bar->SetPicture(picture);
    EXPECT_FALSE(bar->IsDirty());
}
