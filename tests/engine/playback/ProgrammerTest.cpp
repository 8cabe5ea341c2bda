/*
 * Exercises CProgrammer through a CProgrammerBench: tests send screen commands by number,
 * programmer-class messages by path, or call the programmer directly, advance time in ticks, and
 * then read back modes, notification codes, output levels, streams and outgoing messages. Each
 * Codes() call returns the codes raised since the previous call, so a bare call clears what setup
 * produced. CRecordingManagers replaces the engine's playback, stack-list and action-list managers
 * with counters, so a test can check ReleaseAll, FireStackBuffer and the triggers that were fired.
 * Mode sets are written as bit masks through Modes and SetModes, so that tables can state them
 * before and after.
 */
#include "engine/playback/Programmer.h"

#include "engine/cues/StackListManager.h"
#include "engine/playback/PlaybackManager.h"
#include "support/EngineFakes.h"
#include "support/ProgrammerTestSupport.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <set>
#include <thread>

namespace
{
// Commands of the programmer screen.
const int kGetLedRecord = 347;
const int kGetButtonRecord = 353;
// The setter commands for the five mode buttons and the clear button. Each takes a bool value that
// means pressed or released.
const int kSetButtonRecord = 359;
const int kSetButtonLoad = 360;
const int kSetButtonDelete = 361;
const int kSetButtonClear = 362;
const int kSetButtonRelease = 363;
const int kSetButtonStack = 364;
const int kGetPage = 365;
const int kSetPage = 366;
const int kGetFine = 367;
const int kSetFine = 368;
const int kRemoveAttributeSelection = 455;
const int kSetDeleteMode = 456;

// Counts ReleaseAll calls instead of acting on them. A test uses this count to see when holding
// the release button releases every playback.
class CRecordingPlaybacks : public CPlaybackManager
{
public:
    explicit CRecordingPlaybacks(CEngine* engine)
        : CPlaybackManager(engine, nullptr, nullptr, nullptr, nullptr, nullptr)
    {
    }
    void ReleaseAll() override { ++releaseAll; }
    int releaseAll = 0;
};

// Counts FireStackBuffer calls. Only a stack-button press that leaves stack mode is expected to
// raise this count.
class CRecordingStacks : public CStackListManager
{
public:
    explicit CRecordingStacks(CEngine* engine) : CStackListManager(engine, nullptr) {}
    void FireStackBuffer() override { ++fired; }
    int fired = 0;
};

// Recording playback and stack-list managers in the engine's slots for one
// test, with the programmer bound to them; the originals come back after.
class CRecordingManagers
{
public:
    // The members are built in declaration order, so the recording managers exist before each
    // CSwap points the engine's slot at them. Bind is then called so that the programmer picks up
    // the replacements.
    explicit CRecordingManagers(CProgrammerBench& bench)
        : playbacks(&bench.engine), stacks(&bench.engine), actions(&bench.engine), m_bench(bench),
          m_swapPlaybacks(
              new CSwap<CPlaybackManager>(CEngineTestAccess::PlaybackManager(bench.engine), &playbacks)),
          m_swapStacks(
              new CSwap<CStackListManager>(CEngineTestAccess::StackListManager(bench.engine), &stacks)),
          m_swapActions(
              new CSwap<CActionListManager>(CEngineTestAccess::ActionListManager(bench.engine), &actions))
    {
        m_bench.programmer->Bind();
    }
    // The swaps are undone in the reverse order of their setup. The programmer is bound again only
    // after the originals are back, so it is no longer tied to the recording managers when those
    // members are destroyed next.
    ~CRecordingManagers()
    {
        m_swapActions.reset();
        m_swapStacks.reset();
        m_swapPlaybacks.reset();
        m_bench.programmer->Bind();
    }

    CRecordingPlaybacks playbacks;
    CRecordingStacks stacks;
    CFakeActionListManager actions;

private:
    CProgrammerBench& m_bench;
    std::unique_ptr<CSwap<CPlaybackManager>> m_swapPlaybacks;
    std::unique_ptr<CSwap<CStackListManager>> m_swapStacks;
    std::unique_ptr<CSwap<CActionListManager>> m_swapActions;
};

// The five modes as bits, for tables.
enum
{
    R = 1,
    L = 2,
    D = 4,
    S = 8,
    X = 16
};

// Packs the five mode flags into one mask. For example, record and stack give R | S = 9.
int Modes(const CProgrammer& programmer)
{
    return (programmer.IsRecordMode() ? R : 0) | (programmer.IsLoadMode() ? L : 0) |
           (programmer.IsDeleteMode() ? D : 0) | (programmer.IsStackMode() ? S : 0) |
           (programmer.IsReleaseMode() ? X : 0);
}

// Calls every setter, including those for bits that are clear, so the programmer ends up in
// exactly the given mask. The tables rely on this to start from mixed sets such as L | D | X.
void SetModes(CProgrammer& programmer, int modes)
{
    programmer.SetRecordMode((modes & R) != 0);
    programmer.SetLoadMode((modes & L) != 0);
    programmer.SetDeleteMode((modes & D) != 0);
    programmer.SetStackMode((modes & S) != 0);
    programmer.SetReleaseMode((modes & X) != 0);
}

CValue Float(float value)
{
    return CValue(value);
}
} // namespace

