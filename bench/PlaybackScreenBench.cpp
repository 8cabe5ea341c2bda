// The playback screens at XGA under SDL's dummy driver, over a proxy root
// of a stepped engine that the benchmark answers for by hand: the full
// repaint of the play view with 64 assigned cells, a fader drag on a
// cue-list playback (messages sent and rectangles repainted per level
// change), and an interface tick while the eight faders and eight buttons
// shown chase (the area repainted per tick against the whole screen).
#include "bench/BenchScreen.h"

#include "engine/Engine.h"
#include "engine/core/CueVocabulary.h"
#include "proxy/ProxyTavrik.h"
#include "proxy/playback/PrxPlaybackManager.h"
#include "ui/main/AreaLive.h"
#include "ui/main/AreaPlaybackFader.h"
#include "ui/main/AreaTavrik.h"
#include "ui/main/AreaViewPlay.h"
#include "ui/widgets/AreaFader.h"

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <memory>
#include <string>

namespace
{
// A proxy root over a stepped engine that never runs: the benchmark plays
// the engine's answers.
struct SHandFedRoot
{
    SHandFedRoot() : engine(CEngine::Stepped()), root(&engine) { Drain(); }
    void Answer(TCmdClass classId, int index, TCmdCommand command, const CValue& value)
    {
        CMacro macro(classId, command);
        macro.SetIndex0(index);
        macro.SetValue(value);
        CMacroList list;
        list.Add(macro);
        root.Dispatch(list);
    }
    // The messages that left since the last call.
    uint64_t Drain()
    {
        root.Tick(0.05f);
        uint64_t macros = 0;
        while (!engine.IsIncomingEmpty())
        {
            macros += static_cast<uint64_t>(engine.PopIncoming().GetCount());
        }
        return macros;
    }
    void AssignAll(TCmdClass classId, int count)
    {
        for (int i = 0; i < count; ++i)
        {
            Answer(classId, i, TCmdCommand::GetFunction, CValue(0u));
            Answer(classId, i, TCmdCommand::GetLabel, CValue("Cue list " + std::to_string(i + 1)));
        }
    }
    CEngine engine;
    CProxyTavrik root;
};

void SendMouse(Uint8 type, int x, int y)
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
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = static_cast<Uint16>(x);
        event.button.y = static_cast<Uint16>(y);
    }
    Screen_HandleEvent(event);
}

uint64_t DirtyArea()
{
    uint64_t area = 0;
    for (int i = 0; i < Screen_GetDirtyCount(); ++i)
    {
        const CRect rect = Screen_GetDirtyRect(i);
        area += static_cast<uint64_t>(rect.GetWidth()) * static_cast<uint64_t>(rect.GetHeight());
    }
    return area;
}

void BM_PlayViewFullRepaint(benchmark::State& state)
{
    CBenchScreen screen;
    SHandFedRoot fed;
    fed.AssignAll(TCmdClass::PlaybackFader, 64);
    CAreaViewPlay* view = new CAreaViewPlay(screen.root.get(), &fed.root);
    screen.root->AddChild(view);
    view->ApplyRect(CRect(0, 0, 1023, 767));
    Screen_Update();
    for (auto _ : state)
    {
        view->Invalidate();
        Screen_Update();
    }
}
BENCHMARK(BM_PlayViewFullRepaint)->Unit(benchmark::kMillisecond);

struct SMainScreen
{
    SMainScreen()
    {
        root = new CAreaTavrik(nullptr, &fed.root);
        screen.root.reset(root);
        root->ApplyRect(Screen_GetRect());
        Screen_SetRootArea(root);
        Screen_Update();
    }
    // The proxies outlive the screen that observes them.
    SHandFedRoot fed;
    CBenchScreen screen;
    CAreaTavrik* root = nullptr;
};

