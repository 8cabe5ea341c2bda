/*
 * Paints the console skin's larger pictures: desk backgrounds, the display frame with its menu
 * wells, menu key faces and lit icons, status LEDs, buttons, fader tracks and knobs, seven-segment
 * digits, the on-screen keyboard and the application icon. Positions and sizes come from
 * SkinGeometry constants. A screen-size index picks the XGA or WSVGA tables, and any other index
 * counts as the large layout. MenuKeys turns those constants into key boxes that MenuFace draws,
 * while MenuLit draws a single key's lit icon by its 1-based zone. SegmentMask produces the bit
 * masks that SegmentDigit consumes.
 */
#include "tools/resgen/Drawings.h"
#include "ui/graphics/KeyboardKeyMap.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace SkinGeometry;

namespace
{
void Desk(CCanvas& canvas, uint32_t seed)
{
    // The gradient rectangle reaches 20 units past both side edges before the noise is laid over
    // the whole canvas with the caller's seed.
    canvas.RoundRectGradient(-20, 0, canvas.Width() + 40, canvas.Height(), 0, Palette::kDesk,
                             Palette::kDeskLow);
    canvas.BrushedNoise(0, 0, canvas.Width(), canvas.Height(), 0.035f, seed);
}

// A groove across the desk: a dark line with a light line under it.
void Groove(CCanvas& canvas, double y)
{
    canvas.Line(0, y, canvas.Width(), y, 1.0, Rgb(6, 7, 8, 220));
    canvas.Line(0, y + 1, canvas.Width(), y + 1, 1.0, Rgb(70, 75, 84, 120));
}

void Logo(CCanvas& canvas, double cx, double cy, double size)
{
    // A spot with its lit lens over the name.
    const double top = cy - size * 1.45;
    // The lamp sits 1.45·size above the text centre. Size 17 at cy 92 puts its top at 67.35, the
    // lens centre at 75.85 and the glow centre at 75.
    canvas.Glow(cx, top + size * 0.45, size * 0.8, Rgb(255, 190, 90, 70));
    canvas.RoundRect(cx - size * 0.4, top, size * 0.8, size * 0.5, size * 0.12, Rgb(120, 126, 136));
    canvas.Circle(cx, top + size * 0.5, size * 0.16, Palette::kAmber);
    canvas.TextCentred("TAVRIK", size, Palette::kLabel, cx, cy);
}

// Labels and icons share indices: entry i belongs to key i + 1 of its menu, which is the zone
// number used by MenuLit and by MenuFace's pressed.
const char* const kLeftLabels[6] = {"CUT", "COPY", "PASTE", "UNDO", "REDO", "POWER"};
const Art::Icon kLeftIcons[6] = {Art::Icon::Cut,  Art::Icon::Copy, Art::Icon::Paste,
                                 Art::Icon::Undo, Art::Icon::Redo, Art::Icon::Power};
const char* const kRightLabels[6] = {"PATCH", "GROUP", "STACK", "CUE", "PLAY", "SETUP"};
const Art::Icon kRightIcons[6] = {Art::Icon::Patch, Art::Icon::Group, Art::Icon::Stack,
                                  Art::Icon::Cue,   Art::Icon::Play,  Art::Icon::Options};
const char* const kTopLabels[2] = {"POWER", "SETUP"};
const Art::Icon kTopIcons[2] = {Art::Icon::Power, Art::Icon::Options};

// One key of a menu face: key is the box the key is drawn in, and lit is the box whose centre
// holds its icon.
struct MenuKey
{
    Box key;
    Box lit;
    const char* label;
    Art::Icon icon;
};

// The keys a menu face shows at a screen-size index: their look spans the
// zones' common column, so the keys line up although the touch zones narrow.
std::vector<MenuKey> MenuKeys(char menu, int index)
{
    std::vector<MenuKey> keys;
    // Only kXga and kWsvga select the small tables; every other index uses the large ones.
    const bool large = index != kXga && index != kWsvga;
    if (menu == 't')
    {
        const Box* zones = large ? kMenuTopZones : kMenuTopZonesXga;
        const Point* lit = large ? kMenuTopLitAt : kMenuTopLitAtXga;
        const Size litSizes[2] = {large ? kMenuTopPowerLit : kMenuTopLitXga,
                                  large ? kMenuTopOptionsLit : kMenuTopLitXga};
        // The top menu's key looks are fixed boxes, not derived from its zones.
        const Box looks[2] = {large ? Box{1, 1, 48, 50} : Box{1, 3, 42, 37},
                              large ? Box{52, 1, 48, 50} : Box{46, 3, 40, 37}};
        for (int i = 0; i < 2; ++i)
        {
            (void)zones;
            keys.push_back({looks[i],
                            {lit[i].x, lit[i].y, litSizes[i].width, litSizes[i].height},
                            kTopLabels[i],
                            kTopIcons[i]});
        }
        return keys;
    }
    const bool left = menu == 'l';
    // Only the right menu has WSVGA zones. The column span and the lit tables reuse the XGA ones
    // at WSVGA.
    const Box* zones =
        left ? (large ? kMenuLeftZones : kMenuLeftZonesXga)
             : (large ? kMenuRightZones : (index == kWsvga ? kMenuRightZonesWsvga : kMenuRightZonesXga));
    const Box* columns =
        left ? (large ? kMenuLeftZones : kMenuLeftZonesXga) : (large ? kMenuRightZones : kMenuRightZonesXga);
    const Point* lit =
        left ? (large ? kMenuLeftLitAt : kMenuLeftLitAtXga) : (large ? kMenuRightLitAt : kMenuRightLitAtXga);
    const Size litSize =
        left ? (large ? kMenuLeftLit : kMenuLeftLitXga) : (large ? kMenuRightLit : kMenuRightLitXga);
    // Large layouts show five keys per side and drop the sixth, whose POWER and SETUP labels match
    // the top menu's two keys. Small layouts show all six.
    const int count = large ? 5 : 6;
    // x0 starts above any zone's x, so the first column sets it. Afterwards x0..x1 is the union of
    // all the columns' spans.
    int x0 = 10000;
    int x1 = 0;
    for (int i = 0; i < count; ++i)
    {
        x0 = std::min(x0, columns[i].x);
        x1 = std::max(x1, columns[i].x + columns[i].width);
    }
    for (int i = 0; i < count; ++i)
    {
        // Each key takes its y and height from its own zone, but x and width from the common
        // column span. Its lit box comes from the lit table at one shared size.
        keys.push_back({{x0, zones[i].y, x1 - x0, zones[i].height},
                        {lit[i].x, lit[i].y, litSize.width, litSize.height},
                        left ? kLeftLabels[i] : kRightLabels[i],
                        left ? kLeftIcons[i] : kRightIcons[i]});
    }
    return keys;
}

Colour MenuLitColour(char menu, int zone)
{
    // The left menu lights amber, the top menu's zone 1 (its power key) lights red, and everything
    // else lights cyan.
    if (menu == 'l')
    {
        return Palette::kAmber;
    }
    if (menu == 't' && zone == 1)
    {
        return Palette::kRedLamp;
    }
    return Palette::kCyan;
}

} // namespace