TEST(Programmer, ModeButtonsFollowTheirSwitchingRules)
{
    // Each row gives a button, its state before and after the command, the mode mask before and
    // after, the notification codes expected in order, and how often the stack buffer should fire.
    const struct
    {
        const char* name;
        int command;
        bool pressedBefore;
        bool pressed;
        int modesBefore;
        int modesAfter;
        std::vector<uint32_t> codes;
        int stackFired;
    } cases[] = {
        {"record press", kSetButtonRecord, false, true, 0, R, {305, 311}, 0},
        {"record press keeps stack", kSetButtonRecord, false, true, S, R | S, {305, 311}, 0},
        {"record press ends the others",
         kSetButtonRecord,
         false,
         true,
         L | D | X,
         R,
         {305, 311, 312, 315, 313},
         0},
        {"record press toggles off", kSetButtonRecord, false, true, R, 0, {305, 311}, 0},
        {"record release", kSetButtonRecord, true, false, R | D, R, {305, 315}, 0},
        {"load press ends every other mode",
         kSetButtonLoad,
         false,
         true,
         R | S | X | D,
         L,
         {313, 310, 312, 311, 315, 307},
         0},
        {"load release", kSetButtonLoad, true, false, L, L, {307}, 0},
        {"delete press leaves stack and release",
         kSetButtonDelete,
         false,
         true,
         S | X | R,
         D | S | X,
         {315, 311, 309},
         0},
        {"delete press toggles off", kSetButtonDelete, false, true, D | L, 0, {315, 313, 309}, 0},
        {"stack press", kSetButtonStack, false, true, 0, S, {310, 304}, 0},
        {"stack press fires the buffer", kSetButtonStack, false, true, S | R | X, R, {310, 312, 304}, 1},
        {"stack release", kSetButtonStack, true, false, S | L, S, {313, 304}, 0},
        {"release press ends the others",
         kSetButtonRelease,
         false,
         true,
         R | L | D | S,
         0,
         {310, 313, 311, 315, 306},
         0},
        {"release press keeps release mode", kSetButtonRelease, false, true, X, X, {306}, 0},
        {"release tap arms", kSetButtonRelease, true, false, 0, X, {312, 306}, 0},
        {"release tap disarms", kSetButtonRelease, true, false, X, 0, {312, 306}, 0},
        {"clear press", kSetButtonClear, false, true, R | X, R | X, {308}, 0},
        {"clear release", kSetButtonClear, true, false, D, D, {308}, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CProgrammerBench bench;
        CRecordingManagers managers(bench);
        // A row that starts from a held button presses it first; only after that are the modes
        // set, so this press cannot disturb the starting mask.
        if (c.pressedBefore)
        {
            bench.Command(c.command, CValue(true));
        }
        SetModes(*bench.programmer, c.modesBefore);
        // Discards the codes raised during setup, so that only the codes of the command under test
        // are compared.
        bench.Codes();
        bench.Command(c.command, CValue(c.pressed));
        EXPECT_EQ(c.modesAfter, Modes(*bench.programmer));
        EXPECT_EQ(c.codes, bench.Codes());
        EXPECT_EQ(c.stackFired, managers.stacks.fired);
        // The same state again changes nothing.
        bench.Command(c.command, CValue(c.pressed));
        EXPECT_TRUE(bench.Codes().empty());
        EXPECT_EQ(0, managers.playbacks.releaseAll);
    }
}

TEST(Programmer, HoldingReleaseForOneSecondReleasesAllPlaybacks)
{
    // At forty ticks per second, the press counts as the first tick. So 38 more ticks leave the
    // button held, and the 39th completes the second.
    CProgrammerBench bench;
    CRecordingManagers managers(bench);
    bench.programmer->SetReleaseMode(true);
    bench.programmer->SetRecordMode(true);
    // Clears the codes raised by the two setters, so the press is judged alone.
    bench.Codes();

    // The press is handled in the first of the forty ticks of one second.
    bench.Command(kSetButtonRelease, CValue(true));
    EXPECT_EQ((std::vector<uint32_t>{311, 306}), bench.Codes());
    bench.Ticks(38);
    EXPECT_EQ(0, managers.playbacks.releaseAll);
    EXPECT_TRUE(bench.programmer->IsReleaseButton());
    // This tick completes the hold: ReleaseAll runs once, the button state clears, and only code
    // 306 is raised.
    bench.Ticks(1);
    EXPECT_EQ(1, managers.playbacks.releaseAll);
    EXPECT_FALSE(bench.programmer->IsReleaseButton());
    EXPECT_EQ(std::vector<uint32_t>{306}, bench.Codes());
    EXPECT_TRUE(bench.programmer->IsReleaseMode()) << "a hold leaves release mode as it was";

    // The button-up that follows the hold changes nothing, and time goes on
    // without another release.
    bench.Command(kSetButtonRelease, CValue(false));
    bench.Ticks(80);
    EXPECT_TRUE(bench.Codes().empty());
    EXPECT_EQ(1, managers.playbacks.releaseAll);
    EXPECT_TRUE(bench.programmer->IsReleaseMode());

    // Let go one tick early, and it is a tap.
    bench.Command(kSetButtonRelease, CValue(true));
    bench.Ticks(38);
    bench.Command(kSetButtonRelease, CValue(false));
    bench.Ticks(80);
    EXPECT_EQ(1, managers.playbacks.releaseAll);
    EXPECT_FALSE(bench.programmer->IsReleaseMode());
    EXPECT_EQ((std::vector<uint32_t>{306, 312, 306}), bench.Codes());
}

TEST(Programmer, ValuesBeatCueListAndGroupSources)
{
    CProgrammerBench bench;
    CFixture* dimmer = bench.Patch(kGenericDimmer);
    CFixture* spot = bench.Patch(kGenericSpot);
    ASSERT_TRUE(dimmer && spot);
    const uint32_t iris = spot->GetAddress().GetChannel() + 15;
    // These ints serve only as distinct addresses, used as source keys on the fixtures. Their
    // values are never read.
    const int cueTarget = 0;
    const int group = 0;
    dimmer->SetSourceValue(&cueTarget, utDimmer, Float(1.0f));
    dimmer->SetSourceValue(&group, utDimmer, Float(0.6f));
    spot->SetSourceValue(&cueTarget, utIris, Float(1.0f));
    // One tick merges the sources. Full cue-list values give level 255 on the dimmer and on the
    // spot channel that the test reads.
    bench.Ticks(1);
    ASSERT_EQ(255, bench.Level(1));
    ASSERT_EQ(255, bench.Level(iris));

    // Values for the whole selection: path -1, kind, value.
    bench.Select({dimmer, spot});
    // Path -1 addresses the whole selection. The later checks show that kind 3 is the dimmer. A
    // value of 0.2 gives level 51, which is 0.2 of 255.
    bench.SendProgrammer(TCmdClass::Programmer, TCmdCommand::SetValue, {-1}, CValue(3u), Float(0.2f));
    bench.SendProgrammer(TCmdClass::Programmer, TCmdCommand::SetValue, {-1}, CValue(6u), Float(0.4f));
    EXPECT_EQ(51, bench.Level(1));
    EXPECT_EQ(102, bench.Level(iris));

    // The other sources go on changing underneath.
    dimmer->SetSourceValue(&cueTarget, utDimmer, Float(0.9f));
    dimmer->BringSourceToFront(&group, utDimmer);
    spot->SetSourceValue(&cueTarget, utIris, Float(0.7f));
    // The underlying sources change and the group is brought to the front, yet the programmer's
    // levels stay on top.
    bench.Ticks(3);
    EXPECT_EQ(51, bench.Level(1));
    EXPECT_EQ(102, bench.Level(iris));

    // Taking the programmer's value away hands the attribute back at once.
    bench.SendProgrammer(TCmdClass::Programmer, TCmdCommand::RemoveAttribute, {3, dimmer->GetIndex(), -1});
    EXPECT_EQ(230, bench.Level(1));
    EXPECT_EQ(nullptr, bench.programmer->FindStreamBySub(dimmer));
    EXPECT_EQ(102, bench.Level(iris));

    // The fixture's merges are rebuilt; the programmer's value is there again
    // at the next tick while the cue list's is gone.
    spot->SetPersonality(spot->GetPersRef());
    bench.Ticks(1);
    EXPECT_EQ(102, bench.Level(iris));
}

TEST(Programmer, ClearButtonClearsTheSelectedFixturesOrEverything)
{
    CProgrammerBench bench;
    CFixture* a = bench.Patch(kGenericDimmer);
    CFixture* b = bench.Patch(kGenericDimmer);
    CFixture* c = bench.Patch(kGenericDimmer);
    // Two fixtures hold values and the selection is a and c. Only a has values among the selected,
    // so clearing should take a alone.
    bench.programmer->SetSubValue(a, utDimmer, Float(0.5f));
    bench.programmer->SetSubValue(b, utDimmer, Float(0.5f));
    bench.Select({a, c});
    // Drains the earlier programmer messages so the clear's own messages can be counted.
    bench.ProgrammerMessages();

    bench.Command(kSetButtonClear, CValue(true));
    EXPECT_EQ(2u, bench.programmer->GetCountStream()) << "a press only stores the state";
    EXPECT_EQ(std::vector<uint32_t>{308}, bench.Codes());
    // The clear acts on button-up. The messages that follow are the new stream count of 1, a list
    // change with value 3, and code 308.
    bench.Command(kSetButtonClear, CValue(false));
    ASSERT_EQ(1u, bench.programmer->GetCountStream());
    EXPECT_NE(nullptr, bench.programmer->FindStreamBySub(b));
    std::vector<CMacro> messages = bench.ProgrammerMessages();
    ASSERT_EQ(3u, messages.size());
    EXPECT_EQ(TCmdCommand::GetCount, messages[0].GetCommand());
    EXPECT_EQ(CValue(1u), messages[0].GetValue());
    EXPECT_EQ(CValue(3u), messages[1].GetValue()) << "the list change";
    EXPECT_EQ(CValue(308u), messages[2].GetValue());
    EXPECT_TRUE(bench.programmer->HoldsValues());

    // Nothing selected holds values: everything goes.
    bench.Command(kSetButtonClear, CValue(true));
    bench.Command(kSetButtonClear, CValue(false));
    EXPECT_EQ(0u, bench.programmer->GetCountStream());
    EXPECT_FALSE(bench.programmer->HoldsValues());
    EXPECT_EQ((std::vector<uint32_t>{308, 314, 3, 308}), bench.Codes());
    EXPECT_EQ(0, bench.Level(1));

    // An empty programmer clears without a word.
    bench.Command(kSetButtonClear, CValue(true));
    bench.Command(kSetButtonClear, CValue(false));
    EXPECT_EQ((std::vector<uint32_t>{308, 308}), bench.Codes());
}

TEST(Programmer, PagesWrapAndAreNotifiedWhenTheyChange)
{
    CProgrammerBench bench;
    // For op 0 the page is set by command; for ops 1 and 2 it is stepped. The expected values wrap
    // modulo eight: 9 gives 1, 0xFFFFFFFF gives 7, next from 7 gives 0, and previous from 0 gives
    // 7.
    const struct
    {
        int op; // 0 set, 1 next, 2 previous
        uint32_t page;
        uint32_t expected;
        bool notified;
    } steps[] = {
        {0, 3, 3, true}, {0, 3, 3, false}, {0, 9, 1, true}, {0, 0xFFFFFFFFu, 7, true},
        {1, 0, 0, true}, {2, 0, 7, true},  {2, 0, 6, true}, {1, 0, 7, true},
    };
    for (const auto& step : steps)
    {
        if (step.op == 0)
        {
            bench.Command(kSetPage, CValue(step.page));
        }
        else if (step.op == 1)
        {
            bench.programmer->NextPage();
        }
        else
        {
            bench.programmer->PreviousPage();
        }
        EXPECT_EQ(step.expected, bench.programmer->GetPage());
        EXPECT_EQ(step.notified ? std::vector<uint32_t>{171} : std::vector<uint32_t>{}, bench.Codes());
    }
    // Drains the outgoing messages so that the kGetPage answer is the only programmer message
    // left.
    bench.Outgoing();
    bench.Command(kGetPage);
    const std::vector<CMacro> answers = bench.ProgrammerMessages();
    ASSERT_EQ(1u, answers.size());
    EXPECT_EQ(CValue(7u), answers[0].GetValue());
}

TEST(Programmer, APageChosenInDeleteModeRemovesThatPagesAttributes)
{
    CProgrammerBench bench;
    CFixture* spot = bench.Patch(kGenericSpot);
    CFixture* other = bench.Patch(kGenericSpot);
    bench.Select({spot});
    // Both spots get the same four kinds, but only spot is selected. The other spot must keep all
    // four changes through every step.
    for (CFixture* fixture : {spot, other})
    {
        bench.programmer->SetSubValue(fixture, utDimmer, Float(1.0f));
        bench.programmer->SetSubValue(fixture, utIris, Float(0.5f));
        bench.programmer->SetSubValue(fixture, utPosition, CValue(CCoordinate(0.5f, 0.5f)));
        bench.programmer->SetSubValue(fixture, utColour1, CValue(2u));
    }
    // Page 4 is chosen before delete mode is used. Each step below must leave the page at 4,
    // because a page chosen in delete mode removes that page's kinds instead of switching to it.
    bench.Command(kSetPage, CValue(4u));
    bench.Codes();

    const std::vector<uint32_t> codes = {315, 309, 309, 315};
    // The stream emptied by the last page goes at the tick that handled it.
    const std::vector<uint32_t> lastCodes = {315, 309, 309, 315, 3};
    // The codes member is a reference, so codes and lastCodes must outlive the steps array; both
    // are declared above it.
    const struct
    {
        uint32_t page;
        std::vector<UnitType> left;
        const std::vector<uint32_t>& codes;
    } steps[] = {
        {0, {utPosition, utColour1}, codes},
        {5, {utPosition, utColour1}, codes},
        {1, {utColour1}, codes},
        {3, {}, lastCodes},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.page);
        bench.Command(kSetButtonDelete, CValue(true));
        bench.Command(kSetButtonDelete, CValue(false));
        bench.Command(kSetPage, CValue(step.page));
        EXPECT_EQ(4u, bench.programmer->GetPage());
        EXPECT_FALSE(bench.programmer->IsDeleteMode());
        EXPECT_EQ(step.codes, bench.Codes());
        std::vector<UnitType> left;
        if (CProgrammerStream* stream = bench.programmer->FindStreamBySub(spot))
        {
            for (unsigned int i = 0; i < stream->GetCountChange(); ++i)
            {
                left.push_back(stream->GetChange(static_cast<int>(i))->GetUnitType());
            }
        }
        EXPECT_EQ(step.left, left);
        ASSERT_NE(nullptr, bench.programmer->FindStreamBySub(other));
        EXPECT_EQ(4u, bench.programmer->FindStreamBySub(other)->GetCountChange());
    }
    // Only the unselected spot's stream survives.
    EXPECT_EQ(1u, bench.programmer->GetCountStream());
}

