/*
 * Tests for the playback assignment and bundle dialogs, driven through the play view as a user
 * would drive them: select playbacks, press the view's button or key, pick items in the proxy's
 * selection lists, then close with a button or key. SDialogs adds helpers for these steps to
 * SPlayView. Close presses a button and then runs one tick, because the dialog's result reaches
 * its owner on a tick, and settles so the engine's changes can be read. Results are read back
 * through Engine(0, index), and undo is checked one applied change at a time.
 */
#include "proxy/cues/PrxCueList.h"
#include "proxy/cues/PrxCueListManager.h"
#include "proxy/cues/PrxSelectionCueList.h"
#include "proxy/cues/PrxSelectionStackList.h"
#include "proxy/cues/PrxStackList.h"
#include "proxy/cues/PrxStackListManager.h"
#include "support/GoldenImage.h"
#include "support/PlayViewSupport.h"
#include "ui/dialogs/DialogPlaybackAssignment.h"
#include "ui/dialogs/DialogPlaybackBundle.h"
#include "ui/widgets/ViewButton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
struct SDialogs : SPlayView
{
    // Collects the playbacks at the given indexes in the order given and hands them to the view's
    // selection as one list; several picked lists are dealt out to the playbacks in that order.
    void SelectPlaybacks(const std::vector<uint32_t>& indexes)
    {
        std::vector<CPrxPlayback*> playbacks;
        for (uint32_t index : indexes)
        {
            playbacks.push_back(Playback(index));
        }
        Selection()->SelectList(playbacks);
    }
    // Looks each label up in the proxy's cue-list manager and makes those lists the cue-list
    // selection; an empty label list leaves the selection empty, which the dialog treats as no
    // pick.
    void PickCueLists(const std::vector<std::string>& labels)
    {
        std::vector<CPrxCueList*> lists;
        for (const std::string& label : labels)
        {
            lists.push_back(ui.Proxy()->GetCueListManager()->FindCueList(label));
        }
        ui.Proxy()->GetSelectionCueList()->SelectList(lists);
    }
    // Opens the dialog the way the assign button does and returns the view's pointer to it, which
    // is null if nothing opened.
    CDialogPlaybackAssignment* OpenAssignment()
    {
        Press(view->GetAssignButton());
        return view->GetAssignmentDialog();
    }
    // A dialog button pressed, then the tick that hands the result over.
    void Close(CAreaButton* button)
    {
        Press(button);
        ui.Ticks(1);
        EXPECT_TRUE(ui.Settle());
    }
    // Reads each playback's label from the engine side, so the check sees what was applied, not
    // what the proxy shows.
    std::vector<std::string> Labels(const std::vector<int>& indexes)
    {
        std::vector<std::string> labels;
        for (int index : indexes)
        {
            labels.push_back(Engine(0, index)->GetLabel());
        }
        return labels;
    }
};
} // namespace

TEST(PlaybackAssignment, OnePickGoesToEveryPlaybackSeveralAreDealtOutInOrder)
{
    struct SCase
    {
        std::vector<std::string> picked;
        std::vector<std::string> expected;
    };
    // One pick goes to all three playbacks; two picks fill the first two in order and the third
    // keeps Old; no pick changes none of them.
    const std::vector<SCase> cases = {
        {{"Spots"}, {"Spots", "Spots", "Spots"}},
        {{"Wash up", "Chase"}, {"Wash up", "Chase", "Old"}},
        {{}, {"Old", "Old", "Old"}},
    };
    for (const SCase& row : cases)
    {
        // A fresh screen for each case, so the undo history holds only this case's assignments.
        SDialogs screen;
        for (int index : {3, 4, 5})
        {
            // Every playback starts on Old, so a playback the dialog skipped is easy to tell from
            // one it changed.
            screen.Assign(0, index, "Old");
        }
        ASSERT_TRUE(screen.ui.Settle());
        screen.SelectPlaybacks({3, 4, 5});
        CDialogPlaybackAssignment* dialog = screen.OpenAssignment();
        ASSERT_NE(nullptr, dialog);
        EXPECT_EQ(CDialogPlaybackAssignment::kModeCueLists, dialog->GetMode());
        screen.PickCueLists(row.picked);
        screen.Close(dialog->GetOkButton());
        EXPECT_EQ(nullptr, screen.view->GetAssignmentDialog());
        EXPECT_EQ(row.expected, screen.Labels({3, 4, 5})) << row.picked.size() << " picked";
        // Each assignment is undoable on its own.
        for (size_t i = 0; i < std::min<size_t>(row.picked.empty() ? 0 : 3, 3); ++i)
        {
            // Undoes only the playbacks that changed: two undos for the two-pick case, three for
            // one pick, none for no pick. The check after the loop shows that each undo reverted
            // exactly one assignment.
            if (row.expected[i] != "Old")
            {
                screen.ui.Proxy()->Undo();
                ASSERT_TRUE(screen.ui.Settle());
            }
        }
        EXPECT_EQ(std::vector<std::string>({"Old", "Old", "Old"}), screen.Labels({3, 4, 5}));
    }
}

