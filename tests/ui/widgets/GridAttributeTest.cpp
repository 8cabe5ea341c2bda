/*
 * Checks CGridAttribute, a grid whose column 0 holds row texts and whose other columns draw one
 * attribute value per cell, by painting it through the UI harness and reading pixels back. A
 * CAttributeBench places the grid at (20, 20) and wires four callbacks to a CAttributeOwner. The
 * grid asks the owner for column titles, row texts, each attribute column's kind and each cell's
 * value. The owner answers from a map filled by Set and counts the calls. Tests read pixels inside
 * cell rectangles moved to screen coordinates, or compare a whole capture with a golden image. The
 * last test swaps in an owner that attaches a personality built through a proxy bench, to reach
 * wheel slots and gobo images.
 */
#include "support/AreaTestSupport.h"
#include "support/GoldenImage.h"
#include "support/PersProxyTestSupport.h"
#include "support/UiHarness.h"

#include "engine/core/AttributeVocabulary.h"
#include "engine/core/Value.h"
#include "proxy/library/PrxGoboManager.h"
#include "proxy/personality/PrxPersRef.h"
#include "ui/widgets/GridAttribute.h"
#include "util/Colour16.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
// Every bench grid is given this foreground and background, so a pixel equal to either comes from
// the grid's own fill or ink. Black and green are what the tests expect for empty boxes and for
// numbers.
const CRgba kForeground(208, 208, 208, 255);
const CRgba kBackground(10, 10, 10, 255);
const CRgba kBlack(0, 0, 0, 255);
const CRgba kGreen(0, 255, 0, 255);

// Only red, green and blue are compared, each within the tolerance. Alpha is ignored, so a blended
// pixel can still match.
bool Near(const CRgba& a, const CRgba& b, int tolerance)
{
    return std::abs(a.GetRed() - b.GetRed()) <= tolerance &&
           std::abs(a.GetGreen() - b.GetGreen()) <= tolerance &&
           std::abs(a.GetBlue() - b.GetBlue()) <= tolerance;
}

// What one attribute cell holds in a test.
struct SCell
{
    // A cell brace-initialised with only kind and value keeps these defaults: no highlight and
    // number -1. The grid then shows the value rather than a number, as
    // ANumberShowsInGreenWhateverTheValue checks.
    UnitType kind = utParked;
    CValue value;
    bool highlight = false;
    int32_t number = -1;
};

CValue Float(float level)
{
    return CValue(level);
}

// Adds each given colour in order, converted to CColour16. An empty list gives a vtColour value
// holding no colours.
CValue Colours(const std::vector<CRgba>& colours)
{
    CValue value(vtColour);
    for (const CRgba& colour : colours)
    {
        value.AddColour(CColour16(colour));
    }
    return value;
}

// The owner of a test grid: column 0's titles and texts, the kinds of the
// attribute columns and a table of cells keyed (column, row); every call
// written down.
struct CAttributeOwner
{
    // Only column 0 gets the owner's title; every other column gets an empty string.
    static void Title(void* context, CGrid*, uint32_t column, std::string& title)
    {
        title = column == 0 ? static_cast<CAttributeOwner*>(context)->title : "";
    }
    // The context and column are ignored, and the text is numbered from 1, so row 0 reads "Spot
    // 1". The colour, flag and image outputs are left as the grid passed them.
    static void Text(void* context, CGrid*, uint32_t column, uint32_t row, std::string& text, CRgba&, bool&,
                     std::vector<CKelmarImage>&)
    {
        text = "Spot " + std::to_string(row + 1);
    }
    // Each column asked about is recorded in call order. A column beyond the kinds list, which
    // happens for every column while the list is empty, is parked.
    static void Column(void* context, CGridAttribute*, uint32_t column, UnitType& kind)
    {
        CAttributeOwner* owner = static_cast<CAttributeOwner*>(context);
        owner->columnCalls.push_back(column);
        kind = column < owner->kinds.size() ? owner->kinds[column] : utParked;
    }
    static void Value(void* context, CGridAttribute*, uint32_t column, uint32_t row, UnitType& kind,
                      CValue& value, bool& highlight, CPrxPersRef& personality, int32_t& number)
    {
        CAttributeOwner* owner = static_cast<CAttributeOwner*>(context);
        // defaultsSeen turns false for good on the first call whose inputs are not the defaults:
        // unknown type, no highlight, number -1 and no personality mode. It is checked before the
        // cell is filled, so it tests what the grid passes in, not what an earlier call wrote.
        owner->defaultsSeen = owner->defaultsSeen && value.GetType() == vtUnknown && !highlight &&
                              number == -1 && !personality.GetMode();
        ++owner->valueCalls;
        // A cell missing from the map leaves all four outputs as the grid passed them. The
        // personality is never touched here.
        const auto found = owner->cells.find(std::make_pair(column, row));
        if (found != owner->cells.end())
        {
            kind = found->second.kind;
            value = found->second.value;
            highlight = found->second.highlight;
            number = found->second.number;
        }
    }