TEST(Programmer, EachPageInDeleteModeRemovesExactlyItsKinds)
{
    CProgrammerBench bench;
    CFixture* spot = bench.Patch(kGenericSpot);
    bench.Select({spot});
    // Every supported kind is filled in on each pass. After one page is deleted, exactly the kinds
    // outside that page must remain.
    const std::set<UnitType> supported = spot->GetSupportedTypes();
    const std::vector<std::set<uint32_t>> pages = {
        {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13},
        {0, 1},
        {14, 15, 16},
        {17, 18, 19, 20, 21, 22, 23, 24},
        {27, 28, 29, 30, 31, 32, 33, 34, 35},
        {52, 53, 54, 55, 56, 57, 58, 59},
        {36, 37, 39, 40, 41, 42, 43, 44, 46, 47, 48, 49, 50},
        {51},
    };
    for (uint32_t page = 0; page < pages.size(); ++page)
    {
        SCOPED_TRACE(page);
        // Starting each page from an empty programmer keeps earlier deletions from hiding a page's
        // kinds. GetStream(0) is always the spot's stream.
        bench.programmer->ClearAll();
        for (UnitType type : supported)
        {
            bench.programmer->SetSubValue(spot, type, CValue(0.5f));
        }
        bench.programmer->SetDeleteMode(true);
        bench.programmer->SetPage(page);
        std::set<uint32_t> left;
        for (unsigned int i = 0; i < bench.programmer->GetStream(0)->GetCountChange(); ++i)
        {
            left.insert(bench.programmer->GetStream(0)->GetChange(static_cast<int>(i))->GetUnitType());
        }
        std::set<uint32_t> expected;
        for (UnitType type : supported)
        {
            if (pages[page].count(type) == 0)
            {
                expected.insert(type);
            }
        }
        EXPECT_EQ(expected, left);
        // The page stays at its initial 0, because setting a page in delete mode does not switch
        // pages.
        EXPECT_EQ(0u, bench.programmer->GetPage());
    }
    // Speed, Colour 3 random, Ctc, Prism shake and Fan are on no page.
    for (uint32_t type : {2u, 25u, 26u, 38u, 45u})
    {
        for (uint32_t page = 0; page < CProgrammer::kPageCount; ++page)
        {
            const std::vector<UnitType>& kinds = CProgrammer::GetPageKinds(page);
            EXPECT_EQ(kinds.end(), std::find(kinds.begin(), kinds.end(), type)) << type;
        }
    }
    // Index 8 is past the last page, and it yields an empty list.
    EXPECT_TRUE(CProgrammer::GetPageKinds(8).empty());
}

