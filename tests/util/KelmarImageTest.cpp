/*
 * Tests CKelmarImage, an image of packed 32-bit pixels with alpha in the top byte and red in the
 * lowest. Its sides are clamped to 5120. Copies share one pixel buffer until a change gives the
 * changed copy a buffer of its own. ImageOf builds images from pixel lists, and PixelsOf and
 * PointsOf read them back row by row, so most expectations compare whole pictures. The tests cover
 * construction, access inside and outside, pasting, blending, rotation, scaling, drawing, flood
 * fill, colour operations and text input. They also cover the sharing rules for every kind of
 * change.
 */
#include "util/KelmarImage.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <functional>
#include <vector>

TEST(KelmarImage, DefaultIsEmptyAndAllocatesNothing)
{
    CKelmarImage image;
    EXPECT_EQ(0, image.GetWidth());
    EXPECT_EQ(0, image.GetHeight());
    EXPECT_TRUE(image.IsEmpty());
    EXPECT_EQ(0u, image.GetPixelCount());
    // An empty image reads transparent black and ignores writes, so after SetPixel it still equals
    // a default image.
    EXPECT_EQ(CKelmarImage::kTransparentBlack, image.GetPixel(0, 0));
    image.SetPixel(0, 0, 0xFFFFFFFFu);
    EXPECT_EQ(CKelmarImage(), image);
}

TEST(KelmarImage, NewPixelsOpaqueBlackAndSidesClamped)
{
    struct Case
    {
        uint32_t width, height;
        uint16_t expectWidth, expectHeight;
    } cases[] = {
        {3, 2, 3, 2}, {5120, 1, 5120, 1}, {6000, 1, 5120, 1}, {1, 0xFFFFFFFFu, 1, 5120}, {7, 0, 7, 0}};
    for (const Case& c : cases)
    {
        CKelmarImage image(c.width, c.height);
        EXPECT_EQ(c.expectWidth, image.GetWidth());
        EXPECT_EQ(c.expectHeight, image.GetHeight());
        EXPECT_EQ(static_cast<uint32_t>(c.expectWidth) * c.expectHeight, image.GetPixelCount());
        // The corner checks are skipped for an empty image.
        if (image.GetPixelCount())
        {
            EXPECT_EQ(CKelmarImage::kOpaqueBlack, image.GetPixel(0, 0));
            EXPECT_EQ(CKelmarImage::kOpaqueBlack, image.GetPixel(c.expectWidth - 1, c.expectHeight - 1));
        }
    }
}

TEST(KelmarImage, PixelAccessInsideAndOutside)
{
    CKelmarImage image(4, 3);
    image.SetPixel(3, 2, 0x112233FFu);
    image.SetPixel(0, 1, 0xAABBCCDDu);
    // (4, 0) and (0, 3) lie just past the right and bottom edges. The writes are dropped, as the
    // reads below show.
    image.SetPixel(4, 0, 0x12345678u);
    image.SetPixel(0, 3, 0x12345678u);
    EXPECT_EQ(0x112233FFu, image.GetPixel(3, 2));
    EXPECT_EQ(0xAABBCCDDu, image.GetPixel(0, 1));
    EXPECT_EQ(CKelmarImage::kOpaqueBlack, image.GetPixel(1, 0));
    // Rows do not overlap: the pixel after the end of row 0 is row 1's first.
    EXPECT_EQ(CKelmarImage::kOpaqueBlack, image.GetPixel(3, 0));
    EXPECT_EQ(CKelmarImage::kTransparentBlack, image.GetPixel(4, 0));
    EXPECT_EQ(CKelmarImage::kTransparentBlack, image.GetPixel(0, 3));
}

TEST(KelmarImage, CopiesAreIndependent)
{
    CKelmarImage original(2, 2);
    original.SetPixel(1, 1, 0x80FF0000u);
    CKelmarImage copy(original);
    EXPECT_EQ(original, copy);
    copy.SetPixel(1, 1, 0xFF00FF00u);
    // The change to the copy must not reach the original.
    EXPECT_NE(original, copy);
    EXPECT_EQ(0x80FF0000u, original.GetPixel(1, 1));

    CKelmarImage assigned(5, 5);
    assigned = original;
    EXPECT_EQ(2, assigned.GetWidth());
    EXPECT_EQ(original, assigned);
    assigned.SetPixel(0, 0, 1);
    EXPECT_EQ(CKelmarImage::kOpaqueBlack, original.GetPixel(0, 0));

    // Equality compares sizes as well as pixels: 2 x 3 and 3 x 2 both hold six opaque black
    // pixels, yet they differ.
    EXPECT_NE(CKelmarImage(2, 3), CKelmarImage(3, 2));
}

namespace
{
const uint32_t kBlack = CKelmarImage::kOpaqueBlack;
const uint32_t kClear = CKelmarImage::kTransparentBlack;

// An image of the given width whose pixels are listed row after row.
CKelmarImage ImageOf(uint32_t width, const std::vector<uint32_t>& pixels)
{
    // The height is pixels.size() / width, so a partial last row is dropped. The width must not be
    // 0.
    CKelmarImage image(width, static_cast<uint32_t>(pixels.size()) / width);
    for (uint32_t i = 0; i < pixels.size(); ++i)
    {
        image.SetPixel(i % width, i / width, pixels[i]);
    }
    return image;
}

std::vector<uint32_t> PixelsOf(const CKelmarImage& image)
{
    std::vector<uint32_t> pixels;
    for (uint32_t row = 0; row < image.GetHeight(); ++row)
    {
        for (uint32_t column = 0; column < image.GetWidth(); ++column)
        {
            pixels.push_back(image.GetPixel(column, row));
        }
    }
    return pixels;
}

// The pixels set to a colour, as points, row after row.
std::vector<CPoint> PointsOf(const CKelmarImage& image, uint32_t colour)
{
    std::vector<CPoint> points;
    for (uint32_t row = 0; row < image.GetHeight(); ++row)
    {
        for (uint32_t column = 0; column < image.GetWidth(); ++column)
        {
            if (image.GetPixel(column, row) == colour)
            {
                points.emplace_back(static_cast<int32_t>(column), static_cast<int32_t>(row));
            }
        }
    }
    return points;
}

// A channel of a packed pixel.
int Channel(uint32_t pixel, int index)
{
    // Index 0 is the lowest byte, red, as the Fill results below show, and index 3 is alpha.
    return static_cast<int>((pixel >> (8 * index)) & 0xFF);
}
} // namespace

// A writer of every pixel gets a buffer of the image's own: the copy it
// shared with is left as it was; an empty image has none.
TEST(KelmarImage, OverwritePixelsNeverWritesIntoASharedBuffer)
{
    CKelmarImage original(3, 2);
    original.Fill(CRgba(10, 20, 30, 255));
    CKelmarImage copy(original);
    ASSERT_TRUE(copy.SharesPixelsWith(original));
    // The copy still shares its buffer, so it must get one of its own before the raw pointer is
    // handed out. The test then writes all six pixels through it.
    uint32_t* pixels = copy.OverwritePixels();
    ASSERT_NE(nullptr, pixels);
    EXPECT_FALSE(copy.SharesPixelsWith(original));
    std::fill_n(pixels, 6, CRgba(1, 2, 3, 4).GetPacked());
    EXPECT_EQ(CRgba(10, 20, 30, 255), original.GetPixelAt(CPoint(2, 1)));
    EXPECT_EQ(CRgba(1, 2, 3, 4), copy.GetPixelAt(CPoint(2, 1)));
    // A buffer of its own is written in place.
    EXPECT_EQ(pixels, copy.OverwritePixels());
    CKelmarImage empty;
    EXPECT_EQ(nullptr, empty.OverwritePixels());
}

