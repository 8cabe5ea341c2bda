// What the running program costs the processor per second, in one thread:
// the real main screen at XGA under SDL's dummy driver over the mirror of a
// stepped engine booted on the shows tools/idle-cost.sh measures (48
// fixtures at rest, and the same with the 4-step chase on dimmer and colour
// running). One iteration is one simulated second of the program's work:
// 40 engine ticks, and 20 interface ticks that each read the clock, hand
// the engine's batches to the mirror, tick the mirror and the widget tree,
// and paint what changed. The counters give the processor milliseconds per
// simulated second, in total and per part, and what the second carried
// (messages each way, rectangles repainted); the time column of the
// benchmark is the same second with the benchmark's own bookkeeping.
// Drawing into the dummy driver's surface is counted; what an X server
// spends on it is not, nor what the program's threads spend waking and
// sleeping, nor the cache misses of a thread that slept: those are what
// tools/idle-cost.sh shows on Xvfb, and at rest they are most of it.
//
//   build/bench/tavrik_bench --benchmark_filter=ProgramSecond
#include "engine/Engine.h"
#include "engine/core/Clock.h"
#include "engine/core/EngineReceiver.h"
#include "engine/core/MacroList.h"
#include "platform/Folders.h"
#include "proxy/ProxyTavrik.h"
#include "ui/main/AreaTavrik.h"
#include "ui/graphics/FontCache.h"
#include "ui/graphics/GlyphManager.h"
#include "ui/graphics/Screen.h"
#include "ui/graphics/SkinManager.h"

#include <benchmark/benchmark.h>

#include <boost/filesystem.hpp>

#include <time.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{
const int kEngineTicksPerUiTick = 2;
const int kUiTicksPerSecond = 20;
const float kUiTickSeconds = 0.05f;
// Noon on 1 June 2026 (UTC), where the simulated clock starts.
const int64_t kStartOfDay = 1780315200;

// The processor time of the calling thread in nanoseconds.
int64_t ThreadNs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Counts the messages that reach the interface and hands them to the mirror.
class CCountingReceiver : public CEngineReceiver
{
public:
    explicit CCountingReceiver(CProxyTavrik* root) : m_root(root) {}
    void Dispatch(const CMacroList& list) override
    {
        macros += list.GetCount();
        m_root->Dispatch(list);
    }
    uint64_t macros = 0;

private:
    CProxyTavrik* m_root;
};

// Processor nanoseconds per part, and what went by, since the start.
struct SSecondCost
{
    int64_t engineNs = 0;
    int64_t mirrorNs = 0;
    int64_t treeNs = 0;
    int64_t paintNs = 0;
    uint64_t macrosIn = 0;
    uint64_t macrosOut = 0;
    uint64_t dirtyRects = 0;
};

// The program in one thread: data folders of its own with the factory
// libraries, the build's resources, the booted stepped engine on a show of
// tools/, its mirror, the application clock and the main screen, built in
// the program's order and settled.
class CProgramBench
{
public:
    explicit CProgramBench(const std::string& showName)
    {
        namespace fs = boost::filesystem;
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        m_previousApplication = ApplicationDirectory();
        m_previousData = DataDirectory();
        m_previousCommon = CommonDataDirectory();
        m_folder = fs::temp_directory_path() / fs::unique_path("tavrik-bench-%%%%%%");
        fs::create_directories(m_folder / "Data");
        const fs::path shipped = fs::path(TAVRIK_SOURCE_DIR) / "data";
        for (const auto& pair :
             {std::make_pair("personalities", "Personalities"), std::make_pair("colours", "Colours")})
        {
            fs::create_directories(m_folder / "Common" / pair.second / "Factory");
            fs::create_directories(m_folder / "Common" / pair.second / "User");
            for (fs::directory_iterator it(shipped / pair.first), end; it != end; ++it)
            {
                if (it->path().extension() == ".xml")
                {
                    fs::copy_file(it->path(),
                                  m_folder / "Common" / pair.second / "Factory" / it->path().filename());
                }
            }
        }
        fs::copy_file(fs::path(TAVRIK_SOURCE_DIR) / "tools" / showName, m_folder / "Data" / "show01.xml");
        ApplicationDirectory() = TAVRIK_PROGRAM_DIR;
        DataDirectory() = m_folder / "Data";
        CommonDataDirectory() = m_folder / "Common";
        GetGlyphManager().Load();
        GetSkinManager().Load();
        GetSkinManager().SetSkin("tavrik");
        GetFontCache().ScanFolders();

        if (!g_clock)
        {
            m_clock.reset(new CClock());
            g_clock = m_clock.get();
        }
        g_clock->SetFromSystemTime(kStartOfDay, 0);
        m_engine.reset(new CEngine(CEngine::Stepped()));
        CEngine::TimeSource time;
        time.nowMs = [this]() { return static_cast<int64_t>(m_engineTicks) * 25; };
        time.sleepMs = [](uint32_t) {};
        time.today = []() { return std::string("2026-06-01"); };
        m_engine->SetTimeSource(time);
        m_engine->Boot();
        m_proxy.reset(new CProxyTavrik(m_engine.get()));
        m_receiver.reset(new CCountingReceiver(m_proxy.get()));
        m_engine->SetProxy(m_receiver.get());
        m_root.reset(new CAreaTavrik(nullptr, m_proxy.get()));
        m_proxy->RequestAll();
        Screen_ResetInputState();
        ready = Screen_Init(5, false);
        m_root->ApplyRect(Screen_GetRect());
        m_root->Invalidate();
        Screen_SetRootArea(m_root.get());
        // Ten seconds for the mirror to fill and the screen to show it.
        SSecondCost ignored;
        for (int i = 0; i < 10 * kUiTicksPerSecond; ++i)
        {
            UiTick(ignored);
        }
    }
    ~CProgramBench()
    {
        Screen_SetRootArea(nullptr);
        m_root.reset();
        m_engine->SetProxy(nullptr);
        m_proxy.reset();
        m_receiver.reset();
        m_engine.reset();
        Screen_Quit();
        if (m_clock)
        {
            g_clock = nullptr;
        }
        ApplicationDirectory() = m_previousApplication;
        DataDirectory() = m_previousData;
        CommonDataDirectory() = m_previousCommon;
        boost::system::error_code ignored;
        boost::filesystem::remove_all(m_folder, ignored);
    }
    CProgramBench(const CProgramBench&) = delete;
    CProgramBench& operator=(const CProgramBench&) = delete;

