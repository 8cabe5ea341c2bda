/*
 * Checks the cue editor view, which shows one cue of a cue list as a grid with a row per target
 * and a column per list attribute, and edits cells through value, colour, gobo, coordinate and
 * effect dialogs. SCueEditor writes a show file built by LookShow, starts the harness with the
 * engine on it, selects a cue and adds the view. Proxy changes reach the view only after Settle,
 * so tests settle before reading cells, and Cell reads a row's change straight from the edited
 * cue. SGoboCueEditor adds loaded gobo libraries, a Gobo 1 column and a count of the batches sent
 * to the engine.
 */
#include "ui/views/ViewCue.h"

#include "support/CapturedLog.h"
#include "support/CueViewSupport.h"
#include "support/LanguageWorld.h"
#include "support/GoldenImage.h"
#include "engine/core/Value.h"
#include "proxy/clipboard/ClipboardItem.h"
#include "proxy/clipboard/PrxClipboard.h"
#include "proxy/cues/PrxCue.h"
#include "proxy/cues/PrxCueChange.h"
#include "proxy/cues/PrxCueStream.h"
#include "proxy/cues/PrxCueTarget.h"
#include "proxy/cues/PrxSelectionCue.h"
#include "proxy/library/PrxGobo.h"
#include "proxy/library/PrxGoboLibrary.h"
#include "proxy/library/PrxGoboManager.h"
#include "proxy/patch/PrxFixtureManager.h"
#include "proxy/patch/PrxFixtureSub.h"
#include "ui/dialogs/DialogCoordinate.h"
#include "ui/dialogs/DialogFloat.h"
#include "ui/dialogs/DialogFx.h"
#include "ui/dialogs/DialogGobo.h"
#include "ui/dialogs/DialogProgrammerColour.h"
#include "ui/dialogs/DialogSelectAttribute.h"
#include "ui/views/ViewCueList.h"
#include "ui/graphics/ImageFiles.h"
#include "ui/widgets/AreaButton.h"
#include "ui/graphics/Screen.h"
#include "ui/widgets/CaptionBar.h"
#include "ui/widgets/GridAttribute.h"
#include "ui/widgets/ViewButton.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <boost/filesystem.hpp>

#include <sstream>

namespace
{
// One change of a stream: attribute name, value type name, stored text.
struct SChange
{
    // The attribute and type are written as the change's attribute and argument type in the show
    // XML.
    std::string attribute;
    std::string type;
    std::string text;
};
// A stream's changes go to one target, and a cue's streams follow the targets F1, F2, F3 and Gone
// in order, so the stream index equals the grid row.
typedef std::vector<SChange> Stream;
typedef std::vector<Stream> Cue;

// Two Spots (F1, F2) and an RGB PAR (F3); the list "Look" targets F1, F2,
// F3 and "Gone" (no such fixture), with the cues given stream by stream.
std::string LookShow(const std::vector<Cue>& cues)
{
    // The closing tag of the patch text is cut off so that the cue list section can be appended
    // and the show closed again.
    std::string text = PatchShowText(
        {{"Spot", "Standard", "1:1", ""}, {"Spot", "Standard", "1:40", ""}, {"RGB PAR", "-", "1:80", ""}});
    text.erase(text.rfind("</show>"));
    std::ostringstream section;
    section << "    <cuelists>\n        <cuelist label=\"Look\" loop=\"true\" chase=\"false\" "
               "release_time=\"00-00-00-00\">\n            <targets>\n";
    for (const char* target : {"F1", "F2", "F3", "Gone"})
    {
        section << "                <target>" << target << "</target>\n";
    }
    section << "            </targets>\n            <cues>\n";
    // Cues are labelled C1, C2, ... in order and all share one condition and one set of times.
    int n = 1;
    for (const Cue& cue : cues)
    {
        section << "                <cue label=\"C" << n++
                << "\" condition=\"Halt\" wait=\"00-00-00-00\" delay=\"00-00-00-00\" fade_in=\"00-00-01-00\" "
                   "fade_out=\"00-00-01-00\">\n";
        for (const Stream& stream : cue)
        {
            section << "                    <stream>\n";
            for (const SChange& change : stream)
            {
                section << "                        <change attribute=\"" << change.attribute
                        << "\"><argument type=\"" << change.type << "\">" << change.text
                        << "</argument></change>\n";
            }
            section << "                    </stream>\n";
        }
        section << "                </cue>\n";
    }
    section << "            </cues>\n        </cuelist>\n    </cuelists>\n</show>\n";
    return text + section.str();
}

// Cue 1: F1 Dimmer 0.5, Shutter on; F2 Dimmer 0.25, Shutter off; F3 Colour
// RGB; Gone Dimmer 1. Cues 2 and 3: F1 Dimmer only.
std::vector<Cue> LookCues()
{
    const SChange dimmerHalf{"Dimmer", "Float", "0.5000"};
    // Each cue lists four streams, empty ones included, so every target keeps its row.
    return {{{dimmerHalf, {"Shutter", "Bool", "on"}},
             {{"Dimmer", "Float", "0.2500"}, {"Shutter", "Bool", "off"}},
             {{"Colour RGB", "Colour", "rgbcwauFF8000000000FF"}},
             {{"Dimmer", "Float", "1.0000"}}},
            {{dimmerHalf}, {}, {}, {}},
            {{dimmerHalf}, {}, {}, {}}};
}

struct SCueEditor
{
    // selectCue -1 leaves the selection empty. The cue is selected before the view exists, and the
    // final Capture paints the whole screen once, so later comparisons start from a full picture.
    explicit SCueEditor(const std::vector<Cue>& cues = LookCues(), int selectCue = 0)
        : show(folder.Write("show.xml", LookShow(cues))), ui(CUiHarness::Setup().WithEngine(show))
    {
        EXPECT_TRUE(ui.Start());
        EXPECT_TRUE(Settle());
        if (selectCue >= 0)
        {
            Cues().Select(List()->GetCue(static_cast<uint32_t>(selectCue)));
        }
        view = ui.Add<CViewCue>(ui.Proxy());
        view->SetRect(SkinPictures::Box(0, 0, 1024, 600));
        view->SetVisible(false);
        view->SetVisible(true);
        EXPECT_TRUE(Settle());
        ui.Capture();
    }
    ::testing::AssertionResult Settle() { return ui.Bench().Settle(400); }
    CProxyTavrik& Proxy() { return *ui.Proxy(); }
    // List 0 is Look, the only list in the show.
    CPrxCueList* List() { return Proxy().GetCueListManager()->GetCueList(0); }
    CPrxCue* Cue(uint32_t index) { return List()->GetCue(index); }
    CPrxSelectionCue& Cues() { return *Proxy().GetSelectionCue(); }
    CPrxFixtureSub* Fixture(const std::string& label)
    {
        return Proxy().GetFixtureManager()->FindSubByName(label);
    }
    // The grid column of an attribute of the list, 0 when it has none.
    uint32_t Column(UnitType kind)
    {
        // Column 0 holds the target names, so attribute i of the list is column i + 1.
        for (uint32_t i = 0; i < List()->GetCountAttribute(); ++i)
        {
            if (List()->GetAttribute(i) == kind)
            {
                return i + 1;
            }
        }
        return 0;
    }
    // Column and row give the top left cell; width and height count cells.
    void Select(uint32_t column, int32_t row, int32_t width, int32_t height)
    {
        view->GetGrid()->SetSelection(SkinPictures::Box(static_cast<int32_t>(column), row, width, height));
    }
    // The value of the edited cue's change, Unknown when the cell is empty.
    CValue Cell(uint32_t row, UnitType kind)
    {
        // No edited cue, or no stream for the row, gives an Unknown value, as an empty cell does.
        CPrxCueStream* stream = view->GetCue() ? view->GetCue()->GetStream(row) : nullptr;
        CPrxCueChange* change = stream ? stream->FindChange(kind) : nullptr;
        return change ? change->GetArgument() : CValue();
    }
    // Clicks the centre of the area's screen rectangle.
    void Click(const CArea* area)
    {
        const CRect rect = area->GetScreenRect();
        ui.Click(rect.GetX() + rect.GetWidth() / 2, rect.GetY() + rect.GetHeight() / 2);
    }
    void Add(UnitType kind)
    {
        // Attributes are added through the cue; the list's count, and with it Column, follows once
        // settled.
        view->GetCue()->AddAttribute(kind);
        EXPECT_TRUE(Settle());
    }
    // Grid pixels the running program leaves differing from a full repaint
    // of the same state: it paints once per engine frame, only what was
    // marked dirty. Repaints the whole screen after counting.
    int StaleGridPixels()
    {
        // Two ticks let the program paint as it runs; Snapshot keeps that picture, and Capture
        // then repaints everything for the comparison.
        ui.Ticks(2);
        const CKelmarImage shown = ui.Snapshot();
        const CKelmarImage repainted = ui.Capture();
        const CRect rect = view->GetGrid()->GetScreenRect();
        int differing = 0;
        // Only pixels inside the grid's screen rectangle are counted.
        for (int y = rect.GetY(); y < rect.GetY() + rect.GetHeight(); ++y)
        {
            for (int x = rect.GetX(); x < rect.GetX() + rect.GetWidth(); ++x)
            {
                differing += shown.GetPixel(x, y) != repainted.GetPixel(x, y) ? 1 : 0;
            }
        }
        return differing;
    }

