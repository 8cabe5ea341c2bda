// The patch view with 48 fixtures and the DMX monitor with every channel
// changing, on an XGA screen under SDL's dummy driver, over the mirror of a
// stepped engine booted on a show of its own: what a full repaint of the
// patch costs, how many messages adding 48 fixtures takes to settle, and
// what an interface tick of the monitor costs and repaints.
#include "bench/EngineScreen.h"
#include "engine/Engine.h"
#include "engine/core/MacroList.h"
#include "platform/Folders.h"
#include "proxy/ProxyTavrik.h"
#include "proxy/patch/PrxFixtureManager.h"
#include "proxy/personality/PrxPersManager.h"
#include "proxy/personality/PrxPersManufacturer.h"
#include "proxy/personality/PrxPersRef.h"
#include "proxy/system/PrxUniverse.h"
#include "proxy/system/PrxUniverseManager.h"
#include "ui/views/AreaViewMonitor.h"
#include "ui/views/AreaViewPatch.h"
#include "ui/widgets/SkinPictures.h"
#include "ui/graphics/FontCache.h"
#include "ui/graphics/GlyphManager.h"
#include "ui/graphics/Screen.h"
#include "ui/graphics/SkinManager.h"

#include <benchmark/benchmark.h>

#include <boost/filesystem.hpp>

#include <cstdlib>
#include <sstream>
#include <memory>
#include <string>

namespace
{
// A show of n RGBW PARs, ten channels apart.
std::string ParShow(int fixtures)
{
    std::ostringstream show;
    show << "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>\n<show>\n<fixtures>\n";
    for (int i = 0; i < fixtures; ++i)
    {
        show << "<fixture user=\"false\" manufacturer=\"Generic\" model=\"RGBW PAR\" mode=\"-\" "
                "label=\"Par "
             << i + 1 << "\" address=\"1:" << 1 + 10 * (i % 50) << "\" />\n";
    }
    show << "</fixtures>\n</show>\n";
    return show.str();
}
} // namespace

// A full repaint of the patch view listing 48 fixtures.
static void BM_PatchViewRepaint48(benchmark::State& state)
{
    CEngineScreen screen(ParShow(48));
    if (!screen.ready)
    {
        state.SkipWithError("no screen");
        return;
    }
    CAreaViewPatch* view = new CAreaViewPatch(screen.root.get(), screen.proxy.get());
    screen.root->AddChild(view);
    view->SetRect(SkinPictures::Box(0, 0, 1024, 768));
    screen.Frames(20);
    Screen_Update();
    for (auto _ : state)
    {
        view->Invalidate();
        Screen_Update();
    }
    state.counters["fixtures"] = screen.proxy->GetFixtureManager()->GetCountFixture();
}
BENCHMARK(BM_PatchViewRepaint48)->Unit(benchmark::kMillisecond);

// Adding 48 fixtures to an empty patch from the view's proxy call until the
// mirror has settled: the messages it takes, both ways counted in.
static void BM_PatchAdd48Settles(benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        CEngineScreen screen(ParShow(0));
        CPrxPersManufacturer* generic = screen.proxy->GetPersManager()->FindManufacturer("Generic");
        if (!generic)
        {
            state.SkipWithError("no library");
            return;
        }
        // The manufacturer's models load on the engine's loader thread.
        generic->Load();
        for (int i = 0; i < 20000 && (generic->GetState() != 1 || !generic->FindModel("Dimmer")); ++i)
        {
            screen.Frame();
        }
        screen.Frames(20);
        const uint64_t before = screen.MacrosIn();
        state.ResumeTiming();
        screen.proxy->GetFixtureManager()->AddFixtures(
            CPrxPersRef(generic, generic->FindModel("Dimmer"), nullptr), 48);
        screen.Frames(40);
        state.counters["messages_in"] = static_cast<double>(screen.MacrosIn() - before);
        state.counters["fixtures"] = screen.proxy->GetFixtureManager()->GetCountFixture();
    }
}
BENCHMARK(BM_PatchAdd48Settles)->Unit(benchmark::kMillisecond)->Iterations(3);

// An interface tick of the monitor while all 512 channels changed in both
// engine ticks of the frame; counts the cells painted per tick.
static void BM_MonitorAllChannelsChanging(benchmark::State& state)
{
    CEngineScreen screen(ParShow(0));
    if (!screen.ready)
    {
        state.SkipWithError("no screen");
        return;
    }
    CPrxUniverseManager* universes = screen.proxy->GetUniverseManager();
    std::unique_ptr<CPrxUniverse> universe(new CPrxUniverse(universes));
    CAreaViewMonitor* monitor = new CAreaViewMonitor(screen.root.get(), nullptr);
    screen.root->AddChild(monitor);
    monitor->SetRect(SkinPictures::Box(0, 0, 1024, 768));
    monitor->SetUniverse(universe.get());
    Screen_Update();
    uint8_t level = 0;
    const uint64_t before = Screen_GetDirtyTotal();
    for (auto _ : state)
    {
        for (int engineTick = 0; engineTick < 2; ++engineTick)
        {
            ++level;
            for (uint32_t channel = 0; channel < 512; ++channel)
            {
                universe->ApplyLevel(channel, static_cast<uint8_t>(level + channel));
            }
        }
        screen.root->Tick(0.05f);
        Screen_Update();
    }
    state.counters["dirty_per_tick"] =
        static_cast<double>(Screen_GetDirtyTotal() - before) / static_cast<double>(state.iterations());
    monitor->SetUniverse(nullptr);
}
BENCHMARK(BM_MonitorAllChannelsChanging)->Unit(benchmark::kMillisecond);
