/*
 * Rasterises shapes, text and noise into a float RGBA pixel grid and writes it out as PNG or BMP.
 * Each shape gives a signed distance from a pixel centre to its outline, negative inside. Cover
 * turns that distance into coverage over a bounding box and hands it to Blend, which composites
 * straight-alpha colour. Text is drawn white on black into a scratch libgd image, and its red
 * channel is then blended as coverage. The font path is a file-level string shared by every
 * canvas, so SetFont must run before text calls can produce glyphs.
 */
#include "tools/resgen/Canvas.h"

#include <gd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace
{
// Empty until SetFont is called; Text draws nothing while it is empty.
std::string g_fontPath;

float Clamp01(double value)
{
    return static_cast<float>(std::min(1.0, std::max(0.0, value)));
}

// Coverage of a pixel whose centre lies at the signed distance from an edge.
float CoverageOf(double distance)
{
    // A centre exactly on the edge gets 0.5, one at -0.5 or deeper gets 1, and one at +0.5 or
    // further gets 0, so the antialiased band is one pixel wide.
    return Clamp01(0.5 - distance);
}

double RoundRectDistance(double px, double py, double x, double y, double width, double height, double radius)
{
    const double cx = x + width / 2;
    const double cy = y + height / 2;
    // The radius is clamped to half the shorter side, so a 10x4 box with radius 5 uses r = 2.
    const double r = std::min(radius, std::min(width, height) / 2);
    const double qx = std::fabs(px - cx) - (width / 2 - r);
    const double qy = std::fabs(py - cy) - (height / 2 - r);
    const double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
    // Trace for the box (0, 0, 2, 2) with r 0 at centre (0.5, 0.5): qx = qy = -0.5, the outside
    // term is 0, and the result is -0.5, giving full coverage. At (2.5, 0.5), qx = 0.5 and the
    // result is 0.5, giving no coverage. This matches the pixel-edge convention.
    return outside + std::min(std::max(qx, qy), 0.0) - r;
}

double SegmentDistance(double px, double py, double x0, double y0, double x1, double y1)
{
    const double dx = x1 - x0;
    const double dy = y1 - y0;
    const double length = dx * dx + dy * dy;
    // The projection t is clamped to 0..1, so points beyond an end measure to that end point,
    // which gives round caps. A zero-length segment uses t = 0 and measures to its single point.
    double t = length > 0 ? ((px - x0) * dx + (py - y0) * dy) / length : 0;
    t = std::min(1.0, std::max(0.0, t));
    return std::hypot(px - (x0 + t * dx), py - (y0 + t * dy));
}

struct GdImageDeleter
{
    // Used by GdImage so libgd images are destroyed on every return path.
    void operator()(gdImagePtr image) const
    {
        if (image)
        {
            gdImageDestroy(image);
        }
    }
};
using GdImage = std::unique_ptr<gdImage, GdImageDeleter>;

// libgd's FreeType renderer at 72 dots per inch, so a size in points is a
// size in pixels.
char* DrawFreeType(gdImagePtr image, int brect[8], int colour, double size, int x, int y,
                   const std::string& text)
{
    gdFTStringExtra extra{};
    extra.flags = gdFTEX_RESOLUTION;
    extra.hdpi = 72;
    extra.vdpi = 72;
    // With a null image, libgd only fills brect, which is how the measuring calls use it. A
    // non-null return is libgd's error message.
    return gdImageStringFTEx(image, brect, colour, const_cast<char*>(g_fontPath.c_str()), size, 0.0, x, y,
                             const_cast<char*>(text.c_str()), &extra);
}
} // namespace

Colour Rgb(int red, int green, int blue, int alpha)
{
    // No clamping, so arguments outside 0..255 give channels outside 0..1.
    return Colour{red / 255.0f, green / 255.0f, blue / 255.0f, alpha / 255.0f};
}

Colour Mix(const Colour& from, const Colour& to, float t)
{
    // Linear interpolation with t unclamped: t 0 gives from, and t 1 gives to.
    return Colour{from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
                  from.a + (to.a - from.a) * t};
}

Colour WithAlpha(const Colour& colour, float alpha)
{
    return Colour{colour.r, colour.g, colour.b, alpha};
}

