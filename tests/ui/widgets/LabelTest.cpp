/*
 * Exercises the text label widget: default size and font per style, text setters that translate
 * and upper-case, change detection that skips repaints, word wrapping, clipping, direct versus
 * multi-line drawing, shading, vertical and link styles, and mouse callbacks. AddLabel places each
 * label on the harness root. Tests either inspect the rendered image a multi-line label keeps, or
 * read screen pixels after Screen_Update and use HasInk to find text against a known background.
 */
#include "support/AreaTestSupport.h"
#include "support/LanguageWorld.h"
#include "support/UiHarness.h"

#include "ui/graphics/Screen.h"
#include "ui/widgets/Label.h"
#include "util/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

typedef std::vector<std::string> Lines;

namespace
{
// Adds a label of the given style to the root, then replaces its default rectangle.
CLabel* AddLabel(CUiHarness& ui, int x, int y, int width, int height, int style = 0)
{
    CLabel* label = ui.Add<CLabel>(style);
    label->SetRect(MakeRect(x, y, width, height));
    return label;
}

// The height of a sample holding both a capital and a descender serves as the line height in the
// layout checks.
int LineHeight(CLabel* label)
{
    int width = 0;
    int height = 0;
    label->GetTextSize("Xg", width, height);
    return height;
}

// Whether any pixel of the rectangle differs from the colour.
bool HasInk(CUiHarness& ui, const CRect& rect, const CRgba& ground)
{
    // Right and bottom edges are exclusive. Returns at the first pixel more than 8 away from the
    // ground colour, and an empty rectangle has no ink.
    for (int y = rect.GetY(); y < rect.Bottom(); ++y)
    {
        for (int x = rect.GetX(); x < rect.Right(); ++x)
        {
            if (!ColourNear(ground, ui.PixelAt(x, y), 8))
            {
                return true;
            }
        }
    }
    return false;
}
} // namespace

// Styles 0 and 7 give 12 points, style 1 gives 11 and style 2 gives 8. A new label is 200 by 30,
// has alignment 1 and is multi-line.
TEST(Label, StylesPickTheFontSize)
{
    CUiHarness ui;
    EXPECT_EQ(12, CLabel(&ui.Root(), 0).GetFontSize());
    EXPECT_EQ(11, CLabel(&ui.Root(), 1).GetFontSize());
    EXPECT_EQ(8, CLabel(&ui.Root(), 2).GetFontSize());
    EXPECT_EQ(12, CLabel(&ui.Root(), 7).GetFontSize());
    CLabel label(&ui.Root(), 0);
    EXPECT_EQ(200, label.GetWidth());
    EXPECT_EQ(30, label.GetHeight());
    EXPECT_EQ(1, label.GetAlignment());
    EXPECT_TRUE(label.IsMultiline());
}

// SetText's second argument translates through the active language and its third upper-cases.
// Upper-casing touches ASCII letters only, so "Grün é" becomes "GRüN é". The translation lasts
// only as long as the CLanguageWorld scope.
TEST(Label, TextSettersTranslateAndUpperCase)
{
    CUiHarness ui;
    CLabel* label = AddLabel(ui, 0, 0, 200, 30);
    label->SetText("Save", false, true);
    EXPECT_EQ("SAVE", label->GetText());
    label->SetText("Grün é", false, true);
    EXPECT_EQ("GRüN é", label->GetText()) << "bytes of multi-byte characters stay";
    {
        CLanguageWorld german(std::vector<std::pair<std::string, std::string>>{{"Save", "Speichern"}});
        label->SetText("Save", true, true);
        EXPECT_EQ("SPEICHERN", label->GetText());
        label->SetText("Save", true, false);
        EXPECT_EQ("Speichern", label->GetText());
    }
    // Without a language manager a phrase stays itself.
    label->SetText("Save", true, true);
    EXPECT_EQ("SAVE", label->GetText());
}

