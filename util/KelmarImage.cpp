/*
 * Keeps an RGBA raster as packed 32-bit words with alpha in the top byte, and offers resizing,
 * pasting, blending, scaling, rotation, drawing, colour effects, text import and PNG export
 * through libgd. The pixel buffer sits behind a shared pointer in CPixels, so copies of an image
 * share it until one of them needs a buffer of its own. Sides are clamped to kMaxSide, and
 * coordinates past the edges are handled by clipping rather than wrapping. Every paste-like
 * operation sends its per-pixel rule through ForEachOverlap; when the source is the image itself,
 * it first takes a copy so that reads see the old pixels.
 */
#include "util/KelmarImage.h"

#include <gd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace
{
const double kPi = 3.14159265358979323846;

// There is no lower bound, so a side of 0 stays 0 and gives an empty image.
uint32_t ClampSide(uint32_t side)
{
    return std::min(side, CKelmarImage::kMaxSide);
}

// A layout's size: negative means no room.
uint32_t SideOfRect(int32_t side)
{
    // Example: a width of -5 gives 0; a width above kMaxSide gives kMaxSide.
    return side < 0 ? 0u : ClampSide(static_cast<uint32_t>(side));
}

uint8_t Alpha(uint32_t pixel)
{
    return static_cast<uint8_t>(pixel >> 24);
}

// CRgba::Blend on packed words, inline for the resampling loops: every
// channel moves by trunc(t x difference).
inline uint32_t BlendPacked(uint32_t a, uint32_t b, float t)
{
    // Example: a channel going from 100 to 200 at t = 0.25 becomes 100 + trunc(25) = 125. Going
    // from 200 to 100 at t = 0.33 it becomes 200 + trunc(-33) = 167, because truncation goes
    // toward zero.
    if (t <= 0.0f || a == b)
    {
        return a;
    }
    if (t >= 1.0f)
    {
        return b;
    }
    uint32_t packed = 0;
    for (int shift = 0; shift < 32; shift += 8)
    {
        const int from = static_cast<int>((a >> shift) & 0xFF);
        const int to = static_cast<int>((b >> shift) & 0xFF);
        const int mixed = from + static_cast<int>(t * static_cast<float>(to - from));
        // The mixed value lies between the two channel values, so the mask only cuts it to its own
        // byte and nothing carries into the next channel.
        packed |= (static_cast<uint32_t>(mixed) & 0xFF) << shift;
    }
    return packed;
}

// Where a target column or row samples its source in a bilinear resampling:
// the two neighbours and the weight of the second.
struct Sample
{
    uint32_t low;
    uint32_t high;
    float weight;
};

// The first and last of count target positions map onto the first and last
// of sourceCount source positions; equal lengths map one to one. A single
// target position samples the first source one (there is no last to map).
std::vector<Sample> SamplePositions(uint32_t count, uint32_t sourceCount)
{
    // Example: 3 targets over 5 sources give f = 0, 2, 4, each with weight 0. 4 targets over 3
    // sources give f = 0, 0.667, 1.333, 2, so the samples are (0,1,0.667), (1,2,0.333), (2,2,0)
    // and the first (0,0,0).
    std::vector<Sample> samples(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        float f = 0.0f;
        if (count == sourceCount)
        {
            f = static_cast<float>(i);
        }
        else if (count > 1 && sourceCount > 0)
        {
            f = static_cast<float>(i) * static_cast<float>(sourceCount - 1) / static_cast<float>(count - 1);
        }
        // When f is whole, floor and ceil agree, so low equals high and the weight is 0.
        const float low = std::floor(f);
        samples[i].low = static_cast<uint32_t>(low);
        samples[i].high = static_cast<uint32_t>(std::ceil(f));
        samples[i].weight = f - low;
    }
    return samples;
}

// The four channels of a pixel side by side, so that the three blends of a
// bilinear sample run on all of them at once (the compiler's vector
// extensions; conversions truncate toward zero as the scalar ones do).
typedef int32_t Channels __attribute__((vector_size(16)));
typedef float Weights __attribute__((vector_size(16)));

inline Channels Unpack(uint32_t pixel)
{
    // Lane 0 holds the lowest byte and lane 3 holds the alpha byte, matching the shifts in
    // BlendPacked and Pack.
    return Channels{static_cast<int32_t>(pixel & 0xFF), static_cast<int32_t>((pixel >> 8) & 0xFF),
                    static_cast<int32_t>((pixel >> 16) & 0xFF), static_cast<int32_t>(pixel >> 24)};
}

inline uint32_t Pack(Channels channels)
{
    return static_cast<uint32_t>(channels[0]) | (static_cast<uint32_t>(channels[1]) << 8) |
           (static_cast<uint32_t>(channels[2]) << 16) | (static_cast<uint32_t>(channels[3]) << 24);
}

// CRgba::Blend for a weight in 0..1 (below 1 it never reaches the second
// colour's shortcut, and equal colours give the first by the formula).
inline Channels BlendChannels(Channels a, Channels b, float t)
{
    const Weights weight = {t, t, t, t};
    // The difference is taken in integer lanes, turned into floats, scaled by t, and truncated
    // back toward zero. This reproduces BlendPacked's per-channel arithmetic.
    return a + __builtin_convertvector(weight * __builtin_convertvector(b - a, Weights), Channels);
}

// One row of bilinear samples: the source rows above and below, the
// columns' samples, and the weight of the lower row. Sample positions always
// lie inside the source (the last maps onto its last column or row).
inline void BilinearRow(const uint32_t* upper, const uint32_t* lower, float rowWeight,
                        const std::vector<Sample>& columns, uint32_t* to, size_t count)
{
    for (size_t i = 0; i < count; ++i)
    {
        const Sample& x = columns[i];
        // Mixes the two neighbouring columns of the upper source row by the column weight.
        const Channels top = BlendChannels(Unpack(upper[x.low]), Unpack(upper[x.high]), x.weight);
        // Blend(top, bottom, 0) is top: the lower row is read only when it
        // counts.
        if (rowWeight <= 0.0f)
        {
            to[i] = Pack(top);
            continue;
        }
        // Mixes the lower row the same way; then the two results are mixed by the row weight.
        const Channels bottom = BlendChannels(Unpack(lower[x.low]), Unpack(lower[x.high]), x.weight);
        to[i] = Pack(BlendChannels(top, bottom, rowWeight));
    }
}

// A float coordinate of the rotation truncated into a column or row; far
// outside values stay outside.
int64_t TruncateCoordinate(float value)
{
    // The negated test also sends NaN to -1. -1 is never a valid column or row, so the pixel reads
    // as outside.
    if (!(value > -1.0e9f && value < 1.0e9f))
    {
        return -1;
    }
    return static_cast<int64_t>(value);
}
} // namespace

