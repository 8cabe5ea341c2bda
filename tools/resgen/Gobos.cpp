/*
 * Shapes are predicates on a point in the [-1, 1] square, with x to the right and y downwards,
 * true where light passes; RenderGobo averages them into grey pixels. The named predicates sit in
 * one static map built on first use. Both StandardGoboNames and Draw::StandardGobo read that map,
 * so every listed name draws its own shape. NumberedGobo starts from the closed gobo and writes
 * its text in white over it.
 */
#include "tools/resgen/Drawings.h"

#include <cmath>
#include <functional>
#include <map>
#include <vector>

// Gobo images: grey pictures of the metal, white where light passes and black
// where the metal blocks it, with a grey ring marking the aperture. Shapes
// are sampled 4 x 4 per pixel, so their edges are smooth.
namespace
{
const int kSamples = 4;
// Aperture radius in the [-1, 1] square; the ring is the band from here to 0.04 further out, and
// samples beyond it stay black.
const double kAperture = 0.94;
const int kRing = 80;

// Even-odd ray test: each edge that straddles the point's height and crosses it to the right of
// the point flips inside. An edge with both ends at one height fails the first test, so the
// division never sees zero. j starts at the last point so that the closing edge counts.
bool PointInPolygon(double x, double y, const std::vector<Vec>& points)
{
    bool inside = false;
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++)
    {
        const Vec& a = points[i];
        const Vec& b = points[j];
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)
        {
            inside = !inside;
        }
    }
    return inside;
}

// Returns 2 × count points alternating between outer and inner radius, π / count apart; count 5
// gives ten points 36° apart. A turn of -π/2 puts the first tip at the top, since y grows
// downwards.
std::vector<Vec> StarPoints(int count, double outer, double inner, double turn)
{
    std::vector<Vec> points;
    for (int k = 0; k < count * 2; ++k)
    {
        const double radius = k % 2 == 0 ? outer : inner;
        const double angle = turn + k * M_PI / count;
        points.push_back({radius * std::cos(angle), radius * std::sin(angle)});
    }
    return points;
}

// Five ellipses, 72° apart starting from the top, centred 0.42 out. u runs along a leaf's axis and
// v across it, with semi-axes 0.40 and 0.17. The first ellipse holding the point decides, and a
// strip with |v| up to 0.018 stays dark along its axis.
bool Leaves(double x, double y)
{
    for (int k = 0; k < 5; ++k)
    {
        const double angle = k * 2 * M_PI / 5 - M_PI / 2;
        const double cx = 0.42 * std::cos(angle);
        const double cy = 0.42 * std::sin(angle);
        const double u = (x - cx) * std::cos(angle) + (y - cy) * std::sin(angle);
        const double v = -(x - cx) * std::sin(angle) + (y - cy) * std::cos(angle);
        if ((u / 0.40) * (u / 0.40) + (v / 0.17) * (v / 0.17) < 1.0)
        {
            return std::fabs(v) > 0.018;
        }
    }
    return false;
}

using GoboShape = std::function<bool(double, double)>;

