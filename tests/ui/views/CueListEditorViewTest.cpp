/*
 * Tests the cue list editor view through a fixture that builds a two-dimmer show holding one cue
 * list, "Wash", selects that list and shows the view again so the view picks it up. Each test acts
 * through keys, clicks or the proxy's selections, then waits on Settle before it reads the view's
 * buttons, its grid cells or the list's cues and targets. The fixture's helpers reach the edited
 * list, its cues, the cue and target selections, and one grid cell's text, colour, icon count and
 * level as the view's static GetCell reports them. The cue page is mode 0 and the target page is
 * mode 1.
 */
#include "ui/views/ViewCueList.h"

#include "support/CueViewSupport.h"
#include "support/TempFolder.h"
#include "support/TestPaths.h"
#include "engine/library/LanguageManager.h"
#include "proxy/clipboard/ClipboardItem.h"
#include "proxy/clipboard/PrxClipboard.h"
#include "proxy/cues/PrxCue.h"
#include "proxy/cues/PrxCueTarget.h"
#include "proxy/cues/PrxSelectionCue.h"
#include "proxy/cues/PrxSelectionCueTarget.h"
#include "ui/dialogs/DialogDuration.h"
#include "ui/dialogs/DialogRename.h"
#include "ui/dialogs/DialogSelectFixture.h"
#include "ui/graphics/Screen.h"
#include "ui/widgets/CaptionBar.h"
#include "ui/widgets/Checkbox.h"
#include "ui/widgets/Label.h"
#include "ui/widgets/ViewButton.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>

namespace
{
struct SCueListEditor : SCueView<CViewCueList>
{
    // Builds one looping list named "Wash" with a 2.50 s release, `cues` cues labelled C1, C2 and
    // so on, and the given target labels. Passing false for selectList leaves no list selected, so
    // the view has no list to edit.
    SCueListEditor(int cues, const std::vector<std::string>& targets = {"F1", "F2"}, bool selectList = true)
        : SCueView<CViewCueList>(Dimmers(2), {{"Wash", true, "00-00-02-50", targets, cues}})
    {
        if (selectList)
        {
            Selection().Select(List(0));
        }
        Reshow();
    }
    // Hides the view and shows it again. The tests do this after they change the selected list, as
    // in the undo test, so the view takes up the new list. It fails the current test if the bench
    // does not settle.
    void Reshow()
    {
        view->SetVisible(false);
        view->SetVisible(true);
        EXPECT_TRUE(Settle());
    }
    CPrxCueList* Edited() { return List(0); }
    CPrxCue* Cue(uint32_t index) { return Edited()->GetCue(index); }
    CPrxSelectionCue& Cues() { return *Proxy().GetSelectionCue(); }
    CPrxSelectionCueTarget& Targets() { return *Proxy().GetSelectionCueTarget(); }
    // The optional outputs are written only when the caller passes a pointer. The level starts at
    // -1, so a caller sees -1 if GetCell leaves the bar untouched.
    std::string CellText(CGrid* grid, uint32_t column, uint32_t row, CRgba* colour = nullptr,
                         size_t* icons = nullptr, float* level = nullptr)
    {
        std::string text;
        CRgba shade;
        bool highlight = false;
        std::vector<CKelmarImage> images;
        float bar = -1.0f;
        CViewCueList::GetCell(view, grid, column, row, text, shade, highlight, images, bar);
        if (colour)
        {
            *colour = shade;
        }
        if (icons)
        {
            *icons = images.size();
        }
        if (level)
        {
            *level = bar;
        }
        return text;
    }
    std::vector<std::string> CueLabels()
    {
        std::vector<std::string> labels;
        for (uint32_t i = 0; i < Edited()->GetCountCue(); ++i)
        {
            labels.push_back(Cue(i)->GetLabel());
        }
        return labels;
    }
    // Selects a rectangle of cue grid cells that starts at column x, row y and spans w columns and
    // h rows.
    void SelectCells(int32_t x, int32_t y, int32_t w, int32_t h)
    {
        view->GetCueGrid()->SetSelection(SkinPictures::Box(x, y, w, h));
    }
    // Sends each character as its own key code. For printable ASCII such as "2.5", SDL's key codes
    // equal the characters.
    void Type(const std::string& keys)
    {
        for (char key : keys)
        {
            ui.Key(static_cast<SDLKey>(key));
        }
    }
};
} // namespace