void BM_PlaybackFaderDrag(benchmark::State& state)
{
    SMainScreen main;
    main.fed.AssignAll(TCmdClass::PlaybackFader, 1);
    main.fed.Drain();
    Screen_Update();
    const CRect knob = main.root->GetLive()->GetFaders()[0]->GetFader()->GetScreenRect();
    const int x = knob.GetX() + knob.GetWidth() / 2;
    const int top = knob.GetY() + 20;
    const int bottom = knob.GetY() + knob.GetHeight() - 20;
    SendMouse(SDL_MOUSEBUTTONDOWN, x, bottom);
    main.fed.Drain();
    Screen_Update();
    uint64_t changes = 0;
    uint64_t messages = 0;
    uint64_t rectangles = 0;
    uint64_t area = 0;
    int y = bottom;
    int step = -3;
    for (auto _ : state)
    {
        y += step;
        if (y <= top || y >= bottom)
        {
            step = -step;
        }
        SendMouse(SDL_MOUSEMOTION, x, y);
        const uint64_t mark = Screen_GetDirtyTotal();
        main.root->Paint();
        area += DirtyArea();
        Screen_Update();
        rectangles += Screen_GetDirtyTotal() - mark;
        messages += main.fed.Drain();
        // The engine's answer moves the mirror, as it would.
        const float level = main.root->GetLive()->GetFaders()[0]->GetFader()->GetValue();
        main.fed.Answer(TCmdClass::PlaybackFader, 0, TCmdCommand::ccGetLevelPri, CValue(level));
        main.root->Paint();
        area += DirtyArea();
        Screen_Update();
        ++changes;
    }
    SendMouse(SDL_MOUSEBUTTONUP, x, y);
    state.counters["messages_per_change"] = static_cast<double>(messages) / static_cast<double>(changes);
    state.counters["dirty_pixels_per_change"] = static_cast<double>(area) / static_cast<double>(changes);
    state.counters["fader_pixels"] = static_cast<double>(knob.GetWidth() * knob.GetHeight());
}
BENCHMARK(BM_PlaybackFaderDrag)->Unit(benchmark::kMillisecond);

void BM_TickWhileEightChasesRun(benchmark::State& state)
{
    SMainScreen main;
    main.fed.AssignAll(TCmdClass::PlaybackFader, 8);
    main.fed.AssignAll(TCmdClass::PlaybackButton, 8);
    main.fed.Drain();
    Screen_Update();
    uint64_t ticks = 0;
    uint64_t area = 0;
    uint64_t full = 0;
    const uint64_t screenArea = static_cast<uint64_t>(Screen_GetRect().GetWidth()) *
                                static_cast<uint64_t>(Screen_GetRect().GetHeight());
    uint32_t cue = 0;
    for (auto _ : state)
    {
        // Every chase steps: its index moves and its state flips between
        // playing and paused now and then.
        ++cue;
        for (int i = 0; i < 8; ++i)
        {
            for (TCmdClass classId : {TCmdClass::PlaybackFader, TCmdClass::PlaybackButton})
            {
                main.fed.Answer(classId, i, TCmdCommand::ccGetIndex, CValue(cue % 12));
                main.fed.Answer(classId, i, TCmdCommand::GetState,
                                CValue(static_cast<CueListState>((cue / 8) % 2)));
            }
        }
        main.root->Tick(0.05f);
        main.root->Paint();
        Screen_ClipDirtyRects();
        const uint64_t tickArea = DirtyArea();
        area += tickArea;
        full += tickArea >= screenArea ? 1 : 0;
        Screen_Update();
        main.fed.Drain();
        ++ticks;
    }
    state.counters["dirty_fraction_per_tick"] =
        static_cast<double>(area) / static_cast<double>(ticks) / static_cast<double>(screenArea);
    state.counters["full_repaints"] = static_cast<double>(full);
}
BENCHMARK(BM_TickWhileEightChasesRun)->Unit(benchmark::kMillisecond);
} // namespace
