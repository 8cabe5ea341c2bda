/*
 * Tests the rename dialog for cue lists, stack lists, groups, colour libraries, colours, cues and
 * stacks. SRenameWorld builds the engine objects before Start, and Show opens the dialog on a
 * scope before a Set call names the items. Type sets the new label and reruns CheckLabel, and the
 * Expect helpers read the resulting error, label and Ok state. The tests cover refused characters
 * and lengths, per-kind taken-label checks, numbering when several items are renamed at once, key
 * handling in the entry, and what reaches the engine on Ok or Cancel.
 */
#include "ui/dialogs/DialogRename.h"

#include "engine/cues/CueList.h"
#include "engine/cues/CueListManager.h"
#include "engine/cues/StackListManager.h"
#include "engine/playback/GroupManager.h"
#include "proxy/cues/PrxCue.h"
#include "proxy/cues/PrxCueList.h"
#include "proxy/cues/PrxCueListManager.h"
#include "proxy/cues/PrxStack.h"
#include "proxy/cues/PrxStackList.h"
#include "proxy/cues/PrxStackListManager.h"
#include "proxy/library/PrxColourItem.h"
#include "proxy/library/PrxColourLibrary.h"
#include "proxy/library/PrxColourManager.h"
#include "proxy/playback/PrxGroup.h"
#include "proxy/playback/PrxGroupManager.h"
#include "support/AreaTestSupport.h"
#include "support/CueMirrorSupport.h"
#include "support/UiHarness.h"
#include "ui/widgets/CaptionBar.h"
#include "ui/widgets/Edit.h"
#include "ui/widgets/Label.h"
#include "ui/widgets/ViewButton.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
// The stepped engine on the idle show with the given cue lists, stack lists
// and groups, mirrored.
struct SRenameWorld
{
    // The objects are added on the engine before Start, so the proxy mirror already holds them
    // once it has settled.
    SRenameWorld(const std::vector<std::string>& cueLists, const std::vector<std::string>& stackLists = {},
                 const std::vector<std::string>& groups = {})
        : ui(CUiHarness::Setup().WithEngine(CueMirrorIdleShow()))
    {
        CEngine& engine = ui.Bench().engine;
        for (const std::string& label : cueLists)
        {
            engine.GetCueListManager()->AddCueList(label, -1, false);
        }
        for (const std::string& label : stackLists)
        {
            engine.GetStackListManager()->AddStackList(label, -1, false);
        }
        for (const std::string& label : groups)
        {
            engine.GetGroupManager()->AddGroup(label, -1, false);
        }
        started = ui.Start();
        settled = ui.Settle();
    }
    CPrxCueListManager* CueLists() { return ui.Proxy()->GetCueListManager(); }
    CPrxCueList* CueList(const std::string& label) { return CueLists()->FindCueList(label); }
    // Labels are read straight from the engine, in its own order, to show what a rename actually
    // reached beyond the proxy.
    std::vector<std::string> EngineCueLists()
    {
        std::vector<std::string> labels;
        CCueListManager* manager = ui.Bench().engine.GetCueListManager();
        for (uint32_t i = 0; i < manager->GetCountCueList(); ++i)
        {
            labels.push_back(manager->GetCueList(i)->GetLabel());
        }
        return labels;
    }
    // The scope is the manager or list the items belong to; the items themselves are given
    // afterwards through a Set call.
    template <class T> CDialogRename* Show(T* scope)
    {
        CDialogRename* dialog = new CDialogRename(&ui.Root(), scope);
        ui.Root().ShowModal(dialog);
        return dialog;
    }
    // CheckLabel runs after SetText so that the error, the error label and Ok all match the new
    // text.
    void Type(CDialogRename* dialog, const std::string& text)
    {
        dialog->GetNewEntry()->SetText(text);
        dialog->CheckLabel();
    }

    CUiHarness ui;
    ::testing::AssertionResult started = ::testing::AssertionSuccess();
    ::testing::AssertionResult settled = ::testing::AssertionSuccess();
};