TEST(Programmer, ValuesGoToTheSelectionOrToOneEntryAndDeleteModeRemovesInstead)
{
    CProgrammerBench bench;
    CFixture* dimmer = bench.Patch(kGenericDimmer);
    CFixture* spot = bench.Patch(kGenericSpot);
    CFixture* rgb = bench.Patch(kGenericRgbw);
    bench.Select({spot, dimmer, rgb});

    // Only the kinds a fixture has; streams in selection order.
    bench.SendProgrammer(TCmdClass::Programmer, TCmdCommand::SetValue, {-1}, CValue(8u), Float(0.3f));
    ASSERT_EQ(1u, bench.programmer->GetCountStream());
    bench.SendProgrammer(TCmdClass::Programmer, TCmdCommand::SetValue, {-1}, CValue(3u), Float(0.7f));
    ASSERT_EQ(3u, bench.programmer->GetCountStream());
    EXPECT_EQ(spot, bench.programmer->GetStream(0)->GetFixtureSub());
    EXPECT_EQ(dimmer, bench.programmer->GetStream(1)->GetFixtureSub());
    EXPECT_EQ(rgb, bench.programmer->GetStream(2)->GetFixtureSub());

    // One entry of the selection by its index.
    bench.SendProgrammer(TCmdClass::Programmer, TCmdCommand::SetValue, {1}, CValue(3u), Float(0.1f));
    EXPECT_EQ(Float(0.1f), bench.Value(dimmer, utDimmer));
    EXPECT_EQ(Float(0.7f), bench.Value(spot, utDimmer));
    bench.SendProgrammer(TCmdClass::Programmer, TCmdCommand::SetValue, {3}, CValue(3u), Float(0.9f));
    bench.SendProgrammer(TCmdClass::Programmer, TCmdCommand::SetValue, {-5}, CValue(3u), Float(0.9f));
    EXPECT_EQ(Float(0.1f), bench.Value(dimmer, utDimmer));

    // In delete mode a value for the selection removes its kind instead.
    bench.Command(kSetDeleteMode, CValue(true));
    // In delete mode this message removes kind 3 from every selected fixture and ends delete mode.
    // The spot keeps its focus value at 0.3.
    bench.SendProgrammer(TCmdClass::Programmer, TCmdCommand::SetValue, {-1}, CValue(3u), Float(1.0f));
    EXPECT_FALSE(bench.programmer->IsDeleteMode());
    EXPECT_EQ(CValue(), bench.Value(spot, utDimmer));
    EXPECT_EQ(Float(0.3f), bench.Value(spot, utFocus));
    // The emptied streams of the dimmer and the PAR went at that tick.
    EXPECT_EQ(1u, bench.programmer->GetCountStream());

    // Removing one kind from the selection by message.
    bench.Command(kRemoveAttributeSelection, CValue(8u));
    bench.Ticks(1);
    EXPECT_EQ(0u, bench.programmer->GetCountStream());
}

