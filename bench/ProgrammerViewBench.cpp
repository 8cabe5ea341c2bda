// The programmer view with 48 selected Spots on an XGA screen under SDL's
// dummy driver, over the mirror of a stepped engine booted on a show of its
// own: what a rebuild of each attribute page costs, and what one interface
// tick of a dimmer drag sends and repaints.
#include "engine/Engine.h"
#include "engine/core/AttributeVocabulary.h"
#include "engine/core/MacroList.h"
#include "platform/Folders.h"
#include "proxy/ProxyTavrik.h"
#include "proxy/patch/PrxFixtureManager.h"
#include "proxy/patch/PrxProgrammer.h"
#include "proxy/patch/PrxSelectionFixture.h"
#include "ui/AreaViewProgrammer.h"
#include "ui/SkinPictures.h"
#include "ui/graphics/FontCache.h"
#include "ui/graphics/GlyphManager.h"
#include "ui/graphics/Screen.h"
#include "ui/graphics/SkinManager.h"
#include "ui/widgets/SoftFader.h"

#include <benchmark/benchmark.h>

#include <boost/filesystem.hpp>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace fs = boost::filesystem;

namespace
{
// Counts what reaches the interface and hands it to the mirror.
class CBenchReceiver : public CEngineReceiver
{
public:
    explicit CBenchReceiver(CProxyTavrik* root) : m_root(root) {}
    void Dispatch(const CMacroList& list) override
    {
        macros += list.GetCount();
        m_root->Dispatch(list);
    }
    uint64_t macros = 0;

private:
    CProxyTavrik* m_root;
};

class CEngineScreen
{
public:
    explicit CEngineScreen(int fixtures)
    {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        m_previousApplication = ApplicationDirectory();
        m_previousData = DataDirectory();
        m_previousCommon = CommonDataDirectory();
        m_folder = fs::temp_directory_path() / fs::unique_path("tavrik-bench-%%%%%%");
        fs::create_directories(m_folder / "Data");
        for (const char* library : {"Personalities", "Colours"})
        {
            fs::create_directories(m_folder / "Common" / library / "Factory");
            fs::create_directories(m_folder / "Common" / library / "User");
        }
        const fs::path shipped = fs::path(TAVRIK_SOURCE_DIR) / "data";
        for (const auto& pair :
             {std::make_pair("personalities", "Personalities"), std::make_pair("colours", "Colours")})
        {
            for (fs::directory_iterator it(shipped / pair.first), end; it != end; ++it)
            {
                if (it->path().extension() == ".xml")
                {
                    fs::copy_file(it->path(),
                                  m_folder / "Common" / pair.second / "Factory" / it->path().filename());
                }
            }
        }
        std::ofstream show((m_folder / "Data" / "show01.xml").string());
        show << "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>\n<show>\n<fixtures>\n";
        for (int i = 0; i < fixtures; ++i)
        {
            // All on the first universe, as the patch allows overlaps.
            show << "<fixture user=\"false\" manufacturer=\"Generic\" model=\"Spot\" mode=\"Standard\" "
                    "label=\"Spot "
                 << i + 1 << "\" address=\"1:" << 1 + 10 * (i % 49) << "\" />\n";
        }
        show << "</fixtures>\n</show>\n";
        show.close();
        ApplicationDirectory() = TAVRIK_PROGRAM_DIR;
        DataDirectory() = m_folder / "Data";
        CommonDataDirectory() = m_folder / "Common";
        GetGlyphManager().Load();
        GetSkinManager().Load();
        GetSkinManager().SetSkin("tavrik");
        GetFontCache().ScanFolders();
        Screen_ResetInputState();
        ready = Screen_Init(5, false);
        m_engine.reset(new CEngine(CEngine::Stepped()));
        CEngine::TimeSource time;
        time.nowMs = [this]() { return static_cast<int64_t>(m_engineTicks) * 25; };
        time.sleepMs = [](uint32_t) {};
        time.today = []() { return std::string("2026-06-01"); };
        m_engine->SetTimeSource(time);
        m_engine->Boot();
        proxy.reset(new CProxyTavrik(m_engine.get()));
        m_receiver.reset(new CBenchReceiver(proxy.get()));
        m_engine->SetProxy(m_receiver.get());
        proxy->RequestAll();
        Frames(200);
        root.reset(new CArea(nullptr));
        root->ApplyRect(Screen_GetRect());
        Screen_SetRootArea(root.get());
    }
    ~CEngineScreen()
    {
        Screen_SetRootArea(nullptr);
        root.reset();
        m_engine->SetProxy(nullptr);
        proxy.reset();
        m_receiver.reset();
        m_engine.reset();
        Screen_Quit();
        ApplicationDirectory() = m_previousApplication;
        DataDirectory() = m_previousData;
        CommonDataDirectory() = m_previousCommon;
        boost::system::error_code ignored;
        fs::remove_all(m_folder, ignored);
    }
    // One interface frame: two engine ticks, their batches to the mirror,
    // the mirror's requests out.
    void Frame()
    {
        // The programmer's values the interface sent, counted on their way.
        std::vector<CMacroList> sent;
        while (!m_engine->IsIncomingEmpty())
        {
            sent.push_back(m_engine->PopIncoming());
        }
        for (const CMacroList& list : sent)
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
            m_engine->Submit(list);
        }
        m_engine->Tick();
        ++m_engineTicks;
        m_engine->Tick();
        ++m_engineTicks;
        m_engine->DeliverOutgoing(0.05f);
        proxy->Tick(0.05f);
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            Frame();
        }
    }
    uint64_t MacrosIn() const { return m_receiver->macros; }
    uint64_t MacrosOut() const { return m_programmerValues; }

    bool ready = false;
    std::unique_ptr<CProxyTavrik> proxy;
    std::unique_ptr<CArea> root;

private:
    fs::path m_previousApplication;
    fs::path m_previousData;
    fs::path m_previousCommon;
    fs::path m_folder;
    std::unique_ptr<CEngine> m_engine;
    std::unique_ptr<CBenchReceiver> m_receiver;
    uint64_t m_engineTicks = 0;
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
    CEngineScreen screen(48);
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
    CEngineScreen screen(48);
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