// The comparison is made after upper-casing, so "hello" and "Hello" both equal the stored "HELLO"
// and leave the label clean, while "HELLO!" marks it dirty.
TEST(Label, TheSameTextAgainDoesNotRepaint)
{
    CUiHarness ui;
    CLabel* label = AddLabel(ui, 0, 0, 200, 30);
    label->SetText("HELLO");
    Screen_Update();
    label->SetText("HELLO");
    label->SetText("hello", false, true);
    label->SetText("Hello", false, true);
    EXPECT_FALSE(label->IsDirty());
    label->SetText("HELLO!");
    EXPECT_TRUE(label->IsDirty());
    // Setters of the same value do nothing either.
    Screen_Update();
    label->SetAlignment(1);
    label->SetOrientation(1);
    label->SetMultiline(true);
    label->SetLinkStyle(false);
    EXPECT_FALSE(label->IsDirty());
}

// An empty multi-line label fills its red background, and a disabled one is not shaded. An empty
// direct label paints nothing, so the root's (10, 10, 10) shows through.
TEST(Label, AnEmptyTextDrawsOnlyTheBackgroundAndIsNotShaded)
{
    CUiHarness ui;
    CLabel* multi = AddLabel(ui, 10, 10, 100, 40);
    multi->SetBackgroundColour(CRgba(200, 0, 0, 255));
    CLabel* direct = AddLabel(ui, 10, 100, 100, 40);
    direct->SetMultiline(false);
    direct->SetBackgroundColour(CRgba(200, 0, 0, 255));
    multi->SetEnabled(false);
    const uint64_t mark = ui.DirtyMark();
    Screen_Update();
    EXPECT_EQ(CRgba(200, 0, 0, 255), ui.PixelAt(20, 20));
    EXPECT_EQ(CRgba(200, 0, 0, 255), ui.PixelAt(21, 20)) << "an empty disabled label is not shaded";
    EXPECT_EQ(CRgba(10, 10, 10, 255), ui.PixelAt(20, 110)) << "a direct label draws no background";
    EXPECT_EQ(2u, ui.DirtySince(mark)) << "the root and the multi-line background";
}

// A label 10 pixels wide or 10 high renders no text; the 11-pixel-wide label does.
TEST(Label, NoTextInTenPixelsOrLess)
{
    CUiHarness ui;
    CLabel* narrow = AddLabel(ui, 10, 10, 10, 40);
    narrow->SetText("Text");
    CLabel* low = AddLabel(ui, 100, 10, 100, 10);
    low->SetText("Text");
    CLabel* room = AddLabel(ui, 300, 10, 11, 40);
    room->SetText("Text");
    Screen_Update();
    EXPECT_TRUE(narrow->GetRenderedImage().IsEmpty());
    EXPECT_TRUE(low->GetRenderedImage().IsEmpty());
    EXPECT_FALSE(room->GetRenderedImage().IsEmpty());
}

// The 45-pixel width fits one word per line. Of the two spaces after "aaa", one stays on the first
// line and the other is dropped with the break.
TEST(Label, WordsWrapOneALineOnTheSameAnchor)
{
    CUiHarness ui;
    CLabel* label = AddLabel(ui, 10, 10, 45, 200);
    label->SetAlignment(0);
    label->SetText("aaa  bbb ccc");
    // Cut before the last space: of two spaces one ends the line, the other
    // goes with the line break.
    EXPECT_EQ(Lines({"aaa ", "bbb", "ccc"}), label->WrapText(label->GetWidth()));
    Screen_Update();
    const int height = LineHeight(label);
    // Three lines with a pitch of 1.1 line heights: the block is (2 * 1.1 + 1) * h high, so a
    // 20-pixel line gives 64.
    EXPECT_EQ(static_cast<int>((2 * 1.1 + 1) * height), label->GetRenderedImage().GetHeight());
    // Left-aligned lines all start at the label's left edge; the block is
    // centred vertically.
    const int top = 10 + 100 - label->GetRenderedImage().GetHeight() / 2;
    for (int line = 0; line < 3; ++line)
    {
        // With h = 20, the lines start at top, top + 22 and top + 44, each offset truncated.
        const int y = top + static_cast<int>(line * 1.1 * height);
        // A 4-pixel strip at the label's left edge has ink on every line only if each line starts
        // there.
        EXPECT_TRUE(HasInk(ui, MakeRect(10, y, 4, height), CRgba(10, 10, 10, 255))) << "line " << line;
    }
    // A room wide enough takes all of it.
    EXPECT_EQ(Lines({"aaa  bbb ccc"}), label->WrapText(400));
}

