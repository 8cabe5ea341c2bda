/*
 * Checks the gallery built by CWidgetGallery against a stored golden image and against the screen
 * layer's dirty-rectangle bookkeeping. Each test builds a fresh CUiHarness with a gallery on its
 * root, so no screen state carries between tests. The golden test advances time before capturing,
 * which puts the entry's blinking cursor in a known phase. The other two tests paint after each
 * tick or press and require every recorded dirty rectangle to lie inside the one widget expected
 * to change.
 */
#include "support/GoldenImage.h"
#include "support/UiHarness.h"
#include "support/WidgetGallery.h"

#include "ui/graphics/Screen.h"

#include <gtest/gtest.h>

#include <vector>

TEST(WidgetGallery, MatchesItsGoldenAtXga)
{
    CUiHarness ui;
    // Stops here if the harness is not ready, since every later step paints or captures through
    // it.
    ASSERT_TRUE(ui.IsReady());
    CWidgetGallery gallery(&ui.Root());
    // Eleven ticks gather more than half a second: the entry's cursor shows.
    ui.Ticks(11);
    // The golden only matches with the cursor in its visible phase, so a change in blink timing
    // fails here before the image comparison does.
    ASSERT_TRUE(gallery.edit->GetCursorPhase());
    // Pressing comes after the ticks and just before the capture, so the golden records the look
    // PressButtons leaves.
    gallery.PressButtons();
    EXPECT_TRUE(MatchesGolden("widget-gallery", ui.Capture()));
}

TEST(WidgetGallery, AtRestATickRecordsNothingButTheBlinkingCursor)
{
    CUiHarness ui;
    ASSERT_TRUE(ui.IsReady());
    CWidgetGallery gallery(&ui.Root());
    // Flushes the rectangles left by construction, so the loop sees only what each tick adds.
    Screen_Update();
    const CRect cursorEntry = gallery.edit->GetScreenRect();
    for (int tick = 0; tick < 40; ++tick)
    {
        ui.Root().Tick(CUiHarness::kTickSeconds);
        ui.Root().Paint();
        for (int i = 0; i < Screen_GetDirtyCount(); ++i)
        {
            const CRect dirty = Screen_GetDirtyRect(i);
            // A rectangle counts as inside when its top-left and bottom-right pixels both lie in
            // the entry; Right() and Bottom() are one past the last pixel, hence the minus one.
            EXPECT_TRUE(cursorEntry.Contains(dirty.GetPosition()) &&
                        cursorEntry.Contains(CPoint(dirty.Right() - 1, dirty.Bottom() - 1)))
                << "tick " << tick << ": " << dirty.GetX() << "," << dirty.GetY() << " " << dirty.GetWidth()
                << "x" << dirty.GetHeight();
        }
        // Clears this tick's rectangles so the next tick is judged on its own.
        Screen_Update();
    }
    // Without the cursor nothing at all is drawn.
    gallery.edit->SetCursorVisible(false);
    Screen_Update();
    // DirtySince counts rectangles recorded after this mark, so zero over 40 ticks means nothing
    // else in the gallery redraws at rest.
    const uint64_t mark = ui.DirtyMark();
    ui.Ticks(40);
    EXPECT_EQ(0u, ui.DirtySince(mark));
}

TEST(WidgetGallery, APressRecordsOnlyRectanglesInsideTheButton)
{
    CUiHarness ui;
    ASSERT_TRUE(ui.IsReady());
    CWidgetGallery gallery(&ui.Root());
    // Hides the cursor first, so its blinking cannot add rectangles outside the pressed button.
    gallery.edit->SetCursorVisible(false);
    Screen_Update();
    // Every LED button, the first view button and the go button, held as CArea pointers so one
    // loop serves them all.
    std::vector<CArea*> buttons(gallery.ledButtons.begin(), gallery.ledButtons.end());
    buttons.push_back(gallery.viewButtons[0]);
    buttons.push_back(gallery.goButton);
    for (CArea* button : buttons)
    {
        const CRect inside = button->GetScreenRect();
        const CPoint centre = inside.Centre();
        ui.MouseDown(centre.x, centre.y);
        ui.Root().Paint();
        // Without at least one rectangle the containment check below would pass with nothing to
        // check.
        ASSERT_GT(Screen_GetDirtyCount(), 0);
        for (int i = 0; i < Screen_GetDirtyCount(); ++i)
        {
            const CRect dirty = Screen_GetDirtyRect(i);
            EXPECT_TRUE(inside.Contains(dirty.GetPosition()) &&
                        inside.Contains(CPoint(dirty.Right() - 1, dirty.Bottom() - 1)))
                << dirty.GetX() << "," << dirty.GetY() << " " << dirty.GetWidth() << "x" << dirty.GetHeight();
        }
        // Flush, release, flush again: the next button starts from an empty dirty list and no
        // button held down.
        Screen_Update();
        ui.MouseUp(centre.x, centre.y);
        Screen_Update();
    }
}
