#include "support/GoldenImage.h"
#include "support/MainScreenSupport.h"
#include "support/PatchViewSupport.h"

#include "proxy/ProxyTavrik.h"
#include "proxy/clipboard/PrxClipboard.h"
#include "proxy/cues/PrxCueList.h"
#include "proxy/cues/PrxCueListManager.h"
#include "proxy/cues/PrxSelectionCue.h"
#include "proxy/cues/PrxSelectionCueList.h"
#include "proxy/patch/PrxFixture.h"
#include "proxy/patch/PrxFixtureManager.h"
#include "proxy/patch/PrxProgrammer.h"
#include "proxy/patch/PrxSelectionFixture.h"
#include "ui/main/AreaDisplay.h"
#include "ui/main/AreaExtra.h"
#include "ui/main/AreaLive.h"
#include "ui/programmer/AreaProgrammer.h"
#include "ui/main/AreaTavrik.h"
#include "ui/views/AreaViewPatch.h"
#include "ui/programmer/AreaViewProgrammer.h"
#include "ui/programmer/Belt.h"
#include "ui/dialogs/DialogRecordMethod.h"
#include "ui/dialogs/DialogRename.h"
#include "ui/main/DisplayBeat.h"
#include "ui/main/DisplayClock.h"
#include "ui/views/ViewCue.h"
#include "ui/views/ViewCueList.h"
#include "ui/graphics/Screen.h"
#include "ui/widgets/Keyboard.h"
#include "ui/widgets/ViewButton.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace
{
const uint32_t kMiscPage = 6;

// Pixels of the rectangle where two pictures differ by more than the
// goldens' tolerance in red, green or blue.
int DifferingPixels(const CKelmarImage& a, const CKelmarImage& b, const CRect& rect)
{
    int differing = 0;
    for (int32_t y = rect.GetY(); y < rect.Bottom(); ++y)
    {
        for (int32_t x = rect.GetX(); x < rect.Right(); ++x)
        {
            const CRgba pa = a.GetPixelAt(CPoint(x, y));
            const CRgba pb = b.GetPixelAt(CPoint(x, y));
            const int difference =
                std::max({std::abs(pa.GetRed() - pb.GetRed()), std::abs(pa.GetGreen() - pb.GetGreen()),
                          std::abs(pa.GetBlue() - pb.GetBlue())});
            differing += difference > CGoldenOptions().tolerance ? 1 : 0;
        }
    }
    return differing;
}

// The main screen over the stepped engine on a patch of two dimmers and two
// spots (their prism and macro wheels fill the programmer's "Misc" belts),
// a cue list "Looks" of one cue on the dimmers, with the patch view shown
// and its first fixture selected.
struct SPatchScreen
{
    SPatchScreen()
        : world({{"Dimmer", "-", "1:1", ""},
                 {"Dimmer", "-", "1:2", ""},
                 {"Spot", "Standard", "1:21", ""},
                 {"Spot", "Standard", "1:41", ""}})
    {
        EXPECT_TRUE(world.ui.Start());
        root = new CAreaTavrik(nullptr, world.ui.Proxy());
        world.ui.SetRoot(root);
        world.ui.Capture();
        EXPECT_TRUE(Settle());
        root->GetDisplay()->Reset(CAreaDisplay::kWindowPatch);
        patch = dynamic_cast<CAreaViewPatch*>(root->GetDisplay()->GetWindow(CAreaDisplay::kWindowPatch));
        world.Selection().Set(world.Patch().GetFixture(2));
        EXPECT_TRUE(Settle());
        world.ui.Capture();
    }
    ::testing::AssertionResult Settle()
    {
        world.ui.Ticks(1);
        ::testing::AssertionResult settled = world.Settle();
        world.ui.Ticks(2);
        return settled;
    }
    // "Rename" of the patch view, with the keyboard come up in full.
    CDialogRename* OpenRename()
    {
        world.Click(patch->GetRenameButton());
        world.ui.Ticks(3);
        return dynamic_cast<CDialogRename*>(patch->GetModalChild());
    }
    void Shortcut(SDLKey key)
    {
        world.ui.Key(key, KMOD_LCTRL);
        EXPECT_TRUE(Settle());
    }
    std::vector<std::string> SelectedLabels()
    {
        std::vector<std::string> labels;
        for (uint32_t i = 0; i < world.Selection().GetCount(); ++i)
        {
            if (CPrxFixtureSub* item = world.Selection().GetFixtureSub(i))
            {
                labels.push_back(item->GetLabel());
            }
        }
        return labels;
    }

    SPatchWorld world;
    CAreaTavrik* root = nullptr;
    CAreaViewPatch* patch = nullptr;
};
} // namespace

