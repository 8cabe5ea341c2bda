/*
 * Checks how attribute values are drawn. DrawAttributeValue picks a drawing by attribute kind:
 * level bars, rotation bars, colour pies, gobo and glyph images, a crosshair, effect shapes or
 * short text. Most tests compare its output pixel for pixel with an image built from the same
 * lower-level image and glyph calls. The fixture delivers replies to a bench to build a
 * personality mirror, then resolves the personality text against it and takes the gobo manager
 * from the bench root. Cells start in a colour no drawing uses, so untouched pixels show. The last
 * test lays a sheet of cells on the harness screen and compares it with a stored golden image.
 */
#include "support/AreaTestSupport.h"
#include "support/GoldenImage.h"
#include "support/PersProxyTestSupport.h"
#include "support/UiHarness.h"

#include "engine/core/AttributeVocabulary.h"
#include "engine/core/Fx.h"
#include "engine/core/Value.h"
#include "proxy/library/PrxGobo.h"
#include "proxy/library/PrxGoboManager.h"
#include "proxy/personality/PrxPersRef.h"
#include "ui/graphics/FontCache.h"
#include "ui/graphics/GlyphManager.h"
#include "ui/graphics/Screen.h"
#include "ui/graphics/SurfaceDraw.h"
#include "ui/widgets/AttributeRenderer.h"
#include "ui/widgets/AxisImage.h"
#include "util/Colour16.h"
#include "util/Coordinate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
using Bench = CPersProxyBench;

// Foreground and background passed to every DrawAttributeValue call through Draw; the text tests
// draw in these two colours, and the frame and parked kinds are expected to show the background.
const CRgba kForeground(208, 208, 208, 255);
const CRgba kBackground(10, 10, 10, 255);
const CRgba kRed(255, 0, 0, 255);
const CRgba kGreen(0, 255, 0, 255);
const CRgba kBlue(0, 0, 255, 255);
const CRgba kWhite(255, 255, 255, 255);

// A cell of the size, filled with a colour no drawing uses, so that "left
// as it was" can be told.
CKelmarImage Cell(uint32_t width, uint32_t height)
{
    CKelmarImage cell(width, height);
    cell.Fill(CRgba(1, 2, 3, 4));
    return cell;
}

// The renderer's inputs for the tests: the build's pictures through the UI
// harness, and a personality mirror filled by hand. "Acme" "Spot" "16ch"
// has a colour wheel of five slots (1, 2, 4, 7 and 3 colours) and a gobo
// wheel whose slots name "Standard_Star" and a gobo no library has.
class AttributeRendererTest : public ::testing::Test
{
protected:
    AttributeRendererTest()
    {
        // The loader is static, so it is set before the bench is built and cleared in the
        // destructor, keeping this lambda from reaching later tests.
        CPrxGoboManager::SetImageLoader([](CKelmarImage& image, const boost::filesystem::path& file)
                                        { return image.LoadFromFile(file.string()); });
        bench.reset(new Bench());
        bench->AddManufacturers({"Acme"});
        bench->AddModels(0, {"Spot"});
        // Each At pairs a command address with the reply the mirror receives; the index list grows
        // one level per nesting here: model, mode, wheel, slot, then colour.
        bench->Deliver(Bench::At(TCmdClass::PersModel, TCmdCommand::GetCountMode, {0, 0}, CValue(1u)));
        bench->Deliver(Bench::At(TCmdClass::PersMode, TCmdCommand::GetLabel, {0, 0, 0}, CValue("16ch")));
        // The order here makes wheel 0 the colour wheel and wheel 1 the gobo wheel, which the
        // deliveries below address by their fourth index.
        bench->AddWheels(TCmdClass::PersMode, {0, 0, 0}, {ucColourFix, ucGobo});
        const std::vector<std::vector<CRgba>> slots = {
            {kRed}, {kRed, kBlue}, {kRed, kGreen, kBlue, kWhite}, Seven(), {kGreen, kGreen, kBlue}};
        bench->Deliver(Bench::At(TCmdClass::PersModeWheel, TCmdCommand::ccGetCountSlot, {0, 0, 0, 0},
                                 CValue(static_cast<uint32_t>(slots.size()))));
        // Each colour slot reports its part, its colour count and then each colour by index; slot
        // 3, for example, reports a count of 7 and colours 0 to 6.
        for (size_t s = 0; s < slots.size(); ++s)
        {
            const int slot = static_cast<int>(s);
            bench->Deliver(Bench::At(TCmdClass::PersModeSlot, TCmdCommand::ccGetPart, {0, 0, 0, 0, slot},
                                     CValue(static_cast<uint32_t>(ucColourFix))));
            bench->Deliver(Bench::At(TCmdClass::PersModeSlot, TCmdCommand::GetCount, {0, 0, 0, 0, slot},
                                     CValue(static_cast<uint32_t>(slots[s].size()))));
            for (size_t c = 0; c < slots[s].size(); ++c)
            {
                CValue colour(vtColour);
                colour.AddColour(CColour16(slots[s][c]));
                bench->Deliver(Bench::At(TCmdClass::PersModeSlotColour, TCmdCommand::GetValue,
                                         {0, 0, 0, 0, slot, static_cast<int>(c)}, colour, CValue("c")));
            }
        }
        bench->Deliver(
            Bench::At(TCmdClass::PersModeWheel, TCmdCommand::ccGetCountSlot, {0, 0, 0, 1}, CValue(2u)));
        // Slot 0 names a gobo the test library holds and slot 1 one it lacks, which the gobo test
        // expects to leave the cell untouched.
        const char* const gobos[] = {"Standard_Star", "Nowhere_Gobo"};
        for (int slot = 0; slot < 2; ++slot)
        {
            bench->Deliver(Bench::At(TCmdClass::PersModeSlot, TCmdCommand::ccGetPart, {0, 0, 0, 1, slot},
                                     CValue(static_cast<uint32_t>(ucGobo))));
            bench->Deliver(Bench::At(TCmdClass::PersModeSlot, TCmdCommand::ccGetGobo, {0, 0, 0, 1, slot},
                                     CValue(gobos[slot])));
        }
        // Done follows all deliveries, and the personality is resolved against the bench's manager
        // only afterwards.
        bench->Done();
        personality.SetFromText("\"Acme\" \"Spot\" \"16ch\"", &bench->Manager(), false);
        // A raw pointer read from the bench's root; the bench itself stays in the fixture for the
        // whole test.
        gobos_ = bench->root.GetGoboManager();
    }
    ~AttributeRendererTest() override { CPrxGoboManager::SetImageLoader(nullptr); }

