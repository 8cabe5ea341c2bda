/*
 * Drives the patch view through clicks, keys and double clicks over a mirrored show. It checks the
 * result in three places: the view's buttons and dialogs, the proxy's patch and undo count, and
 * the commands or labels that reach the engine. SPatchView builds on SPatchWorld, fills a 1024 by
 * 600 area with the view and settles once. Each test then changes the selection, acts, and calls
 * Settle before reading fixtures back. Grid contents are read by calling the view's own cell
 * callback, not from pixels, and a user personality written into the bench folders supplies a
 * fixture with four cells.
 */
#include "ui/views/AreaViewPatch.h"

#include "support/PatchViewSupport.h"
#include "engine/core/CmdVocabulary.h"
#include "proxy/clipboard/ClipboardItem.h"
#include "proxy/clipboard/ClipboardKind.h"
#include "proxy/clipboard/PrxClipboard.h"
#include "proxy/personality/PrxPersManager.h"
#include "proxy/personality/PrxPersManufacturer.h"
#include "proxy/personality/PrxPersModel.h"
#include "proxy/personality/PrxPersRef.h"
#include "proxy/personality/PrxSelectionPersManufacturer.h"
#include "proxy/personality/PrxSelectionPersMode.h"
#include "proxy/personality/PrxSelectionPersModel.h"
#include "ui/dialogs/DialogDmxAddress.h"
#include "ui/dialogs/DialogFixtureProperties.h"
#include "ui/dialogs/DialogPersonality.h"
#include "ui/dialogs/DialogRename.h"
#include "engine/patch/Fixture.h"
#include "engine/patch/FixtureManager.h"
#include "ui/widgets/Edit.h"
#include <algorithm>
#include "ui/widgets/SkinPictures.h"
#include "ui/graphics/Screen.h"
#include "ui/widgets/Checkbox.h"
#include "ui/widgets/UpDownDual.h"
#include "ui/widgets/ViewButton.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <fstream>

namespace
{
// The patch view filling the screen over a mirrored show.
struct SPatchView : SPatchWorld
{
    // Passes the fixtures and the optional folder preparation on to SPatchWorld, so WriteQuad can
    // place files in the bench folders. A failed start or settle is reported, but construction
    // goes on.
    explicit SPatchView(const std::vector<SPatchedFixture>& fixtures,
                        const std::function<void(CMirrorBenchFolders&)>& prepare = nullptr)
        : SPatchWorld(fixtures, prepare)
    {
        EXPECT_TRUE(ui.Start());
        view = ui.Add<CAreaViewPatch>(ui.Proxy());
        view->SetRect(SkinPictures::Box(0, 0, 1024, 600));
        // A capture draws the screen; one before and one after settling gives the grid its layout
        // and rows before a test reads cell rectangles.
        ui.Capture();
        EXPECT_TRUE(Settle());
        ui.Capture();
    }
    // Returns the screen point at the centre of a grid cell. The cell rectangle is relative to the
    // grid, so the grid's screen origin is added: a grid at x 10 and a cell at x 40, 60 wide, give
    // 10 + 40 + 30 = 80.
    CPoint Cell(uint32_t column, uint32_t row) const
    {
        const CRect grid = view->GetGrid()->GetScreenRect();
        const CRect cell = view->GetGrid()->GetCellRect(column, static_cast<int32_t>(row));
        return CPoint(grid.GetX() + cell.GetX() + cell.GetWidth() / 2,
                      grid.GetY() + cell.GetY() + cell.GetHeight() / 2);
    }
    // Returns the text the grid would draw in a cell and, when colour is given, the colour it
    // would use; highlight and icons are computed and dropped.
    std::string CellText(uint32_t column, uint32_t row, CRgba* colour = nullptr)
    {
        std::string text;
        CRgba shade;
        bool highlight = false;
        std::vector<CKelmarImage> icons;
        // The grid's own callback, as it draws.
        GridCell(column, row, text, shade, highlight, icons);
        if (colour)
        {
            *colour = shade;
        }
        return text;
    }
    // Forwards to the view's static cell callback with the view as context, the same call the grid
    // makes while drawing.
    void GridCell(uint32_t column, uint32_t row, std::string& text, CRgba& colour, bool& highlight,
                  std::vector<CKelmarImage>& icons);
    // Set once by the constructor; tests reach the buttons, the grid and the dialogs through it.
    CAreaViewPatch* view = nullptr;
};

void SPatchView::GridCell(uint32_t column, uint32_t row, std::string& text, CRgba& colour, bool& highlight,
                          std::vector<CKelmarImage>& icons)
{
    CAreaViewPatch::GetCell(view, view->GetGrid(), column, row, text, colour, highlight, icons);
}
} // namespace

