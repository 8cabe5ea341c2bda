/*
 * Checks how attribute tiles draw a fixture's programmed values: the sizes of the value and icon
 * pictures for shared and single tiles, the colour-and-level picture that Dimmer and colour tiles
 * share, when a picture is rebuilt, and how much of the screen a change repaints. SAttributeWorld
 * patches three fixtures, adds tiles bound to one fixture each, and programs a value by selecting
 * the fixture, setting the value through the programmer, settling the engine and running one
 * interface tick. Tests compare the tile's value picture with one drawn by TrioPicture, or read
 * its picture sizes and build count, so each expectation concerns what the tile would paint.
 */
#include "ui/main/BlockAttribute.h"

#include "support/AreaTestSupport.h"
#include "support/PatchViewSupport.h"

#include "engine/core/AttributeVocabulary.h"
#include "engine/core/Value.h"
#include "proxy/patch/PrxFixture.h"
#include "proxy/patch/PrxFixtureSub.h"
#include "proxy/patch/PrxProgrammer.h"
#include "ui/graphics/Screen.h"
#include "ui/widgets/AttributeRenderer.h"
#include "util/Colour16.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
const CRgba kBlack(0, 0, 0, 255);

// Wash "Standard" at 1:1 (Position, Dimmer, Shutter, Colour RGB, Ctc,
// Zoom), an RGB PAR at 1:30 (Colour RGB only), a Dimmer at 1:40.
struct SAttributeWorld
{
    SAttributeWorld()
        : world({{"Wash", "Standard", "1:1", ""}, {"RGB PAR", "-", "1:30", ""}, {"Dimmer", "-", "1:40", ""}})
    {
        // Constructors cannot stop a test with gtest's fatal assertions, so the result is kept and
        // each test asserts on it before using the patch.
        settled = world.Settle();
    }
    CPrxFixtureSub* Fixture(uint32_t index) { return world.Patch().GetFixture(index); }
    CBlockAttribute* Tile(UnitType type, uint32_t fixture, int width = 50, int height = 50,
                          bool single = false)
    {
        CBlockAttribute* tile = world.ui.Add<CBlockAttribute>(world.ui.Proxy(), type);
        tile->SetSingle(single);
        // The tile is added before its rectangle is set, so the child count already includes it;
        // successive tiles step 60 pixels to the right.
        tile->SetRect(
            MakeRect(10 + 60 * static_cast<int>(world.ui.Root().GetChildCount()), 10, width, height));
        // Bound after the single flag and the rectangle are set, so the pictures read by the tests
        // have the tile's final shape.
        tile->SetFixtureSub(Fixture(fixture));
        return tile;
    }
    // Programs a value on one fixture, lets the engine answer and the
    // interface tick that looks at the answers run.
    void Program(uint32_t fixture, UnitType type, const CValue& value)
    {
        // Selects and settles first, so the value set next goes to this fixture rather than to
        // whatever was selected before.
        world.Selection().Set(Fixture(fixture));
        ASSERT_TRUE(world.Settle());
        world.Proxy().GetProgrammer()->SetValue(type, value);
        ASSERT_TRUE(world.Settle());
        world.ui.Ticks(1);
    }
    static CValue Rgb(const CRgba& colour)
    {
        // A colour-typed value holding one colour made from the given RGBA.
        CValue value(vtColour);
        value.AddColour(CColour16(colour));
        return value;
    }

    SPatchWorld world;
    // Whether the settle after patching succeeded.
    bool settled = false;
};

// The level picture of the trio: the colour lightened 80/20 towards white.
CKelmarImage TrioPicture(int width, int height, const CRgba& colour, float level, bool text)
{
    CKelmarImage picture(static_cast<uint32_t>(width), static_cast<uint32_t>(height));
    // Black wherever the level bar does not reach.
    picture.Fill(kBlack);
    CColour16 lightened(colour);
    lightened.Scale(0.8f);
    // For pure red: 255 * 0.8 + 51 = 255 and 0 * 0.8 + 51 = 51, so the bar is drawn in (255, 51,
    // 51).
    lightened += CColour16(CRgba(51, 51, 51, 255));
    DrawLevelBar(picture, level, lightened, text);
    return picture;
}
} // namespace