TEST(KelmarImage, ConstructionFromRectanglesAndOtherImages)
{
    CRect size;
    size.Set(4, 4, 3, 2);
    // Only the rectangle's width and height count; its position 4,4 does not.
    EXPECT_EQ(3, CKelmarImage(size).GetWidth());
    EXPECT_EQ(2, CKelmarImage(size).GetHeight());
    EXPECT_EQ(kBlack, CKelmarImage(size).GetPixel(2, 1));
    // A layout with no room asks for a negative size: that is no image, not
    // the largest one.
    size.Set(0, 0, -1, 10);
    EXPECT_TRUE(CKelmarImage(size).IsEmpty());
    EXPECT_EQ(0, CKelmarImage(size).GetWidth());
    // 6000 is clamped to 5120, as with plain sizes.
    size.Set(0, 0, 6000, 2);
    EXPECT_EQ(5120, CKelmarImage(size).GetWidth());

    const CKelmarImage source = ImageOf(3, {1, 2, 3, 4, 5, 6});
    CRect crop;
    crop.Set(1, 0, 3, 3);
    // Cropping 3 x 3 from (1, 0) of a 3 x 2 source copies columns 1 and 2 of both rows. Cells past
    // the source's right and bottom edges read transparent black, giving 2, 3, clear / 5, 6, clear
    // / clear, clear, clear.
    EXPECT_EQ((std::vector<uint32_t>{2, 3, kClear, 5, 6, kClear, kClear, kClear, kClear}),
              PixelsOf(CKelmarImage(source, crop)));
    // A crop from (-1, -1) puts source pixel (0, 0) = 1 at the crop's (1, 1). The other three
    // cells lie outside the source.
    crop.Set(-1, -1, 2, 2);
    EXPECT_EQ((std::vector<uint32_t>{kClear, kClear, kClear, 1}), PixelsOf(CKelmarImage(source, crop)));

    const CKelmarImage twoTone(ImageOf(2, {kBlack, 0x80FFFFFFu, kClear, kBlack}), CRgba(0xFF0000FFu),
                               CRgba(0xFF00FF00u));
    // Opaque black becomes the second colour. Every other pixel, half-white and fully clear alike,
    // becomes the first.
    EXPECT_EQ((std::vector<uint32_t>{0xFF00FF00u, 0xFF0000FFu, 0xFF0000FFu, 0xFF00FF00u}), PixelsOf(twoTone));
}

TEST(KelmarImage, ResizeKeepsOrDiscards)
{
    const uint32_t P = 0xFF0000FFu, Q = 0xFF00FF00u, R = 0xFFFF0000u, S = 0x80808080u;
    CKelmarImage image = ImageOf(2, {P, Q, R, S});
    image.Resize(3, 2, false);
    // With false the old pixels keep their order in the flat buffer, not their places. P, Q, R
    // fill row 0 of the 3-wide image and S starts row 1, and the two new pixels are opaque black.
    EXPECT_EQ((std::vector<uint32_t>{P, Q, R, S, kBlack, kBlack}), PixelsOf(image));

    image = ImageOf(2, {P, Q, R, S});
    image.Resize(3, 2, true);
    // With true any change of size discards the pixels to transparent black. The same size keeps
    // them, as the next case shows.
    EXPECT_EQ(std::vector<uint32_t>(6, kClear), PixelsOf(image));

    image = ImageOf(2, {P, Q, R, S});
    image.Resize(2, 2, true);
    EXPECT_EQ((std::vector<uint32_t>{P, Q, R, S}), PixelsOf(image));

    image.Resize(1, 1, false);
    // Shrinking to 1 x 1 keeps the first pixel of the buffer. 7000 x 0 keeps the clamped width
    // 5120 but holds no pixels.
    EXPECT_EQ((std::vector<uint32_t>{P}), PixelsOf(image));
    image.Resize(7000, 0, false);
    EXPECT_EQ(5120, image.GetWidth());
    EXPECT_TRUE(image.IsEmpty());

    image = ImageOf(2, {P, Q, R, S});
    image.SetWidth(2);
    image.SetHeight(2);
    // SetWidth and SetHeight keep the pixels only when the side is unchanged. Any real change
    // clears the whole image to transparent black.
    EXPECT_EQ((std::vector<uint32_t>{P, Q, R, S}), PixelsOf(image));
    image.SetWidth(3);
    EXPECT_EQ(std::vector<uint32_t>(6, kClear), PixelsOf(image));
    image = ImageOf(2, {P, Q, R, S});
    image.SetHeight(1);
    EXPECT_EQ(std::vector<uint32_t>(2, kClear), PixelsOf(image));
}

TEST(KelmarImage, PixelAccessOfEveryKind)
{
    CKelmarImage image(3, 2);
    image.SetPixelAt(CPoint(2, 1), CRgba(0x11223344u));
    // (-1, 0) and (3, 0) lie outside the 3 x 2 image, so these writes change nothing.
    image.SetPixelAt(CPoint(-1, 0), CRgba(0x55555555u));
    image.SetPixelAt(CPoint(3, 0), CRgba(0x55555555u));
    EXPECT_EQ(CRgba(0x11223344u), image.GetPixelAt(CPoint(2, 1)));
    // GetPixelAt outside the image gives opaque black, unlike GetPixel's transparent black.
    EXPECT_EQ(CRgba(kBlack), image.GetPixelAt(CPoint(-1, 0)));
    EXPECT_EQ(CRgba(kBlack), image.GetPixelAt(CPoint(0, 2)));
    image.SetPixelByIndex(1, CRgba(0x12345678u));
    // Index 6 is one past the last of six pixels: the write is ignored, and the read gives opaque
    // black.
    image.SetPixelByIndex(6, CRgba(0x12345678u));
    EXPECT_EQ(CRgba(0x12345678u), image.GetPixelByIndex(1));
    EXPECT_EQ(CRgba(kBlack), image.GetPixelByIndex(6));
    EXPECT_EQ(0x12345678u, image.GetPixel(1, 0));
    // The centre of 3 x 2 is (3 / 2, 2 / 2) = (1, 1) with integer division.
    EXPECT_EQ(CPoint(1, 1), image.GetCentre());
    EXPECT_EQ(6u, image.GetPixelCount());
}