    // Seven distinct colours, used for slot 3 of the wheel and for the pie sector test.
    static std::vector<CRgba> Seven()
    {
        return {CRgba(255, 0, 0, 255),  CRgba(255, 128, 0, 255), CRgba(255, 255, 0, 255),
                CRgba(0, 255, 0, 255),  CRgba(0, 255, 255, 255), CRgba(0, 0, 255, 255),
                CRgba(255, 0, 255, 255)};
    }

    // Draws into a fresh sentinel cell, 40 by 40 unless sizes are given, so a result equal to Cell
    // of the same size means nothing was drawn.
    CKelmarImage Draw(uint32_t kind, const CValue& value, uint32_t width = 40, uint32_t height = 40)
    {
        CKelmarImage cell = Cell(width, height);
        DrawAttributeValue(kind, value, kForeground, kBackground, personality, cell, gobos_);
        return cell;
    }

    // Supplies the screen that the golden-sheet test captures and snapshots.
    CUiHarness ui;
    std::unique_ptr<Bench> bench;
    CPrxPersRef personality;
    CPrxGoboManager* gobos_ = nullptr;
};

// Whether a bar's row is unfaded (its scan line opaque), faded (30 %) or a
// gap between scan lines; checked on the first column.
int RowAlpha(const CKelmarImage& image, int row)
{
    return image.GetPixelAt(CPoint(0, row)).GetAlpha();
}

// The rectangle of pixels in which two images of one size differ.
CRect Difference(const CKelmarImage& a, const CKelmarImage& b)
{
    // The box starts inverted, so the first differing pixel sets all four bounds; b is read at a's
    // coordinates and must be at least as large.
    int left = a.GetWidth(), top = a.GetHeight(), right = -1, bottom = -1;
    for (int y = 0; y < a.GetHeight(); ++y)
    {
        for (int x = 0; x < a.GetWidth(); ++x)
        {
            if (a.GetPixelAt(CPoint(x, y)) != b.GetPixelAt(CPoint(x, y)))
            {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
        }
    }
    // With no differing pixel, right is still -1 and an empty rect is returned.
    if (right < 0)
    {
        return CRect();
    }
    return CRect(left, top, right, bottom);
}
} // namespace

