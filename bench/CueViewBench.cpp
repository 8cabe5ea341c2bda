// The cue list editor and the cue editor at XGA over the mirror of a
// stepped engine booted on a show of 48 dimmers and one cue list of 256
// cues targeting all of them: opening the editor (construction, first
// paint), scrolling its cue grid by a row, and what Change over 48 rows of
// the cue editor sends.
#include "bench/EngineScreen.h"
#include "proxy/cues/PrxCue.h"
#include "proxy/cues/PrxCueList.h"
#include "proxy/cues/PrxCueListManager.h"
#include "proxy/cues/PrxSelectionCue.h"
#include "proxy/cues/PrxSelectionCueList.h"
#include "ui/widgets/SkinPictures.h"
#include "ui/views/ViewCue.h"
#include "ui/views/ViewCueList.h"
#include "ui/widgets/GridAttribute.h"

#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

namespace
{
const int kFixtures = 48;
const int kCues = 256;
const int kAttributes = 20;

// 48 Generic dimmers; one list "Big" of 256 cues, each setting the dimmer of
// every target, the first cue also 19 more attributes on every target.
std::string BigListShow()
{
    std::ostringstream show;
    show << "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>\n<show>\n<fixtures>\n";
    for (int i = 0; i < kFixtures; ++i)
    {
        show << "<fixture user=\"false\" manufacturer=\"Generic\" model=\"Dimmer\" mode=\"-\" label=\"D"
             << i + 1 << "\" address=\"1:" << i + 1 << "\" />\n";
    }
    show << "</fixtures>\n<cuelists>\n<cuelist label=\"Big\" loop=\"true\" chase=\"false\" "
            "release_time=\"00-00-00-00\">\n<targets>\n";
    for (int i = 0; i < kFixtures; ++i)
    {
        show << "<target>D" << i + 1 << "</target>\n";
    }
    show << "</targets>\n<cues>\n";
    // Level kinds that take a plain float.
    const char* extra[kAttributes - 1] = {
        "Speed",         "Iris",     "Focus",    "Zoom",     "Frost",   "Strobe linear", "Strobe pulse",
        "Strobe random", "Ctc",      "Fog",      "Fan",      "Barrel",  "Custom 1",      "Custom 2",
        "Custom 3",      "Custom 4", "Custom 5", "Custom 6", "Custom 7"};
    for (int c = 0; c < kCues; ++c)
    {
        show << "<cue label=\"C" << c + 1
             << "\" condition=\"Halt\" wait=\"00-00-00-00\" delay=\"00-00-00-00\" fade_in=\"00-00-01-00\" "
                "fade_out=\"00-00-01-00\">\n";
        for (int t = 0; t < kFixtures; ++t)
        {
            show << "<stream><change attribute=\"Dimmer\"><argument type=\"Float\">0.5</argument></change>";
            for (int a = 0; c == 0 && a < kAttributes - 1; ++a)
            {
                show << "<change attribute=\"" << extra[a]
                     << "\"><argument type=\"Float\">0.5</argument></change>";
            }
            show << "</stream>\n";
        }
        show << "</cue>\n";
    }
    show << "</cues>\n</cuelist>\n</cuelists>\n</show>\n";
    return show.str();
}

// The mirror settled on the big list: frames until nothing is asked.
bool Mirrored(CEngineScreen& screen)
{
    for (int i = 0; i < 4000; ++i)
    {
        screen.Frame();
        CPrxCueList* list = screen.proxy->GetCueListManager()->GetCueList(0);
        if (list && list->GetCountCue() == kCues && !screen.proxy->HasPendingRequests() && i > 50)
        {
            CPrxCue* last = list->GetCue(kCues - 1);
            if (last && last->GetCountStream() == kFixtures)
            {
                screen.Frames(20);
                return true;
            }
        }
    }
    return false;
}
} // namespace

// Constructing the cue list editor on 256 cues x 48 targets, showing it
// and painting it once.
static void BM_CueListEditorOpen256x48(benchmark::State& state)
{
    CEngineScreen screen(BigListShow());
    if (!screen.ready || !Mirrored(screen))
    {
        state.SkipWithError("no screen or no mirror");
        return;
    }
    CPrxCueList* list = screen.proxy->GetCueListManager()->GetCueList(0);
    screen.proxy->GetSelectionCueList()->Select(list);
    screen.Frames(2);
    for (auto _ : state)
    {
        CViewCueList* view = new CViewCueList(screen.root.get(), screen.proxy.get());
        screen.root->AddChild(view);
        view->SetRect(SkinPictures::Box(0, 0, 1024, 768));
        Screen_Update();
        state.PauseTiming();
        delete view;
        Screen_Update();
        state.ResumeTiming();
    }
    state.counters["cues"] = list->GetCountCue();
    state.counters["targets"] = list->GetCountTarget();
}
BENCHMARK(BM_CueListEditorOpen256x48)->Unit(benchmark::kMillisecond);

// Scrolling the cue grid of the open editor by one row and repainting.
static void BM_CueListEditorScroll256(benchmark::State& state)
{
    CEngineScreen screen(BigListShow());
    if (!screen.ready || !Mirrored(screen))
    {
        state.SkipWithError("no screen or no mirror");
        return;
    }
    screen.proxy->GetSelectionCueList()->Select(screen.proxy->GetCueListManager()->GetCueList(0));
    CViewCueList* view = new CViewCueList(screen.root.get(), screen.proxy.get());
    screen.root->AddChild(view);
    view->SetRect(SkinPictures::Box(0, 0, 1024, 768));
    Screen_Update();
    uint32_t row = 0;
    for (auto _ : state)
    {
        row = (row + 1) % (kCues - 20);
        view->GetCueGrid()->ScrollTo(row + 19);
        view->GetCueGrid()->ScrollTo(row);
        Screen_Update();
    }
}
BENCHMARK(BM_CueListEditorScroll256)->Unit(benchmark::kMillisecond);

// Change on one attribute column over all 48 rows of the cue editor (20
// attributes shown): the batches the interface sends for it.
static void BM_CueEditorChange48Rows(benchmark::State& state)
{
    CEngineScreen screen(BigListShow());
    if (!screen.ready || !Mirrored(screen))
    {
        state.SkipWithError("no screen or no mirror");
        return;
    }
    CPrxCueList* list = screen.proxy->GetCueListManager()->GetCueList(0);
    screen.proxy->GetSelectionCue()->Select(list->GetCue(0));
    CViewCue* view = new CViewCue(screen.root.get(), screen.proxy.get());
    screen.root->AddChild(view);
    view->SetRect(SkinPictures::Box(0, 0, 1024, 768));
    screen.Frames(2);
    Screen_Update();
    CRect cells;
    cells.Set(1, 0, 1, kFixtures);
    view->GetGrid()->SetSelection(cells);
    float level = 0.0f;
    uint64_t sent = 0;
    for (auto _ : state)
    {
        level = level > 0.9f ? 0.1f : level + 0.1f;
        const uint32_t before = screen.proxy->GetCountSent();
        view->SetValueOnSelectedRows(utDimmer, CValue(level));
        sent += screen.proxy->GetCountSent() - before;
        state.PauseTiming();
        screen.Frames(2);
        state.ResumeTiming();
    }
    state.counters["attributes"] = list->GetCountAttribute();
    state.counters["batches_per_change"] =
        static_cast<double>(sent) / static_cast<double>(std::max<int64_t>(1, state.iterations()));
}
BENCHMARK(BM_CueEditorChange48Rows)->Unit(benchmark::kMillisecond)->Iterations(20);