TEST(PatchView, AddIsDisabledAtTheLimitAndTheViewPassesTheWholeCount)
{
    {
        // A show already holding 48 fixtures leaves Add disabled; the inner block destroys that
        // show before the next one starts.
        SPatchView full(Dimmers(48));
        EXPECT_EQ(48u, full.Patch().GetCountFixture());
        EXPECT_FALSE(full.view->GetAddButton()->IsEnabled());
    }
    SPatchView patch(Dimmers(47));
    ASSERT_TRUE(patch.view->GetAddButton()->IsEnabled());
    patch.Click(patch.view->GetAddButton());
    patch.ui.Ticks(1);
    CDialogPersonality* chooser = patch.view->GetAddChooser();
    ASSERT_NE(nullptr, chooser);
    CPrxPersManufacturer* generic = patch.Proxy().GetPersManager()->FindManufacturer("Generic");
    ASSERT_NE(nullptr, generic);
    patch.Proxy().GetSelectionPersManufacturer()->Select(generic);
    ASSERT_TRUE(patch.Settle());
    patch.Proxy().GetSelectionPersModel()->Select(generic->FindModel("Dimmer"));
    // Five requested with 47 patched: only 48 − 47 = 1 fits.
    chooser->SetCount(5);
    // Collects log lines from here on, so the proxy's message can be searched after the click.
    CCapturedLog log;
    // A count taken before the click keeps the adds that built the show out of the check.
    const uint64_t addsBefore = patch.Sent(TCmdClass::FixtureManager, TCmdCommand::Add);
    patch.Click(chooser->GetOkButton());
    patch.ui.Ticks(1);
    EXPECT_EQ(nullptr, patch.view->GetAddChooser());
    // The view hands the proxy all five; the proxy keeps the one that fits.
    bool heard = false;
    for (const std::string& text : log.Texts("Proxy"))
    {
        heard = heard || text.find("adding 1 of 5") != std::string::npos;
    }
    EXPECT_TRUE(heard);
    EXPECT_EQ(1u, patch.Sent(TCmdClass::FixtureManager, TCmdCommand::Add) - addsBefore);
    ASSERT_TRUE(patch.Settle());
    EXPECT_EQ(48u, patch.Patch().GetCountFixture());
    // Back at 48, so Add turns off again.
    EXPECT_FALSE(patch.view->GetAddButton()->IsEnabled());
}

TEST(PatchView, HoldingRemoveRemovesEveryFixtureInOneUndoableBatch)
{
    SPatchView patch(Dimmers(3));
    patch.Selection().Clear();
    ASSERT_TRUE(patch.Settle());
    // The undo count before the long press, so exactly one new step can be checked.
    const size_t undo = patch.Proxy().GetCountUndo();
    // A short click with nothing selected sends nothing.
    patch.Click(patch.view->GetRemoveButton());
    patch.ui.Ticks(2);
    EXPECT_EQ(undo, patch.Proxy().GetCountUndo());
    EXPECT_EQ(3u, patch.Patch().GetCountFixture());
    // A press held for 22 ticks, not a click, removes every fixture at once even with nothing
    // selected.
    const CPoint remove = SPatchWorld::Centre(patch.view->GetRemoveButton());
    patch.ui.MouseDown(remove.x, remove.y);
    patch.ui.Ticks(22);
    patch.ui.MouseUp(remove.x, remove.y);
    ASSERT_TRUE(patch.Settle());
    EXPECT_EQ(0u, patch.Patch().GetCountFixture());
    EXPECT_EQ(undo + 1, patch.Proxy().GetCountUndo());
    // A single undo brings all three back, so the removal was one batch.
    patch.Proxy().Undo();
    ASSERT_TRUE(patch.Settle());
    EXPECT_EQ(3u, patch.Patch().GetCountFixture());
}