// A count of 0 drops the buffer. When this image is the only holder, its vector is refilled in
// place. Otherwise a new vector is made, so the other holders keep their pixels.
void CKelmarImage::CPixels::assign(size_t count, uint32_t value)
{
    if (count == 0)
    {
        m_shared.reset();
    }
    else if (m_shared && m_shared.use_count() == 1)
    {
        // Same reason as in Own: other holders' earlier reads must happen before this holder
        // overwrites the buffer in place.
        std::atomic_thread_fence(std::memory_order_acquire);
        m_shared->assign(count, value);
    }
    else
    {
        m_shared = std::make_shared<std::vector<uint32_t>>(count, value);
    }
}

// Takes the vector's contents into a new buffer, even when this image is the only holder, so any
// image sharing the old buffer keeps it. The caller's vector is moved from.
void CKelmarImage::CPixels::swap(std::vector<uint32_t>& pixels)
{
    if (pixels.empty())
    {
        m_shared.reset();
        return;
    }
    m_shared = std::make_shared<std::vector<uint32_t>>(std::move(pixels));
}

bool CKelmarImage::CPixels::operator==(const CPixels& other) const
{
    // Sizes are compared first. Two images holding the same buffer are equal without comparing any
    // pixels.
    return size() == other.size() &&
           (m_shared == other.m_shared || std::equal(begin(), end(), other.begin()));
}

std::vector<uint32_t>& CKelmarImage::CPixels::Own()
{
    // Copy on write: a shared buffer is duplicated first, so writes through the returned vector
    // never reach another image.
    if (m_shared.use_count() > 1)
    {
        m_shared = std::make_shared<std::vector<uint32_t>>(*m_shared);
    }
    else
    {
        // The other holders' reads of the buffer happen before this image
        // writes into it, now that it is the last holder.
        std::atomic_thread_fence(std::memory_order_acquire);
    }
    return *m_shared;
}

CKelmarImage::CKelmarImage(uint32_t width, uint32_t height)
    : m_width(static_cast<uint16_t>(ClampSide(width))), m_height(static_cast<uint16_t>(ClampSide(height)))
{
    // A new image is opaque black everywhere.
    m_pixels.assign(static_cast<size_t>(m_width) * m_height, kOpaqueBlack);
}

CKelmarImage::CKelmarImage(const CRect& size)
    : CKelmarImage(SideOfRect(size.GetWidth()), SideOfRect(size.GetHeight()))
{
}

CKelmarImage::CKelmarImage(const CKelmarImage& source, const CRect& crop)
    : CKelmarImage(SideOfRect(crop.GetWidth()), SideOfRect(crop.GetHeight()))
{
    // Pixels of the crop that lie outside the source come out transparent black.
    source.CopyRegionTo(*this, crop.GetPosition());
}

CKelmarImage::CKelmarImage(const CKelmarImage& source, const CRgba& colour, const CRgba& colourForBlack)
    : m_pixels(source.m_pixels), m_width(source.m_width), m_height(source.m_height)
{
    for (uint32_t& pixel : m_pixels)
    {
        // Produces a two-colour image: only pixels that are exactly opaque black take
        // colourForBlack, and every other pixel takes colour, whatever its alpha.
        pixel = pixel == kOpaqueBlack ? colourForBlack.GetPacked() : colour.GetPacked();
    }
}

void CKelmarImage::SetWidth(uint32_t width)
{
    // Resizing through SetWidth or SetHeight discards the pixels, so the whole image becomes
    // transparent black. An unchanged clamped side does nothing.
    if (ClampSide(width) != m_width)
    {
        Resize(width, m_height, true);
    }
}

void CKelmarImage::SetHeight(uint32_t height)
{
    if (ClampSide(height) != m_height)
    {
        Resize(m_width, height, true);
    }
}

void CKelmarImage::Resize(uint32_t width, uint32_t height, bool discard)
{
    width = ClampSide(width);
    height = ClampSide(height);
    if (width == m_width && height == m_height)
    {
        return;
    }
    // Both sides are clamped to kMaxSide, so the count fits a 16-bit by 16-bit product.
    const size_t count = static_cast<size_t>(width) * height;
    std::vector<uint32_t> pixels;
    if (discard)
    {
        pixels.assign(count, kTransparentBlack);
    }
    else
    {
        // The kept pixels are copied by flat index, not row by row. Example: going from 4x2 to
        // 3x2, new row 0 gets old pixels 0..2 and new row 1 gets old pixels 3..5, so the rows
        // shift. Any pixels past the old count stay opaque black.
        pixels.assign(count, kOpaqueBlack);
        // Read without taking a buffer of its own: the old one is dropped.
        const CPixels& old = m_pixels;
        std::copy_n(old.begin(), std::min(count, old.size()), pixels.begin());
    }
    // This replaces the buffer rather than writing into it, so images sharing the old buffer are
    // unaffected.
    m_pixels.swap(pixels);
    m_width = static_cast<uint16_t>(width);
    m_height = static_cast<uint16_t>(height);
}

void CKelmarImage::Resize(const CRect& size, bool discard)
{
    Resize(SideOfRect(size.GetWidth()), SideOfRect(size.GetHeight()), discard);
}

