#include "ui/graphics/Surface.h"
#include "ui/graphics/SurfaceDraw.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
struct SFreeSurface
{
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
typedef std::unique_ptr<SDL_Surface, SFreeSurface> TSurface;

// A 32-bit picture of the screen code's own layout with per-pixel alpha.
TSurface Picture(int width, int height)
{
    return TSurface(SDL_CreateRGBSurface(0, width, height, 32, CSurface::kRedMask, CSurface::kGreenMask,
                                         CSurface::kBlueMask, CSurface::kAlphaMask));
}

// The kinds of screen: three bytes a pixel, as the windowed modes are, or
// four with a pad byte, as on an X server of depth 24, in both orders of
// colours.
enum ScreenKind
{
    kScreen24 = 0,
    kScreen32 = 1,
    kScreen32Reversed = 2,
};

TSurface Screen(int kind, int width, int height)
{
    if (kind == kScreen32Reversed)
    {
        return TSurface(SDL_CreateRGBSurface(0, width, height, 32, 0xFFu, 0xFF00u, 0xFF0000u, 0));
    }
    return TSurface(
        SDL_CreateRGBSurface(0, width, height, kind == kScreen32 ? 32 : 24, 0xFF0000u, 0xFF00u, 0xFFu, 0));
}

TSurface Screen24(int width, int height)
{
    return Screen(kScreen24, width, height);
}

void PutPixel(SDL_Surface* surface, int x, int y, uint32_t value)
{
    std::memcpy(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch +
                    x * surface->format->BytesPerPixel,
                &value, surface->format->BytesPerPixel);
}

bool SamePixels(SDL_Surface* a, SDL_Surface* b)
{
    for (int y = 0; y < a->h; ++y)
    {
        if (std::memcmp(static_cast<uint8_t*>(a->pixels) + y * a->pitch,
                        static_cast<uint8_t*>(b->pixels) + y * b->pitch,
                        static_cast<size_t>(a->w) * a->format->BytesPerPixel) != 0)
        {
            return false;
        }
    }
    return true;
}

// The same colour in every pixel (a pad byte is not shown, so not compared).
bool SameColours(SDL_Surface* a, SDL_Surface* b)
{
    for (int y = 0; y < a->h; ++y)
    {
        for (int x = 0; x < a->w; ++x)
        {
            uint32_t first = 0;
            uint32_t second = 0;
            const int bytes = a->format->BytesPerPixel;
            std::memcpy(&first, static_cast<uint8_t*>(a->pixels) + y * a->pitch + x * bytes, bytes);
            std::memcpy(&second, static_cast<uint8_t*>(b->pixels) + y * b->pitch + x * bytes, bytes);
            const uint32_t colour = a->format->Rmask | a->format->Gmask | a->format->Bmask;
            if ((first & colour) != (second & colour))
            {
                return false;
            }
        }
    }
    return true;
}

// Pictures are drawn onto both kinds of screen.
class SurfaceBlendOnScreen : public ::testing::TestWithParam<int>
{
protected:
    void RowsOverAColourGiveThePixelsOf(const CKelmarImage& image);
};

// The target's colours, different in each pixel and channel.
void FillTarget(SDL_Surface* surface)
{
    for (int y = 0; y < surface->h; ++y)
    {
        for (int x = 0; x < surface->w; ++x)
        {
            PutPixel(surface, x, y,
                     SDL_MapRGB(surface->format, static_cast<Uint8>(y), static_cast<Uint8>(x),
                                static_cast<Uint8>(x + y)));
        }
    }
}
// An 80 x 60 screen of the kind with FillTarget's colours, drawn on whole
// or inside a clip rectangle that leaves a border on every side.
TSurface Target(int kind, bool clipped)
{
    TSurface target = Screen(kind, 80, 60);
    FillTarget(target.get());
    if (clipped)
    {
        SDL_Rect clip = {5, 7, 50, 40};
        SDL_SetClipRect(target.get(), &clip);
    }
    return target;
}
} // namespace

