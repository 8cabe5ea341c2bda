/*
 * Converts pixels between the program's packed images and SDL surfaces. CSurface owns one surface,
 * creates it in a fixed 32-bit format and fills it from an image; the free functions read surfaces
 * back into images or single colours. Each direct pixel access holds a CSurfaceLock, and a failed
 * lock makes the operation do nothing. Writes go through CColourMemory, so a run of one colour
 * calls SDL once, and copies in the fixed format take a word path that only swaps red and blue.
 */
#include "ui/graphics/Surface.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace
{
// Holds a surface locked while it lives, when SDL asks for it: one lock per
// whole copy, not per pixel.
class CSurfaceLock
{
public:
    // Only surfaces flagged by SDL_MUSTLOCK are locked; for others m_surface stays null, so the
    // destructor unlocks nothing.
    explicit CSurfaceLock(SDL_Surface* surface) : m_surface(SDL_MUSTLOCK(surface) ? surface : nullptr)
    {
        if (m_surface && SDL_LockSurface(m_surface) < 0)
        {
            // Clearing the pointer keeps the destructor from unlocking a surface that was never
            // locked; callers check Failed and skip their work.
            m_surface = nullptr;
            m_failed = true;
        }
    }
    ~CSurfaceLock()
    {
        if (m_surface)
        {
            SDL_UnlockSurface(m_surface);
        }
    }
    CSurfaceLock(const CSurfaceLock&) = delete;
    CSurfaceLock& operator=(const CSurfaceLock&) = delete;
    bool Failed() const { return m_failed; }

private:
    SDL_Surface* m_surface;
    bool m_failed = false;
};

uint8_t* PixelAddress(SDL_Surface* surface, int x, int y)
{
    // Rows start at pitch steps, which can exceed width times bytes. The size_t casts keep large
    // offsets out of int: x 3, y 2, pitch 40, 4 bytes gives 80 + 12 = 92.
    return static_cast<uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch +
           static_cast<size_t>(x) * surface->format->BytesPerPixel;
}

// The low bytes of a pixel value, as many as the surface has per pixel
// (the machine is little-endian, as SDL's own formats here).
uint32_t ReadRaw(const uint8_t* at, int bytes)
{
    uint32_t value = 0;
    std::memcpy(&value, at, static_cast<size_t>(bytes));
    return value;
}

void WriteRaw(uint8_t* at, int bytes, uint32_t value)
{
    std::memcpy(at, &value, static_cast<size_t>(bytes));
}

CRgba ReadLocked(SDL_Surface* surface, int x, int y)
{
    Uint8 red = 0, green = 0, blue = 0, alpha = 0;
    // SDL_GetRGBA expands each channel to 8 bits and reports alpha 255 for a format without alpha.
    SDL_GetRGBA(ReadRaw(PixelAddress(surface, x, y), surface->format->BytesPerPixel), surface->format, &red,
                &green, &blue, &alpha);
    return CRgba(red, green, blue, alpha);
}

// A colour mapped into the surface's format, remembered for the next pixel
// of the same colour: pictures come in runs.
class CColourMemory
{
public:
    CColourMemory(SDL_PixelFormat* format, bool withAlpha) : m_format(format), m_withAlpha(withAlpha)
    {
        // m_last starts at opaque black, so its mapping is computed here; otherwise a first opaque
        // black pixel would return the unmapped 0.
        m_mapped = Map(m_last);
    }
    uint32_t Get(uint32_t colour)
    {
        if (colour != m_last)
        {
            m_last = colour;
            m_mapped = Map(colour);
        }
        return m_mapped;
    }

private:
    uint32_t Map(uint32_t packed) const
    {
        const CRgba colour(packed);
        return m_withAlpha ? SDL_MapRGBA(m_format, colour.GetRed(), colour.GetGreen(), colour.GetBlue(),
                                         colour.GetAlpha())
                           : SDL_MapRGB(m_format, colour.GetRed(), colour.GetGreen(), colour.GetBlue());
    }

    SDL_PixelFormat* m_format;
    bool m_withAlpha;
    uint32_t m_last = CKelmarImage::kOpaqueBlack;
    uint32_t m_mapped = 0;
};

uint32_t ClampSide(uint32_t side)
{
    // 0 becomes 1 and anything above kMaxSide becomes kMaxSide.
    return std::max<uint32_t>(1, std::min(side, CSurface::kMaxSide));
}
} // namespace

CSurface::CSurface()
{
    Create(10, 10);
}

CSurface::CSurface(uint32_t width, uint32_t height)
{
    Create(ClampSide(width), ClampSide(height));
}

CSurface::CSurface(SDL_Surface* surface)
{
    if (surface)
    {
        // Converting to the surface's own format makes a separate surface owned by this object; on
        // failure m_surface stays null.
        m_surface = SDL_ConvertSurface(surface, surface->format, 0);
    }
}

CSurface::CSurface(const CKelmarImage& image)
{
    *this = image;
}

