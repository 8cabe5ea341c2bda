/*
 * Tests the playback tiles of the main screen's extra area. STileScreen delivers PlaybackButton
 * macros to the hand-fed root, so each test sets a tile's function, level, state or bank and then
 * reads back the tile's texts, colours and mode, or what it sends. A tile shows its name by
 * default and switches to a level, attack, speed or state display for a counted number of ticks,
 * which the tick tests pin down. One test builds a real engine instead and compares the whole main
 * screen with a golden image.
 */
#include "engine/core/CueVocabulary.h"
#include "proxy/playback/PrxPlayback.h"
#include "proxy/playback/PrxPlaybackManager.h"
#include "proxy/playback/PrxSelectionPlayback.h"
#include "engine/Engine.h"
#include "engine/playback/Playback.h"
#include "engine/playback/PlaybackManager.h"
#include "support/CueMirrorSupport.h"
#include "support/GoldenImage.h"
#include "support/MainScreenSupport.h"
#include "ui/main/AreaLive.h"
#include "ui/main/DisplayBeat.h"
#include "ui/main/DisplayClock.h"
#include "ui/main/AreaDisplay.h"
#include "ui/main/AreaDisplayPlayback.h"
#include "ui/main/AreaExtra.h"
#include "ui/main/BlockPlayback.h"
#include "ui/widgets/Label.h"

#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

namespace
{
using Bench = CProxyRootBench;

// The main screen over a hand-fed root; the tiles of the extra area show
// button playbacks 0 to 7.
struct STileScreen : SMainScreen
{
    // Returns the button playback (kind 1) at index from the bench root's manager.
    CPrxPlayback* Button(uint32_t index) { return bench.root.GetPlaybackManager()->GetPlayback(1, index); }
    CBlockPlayback* Tile(int i) const
    {
        return root->GetExtra()->GetPlaybackDisplay()->GetTiles()[static_cast<size_t>(i)];
    }
    // Delivers one PlaybackButton macro for button index; tests use it to set what the mirror
    // holds.
    void Answer(int index, TCmdCommand command, const CValue& value)
    {
        bench.Deliver(Bench::Macro(TCmdClass::PlaybackButton, command, value, index));
    }
    void State(int index, uint32_t state)
    {
        // The state number is cast to CueListState so that the value carries that type.
        Answer(index, TCmdCommand::GetState, CValue(static_cast<CueListState>(state)));
    }
};

// The primary level is the one the tile shows as a percentage.
const TCmdCommand kGetLevel = TCmdCommand::ccGetLevelPri;
} // namespace

TEST(PlaybackTile, ThePositionTextFollowsFunctionAndState)
{
    struct SCase
    {
        uint32_t function;
        uint32_t state;
        const char* position;
    };
    // With 12 cues and index 2 the text is the 1-based "3 / 12". State 2 shows "REL", states 3 and
    // 4 show "- / 12" with no current cue, and a stack list behaves like a cue list.
    const std::vector<SCase> cases = {
        {CPrxPlayback::kFunctionCueList, 0, "3 / 12"},
        {CPrxPlayback::kFunctionCueList, 1, "3 / 12"},
        {CPrxPlayback::kFunctionCueList, 2, "REL"},
        {CPrxPlayback::kFunctionCueList, 3, "- / 12"},
        {CPrxPlayback::kFunctionStackList, 0, "3 / 12"},
        {CPrxPlayback::kFunctionStackList, 3, "- / 12"},
        {CPrxPlayback::kFunctionCueList, 4, "- / 12"},
        // A group has no place: never the text of the list it drove before.
        {CPrxPlayback::kFunctionGroup, 0, ""},
    };
    STileScreen screen;
    // Count and index are set once and kept while function and state change from row to row.
    screen.Answer(2, TCmdCommand::GetCount, CValue(12u));
    screen.Answer(2, TCmdCommand::ccGetIndex, CValue(2u));
    for (const SCase& row : cases)
    {
        screen.Answer(2, TCmdCommand::GetFunction, CValue(row.function));
        screen.State(2, row.state);
        EXPECT_EQ(row.position, screen.Tile(2)->GetPositionLabel()->GetText())
            << "function " << row.function << " state " << row.state;
    }
}