TEST(Programmer, NotificationsDriveTheSystemTriggers)
{
    CProgrammerBench bench;
    CRecordingManagers managers(bench);
    CFixture* dimmer = bench.Patch(kGenericDimmer);
    bench.Select({dimmer});

    // Each step below should fire triggers from source 7. The expected list shows that switching
    // one mode on ends the previous one, and that the release press ends stack mode.
    bench.SendProgrammer(TCmdClass::Programmer, TCmdCommand::SetValue, {-1}, CValue(3u), Float(0.5f));
    bench.Command(kSetButtonRecord, CValue(true));
    bench.Command(kSetButtonLoad, CValue(true));
    bench.Command(kSetButtonDelete, CValue(true));
    bench.Command(kSetButtonStack, CValue(true));
    bench.Command(kSetButtonRelease, CValue(true));
    bench.Command(kSetButtonRelease, CValue(false));
    bench.Command(kSetButtonClear, CValue(true));
    bench.Command(kSetButtonClear, CValue(false));

    std::vector<std::pair<uint32_t, bool>> fired;
    for (const Fired& entry : managers.actions.fired)
    {
        EXPECT_EQ(7, entry.source) << "System";
        // Leave out the selection's own trigger.
        if (entry.feature != 1022)
        {
            fired.emplace_back(entry.feature, entry.value.GetBool());
        }
    }
    const std::vector<std::pair<uint32_t, bool>> expected = {
        {1023, true},                 // a stream for the dimmer
        {1024, true},                 // record on
        {1025, true},  {1024, false}, // load on ends record
        {1026, true},  {1025, false}, // delete on ends load
        {1028, true},  {1026, false}, // stack on ends delete
        {1028, false},                // the release press ends stack
        {1027, true},                 // the tap arms release
        {1023, false},                // clear: the programmer is empty again
    };
    EXPECT_EQ(expected, fired);
}

