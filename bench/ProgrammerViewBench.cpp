// The programmer view with 48 selected Spots on an XGA screen under SDL's
// dummy driver, over the mirror of a stepped engine booted on a show of its
// own: what a rebuild of each attribute page costs, and what one interface
// tick of a dimmer drag sends and repaints.
#include "bench/EngineScreen.h"
#include "engine/Engine.h"
#include "engine/core/AttributeVocabulary.h"
#include "engine/core/MacroList.h"
#include "proxy/ProxyTavrik.h"
#include "proxy/patch/PrxFixtureManager.h"
#include "proxy/patch/PrxProgrammer.h"
#include "proxy/patch/PrxSelectionFixture.h"
#include "ui/programmer/AreaViewProgrammer.h"
#include "ui/widgets/SkinPictures.h"
#include "ui/graphics/Screen.h"
#include "ui/widgets/SoftFader.h"

#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

namespace
{
// The Spots of a show, all on the first universe, as the patch allows
// overlaps.
std::string SpotShow(int fixtures)
{
    std::ostringstream show;
    show << "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>\n<show>\n<fixtures>\n";
    for (int i = 0; i < fixtures; ++i)
    {
        show << "<fixture user=\"false\" manufacturer=\"Generic\" model=\"Spot\" mode=\"Standard\" "
                "label=\"Spot "
             << i + 1 << "\" address=\"1:" << 1 + 10 * (i % 49) << "\" />\n";
    }
    show << "</fixtures>\n</show>\n";
    return show.str();
}

// The engine screen on a show of Spots, counting the programmer's values the
// interface sends on their way to the engine.
class CProgrammerScreen : public CEngineScreen
{
public:
    explicit CProgrammerScreen(int fixtures) : CEngineScreen(SpotShow(fixtures))
    {
        onSent = [this](const CMacroList& list)
        {
            for (unsigned int i = 0; i < list.GetCount(); ++i)
            {
                const CMacro macro = list.GetMacro(i);
                if (macro.GetClassId() == TCmdClass::Programmer &&
                    macro.GetCommand() == TCmdCommand::SetValue)
                {
                    ++m_programmerValues;
                }
            }
        };
    }
    uint64_t MacrosOut() const { return m_programmerValues; }

private:
    uint64_t m_programmerValues = 0;
};
} // namespace

namespace
{
// The view at the XGA size of the programmer strip, all 48 Spots selected,
// on the page given.
CAreaViewProgrammer* MakeView(CEngineScreen& screen, uint32_t page)
{
    CAreaViewProgrammer* view = new CAreaViewProgrammer(screen.root.get(), screen.proxy.get());
    screen.root->AddChild(view);
    view->SetRect(SkinPictures::Box(570, 455, 447, 307));
    screen.proxy->GetSelectionFixture()->SelectAll();
    screen.proxy->GetProgrammer()->SetPage(page);
    screen.Frames(40);
    view->Tick(0.05f);
    Screen_Update();
    return view;
}
} // namespace

// One rebuild of a page's contents from 48 selected Spots (the goal: 5 ms
// or less).
static void BM_ProgrammerPageRebuild48Spots(benchmark::State& state)
{
    CProgrammerScreen screen(48);
    if (!screen.ready)
    {
        state.SkipWithError("no screen");
        return;
    }
    CAreaViewProgrammer* view = MakeView(screen, static_cast<uint32_t>(state.range(0)));
    for (auto _ : state)
    {
        view->RebuildPageContents();
    }
    state.counters["selected"] = screen.proxy->GetSelectionFixture()->GetCount();
    state.counters["page"] = static_cast<double>(view->GetPage());
}
BENCHMARK(BM_ProgrammerPageRebuild48Spots)->DenseRange(0, 7)->Unit(benchmark::kMillisecond);

// One interface tick of a drag of "DIMM" over 48 selected Spots: ten moves
// of the fader, the view's tick, an engine frame, the answers and the
// repaint. Counters: programmer batches sent, page rebuilds and dirty
// rectangles, per tick.
static void BM_ProgrammerDimmerDragTick48Spots(benchmark::State& state)
{
    CProgrammerScreen screen(48);
    if (!screen.ready)
    {
        state.SkipWithError("no screen");
        return;
    }
    CAreaViewProgrammer* view = MakeView(screen, 0);
    CSoftFader* fader = view->GetDimmerFader();
    const CRect rect = fader->GetScreenRect();
    const CPoint top(rect.GetX() + rect.GetWidth() / 2, rect.GetY() + fader->GetTrackStart() + 2);
    const CPoint bottom(top.x, rect.GetY() + fader->GetTrackEnd() - 2);
    bool pressed = false;
    bool down = true;
    int step = 0;
    uint64_t ticks = 0;
    const uint64_t macrosBefore = screen.MacrosOut();
    const uint32_t rebuildsBefore = view->GetRebuildCount();
    const uint64_t dirtyBefore = Screen_GetDirtyTotal();
    for (auto _ : state)
    {
        if (!pressed)
        {
            bool consumed = false;
            fader->OnMouseDown(top - rect.GetPosition(), 0, consumed);
            pressed = true;
        }
        for (int move = 0; move < 10; ++move)
        {
            step = down ? step + 1 : step - 1;
            if (step >= 40 || step <= 0)
            {
                down = !down;
            }
            const int y = top.y + (bottom.y - top.y) * step / 40;
            fader->OnMouseMove(CPoint(top.x, y) - rect.GetPosition());
        }
        view->Tick(0.05f);
        screen.Frame();
        Screen_Update();
        ++ticks;
    }
    state.counters["programmer_macros_per_tick"] =
        static_cast<double>(screen.MacrosOut() - macrosBefore) / static_cast<double>(ticks);
    state.counters["rebuilds_per_tick"] =
        static_cast<double>(view->GetRebuildCount() - rebuildsBefore) / static_cast<double>(ticks);
    state.counters["dirty_rects_per_tick"] =
        static_cast<double>(Screen_GetDirtyTotal() - dirtyBefore) / static_cast<double>(ticks);
}
BENCHMARK(BM_ProgrammerDimmerDragTick48Spots)->Unit(benchmark::kMillisecond);