// A word wider than the line is split between characters into pieces that are never empty and that
// join back into the word. UTF-8 sequences stay whole. A width of 9, too narrow even for one 'W',
// still places one 'W' per line.
TEST(Label, AWordLongerThanTheLineBreaksBetweenCharacters)
{
    CUiHarness ui;
    CLabel* label = AddLabel(ui, 10, 10, 40, 200);
    label->SetText("abcdefghijklmnop");
    const Lines ascii = label->WrapText(40);
    ASSERT_GT(ascii.size(), 1u);
    std::string joined;
    for (const std::string& line : ascii)
    {
        joined += line;
        EXPECT_FALSE(line.empty());
    }
    EXPECT_EQ("abcdefghijklmnop", joined);
    // Multi-byte characters are never cut apart.
    label->SetText("ÄÖÜßÄÖÜßÄÖÜßÄÖÜß€€€€");
    const Lines wide = label->WrapText(40);
    ASSERT_GT(wide.size(), 1u);
    joined.clear();
    for (const std::string& line : wide)
    {
        EXPECT_TRUE(IsValidUtf8(line)) << line;
        joined += line;
    }
    EXPECT_EQ("ÄÖÜßÄÖÜßÄÖÜßÄÖÜß€€€€", joined);
    // Even a room too narrow for one character moves on.
    EXPECT_EQ(Lines({"W", "W"}),
              [&]
              {
                  label->SetText("WW");
                  return label->WrapText(9);
              }());
}

// The six words wrap into more rows than 40 pixels hold. The image is cut to 36 = 40 - 4, keeping
// the rows from the top.
TEST(Label, ABlockTallerThanTheLabelKeepsItsTopRows)
{
    CUiHarness ui;
    CLabel* label = AddLabel(ui, 10, 10, 60, 40);
    label->SetText("one two three four five six");
    Screen_Update();
    EXPECT_EQ(36, label->GetRenderedImage().GetHeight()) << "cut to the height minus 4";
}

// With multi-line off, the text goes straight to the screen. The label keeps no image and paints
// no background, so (101, 101) stays the root's black despite the red background colour. Alignment
// 2 centres the text: ink appears around x 200, the middle of 100 to 300, and none in the left 40
// pixels.
TEST(Label, DirectModeDrawsOneLineWithoutBackground)
{
    CUiHarness ui;
    ui.Root().SetBackgroundColour(CRgba(0, 0, 0, 255));
    CLabel* label = AddLabel(ui, 100, 100, 200, 30);
    label->SetMultiline(false);
    label->SetAlignment(2);
    label->SetBackgroundColour(CRgba(255, 0, 0, 255));
    label->SetText("Centred");
    Screen_Update();
    EXPECT_TRUE(label->GetRenderedImage().IsEmpty());
    EXPECT_EQ(CRgba(0, 0, 0, 255), ui.PixelAt(101, 101));
    EXPECT_TRUE(HasInk(ui, MakeRect(190, 105, 20, 20), CRgba(0, 0, 0, 255)));
    EXPECT_FALSE(HasInk(ui, MakeRect(100, 100, 40, 30), CRgba(0, 0, 0, 255)));
}