    CTempFolder folder;
    boost::filesystem::path show;
    CUiHarness ui;
    CViewCue* view = nullptr;
};
} // namespace

TEST(CueEditorView, WithoutACueItShowsNothingAndTheButtonsDoNothing)
{
    // Cue -1 opens the editor with nothing selected.
    SCueEditor editor(LookCues(), -1);
    EXPECT_EQ(nullptr, editor.view->GetCue());
    EXPECT_EQ(0u, editor.view->GetGrid()->GetRowCount());
    EXPECT_FALSE(editor.view->GetInsertButton()->IsEnabled());
    EXPECT_FALSE(editor.view->GetDeleteButton()->IsEnabled());
    EXPECT_FALSE(editor.view->GetChangeButton()->IsEnabled());
    // The left button, the right arrow, Insert and copy must not select a cue, open a dialog or
    // retitle the buttons.
    editor.Click(editor.view->GetLeftButton());
    editor.ui.Key(SDLK_RIGHT);
    editor.ui.Key(SDLK_INSERT);
    editor.ui.Command(ueCopy);
    ASSERT_TRUE(editor.Settle());
    EXPECT_EQ(0u, editor.Cues().GetCount());
    EXPECT_EQ(nullptr, editor.view->GetModalChild());
    EXPECT_EQ("Insert", editor.view->GetInsertButton()->GetText());
    EXPECT_EQ("Close", editor.view->GetCloseButton()->GetText());
}

TEST(CueEditorView, RowsAreTargetsAndColumnsTheListsAttributes)
{
    SCueEditor editor;
    CGridAttribute* grid = editor.view->GetGrid();
    // Four rows for F1, F2, F3 and Gone, and one column per list attribute plus the target column.
    EXPECT_EQ(4u, grid->GetRowCount());
    EXPECT_EQ(editor.List()->GetCountAttribute() + 1, grid->GetColumnCount());
    ASSERT_NE(0u, editor.Column(utDimmer));
    ASSERT_NE(0u, editor.Column(utShutter));
    ASSERT_NE(0u, editor.Column(utColourRgb));
    EXPECT_EQ("CUE 1", grid->GetColumnTitle(0));
    EXPECT_EQ("Dimmer", grid->GetColumnTitle(editor.Column(utDimmer)));
    UnitType kind = utParked;
    // The static callback takes the view as its context; a valid column writes its attribute into
    // kind.
    CViewCue::GetColumnAttribute(editor.view, grid, editor.Column(utShutter), kind);
    EXPECT_EQ(utShutter, kind);
    kind = utFog;
    // Column 40 is beyond the grid, so kind keeps the utFog it held.
    CViewCue::GetColumnAttribute(editor.view, grid, 40, kind);
    EXPECT_EQ(utFog, kind);

    struct Case
    {
        uint32_t row;
        std::string text;
        bool red;
        size_t icons;
    };
    // Column 0 shows the target label, in red only for Gone, which has no fixture and no icon.
    const Case cases[] = {{0, "F1", false, 1}, {2, "F3", false, 1}, {3, "Gone", true, 0}};
    for (const Case& c : cases)
    {
        std::string text;
        CRgba colour;
        bool highlight = false;
        std::vector<CKelmarImage> icons;
        CViewCue::GetCell(editor.view, grid, 0, c.row, text, colour, highlight, icons);
        EXPECT_EQ(c.text, text);
        EXPECT_EQ(c.red, colour == CRgba(255, 0, 0, 255)) << c.text;
        EXPECT_EQ(c.icons, icons.size()) << c.text;
    }

    // Values: the row's change, with the fixture's personality; an empty
    // cell gives no value, and a missing fixture no personality.
    struct ValueCase
    {
        uint32_t row;
        UnitType column;
        TValueType type;
        bool personality;
    };
    // F3 has no Dimmer change but has a personality; Gone has a value but no personality.
    const ValueCase values[] = {{0, utDimmer, vtFloat, true},
                                {2, utDimmer, vtUnknown, true},
                                {3, utDimmer, vtFloat, false},
                                {1, utShutter, vtBool, true}};
    for (const ValueCase& c : values)
    {
        UnitType shown = utParked;
        CValue value;
        bool highlight = false;
        CPrxPersRef personality;
        int32_t number = -1;
        CViewCue::GetCellValue(editor.view, grid, editor.Column(c.column), c.row, shown, value, highlight,
                               personality, number);
        EXPECT_EQ(c.column, shown) << c.row;
        EXPECT_EQ(c.type, value.GetType()) << c.row;
        EXPECT_EQ(c.personality, !personality.GetModelName().empty()) << c.row;
    }
}