CSurface::CSurface(const CSurface& other) : CSurface(other.m_surface) {}

CSurface& CSurface::operator=(const CSurface& other)
{
    if (&other != this)
    {
        // The copy is made before Free. The self check keeps an object from freeing its own
        // surface before converting it.
        SDL_Surface* copy =
            other.m_surface ? SDL_ConvertSurface(other.m_surface, other.m_surface->format, 0) : nullptr;
        Free();
        m_surface = copy;
    }
    return *this;
}

CSurface& CSurface::operator=(const CKelmarImage& image)
{
    // Create frees the old surface first; if SDL fails, m_surface is null and CopyPixelsFrom
    // returns at once.
    Create(image.GetWidth(), image.GetHeight());
    CopyPixelsFrom(image);
    return *this;
}

CSurface::~CSurface()
{
    Free();
}

void CSurface::Free()
{
    if (m_surface)
    {
        SDL_FreeSurface(m_surface);
        m_surface = nullptr;
    }
}

void CSurface::Create(uint32_t width, uint32_t height)
{
    Free();
    m_surface = SDL_CreateRGBSurface(0, static_cast<int>(width), static_cast<int>(height), 32, kRedMask,
                                     kGreenMask, kBlueMask, kAlphaMask);
}

int CSurface::GetWidth() const
{
    return m_surface ? m_surface->w : 0;
}

int CSurface::GetHeight() const
{
    return m_surface ? m_surface->h : 0;
}

void CSurface::CopyPixelsFrom(const CKelmarImage& image)
{
    if (!m_surface || !m_surface->pixels)
    {
        return;
    }
    CSurfaceLock lock(m_surface);
    if (lock.Failed())
    {
        return;
    }
    CColourMemory memory(m_surface->format, true);
    const int bytes = m_surface->format->BytesPerPixel;
    // Within both: a surface of another size is filled as far as it goes.
    const int width = std::min<int>(image.GetWidth(), m_surface->w);
    const int height = std::min<int>(image.GetHeight(), m_surface->h);
    const SDL_PixelFormat* format = m_surface->format;
    // The fast path applies only to the format Create makes, and only when the image has a pixel
    // buffer.
    if (bytes == 4 && format->Rmask == kRedMask && format->Gmask == kGreenMask &&
        format->Bmask == kBlueMask && format->Amask == kAlphaMask && image.GetPixels())
    {
        // The surfaces made here: a word per pixel, so only red and blue
        // change places. Every picture drawn goes through this, so it is
        // worth not mapping pixel by pixel.
        for (int y = 0; y < height; ++y)
        {
            // The image row stride is its full width, even though only the clamped width is
            // copied.
            const uint32_t* from = image.GetPixels() + static_cast<size_t>(y) * image.GetWidth();
            uint8_t* to = PixelAddress(m_surface, 0, y);
            for (int x = 0; x < width; ++x)
            {
                const uint32_t packed = from[x];
                // The alpha and green bytes stay put, and the low and third bytes swap. Image word
                // 0xFF0000FF becomes 0xFFFF0000.
                const uint32_t pixel =
                    (packed & 0xFF00FF00u) | ((packed & 0xFFu) << 16) | ((packed >> 16) & 0xFFu);
                std::memcpy(to + static_cast<size_t>(x) * 4, &pixel, 4);
            }
        }
        return;
    }
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            WriteRaw(PixelAddress(m_surface, x, y), bytes,
                     memory.Get(image.GetPixel(static_cast<uint32_t>(x), static_cast<uint32_t>(y))));
        }
    }
}

void CSurface::Fill(const CRgba& colour)
{
    if (m_surface)
    {
        SDL_FillRect(m_surface, nullptr,
                     SDL_MapRGB(m_surface->format, colour.GetRed(), colour.GetGreen(), colour.GetBlue()));
    }
}

void CSurface::ScaleBrightness(float factor)
{
    if (!m_surface || !m_surface->pixels)
    {
        return;
    }
    CSurfaceLock lock(m_surface);
    if (lock.Failed())
    {
        return;
    }
    const int bytes = m_surface->format->BytesPerPixel;
    for (int y = 0; y < m_surface->h; ++y)
    {
        for (int x = 0; x < m_surface->w; ++x)
        {
            CRgba colour = ReadLocked(m_surface, x, y);
            // The value written comes from SDL_MapRGB, so the stored pixel is opaque whatever the
            // scaled alpha is.
            colour.SetAlpha(255);
            CRgba scaled;
            scaled.Scaled(colour, factor);
            WriteRaw(PixelAddress(m_surface, x, y), bytes,
                     SDL_MapRGB(m_surface->format, scaled.GetRed(), scaled.GetGreen(), scaled.GetBlue()));
        }
    }
}