TEST(KelmarImage, FillAlphaAndScanlines)
{
    CKelmarImage glyph = ImageOf(2, {0x00FFFFFFu, 0x80FFFFFFu, 0xFFFFFFFFu, 0x10000000u});
    // With true each pixel keeps its own alpha (0x00, 0x80, 0xFF, 0x10) and takes red 10, green
    // 20, blue 30, packed as 0x..1E140A.
    glyph.Fill(CRgba(10, 20, 30, 255), true);
    EXPECT_EQ((std::vector<uint32_t>{0x001E140Au, 0x801E140Au, 0xFF1E140Au, 0x101E140Au}), PixelsOf(glyph));
    glyph.Fill(CRgba(1, 2, 3, 4), false);
    EXPECT_EQ(std::vector<uint32_t>(4, 0x04030201u), PixelsOf(glyph));

    // SetAlpha sets every alpha outright from a fraction: 0.5 gives 255 * 0.5 = 127.5, truncated
    // to 0x7F.
    glyph.SetAlpha(0.5f);
    EXPECT_EQ(std::vector<uint32_t>(4, 0x7F030201u), PixelsOf(glyph));
    glyph.SetAlpha(0.0f);
    EXPECT_EQ(std::vector<uint32_t>(4, 0x00030201u), PixelsOf(glyph));

    CKelmarImage lines(2, 3);
    lines.Fill(CRgba(0xFFFFFFFFu));
    // Even rows (0 and 2) become opaque black and odd rows transparent black, whatever they held.
    lines.FillScanlines();
    EXPECT_EQ((std::vector<uint32_t>{kBlack, kBlack, kClear, kClear, kBlack, kBlack}), PixelsOf(lines));
}

TEST(KelmarImage, PasteVariants)
{
    // A is opaque red; B is green at alpha 0x40.
    const uint32_t A = 0xFF0000FFu, B = 0x4000FF00u;
    const CKelmarImage source = ImageOf(2, {A, B, B, A});

    CKelmarImage target(3, 3);
    // Pasting at (2, 2) clips to the one overlapping cell, and (1, 1) stays black.
    target.Paste(CPoint(2, 2), source);
    EXPECT_EQ(A, target.GetPixel(2, 2));
    EXPECT_EQ(kBlack, target.GetPixel(1, 1));
    // From (-1, -1) only the source's bottom-right pixel, A, lands in the image, at (0, 0).
    target.Paste(-1, -1, source);
    EXPECT_EQ(A, target.GetPixel(0, 0));
    EXPECT_EQ(kBlack, target.GetPixel(1, 0));

    CKelmarImage keep(2, 2);
    keep.Fill(CRgba(0x20FFFFFFu));
    // With true the target keeps its own alpha 0x20 and takes each source colour.
    keep.Paste(CPoint(0, 0), source, true);
    EXPECT_EQ((std::vector<uint32_t>{0x200000FFu, 0x2000FF00u, 0x2000FF00u, 0x200000FFu}), PixelsOf(keep));

    CKelmarImage centred(5, 4);
    // The 2 x 2 source is placed at ((5 - 2) / 2, (4 - 2) / 2) = (1, 1), so its two A pixels land
    // at (1, 1) and (2, 2).
    centred.PasteCentred(source);
    EXPECT_EQ((std::vector<CPoint>{{1, 1}, {2, 2}}), PointsOf(centred, A));

    // Only where the source is at least as opaque.
    CKelmarImage opaque = ImageOf(2, {0x80000000u, 0x80000000u, 0x30000000u, 0xFF000000u});
    // A replaces alpha 0x80 and 0xFF. B (0x40) loses to 0x80 but beats 0x30. So the second pixel
    // stays and the third becomes B.
    opaque.PasteOpaque(CPoint(0, 0), source);
    EXPECT_EQ((std::vector<uint32_t>{A, 0x80000000u, B, A}), PixelsOf(opaque));

    CKelmarImage tiled(5, 3);
    // Tiling repeats the source from (0, 0) over the whole target. A, on the source's diagonal,
    // therefore appears wherever column + row is even.
    tiled.Tile(source);
    EXPECT_EQ((std::vector<CPoint>{{0, 0}, {2, 0}, {4, 0}, {1, 1}, {3, 1}, {0, 2}, {2, 2}, {4, 2}}),
              PointsOf(tiled, A));
    tiled.Tile(CKelmarImage());

    CKelmarImage region(3, 1);
    // The region from (1, 1) fills the whole 3 x 1 target. Only source pixel (1, 1) = A exists
    // there; the rest lies outside the source and becomes transparent black.
    source.CopyRegionTo(region, CPoint(1, 1));
    EXPECT_EQ((std::vector<uint32_t>{A, kClear, kClear}), PixelsOf(region));
}

TEST(KelmarImage, BlendOverAndComposite)
{
    struct Case
    {
        uint32_t target, source, blend, composite;
    } cases[] = {
        // A transparent source leaves a visible target.
        {0xFF102030u, 0x00FFFFFFu, 0xFF102030u, 0xFF102030u},
        // A transparent target takes the source, transparent or not.
        {0x00102030u, 0x00FFFFFFu, 0x00FFFFFFu, 0x00FFFFFFu},
        {0x00102030u, 0x40FFFFFFu, 0x40FFFFFFu, 0x40FFFFFFu},
        // An opaque source replaces.
        {0x80102030u, 0xFF0000FFu, 0xFF0000FFu, 0xFF0000FFu},
        // White at 85 over opaque black: t = 0.25, alpha 213.
        {0xFF000000u, 0x55FFFFFFu, 0xD53F3F3Fu, 0xFF555555u},
        // Equal alphas: t = 0.5 either way.
        {0x80000000u, 0x80FFFFFFu, 0x807F7F7Fu, 0x807F7F7Fu},
    };
    // BlendOver and Composite differ only when both alphas are partial. For white at 85 over
    // opaque black, BlendOver gives channels 0x3F and alpha 0xD5, while Composite gives channels
    // 0x55 at full alpha.
    for (const Case& c : cases)
    {
        CKelmarImage blended = ImageOf(1, {c.target});
        blended.BlendOver(CPoint(0, 0), ImageOf(1, {c.source}));
        EXPECT_EQ(c.blend, blended.GetPixel(0, 0)) << std::hex << c.target << " " << c.source;
        CKelmarImage composed = ImageOf(1, {c.target});
        composed.Composite(ImageOf(1, {c.source}));
        EXPECT_EQ(c.composite, composed.GetPixel(0, 0)) << std::hex << c.target << " " << c.source;
    }
    CKelmarImage outside(1, 1);
    // The source placed at (1, 0) lies wholly outside the 1 x 1 target, which stays opaque black.
    outside.BlendOver(CPoint(1, 0), ImageOf(1, {0xFFFFFFFFu}));
    EXPECT_EQ(kBlack, outside.GetPixel(0, 0));
}