    std::string title = "Fixture";
    std::vector<UnitType> kinds;
    std::map<std::pair<uint32_t, uint32_t>, SCell> cells;
    // Holds every column passed to Column, repeats across paints included; tests clear it when
    // they need a fresh record.
    std::vector<uint32_t> columnCalls;
    int valueCalls = 0;
    bool defaultsSeen = true;
};

// An attribute grid at (20, 20) with its owner's callbacks, in the test
// colours; own column widths as the grid starts.
struct CAttributeBench
{
    // showSelection goes straight to the grid's constructor. Tests that read exact ring pixels
    // pass false, while the selection-frame test keeps the default true.
    CAttributeBench(CUiHarness& ui, int width, int height, bool showSelection = true) : ui(ui)
    {
        grid = ui.Add<CGridAttribute>(nullptr, showSelection);
        grid->SetRect(MakeRect(20, 20, width, height));
        grid->SetForegroundColour(kForeground);
        grid->SetBackgroundColour(kBackground);
        grid->SetColumnTitleCallback(&owner, &CAttributeOwner::Title);
        grid->SetCellCallback(&owner, &CAttributeOwner::Text);
        grid->SetColumnCallback(&owner, &CAttributeOwner::Column);
        grid->SetValueCallback(&owner, &CAttributeOwner::Value);
    }
    // The cell's rectangle on the screen.
    CRect Screen(uint32_t column, uint32_t row) const
    {
        // GetCellRect is relative to the grid; adding the grid's screen position gives the
        // rectangle that PixelAt reads.
        CRect rect = grid->GetCellRect(column, static_cast<int32_t>(row));
        rect.SetPosition(rect.GetPosition() + grid->GetScreenRect().GetPosition());
        return rect;
    }
    void Set(uint32_t column, uint32_t row, const SCell& cell)
    {
        owner.cells[std::make_pair(column, row)] = cell;
    }
    void Paint()
    {
        // Invalidating first makes the next root paint redraw the grid and call the callbacks
        // again. A paint with nothing pending asks for no values, as the column-count test shows.
        grid->Invalidate();
        ui.Root().Paint();
    }
    // The columns of the rectangle's inside that hold a pixel unlike both
    // the background and black: where a bar or a text was drawn.
    std::pair<int, int> DrawnColumns(const CRect& rect)
    {
        int first = -1;
        int last = -1;
        // The scan starts and ends two pixels in from each side, skipping the cell's two-pixel
        // ring. Each column stops at its first pixel that is neither background nor black.
        for (int x = rect.GetX() + 2; x < rect.Right() - 2; ++x)
        {
            for (int y = rect.GetY() + 2; y < rect.Bottom() - 2; ++y)
            {
                const CRgba pixel = ui.PixelAt(x, y);
                if (!(pixel == kBackground) && !(pixel == kBlack))
                {
                    first = first < 0 ? x : first;
                    last = x;
                    break;
                }
            }
        }
        // Both offsets are relative to the rectangle's left edge. When nothing was drawn, both
        // stay -1 before the subtraction, so the result is negative; callers test only whether
        // first is below 0.
        return std::make_pair(first - rect.GetX(), last - rect.GetX());
    }
    // Whether a pixel of the rectangle comes within a few steps of the
    // colour: text is smoothed and SDL's blending may miss by one.
    bool Holds(const CRect& rect, const CRgba& colour, int tolerance = 24)
    {
        // The whole rectangle is scanned, ring included, and the search returns at the first pixel
        // close enough.
        for (int y = rect.GetY(); y < rect.Bottom(); ++y)
        {
            for (int x = rect.GetX(); x < rect.Right(); ++x)
            {
                if (Near(ui.PixelAt(x, y), colour, tolerance))
                {
                    return true;
                }
            }
        }
        return false;
    }

