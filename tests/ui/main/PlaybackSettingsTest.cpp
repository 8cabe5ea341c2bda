/*
 * Tests the playback settings window, which shows and controls the first selected playback.
 * SSettings puts the window alone over the stepped engine's mirror and picks the playback by
 * selecting a fader, so texts and enabled controls can be read after changes made on the engine.
 * SSettingsSends opens the window for fader 2 on the main screen over a hand-fed root and reads
 * back as text what the window sends. The transport tests check that each button and key sends on
 * both press and release, and whether the key is consumed or passed on.
 */
#include "engine/core/CueVocabulary.h"
#include "engine/cues/CueList.h"
#include "engine/cues/CueListManager.h"
#include "proxy/cues/PrxCueList.h"
#include "proxy/cues/PrxCueListManager.h"
#include "proxy/cues/PrxSelectionCueList.h"
#include "support/GoldenImage.h"
#include "support/MainScreenSupport.h"
#include "support/PlayViewSupport.h"
#include "ui/main/AreaDisplay.h"
#include "ui/main/AreaPlaybackPointer.h"
#include "ui/dialogs/DialogPlaybackAssignment.h"
#include "ui/main/ViewPlayback.h"
#include "ui/widgets/Checkbox.h"
#include "ui/widgets/Label.h"
#include "ui/widgets/SoftFader.h"
#include "ui/widgets/ViewButton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The settings window alone over the stepped engine's mirror; its playback
// is the first selected one.
struct SSettings : SPlayView
{
    SSettings()
    {
        // The window is added over the same proxy as the play view; hiding the play view leaves
        // the settings alone on screen.
        settings = ui.Add<CViewPlayback>(ui.Proxy());
        settings->SetRect(SkinPictures::Box(0, 0, 1000, 700));
        view->SetVisible(false);
    }
    void Show(uint32_t fader)
    {
        // Selects place fader of kind 0, which the window follows, then captures a frame before
        // the test reads the window.
        Selection()->Select(Manager()->GetPlayback(0, fader));
        ui.Capture();
    }
    CViewPlayback* settings = nullptr;
};

using Bench = CProxyRootBench;

// The main screen over a hand-fed root with the settings of fader 2 open:
// what the window sends is read from the bench.
struct SSettingsSends : SMainScreen
{
    SSettingsSends()
    {
        // Opens the window for fader place 2 of kind 0.
        CAreaTavrik::OpenPlaybackSettings(root, nullptr, bench.root.GetPlaybackManager()->GetPlayback(0, 2));
        ui.Capture();
        // Window 11 of the display is taken as the settings window; the Sent call that follows
        // drains whatever opening sent, so each test starts from an empty record.
        settings = static_cast<CViewPlayback*>(root->GetDisplay()->GetWindow(11));
        Sent();
    }
    // Turns every macro sent since the last call into "<command number> <value>", with true or
    // false for a bool and std::to_string of the float otherwise, such as "0.500000" for 0.5; it
    // then forgets the requests so that the next call sees only new sends.
    std::vector<std::string> Sent()
    {
        std::vector<std::string> sent;
        for (const CMacro& macro : Bench::Macros(bench.Sent()))
        {
            const CValue value = macro.GetValue();
            std::string text = std::to_string(static_cast<int>(macro.GetCommand())) + " ";
            text += value.GetType() == vtBool ? (value.GetBool() ? "true" : "false")
                                              : std::to_string(value.GetFloat());
            sent.push_back(text);
        }
        bench.ForgetRequests();
        return sent;
    }
    // Builds the same text for an expected command, so value must be written the way
    // std::to_string writes a float, with six decimals.
    static std::string Command(TCmdCommand command, const char* value)
    {
        return std::to_string(static_cast<int>(command)) + " " + value;
    }
    CViewPlayback* settings = nullptr;
};
} // namespace