uint32_t CKelmarImage::GetPixel(uint32_t column, uint32_t row) const
{
    if (column >= m_width || row >= m_height)
    {
        // Outside the image GetPixel gives transparent black, while GetPixelAt and GetPixelByIndex
        // give opaque black.
        return kTransparentBlack;
    }
    return Row(row)[column];
}

void CKelmarImage::SetPixel(uint32_t column, uint32_t row, uint32_t colour)
{
    if (column >= m_width || row >= m_height)
    {
        return;
    }
    Row(row)[column] = colour;
}

CRgba CKelmarImage::GetPixelAt(const CPoint& point) const
{
    if (point.x < 0 || point.y < 0 || point.x >= m_width || point.y >= m_height)
    {
        return CRgba(kOpaqueBlack);
    }
    return CRgba(Row(static_cast<uint32_t>(point.y))[point.x]);
}

void CKelmarImage::SetPixelAt(const CPoint& point, const CRgba& colour)
{
    PlotClipped(point.x, point.y, colour.GetPacked());
}

CRgba CKelmarImage::GetPixelByIndex(uint32_t index) const
{
    // The index is row-major: row times width plus column.
    return index < m_pixels.size() ? CRgba(m_pixels[index]) : CRgba(kOpaqueBlack);
}

void CKelmarImage::SetPixelByIndex(uint32_t index, const CRgba& colour)
{
    if (index < m_pixels.size())
    {
        m_pixels[index] = colour.GetPacked();
    }
}

bool CKelmarImage::operator==(const CKelmarImage& other) const
{
    return m_width == other.m_width && m_height == other.m_height && m_pixels == other.m_pixels;
}

uint32_t* CKelmarImage::OverwritePixels()
{
    // An empty image has no buffer to hand out, so the result is null.
    if (m_pixels.empty())
    {
        return nullptr;
    }
    // When the buffer is shared, it is replaced by a fresh transparent-black one instead of a
    // copy. The returned pixels are then not the image's old ones, and only an unshared buffer
    // keeps its contents.
    if (m_pixels.IsShared())
    {
        m_pixels.assign(m_pixels.size(), kTransparentBlack);
    }
    return m_pixels.data();
}

void CKelmarImage::Fill(const CRgba& colour, bool keepAlpha)
{
    const uint32_t packed = colour.GetPacked();
    if (!keepAlpha)
    {
        std::fill(m_pixels.begin(), m_pixels.end(), packed);
        return;
    }
    // With keepAlpha, each pixel keeps its own alpha byte and takes the colour's red, green and
    // blue.
    for (uint32_t& pixel : m_pixels)
    {
        pixel = (pixel & 0xFF000000u) | (packed & 0x00FFFFFFu);
    }
}

void CKelmarImage::SetAlpha(float factor)
{
    CRgba level;
    level.SetAlphaLevel(factor);
    // The alpha byte comes from CRgba::SetAlphaLevel, so the factor is turned into a byte the same
    // way CRgba does it.
    const uint32_t alpha = level.GetPacked() & 0xFF000000u;
    for (uint32_t& pixel : m_pixels)
    {
        pixel = (pixel & 0x00FFFFFFu) | alpha;
    }
}

void CKelmarImage::FillScanlines()
{
    for (uint32_t row = 0; row < m_height; ++row)
    {
        // Even rows become opaque black and odd rows become transparent black.
        std::fill_n(Row(row), m_width, (row % 2) == 0 ? kOpaqueBlack : kTransparentBlack);
    }
}

// Calls combine(target, source) for each pixel where the source placed at 'at' overlaps this
// image; the source pixel read is (column - at.x, row - at.y). Example: at (-2,1) with a 5x5
// source on a 4x4 image gives columns 0..2 and rows 1..3, and target column 0 reads source column
// 2.
template <typename Combine>
void CKelmarImage::ForEachOverlap(const CPoint& at, const CKelmarImage& source, Combine combine)
{
    // The overlap in 64 bits: a far-away point pastes nothing, never wraps.
    const int64_t left = std::max<int64_t>(0, at.x);
    const int64_t top = std::max<int64_t>(0, at.y);
    const int64_t right = std::min<int64_t>(m_width, static_cast<int64_t>(at.x) + source.m_width);
    const int64_t bottom = std::min<int64_t>(m_height, static_cast<int64_t>(at.y) + source.m_height);
    for (int64_t row = top; row < bottom; ++row)
    {
        uint32_t* target = Row(static_cast<uint32_t>(row));
        const uint32_t* from = source.Row(static_cast<uint32_t>(row - at.y));
        for (int64_t column = left; column < right; ++column)
        {
            target[column] = combine(target[column], from[column - at.x]);
        }
    }
}

void CKelmarImage::Paste(const CPoint& at, const CKelmarImage& source, bool keepAlpha)
{
    // Pasting an image onto itself at an offset would read pixels it has already overwritten. The
    // copy keeps the pixels as they were.
    if (&source == this)
    {
        const CKelmarImage copy(source);
        Paste(at, copy, keepAlpha);
        return;
    }
    if (keepAlpha)
    {
        // keepAlpha keeps the target's alpha and takes only the source's colour bytes.
        ForEachOverlap(at, source,
                       [](uint32_t target, uint32_t from)
                       { return (target & 0xFF000000u) | (from & 0x00FFFFFFu); });
    }
    else
    {
        ForEachOverlap(at, source, [](uint32_t, uint32_t from) { return from; });
    }
}

void CKelmarImage::Paste(int32_t x, int32_t y, const CKelmarImage& source, bool keepAlpha)
{
    Paste(CPoint(x, y), source, keepAlpha);
}

void CKelmarImage::Paste(const CKelmarImage& source)
{
    Paste(CPoint(0, 0), source, false);
}

void CKelmarImage::PasteCentred(const CKelmarImage& source)
{
    // The halves are ints, so a source larger than this image gives a negative position. Example:
    // a 20-wide source on a 10-wide image lands at -5, and its column 5 falls on column 0.
    Paste(CPoint(m_width / 2 - source.m_width / 2, m_height / 2 - source.m_height / 2), source, false);
}

