/*
 * Plays a show twice through a stepped engine, once with SetEveryTickWhole on and once with it
 * off, and records each tick's universe channels and interface messages as text. CShowRun prepares
 * a temporary data directory with the show and the factory personalities and drives the clock from
 * its own tick count. Play seeds the C generator and runs a script before every tick.
 * FirstDifference names where the two traces first part, and CheckGolden compares per-second
 * hashes of the quiet run against a recorded file or writes that file anew. A last test reads the
 * fixture manager's count of advanced fixtures to show that quiet ticks step none.
 */
#include "engine/Engine.h"

#include "engine/core/BeatSynthesiser.h"
#include "engine/core/EngineReceiver.h"
#include "engine/core/Fx.h"
#include "engine/cues/Cue.h"
#include "engine/cues/CueChange.h"
#include "engine/cues/CueList.h"
#include "engine/cues/CueListManager.h"
#include "engine/cues/CueStream.h"
#include "engine/cues/Stack.h"
#include "engine/cues/StackList.h"
#include "engine/cues/StackListManager.h"
#include "engine/patch/Fixture.h"
#include "engine/patch/FixtureManager.h"
#include "engine/patch/Universe.h"
#include "engine/patch/UniverseManager.h"
#include "engine/personality/PersManager.h"
#include "engine/playback/Group.h"
#include "engine/playback/GroupManager.h"
#include "engine/playback/Playback.h"
#include "engine/playback/PlaybackManager.h"
#include "engine/playback/PlaybackVocabulary.h"
#include "engine/playback/Programmer.h"
#include "engine/playback/SelectionFixture.h"
#include "engine/show/FileManager.h"
#include "platform/Folders.h"
#include "support/TempFolder.h"
#include "util/Coordinate.h"
#include "util/Rgba.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

// The engine renders only what changed: a tick in which nothing changes
// writes nothing. These tests play whole shows for many ticks, once as the
// engine runs and once with every fixture made to work on every tick, and
// require the same DMX frames and the same messages to the interface on
// every tick. They also hold the frames and messages to the ones recorded
// in tests/data/engine/ (TAVRIK_UPDATE_GOLDEN=1 writes them again).

namespace fs = boost::filesystem;

