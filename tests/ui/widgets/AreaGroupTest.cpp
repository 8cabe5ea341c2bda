/*
 * Checks two widgets: CAreaGroup, a framed box with a caption, and CGroupCounter, a bounded number
 * shown with zero padding. The group tests build widgets through CUiHarness, draw them with
 * Screen_Update, and then read sizes, caption text, frame pixels and click callbacks. The counter
 * tests mostly call the setters and Step directly, then compare GetValue, GetStoredValue and
 * GetShownText. A Screen_Update before each IsDirty check leaves the widget clean first, so any
 * dirty flag seen afterwards comes from the call under test.
 */
#include "support/AreaTestSupport.h"
#include "support/LanguageWorld.h"
#include "support/UiHarness.h"

#include "ui/graphics/Screen.h"
#include "ui/widgets/AreaGroup.h"
#include "ui/widgets/GroupCounter.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Context object for SetClickCallback: the static Clicked casts the void* context back to this
// struct and counts one click per call.
struct CGroupClicks
{
    static void Clicked(void* context, CAreaGroup*) { static_cast<CGroupClicks*>(context)->clicks++; }
    int clicks = 0;
};
} // namespace

TEST(AreaGroup, SizesCaptionsAndContent)
{
    CUiHarness ui;
    // A group added without a size takes 200 x 300 and font size 11; the two-argument Add below
    // shows the size can be given instead.
    CAreaGroup* group = ui.Add<CAreaGroup>();
    EXPECT_EQ(200, group->GetWidth());
    EXPECT_EQ(300, group->GetHeight());
    EXPECT_EQ(11, group->GetFontSize());
    // The content starts 6 in from the left and 14 down, below the caption. Its width is 200 - 2 *
    // 6 = 188, and its height 281 leaves 300 - 14 - 281 = 5 at the bottom.
    EXPECT_EQ(MakeRect(6, 14, 188, 281), group->GetContentRect());
    CAreaGroup* sized = ui.Add<CAreaGroup>(120, 80);
    EXPECT_EQ(120, sized->GetWidth());
    EXPECT_EQ(80, sized->GetHeight());
    // A translated caption is always in capitals, an untranslated one as
    // given.
    {
        // While this object lives, "Release" translates to "Freigabe". When the block closes the
        // table is gone, so the call after it shows what the caption does with no translation
        // found.
        CLanguageWorld german(std::vector<std::pair<std::string, std::string>>{{"Release", "Freigabe"}});
        group->SetCaption("Release", true);
        EXPECT_EQ("FREIGABE", group->GetCaption());
    }
    // No translation is found here, yet passing true still gives capitals, "RELEASE". The
    // upper-casing follows the flag, not a hit in the table.
    group->SetCaption("Release", true);
    EXPECT_EQ("RELEASE", group->GetCaption());
    group->SetCaption("Release", false);
    EXPECT_EQ("Release", group->GetCaption());
    // The screen is drawn first so the group is clean. Setting the caption it already shows, and a
    // visibility it already has, must not mark it dirty again.
    Screen_Update();
    group->SetCaption("Release", false);
    group->SetCaptionVisible(true);
    EXPECT_FALSE(group->IsDirty());
}

TEST(AreaGroup, TheCaptionBreaksTheFrameAndAnEmptyCaptionShowsNoBox)
{
    CUiHarness ui;
    // Root and group are black and the foreground is green, so frame and caption are the only
    // pixels whose green channel passes the threshold of 100.
    ui.Root().SetBackgroundColour(CRgba(0, 0, 0, 255));
    CAreaGroup* group = ui.Add<CAreaGroup>(200, 100);
    group->SetRect(MakeRect(100, 100, 200, 100));
    group->SetBackgroundColour(CRgba(0, 0, 0, 255));
    group->SetForegroundColour(CRgba(0, 255, 0, 255));
    // With no caption the caption box has zero width, so nothing is cut out of the frame.
    EXPECT_EQ(0, group->GetCaptionBox().GetWidth());
    Screen_Update();
    // The frame's top edge lies a few rows down; it runs unbroken.
    int topRow = -1;
    // The edge's exact offset below y = 100 is not fixed, so the test scans rows 100 to 111 at x =
    // 150 and takes the first green one.
    for (int y = 100; y < 112 && topRow < 0; ++y)
    {
        if (ui.PixelAt(150, y).GetGreen() > 100)
        {
            topRow = y;
        }
    }
    ASSERT_GE(topRow, 0);
    // Before any caption, x = 115 is on the edge and green. That column lies inside where the
    // caption box later sits, from screen x 108 onwards.
    EXPECT_GT(ui.PixelAt(115, topRow).GetGreen(), 100);
    // The caption is set untranslated, so "CAPTION" is drawn exactly as given.
    group->SetCaption("CAPTION", false);
    Screen_Update();
    const CRect box = group->GetCaptionBox();
    // The box is in the group's own coordinates: x 8 is screen x 108 for a group placed at 100.
    EXPECT_EQ(8, box.GetX());
    EXPECT_GT(box.GetWidth(), 20);
    EXPECT_EQ(CRgba(0, 255, 0, 255), group->GetTextColour())
        << "the caption is drawn in the foreground colour";
    // Where the caption box covers the edge, only the caption's own pixels
    // are green; the gap after its last letter is not.
    EXPECT_LT(ui.PixelAt(100 + box.Right() - 1, topRow).GetGreen(), 100);
}