// The map orders its keys bytewise, so names list as Bars, Breakup, Circles, Dots, Flame, Leaves,
// OPEN, Spiral, Star, Triangle, Water, then closed, since lower case sorts after upper.
const std::map<std::string, GoboShape>& Shapes()
{
    static const std::vector<Vec> star = StarPoints(5, 0.86, 0.36, -M_PI / 2);
    static const std::vector<Vec> triangle = {{0.82 * std::cos(-M_PI / 2), 0.82 * std::sin(-M_PI / 2)},
                                              {0.82 * std::cos(M_PI / 6), 0.82 * std::sin(M_PI / 6)},
                                              {0.82 * std::cos(5 * M_PI / 6), 0.82 * std::sin(5 * M_PI / 6)}};
    // Bars: x + 1 runs from 0 to 2, so times 4.5 it gives bands 0 to 8, each 2/9 wide, lit when
    // even; x = -0.7 lands in band 1, which is dark. Circles does the same with the radius, at 1/7
    // per ring. Spiral adds 1.0 so that fmod never sees a negative value, because the angle term
    // alone reaches -0.5.
    static const std::map<std::string, GoboShape> shapes = {
        {"OPEN", [](double, double) { return true; }},
        {"closed", [](double, double) { return false; }},
        {"Bars", [](double x, double) { return static_cast<int>(std::floor((x + 1.0) * 4.5)) % 2 == 0; }},
        {"Breakup",
         [](double x, double y)
         {
             return std::sin(5.3 * x + 1.3) * std::cos(4.1 * y - 0.7) + 0.6 * std::sin(9.0 * x * y + 2.0) +
                        0.3 * std::cos(11.0 * y + 3.0 * x) >
                    0.15;
         }},
        {"Circles",
         [](double x, double y) { return static_cast<int>(std::floor(std::hypot(x, y) * 7.0)) % 2 == 0; }},
        {"Dots", [](double x, double y)
         { return std::hypot(x - 0.36 * std::round(x / 0.36), y - 0.36 * std::round(y / 0.36)) < 0.11; }},
        {"Flame",
         [](double x, double y) {
             return std::hypot(x, y) <
                    0.42 + 0.34 * std::sin(7.0 * std::atan2(y, x) + 5.0 * std::hypot(x, y));
         }},
        {"Leaves", Leaves},
        {"Spiral", [](double x, double y)
         { return std::fmod(std::atan2(y, x) / (2 * M_PI) + 2.5 * std::hypot(x, y) + 1.0, 1.0) < 0.5; }},
        {"Star", [](double x, double y) { return PointInPolygon(x, y, star); }},
        {"Triangle", [](double x, double y) { return PointInPolygon(x, y, triangle); }},
        {"Water", [](double x, double y) { return std::sin(9.0 * y + 1.6 * std::sin(5.0 * x)) > 0.0; }},
    };
    return shapes;
}

void RenderGobo(CCanvas& canvas, const GoboShape& shape)
{
    // Only the width is read, so the canvas must be square.
    const int size = canvas.Width();
    for (int row = 0; row < size; ++row)
    {
        for (int column = 0; column < size; ++column)
        {
            int light = 0;
            int ring = 0;
            for (int sy = 0; sy < kSamples; ++sy)
            {
                for (int sx = 0; sx < kSamples; ++sx)
                {
                    // Samples sit at sub-pixel centres: column 0, sx 0 on a 64-pixel canvas gives
                    // ((0 + 0.125) / 64) × 2 - 1 ≈ -0.996.
                    const double x = ((column + (sx + 0.5) / kSamples) / size) * 2.0 - 1.0;
                    const double y = ((row + (sy + 0.5) / kSamples) / size) * 2.0 - 1.0;
                    const double r = std::hypot(x, y);
                    if (r < kAperture)
                    {
                        light += shape(x, y) ? 1 : 0;
                    }
                    else if (r < kAperture + 0.04)
                    {
                        ++ring;
                    }
                }
            }
            const int samples = kSamples * kSamples;
            // Each light sample is worth 255 and each ring sample kRing, over 16 samples. All 16
            // light gives 255, 8 light gives 127, and 4 ring samples alone give 20.
            const int grey = std::min(255, (light * 255 + ring * kRing) / samples);
            canvas.At(column, row) = Rgb(grey, grey, grey);
        }
    }
}
} // namespace

std::vector<std::string> StandardGoboNames()
{
    std::vector<std::string> names;
    for (const auto& entry : Shapes())
    {
        names.push_back(entry.first);
    }
    return names;
}

namespace Draw
{
void StandardGobo(CCanvas& canvas, const std::string& name)
{
    // An unknown name renders as the closed gobo: black inside, with only the ring.
    const auto found = Shapes().find(name);
    RenderGobo(canvas,
               found != Shapes().end() ? found->second : GoboShape([](double, double) { return false; }));
}

void NumberedGobo(CCanvas& canvas, const std::string& text)
{
    // The macro wheel's pictures: the number in light on a closed gobo.
    RenderGobo(canvas, [](double, double) { return false; });
    const double size = canvas.Width() * 0.46;
    canvas.TextCentred(text, size, Rgb(255, 255, 255), canvas.Width() / 2.0, canvas.Height() / 2.0);
}
} // namespace Draw