TEST(PatchView, ChainedAddressesContinueIntoTheNextUniverseAndStopAfterTheLast)
{
    // Each case starts a chain at universe:channel and expects one address per footprint until the
    // chain would pass universe 255.
    struct Case
    {
        uint8_t universe;
        uint16_t channel;
        std::vector<uint32_t> footprints;
        std::vector<std::string> expected; // "universe:channel", universe from 0
    };
    // Channels run from 1 to 512. 510 + 8 = 518 continues at 518 − 512 = 6 in the next universe,
    // 505 + 8 = 513 gives 1:1, and 500 + 12 = 512 still fits universe 4. From 255:510 the second
    // fixture would need universe 256, so the chain ends after one address, and no footprints give
    // no addresses.
    const Case cases[] = {
        {0, 510, {8, 8}, {"0:510", "1:6"}},
        {0, 1, {3, 4, 1}, {"0:1", "0:4", "0:8"}},
        {0, 505, {8, 8}, {"0:505", "1:1"}},
        {4, 500, {12, 12, 12}, {"4:500", "4:512", "5:12"}},
        {254, 510, {8, 8, 8}, {"254:510", "255:6", "255:14"}},
        {255, 510, {8, 8}, {"255:510"}},
        {255, 1, {8, 8}, {"255:1", "255:9"}},
        {0, 100, {}, {}},
    };
    for (const Case& c : cases)
    {
        const std::vector<CDmxAddress> chain =
            CAreaViewPatch::ChainAddresses(CDmxAddress(c.universe, c.channel), c.footprints);
        std::vector<std::string> got;
        for (const CDmxAddress& address : chain)
        {
            got.push_back(std::to_string(address.GetUniverse()) + ":" + std::to_string(address.GetChannel()));
        }
        // The streamed start identifies the failing case; unsigned keeps the uint8_t universe from
        // printing as a character.
        EXPECT_EQ(c.expected, got) << unsigned(c.universe) << ":" << c.channel;
    }
}

TEST(PatchView, TheAddressDialogChainsTheSelectedFixtures)
{
    // Each case places the first fixture and types a channel into the address dialog. It states
    // where both fixtures end up and whether the first fixture's address cell turns red.
    struct Case
    {
        const char* firstAddress;
        const char* typed;
        uint8_t universe1;
        uint16_t channel1;
        bool secondMoves;
        uint8_t universe2;
        int secondOffset; // channel of the second: footprint + this
        bool firstRed;
    };
    // The engine has universe 0 only: a start in another universe is
    // refused there, so the second fixture of the 510 case stays.
    const Case cases[] = {
        {"1:1", "510", 0, 510, false, 0, 0, true},
        {"1:1", "20", 0, 20, true, 0, 20, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.firstAddress) + " " + c.typed);
        // Address text counts universes from 1, so "1:1" and "1:300" land in engine universe 0, as
        // the checks below read back.
        SPatchView patch({{"RGBW PAR", "-", c.firstAddress, ""}, {"RGBW PAR", "-", "1:300", ""}});
        CPrxFixture* first = patch.Patch().GetFixture(0);
        CPrxFixture* second = patch.Patch().GetFixture(1);
        ASSERT_TRUE(first && second);
        const uint32_t footprint = first->GetFootprint();
        // A footprint above 2 puts the second fixture's chained start, 510 + footprint, beyond
        // channel 512.
        ASSERT_GT(footprint, 2u);
        patch.Selection().SelectList({first, second});
        ASSERT_TRUE(patch.Settle());
        // With two fixtures selected, Up and Down are off.
        EXPECT_FALSE(patch.view->GetUpButton()->IsEnabled());
        EXPECT_FALSE(patch.view->GetDownButton()->IsEnabled());
        // Return opens the address dialog for the selection.
        patch.ui.Key(SDLK_RETURN);
        CDialogDmxAddress* dialog = patch.view->GetAddressDialog();
        ASSERT_NE(nullptr, dialog);
        // The digits go one key at a time; SDL's key codes for digits equal their characters.
        for (const char* key = c.typed; *key; ++key)
        {
            patch.ui.Key(static_cast<SDLKey>(*key));
        }
        patch.ui.Key(SDLK_RETURN);
        patch.ui.Ticks(1);
        ASSERT_TRUE(patch.Settle());
        EXPECT_EQ(c.universe1, first->GetAddress().GetUniverse());
        EXPECT_EQ(c.channel1, first->GetAddress().GetChannel());
        // The second fixture moves only when its chained start stays in universe 0: typed 20 puts
        // it at 20 + footprint.
        if (c.secondMoves)
        {
            EXPECT_EQ(c.universe2, second->GetAddress().GetUniverse());
            EXPECT_EQ(static_cast<int>(footprint) + c.secondOffset, second->GetAddress().GetChannel());
        }
        else
        {
            EXPECT_EQ(0, second->GetAddress().GetUniverse());
            EXPECT_EQ(300, second->GetAddress().GetChannel());
        }
        CRgba colour;
        // Column 1 is the address column; its colour shows whether the first fixture is marked
        // red.
        patch.CellText(1, 0, &colour);
        EXPECT_EQ(c.firstRed, colour == CRgba(255, 0, 0, 255));
    }
}

