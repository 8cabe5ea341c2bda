// Draws the images the web server pastes its patch pictures from: the DIP
// switch block with its "on" and "off" switches, and the ten digits of the
// seven-segment display. The results live in data/webserver/parts/; run this
// again only to change how they look:
//
//   cmake --build build --target draw-web-parts
//   build/draw-web-parts data/webserver/parts

#include <gd.h>
#include <gdfonts.h>
#include <gdfontt.h>

#include <cstdio>
#include <string>

namespace
{
// The switch block: the server pastes switch i at (width - 114 + 11 i,
// height - 30), so the block is wide enough for ten of them.
const int kBlockWidth = 126;
const int kBlockHeight = 50;
const int kSwitchWidth = 9;
const int kSwitchHeight = 20;
// One digit of the display; the server pastes three side by side, 55 apart.
const int kDigitWidth = 55;
const int kDigitHeight = 69;

bool Save(gdImagePtr image, const std::string& file)
{
    FILE* out = std::fopen(file.c_str(), "wb");
    if (!out)
    {
        std::fprintf(stderr, "Cannot write %s\n", file.c_str());
        return false;
    }
    gdImageSaveAlpha(image, 1);
    gdImagePng(image, out);
    std::fclose(out);
    return true;
}

bool DrawBlock(const std::string& folder)
{
    gdImagePtr image = gdImageCreateTrueColor(kBlockWidth, kBlockHeight);
    gdImageAlphaBlending(image, 0);
    gdImageFilledRectangle(image, 0, 0, kBlockWidth - 1, kBlockHeight - 1,
                           gdTrueColorAlpha(0, 0, 0, gdAlphaTransparent));
    gdImageAlphaBlending(image, 1);
    const int body = gdTrueColor(196, 34, 40);
    const int edge = gdTrueColor(120, 16, 20);
    const int ink = gdTrueColor(255, 255, 255);
    gdImageFilledRectangle(image, 2, 0, kBlockWidth - 3, kBlockHeight - 1, body);
    gdImageFilledRectangle(image, 0, 2, kBlockWidth - 1, kBlockHeight - 3, body);
    gdImageRectangle(image, 1, 1, kBlockWidth - 2, kBlockHeight - 2, edge);
    // "ON" with an arrow pointing at the switches' on side.
    gdImageString(image, gdFontGetSmall(), 8, 2, reinterpret_cast<unsigned char*>(const_cast<char*>("ON")),
                  ink);
    gdPoint arrow[3] = {{26, 12}, {30, 5}, {34, 12}};
    gdImageFilledPolygon(image, arrow, 3, ink);
    const int left = kBlockWidth - 114;
    const int top = kBlockHeight - 30;
    for (int i = 0; i < 10; ++i)
    {
        const std::string number = std::to_string(i + 1);
        const int width = static_cast<int>(number.size()) * gdFontGetTiny()->w;
        gdImageString(image, gdFontGetTiny(), left + 11 * i + (kSwitchWidth - width) / 2,
                      top + kSwitchHeight + 1,
                      reinterpret_cast<unsigned char*>(const_cast<char*>(number.c_str())), ink);
    }
    const bool saved = Save(image, folder + "/dipswitch.png");
    gdImageDestroy(image);
    return saved;
}

bool DrawSwitch(const std::string& file, bool on)
{
    gdImagePtr image = gdImageCreateTrueColor(kSwitchWidth, kSwitchHeight);
    gdImageFilledRectangle(image, 0, 0, kSwitchWidth - 1, kSwitchHeight - 1, gdTrueColor(40, 40, 40));
    const int lever = gdTrueColor(245, 245, 245);
    const int top = on ? 1 : kSwitchHeight / 2;
    gdImageFilledRectangle(image, 1, top, kSwitchWidth - 2, top + kSwitchHeight / 2 - 2, lever);
    const bool saved = Save(image, file);
    gdImageDestroy(image);
    return saved;
}

void Horizontal(gdImagePtr image, int left, int right, int y, int colour)
{
    const int h = 4;
    gdPoint points[6] = {{left, y},  {left + h, y - h},  {right - h, y - h},
                         {right, y}, {right - h, y + h}, {left + h, y + h}};
    gdImageFilledPolygon(image, points, 6, colour);
}

void Vertical(gdImagePtr image, int x, int top, int bottom, int colour)
{
    const int h = 4;
    gdPoint points[6] = {{x, top},    {x + h, top + h},    {x + h, bottom - h},
                         {x, bottom}, {x - h, bottom - h}, {x - h, top + h}};
    gdImageFilledPolygon(image, points, 6, colour);
}

bool DrawDigit(const std::string& folder, int digit)
{
    // Segments a to g of each digit, bit 0 = a.
    static const int kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    gdImagePtr image = gdImageCreateTrueColor(kDigitWidth, kDigitHeight);
    const int lit = gdTrueColor(255, 40, 24);
    const int dark = gdTrueColor(44, 6, 6);
    const int bits = kSegments[digit];
    const int left = 10, right = 45, top = 6, middle = 34, bottom = 62, gap = 2;
    auto colour = [&](int segment) { return bits & (1 << segment) ? lit : dark; };
    Horizontal(image, left + gap, right - gap, top, colour(0));
    Vertical(image, right, top + gap, middle - gap, colour(1));
    Vertical(image, right, middle + gap, bottom - gap, colour(2));
    Horizontal(image, left + gap, right - gap, bottom, colour(3));
    Vertical(image, left, middle + gap, bottom - gap, colour(4));
    Vertical(image, left, top + gap, middle - gap, colour(5));
    Horizontal(image, left + gap, right - gap, middle, colour(6));
    const bool saved = Save(image, folder + "/segment" + std::to_string(digit) + ".png");
    gdImageDestroy(image);
    return saved;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "Usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    bool ok = DrawBlock(folder) && DrawSwitch(folder + "/dip_on.png", true) &&
              DrawSwitch(folder + "/dip_off.png", false);
    for (int digit = 0; digit < 10 && ok; ++digit)
    {
        ok = DrawDigit(folder, digit);
    }
    return ok ? 0 : 1;
}