TEST(CueEditorView, ChangeNeedsOneAttributeColumnAndAnyNumberOfRows)
{
    struct Case
    {
        int32_t x, y, w, h;
        bool enabled;
    };
    // Only selections exactly one column wide and outside column 0 enable Change, whatever their
    // height.
    const Case cases[] = {{0, 0, 1, 1, false}, {1, 0, 1, 1, true},  {1, 0, 2, 1, false},
                          {1, 0, 1, 4, true},  {0, 0, 2, 2, false}, {2, 3, 1, 1, true}};
    SCueEditor editor;
    for (const Case& c : cases)
    {
        editor.Select(static_cast<uint32_t>(c.x), c.y, c.w, c.h);
        EXPECT_EQ(c.enabled, editor.view->GetChangeButton()->IsEnabled())
            << c.x << "," << c.y << " " << c.w << "x" << c.h;
    }
    // Two columns: Change does nothing even when pressed by its key.
    editor.Select(1, 0, 2, 1);
    // F2 is Change's key; with two columns selected it opens nothing.
    editor.ui.Key(SDLK_F2);
    EXPECT_EQ(nullptr, editor.view->GetModalChild());
}

TEST(CueEditorView, InsertStopsAtSixtyAttributesAndDeleteNeedsOne)
{
    {
        // A cue without attributes of its own: Delete is off.
        SCueEditor empty(std::vector<Cue>{{{}, {}, {}, {}}});
        // The cue has four empty streams and no attributes, so only Insert is on.
        EXPECT_EQ(0u, empty.view->GetCue()->GetCountAttribute());
        EXPECT_FALSE(empty.view->GetDeleteButton()->IsEnabled());
        EXPECT_TRUE(empty.view->GetInsertButton()->IsEnabled());
    }
    SCueEditor editor;
    EXPECT_TRUE(editor.view->GetInsertButton()->IsEnabled());
    EXPECT_TRUE(editor.view->GetDeleteButton()->IsEnabled());
    // The list already holds Dimmer, Shutter and Colour RGB, yet kinds 0 to 58 bring it to 59, so
    // those three are among them and a kind already present adds no column.
    for (uint32_t kind = 0; kind < 59; ++kind)
    {
        editor.view->GetCue()->AddAttribute(kind);
    }
    ASSERT_TRUE(editor.Settle());
    ASSERT_EQ(59u, editor.List()->GetCountAttribute());
    EXPECT_TRUE(editor.view->GetInsertButton()->IsEnabled());
    // The sixtieth attribute turns Insert off.
    editor.view->GetCue()->AddAttribute(59);
    ASSERT_TRUE(editor.Settle());
    ASSERT_EQ(60u, editor.List()->GetCountAttribute());
    EXPECT_FALSE(editor.view->GetInsertButton()->IsEnabled());
}

TEST(CueEditorView, InsertAndDeleteGoThroughTheAttributePicker)
{
    SCueEditor editor;
    editor.ui.Key(SDLK_INSERT);
    CDialogSelectAttribute* add = editor.view->GetAddPicker();
    ASSERT_NE(nullptr, add);
    // The add picker offers 60 kinds.
    EXPECT_EQ(60u, add->GetAttributes().size());
    // A picker given only Iris but with no row chosen adds nothing on result 1.
    add->SetAttributes({utIris});
    add->SetResult(1);
    editor.ui.Ticks(1);
    EXPECT_EQ(nullptr, editor.view->GetAddPicker());
    ASSERT_TRUE(editor.Settle());
    // The picker had no choice: nothing was added.
    EXPECT_EQ(0u, editor.Column(utIris));

    editor.ui.Key(SDLK_INSERT);
    add = editor.view->GetAddPicker();
    ASSERT_NE(nullptr, add);
    // Row 6 of the full picker is Iris, as the next check asserts; cell rectangles are relative to
    // the grid, so the grid's screen position is added, and the click lands 10 pixels into the
    // cell.
    const CRect cell = add->GetGrid()->GetCellRect(0, 6);
    const CRect grid = add->GetGrid()->GetScreenRect();
    editor.ui.Click(grid.GetX() + cell.GetX() + 10, grid.GetY() + cell.GetY() + cell.GetHeight() / 2);
    ASSERT_EQ(static_cast<uint32_t>(utIris), add->GetAttribute());
    // Return confirms the picker's choice.
    editor.ui.Key(SDLK_RETURN);
    editor.ui.Ticks(1);
    ASSERT_TRUE(editor.Settle());
    ASSERT_NE(0u, editor.Column(utIris));
    EXPECT_EQ(editor.List()->GetCountAttribute() + 1, editor.view->GetGrid()->GetColumnCount());

    editor.ui.Key(SDLK_DELETE);
    CDialogSelectAttribute* remove = editor.view->GetRemovePicker();
    ASSERT_NE(nullptr, remove);
    // The remove picker offers exactly the cue's attributes, so Iris's row is looked up rather
    // than assumed.
    EXPECT_EQ(editor.view->GetCue()->GetAttributes(), remove->GetAttributes());
    const std::vector<uint32_t> offered = remove->GetAttributes();
    const size_t irisRow = std::find(offered.begin(), offered.end(), utIris) - offered.begin();
    ASSERT_LT(irisRow, offered.size());
    const CRect removeCell = remove->GetGrid()->GetCellRect(0, static_cast<int32_t>(irisRow));
    const CRect removeGrid = remove->GetGrid()->GetScreenRect();
    editor.ui.Click(removeGrid.GetX() + removeCell.GetX() + 10,
                    removeGrid.GetY() + removeCell.GetY() + removeCell.GetHeight() / 2);
    editor.ui.Key(SDLK_RETURN);
    editor.ui.Ticks(1);
    ASSERT_TRUE(editor.Settle());
    EXPECT_EQ(nullptr, editor.view->GetRemovePicker());
    // With Iris removed, its cell reads as empty.
    EXPECT_TRUE(editor.Cell(0, utIris).GetType() == vtUnknown);
}

TEST(CueEditorView, OneEnteredValueGoesToEverySelectedRow)
{
    SCueEditor editor;
    const uint32_t dimmer = editor.Column(utDimmer);
    // F1 0.5, F2 0.25, F3 nothing: the dialog starts at the top row's value.
    editor.Select(dimmer, 0, 1, 3);
    editor.Click(editor.view->GetChangeButton());
    CDialogFloat* dialog = editor.view->GetValueDialog();
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ(utDimmer, editor.view->GetEditedAttribute());
    EXPECT_EQ("SET DIMMER", dialog->GetCaptionBar()->GetCaption());
    EXPECT_FLOAT_EQ(0.5f, dialog->GetValue());
    // OK writes 0.75 to all three rows, F3's empty cell included, and leaves Gone's 1.0 alone.
    dialog->SetValue(0.75f);
    editor.Click(dialog->GetOkButton());
    editor.ui.Ticks(1);
    EXPECT_EQ(nullptr, editor.view->GetValueDialog());
    ASSERT_TRUE(editor.Settle());
    for (uint32_t row = 0; row < 3; ++row)
    {
        EXPECT_EQ(vtFloat, editor.Cell(row, utDimmer).GetType()) << row;
        EXPECT_FLOAT_EQ(0.75f, editor.Cell(row, utDimmer).GetFloat()) << row;
    }
    EXPECT_FLOAT_EQ(1.0f, editor.Cell(3, utDimmer).GetFloat());

    // Cancel changes nothing.
    editor.Select(dimmer, 3, 1, 1);
    // F2 opens the same dialog for Gone's row.
    editor.ui.Key(SDLK_F2);
    ASSERT_NE(nullptr, editor.view->GetValueDialog());
    editor.view->GetValueDialog()->SetValue(0.1f);
    editor.Click(editor.view->GetValueDialog()->GetCancelButton());
    editor.ui.Ticks(1);
    ASSERT_TRUE(editor.Settle());
    EXPECT_FLOAT_EQ(1.0f, editor.Cell(3, utDimmer).GetFloat());
}