    CUiHarness& ui;
    CGridAttribute* grid;
    CAttributeOwner owner;
};
} // namespace

TEST(GridAttribute, StartsWithTwoColumnsOfTheirOwnWidths)
{
    CUiHarness ui;
    ASSERT_TRUE(ui.IsReady());
    CAttributeBench bench(ui, 400, 250);
    // Before any SetColumnCount the grid has two columns, its widths are not equalised, and no row
    // has been clicked (-1).
    EXPECT_EQ(2u, bench.grid->GetColumnCount());
    EXPECT_FALSE(bench.grid->HasEqualColumns());
    EXPECT_EQ(-1, bench.grid->GetLastClickedRow());
}

TEST(GridAttribute, WiderThan500TheAttributeColumnsAreSquaresAndColumnZeroTakesTheRest)
{
    CUiHarness ui;
    ASSERT_TRUE(ui.IsReady());
    CAttributeBench bench(ui, 500, 300);
    // At exactly 500 wide, widths set by hand are kept, and untouched columns keep the grid's
    // default width.
    bench.grid->SetColumnCount(5);
    bench.grid->SetColumnWidth(0, 77);
    bench.grid->SetColumnWidth(1, 40);
    ui.Root().Paint();
    EXPECT_EQ(77, bench.grid->GetColumnWidth(0));
    EXPECT_EQ(40, bench.grid->GetColumnWidth(1));
    EXPECT_EQ(CGrid::kDefaultColumnWidth, bench.grid->GetColumnWidth(2));

    // One pixel wider switches to fitted columns on the next paint. With a 35-pixel header, the
    // four attribute columns get 34 each and column 0 gets 501 - 4 - 35 - 136 = 326.
    bench.grid->SetWidth(501);
    ui.Root().Paint();
    ASSERT_EQ(35, bench.grid->GetHeaderHeight());
    EXPECT_EQ(501 - 4 - 35 - 4 * 34, bench.grid->GetColumnWidth(0));
    EXPECT_EQ(326, bench.grid->GetColumnWidth(0));
    for (uint32_t column = 1; column < 5; ++column)
    {
        EXPECT_EQ(34, bench.grid->GetColumnWidth(column)) << column;
    }
    // A new count fits the columns again at once.
    bench.grid->SetColumnCount(3);
    // With two attribute columns, column 0 becomes 501 - 4 - 35 - 68 = 394 without a paint in
    // between.
    EXPECT_EQ(501 - 4 - 35 - 2 * 34, bench.grid->GetColumnWidth(0));
}

TEST(GridAttribute, TheColumnCountIsLimitedAndAnUnchangedCountRepaintsNothing)
{
    CUiHarness ui;
    ASSERT_TRUE(ui.IsReady());
    CAttributeBench bench(ui, 600, 300);
    // Counts are held between 1 and 32: 0 becomes 1, 40 becomes 32, while 32, 7 and 1 stay as
    // asked.
    const struct
    {
        uint32_t asked;
        uint32_t kept;
    } cases[] = {{0, 1}, {40, 32}, {32, 32}, {7, 7}, {1, 1}};
    for (const auto& c : cases)
    {
        bench.grid->SetColumnCount(c.asked);
        EXPECT_EQ(c.kept, bench.grid->GetColumnCount()) << c.asked;
    }
    ui.Root().Paint();
    ASSERT_FALSE(bench.grid->IsFullRedrawPending());
    const int before = bench.owner.valueCalls;
    // Setting the count the grid already has (1) flags no full redraw, so the following paint asks
    // the owner for no values.
    bench.grid->SetColumnCount(1);
    EXPECT_FALSE(bench.grid->IsFullRedrawPending());
    ui.Root().Paint();
    EXPECT_EQ(before, bench.owner.valueCalls);
}