namespace
{
// Personality references in the text form CPersRef::Bind takes; the operator script uses them to
// add fixtures at tick 440 and change one at tick 500.
const char* const kDimmer = "\"Generic\" \"Dimmer\" \"-\"";
const char* const kLedBar = "\"Generic\" \"LED Bar\" \"16 Channel\"";
const char* const kRgbw = "\"Generic\" \"RGBW PAR\" \"-\"";

// Everything the engine sent out and held in one tick.
struct STick
{
    // Every universe's channels in universe order, CUniverse::kChannels for each, read after the
    // tick's delivery.
    std::vector<uint8_t> dmx;
    // Each message delivered during the tick, as MacroText wrote it.
    std::vector<std::string> macros;
};

std::string ValueText(const CValue& value)
{
    // The text is the value's type number, a colon and its storage text; float and percentage
    // values get '#' and their raw IEEE bits as well.
    std::string text = std::to_string(static_cast<int>(value.GetType())) + ":" + value.GetStorageText();
    if (value.GetType() == vtFloat || value.GetType() == vtPercentage)
    {
        // The stored text rounds; the bits do not.
        const float number = value.GetFloat();
        uint32_t bits = 0;
        // memcpy copies the float's bytes into the integer without breaking aliasing rules; two
        // floats that store as the same rounded text still differ here.
        std::memcpy(&bits, &number, sizeof(bits));
        text += "#" + std::to_string(bits);
    }
    return text;
}

std::string MacroText(const CMacro& macro)
{
    // The class and command numbers come first, then every index level, then both values, all
    // separated by spaces. Fingerprint relies on the class number being the first field.
    std::string text = std::to_string(static_cast<int>(macro.GetClassId())) + " " +
                       std::to_string(static_cast<int>(macro.GetCommand()));
    for (int level = 0; level < CMacro::kLevels; ++level)
    {
        text += " " + std::to_string(macro.GetIndex(level));
    }
    return text + " " + ValueText(macro.GetValue()) + " " + ValueText(macro.GetSecondValue());
}

class CTraceReceiver : public CEngineReceiver
{
public:
    // Set as the engine's proxy, this receiver takes each batch as it is delivered and appends one
    // line per macro. CShowRun::Tick swaps the vector out, so each tick keeps only its own
    // messages.
    void Dispatch(const CMacroList& list) override
    {
        for (unsigned int i = 0; i < list.GetCount(); ++i)
        {
            macros.push_back(MacroText(list.GetMacro(i)));
        }
    }
    std::vector<std::string> macros;
};

// A stepped engine with the factory library that loads a show from the
// test data as the program boots it, on a clock of its own ticks.
class CShowRun
{
public:
    // The global data directory is saved here and restored by the destructor. The show is copied
    // in as show01.xml, with Generic.xml under Personalities/Factory, before the engine exists.
    CShowRun(const std::string& show, bool everyFixtureEveryTick) : m_previousData(DataDirectory())
    {
        DataDirectory() = m_data.Path();
        fs::copy_file(fs::path(TAVRIK_SOURCE_DIR) / show, m_data.Path() / "show01.xml");
        const fs::path factory = m_data.Path() / "Personalities" / "Factory";
        fs::create_directories(factory);
        fs::copy_file(fs::path(TAVRIK_SOURCE_DIR) / "data" / "personalities" / "Generic.xml",
                      factory / "Generic.xml");
        engine.reset(new CEngine(CEngine::Stepped()));
        // The mode is set straight after construction, before any personality or show is loaded.
        engine->SetEveryTickWhole(everyFixtureEveryTick);
        CEngine::TimeSource time;
        // The clock reads 25 ms for each tick taken: during tick n the engine sees n * 25 ms, 40
        // ticks to the second. Sleeps return at once and the date is fixed, so no run depends on
        // the real clock.
        time.nowMs = [this]() { return static_cast<int64_t>(m_ticks) * 25; };
        time.sleepMs = [](uint32_t) {};
        time.today = []() { return std::string("2026-06-01"); };
        engine->SetTimeSource(time);
        engine->GetPersManager()->SetFolder(m_data.Path() / "Personalities");
        engine->GetPersManager()->LoadAll();
        // What loading and starting the flagged playbacks send is delivered and then dropped, so
        // the first traced tick starts with no messages.
        engine->SetProxy(&m_receiver);
        EXPECT_TRUE(engine->GetFileManager()->Load()) << show;
        engine->GetPlaybackManager()->StartFlagged();
        engine->DeliverOutgoing(0.0f);
        m_receiver.macros.clear();
    }
    ~CShowRun()
    {
        // The proxy goes before the engine, so nothing sent while the engine is torn down reaches
        // the receiver. The data directory is restored only after the engine is gone.
        engine->SetProxy(nullptr);
        engine.reset();
        DataDirectory() = m_previousData;
    }
    CShowRun(const CShowRun&) = delete;
    CShowRun& operator=(const CShowRun&) = delete;

    STick Tick()
    {
        // The engine ticks while the clock still reads the old count; only then does the count
        // advance and delivery run with 25 ms.
        engine->Tick();
        ++m_ticks;
        engine->DeliverOutgoing(0.025f);
        STick tick;
        // Swapping empties the receiver for the next tick and moves this tick's messages into the
        // trace entry.
        tick.macros.swap(m_receiver.macros);
        CUniverseManager* universes = engine->GetUniverseManager();
        for (uint32_t u = 0; u < universes->GetCountUniverse(); ++u)
        {
            const CUniverse* universe = universes->GetUniverse(static_cast<int>(u));
            for (int channel = 0; channel < CUniverse::kChannels; ++channel)
            {
                tick.dmx.push_back(universe->GetChannel(static_cast<uint32_t>(channel)));
            }
        }
        return tick;
    }

    CFixture* Fixture(const std::string& label) const
    {
        CFixture* fixture = engine->GetFixtureManager()->FindFixtureByLabel(label);
        // EXPECT rather than ASSERT: a missing label fails the test but returns null to the
        // caller.
        EXPECT_NE(nullptr, fixture) << label;
        return fixture;
    }
    CPersRef Reference(const std::string& text) const
    {
        CPersRef reference;
        reference.Bind(text, engine->GetPersManager(), false);
        return reference;
    }
    void Program(const std::string& label, UnitType type, const CValue& value)
    {
        engine->GetProgrammer()->SetSubValue(Fixture(label), type, value);
    }
    // Bank 0 of the playback manager holds the faders and bank 1 the buttons.
    CPlayback* Fader(int index) const { return engine->GetPlaybackManager()->GetPlayback(0, index); }
    CPlayback* Button(int index) const { return engine->GetPlaybackManager()->GetPlayback(1, index); }