// With no list selected, the editor shows "UNKNOWN", an empty release label and no rows. All six
// edit buttons are off, and clicking the release label opens no dialog.
TEST(CueListEditorView, WithoutAListItShowsUnknownAndOffersNothing)
{
    SCueListEditor editor(2, {"F1"}, false);
    EXPECT_EQ(nullptr, editor.view->GetCueList());
    EXPECT_EQ("UNKNOWN", editor.view->GetCaptionBar()->GetCaption());
    EXPECT_EQ("", editor.view->GetReleaseLabel()->GetText());
    EXPECT_EQ(0u, editor.view->GetCueGrid()->GetRowCount());
    for (CViewButton* button :
         {editor.view->GetAddButton(), editor.view->GetRemoveButton(), editor.view->GetEditButton(),
          editor.view->GetChangeButton(), editor.view->GetUpButton(), editor.view->GetDownButton()})
    {
        EXPECT_FALSE(button->IsEnabled());
    }
    EXPECT_FALSE(editor.view->GetLoopBox()->IsChecked());
    editor.Click(editor.view->GetReleaseLabel());
    EXPECT_EQ(nullptr, editor.view->GetReleaseDialog());
}

TEST(CueListEditorView, AddInsertsAfterTheSelectedCueOrAppendsAndStopsAtTheLimit)
{
    {
        // 256 cues is the limit, so Add is off. The braces destroy this fixture before the next
        // one is built.
        SCueListEditor full(256, {});
        EXPECT_FALSE(full.view->GetAddButton()->IsEnabled());
    }
    SCueListEditor editor(5);
    EXPECT_EQ("WASH", editor.view->GetCaptionBar()->GetCaption());
    EXPECT_EQ("00:02.50", editor.view->GetReleaseLabel()->GetText());
    editor.Cues().Select(editor.Cue(2));
    ASSERT_TRUE(editor.Settle());
    // With C3 (index 2) selected, Insert puts the new cue at index 3. C3 stays at index 2 and C4
    // moves from index 3 to index 4.
    editor.ui.Key(SDLK_INSERT);
    ASSERT_TRUE(editor.Settle());
    ASSERT_EQ(6u, editor.Edited()->GetCountCue());
    EXPECT_EQ("C3", editor.Cue(2)->GetLabel());
    EXPECT_EQ("C4", editor.Cue(4)->GetLabel());
    editor.Cues().Clear();
    ASSERT_TRUE(editor.Settle());
    // With no cue selected, Add appends at the end. The sixth original cue position, index 5,
    // still holds C5, and the new cue is at index 6.
    editor.Click(editor.view->GetAddButton());
    ASSERT_TRUE(editor.Settle());
    ASSERT_EQ(7u, editor.Edited()->GetCountCue());
    EXPECT_EQ("C5", editor.Cue(5)->GetLabel());
}

TEST(CueListEditorView, ArrowsNeedExactlyOneCueAndStopAtTheEnds)
{
    // Each case gives the selected cue indices out of three cues and the expected state of Up,
    // Down and Edit.
    struct Case
    {
        std::vector<uint32_t> selected;
        bool up, down, edit;
    };
    // The first cue cannot move up and the last cannot move down. Selecting two cues turns off all
    // three buttons.
    const Case cases[] = {{{0}, false, true, true},
                          {{2}, true, false, true},
                          {{1}, true, true, true},
                          {{0, 1}, false, false, false}};
    SCueListEditor editor(3);
    for (const Case& c : cases)
    {
        std::vector<CPrxCue*> cues;
        for (uint32_t index : c.selected)
        {
            cues.push_back(editor.Cue(index));
        }
        editor.Cues().SelectList(cues);
        ASSERT_TRUE(editor.Settle());
        // The first selected index is streamed so a failure names its case.
        EXPECT_EQ(c.up, editor.view->GetUpButton()->IsEnabled()) << c.selected[0];
        EXPECT_EQ(c.down, editor.view->GetDownButton()->IsEnabled()) << c.selected[0];
        EXPECT_EQ(c.edit, editor.view->GetEditButton()->IsEnabled()) << c.selected[0];
    }
    editor.Cues().Select(editor.Cue(0));
    ASSERT_TRUE(editor.Settle());
    // Moving C1 down swaps it with C2, and the selection follows the moved cue to index 1.
    editor.Click(editor.view->GetDownButton());
    ASSERT_TRUE(editor.Settle());
    EXPECT_EQ(std::vector<std::string>({"C2", "C1", "C3"}), editor.CueLabels());
    EXPECT_EQ(editor.Cue(1), editor.Cues().GetItem(0));
}

