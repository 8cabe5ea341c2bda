// What the cue views cost the mirror on big lists: the batches one Change in
// the cue editor sends, and the messages and repainted rows a running chase
// costs the cue list editor and the playback window's preview per step.

#include "support/CueMirrorSupport.h"
#include "support/UiHarness.h"
#include "engine/playback/Playback.h"
#include "engine/playback/PlaybackManager.h"
#include "proxy/cues/PrxCue.h"
#include "proxy/cues/PrxCueChange.h"
#include "proxy/cues/PrxCueList.h"
#include "proxy/cues/PrxCueListManager.h"
#include "proxy/cues/PrxCueStream.h"
#include "proxy/cues/PrxSelectionCue.h"
#include "proxy/cues/PrxSelectionCueList.h"
#include "proxy/playback/PrxPlayback.h"
#include "proxy/playback/PrxPlaybackManager.h"
#include "proxy/playback/PrxSelectionPlayback.h"
#include "ui/dialogs/DialogFloat.h"
#include "ui/views/PreviewCuelist.h"
#include "ui/widgets/SkinPictures.h"
#include "ui/views/ViewCue.h"
#include "ui/views/ViewCueList.h"
#include "ui/main/ViewPlayback.h"
#include "ui/widgets/GridAttribute.h"
#include "ui/widgets/GridSmart.h"
#include "ui/widgets/ViewButton.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace
{
// Twenty kinds a cue list of the idle show can hold, Dimmer the fourth.
const std::vector<UnitType> kTwentyKinds = {
    utSpeed,         utFocus,         utZoom,          utDimmer,        utIris,
    utFrost,         utStrobeLinear,  utStrobePulse,   utStrobeRandom,  utCtc,
    utColour1Scroll, utColour2Scroll, utGoboScroll,    utGoboIndex,     utGoboShake,
    utPrismScroll,   utPrismShake,    utGobo1Rotation, utGobo2Rotation, utGobo3Rotation};
const int kDimmerIndex = 3;

void ClickCentre(CUiHarness& ui, const CArea* area)
{
    const CRect rect = area->GetScreenRect();
    ui.Click(rect.GetX() + rect.GetWidth() / 2, rect.GetY() + rect.GetHeight() / 2);
}

// The value cue 0 of the list holds for Dimmer on a target, as the engine
// has it; Unknown when the cell is empty.
CValue EngineDimmer(CCueList* list, int target)
{
    CCueChange* change = list->GetCue(0)->GetStream(target)->FindChange(utDimmer);
    return change ? change->GetArgument() : CValue();
}

CValue MirrorDimmer(CPrxCue* cue, uint32_t target)
{
    CPrxCueStream* stream = cue->GetStream(target);
    CPrxCueChange* change = stream ? stream->FindChange(utDimmer) : nullptr;
    return change ? change->GetArgument() : CValue();
}

// The batches waiting for the engine that carry anything of a cue or its
// streams or changes; they stay queued for it.
uint32_t CountCueBatches(CMirrorBench& bench)
{
    std::vector<CMacroList> queued;
    while (!bench.engine.IsIncomingEmpty())
    {
        queued.push_back(bench.engine.PopIncoming());
    }
    uint32_t count = 0;
    for (const CMacroList& batch : queued)
    {
        bool cue = false;
        for (unsigned int i = 0; i < batch.GetCount(); ++i)
        {
            const TCmdClass classId = batch.GetMacro(i).GetClassId();
            cue |= classId == TCmdClass::Cue || classId == TCmdClass::CueStream ||
                   classId == TCmdClass::CueChange;
        }
        count += cue ? 1 : 0;
        bench.engine.Submit(batch);
    }
    return count;
}

// Runs a chase through playback 0 and counts, over its steps, the messages
// of the cue-list mirror (the lists, class 46, both ways), those of its cues
// (47: the running cues' state and progress), and the cells the grid
// composes, in all and in the costliest frame.
struct SChaseCost
{
    int steps = 0;
    int frames = 0;
    uint64_t listMessages = 0;
    uint64_t cueMessages = 0;
    uint64_t cells = 0;
    uint64_t maxFrameCells = 0;
    uint32_t columns = 1;
    double PerStep(uint64_t count) const { return steps ? static_cast<double>(count) / steps : 0.0; }
    double RowsPerStep() const { return PerStep(cells) / columns; }
    double MaxRowsPerFrame() const { return static_cast<double>(maxFrameCells) / columns; }
    void Print(const char* where) const
    {
        std::printf("16-cue chase in %s: %d steps in %d frames; per step %.2f cue-list messages, %.2f cue "
                    "messages, %.2f rows repainted; at most %.0f rows in one frame\n",
                    where, steps, frames, PerStep(listMessages), PerStep(cueMessages), RowsPerStep(),
                    MaxRowsPerFrame());
    }
};

SChaseCost RunChase(CUiHarness& ui, CPrxCueList* list, const CGrid* grid, int ticks)
{
    ui.Seconds(1.0f); // the first step under way
    SChaseCost cost;
    cost.columns = grid->GetColumnCount();
    cost.frames = ticks;
    CMirrorBench& bench = ui.Bench();
    bench.CountOutgoing();
    const SMirrorCounters before = bench.counters;
    const uint64_t cells = grid->GetCellDrawCount();
    uint32_t current = list->GetCurrentCue();
    for (int tick = 0; tick < ticks; ++tick)
    {
        const uint64_t frameCells = grid->GetCellDrawCount();
        ui.Ticks(1);
        cost.maxFrameCells = std::max(cost.maxFrameCells, grid->GetCellDrawCount() - frameCells);
        if (list->GetCurrentCue() != current)
        {
            current = list->GetCurrentCue();
            ++cost.steps;
        }
    }
    bench.CountOutgoing();
    const SMirrorCounters spent = bench.Since(before);
    cost.listMessages = spent.in.Macros(TCmdClass::CueList) + spent.out.Macros(TCmdClass::CueList);
    cost.cueMessages = spent.in.Macros(TCmdClass::Cue) + spent.out.Macros(TCmdClass::Cue);
    cost.cells = grid->GetCellDrawCount() - cells;
    return cost;
}

// Checks a chase's cost: the list's messages within the mirror's budget of
// 4 per step; the grid repaints the two rows the marker leaves and takes
// and the running cues' rows (at most two crossfading), never the grid.
void ExpectChaseWithinBudget(const SChaseCost& cost, uint32_t visibleRows)
{
    ASSERT_GE(cost.steps, 5);
    EXPECT_LE(cost.PerStep(cost.listMessages), 4.0);
    EXPECT_LE(cost.MaxRowsPerFrame(), 4.0);
    EXPECT_LT(cost.RowsPerStep(), static_cast<double>(visibleRows));
    const double framesPerStep = static_cast<double>(cost.frames) / cost.steps;
    EXPECT_LE(cost.RowsPerStep(), 2.0 + 2.0 * framesPerStep);
}

// Right after a step the screen painted row by row equals the screen
// painted whole: no row keeps a marker or a bar it lost.
void ExpectRowsRepaintedInFull(CUiHarness& ui, CPrxCueList* list)
{
    const uint32_t current = list->GetCurrentCue();
    for (int tick = 0; tick < 40 && list->GetCurrentCue() == current; ++tick)
    {
        ui.Ticks(1);
    }
    ASSERT_NE(current, list->GetCurrentCue());
    const CKelmarImage byRows = ui.Snapshot();
    EXPECT_TRUE(byRows == ui.Capture());
}

// The 48-fixture show with a 16-cue chase "Chase" over two targets, looping,
// played by playback 0 of the first kind.
struct SChaseShow
{
    SChaseShow() : ui(CUiHarness::Setup().WithEngine(CueMirrorIdleShow()))
    {
        EXPECT_TRUE(ui.Start());
        engineList = BuildCueList(ui.Bench().engine, "Chase", 2, 16);
        engineList->SetChase(true);
        engineList->SetLoop(true);
        EXPECT_TRUE(ui.Bench().Settle(400));
    }
    CPrxCueList* List() { return ui.Proxy()->GetCueListManager()->GetCueList(0); }
    CPlayback* Playback() { return ui.Bench().engine.GetPlaybackManager()->GetPlayback(0, 0); }
    void Play()
    {
        CPlayback* playback = Playback();
        playback->SetFunction(CPrxPlayback::kFunctionCueList);
        playback->SetLabel("Chase");
        playback->SetLevel(1.0f, false);
        playback->SetButtonGo(true, false);
        playback->SetButtonGo(false, false);
    }

    CUiHarness ui;
    CCueList* engineList = nullptr;
};
} // namespace

