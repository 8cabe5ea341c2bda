/*
 * Checks the test harness itself, which later screen tests rely on: that ticking steps the engine
 * at a fixed ratio to frames, that the clock stands still on a fixed date, that glyphs, fonts and
 * sounds come from the build's output, and how golden images are compared and what a failed
 * comparison leaves on disk.
 */
#include "support/GoldenImage.h"
#include "support/UiHarness.h"

#include "engine/core/Clock.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

// The harness's own checks: what later screen tests rely on.

TEST(UiHarness, StepsTheEngineOneFrameForEveryInterfaceTick)
{
    CUiHarness ui(CUiHarness::Setup().WithEngine());
    ASSERT_TRUE(ui.IsReady());
    ASSERT_NE(nullptr, ui.Proxy());
    ASSERT_TRUE(ui.Start());
    const uint64_t frames = ui.Bench().frames;
    const uint64_t engineTicks = ui.Bench().engineTicks;
    // Four interface ticks add four frames and eight engine ticks, two engine ticks for each.
    ui.Ticks(4);
    EXPECT_EQ(frames + 4, ui.Bench().frames);
    EXPECT_EQ(engineTicks + 8, ui.Bench().engineTicks);
    EXPECT_TRUE(ui.Settle());
}

TEST(UiHarness, TheClockStandsStillAtNoon)
{
    CUiHarness ui;
    ASSERT_NE(nullptr, g_clock);
    EXPECT_EQ(CDate(2026, 6, 1), g_clock->GetDate());
    EXPECT_EQ(12, g_clock->GetTime().GetHours());
    EXPECT_EQ(0, g_clock->GetTime().GetMinutes());
    // A hundred ticks leave the minutes at 0: the clock does not advance with the engine.
    ui.Ticks(100);
    EXPECT_EQ(0, g_clock->GetTime().GetMinutes());
}

TEST(UiHarness, UsesTheBuildsGeneratedResources)
{
    CUiHarness ui;
    // The glyph folder is expected next to the program whose path the build passes in; a font and
    // a sound must also resolve.
    const boost::filesystem::path program = boost::filesystem::path(TAVRIK_EXE).parent_path();
    EXPECT_EQ(program / "glyphs", GetGlyphManager().GetFolder());
    EXPECT_NE(nullptr, GetFontCache().GetFont("Arial", 12));
    ASSERT_NE(nullptr, g_audioManager);
    EXPECT_NE(nullptr, g_audioManager->FindSound("keystroke"));
}

TEST(UiHarness, GoldensCompareColourOnlyWithinToleranceAndMasks)
{
    CKelmarImage golden(20, 10);
    golden.Fill(CRgba(100, 100, 100, 255));
    const boost::filesystem::path file = GoldenFolder() / "harness-self-test.png";
    ASSERT_TRUE(boost::filesystem::exists(file)) << "the self-test's golden is part of the tree";
    CKelmarImage same(golden);
    // Alpha is not compared: the dummy screen has none.
    same.SetPixel(0, 0, CRgba(100, 100, 100, 0));
    // One channel 2 away from the golden passes under the default options while one 3 away fails;
    // a mask over (5, 5) or a tolerance of 3 accepts that same image.
    same.SetPixel(1, 0, CRgba(102, 98, 100, 255));
    EXPECT_TRUE(MatchesGolden("harness-self-test", same));
    CKelmarImage different(golden);
    different.SetPixel(5, 5, CRgba(103, 100, 100, 255));
    const ::testing::AssertionResult result = MatchesGolden("harness-self-test", different);
    EXPECT_FALSE(result);
    // A failed match writes the actual image and a diff image into the output folder.
    EXPECT_TRUE(boost::filesystem::exists(GoldenOutputFolder() / "harness-self-test.actual.png"));
    EXPECT_TRUE(boost::filesystem::exists(GoldenOutputFolder() / "harness-self-test.diff.png"));
    CGoldenOptions masked;
    masked.masks.push_back(CRect(5, 5, 5, 5));
    EXPECT_TRUE(MatchesGolden("harness-self-test", different, masked));
    CGoldenOptions tolerant;
    tolerant.tolerance = 3;
    EXPECT_TRUE(MatchesGolden("harness-self-test", different, tolerant));
    // A size that differs fails whatever the pixels.
    EXPECT_FALSE(MatchesGolden("harness-self-test", CKelmarImage(20, 11)));
}