TEST(PlaybackAssignment, ClearUnassignsEveryPlaybackAndUndoRestoresThem)
{
    SDialogs screen;
    screen.Assign(0, 8, "Wash up");
    screen.Assign(0, 9, "Chase");
    ASSERT_TRUE(screen.ui.Settle());
    screen.SelectPlaybacks({8, 9});
    CDialogPlaybackAssignment* dialog = screen.OpenAssignment();
    ASSERT_NE(nullptr, dialog);
    // Clear applies without any pick; it unassigns both selected playbacks.
    screen.Close(dialog->GetClearButton());
    EXPECT_EQ(CPrxPlayback::kFunctionNone, screen.Engine(0, 8)->GetFunction());
    EXPECT_EQ(CPrxPlayback::kFunctionNone, screen.Engine(0, 9)->GetFunction());
    // Two undos, because each playback's clear is its own undo step.
    screen.ui.Proxy()->Undo();
    screen.ui.Proxy()->Undo();
    ASSERT_TRUE(screen.ui.Settle());
    EXPECT_EQ(CPrxPlayback::kFunctionCueList, screen.Engine(0, 8)->GetFunction());
    EXPECT_EQ(std::vector<std::string>({"Wash up", "Chase"}), screen.Labels({8, 9}));
}

TEST(PlaybackAssignment, CancelAppliesNothingAndTabCyclesTheLists)
{
    SDialogs screen;
    screen.SelectPlaybacks({2});
    CDialogPlaybackAssignment* dialog = screen.OpenAssignment();
    ASSERT_NE(nullptr, dialog);
    EXPECT_TRUE(dialog->GetCueListGrid()->IsVisible());
    // Tab steps from cue lists to groups, stack lists and back to cue lists; only the current
    // mode's grid is visible.
    const std::vector<int> modes = {CDialogPlaybackAssignment::kModeGroups,
                                    CDialogPlaybackAssignment::kModeStackLists,
                                    CDialogPlaybackAssignment::kModeCueLists};
    for (int mode : modes)
    {
        screen.ui.Key(SDLK_TAB);
        EXPECT_EQ(mode, dialog->GetMode());
        EXPECT_EQ(mode == CDialogPlaybackAssignment::kModeGroups, dialog->GetGroupGrid()->IsVisible());
        EXPECT_EQ(mode == CDialogPlaybackAssignment::kModeStackLists,
                  dialog->GetStackListGrid()->IsVisible());
    }
    // A pick made and then Escape: the dialog closes and playback 2 stays unassigned.
    screen.PickCueLists({"Chase"});
    screen.ui.Key(SDLK_ESCAPE);
    screen.ui.Ticks(1);
    ASSERT_TRUE(screen.ui.Settle());
    EXPECT_EQ(nullptr, screen.view->GetAssignmentDialog());
    EXPECT_EQ(CPrxPlayback::kFunctionNone, screen.Engine(0, 2)->GetFunction());
}

