/*
 * Tests the small segment displays: single digits, the segment area, the beat display, the clock
 * and the dots. Each test builds a widget in a CUiHarness, drives it through setters, mouse input
 * or the global clock, and reads back the characters, rectangles or callbacks. Shown gathers the
 * displayed characters into one string so a whole readout can be compared at once.
 */
#include "support/AreaTestSupport.h"
#include "support/UiHarness.h"
#include "ui/main/AreaSegment.h"
#include "ui/main/Digit.h"
#include "ui/main/DisplayBeat.h"
#include "ui/main/DisplayClock.h"
#include "ui/main/Dot.h"
#include "ui/widgets/AreaImage.h"
#include "util/TimeValue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
std::string Shown(const CDisplayBeat* beat)
{
    std::string text;
    for (int i = 0; i < 3; ++i)
    {
        text += beat->GetDigit(i)->GetCharacter();
    }
    return text;
}

std::string Shown(const CDisplayClock* clock)
{
    std::string text;
    // Digit 4 supplies the third character, which is the colon in a readout such as " 9:05p".
    for (int i : {0, 1, 4, 2, 3, 5})
    {
        text += clock->GetDigit(i)->GetCharacter();
    }
    return text;
}

// Records the BPM each time the beat display's change callback fires, so a test can tell which
// actions report a change.
struct SBeatSpy
{
    static void OnChange(void* context, CDisplayBeat* display)
    {
        static_cast<SBeatSpy*>(context)->values.push_back(display->GetBpm());
    }
    std::vector<uint32_t> values;
};

void SetClock(int hours, int minutes)
{
    CTimeValue time;
    time.SetHours(hours);
    time.SetMinutes(minutes);
    // Sets the global clock; the display sees the new time only after g_clock->Deliver.
    g_clock->SetTime(time);
}
} // namespace

TEST(Digit, PictureNamesOfTheCharacters)
{
    EXPECT_EQ("segment7", CDigit::PictureName('7'));
    EXPECT_EQ("segment-", CDigit::PictureName('-'));
    EXPECT_EQ("segmentx", CDigit::PictureName('x'));
    EXPECT_EQ("segment_colon", CDigit::PictureName(':'));
    EXPECT_EQ("segment_off", CDigit::PictureName(' '));
    EXPECT_EQ("segment_am", CDigit::PictureName('a'));
    EXPECT_EQ("segment_pm", CDigit::PictureName('p'));
}

// Pictures are cached per character: drawing '-' and then '3' leaves two cached, and drawing '-'
// again adds none. A new width empties the cache, so the next capture scales just the current
// character.
TEST(Digit, ScalesEachPictureOncePerSize)
{
    CUiHarness ui;
    ASSERT_TRUE(ui.IsReady());
    CDigit* digit = ui.Add<CDigit>();
    EXPECT_EQ('-', digit->GetCharacter());
    ui.Capture();
    EXPECT_EQ(1u, digit->GetCachedCount());
    digit->SetCharacter('3');
    ui.Capture();
    digit->SetCharacter('-');
    ui.Capture();
    EXPECT_EQ(2u, digit->GetCachedCount());
    // A new size rescales.
    digit->SetWidth(44);
    ui.Capture();
    EXPECT_EQ(1u, digit->GetCachedCount());
}

TEST(AreaSegment, ShowsTheFirstFigureOfTheValuePlusOne)
{
    CUiHarness ui;
    ASSERT_TRUE(ui.IsReady());
    CAreaSegment* segment = ui.Add<CAreaSegment>(true);
    // The shown figure is the first figure of value + 1: 8 shows '9', 9 becomes 10 and shows '1',
    // and 19 becomes 20 and shows '2'.
    const std::vector<std::pair<uint32_t, char>> rows = {{0, '1'}, {2, '3'}, {8, '9'}, {9, '1'}, {19, '2'}};
    for (const auto& row : rows)
    {
        segment->SetValue(row.first);
        EXPECT_EQ(row.second, segment->GetDigit()->GetCharacter()) << row.first;
    }
}

TEST(AreaSegment, SizesByScreenSize)
{
    CUiHarness ui;
    ASSERT_TRUE(ui.IsReady());
    CAreaSegment* segment = ui.Add<CAreaSegment>(true);
    EXPECT_EQ(MakeRect(10, 15, 55, 69), segment->GetDigit()->GetRect());
    segment->SetScreenSize(5);
    EXPECT_EQ(MakeRect(7, 12, 45, 56), segment->GetDigit()->GetRect());
    const int xgaWidth = segment->GetWidth();
    segment->SetScreenSize(6);
    EXPECT_EQ(MakeRect(7, 13, 50, 62), segment->GetDigit()->GetRect());
    // At size 6 the width is the XGA width times 1.1125, truncated by the int cast.
    EXPECT_EQ(static_cast<int>(xgaWidth * 1.1125), segment->GetWidth());
}