TEST(BlockAttribute, TrioTilesShowTheColourFilledToTheDimmer)
{
    SAttributeWorld w;
    ASSERT_TRUE(w.settled);
    // Fixture 0 gets red at half; fixture 1 gets blue and no dimmer value, which the last case
    // expects as a full bar with no text.
    w.Program(0, utColourRgb, SAttributeWorld::Rgb(CRgba(255, 0, 0, 255)));
    w.Program(0, utDimmer, CValue(0.5f));
    w.Program(1, utColourRgb, SAttributeWorld::Rgb(CRgba(0, 0, 255, 255)));
    struct SCase
    {
        const char* what;
        UnitType type;
        uint32_t fixture;
        int width;
        int height;
        CRgba colour;
        float level;
        bool text;
    };
    // Shared tiles: the value picture is three quarters wide.
    const std::vector<SCase> cases = {
        {"rgb at half", utColourRgb, 0, 40, 40, CRgba(255, 0, 0, 255), 0.5f, true},
        {"dimmer shows the colour", utDimmer, 0, 40, 40, CRgba(255, 0, 0, 255), 0.5f, true},
        {"too small for text", utColourRgb, 0, 24, 28, CRgba(255, 0, 0, 255), 0.5f, false},
        {"no dimmer: full, no text", utColourRgb, 1, 40, 40, CRgba(0, 0, 255, 255), 1.0f, false},
    };
    for (const SCase& row : cases)
    {
        SCOPED_TRACE(row.what);
        CBlockAttribute* tile = w.Tile(row.type, row.fixture, row.width, row.height);
        // For a 40 x 40 tile the value picture is 30 wide; a colour tile takes a min(30, 40) = 30
        // square, a Dimmer tile keeps 30 x 40. For 24 x 28 it is 18 wide, so an 18 x 18 square.
        const int width = static_cast<int>(row.width * 0.75);
        const int side = row.type == utDimmer ? width : std::min(width, row.height);
        const int height = row.type == utDimmer ? row.height : side;
        // Comparing whole images checks the colour, the fill level and the text together.
        EXPECT_EQ(TrioPicture(side, height, row.colour, row.level, row.text), tile->GetValueImage());
    }
}

TEST(BlockAttribute, DimmerAndColourTilesFollowEachOtherOnlyWhileVisible)
{
    SAttributeWorld w;
    ASSERT_TRUE(w.settled);
    CBlockAttribute* dimmer = w.Tile(utDimmer, 0);
    CBlockAttribute* colour = w.Tile(utColourRgb, 0);
    CBlockAttribute* zoom = w.Tile(utZoom, 0);
    // One tick so all three tiles have built their first pictures before the baselines are read.
    w.world.ui.Ticks(1);
    const CKelmarImage dimmerBefore = dimmer->GetValueImage();
    const CKelmarImage colourBefore = colour->GetValueImage();
    // Zoom is never programmed here, so its build count, not its picture, shows whether it reacted
    // to the Dimmer.
    const uint32_t zoomBuilds = zoom->GetValueBuildCount();
    w.Program(0, utDimmer, CValue(0.25f));
    EXPECT_NE(dimmerBefore, dimmer->GetValueImage());
    EXPECT_NE(colourBefore, colour->GetValueImage());
    // A Dimmer change rebuilds the Dimmer and colour tiles but leaves the Zoom tile alone.
    EXPECT_EQ(zoomBuilds, zoom->GetValueBuildCount());
    const CKelmarImage dimmerAtQuarter = dimmer->GetValueImage();
    w.Program(0, utColourRgb, SAttributeWorld::Rgb(CRgba(0, 255, 0, 255)));
    // The Dimmer tile shows the fixture's colour, so a colour change alone redraws it.
    EXPECT_NE(dimmerAtQuarter, dimmer->GetValueImage());
    // Hidden tiles ignore what they are told.
    dimmer->SetVisible(false);
    const CKelmarImage hiddenBefore = dimmer->GetValueImage();
    w.Program(0, utDimmer, CValue(0.75f));
    EXPECT_EQ(hiddenBefore, dimmer->GetValueImage());
    dimmer->SetVisible(true);
    // Showing the tile again does not rebuild it by itself; the picture stays as it was until the
    // next change, which the following program brings.
    EXPECT_EQ(hiddenBefore, dimmer->GetValueImage());
    w.Program(0, utDimmer, CValue(1.0f));
    EXPECT_NE(hiddenBefore, dimmer->GetValueImage());
}