TEST(PatchView, GridShowsManufacturerModelModeAndConflictsInRed)
{
    // The two dimmers share 1:1, so row 1 shows red as a conflict, while the spot at 1:100 does
    // not.
    SPatchView patch(
        {{"Dimmer", "-", "1:1", ""}, {"Dimmer", "-", "1:1", ""}, {"Spot", "Standard", "1:100", ""}});
    // Columns read here: 0 label, 1 channel, 3 manufacturer, 4 model, 5 mode.
    EXPECT_EQ("F1", patch.CellText(0, 0));
    EXPECT_EQ("1", patch.CellText(1, 0));
    EXPECT_EQ("Generic", patch.CellText(3, 0));
    EXPECT_EQ("Dimmer", patch.CellText(4, 0));
    EXPECT_EQ("Standard", patch.CellText(5, 2));
    CRgba colour;
    patch.CellText(1, 1, &colour);
    EXPECT_EQ(CRgba(255, 0, 0, 255), colour);
    patch.CellText(1, 2, &colour);
    EXPECT_NE(CRgba(255, 0, 0, 255), colour);
}

TEST(PatchView, DoubleClicksOpenByColumnAndActOnTheFirstSelectedFixture)
{
    SPatchView patch(Dimmers(3));
    patch.Selection().SelectList({patch.Patch().GetFixture(2), patch.Patch().GetFixture(1)});
    ASSERT_TRUE(patch.Settle());
    // Double clicks on manufacturer, model and mode open nothing. The first press of each picks
    // the row under it, so the selection is restored after each.
    for (uint32_t column : {3u, 4u, 5u})
    {
        const CPoint cell = patch.Cell(column, 0);
        patch.ui.DoubleClick(cell.x, cell.y);
        EXPECT_EQ(nullptr, patch.view->GetModalChild()) << column;
        patch.Selection().SelectList({patch.Patch().GetFixture(2), patch.Patch().GetFixture(1)});
        ASSERT_TRUE(patch.Settle());
    }
    // A double click on the address column opens the address dialog.
    const CPoint address = patch.Cell(1, 0);
    patch.ui.DoubleClick(address.x, address.y);
    ASSERT_NE(nullptr, patch.view->GetAddressDialog());
}

TEST(PatchView, PropertiesBoxesSendAtOnceOnlyWhereTheValueDiffersAndCancelKeepsThem)
{
    SPatchView patch({{"Spot", "Standard", "1:1", ""}, {"Spot", "Standard", "1:40", "invert_pan=\"true\""}});
    CPrxFixture* first = patch.Patch().GetFixture(0);
    CPrxFixture* second = patch.Patch().GetFixture(1);
    // The second spot starts with pan inverted, so the selection holds mixed values.
    ASSERT_TRUE(second->GetInvertPan());
    patch.Selection().SelectList({first, second});
    ASSERT_TRUE(patch.Settle());
    patch.Click(patch.view->GetPropertiesButton());
    CDialogFixtureProperties* dialog = patch.view->GetPropertiesDialog();
    ASSERT_NE(nullptr, dialog);
    ASSERT_TRUE(dialog->GetInvertPanBox()->IsEnabled());
    // Mixed values show the box unchecked.
    EXPECT_FALSE(dialog->GetInvertPanBox()->IsChecked());
    // The spot has a dimmer: no virtual dimmer.
    EXPECT_FALSE(dialog->GetVirtualDimmerBox()->IsEnabled());
    patch.ui.Capture();
    // Counting batches shows that the click sends at once, in one batch, without waiting for OK.
    const uint64_t batches = patch.SentBatches();
    patch.Click(dialog->GetInvertPanBox());
    EXPECT_EQ(1u, patch.SentBatches() - batches);
    ASSERT_TRUE(patch.Settle());
    // The first fixture, the one that differed, is now inverted too.
    EXPECT_TRUE(first->GetInvertPan());
    EXPECT_TRUE(dialog->GetInvertPanBox()->IsChecked());
    // Cancel closes the dialog but keeps what the box already sent.
    patch.Click(dialog->GetCancelButton());
    patch.ui.Ticks(1);
    EXPECT_EQ(nullptr, patch.view->GetPropertiesDialog());
    ASSERT_TRUE(patch.Settle());
    EXPECT_TRUE(first->GetInvertPan());
}