TEST(GridAttribute, TheValueCallbackStartsFromDefaultsAndShareTheGridsContext)
{
    CUiHarness ui;
    ASSERT_TRUE(ui.IsReady());
    CAttributeBench bench(ui, 600, 300);
    bench.grid->SetColumnCount(3);
    bench.grid->SetRowCount(2);
    bench.Set(1, 0, {utDimmer, Float(0.5f), true, 4});
    bench.Paint();
    // Two attribute columns of two rows; the filled cell changes nothing
    // the next call starts from.
    EXPECT_EQ(4, bench.owner.valueCalls);
    EXPECT_TRUE(bench.owner.defaultsSeen);
    // The column callback is asked once per attribute column, 1 and 2, and never for column 0.
    EXPECT_EQ((std::vector<uint32_t>{1, 2}), bench.owner.columnCalls);

    // The last setter's context serves the column callback as well.
    CAttributeOwner other;
    // Only the value callback is replaced, yet the still-registered Column function now receives
    // other as its context. other has an empty kinds list, so every column it answers is parked.
    bench.grid->SetValueCallback(&other, &CAttributeOwner::Value);
    bench.owner.columnCalls.clear();
    bench.Paint();
    EXPECT_TRUE(bench.owner.columnCalls.empty());
    EXPECT_EQ((std::vector<uint32_t>{1, 2}), other.columnCalls);
}

TEST(GridAttribute, ANumberShowsInGreenWhateverTheValue)
{
    CUiHarness ui;
    ASSERT_TRUE(ui.IsReady());
    CAttributeBench bench(ui, 600, 300);
    bench.grid->SetColumnCount(4);
    bench.grid->SetRowCount(3);
    // These kinds answer the column callback for the header; the cells still give their own kinds
    // per value call.
    bench.owner.kinds = {utParked, utDimmer, utColourRgb, utDimmer};
    for (uint32_t row = 0; row < 3; ++row)
    {
        // The dimmer column has number 3 in row 0, 0 in row 1 and -1 in row 2; the colour column
        // has 3 only in row 0.
        bench.Set(1, row, {utDimmer, Float(1.0f), false, row == 0 ? 3 : (row == 1 ? 0 : -1)});
        bench.Set(2, row, {utColourRgb, Colours({CRgba(255, 0, 0, 255)}), false, row == 0 ? 3 : -1});
    }
    bench.Paint();
    EXPECT_TRUE(bench.Holds(bench.Screen(1, 0), kGreen));
    EXPECT_TRUE(bench.Holds(bench.Screen(2, 0), kGreen));
    // With a number, the red colour is not drawn at all, only the green digits.
    EXPECT_FALSE(bench.Holds(bench.Screen(2, 0), CRgba(255, 0, 0, 255)));
    // 0 and -1 show the value: a full bar, no green digits.
    for (uint32_t row = 1; row < 3; ++row)
    {
        EXPECT_FALSE(bench.Holds(bench.Screen(1, row), kGreen)) << row;
        EXPECT_GE(bench.DrawnColumns(bench.Screen(1, row)).first, 0) << row;
    }
    // Without a number, the colour cell shows the colour's preview RGBA rather than the raw red.
    EXPECT_TRUE(bench.Holds(bench.Screen(2, 1), CColour16(CRgba(255, 0, 0, 255)).GetPreviewRgba()));
}