TEST_F(AttributeRendererTest, ADimmerBarFadesItsEmptyPartAndCutsOutItsNumber)
{
    const CKelmarImage bar = Draw(utDimmer, CValue(0.75f), 40, 40);
    // Row 20 is an unfaded scan line, so its red must equal the preview tint derived from the
    // foreground, not the raw foreground.
    const CRgba preview = CColour16(kForeground).GetPreviewRgba();
    // The top quarter (10 rows) at 30 %: the scan lines 76, the gaps 0.
    for (int row = 0; row < 10; ++row)
    {
        EXPECT_EQ(row % 2 == 0 ? 76 : 0, RowAlpha(bar, row)) << row;
    }
    for (int row = 10; row < 40; ++row)
    {
        EXPECT_EQ(row % 2 == 0 ? 255 : 0, RowAlpha(bar, row)) << row;
    }
    EXPECT_EQ(preview.GetRed(), bar.GetPixelAt(CPoint(0, 20)).GetRed());
    // The number: only the box of "100" in Arial 12 around the middle
    // differs from the bar without it.
    CKelmarImage plain = Cell(40, 40);
    // The same bar with showNumber false, so the differing box marks the cut-out number alone.
    DrawLevelBar(plain, 0.75f, CColour16(kForeground), false);
    int width = 0;
    int height = 0;
    // The width of "100" is measured even though 75 is drawn, as ComposedLevelBar does, so the box
    // is the widest the number can take.
    Screen_MeasureText(GetFontCache().GetFont("Arial", 12), "100", width, height);
    CRect box;
    // Set takes position then size; this centres the box on (20, 20), the middle of the 40 by 40
    // cell.
    box.Set(20 - width / 2, 20 - height / 2, width, height);
    const CRect changed = Difference(plain, bar);
    // Requiring more than three differing columns shows a number was drawn at all, so the
    // containment checks below cannot pass on an empty difference.
    ASSERT_GT(changed.GetWidth(), 3);
    EXPECT_TRUE(box.Contains(changed.GetPosition()));
    EXPECT_TRUE(box.Contains(changed.BottomRight()));
    // In 20 pixels no number; in 25 the smaller font.
    CKelmarImage narrow = Draw(utDimmer, CValue(0.75f), 20, 40);
    CKelmarImage narrowPlain = Cell(20, 40);
    DrawLevelBar(narrowPlain, 0.75f, CColour16(kForeground), false);
    EXPECT_EQ(narrowPlain, narrow);
    CKelmarImage small = Draw(utDimmer, CValue(0.75f), 25, 40);
    CKelmarImage smallPlain = Cell(25, 40);
    DrawLevelBar(smallPlain, 0.75f, CColour16(kForeground), false);
    Screen_MeasureText(GetFontCache().GetFont("Arial", 10), "100", width, height);
    // The centre of a 25-wide cell is 25 / 2 = 12 in integer division.
    box.Set(12 - width / 2, 20 - height / 2, width, height);
    const CRect smallChanged = Difference(smallPlain, small);
    ASSERT_GT(smallChanged.GetWidth(), 2);
    EXPECT_TRUE(box.Contains(smallChanged.GetPosition()));
    EXPECT_TRUE(box.Contains(smallChanged.BottomRight()));
}

TEST_F(AttributeRendererTest, LevelsOutsideTheRangeAreLimited)
{
    CKelmarImage full = Cell(30, 30);
    DrawLevelBar(full, 1.0f, CColour16(kRed), true);
    for (float level : {1.2f, INFINITY})
    {
        CKelmarImage over = Cell(30, 30);
        DrawLevelBar(over, level, CColour16(kRed), true);
        EXPECT_EQ(full, over) << level;
    }
    CKelmarImage empty = Cell(30, 30);
    DrawLevelBar(empty, 0.0f, CColour16(kRed), true);
    // NaN ends up as the empty bar because the clamp tests level > 0, which is false for NaN.
    for (float level : {-0.5f, -INFINITY, std::nanf("")})
    {
        CKelmarImage under = Cell(30, 30);
        DrawLevelBar(under, level, CColour16(kRed), true);
        EXPECT_EQ(empty, under) << level;
    }
    // Only even rows are scan lines: the empty bar has every one faded to 76, the full bar none.
    for (int row = 0; row < 30; row += 2)
    {
        EXPECT_EQ(76, RowAlpha(empty, row));
        EXPECT_EQ(255, RowAlpha(full, row));
    }
}