void CSurface::DrawImageScaled(const CKelmarImage& image, bool skipWhite)
{
    // Positive sides are needed because the sampling below divides by them.
    if (!m_surface || !m_surface->pixels || m_surface->w <= 0 || m_surface->h <= 0)
    {
        return;
    }
    CSurfaceLock lock(m_surface);
    if (lock.Failed())
    {
        return;
    }
    // The mapping ignores alpha, so drawn pixels lose the image's alpha.
    CColourMemory memory(m_surface->format, false);
    const int bytes = m_surface->format->BytesPerPixel;
    const uint32_t width = static_cast<uint32_t>(m_surface->w);
    const uint32_t height = static_cast<uint32_t>(m_surface->h);
    for (uint32_t y = 0; y < height; ++y)
    {
        // Nearest sampling uses a 64-bit product to avoid overflow. For an image 4 high on a
        // surface 10 high, y 9 gives 36 / 10 = 3 (the last row), and y 0 to 2 give row 0.
        const uint32_t row = static_cast<uint32_t>(static_cast<uint64_t>(image.GetHeight()) * y / height);
        for (uint32_t x = 0; x < width; ++x)
        {
            const uint32_t column =
                static_cast<uint32_t>(static_cast<uint64_t>(image.GetWidth()) * x / width);
            const uint32_t pixel = image.GetPixel(column, row);
            // 0xFFFFFFFF is white with full alpha in the image's word; those target pixels keep
            // their old value.
            if (skipWhite && pixel == 0xFFFFFFFFu)
            {
                continue;
            }
            WriteRaw(PixelAddress(m_surface, static_cast<int>(x), static_cast<int>(y)), bytes,
                     memory.Get(pixel));
        }
    }
}

bool Surface_IsReadable(const SDL_Surface* surface)
{
    // Missing pixels are allowed only when the surface has no area.
    if (!surface || !surface->format || surface->w < 0 || surface->h < 0 ||
        (!surface->pixels && surface->w > 0 && surface->h > 0))
    {
        return false;
    }
    const int bytes = surface->format->BytesPerPixel;
    // Checking the pitch keeps w times bytes of each row inside the buffer; the 64-bit product
    // cannot overflow.
    return bytes >= 1 && bytes <= 4 &&
           static_cast<int64_t>(surface->pitch) >= static_cast<int64_t>(surface->w) * bytes;
}

CRgba Surface_ReadRgba(SDL_Surface* surface, const CPoint& point)
{
    // The pixels check is needed because Surface_IsReadable accepts a zero-size surface without
    // pixels.
    if (!Surface_IsReadable(surface) || !surface->pixels || point.x < 0 || point.y < 0 ||
        point.x >= surface->w || point.y >= surface->h)
    {
        return CRgba();
    }
    CSurfaceLock lock(surface);
    if (lock.Failed())
    {
        return CRgba();
    }
    return ReadLocked(surface, point.x, point.y);
}

void Surface_ToImage(SDL_Surface* surface, CKelmarImage& image)
{
    if (!Surface_IsReadable(surface))
    {
        return;
    }
    // The loops below use the image's size after Resize, so only as much of the surface as the
    // image holds is read.
    image.Resize(static_cast<uint32_t>(surface->w), static_cast<uint32_t>(surface->h), true);
    if (!surface->pixels)
    {
        return;
    }
    CSurfaceLock lock(surface);
    if (lock.Failed())
    {
        return;
    }
    const SDL_PixelFormat* format = surface->format;
    // Pictures load as 32-bit surfaces with whole-byte channels: read their
    // words directly (start-up loads every skin picture this way); any
    // other format goes through SDL's own conversion.
    if (format->BytesPerPixel == 4 && format->Rloss == 0 && format->Gloss == 0 && format->Bloss == 0 &&
        (format->Amask == 0 || format->Aloss == 0))
    {
        // Zero loss means each channel is a full byte after its shift. The words are assembled red
        // low, then green, blue, and alpha high, with 255 when the format has no alpha mask.
        for (uint32_t y = 0; y < image.GetHeight(); ++y)
        {
            const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                                                static_cast<size_t>(y) * surface->pitch);
            for (uint32_t x = 0; x < image.GetWidth(); ++x)
            {
                const Uint32 word = row[x];
                const uint32_t red = (word & format->Rmask) >> format->Rshift;
                const uint32_t green = (word & format->Gmask) >> format->Gshift;
                const uint32_t blue = (word & format->Bmask) >> format->Bshift;
                const uint32_t alpha = format->Amask ? (word & format->Amask) >> format->Ashift : 255u;
                image.SetPixel(x, y, red | green << 8 | blue << 16 | alpha << 24);
            }
        }
        return;
    }
    for (uint32_t y = 0; y < image.GetHeight(); ++y)
    {
        for (uint32_t x = 0; x < image.GetWidth(); ++x)
        {
            // This is the general path: SDL converts each pixel whatever its size and masks.
            image.SetPixel(x, y, ReadLocked(surface, static_cast<int>(x), static_cast<int>(y)));
        }
    }
}

CKelmarImage::CKelmarImage(const CSurface& surface)
{
    // A surface with no SDL surface gives null here, and Surface_ToImage then leaves the image as
    // constructed.
    Surface_ToImage(surface.Get(), *this);
}