void CKelmarImage::PasteOpaque(const CPoint& at, const CKelmarImage& source)
{
    // The copy is an empty image unless the source is this image. The pixel with the higher alpha
    // wins, and a tie goes to the source.
    const CKelmarImage copy(&source == this ? source : CKelmarImage());
    ForEachOverlap(at, &source == this ? copy : source,
                   [](uint32_t target, uint32_t from)
                   { return Alpha(from) >= Alpha(target) ? from : target; });
}

void CKelmarImage::BlendOver(const CPoint& at, const CKelmarImage& source)
{
    const CKelmarImage copy(&source == this ? source : CKelmarImage());
    // A transparent target or an opaque source gives the source pixel, and a transparent source
    // leaves the target. Otherwise every channel, alpha included, moves toward the source by sa /
    // (ta + sa). Example: target alpha 100 and source alpha 50 give t = 1/3.
    ForEachOverlap(at, &source == this ? copy : source,
                   [](uint32_t target, uint32_t from)
                   {
                       const uint32_t targetAlpha = Alpha(target);
                       const uint32_t sourceAlpha = Alpha(from);
                       if (targetAlpha == 0 || sourceAlpha == 255)
                       {
                           return from;
                       }
                       if (sourceAlpha == 0)
                       {
                           return target;
                       }
                       const float t =
                           static_cast<float>(static_cast<double>(sourceAlpha) / (targetAlpha + sourceAlpha));
                       return BlendPacked(target, from, t);
                   });
}

void CKelmarImage::Composite(const CPoint& at, const CKelmarImage& source)
{
    const CKelmarImage copy(&source == this ? source : CKelmarImage());
    ForEachOverlap(at, &source == this ? copy : source,
                   [](uint32_t target, uint32_t from)
                   {
                       const uint32_t targetAlpha = Alpha(target);
                       const uint32_t sourceAlpha = Alpha(from);
                       if (targetAlpha == 0 || sourceAlpha == 255)
                       {
                           return from;
                       }
                       if (sourceAlpha == 0)
                       {
                           return target;
                       }
                       // When the source is less opaque than the target, the mix goes through
                       // CRgba::BlendKeepAlpha with weight sourceAlpha / 255. Example: source
                       // alpha 100 over target alpha 200 gives about 0.39. Otherwise it uses the
                       // same ratio as BlendOver.
                       if (sourceAlpha < targetAlpha)
                       {
                           CRgba mixed;
                           mixed.BlendKeepAlpha(CRgba(target), CRgba(from),
                                                static_cast<float>(sourceAlpha) / 255.0f);
                           return mixed.GetPacked();
                       }
                       const float t =
                           static_cast<float>(static_cast<double>(sourceAlpha) / (targetAlpha + sourceAlpha));
                       return BlendPacked(target, from, t);
                   });
}

void CKelmarImage::Composite(const CKelmarImage& source)
{
    Composite(CPoint(0, 0), source);
}

void CKelmarImage::PasteBrighter(const CPoint& at, const CKelmarImage& source)
{
    const CKelmarImage copy(&source == this ? source : CKelmarImage());
    // Compares CRgba brightness, and a tie goes to the source.
    ForEachOverlap(at, &source == this ? copy : source,
                   [](uint32_t target, uint32_t from)
                   { return CRgba(from).GetBrightness() >= CRgba(target).GetBrightness() ? from : target; });
}

void CKelmarImage::PasteMax(const CPoint& at, const CKelmarImage& source)
{
    const CKelmarImage copy(&source == this ? source : CKelmarImage());
    ForEachOverlap(at, &source == this ? copy : source,
                   [](uint32_t target, uint32_t from)
                   {
                       // CRgba::MaxWith decides how the two pixels combine.
                       CRgba larger(target);
                       larger.MaxWith(CRgba(from));
                       return larger.GetPacked();
                   });
}

void CKelmarImage::Tile(const CKelmarImage& source)
{
    // A zero side would make the loops below step by 0 and never end.
    if (source.m_width == 0 || source.m_height == 0)
    {
        return;
    }
    const CKelmarImage copy(&source == this ? source : CKelmarImage());
    const CKelmarImage& tile = &source == this ? copy : source;
    // Tiles start at the origin and step by the tile's size. Tiles at the right and bottom are
    // clipped by the paste's overlap.
    for (uint32_t y = 0; y < m_height; y += tile.m_height)
    {
        for (uint32_t x = 0; x < m_width; x += tile.m_width)
        {
            Paste(CPoint(static_cast<int32_t>(x), static_cast<int32_t>(y)), tile, false);
        }
    }
}

void CKelmarImage::CopyRegionTo(CKelmarImage& target, const CPoint& offset) const
{
    if (&target == this)
    {
        const CKelmarImage copy(*this);
        copy.CopyRegionTo(target, offset);
        return;
    }
    // Every pixel of the target is written. Target (column, row) reads this image at offset +
    // (column, row), and a position outside this image gives transparent black. Positions are in
    // 64 bits, so a large offset does not wrap.
    for (uint32_t row = 0; row < target.m_height; ++row)
    {
        uint32_t* to = target.Row(row);
        const int64_t sourceRow = static_cast<int64_t>(offset.y) + row;
        for (uint32_t column = 0; column < target.m_width; ++column)
        {
            const int64_t sourceColumn = static_cast<int64_t>(offset.x) + column;
            const bool inside =
                sourceRow >= 0 && sourceRow < m_height && sourceColumn >= 0 && sourceColumn < m_width;
            to[column] = inside ? Row(static_cast<uint32_t>(sourceRow))[sourceColumn] : kTransparentBlack;
        }
    }
}

