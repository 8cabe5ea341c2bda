/*
 * Draws small glyph pictures for the resource generator: tintable frame pieces, a grip, swatch and
 * icons, lamp and shutter states, movement-shape and order glyphs, badges and prism spots. Each
 * Draw function paints one picture into the canvas it is given, most of them on a 32-unit layout
 * with its centre hard-coded at (16, 16). The file-local helpers do the shared work. FramePiece
 * turns a signed distance into per-pixel coverage, Curve samples a closed parametric path, and
 * Arrow puts a triangular head on a line.
 */
#include "tools/resgen/Drawings.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
// Shared stroke colours: the light one draws active shapes, and the muted one draws off, missing
// and empty states.
const Colour kStroke = Rgb(228, 233, 240);
const Colour kMuted = Rgb(150, 156, 166);

// Narrows a value to the 0..1 range of a Colour channel, so a signed distance can be turned
// straight into anti-aliased coverage.
float Clamp01(double value)
{
    return static_cast<float>(std::min(1.0, std::max(0.0, value)));
}

// Signed distance to the outline of a frame whose top-left corner is rounded
// with the radius (negative inside).
double CornerDistance(double px, double py, double radius)
{
    // Inside the corner's radius-sized square, the outline is the arc centred at (radius, radius).
    // For example, radius 6 and pixel centre (0.5, 0.5) give hypot(5.5, 5.5) − 6 ≈ 1.78, which is
    // outside, so that pixel stays clear.
    if (px < radius && py < radius)
    {
        return std::hypot(px - radius, py - radius) - radius;
    }
    // Elsewhere the nearer straight edge, left or top, bounds the frame, so the distance is minus
    // the smaller coordinate.
    return -std::min(px, py);
}

// A frame piece: white, opaque on the border line, the frame's own interior
// alpha inside, transparent outside the rounded corner. The frame builder
// pastes the pieces over an interior of that same alpha, so once a widget
// tints the frame (red, green and blue replaced, alpha kept) the pieces
// continue the inside without a seam.
void FramePiece(CCanvas& canvas, float interiorAlpha, double line, bool corner)
{
    // The arc ends two units short of the piece's right and bottom edges, so the last columns and
    // rows continue as straight border.
    const double radius = canvas.Width() - 2.0;
    for (int y = 0; y < canvas.Height(); ++y)
    {
        for (int x = 0; x < canvas.Width(); ++x)
        {
            // Pixels are sampled at their centres. A side piece measures only from its top edge,
            // so it becomes a horizontal strip of border over interior.
            const double d = corner ? CornerDistance(x + 0.5, y + 0.5, radius) : -(y + 0.5);
            const float outer = Clamp01(0.5 - d);
            const float inner = Clamp01(0.5 - (d + line));
            const float alpha = inner * interiorAlpha + (outer - inner);
            canvas.At(x, y) = alpha > 0 ? Colour{1, 1, 1, alpha} : Colour{};
        }
    }
}

// Samples t from 0 to 2π at steps + 1 points, so the last point repeats the first and the polyline
// closes. The offsets put the curve on the centre (16, 16). Captureless lambdas are passed as the
// plain function pointers.
std::vector<Vec> Curve(int steps, double (*fx)(double), double (*fy)(double))
{
    std::vector<Vec> points;
    for (int i = 0; i <= steps; ++i)
    {
        const double t = 2 * M_PI * i / steps;
        points.push_back({16 + fx(t), 16 + fy(t)});
    }
    return points;
}

void Arrow(CCanvas& canvas, double x0, double y0, double x1, double y1, const Colour& colour)
{
    canvas.Line(x0, y0, x1, y1, 2.2, colour);
    // The head's tip is pushed 1.5 units past the end so it covers the line's end. Its two base
    // corners sit head units back, at ±0.5 radians from the shaft.
    const double angle = std::atan2(y1 - y0, x1 - x0);
    const double head = 5.5;
    canvas.Polygon({{x1 + 1.5 * std::cos(angle), y1 + 1.5 * std::sin(angle)},
                    {x1 - head * std::cos(angle - 0.5), y1 - head * std::sin(angle - 0.5)},
                    {x1 - head * std::cos(angle + 0.5), y1 - head * std::sin(angle + 0.5)}},
                   colour);
}
} // namespace