TEST(KelmarImage, BrighterMaxAlphaMaskAndDarken)
{
    CKelmarImage brighter = ImageOf(2, {0xFF808080u, 0xFF808080u});
    // The brighter colour wins whatever its alpha. Faint white replaces grey 0x80 and brings its
    // own alpha 0x10, while dark grey 0x10 leaves the target.
    brighter.PasteBrighter(CPoint(0, 0), ImageOf(2, {0x10FFFFFFu, 0xFF101010u}));
    EXPECT_EQ((std::vector<uint32_t>{0x10FFFFFFu, 0xFF808080u}), PixelsOf(brighter));

    CKelmarImage larger = ImageOf(1, {0x10F00010u});
    // Each channel takes its own maximum: 0x10F00010 and 0x2010F010 give alpha 0x20, blue 0xF0,
    // green 0xF0, red 0x10.
    larger.PasteMax(CPoint(0, 0), ImageOf(1, {0x2010F010u}));
    EXPECT_EQ(0x20F0F010u, larger.GetPixel(0, 0));

    CKelmarImage masked = ImageOf(2, {0xFF0000FFu, 0xFF0000FFu});
    // The mask works inversely. A clear mask pixel leaves (1, 0) as it was, and an opaque one
    // drops (0, 0)'s alpha to 0 while keeping its colour.
    masked.ApplyAlphaMask(1, 0, ImageOf(1, {0x00FFFFFFu}));
    masked.ApplyAlphaMask(0, 0, ImageOf(1, {0xFF000000u}));
    EXPECT_EQ((std::vector<uint32_t>{0x000000FFu, 0xFF0000FFu}), PixelsOf(masked));

    CKelmarImage darker = ImageOf(2, {0x80FF00FFu, 0x80FFFFFFu});
    // Each colour channel takes the smaller value, such as min(0xFF, 0x10), and the result is
    // opaque. At (1, 0) the 1 x 1 darkening image has no pixel, and the result is opaque black.
    darker.Darken(ImageOf(1, {0x00101010u}));
    EXPECT_EQ((std::vector<uint32_t>{0xFF100010u, kBlack}), PixelsOf(darker));
}