// After shading, (100, 100) reads black while (101, 100) keeps the grey background.
TEST(Label, ADisabledLabelIsShaded)
{
    CUiHarness ui;
    ui.Root().SetBackgroundColour(CRgba(0, 0, 0, 255));
    CLabel* label = AddLabel(ui, 100, 100, 100, 30);
    label->SetBackgroundColour(CRgba(200, 200, 200, 255));
    label->SetText("x");
    label->SetEnabled(false);
    Screen_Update();
    EXPECT_EQ(CRgba(0, 0, 0, 255), ui.PixelAt(100, 100));
    EXPECT_EQ(CRgba(200, 200, 200, 255), ui.PixelAt(101, 100));
}

// Orientation 0 turns the text into a column: the image is taller than wide and spans the full
// 200-pixel height.
TEST(Label, VerticalTextIsTurned)
{
    CUiHarness ui;
    CLabel* label = AddLabel(ui, 10, 10, 40, 200);
    label->SetOrientation(0);
    label->SetText("Vertical");
    Screen_Update();
    const CKelmarImage& image = label->GetRenderedImage();
    EXPECT_LT(image.GetWidth(), image.GetHeight()) << "a column of text";
    EXPECT_EQ(200, image.GetHeight());
}

// In link style, pixel 1 of the rendered image's bottom row holds the underline in (64, 64, 255).
TEST(Label, ALinkIsBlueAndUnderlined)
{
    CUiHarness ui;
    CLabel* label = AddLabel(ui, 10, 10, 200, 40);
    label->SetAlignment(0);
    label->SetLinkStyle(true);
    label->SetText("www");
    Screen_Update();
    const CKelmarImage& image = label->GetRenderedImage();
    ASSERT_FALSE(image.IsEmpty());
    EXPECT_EQ(CRgba(64, 64, 255, 255), CRgba(image.GetPixel(1, image.GetHeight() - 1)));
}

// Without callbacks the label consumes no click, so the parent logs the double click at
// parent-local (15, 25): screen (115, 125) minus the parent's (100, 100). With all three callbacks
// set, one double click gives one press, two releases and one double click, and the parent logs
// nothing.
TEST(Label, CallbacksAndTheDoubleClickPassedToTheParent)
{
    CUiHarness ui;
    std::vector<std::string> log;
    CProbeArea* parent = new CProbeArea(&ui.Root(), "parent", &log, 100, 100, 300, 300);
    ui.Root().AddChild(parent);
    CLabel* label = new CLabel(parent, 0);
    parent->AddChild(label);
    label->SetRect(MakeRect(10, 20, 100, 30));
    ui.DoubleClick(115, 125);
    // The first click is a press of the parent (the label does not consume
    // it), the second the double click the label hands on.
    EXPECT_EQ("parent double 15,25 0", log.back());

    // Static functions cast the context back to this instance and count each kind of call.
    struct CCalls
    {
        static void Released(void* context, CLabel*) { static_cast<CCalls*>(context)->releases++; }
        static void Doubled(void* context, CLabel*) { static_cast<CCalls*>(context)->doubles++; }
        static void Pressed(void* context, CLabel*) { static_cast<CCalls*>(context)->presses++; }
        int releases = 0;
        int doubles = 0;
        int presses = 0;
    } calls;
    label->SetReleaseCallback(&calls, &CCalls::Released);
    label->SetDoubleClickCallback(&calls, &CCalls::Doubled);
    label->SetPressCallback(&calls, &CCalls::Pressed);
    log.clear();
    ui.DoubleClick(115, 125);
    EXPECT_EQ(1, calls.presses);
    EXPECT_EQ(2, calls.releases);
    EXPECT_EQ(1, calls.doubles);
    EXPECT_TRUE(log.empty()) << "the label consumed what it called back for";
    // A callback without context is not set.
    label->SetReleaseCallback(nullptr, &CCalls::Released);
    bool consumed = false;
    // Keyboard-local (0, 0) is inside the label; with a null context the release is neither
    // consumed nor counted.
    label->OnMouseUp(CPoint(0, 0), consumed);
    EXPECT_FALSE(consumed);
    EXPECT_EQ(2, calls.releases);
}