    // One interface tick of 50 ms with the two engine ticks that fall in it,
    // each part's processor time added to the cost.
    void UiTick(SSecondCost& cost)
    {
        // What the interface sent since the last tick, counted and put back
        // for the engine to take, outside the parts' times.
        std::vector<CMacroList> sent;
        while (!m_engine->IsIncomingEmpty())
        {
            sent.push_back(m_engine->PopIncoming());
        }
        for (const CMacroList& list : sent)
        {
            cost.macrosOut += list.GetCount();
            m_engine->Submit(list);
        }
        int64_t start = ThreadNs();
        for (int i = 0; i < kEngineTicksPerUiTick; ++i)
        {
            m_engine->Tick();
            ++m_engineTicks;
        }
        int64_t now = ThreadNs();
        cost.engineNs += now - start;

        start = now;
        ++m_uiTicks;
        const int64_t ms = m_uiTicks * 50;
        g_clock->SetFromSystemTime(kStartOfDay + ms / 1000, static_cast<int32_t>(ms % 1000) * 1000);
        const uint64_t inBefore = m_receiver->macros;
        m_engine->DeliverOutgoing(kUiTickSeconds);
        m_proxy->Tick(kUiTickSeconds);
        now = ThreadNs();
        cost.mirrorNs += now - start;
        cost.macrosIn += m_receiver->macros - inBefore;

        start = now;
        m_root->Tick(kUiTickSeconds);
        now = ThreadNs();
        cost.treeNs += now - start;

        start = now;
        const uint64_t dirtyBefore = Screen_GetDirtyTotal();
        Screen_Update();
        cost.paintNs += ThreadNs() - start;
        cost.dirtyRects += Screen_GetDirtyTotal() - dirtyBefore;
    }

    bool ready = false;

private:
    boost::filesystem::path m_previousApplication;
    boost::filesystem::path m_previousData;
    boost::filesystem::path m_previousCommon;
    boost::filesystem::path m_folder;
    std::unique_ptr<CClock> m_clock;
    std::unique_ptr<CEngine> m_engine;
    std::unique_ptr<CProxyTavrik> m_proxy;
    std::unique_ptr<CCountingReceiver> m_receiver;
    std::unique_ptr<CAreaTavrik> m_root;
    uint64_t m_engineTicks = 0;
    int64_t m_uiTicks = 0;
};

void BM_ProgramSecond(benchmark::State& state, const char* showName)
{
    CProgramBench bench(showName);
    if (!bench.ready)
    {
        state.SkipWithError("no screen");
        return;
    }
    SSecondCost cost;
    for (auto _ : state)
    {
        for (int i = 0; i < kUiTicksPerSecond; ++i)
        {
            bench.UiTick(cost);
        }
    }
    const int64_t totalNs = cost.engineNs + cost.mirrorNs + cost.treeNs + cost.paintNs;
    // Each iteration is one simulated second: averages over the iterations
    // are figures per second of running.
    const auto perSecond = [&](double value)
    { return benchmark::Counter(value, benchmark::Counter::kAvgIterations); };
    state.counters["cpu_ms_per_s"] = perSecond(static_cast<double>(totalNs) / 1e6);
    state.counters["engine_ms_per_s"] = perSecond(static_cast<double>(cost.engineNs) / 1e6);
    state.counters["mirror_ms_per_s"] = perSecond(static_cast<double>(cost.mirrorNs) / 1e6);
    state.counters["tree_ms_per_s"] = perSecond(static_cast<double>(cost.treeNs) / 1e6);
    state.counters["paint_ms_per_s"] = perSecond(static_cast<double>(cost.paintNs) / 1e6);
    state.counters["macros_in_per_s"] = perSecond(static_cast<double>(cost.macrosIn));
    state.counters["macros_out_per_s"] = perSecond(static_cast<double>(cost.macrosOut));
    state.counters["dirty_rects_per_s"] = perSecond(static_cast<double>(cost.dirtyRects));
}
} // namespace

BENCHMARK_CAPTURE(BM_ProgramSecond, AtRest, "idle-show.xml")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ProgramSecond, Chase, "chase-show.xml")->Unit(benchmark::kMillisecond);