float HashNoise(int x, int y, uint32_t seed)
{
    // Unsigned arithmetic wraps, so any coordinates and seed are valid, and the same inputs always
    // give the same value.
    uint32_t h =
        static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // The low 24 bits are divided by 2^24 - 1, so the result lies in 0..1 inclusive.
    return (h & 0xFFFFFFu) / 16777215.0f;
}

// Negative sizes become 0, leaving no pixels. Default Colour is all zero, so a new canvas is
// transparent black.
CCanvas::CCanvas(int width, int height)
    : m_width(std::max(0, width)), m_height(std::max(0, height)),
      m_pixels(static_cast<size_t>(m_width) * m_height)
{
}

void CCanvas::SetFont(const std::string& path)
{
    g_fontPath = path;
}

void CCanvas::Blend(int x, int y, const Colour& colour, float coverage)
{
    // Pixels off the canvas are dropped, so shapes may extend past its edges.
    if (x < 0 || y < 0 || x >= m_width || y >= m_height || coverage <= 0)
    {
        return;
    }
    Colour& pixel = At(x, y);
    const float source = colour.a * std::min(1.0f, coverage);
    // Source-over with straight alpha: the result alpha is s + d(1 - s).
    const float alpha = source + pixel.a * (1 - source);
    // This avoids dividing by zero when both source and destination are fully transparent.
    if (alpha <= 0)
    {
        pixel = Colour{};
        return;
    }
    const float keep = pixel.a * (1 - source);
    // Colour is the average of source and destination weighted by s and d(1 - s), divided by alpha
    // to stay unpremultiplied. Example: white at coverage 0.5 over opaque black gives alpha 1,
    // keep 0.5 and r 0.5.
    pixel.r = (colour.r * source + pixel.r * keep) / alpha;
    pixel.g = (colour.g * source + pixel.g * keep) / alpha;
    pixel.b = (colour.b * source + pixel.b * keep) / alpha;
    pixel.a = alpha;
}

void CCanvas::Fill(const Colour& colour)
{
    // Overwrites every pixel without blending.
    std::fill(m_pixels.begin(), m_pixels.end(), colour);
}

void CCanvas::Clear(int x, int y, int width, int height, const Colour& colour)
{
    // The rectangle is clipped to the canvas; a zero or negative width or height touches nothing.
    for (int row = std::max(0, y); row < std::min(m_height, y + height); ++row)
    {
        for (int column = std::max(0, x); column < std::min(m_width, x + width); ++column)
        {
            At(column, row) = colour;
        }
    }
}

template <typename Distance>
void CCanvas::Cover(double x0, double y0, double x1, double y1, Distance distance, const Colour& colour)
{
    // The box grows by a pixel on each side and is clipped, so edge pixels whose centres lie just
    // outside still get their partial coverage.
    const int left = std::max(0, static_cast<int>(std::floor(x0)) - 1);
    const int top = std::max(0, static_cast<int>(std::floor(y0)) - 1);
    const int right = std::min(m_width, static_cast<int>(std::ceil(x1)) + 1);
    const int bottom = std::min(m_height, static_cast<int>(std::ceil(y1)) + 1);
    for (int y = top; y < bottom; ++y)
    {
        for (int x = left; x < right; ++x)
        {
            // Coverage is sampled once, at the pixel centre.
            const float coverage = CoverageOf(distance(x + 0.5, y + 0.5));
            if (coverage > 0)
            {
                Blend(x, y, colour, coverage);
            }
        }
    }
}

void CCanvas::Rect(double x, double y, double width, double height, const Colour& colour)
{
    // Radius 0 gives square corners through the same distance function.
    RoundRect(x, y, width, height, 0, colour);
}

void CCanvas::RoundRect(double x, double y, double width, double height, double radius, const Colour& colour)
{
    if (width <= 0 || height <= 0)
    {
        return;
    }
    Cover(
        x, y, x + width, y + height,
        [&](double px, double py) { return RoundRectDistance(px, py, x, y, width, height, radius); }, colour);
}

