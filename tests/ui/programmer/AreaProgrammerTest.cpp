/*
 * Tests the programmer strip, the live area and the extra area of the main screen. The strip tests
 * add a lone CAreaProgrammer to a CUiHarness and check how SetScreenSize changes the strip's size,
 * its view's rectangle and its count of background loads. The live and extra tests build a whole
 * SMainScreen. They either click a display and scan the macros the bench recorded as sent, or
 * deliver an engine macro to the bench and read the display back.
 */
#include "ui/programmer/AreaProgrammer.h"

#include "support/AreaTestSupport.h"
#include "support/MainScreenSupport.h"
#include "ui/main/AreaExtra.h"
#include "ui/main/AreaLive.h"
#include "ui/main/AreaSegment.h"
#include "ui/programmer/AreaViewProgrammer.h"
#include "ui/main/Digit.h"
#include "ui/widgets/AreaButton.h"
#include "ui/main/DisplayBeat.h"
#include "ui/main/DisplayClock.h"
#include "ui/main/KeyboardShown.h"
#include "ui/graphics/SkinGeometry.h"

#include <gtest/gtest.h>

#include <memory>

// Size 9 is the default, and at it the view is inset 5 pixels on every side. Each later
// SetScreenSize lays the view out again: size 5 gives a 446 x 306 view at (4, 2) in a strip of the
// skin's XGA width.
TEST(AreaProgrammer, TheViewRectangleOfEachSize)
{
    CUiHarness ui;
    ASSERT_TRUE(ui.IsReady());
    CAreaProgrammer* strip = ui.Add<CAreaProgrammer>(nullptr);
    // The large strip shows its view 5 pixels inside every edge.
    EXPECT_EQ(9, strip->GetScreenSize());
    EXPECT_EQ(MakeRect(5, 5, strip->GetWidth() - 10, strip->GetHeight() - 10), strip->GetView()->GetRect());
    strip->SetScreenSize(5);
    EXPECT_EQ(MakeRect(4, 2, 446, 306), strip->GetView()->GetRect());
    EXPECT_EQ(SkinGeometry::kProgrammerXga.width, strip->GetWidth());
    // Size 6 is set twice, yet the background is loaded only once more, so a repeated size costs
    // no reload.
    const int loads = strip->GetBackgroundLoads();
    strip->SetScreenSize(6);
    strip->SetScreenSize(6);
    EXPECT_EQ(loads + 1, strip->GetBackgroundLoads());
    EXPECT_EQ(520, strip->GetWidth());
    // The cast truncates the scaled XGA height, so the height of size 6 is rounded down and never
    // up.
    EXPECT_EQ(static_cast<int>(SkinGeometry::kProgrammerXga.height * 1.1125), strip->GetHeight());
    EXPECT_EQ(MakeRect(4, 2, 514, 340), strip->GetView()->GetRect());
}

TEST(AreaProgrammer, KindFourGetsAPixelMoreEachWay)
{
    // The program kind is scoped to this test and set before the harness exists, so the strip is
    // built under kind 4. At size 5 its view then grows from 446 x 306 to 447 x 307.
    CScopedProgramKind kind(4);
    CUiHarness ui;
    ASSERT_TRUE(ui.IsReady());
    CAreaProgrammer* strip = ui.Add<CAreaProgrammer>(nullptr);
    strip->SetScreenSize(5);
    EXPECT_EQ(MakeRect(4, 2, 447, 307), strip->GetView()->GetRect());
}

TEST(AreaLive, TheBeatDisplayFollowsTheSynthesiserAndSendsItsChanges)
{
    SMainScreen screen;
    CAreaLive* live = screen.root->GetLive();
    CDisplayBeat* beat = live->GetBeatDisplay();
    const CPoint point = SMainScreen::Centre(beat);
    // The right click makes the display send a BeatSynthesiser macro; the loop checks that one was
    // sent and that its value is 120.
    screen.ui.Click(point.x, point.y, SDL_BUTTON_RIGHT);
    bool sent = false;
    for (const CMacro& macro : CProxyRootBench::Macros(screen.bench.Sent()))
    {
        if (macro.GetClassId() == TCmdClass::BeatSynthesiser)
        {
            sent = true;
            EXPECT_EQ(120u, macro.GetValue().GetUnsigned());
        }
    }
    EXPECT_TRUE(sent);
    // The live area's bank display shows the fader bank plus one.
    EXPECT_EQ('1', live->GetBankSegment()->GetDigit()->GetCharacter());
}