TEST(GridAttribute, LevelKindsDrawA20PixelBarCentredAndFogTheFullWidth)
{
    CUiHarness ui;
    ASSERT_TRUE(ui.IsReady());
    // 500 wide: the widths set here stay.
    CAttributeBench bench(ui, 500, 300);
    bench.grid->SetColumnCount(4);
    // The widths are set after SetColumnCount, and at 500 wide the grid keeps them.
    bench.grid->SetColumnWidth(0, 100);
    bench.grid->SetColumnWidth(1, 60);
    bench.grid->SetColumnWidth(2, 60);
    bench.grid->SetRowCount(1);
    bench.Set(1, 0, {utDimmer, Float(1.0f)});
    bench.Set(2, 0, {utFog, Float(1.0f)});
    bench.Paint();
    const CRect dimmer = bench.Screen(1, 0);
    ASSERT_EQ(60, dimmer.GetWidth());
    // Inside the two-pixel ring 56 pixels: the bar's 20 start at 2 + 18.
    EXPECT_EQ(std::make_pair(20, 39), bench.DrawnColumns(dimmer));
    // Fog fills the whole inside of the 60-pixel cell, columns 2 to 57.
    EXPECT_EQ(std::make_pair(2, 57), bench.DrawnColumns(bench.Screen(2, 0)));

    const struct
    {
        uint32_t kind;
        bool narrow;
    } kinds[] = {{utDimmer, true},   {utSpeed, true},    {utColour3Random, true}, {utGobo2Rotation, true},
                 {utFan, true},      {utFog, false},     {utCustom1, false},      {utCustom8, false},
                 {utColour1, false}, {utShutter, false}, {utPosition, false},     {99, false}};
    // IsNarrowKind is static and answers for any number; 99, outside the listed kinds, counts as
    // not narrow.
    for (const auto& c : kinds)
    {
        EXPECT_EQ(c.narrow, CGridAttribute::IsNarrowKind(c.kind)) << c.kind;
    }
}

TEST(GridAttribute, AHighlightedCellIsFilledAt60PercentAndSwapsTheValuesColours)
{
    CUiHarness ui;
    ASSERT_TRUE(ui.IsReady());
    // Selection drawing is off, so the ring pixels show only the highlight.
    CAttributeBench bench(ui, 600, 300, false);
    bench.grid->SetColumnCount(2);
    bench.grid->SetRowCount(2);
    const CValue seven(7u);
    // Both cells share kind and value and differ only in the highlight flag.
    bench.Set(1, 0, {static_cast<UnitType>(70), seven, true});
    bench.Set(1, 1, {static_cast<UnitType>(70), seven, false});
    bench.Paint();
    const CRgba highlight = bench.grid->GetHighlightColour();
    EXPECT_EQ(CRgba(124, 124, 124, 255), highlight);
    const CRect lit = bench.Screen(1, 0);
    const CRect plain = bench.Screen(1, 1);
    // The ring outside the value's image, then the image's own ground.
    EXPECT_EQ(highlight, ui.PixelAt(lit.GetX(), lit.GetY()));
    // The highlighted cell's ring takes the highlight colour, and the image inside has the
    // foreground as ground with background ink. The plain cell is the reverse: background ground
    // with foreground ink.
    EXPECT_EQ(kForeground, ui.PixelAt(lit.GetX() + 2, lit.GetY() + 2));
    EXPECT_TRUE(bench.Holds(lit, kBackground));
    EXPECT_EQ(kBackground, ui.PixelAt(plain.GetX(), plain.GetY()));
    EXPECT_EQ(kBackground, ui.PixelAt(plain.GetX() + 2, plain.GetY() + 2));
    EXPECT_TRUE(bench.Holds(plain, kForeground));
}

TEST(GridAttribute, AnUnknownValueOrALevelThatIsNotANumberLeavesABlackBox)
{
    CUiHarness ui;
    ASSERT_TRUE(ui.IsReady());
    CAttributeBench bench(ui, 600, 300, false);
    bench.grid->SetColumnCount(3);
    bench.grid->SetRowCount(1);
    // One cell has the default unknown value and the other a NaN level; both are expected to draw
    // the same.
    bench.Set(1, 0, {utDimmer, CValue()});
    bench.Set(2, 0, {utDimmer, Float(std::numeric_limits<float>::quiet_NaN())});
    bench.Paint();
    for (uint32_t column = 1; column < 3; ++column)
    {
        const CRect cell = bench.Screen(column, 0);
        CRect inner = cell;
        inner.Shrink(2);
        // The pixel one in stays background, and everything from two pixels in is black within 2
        // steps.
        EXPECT_EQ(kBackground, ui.PixelAt(cell.GetX() + 1, cell.GetY() + 1)) << column;
        for (int y = inner.GetY(); y < inner.Bottom(); ++y)
        {
            for (int x = inner.GetX(); x < inner.Right(); ++x)
            {
                ASSERT_TRUE(Near(kBlack, ui.PixelAt(x, y), 2)) << column << ": " << x << ", " << y;
            }
        }
    }
}