TEST(KelmarImage, RotationsByQuarterTurnsAndFractions)
{
    // 3 x 2: a b c / d e f
    const CKelmarImage source = ImageOf(3, {1, 2, 3, 4, 5, 6});
    CKelmarImage quarter = source;
    // A quarter turn makes 3 x 2 into 2 x 3. Row 0 of the result reads the source's first column
    // from bottom to top, 4 then 1: a clockwise turn with row 0 at the top.
    quarter.RotateDegrees(90);
    EXPECT_EQ(2, quarter.GetWidth());
    EXPECT_EQ((std::vector<uint32_t>{4, 1, 5, 2, 6, 3}), PixelsOf(quarter));
    CKelmarImage again = source;
    // Angles are taken modulo 360: 450 equals 90, and -90 equals 270.
    again.RotateDegrees(450);
    EXPECT_EQ(quarter, again);
    CKelmarImage back = source;
    back.RotateDegrees(270);
    EXPECT_EQ((std::vector<uint32_t>{3, 6, 2, 5, 1, 4}), PixelsOf(back));
    CKelmarImage minus = source;
    minus.RotateDegrees(-90);
    EXPECT_EQ(back, minus);
    CKelmarImage half = source;
    half.RotateDegrees(180);
    EXPECT_EQ((std::vector<uint32_t>{6, 5, 4, 3, 2, 1}), PixelsOf(half));
    CKelmarImage whole = source;
    whole.RotateDegrees(360);
    EXPECT_EQ(source, whole);

    CKelmarImage diagonal(4, 2);
    diagonal.Fill(CRgba(0xFFFFFFFFu));
    // A non-quarter angle gives 4 x 4 here. The white lands in the upper rows, reaching (2, 1),
    // while rows 2 and 3 stay black.
    diagonal.RotateDegrees(45);
    EXPECT_EQ(4, diagonal.GetWidth());
    EXPECT_EQ(4, diagonal.GetHeight());
    for (uint32_t row = 2; row < 4; ++row)
    {
        for (uint32_t column = 0; column < 4; ++column)
        {
            EXPECT_EQ(kBlack, diagonal.GetPixel(column, row));
        }
    }
    EXPECT_NE(kBlack, diagonal.GetPixel(2, 1));

    CKelmarImage negative = ImageOf(4, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    CKelmarImage positive = negative;
    // Rotate takes a fraction of a full turn: -0.25 and 0.75 are the same position and must give
    // the same pixels.
    negative.Rotate(-0.25);
    positive.Rotate(0.75);
    EXPECT_EQ(positive, negative);
    // A fraction of 0 keeps the pixels.
    CKelmarImage none = ImageOf(2, {1, 2, 3, 4});
    none.Rotate(0.0);
    EXPECT_EQ((std::vector<uint32_t>{1, 2, 3, 4}), PixelsOf(none));

    CKelmarImage flipped = source;
    flipped.FlipVertical();
    EXPECT_EQ((std::vector<uint32_t>{4, 5, 6, 1, 2, 3}), PixelsOf(flipped));
}

TEST(KelmarImage, ScalingNearestAndSmooth)
{
    const uint32_t A = 0xFF102030u, B = 0x40F0E0D0u;
    const CKelmarImage source = ImageOf(2, {A, B});
    CKelmarImage nearest(4, 1);
    // Nearest sampling from 2 to 4 pixels repeats each source pixel twice.
    nearest.ScaleFrom(source, false);
    EXPECT_EQ((std::vector<uint32_t>{A, A, B, B}), PixelsOf(nearest));

    CKelmarImage smooth(4, 1);
    // Target column i maps to source x = i * (2 - 1) / (4 - 1), so columns 1 and 2 lie a third and
    // two thirds of the way from A to B. The expectations use integer division, which truncates
    // toward zero.
    smooth.ScaleFrom(source, true);
    for (int channel = 0; channel < 4; ++channel)
    {
        const int a = Channel(A, channel);
        const int difference = Channel(B, channel) - a;
        EXPECT_EQ(a, Channel(smooth.GetPixel(0, 0), channel));
        EXPECT_EQ(a + difference / 3, Channel(smooth.GetPixel(1, 0), channel)) << channel;
        EXPECT_EQ(a + 2 * difference / 3, Channel(smooth.GetPixel(2, 0), channel)) << channel;
        EXPECT_EQ(Channel(B, channel), Channel(smooth.GetPixel(3, 0), channel));
    }

    // The same size is a copy; a side of 1 samples the first column or row
    // instead of dividing by zero.
    CKelmarImage same(2, 1);
    same.ScaleFrom(source, true);
    EXPECT_EQ(source, same);
    CKelmarImage column(1, 3);
    // With a target width of 1 every row samples the source's first column. The rows still spread
    // over 3 rows: row 0 gets A, and row 2 gets the last row's first pixel, B.
    column.ScaleFrom(ImageOf(2, {A, B, B, A}), true);
    EXPECT_EQ(A, column.GetPixel(0, 0));
    EXPECT_EQ(B, column.GetPixel(0, 2));
    CKelmarImage single(1, 1);
    single.ScaleFrom(ImageOf(3, {B, A, A, A, A, A}), true);
    EXPECT_EQ(B, single.GetPixel(0, 0));
    CKelmarImage fromNothing(2, 2);
    // An empty source turns the opaque black target transparent black.
    fromNothing.ScaleFrom(CKelmarImage(), true);
    EXPECT_EQ(std::vector<uint32_t>(4, kClear), PixelsOf(fromNothing));

    CKelmarImage into(5, 3);
    CRect rect;
    rect.Set(1, 1, 4, 1);
    // The 4 x 1 rectangle at (1, 1) gets the same samples as the 4 x 1 smooth scale above.
    // Everything outside it stays opaque black.
    into.ScaleInto(source, rect);
    EXPECT_EQ(kBlack, into.GetPixel(0, 1));
    EXPECT_EQ(A, into.GetPixel(1, 1));
    EXPECT_EQ(smooth.GetPixel(1, 0), into.GetPixel(2, 1));
    EXPECT_EQ(B, into.GetPixel(4, 1));
    EXPECT_EQ(kBlack, into.GetPixel(1, 0));
    EXPECT_EQ(kBlack, into.GetPixel(1, 2));
    // A rectangle of one column samples the first one.
    rect.Set(0, 0, 1, 1);
    into.ScaleInto(ImageOf(2, {B, A}), rect);
    EXPECT_EQ(B, into.GetPixel(0, 0));
    // Partly outside: the inside part only.
    rect.Set(-2, 2, 4, 1);
    into.ScaleInto(source, rect);
    EXPECT_EQ(smooth.GetPixel(2, 0), into.GetPixel(0, 2));
    EXPECT_EQ(B, into.GetPixel(1, 2));

    CKelmarImage aspect(200, 100);
    // An aspect of 1 turns 200 x 100 into 100 x 100 and discards the pixels to transparent black.
    // An aspect of 0.5 then keeps the width 100 and makes the height 50.
    aspect.SetAspect(1.0f);
    EXPECT_EQ(100, aspect.GetWidth());
    EXPECT_EQ(100, aspect.GetHeight());
    EXPECT_EQ(kClear, aspect.GetPixel(0, 0));
    aspect.SetAspect(0.5f);
    EXPECT_EQ(50, aspect.GetHeight());
}

TEST(KelmarImage, LinesRectanglesAndCircles)
{
    const CRgba white(0xFFFFFFFFu);
    CKelmarImage line(4, 2);
    // Each column from 0 to 3 gets one pixel, and the row changes halfway along.
    line.DrawLine(0, 0, 3, 1, white);
    EXPECT_EQ((std::vector<CPoint>{{0, 0}, {1, 0}, {2, 1}, {3, 1}}), PointsOf(line, white.GetPacked()));

    CKelmarImage longer(11, 4);
    longer.DrawLine(CPoint(0, 0), CPoint(10, 3), white);
    EXPECT_EQ((std::vector<CPoint>{
                  {0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2}, {6, 2}, {7, 2}, {8, 2}, {9, 3}, {10, 3}}),
              PointsOf(longer, white.GetPacked()));
    CKelmarImage reversed(11, 4);
    // Drawn from the other end, the line still lights 11 pixels, one per column. The test does not
    // require the same ones.
    reversed.DrawLine(10, 3, 0, 0, white);
    EXPECT_EQ(11u, PointsOf(reversed, white.GetPacked()).size());

    CKelmarImage clipped(3, 1);
    // The part left of x = 0 is cut off, and the three columns inside are drawn.
    clipped.DrawLine(-2, 0, 2, 0, white);
    EXPECT_EQ((std::vector<CPoint>{{0, 0}, {1, 0}, {2, 0}}), PointsOf(clipped, white.GetPacked()));
    // Far-away ends cost nothing and still draw the part inside.
    CKelmarImage far(4, 4);
    far.DrawLine(-2000000000, 1, 2000000000, 1, white);
    far.DrawLine(2, -2000000000, 2, 2000000000, white);
    // Row 1 gets 4 pixels and column 2 gets 4. They share (2, 1), so 7 in all.
    EXPECT_EQ(7u, PointsOf(far, white.GetPacked()).size());
    CKelmarImage dot(2, 2);
    dot.DrawLine(1, 1, 1, 1, white);
    EXPECT_EQ((std::vector<CPoint>{{1, 1}}), PointsOf(dot, white.GetPacked()));

    CKelmarImage frame(5, 6);
    CRect rect;
    rect.Set(1, 1, 3, 4);
    // The outline runs from column 1 to 1 + 3 - 1 = 3 and from row 1 to 1 + 4 - 1 = 4. The inside,
    // (2, 2) and (2, 3), stays black.
    frame.DrawRect(white, rect);
    EXPECT_EQ(
        (std::vector<CPoint>{{1, 1}, {2, 1}, {3, 1}, {1, 2}, {3, 2}, {1, 3}, {3, 3}, {1, 4}, {2, 4}, {3, 4}}),
        PointsOf(frame, white.GetPacked()));
    CKelmarImage filled(4, 3);
    rect.Set(-1, 1, 3, 5);
    // Clipped to the image: x from -1 with width 3 covers columns 0 and 1, and y from 1 with
    // height 5 covers rows 1 and 2.
    filled.FillRect(white, rect);
    EXPECT_EQ((std::vector<CPoint>{{0, 1}, {1, 1}, {0, 2}, {1, 2}}), PointsOf(filled, white.GetPacked()));

    CKelmarImage circle(7, 7);
    // The radius-3 circle about (3, 3) must reach all four axis points and leave the centre alone.
    // Every lit pixel lies within 0.75 of radius 3.
    circle.DrawCircle(3, 3, 3, white);
    const std::vector<CPoint> points = PointsOf(circle, white.GetPacked());
    EXPECT_EQ(white, circle.GetPixelAt(CPoint(3, 0)));
    EXPECT_EQ(white, circle.GetPixelAt(CPoint(0, 3)));
    EXPECT_EQ(white, circle.GetPixelAt(CPoint(6, 3)));
    EXPECT_EQ(white, circle.GetPixelAt(CPoint(3, 6)));
    EXPECT_NE(white, circle.GetPixelAt(CPoint(3, 3)));
    for (const CPoint& p : points)
    {
        const double distance = std::hypot(p.x - 3, p.y - 3);
        EXPECT_NEAR(3.0, distance, 0.75) << p.x << "," << p.y;
    }
    CKelmarImage edge(4, 4);
    // Centred on the corner, only the quarter inside the image is drawn, still reaching (2, 0) and
    // (0, 2).
    edge.DrawCircle(0, 0, 2, white);
    EXPECT_EQ(white, edge.GetPixelAt(CPoint(2, 0)));
    EXPECT_EQ(white, edge.GetPixelAt(CPoint(0, 2)));
}

TEST(KelmarImage, FloodFillIsBoundedByTheRegion)
{
    const uint32_t W = 0xFFFFFFFFu, F = 0xFF0000FFu;
    // A ring of white around a black middle, black outside.
    CKelmarImage image = ImageOf(5, {kBlack, W,      W,      W,      kBlack, //
                                     kBlack, W,      kBlack, W,      kBlack, //
                                     kBlack, W,      W,      W,      kBlack, //
                                     kBlack, kBlack, kBlack, kBlack, W});
    CKelmarImage outside = image;
    // Filling from (0, 0) turns column 0 (4 pixels) plus (1, 3), (2, 3) and (3, 3) into F: 7
    // pixels. Pixels connect only through shared edges: (4, 2) touches (3, 3) only at a corner, so
    // the black right column stays apart.
    outside.FloodFill(0, 0, CRgba(F));
    // The middle and the right column are black too, but not connected.
    EXPECT_EQ(kBlack, outside.GetPixel(2, 1));
    EXPECT_EQ(kBlack, outside.GetPixel(4, 0));
    EXPECT_EQ(F, outside.GetPixel(3, 3));
    EXPECT_EQ(W, outside.GetPixel(4, 3));
    EXPECT_EQ(7u, PointsOf(outside, F).size());

    CKelmarImage inside = image;
    inside.FloodFill(2, 1, CRgba(F));
    // The middle is a single black pixel enclosed by white, so only it changes.
    EXPECT_EQ((std::vector<CPoint>{{2, 1}}), PointsOf(inside, F));

    CKelmarImage unchanged = image;
    // A start outside the image changes nothing. So does filling white pixels with white.
    unchanged.FloodFill(5, 0, CRgba(F));
    unchanged.FloodFill(1, 0, CRgba(W));
    EXPECT_EQ(image, unchanged);

    // A maze-like region of the largest size: a deep region never
    // exhausts the call stack.
    CKelmarImage large(CKelmarImage::kMaxSide, CKelmarImage::kMaxSide);
    // Walls on every odd row leave a gap alternately at the right end (rows 1, 5, 9, ...) and at
    // the left end (rows 3, 7, ...). The one black region therefore snakes through every row of
    // the image.
    for (uint32_t row = 1; row < CKelmarImage::kMaxSide; row += 2)
    {
        CRect wall;
        wall.Set(row % 4 == 1 ? 0 : 1, static_cast<int32_t>(row), CKelmarImage::kMaxSide - 1, 1);
        large.FillRect(CRgba(W), wall);
    }
    large.FloodFill(0, 0, CRgba(F));
    // The fill reaches the far end of the snake, while the walls stay white and the open rows
    // fill.
    EXPECT_EQ(F, large.GetPixel(CKelmarImage::kMaxSide - 1, CKelmarImage::kMaxSide - 2));
    EXPECT_EQ(W, large.GetPixel(5, 1));
    EXPECT_EQ(F, large.GetPixel(5, 2));
}

TEST(KelmarImage, ColourOperations)
{
    const uint32_t A = 0xFF0000FFu, B = 0xFF00FF00u;
    CKelmarImage swap = ImageOf(2, {A, B, 0x80000000u, A});
    CRect rect;
    rect.Set(0, 0, 2, 1);
    // A and B swap both ways, but only inside row 0. The half-clear pixel and row 1's A stay as
    // they were.
    swap.SwapColours(CRgba(A), CRgba(B), rect);
    EXPECT_EQ((std::vector<uint32_t>{B, A, 0x80000000u, A}), PixelsOf(swap));
    CKelmarImage noA(2, 2);
    noA.SwapColours(CRgba(A), CRgba(B));
    EXPECT_EQ(std::vector<uint32_t>(4, A), PixelsOf(noA));

    CKelmarImage dim = ImageOf(2, {0x00FFFFFFu, 0x80C86432u});
    CKelmarImage off = dim;
    // Factor 0 turns every pixel opaque black, alpha included. A factor above 1 changes nothing,
    // as 1.5 shows.
    off.ScaleBrightness(0.0f);
    EXPECT_EQ(std::vector<uint32_t>(2, kBlack), PixelsOf(off));
    CKelmarImage same = dim;
    same.ScaleBrightness(1.5f);
    EXPECT_EQ(dim, same);
    // 0.5 halves each colour channel with truncation, keeping alpha: 0xC8 = 200 becomes 0x64, 0x32
    // becomes 0x19, 0xFF becomes 0x7F.
    dim.ScaleBrightness(0.5f);
    EXPECT_EQ((std::vector<uint32_t>{0x007F7F7Fu, 0x80643219u}), PixelsOf(dim));

    CKelmarImage alpha = ImageOf(2, {0xFF000000u, 0x80000000u, 0xFF000000u, 0x40000000u});
    rect.Set(1, 0, 5, 5);
    // Only column 1 lies inside the rectangle from x = 1, whose size runs past the image. Its
    // alphas 0x80 and 0x40 become 0x40 and 0x20.
    alpha.ScaleAlphaInRect(0.5f, rect);
    EXPECT_EQ((std::vector<uint32_t>{0xFF000000u, 0x40000000u, 0xFF000000u, 0x20000000u}), PixelsOf(alpha));
    alpha.ScaleAlphaInRect(1.0f, rect);
    EXPECT_EQ(0x40000000u, alpha.GetPixel(1, 0));
    // A negative factor zeroes every alpha. ScaleAlpha without a rectangle covers the whole image.
    alpha.ScaleAlpha(-1.0f);
    EXPECT_EQ(std::vector<uint32_t>(4, 0u), PixelsOf(alpha));

    CKelmarImage product = ImageOf(1, {0x80FF8040u});
    product.Multiply(CRgba(0xFFFFFFFFu));
    EXPECT_EQ(0x80FF8040u, product.GetPixel(0, 0));
    product.Multiply(CRgba(0xFF000000u));
    EXPECT_EQ(kBlack, product.GetPixel(0, 0));

    CKelmarImage flat = ImageOf(1, {0x80C86432u});
    flat.FlattenOnBlack();
    // Each colour channel is scaled by alpha 0x80, roughly a half: 0xC8 to 0x64, 0x64 to 0x32,
    // 0x32 to 0x19. Alpha then becomes 0xFF.
    EXPECT_EQ(0xFF643219u, flat.GetPixel(0, 0));

    CKelmarImage overlay = ImageOf(1, {0xFF000000u});
    // An opaque overlay colour replaces the pixel outright.
    overlay.Overlay(CRgba(0xFF123456u));
    EXPECT_EQ(0xFF123456u, overlay.GetPixel(0, 0));
    overlay = ImageOf(1, {0xFF000000u});
    overlay.Overlay(CRgba(0x80FEFEFEu));
    EXPECT_EQ(0xFF3F3F3Fu, overlay.GetPixel(0, 0));

    CKelmarImage lighter = ImageOf(1, {0x40000000u});
    // Lighten(0) changes nothing. 0.5 moves each colour channel halfway to 255, from 0 to 0x7F,
    // and keeps alpha.
    lighter.Lighten(0.0f);
    EXPECT_EQ(0x40000000u, lighter.GetPixel(0, 0));
    lighter.Lighten(0.5f);
    EXPECT_EQ(0x407F7F7Fu, lighter.GetPixel(0, 0));

    CKelmarImage fade(2, 1);
    const CKelmarImage from = ImageOf(2, {0xFF000000u, 0xFF000000u});
    const CKelmarImage to = ImageOf(1, {0xFFFFFFFFu});
    // The output keeps its own 2 x 1 size. At 0.5 pixel 0 is the channel mix of black and white,
    // 0x7F. Pixel 1 has no counterpart in the 1 x 1 'to' image and comes out black at alpha 0x80.
    fade.Crossfade(from, to, 0.5f);
    EXPECT_EQ((std::vector<uint32_t>{0xFF7F7F7Fu, 0x80000000u}), PixelsOf(fade));
    // Fractions are clamped to 0..1. At 1 the result equals 'to' exactly, including its 1 x 1
    // size; at -1 it equals 'from'.
    fade.Crossfade(from, to, 1.0f);
    EXPECT_EQ(to, fade);
    fade.Crossfade(from, to, -1.0f);
    EXPECT_EQ(from, fade);
}

TEST(KelmarImage, FromText)
{
    CKelmarImage image;
    // Width and height come first, then one hex value per pixel, with or without 0x. Each listed
    // pixel comes out opaque, whatever its top byte.
    image.FromText("2 1 0x000000FF 8000FF00");
    EXPECT_EQ((std::vector<uint32_t>{0xFF0000FFu, 0xFF00FF00u}), PixelsOf(image));
    // A list shorter than the pixel count fills from the start. The second pixel keeps 0xFF00FF00
    // from the buffer of the previous call, and the new third pixel is opaque black.
    image.FromText("3 1 112233");
    EXPECT_EQ((std::vector<uint32_t>{0xFF112233u, 0xFF00FF00u, kBlack}), PixelsOf(image));
    // A negative size, or text without numbers, leaves an empty image.
    image.FromText("-4 2");
    EXPECT_TRUE(image.IsEmpty());
    image.FromText("words");
    EXPECT_TRUE(image.IsEmpty());
}

TEST(KelmarImage, SmoothScalingIsTheBilinearBlendOfFourPixels)
{
    // The reference: every sample through CRgba::Blend, exactly as the
    // resampling is defined, on pictures with every kind of channel step.
    uint32_t state = 17;
    CKelmarImage source(13, 7);
    for (uint32_t i = 0; i < source.GetPixelCount(); ++i)
    {
        state = state * 1103515245u + 12345u;
        // The generator's high bits are folded into the low ones, so every channel gets varied
        // steps.
        source.SetPixelByIndex(i, CRgba(state ^ (state >> 7)));
    }
    struct Size
    {
        uint32_t width, height;
    } sizes[] = {{29, 17}, {5, 3}, {13, 20}, {40, 7}, {2, 2}};
    for (const Size& size : sizes)
    {
        CKelmarImage scaled(size.width, size.height);
        scaled.ScaleFrom(source, true);
        for (uint32_t j = 0; j < size.height; ++j)
        {
            for (uint32_t i = 0; i < size.width; ++i)
            {
                // An unchanged side maps straight through. Otherwise i * (source - 1) / (target -
                // 1) puts the first and last target pixels on the first and last source pixels:
                // column 28 of 29 maps to 28 * 12 / 28 = 12.
                const float fx = size.width == source.GetWidth()
                                     ? static_cast<float>(i)
                                     : static_cast<float>(i) * (source.GetWidth() - 1) / (size.width - 1);
                const float fy = size.height == source.GetHeight()
                                     ? static_cast<float>(j)
                                     : static_cast<float>(j) * (source.GetHeight() - 1) / (size.height - 1);
                const uint32_t x0 = static_cast<uint32_t>(std::floor(fx));
                // On an exact hit ceil equals floor, so x1 never passes the last column, and the
                // blend weight there is 0.
                const uint32_t x1 = static_cast<uint32_t>(std::ceil(fx));
                const uint32_t y0 = static_cast<uint32_t>(std::floor(fy));
                const uint32_t y1 = static_cast<uint32_t>(std::ceil(fy));
                CRgba top, bottom, expect;
                // Blends along the top and bottom rows, then between them. ASSERT_EQ stops at the
                // first sample whose packed value differs from this reference.
                top.Blend(CRgba(source.GetPixel(x0, y0)), CRgba(source.GetPixel(x1, y0)),
                          fx - std::floor(fx));
                bottom.Blend(CRgba(source.GetPixel(x0, y1)), CRgba(source.GetPixel(x1, y1)),
                             fx - std::floor(fx));
                expect.Blend(top, bottom, fy - std::floor(fy));
                ASSERT_EQ(expect.GetPacked(), scaled.GetPixel(i, j))
                    << size.width << "x" << size.height << " at " << i << "," << j;
            }
        }
    }
}

namespace
{
CRect Box(int32_t x, int32_t y, int32_t width, int32_t height)
{
    CRect rect;
    rect.Set(x, y, width, height);
    return rect;
}

// 4 x 3 with every pixel different and opaque.
CKelmarImage DistinctPixels()
{
    CKelmarImage image(4, 3);
    for (uint32_t i = 0; i < 12; ++i)
    {
        // The three colour bytes step by 0x04, 0x08 and 0x10 per pixel, so all twelve pixels
        // differ. At i = 11 the largest byte is 12 * 0x10 = 0xC0, so no carry reaches the next
        // byte.
        image.SetPixel(i % 4, i / 4, 0xFF000000u | (i + 1) * 0x00100804u);
    }
    return image;
}
} // namespace

TEST(KelmarImage, CopiesShareOneBufferAndReadingKeepsItShared)
{
    const CKelmarImage original = DistinctPixels();
    CKelmarImage copy = original;
    CKelmarImage assigned;
    assigned = copy;
    EXPECT_TRUE(copy.SharesPixelsWith(original));
    EXPECT_TRUE(assigned.SharesPixelsWith(original));
    // Sharing means the very same buffer address, not merely equal pixels.
    EXPECT_EQ(original.GetPixels(), copy.GetPixels());
    // Reads, comparisons and being the source of another image's change
    // leave the buffer shared.
    EXPECT_EQ(original.GetPixel(3, 2), copy.GetPixel(3, 2));
    EXPECT_EQ(original, copy);
    CKelmarImage target(4, 3);
    // Serving as the source of a paste or a crop reads the copy but must not give it a buffer of
    // its own.
    target.Paste(CPoint(0, 0), copy);
    CKelmarImage cropped(copy, Box(1, 1, 2, 2));
    EXPECT_TRUE(copy.SharesPixelsWith(original));
    EXPECT_FALSE(target.SharesPixelsWith(copy));
    EXPECT_EQ(original.GetPixel(1, 1), cropped.GetPixel(0, 0));
    EXPECT_EQ(PixelsOf(original), PixelsOf(target));
    // A scale to the same size is a copy too.
    CKelmarImage scaled(4, 3);
    scaled.ScaleFrom(original, true);
    EXPECT_TRUE(scaled.SharesPixelsWith(original));
    // Empty images share nothing.
    EXPECT_FALSE(CKelmarImage().SharesPixelsWith(CKelmarImage()));
}

TEST(KelmarImage, EveryChangeGivesTheChangedCopyABufferOfItsOwn)
{
    CKelmarImage white(2, 2);
    white.Fill(CRgba(255, 255, 255, 255));
    // Each entry names one change and applies it. Every change must alter the distinct-pixel
    // image, so a case cannot pass the sharing checks without changing anything.
    const struct
    {
        const char* name;
        std::function<void(CKelmarImage&)> change;
    } changes[] = {
        {"SetPixel", [](CKelmarImage& i) { i.SetPixel(1, 1, 0xFF0000FFu); }},
        {"SetPixelAt", [](CKelmarImage& i) { i.SetPixelAt(CPoint(1, 1), CRgba(0, 0, 255, 255)); }},
        {"SetPixelByIndex", [](CKelmarImage& i) { i.SetPixelByIndex(5, CRgba(0, 0, 255, 255)); }},
        {"Fill", [](CKelmarImage& i) { i.Fill(CRgba(1, 2, 3, 255)); }},
        {"Fill keeping alpha", [](CKelmarImage& i) { i.Fill(CRgba(1, 2, 3, 0), true); }},
        {"SetAlpha", [](CKelmarImage& i) { i.SetAlpha(0.5f); }},
        {"FillScanlines", [](CKelmarImage& i) { i.FillScanlines(); }},
        {"Paste", [&white](CKelmarImage& i) { i.Paste(CPoint(1, 1), white); }},
        {"PasteCentred", [&white](CKelmarImage& i) { i.PasteCentred(white); }},
        {"BlendOver", [&white](CKelmarImage& i) { i.BlendOver(CPoint(0, 0), white); }},
        {"Composite", [&white](CKelmarImage& i) { i.Composite(CPoint(0, 0), white); }},
        {"PasteBrighter", [&white](CKelmarImage& i) { i.PasteBrighter(CPoint(0, 0), white); }},
        {"PasteMax", [&white](CKelmarImage& i) { i.PasteMax(CPoint(0, 0), white); }},
        {"Tile", [&white](CKelmarImage& i) { i.Tile(white); }},
        {"ScaleInto", [&white](CKelmarImage& i) { i.ScaleInto(white, Box(0, 0, 2, 2)); }},
        {"FlipVertical", [](CKelmarImage& i) { i.FlipVertical(); }},
        {"RotateDegrees", [](CKelmarImage& i) { i.RotateDegrees(180); }},
        {"DrawLine", [](CKelmarImage& i) { i.DrawLine(0, 0, 3, 2, CRgba(9, 9, 9, 255)); }},
        {"FillRect", [](CKelmarImage& i) { i.FillRect(CRgba(9, 9, 9, 255), Box(0, 0, 2, 2)); }},
        {"DrawCircle", [](CKelmarImage& i) { i.DrawCircle(1, 1, 1, CRgba(9, 9, 9, 255)); }},
        {"FloodFill", [](CKelmarImage& i) { i.FloodFill(0, 0, CRgba(9, 9, 9, 255)); }},
        {"SwapColours", [](CKelmarImage& i) { i.SwapColours(CRgba(0, 0, 0, 0), CRgba(9, 9, 9, 255)); }},
        {"ScaleBrightness", [](CKelmarImage& i) { i.ScaleBrightness(0.5f); }},
        {"ScaleAlphaInRect", [](CKelmarImage& i) { i.ScaleAlphaInRect(0.5f, Box(0, 0, 2, 2)); }},
        {"Lighten", [](CKelmarImage& i) { i.Lighten(0.5f); }},
        {"Multiply", [](CKelmarImage& i) { i.Multiply(CRgba(128, 128, 128, 255)); }},
        {"Overlay", [](CKelmarImage& i) { i.Overlay(CRgba(200, 0, 0, 128)); }},
        {"Darken", [](CKelmarImage& i) { i.Darken(CKelmarImage(4, 3)); }},
        {"Resize keeping pixels", [](CKelmarImage& i) { i.Resize(5, 3, false); }},
    };
    const std::vector<uint32_t> before = PixelsOf(DistinctPixels());
    for (const auto& c : changes)
    {
        // A fresh pair for each change keeps one case from affecting the next.
        const CKelmarImage original = DistinctPixels();
        CKelmarImage copy = original;
        ASSERT_TRUE(copy.SharesPixelsWith(original)) << c.name;
        c.change(copy);
        EXPECT_FALSE(copy.SharesPixelsWith(original)) << c.name;
        EXPECT_EQ(before, PixelsOf(original)) << c.name << " reached the other copy";
        EXPECT_NE(before, PixelsOf(copy)) << c.name << " changed nothing: the case proves nothing";
    }
}

TEST(KelmarImage, TheLastHolderChangesItsBufferInPlace)
{
    CKelmarImage image = DistinctPixels();
    const uint32_t* buffer = image.GetPixels();
    {
        const CKelmarImage copy = image;
        EXPECT_TRUE(copy.SharesPixelsWith(image));
    }
    // The copy is gone: no other holder to protect, no new buffer.
    image.SetPixel(0, 0, 0xFF123456u);
    EXPECT_EQ(buffer, image.GetPixels());
    // Changing the original leaves an earlier copy as it was.
    const CKelmarImage kept = image;
    // The fill gives the image a new buffer. The earlier copy keeps the old address, as the last
    // check shows.
    image.Fill(CRgba(1, 1, 1, 255));
    EXPECT_EQ(0xFF123456u, kept.GetPixel(0, 0));
    EXPECT_EQ(buffer, kept.GetPixels());
}

// The faded rectangle gives, pixel for pixel, what scaling each pixel's own
// alpha gives: every alpha, colours kept, factors around the edges, and
// rectangles that cross the image's sides on images of odd sizes.
TEST(KelmarImage, ScaleAlphaInRectMatchesPixelByPixel)
{
    // The factors include 0, a negative one and 1/3, so clamping and rounding are both compared.
    const float factors[] = {0.0f, -0.5f, 0.3f, 0.5f, 0.999f, 1.0f / 3.0f};
    // The areas include the full image, rectangles crossing each side, one starting just past the
    // right edge (x = 5 on a 5-wide image) and one of width 0. The last two must change nothing.
    struct Area
    {
        uint32_t width, height;
        int32_t x, y, w, h;
    } areas[] = {{17, 16, 0, 0, 17, 16}, {17, 15, -3, 2, 9, 40}, {1, 1, 0, 0, 1, 1},
                 {5, 3, 4, 2, 9, 9},     {5, 3, 5, 0, 2, 2},     {31, 9, 3, -1, 0, 5}};
    for (const float factor : factors)
    {
        for (const Area& a : areas)
        {
            // Every alpha from 0 to 255 with changing colours.
            std::vector<uint32_t> pixels(static_cast<size_t>(a.width) * a.height);
            for (size_t i = 0; i < pixels.size(); ++i)
            {
                // 37 and 256 share no factor, so i * 37 % 256 runs through every alpha from 0 to
                // 255 once per 256 pixels. The colour bytes come from i * 0x010305, masked to 24
                // bits.
                const uint32_t alpha = static_cast<uint32_t>((i * 37) % 256);
                pixels[i] = alpha << 24 | static_cast<uint32_t>((i * 0x010305u) & 0xFFFFFFu);
            }
            CKelmarImage image = ImageOf(a.width, pixels);
            std::vector<uint32_t> expected = pixels;
            for (uint32_t row = 0; row < a.height; ++row)
            {
                for (uint32_t column = 0; column < a.width; ++column)
                {
                    // 64-bit values keep x + w and y + h from overflowing in the edge tests.
                    const int64_t c = column;
                    const int64_t r = row;
                    if (c >= a.x && c < static_cast<int64_t>(a.x) + a.w && r >= a.y &&
                        r < static_cast<int64_t>(a.y) + a.h)
                    {
                        CRgba pixel(expected[row * a.width + column]);
                        // The reference is CRgba::ScaleAlpha on each pixel alone, so the rectangle
                        // version must match it exactly, colours included.
                        pixel.ScaleAlpha(factor);
                        expected[row * a.width + column] = pixel.GetPacked();
                    }
                }
            }
            CRect rect;
            rect.Set(a.x, a.y, a.w, a.h);
            image.ScaleAlphaInRect(factor, rect);
            EXPECT_EQ(expected, PixelsOf(image))
                << "factor " << factor << " size " << a.width << "x" << a.height << " rect " << a.x << ","
                << a.y << " " << a.w << "x" << a.h;
        }
    }
}