// While the on-screen keyboard is up the beat lamps stand still (they
// would repaint under the keyboard on every beat); they catch up with the
// synthesiser at its next change once the keyboard has gone.
TEST(AreaLive, TheBeatDisplayStandsStillWhileTheKeyboardIsShown)
{
    SMainScreen screen;
    CDisplayBeat* beat = screen.root->GetLive()->GetBeatDisplay();
    // The lambda feeds a GetBpm macro to the bench as if the engine had reported a tempo, so the
    // display changes without any click.
    auto bpm = [&](uint32_t value)
    {
        screen.bench.Deliver(
            CProxyRootBench::Macro(TCmdClass::BeatSynthesiser, TCmdCommand::GetBpm, CValue(value)));
    };
    bpm(100);
    EXPECT_EQ(100u, beat->GetBpm());

    // SKeyboard raises the global KeyboardShown flag for as long as it lives. Because the
    // destructor lowers it, the flag does not stay up into later tests even if an assertion
    // returns early.
    struct SKeyboard
    {
        SKeyboard() { KeyboardShown = true; }
        ~SKeyboard() { KeyboardShown = false; }
    };
    auto keyboard = std::make_unique<SKeyboard>();
    bpm(140);
    EXPECT_EQ(100u, beat->GetBpm());
    // Ticks alone do not bring the lamps up to 140; only a later change, once the keyboard is
    // gone, moves them on.
    screen.ui.Ticks(3);
    EXPECT_EQ(100u, beat->GetBpm());

    keyboard.reset();
    bpm(150);
    EXPECT_EQ(150u, beat->GetBpm());
}

TEST(AreaExtra, TheClockTogglesTheTwentyFourHourOption)
{
    SMainScreen screen;
    CAreaExtra* extra = screen.root->GetExtra();
    CDisplayClock* clock = extra->GetClock();
    EXPECT_TRUE(clock->Is24Hours());
    const CPoint point = SMainScreen::Centre(clock);
    screen.ui.Click(point.x, point.y);
    bool sent = false;
    for (const CMacro& macro : CProxyRootBench::Macros(screen.bench.Sent()))
    {
        // Any Options macro counts as sent; its value is not checked here.
        sent = sent || macro.GetClassId() == TCmdClass::Options;
    }
    EXPECT_TRUE(sent);
    // The clock changes only when the option's mirror does.
    EXPECT_TRUE(clock->Is24Hours());
}

TEST(AreaExtra, SizesAndPlacesOfEachIndex)
{
    SMainScreen screen;
    CAreaExtra* extra = screen.root->GetExtra();
    struct SCase
    {
        int index;
        int width;
        int height;
        CPoint up;
        CPoint clock;
    };
    // Each row sets a screen index, then checks the area's size and the places of the up button
    // and the clock. Indexes 4 and 9 share button and clock places, while 5 and 6 move them. For
    // every index the down button starts 5 pixels below the up button's bottom.
    for (const SCase& row : {SCase{5, 895, 132, CPoint(649, 15), CPoint(759, 3)},
                             SCase{6, 1010, 146, CPoint(735, 16), CPoint(850, 3)},
                             SCase{4, 895, 132, CPoint(815, 32), CPoint(947, 15)},
                             SCase{9, 1117, 176, CPoint(815, 32), CPoint(947, 15)}})
    {
        extra->SetScreenSize(row.index);
        EXPECT_EQ(row.width, extra->GetWidth()) << row.index;
        EXPECT_EQ(row.height, extra->GetHeight()) << row.index;
        EXPECT_EQ(row.up, extra->GetUpButton()->GetPosition()) << row.index;
        EXPECT_EQ(row.clock, extra->GetClock()->GetPosition()) << row.index;
        EXPECT_EQ(extra->GetUpButton()->GetBottom() + 5, extra->GetDownButton()->GetY()) << row.index;
    }
}
