/*
 * Tests for CPlayback and CPlaybackManager that run without a show: the manager gets no
 * collaborators and, when a test needs one, a CProgrammer. CRecordingManager stands in as both
 * manager and client sink, so what playbacks notify and broadcast can be read back afterwards.
 * CCountingPlayback replaces Go and Release with a log, so the go button's timing can be checked
 * tick by tick with Ticks. The vocabulary tests cover function names, parsing, state colours and
 * the remote state codes.
 */
#include "engine/playback/Playback.h"

#include "engine/core/ClientMessage.h"
#include "engine/core/ClientMessageSink.h"
#include "engine/playback/PlaybackManager.h"
#include "engine/playback/PlaybackVocabulary.h"
#include "engine/playback/Programmer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
// One tick of engine time in seconds; 40 ticks make the 1.0 s after which a held go turns into a
// release.
const float kTick = 0.025f;

// A manager that keeps what its playbacks notified and broadcast.
class CRecordingManager : public CPlaybackManager, public CClientMessageSink
{
public:
    // Every collaborator but the programmer is null, so only the playback lists and the
    // programmer's modes take part; registering itself as sink routes each broadcast into records.
    explicit CRecordingManager(CProgrammer* programmer = nullptr)
        : CPlaybackManager(nullptr, nullptr, nullptr, nullptr, nullptr, programmer)
    {
        SetClientMessageSink(this);
    }
    void Notify(const CMacro& macro) override { notified.push_back(macro); }
    void Broadcast(const CClientMessage& message) override { records.push_back(message); }

    std::vector<CMacro> notified;
    std::vector<CClientMessage> records;
};

// A playback that counts what its go button made it do.
class CCountingPlayback : public CPlayback
{
public:
    // Kind 2 gets the global class, and every other kind gets the button class, kind 0 included;
    // only kind 2 decides the press timing checked below.
    CCountingPlayback(CPlaybackManager* manager, int32_t kind)
        : CPlayback(manager, kind, kind == 2 ? TCmdClass::PlaybackGlobal : TCmdClass::PlaybackButton)
    {
    }
    void Go() override { actions.push_back("Go"); }
    void Release() override { actions.push_back("Release"); }
    std::vector<std::string> actions;
};

// Drives one playback directly, bypassing the manager, with the same tick and flag the manager
// tests pass.
void Ticks(CPlayback& playback, int count)
{
    for (int i = 0; i < count; ++i)
    {
        playback.Advance(kTick, false);
    }
}
} // namespace

TEST(PlaybackVocabulary, FunctionNames)
{
    EXPECT_STREQ("Cuelist", GetPlaybackFunctionName(pfCueList));
    EXPECT_STREQ("Group", GetPlaybackFunctionName(pfGroup));
    EXPECT_STREQ("Stacklist", GetPlaybackFunctionName(pfStackList));
    EXPECT_STREQ("Unknown", GetPlaybackFunctionName(pfNone));
    // Values past the known functions, including the largest unsigned one, give an empty name
    // rather than "Unknown", which belongs to pfNone only.
    EXPECT_STREQ("", GetPlaybackFunctionName(4));
    EXPECT_STREQ("", GetPlaybackFunctionName(0xFFFFFFFFu));
}

TEST(PlaybackManager, SixtyFourFadersAndButtonsByKindAndIndex)
{
    CRecordingManager manager;
    // Kind 0 holds the faders and kind 1 the buttons, each indexed 0 to 63; every slot starts with
    // no function, no label and grey.
    for (int32_t kind = 0; kind < 2; ++kind)
    {
        for (int32_t index = 0; index < 64; ++index)
        {
            CPlayback* playback = manager.GetPlayback(kind, index);
            ASSERT_NE(nullptr, playback) << kind << " " << index;
            EXPECT_EQ(kind, playback->GetKind());
            EXPECT_EQ(index, playback->GetIndex());
            EXPECT_EQ(kind == 0 ? TCmdClass::PlaybackFader : TCmdClass::PlaybackButton,
                      playback->GetClassId());
            EXPECT_EQ(static_cast<uint32_t>(pfNone), playback->GetFunction());
            EXPECT_EQ("", playback->GetLabel());
            EXPECT_EQ(CRgba(128, 128, 128, 255), playback->GetColour());
        }
        EXPECT_EQ(nullptr, manager.GetPlayback(kind, 64));
        EXPECT_EQ(nullptr, manager.GetPlayback(kind, -1));
    }
    EXPECT_NE(manager.GetPlayback(0, 3), manager.GetPlayback(1, 3));
    EXPECT_EQ(nullptr, manager.GetPlayback(3, 0));
    // IndexOfPlayback looks only in the given kind's list, so a button pointer searched among
    // faders, or a null pointer, gives -1.
    EXPECT_EQ(-1, manager.IndexOfPlayback(0, manager.GetPlayback(1, 3))) << "a button is not a fader";
    EXPECT_EQ(-1, manager.IndexOfPlayback(1, nullptr));
    // A playback built outside the manager is in neither list, so its index is -1.
    CCountingPlayback stranger(&manager, 1);
    EXPECT_EQ(-1, stranger.GetIndex());
}

