/*
 * Checks fixture tiles: which attribute tiles they hold for each kind of fixture and where those
 * sit, the colours that tell an empty, bound or selected tile, the numbered cell tiles of a
 * multi-cell fixture and how clicks on them select cells, label shortening, and that cell tiles
 * survive a change in the number of cells. STileWorld patches five fixtures and adds tiles side by
 * side on the root, each bound to a fixture or to none. Tests drive the selection through the
 * patch world, or a personality change through the engine, and then read colours, labels and
 * children back from the tiles.
 */
#include "ui/main/BlockFixture.h"

#include "support/AreaTestSupport.h"
#include "support/PatchViewSupport.h"

#include "engine/core/AttributeVocabulary.h"
#include "proxy/patch/PrxFixture.h"
#include "proxy/patch/PrxFixtureManager.h"
#include "proxy/personality/PrxPersRef.h"
#include "ui/main/BlockAttribute.h"
#include "ui/main/BlockFixtureSub.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace
{
// Expected colours: the empty tile's foreground, a bound unselected tile, a selected tile, and the
// selected tile's text.
const CRgba kEmpty(48, 48, 48, 255);
const CRgba kUnselected(128, 128, 128, 255);
const CRgba kSelected(64, 64, 255, 255);
const CRgba kWhite(255, 255, 255, 255);

// Dimmer 1:1, RGB PAR 1:10, Wash 1:20, Spot 1:40, LED Bar "16 Channel"
// 1:80 (four cells).
struct STileWorld
{
    STileWorld()
        : world({{"Dimmer", "-", "1:1", ""},
                 {"RGB PAR", "-", "1:10", ""},
                 {"Wash", "Standard", "1:20", ""},
                 {"Spot", "Standard", "1:40", ""},
                 {"LED Bar", "16 Channel", "1:80", ""}})
    {
        // Whether the settle after patching succeeded; each test asserts on it first.
        settled = world.Settle();
    }
    CPrxFixture* Fixture(uint32_t index) { return world.Patch().GetFixture(index); }
    CBlockFixture* Tile(CPrxFixture* fixture, int width = 117, int height = 92)
    {
        CBlockFixture* tile = world.ui.Add<CBlockFixture>(world.ui.Proxy(), world.ui.Root().GetChildCount());
        tile->SetRect(
            MakeRect(10 + 130 * static_cast<int>(world.ui.Root().GetChildCount() - 1), 10, width, height));
        tile->SetFixture(fixture);
        return tile;
    }
    static std::vector<uint32_t> Types(const CBlockFixture* tile)
    {
        std::vector<uint32_t> types;
        // Kept in the tile's order, so the expected lists check order as well as membership.
        for (const CBlockAttribute* attribute : tile->GetAttributeTiles())
        {
            types.push_back(attribute->GetUnitType());
        }
        return types;
    }

    SPatchWorld world;
    bool settled = false;
};
} // namespace

TEST(BlockFixture, AttributeTilesFollowThePrimaryAndTrioRules)
{
    STileWorld w;
    ASSERT_TRUE(w.settled);
    struct SCase
    {
        const char* what;
        uint32_t fixture;
        std::vector<uint32_t> types;
        bool single;
    };
    const std::vector<SCase> cases = {
        {"dimmer alone", 0, {utDimmer}, true},
        {"colour alone", 1, {utColourRgb}, true},
        // Crowded: only primary types (its shutter brings Strobe linear), Dimmer
        // standing for the trio, no Zoom.
        {"crowded wash", 2, {utPosition, utDimmer, utShutter, utStrobeLinear, utCtc}, false},
    };
    for (const SCase& row : cases)
    {
        SCOPED_TRACE(row.what);
        CBlockFixture* tile = w.Tile(w.Fixture(row.fixture));
        EXPECT_EQ(row.types, STileWorld::Types(tile));
        // Only the first attribute tile's single flag is checked: a lone attribute is expected as
        // a single tile, the crowded wash as shared ones.
        EXPECT_EQ(row.single, tile->GetAttributeTiles().front()->IsSingle());
        for (const CBlockAttribute* attribute : tile->GetAttributeTiles())
        {
            // Every tile lies inside the content rectangle.
            EXPECT_GE(attribute->GetX(), 3);
            EXPECT_GE(attribute->GetY(), 21);
            EXPECT_LE(attribute->GetX() + attribute->GetWidth(), 117 - 2);
            EXPECT_LE(attribute->GetY() + attribute->GetHeight(), 92 - 3);
        }
    }
    // The spot: primary types only, one of the trio.
    CBlockFixture* spot = w.Tile(w.Fixture(3));
    for (uint32_t type : STileWorld::Types(spot))
    {
        EXPECT_TRUE(IsPrimaryAttribute(type)) << type;
    }
    EXPECT_FALSE(STileWorld::Types(spot).empty());
}

