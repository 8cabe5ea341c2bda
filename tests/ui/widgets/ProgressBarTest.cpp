/*
 * Exercises the progress bar: its default 200 by 80 size and 11-point font, the caption it takes
 * when built, the clamping of values to the range 0 to 1 with the matching fill width, and where
 * the fill is drawn. The caption is looked up in the active language under "progress" when the bar
 * is built and then upper-cased, while a caption set later is kept as given.
 */
#include "support/AreaTestSupport.h"
#include "support/LanguageWorld.h"
#include "support/UiHarness.h"

#include "ui/graphics/Screen.h"
#include "ui/widgets/ProgressBar.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

TEST(ProgressBar, ANewBarShowsTheTranslatedWordInCapitalsAndNothingFilled)
{
    CUiHarness ui;
    CProgressBar* bar = ui.Add<CProgressBar>();
    EXPECT_EQ(200, bar->GetWidth());
    EXPECT_EQ(80, bar->GetHeight());
    EXPECT_EQ(11, bar->GetFontSize());
    EXPECT_EQ("PROGRESS", bar->GetCaption());
    EXPECT_EQ(0.0f, bar->GetValue());
    EXPECT_EQ(1.0f, bar->GetMaximum());
    CLanguageWorld german(std::vector<std::pair<std::string, std::string>>{{"progress", "Fortschritt"}});
    CProgressBar* translated = ui.Add<CProgressBar>();
    EXPECT_EQ("FORTSCHRITT", translated->GetCaption());
    // A caption set later is taken as it is.
    translated->SetCaption("Hold on");
    EXPECT_EQ("Hold on", translated->GetCaption());
}

// Values above 1 store 1, and values below 0 or NaN store 0. The fill width is the stored value
// times the 200-pixel width, so 0.25 gives 50. Setting the value already held leaves the bar
// clean.
TEST(ProgressBar, ValuesAreLimitedToZeroToOne)
{
    CUiHarness ui;
    CProgressBar* bar = ui.Add<CProgressBar>();
    struct Case
    {
        float value;
        float stored;
        int fill;
    };
    const Case cases[] = {{0.5f, 0.5f, 100},
                          {1.7f, 1.0f, 200},
                          {-0.3f, 0.0f, 0},
                          {std::numeric_limits<float>::quiet_NaN(), 0.0f, 0},
                          {0.25f, 0.25f, 50}};
    for (const Case& c : cases)
    {
        bar->SetValue(c.value);
        EXPECT_EQ(c.stored, bar->GetValue()) << c.value;
        EXPECT_EQ(c.fill, bar->GetFillWidth()) << c.value;
    }
    Screen_Update();
    bar->SetValue(0.25f);
    EXPECT_FALSE(bar->IsDirty());
}

// At value 0.5 the left 100 pixels of the 200-wide bar are filled in the lower half: x 150 at y
// 160 is green and x 250 is not. With the caption empty, the row at y 120 in the upper half stays
// black across the bar.
TEST(ProgressBar, TheFillShowsInTheLowerHalf)
{
    CUiHarness ui;
    ui.Root().SetBackgroundColour(CRgba(0, 0, 0, 255));
    CProgressBar* bar = ui.Add<CProgressBar>();
    bar->SetBackgroundColour(CRgba(0, 0, 0, 255));
    bar->SetForegroundColour(CRgba(0, 255, 0, 255));
    bar->SetRect(MakeRect(100, 100, 200, 80));
    bar->SetValue(0.5f);
    bar->SetCaption("");
    Screen_Update();
    const CRgba filled = ui.PixelAt(100 + 50, 100 + 60);
    const CRgba empty = ui.PixelAt(100 + 150, 100 + 60);
    EXPECT_GT(filled.GetGreen(), 100);
    EXPECT_LT(empty.GetGreen(), 30);
    // Nothing above the bar without a caption.
    for (int x = 100; x < 300; x += 7)
    {
        EXPECT_EQ(CRgba(0, 0, 0, 255), ui.PixelAt(x, 120));
    }
}
