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
#include "ui/DialogFloat.h"
#include "ui/PreviewCuelist.h"
#include "ui/SkinPictures.h"
#include "ui/ViewCue.h"
#include "ui/ViewCueList.h"
#include "ui/ViewPlayback.h"
#include "ui/widgets/GridAttribute.h"
#include "ui/widgets/GridSmart.h"
#include "ui/widgets/ViewButton.h"

#include <gtest/gtest.h>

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

// Messages of the cue-list mirror proper (lists and their cues), both ways.
uint64_t CueListMessages(const SMirrorCounters& spent)
{
    return spent.in.Macros(TCmdClass::CueList) + spent.out.Macros(TCmdClass::CueList) +
           spent.in.Macros(TCmdClass::Cue) + spent.out.Macros(TCmdClass::Cue);
}

// Runs a chase through playback 0 and counts, over its steps, the cue-list
// messages and the cells the grid composes.
struct SChaseCost
{
    int steps = 0;
    uint64_t messages = 0;
    uint64_t cells = 0;
    uint32_t columns = 1;
    double MessagesPerStep() const { return steps ? static_cast<double>(messages) / steps : 0.0; }
    double RowsPerStep() const { return steps ? static_cast<double>(cells) / columns / steps : 0.0; }
};

SChaseCost RunChase(CUiHarness& ui, CPrxCueList* list, const CGrid* grid, int ticks)
{
    ui.Seconds(1.0f); // the first step under way
    SChaseCost cost;
    cost.columns = grid->GetColumnCount();
    CMirrorBench& bench = ui.Bench();
    bench.CountOutgoing();
    const SMirrorCounters before = bench.counters;
    const uint64_t cells = grid->GetCellDrawCount();
    uint32_t current = list->GetCurrentCue();
    for (int tick = 0; tick < ticks; ++tick)
    {
        ui.Ticks(1);
        if (list->GetCurrentCue() != current)
        {
            current = list->GetCurrentCue();
            ++cost.steps;
        }
    }
    bench.CountOutgoing();
    cost.messages = CueListMessages(bench.Since(before));
    cost.cells = grid->GetCellDrawCount() - cells;
    return cost;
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
    const uint32_t batches = proxy.GetCountSent() - sent;
    ui.Bench().CountOutgoing();
    const SMirrorCounters spent = ui.Bench().Since(before);
    std::printf("Change on 48 rows of a 48 x 20 cue: %u batch(es), %u undo step(s), %llu stream values\n",
                batches, static_cast<unsigned>(proxy.GetCountUndo() - undo),
                static_cast<unsigned long long>(spent.out.Macros(TCmdClass::CueStream, TCmdCommand::Add)));
    EXPECT_EQ(1u, batches);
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
    std::printf(
        "16-cue chase in the cue list editor: %d steps, %.2f cue-list messages and %.2f rows repainted "
        "per step\n",
        cost.steps, cost.MessagesPerStep(), cost.RowsPerStep());
    ASSERT_GE(cost.steps, 5);
    EXPECT_LE(cost.MessagesPerStep(), 4.0);
    // The row losing the marker and the row taking it; nothing else.
    EXPECT_LE(cost.RowsPerStep(), 2.0);
}

TEST(CueViewTraffic, AChaseStepInThePlaybackPreviewStaysWithinTheMirrorBudget)
{
    SChaseShow show;
    CPrxCueList* list = show.List();
    ASSERT_NE(nullptr, list);
    show.Play();
    CViewPlayback* settings = show.ui.Add<CViewPlayback>(show.ui.Proxy());
    settings->SetRect(SkinPictures::Box(0, 0, 1000, 700));
    show.ui.Proxy()->GetSelectionPlayback()->Select(show.ui.Proxy()->GetPlaybackManager()->GetPlayback(0, 0));
    show.ui.Capture();
    CPreviewCuelist* preview = settings->GetPreviewCuelist();
    ASSERT_EQ(list, preview->GetCueList());
    ASSERT_EQ(16u, preview->GetGrid()->GetRowCount());
    const SChaseCost cost = RunChase(show.ui, list, preview->GetGrid(), 200);
    std::printf(
        "16-cue chase in the playback preview: %d steps, %.2f cue-list messages and %.2f rows repainted "
        "per step\n",
        cost.steps, cost.MessagesPerStep(), cost.RowsPerStep());
    ASSERT_GE(cost.steps, 5);
    EXPECT_LE(cost.MessagesPerStep(), 4.0);
    EXPECT_LE(cost.RowsPerStep(), 2.0);
}
