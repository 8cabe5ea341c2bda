#include "ui/graphics/SurfaceDraw.h"

#include "ui/graphics/FontCache.h"
#include "ui/graphics/Surface.h"
#include "util/Utf8.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
// Locks the surface for direct pixel access while SDL asks for it.
class CSurfaceLock
{
public:
    explicit CSurfaceLock(SDL_Surface* surface) : m_surface(surface)
    {
        m_locked = m_surface && SDL_MUSTLOCK(m_surface) && SDL_LockSurface(m_surface) == 0;
    }
    ~CSurfaceLock()
    {
        if (m_locked)
        {
            SDL_UnlockSurface(m_surface);
        }
    }
    CSurfaceLock(const CSurfaceLock&) = delete;
    CSurfaceLock& operator=(const CSurfaceLock&) = delete;

private:
    SDL_Surface* m_surface;
    bool m_locked = false;
};

bool Inside(const SDL_Surface* surface, int x, int y)
{
    return surface && surface->pixels && x >= 0 && y >= 0 && x < surface->w && y < surface->h;
}

// Writes the low bytes of the pixel value, as many as the surface has per
// pixel, in the machine's byte order (SDL's own layout).
void WriteRaw(SDL_Surface* surface, int x, int y, uint32_t pixel)
{
    uint8_t* at =
        static_cast<uint8_t*>(surface->pixels) + y * surface->pitch + x * surface->format->BytesPerPixel;
    switch (surface->format->BytesPerPixel)
    {
    case 1:
        *at = static_cast<uint8_t>(pixel);
        break;
    case 2:
    {
        const uint16_t value = static_cast<uint16_t>(pixel);
        std::memcpy(at, &value, 2);
        break;
    }
    case 3:
#if SDL_BYTEORDER == SDL_BIG_ENDIAN
        at[0] = static_cast<uint8_t>(pixel >> 16);
        at[1] = static_cast<uint8_t>(pixel >> 8);
        at[2] = static_cast<uint8_t>(pixel);
#else
        at[0] = static_cast<uint8_t>(pixel);
        at[1] = static_cast<uint8_t>(pixel >> 8);
        at[2] = static_cast<uint8_t>(pixel >> 16);
#endif
        break;
    default:
        std::memcpy(at, &pixel, 4);
        break;
    }
}

uint32_t ReadRaw(SDL_Surface* surface, int x, int y)
{
    const uint8_t* at = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch +
                        x * surface->format->BytesPerPixel;
    switch (surface->format->BytesPerPixel)
    {
    case 1:
        return *at;
    case 2:
    {
        uint16_t value = 0;
        std::memcpy(&value, at, 2);
        return value;
    }
    case 3:
#if SDL_BYTEORDER == SDL_BIG_ENDIAN
        return (static_cast<uint32_t>(at[0]) << 16) | (static_cast<uint32_t>(at[1]) << 8) | at[2];
#else
        return at[0] | (static_cast<uint32_t>(at[1]) << 8) | (static_cast<uint32_t>(at[2]) << 16);
#endif
    default:
    {
        uint32_t value = 0;
        std::memcpy(&value, at, 4);
        return value;
    }
    }
}

uint32_t MapColour(SDL_Surface* surface, const CRgba& colour)
{
    return SDL_MapRGB(surface->format, colour.GetRed(), colour.GetGreen(), colour.GetBlue());
}

