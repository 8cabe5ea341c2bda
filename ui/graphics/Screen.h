#pragma once

#include "util/ApplicationKind.h"
#include "util/KelmarImage.h"
#include "util/Point.h"
#include "util/Rect.h"
#include "util/Rgba.h"
#include "util/ScreenSizes.h"

#include <cstdint>
#include <functional>
#include <string>

class CArea;
struct Mix_Chunk;
struct SDL_Surface;
struct SDL_ActiveEvent;
union SDL_Event;
typedef struct _TTF_Font TTF_Font;

// The screen core: free functions with one set of module state, run on the
// interface thread only. It starts SDL video, the sound effects and
// SDL_ttf, opens the window at a screen size, keeps the dirty rectangles of each paint
// pass, turns SDL events into calls on the root area and ticks the program
// 20 times a second. The drawing primitives below draw straight into the
// screen surface.

// Codes of the SDL user events the interface exchanges.
enum UserEventCode
{
    ueTimerTick = 1,
    ueShowKeyboard = 2,
    ueHideKeyboard = 3,
    ueCut = 4,
    ueCopy = 5,
    uePaste = 6,
    ueApplyScreenSize = 7,
    ueUndo = 8,
    ueRedo = 9,
    ueSelectAll = 10,
    ueRecordMethod = 11,
    ueRecordMethodClose = 12,
    ueSave = 13,
    ueQuit = 14,
};

// What the screen asks of the program around it: the per-frame tick, the
// program's kind (caption and frame pacing), the chosen screen size and the
// keys no area consumed.
class CScreenHost
{
public:
    virtual ~CScreenHost() = default;
    virtual void Tick(float seconds) = 0;
    virtual ApplicationKind GetApplicationKind() const = 0;
    virtual uint32_t GetScreenSize() const = 0;
    // The untranslated SDL key of a press or release nothing consumed.
    virtual void OnScreenKeyDown(int) {}
    virtual void OnScreenKeyUp(int) {}
};

// The host the event loop ticks; null for none.
void Screen_SetHost(CScreenHost* host);

// ---- Start-up and shutdown ----

// Starts video (the window at the size index, centred), the global
// sound-effect manager (also when video failed; it opens the mixer for its
// first sound) and SDL_ttf; true when there is a window to draw into.
// Failures are printed on standard output in SDL's words.
bool Screen_Init(uint32_t screenSize, bool enableSounds);
// Stops what Screen_Init started, closes the window and forgets the video
// mode, so that the next Screen_Init sets it again.
void Screen_Quit();
// The desktop's size, logged as "Native resolution: WxH".
void Screen_DetectNativeResolution();
void Screen_GetNativeResolution(int& width, int& height);
// The skin's 32 x 32 "application_icon" as the window icon, with the colour
// of its pixel (0, 0) transparent; any other size keeps the default icon.
void Screen_SetIcon();
// The icon's 128-byte mask: one bit a pixel, row after row, leftmost pixel
// in bit 7, set where the pixel differs from pixel (0, 0). Empty unless the
// image is 32 x 32.
std::string Screen_BuildIconMask(const CKelmarImage& icon);
// The video mode of a screen size; the current index again does nothing.
// Full screen that fails (or a desktop of no size) falls back to XGA. A
// window larger than the display opens at the largest offered size that
// fits, and the log says so; the index stays the one asked for.
void Screen_SetVideoMode(uint32_t index);
// The index of the current mode; 15 for none.
uint32_t Screen_GetVideoMode();
// How many times a mode was really set (tests).
uint32_t Screen_GetVideoModeSetCount();
void Screen_SetCaption(const std::string& text);
void Screen_SetRootArea(CArea* area);
CArea* Screen_GetRootArea();
// The corners (0, 0) and (width, height), both counted in: one pixel more
// each way than the screen, which drawing clips away. Empty without a screen.
CRect Screen_GetRect();
// The window's surface; null before start-up or when no mode could be set.
SDL_Surface* Screen_GetSurface();
bool Screen_IsStarted();

// ---- Screen update and dirty rectangles ----

// At most this many rectangles wait between two updates; one more turns the
// list into one rectangle covering the screen.
constexpr int kMaxDirtyRects = 8000;
void Screen_AddDirtyRect(const CRect& rect);
// Drops what starts right of or below the screen, cuts what overlaps it.
void Screen_ClipDirtyRects();
// Paint pass of the root area, then the dirty rectangles to the display.
// While the window is iconified nothing is painted and the list is kept.
void Screen_Update();
int Screen_GetDirtyCount();
// The rectangle at the index of the waiting list (tests and benchmarks).
CRect Screen_GetDirtyRect(int index);
void Screen_ClearDirtyRects();
// Every rectangle recorded since the program started; tests and benchmarks
// take differences to see what a tick or an input repainted.
uint64_t Screen_GetDirtyTotal();
// The pixels of those rectangles, as recorded (overlaps counted twice).
uint64_t Screen_GetDirtyPixelTotal();
// Whether the window is iconified, as the last update saw it.
bool Screen_IsIconified();

// ---- Event loop and input ----

