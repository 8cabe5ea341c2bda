// The whole main screen at XGA under SDL's dummy driver, over a proxy root
// of a stepped engine that never boots: the time of a full repaint (every
// area invalidated, painted and the screen updated) and the resident memory
// with every picture of the screen loaded.
#include "engine/Engine.h"
#include "platform/Folders.h"
#include "proxy/ProxyTavrik.h"
#include "ui/AreaTavrik.h"
#include "ui/graphics/FontCache.h"
#include "ui/graphics/GlyphManager.h"
#include "ui/graphics/Screen.h"
#include "ui/graphics/SkinManager.h"

#include <benchmark/benchmark.h>

#include <boost/filesystem.hpp>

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

class CMainScreenBench
{
public:
    CMainScreenBench()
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
        GetGlyphManager().Load();
        GetSkinManager().Load();
        GetSkinManager().SetSkin("tavrik");
        GetFontCache().ScanFolders();
        Screen_ResetInputState();
        ready = Screen_Init(5, false);
        m_engine.reset(new CEngine(CEngine::Stepped()));
        m_proxy.reset(new CProxyTavrik(m_engine.get()));
        root.reset(new CAreaTavrik(nullptr, m_proxy.get()));
        root->ApplyRect(Screen_GetRect());
        Screen_SetRootArea(root.get());
        Screen_Update();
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