// A refusal shows the message in the visible error label and disables Ok.
void ExpectRefused(CDialogRename* dialog, const std::string& message)
{
    EXPECT_EQ(message, dialog->GetError());
    EXPECT_TRUE(dialog->GetErrorLabel()->IsVisible());
    EXPECT_EQ(message, dialog->GetErrorLabel()->GetText());
    EXPECT_FALSE(dialog->GetOkButton()->IsEnabled());
}

// Acceptance means no error, a hidden error label and Ok enabled.
void ExpectAccepted(CDialogRename* dialog)
{
    EXPECT_EQ("", dialog->GetError());
    EXPECT_FALSE(dialog->GetErrorLabel()->IsVisible());
    EXPECT_TRUE(dialog->GetOkButton()->IsEnabled());
}
} // namespace

TEST(DialogRename, LabelCheckRefusesEachCharacterEmptyAndOverlongLabels)
{
    SRenameWorld world({"Intro"});
    ASSERT_TRUE(world.started);
    CDialogRename* dialog = world.Show(world.CueLists());
    dialog->SetCueLists({world.CueList("Intro")});
    EXPECT_EQ("RENAME CUELIST", dialog->GetCaptionBar()->GetCaption());
    EXPECT_EQ(CRgba(255, 0, 0, 255), dialog->GetErrorLabel()->GetTextColour());
    struct SCase
    {
        std::string label;
        std::string error;
    };
    // Each of the nine listed characters is refused. A 64-byte label passes and a 65-byte label is
    // too long. The item's own label is accepted, as are dots, hyphens, underscores, spaces and
    // brackets.
    const std::vector<SCase> cases = {
        {"", "Invalid label"},
        {"a\\b", "Invalid label"},
        {"a\"b", "Invalid label"},
        {"a?b", "Invalid label"},
        {"a*b", "Invalid label"},
        {"a/b", "Invalid label"},
        {"a:b", "Invalid label"},
        {"a<b", "Invalid label"},
        {"a>b", "Invalid label"},
        {"a|b", "Invalid label"},
        {std::string(64, 'x'), ""},
        {std::string(65, 'x'), "Label too long"},
        {"Intro", ""},
        {"a.b-c_d (2)", ""},
    };
    for (const SCase& row : cases)
    {
        SCOPED_TRACE(row.label);
        // The same dialog serves every row, so each row's state replaces the previous one.
        world.Type(dialog, row.label);
        if (row.error.empty())
        {
            ExpectAccepted(dialog);
        }
        else
        {
            ExpectRefused(dialog, row.error);
        }
    }
}

TEST(DialogRename, TakenLabelsPerKindIgnoreCaseAndTheObjectsOwnLabel)
{
    SRenameWorld world({"Intro", "Verse"}, {"Songs", "Spare"}, {"Front", "Back"});
    ASSERT_TRUE(world.started);
    ASSERT_TRUE(world.settled);
    CProxyTavrik& proxy = *world.ui.Proxy();
    CPrxColourLibrary* standard = proxy.GetColourManager()->FindLibrary("Standard");
    ASSERT_NE(nullptr, standard);
    CPrxCueList* intro = world.CueList("Intro");
    ASSERT_NE(nullptr, intro);

    struct SCase
    {
        const char* what;
        std::function<CDialogRename*()> open;
        std::string title;
        std::string other;
        std::string own;
        std::string message;
    };
    // For each kind, another item's label in a different case is refused with that kind's own
    // message, while the item's own label in a different case is accepted. The colour rows use the
    // library's first two colours.
    const std::vector<SCase> cases = {
        {"cue list",
         [&]()
         {
             CDialogRename* d = world.Show(world.CueLists());
             d->SetCueLists({intro});
             return d;
         },
         "RENAME CUELIST", "vERSE", "INTRO", "Label already in use by a cuelist"},
        {"stack list",
         [&]()
         {
             CDialogRename* d = world.Show(proxy.GetStackListManager());
             d->SetStackLists({proxy.GetStackListManager()->FindStackList("Songs")});
             return d;
         },
         "RENAME STACKLIST", "SPARE", "songs", "Label already in use by a stacklist"},
        {"group",
         [&]()
         {
             CDialogRename* d = world.Show(proxy.GetGroupManager());
             d->SetGroups({proxy.GetGroupManager()->FindGroup("Front")});
             return d;
         },
         "RENAME GROUP", "back", "FRONT", "Label already in use by a group"},
        {"colour library",
         [&]()
         {
             CDialogRename* d = world.Show(proxy.GetColourManager());
             d->SetColourLibrary(standard);
             return d;
         },
         "RENAME COLOUR LIBRARY", "bLUES", "standard", "Label already in use by a colour library"},
        {"colour",
         [&]()
         {
             // A colour has no manager scope here: the dialog is built from the root alone and the
             // colour is set after it is shown.
             CDialogRename* d = new CDialogRename(&world.ui.Root());
             world.ui.Root().ShowModal(d);
             d->SetColour(standard->GetColour(0));
             return d;
         },
         "RENAME COLOUR", standard->GetColour(1)->GetLabel(), standard->GetColour(0)->GetLabel(),
         "Label already in use by a colour"},
    };
    for (const SCase& row : cases)
    {
        SCOPED_TRACE(std::string(row.what) + " " + row.other + " " + row.own);
        CDialogRename* dialog = row.open();
        EXPECT_EQ(row.title, dialog->GetCaptionBar()->GetCaption());
        // The current entry shows the item's label, and the new entry starts as a copy of it, so
        // the dialog opens accepted.
        EXPECT_FALSE(dialog->GetCurrentEntry()->GetText().empty());
        EXPECT_EQ(dialog->GetCurrentEntry()->GetText(), dialog->GetNewEntry()->GetText());
        ExpectAccepted(dialog);
        world.Type(dialog, row.other);
        ExpectRefused(dialog, row.message);
        world.Type(dialog, row.own);
        ExpectAccepted(dialog);
    }
}