namespace Draw
{
void FrameCorner(CCanvas& canvas, float interiorAlpha, double line)
{
    FramePiece(canvas, interiorAlpha, line, true);
}

void FrameSide(CCanvas& canvas, float interiorAlpha, double line)
{
    FramePiece(canvas, interiorAlpha, line, false);
}

void CaptionCorner(CCanvas& canvas)
{
    // The caption bar's picture is 60 % opaque; its corner continues that.
    FramePiece(canvas, 0.6f, 0.0, true);
}

void GraphSegment(CCanvas& canvas)
{
    canvas.Fill(Palette::kWhite);
}

void Grip(CCanvas& canvas)
{
    // Pasted with its alpha into the grip's fill (black at 60 %): the ground
    // matches the fill, the ridges are white.
    canvas.Fill(Rgb(0, 0, 0, 153));
    // Three ridges at y = 2, 5 and 8, each inset three units from both sides.
    for (int k = 0; k < 3; ++k)
    {
        const double y = 2.0 + 3.0 * k;
        canvas.Line(3, y, canvas.Width() - 3, y, 1.4, Palette::kWhite);
    }
}

void Swatch(CCanvas& canvas)
{
    canvas.RoundRect(1, 1, canvas.Width() - 2, canvas.Height() - 2, 6, Palette::kWhite);
}

void WhiteIcon(CCanvas& canvas, Art::Icon icon)
{
    Art::DrawIcon(canvas, icon, canvas.Width() / 2.0, canvas.Height() / 2.0, canvas.Width() * 0.9,
                  Palette::kWhite);
}

void Missing(CCanvas& canvas)
{
    // A muted ring with a diagonal slash marks a missing picture.
    canvas.Ring(16, 16, 11, 2.2, kMuted);
    canvas.Line(8.5, 23.5, 23.5, 8.5, 2.2, kMuted);
}

void FixtureTile(CCanvas& canvas, bool sub)
{
    const double w = canvas.Width();
    const double h = canvas.Height();
    // Sub tiles get a thinner header band, weaker fills and a thinner, slightly transparent
    // outline.
    const double band = sub ? 11 : 14;
    canvas.RoundRect(0, 0, w, h, 6, Rgb(255, 255, 255, sub ? 26 : 40));
    // The header is drawn on its own band-high canvas with a rectangle six units taller than the
    // band. Its lower rounded corners fall outside that canvas and are cut off, so once pasted
    // only the band's top corners are round.
    CCanvas header(canvas.Width(), static_cast<int>(band));
    header.RoundRect(0, 0, w, band + 6, 6, Rgb(255, 255, 255, sub ? 60 : 90));
    canvas.Paste(header, 0, 0);
    canvas.StrokeRoundRect(0, 0, w, h, 6, sub ? 1.4 : 2.0, Rgb(255, 255, 255, sub ? 215 : 255));
}

void ShutterOn(CCanvas& canvas)
{
    canvas.Ring(16, 16, 12, 2.4, kMuted);
    canvas.Glow(16, 16, 12, Rgb(255, 236, 180, 150));
    canvas.Circle(16, 16, 7.5, Rgb(255, 246, 220));
}

void LampOn(CCanvas& canvas)
{
    // Five rays at 200°, 235°, 270°, 305° and 340° run from radius 11 to 14.5. Because y grows
    // downward, these angles fan them over the bulb.
    for (int k = 0; k < 5; ++k)
    {
        const double angle = (200 + k * 35) * M_PI / 180;
        canvas.Line(16 + 11 * std::cos(angle), 13 + 11 * std::sin(angle), 16 + 14.5 * std::cos(angle),
                    13 + 14.5 * std::sin(angle), 1.6, Rgb(255, 214, 90));
    }
    canvas.Glow(16, 13, 11, Rgb(255, 210, 80, 140));
    canvas.Circle(16, 13, 7.5, Rgb(255, 214, 90));
    canvas.RoundRect(12, 19, 8, 7, 1.5, kMuted);
    canvas.Line(12.5, 22, 19.5, 22, 1.0, Rgb(60, 64, 70));
}

void LampOff(CCanvas& canvas)
{
    canvas.Ring(16, 13, 7.5, 2.0, kMuted);
    canvas.RoundRect(12, 19, 8, 7, 1.5, kMuted);
    // The red slash is drawn last so it crosses both the bulb and the base.
    canvas.Line(6, 27, 26, 4, 2.4, Palette::kRedLamp);
}

void Reset(CCanvas& canvas)
{
    canvas.Arc(16, 16, 10, -60, 220, 2.6, kStroke);
    // The arrowhead goes at the arc's −60° end, computed from the same centre and radius as the
    // arc.
    const double angle = -60 * M_PI / 180;
    const double ex = 16 + 10 * std::cos(angle);
    const double ey = 16 + 10 * std::sin(angle);
    canvas.Polygon({{ex - 5, ey - 3}, {ex + 4, ey - 4}, {ex + 1, ey + 5}}, kStroke);
}

void AttributeOff(CCanvas& canvas)
{
    canvas.Ring(16, 16, 10, 2.0, WithAlpha(kMuted, 0.75f));
    canvas.Line(11, 16, 21, 16, 2.0, WithAlpha(kMuted, 0.75f));
}

void Badge(CCanvas& canvas, const std::string& text, const Colour& colour)
{
    const double w = canvas.Width();
    const double h = canvas.Height();
    canvas.RoundRectGradient(1, 1, w - 2, h - 2, 6, Mix(colour, Palette::kWhite, 0.18f),
                             Mix(colour, Rgb(0, 0, 0), 0.25f));
    canvas.StrokeRoundRect(1, 1, w - 2, h - 2, 6, 1.0, Mix(colour, Rgb(0, 0, 0), 0.55f));
    // The label starts at size 9.5 and shrinks in proportion to fit w − 6, rounded down to a half
    // step. Text 40 wide in a room of 30 gives 9.5·30/40 = 7.125; doubled that is 14.25, floored
    // to 14, so the size is 7.
    double size = 9.5;
    const double room = w - 6;
    const double width = CCanvas::TextWidth(text, size);
    if (width > room)
    {
        size = std::floor(size * room / width * 2) / 2;
    }
    canvas.TextCentred(text, size, Palette::kWhite, w / 2, h / 2);
}

void Shape(CCanvas& canvas, const std::string& algorithm)
{
    const double width = 2.4;
    // Glyphs are chosen by exact name. Any name not matched falls to the last branch and is drawn
    // as no movement.
    if (algorithm == "Circle")
    {
        canvas.Ring(16, 16, 10.5, width, kStroke);
    }
    else if (algorithm == "Eight")
    {
        // x swings at twice the rate of y, tracing an upright figure eight. Infinity swaps the
        // two, giving a lying one.
        canvas.Polyline(Curve(
                            96, [](double t) { return 6.5 * std::sin(2 * t); },
                            [](double t) { return 11.5 * std::sin(t); }),
                        width, kStroke);
    }
    else if (algorithm == "Infinity")
    {
        canvas.Polyline(Curve(
                            96, [](double t) { return 12.0 * std::sin(t); },
                            [](double t) { return 6.0 * std::sin(2 * t); }),
                        width, kStroke);
    }
    else if (algorithm == "Square")
    {
        canvas.StrokeRoundRect(6, 6, 20, 20, 1, width, kStroke);
    }
    else if (algorithm == "Pan")
    {
        Arrow(canvas, 16, 16, 28, 16, kStroke);
        Arrow(canvas, 16, 16, 4, 16, kStroke);
    }
    else if (algorithm == "Tilt")
    {
        Arrow(canvas, 16, 16, 16, 28, kStroke);
        Arrow(canvas, 16, 16, 16, 4, kStroke);
    }
    else if (algorithm == "Random")
    {
        canvas.Polyline({{5, 20}, {10, 7}, {14, 25}, {19, 11}, {23, 22}, {27, 6}}, width, kStroke);
    }
    else if (algorithm == "Sinus")
    {
        std::vector<Vec> points;
        // 49 points cover one full sine period from x = 4 to 28, swinging 8 units above and below
        // the middle.
        for (int i = 0; i <= 48; ++i)
        {
            points.push_back({4 + 24.0 * i / 48, 16 - 8 * std::sin(2 * M_PI * i / 48)});
        }
        canvas.Polyline(points, width, kStroke);
    }
    else if (algorithm == "Step")
    {
        canvas.Polyline({{4, 23}, {10, 23}, {10, 9}, {16, 9}, {16, 23}, {22, 23}, {22, 9}, {28, 9}}, width,
                        kStroke);
    }
    else if (algorithm == "Ramp")
    {
        // The vertical middle stroke makes a two-tooth sawtooth; Inverse Ramp mirrors it top to
        // bottom.
        canvas.Polyline({{4, 24}, {16, 8}, {16, 24}, {28, 8}}, width, kStroke);
    }
    else if (algorithm == "Inverse Ramp")
    {
        canvas.Polyline({{4, 8}, {16, 24}, {16, 8}, {28, 24}}, width, kStroke);
    }
    else if (algorithm == "Rainbow")
    {
        const Colour bands[] = {Rgb(255, 70, 60), Rgb(255, 200, 60), Rgb(80, 220, 100), Rgb(70, 150, 255)};
        for (int k = 0; k < 4; ++k)
        {
            // Four concentric half-arcs over the centre (16, 23), with radii 12.5, 9.5, 6.5 and
            // 3.5.
            canvas.Arc(16, 23, 12.5 - k * 3.0, 180, 360, 2.6, bands[k]);
        }
    }
    else
    {
        // "None": no movement.
        canvas.Ring(16, 16, 9, 2.0, kMuted);
        canvas.Line(9.5, 22.5, 22.5, 9.5, 2.0, kMuted);
    }
}

void Prism(CCanvas& canvas, int facets)
{
    canvas.Ring(16, 16, 14.5, 1.2, Rgb(255, 255, 255, 90));
    // A count of one, zero or less draws a single round spot.
    if (facets <= 1)
    {
        canvas.Circle(16, 16, 7, Palette::kWhite);
        return;
    }
    const double radius = facets <= 8 ? 8.5 : 10.0;
    // radius·sin(π/facets) is half the distance between neighbouring spot centres, and taking 0.85
    // of it leaves a gap. Three facets at radius 8.5 give about 6.3, capped at 4.5. Sixteen facets
    // at radius 10 give about 1.66, and the floor of 1.3 keeps very dense rings visible.
    const double spot = std::min(4.5, radius * std::sin(M_PI / facets) * 0.85);
    for (int k = 0; k < facets; ++k)
    {
        // The first spot sits straight above the centre, and the rest follow clockwise on screen.
        const double angle = -M_PI / 2 + 2 * M_PI * k / facets;
        canvas.Circle(16 + radius * std::cos(angle), 16 + radius * std::sin(angle), std::max(1.3, spot),
                      Palette::kWhite);
    }
}

void Order(CCanvas& canvas, const std::string& order)
{
    const Colour& c = Palette::kWhite;
    // Forward and Reversed share the three dots and differ only in the arrow's direction.
    if (order == "Forward" || order == "Reversed")
    {
        for (int k = 0; k < 3; ++k)
        {
            canvas.Circle(8 + 8 * k, 11, 2.6, c);
        }
        if (order == "Forward")
        {
            Arrow(canvas, 5, 22, 27, 22, c);
        }
        else
        {
            Arrow(canvas, 27, 22, 5, 22, c);
        }
    }
    else if (order == "Zigzag")
    {
        canvas.Polyline({{5, 23}, {11, 10}, {17, 23}}, 2.2, c);
        Arrow(canvas, 17, 23, 26, 8, c);
    }
    else if (order == "Synchronous")
    {
        for (int k = 0; k < 3; ++k)
        {
            Arrow(canvas, 6, 8 + 8 * k, 25, 8 + 8 * k, c);
        }
    }
    else
    {
        // Any other name draws a fixed scatter of dots of varying size.
        const double spots[][3] = {{8, 9, 2.6},   {21, 7, 2.0}, {14, 17, 2.8},
                                   {25, 19, 2.2}, {8, 24, 2.0}, {19, 26, 2.4}};
        for (const auto& spot : spots)
        {
            canvas.Circle(spot[0], spot[1], spot[2], c);
        }
    }
}
} // namespace Draw