TEST(GridAttribute, ASelectedCellGetsAOnePixelFrameInsideItsRectangle)
{
    CUiHarness ui;
    ASSERT_TRUE(ui.IsReady());
    CAttributeBench bench(ui, 600, 300);
    bench.grid->SetColumnCount(4);
    bench.grid->SetRowCount(8);
    for (uint32_t row = 0; row < 8; ++row)
    {
        for (uint32_t column = 1; column < 4; ++column)
        {
            bench.Set(column, row, {utDimmer, CValue()});
        }
    }
    // Selects one cell, column 2 of row 5; the rectangle here reads column, row, columns across,
    // rows down.
    bench.grid->SetSelection(MakeRect(2, 5, 1, 1));
    bench.Paint();
    ASSERT_TRUE(bench.grid->IsRowVisible(5));
    const CRect selected = bench.Screen(2, 5);
    // The frame lies one pixel in: the corner pixel stays background, while the pixel one in and
    // the one just inside the far corner are foreground. The neighbouring cell in column 1 has no
    // frame.
    EXPECT_EQ(kBackground, ui.PixelAt(selected.GetX(), selected.GetY()));
    EXPECT_EQ(kForeground, ui.PixelAt(selected.GetX() + 1, selected.GetY() + 1));
    EXPECT_EQ(kForeground, ui.PixelAt(selected.Right() - 2, selected.Bottom() - 2));
    const CRect other = bench.Screen(1, 5);
    EXPECT_EQ(kBackground, ui.PixelAt(other.GetX() + 1, other.GetY() + 1));
}

TEST(GridAttribute, TheHeaderShowsColumnZerosTitleAndEachKindsGlyph)
{
    CUiHarness ui;
    ASSERT_TRUE(ui.IsReady());
    CAttributeBench bench(ui, 600, 300);
    bench.grid->SetColumnCount(3);
    // Column 0 takes the owner's title "Fixture"; column 1 shows a dimmer glyph and column 2 a
    // gobo glyph.
    bench.owner.kinds = {utParked, utDimmer, utGobo1};
    bench.Paint();
    const CRect screen = bench.grid->GetScreenRect();
    // Column 1 starts at 2 + the width of column 0; its glyph at x + 3, 4.
    const int x1 = screen.GetX() + 2 + bench.grid->GetColumnWidth(0) + 3;
    // The glyph box is square, three pixels shorter than the header height.
    const int side = bench.grid->GetHeaderHeight() - 3;
    CRect glyph;
    glyph.Set(x1, screen.GetY() + 4, side, side);
    EXPECT_GE(bench.DrawnColumns(glyph).first, 0);
    CRect title;
    // The title is searched for from 9 pixels in, 60 wide, as any foreground ink.
    title.Set(screen.GetX() + 9, screen.GetY() + 4, 60, side);
    EXPECT_TRUE(bench.Holds(title, kForeground));

    // Without a column callback the attribute columns show no glyph.
    bench.grid->SetColumnCallback(&bench.owner, nullptr);
    bench.Paint();
    EXPECT_LT(bench.DrawnColumns(glyph).first, 0);
}