TEST(CueListEditorView, ChangeFollowsTheRectangleRulesOfEachColumn)
{
    // Each case selects one row of cells from column x, w columns wide, with chase on or off, and
    // gives the expected state of Change.
    struct Case
    {
        int32_t x, w;
        bool chase;
        bool enabled;
    };
    // Columns 0 and 1 never allow Change. Columns 2 and 3 allow only a single column, while 4 to 6
    // may be taken together. With chase on, columns 3, 4 and 6 refuse, but column 2 still allows
    // it.
    const Case cases[] = {
        {0, 1, false, false}, {1, 1, false, false}, {2, 1, false, true}, {2, 2, false, false},
        {3, 1, false, true},  {3, 2, false, false}, {4, 3, false, true}, {5, 2, false, true},
        {5, 3, false, false}, {6, 1, false, true},  {3, 1, true, false}, {4, 1, true, false},
        {6, 1, true, false},  {2, 1, true, true},
    };
    SCueListEditor editor(3);
    editor.Cues().Select(editor.Cue(0));
    for (const Case& c : cases)
    {
        // Chase is set only when it differs, so repeated cases add no needless edits. The last
        // case leaves chase on for the checks after the loop.
        if (editor.Edited()->GetChase() != c.chase)
        {
            editor.Edited()->SetChase(c.chase);
        }
        ASSERT_TRUE(editor.Settle());
        editor.SelectCells(c.x, 0, c.w, 1);
        EXPECT_EQ(c.enabled, editor.view->GetChangeButton()->IsEnabled())
            << "x " << c.x << " w " << c.w << " chase " << c.chase;
    }
    // With chase on the time and condition cells read "Chase" and Loop is off.
    EXPECT_EQ("Chase", editor.CellText(editor.view->GetCueGrid(), 3, 0));
    // Row 1, column 5 shows the chase text as well, as row 0, column 3 does above.
    EXPECT_EQ("Chase", editor.CellText(editor.view->GetCueGrid(), 5, 1));
    EXPECT_FALSE(editor.view->GetLoopBox()->IsEnabled());
    EXPECT_TRUE(editor.view->GetChaseBox()->IsChecked());
}

// A 3-by-3 rectangle over columns 4 to 6 and rows 0 to 2 takes one entered time. F2 opens the
// duration dialog and "2.5" is typed into it. The checks below show that columns 4, 5 and 6 are
// the delay, fade-in and fade-out times.
TEST(CueListEditorView, OneEnteredTimeFillsEverySelectedTimeCell)
{
    SCueListEditor editor(4);
    editor.SelectCells(4, 0, 3, 3);
    ASSERT_TRUE(editor.view->GetChangeButton()->IsEnabled());
    editor.ui.Key(SDLK_F2);
    CDialogDuration* dialog = editor.view->GetTimeDialog();
    ASSERT_NE(nullptr, dialog);
    editor.Type("2.5");
    const size_t undo = editor.Proxy().GetCountUndo();
    editor.Click(dialog->GetOkButton());
    // The dialog closes on the next screen tick, not during the click.
    editor.ui.Ticks(1);
    EXPECT_EQ(nullptr, editor.view->GetTimeDialog());
    ASSERT_TRUE(editor.Settle());
    // One undoable step per cell.
    EXPECT_EQ(undo + 9, editor.Proxy().GetCountUndo());
    for (uint32_t row = 0; row < 3; ++row)
    {
        EXPECT_DOUBLE_EQ(2.5, editor.Cue(row)->GetDelay().GetSeconds()) << row;
        EXPECT_DOUBLE_EQ(2.5, editor.Cue(row)->GetFadeIn().GetSeconds()) << row;
        EXPECT_DOUBLE_EQ(2.5, editor.Cue(row)->GetFadeOut().GetSeconds()) << row;
    }
    // Cue 3 lies outside the rectangle, so it keeps its fade-in of 1.0 s.
    EXPECT_DOUBLE_EQ(1.0, editor.Cue(3)->GetFadeIn().GetSeconds());
}

