/*
 * Tests the edit field. It covers the split between caption and box, the shown text with password
 * stars, the cursor and middle shortening, the half-second cursor blink driven by ticks,
 * repainting, translation, click callbacks, and key editing up to a maximum length. Blink calls
 * OnTick directly so a test controls the elapsed seconds exactly. The interface-tick test instead
 * runs the harness's ticks and counts dirty marks.
 */
#include "support/AreaTestSupport.h"
#include "support/LanguageWorld.h"
#include "support/UiHarness.h"

#include "ui/graphics/Screen.h"
#include "ui/widgets/Edit.h"
#include "ui/widgets/Label.h"
#include "util/Utf8.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

namespace
{
// Counts click callbacks; the edit pointer is ignored.
struct CEditClicks
{
    static void Clicked(void* context, CEdit*) { static_cast<CEditClicks*>(context)->clicks++; }
    int clicks = 0;
};

// Ticks the edit's blink directly by the seconds given.
void Blink(CEdit& edit, float seconds)
{
    edit.OnTick(seconds);
}
} // namespace

TEST(Edit, TheAutomaticSplitGivesTheBoxThreeQuarters)
{
    CUiHarness ui;
    struct Case
    {
        int width;
        int labelWidth; // < 0: automatic
        CRect box;
        int captionWidth;
    };
    // With the automatic split, the box gets three quarters of the width rounded down and the
    // caption gets the rest: 201 * 3 / 4 = 150, leaving 51. A given caption width is clamped to
    // the whole width, so 300 gives 200 and an empty box.
    const Case cases[] = {{201, -1, MakeRect(51, 0, 150, 40), 51},
                          {200, -1, MakeRect(50, 0, 150, 40), 50},
                          {200, 150, MakeRect(150, 0, 50, 40), 150},
                          {200, 300, MakeRect(200, 0, 0, 40), 200}};
    for (const Case& c : cases)
    {
        CEdit* edit = ui.Add<CEdit>();
        if (c.labelWidth >= 0)
        {
            edit->SetLabelWidth(c.labelWidth);
        }
        edit->SetRect(MakeRect(0, 0, c.width, 40));
        // An entry kept at its first size lays out before it first draws.
        Screen_Update();
        EXPECT_EQ(c.box, edit->GetBox()) << c.width << " " << c.labelWidth;
        EXPECT_EQ(c.captionWidth, edit->GetLabelArea()->GetWidth()) << c.width << " " << c.labelWidth;
        EXPECT_EQ(1, edit->GetLabelArea()->GetAlignment());
    }
}

TEST(Edit, PasswordsCursorsAndMiddleShortening)
{
    CUiHarness ui;
    CEdit* edit = ui.Add<CEdit>();
    edit->SetRect(MakeRect(0, 0, 200, 40));
    EXPECT_EQ("", edit->GetShownText());
    edit->SetCursorVisible(true);
    // Ticks until the blink phase is on, so that the cursor "|" is shown.
    while (!edit->GetCursorPhase())
    {
        Blink(*edit, 0.3f);
    }
    EXPECT_EQ("|", edit->GetShownText());
    edit->SetText("abc");
    edit->SetPassword(true);
    // "abc" as a password shows three stars followed by the cursor.
    EXPECT_EQ("***|", edit->GetShownText());
    edit->SetCursorVisible(false);
    EXPECT_EQ("***", edit->GetShownText());
    edit->SetPassword(false);
    // Ten letters in a box far too narrow lose their middle two bytes at a
    // time until six or fewer remain.
    edit->SetLabelWidth(190);
    edit->SetText("abcdefghij");
    const std::string shown = edit->GetShownText();
    EXPECT_LE(shown.size(), 6u);
    EXPECT_EQ(0u, shown.find("ab"));
    // One step: abc...ij.
    std::string step = "abcdefghij";
    Utf8ShortenMiddleStep(step);
    EXPECT_EQ("abc...ij", step);
    // A text that fits stays whole; multi-byte text stays valid.
    edit->SetLabelWidth(20);
    // A caption of 20 leaves 180 pixels, enough for the ten letters whole.
    EXPECT_EQ("abcdefghij", edit->GetShownText());
    edit->SetLabelWidth(170);
    edit->SetText("ÄÖÜÄÖÜÄÖÜÄÖÜÄÖÜ");
    EXPECT_TRUE(IsValidUtf8(edit->GetShownText()));
    EXPECT_NE(std::string::npos, edit->GetShownText().find("..."));
}