// The line's pixels, one call each; the points of the line algorithm.
template <class Plot> void WalkLine(const CPoint& from, const CPoint& to, Plot plot)
{
    plot(from.x, from.y);
    const int dx = to.x - from.x;
    const int dy = to.y - from.y;
    if (std::abs(dx) > std::abs(dy))
    {
        const float slope = static_cast<float>(dy) / static_cast<float>(dx);
        const float intercept = static_cast<float>(from.y) - slope * static_cast<float>(from.x);
        const int step = dx > 0 ? 1 : -1;
        for (int x = from.x + step;; x += step)
        {
            plot(x, static_cast<int>(std::floor(slope * static_cast<float>(x) + intercept + 0.5f)));
            if (x == to.x)
            {
                break;
            }
        }
    }
    else if (dy != 0)
    {
        const float slope = static_cast<float>(dx) / static_cast<float>(dy);
        const float intercept = static_cast<float>(from.x) - slope * static_cast<float>(from.y);
        const int step = dy > 0 ? 1 : -1;
        for (int y = from.y + step;; y += step)
        {
            plot(static_cast<int>(std::floor(slope * static_cast<float>(y) + intercept + 0.5f)), y);
            if (y == to.y)
            {
                break;
            }
        }
    }
}

// Measures without the line skip: the text's own width.
bool TextWidth(TTF_Font* font, const std::string& text, int& width)
{
    int height = 0;
    width = 0;
    return font && TTF_SizeUTF8(font, text.c_str(), &width, &height) == 0;
}
} // namespace

void Surface_SetPixel(SDL_Surface* surface, const CPoint& point, const CRgba& colour)
{
    if (!Inside(surface, point.x, point.y))
    {
        return;
    }
    CSurfaceLock lock(surface);
    WriteRaw(surface, point.x, point.y, MapColour(surface, colour));
}

void Surface_SetRawPixel(SDL_Surface* surface, const CPoint& point, uint32_t pixel)
{
    if (!Inside(surface, point.x, point.y))
    {
        return;
    }
    CSurfaceLock lock(surface);
    WriteRaw(surface, point.x, point.y, pixel);
}

bool Surface_GetRawPixel(SDL_Surface* surface, const CPoint& point, uint8_t bytes[4])
{
    if (!Inside(surface, point.x, point.y))
    {
        return false;
    }
    CSurfaceLock lock(surface);
    const uint8_t* at = static_cast<const uint8_t*>(surface->pixels) + point.y * surface->pitch +
                        point.x * surface->format->BytesPerPixel;
    std::memcpy(bytes, at, surface->format->BytesPerPixel);
    return true;
}

uint32_t Surface_GetRawPixelValue(SDL_Surface* surface, const CPoint& point)
{
    if (!Inside(surface, point.x, point.y))
    {
        return 0;
    }
    CSurfaceLock lock(surface);
    return ReadRaw(surface, point.x, point.y);
}

void Surface_DrawLine(SDL_Surface* surface, const CPoint& from, const CPoint& to, const CRgba& colour)
{
    if (!surface || !surface->pixels)
    {
        return;
    }
    const uint32_t pixel = MapColour(surface, colour);
    CSurfaceLock lock(surface);
    WalkLine(from, to,
             [&](int x, int y)
             {
                 if (Inside(surface, x, y))
                 {
                     WriteRaw(surface, x, y, pixel);
                 }
             });
}

void Surface_DrawRect(SDL_Surface* surface, const CRect& rect, const CRgba& colour)
{
    Surface_DrawLine(surface, rect.GetPosition(), rect.TopRight(), colour);
    Surface_DrawLine(surface, rect.TopRight(), rect.BottomRight(), colour);
    Surface_DrawLine(surface, rect.BottomRight(), rect.BottomLeft(), colour);
    Surface_DrawLine(surface, rect.BottomLeft(), rect.GetPosition(), colour);
}

void Surface_Clear(SDL_Surface* surface, const CRgba& colour)
{
    if (surface)
    {
        SDL_FillRect(surface, nullptr, MapColour(surface, colour));
    }
}