// Every source value against every target value at every alpha: the same
// bytes as SDL's own blit.
TEST_P(SurfaceBlendOnScreen, GivesSdlsPixelsForEveryColourAndAlpha)
{
    TSurface source = Picture(256, 256);
    TSurface expected = Screen(GetParam(), 256, 256);
    TSurface actual = Screen(GetParam(), 256, 256);
    ASSERT_TRUE(source && expected && actual);
    for (int alpha = 0; alpha < 256; ++alpha)
    {
        for (int y = 0; y < 256; ++y)
        {
            for (int x = 0; x < 256; ++x)
            {
                PutPixel(source.get(), x, y,
                         SDL_MapRGBA(source->format, static_cast<Uint8>(x), static_cast<Uint8>(y),
                                     static_cast<Uint8>(255 - x), static_cast<Uint8>(alpha)));
            }
        }
        FillTarget(expected.get());
        FillTarget(actual.get());
        SDL_Rect at = {0, 0, 0, 0};
        ASSERT_EQ(0, SDL_BlitSurface(source.get(), nullptr, expected.get(), &at));
        ASSERT_TRUE(Surface_BlendOnto(source.get(), actual.get(), CPoint(0, 0)));
        ASSERT_TRUE(SameColours(expected.get(), actual.get())) << "alpha " << alpha;
    }
}

// Partly or wholly outside the target, and inside a smaller clip rectangle.
TEST_P(SurfaceBlendOnScreen, ClipsAsSdlDoes)
{
    TSurface source = Picture(40, 30);
    ASSERT_TRUE(source);
    for (int y = 0; y < 30; ++y)
    {
        for (int x = 0; x < 40; ++x)
        {
            PutPixel(source.get(), x, y,
                     SDL_MapRGBA(source->format, static_cast<Uint8>(x * 6), static_cast<Uint8>(y * 8), 200,
                                 static_cast<Uint8>((x * 7 + y * 3) & 255)));
        }
    }
    const CPoint points[] = {CPoint(-10, -5), CPoint(50, 40), CPoint(70, 70), CPoint(-40, 0), CPoint(100, 3)};
    for (bool clipped : {false, true})
    {
        for (const CPoint& point : points)
        {
            TSurface expected = Target(GetParam(), clipped);
            TSurface actual = Target(GetParam(), clipped);
            SDL_Rect at = {static_cast<Sint16>(point.x), static_cast<Sint16>(point.y), 0, 0};
            SDL_BlitSurface(source.get(), nullptr, expected.get(), &at);
            ASSERT_TRUE(Surface_BlendOnto(source.get(), actual.get(), point));
            EXPECT_TRUE(SameColours(expected.get(), actual.get()))
                << point.x << "," << point.y << " " << clipped;
        }
    }
}

// Every other pair is left to SDL: nothing is drawn and the answer is false.
TEST(SurfaceBlend, LeavesOtherFormatsToSdl)
{
    TSurface screen = Screen24(8, 8);
    FillTarget(screen.get());
    TSurface before = Screen24(8, 8);
    FillTarget(before.get());
    TSurface opaque = Picture(4, 4);
    SDL_SetAlpha(opaque.get(), 0, SDL_ALPHA_OPAQUE);
    TSurface keyed = Picture(4, 4);
    SDL_SetColorKey(keyed.get(), SDL_SRCCOLORKEY, 0);
    TSurface noAlpha(SDL_CreateRGBSurface(0, 4, 4, 32, 0xFF0000u, 0xFF00u, 0xFFu, 0));
    TSurface small(SDL_CreateRGBSurface(0, 4, 4, 16, 0xF800u, 0x7E0u, 0x1Fu, 0));
    for (SDL_Surface* source : {opaque.get(), keyed.get(), noAlpha.get(), small.get()})
    {
        EXPECT_FALSE(Surface_BlendOnto(source, screen.get(), CPoint(1, 1)));
    }
    // 16-bit screens, and targets with an alpha channel of their own.
    TSurface screen16(SDL_CreateRGBSurface(0, 8, 8, 16, 0xF800u, 0x7E0u, 0x1Fu, 0));
    TSurface withAlpha = Picture(8, 8);
    TSurface picture = Picture(4, 4);
    EXPECT_FALSE(Surface_BlendOnto(picture.get(), screen16.get(), CPoint(0, 0)));
    EXPECT_FALSE(Surface_BlendOnto(picture.get(), withAlpha.get(), CPoint(0, 0)));
    EXPECT_FALSE(Surface_BlendOnto(nullptr, screen.get(), CPoint(0, 0)));
    EXPECT_FALSE(Surface_BlendOnto(picture.get(), nullptr, CPoint(0, 0)));
    EXPECT_TRUE(SamePixels(before.get(), screen.get()));
}

