#include "engine/core/BeatSynthesiser.h"
#include "engine/core/CueVocabulary.h"
#include "engine/cues/CueList.h"

#include "platform/Folders.h"
#include "support/PlaybackTestSupport.h"
#include "support/TempFolder.h"

#include <cstdlib>
#include <vector>

// A chase keeps the beat: on the stepped engine, with the beat synthesiser
// at 120 BPM driving the list through a button playback, every step starts
// on its beat boundary and every fade runs smoothly to its level. The chase
// is the one a desk meets every day: a Dimmer stepping 1.0, 0.5, 0.25, 0.75
// and a Spot whose cues change its Dimmer and its colour wheel.

namespace
{
const float kLevels[] = {1.0f, 0.5f, 0.25f, 0.75f};
const int kCues = 4;
const uint32_t kSpotColourOffset = 7;
const int kStepsChecked = 20;

int Dmx(float level)
{
    return static_cast<int>(level * 255.0f + 0.5f);
}

// The runs are longer than the engine's 10 s autosave: the show it saves,
// and its history, go to a folder of the test's own.
struct SDataFolder
{
    SDataFolder() : previous(DataDirectory()) { DataDirectory() = temp.Path(); }
    ~SDataFolder() { DataDirectory() = previous; }
    SDataFolder(const SDataFolder&) = delete;
    SDataFolder& operator=(const SDataFolder&) = delete;

    CTempFolder temp;
    boost::filesystem::path previous;
};

struct SChaseShow
{
    SChaseShow(float attack, float speed)
    {
        dimmer = bench.Named("Dimmer", "D");
        spot = bench.Named("Spot", "S", "Standard");
        chase = bench.Manager()->AddCueList("Chase", -1, true);
        chase->AddTarget("D", true);
        chase->AddTarget("S", true);
        for (int i = 0; i < kCues; ++i)
        {
            CCue* cue = chase->InsertCue(-1, false, true);
            cue->GetStream(0)->GetChange(utDimmer, true)->SetArgument(CValue(kLevels[i]));
            cue->GetStream(1)->GetChange(utDimmer, true)->SetArgument(CValue(kLevels[(i + 2) % kCues]));
            cue->GetStream(1)->GetChange(utColour1, true)->SetArgument(CValue(static_cast<uint32_t>(i + 1)));
        }
        chase->SetChase(true);
        chase->SetAttack(attack);
        chase->SetSpeed(speed);
        button = CPlaybackBench::Assign(bench.Button(0), 0, "Chase");
    }
    int Tick()
    {
        bench.engine.Tick();
        return bench.engine.GetBeatSynthesiser()->GetStep();
    }

    SDataFolder data; // before the engine, which takes its folders when made
    CPlaybackBench bench;
    CFixture* dimmer = nullptr;
    CFixture* spot = nullptr;
    CCueList* chase = nullptr;
    CPlayback* button = nullptr;
};

// What one run of the chase showed, tick by tick after the go.
struct SRun
{
    std::vector<int> boundaries; // ticks on which a step of the divider began on the beat
    std::vector<int> starts;     // ticks on which the chase moved to its next cue
    std::vector<int> cues;       // the cue it moved to
    std::vector<int> dimmer;     // the Dimmer's level after each tick
    std::vector<int> colour;     // the Spot's colour-wheel channel after each tick
};

SRun RunChase(SChaseShow& show, int factor, int ticks)
{
    // Not on a beat: the go comes whenever the operator presses.
    show.bench.Ticks(7);
    show.bench.Go(show.button);
    SRun run;
    int step = show.bench.engine.GetBeatSynthesiser()->GetStep();
    int current = show.chase->GetCurrentCue();
    for (int tick = 0; tick < ticks; ++tick)
    {
        const int now = show.Tick();
        if (now != step && now % factor == 0)
        {
            run.boundaries.push_back(tick);
        }
        step = now;
        if (show.chase->GetCurrentCue() != current)
        {
            current = show.chase->GetCurrentCue();
            run.starts.push_back(tick);
            run.cues.push_back(current);
        }
        run.dimmer.push_back(show.bench.Channel(show.dimmer));
        run.colour.push_back(show.bench.Channel(show.spot, kSpotColourOffset));
    }
    return run;
}
} // namespace

