/*
 * Compares the cue list manager and the editor, sized to fill a 1024×768 screen, with stored
 * golden images, and counts grid cell draws while a list runs. Each test builds a show, selects a
 * list, settles or steps a fixed number of frames, then captures. The running-list tests drive
 * playback (0, 0) in the engine: they set it to the cue-list function with the list's label, raise
 * it to full level and press and release Go.
 */
#include "support/CueViewSupport.h"
#include "support/GoldenImage.h"
#include "proxy/cues/PrxCue.h"
#include "proxy/cues/PrxSelectionCue.h"
#include "engine/playback/Playback.h"
#include "engine/playback/PlaybackManager.h"
#include "proxy/playback/PrxPlayback.h"
#include "ui/views/AreaViewCueListManager.h"
#include "ui/views/ViewCueList.h"

#include <gtest/gtest.h>

// The cue list views at XGA, each filling the screen.
TEST(CueListGoldens, ManagerWithThreeLists)
{
    SCueView<CAreaViewCueListManager> manager(Dimmers(2), {{"Wash", true, "00-00-02-50", {"F1", "F2"}, 3},
                                                           {"Chase", false, "00-00-00-00", {"F1"}, 1},
                                                           {"Empty", true, "00-01-00-00", {}, 0}});
    manager.view->SetRect(SkinPictures::Box(0, 0, 1024, 768));
    // Selecting the second list makes the captured image include a selected row.
    manager.Selection().Select(manager.List(1));
    ASSERT_TRUE(manager.Settle());
    EXPECT_TRUE(MatchesGolden("cue-list-manager-xga", manager.ui.Capture()));
}

TEST(CueListGoldens, EditorCuePageWithARunningList)
{
    SCueView<CViewCueList> editor(Dimmers(2), {{"Wash", true, "00-00-02-50", {"F1", "F2"}, 4}});
    editor.Selection().Select(editor.List(0));
    editor.view->SetVisible(false);
    editor.view->SetVisible(true);
    editor.view->SetRect(SkinPictures::Box(0, 0, 1024, 768));
    // Cue 2 is selected, and every fade-in is set to 20 s so cues are still fading when the frame
    // is captured.
    editor.Proxy().GetSelectionCue()->Select(editor.List(0)->GetCue(2));
    CTimeValue slow;
    slow.SetSeconds(20.0);
    for (uint32_t i = 0; i < 4; ++i)
    {
        editor.List(0)->GetCue(i)->SetFadeIn(slow);
    }
    ASSERT_TRUE(editor.Settle());
    CPlayback* playback = editor.ui.Bench().engine.GetPlaybackManager()->GetPlayback(0, 0);
    playback->SetFunction(CPrxPlayback::kFunctionCueList);
    playback->SetLabel("Wash");
    playback->SetLevel(1.0f, false);
    // Each Go is a press and a release. The second Go, 20 ticks later, moves the list on to the
    // next cue.
    playback->SetButtonGo(true, false);
    playback->SetButtonGo(false, false);
    editor.ui.Ticks(20);
    playback->SetButtonGo(true, false);
    playback->SetButtonGo(false, false);
    // A running list never settles: a fixed number of stepped frames.
    editor.ui.Ticks(200);
    EXPECT_TRUE(MatchesGolden("cue-list-editor-cues-xga", editor.ui.Capture()));
}

TEST(CueListGoldens, EditorTargetPageWithAMissingFixture)
{
    // "Gone" names no patched fixture. The target page (mode 1) is captured with it listed between
    // F1 and F2.
    SCueView<CViewCueList> editor(Dimmers(2), {{"Wash", true, "00-00-00-00", {"F1", "Gone", "F2"}, 1}});
    editor.Selection().Select(editor.List(0));
    editor.view->SetVisible(false);
    editor.view->SetVisible(true);
    editor.view->SetRect(SkinPictures::Box(0, 0, 1024, 768));
    editor.view->SetMode(1);
    ASSERT_TRUE(editor.Settle());
    EXPECT_TRUE(MatchesGolden("cue-list-editor-targets-xga", editor.ui.Capture()));
}

// While a list runs, each frame repaints the rows whose position or
// progress moved, not the whole grid.
TEST(CueListGoldens, ARunningListRepaintsOnlyTheRunningRows)
{
    // Sixteen cues, with only the first fading for 20 s, so one cue runs while the other rows stay
    // still.
    SCueView<CViewCueList> editor(Dimmers(2), {{"Wash", true, "00-00-00-00", {"F1", "F2"}, 16}});
    editor.Selection().Select(editor.List(0));
    editor.view->SetVisible(false);
    editor.view->SetVisible(true);
    editor.view->SetRect(SkinPictures::Box(0, 0, 1024, 768));
    CTimeValue slow;
    slow.SetSeconds(20.0);
    editor.List(0)->GetCue(0)->SetFadeIn(slow);
    ASSERT_TRUE(editor.Settle());
    CPlayback* playback = editor.ui.Bench().engine.GetPlaybackManager()->GetPlayback(0, 0);
    playback->SetFunction(CPrxPlayback::kFunctionCueList);
    playback->SetLabel("Wash");
    playback->SetLevel(1.0f, false);
    playback->SetButtonGo(true, false);
    playback->SetButtonGo(false, false);
    editor.ui.Ticks(20);
    CGrid* grid = editor.view->GetCueGrid();
    ASSERT_EQ(16u, grid->GetRowCount());
    const uint64_t before = grid->GetCellDrawCount();
    const int frames = 20;
    editor.ui.Ticks(frames);
    const uint64_t drawn = grid->GetCellDrawCount() - before;
    // The running cue's row moves every frame; the grid has 16 x 7 cells.
    EXPECT_GT(drawn, 0u);
    // With 7 columns, redrawing only the running row allows at most 20 frames × 7 = 140 cell
    // draws. A full-grid repaint would draw 112 cells every frame.
    EXPECT_LE(drawn, static_cast<uint64_t>(frames) * 7u) << drawn;
}