// Waits for events and handles each, and runs the interface tick every
// UiPeriodMs from the loop itself; returns the exit code (2 = quit).
int Screen_RunEventLoop();
// Handles one event as the loop does. Returns the exit code the loop
// returns on: non-zero only when the loop ended before this event (an
// SDL_QUIT is seen at the next event), in which case the event is not
// handled.
int Screen_HandleEvent(const SDL_Event& event);
// One interface tick, as the loop runs it when its deadline comes: a held
// release whose pair never came goes, the sounds, the application and the
// area tree tick, the screen updates. A pushed tick event runs the same.
void Screen_Tick();
void Screen_OnActiveEvent(const SDL_ActiveEvent& event);
// The character of a key: the US shift table and upper-case letters when
// exactly one of shift and caps lock is on; anything else unchanged.
int Screen_KeyToChar(int key, bool shift, bool capsLock);
// Keypad keys 256..272 as characters ('0'..'9', '.', '/', '*', '-', '+',
// 13, '='); any other key unchanged.
int Screen_KeypadToChar(int key);
// Pushes the user event of a shortcut (Meta+Q, Alt+F4, Ctrl or Meta with
// X C V Z Y A S) and sets consumed.
void Screen_HandleShortcut(int key, int modifiers, bool& consumed);
// Whether a left press at the point makes a double click with the previous
// one: at most 600 ms and 19 pixels apart. A double click clears the memory,
// so a third press is single.
bool Screen_IsDoubleClick(const CPoint& point);
bool Screen_IsShiftDown();
bool Screen_IsCtrlDown();
bool Screen_IsAltDown();
bool Screen_IsCapsLock();
// While on, every key press gets caps lock forced to the value.
void Screen_SetCapsOverride(bool override, bool on);
// A one-shot Shift for the character of the next key press: the on-screen
// keyboard's touched Shift reaches the key translation through it, since
// the translation follows the Shift keys it has seen, not an event's
// modifier. The next press of a key other than a modifier key (NumLock to
// Compose) is translated as shifted and disarms it; off disarms it at once.
void Screen_SetShiftOverride(bool on);
bool Screen_IsShiftOverride();
// A held key repeats as a release and a press of it: typing repeats as the
// keyboard does. While such a pair is handled this is true, so that a
// control pressed by the key skips both halves and stays held, as under a
// finger: a key's press while it is already down, or its release and press
// as one pair, never press its control again.
bool Screen_IsKeyRepeat();
// Whether the display sends repeats as pairs of its own (set at start-up
// from the display; tests set it): then the release of the key pressed last
// waits for the press of its pair, up to the first tick 30 ms later.
void Screen_SetRepeatPairs(bool on);
// An SDL user event with the code; wakes the sleeping loop.
void PushUserEvent(int code);
// The interface tick: pushed only when no tick waits in the queue already,
// so a stalled interface never fills SDL's queue (127 events) with ticks and
// makes it drop presses and releases. Safe from any thread.
void Screen_PushTick();
// Edits a text with one key: backspace removes the last character, the
// printable characters (not the backquote) and the keypad's . / * - + are
// appended; each of these consumes the key.
void EditTextWithKey(int key, std::string& text, bool& consumed);
// Plays a chunk once on the first free mixer channel; nothing for null.
void Screen_PlaySound(Mix_Chunk* chunk);
// Asks the event loop to end as if the window had been closed. Safe to call
// from a signal handler.
void Screen_RequestQuit();

// Seams for tests: the milliseconds of the double-click test (SDL_GetTicks
// by default) and the window state of the update (SDL_GetAppState). Null
// restores the default.
void Screen_SetMillisecondSource(const std::function<uint32_t()>& source);
void Screen_SetAppStateSource(const std::function<uint8_t()>& source);
// The display's size as start-up reads it (SDL_GetVideoInfo before the
// first mode by default; 0 x 0 when SDL does not know it). Null restores
// the default.
void Screen_SetDisplaySizeSource(const std::function<void(int& width, int& height)>& source);
// Clears the modifier keys, caps and shift overrides, double-click memory and the skip
// toggle, which otherwise survive from one start to the next.
void Screen_ResetInputState();

// The window size of a screen size index; the display's own size for full
// screen.
void ScreenSizeDimensions(uint32_t index, int& width, int& height);

// ---- Drawing on the screen ----
// All do nothing before start-up or without a screen surface. Fills, blits
// and text record the rectangle they changed; pixels, lines and frames
// record nothing and rely on a covering fill.

void Screen_SetPixel(const CPoint& point, const CRgba& colour);
// The pixel's bytes in the screen's format (up to 4); false outside.
bool Screen_GetPixel(const CPoint& point, uint8_t bytes[4]);
void Screen_DrawLine(const CPoint& from, const CPoint& to, const CRgba& colour);
void Screen_DrawRect(const CRect& rect, const CRgba& colour);
void Screen_FillRect(const CRect& rect, const CRgba& colour);
// Every fourth row as a line (lines) or a checkerboard of every second
// pixel; records the rectangle.
void Screen_FillPattern(const CRect& rect, const CRgba& colour, bool lines);
// Records the whole surface rectangle at the point, unclipped.
void Screen_BlitSurfaceAt(const CPoint& point, SDL_Surface* surface);
void Screen_DrawImage(const CPoint& point, const CKelmarImage& image);
// The image's rectangle filled with the colour, then the image over it.
void Screen_DrawImageOverColour(const CPoint& point, const CKelmarImage& image, const CRgba& colour);
// The same for a picture given row by row (see Rows_BlendOntoColour).
void Screen_DrawRowsOverColour(const CPoint& point, int width, int height,
                               const std::function<bool(int, uint32_t*)>& rows, const CRgba& colour);
// The screen pixels under the rectangle into the surface from its (0, 0),
// converted when the formats differ; records nothing.
void Screen_CopyToSurface(const CRect& rect, SDL_Surface* surface);
// Blended UTF-8 text (alignments as Surface_DrawText); records the rectangle
// covered.
void Screen_DrawText(TTF_Font* font, const std::string& text, const CRgba& colour, const CPoint& point,
                     int horizontalAlignment, int verticalAlignment, bool horizontal);
// Text width and the font's line skip; 0 and 0 without a font.
void Screen_MeasureText(TTF_Font* font, const std::string& text, int& width, int& height);
CRect Screen_TextRect(TTF_Font* font, const std::string& text);
