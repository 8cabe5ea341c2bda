// The whole main screen at XGA under SDL's dummy driver, over a proxy root
// of a stepped engine that never boots: the time of a full repaint (every
// area invalidated, painted and the screen updated) and the resident memory
// with every picture of the screen loaded.
#include "engine/Engine.h"
#include "platform/Folders.h"
#include "proxy/ProxyTavrik.h"
#include "ui/main/AreaTavrik.h"
#include "ui/graphics/FontCache.h"
#include "ui/graphics/GlyphManager.h"
#include "ui/graphics/Screen.h"
#include "ui/graphics/SkinManager.h"

#include <benchmark/benchmark.h>

#include <boost/filesystem.hpp>

#include <malloc.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

namespace
{
// Resident memory of the process in megabytes, from /proc.
double ResidentMegabytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
    {
        if (line.compare(0, 6, "VmRSS:") == 0)
        {
            return std::atof(line.c_str() + 6) / 1024.0;
        }
    }
    return 0.0;
}

// Bytes the allocator has handed out and not had back.
double HeapMegabytes()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

// Memory counters taken as the main screen comes up in the program's own
// order: each stage's growth of the heap, then the resident total.
class CMemoryStages
{
public:
    explicit CMemoryStages(benchmark::State& state) : m_state(state), m_last(HeapMegabytes()) {}
    void Mark(const std::string& stage)
    {
        const double now = HeapMegabytes();
        m_state.counters[stage] = now - m_last;
        m_last = now;
    }

private:
    benchmark::State& m_state;
    double m_last;
};

class CMainScreenBench
{
public:
    // Each stage's heap growth into the counters when stages are given.
    explicit CMainScreenBench(CMemoryStages* stages = nullptr)
    {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        m_previousApplication = ApplicationDirectory();
        m_previousData = DataDirectory();
        m_folder =
            boost::filesystem::temp_directory_path() / boost::filesystem::unique_path("tavrik-bench-%%%%%%");
        boost::filesystem::create_directories(m_folder);
        ApplicationDirectory() = TAVRIK_PROGRAM_DIR;
        DataDirectory() = m_folder;
        const auto mark = [stages](const std::string& stage)
        {
            if (stages)
            {
                stages->Mark(stage);
            }
        };
        mark("heap_before_mb");
        GetGlyphManager().Load();
        mark("glyph_pages_mb");
        GetSkinManager().Load();
        GetSkinManager().SetSkin("tavrik");
        mark("skin_pages_mb");
        GetFontCache().ScanFolders();
        mark("font_list_mb");
        m_engine.reset(new CEngine(CEngine::Stepped()));
        m_proxy.reset(new CProxyTavrik(m_engine.get()));
        mark("engine_and_mirrors_mb");
        root.reset(new CAreaTavrik(nullptr, m_proxy.get()));
        mark("widgets_built_mb");
        Screen_ResetInputState();
        ready = Screen_Init(5, false);
        mark("screen_mb");
        root->ApplyRect(Screen_GetRect());
        mark("widgets_sized_mb");
        Screen_SetRootArea(root.get());
        Screen_Update();
        mark("first_paint_mb");
    }
    ~CMainScreenBench()
    {
        Screen_SetRootArea(nullptr);
        root.reset();
        m_proxy.reset();
        m_engine.reset();
        Screen_Quit();
        ApplicationDirectory() = m_previousApplication;
        DataDirectory() = m_previousData;
        boost::system::error_code ignored;
        boost::filesystem::remove_all(m_folder, ignored);
    }

    bool ready = false;
    std::unique_ptr<CAreaTavrik> root;

private:
    boost::filesystem::path m_previousApplication;
    boost::filesystem::path m_previousData;
    boost::filesystem::path m_folder;
    std::unique_ptr<CEngine> m_engine;
    std::unique_ptr<CProxyTavrik> m_proxy;
};
} // namespace

// What the main screen at XGA holds once every picture is loaded and drawn:
// the heap's growth per start-up stage (glyph and skin pages, fonts, engine,
// widgets, screen, first paint) and the process's resident total. First in
// the file, so that it runs before the others have loaded anything.
static void BM_MainScreenMemory(benchmark::State& state)
{
    const double residentBefore = ResidentMegabytes();
    for (auto _ : state)
    {
        CMemoryStages stages(state);
        CMainScreenBench bench(&stages);
        if (!bench.ready)
        {
            state.SkipWithError("no screen");
            return;
        }
        state.counters["heap_total_mb"] = HeapMegabytes();
        state.counters["heap_free_mb"] = static_cast<double>(mallinfo2().fordblks) / (1024.0 * 1024.0);
        state.counters["rss_mb"] = ResidentMegabytes();
        state.counters["rss_growth_mb"] = ResidentMegabytes() - residentBefore;
    }
}
BENCHMARK(BM_MainScreenMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

// A full repaint of the main screen at XGA.
static void BM_MainScreenFullRedraw(benchmark::State& state)
{
    CMainScreenBench bench;
    if (!bench.ready)
    {
        state.SkipWithError("no screen");
        return;
    }
    for (auto _ : state)
    {
        bench.root->Invalidate();
        Screen_Update();
    }
    state.counters["rss_mb"] = ResidentMegabytes();
}
BENCHMARK(BM_MainScreenFullRedraw)->Unit(benchmark::kMillisecond);

// An interface tick of the main screen at rest, and what it repaints.
static void BM_MainScreenTickAtRest(benchmark::State& state)
{
    CMainScreenBench bench;
    if (!bench.ready)
    {
        state.SkipWithError("no screen");
        return;
    }
    const uint64_t before = Screen_GetDirtyTotal();
    for (auto _ : state)
    {
        bench.root->Tick(0.05f);
        Screen_Update();
    }
    state.counters["dirty_per_tick"] =
        static_cast<double>(Screen_GetDirtyTotal() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_MainScreenTickAtRest)->Unit(benchmark::kMicrosecond);