TEST(PlaybackSettings, TextsAndEnabledControlsFollowThePlayback)
{
    SSettings screen;
    // Fader place 1 resolves and has bundle 5, place 2 names a list that does not resolve, and
    // place 0 stays unassigned.
    screen.Assign(0, 1, "Wash up", 5);
    screen.Assign(0, 2, "Nowhere");
    ASSERT_TRUE(screen.ui.Settle());
    struct SCase
    {
        uint32_t fader;
        const char* edit;
        bool editEnabled;
        bool clearEnabled;
        const char* bundle;
        bool release;
    };
    // Unassigned shows plain "Edit", disabled, with no bundle. A resolved list shows "Edit
    // Cuelist", enabled, with its bundle number. An unresolved one shows "Edit Cuelist" but
    // disabled, while Clear still works because the place holds an assignment.
    const std::vector<SCase> cases = {
        {0, "Edit", false, false, "None", true},
        {1, "Edit Cuelist", true, true, "5", false},
        {2, "Edit Cuelist", false, true, "None", true},
    };
    for (const SCase& row : cases)
    {
        screen.Show(row.fader);
        ASSERT_EQ(screen.Manager()->GetPlayback(0, row.fader), screen.settings->GetPlayback());
        EXPECT_EQ(row.edit, screen.settings->GetEditButton()->GetText()) << row.fader;
        EXPECT_EQ(row.editEnabled, screen.settings->GetEditButton()->IsEnabled()) << row.fader;
        EXPECT_EQ(row.clearEnabled, screen.settings->GetClearButton()->IsEnabled()) << row.fader;
        EXPECT_EQ(row.bundle, screen.settings->GetBundleLabel()->GetText()) << row.fader;
        // Assign stays enabled for each playback, assigned or not.
        EXPECT_TRUE(screen.settings->GetAssignButton()->IsEnabled());
        // A stopped list has nothing to release; a playback without one
        // has no stopped target.
        EXPECT_EQ(row.release, screen.settings->GetReleaseButton()->IsEnabled())
            << row.fader << " state " << screen.settings->GetPlayback()->GetState();
    }
    // With no selection the window shows no playback: Assign and the fader-start box go off, while
    // Go stays enabled.
    screen.Selection()->Clear();
    EXPECT_EQ(nullptr, screen.settings->GetPlayback());
    EXPECT_FALSE(screen.settings->GetAssignButton()->IsEnabled());
    EXPECT_FALSE(screen.settings->GetFaderStartBox()->IsEnabled());
    EXPECT_TRUE(screen.settings->GetGoButton()->IsEnabled());
}

TEST(PlaybackSettings, AChasingCueListShowsItsTempoDivisionOnTheSpeedFader)
{
    SSettings screen;
    screen.Assign(0, 3, "Chase");
    screen.Assign(0, 4, "Spots");
    CCueList* chase = screen.ui.Bench().engine.GetCueListManager()->FindByLabel("Chase");
    // Only Chase is made chasing, with a half tempo divider; Spots stays a plain list.
    chase->SetChase(true);
    chase->SetTempoDivider(tdHalf);
    ASSERT_TRUE(screen.ui.Settle());
    screen.Show(3);
    // A chasing list shows the division's name in place of a number.
    EXPECT_EQ(GetTempoDivisionName(tdHalf), screen.settings->GetSpeedFader()->GetShownNumber());
    screen.Show(4);
    // Otherwise the number is the speed level times 100, rounded to nearest: a level of 0.5 gives
    // 50.5, which the cast turns into 50.
    EXPECT_EQ(std::to_string(static_cast<int>(screen.settings->GetPlayback()->GetLevelSec() * 100.0f + 0.5f)),
              screen.settings->GetSpeedFader()->GetShownNumber());
}

TEST(PlaybackSettings, ThePointerMarksThePlaceInTheCurrentFaderBankOnly)
{
    SSettings screen;
    CEngine& engine = screen.ui.Bench().engine;
    // With faders bank 1 current, places 8 to 15 are in view, so fader 11 sits at place 11 - 8 = 3
    // and the arrow shown is 3.
    engine.GetPlaybackManager()->SetBank(0, 1);
    ASSERT_TRUE(screen.ui.Settle());
    screen.Show(11);
    EXPECT_EQ(3, screen.settings->GetPointer()->GetShownArrow());
    engine.GetPlaybackManager()->SetBank(0, 2);
    ASSERT_TRUE(screen.ui.Settle());
    // With bank 2 current, place 11 is outside the bank and no arrow is shown (-1).
    EXPECT_EQ(-1, screen.settings->GetPointer()->GetShownArrow());
}