TEST(CueViewTraffic, AChangeOnAll48RowsIsOneBatchThatOneUndoTakesBack)
{
    CUiHarness ui(CUiHarness::Setup().WithEngine(CueMirrorIdleShow()));
    ASSERT_TRUE(ui.Start());
    CCueList* engineList = BuildCueList(ui.Bench().engine, "Big", 48, 2, kTwentyKinds);
    // The odd rows of cue 1 hold no Dimmer: their cells are empty.
    for (int target = 1; target < 48; target += 2)
    {
        engineList->GetCue(0)->GetStream(target)->RemoveAttribute(utDimmer);
    }
    ASSERT_TRUE(ui.Bench().Settle(400));
    CProxyTavrik& proxy = *ui.Proxy();
    CPrxCueList* list = proxy.GetCueListManager()->GetCueList(0);
    ASSERT_NE(nullptr, list);
    ASSERT_EQ(20u, list->GetCountAttribute());
    CPrxCue* cue = list->GetCue(0);
    proxy.GetSelectionCue()->Select(cue);
    CViewCue* view = ui.Add<CViewCue>(&proxy);
    view->SetRect(SkinPictures::Box(0, 0, 1024, 600));
    view->SetVisible(false);
    view->SetVisible(true);
    ASSERT_TRUE(ui.Bench().Settle(400));
    ASSERT_EQ(48u, view->GetGrid()->GetRowCount());
    ASSERT_EQ(21u, view->GetGrid()->GetColumnCount());
    uint32_t column = 0;
    for (uint32_t i = 0; i < list->GetCountAttribute(); ++i)
    {
        column = list->GetAttribute(i) == utDimmer ? i + 1 : column;
    }
    ASSERT_NE(0u, column);

    view->GetGrid()->SetSelection(SkinPictures::Box(static_cast<int32_t>(column), 0, 1, 48));
    ClickCentre(ui, view->GetChangeButton());
    CDialogFloat* dialog = view->GetValueDialog();
    ASSERT_NE(nullptr, dialog);
    const uint32_t sent = proxy.GetCountSent();
    const size_t undo = proxy.GetCountUndo();
    ui.Bench().CountOutgoing();
    const SMirrorCounters before = ui.Bench().counters;
    dialog->SetValue(0.8f);
    ClickCentre(ui, dialog->GetOkButton());
    ui.Ticks(1);
    ASSERT_EQ(nullptr, view->GetValueDialog());
    // The root's merged requests of the frame go too: only the batches
    // carrying the cue's values count as the Change's.
    const uint32_t batches = CountCueBatches(ui.Bench());
    ui.Bench().CountOutgoing();
    const SMirrorCounters spent = ui.Bench().Since(before);
    std::printf(
        "Change on 48 rows of a 48 x 20 cue: %u batch(es) of the %u sent in the frame, %u undo step(s), "
        "%llu stream values\n",
        batches, proxy.GetCountSent() - sent, static_cast<unsigned>(proxy.GetCountUndo() - undo),
        static_cast<unsigned long long>(spent.out.Macros(TCmdClass::CueStream, TCmdCommand::Add)));
    EXPECT_EQ(1u, batches) << spent.Describe();
    EXPECT_EQ(undo + 1, proxy.GetCountUndo());
    EXPECT_EQ(48u, spent.out.Macros(TCmdClass::CueStream, TCmdCommand::Add));
    ASSERT_TRUE(ui.Bench().Settle(400));
    for (uint32_t target = 0; target < 48; ++target)
    {
        EXPECT_EQ(CValue(0.8f), MirrorDimmer(cue, target)) << target;
        EXPECT_EQ(CValue(0.8f), EngineDimmer(engineList, static_cast<int>(target))) << target;
    }

    // The left menu's Undo: one step gives the even rows their values back
    // and empties the odd rows again, in the engine and on the screen.
    proxy.Undo();
    ASSERT_TRUE(ui.Bench().Settle(400));
    EXPECT_EQ(undo, proxy.GetCountUndo());
    for (int target = 0; target < 48; ++target)
    {
        const CValue held =
            target % 2 == 0 ? CValue(static_cast<float>(target + kDimmerIndex) / 100.0f) : CValue();
        EXPECT_EQ(held, EngineDimmer(engineList, target)) << target;
        EXPECT_EQ(held, MirrorDimmer(cue, static_cast<uint32_t>(target))) << target;
        EXPECT_EQ(target % 2 == 0, engineList->GetCue(0)->HasChange(utDimmer, target)) << target;
    }
    EXPECT_EQ(20u, list->GetCountAttribute());
    ui.Capture();
    // Redo gives all 48 the value again, still as one step.
    proxy.Redo();
    ASSERT_TRUE(ui.Bench().Settle(400));
    EXPECT_EQ(undo + 1, proxy.GetCountUndo());
    for (int target = 0; target < 48; ++target)
    {
        EXPECT_EQ(CValue(0.8f), EngineDimmer(engineList, target)) << target;
    }
}

