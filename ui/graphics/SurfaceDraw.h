#pragma once

#include "util/KelmarImage.h"
#include "util/Point.h"
#include "util/Rect.h"
#include "util/Rgba.h"

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <string>

typedef struct _TTF_Font TTF_Font;

// Drawing on any SDL surface: the screen's primitives end here, and widgets
// that compose pictures off-screen use them directly. Nothing here records
// dirty rectangles. Points outside the surface are ignored; a null surface
// draws nothing.

// Alignments of the text functions.
enum TextAlignment
{
    kAlignLeft = 0,   // vertical: top
    kAlignRight = 1,  // vertical: bottom
    kAlignCentre = 2, // both
};

void Surface_SetPixel(SDL_Surface* surface, const CPoint& point, const CRgba& colour);
// A pixel value already in the surface's format.
void Surface_SetRawPixel(SDL_Surface* surface, const CPoint& point, uint32_t pixel);
// The pixel's bytes (the surface's bytes per pixel of them); false outside.
bool Surface_GetRawPixel(SDL_Surface* surface, const CPoint& point, uint8_t bytes[4]);
// The pixel value as a 32-bit word in the surface's format; 0 outside.
uint32_t Surface_GetRawPixelValue(SDL_Surface* surface, const CPoint& point);
// Single pixels, both end points included, rounding half up off the major
// axis: (0, 0) to (10, 3) draws (0,0) (1,0) (2,1) (3,1) (4,1) (5,2) ...
void Surface_DrawLine(SDL_Surface* surface, const CPoint& from, const CPoint& to, const CRgba& colour);
// The outline through the corner pixels of the rectangle.
void Surface_DrawRect(SDL_Surface* surface, const CRect& rect, const CRgba& colour);
void Surface_Clear(SDL_Surface* surface, const CRgba& colour);
// Blends a 32-bit surface with per-pixel alpha onto a screen-like target
// (three or four bytes a pixel, a byte for each colour, as the windowed
// screens are: 24 bits, or 32 on a display of depth 24) at point, clipped
// to the target's clip rectangle, with exactly the colours SDL's own blit
// gives there (its general blender, which is slow on every frame). A
// fourth byte of the target is left as it is. False, with nothing drawn,
// for any other pair of formats or flags: the caller blits with SDL then.
bool Surface_BlendOnto(SDL_Surface* source, SDL_Surface* target, const CPoint& point);
// What blending a surface made from the image (CSurface) would draw, read
// straight from the image's pixels: the screen draws pictures this way
// without making and filling a surface for each. False, nothing drawn, for
// an empty image or a target Surface_BlendOnto would not take.
bool Image_BlendOnto(const CKelmarImage& image, SDL_Surface* target, const CPoint& point);
// The same onto the image's rectangle first filled with the colour (what
// SDL_FillRect and then Image_BlendOnto draw), in one pass over each row.
bool Image_BlendOntoColour(const CKelmarImage& image, SDL_Surface* target, const CPoint& point,
                           const CRgba& colour);
// The same for a picture of the size given that is not kept as an image:
// rows(row, line) writes the row's width pixels (0xAABBGGRR, as an image
// holds them) into line, for each row that is drawn, or only line[0] and
// returns true when every pixel of the row has that value.
bool Rows_BlendOntoColour(int width, int height, const std::function<bool(int, uint32_t*)>& rows,
                          SDL_Surface* target, const CPoint& point, const CRgba& colour);
// Copies a 32-bit surface without alpha blending (no SDL_SRCALPHA, no
// colour key) onto a screen-like target the same way, with the colours
// SDL's own blit gives: opaque pictures drawn from their own pixels, in
// whatever order of bytes they keep them. False, nothing drawn, for any
// other pair.
bool Surface_CopyOnto(SDL_Surface* source, SDL_Surface* target, const CPoint& point);
// Renders blended UTF-8 text and blits it. Horizontal alignment 0 puts the
// left edge at the point, 2 centres, anything else puts the right edge
// there; vertical 0 or 3 puts the top there, 2 centres, anything else the
// bottom. Vertical text (horizontal false) is turned by 270 degrees and
// centred on the point whatever the alignments. Returns the rectangle
// covered, clipped to the surface; all zero when nothing was drawn.
SDL_Rect Surface_DrawText(TTF_Font* font, SDL_Surface* surface, const std::string& text, const CRgba& colour,
                          const CPoint& point, int horizontalAlignment, int verticalAlignment,
                          bool horizontal);
// Shortens the text in the middle ("..." for five bytes, on character
// boundaries) while it is wider than the available length - 8 and longer
// than 6 bytes, then draws it.
SDL_Rect Surface_DrawTextFit(TTF_Font* font, SDL_Surface* surface, const std::string& text,
                             const CRgba& colour, const CPoint& point, int horizontalAlignment,
                             int verticalAlignment, bool horizontal, int availableWidth, int availableHeight);
// The text as Surface_DrawTextFit would draw it into that room.
std::string ShortenTextToFit(TTF_Font* font, const std::string& text, int available);

// Text drawn into an image of its own size: the background first unless its
// alpha is 0, then the text fitted to the image's width.
void Image_DrawText(CKelmarImage& image, const std::string& text, const CRgba& background,
                    const CRgba& colour, int x, int y, const std::string& fontName, int fontSize,
                    int horizontalAlignment, int verticalAlignment);
void Image_DrawTextWithFont(TTF_Font* font, CKelmarImage& image, const std::string& text,
                            const CRgba& background, const CRgba& colour, int x, int y,
                            int horizontalAlignment, int verticalAlignment);