TEST(PlaybackSettings, EditSelectsTheTargetAndNavigatesToItsEditor)
{
    SSettings screen;
    screen.Assign(0, 1, "Spots");
    ASSERT_TRUE(screen.ui.Settle());
    screen.Show(1);
    // Return presses Edit: the window asks for window 10, and the cue list selection holds exactly
    // the target list.
    screen.ui.Key(SDLK_RETURN);
    EXPECT_EQ(10, screen.settings->GetTargetWindow());
    ASSERT_EQ(1u, screen.ui.Proxy()->GetSelectionCueList()->GetCount());
    EXPECT_EQ("Spots", screen.ui.Proxy()->GetSelectionCueList()->GetItem(0)->GetLabel());
    screen.ui.Key(SDLK_ESCAPE);
    // Escape asks to go back.
    EXPECT_EQ(CWindow::kWindowBack, screen.settings->GetTargetWindow());
}

TEST(PlaybackSettings, AssignmentResultsGoToEverySelectedPlaybackWithTheFirstPick)
{
    SSettings screen;
    screen.Show(0);
    // Three fader playbacks are selected while the window shows the first of them.
    screen.Selection()->SelectList({screen.Manager()->GetPlayback(0, 0), screen.Manager()->GetPlayback(0, 1),
                                    screen.Manager()->GetPlayback(0, 2)});
    screen.ui.Key(SDLK_INSERT);
    CDialogPlaybackAssignment* dialog = screen.settings->GetAssignmentDialog();
    ASSERT_NE(nullptr, dialog);
    // An unassigned playback opens the dialog in "Clear".
    EXPECT_EQ(CDialogPlaybackAssignment::kModeClear, dialog->GetMode());
    // The dialog is switched to picking cue lists, and two lists are selected in the cue list
    // selection.
    screen.Press(dialog->GetCueListsButton());
    CPrxCueListManager* lists = screen.ui.Proxy()->GetCueListManager();
    screen.ui.Proxy()->GetSelectionCueList()->SelectList(
        {lists->FindCueList("Chase"), lists->FindCueList("Spots")});
    screen.ui.Key(SDLK_RETURN);
    screen.ui.Ticks(1);
    ASSERT_TRUE(screen.ui.Settle());
    EXPECT_EQ(nullptr, screen.settings->GetAssignmentDialog());
    // Each of the three gets "Chase", the first of the two picks.
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ("Chase", screen.Engine(0, i)->GetLabel()) << i;
    }
}

TEST(PlaybackSettings, XgaOfAChasingCueListMatchesItsGolden)
{
    SSettings screen;
    screen.Assign(0, 3, "Chase", 2);
    // A chasing list with bundle 2 and the background flag.
    screen.Engine(0, 3)->SetBackground(true);
    CCueList* chase = screen.ui.Bench().engine.GetCueListManager()->FindByLabel("Chase");
    chase->SetChase(true);
    ASSERT_TRUE(screen.ui.Settle());
    screen.Show(3);
    EXPECT_TRUE(MatchesGolden("playback-settings-xga", screen.ui.Capture()));
}

