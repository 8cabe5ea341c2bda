#pragma once

#include "util/Point.h"
#include "util/Rect.h"
#include "util/Rgba.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CSurface;

// A 32-bit RGBA raster that owns its pixels and is copied by value: every
// skin element, glyph, icon, gobo picture and off-screen drawing of the
// interface is one. A pixel is a packed CRgba, 0xAABBGGRR. An empty image
// holds no buffer at all, so images that are never drawn (most typed values)
// cost nothing.
//
// Copies share one pixel buffer until one of them changes: the first write
// through any changing operation gives that image a buffer of its own. A
// skin picture handed to every widget that shows it is therefore held once,
// and freed when the last image holding it goes.
//
// Sides never exceed 5120: a larger request is clamped, never refused. New
// pixels are opaque black; reads outside give transparent black unless an
// operation says otherwise; writes outside are ignored. Floating-point
// results become pixel coordinates and colour bytes by truncation toward
// zero.
class CKelmarImage
{
public:
    static constexpr uint32_t kMaxSide = 5120;
    static constexpr uint32_t kOpaqueBlack = 0xFF000000u;
    static constexpr uint32_t kTransparentBlack = 0x00000000u;

    CKelmarImage() = default;
    // Every pixel opaque black.
    CKelmarImage(uint32_t width, uint32_t height);
    // The rectangle's size; a negative side gives an empty image, as sizes
    // computed by layouts go below zero when there is no room.
    explicit CKelmarImage(const CRect& size);
    // The pixels of the rectangle of the source, transparent black where it
    // leaves the source.
    CKelmarImage(const CKelmarImage& source, const CRect& crop);
    // The source's shape in two colours: opaque black pixels become
    // colourForBlack, all others colour.
    CKelmarImage(const CKelmarImage& source, const CRgba& colour, const CRgba& colourForBlack);
    // The surface's pixels (ui/graphics, where surfaces live).
    explicit CKelmarImage(const CSurface& surface);

    uint16_t GetWidth() const { return m_width; }
    uint16_t GetHeight() const { return m_height; }
    uint32_t GetPixelCount() const { return static_cast<uint32_t>(m_pixels.size()); }
    bool IsEmpty() const { return m_pixels.empty(); }
    CPoint GetCentre() const { return CPoint(m_width / 2, m_height / 2); }
    // The buffer, row after row; null when empty.
    const uint32_t* GetPixels() const { return m_pixels.empty() ? nullptr : m_pixels.data(); }
    // The buffer for a caller that writes every pixel: a buffer of the
    // image's own, whose content is left unspecified (a buffer shared with
    // other images is not copied first). Null when empty.
    uint32_t* OverwritePixels();

    // A new width or height discards every pixel (transparent black); the
    // current one keeps them.
    void SetWidth(uint32_t width);
    void SetHeight(uint32_t height);
    // Without discard the old pixels are kept in buffer order (the rows are
    // cut again at the new width) and the rest is opaque black; with discard
    // every pixel is transparent black. The same size changes nothing.
    void Resize(uint32_t width, uint32_t height, bool discard);
    void Resize(const CRect& size, bool discard);

    // Transparent black outside the image.
    uint32_t GetPixel(uint32_t column, uint32_t row) const;
    // Ignored outside the image.
    void SetPixel(uint32_t column, uint32_t row, uint32_t colour);
    void SetPixel(uint32_t column, uint32_t row, const CRgba& colour)
    {
        SetPixel(column, row, colour.GetPacked());
    }
    // Opaque black outside (negative coordinates included).
    CRgba GetPixelAt(const CPoint& point) const;
    void SetPixelAt(const CPoint& point, const CRgba& colour);
    // Buffer index access: opaque black outside.
    CRgba GetPixelByIndex(uint32_t index) const;
    void SetPixelByIndex(uint32_t index, const CRgba& colour);

    // True when both images hold the very same pixel buffer (copies that
    // neither has changed since); two empty images share nothing.
    bool SharesPixelsWith(const CKelmarImage& other) const { return m_pixels.SharesWith(other.m_pixels); }
    // True when some other image holds this image's pixel buffer too.
    bool IsPixelsShared() const { return m_pixels.IsShared(); }

    bool operator==(const CKelmarImage& other) const;
    bool operator!=(const CKelmarImage& other) const { return !(*this == other); }

    // Every pixel the colour; with keepAlpha only red, green and blue, which
    // is how widgets tint their white glyphs whose shape is in the alpha.
    void Fill(const CRgba& colour, bool keepAlpha = false);
    // Every alpha becomes trunc(factor x 255) (0..1).
    void SetAlpha(float factor);
    // Even rows opaque black, odd rows transparent.
    void FillScanlines();