TEST(PlaybackTile, NamesShowEmptyDashOrTheLabelInRedWhenItDoesNotResolve)
{
    STileScreen screen;
    CBlockPlayback* tile = screen.Tile(0);
    // With no function assigned, the name reads "Empty".
    EXPECT_EQ("Empty", tile->GetName());
    screen.Answer(0, TCmdCommand::GetFunction, CValue(CPrxPlayback::kFunctionCueList));
    screen.Answer(0, TCmdCommand::GetLabel, CValue(std::string("Missing list")));
    EXPECT_EQ("Missing list", tile->GetName());
    // The label names no existing list, so the playback has no target and the name turns red.
    EXPECT_FALSE(screen.Button(0)->HasTarget());
    EXPECT_TRUE(CRgba(255, 0, 0, 255) == tile->GetTextColour());
    screen.Answer(0, TCmdCommand::GetLabel, CValue(std::string()));
    // An empty label on a cue list shows "-".
    EXPECT_EQ("-", tile->GetName());
    screen.Answer(0, TCmdCommand::GetFunction, CValue(CPrxPlayback::kFunctionNone));
    EXPECT_EQ("Empty", tile->GetName());
    EXPECT_TRUE(CRgba(128, 128, 128, 255) == tile->GetTextColour());
    // Without a playback only the dark frame is drawn.
    tile->SetPlayback(nullptr);
    EXPECT_TRUE(CRgba(64, 64, 64, 255) == tile->GetForegroundColour());
}

TEST(PlaybackTile, ALevelChangeShowsThePercentageForFortyTicksFromTheFirstChange)
{
    STileScreen screen;
    CBlockPlayback* tile = screen.Tile(1);
    screen.Answer(1, TCmdCommand::GetFunction, CValue(CPrxPlayback::kFunctionCueList));
    screen.Answer(1, kGetLevel, CValue(0.5f));
    EXPECT_EQ(CBlockPlayback::kModeLevel, tile->GetMode());
    // A level of 0.5 reads " 50%", padded to the four characters of "100%".
    EXPECT_EQ(" 50%", tile->GetValueLabel()->GetText());
    EXPECT_TRUE(tile->GetValueLabel()->IsVisible());
    EXPECT_FALSE(tile->GetPositionLabel()->IsVisible());
    // The second change lands 20 ticks into the 40-tick window.
    screen.ui.Ticks(20);
    // A further change within the window updates the text, not the window.
    screen.Answer(1, kGetLevel, CValue(1.0f));
    EXPECT_EQ("100%", tile->GetValueLabel()->GetText());
    // At 20 + 19 = 39 ticks after the first change the level still shows, and the 40th tick
    // returns to the name, so the second change did not restart the count.
    screen.ui.Ticks(19);
    EXPECT_EQ(CBlockPlayback::kModeLevel, tile->GetMode());
    screen.ui.Ticks(1);
    EXPECT_EQ(CBlockPlayback::kModeName, tile->GetMode());
    EXPECT_FALSE(tile->GetValueLabel()->IsVisible());
    EXPECT_TRUE(tile->GetPositionLabel()->IsVisible());
}

TEST(PlaybackTile, AStateChangeShowsTheIconForFourteenTicks)
{
    STileScreen screen;
    CBlockPlayback* tile = screen.Tile(3);
    screen.Answer(3, TCmdCommand::GetFunction, CValue(CPrxPlayback::kFunctionCueList));
    screen.State(3, 0);
    EXPECT_EQ(CBlockPlayback::kModeState, tile->GetMode());
    // The icon is 20 pixels wide while the state shows and 10 afterwards.
    EXPECT_EQ(20, tile->GetStateIcon().GetWidth());
    EXPECT_FALSE(tile->GetValueLabel()->IsVisible());
    EXPECT_FALSE(tile->GetPositionLabel()->IsVisible());
    // 13 ticks keep the state mode, and the 14th returns to the name.
    screen.ui.Ticks(13);
    EXPECT_EQ(CBlockPlayback::kModeState, tile->GetMode());
    screen.ui.Ticks(1);
    EXPECT_EQ(CBlockPlayback::kModeName, tile->GetMode());
    EXPECT_EQ(10, tile->GetStateIcon().GetWidth());
}

TEST(PlaybackTile, SpeedAndAttackShowTheirValueAndTheWheelStaysInRange)
{
    STileScreen screen;
    CBlockPlayback* tile = screen.Tile(4);
    screen.Answer(4, TCmdCommand::GetFunction, CValue(CPrxPlayback::kFunctionStackList));
    // A Ter level switches the tile to attack and a Sec level to speed; the label shows the latest
    // value.
    screen.Answer(4, TCmdCommand::ccGetLevelTer, CValue(0.25f));
    EXPECT_EQ(CBlockPlayback::kModeAttack, tile->GetMode());
    EXPECT_EQ(" 25%", tile->GetValueLabel()->GetText());
    screen.Answer(4, TCmdCommand::ccGetLevelSec, CValue(1.0f));
    EXPECT_EQ(CBlockPlayback::kModeSpeed, tile->GetMode());
    EXPECT_EQ("100%", tile->GetValueLabel()->GetText());
    // Earlier sends are drained and forgotten, so only the wheel's sends are read below.
    screen.bench.Sent();
    screen.bench.ForgetRequests();
    const CPoint centre = SMainScreen::Centre(tile);
    // At full speed a step up sends nothing: the clamped value is the
    // mirror's.
    screen.ui.Wheel(centre.x, centre.y, 1);
    EXPECT_TRUE(Bench::Macros(screen.bench.Sent()).empty());
    screen.ui.Wheel(centre.x, centre.y, -1);
    const std::vector<CMacro> sent = Bench::Macros(screen.bench.Sent());
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(TCmdCommand::ccSetLevelSec, sent[0].GetCommand());
    // One step down from 1.0 sends 0.975, a step of 0.025.
    EXPECT_FLOAT_EQ(0.975f, sent[0].GetValue().GetFloat());
}