TEST(Programmer, OnlyChangeCodesFireTriggersNotTheStreamCount)
{
    CProgrammerBench bench;
    CRecordingManagers managers(bench);
    // 311 is also the code of record mode; a count of 311 streams is not.
    for (int i = 0; i < 312; ++i)
    {
        bench.programmer->AddStream(nullptr);
    }
    // Drops the triggers fired while the streams were added.
    managers.actions.fired.clear();
    bench.programmer->RemoveStream(bench.programmer->GetStream(0), false);
    EXPECT_EQ(std::vector<uint32_t>{1023}, managers.actions.Features());
}

TEST(Programmer, ReleaseModeIsReadSafelyFromAnotherThread)
{
    CProgrammerBench bench;
    std::atomic<bool> stop(false);
    std::atomic<int> seenOn(0);
    // The web server reads the flag while it builds its pages.
    std::thread reader(
        [&]()
        {
            while (!stop.load())
            {
                if (bench.programmer->IsReleaseMode())
                {
                    seenOn.fetch_add(1);
                }
            }
        });
    for (int i = 0; i < 200; ++i)
    {
        bench.programmer->SetReleaseButton(true);
        bench.programmer->SetReleaseButton(false);
    }
    bench.programmer->SetReleaseMode(true);
    // Yields up to 100000 times, stopping early once the reader has seen the mode. This bounds the
    // wait even if the reader is slow to be scheduled.
    for (int i = 0; i < 100000 && seenOn.load() == 0; ++i)
    {
        std::this_thread::yield();
    }
    stop.store(true);
    reader.join();
    EXPECT_GT(seenOn.load(), 0);
}

TEST(Programmer, AnswersItsQueries)
{
    CProgrammerBench bench;
    CFixture* dimmer = bench.Patch(kGenericDimmer);
    bench.programmer->SetSubValue(dimmer, utDimmer, Float(0.5f));
    bench.programmer->SetRecordMode(true);
    // With a value held, record mode on, the stack button held and fine on, the table below can
    // check one answer from each query.
    bench.Command(kSetButtonStack, CValue(true));
    bench.Command(kSetFine, CValue(true));
    // Drains the setup's messages, so each query leaves exactly one answer.
    bench.Outgoing();

    const struct
    {
        int command;
        CValue answer;
    } queries[] = {
        {1, CValue(1u)},
        {kGetLedRecord, CValue(true)},
        {kGetLedRecord + 1, CValue(false)},
        {kGetLedRecord + 3, CValue(true)},
        {kGetLedRecord + 5, CValue(true)},
        {kGetButtonRecord, CValue(false)},
        {kGetButtonRecord + 5, CValue(true)},
        {kGetFine, CValue(true)},
    };
    for (const auto& query : queries)
    {
        SCOPED_TRACE(query.command);
        // The value 99 sent with each query must be ignored. The answer echoes the command and
        // carries no second value.
        bench.Command(query.command, CValue(99u));
        const std::vector<CMacro> answers = bench.ProgrammerMessages();
        ASSERT_EQ(1u, answers.size());
        EXPECT_EQ(query.command, static_cast<int>(answers[0].GetCommand()));
        EXPECT_EQ(query.answer, answers[0].GetValue());
        EXPECT_EQ(CValue(), answers[0].GetSecondValue());
    }
    // Unknown commands and setters answer nothing; the setters only notify.
    bench.Command(374);
    bench.Command(400);
    bench.Command(kSetFine, CValue(false));
    bench.Command(kSetButtonRecord, CValue(true));
    const std::vector<CMacro> after = bench.ProgrammerMessages();
    EXPECT_FALSE(after.empty());
    for (const CMacro& macro : after)
    {
        EXPECT_EQ(TCmdCommand::Notify, macro.GetCommand());
    }
}

TEST(Programmer, DigestFollowsFlagsAndValues)
{
    CProgrammerBench bench;
    CFixture* dimmer = bench.Patch(kGenericDimmer);
    // The digest must change when a value is added or altered and when fine is switched. Changing
    // the page must leave it as it was.
    const CDigest empty = bench.programmer->GetDigest();
    bench.programmer->SetSubValue(dimmer, utDimmer, Float(0.5f));
    const CDigest holding = bench.programmer->GetDigest();
    EXPECT_NE(empty, holding);
    bench.programmer->FindStreamBySub(dimmer)->FindChange(utDimmer)->SetValue(Float(0.6f));
    const CDigest changed = bench.programmer->GetDigest();
    EXPECT_NE(holding, changed);
    bench.programmer->SetPage(3);
    EXPECT_EQ(changed, bench.programmer->GetDigest()) << "the page is not part of it";
    bench.programmer->SetFine(true);
    EXPECT_NE(changed, bench.programmer->GetDigest());

    // By message, as the interface asks.
    bench.Outgoing();
    // The digest is requested by message, and the answer carries the same digest that GetDigest
    // returns.
    bench.Command(static_cast<int>(TCmdCommand::ccDigest));
    const std::vector<CMacro> answers = bench.ProgrammerMessages();
    ASSERT_EQ(1u, answers.size());
    EXPECT_EQ(bench.programmer->GetDigest(), answers[0].GetValue().GetDigest());
}