namespace
{
// A level bar made step by step from the image's own operations: scan
// lines, the number drawn in the colour on black cut out as alpha, the
// preview colour over every pixel, the part above the level faded.
CKelmarImage ComposedLevelBar(uint32_t width, uint32_t height, float level, const CColour16& colour,
                              bool showNumber)
{
    CKelmarImage image(width, height);
    image.FillScanlines();
    // The negated comparison sends NaN and negatives to 0, then the cap limits to 1; 1.5 becomes 1
    // and -1 becomes 0.
    level = !(level > 0.0f) ? 0.0f : std::min(level, 1.0f);
    if (showNumber && width > 20)
    {
        // No number at 20 pixels or less; Arial 12 above 30 pixels, Arial 10 from 21 to 30.
        TTF_Font* font = GetFontCache().GetFont("Arial", width > 30 ? 12 : 10);
        int textWidth = 0;
        int textHeight = 0;
        Screen_MeasureText(font, "100", textWidth, textHeight);
        // The text image is sized to "100" whatever level is shown, so shorter numbers such as "7"
        // sit centred in that box.
        CKelmarImage text(static_cast<uint32_t>(textWidth), static_cast<uint32_t>(textHeight));
        // The unsigned cast truncates: 0.999 gives 99.9, drawn as "99".
        Image_DrawTextWithFont(font, text, std::to_string(static_cast<unsigned>(level * 100.0f)),
                               CRgba(0, 0, 0, 255), CRgba(colour), text.GetWidth() / 2, text.GetHeight() / 2,
                               kAlignCentre, kAlignCentre);
        // The mask is placed with its centre at the cell centre; in short cells such as 21 by 9 or
        // 90 by 3 its top lies above row 0.
        image.ApplyAlphaMask(static_cast<int32_t>(width / 2) - text.GetWidth() / 2,
                             static_cast<int32_t>(height / 2) - text.GetHeight() / 2, text);
    }
    image.Fill(colour.GetPreviewRgba(), true);
    CRect faded;
    // The faded part is the top height * (1 - level) rows, truncated: 40 rows at 0.75 give 10, 70
    // rows at 0.53 give 32.9, so 32.
    faded.Set(0, 0, static_cast<int32_t>(width), static_cast<int32_t>(height * (1.0 - level)));
    image.ScaleAlphaInRect(0.3f, faded);
    return image;
}
} // namespace

// Every size the tiles and strips use (text narrower and wider than the
// bar, odd and even), levels that cut a text row, colours: the bar drawn in
// one pass is the composed one, also when drawn again (its number kept)
// and into a picture that shares its pixels with another.
TEST_F(AttributeRendererTest, ALevelBarIsTheComposedScanLinesNumberTintAndFade)
{
    // The sizes cover cells too small for text (1 by 1), exactly 20 wide (no number), the small
    // font from 21, the large font above 30, and cells shorter than the text.
    const CPoint sizes[] = {CPoint(1, 1), CPoint(20, 40), CPoint(21, 9),  CPoint(25, 40), CPoint(31, 31),
                            CPoint(48, 64), CPoint(85, 50), CPoint(90, 3), CPoint(36, 200)};
    const float levels[] = {0.0f, 0.07f, 0.5f, 0.55f, 0.999f, 1.0f, 1.5f, -1.0f};
    const CRgba colours[] = {kForeground, kRed, CRgba(30, 200, 90, 255), CRgba(0, 0, 0, 255)};
    for (const CPoint& size : sizes)
    {
        for (float level : levels)
        {
            for (const CRgba& colour : colours)
            {
                for (bool number : {false, true})
                {
                    SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y) + " level " +
                                 std::to_string(level) + (number ? " number" : ""));
                    const CKelmarImage expected = ComposedLevelBar(static_cast<uint32_t>(size.x),
                                                                   static_cast<uint32_t>(size.y), level,
                                                                   CColour16(colour), number);
                    const CKelmarImage blank = Cell(static_cast<uint32_t>(size.x), static_cast<uint32_t>(size.y));
                    // Two rounds from copies of one blank show a repeat draw gives the same
                    // pixels; the check after the loop shows drawing into a copy left blank itself
                    // unchanged.
                    for (int round = 0; round < 2; ++round)
                    {
                        CKelmarImage bar(blank);
                        DrawLevelBar(bar, level, CColour16(colour), number);
                        ASSERT_EQ(expected, bar) << "round " << round;
                    }
                    EXPECT_EQ(Cell(static_cast<uint32_t>(size.x), static_cast<uint32_t>(size.y)), blank);
                }
            }
        }
    }
    // A default image is empty, and drawing a bar into it leaves it empty.
    CKelmarImage none;
    DrawLevelBar(none, 0.5f, CColour16(kRed), true);
    EXPECT_TRUE(none.IsEmpty());
}