// The value the engine takes for a cell reaches the screen at the next
// paint, without stepping to another cue and back; so does its undo. In cue
// 1 F1 holds Dimmer 0.5, F2 0.25, F3 nothing and Gone 1; a column inserted
// just before holds changes without a value.
TEST(CueEditorView, AnEnteredValueAndItsUndoShowOnScreenAtOnce)
{
    struct SCase
    {
        const char* name;
        UnitType kind;
        bool insert;
        int32_t firstRow;
        int32_t rows;
        float value;
    };
    // Rows count from 0: first row 1 with 3 rows covers F2, F3 and Gone, of which F3 is empty.
    const SCase cases[] = {{"empty cell", utDimmer, false, 2, 1, 1.0f},
                           {"filled cell", utDimmer, false, 0, 1, 0.75f},
                           {"several rows, one of them empty", utDimmer, false, 1, 3, 0.3f},
                           {"column just inserted", utIris, true, 0, 2, 0.6f}};
    for (const SCase& each : cases)
    {
        SCOPED_TRACE(each.name);
        SCueEditor editor;
        if (each.insert)
        {
            editor.Add(each.kind);
        }
        const uint32_t column = editor.Column(each.kind);
        ASSERT_NE(0u, column);
        // Every row's value before the edit, empties included, is kept so that the undo can be
        // checked on all four rows.
        std::vector<CValue> before;
        for (int32_t row = 0; row < 4; ++row)
        {
            before.push_back(editor.Cell(static_cast<uint32_t>(row), each.kind));
        }
        editor.Select(column, each.firstRow, 1, each.rows);
        ASSERT_TRUE(editor.Settle());
        // A full repaint here leaves only the edit's own painting for StaleGridPixels to judge.
        editor.ui.Capture();
        editor.Click(editor.view->GetChangeButton());
        ASSERT_NE(nullptr, editor.view->GetValueDialog());
        editor.view->GetValueDialog()->SetValue(each.value);
        editor.Click(editor.view->GetValueDialog()->GetOkButton());
        // The interface's ticks step the engine: a paint follows each frame.
        editor.ui.Ticks(1);
        ASSERT_EQ(nullptr, editor.view->GetValueDialog());
        ASSERT_TRUE(editor.ui.Settle(400));
        for (int32_t row = each.firstRow; row < each.firstRow + each.rows; ++row)
        {
            EXPECT_FLOAT_EQ(each.value, editor.Cell(static_cast<uint32_t>(row), each.kind).GetFloat()) << row;
        }
        EXPECT_EQ(0, editor.StaleGridPixels()) << "the set value was not painted";

        // One undo takes back the whole multi-row edit.
        editor.Proxy().Undo();
        ASSERT_TRUE(editor.ui.Settle(400));
        for (int32_t row = 0; row < 4; ++row)
        {
            const CValue cell = editor.Cell(static_cast<uint32_t>(row), each.kind);
            EXPECT_EQ(before[row].GetType(), cell.GetType()) << row;
            // Each row gets back both its type and its value.
            EXPECT_FALSE(cell != before[row]) << row;
        }
        EXPECT_EQ(0, editor.StaleGridPixels()) << "the undone value was still painted";
    }
}

TEST(CueEditorView, AnEmptyCellStartsFromTheFixturesValue)
{
    SCueEditor editor;
    // F3 (an RGB PAR) has no Dimmer change in cue 1: the dialog shows the
    // fixture's own value (the personality's default when it holds none).
    editor.Select(editor.Column(utDimmer), 2, 1, 1);
    editor.ui.Key(SDLK_F2);
    ASSERT_NE(nullptr, editor.view->GetValueDialog());
    // The dialog must start from F3's own Dimmer value as the fixture proxy reports it.
    const CValue fixture = editor.Fixture("F3")->GetAttribute(utDimmer);
    EXPECT_FLOAT_EQ(fixture.GetFloat(), editor.view->GetValueDialog()->GetValue());
    // Result 2 closes the dialog; this case checks only its starting value.
    editor.view->GetValueDialog()->SetResult(2);
    editor.ui.Ticks(1);

    // F1's Colour RGB is empty: the colour picker starts from F1's colour.
    editor.Select(editor.Column(utColourRgb), 0, 1, 1);
    editor.ui.Key(SDLK_F2);
    CDialogProgrammerColour* picker = editor.view->GetColourPicker();
    ASSERT_NE(nullptr, picker);
    // The picker starts from the first colour of F1's current Colour RGB.
    EXPECT_TRUE(picker->GetColour() == editor.Fixture("F1")->GetAttribute(utColourRgb).GetColourAt(0));
    // The colour picker fills the editor.
    EXPECT_EQ(editor.view->GetScreenRect(), picker->GetScreenRect());
    picker->SetColour(CColour16(CRgba(255, 0, 0, 255)));
    // Result 1 writes red into F1's empty Colour RGB cell.
    picker->SetResult(1);
    editor.ui.Ticks(1);
    ASSERT_TRUE(editor.Settle());
    EXPECT_TRUE(editor.Cell(0, utColourRgb).GetColourAt(0) == CColour16(CRgba(255, 0, 0, 255)));
}

TEST(CueEditorView, EachKindOpensItsOwnDialog)
{
    SCueEditor editor;
    // Position and Shape columns are added for their dialogs.
    editor.Add(utPosition);
    editor.Add(utShape);
    struct Case
    {
        UnitType kind;
        const char* dialog;
    };
    // GetName gives the dialog's class name.
    const Case cases[] = {{utPosition, "CDialogCoordinate"}, {utShape, "CDialogFx"}};
    for (const Case& c : cases)
    {
        editor.Select(editor.Column(c.kind), 0, 1, 2);
        editor.ui.Key(SDLK_F2);
        CArea* dialog = editor.view->GetModalChild();
        ASSERT_NE(nullptr, dialog) << c.dialog;
        EXPECT_EQ(c.dialog, dialog->GetName());
        // Result 1 closes each dialog; the values dialogs write are checked below.
        dialog->SetResult(1);
        editor.ui.Ticks(1);
        ASSERT_TRUE(editor.Settle());
        EXPECT_EQ(nullptr, editor.view->GetModalChild());
    }
    // The shape set in the effect dialog goes to both rows.
    editor.Select(editor.Column(utShape), 0, 1, 2);
    editor.ui.Key(SDLK_F2);
    CDialogFx* effect = editor.view->GetEffectDialog();
    ASSERT_NE(nullptr, effect);
    // Starts from the dialog's own effect so only speed and size differ, and compares the whole
    // effect afterwards.
    CFx fx = effect->GetFx();
    fx.SetSpeed(0.75f);
    fx.SetSize(0.25f);
    effect->SetFx(fx);
    const CFx entered = effect->GetFx();
    effect->SetResult(1);
    editor.ui.Ticks(1);
    ASSERT_TRUE(editor.Settle());
    for (uint32_t row = 0; row < 2; ++row)
    {
        EXPECT_TRUE(entered == editor.Cell(row, utShape).GetShape()) << row;
        EXPECT_FLOAT_EQ(0.25f, editor.Cell(row, utShape).GetShape().GetSize()) << row;
    }
    // A coordinate entered goes to both rows.
    editor.Select(editor.Column(utPosition), 0, 1, 2);
    editor.ui.Key(SDLK_F2);
    CDialogCoordinate* position = editor.view->GetPositionDialog();
    ASSERT_NE(nullptr, position);
    // Result 1 writes the coordinate (0.25, 0.75) to both rows.
    position->SetCoordinate(CCoordinate(0.25f, 0.75f));
    position->SetResult(1);
    editor.ui.Ticks(1);
    ASSERT_TRUE(editor.Settle());
    for (uint32_t row = 0; row < 2; ++row)
    {
        EXPECT_FLOAT_EQ(0.25f, editor.Cell(row, utPosition).GetCoordinate().GetX()) << row;
        EXPECT_FLOAT_EQ(0.75f, editor.Cell(row, utPosition).GetCoordinate().GetY()) << row;
    }
}