namespace
{
// Reads labels in patch order from the engine's own fixture manager rather than the proxy, so a
// check sees what reached the engine.
std::vector<std::string> EngineLabels(SPatchView& patch)
{
    std::vector<std::string> labels;
    CFixtureManager* manager = patch.ui.Bench().engine.GetFixtureManager();
    for (uint32_t i = 0; i < manager->GetCountFixture(); ++i)
    {
        labels.push_back(manager->GetFixture(static_cast<int>(i))->GetName());
    }
    return labels;
}

// Returns null when no dialog is open or the open one is not a rename dialog.
CDialogRename* RenameDialog(SPatchView& patch)
{
    return dynamic_cast<CDialogRename*>(patch.view->GetRenameDialog());
}
} // namespace

TEST(PatchView, RenameIsEnabledOnlyWithAWholeFixtureSelected)
{
    SPatchView patch(Dimmers(2));
    patch.Selection().Clear();
    ASSERT_TRUE(patch.Settle());
    EXPECT_FALSE(patch.view->GetRenameButton()->IsEnabled());
    // Neither the disabled button nor F2 opens a dialog while nothing is selected.
    patch.Click(patch.view->GetRenameButton());
    patch.ui.Key(SDLK_F2);
    EXPECT_EQ(nullptr, patch.view->GetRenameDialog());
    EXPECT_EQ(nullptr, patch.view->GetModalChild());
    patch.Selection().SelectList({patch.Patch().GetFixture(1)});
    ASSERT_TRUE(patch.Settle());
    EXPECT_TRUE(patch.view->GetRenameButton()->IsEnabled());
    // F2 opens rename once one whole fixture is selected.
    patch.ui.Key(SDLK_F2);
    EXPECT_NE(nullptr, RenameDialog(patch));
}

TEST(PatchView, RenameButtonSendsTheNewLabelOfTheSelectedFixtureToThePatch)
{
    SPatchView patch(Dimmers(3));
    patch.Selection().SelectList({patch.Patch().GetFixture(1)});
    ASSERT_TRUE(patch.Settle());
    patch.Click(patch.view->GetRenameButton());
    CDialogRename* dialog = RenameDialog(patch);
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ(RenameKind::Fixture, dialog->GetKind());
    // The current entry shows the existing label, F2 for the second dimmer.
    EXPECT_EQ("F2", dialog->GetCurrentEntry()->GetText());
    dialog->GetNewEntry()->SetText("Front wash");
    // CheckLabel validates the new text, which decides whether OK is enabled.
    dialog->CheckLabel();
    patch.Click(dialog->GetOkButton());
    // A result of 1 marks the dialog as accepted.
    EXPECT_EQ(1, dialog->GetResult());
    patch.ui.Ticks(1);
    EXPECT_EQ(nullptr, patch.view->GetRenameDialog());
    ASSERT_TRUE(patch.Settle());
    // The engine holds the new label in place with its neighbours unchanged, and the grid's label
    // column shows it.
    EXPECT_EQ(std::vector<std::string>({"F1", "Front wash", "F3"}), EngineLabels(patch));
    EXPECT_EQ("Front wash", patch.Patch().GetFixture(1)->GetLabel());
    EXPECT_EQ("Front wash", patch.CellText(0, 1));
}

TEST(PatchView, DoubleClickOnTheLabelRenamesOnlyTheFirstSelectedFixture)
{
    SPatchView patch(Dimmers(3));
    CPrxFixture* second = patch.Patch().GetFixture(1);
    CPrxFixture* third = patch.Patch().GetFixture(2);
    patch.Selection().SelectList({second, third});
    ASSERT_TRUE(patch.Settle());
    // The button numbers both; the double click names the first alone.
    patch.Click(patch.view->GetRenameButton());
    ASSERT_NE(nullptr, RenameDialog(patch));
    // With two fixtures selected, the button's dialog offers one numbered label for each.
    EXPECT_EQ(2u, RenameDialog(patch)->NumberedLabels().size());
    patch.Click(RenameDialog(patch)->GetCancelButton());
    patch.ui.Ticks(1);
    ASSERT_EQ(nullptr, patch.view->GetRenameDialog());
    ASSERT_TRUE(patch.Settle());

    // The grid's double click alone, so the two stay selected (a real
    // double click's first press would pick the row under it).
    const CRect label = patch.view->GetGrid()->GetCellRect(0, 1);
    patch.view->GetGrid()->OnDoubleClick(
        CPoint(label.GetX() + label.GetWidth() / 2, label.GetY() + label.GetHeight() / 2), SDL_BUTTON_LEFT);
    // Both stay selected, yet the dialog names only the first, F2.
    ASSERT_EQ(2u, patch.Selection().CountWholeFixtures());
    CDialogRename* dialog = RenameDialog(patch);
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ("F2", dialog->GetCurrentEntry()->GetText());
    dialog->GetNewEntry()->SetText("Solo");
    dialog->CheckLabel();
    ASSERT_TRUE(dialog->GetOkButton()->IsEnabled());
    patch.Click(dialog->GetOkButton());
    ASSERT_TRUE(patch.Settle());
    // Only the second dimmer is renamed; the third keeps F3.
    EXPECT_EQ(std::vector<std::string>({"F1", "Solo", "F3"}), EngineLabels(patch));
}