TEST(DisplayBeat, ShowsHyphensAtZeroAndPaddedFigures)
{
    CUiHarness ui;
    ASSERT_TRUE(ui.IsReady());
    CDisplayBeat* beat = ui.Add<CDisplayBeat>();
    // A BPM of 0 shows as three hyphens, and any other BPM is zero-padded to three figures.
    EXPECT_EQ("---", Shown(beat));
    beat->SetBpm(7);
    EXPECT_EQ("007", Shown(beat));
    beat->SetStep(2);
    for (int i = 0; i < 4; ++i)
    {
        // The step chooses which one of the four dots is lit.
        EXPECT_EQ(i == 2, beat->GetDot(i)->IsOn());
    }
    EXPECT_TRUE(beat->GetManualIndicator()->IsVisible());
    beat->SetMidiSource(true);
    EXPECT_FALSE(beat->GetManualIndicator()->IsVisible());
    EXPECT_TRUE(beat->GetMidiIndicator()->IsVisible());
}

TEST(DisplayBeat, DragWheelAndRightClick)
{
    CUiHarness ui;
    ASSERT_TRUE(ui.IsReady());
    CDisplayBeat* beat = ui.Add<CDisplayBeat>();
    beat->SetRect(MakeRect(100, 300, beat->GetWidth(), beat->GetHeight()));
    SBeatSpy spy;
    beat->SetChangeCallback(&spy, &SBeatSpy::OnChange);
    struct SDrag
    {
        int dx;
        int dy;
        uint32_t expected;
    };
    // Up within 45 degrees raises by one per 5 pixels; any other way lowers.
    for (const SDrag& row : {SDrag{0, -50, 110}, SDrag{50, 0, 90}, SDrag{0, 50, 90}, SDrag{-20, -40, 108}})
    {
        beat->SetBpm(100);
        // Far enough from the last press not to make a double click.
        ui.AdvanceMs(1000);
        ui.Drag(110, 310, 110 + row.dx, 310 + row.dy);
        EXPECT_EQ(row.expected, beat->GetBpm()) << row.dx << "," << row.dy;
    }
    spy.values.clear();
    beat->SetBpm(1);
    ui.Wheel(110, 310, -1);
    EXPECT_EQ(1u, beat->GetBpm());
    beat->SetBpm(512);
    ui.Wheel(110, 310, +1);
    EXPECT_EQ(512u, beat->GetBpm());
    // Wheel steps at the bounds of 1 and 512 leave the BPM where it is, and neither they nor
    // SetBpm call the change callback.
    EXPECT_TRUE(spy.values.empty());
    ui.Click(110, 310, SDL_BUTTON_RIGHT);
    ui.AdvanceMs(1000);
    ui.Click(110, 310, SDL_BUTTON_RIGHT);
    // Two right clicks 1000 ms apart report a single value, 120.
    EXPECT_EQ(std::vector<uint32_t>{120}, spy.values);
}

TEST(DisplayClock, TwelveAndTwentyFourHours)
{
    CUiHarness ui;
    ASSERT_TRUE(ui.IsReady());
    CDisplayClock* clock = ui.Add<CDisplayClock>();
    struct SCase
    {
        int hours;
        int minutes;
        bool hours24;
        const char* shown;
    };
    // In 12-hour mode the hour has a leading blank and noon and midnight read 12, with 'a' or 'p'
    // last; in 24-hour mode the hour is zero-padded and 'x' fills the last place.
    for (const SCase& row : {SCase{21, 5, false, " 9:05p"}, SCase{0, 30, false, "12:30a"},
                             SCase{9, 5, true, "09:05x"}, SCase{12, 0, false, "12:00p"},
                             SCase{12, 0, true, "12:00x"}, SCase{12, 0, false, "12:00p"},
                             SCase{12, 1, false, "12:01p"}})
    {
        clock->Set24Hours(row.hours24);
        SetClock(row.hours, row.minutes);
        // The clock's notifications arrive with the root's tick.
        g_clock->Deliver();
        EXPECT_EQ(row.shown, Shown(clock)) << row.hours << ":" << row.minutes;
    }
}

TEST(DisplayClock, APressCallsTheClickCallback)
{
    CUiHarness ui;
    ASSERT_TRUE(ui.IsReady());
    CDisplayClock* clock = ui.Add<CDisplayClock>();
    clock->SetRect(MakeRect(200, 200, clock->GetWidth(), clock->GetHeight()));
    int clicks = 0;
    clock->SetClickCallback(&clicks, [](void* context, CDisplayClock*) { ++*static_cast<int*>(context); });
    ui.Click(215, 215);
    clock->SetEnabled(false);
    ui.AdvanceMs(1000);
    ui.Click(215, 215);
    // The callback runs for the click made after SetEnabled(false) as well, so two clicks are
    // counted.
    EXPECT_EQ(2, clicks);
}

TEST(Dot, BuildsItsPicturesOncePerSize)
{
    CUiHarness ui;
    ASSERT_TRUE(ui.IsReady());
    CDot* dot = ui.Add<CDot>();
    // The dot builds its pictures at the first capture, and a new width throws them away until the
    // next one.
    EXPECT_FALSE(dot->IsBuilt());
    ui.Capture();
    EXPECT_TRUE(dot->IsBuilt());
    dot->SetOn(true);
    EXPECT_TRUE(dot->IsOn());
    dot->SetWidth(8);
    EXPECT_FALSE(dot->IsBuilt());
}