TEST(BlockFixture, ColoursTellEmptyBoundAndSelected)
{
    STileWorld w;
    ASSERT_TRUE(w.settled);
    // A null fixture gives an empty tile.
    CBlockFixture* empty = w.Tile(nullptr);
    CBlockFixture* dimmer = w.Tile(w.Fixture(0));
    CBlockFixture* par = w.Tile(w.Fixture(1));
    EXPECT_EQ(kEmpty, empty->GetForegroundColour());
    // The text is in the background colour, so the "Empty" label is not seen even though
    // GetShownLabel returns it.
    EXPECT_EQ(empty->GetBackgroundColour(), empty->GetTextColour());
    EXPECT_EQ("Empty", empty->GetShownLabel());
    EXPECT_EQ(CBlockFixture::kNoClass, empty->GetClass());
    EXPECT_EQ(kUnselected, dimmer->GetForegroundColour());
    w.world.Selection().Set(w.Fixture(0));
    ASSERT_TRUE(w.world.Settle());
    EXPECT_EQ(kSelected, dimmer->GetForegroundColour());
    EXPECT_EQ(kWhite, dimmer->GetTextColour());
    EXPECT_EQ(kUnselected, par->GetForegroundColour());
    EXPECT_NE(CBlockFixture::kNoClass, dimmer->GetClass());
    // Hidden tiles stop following the selection and catch up when shown.
    dimmer->SetVisible(false);
    w.world.Selection().Clear();
    ASSERT_TRUE(w.world.Settle());
    EXPECT_EQ(kSelected, dimmer->GetForegroundColour());
    dimmer->SetVisible(true);
    // Shown again, it catches up at once, with no settle or tick in between.
    EXPECT_EQ(kUnselected, dimmer->GetForegroundColour());
    // Unbinding makes the tile empty again.
    dimmer->SetFixture(nullptr);
    EXPECT_EQ(kEmpty, dimmer->GetForegroundColour());
    // Unbinding also removes the tile's children.
    EXPECT_EQ(0, dimmer->GetChildCount());
}

TEST(BlockFixture, CellsGetNumberedTilesThatToggleTheirCell)
{
    STileWorld w;
    ASSERT_TRUE(w.settled);
    CPrxFixture* bar = w.Fixture(4);
    ASSERT_EQ(4u, bar->GetCountSub());
    CBlockFixture* tile = w.Tile(bar);
    // A cell fixture gets one child per cell and no attribute tiles.
    ASSERT_EQ(4, tile->GetChildCount());
    EXPECT_TRUE(tile->GetAttributeTiles().empty());
    for (int k = 0; k < 4; ++k)
    {
        auto* cell = static_cast<CBlockFixtureSub*>(tile->GetChild(k));
        // Children are in cell order: child k is bound to cell k.
        EXPECT_EQ(bar->GetSub(static_cast<uint32_t>(k)), cell->GetSub());
        EXPECT_EQ(kUnselected, cell->GetForegroundColour());
    }
    // A press on cell 2 toggles it; the fixture tile does not see it.
    auto* third = static_cast<CBlockFixtureSub*>(tile->GetChild(2));
    const CPoint at = SPatchWorld::Centre(third);
    w.world.ui.Click(at.x, at.y);
    ASSERT_TRUE(w.world.Settle());
    EXPECT_TRUE(w.world.Selection().IsSelected(bar->GetSub(2)));
    EXPECT_FALSE(w.world.Selection().IsSelected(bar->GetSub(1)));
    EXPECT_EQ(kSelected, third->GetForegroundColour());
    // The fixture tile keeps its unselected colour while only one of its cells is selected.
    EXPECT_EQ(kUnselected, tile->GetForegroundColour());
    // Lets 700 ms pass so the second click is a new press rather than the second half of a double
    // click; it toggles cell 2 off.
    w.world.ui.AdvanceMs(700);
    w.world.ui.Click(at.x, at.y);
    ASSERT_TRUE(w.world.Settle());
    EXPECT_FALSE(w.world.Selection().IsSelected(bar->GetSub(2)));
    // Rebinding to the same fixture keeps the cell tiles.
    tile->SetFixture(bar);
    // Same pointer as before, so the cell tiles were not rebuilt.
    EXPECT_EQ(third, tile->GetChild(2));
}