TEST(Playback, AShortGoPressGoesAtTheLetGo)
{
    CRecordingManager manager;
    CCountingPlayback playback(&manager, 1);
    playback.SetButtonGo(true, false);
    // 20 ticks is 0.5 s, well under the hold limit, so the let-go still counts as a short press
    // and fires Go.
    Ticks(playback, 20);
    EXPECT_TRUE(playback.actions.empty()) << "nothing while held";
    playback.SetButtonGo(false, false);
    EXPECT_EQ(std::vector<std::string>{"Go"}, playback.actions);
    // A press and let-go within one tick, as the web remote sends it.
    playback.SetButtonGo(true, false);
    playback.SetButtonGo(false, false);
    EXPECT_EQ((std::vector<std::string>{"Go", "Go"}), playback.actions);
    // The same state again changes nothing.
    playback.SetButtonGo(false, false);
    EXPECT_EQ(2u, playback.actions.size());
}

TEST(Playback, AGoHeldForASecondReleasesAndTheLetGoDoesNothing)
{
    CRecordingManager manager;
    for (int32_t kind : {0, 1})
    {
        CCountingPlayback playback(&manager, kind);
        playback.SetButtonGo(true, false);
        // 39 ticks is 0.975 s: still short of the limit.
        Ticks(playback, 39);
        EXPECT_TRUE(playback.actions.empty()) << kind;
        // The 40th tick reaches 1.0 s and fires Release while the button is still down; the later
        // let-go then fires nothing.
        Ticks(playback, 1);
        EXPECT_EQ(std::vector<std::string>{"Release"}, playback.actions) << "at 1.0 s of engine time";
        Ticks(playback, 40);
        playback.SetButtonGo(false, false);
        EXPECT_EQ(std::vector<std::string>{"Release"}, playback.actions) << kind;
        // The next press starts the hold again.
        playback.SetButtonGo(true, false);
        playback.SetButtonGo(false, false);
        EXPECT_EQ((std::vector<std::string>{"Release", "Go"}), playback.actions) << kind;
    }
}

TEST(Playback, GlobalPlaybacksGoOnThePressAndReleaseOnTheLetGo)
{
    CProgrammer programmer(nullptr);
    programmer.SetReleaseMode(true);
    CRecordingManager manager(&programmer);
    CCountingPlayback global(&manager, 2);
    // A global playback acts on each edge instead of timing the hold: Go on the press and Release
    // on the let-go, however long it was held.
    global.SetButtonGo(true, false);
    EXPECT_EQ(std::vector<std::string>{"Go"}, global.actions);
    Ticks(global, 100);
    global.SetButtonGo(false, false);
    EXPECT_EQ((std::vector<std::string>{"Go", "Release"}), global.actions);
    EXPECT_TRUE(programmer.IsReleaseMode()) << "never offered to the programmer";
}

TEST(Playback, AnArmedReleaseModeTakesTheNextPress)
{
    CProgrammer programmer(nullptr);
    CRecordingManager manager(&programmer);
    CCountingPlayback playback(&manager, 1);
    // Arming after the manager exists shows that the programmer is asked at press time.
    programmer.SetReleaseMode(true);
    // The short press goes to the programmer first; armed release mode takes it, turns it into
    // Release and disarms itself, so only the next press fires Go.
    playback.SetButtonGo(true, false);
    playback.SetButtonGo(false, false);
    EXPECT_EQ(std::vector<std::string>{"Release"}, playback.actions);
    EXPECT_FALSE(programmer.IsReleaseMode());
    playback.SetButtonGo(true, false);
    playback.SetButtonGo(false, false);
    EXPECT_EQ((std::vector<std::string>{"Release", "Go"}), playback.actions);
    // A manager without a programmer lets every press through.
    CRecordingManager alone;
    CCountingPlayback free(&alone, 1);
    free.SetButtonGo(true, false);
    free.SetButtonGo(false, false);
    EXPECT_EQ(std::vector<std::string>{"Go"}, free.actions);
}