TEST(AreaGroup, OnlyAPressAndReleaseOverTheGroupClick)
{
    CUiHarness ui;
    CAreaGroup* group = ui.Add<CAreaGroup>(200, 100);
    group->SetRect(MakeRect(100, 100, 200, 100));
    CGroupClicks clicks;
    group->SetClickCallback(&clicks, &CGroupClicks::Clicked);
    bool consumed = false;
    // The release arrives without a matching press. It is still consumed but makes no click.
    group->OnMouseUp(CPoint(5, 5), consumed);
    EXPECT_TRUE(consumed);
    EXPECT_EQ(0, clicks.clicks) << "a release without a press";
    // A press and release inside the group's rectangle (100..300 by 100..200) with the right
    // button counts as one click, so the button does not matter.
    ui.Click(150, 150, SDL_BUTTON_RIGHT);
    EXPECT_EQ(1, clicks.clicks);
}

TEST(GroupCounter, StepsWrapOrClampAsATable)
{
    struct Case
    {
        bool wrap;
        uint32_t minimum;
        uint32_t maximum;
        uint32_t start;
        int step;
        uint32_t expected;
        const char* shown;
        int digits;
    };
    // Worked rows. Wrapping 1..512 from 505 by +10 gives 515, and 515 - 512 = 3. From 5 by -10
    // gives 512 - 5 = 507, and from 450 by +100 gives 550 - 512 = 38. Clamping 0..100 stops 95 +
    // 10 at 100, and 5 - 10 at 0 with no unsigned wrap. Wrapping 1..99 from 99 by +1000 stays at
    // 99. A step of 0 leaves the value. The shown text pads to the digit count: 1 with 3 digits
    // shows "001".
    const Case cases[] = {
        {true, 1, 512, 512, 1, 1, "001", 3},    {true, 1, 512, 1, -1, 512, "512", 3},
        {false, 0, 100, 95, 10, 100, "100", 2}, {false, 0, 100, 5, -10, 0, "00", 2},
        {true, 1, 512, 505, 10, 3, "003", 3},   {true, 1, 512, 5, -10, 507, "507", 3},
        {true, 1, 512, 450, 100, 38, "038", 3}, {true, 1, 99, 99, 1000, 99, "99", 2},
        {false, 1, 99, 5, 0, 5, "05", 2},
    };
    for (const Case& c : cases)
    {
        // A null parent is enough for a counter used only through its setters. The second argument
        // chooses wrapping over clamping.
        CGroupCounter counter(nullptr, c.wrap);
        counter.SetMaximum(c.maximum);
        counter.SetMinimum(c.minimum);
        counter.SetDigits(c.digits);
        // The value is set after both bounds and the digit count, so it is judged against the
        // final range.
        counter.SetValue(c.start);
        counter.Step(c.step);
        EXPECT_EQ(c.expected, counter.GetValue()) << c.start << " " << c.step;
        EXPECT_EQ(c.shown, counter.GetShownText()) << c.start << " " << c.step;
    }
}

TEST(GroupCounter, BoundsAndTheShownValue)
{
    CGroupCounter counter(nullptr, false);
    // A new counter spans 0..100.
    EXPECT_EQ(0u, counter.GetMinimum());
    EXPECT_EQ(100u, counter.GetMaximum());
    counter.SetMaximum(7);
    // A value above the maximum of 7 is read back as 7.
    counter.SetValue(9);
    EXPECT_EQ(7u, counter.GetValue());
    CGroupCounter low(nullptr, false);
    // Raising the minimum to 3 lifts the default value of 0 to 3.
    low.SetMinimum(3);
    EXPECT_EQ(3u, low.GetValue());
    // A value below the minimum is stored as given, and GetValue reports it raised to the minimum.
    // The shown text formats the stored 0, padded to two digits as "00".
    low.SetValue(0);
    EXPECT_EQ(0u, low.GetStoredValue());
    EXPECT_EQ(3u, low.GetValue());
    EXPECT_EQ("00", low.GetShownText());
    // Digits: at least two or three; more are always shown.
    CGroupCounter digits(nullptr, false);
    digits.SetMaximum(1000);
    digits.SetValue(5);
    digits.SetDigits(3);
    // Padding fills with zeros up to the digit count, so 5 with three digits shows "005".
    EXPECT_EQ("005", digits.GetShownText());
    digits.SetDigits(2);
    EXPECT_EQ("05", digits.GetShownText());
    // 123 needs three digits and shows all three even though the count is 2.
    digits.SetValue(123);
    EXPECT_EQ("123", digits.GetShownText());
    // A smaller maximum pulls the value down; a larger minimum pushes it up.
    digits.SetMaximum(50);
    EXPECT_EQ(50u, digits.GetValue());
    digits.SetMinimum(60);
    // The minimum of 60 lies above the maximum of 50, and the stored value stays at 50 rather than
    // following the minimum.
    EXPECT_EQ(50u, digits.GetStoredValue()) << "a minimum above the maximum stops at the maximum";
}

TEST(GroupCounter, TheDigitsAreDrawnLargeAndTheFontComesBack)
{
    CUiHarness ui;
    // The argument false is the wrap flag, as in the direct constructor above, so this counter
    // clamps.
    CGroupCounter* counter = ui.Add<CGroupCounter>(false);
    counter->SetRect(MakeRect(100, 100, 120, 90));
    counter->SetValue(42);
    Screen_Update();
    // After drawing, the font size reads 11 again: the large digits do not leave their size
    // behind.
    EXPECT_EQ(11, counter->GetFontSize());
    EXPECT_FALSE(counter->IsDirty()) << "drawing leaves the counter clean";
    Screen_Update();
    // Setting the value it already holds keeps the counter clean, while a step that changes the
    // value marks it dirty.
    counter->SetValue(42);
    EXPECT_FALSE(counter->IsDirty());
    counter->Step(1);
    EXPECT_TRUE(counter->IsDirty());
}