TEST(ChaseTiming, StepsStartOnTheBeatAndFadesRunSmoothly)
{
    struct SCase
    {
        float speed; // picks the divider
        uint32_t divider;
        float attack;
    };
    const SCase cases[] = {
        {0.5f, tdOnePerBeat, 0.0f}, {0.5f, tdOnePerBeat, 0.25f}, {0.5f, tdOnePerBeat, 0.5f},
        {0.5f, tdOnePerBeat, 1.0f}, {0.3f, tdHalf, 0.0f},        {0.3f, tdHalf, 0.25f},
        {0.3f, tdHalf, 0.5f},       {0.3f, tdHalf, 1.0f},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE("divider " + std::to_string(c.divider) + " attack " + std::to_string(c.attack));
        SChaseShow show(c.attack, c.speed);
        ASSERT_EQ(c.divider, show.chase->GetTempoDivider());
        const int factor = GetTempoDivisionFactor(c.divider);
        // 120 BPM: a beat of 0.5 s is 20 ticks of 25 ms.
        const int stepTicks = 20 * factor / 8;
        ASSERT_FLOAT_EQ(0.025f * static_cast<float>(stepTicks), show.chase->GetStepTime());
        const SRun run = RunChase(show, factor, (kStepsChecked + 3) * stepTicks);
        ASSERT_GE(run.boundaries.size(), static_cast<size_t>(kStepsChecked + 1));

        // From the first boundary after the go on, the chase is on the beat:
        // each boundary starts one step within a tick, and no step starts
        // elsewhere.
        const int first = run.boundaries[0];
        const int last = run.boundaries[kStepsChecked];
        std::vector<int> starts;
        std::vector<int> cues;
        for (size_t i = 0; i < run.starts.size(); ++i)
        {
            if (run.starts[i] > first + 1 && run.starts[i] <= last + 1)
            {
                starts.push_back(run.starts[i]);
                cues.push_back(run.cues[i]);
            }
        }
        EXPECT_EQ(static_cast<size_t>(kStepsChecked), starts.size());
        if (starts.size() != static_cast<size_t>(kStepsChecked))
        {
            continue;
        }
        for (int i = 0; i < kStepsChecked; ++i)
        {
            EXPECT_LE(std::abs(starts[static_cast<size_t>(i)] - run.boundaries[static_cast<size_t>(i) + 1]),
                      1)
                << "step " << i;
        }

        // Each step takes the Dimmer from the previous cue's level to its
        // own: it holds through the attack, then moves one way only, never by
        // more than twice its share of one tick, and arrives.
        const int fadeTicks = static_cast<int>(static_cast<float>(stepTicks) * (1.0f - c.attack) + 0.5f);
        for (int i = 0; i + 1 < kStepsChecked; ++i)
        {
            const int begin = starts[static_cast<size_t>(i)];
            const int end = starts[static_cast<size_t>(i) + 1];
            // The tick a cue finishes on pushes its last value; its
            // successor moves from the next tick on.
            const int from = run.dimmer[static_cast<size_t>(begin)];
            const int to = run.dimmer[static_cast<size_t>(end)];
            SCOPED_TRACE("step " + std::to_string(i) + " ticks " + std::to_string(begin) + ".." +
                         std::to_string(end));
            ASSERT_NE(from, to);
            EXPECT_NEAR(Dmx(kLevels[cues[static_cast<size_t>(i)]]), to, 1);
            EXPECT_EQ((cues[static_cast<size_t>(i)] + 1) % kCues, cues[static_cast<size_t>(i) + 1]);
            const int direction = to > from ? 1 : -1;
            const int share = fadeTicks > 0 ? std::abs(to - from) / fadeTicks : std::abs(to - from);
            for (int tick = begin + 1; tick <= end; ++tick)
            {
                const int move =
                    run.dimmer[static_cast<size_t>(tick)] - run.dimmer[static_cast<size_t>(tick) - 1];
                EXPECT_GE(move * direction, 0) << "tick " << tick;
                EXPECT_LE(std::abs(move), 2 * share + 1) << "tick " << tick;
            }
        }

        // The colour wheel snaps only on a beat.
        for (int tick = first + 2; tick <= last; ++tick)
        {
            if (run.colour[static_cast<size_t>(tick)] == run.colour[static_cast<size_t>(tick) - 1])
            {
                continue;
            }
            bool onBeat = false;
            for (int boundary : run.boundaries)
            {
                onBeat = onBeat || std::abs(tick - boundary) <= 1;
            }
            EXPECT_TRUE(onBeat) << "colour changed on tick " << tick;
        }
    }
}
