/*
 * Checks the SDL-backed surface wrapper and its free functions: clamped sizes and the null
 * surface, the channel order pixels take into SDL, lossless round trips between images and
 * surfaces, deep copies, reading surfaces of other formats, refusing surfaces whose fields cannot
 * describe their buffer, and filling, dimming and scaled drawing. Each test writes pixels through
 * one path and reads them back through another, often the raw bytes via RawPixel, so both sides of
 * each conversion are exercised. Tests that alter an SDL_Surface's fields by hand put them back
 * before freeing it.
 */
#include "ui/graphics/Surface.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>

namespace
{
// Finds the pixel by skipping y rows of pitch bytes and x pixels of BytesPerPixel bytes, then
// copies exactly BytesPerPixel bytes; starting from zero keeps any bytes of the result that are
// not copied at zero. Nothing checks bounds, so callers pass points inside the surface.
uint32_t RawPixel(SDL_Surface* surface, int x, int y)
{
    uint32_t value = 0;
    std::memcpy(&value,
                static_cast<uint8_t*>(surface->pixels) + y * surface->pitch +
                    x * surface->format->BytesPerPixel,
                surface->format->BytesPerPixel);
    return value;
}

// A 3 by 2 image filled row by row from the table: index i goes to column i % 3 and row i / 3, so
// i = 4 lands at (1, 1) with 0x12345678.
CKelmarImage Sample()
{
    CKelmarImage image(3, 2);
    const uint32_t pixels[] = {0xFF0000FFu, 0x8000FF00u, 0x00FF0000u, 0xFFFFFFFFu, 0x12345678u, 0xFF000000u};
    for (uint32_t i = 0; i < 6; ++i)
    {
        image.SetPixel(i % 3, i / 3, pixels[i]);
    }
    return image;
}
} // namespace

// Each side is clamped on its own: a side of 0 is raised to 1 and a side above 5120 is cut to
// 5120, while sizes inside that range pass through; every surface made from a size is 32 bits a
// pixel.
TEST(Surface, SizesAreClampedToWhatAnImageCanHold)
{
    struct Case
    {
        uint32_t width, height;
        int expectWidth, expectHeight;
    } cases[] = {{0, 7000, 1, 5120}, {6000, 3, 5120, 3}, {5120, 1, 5120, 1}, {2, 2, 2, 2}};
    for (const Case& c : cases)
    {
        CSurface surface(c.width, c.height);
        ASSERT_NE(nullptr, surface.Get());
        EXPECT_EQ(c.expectWidth, surface.GetWidth());
        EXPECT_EQ(c.expectHeight, surface.GetHeight());
        EXPECT_EQ(32, surface.Get()->format->BitsPerPixel);
    }
    // The default constructor gives 10 by 10.
    CSurface standard;
    EXPECT_EQ(10, standard.GetWidth());
    EXPECT_EQ(10, standard.GetHeight());
    // A surface built from a null SDL pointer holds nothing and reports width 0; the three calls
    // after it must return without touching pixels, which the test shows by not crashing.
    CSurface none(static_cast<SDL_Surface*>(nullptr));
    EXPECT_EQ(nullptr, none.Get());
    EXPECT_EQ(0, none.GetWidth());
    none.Fill(CRgba(0xFFFFFFFFu));
    none.CopyPixelsFrom(Sample());
    none.ScaleBrightness(0.5f);
}

// Channels are reordered on the way into SDL: the lowest and third bytes of the packed value swap
// places and the other two stay, so 0x80102030 is stored as 0x80302010. Assigning an image to an
// existing surface must convert the same way as constructing from one.
TEST(Surface, OpaqueRedIsStoredInTheSystemsChannelOrder)
{
    CKelmarImage red(1, 1);
    red.SetPixel(0, 0, CRgba(0xFF0000FFu));
    CSurface surface(red);
    EXPECT_EQ(0xFFFF0000u, RawPixel(surface.Get(), 0, 0));
    red.SetPixel(0, 0, CRgba(0x80102030u));
    surface = red;
    EXPECT_EQ(0x80302010u, RawPixel(surface.Get(), 0, 0));
}