TEST(Programmer, MessagesAddAndRemoveValuesOfFixturesAndCells)
{
    CProgrammerBench bench;
    CFixture* dimmer = bench.Patch(kGenericDimmer);
    CFixture* bar = bench.Patch("\"Generic\" \"LED Bar\" \"12 Channel\"");
    ASSERT_TRUE(dimmer && bar);
    // The 12-channel bar must have four cells. The test works on cell 2.
    ASSERT_EQ(4u, bar->GetCountSub());
    CFixtureSub* cell = bar->GetSub(2);
    const int32_t d = dimmer->GetIndex();
    const int32_t b = bar->GetIndex();
    bench.ProgrammerMessages();

    // The Add path is kind and fixture index. The AddSub path adds a cell index, and kind 14 is
    // the cell's RGB colour. The first message this raises is an Add that carries the fixture's
    // name.
    bench.SendProgrammer(TCmdClass::Programmer, TCmdCommand::Add, {3, d}, Float(0.25f));
    bench.SendProgrammer(TCmdClass::Programmer, TCmdCommand::AddSub, {14, b, 2},
                         CValue(CRgba(255, 0, 0, 255)));
    ASSERT_EQ(2u, bench.programmer->GetCountStream());
    EXPECT_EQ(Float(0.25f), bench.Value(dimmer, utDimmer));
    EXPECT_EQ(CValue(CRgba(255, 0, 0, 255)), bench.Value(cell, utColourRgb));
    std::vector<CMacro> messages = bench.ProgrammerMessages();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(TCmdClass::Programmer, messages[0].GetClassId());
    EXPECT_EQ(TCmdCommand::Add, messages[0].GetCommand());
    EXPECT_EQ(CValue(dimmer->GetName()), messages[0].GetValue());

    // Ignored: kinds the fixture lacks, kinds past the last, missing cells
    // and fixtures.
    bench.SendProgrammer(TCmdClass::Programmer, TCmdCommand::Add, {14, d}, Float(1.0f));
    bench.SendProgrammer(TCmdClass::Programmer, TCmdCommand::Add, {60, d}, Float(1.0f));
    bench.SendProgrammer(TCmdClass::Programmer, TCmdCommand::Add, {-1, d}, Float(1.0f));
    bench.SendProgrammer(TCmdClass::Programmer, TCmdCommand::AddSub, {14, b, 9}, Float(1.0f));
    bench.SendProgrammer(TCmdClass::Programmer, TCmdCommand::Add, {3, 77}, Float(1.0f));
    bench.SendProgrammer(TCmdClass::Programmer, TCmdCommand::SetValue, {-1}, CValue(4000u), Float(1.0f));
    bench.Command(kRemoveAttributeSelection, CValue(60u));
    EXPECT_EQ(2u, bench.programmer->GetCountStream());
    EXPECT_EQ(1u, bench.programmer->FindStreamBySub(dimmer)->GetCountChange());
    EXPECT_TRUE(bench.ProgrammerMessages().empty());

    // RemoveAttribute of a missing cell falls back to the fixture itself.
    bench.SendProgrammer(TCmdClass::Programmer, TCmdCommand::RemoveAttribute, {3, d, 5});
    EXPECT_EQ(nullptr, bench.programmer->FindStreamBySub(dimmer));
    // ccRemoveFixture takes the cell's whole stream.
    bench.SendProgrammer(TCmdClass::Programmer, TCmdCommand::ccRemoveFixture, {b, 2});
    EXPECT_EQ(0u, bench.programmer->GetCountStream());

    // Remove by stream index; out of range changes nothing.
    bench.programmer->SetSubValue(dimmer, utDimmer, Float(0.5f));
    bench.programmer->SetSubValue(cell, utColourRgb, CValue(CRgba(0, 0, 255, 255)));
    // The value gives the stream index. With two streams, indexes 2 and 0xFFFFFFFF are out of
    // range. Index 0 removes the dimmer's stream, which was added first.
    bench.SendProgrammer(TCmdClass::Programmer, TCmdCommand::Remove, {}, CValue(2u));
    bench.SendProgrammer(TCmdClass::Programmer, TCmdCommand::Remove, {}, CValue(0xFFFFFFFFu));
    EXPECT_EQ(2u, bench.programmer->GetCountStream());
    bench.SendProgrammer(TCmdClass::Programmer, TCmdCommand::Remove, {}, CValue(0u));
    ASSERT_EQ(1u, bench.programmer->GetCountStream());
    EXPECT_EQ(cell, bench.programmer->GetStream(0)->GetFixtureSub());
    bench.SendProgrammer(TCmdClass::Programmer, TCmdCommand::Clear, {});
    EXPECT_EQ(0u, bench.programmer->GetCountStream());
}

TEST(Programmer, DeletedFixturesTakeTheirValuesWith)
{
    CProgrammerBench bench;
    CFixture* bar = bench.Patch("\"Generic\" \"LED Bar\" \"16 Channel\"");
    CFixture* dimmer = bench.Patch(kGenericDimmer);
    ASSERT_TRUE(bar && dimmer);
    ASSERT_GT(bar->GetCountSub(), 1u);
    // The selection holds the bar, two of its cells and the dimmer. Deleting the bar must remove
    // the streams of the bar and its cells and shrink the selection to the dimmer.
    bench.Select({bar, bar->GetSub(0), bar->GetSub(1), dimmer});
    bench.SendProgrammer(TCmdClass::Programmer, TCmdCommand::SetValue, {-1}, CValue(14u),
                         CValue(CRgba(255, 255, 0, 255)));
    bench.SendProgrammer(TCmdClass::Programmer, TCmdCommand::SetValue, {-1}, CValue(3u), Float(1.0f));
    const unsigned int before = bench.programmer->GetCountStream();
    ASSERT_GE(before, 3u);
    bench.patch->DeleteFixture(bar);
    ASSERT_EQ(1u, bench.programmer->GetCountStream());
    EXPECT_EQ(dimmer, bench.programmer->GetStream(0)->GetFixtureSub());
    EXPECT_EQ(1u, bench.selection->GetCount());
    // The tick and the wheels meet no trace of the deleted fixture.
    bench.Ticks(2);
    bench.programmer->StepWheel(0, 1);
    EXPECT_EQ(Float(1.0f), bench.Value(dimmer, utDimmer));
}

