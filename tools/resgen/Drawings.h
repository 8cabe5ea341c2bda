#pragma once

#include "tools/resgen/Art.h"

#include <string>

// One function per kind of picture; each fills a canvas of the inventory's
// size for that picture.
namespace Draw
{
// Glyph page "display": frame pieces (interior alpha as the frame builder
// sets it, border line width), caption corner, graph segment, grip, swatch,
// tiles and icons.
void FrameCorner(CCanvas& canvas, float interiorAlpha, double line);
void FrameSide(CCanvas& canvas, float interiorAlpha, double line);
void CaptionCorner(CCanvas& canvas);
void GraphSegment(CCanvas& canvas);
void Grip(CCanvas& canvas);
void Swatch(CCanvas& canvas);
void WhiteIcon(CCanvas& canvas, Art::Icon icon);
void Missing(CCanvas& canvas);
void FixtureTile(CCanvas& canvas, bool sub);
void ShutterOn(CCanvas& canvas);
void LampOn(CCanvas& canvas);
void LampOff(CCanvas& canvas);
void Reset(CCanvas& canvas);
void AttributeOff(CCanvas& canvas);

// Badges with a short code (attribute kinds, fixture classes, languages).
void Badge(CCanvas& canvas, const std::string& text, const Colour& colour);
// The path an effect draws.
void Shape(CCanvas& canvas, const std::string& algorithm);
// A prism's beams, one spot per facet.
void Prism(CCanvas& canvas, int facets);
// The order of a fan or a chase.
void Order(CCanvas& canvas, const std::string& order);

// The skin.
void BackgroundTop(CCanvas& canvas, bool xga);
void Background(CCanvas& canvas);
void BackgroundBottom(CCanvas& canvas);
void Display(CCanvas& canvas, int index);
void MenuStatus(CCanvas& canvas, bool xga);
// Menus: which menu ('l', 'r', 't'), screen-size index, pressed zone (0 none).
void MenuFace(CCanvas& canvas, char menu, int index, int pressed);
// The lit picture of a zone (1 to 6) of a menu.
void MenuLit(CCanvas& canvas, char menu, int zone);
void MenuLedBackground(CCanvas& canvas);
void Programmer(CCanvas& canvas, bool xga);
void Boot(CCanvas& canvas);
void Live(CCanvas& canvas, bool xga);
void Master(CCanvas& canvas);
void Globals(CCanvas& canvas);
// Push-button faces. family: "" plain, "off_" unlit lamp, else a lamp colour.
void Button(CCanvas& canvas, const Colour* lamp, bool hasLamp, bool pressed);
void CommandButton(CCanvas& canvas, Art::Icon icon, bool on, bool pressed);
void ButtonIcon(CCanvas& canvas, Art::Icon icon);
// Fader tracks (knob travel between the margins) and knobs.
void FaderTrack(CCanvas& canvas, int topMargin, int bottomMargin, int grooveX);
void FaderKnob(CCanvas& canvas, double capWidth, double capHeight, double centreX, double centreY);
void Led(CCanvas& canvas, bool on, const Colour& colour);
// A seven-segment character: the segments a to g lit by mask bits 0 to 6.
void SegmentDigit(CCanvas& canvas, int mask);
// The mask of a character: figures, the hyphen; 0 (all dark) for others.
int SegmentMask(char c);
void SegmentColon(CCanvas& canvas);
void ReadoutWindow(CCanvas& canvas);
void BeatSource(CCanvas& canvas, const std::string& text, const Colour& colour);
void Keyboard(CCanvas& canvas, bool large);
void ApplicationIcon(CCanvas& canvas);

// Gobos.
void StandardGobo(CCanvas& canvas, const std::string& name);
void NumberedGobo(CCanvas& canvas, const std::string& text);
} // namespace Draw