// A bar drawn over another one in only the rows RowsChangedFrom names
// gives the new bar's whole picture; a change of level alone names few
// rows, a change of colour or size all of them. Bars that compare equal
// have the same pixels.
TEST_F(AttributeRendererTest, ALevelBarRedrawnInItsChangedRowsIsTheWholeNewBar)
{
    const CColour16 red{CRgba(255, 0, 0, 255)};
    const CColour16 blue{CRgba(0, 0, 255, 255)};
    struct SCase
    {
        const char* what;
        int width;
        int height;
        float fromLevel;
        CColour16 fromColour;
        float toLevel;
        CColour16 toColour;
        bool number;
        // At most this many rows drawn again (the height: all of them).
        int mostRows;
    };
    // The row limits follow the fade edge and the number: 0.500 to 0.509 on 70 rows moves the
    // faded height from 35 to 34.37, so 34, one row, while 50.9 still truncates to the number 50.
    const std::vector<SCase> cases = {
        {"a small step: the rows between and the number", 90, 70, 0.50f, red, 0.53f, red, true, 22},
        {"the same number, a row further", 90, 70, 0.500f, red, 0.509f, red, true, 1},
        {"a long way down past the number", 90, 70, 1.0f, red, 0.0f, red, true, 70},
        {"no number", 90, 70, 0.2f, red, 0.6f, red, false, 28},
        {"the small font", 25, 40, 0.3f, red, 0.35f, red, true, 18},
        {"another colour", 90, 70, 0.5f, red, 0.5f, blue, true, 70},
        {"the same bar", 90, 70, 0.5f, red, 0.5f, red, true, 0},
    };
    for (const SCase& row : cases)
    {
        SCOPED_TRACE(row.what);
        // Only the target bar's rows come from to; the picture starts as the old bar drawn whole,
        // so rows the runs skip keep from's pixels.
        const CLevelBar from(row.width, row.height, row.fromLevel, row.fromColour, row.number);
        const CLevelBar to(row.width, row.height, row.toLevel, row.toColour, row.number);
        CKelmarImage expected = Cell(static_cast<uint32_t>(row.width), static_cast<uint32_t>(row.height));
        DrawLevelBar(expected, row.toLevel, row.toColour, row.number);
        CKelmarImage picture = Cell(static_cast<uint32_t>(row.width), static_cast<uint32_t>(row.height));
        from.Draw(picture);
        const std::function<bool(int, uint32_t*)> rows = to.Rows();
        int drawn = 0;
        // Each run is a half-open range of rows, first below second, as asserted below.
        for (const std::pair<int32_t, int32_t>& run : to.RowsChangedFrom(from))
        {
            ASSERT_LT(run.first, run.second);
            for (int32_t y = run.first; y < run.second; ++y, ++drawn)
            {
                // A row of one value comes as its first pixel.
                uint32_t* line = picture.OverwritePixels() + static_cast<size_t>(y) * row.width;
                if (rows(y, line))
                {
                    std::fill_n(line + 1, row.width - 1, line[0]);
                }
            }
        }
        EXPECT_EQ(expected, picture);
        // drawn counts rewritten rows; the next check ties zero rows to the two bars comparing
        // equal, and more than zero to their differing.
        EXPECT_LE(drawn, row.mostRows);
        EXPECT_EQ(drawn == 0, from == to);
    }
    // Another size: every row of the new one.
    const CLevelBar small(90, 60, 0.5f, red, true);
    const CLevelBar tall(90, 70, 0.5f, red, true);
    const std::vector<std::pair<int32_t, int32_t>> all = {{0, 70}};
    // For a different size the whole new height comes back as one run.
    EXPECT_EQ(all, tall.RowsChangedFrom(small));
}

TEST_F(AttributeRendererTest, RotationsGrowFromTheMiddle)
{
    const struct
    {
        float value;
        int unfadedFrom;
        int unfadedTo;
    } rows[] = {{0.5f, 10, 20}, {-1.0f, 20, 40}, {-0.5f, 20, 30}, {1.0f, 0, 20}, {0.0f, 0, 0}, {7.0f, 0, 20}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.value);
        const CKelmarImage bar = Draw(utGobo1Rotation, CValue(row.value), 10, 40);
        for (int y = 0; y < 40; y += 2)
        {
            const bool unfaded = y >= row.unfadedFrom && y < row.unfadedTo;
            // Only even rows are checked, as odd rows are gaps with alpha 0.
            EXPECT_EQ(unfaded ? 255 : 76, RowAlpha(bar, y)) << y;
        }
    }
    // Every rotation kind draws the same bar.
    for (uint32_t kind : {utGobo2Rotation, utGobo3Rotation, utPrismRotation})
    {
        EXPECT_EQ(Draw(utGobo1Rotation, CValue(0.3f)), Draw(kind, CValue(0.3f))) << kind;
    }
}

TEST_F(AttributeRendererTest, PieAnglesRunCounterClockwiseFromStraightUp)
{
    // Straight up from the centre reads 360, not 0; left is 90, down 180, right 270, and the
    // top-left corner 45.
    EXPECT_NEAR(360.0f, GetPieAngle(5, 0, 10, 10), 1e-3);
    EXPECT_NEAR(90.0f, GetPieAngle(0, 5, 10, 10), 1e-3);
    EXPECT_NEAR(180.0f, GetPieAngle(5, 10, 10, 10), 1e-3);
    EXPECT_NEAR(270.0f, GetPieAngle(10, 5, 10, 10), 1e-3);
    EXPECT_NEAR(45.0f, GetPieAngle(0, 0, 10, 10), 1e-3);
}