TEST(BlockFixture, DoubleClicksSelectAllCellsOrClear)
{
    STileWorld w;
    ASSERT_TRUE(w.settled);
    CPrxFixture* bar = w.Fixture(4);
    CBlockFixture* tile = w.Tile(bar);
    CBlockFixture* empty = w.Tile(nullptr);
    // The label strip belongs to the fixture tile itself.
    const CPoint label(tile->GetScreenRect().GetX() + 60, tile->GetScreenRect().GetY() + 8);
    w.world.ui.DoubleClick(label.x, label.y);
    ASSERT_TRUE(w.world.Settle());
    for (uint32_t k = 0; k < 4; ++k)
    {
        EXPECT_TRUE(w.world.Selection().IsSelected(bar->GetSub(k))) << k;
    }
    const CPoint nothing = SPatchWorld::Centre(empty);
    // A double click on an empty tile clears the selection, the bar's cells included.
    w.world.ui.DoubleClick(nothing.x, nothing.y);
    ASSERT_TRUE(w.world.Settle());
    for (uint32_t k = 0; k < 4; ++k)
    {
        EXPECT_FALSE(w.world.Selection().IsSelected(bar->GetSub(k))) << k;
    }
}

TEST(BlockFixture, LongLabelsLoseTheirMiddle)
{
    STileWorld w;
    ASSERT_TRUE(w.settled);
    struct SCase
    {
        const char* label;
        int width;
        bool shortened;
    };
    // At width 117 the check below leaves 117 - 24 = 93 pixels for the label; "Sixsix" has six
    // characters and so is not shortened even at 30.
    const std::vector<SCase> cases = {
        {"Short", 117, false},
        {"A rather long fixture label", 117, true},
        {"A rather long fixture label", 400, false},
        {"Sixsix", 30, false},
    };
    for (const SCase& row : cases)
    {
        SCOPED_TRACE(row.label);
        // The label is set and settled before the tile is made, so the tile reads it when bound.
        w.Fixture(0)->SetLabel(row.label);
        ASSERT_TRUE(w.world.Settle());
        CBlockFixture* tile = w.Tile(w.Fixture(0), row.width);
        const std::string shown = tile->GetShownLabel();
        if (!row.shortened)
        {
            EXPECT_EQ(row.label, shown);
            continue;
        }
        EXPECT_NE(std::string::npos, shown.find("..."));
        EXPECT_LT(shown.size(), std::string(row.label).size());
        // The ends stay.
        EXPECT_EQ(row.label[0], shown[0]);
        EXPECT_EQ(std::string(row.label).back(), shown.back());
        const CRect measured = tile->MeasureText(shown);
        // The shortened label fits the width less 24, or is already down to six characters or
        // fewer.
        EXPECT_TRUE(measured.GetWidth() <= row.width - 24 || shown.size() <= 6) << shown;
        // Removes the tiles made so far before the next row.
        w.world.ui.Root().DeleteChildren();
    }
}