TEST(PlaybackAssignment, PreselectOpensOnThePlaybacksTargetAndAnUnassignedOneInClear)
{
    SDialogs screen;
    screen.Assign(0, 1, "Chase");
    ASSERT_TRUE(screen.ui.Settle());
    // Built and shown directly, without a playback selection, so only Preselect decides the mode
    // and the picked list.
    CDialogPlaybackAssignment* dialog = new CDialogPlaybackAssignment(screen.view, screen.ui.Proxy());
    screen.view->ShowModal(dialog);
    dialog->Preselect(screen.Playback(1));
    EXPECT_EQ(CDialogPlaybackAssignment::kModeCueLists, dialog->GetMode());
    ASSERT_EQ(1u, screen.ui.Proxy()->GetSelectionCueList()->GetCount());
    EXPECT_EQ("Chase", screen.ui.Proxy()->GetSelectionCueList()->GetItem(0)->GetLabel());
    // Playback 6 has nothing assigned: the dialog opens in clear mode with the cue-lists tab still
    // on, and the earlier pick is dropped.
    dialog->Preselect(screen.Playback(6));
    EXPECT_EQ(CDialogPlaybackAssignment::kModeClear, dialog->GetMode());
    EXPECT_TRUE(dialog->GetCueListsButton()->IsOn());
    EXPECT_TRUE(dialog->GetClearButton()->IsOn());
    EXPECT_EQ(0u, screen.ui.Proxy()->GetSelectionCueList()->GetCount());
    // Ok without a pick clears the playback.
    dialog->Apply(screen.Playback(1));
    ASSERT_TRUE(screen.ui.Settle());
    EXPECT_EQ(CPrxPlayback::kFunctionNone, screen.Engine(0, 1)->GetFunction());
    // Hands a result to the owner and ticks once, so the dialog closes before the screen goes.
    dialog->SetResult(2);
    screen.ui.Ticks(1);
}

TEST(PlaybackAssignment, StackListsAreDealtOutToo)
{
    SDialogs screen;
    // Two stack lists for three playbacks: the third gets none and keeps its empty label.
    BuildStackList(screen.ui.Bench().engine, "Show A", {{"Wash up"}});
    BuildStackList(screen.ui.Bench().engine, "Show B", {{"Chase"}});
    ASSERT_TRUE(screen.ui.Settle());
    screen.SelectPlaybacks({0, 1, 2});
    CDialogPlaybackAssignment* dialog = screen.OpenAssignment();
    ASSERT_NE(nullptr, dialog);
    screen.Press(dialog->GetStackListsButton());
    CPrxStackListManager* lists = screen.ui.Proxy()->GetStackListManager();
    screen.ui.Proxy()->GetSelectionStackList()->SelectList(
        {lists->FindStackList("Show A"), lists->FindStackList("Show B")});
    screen.Close(dialog->GetOkButton());
    EXPECT_EQ(CPrxPlayback::kFunctionStackList, screen.Engine(0, 0)->GetFunction());
    EXPECT_EQ(std::vector<std::string>({"Show A", "Show B", ""}), screen.Labels({0, 1, 2}));
}

TEST(PlaybackAssignment, ACueListDeletedWhileTheDialogShowsItIsDropped)
{
    SDialogs screen;
    screen.SelectPlaybacks({0});
    CDialogPlaybackAssignment* dialog = screen.OpenAssignment();
    ASSERT_NE(nullptr, dialog);
    screen.PickCueLists({"Chase"});
    // Three cue lists are observed here, Chase among them.
    ASSERT_EQ(3u, dialog->GetObservedCueLists().GetCount());
    CEngine& engine = screen.ui.Bench().engine;
    // Removing Chase on the engine side drops it from the dialog and from the selection after one
    // settle.
    engine.GetCueListManager()->RemoveByLabel("Chase");
    ASSERT_TRUE(screen.ui.Settle());
    EXPECT_EQ(2u, dialog->GetObservedCueLists().GetCount());
    EXPECT_EQ(0u, screen.ui.Proxy()->GetSelectionCueList()->GetCount());
    // Painting the grid after the list went reads nothing stale.
    screen.ui.Capture();
    screen.Close(dialog->GetOkButton());
    // With the pick gone, Ok assigns nothing.
    EXPECT_EQ(CPrxPlayback::kFunctionNone, screen.Engine(0, 0)->GetFunction());
}

TEST(PlaybackAssignment, XgaMatchesItsGolden)
{
    SDialogs screen;
    screen.SelectPlaybacks({0});
    CDialogPlaybackAssignment* dialog = screen.OpenAssignment();
    ASSERT_NE(nullptr, dialog);
    screen.PickCueLists({"Chase"});
    EXPECT_TRUE(MatchesGolden("playback-assignment-xga", screen.ui.Capture()));
}