TEST(Playback, GoButtonAndColourChangesAreNotifiedAndBroadcast)
{
    CRecordingManager manager;
    // A real button from the manager's own list, so it has index 5 and counts as listed.
    CPlayback* button = manager.GetPlayback(1, 5);
    ASSERT_NE(nullptr, button);
    button->SetButtonGo(true, false);
    button->SetButtonGo(false, true);
    button->SetColour(CRgba(0, 255, 0, 255), false);
    button->SetColour(CRgba(255, 0, 0, 255), true);
    EXPECT_EQ(CRgba(255, 0, 0, 255), button->GetColour());
    ASSERT_EQ(2u, manager.notified.size()) << "silent changes notify nothing";
    // The two expected values are compared in order, the go-button change first and the colour
    // change second; each notify and record must carry the same one.
    const uint32_t codes[] = {148, 517};
    for (size_t i = 0; i < 2; ++i)
    {
        const CMacro& macro = manager.notified[i];
        EXPECT_EQ(TCmdClass::PlaybackButton, macro.GetClassId());
        EXPECT_EQ(TCmdCommand::Notify, macro.GetCommand());
        EXPECT_EQ(5, macro.GetIndex(0));
        EXPECT_EQ(codes[i], macro.GetValue().GetUnsigned());
        const CClientMessage& record = manager.records[i];
        // Client messages carry their own class and attribute numbers, separate from the macro's
        // TCmdClass, with the playback index as first index.
        EXPECT_EQ(41, record.GetClassId());
        EXPECT_EQ(0, record.GetAttribute());
        EXPECT_EQ(5, record.GetIndex1());
        EXPECT_EQ(codes[i], record.GetValue().GetUnsigned());
    }
    // A playback its manager does not list sends only the record.
    CCountingPlayback stranger(&manager, 1);
    stranger.SetColour(CRgba(0, 0, 0, 255), false);
    EXPECT_EQ(2u, manager.notified.size());
    ASSERT_EQ(3u, manager.records.size());
    // The stranger's record carries its index of -1.
    EXPECT_EQ(-1, manager.records[2].GetIndex1());
}

TEST(PlaybackManager, TicksRunTheGoHoldOfEveryPlayback)
{
    // An armed release mode shows whether a let-go still counted as a
    // short press: only then is it offered to the programmer.
    CProgrammer programmer(nullptr);
    CRecordingManager manager(&programmer);
    programmer.SetReleaseMode(true);
    // A button and the last fader, each held for 40 manager ticks, so the hold runs out through
    // CPlaybackManager::Advance rather than through the playback directly.
    for (CPlayback* playback : {manager.GetPlayback(1, 0), manager.GetPlayback(0, 63)})
    {
        playback->SetButtonGo(true, false);
        for (int i = 0; i < 40; ++i)
        {
            manager.Advance(kTick, false);
        }
        playback->SetButtonGo(false, false);
        EXPECT_TRUE(programmer.IsReleaseMode()) << "the hold ran out in the manager's ticks";
    }
    CPlayback* button = manager.GetPlayback(1, 1);
    button->SetButtonGo(true, false);
    // 39 ticks leaves the press short, so the let-go reaches the armed programmer and disarms it.
    for (int i = 0; i < 39; ++i)
    {
        manager.Advance(kTick, false);
    }
    button->SetButtonGo(false, false);
    EXPECT_FALSE(programmer.IsReleaseMode());
}

TEST(PlaybackVocabulary, FunctionsParseWithoutRegardToCase)
{
    const struct
    {
        const char* text;
        uint32_t function;
    } rows[] = {{"Cuelist", pfCueList},     {"CUELIST", pfCueList}, {"group", pfGroup},
                {"StackList", pfStackList}, {"Unknown", pfNone},    {"", pfNone},
                {"Cuelists", pfNone},       {" Group", pfNone}};
    for (const auto& row : rows)
    {
        EXPECT_EQ(row.function, ParsePlaybackFunction(row.text)) << row.text;
    }
}