namespace
{
// A user personality "Acme" "Bar" with a mode of four cells and one of two,
// each cell a dimmer.
std::string AcmeBar()
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>\n<personalities>\n"
                       "<manufacturer label=\"Acme\" revision=\"1\">\n<model label=\"Bar\" class=\"Led\">\n";
    // Two modes, "Four" then "Two", each with matrix_width equal to its cell count and one sub per
    // cell holding a Dimmer part at offset k.
    for (int cells : {4, 2})
    {
        text += std::string("<mode label=\"") + (cells == 4 ? "Four" : "Two") + "\" matrix_width=\"" +
                std::to_string(cells) + "\">\n";
        for (int k = 0; k < cells; ++k)
        {
            text += "<sub><part attribute=\"Dimmer\"><range function=\"Control\" offset=\"" +
                    std::to_string(k) + "\">0,255</range></part></sub>\n";
        }
        text += "</mode>\n";
    }
    return text + "</model>\n</manufacturer>\n</personalities>\n";
}
} // namespace

TEST(BlockFixture, CellTilesAreKeptOrTrimmedAsTheCellCountChanges)
{
    CTempFolder folder;
    // The show patches one user fixture, Acme Bar in mode "Four", at 1:1.
    const boost::filesystem::path show = folder.Write(
        "show.xml",
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>\n<show application=\"Tavrik\" "
        "version=\"1.3.96\">\n<fixtures>\n<fixture user=\"true\" manufacturer=\"Acme\" model=\"Bar\" "
        "mode=\"Four\" label=\"Bar\" address=\"1:1\" />\n</fixtures>\n</show>\n");
    // Prepare writes the personality into the user personalities folder before the engine loads
    // the show, so the user fixture can find its model.
    CUiHarness ui(CUiHarness::Setup().WithEngine(show).Prepare(
        [](CMirrorBenchFolders& folders)
        {
            boost::filesystem::create_directories(folders.UserPersonalities());
            std::ofstream(folders.UserPersonalities() / "Acme.xml") << AcmeBar();
        }));
    ASSERT_TRUE(ui.Bench().Settle(400));
    CPrxFixture* bar = ui.Proxy()->GetFixtureManager()->GetFixture(0);
    ASSERT_NE(nullptr, bar);
    ASSERT_EQ(4u, bar->GetCountSub());
    CBlockFixture* tile = ui.Add<CBlockFixture>(ui.Proxy(), 0);
    tile->SetRect(MakeRect(10, 10, 117, 92));
    tile->SetFixture(bar);
    ASSERT_EQ(4, tile->GetChildCount());
    // Pointers to the first two cell tiles, to check they remain the same objects after the count
    // changes.
    CArea* first = tile->GetChild(0);
    CArea* second = tile->GetChild(1);

    CPrxPersRef two;
    ASSERT_TRUE(two.SetFromText("\"Acme\" \"Bar\" \"Two\"", ui.Proxy()->GetPersManager(), true));
    bar->SetPersonality(two);
    ASSERT_TRUE(ui.Bench().Settle(400));
    // One tick after the settle lets the tile follow the new cell count.
    ui.Ticks(1);
    ASSERT_EQ(2u, bar->GetCountSub());
    ASSERT_EQ(2, tile->GetChildCount());
    // The shrink drops only the tiles of cells that are gone.
    EXPECT_EQ(first, tile->GetChild(0)) << "the cells that stay are kept";
    EXPECT_EQ(second, tile->GetChild(1));
    for (int k = 0; k < 2; ++k)
    {
        EXPECT_EQ(bar->GetSub(static_cast<uint32_t>(k)),
                  static_cast<CBlockFixtureSub*>(tile->GetChild(k))->GetSub());
    }

    CPrxPersRef four;
    ASSERT_TRUE(four.SetFromText("\"Acme\" \"Bar\" \"Four\"", ui.Proxy()->GetPersManager(), true));
    bar->SetPersonality(four);
    ASSERT_TRUE(ui.Bench().Settle(400));
    ui.Ticks(1);
    ASSERT_EQ(4, tile->GetChildCount());
    EXPECT_EQ(first, tile->GetChild(0));
    // Growing back keeps the first tiles and binds the new ones to the new cells, here cell 3.
    EXPECT_EQ(bar->GetSub(3), static_cast<CBlockFixtureSub*>(tile->GetChild(3))->GetSub());
}