TEST(Edit, TheCursorBlinksOnceMoreThanHalfASecondGathered)
{
    CUiHarness ui;
    CEdit edit(&ui.Root());
    edit.SetCursorVisible(true);
    // Two quarter-second ticks gather exactly 0.5 s.
    Blink(edit, 0.25f);
    Blink(edit, 0.25f);
    EXPECT_FALSE(edit.GetCursorPhase());
    Blink(edit, 0.0f);
    EXPECT_FALSE(edit.GetCursorPhase()) << "exactly 0.5 s does not flip";
    Blink(edit, 0.001f);
    // The total is compared before the seconds are added, so the flip comes on the tick after the
    // total passes 0.5.
    EXPECT_FALSE(edit.GetCursorPhase()) << "the tick that takes it past adds only";
    Blink(edit, 0.05f);
    EXPECT_TRUE(edit.GetCursorPhase()) << "the next tick flips";
    // The flipping tick adds nothing: another half second follows.
    for (int i = 0; i < 10; ++i)
    {
        Blink(edit, 0.05f);
    }
    EXPECT_TRUE(edit.GetCursorPhase());
    Blink(edit, 0.05f);
    EXPECT_FALSE(edit.GetCursorPhase());
}

TEST(Edit, InterfaceTicksBlinkTheShownCursorAndRepaintNothingWhileItIsHidden)
{
    CUiHarness ui;
    CEdit* edit = ui.Add<CEdit>();
    edit->SetRect(MakeRect(100, 100, 200, 40));
    edit->SetText("Name");
    Screen_Update();
    uint64_t mark = ui.DirtyMark();
    // Forty ticks with the cursor hidden mark nothing for repaint.
    ui.Ticks(40);
    EXPECT_EQ(0u, ui.DirtySince(mark)) << "a hidden cursor needs no repaint";
    edit->SetCursorVisible(true);
    Screen_Update();
    mark = ui.DirtyMark();
    // Once the cursor is visible, its blink marks the edit dirty within eleven ticks.
    ui.Ticks(11);
    EXPECT_GT(ui.DirtySince(mark), 0u);
}

TEST(Edit, TextSettersAndTheClick)
{
    CUiHarness ui;
    CEdit* edit = ui.Add<CEdit>();
    edit->SetRect(MakeRect(100, 100, 200, 40));
    EXPECT_EQ(12, edit->GetFontSize());
    EXPECT_EQ(11, edit->GetLabelArea()->GetFontSize());
    edit->SetText("same");
    Screen_Update();
    edit->SetText("same");
    edit->SetAlignment(0);
    edit->SetCursorVisible(false);
    // Setters given the values the edit already holds leave it clean.
    EXPECT_FALSE(edit->IsDirty());
    edit->SetPassword(false);
    EXPECT_TRUE(edit->IsDirty()) << "SetPassword always repaints";
    {
        CLanguageWorld german(std::vector<std::pair<std::string, std::string>>{{"Port", "Anschluss"}});
        edit->SetLabel("Port", true);
        EXPECT_EQ("Anschluss", edit->GetLabel());
        // SetText with true translates in the same way as SetLabel.
        edit->SetText("Port", true);
        EXPECT_EQ("Anschluss", edit->GetText());
    }
    CEditClicks clicks;
    edit->SetClickCallback(&clicks, &CEditClicks::Clicked);
    ui.Click(110, 110); // over the caption
    ui.Click(250, 110); // over the box
    EXPECT_EQ(2, clicks.clicks);
    // With a null context the mouse-up is still consumed, but the count stays at 2.
    edit->SetClickCallback(nullptr, &CEditClicks::Clicked);
    bool consumed = false;
    edit->OnMouseUp(CPoint(0, 0), consumed);
    EXPECT_TRUE(consumed);
    EXPECT_EQ(2, clicks.clicks);
}

TEST(Edit, KeysStopAtTheMaximumLength)
{
    CUiHarness ui;
    CEdit edit(&ui.Root());
    EXPECT_EQ(0u, edit.GetMaxLength());
    struct Case
    {
        const char* start;
        uint32_t maximum;
        int key;
        const char* expected;
        bool consumed;
    };
    // A maximum of 0 means no limit. At the limit, a typed key is consumed but not added, while
    // backspace still works even above the limit. F1 is not consumed. Backspace removes the whole
    // three-byte euro sign, and the keypad period types '.'.
    const Case cases[] = {
        {"abc", 0, 'd', "abcd", true},
        {"abc", 3, 'd', "abc", true},
        {"abc", 4, 'd', "abcd", true},
        {"abc", 3, SDLK_BACKSPACE, "ab", true},
        {"abcdef", 3, SDLK_BACKSPACE, "abcde", true},
        {"abcdef", 3, 'x', "abcdef", true},
        {"abc", 3, SDLK_F1, "abc", false},
        {"ab€", 0, SDLK_BACKSPACE, "ab", true},
        {"12", 3, SDLK_KP_PERIOD, "12.", true},
    };
    for (const Case& c : cases)
    {
        edit.SetText(c.start);
        edit.SetMaxLength(c.maximum);
        bool consumed = false;
        edit.EditWithKey(c.key, consumed);
        EXPECT_EQ(c.expected, edit.GetText()) << c.start << " " << c.key;
        EXPECT_EQ(c.consumed, consumed) << c.start << " " << c.key;
    }
}