SDL_Rect Surface_DrawText(TTF_Font* font, SDL_Surface* surface, const std::string& text, const CRgba& colour,
                          const CPoint& point, int horizontalAlignment, int verticalAlignment,
                          bool horizontal)
{
    SDL_Rect covered = {0, 0, 0, 0};
    if (!font || !surface || text.empty())
    {
        return covered;
    }
    SDL_Color ink = {colour.GetRed(), colour.GetGreen(), colour.GetBlue(), 0};
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, text.c_str(), ink);
    if (!rendered)
    {
        std::printf("TTF error : %s", SDL_GetError());
        std::fflush(stdout);
        return covered;
    }
    int width = 0;
    int height = 0;
    if (TTF_SizeUTF8(font, text.c_str(), &width, &height) != 0)
    {
        std::printf("TTF error : %s", SDL_GetError());
        std::fflush(stdout);
        SDL_FreeSurface(rendered);
        return covered;
    }
    if (horizontal)
    {
        int left = point.x - width;
        if (horizontalAlignment == kAlignLeft)
        {
            left = point.x;
        }
        else if (horizontalAlignment == kAlignCentre)
        {
            left = point.x - width / 2;
        }
        int top = point.y - height;
        if (verticalAlignment == 0 || verticalAlignment == 3)
        {
            top = point.y;
        }
        else if (verticalAlignment == kAlignCentre)
        {
            top = point.y - height / 2;
        }
        SDL_Rect target = {static_cast<Sint16>(left), static_cast<Sint16>(top),
                           static_cast<Uint16>(rendered->w), static_cast<Uint16>(rendered->h)};
        SDL_UpperBlit(rendered, nullptr, surface, &target);
        covered = target;
    }
    else
    {
        CKelmarImage image;
        Surface_ToImage(rendered, image);
        image.RotateDegrees(270);
        CSurface turned(image);
        SDL_Rect target = {static_cast<Sint16>(point.x - height / 2),
                           static_cast<Sint16>(point.y - width / 2), static_cast<Uint16>(turned.GetWidth()),
                           static_cast<Uint16>(turned.GetHeight())};
        if (turned.Get())
        {
            SDL_UpperBlit(turned.Get(), nullptr, surface, &target);
            covered = target;
        }
    }
    SDL_FreeSurface(rendered);
    return covered;
}

std::string ShortenTextToFit(TTF_Font* font, const std::string& text, int available)
{
    std::string shortened = text;
    // Unsigned as in the room's arithmetic: below 8 pixels of room the
    // text is never shortened.
    const uint32_t room = static_cast<uint32_t>(available) - 8u;
    for (;;)
    {
        int width = 0;
        TextWidth(font, shortened, width);
        if (static_cast<uint32_t>(width) <= room || shortened.size() <= 6)
        {
            return shortened;
        }
        Utf8ShortenMiddleStep(shortened);
    }
}

SDL_Rect Surface_DrawTextFit(TTF_Font* font, SDL_Surface* surface, const std::string& text,
                             const CRgba& colour, const CPoint& point, int horizontalAlignment,
                             int verticalAlignment, bool horizontal, int availableWidth, int availableHeight)
{
    if (!font || !surface || text.empty())
    {
        SDL_Rect none = {0, 0, 0, 0};
        return none;
    }
    const std::string fitted = ShortenTextToFit(font, text, horizontal ? availableWidth : availableHeight);
    return Surface_DrawText(font, surface, fitted, colour, point, horizontalAlignment, verticalAlignment,
                            horizontal);
}

void Image_DrawText(CKelmarImage& image, const std::string& text, const CRgba& background,
                    const CRgba& colour, int x, int y, const std::string& fontName, int fontSize,
                    int horizontalAlignment, int verticalAlignment)
{
    Image_DrawTextWithFont(GetFontCache().GetFont(fontName, fontSize), image, text, background, colour, x, y,
                           horizontalAlignment, verticalAlignment);
}

void Image_DrawTextWithFont(TTF_Font* font, CKelmarImage& image, const std::string& text,
                            const CRgba& background, const CRgba& colour, int x, int y,
                            int horizontalAlignment, int verticalAlignment)
{
    CSurface surface(image);
    if (!surface.Get())
    {
        return;
    }
    if (background.GetAlpha() != 0)
    {
        Surface_Clear(surface.Get(), background);
    }
    Surface_DrawTextFit(font, surface.Get(), text, colour, CPoint(x, y), horizontalAlignment,
                        verticalAlignment, true, image.GetWidth(), image.GetHeight());
    Surface_ToImage(surface.Get(), image);
}