// Ctrl+A, Ctrl+X, Ctrl+V and Ctrl+Z behind "Rename" of the patch view: the
// selection, the patch and the undo history stay as they were; once the
// dialog is gone the same keys act again.
TEST(ModalDialogScreen, EditingCommandsDoNothingBehindADialog)
{
    SPatchScreen s;
    CPrxFixtureManager& patch = s.world.Patch();
    // Something to undo, and two fixtures on the clipboard to paste.
    patch.GetFixture(0)->SetLabel("Stage");
    s.world.Selection().SelectList({patch.GetFixture(2), patch.GetFixture(3)});
    ASSERT_TRUE(s.Settle());
    s.Shortcut(SDLK_c);
    ASSERT_EQ(2u, g_clipboard->GetCount());
    s.world.Selection().Set(patch.GetFixture(2));
    ASSERT_TRUE(s.Settle());
    const size_t undo = s.world.Proxy().GetCountUndo();
    ASSERT_NE(nullptr, s.OpenRename());
    ASSERT_NE(nullptr, s.root->GetKeyboard());

    for (SDLKey key : {SDLK_a, SDLK_x, SDLK_v, SDLK_z, SDLK_y, SDLK_c})
    {
        SCOPED_TRACE(static_cast<int>(key));
        s.Shortcut(key);
        EXPECT_EQ(std::vector<std::string>({"F3"}), s.SelectedLabels());
        EXPECT_EQ(4u, patch.GetCountFixture());
        EXPECT_EQ("Stage", patch.GetFixture(0)->GetLabel());
        EXPECT_EQ(undo, s.world.Proxy().GetCountUndo());
        EXPECT_EQ(2u, g_clipboard->GetCount());
        // The dialog is still there, and only it hears the keys.
        EXPECT_NE(nullptr, dynamic_cast<CDialogRename*>(s.patch->GetModalChild()));
    }

    s.world.ui.Key(SDLK_ESCAPE);
    s.world.ui.Ticks(2);
    ASSERT_EQ(nullptr, s.patch->GetModalChild());
    s.Shortcut(SDLK_a);
    EXPECT_EQ(4u, s.world.Selection().CountWholeFixtures());
    s.Shortcut(SDLK_z);
    EXPECT_EQ("F1", patch.GetFixture(0)->GetLabel());
}

// The record method's question is not an editing command: asked while the
// patch view's dialog is open, it still comes up over the screen.
TEST(ModalDialogScreen, TheRecordMethodQuestionStillComesBehindADialog)
{
    SPatchScreen s;
    ASSERT_NE(nullptr, s.OpenRename());
    s.world.ui.Command(ueRecordMethod);
    s.world.ui.Ticks(1);
    EXPECT_NE(nullptr, dynamic_cast<CDialogRecordMethod*>(s.root->GetModalChild()));
}

// A view shown as an editor over another one is no dialog: undo reaches the
// root from the cue editor.
TEST(ModalDialogScreen, UndoStillWorksInTheCueEditor)
{
    SPatchScreen s;
    CProxyTavrik& proxy = s.world.Proxy();
    proxy.GetCueListManager()->AddCueList("");
    ASSERT_TRUE(s.Settle());
    CPrxCueList* list = proxy.GetCueListManager()->GetCueList(0);
    ASSERT_NE(nullptr, list);
    list->AddCue(false);
    ASSERT_TRUE(s.Settle());
    proxy.GetSelectionCueList()->Select(list);
    ASSERT_TRUE(s.Settle());
    s.root->GetDisplay()->Reset(CAreaDisplay::kWindowCueList);
    s.world.ui.Ticks(2);
    auto* editor = dynamic_cast<CViewCueList*>(s.root->GetDisplay()->GetWindow(CAreaDisplay::kWindowCueList));
    ASSERT_NE(nullptr, editor);
    proxy.GetSelectionCue()->Select(list->GetCue(0));
    ASSERT_TRUE(s.Settle());
    s.world.Click(editor->GetEditButton());
    s.world.ui.Ticks(2);
    ASSERT_NE(nullptr, dynamic_cast<CViewCue*>(editor->GetModalChild()));
    const uint32_t cues = list->GetCountCue();
    list->AddCue(false);
    ASSERT_TRUE(s.Settle());
    ASSERT_EQ(cues + 1, list->GetCountCue());
    s.Shortcut(SDLK_z);
    EXPECT_EQ(cues, list->GetCountCue());
}

// With the programmer on "Misc" and "Rename" open over the patch, the
// fixture selection changes (as a playback's go may change it): the belts
// under the keyboard repaint, and the keyboard stays whole on top of them.
TEST(ModalDialogScreen, TheKeyboardStaysOnTopOfWhatRepaintsUnderIt)
{
    SPatchScreen s;
    s.world.Proxy().GetProgrammer()->SetPage(kMiscPage);
    ASSERT_TRUE(s.Settle());
    ASSERT_NE(nullptr, s.OpenRename());
    CKeyboard* keyboard = s.root->GetKeyboard();
    ASSERT_NE(nullptr, keyboard);
    ASSERT_TRUE(s.Settle());
    CAreaViewProgrammer* programmer = s.root->GetProgrammerStrip()->GetView();
    ASSERT_EQ(kMiscPage, programmer->GetPage());
    const CRect keys = keyboard->GetScreenRect();
    // The belts lie under the keyboard, and they repaint.
    for (const CBelt* belt : {programmer->GetPrismBelt(), programmer->GetMacroBelt()})
    {
        const CRect rect = belt->GetScreenRect();
        ASSERT_TRUE(rect.GetX() < keys.Right() && keys.GetX() < rect.Right() && rect.GetY() < keys.Bottom() &&
                    keys.GetY() < rect.Bottom());
    }
    const uint64_t mark = s.world.ui.DirtyMark();
    s.world.Selection().SelectAll();
    ASSERT_TRUE(s.Settle());
    ASSERT_LT(0u, s.world.ui.DirtySince(mark));

    // What the screen shows now, painted bit by bit, is what a full repaint
    // shows under the keyboard.
    const CKelmarImage shown = s.world.ui.Snapshot();
    CGoldenOptions options;
    options.masks.push_back(s.root->GetExtra()->GetClock()->GetScreenRect());
    options.masks.push_back(s.root->GetLive()->GetBeatDisplay()->GetScreenRect());
    EXPECT_TRUE(MatchesGolden("keyboard-over-programmer", shown, options));
    const CKelmarImage whole = s.world.ui.Capture();
    EXPECT_EQ(0, DifferingPixels(shown, whole, keys));
}