TEST_F(AttributeRendererTest, FourColoursGiveQuartersAndSevenLeaveTheLastDegreesToTheLast)
{
    CKelmarImage pie = Cell(40, 40);
    DrawColourPie({kRed, kGreen, kBlue, kWhite}, pie);
    // Counterclockwise from up, the first quarter runs through the upper left, so red lands there
    // and white, the last, in the upper right.
    EXPECT_EQ(kRed, pie.GetPixelAt(CPoint(10, 10)));   // up and left
    EXPECT_EQ(kGreen, pie.GetPixelAt(CPoint(10, 30))); // down and left
    EXPECT_EQ(kBlue, pie.GetPixelAt(CPoint(30, 30)));  // down and right
    EXPECT_EQ(kWhite, pie.GetPixelAt(CPoint(30, 10))); // up and right
    // The column straight above the centre is at 360: the last colour.
    EXPECT_EQ(kWhite, pie.GetPixelAt(CPoint(20, 2)));

    const std::vector<CRgba> seven = Seven();
    CKelmarImage wide = Cell(200, 200);
    DrawColourPie(seven, wide);
    int lastDegrees = 0;
    for (int y = 0; y < 200; ++y)
    {
        for (int x = 0; x < 200; ++x)
        {
            const float angle = GetPieAngle(x, y, 200, 200);
            // Seven colours get 51 degrees each (7 * 51 = 357); the min keeps angles from 357 to
            // 360 in sector 6, the last colour.
            const int sector = std::min(static_cast<int>(std::floor(angle / 51.0f)), 6);
            ASSERT_EQ(seven[sector], wide.GetPixelAt(CPoint(x, y))) << x << "," << y;
            if (angle >= 357.0f && angle < 360.0f)
            {
                ++lastDegrees;
                ASSERT_EQ(seven[6], wide.GetPixelAt(CPoint(x, y)));
            }
        }
    }
    // More than 10 pixels fall in the last three degrees, so the check above on them is not
    // vacuous.
    EXPECT_GT(lastDegrees, 10);
}

TEST_F(AttributeRendererTest, TwoColoursSplitDiagonallyAndOneFills)
{
    CKelmarImage split = Cell(10, 4);
    DrawColourPie({kRed, kBlue}, split);
    for (int x = 0; x < 10; ++x)
    {
        EXPECT_EQ(kRed, split.GetPixelAt(CPoint(x, 0))) << x;
        // In a 10 by 4 cell the top row is all red and the bottom row turns blue from x = 7.
        EXPECT_EQ(x < 7 ? kRed : kBlue, split.GetPixelAt(CPoint(x, 3))) << x;
    }
    CKelmarImage one = Cell(5, 5);
    DrawColourPie({CRgba(9, 8, 7, 100)}, one);
    // The pixel keeps alpha 100 exactly, so the single colour is written over the sentinel, not
    // blended with it.
    EXPECT_EQ(CRgba(9, 8, 7, 100), one.GetPixelAt(CPoint(4, 4)));
    CKelmarImage none = Cell(5, 5);
    DrawColourPie({}, none);
    // An empty colour list leaves the cell as it was.
    EXPECT_EQ(Cell(5, 5), none);
}

TEST_F(AttributeRendererTest, ColourWheelsDrawTheirSlotsOrTheValuesColours)
{
    // The colour wheel built in the fixture must be found as the utColour1 wheel for the slot
    // checks below to mean anything.
    ASSERT_NE(nullptr, personality.FindWheel(utColour1));
    // Slot 2 holds four colours: quarters.
    const CKelmarImage slot = Draw(utColour1, CValue(2u));
    CKelmarImage quarters = Cell(40, 40);
    DrawColourPie({kRed, kGreen, kBlue, kWhite}, quarters);
    EXPECT_EQ(quarters, slot);
    // Index 5 on a wheel of five slots draws nothing.
    EXPECT_EQ(Cell(40, 40), Draw(utColour1, CValue(5u)));
    // No wheel of the kind: nothing.
    EXPECT_EQ(Cell(40, 40), Draw(utColour3, CValue(0u)));
    // A Colour value draws its own colours.
    CValue colours(vtColour);
    colours.AddColour(CColour16(kRed));
    colours.AddColour(CColour16(kBlue));
    CKelmarImage split = Cell(40, 40);
    DrawColourPie({kRed, kBlue}, split);
    // The colour value is drawn for utColourCmy, a kind that has no wheel in this personality.
    EXPECT_EQ(split, Draw(utColourCmy, colours));
    // Any other type leaves the cell.
    EXPECT_EQ(Cell(40, 40), Draw(utColour1, CValue(0.5f)));
    // DrawSlotColours without a slot draws nothing.
    CKelmarImage cell = Cell(8, 8);
    DrawSlotColours(nullptr, cell);
    EXPECT_EQ(Cell(8, 8), cell);
}

