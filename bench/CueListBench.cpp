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
#include "util/Coordinate.h"
#include "util/Rgba.h"

#include <benchmark/benchmark.h>

#include <boost/filesystem.hpp>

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
    CRunningChases() : m_engine(CEngine::Stepped())
    {
        namespace fs = boost::filesystem;
        m_folder = fs::temp_directory_path() / fs::unique_path("tavrik-bench-%%%%-%%%%");
        fs::create_directories(m_folder / "Factory");
        fs::copy_file(fs::path(TAVRIK_SOURCE_DIR) / "data" / "personalities" / "Generic.xml",
                      m_folder / "Factory" / "Generic.xml");
        m_engine.GetPersManager()->SetFolder(m_folder);
        m_engine.GetPersManager()->LoadAll();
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
                    stream->GetChange(utColourRgb, true)->SetArgument(CValue(CRgba(255, shade, 255 - shade, 255)));
                    stream->GetChange(utPosition, true)
                        ->SetArgument(CValue(CCoordinate(on ? 0.5f : -0.5f, c % 2 ? 0.25f : -0.25f)));
                }
            }
            list->SetChase(true);
            list->SetAttack(0.2f);
            // 120 BPM with each list a step length of its own.
            list->SetSpeed(l % 2 ? 0.5f : 0.8f);
            list->SetBeatPeriod(0.0625f);
            list->AddHolder(0);
            list->SetLevel(1.0f);
            list->Go();
            m_lists.push_back(list);
        }
        for (int i = 0; i < 40; ++i)
        {
            Tick();
        }
        m_engine.DeliverOutgoing(0.0f);
    }
    ~CRunningChases()
    {
        m_engine.SetProxy(nullptr);
        boost::system::error_code error;
        boost::filesystem::remove_all(m_folder, error);
    }

    // One engine tick as the playbacks run it: every held list advances,
    // then the engine renders the fixtures.
    void Tick()
    {
        UpdateLists();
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
    boost::filesystem::path m_folder;
    CEngine m_engine;
    CQuietReceiver m_receiver;
    std::vector<CCueList*> m_lists;
};

CRunningChases& SharedChases()
{
    static CRunningChases chases;
    return chases;
}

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
