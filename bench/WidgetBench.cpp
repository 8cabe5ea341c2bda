// The widget gallery (every widget of ui/widgets) on an XGA screen under
// SDL's dummy driver: a full repaint, a button press and a tick at rest.
#include "bench/BenchScreen.h"
#include "tests/support/WidgetGallery.h"

#include "ui/graphics/Screen.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace
{
class CGalleryScreen : public CBenchScreen
{
public:
    CGalleryScreen()
    {
        gallery.reset(new CWidgetGallery(root.get()));
        Screen_Update();
    }
    ~CGalleryScreen() { gallery.reset(); }

    std::unique_ptr<CWidgetGallery> gallery;
};

// Everything on the screen painted again and sent to the display: what a
// change of screen size or a window coming back costs.
void BM_WidgetGalleryFullRepaint(benchmark::State& state)
{
    CGalleryScreen screen;
    if (!screen.ready)
    {
        state.SkipWithError("no screen");
        return;
    }
    screen.gallery->PressButtons();
    for (auto _ : state)
    {
        screen.root->Invalidate();
        Screen_Update();
    }
}
BENCHMARK(BM_WidgetGalleryFullRepaint)->Unit(benchmark::kMillisecond);

// One LED button pressed and released, each followed by a screen update.
void BM_WidgetGalleryButtonPress(benchmark::State& state)
{
    CGalleryScreen screen;
    if (!screen.ready)
    {
        state.SkipWithError("no screen");
        return;
    }
    CAreaButton* button = screen.gallery->ledButtons[3];
    const uint64_t before = Screen_GetDirtyTotal();
    for (auto _ : state)
    {
        button->Press();
        Screen_Update();
        button->Release();
        Screen_Update();
    }
    state.counters["rectangles/press"] = benchmark::Counter(
        static_cast<double>(Screen_GetDirtyTotal() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_WidgetGalleryButtonPress)->Unit(benchmark::kMicrosecond);

// The interface tick over the gallery with nothing changing (the entry's
// cursor hidden): no rectangle is drawn.
void BM_WidgetGalleryTickAtRest(benchmark::State& state)
{
    CGalleryScreen screen;
    if (!screen.ready)
    {
        state.SkipWithError("no screen");
        return;
    }
    screen.gallery->edit->SetCursorVisible(false);
    Screen_Update();
    const uint64_t before = Screen_GetDirtyTotal();
    for (auto _ : state)
    {
        screen.root->Tick(0.05f);
        Screen_Update();
    }
    state.counters["rectangles/tick"] = benchmark::Counter(
        static_cast<double>(Screen_GetDirtyTotal() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_WidgetGalleryTickAtRest)->Unit(benchmark::kMicrosecond);
} // namespace