TEST(DialogRename, StacksAndCuesAreNeverCheckedForTakenLabels)
{
    SRenameWorld world({});
    ASSERT_TRUE(world.started);
    CEngine& engine = world.ui.Bench().engine;
    // "Looks" gets two cues, and "Songs" gets two stacks that both use "Looks".
    BuildCueList(engine, "Looks", 1, 2);
    BuildStackList(engine, "Songs", {{"Looks"}, {"Looks"}});
    ASSERT_TRUE(world.ui.Settle());
    CPrxCueList* looks = world.CueList("Looks");
    ASSERT_NE(nullptr, looks);
    ASSERT_EQ(2u, looks->GetCountCue());
    CDialogRename* dialog = world.Show(looks);
    dialog->SetCue(looks->GetCue(0));
    EXPECT_EQ("RENAME CUE", dialog->GetCaptionBar()->GetCaption());
    // The second cue's label is accepted for the first cue, because cues are not checked for taken
    // labels.
    world.Type(dialog, looks->GetCue(1)->GetLabel());
    ExpectAccepted(dialog);

    CPrxStackList* songs = world.ui.Proxy()->GetStackListManager()->FindStackList("Songs");
    ASSERT_NE(nullptr, songs);
    ASSERT_EQ(2u, songs->GetCountStack());
    dialog = world.Show(songs);
    dialog->SetStack(songs->GetStack(0));
    EXPECT_EQ("RENAME STACK", dialog->GetCaptionBar()->GetCaption());
    world.Type(dialog, "STACK 2");
    ExpectAccepted(dialog);
    // Return confirms; after settling, the new label has reached the first stack.
    world.ui.Key(SDLK_RETURN);
    EXPECT_EQ(1, dialog->GetResult());
    ASSERT_TRUE(world.ui.Settle());
    EXPECT_EQ("STACK 2", songs->GetStack(0)->GetLabel());
}