// Opaque pictures in the screen code's order of bytes and in the images'
// own (0xAABBGGRR words), anywhere on, partly on or off the target and in a
// clip rectangle: the same bytes as SDL's own blit.
TEST_P(SurfaceBlendOnScreen, CopiesOpaquePicturesAsSdlDoes)
{
    TSurface screenOrder = Picture(40, 30);
    TSurface imageOrder(SDL_CreateRGBSurface(0, 40, 30, 32, 0xFFu, 0xFF00u, 0xFF0000u, 0xFF000000u));
    ASSERT_TRUE(screenOrder && imageOrder);
    for (SDL_Surface* source : {screenOrder.get(), imageOrder.get()})
    {
        for (int y = 0; y < 30; ++y)
        {
            for (int x = 0; x < 40; ++x)
            {
                // Alpha below opaque too: a copy ignores it.
                PutPixel(source, x, y,
                         SDL_MapRGBA(source->format, static_cast<Uint8>(x * 6), static_cast<Uint8>(y * 8),
                                     static_cast<Uint8>(255 - x), static_cast<Uint8>(x * 5)));
            }
        }
        SDL_SetAlpha(source, 0, SDL_ALPHA_OPAQUE);
    }
    const CPoint points[] = {CPoint(0, 0),   CPoint(-10, -5), CPoint(50, 40),
                             CPoint(70, 70), CPoint(-40, 0),  CPoint(100, 3)};
    for (SDL_Surface* source : {screenOrder.get(), imageOrder.get()})
    {
        for (bool clipped : {false, true})
        {
            for (const CPoint& point : points)
            {
                TSurface expected = Target(GetParam(), clipped);
                TSurface actual = Target(GetParam(), clipped);
                SDL_Rect at = {static_cast<Sint16>(point.x), static_cast<Sint16>(point.y), 0, 0};
                SDL_BlitSurface(source, nullptr, expected.get(), &at);
                ASSERT_TRUE(Surface_CopyOnto(source, actual.get(), point));
                EXPECT_TRUE(SameColours(expected.get(), actual.get()))
                    << point.x << "," << point.y << " " << clipped << " " << source->format->Rmask;
            }
        }
    }
}

// Blended, keyed, 16-bit pictures and other targets are left to SDL.
TEST(SurfaceBlend, CopyLeavesOtherFormatsToSdl)
{
    TSurface screen = Screen24(8, 8);
    FillTarget(screen.get());
    TSurface before = Screen24(8, 8);
    FillTarget(before.get());
    TSurface blended = Picture(4, 4);
    TSurface keyed = Picture(4, 4);
    SDL_SetAlpha(keyed.get(), 0, SDL_ALPHA_OPAQUE);
    SDL_SetColorKey(keyed.get(), SDL_SRCCOLORKEY, 0);
    TSurface small(SDL_CreateRGBSurface(0, 4, 4, 16, 0xF800u, 0x7E0u, 0x1Fu, 0));
    for (SDL_Surface* source : {blended.get(), keyed.get(), small.get()})
    {
        EXPECT_FALSE(Surface_CopyOnto(source, screen.get(), CPoint(1, 1)));
    }
    TSurface screen16(SDL_CreateRGBSurface(0, 8, 8, 16, 0xF800u, 0x7E0u, 0x1Fu, 0));
    TSurface withAlpha = Picture(8, 8);
    TSurface opaque = Picture(4, 4);
    SDL_SetAlpha(opaque.get(), 0, SDL_ALPHA_OPAQUE);
    EXPECT_FALSE(Surface_CopyOnto(opaque.get(), screen16.get(), CPoint(0, 0)));
    EXPECT_FALSE(Surface_CopyOnto(opaque.get(), withAlpha.get(), CPoint(0, 0)));
    EXPECT_FALSE(Surface_CopyOnto(nullptr, screen.get(), CPoint(0, 0)));
    EXPECT_FALSE(Surface_CopyOnto(opaque.get(), nullptr, CPoint(0, 0)));
    EXPECT_TRUE(SamePixels(before.get(), screen.get()));
}