TEST(GridAttribute, ASheetOfFixturesAndAttributesMatchesItsGolden)
{
    CUiHarness ui;
    ASSERT_TRUE(ui.IsReady());
    CAttributeBench bench(ui, 640, 420);
    const std::vector<UnitType> kinds = {utParked,     utDimmer,  utColourRgb, utColour1, utGobo1Rotation,
                                         utPrismIndex, utShutter, utFog,       utIris};
    bench.owner.kinds = kinds;
    bench.grid->SetColumnCount(static_cast<uint32_t>(kinds.size()));
    bench.grid->SetRowCount(12);
    const std::vector<CRgba> pie = {CRgba(255, 0, 0, 255), CRgba(0, 255, 0, 255), CRgba(0, 0, 255, 255),
                                    CRgba(255, 255, 255, 255)};
    for (uint32_t row = 0; row < 12; ++row)
    {
        // Levels run from 0 to 1 in steps of 1/11. Row 3 is highlighted in every column, and row
        // 7's dimmer carries the number 12.
        const float level = static_cast<float>(row) / 11.0f;
        const bool lit = row == 3;
        bench.Set(1, row, {utDimmer, Float(level), lit, row == 7 ? 12 : -1});
        bench.Set(2, row, {utColourRgb, Colours({pie[row % 4]}), lit});
        // Row r's colour-wheel cell holds the first 1 + r % 4 colours of the list, so 1 to 4
        // colours.
        bench.Set(3, row,
                  {utColour1, Colours(std::vector<CRgba>(pie.begin(), pie.begin() + 1 + row % 4)), lit});
        // The rotation maps the level onto -1 to 1.
        bench.Set(4, row, {utGobo1Rotation, Float(level * 2.0f - 1.0f), lit});
        // Row 5's prism cell is unknown, so it draws as a black box.
        bench.Set(5, row, {utPrismIndex, row == 5 ? CValue() : Float(level), lit});
        // The shutter gets a bool value, true on even rows.
        const CValue on(row % 2 == 0);
        bench.Set(6, row, {utShutter, on, lit});
        bench.Set(7, row, {utFog, Float(1.0f - level), lit});
        bench.Set(8, row, {utIris, Float(level), lit});
    }
    // Selects three columns by two rows from column 1, row 1; the capture paints everything before
    // the compare.
    bench.grid->SetSelection(MakeRect(1, 1, 3, 2));
    EXPECT_TRUE(MatchesGolden("attribute-grid", ui.Capture()));
}

namespace
{
// An owner whose cells all belong to one personality: a colour wheel whose
// slot 0 is red, and a gobo wheel whose slot 0 names "Standard_Star".
struct CPersonalityOwner : CAttributeOwner
{
    // Fills the cell as the base owner does, then sets the personality on every call, whether the
    // cell was found or not.
    static void Value(void* context, CGridAttribute* grid, uint32_t column, uint32_t row, UnitType& kind,
                      CValue& value, bool& highlight, CPrxPersRef& personality, int32_t& number)
    {
        CAttributeOwner::Value(context, grid, column, row, kind, value, highlight, personality, number);
        personality = static_cast<CPersonalityOwner*>(context)->personality;
    }
    CPrxPersRef personality;
};
} // namespace