    std::unique_ptr<CEngine> engine;

private:
    CTempFolder m_data;
    fs::path m_previousData;
    CTraceReceiver m_receiver;
    // Ticks taken so far; the clock's milliseconds are derived from it.
    uint64_t m_ticks = 0;
};

// Called before each tick with that tick's number, counted from 0; a null script plays the show
// untouched.
typedef std::function<void(CShowRun& run, int tick)> TScript;

std::vector<STick> Play(const std::string& show, int ticks, const TScript& script, bool everyFixtureEveryTick)
{
    // Random effects draw from the C generator: both runs draw the same.
    std::srand(58);
    // The seed is set before the run is built, so anything drawn while loading or starting is the
    // same in both runs too.
    CShowRun run(show, everyFixtureEveryTick);
    std::vector<STick> trace;
    trace.reserve(static_cast<size_t>(ticks));
    for (int tick = 0; tick < ticks; ++tick)
    {
        if (script)
        {
            script(run, tick);
        }
        trace.push_back(run.Tick());
    }
    return trace;
}

// The first tick at which the two traces part, described; empty when none.
std::string FirstDifference(const std::vector<STick>& expected, const std::vector<STick>& actual)
{
    if (expected.size() != actual.size())
    {
        return "the runs have different lengths";
    }
    for (size_t tick = 0; tick < expected.size(); ++tick)
    {
        std::ostringstream text;
        const std::vector<uint8_t>& a = expected[tick].dmx;
        const std::vector<uint8_t>& b = actual[tick].dmx;
        if (a.size() != b.size())
        {
            text << "tick " << tick << ": " << a.size() << " channels, then " << b.size();
            return text.str();
        }
        for (size_t channel = 0; channel < a.size(); ++channel)
        {
            // The first channel that differs is reported, with the quiet run's value beside the
            // full-work run's.
            if (a[channel] != b[channel])
            {
                // A flat index i is shown as universe i / kChannels + 1 and channel i % kChannels
                // + 1, so index kChannels reads as universe 2, channel 1.
                text << "tick " << tick << ": universe " << channel / CUniverse::kChannels + 1 << " channel "
                     << channel % CUniverse::kChannels + 1 << " is " << int(b[channel]) << ", should be "
                     << int(a[channel]);
                return text.str();
            }
        }
        const std::vector<std::string>& m = expected[tick].macros;
        const std::vector<std::string>& n = actual[tick].macros;
        // The loop runs to the end of the longer list and shows a missing entry as "(nothing)", so
        // an extra or lost message is reported at its own position.
        for (size_t i = 0; i < m.size() || i < n.size(); ++i)
        {
            const std::string want = i < m.size() ? m[i] : "(nothing)";
            const std::string got = i < n.size() ? n[i] : "(nothing)";
            if (want != got)
            {
                text << "tick " << tick << ": message " << i << " is [" << got << "], should be [" << want
                     << "]";
                return text.str();
            }
        }
    }
    // An empty string means the traces agree; the test compares it against "".
    return std::string();
}

// One line per second of ticks: a hash of the frames and of the messages,
// the beat synthesiser's left out (its traffic is the interface's business).
std::string Fingerprint(const std::vector<STick>& trace)
{
    std::ostringstream text;
    // 64-bit FNV-1a: both hashes start at its offset basis, and each byte is XORed in and then
    // multiplied by its prime.
    uint64_t dmx = 1469598103934665603ull;
    uint64_t messages = 1469598103934665603ull;
    size_t count = 0;
    auto mix = [](uint64_t& hash, const std::string& bytes)
    {
        for (unsigned char c : bytes)
        {
            hash = (hash ^ c) * 1099511628211ull;
        }
    };
    // The trailing space lets only the beat synthesiser's class match, not another class number
    // that begins with the same digits.
    const std::string beat = std::to_string(static_cast<int>(TCmdClass::BeatSynthesiser)) + " ";
    for (size_t tick = 0; tick < trace.size(); ++tick)
    {
        // The hashes run on across ticks without a reset, so each line covers everything from the
        // first tick up to its own.
        mix(dmx, std::string(trace[tick].dmx.begin(), trace[tick].dmx.end()));
        for (const std::string& macro : trace[tick].macros)
        {
            if (macro.compare(0, beat.size(), beat) != 0)
            {
                mix(messages, macro);
                ++count;
            }
        }
        // One line each 40 ticks, one second of the clock, plus one for the last tick when the
        // count is not a multiple of 40: 800 ticks give 20 lines, 1100 give 28.
        if (tick % 40 == 39 || tick + 1 == trace.size())
        {
            char line[96];
            // Each line holds the ticks so far, the frame hash and the message hash in 16 hex
            // digits, and the count of messages hashed.
            std::snprintf(line, sizeof(line), "%zu %016llx %016llx %zu\n", tick + 1,
                          static_cast<unsigned long long>(dmx), static_cast<unsigned long long>(messages),
                          count);
            text << line;
        }
    }
    return text.str();
}

void CheckGolden(const std::string& name, const std::vector<STick>& trace)
{
    // Effects and fades compute in floats, and two compilers may round a
    // few of them differently: a compiler whose frames differ keeps its own
    // recording beside the common one ("<name>.clang.txt").
#if defined(__clang__)
    const char* const compiler = ".clang";
#else
    const char* const compiler = ".gcc";
#endif
    const fs::path folder = fs::path(TAVRIK_SOURCE_DIR) / "tests" / "data" / "engine";
    fs::path path = folder / (name + compiler + ".txt");
    // Without a file for this compiler the common file is used. An update then writes the common
    // file, unless this compiler's own file already exists.
    if (!fs::exists(path))
    {
        path = folder / (name + ".txt");
    }
    const std::string actual = Fingerprint(trace);
    const char* update = std::getenv("TAVRIK_UPDATE_GOLDEN");
    // Only the exact value "1" rewrites the file, and the test then ends without comparing.
    if (update && std::string(update) == "1")
    {
        fs::create_directories(path.parent_path());
        std::ofstream(path.string(), std::ios::binary) << actual;
        return;
    }
    std::ifstream in(path.string(), std::ios::binary);
    ASSERT_TRUE(in.good()) << "no recorded frames at " << path.string();
    std::stringstream expected;
    expected << in.rdbuf();
    std::istringstream want(expected.str());
    std::istringstream got(actual);
    std::string wantLine;
    std::string gotLine;
    // The recorded file drives the loop: each of its lines needs a line from the run, equal to it.
    while (std::getline(want, wantLine))
    {
        ASSERT_TRUE(std::getline(got, gotLine)) << name << ": fewer ticks than recorded";
        ASSERT_EQ(wantLine, gotLine) << name
                                     << ": frames or messages differ from the recorded ones in the second "
                                     << "ending at the tick counted first on the line";
    }
}

void ExpectSameAsFullWork(const std::string& name, const std::string& show, int ticks, const TScript& script)
{
    // The full-work run is the reference. The golden check takes the quiet run, which the
    // comparison has just held equal to it.
    const std::vector<STick> whole = Play(show, ticks, script, true);
    const std::vector<STick> quiet = Play(show, ticks, script, false);
    EXPECT_EQ("", FirstDifference(whole, quiet)) << name;
    CheckGolden(name, quiet);
}

const char* const kIdleShow = "tools/idle-show.xml";
const char* const kChaseShow = "tests/data/show/chase-48.xml";

// The operator at work on the 48-fixture show: a cue list with fades on a
// fader and a button, a group on a fader, the programmer, the masters,
// effects, the patch changing, and the timed lamp, reset and display
// controls.
void OperatorScript(CShowRun& run, int tick)
{
    CEngine& engine = *run.engine;
    CProgrammer* programmer = engine.GetProgrammer();
    CGroupManager* groups = engine.GetGroupManager();
    CFixtureManager* patch = engine.GetFixtureManager();
    // Each case runs just before the tick of its own number.
    switch (tick)
    {
    case 0:
    {
        CGroup* group = groups->AddGroup("Pars", -1, true);
        for (const char* label : {"Par01", "Par02", "Par03", "Par04", "Dimmer01", "Dimmer02"})
        {
            group->AddMember(label, -1, true);
        }
        CCueList* looks = engine.GetCueListManager()->AddCueList("Looks", -1, true);
        const char* targets[] = {"Dimmer05", "Dimmer06", "Spot01", "Par10"};
        for (const char* label : targets)
        {
            looks->AddTarget(label, true);
        }
        // Levels for the first three targets in their order: cue 1 takes Dimmer05 to 0.8, Dimmer06
        // to 0.4 and Spot01 to 1.0; cue 2 takes them to 0.1, 0.9 and 0.3.
        const float levels[2][3] = {{0.8f, 0.4f, 1.0f}, {0.1f, 0.9f, 0.3f}};
        for (int c = 0; c < 2; ++c)
        {
            CCue* cue = looks->InsertCue(-1, false, true);
            CTimeValue fade;
            // Cue 1 fades in and out over 1 s, 40 ticks, and cue 2 over 1.5 s, 60 ticks; neither
            // has a delay.
            fade.SetSeconds(c == 0 ? 1.0 : 1.5);
            CTimeValue none;
            none.SetSeconds(0.0);
            cue->SetDelay(none, true);
            cue->SetFadeIn(fade, true);
            cue->SetFadeOut(fade, true);
            for (int t = 0; t < 3; ++t)
            {
                // Stream t belongs to the target added t-th: stream 2 is Spot01, which also gets a
                // position, and stream 3 is Par10, which gets a colour.
                cue->GetStream(t)->GetChange(utDimmer, true)->SetArgument(CValue(levels[c][t]));
            }
            cue->GetStream(2)
                ->GetChange(utPosition, true)
                ->SetArgument(CValue(CCoordinate(c == 0 ? 0.25f : -0.5f, c == 0 ? -0.25f : 0.5f)));
            cue->GetStream(3)
                ->GetChange(utColourRgb, true)
                ->SetArgument(CValue(c == 0 ? CRgba(255, 128, 0, 255) : CRgba(0, 64, 255, 255)));
        }
        run.Fader(0)->SetFunction(pfGroup);
        run.Fader(0)->SetLabel("Pars");
        run.Fader(1)->SetFunction(pfCueList);
        run.Fader(1)->SetLabel("Looks");
        run.Button(3)->SetFunction(pfCueList);
        run.Button(3)->SetLabel("Looks");
        break;
    }
    case 10:
        // The fader goes to full, and the button is pressed and released within the same tick.
        run.Fader(1)->SetLevel(1.0f, false);
        run.Button(3)->SetButtonGo(true, false);
        run.Button(3)->SetButtonGo(false, false);
        break;
    case 100:
        programmer->SetSubValue(run.Fixture("Spot02"), utDimmer, CValue(0.5f));
        programmer->SetSubValue(run.Fixture("Par02"), utColourRgb, CValue(CRgba(10, 200, 30, 255)));
        programmer->SetSubValue(run.Fixture("Spot03"), utPosition, CValue(CCoordinate(0.5f, 0.5f)));
        programmer->SetSubValue(run.Fixture("Dimmer03"), utDimmer, CValue(1.0f));
        break;
    case 150:
        programmer->Clear();
        break;
    case 170:
        groups->SetMasterLevel(0.5f);
        break;
    case 180:
        groups->SetBlackout(true);
        break;
    case 190:
        groups->SetBlackout(false);
        break;
    case 200:
        groups->SetMasterLevel(1.0f);
        break;
    case 220:
        // Running effects, a standing one (no speed) and a random walk.
        programmer->SetSubValue(run.Fixture("Dimmer07"), utDimmer, CValue(0.5f));
        // A speed of 0 is the standing case the earlier comment names; Dimmer08 stands with a
        // phase of 0.25.
        programmer->SetSubValue(run.Fixture("Dimmer07"), utIntensityFx,
                                CValue(CFx(fxSinus, 0.4f, 0.5f, 0.0f)));
        programmer->SetSubValue(run.Fixture("Dimmer08"), utDimmer, CValue(0.5f));
        programmer->SetSubValue(run.Fixture("Dimmer08"), utIntensityFx,
                                CValue(CFx(fxSinus, 0.0f, 0.5f, 0.25f)));
        programmer->SetSubValue(run.Fixture("Spot04"), utShape, CValue(CFx(fxCircle, 0.5f, 0.3f, 0.0f)));
        programmer->SetSubValue(run.Fixture("Spot05"), utShape, CValue(CFx(fxRandom, 0.3f, 0.5f, 0.0f)));
        programmer->SetSubValue(run.Fixture("Spot06"), utIrisFx, CValue(CFx(fxRamp, 0.6f, 0.4f, 0.0f)));
        programmer->SetSubValue(run.Fixture("Par05"), utColourMixFx,
                                CValue(CFx(fxRainbow, 0.5f, 1.0f, 0.0f)));
        programmer->SetSubValue(run.Fixture("Par06"), utIntensityFx, CValue(CFx(fxStep, 0.7f, 0.5f, 0.0f)));
        break;
    case 300:
        // The speed goes; the effects stand where they are.
        programmer->SetSubValue(run.Fixture("Dimmer07"), utIntensityFx,
                                CValue(CFx(fxSinus, 0.0f, 0.5f, 0.0f)));
        programmer->SetSubValue(run.Fixture("Spot04"), utShape, CValue(CFx(fxCircle, 0.0f, 0.3f, 0.0f)));
        break;
    case 340:
        programmer->Clear();
        break;
    case 360:
        programmer->SetSubValue(run.Fixture("Spot07"), utLampOn, CValue(true));
        programmer->SetSubValue(run.Fixture("Spot08"), utReset, CValue(true));
        break;
    case 380:
        programmer->SetSubValue(run.Fixture("Spot06"), utDisplay, CValue(true));
        break;
    case 420:
        programmer->Clear();
        break;
    case 430:
        // The patch is full: two go before two come.
        patch->DeleteFixture(run.Fixture("Dimmer05"));
        patch->DeleteFixture(run.Fixture("Dimmer09"));
        break;
    case 440:
        patch->AddFixture(run.Reference(kDimmer), std::string(), -1, false);
        patch->AddFixture(run.Reference(kLedBar), std::string(), 3, false);
        break;
    case 450:
    {
        // Index 3 is where the LED bar was added at tick 440; GetSub(1) and GetSub(2) reach two of
        // its sub-fixtures.
        CFixture* bar = engine.GetFixtureManager()->GetFixture(3);
        programmer->SetSubValue(bar, utDimmer, CValue(1.0f));
        programmer->SetSubValue(bar->GetSub(1), utColourRgb, CValue(CRgba(200, 0, 100, 255)));
        programmer->SetSubValue(bar->GetSub(2), utColourMixFx, CValue(CFx(fxRainbow, 0.4f, 1.0f, 0.5f)));
        break;
    }
    case 460:
    {
        CDmxAddress address;
        // The text gives universe and channel: Par03 moves to channel 400 of universe 1.
        address.Parse("1:400");
        run.Fixture("Par03")->SetAddress(address, false);
        break;
    }
    case 480:
        patch->MoveFixture(run.Fixture("Spot01"), 2);
        break;
    case 500:
        // The fixture keeps its label but takes the RGBW personality.
        run.Fixture("Par04")->SetPersonality(run.Reference(kRgbw));
        break;
    case 520:
        run.Fixture("Par07")->SetVirtualDimmer(true, false);
        break;
    case 540:
        run.Button(3)->SetButtonGo(true, false);
        run.Button(3)->SetButtonGo(false, false);
        break;
    case 560:
        run.Fader(0)->SetLevel(0.6f, false);
        break;
    case 600:
        engine.GetSelectionFixture()->Add(run.Fixture("Spot02"));
        engine.GetSelectionFixture()->Add(run.Fixture("Par08"));
        engine.GetSelectionFixture()->SetHighlightButton(true);
        engine.GetSelectionFixture()->SetHighlightButton(false);
        break;
    case 640:
        engine.GetSelectionFixture()->SetHighlightButton(true);
        engine.GetSelectionFixture()->SetHighlightButton(false);
        engine.GetSelectionFixture()->Clear();
        break;
    case 660:
        run.Fader(1)->SetLevel(0.3f, false);
        break;
    case 680:
        programmer->SetSubValue(run.Fixture("Spot03"), utLampOff, CValue(true));
        break;
    case 700:
    {
        // A second list takes some of the first one's attributes, then
        // both let go.
        CCueList* wash = engine.GetCueListManager()->AddCueList("Wash", -1, true);
        wash->AddTarget("Dimmer06", true);
        wash->AddTarget("Par10", true);
        CCue* cue = wash->InsertCue(-1, false, true);
        CTimeValue fade;
        fade.SetSeconds(0.5);
        cue->SetFadeIn(fade, true);
        cue->SetFadeOut(fade, true);
        cue->GetStream(0)->GetChange(utDimmer, true)->SetArgument(CValue(0.2f));
        cue->GetStream(1)->GetChange(utColourRgb, true)->SetArgument(CValue(CRgba(0, 255, 0, 255)));
        wash->SetReleaseTime(fade, true);
        run.Button(4)->SetFunction(pfCueList);
        run.Button(4)->SetLabel("Wash");
        run.Button(4)->SetButtonGo(true, false);
        run.Button(4)->SetButtonGo(false, false);
        break;
    }
    case 760:
        // The Looks list, started on button 3 at ticks 10 and 540, is released; the Wash list
        // follows at 840 with its 0.5 s release time.
        run.Button(3)->Release();
        break;
    case 800:
        run.Fader(0)->SetLevel(0.0f, false);
        break;
    case 840:
        run.Button(4)->Release();
        break;
    case 870:
        // The group's go button: pressed briefly, it selects the group;
        // held past a second, it lets the group go.
        run.Fader(0)->SetButtonGo(true, false);
        run.Fader(0)->SetButtonGo(false, false);
        break;
    case 880:
        run.Fader(0)->SetButtonGo(true, false);
        break;
    case 940:
        run.Fader(0)->SetButtonGo(false, false);
        break;
    case 960:
    {
        // A stack list that starts a list of its own, then, after a delay,
        // a second one: only the stack list's own tick starts that.
        CCueList* side = engine.GetCueListManager()->AddCueList("Side", -1, true);
        side->AddTarget("Dimmer11", true);
        CCue* cue = side->InsertCue(-1, false, true);
        CTimeValue fade;
        fade.SetSeconds(0.5);
        cue->SetFadeIn(fade, true);
        cue->SetFadeOut(fade, true);
        cue->GetStream(0)->GetChange(utDimmer, true)->SetArgument(CValue(0.9f));
        CStackList* stacks = engine.GetStackListManager()->AddStackList("Stacks", -1, true);
        stacks->AddStack(-1, true)->AddItem(side, true);
        CStack* later = stacks->AddStack(-1, true);
        later->AddItem(engine.GetCueListManager()->FindByLabel("Wash"), true);
        CTimeValue delay;
        delay.SetSeconds(0.5);
        // The second stack follows the first after 0.5 s, 20 ticks.
        later->SetDelay(delay);
        later->SetCondition(ccondFollow);
        // Started as a remote or an action would, without its button.
        run.Button(5)->SetFunction(pfStackList);
        run.Button(5)->SetLabel("Stacks");
        // Go starts the stack list without any button press.
        run.Button(5)->Go();
        break;
    }
    case 1040:
        run.Button(5)->Release();
        break;
    default:
        break;
    }
    // The group fader rises and falls by steps.
    if (tick >= 20 && tick < 80)
    {
        // Ticks 20 to 60 raise the level by 0.025 a tick, from 0 to 1.0. From tick 61 the ratio
        // passes 1 and the second branch takes over, falling by 0.05 a tick from 0.95 down to 0.05
        // at tick 79.
        run.Fader(0)->SetLevel(static_cast<float>(tick - 20) / 40.0f > 1.0f
                                   ? static_cast<float>(80 - tick) / 20.0f
                                   : static_cast<float>(tick - 20) / 40.0f,
                               false);
    }
}

// The chase's tempo and the playback it runs on change while it runs.
void ChaseScript(CShowRun& run, int tick)
{
    CEngine& engine = *run.engine;
    switch (tick)
    {
    case 200:
        // At 40 ticks a second: 150 bpm at 5 s, a break from 10 s to 11.5 s, a new attack at 12.5
        // s, master 0.7 at 15 s, a programmer colour from 17.5 s to 19 s, and the release at 20 s.
        engine.GetBeatSynthesiser()->SetBpm(150);
        break;
    case 400:
        engine.GetBeatSynthesiser()->SetBreak(true);
        break;
    case 460:
        engine.GetBeatSynthesiser()->SetBreak(false);
        break;
    case 500:
        run.Button(0)->SetAttack(0.8f, false);
        break;
    case 600:
        engine.GetGroupManager()->SetMasterLevel(0.7f);
        break;
    case 700:
        run.engine->GetProgrammer()->SetSubValue(run.Fixture("Par12"), utColourRgb,
                                                 CValue(CRgba(1, 2, 3, 255)));
        break;
    case 760:
        run.engine->GetProgrammer()->Clear();
        break;
    case 800:
        // The chase released: its fixtures fade out and everything settles.
        run.Button(0)->SetButtonGo(true, false);
        run.Button(0)->SetButtonGo(false, false);
        run.Button(0)->Release();
        break;
    default:
        break;
    }
}
} // namespace