TEST(CueEditorView, SwitchesToggleAtOnceAndSomeKindsAreNotEditable)
{
    SCueEditor editor;
    // F1 on, F2 off, F3 none: all three take the opposite of the top row.
    editor.Select(editor.Column(utShutter), 0, 1, 3);
    // Change on a switch column toggles without opening a dialog.
    editor.Click(editor.view->GetChangeButton());
    EXPECT_EQ(nullptr, editor.view->GetModalChild());
    ASSERT_TRUE(editor.Settle());
    for (uint32_t row = 0; row < 3; ++row)
    {
        EXPECT_EQ(vtBool, editor.Cell(row, utShutter).GetType()) << row;
        EXPECT_FALSE(editor.Cell(row, utShutter).GetBool()) << row;
    }
    // F2 toggles again from the new top row, now off, so all three go on; row 2 shows it.
    editor.ui.Key(SDLK_F2);
    ASSERT_TRUE(editor.Settle());
    EXPECT_TRUE(editor.Cell(2, utShutter).GetBool());

    // Prism, macro and frame columns enable Change, yet its key opens no dialog and the cell stays
    // as it was.
    for (UnitType kind : {utPrism, utMacro, utFrame})
    {
        editor.Add(kind);
        const CValue before = editor.Cell(0, kind);
        editor.Select(editor.Column(kind), 0, 1, 2);
        ASSERT_TRUE(editor.view->GetChangeButton()->IsEnabled()) << kind;
        editor.ui.Key(SDLK_F2);
        EXPECT_EQ(nullptr, editor.view->GetModalChild()) << kind;
        ASSERT_TRUE(editor.Settle());
        EXPECT_TRUE(before == editor.Cell(0, kind)) << kind;
    }
}

// The cue editor over the gobos the build draws ("Standard_"), read as the
// program reads them, with a Gobo 1 column.
struct SGoboCueEditor : SCueEditor
{
    // Loads the libraries from the glyphs/gobo folder beside the program, installs the image
    // loader, then adds the Gobo 1 column; the destructor clears the static loader.
    SGoboCueEditor()
    {
        CPrxGoboManager* gobos = Proxy().GetGoboManager();
        gobos->Load(boost::filesystem::path(TAVRIK_EXE).parent_path() / "glyphs" / "gobo");
        EXPECT_NE(nullptr, gobos->FindLibraryByLabel("Standard_"));
        InstallGoboImageLoader();
        Add(utGobo1);
    }
    ~SGoboCueEditor() { CPrxGoboManager::SetImageLoader(nullptr); }
    CDialogGobo* Picker() { return dynamic_cast<CDialogGobo*>(view->GetGoboPicker()); }
    void ClickAt(CGrid* grid, uint32_t column, uint32_t row)
    {
        const CRect rect = grid->GetScreenRect();
        // Cell rectangles are relative to the grid, so the grid's screen position is added.
        const CRect cell = grid->GetCellRect(column, static_cast<int32_t>(row));
        ui.Click(rect.GetX() + cell.GetX() + cell.GetWidth() / 2,
                 rect.GetY() + cell.GetY() + cell.GetHeight() / 2);
        ui.AdvanceMs(700);
    }
    // The gobo's library, then the gobo, picked in the picker's grids.
    void Choose(const std::string& identifier)
    {
        const CPrxGobo* gobo = Proxy().GetGoboManager()->FindGobo(identifier);
        ASSERT_NE(nullptr, gobo) << identifier;
        ClickAt(Picker()->GetLibraryGrid(), 0, static_cast<uint32_t>(gobo->GetLibrary()->GetIndex()));
        const uint32_t index = static_cast<uint32_t>(gobo->GetIndex());
        // The gobo grid has kColumns cells per row, so gobo index i sits at column i % kColumns,
        // row i / kColumns; were kColumns 4, index 9 would be column 1, row 2.
        ClickAt(Picker()->GetGoboGrid(), index % CDialogGobo::kColumns, index / CDialogGobo::kColumns);
    }
    std::string GoboText(uint32_t row) { return Cell(row, utGobo1).GetText(); }
    // The batches waiting for the engine that carry cue stream or change
    // macros; all of them go on to the engine unchanged.
    int CueBatchesSent()
    {
        CMirrorBench& bench = ui.Bench();
        std::vector<CMacroList> sent;
        // Drains the engine's incoming queue, then counts each list once if any macro in it is a
        // cue stream or cue change, and hands every list back to the engine in the order taken.
        while (!bench.engine.IsIncomingEmpty())
        {
            sent.push_back(bench.engine.PopIncoming());
        }
        int count = 0;
        for (const CMacroList& list : sent)
        {
            for (unsigned int i = 0; i < list.GetCount(); ++i)
            {
                const TCmdClass id = list.GetMacro(i).GetClassId();
                if (id == TCmdClass::CueStream || id == TCmdClass::CueChange)
                {
                    ++count;
                    break;
                }
            }
            bench.engine.Submit(list);
        }
        return count;
    }
};

TEST(CueEditorView, ChangeOnAGoboCellOpensThePickerWhichStaysOpen)
{
    enum Opener
    {
        kKeyF2,
        kChangeButton,
        kDoubleClick
    };
    // The picker must open the same way from the F2 key, the Change button and a double click on
    // the cell.
    for (Opener opener : {kKeyF2, kChangeButton, kDoubleClick})
    {
        SCOPED_TRACE(opener);
        SGoboCueEditor editor;
        editor.Select(editor.Column(utGobo1), 0, 1, 1);
        switch (opener)
        {
        case kKeyF2:
            editor.ui.Key(SDLK_F2);
            break;
        case kChangeButton:
            editor.Click(editor.view->GetChangeButton());
            break;
        case kDoubleClick:
        {
            const CRect rect = editor.view->GetGrid()->GetScreenRect();
            const CRect cell = editor.view->GetGrid()->GetCellRect(editor.Column(utGobo1), 0);
            editor.ui.DoubleClick(rect.GetX() + cell.GetX() + cell.GetWidth() / 2,
                                  rect.GetY() + cell.GetY() + cell.GetHeight() / 2);
            break;
        }
        }
        CDialogGobo* picker = editor.Picker();
        ASSERT_NE(nullptr, picker);
        EXPECT_EQ(picker, editor.view->GetModalChild());
        EXPECT_EQ("SELECT GOBO", picker->GetCaptionBar()->GetCaption());
        // Like the colour picker, it fills the editor.
        EXPECT_EQ(editor.view->GetScreenRect(), picker->GetScreenRect());
        EXPECT_EQ(utGobo1, editor.view->GetEditedAttribute());
        EXPECT_EQ(0, picker->GetResult());
        // Ten ticks must neither close the picker nor give it a result.
        for (int tick = 0; tick < 10; ++tick)
        {
            editor.ui.Ticks(1);
            ASSERT_EQ(picker, editor.Picker()) << "tick " << tick;
            EXPECT_EQ(0, picker->GetResult()) << "tick " << tick;
        }
        // Cancel closes it on the next tick.
        editor.Click(picker->GetCancelButton());
        editor.ui.Ticks(1);
        EXPECT_EQ(nullptr, editor.view->GetGoboPicker());
        EXPECT_EQ(nullptr, editor.view->GetModalChild());
    }
}