namespace
{
// SDL's blend of one colour channel: d + ((s - d) * a + 255) / 256 with the
// division rounding down, kept to a byte.
inline uint8_t BlendChannel(int source, int target, int alpha)
{
    return static_cast<uint8_t>(target + (((source - target) * alpha + 255) >> 8));
}

// SDL's own blender for a 32-bit source onto a 32-bit target of the same
// colour order: d + (s - d) * a / 256 rounding down, a full alpha copying.
inline uint8_t BlendChannelSameOrder(int source, int target, int alpha)
{
    return alpha == 255 ? static_cast<uint8_t>(source)
                        : static_cast<uint8_t>(target + (((source - target) * alpha) >> 8));
}

bool IsByteChannel(uint32_t mask, uint8_t loss)
{
    return loss == 0 && (mask == 0xFFu || mask == 0xFF00u || mask == 0xFF0000u || mask == 0xFF000000u);
}
} // namespace

namespace
{
// A target the screen's own loops draw on: three or four bytes a pixel with
// a byte for each colour channel, as the windowed screens are (24 bits, or
// 32 where the display keeps a pad byte, as an X server of depth 24 does).
// A fourth byte is left as it is.
bool IsScreenLikeTarget(SDL_Surface* target)
{
    if (!target || !target->pixels)
    {
        return false;
    }
    const SDL_PixelFormat* to = target->format;
    return (to->BytesPerPixel == 3 || to->BytesPerPixel == 4) && to->Amask == 0 && !SDL_MUSTLOCK(target) &&
           IsByteChannel(to->Rmask, to->Rloss) && IsByteChannel(to->Gmask, to->Gloss) &&
           IsByteChannel(to->Bmask, to->Bloss) && SDL_BYTEORDER == SDL_LIL_ENDIAN;
}

// The part of a width x height picture at point that lies inside the
// target's clip rectangle.
struct SClipped
{
    int left;
    int top;
    int right;
    int bottom;
};

SClipped ClipToTarget(const SDL_Surface* target, const CPoint& point, int width, int height)
{
    const SDL_Rect& clip = target->clip_rect;
    return {std::max<int>(point.x, clip.x), std::max<int>(point.y, clip.y),
            std::min<int>(point.x + width, clip.x + clip.w), std::min<int>(point.y + height, clip.y + clip.h)};
}

// Two channels of a word at a time (red and blue, then green): SDL's own
// blend of a colour onto a 32-bit target of the same order, alpha 1 to 254,
// which gives d + (s - d) * a / 256 rounded down in every channel. The
// target's fourth byte is kept.
inline uint32_t BlendWordSameOrder(uint32_t source, uint32_t target, uint32_t alpha)
{
    uint32_t redBlue = target & 0xFF00FFu;
    redBlue = (redBlue + (((source & 0xFF00FFu) - redBlue) * alpha >> 8)) & 0xFF00FFu;
    uint32_t green = target & 0xFF00u;
    green = (green + (((source & 0xFF00u) - green) * alpha >> 8)) & 0xFF00u;
    return redBlue | green | (target & 0xFF000000u);
}

// An image's pixels onto a 32-bit target in the order of CSurface, word by
// word.
void BlendImageRowsSameOrder(const CKelmarImage& image, SDL_Surface* target, const CPoint& point,
                             const SClipped& area)
{
    const int width = image.GetWidth();
    uint8_t* const pixels = static_cast<uint8_t*>(target->pixels);
    const uint32_t* const imagePixels = image.GetPixels();
    const int targetPitch = target->pitch;
    for (int y = area.top; y < area.bottom; ++y)
    {
        const uint32_t* in =
            imagePixels + static_cast<size_t>(y - point.y) * width + static_cast<size_t>(area.left - point.x);
        uint8_t* const row = pixels + static_cast<size_t>(y) * targetPitch + static_cast<size_t>(area.left) * 4;
        for (int x = 0; x < area.right - area.left; ++x)
        {
            // The image's own 0xAABBGGRR as 0x00RRGGBB.
            const uint32_t pixel = in[x];
            const uint32_t alpha = pixel >> 24;
            if (alpha == 0)
            {
                continue;
            }
            const uint32_t colour = ((pixel & 0xFFu) << 16) | (pixel & 0xFF00u) | ((pixel >> 16) & 0xFFu);
            uint32_t word;
            std::memcpy(&word, row + static_cast<size_t>(x) * 4, 4);
            word = alpha == 255 ? (word & 0xFF000000u) | colour : BlendWordSameOrder(colour, word, alpha);
            std::memcpy(row + static_cast<size_t>(x) * 4, &word, 4);
        }
    }
}

// The blend SDL's general blender gives (a surface made from the image
// onto a target of another order or of three bytes a pixel).
template <int Bytes>
void BlendImageRows(const CKelmarImage& image, SDL_Surface* target, const CPoint& point, const SClipped& area)
{
    const int width = image.GetWidth();
    uint8_t* const pixels = static_cast<uint8_t*>(target->pixels);
    const uint32_t* const imagePixels = image.GetPixels();
    const int targetPitch = target->pitch;
    const int redByte = target->format->Rshift / 8;
    const int greenByte = target->format->Gshift / 8;
    const int blueByte = target->format->Bshift / 8;
    for (int y = area.top; y < area.bottom; ++y)
    {
        const uint32_t* in =
            imagePixels + static_cast<size_t>(y - point.y) * width + static_cast<size_t>(area.left - point.x);
        uint8_t* out = pixels + static_cast<size_t>(y) * targetPitch + static_cast<size_t>(area.left) * Bytes;
        for (int x = area.left; x < area.right; ++x, ++in, out += Bytes)
        {
            // The image's own 0xAABBGGRR.
            const uint32_t pixel = *in;
            const int alpha = static_cast<int>(pixel >> 24);
            if (alpha == 0)
            {
                continue;
            }
            out[redByte] = BlendChannel(static_cast<int>(pixel & 0xFFu), out[redByte], alpha);
            out[greenByte] = BlendChannel(static_cast<int>((pixel >> 8) & 0xFFu), out[greenByte], alpha);
            out[blueByte] = BlendChannel(static_cast<int>((pixel >> 16) & 0xFFu), out[blueByte], alpha);
        }
    }
}

template <int Bytes>
void CopySurfaceRows(SDL_Surface* source, SDL_Surface* target, const CPoint& point, const SClipped& area)
{
    const SDL_PixelFormat* from = source->format;
    const SDL_PixelFormat* to = target->format;
    // Byte offsets of the channels in a source word and a target pixel.
    const int redIn = from->Rshift / 8;
    const int greenIn = from->Gshift / 8;
    const int blueIn = from->Bshift / 8;
    const int redOut = to->Rshift / 8;
    const int greenOut = to->Gshift / 8;
    const int blueOut = to->Bshift / 8;
    uint8_t* const pixels = static_cast<uint8_t*>(target->pixels);
    const uint8_t* const sourcePixels = static_cast<const uint8_t*>(source->pixels);
    for (int y = area.top; y < area.bottom; ++y)
    {
        const uint8_t* in = sourcePixels + static_cast<size_t>(y - point.y) * source->pitch +
                            static_cast<size_t>(area.left - point.x) * 4;
        uint8_t* out = pixels + static_cast<size_t>(y) * target->pitch + static_cast<size_t>(area.left) * Bytes;
        for (int x = area.left; x < area.right; ++x, in += 4, out += Bytes)
        {
            out[redOut] = in[redIn];
            out[greenOut] = in[greenIn];
            out[blueOut] = in[blueIn];
        }
    }
}

// SameOrder: a four-byte source and target with the same colour masks, which
// SDL blends with its own rounding.
template <int Bytes, bool SameOrder>
void BlendSurfaceRows(SDL_Surface* source, SDL_Surface* target, const CPoint& point, const SClipped& area)
{
    const SDL_PixelFormat* from = source->format;
    // Locals: the stores below go through byte pointers, which would make
    // the compiler read the formats again for every pixel.
    const uint32_t alphaMask = from->Amask;
    const uint32_t redMask = from->Rmask;
    const uint32_t greenMask = from->Gmask;
    const uint32_t blueMask = from->Bmask;
    const int alphaShift = from->Ashift;
    const int redShift = from->Rshift;
    const int greenShift = from->Gshift;
    const int blueShift = from->Bshift;
    uint8_t* const pixels = static_cast<uint8_t*>(target->pixels);
    const uint8_t* const sourcePixels = static_cast<const uint8_t*>(source->pixels);
    const int targetPitch = target->pitch;
    const int sourcePitch = source->pitch;
    const int redByte = target->format->Rshift / 8;
    const int greenByte = target->format->Gshift / 8;
    const int blueByte = target->format->Bshift / 8;
    for (int y = area.top; y < area.bottom; ++y)
    {
        const uint8_t* in = sourcePixels + static_cast<size_t>(y - point.y) * sourcePitch +
                            static_cast<size_t>(area.left - point.x) * 4;
        uint8_t* out = pixels + static_cast<size_t>(y) * targetPitch + static_cast<size_t>(area.left) * Bytes;
        for (int x = area.left; x < area.right; ++x, in += 4, out += Bytes)
        {
            uint32_t pixel;
            std::memcpy(&pixel, in, 4);
            const int alpha = static_cast<int>((pixel & alphaMask) >> alphaShift);
            if (alpha == 0)
            {
                continue;
            }
            const int red = static_cast<int>((pixel & redMask) >> redShift);
            const int green = static_cast<int>((pixel & greenMask) >> greenShift);
            const int blue = static_cast<int>((pixel & blueMask) >> blueShift);
            if (SameOrder)
            {
                out[redByte] = BlendChannelSameOrder(red, out[redByte], alpha);
                out[greenByte] = BlendChannelSameOrder(green, out[greenByte], alpha);
                out[blueByte] = BlendChannelSameOrder(blue, out[blueByte], alpha);
            }
            else
            {
                out[redByte] = BlendChannel(red, out[redByte], alpha);
                out[greenByte] = BlendChannel(green, out[greenByte], alpha);
                out[blueByte] = BlendChannel(blue, out[blueByte], alpha);
            }
        }
    }
}

// Four bytes a pixel with the colour masks given.
bool HasColourOrder(const SDL_Surface* surface, uint32_t red, uint32_t green, uint32_t blue)
{
    const SDL_PixelFormat* format = surface->format;
    return format->BytesPerPixel == 4 && format->Rmask == red && format->Gmask == green && format->Bmask == blue;
}

// A 32-bit source with a byte for each colour channel.
bool IsByteSource(const SDL_Surface* source)
{
    const SDL_PixelFormat* from = source->format;
    return from->BytesPerPixel == 4 && !SDL_MUSTLOCK(source) && IsByteChannel(from->Rmask, from->Rloss) &&
           IsByteChannel(from->Gmask, from->Gloss) && IsByteChannel(from->Bmask, from->Bloss);
}
} // namespace

