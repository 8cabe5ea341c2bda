/*
 * Measures fixture rendering on one fully patched stepped engine in three ways: every fixture and
 * cell rendering again, a whole tick in which every cell's cue sources change, and the fixture
 * manager's advance alone. CFullPatch builds the engine and loads the factory personalities. It
 * installs a receiver that drops every outgoing batch, then fills the patch. SharedPatch hands
 * that single instance to all three benchmarks, so whatever one leaves in the patch carries into
 * the next. Each benchmark drains the outgoing queue with DeliverOutgoing so queued batches do not
 * pile up, and pauses the timer where that drain falls inside the loop.
 */
#include "bench/BenchSupport.h"
#include "engine/Engine.h"
#include "engine/core/EngineReceiver.h"
#include "engine/patch/Fixture.h"
#include "engine/patch/FixtureManager.h"
#include "engine/personality/PersManager.h"
#include "util/Colour16.h"
#include "util/Coordinate.h"
#include "util/Rgba.h"

#include <benchmark/benchmark.h>

#include <boost/filesystem.hpp>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Takes the engine's outgoing messages and drops them, as a quiet
// interface would.
class CDiscardingReceiver : public CEngineReceiver
{
public:
    void Dispatch(const CMacroList&) override {}
};

// A stepped engine with a full patch from the shipped factory library:
// spots, washes, PARs and dimmers in turn, as many of the larger ones as
// universe 0 holds, then dimmers up to the patch limit.
class CFullPatch
{
public:
    // CEngine::Stepped() picks the constructor that starts no engine thread, so ticks happen only
    // when this code calls Tick.
    CFullPatch() : m_engine(CEngine::Stepped())
    {
        LoadFactoryPersonalities(m_engine, m_data);
        // The receiver must be in place before the first DeliverOutgoing, which returns early and
        // leaves everything queued while no proxy is set.
        m_engine.SetProxy(&m_receiver);
        m_patch = m_engine.GetFixtureManager();

        const char* mix[] = {"\"Generic\" \"Spot\" \"Standard\"", "\"Generic\" \"Wash\" \"Standard\"",
                             "\"Generic\" \"RGB PAR\" \"-\"", "\"Generic\" \"RGB PAR 16-bit\" \"-\"",
                             "\"Generic\" \"Dimmer\" \"-\""};
        // Without the round cap, an AddFixture that adds nothing would leave the count unchanged
        // and the loop would never end. With the cap there are at most 48 rounds of 5 fixtures, so
        // 240 attempts.
        for (int round = 0; m_patch->GetCountFixture() < CFixtureManager::kMaxFixtures && round < 48; ++round)
        {
            for (const char* text : mix)
            {
                // Checked again per fixture so that a round stops exactly at kMaxFixtures rather
                // than after the whole mix.
                if (m_patch->GetCountFixture() < CFixtureManager::kMaxFixtures)
                {
                    CPersRef reference;
                    reference.Bind(text, m_engine.GetPersManager(), false);
                    m_patch->AddFixture(reference, std::string(), -1, true);
                }
            }
        }
        // The built patch becomes the unmodified baseline before the first tick runs.
        m_patch->SetModified(false);
        // One tick and one delivery settle what the additions queued, so the first timed iteration
        // does not pay for the patching.
        m_engine.Tick();
        m_engine.DeliverOutgoing(0.0f);
    }
    // The proxy is cleared in the body, before any member is destroyed; m_receiver is declared
    // after m_engine and so is destroyed before it.
    ~CFullPatch() { m_engine.SetProxy(nullptr); }

    CEngine& Engine() { return m_engine; }
    CFixtureManager* Patch() { return m_patch; }

private:
    // Declared before m_engine, so it is constructed before the engine loads from it and destroyed
    // after the engine.
    CBenchFolder m_data;
    CEngine m_engine;
    CDiscardingReceiver m_receiver;
    // Taken from the engine after binding; the engine deletes its fixture manager itself in
    // DeleteManagers.
    CFixtureManager* m_patch = nullptr;
};

// A function-local static, built on first use by whichever benchmark runs first and then shared,
// so the patch is built only once per run.
CFullPatch& SharedPatch()
{
    static CFullPatch patch;
    return patch;
}

