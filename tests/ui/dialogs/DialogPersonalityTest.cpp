/*
 * Tests the fixture personality chooser in a patch world with one dimmer and a second user
 * manufacturer, Other, copied from the factory Generic file. SChooser opens the chooser modal on
 * the harness root in add or change mode and presses grid rows at their on-screen centre. Load
 * commands are counted as differences from a count taken before the press. The engine reads a
 * manufacturer's models on a loader thread, so tests step frames through WaitLoaded before using
 * them. The tests cover the controls each mode shows and asking only once for an unloaded
 * manufacturer. They also cover clearing model and mode when the manufacturer changes, and the
 * typed search with its two-second reset.
 */
#include "ui/dialogs/DialogPersonality.h"

#include "support/PatchViewSupport.h"
#include "engine/core/CmdVocabulary.h"
#include "proxy/personality/PrxPersManager.h"
#include "proxy/personality/PrxPersManufacturer.h"
#include "proxy/personality/PrxPersMode.h"
#include "proxy/personality/PrxPersModel.h"
#include "proxy/personality/PrxSelectionPersManufacturer.h"
#include "proxy/personality/PrxSelectionPersMode.h"
#include "proxy/personality/PrxSelectionPersModel.h"
#include "ui/widgets/CaptionBar.h"
#include "ui/widgets/Grid.h"
#include "ui/widgets/UpDownDual.h"
#include "ui/widgets/ViewButton.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <fstream>
#include <iterator>

namespace
{
// A second manufacturer in the user library: the factory Generic file under
// another label.
void InstallOtherManufacturer(CMirrorBenchFolders& folders)
{
    std::ifstream in(
        (boost::filesystem::path(TAVRIK_SOURCE_DIR) / "data" / "personalities" / "Generic.xml").string());
    // The whole factory file is read into one string.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string from = "label=\"Generic\"";
    // Only the first label attribute is renamed, so the copy is the same manufacturer under
    // another label.
    text.replace(text.find(from), from.size(), "label=\"Other\"");
    // The user folder is created first because the ofstream does not create missing directories.
    boost::filesystem::create_directories(folders.UserPersonalities());
    std::ofstream((folders.UserPersonalities() / "Other.xml").string()) << text;
}

struct SChooser : SPatchWorld
{
    // The world has one dimmer, and InstallOtherManufacturer is passed to SPatchWorld so the extra
    // file is in place for the world.
    explicit SChooser(bool addMode) : SPatchWorld(Dimmers(1), &InstallOtherManufacturer)
    {
        EXPECT_TRUE(ui.Start());
        // Opening straight after Start means every test begins with the chooser showing.
        Open(addMode);
    }
    void Open(bool addMode)
    {
        // With addMode true the chooser has an Add button and a count control; with false it has
        // Ok and a caption bar instead.
        chooser = new CDialogPersonality(&ui.Root(), ui.Proxy(), addMode);
        ui.Root().ShowModal(chooser, true);
        ui.Capture();
    }
    void Close(int key)
    {
        // Escape or Return closes the chooser, and one tick lets its owner remove it. The pointer
        // is then cleared so no test uses a deleted dialog.
        ui.Key(static_cast<SDLKey>(key));
        ui.Ticks(1);
        chooser = nullptr;
    }
    CPrxPersManager& Library() { return *Proxy().GetPersManager(); }
    CPrxPersManufacturer* Manufacturer(const std::string& label) { return Library().FindManufacturer(label); }
    void PressRow(CGrid* grid, uint32_t row)
    {
        const CRect rect = grid->GetScreenRect();
        // The cell rect is relative to the grid, so it is shifted by the grid's screen origin and
        // clicked at the centre of column 0.
        const CRect cell = grid->GetCellRect(0, static_cast<int32_t>(row));
        ui.Click(rect.GetX() + cell.GetX() + cell.GetWidth() / 2,
                 rect.GetY() + cell.GetY() + cell.GetHeight() / 2);
    }
    // The engine reads a manufacturer's models on a loader thread: frames
    // until the mirror has them (bounded; no waiting on the clock).
    ::testing::AssertionResult WaitLoaded(CPrxPersManufacturer* manufacturer)
    {
        // The frames are capped at 20000, so a manufacturer that never loads fails the test
        // instead of hanging it.
        for (int i = 0; i < 20000; ++i)
        {
            // Both conditions are needed: the manufacturer reports state 1 and the bench has
            // settled, so the dialog has seen the models.
            if (manufacturer->GetState() == 1 && ui.Bench().IsSettled())
            {
                return ::testing::AssertionSuccess();
            }
            ui.Ticks(1);
        }
        return ::testing::AssertionFailure() << manufacturer->GetLabel() << " did not load";
    }
    // The row pressed in the manufacturer grid is taken as the manufacturer's index in the
    // library.
    int RowOf(CPrxPersManufacturer* manufacturer) { return Library().IndexOfManufacturer(manufacturer); }
    CDialogPersonality* chooser = nullptr;
};
} // namespace

