/*
 * Checks the play view, a grid of playback cells that shows either faders (kind 0) or buttons
 * (kind 1), by driving it with simulated mouse, key and command input. Most tests build an
 * SPlayView, assign cue lists on the engine side, and assert Settle before reading back either the
 * view or the engine playbacks. Selection goes through the shared playback selection, so the
 * enabled buttons, the cell highlights and the paste targets all follow it. The last two tests use
 * the full main screen or a freshly built root instead, to check window switching and when the
 * stored kind is taken and written.
 */
#include "engine/Engine.h"
#include "engine/core/Options.h"
#include "engine/playback/Playback.h"
#include "engine/playback/PlaybackManager.h"
#include "proxy/ProxyTavrik.h"
#include "proxy/clipboard/PrxClipboard.h"
#include "proxy/core/PrxOptions.h"
#include "proxy/playback/PrxPlayback.h"
#include "proxy/playback/PrxPlaybackManager.h"
#include "proxy/playback/PrxSelectionPlayback.h"
#include "support/MainScreenSupport.h"
#include "support/PlayViewSupport.h"
#include "ui/main/AreaDisplay.h"
#include "ui/main/AreaTavrik.h"
#include "ui/main/ViewPlayback.h"
#include "support/GoldenImage.h"
#include "support/UiHarness.h"
#include "ui/main/AreaViewPlay.h"
#include "ui/main/AreaViewPlayback.h"
#include "ui/dialogs/DialogPlaybackAssignment.h"
#include "ui/dialogs/DialogPlaybackBundle.h"
#include "ui/widgets/SkinPictures.h"
#include "ui/graphics/Screen.h"
#include "ui/widgets/CaptionBar.h"
#include "ui/widgets/ViewButton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(PlayView, ButtonsFollowTheSizeOfTheSelection)
{
    SPlayView play;
    // Each row gives the selected indices and whether the buttons that need a selection, and the
    // swap button, should be enabled.
    struct SCase
    {
        std::vector<uint32_t> selected;
        bool needsOne;
        bool swap;
    };
    // Rows are nothing, one playback and two playbacks: Assign, Bundle and Bank Safe need at least
    // one, Swap needs exactly one, and Clear stays enabled in all three.
    const std::vector<SCase> cases = {{{}, false, false}, {{4}, true, true}, {{4, 9}, true, false}};
    for (const SCase& row : cases)
    {
        std::vector<CPrxPlayback*> playbacks;
        for (uint32_t index : row.selected)
        {
            playbacks.push_back(play.Playback(index));
        }
        // The first row passes an empty list, so it checks the view with no playback selected.
        play.Selection()->SelectList(playbacks);
        EXPECT_TRUE(play.view->GetClearButton()->IsEnabled());
        for (CViewButton* button :
             {play.view->GetAssignButton(), play.view->GetBundleButton(), play.view->GetBankSafeButton()})
        {
            // The row size and the button text are streamed so that a failure names both.
            EXPECT_EQ(row.needsOne, button->IsEnabled()) << row.selected.size() << " " << button->GetText();
        }
        EXPECT_EQ(row.swap, play.view->GetSwapButton()->IsEnabled()) << row.selected.size();
    }
    // With nothing selected the handlers open nothing either.
    play.Selection()->Clear();
    // The button is forced on so the press reaches its handler; the check is that the handler
    // itself opens no dialog with an empty selection.
    play.view->GetAssignButton()->SetEnabled(true);
    play.Press(play.view->GetAssignButton());
    EXPECT_EQ(nullptr, play.view->GetAssignmentDialog());
}