void CCanvas::RoundRectGradient(double x, double y, double width, double height, double radius,
                                const Colour& top, const Colour& bottom)
{
    if (width <= 0 || height <= 0)
    {
        return;
    }
    const int left = std::max(0, static_cast<int>(std::floor(x)) - 1);
    const int first = std::max(0, static_cast<int>(std::floor(y)) - 1);
    const int right = std::min(m_width, static_cast<int>(std::ceil(x + width)) + 1);
    const int last = std::min(m_height, static_cast<int>(std::ceil(y + height)) + 1);
    for (int row = first; row < last; ++row)
    {
        // The colour is fixed per row from the row centre's place in the box, clamped, so the
        // margin rows take the end colours.
        const Colour colour = Mix(top, bottom, Clamp01((row + 0.5 - y) / height));
        for (int column = left; column < right; ++column)
        {
            const float coverage =
                CoverageOf(RoundRectDistance(column + 0.5, row + 0.5, x, y, width, height, radius));
            if (coverage > 0)
            {
                Blend(column, row, colour, coverage);
            }
        }
    }
}

void CCanvas::StrokeRoundRect(double x, double y, double width, double height, double radius, double line,
                              const Colour& colour)
{
    // The stroke lies inside the rectangle, so a frame never grows past it.
    const double half = line / 2;
    Cover(
        x, y, x + width, y + height,
        [&](double px, double py)
        {
            return std::fabs(RoundRectDistance(px, py, x + half, y + half, width - line, height - line,
                                               std::max(0.0, radius - half))) -
                   half;
        },
        colour);
}

void CCanvas::Circle(double cx, double cy, double radius, const Colour& colour)
{
    Cover(
        cx - radius, cy - radius, cx + radius, cy + radius,
        [&](double px, double py) { return std::hypot(px - cx, py - cy) - radius; }, colour);
}

void CCanvas::Ring(double cx, double cy, double radius, double line, const Colour& colour)
{
    Cover(
        cx - radius - line, cy - radius - line, cx + radius + line, cy + radius + line,
        [&](double px, double py) { return std::fabs(std::hypot(px - cx, py - cy) - radius) - line / 2; },
        colour);
}

void CCanvas::Glow(double cx, double cy, double radius, const Colour& colour)
{
    // Glow bypasses Cover, and its box edges are truncated toward zero.
    const int left = std::max(0, static_cast<int>(cx - radius));
    const int top = std::max(0, static_cast<int>(cy - radius));
    const int right = std::min(m_width, static_cast<int>(cx + radius) + 1);
    const int bottom = std::min(m_height, static_cast<int>(cy + radius) + 1);
    for (int y = top; y < bottom; ++y)
    {
        for (int x = left; x < right; ++x)
        {
            const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy) / radius;
            if (d < 1)
            {
                // Quadratic falloff with d as a fraction of the radius: 1 at the centre, 0.25 at
                // half the radius and 0 at the rim.
                const double fade = (1 - d) * (1 - d);
                Blend(x, y, colour, static_cast<float>(fade));
            }
        }
    }
}

void CCanvas::Line(double x0, double y0, double x1, double y1, double width, const Colour& colour)
{
    const double half = width / 2;
    Cover(
        std::min(x0, x1) - half, std::min(y0, y1) - half, std::max(x0, x1) + half, std::max(y0, y1) + half,
        [&](double px, double py) { return SegmentDistance(px, py, x0, y0, x1, y1) - half; }, colour);
}

