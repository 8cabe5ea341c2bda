#include "bench/BenchSupport.h"
#include "engine/Engine.h"
#include "engine/core/EngineReceiver.h"
#include "engine/core/MacroList.h"
#include "proxy/ProxyTavrik.h"

#include <benchmark/benchmark.h>

#include <boost/filesystem.hpp>

#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

// What one engine tick costs on the 48-fixture show, at rest and with a
// chase on dimmer and colour of every fixture running, with the interface's
// mirror attached and answering as it does in the program (no screen): two
// ticks, then the batches to the mirror and its requests back, as one
// interface frame. For an instruction count per tick, run one benchmark
// under callgrind with --toggle-collect='CEngine::Tick()'.

namespace
{
class CMirrorReceiver : public CEngineReceiver
{
public:
    explicit CMirrorReceiver(CProxyTavrik* root) : m_root(root) {}
    void Dispatch(const CMacroList& list) override
    {
        ++batches;
        macros += list.GetCount();
        m_root->Dispatch(list);
    }
    uint64_t batches = 0;
    uint64_t macros = 0;

private:
    CProxyTavrik* m_root;
};

std::string ReadFile(const boost::filesystem::path& path)
{
    std::ifstream in(path.string(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class CTickedShow
{
public:
    explicit CTickedShow(const boost::filesystem::path& show)
    {
        std::ofstream out((m_data.Path() / "show01.xml").string(), std::ios::binary);
        out << ReadFile(show);
        out.close();
        m_engine.reset(new CEngine(CEngine::Stepped()));
        LoadFactoryPersonalities(*m_engine, m_data);
        CEngine::TimeSource time;
        time.nowMs = [this]() { return static_cast<int64_t>(m_ticks) * 25; };
        time.sleepMs = [](uint32_t) {};
        time.today = []() { return std::string("2026-06-01"); };
        m_engine->SetTimeSource(time);
        m_engine->Boot();
        m_proxy.reset(new CProxyTavrik(m_engine.get()));
        m_receiver.reset(new CMirrorReceiver(m_proxy.get()));
        m_engine->SetProxy(m_receiver.get());
        m_proxy->RequestAll();
        Frames(200);
    }
    ~CTickedShow()
    {
        m_engine->SetProxy(nullptr);
        m_proxy.reset();
        m_receiver.reset();
        m_engine.reset();
    }
    CTickedShow(const CTickedShow&) = delete;
    CTickedShow& operator=(const CTickedShow&) = delete;

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            m_engine->Tick();
            m_engine->Tick();
            m_ticks += 2;
            m_engine->DeliverOutgoing(0.05f);
            m_proxy->Tick(0.05f);
        }
    }
    uint64_t Ticks() const { return m_ticks; }
    uint64_t Batches() const { return m_receiver->batches; }
    uint64_t Macros() const { return m_receiver->macros; }
    uint32_t BatchesIn() const { return m_engine->GetReceivedCount(); }

private:
    CBenchFolder m_data;
    std::unique_ptr<CEngine> m_engine;
    std::unique_ptr<CProxyTavrik> m_proxy;
    std::unique_ptr<CMirrorReceiver> m_receiver;
    uint64_t m_ticks = 0;
};

void RunShow(benchmark::State& state, const boost::filesystem::path& show)
{
    CTickedShow bench(show);
    const uint64_t ticks = bench.Ticks();
    const uint64_t batches = bench.Batches();
    const uint64_t macros = bench.Macros();
    const uint32_t batchesIn = bench.BatchesIn();
    for (auto _ : state)
    {
        bench.Frames(1);
    }
    const double seconds = static_cast<double>(bench.Ticks() - ticks) * 0.025;
    state.counters["engine_ticks"] =
        benchmark::Counter(static_cast<double>(bench.Ticks() - ticks), benchmark::Counter::kAvgIterations);
    // Per second of running: what the engine posts to the interface and
    // what the interface sends back.
    state.counters["batches_out_per_s"] = static_cast<double>(bench.Batches() - batches) / seconds;
    state.counters["macros_out_per_s"] = static_cast<double>(bench.Macros() - macros) / seconds;
    state.counters["batches_in_per_s"] = static_cast<double>(bench.BatchesIn() - batchesIn) / seconds;
}

// One interface frame (two engine ticks) on the 48 fixtures, nothing changing.
void BM_EngineTickAtRest(benchmark::State& state)
{
    RunShow(state, boost::filesystem::path(TAVRIK_SOURCE_DIR) / "tools" / "idle-show.xml");
}
BENCHMARK(BM_EngineTickAtRest)->Unit(benchmark::kMicrosecond);

// The same with a four-step chase on dimmer and colour of all 48 running.
void BM_EngineTickChase(benchmark::State& state)
{
    RunShow(state, boost::filesystem::path(TAVRIK_SOURCE_DIR) / "tests" / "data" / "show" / "chase-48.xml");
}
BENCHMARK(BM_EngineTickChase)->Unit(benchmark::kMicrosecond);
} // namespace