TEST(PlaybackTile, APressSelectsAndADoubleClickOpensThePlaybackSettings)
{
    STileScreen screen;
    CPrxSelectionPlayback* selection = screen.bench.root.GetSelectionPlayback();
    const CPoint tile5 = SMainScreen::Centre(screen.Tile(5));
    screen.ui.Click(tile5.x, tile5.y);
    ASSERT_EQ(1u, selection->GetCount());
    EXPECT_EQ(screen.Button(5), selection->GetItem(0));
    // A single press selects the playback without opening window 11.
    EXPECT_NE(11, screen.root->GetDisplay()->GetCurrent());
    // The tile of the second button bank reports button playback 8 + 5.
    screen.bench.Deliver(Bench::Macro(TCmdClass::PlaybackManager, TCmdCommand::ccGetBankButton, CValue(1u)));
    ASSERT_EQ(screen.Button(13), screen.Tile(5)->GetPlayback());
    screen.ui.DoubleClick(tile5.x, tile5.y);
    // The double click opens window 11 and keeps the tile's current playback, button 13, selected.
    EXPECT_EQ(11, screen.root->GetDisplay()->GetCurrent());
    EXPECT_EQ(screen.Button(13), selection->GetItem(0));
    // A press on a tile without a playback empties the selection.
    screen.Tile(6)->SetPlayback(nullptr);
    const CPoint tile6 = SMainScreen::Centre(screen.Tile(6));
    screen.ui.Click(tile6.x, tile6.y);
    EXPECT_EQ(0u, selection->GetCount());
}

TEST(PlaybackTile, TheMainScreenWithFourAssignedPlaybacksMatchesItsGolden)
{
    CUiHarness ui(CUiHarness::Setup().WithEngine(CueMirrorIdleShow()));
    CAreaTavrik* root = new CAreaTavrik(nullptr, ui.Proxy());
    ui.SetRoot(root);
    ASSERT_TRUE(ui.Start());
    // Ticks at most 400 times, until the boot view is gone, so the capture shows the main screen.
    for (int i = 0; i < 400 && root->GetDisplay()->GetBootView(); ++i)
    {
        ui.Ticks(1);
    }
    CEngine& engine = ui.Bench().engine;
    // Only "Wash up" and "Spots" are built; "Lost list" below names no list, so its tile draws as
    // unresolved.
    BuildCueList(engine, "Wash up", 2, 12);
    BuildCueList(engine, "Spots", 2, 3);
    struct SAssigned
    {
        int kind;
        int index;
        const char* label;
    };
    for (const SAssigned& row :
         std::vector<SAssigned>{{0, 0, "Wash up"}, {0, 3, "Spots"}, {1, 0, "Wash up"}, {1, 5, "Lost list"}})
    {
        // Each assignment is set directly on the engine playback: two faders and two buttons.
        CPlayback* playback = engine.GetPlaybackManager()->GetPlayback(row.kind, row.index);
        playback->SetFunction(CPrxPlayback::kFunctionCueList);
        playback->SetLabel(row.label);
    }
    ASSERT_TRUE(ui.Settle());
    // Whatever the assignments showed for a moment has gone.
    ui.Ticks(CBlockPlayback::kValueTicks);
    ASSERT_TRUE(ui.Settle());
    CGoldenOptions options;
    // The clock and the beat display change over time, so their rectangles are masked out of the
    // comparison.
    options.masks.push_back(root->GetExtra()->GetClock()->GetScreenRect());
    options.masks.push_back(root->GetLive()->GetBeatDisplay()->GetScreenRect());
    EXPECT_TRUE(MatchesGolden("main-screen-playbacks-xga", ui.Capture(), options));
}

TEST(PlaybackTile, TheWheelSendsNoSpeedThatIsNotANumber)
{
    STileScreen screen;
    screen.Answer(7, TCmdCommand::GetFunction, CValue(CPrxPlayback::kFunctionCueList));
    // A NaN speed is put in the mirror; neither wheel direction may send anything.
    screen.Answer(7, TCmdCommand::ccGetLevelSec, CValue(std::nanf("")));
    screen.bench.Sent();
    screen.bench.ForgetRequests();
    const CPoint centre = SMainScreen::Centre(screen.Tile(7));
    screen.ui.Wheel(centre.x, centre.y, 1);
    screen.ui.Wheel(centre.x, centre.y, -1);
    EXPECT_TRUE(Bench::Macros(screen.bench.Sent()).empty());
}