void CKelmarImage::ApplyAlphaMask(int32_t x, int32_t y, const CKelmarImage& mask)
{
    const CKelmarImage copy(&mask == this ? mask : CKelmarImage());
    ForEachOverlap(CPoint(x, y), &mask == this ? copy : mask,
                   [](uint32_t target, uint32_t from)
                   {
                       // Each overlapped pixel's alpha level is set from the brightness of the
                       // mask pixel at that place.
                       CRgba result(target);
                       result.SetAlphaLevel(CRgba(from).GetBrightness());
                       return result.GetPacked();
                   });
}

void CKelmarImage::ScaleFrom(const CKelmarImage& source, bool smooth)
{
    if (source.m_width == m_width && source.m_height == m_height)
    {
        // When the sizes are equal, the buffer is shared instead of resampled.
        m_pixels = source.m_pixels;
        return;
    }
    if (&source == this)
    {
        return;
    }
    const uint32_t width = m_width;
    const uint32_t height = m_height;
    if (!smooth)
    {
        // Nearest neighbour: each target column takes the floor of its proportional source column.
        // Example: a 3-wide source scaled to 4 columns uses source columns 0, 0, 1, 2.
        std::vector<uint32_t> columns(width);
        for (uint32_t i = 0; i < width; ++i)
        {
            columns[i] = source.m_width * i / width;
        }
        for (uint32_t j = 0; j < height; ++j)
        {
            const uint32_t sourceRow = source.m_height * j / height;
            uint32_t* to = Row(j);
            for (uint32_t i = 0; i < width; ++i)
            {
                to[i] = source.GetPixel(columns[i], sourceRow);
            }
        }
        return;
    }
    // Bilinear sampling needs at least one source pixel to read, so an empty source clears this
    // image to transparent black instead.
    if (source.m_pixels.empty())
    {
        std::fill(m_pixels.begin(), m_pixels.end(), kTransparentBlack);
        return;
    }
    const std::vector<Sample> columns = SamplePositions(width, source.m_width);
    const std::vector<Sample> rows = SamplePositions(height, source.m_height);
    for (uint32_t j = 0; j < height; ++j)
    {
        BilinearRow(source.Row(rows[j].low), source.Row(rows[j].high), rows[j].weight, columns, Row(j),
                    width);
    }
}

void CKelmarImage::ScaleInto(const CKelmarImage& source, const CRect& rect)
{
    if (source.m_width == m_width && source.m_height == m_height)
    {
        m_pixels = source.m_pixels;
        return;
    }
    if (&source == this || rect.GetWidth() <= 0 || rect.GetHeight() <= 0)
    {
        return;
    }
    if (source.m_pixels.empty())
    {
        FillRect(CRgba(kTransparentBlack), rect);
        return;
    }
    const uint32_t rectWidth = SideOfRect(rect.GetWidth());
    const uint32_t rectHeight = SideOfRect(rect.GetHeight());
    // Only the columns inside this image are sampled.
    const int64_t first = std::max<int64_t>(0, -static_cast<int64_t>(rect.GetX()));
    const int64_t last = std::min<int64_t>(rectWidth, static_cast<int64_t>(m_width) - rect.GetX());
    if (first >= last)
    {
        return;
    }
    std::vector<Sample> columns = SamplePositions(rectWidth, source.m_width);
    // The tail is erased first, so 'first' still counts from the start when the head is erased.
    columns.erase(columns.begin() + last, columns.end());
    columns.erase(columns.begin(), columns.begin() + first);
    const std::vector<Sample> rows = SamplePositions(rectHeight, source.m_height);
    for (uint32_t j = 0; j < rectHeight; ++j)
    {
        const int64_t row = static_cast<int64_t>(rect.GetY()) + j;
        if (row >= 0 && row < m_height)
        {
            BilinearRow(source.Row(rows[j].low), source.Row(rows[j].high), rows[j].weight, columns,
                        Row(static_cast<uint32_t>(row)) + rect.GetX() + first, columns.size());
        }
    }
}

void CKelmarImage::SetAspect(float ratio)
{
    // A zero width would divide by zero in the line below.
    if (m_width == 0)
    {
        return;
    }
    // The ratio is height over width, and only one side ever shrinks. Example: 100x50 (ratio 0.5)
    // asked for 1 becomes 50x50, and asked for 0.25 becomes 100x25. The resize discards the
    // pixels.
    const double current = static_cast<double>(m_height) / m_width;
    if (ratio > current)
    {
        Resize(static_cast<uint32_t>(m_width * (current / ratio)), m_height, true);
    }
    else if (ratio < current)
    {
        Resize(m_width, static_cast<uint32_t>(m_height * (ratio / current)), true);
    }
}

void CKelmarImage::Rotate(double fraction)
{
    // The fraction of a full turn is wrapped once into 0..1, so -0.25 becomes 0.75. Values beyond
    // one turn away are not wrapped further.
    if (fraction < 0.0)
    {
        fraction += 1.0;
    }
    else if (fraction > 1.0)
    {
        fraction -= 1.0;
    }
    const double angle = (1.0 - fraction) * 2.0 * kPi;
    const float c = static_cast<float>(std::cos(angle));
    const float s = static_cast<float>(std::sin(angle));
    const uint32_t side = std::max(m_width, m_height);
    // The result is a square whose side is the longer side. Only its top-left area of the old size
    // is sampled; the rest stays opaque black from the constructor.
    CKelmarImage result(side, side);
    const float cx = static_cast<float>(m_width / 2);
    const float cy = static_cast<float>(m_height / 2);
    for (uint32_t j = 0; j < m_height; ++j)
    {
        const float dy = static_cast<float>(j) - cy;
        uint32_t* to = result.Row(j);
        for (uint32_t i = 0; i < m_width; ++i)
        {
            const float dx = static_cast<float>(i) - cx;
            // Each result pixel reads the source at the centre plus its rotated offset. The offset
            // is truncated before the centre is added, and the sum is truncated again. A reading
            // outside the source gives transparent black.
            const int64_t column =
                TruncateCoordinate(cx + static_cast<float>(TruncateCoordinate(dx * c - dy * s)));
            const int64_t row =
                TruncateCoordinate(cy + static_cast<float>(TruncateCoordinate(dy * c + dx * s)));
            const bool inside = column >= 0 && column < m_width && row >= 0 && row < m_height;
            to[i] = inside ? Row(static_cast<uint32_t>(row))[column] : kTransparentBlack;
        }
    }
    *this = std::move(result);
}