namespace
{
// Count pixels of three or four bytes, each the value's first bytes.
void FillPixels(uint8_t* row, int count, const uint8_t* value, int bytes)
{
    if (bytes == 4)
    {
        // Rows of four-byte pixels start on a four-byte boundary (SDL's
        // pitch is a multiple of four).
        uint32_t word;
        std::memcpy(&word, value, 4);
        std::fill_n(reinterpret_cast<uint32_t*>(row), count, word);
        return;
    }
    for (int x = 0; x < count; ++x, row += 3)
    {
        row[0] = value[0];
        row[1] = value[1];
        row[2] = value[2];
    }
}

void BlendImageArea(const CKelmarImage& image, SDL_Surface* target, const CPoint& point, const SClipped& area)
{
    if (target->format->BytesPerPixel == 3)
    {
        BlendImageRows<3>(image, target, point, area);
    }
    else if (HasColourOrder(target, CSurface::kRedMask, CSurface::kGreenMask, CSurface::kBlueMask))
    {
        BlendImageRowsSameOrder(image, target, point, area);
    }
    else
    {
        BlendImageRows<4>(image, target, point, area);
    }
}
} // namespace

bool Image_BlendOnto(const CKelmarImage& image, SDL_Surface* target, const CPoint& point)
{
    if (image.IsEmpty() || !IsScreenLikeTarget(target))
    {
        return false;
    }
    BlendImageArea(image, target, point, ClipToTarget(target, point, image.GetWidth(), image.GetHeight()));
    return true;
}