TEST(DialogRename, SeveralItemsAreNumberedPastLabelsInTheMirror)
{
    SRenameWorld world({"A", "B", "C", "Intro01"});
    ASSERT_TRUE(world.started);
    ASSERT_TRUE(world.settled);
    CDialogRename* dialog = world.Show(world.CueLists());
    dialog->SetCueLists({world.CueList("A"), world.CueList("B"), world.CueList("C")});
    // Right after opening: both entries empty, "Invalid label", Ok disabled.
    EXPECT_EQ("", dialog->GetCurrentEntry()->GetText());
    EXPECT_EQ("", dialog->GetNewEntry()->GetText());
    ExpectRefused(dialog, "Invalid label");
    // The keys go into the new entry; unshifted letters give the lower-case "intro".
    for (SDLKey key : {SDLK_i, SDLK_n, SDLK_t, SDLK_r, SDLK_o})
    {
        world.ui.Key(key);
    }
    EXPECT_EQ("intro", dialog->GetNewLabel());
    world.Type(dialog, "Intro");
    // Several items skip the taken-label check: "Intro01" exists.
    ExpectAccepted(dialog);
    // Numbering skips "Intro01", which already exists in the mirror, so A, B and C become 02, 03
    // and 04.
    EXPECT_EQ(std::vector<std::string>({"Intro02", "Intro03", "Intro04"}), dialog->NumberedLabels());
    const uint32_t sent = world.ui.Proxy()->GetCountSent();
    world.ui.Key(SDLK_RETURN);
    EXPECT_EQ(1, dialog->GetResult());
    // The three labels go as one batch, undone as one step.
    EXPECT_EQ(sent + 1, world.ui.Proxy()->GetCountSent());
    ASSERT_TRUE(world.ui.Settle());
    // The renamed lists keep their engine positions ahead of Intro01.
    EXPECT_EQ(std::vector<std::string>({"Intro02", "Intro03", "Intro04", "Intro01"}), world.EngineCueLists());
    world.ui.Proxy()->Undo();
    ASSERT_TRUE(world.ui.Settle());
    EXPECT_EQ(std::vector<std::string>({"A", "B", "C", "Intro01"}), world.EngineCueLists());
}

TEST(DialogRename, TwoHundredFiftySixNumberedLabelsStayWithinTheLimit)
{
    std::vector<std::string> labels;
    for (int i = 0; i < 256; ++i)
    {
        labels.push_back("List" + std::to_string(i));
    }
    SRenameWorld world(labels);
    ASSERT_TRUE(world.started);
    ASSERT_TRUE(world.settled);
    std::vector<CPrxCueList*> lists;
    for (uint32_t i = 0; i < world.CueLists()->GetCountCueList(); ++i)
    {
        lists.push_back(world.CueLists()->GetCueList(i));
    }
    ASSERT_EQ(256u, lists.size());
    CDialogRename* dialog = world.Show(world.CueLists());
    dialog->SetCueLists(lists);
    // The base is 63 bytes, one short of the limit. Each numbered label trims the base so that
    // base plus number fits in 64: 62 b's + "01", and 61 b's + "100" or "256". The number has at
    // least two digits.
    const std::string base(63, 'b');
    world.Type(dialog, base);
    ExpectAccepted(dialog);
    const std::vector<std::string> numbered = dialog->NumberedLabels();
    ASSERT_EQ(256u, numbered.size());
    EXPECT_EQ(std::string(62, 'b') + "01", numbered[0]);
    EXPECT_EQ(std::string(61, 'b') + "100", numbered[99]);
    EXPECT_EQ(std::string(61, 'b') + "256", numbered[255]);
    world.ui.Key(SDLK_RETURN);
    ASSERT_EQ(1, dialog->GetResult());
    world.ui.Ticks(1);
    // Every label sent passes the dialog's own check on a fresh dialog.
    CDialogRename* check = world.Show(world.CueLists());
    check->SetCueLists({lists[0]});
    for (const std::string& label : numbered)
    {
        EXPECT_LE(label.size(), CDialogRename::kMaxLabel);
        world.Type(check, label);
        EXPECT_NE("Label too long", check->GetError()) << label;
    }
}

TEST(DialogRename, TheEntryTakesNoKeyBeyondSixtyFourBytes)
{
    SRenameWorld world({"Intro"});
    ASSERT_TRUE(world.started);
    CDialogRename* dialog = world.Show(world.CueLists());
    dialog->SetCueLists({world.CueList("Intro")});
    // Sixty-three bytes plus "y" fill the entry to 64, and "z" is dropped.
    world.Type(dialog, std::string(63, 'x'));
    world.ui.Key(SDLK_y);
    world.ui.Key(SDLK_z);
    EXPECT_EQ(std::string(63, 'x') + "y", dialog->GetNewLabel());
    ExpectAccepted(dialog);
}