TEST(DialogPersonality, AddModeHasCountAndAddChangeModeHasCaptionAndOk)
{
    SChooser add(true);
    EXPECT_EQ("Add", add.chooser->GetOkButton()->GetText());
    ASSERT_NE(nullptr, add.chooser->GetCountControl());
    // Add mode starts the count at 1, and ClickUp raises it by one.
    EXPECT_EQ(1u, add.chooser->GetCount());
    EXPECT_EQ(nullptr, add.chooser->GetCaptionBar());
    add.chooser->GetCountControl()->ClickUp();
    EXPECT_EQ(2u, add.chooser->GetCount());
    // Escape closes the add chooser, and the same world reopens it in change mode. There the count
    // reads 0 because there is no count control.
    add.Close(SDLK_ESCAPE);
    add.Open(false);
    EXPECT_EQ("Ok", add.chooser->GetOkButton()->GetText());
    EXPECT_EQ(nullptr, add.chooser->GetCountControl());
    EXPECT_EQ(0u, add.chooser->GetCount());
    ASSERT_NE(nullptr, add.chooser->GetCaptionBar());
    EXPECT_EQ("CHANGE FIXTURE", add.chooser->GetCaptionBar()->GetShownCaption());
}

TEST(DialogPersonality, AnUnloadedManufacturerShowsLoadingAndIsAskedForOnce)
{
    SChooser world(true);
    CPrxPersManufacturer* other = world.Manufacturer("Other");
    ASSERT_NE(nullptr, other);
    // A user manufacturer stays at state 0 until it is asked for.
    ASSERT_EQ(0u, other->GetState()) << "the user manufacturer loads only when asked";
    const uint64_t loads = world.Sent(TCmdClass::PersManufacturer, TCmdCommand::Load);
    world.PressRow(world.chooser->GetManufacturerGrid(), static_cast<uint32_t>(world.RowOf(other)));
    // While the models load, the model grid holds a single row.
    EXPECT_EQ(1u, world.chooser->GetModelGrid()->GetRowCount());
    world.ui.Ticks(1);
    // Pressed again while chosen and still loading: nothing more is asked.
    world.PressRow(world.chooser->GetManufacturerGrid(), static_cast<uint32_t>(world.RowOf(other)));
    // Two presses while loading send exactly one Load.
    EXPECT_EQ(1u, world.Sent(TCmdClass::PersManufacturer, TCmdCommand::Load) - loads);
    ASSERT_TRUE(world.WaitLoaded(other));
    // Once loaded, the grid has one row per model, and there is more than one model, so the single
    // loading row is gone.
    EXPECT_EQ(other->GetCountModel(), world.chooser->GetModelGrid()->GetRowCount());
    EXPECT_GT(other->GetCountModel(), 1u);
}