TEST(CueListEditorView, ChangeOnConditionsStepsFromTheTopRow)
{
    // Each case gives the conditions of rows 0 and 1 and the condition both rows should hold after
    // Change on column 3.
    struct Case
    {
        uint32_t top, below;
        uint32_t expected;
    };
    // Both rows get the top row's condition advanced by one, wrapping through three values: 0→1,
    // 1→2, 2→0. The lower row's own value plays no part.
    const Case cases[] = {{0, 2, 1}, {1, 0, 2}, {2, 1, 0}};
    SCueListEditor editor(2);
    for (const Case& c : cases)
    {
        editor.Cue(0)->SetCondition(static_cast<CueCondition>(c.top));
        editor.Cue(1)->SetCondition(static_cast<CueCondition>(c.below));
        ASSERT_TRUE(editor.Settle());
        editor.SelectCells(3, 0, 1, 2);
        editor.Click(editor.view->GetChangeButton());
        ASSERT_TRUE(editor.Settle());
        EXPECT_EQ(c.expected, editor.Cue(0)->GetCondition()) << c.top;
        EXPECT_EQ(c.expected, editor.Cue(1)->GetCondition()) << c.top;
    }
}

// Holding Remove for 22 ticks on the target page clears every target but leaves all three cues.
TEST(CueListEditorView, HoldingRemoveClearsOnlyThePageShown)
{
    SCueListEditor editor(3);
    editor.Click(editor.view->GetTargetsButton());
    EXPECT_EQ(1, editor.view->GetMode());
    EXPECT_TRUE(editor.view->GetTargetsButton()->IsOn());
    const CPoint remove = SCueListEditor::Centre(editor.view->GetRemoveButton());
    editor.ui.MouseDown(remove.x, remove.y);
    editor.ui.Ticks(22);
    editor.ui.MouseUp(remove.x, remove.y);
    ASSERT_TRUE(editor.Settle());
    EXPECT_EQ(0u, editor.Edited()->GetCountTarget());
    EXPECT_EQ(3u, editor.Edited()->GetCountCue());
}

TEST(CueListEditorView, TargetsComeFromThePickerOnlyWithAFixtureAndOk)
{
    // Each case gives the fixture picked (if any), whether the picker is confirmed, and the target
    // labels expected afterwards.
    struct Case
    {
        const char* picked; // "" picks nothing
        bool ok;
        std::vector<std::string> targets;
    };
    // Only a picked fixture together with OK adds a target. Cancelling, or confirming with nothing
    // picked, leaves just F1.
    const Case cases[] = {{"F2", false, {"F1"}}, {"", true, {"F1"}}, {"F2", true, {"F1", "F2"}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.picked) + (c.ok ? " ok" : " cancel"));
        // Each case builds a new editor, so the cases do not share targets.
        SCueListEditor editor(1, {"F1"});
        editor.Proxy().GetSelectionFixture()->Clear();
        // Tab switches to the target page, where Insert opens the fixture picker.
        editor.ui.Key(SDLK_TAB);
        ASSERT_EQ(1, editor.view->GetMode());
        editor.ui.Key(SDLK_INSERT);
        CDialogSelectFixture* picker = editor.view->GetAddTargetPicker();
        ASSERT_NE(nullptr, picker);
        if (*c.picked)
        {
            editor.Proxy().GetSelectionFixture()->SelectList(
                {editor.Proxy().GetFixtureManager()->GetFixture(1)});
        }
        ASSERT_TRUE(editor.Settle());
        editor.ui.Key(c.ok ? SDLK_RETURN : SDLK_ESCAPE);
        editor.ui.Ticks(1);
        // Return without a choice leaves the picker open.
        if (editor.view->GetAddTargetPicker())
        {
            // Closes the picker directly so the targets can be read without waiting on it.
            picker->SetResult(1);
            editor.ui.Ticks(1);
        }
        ASSERT_TRUE(editor.Settle());
        std::vector<std::string> targets;
        for (uint32_t i = 0; i < editor.Edited()->GetCountTarget(); ++i)
        {
            targets.push_back(editor.Edited()->GetTarget(i)->GetLabel());
        }
        EXPECT_EQ(c.targets, targets);
    }
}

