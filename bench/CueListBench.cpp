#include "bench/BenchSupport.h"
#include "engine/Engine.h"
#include "engine/core/EngineReceiver.h"
#include "engine/cues/Cue.h"
#include "engine/cues/CueChange.h"
#include "engine/cues/CueList.h"
#include "engine/cues/CueListManager.h"
#include "engine/cues/CueStream.h"
#include "engine/cues/CueTarget.h"
#include "engine/patch/Fixture.h"
#include "engine/patch/FixtureManager.h"
#include "engine/personality/PersManager.h"
#include "engine/playback/Group.h"
#include "engine/playback/GroupManager.h"
#include "engine/playback/Playback.h"
#include "engine/playback/PlaybackManager.h"
#include "engine/playback/PlaybackVocabulary.h"
#include "util/Coordinate.h"
#include "util/Rgba.h"

#include <benchmark/benchmark.h>

#include <boost/filesystem.hpp>

#include <cmath>
#include <string>
#include <vector>

namespace
{
const float kTick = 0.025f;
const uint32_t kLists = 16;
const uint32_t kCuesPerList = 4;

class CQuietReceiver : public CEngineReceiver
{
public:
    void Dispatch(const CMacroList&) override {}
};

// A stepped engine with 48 factory fixtures (spots, washes, PARs and
// dimmers in turn) and 16 chases of three fixtures each, all running: every
// cue fades the dimmer, the colour mix and the position of its fixtures, so
// every tick has real fades on every list.
class CRunningChases
{
public:
    // Through playbacks, fader n plays chase n (n < 16) with fader start,
    // and every other fader masters a group of one fixture; otherwise the
    // bench holds and advances the lists itself.
    explicit CRunningChases(bool throughPlaybacks = false)
        : m_engine(CEngine::Stepped()), m_playbacks(throughPlaybacks)
    {
        LoadFactoryPersonalities(m_engine, m_data);
        m_engine.SetProxy(&m_receiver);
        CFixtureManager* patch = m_engine.GetFixtureManager();
        const char* mix[] = {"\"Generic\" \"Spot\" \"Standard\"", "\"Generic\" \"Wash\" \"Standard\"",
                             "\"Generic\" \"RGB PAR\" \"-\"", "\"Generic\" \"Dimmer\" \"-\""};
        for (uint32_t i = 0; patch->GetCountFixture() < CFixtureManager::kMaxFixtures && i < 200; ++i)
        {
            CPersRef reference;
            reference.Bind(mix[i % 4], m_engine.GetPersManager(), false);
            patch->AddFixture(reference, std::string(), -1, true);
        }

        CCueListManager* manager = m_engine.GetCueListManager();
        const uint32_t perList = patch->GetCountFixture() / kLists;
        for (uint32_t l = 0; l < kLists; ++l)
        {
            CCueList* list = manager->AddCueList("Chase", -1, true);
            for (uint32_t f = 0; f < perList; ++f)
            {
                list->AddTargetForSub(patch->GetFixture(static_cast<int>(l * perList + f)), true);
            }
            for (uint32_t c = 0; c < kCuesPerList; ++c)
            {
                CCue* cue = list->InsertCue(-1, false, true);
                for (uint32_t s = 0; s < cue->GetCountStream(); ++s)
                {
                    CCueStream* stream = cue->GetStream(static_cast<int>(s));
                    const bool on = (c + s) % 2 == 0;
                    const uint8_t shade = static_cast<uint8_t>(60 * c);
                    stream->GetChange(utDimmer, true)->SetArgument(CValue(on ? 1.0f : 0.2f));
                    stream->GetChange(utColourRgb, true)
                        ->SetArgument(CValue(CRgba(255, shade, 255 - shade, 255)));
                    stream->GetChange(utPosition, true)
                        ->SetArgument(CValue(CCoordinate(on ? 0.5f : -0.5f, c % 2 ? 0.25f : -0.25f)));
                }
            }
            list->SetChase(true);
            list->SetAttack(0.2f);
            // 120 BPM with each list a step length of its own.
            list->SetSpeed(l % 2 ? 0.5f : 0.8f);
            list->SetBeatPeriod(0.0625f);
            m_lists.push_back(list);
            if (m_playbacks)
            {
                continue;
            }
            list->AddHolder(0);
            list->SetLevel(1.0f);
            list->Go();
        }
        if (m_playbacks)
        {
            AssignFaders();
        }
        for (int i = 0; i < 40; ++i)
        {
            Tick();
        }
        m_engine.DeliverOutgoing(0.0f);
    }
    ~CRunningChases() { m_engine.SetProxy(nullptr); }