TEST(CueEditorView, OkWritesTheChosenGoboIntoEverySelectedRowAndCancelNothing)
{
    SGoboCueEditor editor;
    // F1 and F2 (two Spots): the picker shows no gobo for the empty cells.
    editor.Select(editor.Column(utGobo1), 0, 1, 2);
    editor.ui.Key(SDLK_F2);
    ASSERT_NE(nullptr, editor.Picker());
    editor.ui.Ticks(2);
    ASSERT_NE(nullptr, editor.Picker());
    // Picking a gobo only changes the picker; nothing goes to the engine before OK.
    editor.Choose("STANDARD_STAR");
    EXPECT_EQ("STANDARD_STAR", editor.Picker()->GetGoboName());
    EXPECT_EQ(0, editor.CueBatchesSent());
    editor.Click(editor.Picker()->GetOkButton());
    editor.ui.Ticks(1);
    EXPECT_EQ(nullptr, editor.view->GetGoboPicker());
    // OK sends one batch for both rows.
    EXPECT_EQ(1, editor.CueBatchesSent());
    ASSERT_TRUE(editor.Settle());
    for (uint32_t row = 0; row < 2; ++row)
    {
        EXPECT_EQ("STANDARD_STAR", editor.GoboText(row)) << row;
    }
    // F3, outside the selection, stays empty.
    EXPECT_EQ(vtUnknown, editor.Cell(2, utGobo1).GetType());

    // Opened again, the picker shows the cell's gobo; another gobo and
    // Cancel write nothing.
    editor.Click(editor.view->GetChangeButton());
    ASSERT_NE(nullptr, editor.Picker());
    EXPECT_EQ("STANDARD_STAR", editor.Picker()->GetGoboName());
    // Choosing a different gobo and then Cancel sends nothing and keeps STANDARD_STAR in both
    // rows.
    editor.Choose("STANDARD_FLAME");
    EXPECT_EQ("STANDARD_FLAME", editor.Picker()->GetGoboName());
    EXPECT_EQ(0, editor.CueBatchesSent());
    editor.Click(editor.Picker()->GetCancelButton());
    editor.ui.Ticks(1);
    EXPECT_EQ(nullptr, editor.view->GetGoboPicker());
    EXPECT_EQ(0, editor.CueBatchesSent());
    ASSERT_TRUE(editor.Settle());
    for (uint32_t row = 0; row < 2; ++row)
    {
        EXPECT_EQ("STANDARD_STAR", editor.GoboText(row)) << row;
    }
}

// Every button of the area and of its children, shown or not.
void CollectButtons(CArea* area, std::vector<CAreaButton*>& buttons)
{
    // Depth first: each button is added before the buttons inside it.
    for (int i = 0; i < area->GetChildCount(); ++i)
    {
        CArea* child = area->GetChild(i);
        if (CAreaButton* button = dynamic_cast<CAreaButton*>(child))
        {
            buttons.push_back(button);
        }
        CollectButtons(child, buttons);
    }
}

TEST(CueEditorView, ADialogJustOpenedIgnoresReleasesItNeverSawPressed)
{
    // The release of the press that opened a dialog (the mouse-up of a
    // double click, the key-up of a key) reaches the dialog: none of its
    // buttons may act on it.
    const UnitType kinds[] = {utDimmer, utPosition, utShape, utColourRgb, utGobo1};
    SGoboCueEditor editor;
    editor.Add(utPosition);
    editor.Add(utShape);
    // Each kind opens its own dialog for rows 0 and 1.
    for (UnitType kind : kinds)
    {
        SCOPED_TRACE(GetUnitTypeName(kind));
        editor.Select(editor.Column(kind), 0, 1, 2);
        editor.ui.Key(SDLK_F2);
        CArea* dialog = editor.view->GetModalChild();
        ASSERT_NE(nullptr, dialog);
        std::vector<CAreaButton*> buttons;
        CollectButtons(dialog, buttons);
        EXPECT_FALSE(buttons.empty());
        // A release on every visible button, then releases of Return and Escape, none of them
        // preceded by a press.
        for (CAreaButton* button : buttons)
        {
            if (!button->IsVisible())
            {
                continue;
            }
            const CPoint centre = SCueView<CViewCue>::Centre(button);
            editor.ui.MouseUp(centre.x, centre.y);
        }
        editor.ui.KeyUp(SDLK_RETURN);
        editor.ui.KeyUp(SDLK_ESCAPE);
        editor.ui.Ticks(2);
        // The dialog must still be open with result 0; result 2 then closes it before the next
        // kind.
        ASSERT_EQ(dialog, editor.view->GetModalChild());
        EXPECT_EQ(0, dialog->GetResult());
        dialog->SetResult(2);
        editor.ui.Ticks(1);
        ASSERT_EQ(nullptr, editor.view->GetModalChild());
    }
}

TEST(CueEditorView, ADoubleClickOnACellUnderTheDialogsCancelLeavesItOpen)
{
    // Fourteen rows and twelve attributes: the cell double clicked lies
    // where the value dialog's Cancel appears.
    std::vector<std::string> targets;
    for (int i = 1; i <= 14; ++i)
    {
        targets.push_back("F" + std::to_string(i));
    }
    SCueView<CViewCue> editor(Dimmers(14), {{"Wash", true, "00-00-00-00", targets, 1}});
    CPrxCue* cue = editor.List(0)->GetCue(0);
    editor.Proxy().GetSelectionCue()->Select(cue);
    for (UnitType kind : {utSpeed, utIris, utFocus, utZoom, utFrost, utStrobeLinear, utStrobePulse,
                          utStrobeRandom, utCtc, utGobo1Rotation, utGobo2Rotation})
    {
        cue->AddAttribute(kind);
    }
    editor.view->SetVisible(false);
    editor.view->SetVisible(true);
    ASSERT_TRUE(editor.Settle());
    // Where Cancel appears, from a dialog opened and closed before.
    editor.view->OpenValueEditor(utDimmer, CValue(0.5f));
    ASSERT_NE(nullptr, editor.view->GetValueDialog());
    const CPoint cancel = SCueView<CViewCue>::Centre(editor.view->GetValueDialog()->GetCancelButton());
    editor.view->GetValueDialog()->SetResult(2);
    editor.ui.Ticks(1);
    CGridAttribute* grid = editor.view->GetGrid();
    bool underCancel = false;
    // Searches the attribute columns for a cell containing that point, offsetting each cell
    // rectangle by the grid's screen position.
    for (uint32_t column = 1; column < grid->GetColumnCount() && !underCancel; ++column)
    {
        for (uint32_t row = 0; row < grid->GetRowCount() && !underCancel; ++row)
        {
            const CRect cell =
                grid->GetCellRect(column, static_cast<int32_t>(row)) + grid->GetScreenRect().GetPosition();
            underCancel = cell.Contains(cancel);
        }
    }
    ASSERT_TRUE(underCancel);
    // The double click opens the dialog with its Cancel under the pointer; the second click must
    // not press it.
    editor.ui.DoubleClick(cancel.x, cancel.y);
    CDialogFloat* dialog = editor.view->GetValueDialog();
    ASSERT_NE(nullptr, dialog);
    editor.ui.Ticks(2);
    EXPECT_EQ(dialog, editor.view->GetValueDialog());
    EXPECT_EQ(0, dialog->GetResult());
}

