/*
 * Boots the main screen over the stepped engine and checks it once the boot view has gone: which
 * display it lands on, a golden image of the whole screen, and that an idle tick repaints nothing
 * unless the beat display moved. Each test builds its own SBootedScreen, starts the harness, then
 * ticks until the display drops its boot view, giving up after 400 ticks. The root area must be
 * set on the harness before Start, which the fixture's constructor does.
 */
#include "support/GoldenImage.h"
#include "support/MainScreenSupport.h"
#include "ui/AreaDisplay.h"
#include "ui/AreaExtra.h"
#include "ui/AreaLive.h"
#include "ui/AreaTavrik.h"
#include "ui/DisplayBeat.h"
#include "ui/DisplayClock.h"

#include <gtest/gtest.h>

namespace
{
// The main screen over the stepped engine, booted and settled.
struct SBootedScreen
{
    // The root area is created with no parent and handed to the harness as its root before any
    // test starts the engine.
    SBootedScreen() : ui(CUiHarness::Setup().WithEngine())
    {
        root = new CAreaTavrik(nullptr, ui.Proxy());
        ui.SetRoot(root);
    }
    CUiHarness ui;
    CAreaTavrik* root = nullptr;
};
} // namespace

TEST(MainScreen, TheBootViewGoesWhenTheEngineHasStarted)
{
    SBootedScreen screen;
    ASSERT_TRUE(screen.ui.Start());
    CAreaDisplay* display = screen.root->GetDisplay();
    int ticks = 0;
    // Bounded at 400 ticks, so a boot view that never goes fails the expectations below instead of
    // hanging the test.
    while (display->GetBootView() && ticks < 400)
    {
        screen.ui.Ticks(1);
        ++ticks;
    }
    EXPECT_EQ(nullptr, display->GetBootView());
    EXPECT_EQ(13, display->GetCurrent());
}

TEST(MainScreen, XgaAfterTheBootMatchesItsGolden)
{
    SBootedScreen screen;
    ASSERT_TRUE(screen.ui.Start());
    for (int i = 0; i < 400 && screen.root->GetDisplay()->GetBootView(); ++i)
    {
        screen.ui.Ticks(1);
    }
    ASSERT_TRUE(screen.ui.Settle());
    CGoldenOptions options;
    // The clock and the beat display are masked out of the comparison; the beat's step moves with
    // the tempo, so its pixels differ from run to run.
    options.masks.push_back(screen.root->GetExtra()->GetClock()->GetScreenRect());
    options.masks.push_back(screen.root->GetLive()->GetBeatDisplay()->GetScreenRect());
    EXPECT_TRUE(MatchesGolden("main-screen-xga", screen.ui.Capture(), options));
}

TEST(MainScreen, AtRestATickRepaintsOnlyForTheBeat)
{
    SBootedScreen screen;
    ASSERT_TRUE(screen.ui.Start());
    for (int i = 0; i < 400 && screen.root->GetDisplay()->GetBootView(); ++i)
    {
        screen.ui.Ticks(1);
    }
    ASSERT_TRUE(screen.ui.Settle());
    screen.ui.Ticks(5);
    // The frozen clock never moves; the beat display's step does with the
    // tempo. A tick that changed neither records no dirty rectangle.
    const CDisplayBeat* beat = screen.root->GetLive()->GetBeatDisplay();
    int quietTicks = 0;
    int beatTicks = 0;
    for (int i = 0; i < 40; ++i)
    {
        const int step = beat->GetStep();
        const uint32_t bpm = beat->GetBpm();
        const uint64_t mark = screen.ui.DirtyMark();
        screen.ui.Ticks(1);
        // A tick counts as quiet only if neither the step nor the tempo changed across it; only
        // quiet ticks must leave no dirty rectangle, and beat ticks are counted without a check.
        if (beat->GetStep() == step && beat->GetBpm() == bpm)
        {
            ++quietTicks;
            EXPECT_EQ(0u, screen.ui.DirtySince(mark)) << "tick " << i;
        }
        else
        {
            ++beatTicks;
        }
    }
    // More than half of the 40 ticks must be quiet, so the loop cannot pass by treating almost
    // every tick as a beat tick; the beat count goes to the report as a property.
    EXPECT_GT(quietTicks, 20);
    RecordProperty("beat_ticks", beatTicks);
}
