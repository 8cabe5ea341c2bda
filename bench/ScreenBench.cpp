#include "platform/Folders.h"
#include "ui/graphics/Area.h"
#include "ui/graphics/Screen.h"
#include "util/Rgba.h"

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

// Counts every allocation of the benchmark program, so a benchmark can show
// that a frame allocates nothing.
namespace
{
std::atomic<uint64_t> g_allocations{0};
} // namespace

void* operator new(std::size_t size)
{
    ++g_allocations;
    if (void* memory = std::malloc(size ? size : 1))
    {
        return memory;
    }
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}

namespace
{
// An area that fills its rectangle whenever it is dirty.
class CFillArea : public CArea
{
public:
    CFillArea(CArea* parent, const CRect& rect, const CRgba& colour) : CArea(parent), m_colour(colour)
    {
        SetRect(rect);
    }
    void Paint() override
    {
        if (m_dirty)
        {
            Screen_FillRect(m_rect, m_colour);
            m_dirty = false;
        }
        CArea::Paint();
    }
    void Touch() { m_dirty = true; }

private:
    CRgba m_colour;
};

// The screen at XGA: under the dummy driver unless the environment names
// another (SDL_VIDEODRIVER=x11 with DISPLAY measures a real X server).
class CXgaScreen
{
public:
    CXgaScreen()
    {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        ApplicationDirectory() = TAVRIK_PROGRAM_DIR;
        ready = Screen_Init(5, false);
        root.reset(new CFillArea(nullptr, Screen_GetRect(), CRgba(32, 32, 40, 255)));
        CRect small;
        small.Set(500, 300, 40, 40);
        button = new CFillArea(root.get(), small, CRgba(200, 100, 0, 255));
        Screen_SetRootArea(root.get());
        Screen_Update();
    }
    ~CXgaScreen()
    {
        Screen_SetRootArea(nullptr);
        root.reset();
        Screen_Quit();
    }
    bool ready = false;
    std::unique_ptr<CFillArea> root;
    CFillArea* button = nullptr;
};

void ReportAllocations(benchmark::State& state, uint64_t before)
{
    state.counters["allocations/frame"] = benchmark::Counter(
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations()));
}

// A full repaint of the XGA screen: the root fills it and the whole screen
// goes to the display.
void BM_ScreenUpdateFullXga(benchmark::State& state)
{
    CXgaScreen screen;
    if (!screen.ready)
    {
        state.SkipWithError("no screen");
        return;
    }
    const uint64_t before = g_allocations.load();
    for (auto _ : state)
    {
        screen.root->Invalidate();
        Screen_Update();
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_ScreenUpdateFullXga)->Unit(benchmark::kMillisecond);

// One 40 x 40 area repainted, the rest of the screen at rest.
void BM_ScreenUpdate40x40(benchmark::State& state)
{
    CXgaScreen screen;
    if (!screen.ready)
    {
        state.SkipWithError("no screen");
        return;
    }
    const uint64_t before = g_allocations.load();
    for (auto _ : state)
    {
        screen.button->Touch();
        Screen_Update();
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_ScreenUpdate40x40)->Unit(benchmark::kMicrosecond);

// A tick at rest: the application kind's tick, the tree's tick, an update
// that finds nothing dirty.
void BM_ScreenTickAtRest(benchmark::State& state)
{
    CXgaScreen screen;
    if (!screen.ready)
    {
        state.SkipWithError("no screen");
        return;
    }
    SDL_Event tick{};
    tick.type = SDL_USEREVENT;
    tick.user.code = ueTimerTick;
    const uint64_t before = g_allocations.load();
    for (auto _ : state)
    {
        Screen_HandleEvent(tick);
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_ScreenTickAtRest)->Unit(benchmark::kMicrosecond);
} // namespace