void CKelmarImage::RotateDegrees(int32_t degrees)
{
    // Example: -90 becomes 270 and 450 becomes 90. Quarter turns and the half turn are exact, and
    // any other angle goes through the float rotation.
    degrees %= 360;
    if (degrees < 0)
    {
        degrees += 360;
    }
    if (degrees == 0)
    {
        return;
    }
    const uint32_t width = m_width;
    const uint32_t height = m_height;
    if (degrees == 90 || degrees == 270)
    {
        CKelmarImage result(height, width);
        for (uint32_t y = 0; y < width; ++y)
        {
            uint32_t* to = result.Row(y);
            for (uint32_t x = 0; x < height; ++x)
            {
                // A quarter turn clockwise reads the old column y from the
                // bottom up; counter-clockwise reads row x from the right.
                to[x] = degrees == 90 ? Row(height - 1 - x)[y] : Row(x)[width - 1 - y];
            }
        }
        *this = std::move(result);
        return;
    }
    if (degrees == 180)
    {
        // Reversing the row-major buffer maps (c, r) to (w-1-c, h-1-r), which is a half turn. It
        // keeps the size.
        std::reverse(m_pixels.begin(), m_pixels.end());
        return;
    }
    Rotate(static_cast<double>(degrees) / 360.0);
}

void CKelmarImage::FlipVertical()
{
    for (uint32_t row = 0; row < m_height / 2; ++row)
    {
        // Rows are swapped in pairs from the outside in. The middle row of an odd height stays
        // where it is.
        std::swap_ranges(Row(row), Row(row) + m_width, Row(m_height - 1 - row));
    }
}

void CKelmarImage::PlotClipped(int64_t column, int64_t row, uint32_t colour)
{
    // The coordinates are 64-bit, so sums such as a centre plus a radius are tested without
    // wrapping.
    if (column >= 0 && column < m_width && row >= 0 && row < m_height)
    {
        Row(static_cast<uint32_t>(row))[column] = colour;
    }
}

void CKelmarImage::DrawLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, const CRgba& colour)
{
    const uint32_t packed = colour.GetPacked();
    // The start is plotted here, so the loop begins one step past it. With equal ends, this is the
    // only pixel drawn.
    PlotClipped(x0, y0, packed);
    const int64_t dx = static_cast<int64_t>(x1) - x0;
    const int64_t dy = static_cast<int64_t>(y1) - y0;
    if (dx == 0 && dy == 0)
    {
        return;
    }
    // Along the longer axis one pixel per step. Only the steps that land
    // inside the image are walked, so a line with far-away ends costs no
    // more than one across the image.
    const bool alongX = std::llabs(dx) > std::llabs(dy);
    const int64_t from = alongX ? x0 : y0;
    const int64_t to = alongX ? x1 : y1;
    const int64_t limit = alongX ? m_width : m_height;
    const float slope = alongX ? static_cast<float>(static_cast<double>(dy) / dx)
                               : static_cast<float>(static_cast<double>(dx) / dy);
    const float intercept = alongX ? static_cast<float>(y0 - static_cast<double>(slope) * x0)
                                   : static_cast<float>(x0 - static_cast<double>(slope) * y0);
    const int64_t step = to > from ? 1 : -1;
    int64_t first = from + step;
    int64_t last = to;
    if (step > 0)
    {
        first = std::max<int64_t>(first, 0);
        last = std::min<int64_t>(last, limit - 1);
    }
    else
    {
        first = std::min<int64_t>(first, limit - 1);
        last = std::max<int64_t>(last, 0);
    }
    for (int64_t t = first; step > 0 ? t <= last : t >= last; t += step)
    {
        // Rounds half up. Example: (0,0) to (4,2) has slope 0.5 and intercept 0, so it plots
        // (1,1), (2,1), (3,2), (4,2).
        const float other = std::floor(slope * static_cast<float>(t) + intercept + 0.5f);
        // The test catches NaN and values beyond 16 bits before the conversion. Such a value lies
        // outside any image.
        if (!(other >= 0.0f && other < 65536.0f))
        {
            continue;
        }
        const int64_t o = static_cast<int64_t>(other);
        if (alongX)
        {
            PlotClipped(t, o, packed);
        }
        else
        {
            PlotClipped(o, t, packed);
        }
    }
}

void CKelmarImage::DrawLine(const CPoint& from, const CPoint& to, const CRgba& colour)
{
    DrawLine(from.x, from.y, to.x, to.y, colour);
}

void CKelmarImage::DrawRect(const CRgba& colour, const CRect& rect)
{
    DrawLine(rect.GetPosition(), rect.TopRight(), colour);
    DrawLine(rect.TopRight(), rect.BottomRight(), colour);
    DrawLine(rect.BottomRight(), rect.BottomLeft(), colour);
    DrawLine(rect.BottomLeft(), rect.GetPosition(), colour);
}

void CKelmarImage::FillRect(const CRgba& colour, const CRect& rect)
{
    // The bounds are clipped in 64 bits. A rect with a negative width or height, or one lying
    // wholly outside, fills nothing.
    const int64_t left = std::max<int64_t>(0, rect.GetX());
    const int64_t top = std::max<int64_t>(0, rect.GetY());
    const int64_t right = std::min<int64_t>(m_width, static_cast<int64_t>(rect.GetX()) + rect.GetWidth());
    const int64_t bottom = std::min<int64_t>(m_height, static_cast<int64_t>(rect.GetY()) + rect.GetHeight());
    for (int64_t row = top; row < bottom; ++row)
    {
        for (int64_t column = left; column < right; ++column)
        {
            Row(static_cast<uint32_t>(row))[column] = colour.GetPacked();
        }
    }
}