// (a) Every unit of every fixture and cell writes its channels again.
void BM_RenderEveryAttribute(benchmark::State& state)
{
    CFullPatch& bench = SharedPatch();
    CFixtureManager* patch = bench.Patch();
    for (auto _ : state)
    {
        for (uint32_t i = 0; i < patch->GetCountFixture(); ++i)
        {
            CFixture* fixture = patch->GetFixture(static_cast<int>(i));
            // Each fixture renders first, then each of its cells; the casts match the int indexes
            // that GetFixture and GetSub take.
            fixture->RenderAttribute(utParked);
            for (uint32_t cell = 0; cell < fixture->GetCountSub(); ++cell)
            {
                fixture->GetSub(static_cast<int>(cell))->RenderAttribute(utParked);
            }
        }
    }
    // Read after the loop, so the counters report the patch size once rather than per iteration.
    state.counters["fixtures"] = patch->GetCountFixture();
    state.counters["subs"] = patch->GetCountFlatSub();
    // Runs after the timed loop and drains what the renders queued.
    bench.Engine().DeliverOutgoing(0.0f);
}
BENCHMARK(BM_RenderEveryAttribute);

// (b) One engine tick in which a cue changes every fixture's dimmer, colour
// and position; the levels alternate so every tick has real changes.
void BM_TickWithEveryFixtureChanging(benchmark::State& state)
{
    CFullPatch& bench = SharedPatch();
    CFixtureManager* patch = bench.Patch();
    const int cue = 0;
    // Two values per attribute; phase goes 1, 0, 1, … so consecutive ticks always write different
    // values.
    const CValue dimmers[] = {CValue(0.25f), CValue(0.75f)};
    const CValue colours[] = {CValue(CRgba(255, 0, 0, 255)), CValue(CRgba(0, 128, 255, 255))};
    const CValue positions[] = {CValue(CCoordinate(-0.5f, 0.25f)), CValue(CCoordinate(0.5f, -0.25f))};
    size_t phase = 0;
    for (auto _ : state)
    {
        phase ^= 1;
        for (uint32_t i = 0; i < patch->GetCountFlatSub(); ++i)
        {
            CFixtureSub* sub = patch->GetSubByFlatIndex(i);
            sub->SetSourceValue(&cue, utDimmer, dimmers[phase]);
            sub->SetSourceValue(&cue, utColourRgb, colours[phase]);
            sub->SetSourceValue(&cue, utPosition, positions[phase]);
        }
        bench.Engine().Tick();
        // Delivery is excluded from the timing so the measurement covers only the tick.
        state.PauseTiming();
        bench.Engine().DeliverOutgoing(0.0f);
        state.ResumeTiming();
    }
    state.counters["fixtures"] = patch->GetCountFixture();
}
BENCHMARK(BM_TickWithEveryFixtureChanging)->Unit(benchmark::kMicrosecond);

// The fixture part of that tick alone: merges and units.
void BM_PatchAdvanceWithEveryFixtureChanging(benchmark::State& state)
{
    CFullPatch& bench = SharedPatch();
    CFixtureManager* patch = bench.Patch();
    const int cue = 0;
    const CValue dimmers[] = {CValue(0.25f), CValue(0.75f)};
    size_t phase = 0;
    for (auto _ : state)
    {
        phase ^= 1;
        for (uint32_t i = 0; i < patch->GetCountFlatSub(); ++i)
        {
            CFixtureSub* sub = patch->GetSubByFlatIndex(i);
            sub->SetSourceValue(&cue, utDimmer, dimmers[phase]);
            sub->SetSourceValue(&cue, utColourRgb,
                                CValue(CRgba(static_cast<uint8_t>(phase * 255), 0, 0, 255)));
            sub->SetSourceValue(&cue, utPosition, CValue(CCoordinate(phase ? 0.5f : -0.5f, 0.0f)));
        }
        // Advances the fixture manager by 0.025 seconds directly, skipping every other part of the
        // tick.
        patch->Advance(0.025f);
        state.PauseTiming();
        bench.Engine().DeliverOutgoing(0.0f);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PatchAdvanceWithEveryFixtureChanging)->Unit(benchmark::kMicrosecond);
} // namespace