TEST(PlayView, DraggingSpansARectangleAcrossBanksWithThePressedPlaybackFirst)
{
    SPlayView play;
    // Bank 2 column 3 is index 8 + 2 = 10; bank 4 column 1 is 24.
    const CPoint from = play.CellCentre(10);
    const CPoint to = play.CellCentre(24);
    play.ui.MouseDown(from.x, from.y);
    // The press alone selects just the pressed cell.
    EXPECT_EQ(std::vector<int>({10}), play.Selected());
    play.ui.Move(to.x, to.y);
    // The rectangle covers columns 1 to 3 of banks 2 to 4, nine cells; the pressed 10 is listed
    // first and the rest follow bank by bank without it: 8, 9, 16, 17, 18, 24, 25, 26.
    EXPECT_EQ(std::vector<int>({10, 8, 9, 16, 17, 18, 24, 25, 26}), play.Selected());
    // Over a gap or a label the last cell passed stays the corner.
    play.ui.Move(5, 5);
    // The count stays at the nine of the last rectangle.
    EXPECT_EQ(9u, play.Selection()->GetCount());
    const CPoint back = play.CellCentre(17);
    play.ui.Move(back.x, back.y);
    // Moving back to 17, bank 3 column 2, shrinks the rectangle to columns 2 and 3 of banks 2 and
    // 3: 10 first, then 9, 17, 18.
    EXPECT_EQ(std::vector<int>({10, 9, 17, 18}), play.Selected());
    play.ui.MouseUp(back.x, back.y);
    // After the release the pointer moves without selecting.
    play.ui.Move(to.x, to.y);
    EXPECT_EQ(4u, play.Selection()->GetCount());
    // A press outside every cell changes nothing.
    play.ui.Click(5, 5);
    EXPECT_EQ(4u, play.Selection()->GetCount());
}

TEST(PlayView, ArrowKeysStepAndWrap)
{
    // Each row holds the index selected before the key (-1 for none), the key, and the single
    // index expected after it.
    struct SCase
    {
        int start;
        SDLKey key;
        int expected;
    };
    // With 64 cells in rows of 8, Left and Right step by one and Up and Down by eight. Stepping
    // off either end lands on the other end, so 58 down gives 0 and 5 up gives 63. With nothing
    // selected, Left and Up start at 63 and Right and Down at 0.
    const std::vector<SCase> cases = {
        {-1, SDLK_LEFT, 63}, {-1, SDLK_UP, 63},   {-1, SDLK_RIGHT, 0},  {-1, SDLK_DOWN, 0},
        {0, SDLK_LEFT, 63},  {63, SDLK_RIGHT, 0}, {5, SDLK_UP, 63},     {3, SDLK_DOWN, 11},
        {58, SDLK_DOWN, 0},  {20, SDLK_UP, 12},   {20, SDLK_RIGHT, 21},
    };
    // One view serves every row; each row sets its own start first, so earlier rows carry nothing
    // over.
    SPlayView play;
    for (const SCase& row : cases)
    {
        // A start of -1 passes null to Select in place of a playback.
        play.Selection()->Select(row.start < 0 ? nullptr : play.Playback(static_cast<uint32_t>(row.start)));
        play.ui.Key(row.key);
        EXPECT_EQ(std::vector<int>({row.expected}), play.Selected()) << row.start << " key " << row.key;
    }
}

TEST(PlayView, SwitchingTheKindEmptiesTheSelectionAndKeepsAnArmedSwap)
{
    SPlayView play;
    // Place 1 holds "Wash up" among the faders and "Chase" among the buttons, so the swap below
    // shows which kind it acted on.
    play.Assign(0, 1, "Wash up");
    play.Assign(1, 1, "Chase");
    ASSERT_TRUE(play.ui.Settle());
    // The view starts on the faders, and the kind button names the other kind.
    ASSERT_EQ(0, play.view->GetKind());
    EXPECT_EQ("PLAYBACK FADERS", play.view->GetCaptionBar()->GetCaption());
    EXPECT_EQ("Go Buttons", play.view->GetKindButton()->GetText());
    play.Selection()->Select(play.Playback(1));
    // S arms a swap while fader playback 1 is selected.
    play.ui.Key(SDLK_s);
    EXPECT_TRUE(play.view->GetSwapButton()->IsOn());
    // Tab switches the kind: the selection is emptied, but the armed swap stays on.
    play.ui.Key(SDLK_TAB);
    EXPECT_EQ(1, play.view->GetKind());
    EXPECT_EQ(0u, play.Selection()->GetCount());
    EXPECT_EQ("PLAYBACK BUTTONS", play.view->GetCaptionBar()->GetCaption());
    EXPECT_EQ("Go Faders", play.view->GetKindButton()->GetText());
    // The cells now hold the button playbacks, checked at place 5.
    EXPECT_EQ(play.Playback(5), play.view->GetCells()[5]->GetPlayback());
    EXPECT_TRUE(play.view->GetSwapButton()->IsOn());
    // The press swaps within the buttons: place 1 with place 6.
    const CPoint cell = play.CellCentre(6);
    play.ui.Click(cell.x, cell.y);
    ASSERT_TRUE(play.ui.Settle());
    EXPECT_FALSE(play.view->GetSwapButton()->IsOn());
    // "Chase" now sits at button place 6 while fader place 1 still holds "Wash up", so the swap
    // used place 1 of the kind shown and not the fader selected when it was armed; it then disarms
    // and selects the pressed place.
    EXPECT_EQ("Chase", play.Engine(1, 6)->GetLabel());
    EXPECT_EQ("Wash up", play.Engine(0, 1)->GetLabel());
    EXPECT_EQ(std::vector<int>({6}), play.Selected());
}