// The value dialog's title names the attribute, which no language file
// holds as a phrase "set Dimmer": asked for as one, every opening logged a
// translation miss.
TEST(CueEditorView, TheValueDialogsTitleLogsNoTranslationMiss)
{
    SCueEditor editor;
    // The test language holds only these two phrases; log collects the lines the loop below reads.
    CLanguageWorld german({{"Add", "Neu"}, {"Ok", "Ok"}});
    CCapturedLog log;
    editor.Select(editor.Column(utDimmer), 0, 1, 1);
    editor.Click(editor.view->GetChangeButton());
    CDialogFloat* dialog = editor.view->GetValueDialog();
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ("SET DIMMER", dialog->GetCaptionBar()->GetCaption());
    for (const CCapturedLog::Line& line : log.Lines())
    {
        // (The test's language lacks the dialog's own phrases: only the
        // title matters here.)
        EXPECT_EQ(std::string::npos, line.text.find("\"set Dimmer\"")) << line.source << ": " << line.text;
    }
}

TEST(CueEditorView, ArrowsStepThroughTheCuesWithWrap)
{
    struct Case
    {
        int start;
        SDLKey key;
        uint32_t expected;
    };
    // Three cues: left from the first wraps to the third, and right from the third wraps to the
    // first.
    const Case cases[] = {{0, SDLK_LEFT, 2}, {2, SDLK_RIGHT, 0}, {1, SDLK_RIGHT, 2}, {1, SDLK_LEFT, 0}};
    for (const Case& c : cases)
    {
        SCueEditor editor(LookCues(), c.start);
        editor.ui.Key(c.key);
        ASSERT_TRUE(editor.Settle());
        EXPECT_EQ(editor.Cue(c.expected), editor.Cues().GetItem(0)) << c.start;
        EXPECT_EQ(editor.Cue(c.expected), editor.view->GetCue()) << c.start;
        // The target column's title numbers the cue from 1.
        EXPECT_EQ("CUE " + std::to_string(c.expected + 1), editor.view->GetGrid()->GetColumnTitle(0));
    }
}

TEST(CueEditorView, CopyTakesEveryExistingChangeOfTheRectangleAndCutRemovesNothing)
{
    SCueEditor editor;
    ASSERT_NE(nullptr, g_clipboard);
    const uint32_t dimmer = editor.Column(utDimmer);
    const uint32_t shutter = editor.Column(utShutter);
    ASSERT_EQ(shutter, dimmer + 1);
    // F2 and F3 by Dimmer and Shutter: F3 has neither; F1 and F2 both.
    editor.Select(dimmer, 1, 2, 2);
    editor.ui.Command(ueCopy);
    // Copy takes F2's two changes; F3's empty cells add nothing.
    EXPECT_EQ(2u, g_clipboard->GetCount());
    // F1 and F2 both hold both changes, so the cut copies four.
    editor.Select(dimmer, 0, 2, 2);
    editor.ui.Command(ueCut);
    ASSERT_EQ(4u, g_clipboard->GetCount());
    editor.Select(dimmer, 1, 2, 2);
    // F3 gets a Dimmer 0.1, so the rectangle holds three changes and one empty cell.
    editor.Cue(0)->GetStream(2)->SetChange(utDimmer, CValue(0.1f));
    ASSERT_TRUE(editor.Settle());
    editor.ui.Command(ueCut);
    // 2 x 2 with one empty cell: three items, rows first.
    ASSERT_EQ(3u, g_clipboard->GetCount());
    EXPECT_EQ(static_cast<int>(ckCueChange), g_clipboard->GetItem(0).GetKind());
    EXPECT_FLOAT_EQ(0.25f, g_clipboard->GetItem(0).GetCueChange().GetArgument().GetFloat());
    EXPECT_EQ(static_cast<uint32_t>(utShutter), g_clipboard->GetItem(1).GetCueChange().GetAttribute());
    EXPECT_FLOAT_EQ(0.1f, g_clipboard->GetItem(2).GetCueChange().GetArgument().GetFloat());
    ASSERT_TRUE(editor.Settle());
    // The cut left F2's changes in place.
    EXPECT_FLOAT_EQ(0.25f, editor.Cell(1, utDimmer).GetFloat());
    EXPECT_EQ(vtBool, editor.Cell(1, utShutter).GetType());
}

TEST(CueEditorView, PasteFillsOnlyCellsThatHoldAChangeOfThatAttribute)
{
    SCueEditor editor;
    const uint32_t dimmer = editor.Column(utDimmer);
    g_clipboard->Clear();
    // The clipboard first holds a fixture item; copying replaces it, leaving one item.
    CClipboardItem fixture;
    fixture.SetFixture(*editor.Proxy().GetFixtureManager()->GetFixture(0));
    g_clipboard->Append(fixture);
    editor.Select(dimmer, 3, 1, 1);
    editor.ui.Command(ueCopy); // Gone's Dimmer 1.0
    ASSERT_EQ(1u, g_clipboard->GetCount());
    // Dimmer and Shutter of F1..F3: the clipboard has no Shutter, F3 no Dimmer.
    editor.Select(dimmer, 0, 2, 3);
    editor.ui.Command(uePaste);
    ASSERT_TRUE(editor.Settle());
    // F1 and F2 take the copied 1.0; F3 stays empty, and Shutter keeps F1 on and F2 off.
    EXPECT_FLOAT_EQ(1.0f, editor.Cell(0, utDimmer).GetFloat());
    EXPECT_FLOAT_EQ(1.0f, editor.Cell(1, utDimmer).GetFloat());
    EXPECT_EQ(vtUnknown, editor.Cell(2, utDimmer).GetType());
    EXPECT_TRUE(editor.Cell(0, utShutter).GetBool());
    EXPECT_FALSE(editor.Cell(1, utShutter).GetBool());
}