TEST(PatchView, AClashingLabelKeepsRenameOkDisabledAndSendsNothing)
{
    SPatchView patch(Dimmers(2));
    patch.Selection().SelectList({patch.Patch().GetFixture(0)});
    ASSERT_TRUE(patch.Settle());
    patch.Click(patch.view->GetRenameButton());
    CDialogRename* dialog = RenameDialog(patch);
    ASSERT_NE(nullptr, dialog);
    // Clashes are found regardless of case: both "F2" and "f2" are refused.
    for (const char* taken : {"F2", "f2"})
    {
        dialog->GetNewEntry()->SetText(taken);
        dialog->CheckLabel();
        EXPECT_EQ("Label already in use by a fixture", dialog->GetError()) << taken;
        EXPECT_FALSE(dialog->GetOkButton()->IsEnabled()) << taken;
        // Clicking the disabled OK leaves the result at 0.
        patch.Click(dialog->GetOkButton());
        EXPECT_EQ(0, dialog->GetResult()) << taken;
    }
    // Return does not accept the dialog either.
    patch.ui.Key(SDLK_RETURN);
    EXPECT_EQ(0, dialog->GetResult());
    ASSERT_TRUE(patch.Settle());
    // Nothing reached the engine.
    EXPECT_EQ(std::vector<std::string>({"F1", "F2"}), EngineLabels(patch));
}

namespace
{
// A user manufacturer whose one model is four cells and nothing else.
const char* const kQuadFile = R"(<?xml version="1.0" encoding="UTF-8" ?>
<personalities>
    <manufacturer label="Quad">
        <model label="Cells" class="Led">
            <mode label="Four">
                <sub><part attribute="Colour RGB"><range function="Red" offset="0">0,255</range></part></sub>
                <sub><part attribute="Colour RGB"><range function="Red" offset="1">0,255</range></part></sub>
                <sub><part attribute="Colour RGB"><range function="Red" offset="2">0,255</range></part></sub>
                <sub><part attribute="Colour RGB"><range function="Red" offset="3">0,255</range></part></sub>
            </mode>
        </model>
    </manufacturer>
</personalities>
)";

// Writes the personality into the bench's user personalities folder. It is passed as the prepare
// callback, so the file is there when the show is built. Binary mode writes the text byte for
// byte.
void WriteQuad(CMirrorBenchFolders& folders)
{
    std::ofstream file((folders.UserPersonalities() / "Quad.xml").string(), std::ios::binary);
    file << kQuadFile;
}
} // namespace