TEST(PlaybackBundle, KeysChooseWithoutClosingAndReturnAppliesToEverySelectedPlayback)
{
    SDialogs screen;
    // Playbacks 0 and 1 get bundles 3 and 7.
    screen.Assign(0, 0, "Wash up", 3);
    screen.Assign(0, 1, "Chase", 7);
    ASSERT_TRUE(screen.ui.Settle());
    screen.SelectPlaybacks({0, 1});
    screen.Press(screen.view->GetBundleButton());
    CDialogPlaybackBundle* dialog = screen.view->GetBundleDialog();
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ(3u, dialog->GetBundle());
    // Number buttons count from zero, so button 2 stands for bundle 3. A red number is one some
    // playback already uses: 3 and 7 are red, 5 is not yet.
    EXPECT_TRUE(dialog->GetNumberButtons()[2]->IsOn());
    const CRgba red(255, 0, 0, 255);
    EXPECT_TRUE(red == dialog->GetNumberButtons()[2]->GetForegroundColour());
    EXPECT_TRUE(red == dialog->GetNumberButtons()[6]->GetForegroundColour());
    EXPECT_FALSE(red == dialog->GetNumberButtons()[4]->GetForegroundColour());
    // A number that another playback joins while the dialog is open turns red.
    screen.Engine(1, 9)->SetBundle(5);
    ASSERT_TRUE(screen.ui.Settle());
    EXPECT_TRUE(red == dialog->GetNumberButtons()[4]->GetForegroundColour());
    screen.ui.Key(SDLK_9);
    EXPECT_EQ(9u, dialog->GetBundle());
    // Key 0 picks bundle 0, shown as the None button, and neither key closes the dialog.
    screen.ui.Key(SDLK_0);
    EXPECT_EQ(0u, dialog->GetBundle());
    EXPECT_TRUE(dialog->GetNoneButton()->IsOn());
    EXPECT_EQ(dialog, screen.view->GetBundleDialog()) << "a choice does not close";
    // Return applies the chosen bundle to both selected playbacks.
    screen.ui.Key(SDLK_RETURN);
    screen.ui.Ticks(1);
    ASSERT_TRUE(screen.ui.Settle());
    EXPECT_EQ(nullptr, screen.view->GetBundleDialog());
    EXPECT_EQ(0u, screen.Engine(0, 0)->GetBundle());
    EXPECT_EQ(0u, screen.Engine(0, 1)->GetBundle());
    // One undo puts playback 1 back on bundle 7.
    screen.ui.Proxy()->Undo();
    ASSERT_TRUE(screen.ui.Settle());
    EXPECT_EQ(7u, screen.Engine(0, 1)->GetBundle());
}

TEST(PlaybackBundle, EscapeAppliesNothing)
{
    SDialogs screen;
    screen.SelectPlaybacks({4});
    // Key b opens the bundle dialog, the same as the bundle button.
    screen.ui.Key(SDLK_b);
    CDialogPlaybackBundle* dialog = screen.view->GetBundleDialog();
    ASSERT_NE(nullptr, dialog);
    // Button 20 stands for bundle 21; Escape then discards it.
    screen.Press(dialog->GetNumberButtons()[20]);
    EXPECT_EQ(21u, dialog->GetBundle());
    screen.ui.Key(SDLK_ESCAPE);
    screen.ui.Ticks(1);
    ASSERT_TRUE(screen.ui.Settle());
    EXPECT_EQ(nullptr, screen.view->GetBundleDialog());
    EXPECT_EQ(0u, screen.Engine(0, 4)->GetBundle());
}

TEST(PlaybackBundle, XgaMatchesItsGolden)
{
    SDialogs screen;
    screen.Assign(0, 0, "Wash up", 3);
    // A playback in another row uses bundle 17, so the golden shows a red number beside the
    // selected playback's own 3.
    screen.Assign(1, 5, "Chase", 17);
    ASSERT_TRUE(screen.ui.Settle());
    screen.SelectPlaybacks({0});
    screen.Press(screen.view->GetBundleButton());
    ASSERT_NE(nullptr, screen.view->GetBundleDialog());
    EXPECT_TRUE(MatchesGolden("playback-bundle-xga", screen.ui.Capture()));
}