TEST(DialogPersonality, AnotherManufacturerClearsTheModelAndModeSoAddWaits)
{
    SChooser world(true);
    CPrxPersManufacturer* generic = world.Manufacturer("Generic");
    CPrxPersManufacturer* other = world.Manufacturer("Other");
    ASSERT_TRUE(generic && other);
    world.PressRow(world.chooser->GetManufacturerGrid(), static_cast<uint32_t>(world.RowOf(generic)));
    ASSERT_TRUE(world.WaitLoaded(generic));
    CPrxPersModel* spot = generic->FindModel("Spot");
    ASSERT_NE(nullptr, spot);
    world.PressRow(world.chooser->GetModelGrid(), static_cast<uint32_t>(generic->IndexOfModel(spot)));
    // Spot has modes, so Ok stays disabled until a mode row is pressed.
    EXPECT_FALSE(world.chooser->GetOkButton()->IsEnabled()) << "the spot has modes: one must be chosen";
    world.PressRow(world.chooser->GetModeGrid(), 0);
    EXPECT_TRUE(world.chooser->GetOkButton()->IsEnabled());
    const uint64_t loads = world.Sent(TCmdClass::PersManufacturer, TCmdCommand::Load);
    world.PressRow(world.chooser->GetManufacturerGrid(), static_cast<uint32_t>(world.RowOf(other)));
    // Choosing Other selects it, sends one Load and empties the model and mode selections, which
    // disables Ok again.
    EXPECT_EQ(other, world.Proxy().GetSelectionPersManufacturer()->GetItem(0));
    EXPECT_EQ(1u, world.Sent(TCmdClass::PersManufacturer, TCmdCommand::Load) - loads);
    EXPECT_EQ(0u, world.Proxy().GetSelectionPersModel()->GetCount());
    EXPECT_EQ(0u, world.Proxy().GetSelectionPersMode()->GetCount());
    EXPECT_FALSE(world.chooser->GetOkButton()->IsEnabled());
    ASSERT_TRUE(world.WaitLoaded(other));
    CPrxPersModel* dimmer = other->FindModel("Dimmer");
    // On failure, the message prints the state, the model count and the row count.
    ASSERT_NE(nullptr, dimmer) << other->GetState() << " " << other->GetCountModel() << " "
                               << world.chooser->GetModelGrid()->GetRowCount();
    world.PressRow(world.chooser->GetModelGrid(), static_cast<uint32_t>(other->IndexOfModel(dimmer)));
    // Dimmer enables Ok as soon as it is chosen, without a mode row being pressed.
    ASSERT_TRUE(world.chooser->GetOkButton()->IsEnabled());
    // Return confirms the choice. The selections stay in the proxy, so the reopened chooser shows
    // them with Ok already enabled.
    world.Close(SDLK_RETURN);
    // Reopened, the last choice is still chosen.
    world.Open(true);
    EXPECT_EQ(other, world.Proxy().GetSelectionPersManufacturer()->GetItem(0));
    EXPECT_EQ(dimmer, world.Proxy().GetSelectionPersModel()->GetItem(0));
    EXPECT_TRUE(world.chooser->GetOkButton()->IsEnabled());
}

TEST(DialogPersonality, TypingSearchesAndAPauseOfTwoSecondsStartsAfresh)
{
    SChooser world(true);
    CPrxPersManufacturer* generic = world.Manufacturer("Generic");
    world.PressRow(world.chooser->GetManufacturerGrid(), static_cast<uint32_t>(world.RowOf(generic)));
    ASSERT_TRUE(world.WaitLoaded(generic));
    // The model grid takes the keys once it has the focus.
    world.PressRow(world.chooser->GetModelGrid(), 0);
    world.ui.Key(static_cast<SDLKey>('s'));
    world.ui.Key(static_cast<SDLKey>('p'));
    EXPECT_EQ("sp", world.chooser->GetSearchText());
    // The suffix shows the typed text in brackets with dots; with nothing typed it shows "
    // [search]".
    EXPECT_EQ(" [sp...]", world.chooser->GetSearchSuffix());
    // "sp" selects the first model that matches, Spot.
    EXPECT_EQ(generic->FindModel("Spot"), world.Proxy().GetSelectionPersModel()->GetItem(0));
    // Thirty ticks are 1.5 s, so a tick is 50 ms. The pause is measured from the last key, so
    // typing 'x' extends the same search to "spx".
    world.ui.Ticks(30); // 1.5 s: still one search
    world.ui.Key(static_cast<SDLKey>('x'));
    EXPECT_EQ("spx", world.chooser->GetSearchText());
    // 41 ticks after 'x' is 2.05 s, past the two-second pause, so the search text and suffix
    // reset.
    world.ui.Ticks(41); // past 2 s
    EXPECT_EQ("", world.chooser->GetSearchText());
    EXPECT_EQ(" [search]", world.chooser->GetSearchSuffix());
    world.ui.Key(static_cast<SDLKey>('d'));
    EXPECT_EQ("d", world.chooser->GetSearchText());
    EXPECT_EQ(generic->FindModel("Dimmer"), world.Proxy().GetSelectionPersModel()->GetItem(0));
    // Backspace removes the last letter, so "d" becomes empty.
    world.ui.Key(SDLK_BACKSPACE);
    EXPECT_EQ("", world.chooser->GetSearchText());
}