TEST(PlaybackVocabulary, StateColoursByFunctionAndState)
{
    const struct
    {
        uint32_t function;
        uint32_t state;
        bool selected;
        CRgba colour;
    } rows[] = {
        {pfCueList, 0, false, CRgba(0, 255, 0, 255)},     {pfCueList, 1, false, CRgba(255, 255, 0, 255)},
        {pfCueList, 2, false, CRgba(255, 128, 0, 255)},   {pfCueList, 3, false, CRgba(255, 0, 0, 255)},
        {pfCueList, 4, false, CRgba(128, 128, 128, 255)}, {pfStackList, 0, false, CRgba(87, 253, 233, 255)},
        {pfStackList, 1, false, CRgba(255, 128, 0, 255)}, {pfStackList, 2, false, CRgba(255, 0, 115, 255)},
        {pfStackList, 3, false, CRgba(255, 0, 115, 255)}, {pfStackList, 9, false, CRgba(128, 128, 128, 255)},
        {pfGroup, 3, true, CRgba(0, 0, 255, 255)},        {pfGroup, 0, false, CRgba(0, 0, 128, 255)},
        {pfNone, 0, true, CRgba(128, 128, 128, 255)},     {7, 0, false, CRgba(128, 128, 128, 255)},
    };
    for (const auto& row : rows)
    {
        EXPECT_EQ(row.colour, GetPlaybackStateColour(row.function, row.state, row.selected))
            << row.function << " " << row.state;
    }
}

TEST(Playback, TheRemoteStateCodeAndStatusWordWithoutATarget)
{
    CRecordingManager manager;
    CPlayback* button = manager.GetPlayback(1, 0);
    // pfNone reports remote state 8.
    EXPECT_EQ(8u, button->GetRemoteState()) << "unknown";
    // No cue list: no current cue (all ones), no cues, does not loop.
    EXPECT_EQ(0xFF003800u, button->GetRemoteStatus());
    button->SetBackground(true);
    EXPECT_EQ(0xFF003801u, button->GetRemoteStatus());
    button->SetFunction(pfGroup);
    EXPECT_EQ(6u, button->GetRemoteState());
    button->SetFunction(pfStackList);
    // A stack list in state 3 reports 7.
    button->SetState(3);
    EXPECT_EQ(7u, button->GetRemoteState());
    button->SetFunction(pfCueList);
    // Cue-list states 0 to 5 map to these codes in order; state 4 shares code 8 with a playback
    // that has no function.
    const uint32_t codes[] = {2, 3, 4, 1, 8, 0};
    for (uint32_t state = 0; state < 6; ++state)
    {
        button->SetState(state);
        EXPECT_EQ(codes[state], button->GetRemoteState()) << state;
    }
}

TEST(Playback, WithoutTargetsOrManagersEveryActionIsHarmless)
{
    // No manager at all, so nothing can be notified, broadcast or offered to a programmer.
    CPlayback alone(nullptr, 0, TCmdClass::PlaybackFader);
    alone.SetFaderStart(true);
    alone.SetFunction(pfCueList);
    alone.SetLabel("Nowhere");
    // Binding finds no cue list to attach to, so the playback keeps pfCueList with no target.
    alone.BindTarget(false);
    alone.SetLevel(1.0f, false);
    alone.SetFlash(true, false);
    alone.SetFlash(false, false);
    alone.SetButtonGo(true, false);
    // A single 2.0 s advance runs the hold past its limit while the button is down.
    alone.Advance(2.0f, false);
    alone.SetButtonGo(false, false);
    alone.SetButtonBack(true, false);
    alone.SetButtonBack(false, false);
    alone.Pause();
    alone.OnBeat(0.1f, 8);
    alone.HandleClientMessage(CClientMessage(43, 5));
    EXPECT_EQ("Nowhere", alone.GetLabel());
    EXPECT_EQ(-1, alone.GetIndex());
    // With a function set but no bound target, the playback reads as idle and not active.
    EXPECT_TRUE(alone.IsTargetIdle()) << "assigned but unbound";
    EXPECT_FALSE(alone.IsTargetActive());
}