namespace
{
// The target's bytes at the area's left edge on row y.
uint8_t* TargetRow(SDL_Surface* target, int y, const SClipped& area)
{
    return static_cast<uint8_t*>(target->pixels) + static_cast<size_t>(y) * target->pitch +
           static_cast<size_t>(area.left) * target->format->BytesPerPixel;
}

// One row of the image, at y on the target, onto the colour's bytes: the
// row is filled and the image blended over it. A row of one value (most
// rows of a bar) gives one value on the filled row: it is worked out for
// the first pixel and copied.
void BlendRowOntoFill(const CKelmarImage& image, SDL_Surface* target, const CPoint& point, int y,
                      const SClipped& area, Uint32 fill, bool knownUniform)
{
    const int bytes = target->format->BytesPerPixel;
    const int count = area.right - area.left;
    const uint32_t* in = image.GetPixels() + static_cast<size_t>(y - point.y) * image.GetWidth() +
                         static_cast<size_t>(area.left - point.x);
    uint8_t* const row = TargetRow(target, y, area);
    const uint32_t first = in[0];
    const bool uniform =
        knownUniform || std::all_of(in + 1, in + count, [first](uint32_t pixel) { return pixel == first; });
    const int filled = uniform ? 1 : count;
    uint8_t value[4];
    std::memcpy(value, &fill, sizeof(value));
    FillPixels(row, filled, value, bytes);
    BlendImageArea(image, target, point, SClipped{area.left, y, area.left + filled, y + 1});
    if (uniform)
    {
        std::memcpy(value, row, static_cast<size_t>(bytes));
        FillPixels(row, count, value, bytes);
    }
}
} // namespace