namespace
{
// What the screen drew before pictures were blended from their own pixels:
// a surface made from the image, blitted by SDL.
void BlitThroughSurface(const CKelmarImage& image, SDL_Surface* target, const CPoint& point)
{
    CSurface surface(image);
    SDL_Rect at = {static_cast<Sint16>(point.x), static_cast<Sint16>(point.y), 0, 0};
    SDL_BlitSurface(surface.Get(), nullptr, target, &at);
}
} // namespace

// Every colour at every alpha (transparent, partial, opaque) over targets
// darker and brighter than it: the bytes of SDL's blit of the image's surface.
TEST_P(SurfaceBlendOnScreen, ImageGivesThePixelsOfItsSurfaceForEveryColourAndAlpha)
{
    CKelmarImage image(256, 256);
    TSurface expected = Screen(GetParam(), 256, 256);
    TSurface actual = Screen(GetParam(), 256, 256);
    ASSERT_TRUE(expected && actual);
    for (int alpha = 0; alpha < 256; ++alpha)
    {
        for (uint32_t y = 0; y < 256; ++y)
        {
            for (uint32_t x = 0; x < 256; ++x)
            {
                image.SetPixel(x, y,
                               CRgba(static_cast<uint8_t>(x), static_cast<uint8_t>(y),
                                     static_cast<uint8_t>(255 - x), static_cast<uint8_t>(alpha)));
            }
        }
        FillTarget(expected.get());
        FillTarget(actual.get());
        BlitThroughSurface(image, expected.get(), CPoint(0, 0));
        ASSERT_TRUE(Image_BlendOnto(image, actual.get(), CPoint(0, 0)));
        ASSERT_TRUE(SameColours(expected.get(), actual.get())) << "alpha " << alpha;
    }
}

// Images of odd sizes partly or wholly outside the target, and inside a
// smaller clip rectangle.
TEST_P(SurfaceBlendOnScreen, ImageClipsAsItsSurfaceDoes)
{
    const CPoint sizes[] = {CPoint(1, 1), CPoint(7, 3), CPoint(40, 29), CPoint(81, 1)};
    const CPoint points[] = {CPoint(-10, -5), CPoint(50, 40), CPoint(79, 59), CPoint(70, 70),
                             CPoint(-40, 0),  CPoint(100, 3), CPoint(0, 0),   CPoint(4, 6)};
    for (const CPoint& size : sizes)
    {
        CKelmarImage image(static_cast<uint32_t>(size.x), static_cast<uint32_t>(size.y));
        for (uint32_t y = 0; y < image.GetHeight(); ++y)
        {
            for (uint32_t x = 0; x < image.GetWidth(); ++x)
            {
                const uint32_t alphas[] = {0u, 255u, (x * 7 + y * 3) & 255u};
                image.SetPixel(x, y,
                               CRgba(static_cast<uint8_t>(x * 6), static_cast<uint8_t>(y * 8), 200,
                                     static_cast<uint8_t>(alphas[(x + y) % 3])));
            }
        }
        for (bool clipped : {false, true})
        {
            for (const CPoint& point : points)
            {
                TSurface expected = Target(GetParam(), clipped);
                TSurface actual = Target(GetParam(), clipped);
                BlitThroughSurface(image, expected.get(), point);
                ASSERT_TRUE(Image_BlendOnto(image, actual.get(), point));
                EXPECT_TRUE(SameColours(expected.get(), actual.get()))
                    << size.x << "x" << size.y << " at " << point.x << "," << point.y << " " << clipped;
            }
        }
    }
}