TEST(EngineQuietTicks, AtRestTheFramesAndMessagesAreTheSameAsWithFullWork)
{
    // 800 ticks, 20 seconds of the idle show, with no script.
    ExpectSameAsFullWork("quiet-ticks-rest", kIdleShow, 800, nullptr);
}

TEST(EngineQuietTicks, ARunningChaseIsTheSameAsWithFullWork)
{
    // 1000 ticks, 25 seconds, with the chase script.
    ExpectSameAsFullWork("quiet-ticks-chase", kChaseShow, 1000, ChaseScript);
}

TEST(EngineQuietTicks, AnOperatorsChangesAreTheSameAsWithFullWork)
{
    // 1100 ticks, 27.5 seconds, long enough for the stack list released at tick 1040 to settle.
    ExpectSameAsFullWork("quiet-ticks-operator", kIdleShow, 1100, OperatorScript);
}

TEST(EngineQuietTicks, AQuietTickStepsNoFixture)
{
    CShowRun run(kIdleShow, false);
    CFixtureManager* patch = run.engine->GetFixtureManager();
    // Counts the fixtures advanced over the given ticks from the fixture manager's running total,
    // so the counts of earlier calls never add in.
    auto steppedOver = [&](int ticks)
    {
        const uint64_t before = patch->GetFixturesAdvanced();
        for (int i = 0; i < ticks; ++i)
        {
            run.Tick();
        }
        return patch->GetFixturesAdvanced() - before;
    };
    ASSERT_EQ(48u, patch->GetCountFixture());
    EXPECT_EQ(48u, steppedOver(1)) << "every fixture renders once after the show is loaded";
    // After the first render, 40 quiet ticks advance nothing.
    EXPECT_EQ(0u, steppedOver(40));

    // A value from a source: its fixture alone, for the tick that renders it.
    const int source = 0;
    // The same source pointer is used for every source value set below.
    run.Fixture("Dimmer05")->SetSourceValue(&source, utDimmer, CValue(0.5f));
    EXPECT_EQ(1u, steppedOver(1));
    EXPECT_EQ(0u, steppedOver(40));

    // The programmer gives its values again on every tick: its fixture
    // steps while it holds them, and only it.
    run.Program("Dimmer04", utDimmer, CValue(0.5f));
    // One fixture on each of 40 ticks gives 40.
    EXPECT_EQ(40u, steppedOver(40));
    run.engine->GetProgrammer()->Clear();
    // The two ticks after Clear are left uncounted while the fixture renders its values gone; only
    // the ticks after them must be quiet.
    steppedOver(2);
    EXPECT_EQ(0u, steppedOver(40));

    // A running effect keeps its fixture stepping; standing, it stops after
    // the tick that evaluates it where it stands.
    run.Fixture("Dimmer03")->SetSourceValue(&source, utIntensityFx, CValue(CFx(fxSinus, 0.5f, 0.5f, 0.0f)));
    EXPECT_EQ(40u, steppedOver(40));
    run.Fixture("Dimmer03")->SetSourceValue(&source, utIntensityFx, CValue(CFx(fxSinus, 0.0f, 0.5f, 0.0f)));
    // Standing, the effect steps its fixture on exactly one tick, then never again.
    EXPECT_EQ(1u, steppedOver(1));
    EXPECT_EQ(0u, steppedOver(40));

    // The masters render without stepping the fixtures.
    run.engine->GetGroupManager()->SetMasterLevel(0.5f);
    run.engine->GetGroupManager()->SetBlackout(true);
    // Master level and blackout change the output, yet no fixture is stepped for them.
    EXPECT_EQ(0u, steppedOver(40));

    // With every tick made whole, as every tick was before, each steps all.
    run.engine->SetEveryTickWhole(true);
    // 48 fixtures on each of 10 ticks gives 480.
    EXPECT_EQ(48u * 10u, steppedOver(10));
}
