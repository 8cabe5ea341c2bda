#pragma once

#include "tools/resgen/Canvas.h"
#include "ui/graphics/SkinGeometry.h"

#include <string>

// The drawings of the generator. The look: a dark, brushed desk with raised
// panels, recessed wells and screens, grey keycaps with coloured lamps, red
// seven-segment read-outs; glyphs that the widgets tint are white or grey
// with their shape in alpha.
namespace Palette
{
const Colour kDesk = Rgb(27, 29, 33);
const Colour kDeskLow = Rgb(21, 23, 26);
const Colour kPanel = Rgb(40, 43, 49);
const Colour kPanelLow = Rgb(30, 32, 37);
const Colour kBevelLight = Rgb(78, 83, 93, 200);
const Colour kBevelDark = Rgb(8, 9, 11, 220);
const Colour kWell = Rgb(17, 19, 22);
const Colour kScreen = Rgb(10, 12, 15);
const Colour kScreenEdge = Rgb(46, 51, 60);
const Colour kKeyTop = Rgb(78, 83, 92);
const Colour kKeyBottom = Rgb(50, 54, 61);
const Colour kKeyPressedTop = Rgb(38, 41, 46);
const Colour kKeyPressedBottom = Rgb(50, 54, 60);
const Colour kKeyOutline = Rgb(9, 10, 12);
const Colour kLabel = Rgb(176, 182, 192);
const Colour kEngraving = Rgb(118, 125, 137);
const Colour kIconDim = Rgb(150, 157, 168);
const Colour kWhite = Rgb(255, 255, 255);
const Colour kSegmentLit = Rgb(255, 52, 36);
const Colour kSegmentGhost = Rgb(70, 14, 10, 150);
const Colour kAmber = Rgb(255, 176, 64);
const Colour kCyan = Rgb(110, 212, 255);
const Colour kRedLamp = Rgb(255, 84, 70);
} // namespace Palette

// Shared pieces of the skin.
namespace Art
{
// A raised panel filling the box: gradient, brushed grain, bevelled edge.
void Panel(CCanvas& canvas, double x, double y, double width, double height, double radius, uint32_t seed);
// A recessed well: darker, shadow at the top, light edge at the bottom.
void Well(CCanvas& canvas, double x, double y, double width, double height, double radius);
// A dark screen window (display content, programmer view, read-outs).
void Screen(CCanvas& canvas, double x, double y, double width, double height, double radius,
            const Colour& tint = Palette::kScreen);
// A keycap filling the box; pressed keys sit lower and darker.
void Key(CCanvas& canvas, double x, double y, double width, double height, double radius, bool pressed);

// Icons drawn centred on a point in a square of the given size.
enum class Icon
{
    Cut,
    Copy,
    Paste,
    Undo,
    Redo,
    Power,
    Patch,
    Group,
    Stack,
    Cue,
    Play,
    Options,
    Exit,
    Up,
    Down,
    Left,
    Right,
    Previous,
    Next,
    Stop,
    Pause,
};
void DrawIcon(CCanvas& canvas, Icon icon, double cx, double cy, double size, const Colour& colour);
// The icon with a soft halo of its own colour, for lit pictures.
void DrawLitIcon(CCanvas& canvas, Icon icon, double cx, double cy, double size, const Colour& colour);
} // namespace Art