// Filling the image's rectangle and blending over it in one pass: the bytes
// of SDL_FillRect followed by Image_BlendOnto, for rows of one value (every
// alpha, over a colour darker or brighter) and mixed rows, partly outside
// the target or its clip rectangle.
namespace
{
// Rows of one value with alphas 0, 255 and between; every fourth row
// mixed, as a bar's number is.
CKelmarImage BarLikePicture()
{
    CKelmarImage image(37, 64);
    for (uint32_t y = 0; y < image.GetHeight(); ++y)
    {
        for (uint32_t x = 0; x < image.GetWidth(); ++x)
        {
            const uint8_t alpha = static_cast<uint8_t>(y % 4 == 3 ? (x * 29) & 255u : (y * 53) & 255u);
            image.SetPixel(x, y, CRgba(static_cast<uint8_t>(200 - y), 90, static_cast<uint8_t>(y * 4), alpha));
        }
    }
    return image;
}

// A bar as the status tiles draw it: rows of one value that come back
// again and again, more kinds of them than a few, in no fixed order, and
// every fourth row mixed.
CKelmarImage RepeatingRowsPicture()
{
    const CRgba kinds[] = {CRgba(200, 40, 10, 255), CRgba(200, 40, 10, 0),  CRgba(200, 40, 10, 90),
                           CRgba(20, 240, 10, 255), CRgba(20, 240, 10, 30), CRgba(0, 0, 0, 180),
                           CRgba(255, 255, 255, 60)};
    const size_t kindCount = sizeof(kinds) / sizeof(kinds[0]);
    CKelmarImage image(29, 96);
    for (uint32_t y = 0; y < image.GetHeight(); ++y)
    {
        const CRgba& kind = kinds[(y * y + y / 5) % kindCount];
        for (uint32_t x = 0; x < image.GetWidth(); ++x)
        {
            image.SetPixel(x, y,
                           y % 4 == 3 ? CRgba(kind.GetRed(), kind.GetGreen(), kind.GetBlue(),
                                              static_cast<uint8_t>((x * 41) & 255u))
                                      : kind);
        }
    }
    return image;
}
} // namespace

TEST_P(SurfaceBlendOnScreen, ImageOverAColourGivesTheFillThenTheBlend)
{
    const CKelmarImage image = BarLikePicture();
    const CRgba colours[] = {CRgba(10, 10, 10, 255), CRgba(250, 128, 3, 255)};
    const CPoint points[] = {CPoint(0, 0), CPoint(5, 3), CPoint(-10, -20), CPoint(60, 40), CPoint(100, 100)};
    for (const CRgba& colour : colours)
    {
        for (const CPoint& point : points)
        {
            for (bool clipped : {false, true})
            {
                TSurface expected = Target(GetParam(), clipped);
                TSurface actual = Target(GetParam(), clipped);
                SDL_Rect area = {static_cast<Sint16>(point.x), static_cast<Sint16>(point.y),
                                 static_cast<Uint16>(image.GetWidth()), static_cast<Uint16>(image.GetHeight())};
                SDL_FillRect(expected.get(), &area,
                             SDL_MapRGB(expected->format, colour.GetRed(), colour.GetGreen(), colour.GetBlue()));
                ASSERT_TRUE(Image_BlendOnto(image, expected.get(), point));
                ASSERT_TRUE(Image_BlendOntoColour(image, actual.get(), point, colour));
                EXPECT_TRUE(SamePixels(expected.get(), actual.get()))
                    << "at " << point.x << "," << point.y << (clipped ? " clipped" : "") << " over "
                    << int(colour.GetRed());
            }
        }
    }
    EXPECT_FALSE(Image_BlendOntoColour(CKelmarImage(), Screen(GetParam(), 4, 4).get(), CPoint(0, 0), colours[0]));
}

