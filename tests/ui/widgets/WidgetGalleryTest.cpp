#include "support/GoldenImage.h"
#include "support/UiHarness.h"
#include "support/WidgetGallery.h"

#include <gtest/gtest.h>

TEST(WidgetGallery, MatchesItsGoldenAtXga)
{
    CUiHarness ui;
    ASSERT_TRUE(ui.IsReady());
    CWidgetGallery gallery(&ui.Root());
    // Eleven ticks gather more than half a second: the entry's cursor shows.
    ui.Ticks(11);
    ASSERT_TRUE(gallery.edit->GetCursorPhase());
    gallery.PressButtons();
    EXPECT_TRUE(MatchesGolden("widget-gallery", ui.Capture()));
}