TEST(BlockAttribute, ShapesOfSharedAndSingleTiles)
{
    SAttributeWorld w;
    ASSERT_TRUE(w.settled);
    struct SCase
    {
        const char* what;
        UnitType type;
        bool single;
        int valueWidth;
        int valueHeight;
        int iconWidth;
        int iconHeight;
    };
    // A 60 x 40 tile.
    const std::vector<SCase> cases = {
        {"shared zoom: upright bar", utZoom, false, 45, 40, 30, 20},
        {"shared position: square", utPosition, false, 40, 40, 30, 20},
        {"single dimmer: no icon, full size", utDimmer, true, 60, 40, 0, 0},
        {"single zoom: half icon, square value", utZoom, true, 40, 40, 20, 20},
    };
    for (const SCase& row : cases)
    {
        SCOPED_TRACE(row.what);
        // For this 60 x 40 tile: 60 * 0.75 = 45, so a shared Zoom bar is 45 x 40 and a shared
        // Position square is min(45, 40) = 40; the shared icon is 30 x 20, half of each side. A
        // single Dimmer takes all of 60 x 40 with no icon; a single Zoom has a 20 x 20 icon beside
        // a 40 x 40 value.
        CBlockAttribute* tile = w.Tile(row.type, 0, 60, 40, row.single);
        EXPECT_EQ(row.valueWidth, tile->GetValueImage().GetWidth());
        EXPECT_EQ(row.valueHeight, tile->GetValueImage().GetHeight());
        EXPECT_EQ(row.iconWidth, tile->GetIconImage().GetWidth());
        EXPECT_EQ(row.iconHeight, tile->GetIconImage().GetHeight());
    }
}

TEST(BlockAttribute, RebindingTheSameFixtureDoesNothingAndADeletedOneIsForgotten)
{
    SAttributeWorld w;
    ASSERT_TRUE(w.settled);
    CBlockAttribute* tile = w.Tile(utDimmer, 2);
    // The build count is the witness: binding the same fixture again must not rebuild.
    const uint32_t builds = tile->GetValueBuildCount();
    tile->SetFixtureSub(w.Fixture(2));
    EXPECT_EQ(builds, tile->GetValueBuildCount());
    // Code 6 drops the fixture before it goes.
    tile->Update(w.Fixture(2), 6);
    EXPECT_EQ(nullptr, tile->GetFixtureSub());
    // A tile never bound draws nothing.
    CBlockAttribute* empty = w.Tile(utZoom, 0);
    // The helper bound this tile to fixture 0, so this clears that binding.
    empty->SetFixtureSub(nullptr);
    EXPECT_EQ(nullptr, empty->GetFixtureSub());
}

TEST(BlockAttribute, ColourCmyTileShowsItsMixFilledToTheDimmer)
{
    SPatchWorld world({{"CMY Colour Changer", "-", "1:1", ""}});
    ASSERT_TRUE(world.Settle());
    CPrxFixture* changer = world.Patch().GetFixture(0);
    // The tile must draw from the CMY attribute, since this fixture has no RGB one.
    ASSERT_TRUE(changer->Supports(utColourCmy));
    ASSERT_FALSE(changer->Supports(utColourRgb));
    world.Selection().Set(changer);
    ASSERT_TRUE(world.Settle());
    // Full cyan, no magenta or yellow: green and blue light.
    CColour16 colour;
    colour.SetCyan(1.0f);
    colour.SetMagenta(0.0f);
    colour.SetYellow(0.0f);
    world.Proxy().GetProgrammer()->SetValue(utColourCmy, CValue(colour));
    world.Proxy().GetProgrammer()->SetValue(utDimmer, CValue(0.5f));
    ASSERT_TRUE(world.Settle());
    // Made without the helper and given no tick, so the picture must already exist once the
    // fixture is bound.
    CBlockAttribute* tile = world.ui.Add<CBlockAttribute>(world.ui.Proxy(), utColourCmy);
    tile->SetRect(MakeRect(10, 10, 40, 40));
    tile->SetFixtureSub(changer);
    // A shared 40 x 40 tile gives a 30 x 30 picture; full cyan is drawn as RGB (0, 255, 255), half
    // filled, with text.
    EXPECT_EQ(TrioPicture(30, 30, CRgba(0, 255, 255, 255), 0.5f, true), tile->GetValueImage());
}