TEST(PatchView, ASelectionOfCellsOnlyDisablesTheFixtureCommands)
{
    SPatchView patch(Dimmers(1), WriteQuad);
    CPrxPersRef quadRef;
    // Names the personality even before its manufacturer is loaded.
    quadRef.SetFromText("\"Quad\" \"Cells\" \"Four\"", patch.Proxy().GetPersManager(), true);
    // Adds one quad after the dimmer, as fixture index 1.
    patch.Patch().AddFixtures(quadRef, 1);
    ASSERT_TRUE(patch.Settle());
    ASSERT_EQ(2u, patch.Patch().GetCountFixture());
    CPrxFixture* quad = patch.Patch().GetFixture(1);
    // The quad's four cells are its sub fixtures.
    ASSERT_EQ(4u, quad->GetCountSub());
    // The grid lists whole fixtures only, the user library marked.
    EXPECT_EQ("[User]Quad", patch.CellText(3, 1));
    EXPECT_EQ("Generic", patch.CellText(3, 0));

    // The quad alone as a whole fixture: every command it offers is there,
    // so the cells below are what turns them off.
    patch.Selection().SelectList({quad});
    ASSERT_TRUE(patch.Settle());
    for (CViewButton* button :
         {patch.view->GetReplaceButton(), patch.view->GetRenameButton(), patch.view->GetPropertiesButton(),
          patch.view->GetAddressButton(), patch.view->GetUpButton()})
    {
        EXPECT_TRUE(button->IsEnabled());
    }

    // Two of the quad's cells, and no whole fixture.
    patch.Selection().SelectList({quad->GetSub(0), quad->GetSub(2)});
    ASSERT_TRUE(patch.Settle());
    ASSERT_EQ(2u, patch.Selection().GetCount());
    ASSERT_EQ(0u, patch.Selection().CountWholeFixtures());
    for (CViewButton* button :
         {patch.view->GetReplaceButton(), patch.view->GetRenameButton(), patch.view->GetPropertiesButton(),
          patch.view->GetAddressButton(), patch.view->GetUpButton(), patch.view->GetDownButton()})
    {
        EXPECT_FALSE(button->IsEnabled());
    }
    EXPECT_TRUE(patch.view->GetAddButton()->IsEnabled());
    EXPECT_TRUE(patch.view->GetRemoveButton()->IsEnabled());

    // Neither the buttons nor their keys open anything; "Remove" skips the
    // cells, so it removes nothing.
    const size_t undo = patch.Proxy().GetCountUndo();
    const uint64_t removes = patch.Sent(TCmdClass::FixtureManager, TCmdCommand::Remove);
    for (CViewButton* button : {patch.view->GetReplaceButton(), patch.view->GetRenameButton(),
                                patch.view->GetAddressButton(), patch.view->GetRemoveButton()})
    {
        patch.Click(button);
        patch.ui.Ticks(1);
        EXPECT_EQ(nullptr, patch.view->GetModalChild());
    }
    // Each key is tried on its own tick and must open nothing either.
    for (SDLKey key : {SDLK_RETURN, SDLK_F2, SDLK_F3, SDLK_DELETE})
    {
        patch.ui.Key(key);
        patch.ui.Ticks(1);
        EXPECT_EQ(nullptr, patch.view->GetModalChild()) << key;
    }
    ASSERT_TRUE(patch.Settle());
    // No Remove command was sent and no undo step was recorded; the patch, the quad's cells and
    // the two-cell selection are unchanged.
    EXPECT_EQ(removes, patch.Sent(TCmdClass::FixtureManager, TCmdCommand::Remove));
    EXPECT_EQ(undo, patch.Proxy().GetCountUndo());
    EXPECT_EQ(2u, patch.Patch().GetCountFixture());
    EXPECT_EQ(4u, quad->GetCountSub());
    EXPECT_EQ(2u, patch.Selection().GetCount());
}