bool Image_BlendOntoColour(const CKelmarImage& image, SDL_Surface* target, const CPoint& point,
                           const CRgba& colour)
{
    if (image.IsEmpty() || !IsScreenLikeTarget(target))
    {
        return false;
    }
    const SClipped area = ClipToTarget(target, point, image.GetWidth(), image.GetHeight());
    if (area.right <= area.left)
    {
        return true;
    }
    // The bytes SDL_FillRect writes for the colour.
    const Uint32 fill = SDL_MapRGB(target->format, colour.GetRed(), colour.GetGreen(), colour.GetBlue());
    for (int y = area.top; y < area.bottom; ++y)
    {
        BlendRowOntoFill(image, target, point, y, area, fill, false);
    }
    return true;
}

bool Rows_BlendOntoColour(int width, int height, const std::function<bool(int, uint32_t*)>& rows,
                          SDL_Surface* target, const CPoint& point, const CRgba& colour)
{
    if (width <= 0 || height <= 0 || !IsScreenLikeTarget(target))
    {
        return false;
    }
    const SClipped area = ClipToTarget(target, point, width, height);
    if (area.right <= area.left)
    {
        return true;
    }
    const Uint32 fill = SDL_MapRGB(target->format, colour.GetRed(), colour.GetGreen(), colour.GetBlue());
    // Each row is written into one line of pixels, which stays in the cache,
    // and blended from there as that row of the whole picture would be.
    CKelmarImage line(static_cast<uint32_t>(width), 1);
    uint32_t* const pixels = line.OverwritePixels();
    if (!pixels)
    {
        return false;
    }
    // A bar's rows of one value take a handful of values (a scan line and
    // the gap between, each bright or faded): the bytes each gives over the
    // colour are worked out on the first row that has it and copied into
    // the rows after.
    struct SBlended
    {
        uint32_t value;
        uint8_t bytes[4];
    };
    std::array<SBlended, 4> blended{};
    // Values worked out so far; past four, each replaces the oldest kept.
    size_t worked = 0;
    const int bytes = target->format->BytesPerPixel;
    const int count = area.right - area.left;
    for (int y = area.top; y < area.bottom; ++y)
    {
        const bool uniform = rows(y - point.y, pixels);
        if (!uniform)
        {
            BlendRowOntoFill(line, target, CPoint(point.x, y), y, area, fill, false);
            continue;
        }
        const uint32_t value = pixels[0];
        uint8_t* const row = TargetRow(target, y, area);
        const auto kept = blended.begin() + std::min(worked, blended.size());
        const auto seen =
            std::find_if(blended.begin(), kept, [value](const SBlended& entry) { return entry.value == value; });
        if (seen != kept)
        {
            FillPixels(row, count, seen->bytes, bytes);
            continue;
        }
        // A row of one value: its first column on the target holds it.
        pixels[area.left - point.x] = value;
        BlendRowOntoFill(line, target, CPoint(point.x, y), y, area, fill, true);
        SBlended& entry = blended[worked++ % blended.size()];
        entry.value = value;
        std::memcpy(entry.bytes, row, static_cast<size_t>(bytes));
    }
    return true;
}

