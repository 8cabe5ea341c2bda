// Dialogs over a mirrored stepped engine at XGA under SDL's dummy driver:
// renaming many cue lists at once, opening the colour picker on a long
// library and a wheel step in it, and a fanning drag over a full patch.
#include "bench/BenchScreen.h"
#include "engine/Engine.h"
#include "engine/core/EngineReceiver.h"
#include "engine/cues/CueListManager.h"
#include "engine/library/ColourLibrary.h"
#include "engine/library/ColourManager.h"
#include "platform/Folders.h"
#include "proxy/ProxyTavrik.h"
#include "proxy/cues/PrxCueList.h"
#include "proxy/cues/PrxCueListManager.h"
#include "proxy/library/PrxColourLibrary.h"
#include "proxy/library/PrxColourManager.h"
#include "proxy/patch/PrxSelectionFixture.h"
#include "ui/dialogs/DialogProgrammerColour.h"
#include "ui/dialogs/DialogProgrammerFan.h"
#include "ui/dialogs/DialogRename.h"
#include "ui/graphics/Screen.h"
#include "ui/widgets/Edit.h"
#include "ui/widgets/Scrollbar.h"
#include "ui/widgets/SoftFader.h"

#include <benchmark/benchmark.h>

#include <boost/filesystem.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
namespace fs = boost::filesystem;

// The engine's folders, pointed at a fresh temporary tree before the engine
// is made: the shipped colours and personalities, and the idle show with 48
// fixtures when asked.
class CDialogFolders
{
public:
    explicit CDialogFolders(bool idleShow)
        : m_folder(fs::temp_directory_path() / fs::unique_path("tavrik-bench-%%%%-%%%%")),
          m_previousData(DataDirectory()), m_previousCommon(CommonDataDirectory()),
          m_previousApplication(ApplicationDirectory())
    {
        fs::create_directories(m_folder / "Data");
        Install("personalities", "Personalities");
        Install("colours", "Colours");
        if (idleShow)
        {
            fs::copy_file(fs::path(TAVRIK_SOURCE_DIR) / "tools" / "idle-show.xml",
                          m_folder / "Data" / "show01.xml");
        }
        DataDirectory() = m_folder / "Data";
        CommonDataDirectory() = m_folder / "Common";
        ApplicationDirectory() = TAVRIK_PROGRAM_DIR;
    }
    ~CDialogFolders()
    {
        DataDirectory() = m_previousData;
        CommonDataDirectory() = m_previousCommon;
        ApplicationDirectory() = m_previousApplication;
        boost::system::error_code ignored;
        fs::remove_all(m_folder, ignored);
    }

private:
    void Install(const char* shipped, const char* library)
    {
        const fs::path to = m_folder / "Common" / library;
        fs::create_directories(to / "Factory");
        fs::create_directories(to / "User");
        for (fs::directory_iterator it(fs::path(TAVRIK_SOURCE_DIR) / "data" / shipped), end; it != end; ++it)
        {
            if (it->path().extension() == ".xml")
            {
                fs::copy_file(it->path(), to / "Factory" / it->path().filename());
            }
        }
    }

    fs::path m_folder;
    fs::path m_previousData;
    fs::path m_previousCommon;
    fs::path m_previousApplication;
};

// A stepped engine booted on its own folders (the shipped colours and
// personalities, optionally the idle show with 48 fixtures), its mirror,
// and frames of one interface tick: two engine ticks, delivery, the
// mirror's frame.
class CDialogMirror
{
public:
    explicit CDialogMirror(bool idleShow, const std::function<void(CEngine&)>& build)
        : folders(idleShow), engine(CEngine::Stepped()), receiver(this), root(&engine)
    {
        CEngine::TimeSource time;
        time.nowMs = [this]() { return static_cast<int64_t>(m_ticks) * 25; };
        time.sleepMs = [](uint32_t) {};
        time.today = []() { return std::string("2026-06-01"); };
        engine.SetTimeSource(time);
        engine.Boot();
        engine.SetProxy(&receiver);
        if (build)
        {
            build(engine);
        }
        root.RequestAll();
        Settle();
    }
    ~CDialogMirror() { engine.SetProxy(nullptr); }

    void Frame()
    {
        engine.Tick();
        engine.Tick();
        m_ticks += 2;
        engine.DeliverOutgoing(0.05f);
        root.Tick(0.05f);
    }
    void Settle()
    {
        for (int i = 0; i < 400; ++i)
        {
            Frame();
            if (engine.IsIncomingEmpty() && engine.GetOutgoingCount() == 0 && !root.HasPendingRequests())
            {
                return;
            }
        }
    }

    class CReceiver : public CEngineReceiver
    {
    public:
        explicit CReceiver(CDialogMirror* mirror) : m_mirror(mirror) {}
        void Dispatch(const CMacroList& list) override { m_mirror->root.Dispatch(list); }

    private:
        CDialogMirror* m_mirror;
    };

private:
    uint64_t m_ticks = 0;

public:
    CDialogFolders folders;
    CEngine engine;
    CReceiver receiver;
    CProxyTavrik root;
};

// Tops the shipped "Standard" colour library up to 200 colours, the long
// list both colour picker benchmarks open on.
void FillStandardColours(CEngine& engine)
{
    CColourLibrary* library = engine.GetColourManager()->FindLibrary("Standard");
    for (uint32_t i = library ? library->GetCountItem() : 200; i < 200; ++i)
    {
        library->AddItem("Colour " + std::to_string(i), CRgba(static_cast<uint8_t>(i), 100, 200, 255), false);
    }
}
} // namespace