void CKelmarImage::DrawCircle(int32_t cx, int32_t cy, int32_t radius, const CRgba& colour)
{
    const uint32_t packed = colour.GetPacked();
    int64_t x = 0;
    int64_t y = radius;
    // Midpoint circle: one octant is walked with x rising until x reaches y, and each point is
    // mirrored into all eight. Example: radius 10 starts with d = -35 / 4 = -8 after integer
    // truncation.
    int64_t d = (5 - 4 * static_cast<int64_t>(radius)) / 4;
    for (;;)
    {
        PlotClipped(cx + x, cy + y, packed);
        PlotClipped(cx - x, cy + y, packed);
        PlotClipped(cx + x, cy - y, packed);
        PlotClipped(cx - x, cy - y, packed);
        PlotClipped(cx + y, cy + x, packed);
        PlotClipped(cx - y, cy + x, packed);
        PlotClipped(cx + y, cy - x, packed);
        PlotClipped(cx - y, cy - x, packed);
        if (x >= y)
        {
            return;
        }
        if (d < 0)
        {
            d += 2 * x + 3;
        }
        else
        {
            d += 2 * (x - y) + 5;
            --y;
        }
        ++x;
    }
}

void CKelmarImage::FloodFill(uint32_t column, uint32_t row, const CRgba& colour)
{
    if (column >= m_width || row >= m_height)
    {
        return;
    }
    const uint32_t from = Row(row)[column];
    const uint32_t to = colour.GetPacked();
    if (from == to)
    {
        return;
    }
    // Span filling with a stack of its own: each entry is a pixel from which
    // the run of the old colour on its row is filled, and the rows above and
    // below are searched for the runs it touches. The depth of the call
    // stack stays the same for any region.
    std::vector<std::pair<uint32_t, uint32_t>> pending;
    // Filling is 4-connected. A pixel already changed when its entry comes up fails the test below
    // and is skipped.
    pending.emplace_back(column, row);
    while (!pending.empty())
    {
        const uint32_t x = pending.back().first;
        const uint32_t y = pending.back().second;
        pending.pop_back();
        uint32_t* line = Row(y);
        if (line[x] != from)
        {
            continue;
        }
        uint32_t left = x;
        while (left > 0 && line[left - 1] == from)
        {
            --left;
        }
        uint32_t right = x;
        while (right + 1 < m_width && line[right + 1] == from)
        {
            ++right;
        }
        std::fill(line + left, line + right + 1, to);
        for (int side = 0; side < 2; ++side)
        {
            if ((side == 0 && y == 0) || (side == 1 && y + 1 >= m_height))
            {
                continue;
            }
            const uint32_t next = side == 0 ? y - 1 : y + 1;
            const uint32_t* neighbour = Row(next);
            bool inRun = false;
            for (uint32_t i = left; i <= right; ++i)
            {
                // Only the first pixel of each run in the neighbour row is pushed. Example: a
                // neighbour span reading old, old, other, old pushes two entries, at left and at
                // left + 3.
                const bool match = neighbour[i] == from;
                if (match && !inRun)
                {
                    pending.emplace_back(i, next);
                }
                inRun = match;
            }
        }
    }
}

void CKelmarImage::SwapColours(const CRgba& a, const CRgba& b, const CRect& rect)
{
    const int64_t left = std::max<int64_t>(0, rect.GetX());
    const int64_t top = std::max<int64_t>(0, rect.GetY());
    const int64_t right = std::min<int64_t>(m_width, static_cast<int64_t>(rect.GetX()) + rect.GetWidth());
    const int64_t bottom = std::min<int64_t>(m_height, static_cast<int64_t>(rect.GetY()) + rect.GetHeight());
    for (int64_t row = top; row < bottom; ++row)
    {
        uint32_t* line = Row(static_cast<uint32_t>(row));
        for (int64_t column = left; column < right; ++column)
        {
            line[column] = line[column] == a.GetPacked() ? b.GetPacked() : a.GetPacked();
        }
    }
}

void CKelmarImage::SwapColours(const CRgba& a, const CRgba& b)
{
    SwapColours(a, b, CRect(m_width, m_height));
}

void CKelmarImage::ScaleBrightness(float factor)
{
    if (factor >= 1.0f)
    {
        // Factors of 1 or more change nothing, and factors of 0 or less give opaque black
        // everywhere, alpha included.
        return;
    }
    if (factor <= 0.0f)
    {
        std::fill(m_pixels.begin(), m_pixels.end(), kOpaqueBlack);
        return;
    }
    for (uint32_t& pixel : m_pixels)
    {
        CRgba scaled;
        scaled.Scaled(CRgba(pixel), factor);
        pixel = scaled.GetPacked();
    }
}

void CKelmarImage::ScaleAlpha(float factor)
{
    ScaleAlphaInRect(factor, CRect(m_width, m_height));
}

void CKelmarImage::ScaleAlphaInRect(float factor, const CRect& rect)
{
    // The negated test makes NaN return as well.
    if (!(factor < 1.0f))
    {
        return;
    }
    const int64_t left = std::max<int64_t>(0, rect.GetX());
    const int64_t top = std::max<int64_t>(0, rect.GetY());
    const int64_t right = std::min<int64_t>(m_width, static_cast<int64_t>(rect.GetX()) + rect.GetWidth());
    const int64_t bottom = std::min<int64_t>(m_height, static_cast<int64_t>(rect.GetY()) + rect.GetHeight());
    if (left >= right || top >= bottom)
    {
        return;
    }
    // Each of the 256 alphas scaled once, as a pixel would be: a running
    // chase fades part of every level bar at each step.
    uint32_t scaled[256];
    for (uint32_t alpha = 0; alpha < 256; ++alpha)
    {
        CRgba pixel(alpha << 24);
        pixel.ScaleAlpha(factor);
        scaled[alpha] = pixel.GetPacked() & 0xFF000000u;
    }
    for (int64_t row = top; row < bottom; ++row)
    {
        uint32_t* line = Row(static_cast<uint32_t>(row));
        for (int64_t column = left; column < right; ++column)
        {
            // Only the alpha byte is looked up; the colour bytes stay.
            line[column] = (line[column] & 0x00FFFFFFu) | scaled[line[column] >> 24];
        }
    }
}