TEST(Programmer, FlipTurnsTheSelectedPositionsAround)
{
    CProgrammerBench bench;
    CFixture* spot = bench.Patch(kGenericSpot);
    CFixture* unselected = bench.Patch(kGenericSpot);
    const CCoordinate start(0.5f, 0.25f);
    bench.programmer->SetSubValue(spot, utPosition, CValue(start));
    bench.programmer->SetSubValue(unselected, utPosition, CValue(start));
    // The second spot is selected and then removed from the selection, so it keeps its position
    // while no longer being flipped.
    bench.Select({spot, unselected});
    bench.selection->RemoveFixture(unselected);
    bench.ProgrammerMessages();

    // Only the selected spot's position becomes its flipped position. A single ProgrammerChange
    // message reports change 0 of stream 0.
    bench.SendProgrammer(TCmdClass::Programmer, TCmdCommand::ccFlip, {});
    const CCoordinate flipped = spot->GetFlippedPosition(start);
    EXPECT_NE(start, flipped);
    EXPECT_EQ(CValue(flipped), bench.Value(spot, utPosition));
    EXPECT_EQ(CValue(start), bench.Value(unselected, utPosition));
    const std::vector<CMacro> messages = bench.ProgrammerMessages();
    ASSERT_EQ(1u, messages.size());
    EXPECT_EQ(TCmdClass::ProgrammerChange, messages[0].GetClassId());
    EXPECT_EQ(TCmdCommand::GetValue, messages[0].GetCommand());
    EXPECT_EQ(0, messages[0].GetIndex(0));
    EXPECT_EQ(0, messages[0].GetIndex(1));
}

TEST(Programmer, DestroyedWithTheEngineItReleasesAndLeavesTheFixturesAlone)
{
    // Values held at the end: the engine's teardown takes the fixtures and
    // the programmer apart in its own order (checked under the sanitizers).
    CProgrammerBench bench;
    // A wheel step and a reset value are left held when the test ends. The bench's destruction
    // must then tear down both the fixtures and the programmer.
    CFixture* spot = bench.Patch(kGenericSpot);
    bench.Select({spot});
    bench.programmer->StepWheel(0, 5);
    bench.programmer->SetSubValue(spot, utReset, CValue(true));
    bench.Ticks(1);
    EXPECT_EQ(1u, bench.programmer->GetCountStream());
}

TEST(Programmer, ADestroyedProgrammerSaysSo)
{
    CProgrammerBench bench;
    CFixture* dimmer = bench.Patch(kGenericDimmer);
    // A second programmer is bound to the same engine. Its 0.5 dimmer value shows as level 127
    // after a tick.
    std::unique_ptr<CProgrammer> programmer(new CProgrammer(&bench.engine));
    programmer->Bind();
    programmer->SetSubValue(dimmer, utDimmer, Float(0.5f));
    bench.Ticks(1);
    EXPECT_EQ(127, bench.Level(1));
    bench.Outgoing();
    // Destroying it sends exactly one message, with value 6. At the next tick its value no longer
    // reaches the fixture.
    programmer.reset();
    const std::vector<CMacro> messages = bench.Outgoing();
    ASSERT_EQ(1u, messages.size());
    EXPECT_EQ(CValue(6u), messages[0].GetValue());
    bench.Ticks(1);
    EXPECT_EQ(0, bench.Level(1)) << "its values left the fixture with it";
}

TEST(Programmer, UnknownEntriesOfAPerFixtureListHoldTheirPlace)
{
    CProgrammerBench bench;
    CFixture* first = bench.Patch(kGenericDimmer);
    CFixture* second = bench.Patch(kGenericDimmer);
    CFixture* third = bench.Patch(kGenericDimmer);
    ASSERT_TRUE(first && second && third);
    bench.Select({first, second, third});
    struct SEntry
    {
        int entry;
        CValue value;
    };
    // The interface sends one message per entry of the list, in selection
    // order; the second fixture's place is held by an Unknown value.
    const std::vector<SEntry> entries = {{0, Float(0.2f)}, {1, CValue(vtUnknown)}, {2, Float(0.6f)}};
    for (const SEntry& entry : entries)
    {
        bench.SendProgrammer(TCmdClass::Programmer, TCmdCommand::SetValue, {entry.entry}, CValue(3u),
                             entry.value);
    }
    bench.Ticks(1);
    EXPECT_EQ(51, bench.Level(first->GetAddress().GetChannel()));
    EXPECT_EQ(nullptr, bench.programmer->FindStreamBySub(second));
    EXPECT_EQ(153, bench.Level(third->GetAddress().GetChannel()));
    // An Unknown entry leaves a value the fixture already has.
    bench.SendProgrammer(TCmdClass::Programmer, TCmdCommand::SetValue, {0}, CValue(3u), CValue(vtUnknown));
    bench.Ticks(1);
    EXPECT_EQ(51, bench.Level(first->GetAddress().GetChannel()));
}