void CCanvas::Polyline(const std::vector<Vec>& points, double width, const Colour& colour, bool closed)
{
    if (points.size() < 2)
    {
        return;
    }
    // One pass over the union of the segments, so joints are not drawn twice.
    double x0 = points[0].x, y0 = points[0].y, x1 = x0, y1 = y0;
    for (const Vec& p : points)
    {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    const double half = width / 2;
    // A closed polyline adds the segment from the last point back to the first, through the modulo
    // below.
    const size_t count = closed ? points.size() : points.size() - 1;
    Cover(
        x0 - half, y0 - half, x1 + half, y1 + half,
        [&](double px, double py)
        {
            double best = 1e9;
            for (size_t i = 0; i < count; ++i)
            {
                const Vec& a = points[i];
                const Vec& b = points[(i + 1) % points.size()];
                best = std::min(best, SegmentDistance(px, py, a.x, a.y, b.x, b.y));
            }
            // The minimum over all segments yields one coverage per pixel, so overlapping segments
            // at joints do not blend twice.
            return best - half;
        },
        colour);
}

void CCanvas::Polygon(const std::vector<Vec>& points, const Colour& colour)
{
    if (points.size() < 3)
    {
        return;
    }
    double x0 = points[0].x, y0 = points[0].y, x1 = x0, y1 = y0;
    for (const Vec& p : points)
    {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    // Signed distance to the outline, negative inside (even-odd rule).
    Cover(
        x0, y0, x1, y1,
        [&](double px, double py)
        {
            double best = 1e9;
            bool inside = false;
            // j trails i, so every edge is visited, with the closing edge from the last point to
            // the first visited first.
            for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++)
            {
                const Vec& a = points[i];
                const Vec& b = points[j];
                best = std::min(best, SegmentDistance(px, py, a.x, a.y, b.x, b.y));
                // This is a ray cast toward +x. It only divides when the edge straddles py, so b.y
                // never equals a.y there. Each crossing right of px toggles inside.
                if ((a.y > py) != (b.y > py) && px < (b.x - a.x) * (py - a.y) / (b.y - a.y) + a.x)
                {
                    inside = !inside;
                }
            }
            // Inside points get the negated distance, so interior pixels are fully covered and the
            // boundary is antialiased.
            return inside ? -best : best;
        },
        colour);
}

void CCanvas::Arc(double cx, double cy, double radius, double fromDegrees, double toDegrees, double width,
                  const Colour& colour)
{
    std::vector<Vec> points;
    // Roughly one point every 4 degrees, with at least 8 segments; 90 degrees gives 22 steps.
    const int steps = std::max(8, static_cast<int>(std::fabs(toDegrees - fromDegrees) / 4));
    for (int i = 0; i <= steps; ++i)
    {
        const double angle = (fromDegrees + (toDegrees - fromDegrees) * i / steps) * M_PI / 180.0;
        // Raster y grows downward, so increasing angles run clockwise on screen.
        points.push_back({cx + radius * std::cos(angle), cy + radius * std::sin(angle)});
    }
    Polyline(points, width, colour);
}

double CCanvas::TextWidth(const std::string& text, double size)
{
    if (text.empty())
    {
        return 0;
    }
    int brect[8] = {};
    // If measuring fails, for example with no usable font, the width is 0.
    if (DrawFreeType(nullptr, brect, 0, size, 0, 0, text) != nullptr)
    {
        return 0;
    }
    // The width is the x distance from the lower-left to the lower-right corner of the box.
    return brect[2] - brect[0];
}

double CCanvas::CapHeight(double size)
{
    int brect[8] = {};
    if (DrawFreeType(nullptr, brect, 0, size, 0, 0, "H") != nullptr)
    {
        // Without a measurable glyph, the cap height falls back to 0.7 of the size.
        return size * 0.7;
    }
    // brect is relative to the baseline origin, so this is the lower-left y minus the upper-left
    // y.
    return brect[1] - brect[7];
}

void CCanvas::Text(const std::string& text, double size, const Colour& colour, double x, double baseline,
                   int align)
{
    if (text.empty() || g_fontPath.empty())
    {
        return;
    }
    int brect[8] = {};
    if (DrawFreeType(nullptr, brect, 0, size, 0, 0, text) != nullptr)
    {
        return;
    }
    // The box is measured at origin 0, 0, where the top is negative above the baseline and left
    // can be nonzero because of side bearing.
    const int left = std::min(brect[0], brect[6]);
    const int right = std::max(brect[2], brect[4]);
    const int top = std::min(brect[5], brect[7]);
    const int bottom = std::max(brect[1], brect[3]);
    const int pad = 2;
    const int width = right - left + 2 * pad;
    const int height = bottom - top + 2 * pad;
    // The scratch image is sized to the box plus 2 pixels of padding on every side.
    GdImage image(gdImageCreateTrueColor(width, height));
    if (!image)
    {
        return;
    }
    // White on black: the red channel is the glyphs' coverage.
    gdImageFilledRectangle(image.get(), 0, 0, width - 1, height - 1, gdTrueColor(0, 0, 0));
    // This origin puts the glyphs' box at the pad in the scratch image.
    const int originX = pad - left;
    const int originY = pad - top;
    DrawFreeType(image.get(), brect, gdTrueColor(255, 255, 255), size, originX, originY, text);
    const double advance = right - left;
    double startX = x;
    if (align == 1)
    {
        startX = x - advance / 2;
    }
    else if (align == 2)
    {
        startX = x - advance;
    }
    // The box's left edge, not the pen origin, lands at startX.
    const int offsetX = static_cast<int>(std::lround(startX)) - pad;
    // Scratch row originY, which holds the baseline, lands on the requested baseline.
    const int offsetY = static_cast<int>(std::lround(baseline)) - originY;
    for (int row = 0; row < height; ++row)
    {
        for (int column = 0; column < width; ++column)
        {
            const int pixel = gdImageGetTrueColorPixel(image.get(), column, row);
            // Antialiased white glyphs on black give red values equal to their coverage.
            const float coverage = gdTrueColorGetRed(pixel) / 255.0f;
            if (coverage > 0)
            {
                Blend(offsetX + column, offsetY + row, colour, coverage);
            }
        }
    }
}

void CCanvas::TextCentred(const std::string& text, double size, const Colour& colour, double cx, double cy)
{
    // The baseline sits half a cap height below cy. Example: a cap height of 14 at cy 50 gives
    // baseline 57.
    Text(text, size, colour, cx, cy + CapHeight(size) / 2, 1);
}

void CCanvas::BrushedNoise(int x, int y, int width, int height, float strength, uint32_t seed)
{
    for (int row = std::max(0, y); row < std::min(m_height, y + height); ++row)
    {
        // Streaks: the noise changes slowly along a row and fast across rows.
        const float rowShade = HashNoise(0, row, seed) - 0.5f;
        for (int column = std::max(0, x); column < std::min(m_width, x + width); ++column)
        {
            const int cell = column / 24;
            const float t = (column % 24) / 24.0f;
            // Interpolated between hash values at 24-pixel cells, so it varies slowly along the
            // row.
            const float along =
                HashNoise(cell, row, seed + 1) * (1 - t) + HashNoise(cell + 1, row, seed + 1) * t - 0.5f;
            const float grain = HashNoise(column, row, seed + 2) - 0.5f;
            // Each term lies within -0.5..0.5 and the weights sum to 1, so delta stays within plus
            // or minus strength/2. Alpha is left unchanged.
            const float delta = strength * (0.5f * rowShade + 0.35f * along + 0.15f * grain);
            Colour& pixel = At(column, row);
            pixel.r = Clamp01(pixel.r + delta);
            pixel.g = Clamp01(pixel.g + delta);
            pixel.b = Clamp01(pixel.b + delta);
        }
    }
}

void CCanvas::Paste(const CCanvas& source, int x, int y)
{
    for (int row = 0; row < source.Height(); ++row)
    {
        for (int column = 0; column < source.Width(); ++column)
        {
            const Colour& pixel = source.At(column, row);
            if (pixel.a > 0)
            {
                // The source pixel's own alpha does the blending at full coverage, and Blend clips
                // pixels that fall off this canvas.
                Blend(x + column, y + row, pixel, 1.0f);
            }
        }
    }
}

void CCanvas::ScaleAlpha(float factor)
{
    for (Colour& pixel : m_pixels)
    {
        // Factors above 1 saturate at alpha 1.
        pixel.a = Clamp01(pixel.a * factor);
    }
}

namespace
{
int ToByte(float value)
{
    // Clamps, then rounds to the nearest of 0..255.
    return static_cast<int>(std::lround(Clamp01(value) * 255.0));
}

// libgd keeps alpha in 7 bits, 0 opaque and 127 transparent, and writes it
// to PNG as 255 - (2a + a / 64). Picks the stored value that comes back
// nearest to the 8-bit alpha, so opaque and transparent stay exact.
int ToGdAlpha(int alpha)
{
    int best = 0;
    int bestError = 1000;
    for (int stored = 0; stored <= 127; ++stored)
    {
        const int written = 255 - ((stored << 1) + (stored >> 6));
        const int error = std::abs(written - alpha);
        // The strict comparison keeps the first stored value with the smallest error. Example:
        // alpha 128 picks 63, which writes 129 with error 1, over 64, which writes 126.
        if (error < bestError)
        {
            best = stored;
            bestError = error;
        }
    }
    return best;
}
} // namespace

bool CCanvas::SavePng(const std::string& path) const
{
    if (m_width <= 0 || m_height <= 0)
    {
        return false;
    }
    GdImage image(gdImageCreateTrueColor(m_width, m_height));
    if (!image)
    {
        return false;
    }
    // Blending is off so each set pixel is stored as given rather than composited onto the new
    // image, and SaveAlpha keeps the alpha channel in the PNG.
    gdImageAlphaBlending(image.get(), 0);
    gdImageSaveAlpha(image.get(), 1);
    for (int y = 0; y < m_height; ++y)
    {
        for (int x = 0; x < m_width; ++x)
        {
            const Colour& pixel = At(x, y);
            const int alpha = ToByte(pixel.a);
            // Fully transparent pixels carry no colour: fewer bytes, same picture.
            const int colour = alpha == 0 ? gdTrueColorAlpha(0, 0, 0, 127)
                                          : gdTrueColorAlpha(ToByte(pixel.r), ToByte(pixel.g),
                                                             ToByte(pixel.b), ToGdAlpha(alpha));
            gdImageSetPixel(image.get(), x, y, colour);
        }
    }
    int size = 0;
    // Compression level 6. The buffer belongs to libgd and is freed with gdFree.
    void* data = gdImagePngPtrEx(image.get(), &size, 6);
    if (!data)
    {
        return false;
    }
    FILE* file = std::fopen(path.c_str(), "wb");
    bool written = false;
    if (file)
    {
        written = std::fwrite(data, 1, static_cast<size_t>(size), file) == static_cast<size_t>(size);
        // A failed close, such as an unflushed write, also counts as failure.
        written = std::fclose(file) == 0 && written;
    }
    gdFree(data);
    return written;
}

bool CCanvas::SaveBmp(const std::string& path) const
{
    if (m_width <= 0 || m_height <= 0)
    {
        return false;
    }
    std::vector<uint8_t> bytes;
    auto put16 = [&](uint32_t v)
    {
        bytes.push_back(static_cast<uint8_t>(v));
        bytes.push_back(static_cast<uint8_t>(v >> 8));
    };
    auto put32 = [&](uint32_t v)
    {
        put16(v & 0xFFFF);
        put16(v >> 16);
    };
    const uint32_t imageBytes = static_cast<uint32_t>(m_width) * m_height * 4;
    bytes.push_back('B');
    bytes.push_back('M');
    // The file size is the 14-byte file header plus the 40-byte info header plus the pixels,
    // written little-endian by put16 and put32.
    put32(14 + 40 + imageBytes);
    put32(0);
    put32(14 + 40);
    put32(40);
    put32(static_cast<uint32_t>(m_width));
    // A positive height means bottom-up rows, which is why the loop below starts at the last row.
    put32(static_cast<uint32_t>(m_height));
    put16(1);
    put16(32);
    put32(0); // no compression
    put32(imageBytes);
    // 2835 pixels per metre is about 72 dots per inch.
    put32(2835);
    put32(2835);
    // Zero palette colours and zero important colours, since 32-bit pixels use no palette.
    put32(0);
    put32(0);
    // At 4 bytes a pixel, each row is already a multiple of 4, so no row padding is needed.
    for (int y = m_height - 1; y >= 0; --y)
    {
        for (int x = 0; x < m_width; ++x)
        {
            const Colour& pixel = At(x, y);
            bytes.push_back(static_cast<uint8_t>(ToByte(pixel.b)));
            bytes.push_back(static_cast<uint8_t>(ToByte(pixel.g)));
            bytes.push_back(static_cast<uint8_t>(ToByte(pixel.r)));
            // Alpha is stored straight, and transparent pixels keep their colour here, unlike in
            // the PNG.
            bytes.push_back(static_cast<uint8_t>(ToByte(pixel.a)));
        }
    }
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
    {
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}