    // One engine tick as the playbacks run it: every held list advances,
    // then the engine renders the fixtures. Through playbacks, every fader
    // moves first and the engine's own playbacks advance the lists.
    void Tick()
    {
        if (m_playbacks)
        {
            MoveFaders();
        }
        else
        {
            UpdateLists();
        }
        m_engine.Tick();
    }
    void UpdateLists()
    {
        for (CCueList* list : m_lists)
        {
            list->Update(kTick, false);
        }
    }
    CEngine& Engine() { return m_engine; }
    const std::vector<CCueList*>& Lists() const { return m_lists; }

private:
    void AssignFaders()
    {
        CPlaybackManager* playbacks = m_engine.GetPlaybackManager();
        CFixtureManager* patch = m_engine.GetFixtureManager();
        for (int32_t i = 0; i < 64; ++i)
        {
            CPlayback* fader = playbacks->GetPlayback(0, i);
            if (static_cast<uint32_t>(i) < m_lists.size())
            {
                fader->SetFunction(pfCueList);
                fader->SetLabel(m_lists[static_cast<size_t>(i)]->GetLabel());
                fader->SetFaderStart(true);
            }
            else if (CFixture* fixture = patch->GetFixture(i - static_cast<int32_t>(m_lists.size())))
            {
                CGroup* group = m_engine.GetGroupManager()->AddGroup("Group", -1, true);
                group->AddMember(fixture->GetName(), -1, true);
                fader->SetFunction(pfGroup);
                fader->SetLabel(group->GetLabel());
            }
            fader->SetLevel(0.5f, false);
        }
    }
    // Every fader a little further along a slow wave, never down to zero.
    void MoveFaders()
    {
        CPlaybackManager* playbacks = m_engine.GetPlaybackManager();
        m_phase += 0.05f;
        for (int32_t i = 0; i < 64; ++i)
        {
            playbacks->GetPlayback(0, i)->SetLevel(
                0.6f + 0.35f * std::sin(m_phase + 0.1f * static_cast<float>(i)), false);
        }
    }

    CBenchFolder m_data;
    CEngine m_engine;
    CQuietReceiver m_receiver;
    std::vector<CCueList*> m_lists;
    bool m_playbacks;
    float m_phase = 0.0f;
};

CRunningChases& SharedChases()
{
    static CRunningChases chases;
    return chases;
}

CRunningChases& SharedPlaybackShow()
{
    static CRunningChases show(true);
    return show;
}

// One whole engine tick of the show played through playbacks: 64 faders
// move, 16 of them run the chases over 48 fixtures, the others master a
// group each.
void BM_TickWith64MovingFaders(benchmark::State& state)
{
    CRunningChases& bench = SharedPlaybackShow();
    for (auto _ : state)
    {
        bench.Tick();
        state.PauseTiming();
        bench.Engine().DeliverOutgoing(0.0f);
        state.ResumeTiming();
    }
    uint32_t running = 0;
    for (const CCueList* list : bench.Lists())
    {
        running += list->GetState() < clsReleasing ? 1 : 0;
    }
    state.counters["running"] = running;
    state.counters["groups"] = bench.Engine().GetGroupManager()->GetCountGroup();
}
BENCHMARK(BM_TickWith64MovingFaders)->Unit(benchmark::kMicrosecond);

// One whole engine tick with 16 running chases over 48 fixtures.
void BM_TickWith16RunningCueLists(benchmark::State& state)
{
    CRunningChases& bench = SharedChases();
    for (auto _ : state)
    {
        bench.Tick();
        state.PauseTiming();
        bench.Engine().DeliverOutgoing(0.0f);
        state.ResumeTiming();
    }
    uint32_t running = 0;
    uint32_t bound = 0;
    for (const CCueList* list : bench.Lists())
    {
        running += list->GetState() == clsPlaying ? 1 : 0;
        for (uint32_t i = 0; i < list->GetCountTarget(); ++i)
        {
            bound += list->GetTarget(static_cast<int>(i))->GetFixtureSub() ? 1 : 0;
        }
    }
    state.counters["bound targets"] = bound;
    state.counters["lists"] = static_cast<double>(bench.Lists().size());
    state.counters["playing"] = running;
    state.counters["fixtures"] = bench.Engine().GetFixtureManager()->GetCountFixture();
}
BENCHMARK(BM_TickWith16RunningCueLists)->Unit(benchmark::kMicrosecond);

// The cue lists' part of that tick alone: the lists advance, their changes
// hand their values to the fixtures' merges.
void BM_UpdateOf16RunningCueLists(benchmark::State& state)
{
    CRunningChases& bench = SharedChases();
    for (auto _ : state)
    {
        bench.UpdateLists();
        state.PauseTiming();
        bench.Engine().GetCueListManager()->ResetTickFlags(false);
        bench.Engine().DeliverOutgoing(0.0f);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_UpdateOf16RunningCueLists)->Unit(benchmark::kMicrosecond);
} // namespace