// A running chase changes the dimmer and the colour of a fixture in the
// same moment: the shared picture is built once for both, at the tick.
TEST(BlockAttribute, TheNoticesOfOneFrameBuildThePictureOnceAtTheTick)
{
    SAttributeWorld w;
    ASSERT_TRUE(w.settled);
    CBlockAttribute* dimmer = w.Tile(utDimmer, 0);
    CBlockAttribute* colour = w.Tile(utColourRgb, 0);
    w.world.ui.Ticks(1);
    // Selected and settled on its own, so the selection's notices are over before the build counts
    // are taken.
    w.world.Selection().Set(w.Fixture(0));
    ASSERT_TRUE(w.world.Settle());
    const uint32_t dimmerBuilds = dimmer->GetValueBuildCount();
    const uint32_t colourBuilds = colour->GetValueBuildCount();
    const CKelmarImage before = dimmer->GetValueImage();
    w.world.Proxy().GetProgrammer()->SetValue(utDimmer, CValue(0.25f));
    w.world.Proxy().GetProgrammer()->SetValue(utColourRgb, SAttributeWorld::Rgb(CRgba(0, 0, 255, 255)));
    // Both values arrive in one settle, so the tiles receive two notices before a single tick.
    ASSERT_TRUE(w.world.Settle());
    w.world.ui.Ticks(1);
    EXPECT_EQ(dimmerBuilds + 1, dimmer->GetValueBuildCount());
    EXPECT_EQ(colourBuilds + 1, colour->GetValueBuildCount());
    EXPECT_NE(before, dimmer->GetValueImage());
    // Nothing new: no build at the next ticks.
    w.world.ui.Ticks(2);
    EXPECT_EQ(dimmerBuilds + 1, dimmer->GetValueBuildCount());
}

// A tile whose own level moved draws again only the rows that differ, and
// the screen then shows what a whole repaint shows; anything else that asks
// for a paint (here the screen drawn over and the tile invalidated) gets
// the whole tile again.
TEST(BlockAttribute, AMovedLevelRepaintsOnlyTheRowsThatDiffer)
{
    SAttributeWorld w;
    ASSERT_TRUE(w.settled);
    const int width = 90;
    const int height = 70;
    // A single 90 x 70 tile, so a whole repaint covers at least 6300 pixels.
    CBlockAttribute* tile = w.Tile(utDimmer, 0, width, height, true);
    // Red at half is the starting point the cases move from, one after another.
    w.Program(0, utColourRgb, SAttributeWorld::Rgb(CRgba(255, 0, 0, 255)));
    w.Program(0, utDimmer, CValue(0.5f));
    struct SCase
    {
        const char* what;
        UnitType type;
        CValue value;
        bool whole;
    };
    const std::vector<SCase> cases = {
        {"a small step", utDimmer, CValue(0.53f), false},
        {"a long way down", utDimmer, CValue(0.05f), false},
        {"another colour", utColourRgb, SAttributeWorld::Rgb(CRgba(0, 0, 255, 255)), true},
    };
    for (const SCase& row : cases)
    {
        SCOPED_TRACE(row.what);
        // The dirty pixel total runs across the whole screen, so the difference is what this step
        // painted.
        const uint64_t pixels = Screen_GetDirtyPixelTotal();
        w.Program(0, row.type, row.value);
        const uint64_t drawn = Screen_GetDirtyPixelTotal() - pixels;
        EXPECT_GT(drawn, 0u);
        if (row.whole)
        {
            // A colour change repaints at least the whole tile.
            EXPECT_GE(drawn, static_cast<uint64_t>(width * height));
        }
        else
        {
            // Dimmer steps, 0.5 to 0.53 and then 0.53 to 0.05, each repaint fewer than the tile's
            // 6300 pixels.
            EXPECT_LT(drawn, static_cast<uint64_t>(width * height));
        }
        const CKelmarImage shown = w.world.ui.Snapshot();
        // The screen painted bit by bit must match a full capture of the interface.
        EXPECT_EQ(w.world.ui.Capture(), shown);
    }
    const CKelmarImage whole = w.world.ui.Capture();
    const CRect place = tile->GetScreenRect();
    // Paints the tile's place green directly on the screen; only the invalidation below can
    // restore it.
    Screen_FillRect(place, CRgba(0, 255, 0, 255));
    tile->Invalidate();
    w.world.ui.Ticks(1);
    // The tick after invalidating repaints the whole tile, so the green is gone and the screen
    // matches the earlier capture.
    EXPECT_EQ(whole, w.world.ui.Snapshot());
}