TEST(CueEditorView, TheCueGoingLeavesTheEditorEmptyButOpen)
{
    // The last cue: the mirror drops the proxy of the last index.
    SCueEditor editor(LookCues(), 2);
    // A selection is in place when the cue goes.
    editor.Select(editor.Column(utDimmer), 0, 1, 1);
    editor.List()->RemoveCues({editor.Cue(2)});
    ASSERT_TRUE(editor.Settle());
    EXPECT_EQ(nullptr, editor.view->GetCue());
    EXPECT_EQ(0u, editor.view->GetGrid()->GetRowCount());
    EXPECT_FALSE(editor.view->GetChangeButton()->IsEnabled());
    // The editor observes no stream or change of the removed cue.
    EXPECT_EQ(0u, editor.view->GetObservedStreamCount());
    EXPECT_EQ(0u, editor.view->GetObservedChangeCount());
    editor.ui.Capture();
    // F2, left and paste open nothing once the cue is gone.
    editor.ui.Key(SDLK_F2);
    editor.ui.Key(SDLK_LEFT);
    editor.ui.Command(uePaste);
    ASSERT_TRUE(editor.Settle());
    EXPECT_EQ(nullptr, editor.view->GetModalChild());
    // The selection picks another cue: the editor follows it.
    editor.Cues().Select(editor.Cue(1));
    ASSERT_TRUE(editor.Settle());
    EXPECT_EQ(editor.Cue(1), editor.view->GetCue());
    EXPECT_EQ(4u, editor.view->GetGrid()->GetRowCount());
    editor.ui.Key(SDLK_ESCAPE);
    // Escape closes the editor with result 1.
    EXPECT_EQ(1, editor.view->GetResult());
}

TEST(CueEditorView, EditInTheCueListEditorOpensItOverTheWholeView)
{
    SCueView<CViewCueList> lists(Dimmers(2), {{"Wash", true, "00-00-00-00", {"F1", "F2"}, 3}});
    lists.Selection().Select(lists.List(0));
    lists.view->SetVisible(false);
    lists.view->SetVisible(true);
    ASSERT_TRUE(lists.Settle());
    lists.Proxy().GetSelectionCue()->Select(lists.List(0)->GetCue(1));
    ASSERT_TRUE(lists.Settle());
    // Return on the selected second cue opens the editor as the list view's modal child.
    lists.ui.Key(SDLK_RETURN);
    CViewCue* editor = dynamic_cast<CViewCue*>(lists.view->GetModalChild());
    ASSERT_NE(nullptr, editor);
    EXPECT_EQ(lists.view->GetScreenRect(), editor->GetScreenRect());
    EXPECT_EQ(lists.List(0)->GetCue(1), editor->GetCue());
    ASSERT_TRUE(lists.Settle());
    // Cue index 1 is titled CUE 2, with two rows for F1 and F2.
    EXPECT_EQ("CUE 2", editor->GetGrid()->GetColumnTitle(0));
    EXPECT_EQ(2u, editor->GetGrid()->GetRowCount());
    lists.Click(editor->GetCloseButton());
    lists.ui.Ticks(1);
    EXPECT_EQ(nullptr, lists.view->GetModalChild());
    // On the target page Edit opens nothing.
    lists.view->SetMode(1);
    lists.view->GetEditButton()->SetEnabled(true);
    lists.Click(lists.view->GetEditButton());
    EXPECT_EQ(nullptr, lists.view->GetModalChild());
}

TEST(CueEditorView, HeaderHeightShrinksWithTheAttributeCount)
{
    struct Case
    {
        uint32_t attributes;
        int32_t narrow, wide;
    };
    // narrow is the header height with the view 904 wide, which gives a grid 800 wide, and wide
    // with the view one pixel wider; the narrow height drops from 35 at 3 attributes to 20 at 28,
    // while the wide one stays 35 up to 18.
    const Case cases[] = {{3, 35, 35},  {8, 30, 35},  {13, 28, 35}, {18, 26, 35},
                          {23, 23, 30}, {28, 20, 25}, {31, 20, 22}};
    SCueEditor editor(std::vector<Cue>{{{}, {}, {}, {}}});
    uint32_t added = 0;
    for (const Case& c : cases)
    {
        // Attributes accumulate across cases: kinds 0 up to the case's count.
        for (; added < c.attributes; ++added)
        {
            editor.view->GetCue()->AddAttribute(added);
        }
        ASSERT_TRUE(editor.Settle());
        ASSERT_EQ(c.attributes, editor.List()->GetCountAttribute());
        editor.view->SetRect(SkinPictures::Box(0, 0, 904, 600));
        ASSERT_EQ(800, editor.view->GetGrid()->GetWidth());
        EXPECT_EQ(c.narrow, editor.view->GetGrid()->GetHeaderHeight()) << c.attributes;
        editor.view->SetRect(SkinPictures::Box(0, 0, 905, 600));
        EXPECT_EQ(c.wide, editor.view->GetGrid()->GetHeaderHeight()) << c.attributes;
    }
}

TEST(CueEditorView, GoldenWithDimmerColourAndPositionColumns)
{
    std::vector<Cue> cues = LookCues();
    // Adds Position to F1 and F2 and a Dimmer 0.75 to F3, so the golden image shows values in
    // every column named.
    cues[0][0].push_back({"Position", "Coordinate", "0.5 0.25"});
    cues[0][1].push_back({"Position", "Coordinate", "-0.5 0.75"});
    cues[0][2].push_back({"Dimmer", "Float", "0.7500"});
    SCueEditor editor(cues);
    editor.view->SetRect(SkinPictures::Box(0, 0, 1024, 768));
    editor.Select(editor.Column(utDimmer), 0, 1, 2);
    ASSERT_TRUE(editor.Settle());
    EXPECT_TRUE(MatchesGolden("cue-editor-xga", editor.ui.Capture()));
}

TEST(CueEditorView, UndoingTheListsCreationLeavesTheEditorEmptyAndAlive)
{
    SCueEditor editor;
    CPrxCueListManager* lists = editor.Proxy().GetCueListManager();
    // A second list with target F1 and one cue, which is then selected into the editor.
    lists->AddCueList("New");
    ASSERT_TRUE(editor.Settle());
    ASSERT_EQ(2u, lists->GetCountCueList());
    CPrxCueList* created = lists->GetCueList(1);
    created->AddTarget("F1");
    created->AddCue(false);
    ASSERT_TRUE(editor.Settle());
    ASSERT_EQ(1u, created->GetCountCue());
    editor.Cues().Select(created->GetCue(0));
    ASSERT_TRUE(editor.Settle());
    ASSERT_EQ(created->GetCue(0), editor.view->GetCue());
    EXPECT_EQ(1u, editor.view->GetGrid()->GetRowCount());
    // Undoes step by step, at most four times, until the new list is gone.
    for (int step = 0; step < 4 && lists->GetCountCueList() > 1; ++step)
    {
        editor.Proxy().Undo();
        ASSERT_TRUE(editor.Settle());
    }
    ASSERT_EQ(1u, lists->GetCountCueList());
    EXPECT_EQ(nullptr, editor.view->GetCue());
    EXPECT_EQ(0u, editor.view->GetGrid()->GetRowCount());
    // With no cue, Insert is off, and Insert, right and paste open nothing.
    EXPECT_FALSE(editor.view->GetInsertButton()->IsEnabled());
    editor.ui.Capture();
    editor.ui.Key(SDLK_INSERT);
    editor.ui.Key(SDLK_RIGHT);
    editor.ui.Command(uePaste);
    ASSERT_TRUE(editor.Settle());
    EXPECT_EQ(nullptr, editor.view->GetModalChild());
}
