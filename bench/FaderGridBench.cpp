// A skinned fader dragged and a 1024-row grid scrolled on an XGA screen under
// SDL's dummy driver: the time of one step with its paint pass and screen
// update, and the area it records as dirty against the widget's own.
#include "bench/BenchScreen.h"
#include "ui/graphics/Screen.h"
#include "ui/widgets/AreaFader.h"
#include "ui/widgets/Grid.h"

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{
class CWidgetScreen : public CBenchScreen
{
public:
    static void Mouse(Uint8 type, int x, int y, int button = SDL_BUTTON_LEFT)
    {
        SDL_Event event{};
        event.type = type;
        if (type == SDL_MOUSEMOTION)
        {
            event.motion.x = static_cast<Uint16>(x);
            event.motion.y = static_cast<Uint16>(y);
        }
        else
        {
            event.button.button = static_cast<Uint8>(button);
            event.button.x = static_cast<Uint16>(x);
            event.button.y = static_cast<Uint16>(y);
        }
        Screen_HandleEvent(event);
    }
};

// What the paint pass recorded: its pixel area, and the part outside a
// rectangle.
struct CDirtyArea
{
    uint64_t pixels = 0;
    uint64_t outside = 0;

    void Add(const CRect& inside)
    {
        for (int i = 0; i < Screen_GetDirtyCount(); ++i)
        {
            const CRect dirty = Screen_GetDirtyRect(i);
            const uint64_t area = static_cast<uint64_t>(dirty.GetWidth()) * dirty.GetHeight();
            pixels += area;
            const int left = std::max(dirty.GetX(), inside.GetX());
            const int top = std::max(dirty.GetY(), inside.GetY());
            const int right = std::min(dirty.Right(), inside.Right());
            const int bottom = std::min(dirty.Bottom(), inside.Bottom());
            const uint64_t within =
                right > left && bottom > top ? static_cast<uint64_t>(right - left) * (bottom - top) : 0;
            outside += area - within;
        }
    }
};

// 100 drag steps of a playback fader, each one move and one screen update.
// The fader paints its track and knob (the track is drawn at its x, so it
// reaches a few pixels right of the widget); nothing else repaints.
void BM_FaderDrag100Steps(benchmark::State& state)
{
    CWidgetScreen screen;
    if (!screen.ready)
    {
        state.SkipWithError("no screen");
        return;
    }
    CAreaFader* fader = new CAreaFader(screen.root.get(), 4);
    screen.root->AddChild(fader);
    fader->SetX(300);
    fader->SetY(100);
    Screen_Update();
    const CRect knob = fader->GetKnobRect();
    CRect footprint;
    const int left = std::min(0, knob.GetX());
    const int right =
        std::max({fader->GetWidth(), fader->GetTrackX() + fader->GetTrackImage().GetWidth(), knob.Right()});
    footprint.Set(fader->GetX() + left, fader->GetY(), right - left, fader->GetHeight());
    CDirtyArea dirty;
    uint64_t steps = 0;
    for (auto _ : state)
    {
        fader->SetValue(0.0f);
        Screen_Update();
        const int x = fader->GetX() + fader->GetKnobRect().Centre().x;
        int y = fader->GetY() + fader->GetKnobRect().Centre().y;
        CWidgetScreen::Mouse(SDL_MOUSEBUTTONDOWN, x, y);
        for (int step = 0; step < 100; ++step)
        {
            y += (step < 50) ? -3 : 3;
            CWidgetScreen::Mouse(SDL_MOUSEMOTION, x, y);
            screen.root->Paint();
            dirty.Add(footprint);
            Screen_Update();
            ++steps;
        }
        CWidgetScreen::Mouse(SDL_MOUSEBUTTONUP, x, y);
        Screen_Update();
    }
    state.counters["steps/iteration"] = 100;
    state.counters["dirty px/step"] = static_cast<double>(dirty.pixels) / static_cast<double>(steps);
    state.counters["outside px/step"] = static_cast<double>(dirty.outside) / static_cast<double>(steps);
    state.counters["fader px"] = static_cast<double>(footprint.GetWidth()) * footprint.GetHeight();
}
BENCHMARK(BM_FaderDrag100Steps)->Unit(benchmark::kMillisecond);

struct CRowOwner
{
    static void Title(void*, CGrid*, uint32_t column, std::string& title)
    {
        title = "COLUMN " + std::to_string(column);
    }
    static void Cell(void*, CGrid*, uint32_t column, uint32_t row, std::string& text, CRgba& colour,
                     bool& highlight, std::vector<CKelmarImage>& icons, float& level)
    {
        text = "Row " + std::to_string(row) + " / " + std::to_string(column);
        highlight = row % 7 == 0;
        level = column == 1 ? static_cast<float>(row % 100) / 100.0f : -1.0f;
    }
};

// A grid of 1024 rows and five columns scrolled by one row with the wheel,
// down and back up, each step painted and sent to the display.
void BM_Grid1024ScrollOneRow(benchmark::State& state)
{
    CWidgetScreen screen;
    if (!screen.ready)
    {
        state.SkipWithError("no screen");
        return;
    }
    CGrid* grid = new CGrid(screen.root.get(), false);
    screen.root->AddChild(grid);
    CRect place;
    place.Set(100, 100, 800, 500);
    grid->SetRect(place);
    grid->SetColumnCount(5);
    grid->SetRowCount(5000);
    grid->SetColumnTitleCallback(nullptr, &CRowOwner::Title);
    CRowOwner owner;
    grid->SetCellCallbackEx(&owner, &CRowOwner::Cell);
    grid->ScrollTo(500);
    Screen_Update();
    CDirtyArea dirty;
    uint64_t steps = 0;
    const CPoint point = grid->GetScreenRect().Centre();
    int step = -1;
    for (auto _ : state)
    {
        CWidgetScreen::Mouse(SDL_MOUSEBUTTONDOWN, point.x, point.y,
                             step < 0 ? SDL_BUTTON_WHEELDOWN : SDL_BUTTON_WHEELUP);
        step = -step;
        screen.root->Paint();
        dirty.Add(grid->GetScreenRect());
        Screen_Update();
        ++steps;
    }
    state.counters["rows"] = grid->GetRowCount();
    state.counters["dirty px/step"] = static_cast<double>(dirty.pixels) / static_cast<double>(steps);
    state.counters["outside px/step"] = static_cast<double>(dirty.outside) / static_cast<double>(steps);
    state.counters["grid px"] = static_cast<double>(place.GetWidth()) * place.GetHeight();
}
BENCHMARK(BM_Grid1024ScrollOneRow)->Unit(benchmark::kMillisecond);

// The fader and the grid at rest: a tick records nothing.
void BM_FaderAndGridAtRest(benchmark::State& state)
{
    CWidgetScreen screen;
    if (!screen.ready)
    {
        state.SkipWithError("no screen");
        return;
    }
    CAreaFader* fader = new CAreaFader(screen.root.get(), 1);
    screen.root->AddChild(fader);
    CGrid* grid = new CGrid(screen.root.get(), true);
    screen.root->AddChild(grid);
    CRect place;
    place.Set(200, 100, 700, 500);
    grid->SetRect(place);
    grid->SetRowCount(1024);
    CRowOwner owner;
    grid->SetCellCallbackEx(&owner, &CRowOwner::Cell);
    Screen_Update();
    SDL_Event tick{};
    tick.type = SDL_USEREVENT;
    tick.user.code = ueTimerTick;
    const uint64_t before = Screen_GetDirtyTotal();
    for (auto _ : state)
    {
        Screen_HandleEvent(tick);
    }
    state.counters["dirty rects"] = static_cast<double>(Screen_GetDirtyTotal() - before);
}
BENCHMARK(BM_FaderAndGridAtRest)->Unit(benchmark::kMicrosecond);
} // namespace