TEST(PlaybackSettings, TransportButtonsAndKeysSendTheirStateOnPressAndRelease)
{
    SSettingsSends screen;
    ASSERT_NE(nullptr, screen.settings);
    ASSERT_TRUE(screen.settings->IsVisible());
    // Pressing Go sends one macro with true, and releasing it sends one with false.
    const CPoint go = SMainScreen::Centre(screen.settings->GetGoButton());
    screen.ui.MouseDown(go.x, go.y);
    EXPECT_EQ(std::vector<std::string>({SSettingsSends::Command(TCmdCommand::ccSetButtonSec, "true")}),
              screen.Sent());
    screen.ui.MouseUp(go.x, go.y);
    EXPECT_EQ(std::vector<std::string>({SSettingsSends::Command(TCmdCommand::ccSetButtonSec, "false")}),
              screen.Sent());
    struct SCase
    {
        SDLKey key;
        TCmdCommand command;
        bool consumed;
    };
    // Right sends the same command as Go, and Left sends SetButtonTer; both keys are consumed.
    const std::vector<SCase> cases = {
        {SDLK_RIGHT, TCmdCommand::ccSetButtonSec, true},
        {SDLK_LEFT, TCmdCommand::SetButtonTer, true},
    };
    for (const SCase& row : cases)
    {
        // The key record is emptied first, so the check after the release sees only what this key
        // left there.
        screen.ui.applicationKeysDown.clear();
        screen.ui.KeyDown(row.key);
        EXPECT_EQ(std::vector<std::string>({SSettingsSends::Command(row.command, "true")}), screen.Sent());
        screen.ui.KeyUp(row.key);
        EXPECT_EQ(std::vector<std::string>({SSettingsSends::Command(row.command, "false")}), screen.Sent());
        EXPECT_EQ(row.consumed, screen.ui.applicationKeysDown.empty()) << row.key;
    }
    // Right clicks: speed to half, attack to none.
    const CPoint speed = SMainScreen::Centre(screen.settings->GetSpeedFader());
    // A right click resets the speed fader to half, sent as 0.5.
    screen.ui.Click(speed.x, speed.y, SDL_BUTTON_RIGHT);
    EXPECT_EQ(std::vector<std::string>({SSettingsSends::Command(TCmdCommand::ccSetLevelSec, "0.500000")}),
              screen.Sent());
    // An attack of 0.75 is delivered for fader 2 first, so the right click has a nonzero attack to
    // bring down to 0.
    screen.bench.Deliver(
        Bench::Macro(TCmdClass::PlaybackFader, TCmdCommand::ccGetLevelTer, CValue(0.75f), 2));
    const CPoint attack = SMainScreen::Centre(screen.settings->GetAttackFader());
    screen.ui.Click(attack.x, attack.y, SDL_BUTTON_RIGHT);
    EXPECT_EQ(std::vector<std::string>({SSettingsSends::Command(TCmdCommand::ccSetLevelTer, "0.000000")}),
              screen.Sent());
}

TEST(PlaybackSettings, BackspaceReleasesWithoutConsumingAndFFlipsFaderStart)
{
    SSettingsSends screen;
    // The window sends the release state and lets the key go on: the
    // programmer strip acts on it too.
    screen.ui.KeyDown(SDLK_BACKSPACE);
    std::vector<std::string> sent = screen.Sent();
    // Pressing Backspace sends at least two macros, with the window's release state first.
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(SSettingsSends::Command(TCmdCommand::ccSetButtonQua, "true"), sent[0]);
    screen.ui.KeyUp(SDLK_BACKSPACE);
    sent = screen.Sent();
    ASSERT_GE(sent.size(), 1u);
    EXPECT_EQ(SSettingsSends::Command(TCmdCommand::ccSetButtonQua, "false"), sent[0]);
    // Backspace is not consumed and stays in the key record, so the record is emptied before the
    // checks below.
    screen.ui.applicationKeysDown.clear();
    screen.ui.Key(SDLK_f);
    EXPECT_TRUE(screen.settings->GetFaderStartBox()->IsChecked());
    // F ticks the fader-start box and sends exactly one macro.
    EXPECT_EQ(1u, screen.Sent().size());
    // Up and Down do nothing but are consumed.
    screen.ui.Key(SDLK_UP);
    screen.ui.Key(SDLK_DOWN);
    EXPECT_TRUE(screen.Sent().empty());
    // Up and Down add nothing to the key record.
    EXPECT_TRUE(screen.ui.applicationKeysDown.empty());
}