// Image to surface and back gives the same image, through both the CKelmarImage constructor and
// Surface_ToImage, whose 9 by 9 target ends up equal to the 3 by 2 source.
TEST(Surface, ImagesGoThroughSurfacesUnchanged)
{
    const CKelmarImage image = Sample();
    CSurface surface(image);
    EXPECT_EQ(3, surface.GetWidth());
    EXPECT_EQ(image, CKelmarImage(surface));
    CKelmarImage read(9, 9);
    Surface_ToImage(surface.Get(), read);
    EXPECT_EQ(image, read);
    // A null surface leaves the target image as it was rather than emptying it.
    Surface_ToImage(nullptr, read);
    EXPECT_EQ(image, read);

    EXPECT_EQ(CRgba(0x8000FF00u), Surface_ReadRgba(surface.Get(), CPoint(1, 0)));
    // Points one step past each edge, on both axes, read as CRgba(0xFF000000u), as does a null
    // surface below.
    for (const CPoint& outside : {CPoint(-1, 0), CPoint(3, 0), CPoint(0, 2), CPoint(0, -1)})
    {
        EXPECT_EQ(CRgba(0xFF000000u), Surface_ReadRgba(surface.Get(), outside))
            << outside.x << "," << outside.y;
    }
    EXPECT_EQ(CRgba(0xFF000000u), Surface_ReadRgba(nullptr, CPoint(0, 0)));

    // Copies are copies.
    CSurface copy(surface);
    CSurface assigned;
    assigned = surface;
    // Built from the bare SDL pointer, the surface still takes its own pixels rather than sharing
    // the buffer, as its unchanged image after the Fill shows; the copy and the assigned surface
    // behave the same.
    CSurface fromSdl(surface.Get());
    surface.Fill(CRgba(0xFF00FF00u));
    EXPECT_EQ(image, CKelmarImage(copy));
    EXPECT_EQ(image, CKelmarImage(assigned));
    EXPECT_EQ(image, CKelmarImage(fromSdl));
    EXPECT_NE(image, CKelmarImage(surface));
}

TEST(Surface, ReadsSurfacesOfOtherFormats)
{
    // A 24-bit surface with red in the lowest byte: the first pixel's bytes 10, 20, 30 read as
    // 0xFF1E140A, red 10 as 0x0A in the lowest byte, blue 30 as 0x1E in the third, and alpha, for
    // which the mask is 0, as 0xFF.
    SDL_Surface* rgb = SDL_CreateRGBSurface(0, 2, 1, 24, 0x0000FF, 0x00FF00, 0xFF0000, 0);
    ASSERT_NE(nullptr, rgb);
    uint8_t* pixels = static_cast<uint8_t*>(rgb->pixels);
    const uint8_t bytes[] = {10, 20, 30, 40, 50, 60};
    std::memcpy(pixels, bytes, sizeof(bytes));
    CKelmarImage image;
    Surface_ToImage(rgb, image);
    EXPECT_EQ(0xFF1E140Au, image.GetPixel(0, 0));
    EXPECT_EQ(0xFF3C3228u, image.GetPixel(1, 0));
    // Copying a foreign surface keeps its 24-bit format instead of converting it to 32 bits, and
    // still reads back to the same image.
    CSurface copy(rgb);
    EXPECT_EQ(24, copy.Get()->format->BitsPerPixel);
    EXPECT_EQ(image, CKelmarImage(copy));
    SDL_FreeSurface(rgb);
}

