#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A colour with straight (not premultiplied) channels from 0 to 1.
struct Colour
{
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 0;
};

Colour Rgb(int red, int green, int blue, int alpha = 255);
Colour Mix(const Colour& from, const Colour& to, float t);
Colour WithAlpha(const Colour& colour, float alpha);

struct Vec
{
    double x;
    double y;
};

// The generator's drawing surface: a float RGBA raster, transparent at first,
// with antialiased shapes (coverage from signed distances) and text through
// libgd's FreeType renderer. Everything is deterministic: no clock, no
// randomness but the fixed-seed noise below.
class CCanvas
{
public:
    CCanvas(int width, int height);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    const Colour& At(int x, int y) const { return m_pixels[static_cast<size_t>(y) * m_width + x]; }
    Colour& At(int x, int y) { return m_pixels[static_cast<size_t>(y) * m_width + x]; }

    // Composites the colour over the pixel with the given coverage.
    void Blend(int x, int y, const Colour& colour, float coverage);
    void Fill(const Colour& colour);
    // Every pixel of the rectangle replaced, alpha included.
    void Clear(int x, int y, int width, int height, const Colour& colour);

    // Shapes take pixel-edge coordinates: a rectangle (0, 0, 2, 2) covers
    // exactly the four pixels of the corner.
    void Rect(double x, double y, double width, double height, const Colour& colour);
    void RoundRect(double x, double y, double width, double height, double radius, const Colour& colour);
    // Vertical gradient from top to bottom.
    void RoundRectGradient(double x, double y, double width, double height, double radius, const Colour& top,
                           const Colour& bottom);
    void StrokeRoundRect(double x, double y, double width, double height, double radius, double line,
                         const Colour& colour);
    void Circle(double cx, double cy, double radius, const Colour& colour);
    void Ring(double cx, double cy, double radius, double line, const Colour& colour);
    // A radial glow: full colour at the centre fading to nothing at the radius.
    void Glow(double cx, double cy, double radius, const Colour& colour);
    void Line(double x0, double y0, double x1, double y1, double width, const Colour& colour);
    void Polyline(const std::vector<Vec>& points, double width, const Colour& colour, bool closed = false);
    void Polygon(const std::vector<Vec>& points, const Colour& colour);
    // An arc of a circle, angles in degrees clockwise from 3 o'clock.
    void Arc(double cx, double cy, double radius, double fromDegrees, double toDegrees, double width,
             const Colour& colour);

    // Text in the drawing font at a pixel height (em size). The anchor is the
    // left end, the centre or the right end of the baseline (align 0, 1, 2).
    void Text(const std::string& text, double size, const Colour& colour, double x, double baseline,
              int align = 0);
    // Text centred on a point, vertically by the height of a capital letter.
    void TextCentred(const std::string& text, double size, const Colour& colour, double cx, double cy);
    static double TextWidth(const std::string& text, double size);
    static double CapHeight(double size);

    // Fine horizontal streaks of brushed metal, a small change of brightness.
    void BrushedNoise(int x, int y, int width, int height, float strength, uint32_t seed);
    // The other canvas composited over this one at (x, y).
    void Paste(const CCanvas& source, int x, int y);
    // Multiplies every alpha (a fade of the whole picture).
    void ScaleAlpha(float factor);

    // Writes a PNG through libgd; false when the file could not be written.
    bool SavePng(const std::string& path) const;
    // Writes an uncompressed 32-bit BMP (bottom-up rows, blue green red alpha).
    bool SaveBmp(const std::string& path) const;

    // The font file every text is drawn with; set once by the generator.
    static void SetFont(const std::string& path);

private:
    template <typename Distance>
    void Cover(double x0, double y0, double x1, double y1, Distance distance, const Colour& colour);

    int m_width;
    int m_height;
    std::vector<Colour> m_pixels;
};

// Deterministic hash noise in 0..1 from integer coordinates and a seed.
float HashNoise(int x, int y, uint32_t seed);
