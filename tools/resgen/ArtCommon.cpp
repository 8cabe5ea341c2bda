#include "tools/resgen/Art.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Art
{
// Draws a raised panel into the box in four layers: an offset shadow, a vertical gradient plate, a
// brushed-grain veil made on its own canvas and pasted in, and a bevel of a dark outer stroke, a
// faint inner stroke and a brighter top line.
void Panel(CCanvas& canvas, double x, double y, double width, double height, double radius, uint32_t seed)
{
    // A soft shadow under the panel, then the plate, its grain and its bevel.
    canvas.RoundRect(x + 1, y + 2, width - 1, height - 1, radius, Rgb(0, 0, 0, 90));
    canvas.RoundRectGradient(x, y, width, height, radius, Palette::kPanel, Palette::kPanelLow);
    // The grain canvas is the box size cut to whole pixels. The grey rounded shape gives the noise
    // an alpha only inside the panel's corners.
    CCanvas grain(static_cast<int>(width), static_cast<int>(height));
    grain.RoundRect(0, 0, width, height, radius, Rgb(128, 128, 128));
    grain.BrushedNoise(0, 0, grain.Width(), grain.Height(), 0.06f, seed);
    for (int row = 0; row < grain.Height(); ++row)
    {
        for (int column = 0; column < grain.Width(); ++column)
        {
            Colour& pixel = grain.At(column, row);
            // Only the noise's difference from mid grey, as a faint veil.
            const float delta = pixel.r - 128 / 255.0f;
            // A channel brighter than mid grey becomes white and a darker one becomes black, with
            // alpha 2.2 times the difference. For example, r = 0.55 gives a delta of about 0.048
            // and an alpha of about 0.105 times the shape's alpha.
            pixel = delta >= 0 ? Colour{1, 1, 1, pixel.a * delta * 2.2f}
                               : Colour{0, 0, 0, pixel.a * -delta * 2.2f};
        }
    }
    canvas.Paste(grain, static_cast<int>(x), static_cast<int>(y));
    canvas.StrokeRoundRect(x, y, width, height, radius, 1.0, Palette::kBevelDark);
    // The radius for the inset stroke is clamped at 0, so a square panel does not get a negative
    // corner.
    canvas.StrokeRoundRect(x + 1, y + 1, width - 2, height - 2, std::max(0.0, radius - 1), 1.0,
                           WithAlpha(Palette::kBevelLight, 0.35f));
    canvas.Line(x + radius, y + 1.5, x + width - radius, y + 1.5, 1.0,
                WithAlpha(Palette::kBevelLight, 0.55f));
}

// Draws a recessed well: a dark fill, a black gradient over at most the top 6 pixels (or half the
// height if that is smaller), a near-black outline, and a light line half a pixel below the bottom
// edge.
void Well(CCanvas& canvas, double x, double y, double width, double height, double radius)
{
    canvas.RoundRect(x, y, width, height, radius, Palette::kWell);
    // The upper edge in shadow, the lower edge catching the light.
    canvas.RoundRectGradient(x, y, width, std::min(6.0, height / 2), radius, Rgb(0, 0, 0, 120),
                             Rgb(0, 0, 0, 0));
    canvas.StrokeRoundRect(x, y, width, height, radius, 1.0, Rgb(5, 6, 7, 230));
    canvas.Line(x + radius, y + height + 0.5, x + width - radius, y + height + 0.5, 1.0,
                Rgb(92, 98, 108, 110));
}

// Draws a screen as a well 2 pixels larger on each side, with its radius grown by 2 so the corners
// stay concentric. On top go the tinted glass, its edge, and a faint white reflection at most 24
// pixels high (or a third of the height).
void Screen(CCanvas& canvas, double x, double y, double width, double height, double radius,
            const Colour& tint)
{
    Well(canvas, x - 2, y - 2, width + 4, height + 4, radius + 2);
    canvas.RoundRect(x, y, width, height, radius, tint);
    canvas.StrokeRoundRect(x, y, width, height, radius, 1.0, Palette::kScreenEdge);
    // A faint reflection along the top of the glass.
    canvas.RoundRectGradient(x + 1, y + 1, width - 2, std::min(height / 3, 24.0), radius,
                             Rgb(255, 255, 255, 10), Rgb(255, 255, 255, 0));
}

// Draws a keycap: the outline fills the whole box, and the face is inset by 1 pixel. An unpressed
// key gets a light top line and a dark bottom line. A pressed key gets darker colours and a shadow
// over at most the top 5 pixels.
void Key(CCanvas& canvas, double x, double y, double width, double height, double radius, bool pressed)
{
    canvas.RoundRect(x, y, width, height, radius, Palette::kKeyOutline);
    if (pressed)
    {
        canvas.RoundRectGradient(x + 1, y + 1, width - 2, height - 2, radius - 1, Palette::kKeyPressedTop,
                                 Palette::kKeyPressedBottom);
        canvas.RoundRectGradient(x + 1, y + 1, width - 2, std::min(5.0, height / 3), radius - 1,
                                 Rgb(0, 0, 0, 130), Rgb(0, 0, 0, 0));
    }
    else
    {
        canvas.RoundRectGradient(x + 1, y + 1, width - 2, height - 2, radius - 1, Palette::kKeyTop,
                                 Palette::kKeyBottom);
        canvas.Line(x + radius, y + 1.5, x + width - radius, y + 1.5, 1.0, Rgb(130, 137, 148, 200));
        canvas.Line(x + radius, y + height - 1.5, x + width - radius, y + height - 1.5, 1.0,
                    Rgb(20, 22, 25, 160));
    }
}

namespace
{
// Returns the three corners of an equilateral triangle at distance size from the centre, 120
// degrees apart, with the first corner pointing at angleDegrees. With y growing downward, 0 points
// right, 90 down, 180 left and 270 up.
std::vector<Vec> Triangle(double cx, double cy, double size, double angleDegrees)
{
    std::vector<Vec> points;
    for (int k = 0; k < 3; ++k)
    {
        const double angle = (angleDegrees + k * 120.0) * M_PI / 180.0;
        points.push_back({cx + size * std::cos(angle), cy + size * std::sin(angle)});
    }
    return points;
}
} // namespace

void DrawIcon(CCanvas& canvas, Icon icon, double cx, double cy, double s, const Colour& colour)
{
    // The stroke width is a tenth of the icon size but never below 1.4, so 24 gives 2.4 and 12
    // gives 1.4.
    const double w = std::max(1.4, s * 0.1);
    switch (icon)
    {
    case Icon::Cut:
        canvas.Ring(cx - 0.2 * s, cy + 0.26 * s, 0.12 * s, w, colour);
        canvas.Ring(cx + 0.2 * s, cy + 0.26 * s, 0.12 * s, w, colour);
        canvas.Line(cx - 0.12 * s, cy + 0.14 * s, cx + 0.18 * s, cy - 0.42 * s, w, colour);
        canvas.Line(cx + 0.12 * s, cy + 0.14 * s, cx - 0.18 * s, cy - 0.42 * s, w, colour);
        break;
    case Icon::Copy:
    {
        const double bw = 0.48 * s, bh = 0.58 * s;
        const double bx = cx - 0.36 * s, by = cy - 0.4 * s;
        canvas.Polyline({{bx, by + bh * 0.8}, {bx, by}, {bx + bw * 0.8, by}}, w, colour);
        canvas.StrokeRoundRect(cx - 0.14 * s, cy - 0.2 * s, bw, bh, 0.06 * s, w, colour);
        break;
    }
    case Icon::Paste:
        canvas.StrokeRoundRect(cx - 0.3 * s, cy - 0.34 * s, 0.6 * s, 0.76 * s, 0.08 * s, w, colour);
        canvas.RoundRect(cx - 0.14 * s, cy - 0.44 * s, 0.28 * s, 0.16 * s, 0.04 * s, colour);
        canvas.Line(cx - 0.16 * s, cy, cx + 0.16 * s, cy, w * 0.8, colour);
        canvas.Line(cx - 0.16 * s, cy + 0.16 * s, cx + 0.1 * s, cy + 0.16 * s, w * 0.8, colour);
        break;
    case Icon::Undo:
    case Icon::Redo:
    {
        // flip puts the arrowhead at the arc's left end (cx − r) for Undo and at its right end (cx
        // + r) for Redo. In both cases the head points downward, with its tip 0.2·s below the
        // arc's centre line.
        const double flip = icon == Icon::Undo ? 1 : -1;
        const double r = 0.3 * s;
        const double ay = cy + 0.12 * s;
        if (icon == Icon::Undo)
        {
            canvas.Arc(cx, ay, r, 180, 390, w, colour);
        }
        else
        {
            canvas.Arc(cx, ay, r, 150, 360, w, colour);
        }
        const double ex = cx - flip * r;
        canvas.Polygon({{ex - 0.16 * s, ay - 0.04 * s}, {ex + 0.16 * s, ay - 0.04 * s}, {ex, ay + 0.2 * s}},
                       colour);
        break;
    }
    case Icon::Power:
        canvas.Arc(cx, cy + 0.04 * s, 0.32 * s, 300, 600, w * 1.1, colour);
        canvas.Line(cx, cy - 0.42 * s, cx, cy - 0.02 * s, w * 1.1, colour);
        break;
    case Icon::Patch:
        canvas.Ring(cx, cy, 0.36 * s, w, colour);
        canvas.Circle(cx - 0.15 * s, cy - 0.08 * s, 0.075 * s, colour);
        canvas.Circle(cx + 0.15 * s, cy - 0.08 * s, 0.075 * s, colour);
        canvas.Circle(cx, cy + 0.16 * s, 0.075 * s, colour);
        canvas.Rect(cx - 0.06 * s, cy - 0.44 * s, 0.12 * s, 0.1 * s, colour);
        break;
    case Icon::Group:
        canvas.Circle(cx - 0.2 * s, cy + 0.14 * s, 0.15 * s, colour);
        canvas.Circle(cx + 0.2 * s, cy + 0.14 * s, 0.15 * s, colour);
        canvas.Circle(cx, cy - 0.2 * s, 0.15 * s, colour);
        break;
    case Icon::Stack:
        for (int k = 0; k < 3; ++k)
        {
            const double y = cy - 0.3 * s + k * 0.24 * s;
            // Each lower bar is 0.08·s narrower and 0.04·s further right, so all three stay
            // centred. Their alpha falls to 78% and then 56% of the colour's alpha.
            canvas.RoundRect(cx - 0.36 * s + k * 0.04 * s, y, 0.72 * s - k * 0.08 * s, 0.15 * s, 0.04 * s,
                             WithAlpha(colour, colour.a * (1.0f - 0.22f * k)));
        }
        break;
    case Icon::Cue:
        canvas.Polygon(
            {{cx - 0.4 * s, cy - 0.32 * s}, {cx - 0.2 * s, cy - 0.21 * s}, {cx - 0.4 * s, cy - 0.1 * s}},
            colour);
        canvas.Line(cx - 0.08 * s, cy - 0.21 * s, cx + 0.38 * s, cy - 0.21 * s, w, colour);
        canvas.Line(cx - 0.08 * s, cy + 0.03 * s, cx + 0.38 * s, cy + 0.03 * s, w, colour);
        canvas.Line(cx - 0.08 * s, cy + 0.27 * s, cx + 0.38 * s, cy + 0.27 * s, w, colour);
        canvas.Line(cx - 0.36 * s, cy + 0.03 * s, cx - 0.24 * s, cy + 0.03 * s, w, colour);
        canvas.Line(cx - 0.36 * s, cy + 0.27 * s, cx - 0.24 * s, cy + 0.27 * s, w, colour);
        break;
    case Icon::Play:
    case Icon::Right:
        // Play and Right share one drawing. The triangle spans from cx − 0.15·s to cx + 0.42·s
        // once the 0.04·s shift is added to the corners at −0.19·s and +0.38·s.
        canvas.Polygon(Triangle(cx + 0.04 * s, cy, 0.38 * s, 0), colour);
        break;
    case Icon::Left:
        canvas.Polygon(Triangle(cx - 0.04 * s, cy, 0.38 * s, 180), colour);
        break;
    case Icon::Up:
        canvas.Polygon(Triangle(cx, cy - 0.04 * s, 0.38 * s, 270), colour);
        break;
    case Icon::Down:
        canvas.Polygon(Triangle(cx, cy + 0.04 * s, 0.38 * s, 90), colour);
        break;
    case Icon::Previous:
        canvas.Polygon(Triangle(cx + 0.06 * s, cy, 0.3 * s, 180), colour);
        canvas.Rect(cx - 0.36 * s, cy - 0.26 * s, 0.1 * s, 0.52 * s, colour);
        break;
    case Icon::Next:
        canvas.Polygon(Triangle(cx - 0.06 * s, cy, 0.3 * s, 0), colour);
        canvas.Rect(cx + 0.26 * s, cy - 0.26 * s, 0.1 * s, 0.52 * s, colour);
        break;
    case Icon::Options:
        // Eight teeth at 45-degree steps run from radius 0.24·s to 0.4·s, around a thick ring of
        // the same inner radius.
        for (int k = 0; k < 8; ++k)
        {
            const double angle = k * M_PI / 4;
            canvas.Line(cx + 0.24 * s * std::cos(angle), cy + 0.24 * s * std::sin(angle),
                        cx + 0.4 * s * std::cos(angle), cy + 0.4 * s * std::sin(angle), 0.15 * s, colour);
        }
        canvas.Ring(cx, cy, 0.24 * s, 0.13 * s, colour);
        break;
    case Icon::Exit:
        canvas.Polyline({{cx + 0.1 * s, cy - 0.38 * s},
                         {cx - 0.34 * s, cy - 0.38 * s},
                         {cx - 0.34 * s, cy + 0.38 * s},
                         {cx + 0.1 * s, cy + 0.38 * s}},
                        w, colour);
        canvas.Line(cx - 0.12 * s, cy, cx + 0.3 * s, cy, w, colour);
        canvas.Polygon({{cx + 0.44 * s, cy}, {cx + 0.24 * s, cy - 0.14 * s}, {cx + 0.24 * s, cy + 0.14 * s}},
                       colour);
        break;
    case Icon::Stop:
        canvas.RoundRect(cx - 0.28 * s, cy - 0.28 * s, 0.56 * s, 0.56 * s, 0.05 * s, colour);
        break;
    case Icon::Pause:
        canvas.RoundRect(cx - 0.28 * s, cy - 0.3 * s, 0.19 * s, 0.6 * s, 0.03 * s, colour);
        canvas.RoundRect(cx + 0.09 * s, cy - 0.3 * s, 0.19 * s, 0.6 * s, 0.03 * s, colour);
        break;
    }
}

// The glow has a radius of three quarters of the icon size and 35% alpha. The icon itself is drawn
// in the colour mixed with white at 0.35.
void DrawLitIcon(CCanvas& canvas, Icon icon, double cx, double cy, double size, const Colour& colour)
{
    canvas.Glow(cx, cy, size * 0.75, WithAlpha(colour, 0.35f));
    DrawIcon(canvas, icon, cx, cy, size, Mix(colour, Palette::kWhite, 0.35f));
}
} // namespace Art