void CKelmarImage::Lighten(float amount)
{
    // Only amounts in (0, 1] do anything, and NaN fails the test.
    if (!(amount > 0.0f && amount <= 1.0f))
    {
        return;
    }
    for (uint32_t& pixel : m_pixels)
    {
        CRgba lighter(pixel);
        lighter.AddLightness(amount);
        pixel = lighter.GetPacked();
    }
}

void CKelmarImage::Multiply(const CRgba& colour)
{
    // An all-255 colour is skipped without touching the pixels.
    if (colour.GetPacked() == 0xFFFFFFFFu)
    {
        return;
    }
    for (uint32_t& pixel : m_pixels)
    {
        CRgba product(pixel);
        product.Multiply(colour);
        pixel = product.GetPacked();
    }
}

void CKelmarImage::FlattenOnBlack()
{
    for (uint32_t& pixel : m_pixels)
    {
        CRgba flat(pixel);
        flat.FlattenOnBlack();
        pixel = flat.GetPacked();
    }
}

void CKelmarImage::Overlay(const CRgba& colour)
{
    // An opaque colour simply fills the image. Otherwise the colour is flattened on black, and
    // every pixel, alpha included, moves toward it by the colour's alpha factor.
    if (colour.GetAlpha() == 255)
    {
        Fill(colour, false);
        return;
    }
    CRgba flat(colour);
    flat.FlattenOnBlack();
    const float t = colour.GetAlphaFactor();
    for (uint32_t& pixel : m_pixels)
    {
        pixel = BlendPacked(pixel, flat.GetPacked(), t);
    }
}

void CKelmarImage::Darken(const CKelmarImage& other)
{
    const CKelmarImage copy(&other == this ? other : CKelmarImage());
    const CKelmarImage& with = &other == this ? copy : other;
    for (uint32_t row = 0; row < m_height; ++row)
    {
        uint32_t* line = Row(row);
        for (uint32_t column = 0; column < m_width; ++column)
        {
            // Pixels beyond the other image's size become opaque black. Inside it, CRgba::MinRgb
            // combines the two pixels.
            if (column >= with.m_width || row >= with.m_height)
            {
                line[column] = kOpaqueBlack;
                continue;
            }
            CRgba darker(line[column]);
            darker.MinRgb(CRgba(with.Row(row)[column]));
            line[column] = darker.GetPacked();
        }
    }
}

void CKelmarImage::Crossfade(const CKelmarImage& a, const CKelmarImage& b, float t)
{
    // At either end the chosen image is copied whole, size included. Between the ends this image
    // keeps its own size.
    if (t <= 0.0f)
    {
        *this = CKelmarImage(a);
        return;
    }
    if (t >= 1.0f)
    {
        *this = CKelmarImage(b);
        return;
    }
    const CKelmarImage first(&a == this ? a : CKelmarImage());
    const CKelmarImage second(&b == this ? b : CKelmarImage());
    const CKelmarImage& from = &a == this ? first : a;
    const CKelmarImage& to = &b == this ? second : b;
    for (uint32_t row = 0; row < m_height; ++row)
    {
        uint32_t* line = Row(row);
        for (uint32_t column = 0; column < m_width; ++column)
        {
            // GetPixel gives transparent black where a or b is smaller than this image.
            line[column] = BlendPacked(from.GetPixel(column, row), to.GetPixel(column, row), t);
        }
    }
}

void CKelmarImage::FromText(const std::string& text)
{
    std::istringstream in(text);
    long width = 0;
    long height = 0;
    // Expects "width height" followed by one hex token per pixel in row-major order. Example: "2 1
    // ff0000 00ff00" gives a 2x1 image of two opaque pixels. Text that does not start with two
    // numbers leaves the image unchanged.
    if (!(in >> width >> height))
    {
        return;
    }
    // Negative sides become 0, and the min is taken in long before the cast, so a huge value
    // cannot wrap. The pixels are kept, not discarded.
    Resize(width < 0 ? 0u : ClampSide(static_cast<uint32_t>(std::min<long>(width, kMaxSide))),
           height < 0 ? 0u : ClampSide(static_cast<uint32_t>(std::min<long>(height, kMaxSide))), false);
    std::string token;
    for (uint32_t& pixel : m_pixels)
    {
        // When the tokens run out, the remaining pixels keep what Resize left in them.
        if (!(in >> token))
        {
            return;
        }
        const unsigned long value = std::strtoul(token.c_str(), nullptr, 16);
        // Only the low 24 bits of a token are used, and alpha is forced to 255. A token that is
        // not hex reads as 0, which is opaque black.
        pixel = (static_cast<uint32_t>(value) & 0x00FFFFFFu) | 0xFF000000u;
    }
}

bool CKelmarImage::SavePng(const std::string& path) const
{
    // libgd has no empty image.
    if (m_pixels.empty())
    {
        return false;
    }
    gdImagePtr image = gdImageCreateTrueColor(m_width, m_height);
    if (!image)
    {
        return false;
    }
    // gdTrueColor takes only red, green and blue, so the saved PNG has no alpha.
    for (uint32_t row = 0; row < m_height; ++row)
    {
        const uint32_t* line = Row(row);
        for (uint32_t column = 0; column < m_width; ++column)
        {
            const CRgba pixel(line[column]);
            gdImageSetPixel(image, static_cast<int>(column), static_cast<int>(row),
                            gdTrueColor(pixel.GetRed(), pixel.GetGreen(), pixel.GetBlue()));
        }
    }
    bool written = false;
    if (FILE* file = std::fopen(path.c_str(), "wb"))
    {
        gdImagePng(image, file);
        // Success needs both no stream error and a successful close. When the file cannot be
        // opened, written stays false.
        written = std::ferror(file) == 0;
        written = std::fclose(file) == 0 && written;
    }
    gdImageDestroy(image);
    return written;
}