namespace Draw
{
// Returns one bit per segment, in the order SegmentDigit builds its segments. Characters other
// than digits and '-' give 0, which draws a digit with every segment unlit.
int SegmentMask(char c)
{
    switch (c)
    {
    case '0':
        return 0x3F;
    case '1':
        return 0x06;
    case '2':
        return 0x5B;
    case '3':
        return 0x4F;
    case '4':
        return 0x66;
    case '5':
        return 0x6D;
    case '6':
        return 0x7D;
    case '7':
        return 0x07;
    case '8':
        return 0x7F;
    case '9':
        return 0x6F;
    case '-':
        return 0x40;
    default:
        return 0;
    }
}

void BackgroundTop(CCanvas& canvas, bool xga)
{
    // Each size gets its own noise seed, and its panel and wells sit at fixed coordinates chosen
    // for that size.
    Desk(canvas, xga ? 11 : 12);
    const double h = canvas.Height();
    if (xga)
    {
        Logo(canvas, 65, 92, 17);
        Art::Panel(canvas, 124, 1, canvas.Width() - 128, h - 4, 8, 21);
        Art::Well(canvas, 127, 3, 576, 45, 4);
        Art::Well(canvas, 138, 52, 558, 70, 5);
    }
    else
    {
        Logo(canvas, 80, 122, 22);
        Art::Panel(canvas, 157, 5, canvas.Width() - 161, h - 9, 10, 22);
        Art::Well(canvas, 160, 14, 716, 56, 5);
        Art::Well(canvas, 175, 81, 690, 86, 6);
    }
    // The dark line at h − 1.5 covers the second-to-last row, and the light line the last row.
    Groove(canvas, h - 1.5);
}

void Background(CCanvas& canvas)
{
    // The noise seed is the canvas width.
    Desk(canvas, static_cast<uint32_t>(canvas.Width()));
}

void BackgroundBottom(CCanvas& canvas)
{
    Desk(canvas, 13);
    // At the top edge the dark line fills row 0 and the light line row 1.
    Groove(canvas, 0.5);
}

void Display(CCanvas& canvas, int index)
{
    const double w = canvas.Width();
    const double h = canvas.Height();
    Art::Panel(canvas, 0, 0, w, h, 10, 30 + index);
    // WSVGA has its own content box and menu positions but reuses the XGA menu sizes.
    const Box content = index == kXga     ? kDisplayContentXga
                        : index == kWsvga ? kDisplayContentWsvga
                                          : kDisplayContent;
    Art::Screen(canvas, content.x, content.y, content.width, content.height, 4);
    const bool large = index != kXga && index != kWsvga;
    const Point left = large ? kMenuLeftAt : index == kXga ? kMenuLeftAtXga : kMenuLeftAtWsvga;
    const Point right = large ? kMenuRightAt : index == kXga ? kMenuRightAtXga : kMenuRightAtWsvga;
    const Size leftSize = large ? kMenuLeft : kMenuLeftXga;
    const Size rightSize = large ? kMenuRight : kMenuRightXga;
    // Each menu well is two units larger on every side than the menu it holds.
    Art::Well(canvas, left.x - 2, left.y - 2, leftSize.width + 4, leftSize.height + 4, 7);
    Art::Well(canvas, right.x - 2, right.y - 2, rightSize.width + 4, rightSize.height + 4, 7);
    // WSVGA has no top menu, so neither its well nor the engraved name is drawn.
    if (index != kWsvga)
    {
        const Point top = large ? kMenuTopAt : kMenuTopAtXga;
        const Size topSize = large ? kMenuTop : kMenuTopXga;
        Art::Well(canvas, top.x - 2, top.y - 1, topSize.width + 4, topSize.height + 2, 6);
        const Point status = large ? kMenuStatusAt : kMenuStatusAtXga;
        const Size statusSize = large ? kMenuStatus : kMenuStatusXga;
        // The name engraved in the frame between the top menu and the status.
        const double nameX = (top.x + topSize.width + status.x) / 2.0;
        // The name is drawn twice: first in near-black one unit lower, then in the engraving
        // colour on top, so it reads as cut in. Vertically it sits halfway between the frame's top
        // and the content screen.
        canvas.TextCentred("TAVRIK", large ? 15 : 12, Rgb(8, 9, 11, 200), nameX, content.y / 2.0 + 1);
        canvas.TextCentred("TAVRIK", large ? 15 : 12, Palette::kEngraving, nameX, content.y / 2.0);
        (void)statusSize;
    }
}

void MenuStatus(CCanvas& canvas, bool xga)
{
    const double w = canvas.Width();
    const double h = canvas.Height();
    Art::Well(canvas, 0, 0, w, h - 1, 5);
    const Point* leds = xga ? kStatusLedsXga : kStatusLeds;
    const char* const labels[3] = {"DMX", "MIDI", "JOY"};
    for (int i = 0; i < 3; ++i)
    {
        const double cx = leds[i].x + kLed.width / 2.0;
        const double cy = leds[i].y + kLed.height / 2.0;
        // Each LED gets a black socket reaching 1.5 units beyond the LED all round, with a faint
        // rim.
        canvas.Circle(cx, cy, kLed.width / 2.0 + 1.5, Rgb(4, 5, 6));
        canvas.Ring(cx, cy, kLed.width / 2.0 + 1.5, 1.0, Rgb(90, 96, 106, 140));
        // XGA centres each label under its LED, while the other layouts put the label to the LED's
        // right.
        if (xga)
        {
            canvas.TextCentred(labels[i], 7, Palette::kEngraving, cx, leds[i].y + kLed.height + 5.5);
        }
        else
        {
            canvas.Text(labels[i], 8, Palette::kEngraving, leds[i].x + kLed.width + 5,
                        cy + CCanvas::CapHeight(8) / 2);
        }
    }
}

// pressed is a 1-based key number; 0, or any number past the last key, draws every key up. A
// pressed key is drawn down, its label and icon drop one unit, and the label dims to the engraving
// colour.
void MenuFace(CCanvas& canvas, char menu, int index, int pressed)
{
    const double w = canvas.Width();
    const double h = canvas.Height();
    canvas.RoundRectGradient(0, 0, w, h, 6, Rgb(24, 26, 30), Rgb(18, 20, 23));
    const bool large = index != kXga && index != kWsvga;
    const double labelSize = large ? 8 : 7;
    const std::vector<MenuKey> keys = MenuKeys(menu, index);
    for (size_t i = 0; i < keys.size(); ++i)
    {
        const MenuKey& k = keys[i];
        const bool down = static_cast<int>(i) + 1 == pressed;
        const double shift = down ? 1 : 0;
        Art::Key(canvas, k.key.x, k.key.y, k.key.width, k.key.height, large ? 6 : 5, down);
        const double cx = k.lit.x + k.lit.width / 2.0;
        const double cy = k.lit.y + k.lit.height / 2.0 + shift;
        // The label is centred on the key horizontally, and vertically halfway between two units
        // under the key's top and the top of the lit box.
        canvas.TextCentred(k.label, labelSize, down ? Palette::kEngraving : Palette::kLabel,
                           k.key.x + k.key.width / 2.0, (k.key.y + 2 + k.lit.y) / 2.0 + shift);
        // Icons here are dim and 82 % of the lit box's height. MenuLit paints the lit version at
        // the same fraction of its own canvas height.
        Art::DrawIcon(canvas, k.icon, cx, cy, k.lit.height * 0.82,
                      down ? WithAlpha(Palette::kIconDim, 0.7f) : Palette::kIconDim);
    }
}

void MenuLit(CCanvas& canvas, char menu, int zone)
{
    // zone is 1-based, so zone 1 reads index 0. Any menu letter other than 'l' and 'r' uses the
    // top menu's two icons, so zone must be 1 or 2 there and 1 to 6 on the sides.
    const Art::Icon icon = menu == 'l'   ? kLeftIcons[zone - 1]
                           : menu == 'r' ? kRightIcons[zone - 1]
                                         : kTopIcons[zone - 1];
    const double size = canvas.Height() * 0.82;
    Art::DrawLitIcon(canvas, icon, canvas.Width() / 2.0, canvas.Height() / 2.0, size,
                     MenuLitColour(menu, zone));
}

void MenuLedBackground(CCanvas& canvas)
{
    Art::Well(canvas, 0, 0, canvas.Width(), canvas.Height() - 1, 6);
}

void Programmer(CCanvas& canvas, bool xga)
{
    const double w = canvas.Width();
    const double h = canvas.Height();
    Art::Panel(canvas, 0, 0, w, h, xga ? 6 : 8, xga ? 41 : 42);
    // XGA uses a fixed view box. Other sizes inset the view by kProgrammerViewInset on every side
    // of the canvas.
    const Box view =
        xga ? kProgrammerViewXga
            : Box{kProgrammerViewInset, kProgrammerViewInset, canvas.Width() - 2 * kProgrammerViewInset,
                  canvas.Height() - 2 * kProgrammerViewInset};
    canvas.RoundRect(view.x, view.y, view.width, view.height, 3, Rgb(16, 18, 21));
    canvas.StrokeRoundRect(view.x, view.y, view.width, view.height, 3, 1.0, Rgb(52, 57, 66));
}

void Boot(CCanvas& canvas)
{
    // A spot's soft beam falling to the lower right, behind the name.
    const double apexX = 38;
    const double apexY = 22;
    const double angle = 62 * M_PI / 180;
    const double spread = 17 * M_PI / 180;
    const double length = 92;
    // A pixel is lit when its centre lies between 4 and 92 units from the apex and within 17° of
    // the 62° beam axis. Since y grows downward, the beam slants down and to the right.
    for (int y = 0; y < canvas.Height(); ++y)
    {
        for (int x = 0; x < canvas.Width(); ++x)
        {
            const double dx = x + 0.5 - apexX;
            const double dy = y + 0.5 - apexY;
            const double distance = std::hypot(dx, dy);
            const double off = std::fabs(std::atan2(dy, dx) - angle);
            if (distance > 4 && distance < length && off < spread)
            {
                // edge is 1 across the inner 65 % of the spread and falls linearly to 0 at its
                // border, while fade falls linearly with distance. On the axis at distance 46 the
                // blend is 0.32 · 1 · 0.5 = 0.16.
                const double edge = std::min(1.0, (spread - off) / (spread * 0.35));
                const double fade = 1 - distance / length;
                canvas.Blend(x, y, Rgb(255, 200, 110), static_cast<float>(0.32 * edge * fade));
            }
        }
    }
    // The glow, lamp body, its lighter slit and the amber lens form the lamp at the beam's apex,
    // drawn over the beam.
    canvas.Glow(apexX, apexY + 2, 14, Rgb(255, 190, 90, 110));
    canvas.RoundRect(25, 6, 26, 15, 4, Rgb(118, 124, 134));
    canvas.RoundRect(27, 8, 22, 4, 2, Rgb(150, 156, 166));
    canvas.Circle(apexX, apexY - 1, 4.5, Palette::kAmber);
    canvas.Text("TAVRIK", 44, Palette::kLabel, 92, 52);
    canvas.Text("LIGHTING CONTROL", 12, Palette::kAmber, 94, 74);
}

void Live(CCanvas& canvas, bool xga)
{
    const double w = canvas.Width();
    const double h = canvas.Height();
    Art::Panel(canvas, 0, 0, w, h, xga ? 6 : 8, xga ? 51 : 52);
    const Point origin = xga ? kLiveFaderOriginXga : kLiveFaderOrigin;
    const Size area = xga ? kPlaybackFaderAreaXga : kPlaybackFaderArea;
    // The bay holds eight fader areas side by side. Its well is three units larger than the bay on
    // the left, right and top, and ends a few units above the bottom.
    const double bayWidth = area.width * 8.0;
    Art::Well(canvas, origin.x - 3, origin.y - 3, bayWidth + 6, h - origin.y - 2, 5);
    for (int i = 1; i < 8; ++i)
    {
        // Seven dividers separate the eight areas. The −0.5 lands each one-unit line on a single
        // pixel column when the origin is whole.
        const double x = origin.x + i * area.width - 0.5;
        canvas.Line(x, origin.y + 4, x, h - 9, 1.0, Rgb(48, 52, 60, 160));
    }
}

void Master(CCanvas& canvas)
{
    Art::Panel(canvas, 0, 0, canvas.Width(), canvas.Height(), 6, 61 + canvas.Height());
}

void Globals(CCanvas& canvas)
{
    Art::Panel(canvas, 0, 0, canvas.Width(), canvas.Height(), 6, 71 + canvas.Height());
}

// With hasLamp false the picture is a plain key. With hasLamp true and lamp null, the strip is
// drawn unlit in dark grey; with a colour, the strip glows, fills and gets a pale highlight line.
void Button(CCanvas& canvas, const Colour* lamp, bool hasLamp, bool pressed)
{
    const double w = canvas.Width();
    const double h = canvas.Height();
    const double radius = h >= 50 ? 5 : 4;
    Art::Key(canvas, 0, 0, w, h, radius, pressed);
    if (!hasLamp)
    {
        return;
    }
    const double shift = pressed ? 1 : 0;
    // The strip scales with the button. For h 40 and w 60 it is 4 high (9 % rounded, at least 3),
    // at y 5, from x 12 and 36 wide, with a one-unit dark surround.
    const double stripHeight = std::max(3.0, std::round(h * 0.09));
    const double stripY = std::round(h * 0.12) + shift;
    const double stripX = std::round(w * 0.2);
    const double stripWidth = w - 2 * stripX;
    canvas.RoundRect(stripX - 1, stripY - 1, stripWidth + 2, stripHeight + 2, 2, Rgb(10, 11, 13));
    if (lamp)
    {
        canvas.Glow(w / 2, stripY + stripHeight / 2, w * 0.42, WithAlpha(*lamp, 0.45f));
        canvas.RoundRect(stripX, stripY, stripWidth, stripHeight, 1.5, *lamp);
        canvas.Line(stripX + 2, stripY + 0.8, stripX + stripWidth - 2, stripY + 0.8, 1.0,
                    WithAlpha(Mix(*lamp, Palette::kWhite, 0.6f), 0.8f));
    }
    else
    {
        canvas.RoundRect(stripX, stripY, stripWidth, stripHeight, 1.5, Rgb(34, 36, 40));
    }
}

void CommandButton(CCanvas& canvas, Art::Icon icon, bool on, bool pressed)
{
    const double w = canvas.Width();
    const double h = canvas.Height();
    Art::Key(canvas, 0, 0, w, h, 4, pressed);
    // A pressed key drops the icon one unit.
    const double cy = h / 2 + (pressed ? 1 : 0);
    if (on)
    {
        Art::DrawLitIcon(canvas, icon, w / 2, cy, h * 0.55, Palette::kCyan);
    }
    else
    {
        Art::DrawIcon(canvas, icon, w / 2, cy, h * 0.55, Palette::kIconDim);
    }
}

void ButtonIcon(CCanvas& canvas, Art::Icon icon)
{
    Art::DrawIcon(canvas, icon, canvas.Width() / 2.0, canvas.Height() / 2.0, canvas.Width() * 0.9,
                  Rgb(214, 218, 226));
}

void FaderTrack(CCanvas& canvas, int topMargin, int bottomMargin, int grooveX)
{
    // Opaque, in the colour of the well the faders stand in: a fader repaints
    // alone, track then knob, and its track must cover the knob it drew
    // before.
    canvas.Fill(Palette::kWell);
    const double h = canvas.Height();
    const double top = topMargin;
    const double bottom = h - bottomMargin;
    // The dark slot and the lighter channel inside it overrun the travel by 10 and 8 units at each
    // end. A short light line marks 10.5 units below the bottom.
    canvas.RoundRect(grooveX - 4, top - 10, 8, bottom - top + 20, 4, Rgb(4, 5, 6));
    canvas.RoundRect(grooveX - 2, top - 8, 4, bottom - top + 16, 2, Rgb(24, 26, 30));
    canvas.Line(grooveX - 3, bottom + 10.5, grooveX + 3, bottom + 10.5, 1.0, Rgb(92, 98, 108, 140));
    for (int i = 0; i <= 10; ++i)
    {
        // Eleven tick pairs, one on each side of the groove, divide the travel into tenths; i = 0,
        // 5 and 10 are longer and brighter. With top 20 and bottom 220, tick 3 lands at y 80.5,
        // and the half unit keeps the one-unit line on one pixel row.
        const double y = std::round(top + (bottom - top) * i / 10.0) + 0.5;
        const double length = i % 5 == 0 ? 9 : 5;
        const Colour tick = i % 5 == 0 ? Rgb(150, 156, 166, 220) : Rgb(110, 116, 126, 180);
        canvas.Line(grooveX - 8 - length, y, grooveX - 8, y, 1.0, tick);
        canvas.Line(grooveX + 8, y, grooveX + 8 + length, y, 1.0, tick);
    }
}

void FaderKnob(CCanvas& canvas, double capWidth, double capHeight, double cx, double cy)
{
    const double x = cx - capWidth / 2;
    const double y = cy - capHeight / 2;
    // A shadow one unit right and three down, then a near-black body, then a grey gradient inset
    // by one unit build the cap.
    canvas.RoundRect(x + 1, y + 3, capWidth, capHeight, 4, Rgb(0, 0, 0, 110));
    canvas.RoundRect(x, y, capWidth, capHeight, 4, Rgb(14, 15, 17));
    canvas.RoundRectGradient(x + 1, y + 1, capWidth - 2, capHeight - 2, 3, Rgb(176, 181, 189),
                             Rgb(98, 103, 111));
    // Ridges for the finger, and the white index line across the middle.
    const double step = std::max(3.0, capHeight / 8);
    // Ridges sit at step and 2·step on both sides of the centre, with step at least 3. A cap 40
    // high gives step 5 and ridges at ±5 and ±10.
    for (int k = 1; k <= 2; ++k)
    {
        canvas.Line(x + 3, cy - k * step, x + capWidth - 3, cy - k * step, 1.0, Rgb(70, 74, 81, 170));
        canvas.Line(x + 3, cy + k * step, x + capWidth - 3, cy + k * step, 1.0, Rgb(70, 74, 81, 170));
    }
    canvas.Line(x + 2, cy, x + capWidth - 2, cy, 2.0, Rgb(255, 255, 255));
    // A thin pale line just under the top edge catches the light.
    canvas.Line(x + 4, y + 1.5, x + capWidth - 4, y + 1.5, 1.0, Rgb(220, 224, 230, 200));
}

void Led(CCanvas& canvas, bool on, const Colour& colour)
{
    // The LED is a circle of radius half the width centred at (r, r); the width is used for both
    // axes.
    const double r = canvas.Width() / 2.0;
    if (on)
    {
        canvas.Glow(r, r, r, WithAlpha(colour, 0.7f));
        canvas.Circle(r, r, r * 0.72, colour);
        canvas.Circle(r - r * 0.22, r - r * 0.25, r * 0.22, Rgb(255, 255, 255, 200));
    }
    else
    {
        // When off, the body is the colour mixed most of the way toward near-black, with a dark
        // rim and a faint highlight instead of the glow.
        canvas.Circle(r, r, r * 0.72, Mix(colour, Rgb(12, 13, 15), 0.82f));
        canvas.Ring(r, r, r * 0.72, 1.0, Rgb(0, 0, 0, 160));
        canvas.Circle(r - r * 0.22, r - r * 0.25, r * 0.18, Rgb(255, 255, 255, 40));
    }
}

void SegmentDigit(CCanvas& canvas, int mask)
{
    // Segments are t thick and shortened by gap at each end so neighbours don't touch. skew shears
    // them around the middle row, so points above it shift right: the top row at y 6 moves by
    // (34.5 − 6)·0.07 ≈ 2.0.
    const double left = 10;
    const double right = 45;
    const double top = 6;
    const double bottom = 63;
    const double middle = (top + bottom) / 2;
    const double t = 7.0;
    const double gap = 1.2;
    const double slant = 0.07;
    auto skew = [&](Vec p) { return Vec{p.x - (p.y - middle) * slant, p.y}; };
    auto horizontal = [&](double y)
    {
        const double x0 = left + t / 2 + gap;
        const double x1 = right - t / 2 - gap;
        // Each segment is a hexagon pointed at both ends.
        return std::vector<Vec>{skew({x0, y}), skew({x0 + t / 2, y - t / 2}), skew({x1 - t / 2, y - t / 2}),
                                skew({x1, y}), skew({x1 - t / 2, y + t / 2}), skew({x0 + t / 2, y + t / 2})};
    };
    auto vertical = [&](double x, double y0, double y1)
    {
        const double a = y0 + t / 2 + gap;
        const double b = y1 - t / 2 - gap;
        return std::vector<Vec>{skew({x, a}), skew({x + t / 2, a + t / 2}), skew({x + t / 2, b - t / 2}),
                                skew({x, b}), skew({x - t / 2, b - t / 2}), skew({x - t / 2, a + t / 2})};
    };
    // Entry i of this array is bit i of the mask: top, upper right, lower right, bottom, lower
    // left, upper left, middle.
    const std::vector<Vec> segments[7] = {horizontal(top + t / 2),
                                          vertical(right - t / 2, top + t / 2, middle),
                                          vertical(right - t / 2, middle, bottom - t / 2),
                                          horizontal(bottom - t / 2),
                                          vertical(left + t / 2, middle, bottom - t / 2),
                                          vertical(left + t / 2, top + t / 2, middle),
                                          horizontal(middle)};
    // Three passes: unlit ghosts first, then a glow for each lit segment at the average of its six
    // corners, then the lit segments. This order means no glow ever lies over a lit segment.
    for (int i = 0; i < 7; ++i)
    {
        if ((mask & (1 << i)) == 0)
        {
            canvas.Polygon(segments[i], Palette::kSegmentGhost);
        }
    }
    for (int i = 0; i < 7; ++i)
    {
        if (mask & (1 << i))
        {
            double cx = 0;
            double cy = 0;
            for (const Vec& p : segments[i])
            {
                cx += p.x / segments[i].size();
                cy += p.y / segments[i].size();
            }
            canvas.Glow(cx, cy, 16, Rgb(255, 40, 20, 70));
        }
    }
    for (int i = 0; i < 7; ++i)
    {
        if (mask & (1 << i))
        {
            canvas.Polygon(segments[i], Palette::kSegmentLit);
        }
    }
}

void SegmentColon(CCanvas& canvas)
{
    // Wide dots: the clock squeezes this picture to a few pixels' width.
    const double w = canvas.Width();
    canvas.Glow(w / 2, 24, 20, Rgb(255, 40, 20, 60));
    canvas.Glow(w / 2, 45, 20, Rgb(255, 40, 20, 60));
    canvas.RoundRect(w / 2 - 16, 20, 32, 9, 3, Palette::kSegmentLit);
    canvas.RoundRect(w / 2 - 16, 41, 32, 9, 3, Palette::kSegmentLit);
}

void ReadoutWindow(CCanvas& canvas)
{
    const double w = canvas.Width();
    const double h = canvas.Height();
    // Bezel, then a dark red face inset by three units, then a faint highlight over the top of the
    // face at most 12 high, then a dark inner outline.
    canvas.RoundRect(0, 0, w, h, 5, Rgb(30, 32, 37));
    canvas.StrokeRoundRect(0, 0, w, h, 5, 1.0, Rgb(6, 7, 8));
    canvas.RoundRect(3, 3, w - 6, h - 6, 3, Rgb(16, 6, 6));
    canvas.RoundRectGradient(3, 3, w - 6, std::min(12.0, (h - 6) / 2), 3, Rgb(255, 255, 255, 14),
                             Rgb(255, 255, 255, 0));
    canvas.StrokeRoundRect(3, 3, w - 6, h - 6, 3, 1.0, Rgb(0, 0, 0, 200));
}

void BeatSource(CCanvas& canvas, const std::string& text, const Colour& colour)
{
    // The text is sized to the picture's height less 2.5 and centred.
    canvas.TextCentred(text, canvas.Height() - 2.5, colour, canvas.Width() / 2.0, canvas.Height() / 2.0);
}

void Keyboard(CCanvas& canvas, bool large)
{
    const double w = canvas.Width();
    const double h = canvas.Height();
    // Opaque corners: the widget fills a key-coloured backdrop under the top
    // 93 % of the picture, which must not show around the rounded panel.
    canvas.Fill(Rgb(6, 7, 8));
    Art::Panel(canvas, 0, 0, w, h, large ? 12 : 10, large ? 81 : 82);
    const double legend = large ? 20 : 16;
    const double word = large ? 14 : 11;
    // Dark rims around the keys first, then the see-through holes (a rim may
    // reach a neighbour's edge), then the legends.
    for (const KeyboardKeyMap::Key& key : KeyboardKeyMap::kKeys)
    {
        const KeyboardKeyMap::KeyRect r = KeyboardKeyMap::GetKeyRect(key, large);
        // Each rim surrounds its hole by two units on every side. The holes, like the legend
        // centres below, span width + 1 by height + 1.
        canvas.StrokeRoundRect(r.x - 2, r.y - 2, r.width + 5, r.height + 5, 4, 2.0, Rgb(6, 7, 8, 230));
    }
    for (const KeyboardKeyMap::Key& key : KeyboardKeyMap::kKeys)
    {
        const KeyboardKeyMap::KeyRect r = KeyboardKeyMap::GetKeyRect(key, large);
        canvas.Clear(r.x, r.y, r.width + 1, r.height + 1, Colour{});
    }
    for (const KeyboardKeyMap::Key& key : KeyboardKeyMap::kKeys)
    {
        const KeyboardKeyMap::KeyRect r = KeyboardKeyMap::GetKeyRect(key, large);
        const Colour ink = Rgb(8, 22, 44);
        const double cx = r.x + (r.width + 1) / 2.0;
        const double cy = r.y + (r.height + 1) / 2.0;
        const std::string text = key.legend;
        // Keys with a shifted character, except the letters a–z, show that character small in the
        // upper part and the normal legend below. Multi-character legends use the smaller word
        // size, and single characters the full size.
        if (key.shiftedCode != 0 && (key.code < 'a' || key.code > 'z'))
        {
            const std::string shifted(1, static_cast<char>(key.shiftedCode));
            canvas.TextCentred(shifted, legend * 0.7, ink, cx, r.y + (r.height + 1) * 0.3);
            canvas.TextCentred(text, legend * 0.8, ink, cx, r.y + (r.height + 1) * 0.68);
        }
        else if (text.size() > 1)
        {
            canvas.TextCentred(text, word, ink, cx, cy);
        }
        else
        {
            canvas.TextCentred(text, legend, ink, cx, cy);
        }
    }
}

void ApplicationIcon(CCanvas& canvas)
{
    // Drawn on its own, then flattened: every pixel opaque, the outside in the
    // colour key of pixel (0, 0), with a hard edge so no blended pixel joins
    // the 1-bit mask.
    CCanvas art(canvas.Width(), canvas.Height());
    art.RoundRectGradient(1, 1, 30, 30, 7, Rgb(58, 63, 72), Rgb(30, 33, 38));
    art.Polygon({{13, 9}, {19, 9}, {28, 29}, {4, 29}}, Rgb(255, 190, 90, 110));
    art.RoundRect(10, 4, 12, 8, 2, Rgb(160, 166, 176));
    art.Circle(16, 11, 3, Palette::kAmber);
    const Colour key = Rgb(255, 0, 255);
    const Colour ground = Rgb(30, 33, 38);
    for (int y = 0; y < canvas.Height(); ++y)
    {
        for (int x = 0; x < canvas.Width(); ++x)
        {
            const Colour& pixel = art.At(x, y);
            // Pixels below half coverage, and every border pixel, become the key colour, so the
            // outline never touches the edge and pixel (0, 0) always holds the key.
            if (pixel.a < 0.5f || x == 0 || y == 0 || x == canvas.Width() - 1 || y == canvas.Height() - 1)
            {
                canvas.At(x, y) = key;
            }
            else
            {
                // The remaining pixels are composited over the gradient's lower colour by their
                // alpha and then forced opaque.
                Colour flat = Mix(ground, pixel, pixel.a);
                flat.a = 1;
                canvas.At(x, y) = flat;
            }
        }
    }
}

} // namespace Draw