namespace
{
// The target page after a round of the add-target picker: the targets of
// the list by label.
std::vector<std::string> AddThroughThePicker(SCueListEditor& editor,
                                             const std::vector<std::vector<uint32_t>>& picks)
{
    // Returns the list's target labels after one round of the picker. It returns an empty list if
    // the picker does not open.
    CPrxFixtureManager& fixtures = *editor.Proxy().GetFixtureManager();
    CPrxSelectionFixture& selection = *editor.Proxy().GetSelectionFixture();
    // Clearing first means the first pick below starts from an empty fixture selection.
    selection.Clear();
    editor.view->SetMode(1);
    editor.Click(editor.view->GetAddButton());
    CDialogSelectFixture* picker = editor.view->GetAddTargetPicker();
    EXPECT_NE(nullptr, picker);
    if (!picker)
    {
        return {};
    }
    // One pick per step, as the operator's presses: the first replaces
    // the selection, each further one (Ctrl) adds to it.
    for (size_t i = 0; i < picks.size(); ++i)
    {
        std::vector<CPrxFixtureSub*> picked;
        for (uint32_t index : picks[i])
        {
            picked.push_back(fixtures.GetFixture(index));
        }
        i == 0 ? selection.SelectList(picked) : selection.AddList(picked);
        EXPECT_TRUE(editor.Settle());
    }
    // The target count before OK lets the loop below see when the new target has arrived.
    const uint32_t before = editor.Edited()->GetCountTarget();
    editor.Click(picker->GetOkButton());
    // The picker closes on the next tick of the screen. Then one painted
    // screen frame per engine frame, as in the running program, until the
    // new target has come and settled.
    for (int frame = 0; frame < 200; ++frame)
    {
        editor.ui.Ticks(1);
        if (editor.Edited()->GetCountTarget() != before && editor.ui.Bench().IsSettled())
        {
            break;
        }
    }
    EXPECT_TRUE(editor.Settle());
    EXPECT_EQ(nullptr, editor.view->GetAddTargetPicker());
    std::vector<std::string> targets;
    for (uint32_t i = 0; i < editor.Edited()->GetCountTarget(); ++i)
    {
        targets.push_back(editor.Edited()->GetTarget(i)->GetLabel());
    }
    return targets;
}
} // namespace