TEST(PlayView, HoldingClearClearsEveryPlaybackOfTheKindShown)
{
    SPlayView play;
    play.Assign(0, 0, "Wash up");
    play.Assign(0, 63, "Spots");
    play.Assign(1, 0, "Chase");
    ASSERT_TRUE(play.ui.Settle());
    // The press lands 5 pixels inside the clear button's corner.
    const CRect rect = play.view->GetClearButton()->GetScreenRect();
    play.ui.MouseDown(rect.GetX() + 5, rect.GetY() + 5);
    // 1.2 seconds pass between press and release, so this is a hold rather than a click.
    play.ui.Seconds(1.2f);
    play.ui.MouseUp(rect.GetX() + 5, rect.GetY() + 5);
    ASSERT_TRUE(play.ui.Settle());
    // Both fader playbacks, first and last place, lose their function, while button place 0 keeps
    // "Chase": only the kind shown is cleared.
    EXPECT_EQ(CPrxPlayback::kFunctionNone, play.Engine(0, 0)->GetFunction());
    EXPECT_EQ(CPrxPlayback::kFunctionNone, play.Engine(0, 63)->GetFunction());
    EXPECT_EQ("Chase", play.Engine(1, 0)->GetLabel());
}

TEST(PlayView, PasteFillsAsManyAsBothCountsAllowAndCutThenPasteRestores)
{
    // Each row holds how many playbacks are copied, how many targets are selected, and how many
    // targets should change, which is the smaller of the two.
    struct SCase
    {
        int copied;
        int selected;
        int changed;
    };
    // 3 copied onto 5 selected changes 3; 5 copied onto 2 selected changes 2.
    const std::vector<SCase> cases = {{3, 5, 3}, {5, 2, 2}};
    for (const SCase& row : cases)
    {
        // Each row starts from a fresh view.
        SPlayView play;
        std::vector<CPrxPlayback*> sources;
        for (int i = 0; i < row.copied; ++i)
        {
            // Source i carries bundle i + 1, so the pasted bundles show the order in which the
            // sources landed.
            play.Assign(0, i, "Chase", static_cast<uint32_t>(i + 1));
            sources.push_back(play.Playback(static_cast<uint32_t>(i)));
        }
        ASSERT_TRUE(play.ui.Settle());
        play.Selection()->SelectList(sources);
        play.ui.Command(ueCopy);
        ASSERT_EQ(static_cast<uint32_t>(row.copied), g_clipboard->GetCount());
        std::vector<CPrxPlayback*> targets;
        for (int i = 0; i < row.selected; ++i)
        {
            // Targets start at place 40, clear of the sources at 0 to 4.
            targets.push_back(play.Playback(static_cast<uint32_t>(40 + i)));
        }
        play.Selection()->SelectList(targets);
        play.ui.Command(uePaste);
        ASSERT_TRUE(play.ui.Settle());
        for (int i = 0; i < row.selected; ++i)
        {
            // Target i changes only when i is below the expected count; the rest keep an empty
            // label and bundle 0.
            const bool changed = i < row.changed;
            EXPECT_EQ(changed ? "Chase" : "", play.Engine(0, 40 + i)->GetLabel()) << i;
            EXPECT_EQ(changed ? static_cast<uint32_t>(i + 1) : 0u, play.Engine(0, 40 + i)->GetBundle()) << i;
        }
    }
    SPlayView play;
    play.Assign(0, 7, "Spots", 4);
    ASSERT_TRUE(play.ui.Settle());
    // The cut and the paste run with no new selection between them, so the paste fills place 7
    // again and brings back function, label and bundle.
    play.Selection()->Select(play.Playback(7));
    play.ui.Command(ueCut);
    ASSERT_TRUE(play.ui.Settle());
    EXPECT_EQ(CPrxPlayback::kFunctionNone, play.Engine(0, 7)->GetFunction());
    play.ui.Command(uePaste);
    ASSERT_TRUE(play.ui.Settle());
    EXPECT_EQ(CPrxPlayback::kFunctionCueList, play.Engine(0, 7)->GetFunction());
    EXPECT_EQ("Spots", play.Engine(0, 7)->GetLabel());
    EXPECT_EQ(4u, play.Engine(0, 7)->GetBundle());
}