TEST(CueViewTraffic, AChaseStepInTheCueListEditorStaysWithinTheMirrorBudget)
{
    SChaseShow show;
    CPrxCueList* list = show.List();
    ASSERT_NE(nullptr, list);
    show.ui.Proxy()->GetSelectionCueList()->Select(list);
    CViewCueList* editor = show.ui.Add<CViewCueList>(show.ui.Proxy());
    editor->SetRect(SkinPictures::Box(0, 0, 1024, 600));
    editor->SetVisible(false);
    editor->SetVisible(true);
    ASSERT_TRUE(show.ui.Bench().Settle(400));
    ASSERT_EQ(16u, editor->GetCueGrid()->GetRowCount());
    show.ui.Capture();
    show.Play();
    const SChaseCost cost = RunChase(show.ui, list, editor->GetCueGrid(), 200);
    cost.Print("the cue list editor");
    ExpectChaseWithinBudget(cost, editor->GetCueGrid()->GetVisibleRowCount());
    ExpectRowsRepaintedInFull(show.ui, list);
}

TEST(CueViewTraffic, AChaseStepInThePlaybackPreviewStaysWithinTheMirrorBudget)
{
    SChaseShow show;
    CPrxCueList* list = show.List();
    ASSERT_NE(nullptr, list);
    show.Play();
    show.ui.Ticks(10);
    CViewPlayback* settings = show.ui.Add<CViewPlayback>(show.ui.Proxy());
    settings->SetRect(SkinPictures::Box(0, 0, 1000, 700));
    show.ui.Proxy()->GetSelectionPlayback()->Select(show.ui.Proxy()->GetPlaybackManager()->GetPlayback(0, 0));
    show.ui.Capture();
    CPreviewCuelist* preview = settings->GetPreviewCuelist();
    ASSERT_EQ(list, preview->GetCueList());
    ASSERT_EQ(16u, preview->GetGrid()->GetRowCount());
    const SChaseCost cost = RunChase(show.ui, list, preview->GetGrid(), 200);
    cost.Print("the playback preview");
    ExpectChaseWithinBudget(cost, preview->GetGrid()->GetVisibleRowCount());
    ExpectRowsRepaintedInFull(show.ui, list);
}