TEST(Surface, SurfacesThatCannotBeReadAreLeftAlone)
{
    // What SDL_image once made of a BMP cut short in its header: 202 bytes a
    // pixel, pitch 0 and a buffer of one byte. Such a surface is treated as
    // none, and so is one whose rows are shorter than its width or that has
    // no pixels.
    struct SCase
    {
        const char* name;
        int bytesPerPixel;
        int pitch;
        bool pixels;
    } cases[] = {
        {"202 bytes a pixel", 202, 0, true},
        {"no bytes a pixel", 0, 16, true},
        {"rows shorter than the width", 4, 15, true},
        {"no pixels", 4, 16, false},
    };
    for (const SCase& c : cases)
    {
        // Each case starts from a valid 4 by 2 surface of 32 bits, which must pass the check, and
        // then breaks one field: four pixels of four bytes need a pitch of at least 16, so 15 is
        // too short.
        SDL_Surface* surface = SDL_CreateRGBSurface(0, 4, 2, 32, CSurface::kRedMask, CSurface::kGreenMask,
                                                    CSurface::kBlueMask, CSurface::kAlphaMask);
        ASSERT_NE(nullptr, surface);
        ASSERT_TRUE(Surface_IsReadable(surface));
        const Uint8 bytes = surface->format->BytesPerPixel;
        const Uint16 pitch = surface->pitch;
        void* pixels = surface->pixels;
        surface->format->BytesPerPixel = static_cast<Uint8>(c.bytesPerPixel);
        surface->pitch = static_cast<Uint16>(c.pitch);
        surface->pixels = c.pixels ? pixels : nullptr;
        EXPECT_FALSE(Surface_IsReadable(surface)) << c.name;
        // A refused surface leaves the target image as it was, and reading a point that lies
        // inside it, (3, 1), gives CRgba().
        CKelmarImage image = Sample();
        Surface_ToImage(surface, image);
        EXPECT_EQ(Sample(), image) << c.name;
        EXPECT_EQ(CRgba(), Surface_ReadRgba(surface, CPoint(3, 1))) << c.name;
        // The saved fields go back before SDL_FreeSurface so SDL releases the buffer and format it
        // created, not the altered values.
        surface->format->BytesPerPixel = bytes;
        surface->pitch = pitch;
        surface->pixels = pixels;
        SDL_FreeSurface(surface);
    }
    EXPECT_FALSE(Surface_IsReadable(nullptr));
    // An empty surface has nothing to read, and reads as an empty image.
    SDL_Surface* empty = SDL_CreateRGBSurface(0, 0, 0, 32, CSurface::kRedMask, CSurface::kGreenMask,
                                              CSurface::kBlueMask, CSurface::kAlphaMask);
    ASSERT_NE(nullptr, empty);
    // Zero width and height pass the readability check, unlike the broken cases, and
    // Surface_ToImage empties the target.
    EXPECT_TRUE(Surface_IsReadable(empty));
    CKelmarImage image = Sample();
    Surface_ToImage(empty, image);
    EXPECT_TRUE(image.IsEmpty());
    SDL_FreeSurface(empty);
}

TEST(Surface, FillDimAndStretch)
{
    CSurface surface(4, 2);
    // Fill drops the alpha it is given and stores opaque pixels, so alpha 0 reads back as 255.
    surface.Fill(CRgba(200, 100, 50, 0));
    EXPECT_EQ(CRgba(200, 100, 50, 255), Surface_ReadRgba(surface.Get(), CPoint(3, 1)));
    // ScaleBrightness multiplies each colour channel and keeps alpha: 0.5 takes 200, 100, 50 to
    // 100, 50, 25, and 0 gives black.
    surface.ScaleBrightness(0.5f);
    EXPECT_EQ(CRgba(100, 50, 25, 255), Surface_ReadRgba(surface.Get(), CPoint(0, 0)));
    surface.ScaleBrightness(0.0f);
    EXPECT_EQ(CRgba(0, 0, 0, 255), Surface_ReadRgba(surface.Get(), CPoint(2, 1)));

    surface.Fill(CRgba(1, 2, 3, 255));
    CKelmarImage image(2, 1);
    image.SetPixel(0, 0, CRgba(0x80FF0000u));
    image.SetPixel(1, 0, CRgba(0xFFFFFFFFu));
    // The image is stretched over the whole 4 by 2 surface; both surface rows repeat the single
    // source row.
    surface.DrawImageScaled(image, true);
    // Nearest columns 0 0 1 1; white is skipped; colours are drawn opaque.
    EXPECT_EQ(CRgba(0, 0, 255, 255), Surface_ReadRgba(surface.Get(), CPoint(1, 1)));
    // Column 2 maps to the white source column, so the fill colour 1, 2, 3 survives there.
    EXPECT_EQ(CRgba(1, 2, 3, 255), Surface_ReadRgba(surface.Get(), CPoint(2, 0)));
    // With false, white is drawn as well.
    surface.DrawImageScaled(image, false);
    EXPECT_EQ(CRgba(255, 255, 255, 255), Surface_ReadRgba(surface.Get(), CPoint(3, 1)));
    // Drawing an empty image still changes the surface: the test expects black at (0, 0), where
    // blue was before.
    surface.DrawImageScaled(CKelmarImage(), false);
    EXPECT_EQ(CRgba(0, 0, 0, 255), Surface_ReadRgba(surface.Get(), CPoint(0, 0)));
}
