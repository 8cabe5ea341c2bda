#pragma once

#include "util/KelmarImage.h"
#include "util/Point.h"
#include "util/Rgba.h"

#include <cstdint>

struct SDL_Surface;

// The owner of one SDL surface, and the bridge between the program's own
// raster and SDL: the screen turns an image into a surface to blit it and
// reads surfaces back into images. Every surface it creates is a 32-bit
// software surface in the channel order of the running system (alpha in the
// high byte, then red, green, blue), so an opaque red pixel is the word
// 0xFFFF0000. A surface SDL could not create is none, and every operation
// on it does nothing.
class CSurface
{
public:
    // The largest side of a surface made from a requested size.
    static constexpr uint32_t kMaxSide = CKelmarImage::kMaxSide;
    static constexpr uint32_t kRedMask = 0x00FF0000u;
    static constexpr uint32_t kGreenMask = 0x0000FF00u;
    static constexpr uint32_t kBlueMask = 0x000000FFu;
    static constexpr uint32_t kAlphaMask = 0xFF000000u;

    // 10 x 10.
    CSurface();
    // 0 becomes 1, above 5120 becomes 5120.
    CSurface(uint32_t width, uint32_t height);
    // A converted copy in the surface's own format; none for none.
    explicit CSurface(SDL_Surface* surface);
    // The image's size and pixels.
    explicit CSurface(const CKelmarImage& image);
    CSurface(const CSurface& other);
    CSurface& operator=(const CSurface& other);
    CSurface& operator=(const CKelmarImage& image);
    ~CSurface();

    // Replaces the surface by a new one of that size (unclamped).
    void Create(uint32_t width, uint32_t height);
    SDL_Surface* Get() const { return m_surface; }
    int GetWidth() const;
    int GetHeight() const;

    // The image's pixels with their alpha, from the top-left corner.
    void CopyPixelsFrom(const CKelmarImage& image);
    // Every pixel the colour's red, green and blue.
    void Fill(const CRgba& colour);
    // Every pixel made opaque and dimmed by the factor (0 or less: black);
    // how the screen dims what lies behind a modal window.
    void ScaleBrightness(float factor);
    // The image stretched over the whole surface, nearest pixel; with
    // skipWhite opaque white pixels are left out.
    void DrawImageScaled(const CKelmarImage& image, bool skipWhite);

private:
    void Free();

    SDL_Surface* m_surface = nullptr;
};

// Whether the surface's pixels can be read within their buffer: pixels
// present, 1 to 4 bytes a pixel and rows that hold their width. A decoder
// given a broken file can hand back a surface that is none of these.
bool Surface_IsReadable(const SDL_Surface* surface);
// The pixel's colour; opaque black for none, a surface that cannot be read
// or a point outside.
CRgba Surface_ReadRgba(SDL_Surface* surface, const CPoint& point);
// The image becomes the surface's size (clamped to 5120) and pixels;
// nothing for none or a surface that cannot be read.
void Surface_ToImage(SDL_Surface* surface, CKelmarImage& image);