// Cut, copy and paste of the patch: only whole fixtures go to the
// clipboard (selected cells are skipped), in selection order; copy sends
// nothing, cut removes the fixtures, paste adds them back at the end in one
// undo step.
TEST(PatchView, CutCopyAndPasteTakeWholeFixturesAndPasteInOneUndoStep)
{
    SPatchView patch(Dimmers(3), WriteQuad);
    CPrxPersRef quadRef;
    quadRef.SetFromText("\"Quad\" \"Cells\" \"Four\"", patch.Proxy().GetPersManager(), true);
    patch.Patch().AddFixtures(quadRef, 1);
    ASSERT_TRUE(patch.Settle());
    ASSERT_EQ(4u, patch.Patch().GetCountFixture());
    CPrxFixture* quad = patch.Patch().GetFixture(3);
    ASSERT_EQ(4u, quad->GetCountSub());
    // Personality texts are kept to compare the pasted fixtures with the originals.
    const std::string dimmerText = patch.Patch().GetFixture(0)->PeekPersRef().GetText();
    const std::string quadText = quad->PeekPersRef().GetText();
    // Lists the clipboard as labels; an item of any other kind reads "not a fixture", so it cannot
    // pass as a label.
    const auto clipboard = []()
    {
        std::vector<std::string> labels;
        for (uint32_t i = 0; i < g_clipboard->GetCount(); ++i)
        {
            const CClipboardItem item = g_clipboard->GetItem(i);
            labels.push_back(item.GetKind() == ckFixture ? item.GetFixture().GetLabel() : "not a fixture");
        }
        return labels;
    };
    // The patch's labels in order, read from the proxy.
    const auto labels = [&patch]()
    {
        std::vector<std::string> patched;
        for (uint32_t i = 0; i < patch.Patch().GetCountFixture(); ++i)
        {
            patched.push_back(patch.Patch().GetFixture(i)->GetLabel());
        }
        return patched;
    };
    const std::vector<std::string> before = labels();
    const std::string f3 = before[2];
    const std::string quadLabel = before[3];

    // Copy: the two whole fixtures, the quad first; nothing sent.
    patch.Selection().SelectList({quad, quad->GetSub(0), patch.Patch().GetFixture(0)});
    ASSERT_TRUE(patch.Settle());
    const size_t undo = patch.Proxy().GetCountUndo();
    // Adds plus removes sent to the fixture manager, so a copy can be shown to send neither.
    const auto edits = [&patch]()
    {
        return patch.Sent(TCmdClass::FixtureManager, TCmdCommand::Add) +
               patch.Sent(TCmdClass::FixtureManager, TCmdCommand::Remove);
    };
    const uint64_t sent = edits();
    patch.ui.Command(ueCopy);
    ASSERT_TRUE(patch.Settle());
    // Clipboard order follows selection order, the quad and then F1; the quad's cell is skipped.
    EXPECT_EQ(std::vector<std::string>({quadLabel, before[0]}), clipboard());
    EXPECT_EQ(sent, edits()) << "a copy sends nothing";
    EXPECT_EQ(undo, patch.Proxy().GetCountUndo());
    EXPECT_EQ(before, labels());

    // Cut with a cell of the quad and F3 selected: F3 alone is cut.
    patch.Selection().SelectList({quad->GetSub(1), patch.Patch().GetFixture(2)});
    ASSERT_TRUE(patch.Settle());
    patch.ui.Command(ueCut);
    ASSERT_TRUE(patch.Settle());
    EXPECT_EQ(std::vector<std::string>({f3}), clipboard());
    // F3 is gone, and the quad moves from index 3 to 2.
    EXPECT_EQ(std::vector<std::string>({before[0], before[1], quadLabel}), labels());
    // The mirror lets the proxy at the back go: the quad is mirrored at its
    // new place.
    quad = patch.Patch().GetFixture(2);
    EXPECT_EQ(4u, quad->GetCountSub()) << "the quad stays, cells and all";
    // The cut is one undo step.
    EXPECT_EQ(undo + 1, patch.Proxy().GetCountUndo());

    // Paste puts the cut dimmer back at the end; a copy of the quad and F1
    // pasted adds both, the quad as the user's personality, in one step.
    patch.ui.Command(uePaste);
    ASSERT_TRUE(patch.Settle());
    ASSERT_EQ(4u, patch.Patch().GetCountFixture());
    // The cut dimmer comes back at index 3, the end.
    EXPECT_EQ(dimmerText, patch.Patch().GetFixture(3)->PeekPersRef().GetText());
    EXPECT_EQ(undo + 2, patch.Proxy().GetCountUndo());
    // The quad is reached through the pointer fetched again at index 2.
    patch.Selection().SelectList({quad, quad->GetSub(3), patch.Patch().GetFixture(0)});
    ASSERT_TRUE(patch.Settle());
    patch.ui.Command(ueCopy);
    ASSERT_EQ(std::vector<std::string>({quadLabel, before[0]}), clipboard());
    patch.ui.Command(uePaste);
    ASSERT_TRUE(patch.Settle());
    // Four plus two: the quad lands at index 4 and the copy of F1 at index 5.
    ASSERT_EQ(6u, patch.Patch().GetCountFixture());
    EXPECT_EQ(quadText, patch.Patch().GetFixture(4)->PeekPersRef().GetText());
    EXPECT_TRUE(CPrxFixture::IsUserPersonality(patch.Patch().GetFixture(4)->PeekPersRef()));
    EXPECT_EQ(4u, patch.Patch().GetFixture(4)->GetCountSub());
    EXPECT_EQ(dimmerText, patch.Patch().GetFixture(5)->PeekPersRef().GetText());
    EXPECT_EQ(undo + 3, patch.Proxy().GetCountUndo());
    // One undo takes both pasted fixtures away again.
    patch.Proxy().Undo();
    ASSERT_TRUE(patch.Settle());
    EXPECT_EQ(4u, patch.Patch().GetCountFixture());
    EXPECT_EQ(undo + 2, patch.Proxy().GetCountUndo());
}