    // The source's pixels at the point, clipped; with keepAlpha the target
    // keeps its own alpha.
    void Paste(const CPoint& at, const CKelmarImage& source, bool keepAlpha = false);
    void Paste(int32_t x, int32_t y, const CKelmarImage& source, bool keepAlpha = false);
    void Paste(const CKelmarImage& source);
    void PasteCentred(const CKelmarImage& source);
    // A target pixel is replaced only where the source alpha is at least the
    // target's.
    void PasteOpaque(const CPoint& at, const CKelmarImage& source);
    // The source drawn over this image, weighing the two alphas.
    void BlendOver(const CPoint& at, const CKelmarImage& source);
    // Like BlendOver, but where the source is more transparent than the
    // target only the colour moves and the target's alpha stays.
    void Composite(const CPoint& at, const CKelmarImage& source);
    void Composite(const CKelmarImage& source);
    // A target pixel is replaced where the source is at least as bright.
    void PasteBrighter(const CPoint& at, const CKelmarImage& source);
    // Each channel, alpha included, the larger of the two.
    void PasteMax(const CPoint& at, const CKelmarImage& source);
    // The source pasted at every multiple of its size.
    void Tile(const CKelmarImage& source);
    // Every target pixel (c, r) becomes this image's pixel at offset + (c, r).
    void CopyRegionTo(CKelmarImage& target, const CPoint& offset) const;
    // The mask's brightness becomes the alpha of the pixels under it.
    void ApplyAlphaMask(int32_t x, int32_t y, const CKelmarImage& mask);

    // The source resampled into this image's size: nearest, or bilinear
    // mapping the first and last columns and rows onto the source's.
    void ScaleFrom(const CKelmarImage& source, bool smooth);
    // The source resampled bilinearly into the rectangle of this image.
    void ScaleInto(const CKelmarImage& source, const CRect& rect);
    // Shrinks one side, discarding the pixels, so that height / width equals
    // the ratio.
    void SetAspect(float ratio);
    // A fraction of a full turn clockwise, into a square of the larger side.
    void Rotate(double fraction);
    // Quarter turns exactly, other angles as Rotate.
    void RotateDegrees(int32_t degrees);
    void FlipVertical();

    // Clipped: pixels outside are skipped, the line's course is unchanged.
    void DrawLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, const CRgba& colour);
    void DrawLine(const CPoint& from, const CPoint& to, const CRgba& colour);
    void DrawRect(const CRgba& colour, const CRect& rect);
    void FillRect(const CRgba& colour, const CRect& rect);
    // The midpoint circle outline.
    void DrawCircle(int32_t cx, int32_t cy, int32_t radius, const CRgba& colour);
    // The 4-connected region of the start pixel's colour becomes the colour.
    void FloodFill(uint32_t column, uint32_t row, const CRgba& colour);
    // Inside the rectangle, pixels of colour a become b and all others a.
    void SwapColours(const CRgba& a, const CRgba& b, const CRect& rect);
    void SwapColours(const CRgba& a, const CRgba& b);

    // Red, green and blue times the factor below 1; 0 or less makes every
    // pixel opaque black.
    void ScaleBrightness(float factor);
    void ScaleAlpha(float factor);
    void ScaleAlphaInRect(float factor, const CRect& rect);
    void Lighten(float amount);
    void Multiply(const CRgba& colour);
    void FlattenOnBlack();
    void Overlay(const CRgba& colour);
    // Each pixel the smaller red, green and blue of this and the other image.
    void Darken(const CKelmarImage& other);
    // This image becomes the mix of a and b at t.
    void Crossfade(const CKelmarImage& a, const CKelmarImage& b, float t);
    // "width height" and then one hexadecimal 0xAABBGGRR token per pixel,
    // made opaque.
    void FromText(const std::string& text);

    // Read as LoadImageFile reads (by content), printing why a file did not
    // load (nothing for GIF content); a file that does not load leaves the
    // image as it was and gives false. Defined in ui/graphics (owns SDL).
    bool LoadFromFile(const std::string& path);
    // An opaque PNG through libgd; false for an empty image or a file that
    // cannot be written.
    bool SavePng(const std::string& path) const;

private:
    // The pixel buffer shared between copies: every access through a
    // non-const buffer first makes the buffer this image's own, so the
    // changing operations below cannot reach another image's pixels.
    class CPixels
    {
    public:
        size_t size() const { return m_shared ? m_shared->size() : 0; }
        bool empty() const { return size() == 0; }
        const uint32_t* data() const { return m_shared ? m_shared->data() : nullptr; }
        uint32_t* data() { return m_shared ? Own().data() : nullptr; }
        const uint32_t* begin() const { return data(); }
        const uint32_t* end() const { return data() + size(); }
        uint32_t* begin() { return data(); }
        uint32_t* end() { return data() + size(); }
        uint32_t operator[](size_t index) const { return (*m_shared)[index]; }
        uint32_t& operator[](size_t index) { return Own()[index]; }
        // A buffer of its own of count pixels of the value.
        void assign(size_t count, uint32_t value);
        // Takes the pixels; no buffer at all for none.
        void swap(std::vector<uint32_t>& pixels);
        bool operator==(const CPixels& other) const;
        bool SharesWith(const CPixels& other) const { return m_shared && m_shared == other.m_shared; }
        bool IsShared() const { return m_shared && m_shared.use_count() > 1; }

    private:
        std::vector<uint32_t>& Own();

        std::shared_ptr<std::vector<uint32_t>> m_shared;
    };

    uint32_t* Row(uint32_t row) { return m_pixels.data() + static_cast<size_t>(row) * m_width; }
    const uint32_t* Row(uint32_t row) const { return m_pixels.data() + static_cast<size_t>(row) * m_width; }
    // Calls combine(target, source) for every source pixel whose target lies
    // inside this image.
    template <typename Combine>
    void ForEachOverlap(const CPoint& at, const CKelmarImage& source, Combine combine);
    // Sets the pixel when it lies inside; coordinates may be anything.
    void PlotClipped(int64_t column, int64_t row, uint32_t colour);

    CPixels m_pixels;
    uint16_t m_width = 0;
    uint16_t m_height = 0;
};