TEST(PlayView, CellsShowLabelBadgesAndSelection)
{
    SPlayView play;
    // Place 0 resolves to a cue list and has bundle 3, place 1 names a list that does not resolve,
    // and place 2 has no assignment but has the background flag.
    play.Assign(0, 0, "Wash up", 3);
    play.Assign(0, 1, "Nowhere");
    play.Engine(0, 2)->SetBackground(true);
    ASSERT_TRUE(play.ui.Settle());
    const std::vector<CAreaViewPlayback*>& cells = play.view->GetCells();
    EXPECT_EQ("Wash up", cells[0]->GetShownName());
    EXPECT_TRUE(cells[0]->IsResolved());
    // A resolved cue list draws in green; the unassigned place 2 shows "-" in grey.
    EXPECT_TRUE(CRgba(0, 255, 0, 255) == cells[0]->GetForegroundColour());
    EXPECT_FALSE(cells[1]->IsResolved());
    EXPECT_EQ("-", cells[2]->GetShownName());
    EXPECT_TRUE(CRgba(128, 128, 128, 255) == cells[2]->GetForegroundColour());
    // The badges: a bundle number draws pixels, bundle 0 none; "BG" only
    // with the flag.
    const auto opaque = [](const CKelmarImage& image)
    {
        int count = 0;
        for (uint32_t i = 0; i < image.GetPixelCount(); ++i)
        {
            count += image.GetPixelByIndex(i).GetAlpha() != 0 ? 1 : 0;
        }
        return count;
    };
    EXPECT_GT(opaque(cells[0]->GetBundleBadge()), 0);
    EXPECT_EQ(0, opaque(cells[1]->GetBundleBadge()));
    EXPECT_GT(opaque(cells[2]->GetBackgroundBadge()), 0);
    EXPECT_EQ(0, opaque(cells[0]->GetBackgroundBadge()));
    play.Selection()->Select(play.Playback(0));
    EXPECT_TRUE(cells[0]->IsSelected());
    // Selected: the label filled with the function colour.
    EXPECT_TRUE(CRgba(0, 255, 0, 255) == cells[0]->GetLabelImage().GetPixelAt(CPoint(1, 1)));
    // A tiny cell keeps its fill and draws no text.
    cells[3]->SetRect(SkinPictures::Box(0, 0, 12, 12));
    cells[3]->BuildLabel();
    // Under a 12-pixel box the label image is still 8 pixels wide and not empty.
    EXPECT_EQ(8, cells[3]->GetLabelImage().GetWidth());
}

TEST(PlayView, XgaMatchesItsGolden)
{
    // One capture covers a resolved list with a bundle, an unresolved list, a place with only the
    // background flag, and a selected chase with bundle and background flag.
    SPlayView play;
    play.Assign(0, 0, "Wash up", 3);
    play.Assign(0, 9, "Nowhere");
    play.Engine(0, 2)->SetBackground(true);
    play.Assign(0, 18, "Chase", 12);
    play.Engine(0, 18)->SetBackground(true);
    ASSERT_TRUE(play.ui.Settle());
    play.Selection()->Select(play.Playback(18));
    // MatchesGolden compares the capture with the stored image named "play-view-xga".
    EXPECT_TRUE(MatchesGolden("play-view-xga", play.ui.Capture()));
}