TEST_F(AttributeRendererTest, ColourMixFillsWithThePreviewAndFrameWithTheBackground)
{
    CValue mix(CColour16(CRgba(200, 100, 0, 255)));
    const CKelmarImage rgb = Draw(utColourRgb, mix);
    // The mix is shown as its preview tint, not the raw colour.
    EXPECT_EQ(CColour16(CRgba(200, 100, 0, 255)).GetPreviewRgba(), rgb.GetPixelAt(CPoint(3, 3)));
    // The far corner of a frame and the first pixel of a parked value both take the background
    // colour.
    EXPECT_EQ(kBackground, Draw(utFrame, CValue(1u)).GetPixelAt(CPoint(39, 39)));
    EXPECT_EQ(kBackground, Draw(utParked, CValue()).GetPixelAt(CPoint(0, 0)));
}

TEST_F(AttributeRendererTest, GobosComeFromTheSlotOrTheIdentifier)
{
    ASSERT_NE(nullptr, gobos_);
    CPrxGobo* star = gobos_->FindGobo("Standard_Star");
    ASSERT_NE(nullptr, star);
    ASSERT_FALSE(star->GetImage().IsEmpty());
    // The working copy is cut square, then the cell resampled from it.
    CKelmarImage square = Cell(60, 30);
    square.SetAspect(1.0f);
    // The square working copy takes the gobo image, and the 60 by 30 expected cell is resampled
    // from it.
    square.ScaleFrom(star->GetImage(), true);
    CKelmarImage expected = Cell(60, 30);
    expected.ScaleFrom(square, true);
    EXPECT_EQ(expected, Draw(utGobo1, CValue(0u), 60, 30));
    // A string value names the gobo directly and must give the same picture as slot 0, which names
    // it.
    EXPECT_EQ(expected, Draw(utGobo2, CValue("Standard_Star"), 60, 30));
    // A slot naming a gobo no library has, an index past the slots, an
    // unknown identifier, or no gobo manager: the cell as it was.
    EXPECT_EQ(Cell(60, 30), Draw(utGobo1, CValue(1u), 60, 30));
    EXPECT_EQ(Cell(60, 30), Draw(utGobo1, CValue(2u), 60, 30));
    EXPECT_EQ(Cell(60, 30), Draw(utGobo1, CValue("Standard_Nothing"), 60, 30));
    CKelmarImage cell = Cell(60, 30);
    // With no gobo manager even a known gobo name leaves the cell untouched.
    DrawAttributeValue(utGobo3, CValue("Standard_Star"), kForeground, kBackground, personality, cell,
                       nullptr);
    EXPECT_EQ(Cell(60, 30), cell);
}

TEST_F(AttributeRendererTest, PrismsAskForTheirFacetGlyphAndZeroCountsAsOne)
{
    // A facet count of 0 is drawn as 1.
    EXPECT_EQ(Draw(utPrism, CValue(1u), 50, 30), Draw(utPrism, CValue(0u), 50, 30));
    CKelmarImage square = Cell(50, 30);
    square.SetAspect(1.0f);
    // The facet glyph is requested at the square working copy's width, then scaled into the cell
    // like the gobo.
    CKelmarImage facets = GetGlyphManager().GetGlyph("prism", "facet_3", square.GetWidth());
    ASSERT_FALSE(facets.IsEmpty());
    square.ScaleFrom(facets, true);
    CKelmarImage expected = Cell(50, 30);
    expected.ScaleFrom(square, true);
    EXPECT_EQ(expected, Draw(utPrism, CValue(3u), 50, 30));
    // One facet draws a different glyph from three, so the equal comparison above is not trivially
    // true.
    EXPECT_NE(expected, Draw(utPrism, CValue(1u), 50, 30));
}

TEST_F(AttributeRendererTest, ShutterLampAndResetShowTheirGlyphsForBools)
{
    struct Row
    {
        uint32_t kind;
        const char* on;
    };
    for (const Row& row : {Row{utShutter, "shutter_on"}, Row{utLampOn, "lamp_on"}, Row{utLampOff, "lamp_off"},
                           Row{utReset, "reset"}})
    {
        SCOPED_TRACE(row.on);
        for (bool state : {true, false})
        {
            CKelmarImage expected = Cell(36, 36);
            // True shows the kind's own glyph and false the shared "attribute_off" glyph, both
            // fetched at 32 pixels and scaled into the 36-pixel cell.
            expected.ScaleFrom(GetGlyphManager().GetGlyph("display", state ? row.on : "attribute_off", 32),
                               true);
            EXPECT_EQ(expected, Draw(row.kind, CValue(state), 36, 36));
        }
        // An unsigned value is not a bool, so the cell stays as it was.
        EXPECT_EQ(Cell(36, 36), Draw(row.kind, CValue(1u), 36, 36));
    }
}