TEST(DialogRename, HeldBackspaceEmptiesAfterOneSecondOfTicks)
{
    struct SCase
    {
        int ticks;
        std::string left;
    };
    // A press with no ticks removes one character ("Intro" becomes "Intr"). Nineteen ticks still
    // remove one, and twenty ticks empty the entry.
    for (const SCase& row : {SCase{0, "Intr"}, SCase{19, "Intr"}, SCase{20, ""}})
    {
        SCOPED_TRACE(row.ticks);
        SRenameWorld world({"Intro"});
        ASSERT_TRUE(world.started);
        CDialogRename* dialog = world.Show(world.CueLists());
        dialog->SetCueLists({world.CueList("Intro")});
        world.ui.KeyDown(SDLK_BACKSPACE);
        world.ui.Ticks(row.ticks);
        world.ui.KeyUp(SDLK_BACKSPACE);
        EXPECT_EQ(row.left, dialog->GetNewLabel());
        if (row.left.empty())
        {
            ExpectRefused(dialog, "Invalid label");
        }
        // Released, the hold no longer counts.
        world.ui.Key(SDLK_a);
        world.ui.Ticks(30);
        EXPECT_EQ(row.left + "a", dialog->GetNewLabel());
    }
}

TEST(DialogRename, EraseThenReturnDoesNotCloseAndCancelSendsNothing)
{
    SRenameWorld world({"Intro"});
    ASSERT_TRUE(world.started);
    CDialogRename* dialog = world.Show(world.CueLists());
    dialog->SetCueLists({world.CueList("Intro")});
    const CRect erase = dialog->GetEraseButton()->GetScreenRect();
    // Erase clears the new entry, which leaves the label refused.
    world.ui.Click(erase.GetX() + 10, erase.GetY() + 10);
    EXPECT_EQ("", dialog->GetNewLabel());
    ExpectRefused(dialog, "Invalid label");
    // Return does nothing while the label is refused, so the result stays 0.
    world.ui.Key(SDLK_RETURN);
    EXPECT_EQ(0, dialog->GetResult());
    world.Type(dialog, "Outro");
    // Escape cancels even with the accepted "Outro", and the engine keeps "Intro".
    world.ui.Key(SDLK_ESCAPE);
    EXPECT_EQ(2, dialog->GetResult());
    world.ui.Ticks(1);
    ASSERT_TRUE(world.ui.Settle());
    EXPECT_EQ(std::vector<std::string>({"Intro"}), world.EngineCueLists());
}

TEST(DialogRename, OneItemIsRenamedWithTheLabelAsTypedAndLaysOut)
{
    SRenameWorld world({"Intro"});
    ASSERT_TRUE(world.started);
    CDialogRename* dialog = world.Show(world.CueLists());
    dialog->SetCueLists({world.CueList("Intro")});
    EXPECT_EQ(600, dialog->GetWidth());
    EXPECT_EQ(250, dialog->GetHeight());
    // Cancel ends at the right edge (500+100=600), Ok sits 4 pixels to its left (396+100=400), and
    // Erase lines up with the new entry at x 54.
    EXPECT_EQ(MakeRect(500, 190, 100, 60), dialog->GetCancelButton()->GetRect());
    EXPECT_EQ(MakeRect(396, 190, 100, 60), dialog->GetOkButton()->GetRect());
    EXPECT_EQ(MakeRect(54, 190, 100, 60), dialog->GetEraseButton()->GetRect());
    EXPECT_EQ(54, dialog->GetNewEntry()->GetX());
    EXPECT_EQ(100, dialog->GetNewEntry()->GetY());
    EXPECT_EQ(25, dialog->GetCurrentEntry()->GetY());
    // A label with non-ASCII bytes reaches the engine byte for byte as typed.
    world.Type(dialog, "Opening \xc3\xa9");
    const CRect ok = dialog->GetOkButton()->GetScreenRect();
    world.ui.Click(ok.GetX() + 10, ok.GetY() + 10);
    EXPECT_EQ(1, dialog->GetResult());
    ASSERT_TRUE(world.ui.Settle());
    EXPECT_EQ(std::vector<std::string>({"Opening \xc3\xa9"}), world.EngineCueLists());
}