TEST(GridAttribute, CellsReachWheelSlotsThroughTheirPersonalityAndGobosThroughTheManager)
{
    CUiHarness ui;
    ASSERT_TRUE(ui.IsReady());
    using Bench = CPersProxyBench;
    // The gobo manager loads image files through this loader; it is cleared at the end so later
    // tests see none.
    CPrxGoboManager::SetImageLoader([](CKelmarImage& image, const boost::filesystem::path& file)
                                    { return image.LoadFromFile(file.string()); });
    // The proxy bench is fed replies addressed by index paths. They describe one manufacturer and
    // one model with one mode, "16ch", which has two wheels of one slot each.
    std::unique_ptr<Bench> bench(new Bench());
    bench->AddManufacturers({"Acme"});
    bench->AddModels(0, {"Spot"});
    bench->Deliver(Bench::At(TCmdClass::PersModel, TCmdCommand::GetCountMode, {0, 0}, CValue(1u)));
    bench->Deliver(Bench::At(TCmdClass::PersMode, TCmdCommand::GetLabel, {0, 0, 0}, CValue("16ch")));
    bench->AddWheels(TCmdClass::PersMode, {0, 0, 0}, {ucColourFix, ucGobo});
    bench->Deliver(
        Bench::At(TCmdClass::PersModeWheel, TCmdCommand::ccGetCountSlot, {0, 0, 0, 0}, CValue(1u)));
    bench->Deliver(Bench::At(TCmdClass::PersModeSlot, TCmdCommand::ccGetPart, {0, 0, 0, 0, 0},
                             CValue(static_cast<uint32_t>(ucColourFix))));
    bench->Deliver(Bench::At(TCmdClass::PersModeSlot, TCmdCommand::GetCount, {0, 0, 0, 0, 0}, CValue(1u)));
    // The colour slot's value is red.
    bench->Deliver(Bench::At(TCmdClass::PersModeSlotColour, TCmdCommand::GetValue, {0, 0, 0, 0, 0, 0},
                             Colours({CRgba(255, 0, 0, 255)}), CValue("c")));
    bench->Deliver(
        Bench::At(TCmdClass::PersModeWheel, TCmdCommand::ccGetCountSlot, {0, 0, 0, 1}, CValue(1u)));
    bench->Deliver(Bench::At(TCmdClass::PersModeSlot, TCmdCommand::ccGetPart, {0, 0, 0, 1, 0},
                             CValue(static_cast<uint32_t>(ucGobo))));
    // The gobo slot is named "Standard_Star".
    bench->Deliver(
        Bench::At(TCmdClass::PersModeSlot, TCmdCommand::ccGetGobo, {0, 0, 0, 1, 0}, CValue("Standard_Star")));
    bench->Done();

    // One grid with the gobo manager, one without.
    CGridAttribute* grids[2] = {ui.Add<CGridAttribute>(bench->root.GetGoboManager(), false),
                                ui.Add<CGridAttribute>(nullptr, false)};
    CPersonalityOwner owner;
    // The personality is looked up by its quoted triple in the bench's manager; the test stops
    // here if no mode was found.
    owner.personality.SetFromText("\"Acme\" \"Spot\" \"16ch\"", &bench->Manager(), false);
    ASSERT_NE(nullptr, owner.personality.GetMode());
    // Column 1 is colour-wheel slot 0 and column 2 is gobo-wheel slot 0. Column 3 names a gobo
    // directly rather than by slot.
    owner.cells[std::make_pair(1u, 0u)] = {utColour1, CValue(0u)};
    owner.cells[std::make_pair(2u, 0u)] = {utGobo1, CValue(0u)};
    owner.cells[std::make_pair(3u, 0u)] = {utGobo2, CValue("Standard_Star")};
    for (int i = 0; i < 2; ++i)
    {
        grids[i]->SetRect(MakeRect(20, 20 + 300 * i, 400, 250));
        grids[i]->SetForegroundColour(kForeground);
        grids[i]->SetBackgroundColour(kBackground);
        grids[i]->SetColumnCount(4);
        grids[i]->SetRowCount(1);
        grids[i]->SetValueCallback(&owner, &CPersonalityOwner::Value);
    }
    // This capture paints both grids before their pixels are read.
    ui.Capture();
    const auto inside = [&](CGridAttribute* grid, uint32_t column)
    {
        CRect cell = grid->GetCellRect(column, 0);
        cell.SetPosition(cell.GetPosition() + grid->GetScreenRect().GetPosition());
        // Returns the on-screen pixel at the cell's centre.
        return ui.PixelAt(cell.Centre().x, cell.Centre().y);
    };
    // Red after the CColour16 round trip, read with GetRgba rather than the preview colour used in
    // the green-number test.
    const CRgba red = CColour16(CRgba(255, 0, 0, 255)).GetRgba();
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_TRUE(Near(red, inside(grids[i], 1), 2)) << i;
    }
    // The star's centre is white. A slot finds its gobo through its own
    // personality; an identifier needs the grid's gobo manager, and without
    // one its cell stays black.
    for (uint32_t column = 2; column < 4; ++column)
    {
        EXPECT_TRUE(Near(CRgba(255, 255, 255, 255), inside(grids[0], column), 40)) << column;
    }
    EXPECT_TRUE(Near(CRgba(255, 255, 255, 255), inside(grids[1], 2), 40));
    EXPECT_TRUE(Near(kBlack, inside(grids[1], 3), 2));
    CPrxGoboManager::SetImageLoader(nullptr);
}