TEST(PlayView, ADoubleClickOnACellOpensThePlaybackSettingsOfThatPlayback)
{
    SMainScreen screen;
    CAreaDisplay* display = screen.root->GetDisplay();
    // Reset makes the play view the central window before a cell is located.
    display->Reset(CAreaDisplay::kWindowPlay);
    screen.ui.Capture();
    CAreaViewPlay* view = static_cast<CAreaViewPlay*>(display->GetWindow(CAreaDisplay::kWindowPlay));
    ASSERT_TRUE(view->IsVisible());
    const CPoint cell = SMainScreen::Centre(view->GetCells()[12]);
    screen.ui.DoubleClick(cell.x, cell.y);
    EXPECT_EQ(CAreaDisplay::kWindowPlayback, display->GetCurrent());
    CViewPlayback* settings = static_cast<CViewPlayback*>(display->GetWindow(CAreaDisplay::kWindowPlayback));
    // The settings window takes the playback at place 12 of the view's current kind, as held by
    // the bench root's manager.
    EXPECT_EQ(screen.bench.root.GetPlaybackManager()->GetPlayback(view->GetKind(), 12),
              settings->GetPlayback());
    // Escape in the settings goes back to the play view.
    screen.ui.Key(SDLK_ESCAPE);
    EXPECT_EQ(CAreaDisplay::kWindowPlay, display->GetCurrent());
    EXPECT_EQ(nullptr, settings->GetPlayback()) << "hidden, the window shows no playback";
}

// After a restart the settings reach the interface only after the main
// screen was built: the play view takes the stored kind when they arrive or
// when it is shown, keeps the operator's own switch whatever other setting
// changes, and leaves the stored kind alone when it was never shown.
TEST(PlayView, OpensOnTheStoredKindOnceTheSettingsArrive)
{
    struct SCase
    {
        const char* name;
        bool shownAtArrival; // the play view is the central window when the settings arrive
        bool shownLater;
        bool switchKind; // Tab, then another setting changes
        int kindShown;   // -1: never shown
        uint32_t storedAfter;
    };
    // Only the operator's Tab leaves faders (0) stored; every other row keeps buttons (1),
    // including the row where the view is never shown.
    const SCase cases[] = {
        {"shown when the settings arrive", true, false, false, 1, 1},
        {"shown after they arrived", false, true, false, 1, 1},
        {"never shown", false, false, false, -1, 1},
        {"switched by the operator", false, true, true, 0, 0},
    };
    for (const SCase& row : cases)
    {
        SCOPED_TRACE(row.name);
        // Each row builds its own engine, so the stored kind is set to 1 afresh.
        CUiHarness ui(CUiHarness::Setup().WithEngine(CueMirrorIdleShow()));
        // The settings file said buttons.
        ui.Bench().engine.GetOptions()->SetTabPlay(1);
        CAreaTavrik* root = new CAreaTavrik(nullptr, ui.Proxy());
        // The root is set before Start, so the stored value arrives only after the main screen
        // exists.
        ui.SetRoot(root);
        CAreaDisplay* display = root->GetDisplay();
        CAreaViewPlay* view = static_cast<CAreaViewPlay*>(display->GetWindow(CAreaDisplay::kWindowPlay));
        ASSERT_NE(nullptr, view);
        if (row.shownAtArrival)
        {
            display->Reset(CAreaDisplay::kWindowPlay);
        }
        ASSERT_TRUE(ui.Start());
        // Start has delivered the stored buttons kind to the proxy options before any showing or
        // switching.
        ASSERT_EQ(1u, ui.Proxy()->GetOptions()->GetTabPlay());
        if (row.shownLater)
        {
            display->Reset(CAreaDisplay::kWindowPlay);
            ui.Capture();
        }
        if (row.switchKind)
        {
            ASSERT_EQ(1, view->GetKind());
            ui.Key(SDLK_TAB);
            CPrxOptions* options = ui.Proxy()->GetOptions();
            // Flipping the sounds option makes another options change arrive after the Tab, and
            // that change must not undo the operator's switch.
            options->SetEnableSounds(!options->GetEnableSounds());
            ASSERT_TRUE(ui.Settle());
        }
        if (row.kindShown >= 0)
        {
            ASSERT_TRUE(view->IsVisible());
            EXPECT_EQ(row.kindShown, view->GetKind());
            EXPECT_EQ(row.kindShown == 1 ? "PLAYBACK BUTTONS" : "PLAYBACK FADERS",
                      view->GetCaptionBar()->GetCaption());
            // Cell 7 must hold the playback of the kind shown, so the cells follow the kind and
            // not only the caption.
            EXPECT_EQ(ui.Proxy()->GetPlaybackManager()->GetPlayback(row.kindShown, 7),
                      view->GetCells()[7]->GetPlayback());
        }
        // The program ends: the screen goes, the engine keeps the setting.
        ui.SetRoot(new CBareRoot());
        ASSERT_TRUE(ui.Settle());
        EXPECT_EQ(row.storedAfter, ui.Proxy()->GetOptions()->GetTabPlay());
    }
}