// Renaming 256 cue lists at once: numbering past the mirror's labels and
// sending; "batches" counts what reached the engine's inbox.
static void BM_DialogRenameNumbered256(benchmark::State& state)
{
    CBenchScreen screen;
    if (!screen.ready)
    {
        state.SkipWithError("no screen");
        return;
    }
    CDialogMirror mirror(false,
                         [](CEngine& engine)
                         {
                             for (int i = 0; i < 256; ++i)
                             {
                                 engine.GetCueListManager()->AddCueList("List" + std::to_string(i), -1,
                                                                        false);
                             }
                         });
    CPrxCueListManager* manager = mirror.root.GetCueListManager();
    std::vector<CPrxCueList*> lists;
    for (uint32_t i = 0; i < manager->GetCountCueList(); ++i)
    {
        lists.push_back(manager->GetCueList(i));
    }
    uint32_t batches = 0;
    for (auto _ : state)
    {
        CDialogRename* dialog = new CDialogRename(screen.root.get(), manager);
        dialog->SetCueLists(lists);
        dialog->GetNewEntry()->SetText("Intro");
        dialog->CheckLabel();
        const uint32_t before = mirror.root.GetCountSent();
        bool consumed = false;
        dialog->OnKeyDown(13, consumed);
        dialog->OnKeyUp(13, consumed);
        batches = mirror.root.GetCountSent() - before;
        state.PauseTiming();
        delete dialog;
        while (!mirror.engine.IsIncomingEmpty())
        {
            mirror.engine.PopIncoming();
        }
        state.ResumeTiming();
    }
    state.counters["lists"] = static_cast<double>(lists.size());
    state.counters["batches"] = batches;
}
BENCHMARK(BM_DialogRenameNumbered256)->Unit(benchmark::kMillisecond);

// Opening the colour picker on a library of 200 colours and its first
// paint.
static void BM_DialogColourOpen200(benchmark::State& state)
{
    CBenchScreen screen;
    if (!screen.ready)
    {
        state.SkipWithError("no screen");
        return;
    }
    CDialogMirror mirror(false, FillStandardColours);
    for (auto _ : state)
    {
        CDialogProgrammerColour* dialog = new CDialogProgrammerColour(screen.root.get(), &mirror.root);
        screen.root->ShowModal(dialog, true);
        Screen_Update();
        state.PauseTiming();
        dialog->SetResult(2);
        screen.root->Tick(0.05f);
        Screen_Update();
        state.ResumeTiming();
    }
    CPrxColourLibrary* standard = mirror.root.GetColourManager()->FindLibrary("Standard");
    state.counters["colours"] = standard ? standard->GetCountColour() : 0;
}
BENCHMARK(BM_DialogColourOpen200)->Unit(benchmark::kMillisecond);

// One wheel step in the colour picker and the paint that follows;
// "dirty_areas" counts the rectangles the step repainted.
static void BM_DialogColourWheelStep(benchmark::State& state)
{
    CBenchScreen screen;
    if (!screen.ready)
    {
        state.SkipWithError("no screen");
        return;
    }
    CDialogMirror mirror(false, FillStandardColours);
    CDialogProgrammerColour* dialog = new CDialogProgrammerColour(screen.root.get(), &mirror.root);
    screen.root->ShowModal(dialog, true);
    Screen_Update();
    int step = -1;
    uint64_t dirty = 0;
    uint64_t steps = 0;
    for (auto _ : state)
    {
        bool consumed = false;
        if (step < 0 ? !dialog->GetScrollbar()->CanScrollDown() : !dialog->GetScrollbar()->CanScrollUp())
        {
            step = -step;
        }
        const uint64_t before = Screen_GetDirtyTotal();
        dialog->OnMouseWheel(CPoint(300, 300), step, consumed);
        Screen_Update();
        dirty += Screen_GetDirtyTotal() - before;
        ++steps;
    }
    state.counters["dirty_areas"] = steps ? static_cast<double>(dirty) / steps : 0.0;
}
BENCHMARK(BM_DialogColourWheelStep)->Unit(benchmark::kMillisecond);

// A drag of the SZ X fader over 48 selected fixtures: ten moves per
// interface tick; "batches_per_tick" counts what reached the engine.
static void BM_DialogFanDrag48(benchmark::State& state)
{
    CBenchScreen screen;
    if (!screen.ready)
    {
        state.SkipWithError("no screen");
        return;
    }
    CDialogMirror mirror(true, nullptr);
    mirror.root.GetSelectionFixture()->SelectAllFixtures();
    mirror.Settle();
    CDialogProgrammerFan* dialog = new CDialogProgrammerFan(screen.root.get(), &mirror.root);
    screen.root->ShowModal(dialog);
    mirror.Settle();
    uint64_t batches = 0;
    uint64_t ticks = 0;
    bool up = true;
    for (auto _ : state)
    {
        const uint32_t before = mirror.root.GetCountSent();
        for (int move = 0; move < 10; ++move)
        {
            CSoftFader* fader = dialog->GetSizeXFader();
            if (fader->GetValue() >= 0.9f)
            {
                up = false;
            }
            else if (fader->GetValue() <= -0.9f)
            {
                up = true;
            }
            if (up)
            {
                fader->Increment();
            }
            else
            {
                fader->Decrement();
            }
        }
        screen.root->Tick(0.05f);
        batches += mirror.root.GetCountSent() - before;
        ++ticks;
        mirror.Frame();
        Screen_Update();
    }
    state.counters["fixtures"] = mirror.root.GetSelectionFixture()->GetCount();
    state.counters["batches_per_tick"] = ticks ? static_cast<double>(batches) / ticks : 0.0;
}
BENCHMARK(BM_DialogFanDrag48)->Unit(benchmark::kMillisecond);