bool Surface_CopyOnto(SDL_Surface* source, SDL_Surface* target, const CPoint& point)
{
    if (!source || !source->pixels || !IsScreenLikeTarget(target) || !IsByteSource(source) ||
        (source->flags & SDL_SRCALPHA) || (source->flags & SDL_SRCCOLORKEY))
    {
        return false;
    }
    const SClipped area = ClipToTarget(target, point, source->w, source->h);
    if (target->format->BytesPerPixel == 3)
    {
        CopySurfaceRows<3>(source, target, point, area);
    }
    else
    {
        CopySurfaceRows<4>(source, target, point, area);
    }
    return true;
}

bool Surface_BlendOnto(SDL_Surface* source, SDL_Surface* target, const CPoint& point)
{
    // Only per-pixel alpha without colour key or surface alpha: the case SDL
    // sends to its general blender.
    if (!source || !source->pixels || !IsScreenLikeTarget(target) || !IsByteSource(source) ||
        !(source->flags & SDL_SRCALPHA) || (source->flags & SDL_SRCCOLORKEY) ||
        source->format->alpha != SDL_ALPHA_OPAQUE || !IsByteChannel(source->format->Amask, source->format->Aloss))
    {
        return false;
    }
    const SClipped area = ClipToTarget(target, point, source->w, source->h);
    if (target->format->BytesPerPixel == 3)
    {
        BlendSurfaceRows<3, false>(source, target, point, area);
    }
    else if (HasColourOrder(target, source->format->Rmask, source->format->Gmask, source->format->Bmask) &&
             source->format->Amask == 0xFF000000u)
    {
        BlendSurfaceRows<4, true>(source, target, point, area);
    }
    else
    {
        BlendSurfaceRows<4, false>(source, target, point, area);
    }
    return true;
}