TEST_F(AttributeRendererTest, PositionsDrawTheCrosshairOnlyForCoordinates)
{
    // A float is not a coordinate, so nothing is drawn.
    EXPECT_EQ(Cell(40, 40), Draw(utPosition, CValue(0.5f)));
    CKelmarImage cross = Cell(40, 40);
    // The crosshair is rendered into a cell-sized image and then scaled into the sentinel cell, as
    // the renderer is expected to do.
    GetAxisImage().Render(cross, CCoordinate(0.5f, -0.5f), 0);
    CKelmarImage expected = Cell(40, 40);
    expected.ScaleFrom(cross, true);
    EXPECT_EQ(expected, Draw(utPosition, CValue(CCoordinate(0.5f, -0.5f))));
}

TEST_F(AttributeRendererTest, EffectsShowTheirAlgorithmsShape)
{
    CFx fx;
    fx.Clear();
    fx.SetAlgorithm(1);
    CKelmarImage work = Cell(40, 40);
    // The expected image is the "shape" glyph "Circle" at the cell's width, scaled into a sentinel
    // cell; every effect kind listed must match it.
    ASSERT_TRUE(GetGlyphManager().GetGlyphInto(work, "shape", "Circle", 40));
    CKelmarImage expected = Cell(40, 40);
    expected.ScaleFrom(work, true);
    for (uint32_t kind : {utShape, utIntensityFx, utIrisFx, utColourMixFx})
    {
        EXPECT_EQ(expected, Draw(kind, CValue(fx))) << kind;
    }
}

TEST_F(AttributeRendererTest, OtherKindsShowAShortText)
{
    const struct
    {
        uint32_t kind;
        CValue value;
        const char* text;
    } rows[] = {
        {61, CValue(7u), "7"},           {200, CValue(false), "off"},
        {utMacro, CValue(true), "on"},   {utColour3Random, CValue(0.333f), "33%"},
        {utBarrel, CValue("words"), ""},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.text);
        CKelmarImage expected = Cell(50, 20);
        // The text is centred at (25, 10), the middle of the 50 by 20 cell.
        Image_DrawText(expected, row.text, kBackground, kForeground, 25, 10, "Arial", 10, 2, 2);
        EXPECT_EQ(expected, Draw(row.kind, row.value, 50, 20));
    }
    // An empty cell stays empty.
    CKelmarImage nothing;
    // A raw kind number with a 0 by 0 cell shows that text drawing leaves an empty image empty.
    DrawAttributeValue(61, CValue(7u), kForeground, kBackground, personality, nothing, gobos_);
    EXPECT_TRUE(nothing.IsEmpty());
}

TEST_F(AttributeRendererTest, ASheetOfValuesMatchesItsGolden)
{
    ASSERT_TRUE(ui.IsReady());
    CValue four(vtColour);
    struct Item
    {
        uint32_t kind;
        CValue value;
    };
    CFx circle;
    circle.Clear();
    circle.SetAlgorithm(2);
    const std::vector<Item> items = {
        {utDimmer, CValue(0.75f)},
        {utDimmer, CValue(0.3f)},
        {utZoom, CValue(0.5f)},
        {utGobo1Rotation, CValue(0.5f)},
        {utPrismRotation, CValue(-0.8f)},
        {utColour1, CValue(2u)},
        {utColour1, CValue(3u)},
        {utColour1, CValue(1u)},
        {utPrism, CValue(3u)},
        {utGobo1, CValue(0u)},
        {utShutter, CValue(true)},
        {utShutter, CValue(false)},
        {utLampOn, CValue(true)},
        {utReset, CValue(true)},
        {utMacro, CValue(true)},
        {utMacro, CValue(false)},
        {99, CValue(0.42f)},
        {99, CValue(12u)},
        {utPosition, CValue(CCoordinate(-0.5f, 0.5f))},
        {utShape, CValue(circle)},
        {utColourRgb, CValue(CColour16(CRgba(255, 120, 0, 255)))},
    };
    ui.Capture();
    int x = 20;
    int y = 20;
    for (const Item& item : items)
    {
        // Each item is drawn 60 and 30 pixels wide, both 60 tall, and x advances by size plus 6,
        // so one item adds 102.
        for (uint32_t size : {60u, 30u})
        {
            CKelmarImage cell(size, 60);
            cell.Fill(kBackground);
            DrawAttributeValue(item.kind, item.value, kForeground, kBackground, personality, cell, gobos_);
            ui.Root().DrawImage(CPoint(x, y), cell);
            x += size + 6;
        }
        // From x = 20 the ninth item brings x to 938, past 900, so rows hold nine items; the 21
        // items fill rows at y 20, 100 and 180.
        if (x > 900)
        {
            x = 20;
            y += 80;
        }
    }
    // The screen is updated before the snapshot so it holds every cell drawn above.
    Screen_Update();
    EXPECT_TRUE(MatchesGolden("attribute-values", ui.Snapshot()));
}