// A picture handed over row by row gives the pixels of the same picture
// as an image, wherever it lies, whether a row of one value comes whole or
// as its first pixel; only the rows on the target are asked for, each once.
TEST_P(SurfaceBlendOnScreen, RowsOverAColourGiveThePixelsOfTheImage)
{
    for (const CKelmarImage& image : {BarLikePicture(), RepeatingRowsPicture()})
    {
        RowsOverAColourGiveThePixelsOf(image);
    }
    EXPECT_FALSE(Rows_BlendOntoColour(0, 4, [](int, uint32_t*) { return false; }, Screen(GetParam(), 4, 4).get(),
                                      CPoint(0, 0), CRgba(250, 128, 3, 255)));
}

void SurfaceBlendOnScreen::RowsOverAColourGiveThePixelsOf(const CKelmarImage& image)
{
    const int width = static_cast<int>(image.GetWidth());
    const int height = static_cast<int>(image.GetHeight());
    const CRgba colour(250, 128, 3, 255);
    const CPoint points[] = {CPoint(0, 0), CPoint(5, 3), CPoint(-10, -20), CPoint(60, 40), CPoint(100, 100)};
    for (const CPoint& point : points)
    {
        for (bool clipped : {false, true})
        {
            for (bool firstOnly : {false, true})
            {
                SCOPED_TRACE(firstOnly ? "rows of one value as their first pixel" : "whole rows");
                TSurface expected = Target(GetParam(), clipped);
                TSurface actual = Target(GetParam(), clipped);
                ASSERT_TRUE(Image_BlendOntoColour(image, expected.get(), point, colour));
                std::vector<int> asked;
                const auto rows = [&](int row, uint32_t* line)
                {
                    asked.push_back(row);
                    const uint32_t* from = image.GetPixels() + static_cast<size_t>(row) * width;
                    // The picture's rows of one value are those not a multiple of
                    // four less one.
                    if (firstOnly && row % 4 != 3)
                    {
                        std::fill_n(line, width, 0xDEADBEEFu);
                        line[0] = from[0];
                        return true;
                    }
                    std::memcpy(line, from, static_cast<size_t>(width) * 4);
                    return false;
                };
                ASSERT_TRUE(Rows_BlendOntoColour(width, height, rows, actual.get(), point, colour));
                EXPECT_TRUE(SamePixels(expected.get(), actual.get()))
                    << "at " << point.x << "," << point.y << (clipped ? " clipped" : "");
                const SDL_Rect& clip = actual->clip_rect;
                std::vector<int> onTarget;
                for (int row = 0; row < height; ++row)
                {
                    const int y = point.y + row;
                    const bool columns = point.x < clip.x + clip.w && point.x + width > clip.x;
                    if (columns && y >= clip.y && y < clip.y + clip.h)
                    {
                        onTarget.push_back(row);
                    }
                }
                EXPECT_EQ(onTarget, asked) << "at " << point.x << "," << point.y << (clipped ? " clipped" : "");
            }
        }
    }
}

// An empty image or a target of another kind is left to the surface path.
TEST(SurfaceBlend, ImageLeavesOtherTargetsToTheSurfacePath)
{
    TSurface screen = Screen24(8, 8);
    TSurface withAlpha = Picture(8, 8);
    FillTarget(screen.get());
    TSurface before = Screen24(8, 8);
    FillTarget(before.get());
    EXPECT_FALSE(Image_BlendOnto(CKelmarImage(), screen.get(), CPoint(0, 0)));
    EXPECT_TRUE(SamePixels(before.get(), screen.get()));
    EXPECT_FALSE(Image_BlendOnto(CKelmarImage(2, 2), withAlpha.get(), CPoint(0, 0)));
    EXPECT_FALSE(Image_BlendOnto(CKelmarImage(2, 2), nullptr, CPoint(0, 0)));
}

INSTANTIATE_TEST_SUITE_P(Screens, SurfaceBlendOnScreen, ::testing::Values(kScreen24, kScreen32, kScreen32Reversed));