// The picker chooses one fixture or cell per round: with several picked, the
// first of the selection becomes the target, not the last one picked.
TEST(CueListEditorView, APickerRoundAddsTheFirstFixtureOfTheSelection)
{
    // Each case gives a name, the fixture index sets picked in order, and the target labels
    // expected.
    struct Case
    {
        const char* name;
        std::vector<std::vector<uint32_t>> picks;
        std::vector<std::string> targets;
    };
    // Picking F2 and then adding F1 still yields F2, because F2 is first in the selection. Picking
    // F1 and F2 together yields F1.
    const Case cases[] = {
        {"one", {{1}}, {"F2"}}, {"two at once", {{0, 1}}, {"F1"}}, {"second then first", {{1}, {0}}, {"F2"}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SCueListEditor editor(1, {});
        EXPECT_EQ(c.targets, AddThroughThePicker(editor, c.picks));
    }
}

// A new target comes from the engine before its label: the row the count
// brings is painted empty first, and the label must repaint it.
TEST(CueListEditorView, ANewTargetRowShowsItsLabelAndIconOnScreen)
{
    SCueListEditor editor(1, {"F1"});
    editor.view->SetMode(1);
    ASSERT_TRUE(editor.Settle());
    // A full capture paints the whole screen first, so the later comparison sees only what the
    // partial paint passes changed.
    editor.ui.Capture();
    ASSERT_EQ(std::vector<std::string>({"F1", "F2"}), AddThroughThePicker(editor, {{1}}));
    CGrid* grid = editor.view->GetTargetGrid();
    CRgba colour;
    size_t icons = 0;
    EXPECT_EQ("F2", editor.CellText(grid, 1, 1, &colour, &icons));
    EXPECT_EQ(1u, icons);
    // Red is the colour for a target that names no fixture, so the new row must not show it.
    EXPECT_NE(CRgba(255, 0, 0, 255), colour);
    // What the screen shows after a paint pass equals a full repaint of it.
    editor.ui.Ticks(2);
    // Snapshot is what the screen holds after the paint passes, and Capture is a fresh full
    // repaint. Every pixel inside the target grid is compared between the two.
    const CKelmarImage shown = editor.ui.Snapshot();
    const CKelmarImage repainted = editor.ui.Capture();
    const CRect rect = grid->GetScreenRect();
    int differing = 0;
    for (int y = rect.GetY(); y < rect.GetY() + rect.GetHeight(); ++y)
    {
        for (int x = rect.GetX(); x < rect.GetX() + rect.GetWidth(); ++x)
        {
            differing += shown.GetPixel(x, y) != repainted.GetPixel(x, y) ? 1 : 0;
        }
    }
    EXPECT_EQ(0, differing) << "the new target's row was left as first painted";
}

// The page buttons read as the pages are named, in the shipped English; the
// lower-case phrase other windows use keeps its text.
TEST(CueListEditorView, PageButtonsReadCuesAndTargetsInTheShippedEnglish)
{
    // The language manager is built over an empty temporary folder so no other language files
    // load. The global is swapped in, then restored at the end of the test.
    CTempFolder folder;
    std::unique_ptr<CLanguageManager> english(
        new CLanguageManager(folder.Path() / "Languages", folder.Path() / "shipped"));
    CLanguageManager* previous = g_languageManager;
    g_languageManager = english.get();
    {
        // The inner braces destroy the editor before the Translate checks and before the global
        // manager is restored.
        SCueListEditor editor(1);
        // The engine's start loads the (empty) language folders and picks
        // the settings' language: the shipped English is made current after.
        english->LoadFile(boost::filesystem::path(TAVRIK_SOURCE_DIR) / "data" / "languages" / "english.xml");
        english->SetLanguage("english");
        EXPECT_EQ("english", english->GetLanguageName());
        editor.Reshow();
        EXPECT_EQ("Cues", editor.view->GetCuesButton()->GetText());
        EXPECT_EQ("Targets", editor.view->GetTargetsButton()->GetText());
        EXPECT_EQ("Remove", editor.view->GetRemoveButton()->GetText());
        // Column 1 of the target grid is the target label column, and its title is upper-cased.
        EXPECT_EQ("TARGET", editor.view->GetTargetGrid()->GetColumnTitle(1));
    }
    // Other windows ask for the lower-case phrase or upper-case it.
    EXPECT_EQ("targets", english->Translate("targets", false));
    EXPECT_EQ("TARGETS", english->Translate("targets", true));
    EXPECT_EQ("TARGETS", english->Translate("Targets", true));
    g_languageManager = previous;
}

TEST(CueListEditorView, SelectedTargetsSelectTheirFixturesAndMissingOnesShowRed)
{
    // "Gone" names no patched fixture, unlike F1 and F2.
    SCueListEditor editor(1, {"F2", "Gone", "F1"});
    editor.view->SetMode(1);
    CGrid* grid = editor.view->GetTargetGrid();
    CRgba colour;
    // The icon count starts at 9, so a cell that wrote no count would not read as 0.
    size_t icons = 9;
    EXPECT_EQ("Gone", editor.CellText(grid, 1, 1, &colour, &icons));
    EXPECT_EQ(CRgba(255, 0, 0, 255), colour);
    EXPECT_EQ(0u, icons);
    editor.CellText(grid, 1, 0, &colour, &icons);
    EXPECT_NE(CRgba(255, 0, 0, 255), colour);
    EXPECT_EQ(1u, icons);
    // Selecting all three targets selects only the two real fixtures, F1 and F2. They are selected
    // in the order of the selected targets, which puts target 2 (F1) ahead of target 0 (F2).
    editor.Targets().SelectList(
        {editor.Edited()->GetTarget(2), editor.Edited()->GetTarget(1), editor.Edited()->GetTarget(0)});
    ASSERT_TRUE(editor.Settle());
    CPrxSelectionFixture& fixtures = *editor.Proxy().GetSelectionFixture();
    ASSERT_EQ(2u, fixtures.GetCount());
    EXPECT_EQ("F1", fixtures.GetFixtureSub(0)->GetLabel());
    EXPECT_EQ("F2", fixtures.GetFixtureSub(1)->GetLabel());
    // On this page the arrows stay off: nothing moves a target.
    editor.Targets().Select(editor.Edited()->GetTarget(1));
    ASSERT_TRUE(editor.Settle());
    EXPECT_FALSE(editor.view->GetUpButton()->IsEnabled());
    EXPECT_FALSE(editor.view->GetDownButton()->IsEnabled());
    EXPECT_TRUE(editor.view->GetChangeButton()->IsEnabled());
    // Clearing the target selection also empties the fixture selection.
    editor.Targets().Clear();
    ASSERT_TRUE(editor.Settle());
    EXPECT_EQ(0u, fixtures.GetCount());
}

// The clipboard holds one fixture and two cues. Paste appends copies of C1 and C3 to the three
// cues, skips the fixture, and adds one undo step for each pasted cue.
TEST(CueListEditorView, PasteTakesOnlyTheCuesOfTheClipboard)
{
    SCueListEditor editor(3);
    ASSERT_NE(nullptr, g_clipboard);
    g_clipboard->Clear();
    CClipboardItem fixture;
    fixture.SetFixture(*editor.Proxy().GetFixtureManager()->GetFixture(0));
    g_clipboard->Append(fixture);
    CClipboardItem first;
    first.SetCue(*editor.Cue(0));
    g_clipboard->Append(first);
    CClipboardItem second;
    second.SetCue(*editor.Cue(2));
    g_clipboard->Append(second);
    const size_t undo = editor.Proxy().GetCountUndo();
    editor.ui.Command(uePaste);
    ASSERT_TRUE(editor.Settle());
    EXPECT_EQ(std::vector<std::string>({"C1", "C2", "C3", "C1", "C3"}), editor.CueLabels());
    EXPECT_EQ(undo + 2, editor.Proxy().GetCountUndo());
}

TEST(CueListEditorView, UndoingTheListsCreationLeavesTheEditorEmptyAndAlive)
{
    SCueListEditor editor(1);
    // Adds a second list with an empty label, selects it and shows the view again, so the editor
    // edits List(1).
    editor.Lists().AddCueList("");
    ASSERT_TRUE(editor.Settle());
    editor.Selection().Select(editor.List(1));
    editor.Reshow();
    ASSERT_EQ(editor.List(1), editor.view->GetCueList());
    editor.Click(editor.view->GetAddButton());
    ASSERT_TRUE(editor.Settle());
    // The first undo removes the added cue and the second removes the list, so only the first list
    // is left. The editor must then show the list-less state.
    editor.Proxy().Undo();
    editor.Proxy().Undo();
    ASSERT_TRUE(editor.Settle());
    ASSERT_EQ(1u, editor.Lists().GetCountCueList());
    EXPECT_EQ(nullptr, editor.view->GetCueList());
    EXPECT_EQ("UNKNOWN", editor.view->GetCaptionBar()->GetCaption());
    EXPECT_EQ(0u, editor.view->GetCueGrid()->GetRowCount());
    EXPECT_FALSE(editor.view->GetAddButton()->IsEnabled());
    // With no list, Insert, Paste and a click on the release label must change nothing and open no
    // dialog. The bench must still settle.
    editor.ui.Capture();
    editor.ui.Key(SDLK_INSERT);
    editor.ui.Command(uePaste);
    editor.Click(editor.view->GetReleaseLabel());
    EXPECT_EQ(nullptr, editor.view->GetReleaseDialog());
    ASSERT_TRUE(editor.Settle());
}
