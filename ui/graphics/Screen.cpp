#include "ui/graphics/Screen.h"

#include "engine/core/Rates.h"
#include "platform/LoopWaker.h"
#include "ui/graphics/Area.h"
#include "ui/graphics/AudioManager.h"
#include "ui/graphics/GlyphManager.h"
#include "ui/graphics/SkinManager.h"
#include "ui/graphics/Surface.h"
#include "ui/graphics/SurfaceDraw.h"
#include "ui/graphics/TickTimer.h"
#include "util/Log.h"
#include "util/Utf8.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_syswm.h>
#include <SDL_ttf.h>

#include <X11/XKBlib.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace
{
const uint32_t kNoVideoMode = 15;
const uint32_t kFallbackSize = 5;
const int kWindowedDepth = 24;

int g_exitCode = 3;
bool g_started = false;
bool g_fontsStarted = false;
bool g_videoStarted = false;
uint32_t g_videoMode = kNoVideoMode;
uint32_t g_videoModeSetCount = 0;
int g_nativeWidth = 0;
int g_nativeHeight = 0;
SDL_Surface* g_screen = nullptr;
CArea* g_rootArea = nullptr;
CScreenHost* g_host = nullptr;

// The dirty list: a fixed array, so a frame allocates nothing.
SDL_Rect g_dirty[kMaxDirtyRects];
int g_dirtyCount = 0;
uint64_t g_dirtyTotal = 0;
uint64_t g_dirtyPixelTotal = 0;

bool g_iconified = false;
bool g_shift = false;
bool g_ctrl = false;
bool g_alt = false;
bool g_capsLock = false;
bool g_capsOverride = false;
bool g_capsOverrideValue = false;
bool g_shiftOverride = false;
uint32_t g_lastPressTime = 0xFFFFFFFFu;
CPoint g_lastPressPoint;
bool g_skipToggle = false;

// Auto-repeat reaches the areas as X has always sent it, a release and a
// press of the held key, both marked as a repeat: typing repeats, while a
// control pressed by its key hears neither half and stays held.
// The key pressed last and still down: the only one a display repeats.
int g_repeatKey = SDLK_UNKNOWN;
bool g_keyRepeat = false;
// Whether the display itself sends repeats as release/press pairs (X without
// detectable auto-repeat). Then the release of the repeat key waits for the
// press of its pair, which may come a little later than the release; the
// first tick this long after it lets it go as a real release.
bool g_repeatPairs = false;
const uint32_t kRepeatPairMs = 30;
bool g_releaseHeld = false;
SDL_KeyboardEvent g_heldRelease;
uint32_t g_heldReleaseAt = 0;

volatile std::sig_atomic_t g_quitRequested = 0;
// The display server's connection, read while the loop sleeps; -1 without
// one (the dummy driver).
int g_displayFd = -1;
Display* g_display = nullptr;
// Set by whatever talks to the display server outside SDL's event pump (a
// frame sent, the caption, the icon, a new video mode): waiting for its
// answers can take in events that the pump must then hand out.
bool g_displayTouched = true;
// SDL's pump also keeps the screen saver away (every five seconds) and
// feeds its own key repeat; a quiet loop still runs it this often.
const std::chrono::milliseconds kPumpAtLeastEvery(1000);

std::function<uint32_t()> g_milliseconds;
std::function<uint8_t()> g_appState;
std::function<void(int&, int&)> g_displaySize;

// The loop sleeps on this instead of SDL's own wait, which polls every
// 10 ms; every event pushed from our side wakes it. Built before main, so a
// signal handler never finds it unmade.
CLoopWaker g_waker;

uint32_t NowMs()
{
    return g_milliseconds ? g_milliseconds() : SDL_GetTicks();
}

uint8_t AppState()
{
    return g_appState ? g_appState() : SDL_GetAppState();
}

void FindDisplay()
{
    g_display = nullptr;
    g_displayFd = -1;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWMInfo(&info) > 0 && info.subsystem == SDL_SYSWM_X11 && info.info.x11.display)
    {
        g_display = info.info.x11.display;
        g_displayFd = ConnectionNumber(g_display);
    }
}

// Whether SDL's pump could have anything to hand out although the wait
// before found nothing to read: a key held (SDL repeats it), a joystick
// (read only by the pump), events queued on our side or already read from
// the display, the display used since the last pump, or the pump not run
// for a while. Without a display connection the pump always runs.
bool PumpNeeded(std::chrono::steady_clock::duration sinceLastPump)
{
    if (!g_display || g_displayTouched || sinceLastPump >= kPumpAtLeastEvery)
    {
        return true;
    }
    if (XEventsQueued(g_display, QueuedAlready) > 0)
    {
        return true;
    }
    SDL_Event queued;
    if (SDL_PeepEvents(&queued, 1, SDL_PEEKEVENT, SDL_ALLEVENTS) > 0)
    {
        return true;
    }
    if (SDL_WasInit(SDL_INIT_JOYSTICK) && SDL_NumJoysticks() > 0)
    {
        return true;
    }
    int keyCount = 0;
    const Uint8* keys = SDL_GetKeyState(&keyCount);
    return keys && std::any_of(keys, keys + keyCount, [](Uint8 down) { return down != 0; });
}

// X repeats a held key as a release and a press, which a control pressed
// by that key would take for the operator letting go and pressing again;
// SDL lets the pairs through whenever the press has not arrived yet when it
// reads the release. Asked for detectable auto-repeat, the server repeats
// the press alone, which SDL drops as no change; SDL's own repeat then
// repeats it instead. A server that cannot leaves the pairs to the event
// loop.
void SetUpKeyRepeat()
{
    g_repeatKey = SDLK_UNKNOWN;
    g_releaseHeld = false;
    bool pairs = false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWMInfo(&info) > 0 && info.subsystem == SDL_SYSWM_X11 && info.info.x11.display)
    {
        if (info.info.x11.lock_func)
        {
            info.info.x11.lock_func();
        }
        Bool supported = False;
        const Bool set = XkbSetDetectableAutoRepeat(info.info.x11.display, True, &supported);
        if (info.info.x11.unlock_func)
        {
            info.info.x11.unlock_func();
        }
        pairs = !(set && supported);
    }
    g_repeatPairs = pairs;
    if (pairs)
    {
        SDL_EnableKeyRepeat(0, 0);
        LogMessage("UI", "The display repeats held keys as releases and presses", 1);
    }
    else
    {
        SDL_EnableKeyRepeat(SDL_DEFAULT_REPEAT_DELAY, SDL_DEFAULT_REPEAT_INTERVAL);
    }
}

bool IsModifierKey(int key)
{
    return key >= SDLK_NUMLOCK && key <= SDLK_COMPOSE;
}

void PrintFailure(const char* format)
{
    std::printf(format, SDL_GetError());
    std::fflush(stdout);
}

bool CanDraw()
{
    return g_started && g_screen;
}

// Removes the ticks at the head of the queue's user events: ticks that
// piled up while a frame took long. Every other event keeps its place.
void DropWaitingTicks()
{
    SDL_Event first;
    while (SDL_PeepEvents(&first, 1, SDL_PEEKEVENT, SDL_EVENTMASK(SDL_USEREVENT)) == 1 &&
           first.user.code == ueTimerTick)
    {
        SDL_PeepEvents(&first, 1, SDL_GETEVENT, SDL_EVENTMASK(SDL_USEREVENT));
    }
}

void DeliverHeldRelease();

void RunTick()
{
    DropWaitingTicks();
    // A release held back for the press of a repeat pair that never came is
    // a real release; every tick the loop runs must let it go, or a tapped
    // key stays down until the next key event.
    if (g_releaseHeld && NowMs() - g_heldReleaseAt >= kRepeatPairMs)
    {
        DeliverHeldRelease();
    }
    if (g_audioManager)
    {
        g_audioManager->Tick(UiTickSeconds);
    }
    const ApplicationKind kind = g_host ? g_host->GetApplicationKind() : kApplicationTavrik;
    if (g_host)
    {
        g_host->Tick(UiTickSeconds);
    }
    if (kind == 1 || kind == 13 || kind == 14)
    {
        if (g_rootArea)
        {
            g_rootArea->Tick(UiTickSeconds);
        }
        Screen_Update();
        return;
    }
    // Other kinds tick and paint their areas at half the rate.
    if (!g_skipToggle)
    {
        g_skipToggle = true;
        return;
    }
    if (g_rootArea)
    {
        g_rootArea->Tick(UiTickSeconds * 2.0f);
    }
    Screen_Update();
    g_skipToggle = false;
}

void ApplyScreenSize()
{
    Screen_SetVideoMode(g_host ? g_host->GetScreenSize() : kFallbackSize);
    GetGlyphManager().ClearCaches();
    if (g_rootArea)
    {
        g_rootArea->ApplyRect(Screen_GetRect());
    }
}

void DeliverKeyDown(const SDL_KeyboardEvent& event)
{
    const int key = event.keysym.sym;
    int modifiers = event.keysym.mod;
    if (key == SDLK_RSHIFT || key == SDLK_LSHIFT)
    {
        g_shift = true;
    }
    else if (key == SDLK_RCTRL || key == SDLK_LCTRL)
    {
        g_ctrl = true;
    }
    else if (key == SDLK_RALT || key == SDLK_LALT)
    {
        g_alt = true;
    }
    bool consumed = false;
    if (g_rootArea)
    {
        if (g_capsOverride)
        {
            modifiers = g_capsOverrideValue ? (modifiers | KMOD_CAPS) : (modifiers & ~KMOD_CAPS);
        }
        g_capsLock = (modifiers & KMOD_CAPS) != 0;
        bool shift = g_shift;
        // Modifier keys leave the one-shot armed for the key they modify.
        if (g_shiftOverride && (key < SDLK_NUMLOCK || key > SDLK_COMPOSE))
        {
            shift = true;
            g_shiftOverride = false;
        }
        int character = Screen_KeyToChar(key, shift, g_capsLock);
        if (modifiers & KMOD_NUM)
        {
            character = Screen_KeypadToChar(character);
        }
        Screen_HandleShortcut(character, modifiers, consumed);
        if (!consumed)
        {
            g_rootArea->DispatchKeyDown(character, consumed);
            g_rootArea->BroadcastKeyDown(character, modifiers);
        }
    }
    if (g_host && !consumed)
    {
        g_host->OnScreenKeyDown(key);
    }
}

void DeliverKeyUp(const SDL_KeyboardEvent& event)
{
    const int key = event.keysym.sym;
    if (key == SDLK_RSHIFT || key == SDLK_LSHIFT)
    {
        g_shift = false;
    }
    else if (key == SDLK_RCTRL || key == SDLK_LCTRL)
    {
        g_ctrl = false;
    }
    else if (key == SDLK_RALT || key == SDLK_LALT)
    {
        g_alt = false;
    }
    bool consumed = false;
    if (g_rootArea)
    {
        // No character translation on a release: Shift+1 goes down as '!'
        // and comes up as '1'.
        const int code = (event.keysym.mod & KMOD_NUM) ? Screen_KeypadToChar(key) : key;
        g_rootArea->DispatchKeyUp(code, consumed);
        g_rootArea->BroadcastKeyUp(code);
    }
    if (g_host && !consumed)
    {
        g_host->OnScreenKeyUp(key);
    }
}

// Both halves of a repeat, marked.
void DeliverRepeat(const SDL_KeyboardEvent& release, const SDL_KeyboardEvent& press)
{
    g_keyRepeat = true;
    DeliverKeyUp(release);
    DeliverKeyDown(press);
    g_keyRepeat = false;
}

void DeliverHeldRelease()
{
    if (!g_releaseHeld)
    {
        return;
    }
    g_releaseHeld = false;
    if (g_heldRelease.keysym.sym == g_repeatKey)
    {
        g_repeatKey = SDLK_UNKNOWN;
    }
    DeliverKeyUp(g_heldRelease);
}

void HandleKeyDown(const SDL_KeyboardEvent& event)
{
    const int key = event.keysym.sym;
    if (g_releaseHeld)
    {
        if (g_heldRelease.keysym.sym == key)
        {
            g_releaseHeld = false;
            DeliverRepeat(g_heldRelease, event);
            return;
        }
        DeliverHeldRelease();
    }
    if (key != SDLK_UNKNOWN && key == g_repeatKey)
    {
        SDL_KeyboardEvent release = event;
        release.type = SDL_KEYUP;
        release.state = SDL_RELEASED;
        DeliverRepeat(release, event);
        return;
    }
    // Modifiers do not repeat, and holding one does not stop the repeat of
    // the key it modifies.
    if (!IsModifierKey(key))
    {
        g_repeatKey = key;
    }
    DeliverKeyDown(event);
}

void HandleKeyUp(const SDL_KeyboardEvent& event)
{
    DeliverHeldRelease();
    const int key = event.keysym.sym;
    if (key != SDLK_UNKNOWN && key == g_repeatKey)
    {
        if (g_repeatPairs)
        {
            g_heldRelease = event;
            g_heldReleaseAt = NowMs();
            g_releaseHeld = true;
            return;
        }
        g_repeatKey = SDLK_UNKNOWN;
    }
    DeliverKeyUp(event);
}

void HandleMouseDown(const SDL_MouseButtonEvent& event)
{
    if (!g_rootArea)
    {
        return;
    }
    const CPoint point(event.x, event.y);
    bool consumed = false;
    switch (event.button)
    {
    case SDL_BUTTON_LEFT:
        if (Screen_IsDoubleClick(point))
        {
            g_rootArea->DispatchDoubleClick(point, 0);
        }
        else
        {
            g_rootArea->DispatchMouseDown(point, 0, consumed);
        }
        break;
    case SDL_BUTTON_MIDDLE:
        g_rootArea->DispatchMouseDown(point, 2, consumed);
        break;
    case SDL_BUTTON_RIGHT:
        g_rootArea->DispatchMouseDown(point, 1, consumed);
        break;
    case SDL_BUTTON_WHEELUP:
        g_rootArea->DispatchMouseWheel(point, 1, consumed);
        break;
    case SDL_BUTTON_WHEELDOWN:
        g_rootArea->DispatchMouseWheel(point, -1, consumed);
        break;
    default:
        break;
    }
}

void HandleMouseUp(const SDL_MouseButtonEvent& event)
{
    if (!g_rootArea)
    {
        return;
    }
    if (event.button == SDL_BUTTON_LEFT || event.button == SDL_BUTTON_MIDDLE ||
        event.button == SDL_BUTTON_RIGHT)
    {
        bool consumed = false;
        g_rootArea->DispatchMouseUp(CPoint(event.x, event.y), consumed);
    }
}

void HandleJoyAxis(const SDL_JoyAxisEvent& event)
{
    if (!g_rootArea || event.axis > 1)
    {
        return;
    }
    const int raw = event.value;
    const float value = (raw >= -6000 && raw <= 6000) ? 0.0f : static_cast<float>(raw / 32767.0);
    g_rootArea->DispatchJoyAxis(event.axis, value);
}

void HandleUserEvent(const SDL_UserEvent& event)
{
    if (event.code == ueTimerTick)
    {
        Screen_Tick();
    }
    else if (event.code == ueApplyScreenSize)
    {
        ApplyScreenSize();
    }
    else if (g_rootArea)
    {
        bool consumed = false;
        g_rootArea->BroadcastCommand(event.code, consumed);
    }
}
} // namespace

// ---- Start-up and shutdown ----

void Screen_SetHost(CScreenHost* host)
{
    g_host = host;
}

bool Screen_Init(uint32_t screenSize, bool enableSounds)
{
    g_exitCode = 0;
    g_started = false;
    setenv("SDL_VIDEO_CENTERED", "1", 1);
    // Without a chosen driver SDL may fall back to drawing into the terminal;
    // an operator's console needs a real window, so ask for X11 unless told
    // otherwise (tests pick the dummy driver).
    if (!std::getenv("SDL_VIDEODRIVER"))
    {
        setenv("SDL_VIDEODRIVER", "x11", 1);
    }
    // No SDL timer subsystem: its thread wakes every millisecond even with
    // no timer set. The interface tick comes from a timer of our own.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) < 0)
    {
        PrintFailure("Couldn't initialize SDL: %s\n");
        LogMessage("UI", std::string("Couldn't initialize SDL: ") + SDL_GetError());
    }
    else
    {
        g_videoStarted = true;
        Screen_DetectNativeResolution();
        Screen_SetIcon();
        Screen_SetVideoMode(screenSize);
        g_started = true;
        FindDisplay();
        SetUpKeyRepeat();
    }
    // The sound effects exist even without a mixer: they then play nothing,
    // and every widget can still ask for them. The manager opens the audio
    // device for the first sound, not before.
    g_audioManager = new CAudioManager(enableSounds);
    g_audioManager->LoadFolder();
    if (g_started)
    {
        if (TTF_Init() == -1)
        {
            PrintFailure("TTF_Init: %s\n");
        }
        else
        {
            g_fontsStarted = true;
        }
    }
    Screen_SetCaption(ApplicationKindToText(g_host ? g_host->GetApplicationKind() : GetProgramKind()));
    return g_started && g_screen;
}

void Screen_Quit()
{
    Screen_SetVideoMode(kNoVideoMode);
    delete g_audioManager;
    g_audioManager = nullptr;
    if (g_fontsStarted)
    {
        TTF_Quit();
        g_fontsStarted = false;
    }
    g_started = false;
    g_displayFd = -1;
    g_display = nullptr;
    // The window closes here, before the application is taken down, so
    // nothing touches the display connection after the loop has ended.
    if (g_videoStarted)
    {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        g_videoStarted = false;
    }
}

void Screen_DetectNativeResolution()
{
    // SDL 1.2 reports the desktop's size only until a mode is set; after
    // that the same fields hold the window's.
    if (g_displaySize)
    {
        g_displaySize(g_nativeWidth, g_nativeHeight);
    }
    else if (const SDL_VideoInfo* info = SDL_GetVideoInfo())
    {
        g_nativeWidth = info->current_w;
        g_nativeHeight = info->current_h;
    }
    LogMessage("UI",
               "Native resolution: " + std::to_string(g_nativeWidth) + "x" + std::to_string(g_nativeHeight),
               1);
}

void Screen_GetNativeResolution(int& width, int& height)
{
    width = g_nativeWidth;
    height = g_nativeHeight;
}

std::string Screen_BuildIconMask(const CKelmarImage& icon)
{
    if (icon.GetWidth() != 32 || icon.GetHeight() != 32)
    {
        return std::string();
    }
    std::string mask(128, '\0');
    const uint32_t transparent = icon.GetPixel(0, 0);
    for (int i = 0; i < 128; ++i)
    {
        const int x = (8 * i) % 32;
        const int y = (8 * i) / 32;
        uint8_t bits = 0;
        for (int bit = 0; bit < 8; ++bit)
        {
            if (icon.GetPixel(x + bit, y) != transparent)
            {
                bits |= static_cast<uint8_t>(0x80u >> bit);
            }
        }
        mask[i] = static_cast<char>(bits);
    }
    return mask;
}

void Screen_SetIcon()
{
    CKelmarImage icon;
    if (!GetSkinManager().GetImage(icon, "application_icon", 16))
    {
        return;
    }
    std::string mask = Screen_BuildIconMask(icon);
    if (mask.empty())
    {
        return;
    }
    CSurface surface(icon);
    if (surface.Get())
    {
        // SDL keeps its own copy of the icon.
        SDL_WM_SetIcon(surface.Get(), reinterpret_cast<Uint8*>(&mask[0]));
        g_displayTouched = true;
    }
}

void Screen_SetVideoMode(uint32_t index)
{
    if (index == g_videoMode)
    {
        return;
    }
    g_videoMode = index;
    g_displayTouched = true;
    if (index >= kScreenSizeCount)
    {
        // No mode: the surface went with the last one.
        g_screen = nullptr;
        return;
    }
    const SDL_VideoInfo* info = SDL_GetVideoInfo();
    if (!info)
    {
        return;
    }
    if (index == kFullScreenSize)
    {
        SDL_Surface* screen = nullptr;
        if (g_nativeWidth > 0 && g_nativeHeight > 0)
        {
            const int depth = info->vfmt ? info->vfmt->BitsPerPixel : kWindowedDepth;
            ++g_videoModeSetCount;
            screen = SDL_SetVideoMode(g_nativeWidth, g_nativeHeight, depth, SDL_FULLSCREEN | SDL_ANYFORMAT);
        }
        if (screen)
        {
            g_screen = screen;
            return;
        }
        // A desk whose display cannot go full screen still gets a window.
        LogMessage("UI", "Full screen not available, using XGA (1024x768)", 1);
        index = kFallbackSize;
        g_videoMode = index;
    }
    // A window larger than the display would put part of the desk off it;
    // the chosen size stays the setting, for a display it fits.
    const uint32_t fitting = ScreenSizeForDisplay(index, g_nativeWidth, g_nativeHeight);
    if (fitting != index)
    {
        LogMessage("UI",
                   ScreenSizeName(index) + " does not fit the display of " + std::to_string(g_nativeWidth) +
                       "x" + std::to_string(g_nativeHeight) + ", using " + ScreenSizeName(fitting),
                   1);
    }
    int width = 0;
    int height = 0;
    ScreenSizeDimensions(fitting, width, height);
    ++g_videoModeSetCount;
    g_screen = SDL_SetVideoMode(width, height, kWindowedDepth, SDL_ANYFORMAT);
    if (!g_screen)
    {
        LogMessage("UI", std::string("Couldn't set the video mode: ") + SDL_GetError(), 1);
    }
}

uint32_t Screen_GetVideoMode()
{
    return g_videoMode;
}

uint32_t Screen_GetVideoModeSetCount()
{
    return g_videoModeSetCount;
}

void Screen_SetCaption(const std::string& text)
{
    if (g_videoStarted)
    {
        SDL_WM_SetCaption(text.c_str(), text.c_str());
        g_displayTouched = true;
    }
}

void Screen_SetRootArea(CArea* area)
{
    g_rootArea = area;
}

CArea* Screen_GetRootArea()
{
    return g_rootArea;
}

CRect Screen_GetRect()
{
    if (!g_screen)
    {
        return CRect();
    }
    return CRect(0, 0, g_screen->w, g_screen->h);
}

SDL_Surface* Screen_GetSurface()
{
    return g_screen;
}

bool Screen_IsStarted()
{
    return g_started;
}

void ScreenSizeDimensions(uint32_t index, int& width, int& height)
{
    if (index == kFullScreenSize)
    {
        width = g_nativeWidth > 0 ? g_nativeWidth : 1024;
        height = g_nativeHeight > 0 ? g_nativeHeight : 768;
        return;
    }
    if (index >= kScreenSizeCount)
    {
        index = kFallbackSize;
    }
    width = kScreenSizes[index].width;
    height = kScreenSizes[index].height;
}

// ---- Dirty rectangles and the update ----

void Screen_AddDirtyRect(const CRect& rect)
{
    if (g_dirtyCount >= kMaxDirtyRects)
    {
        // A paint pass that changed this much repaints the whole screen.
        g_dirtyCount = 0;
        const int width = g_screen ? g_screen->w : 0;
        const int height = g_screen ? g_screen->h : 0;
        g_dirty[g_dirtyCount++] = CRect(0, 0, width - 1, height - 1).ToSdlRect();
    }
    g_dirty[g_dirtyCount++] = rect.ToSdlRect();
    ++g_dirtyTotal;
    if (rect.GetWidth() > 0 && rect.GetHeight() > 0)
    {
        g_dirtyPixelTotal += static_cast<uint64_t>(rect.GetWidth()) * static_cast<uint64_t>(rect.GetHeight());
    }
}

void Screen_ClipDirtyRects()
{
    if (!g_screen)
    {
        return;
    }
    const int width = g_screen->w;
    const int height = g_screen->h;
    for (int i = g_dirtyCount - 1; i >= 0; --i)
    {
        SDL_Rect& rect = g_dirty[i];
        if (rect.x >= width || rect.y >= height)
        {
            rect = g_dirty[--g_dirtyCount];
            continue;
        }
        if (rect.x + rect.w > width)
        {
            rect.w = static_cast<Uint16>(width - rect.x);
        }
        if (rect.y + rect.h > height)
        {
            rect.h = static_cast<Uint16>(height - rect.y);
        }
    }
}

void Screen_Update()
{
    g_iconified = (AppState() & SDL_APPACTIVE) == 0;
    if (g_iconified || !g_screen)
    {
        return;
    }
    if (g_rootArea)
    {
        g_rootArea->Paint();
    }
    if (g_dirtyCount == 0)
    {
        return;
    }
    Screen_ClipDirtyRects();
    if (g_dirtyCount > 0)
    {
        SDL_UpdateRects(g_screen, g_dirtyCount, g_dirty);
        g_dirtyCount = 0;
        g_displayTouched = true;
    }
}

int Screen_GetDirtyCount()
{
    return g_dirtyCount;
}

CRect Screen_GetDirtyRect(int index)
{
    if (index < 0 || index >= g_dirtyCount)
    {
        return CRect();
    }
    const SDL_Rect& rect = g_dirty[index];
    CRect result;
    result.Set(rect.x, rect.y, rect.w, rect.h);
    return result;
}

void Screen_ClearDirtyRects()
{
    g_dirtyCount = 0;
}

uint64_t Screen_GetDirtyTotal()
{
    return g_dirtyTotal;
}

uint64_t Screen_GetDirtyPixelTotal()
{
    return g_dirtyPixelTotal;
}

bool Screen_IsIconified()
{
    return g_iconified;
}

// ---- Events ----

int Screen_RunEventLoop()
{
    // The interface tick comes from the loop's own deadlines: the loop
    // sleeps until the next one unless an event wakes it first, so a tick
    // costs one wake-up and no other thread. Deadlines stay on the grid of
    // the period; ticks missed while a frame took long are skipped, not
    // run in a burst.
    typedef CTickTimer::Clock Clock;
    const Clock::duration period = std::chrono::milliseconds(UiPeriodMs);
    Clock::time_point deadline = Clock::now() + period;
    Clock::time_point lastPump = Clock::now();
    // The last wait ran out with nothing to read and nothing woken: a pump
    // then finds nothing unless PumpNeeded says it may.
    bool quiet = false;
    SDL_Event event;
    for (;;)
    {
        if (g_quitRequested)
        {
            g_quitRequested = 0;
            return 2;
        }
        if (g_exitCode != 0)
        {
            return g_exitCode;
        }
        const Clock::time_point now = Clock::now();
        if (now >= deadline)
        {
            deadline = CTickTimer::NextDeadline(deadline + period, now, period);
            Screen_Tick();
            continue;
        }
        bool polled = false;
        if (!quiet || PumpNeeded(now - lastPump))
        {
            lastPump = now;
            g_displayTouched = false;
            polled = SDL_PollEvent(&event) != 0;
        }
        if (!polled)
        {
            // Nothing waiting: sleep until the tick is due, an event is
            // pushed, the display has input, or a stop is requested; the
            // wait is rounded up, so it never ends just before the deadline.
            const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - now).count();
            const int waitMs = static_cast<int>((left + 999) / 1000);
            if (!g_waker.IsValid() || !g_waker.Wait(g_displayFd, waitMs, &quiet))
            {
                quiet = false;
                SDL_Delay(static_cast<Uint32>(std::min(waitMs, 10)));
            }
            continue;
        }
        quiet = false;
        const int code = Screen_HandleEvent(event);
        if (code != 0)
        {
            return code;
        }
    }
}

void Screen_Tick()
{
    RunTick();
}

int Screen_HandleEvent(const SDL_Event& event)
{
    if (g_exitCode != 0)
    {
        return g_exitCode;
    }
    switch (event.type)
    {
    case SDL_ACTIVEEVENT:
        Screen_OnActiveEvent(event.active);
        break;
    case SDL_KEYDOWN:
        HandleKeyDown(event.key);
        break;
    case SDL_KEYUP:
        HandleKeyUp(event.key);
        break;
    case SDL_MOUSEMOTION:
        if (g_rootArea)
        {
            g_rootArea->DispatchMouseMove(CPoint(event.motion.x, event.motion.y));
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
        HandleMouseDown(event.button);
        break;
    case SDL_MOUSEBUTTONUP:
        HandleMouseUp(event.button);
        break;
    case SDL_JOYAXISMOTION:
        HandleJoyAxis(event.jaxis);
        break;
    case SDL_QUIT:
        g_exitCode = 2;
        break;
    case SDL_VIDEOEXPOSE:
        // The surface still holds every pixel: show it again.
        if (g_screen)
        {
            SDL_UpdateRect(g_screen, 0, 0, 0, 0);
        }
        break;
    case SDL_USEREVENT:
        HandleUserEvent(event.user);
        break;
    default:
        break;
    }
    return 0;
}

void Screen_OnActiveEvent(const SDL_ActiveEvent& event)
{
    if (!(event.state & SDL_APPACTIVE))
    {
        return;
    }
    g_iconified = event.gain == 0;
    if (!g_iconified && g_rootArea)
    {
        g_rootArea->Invalidate();
    }
}

int Screen_KeyToChar(int key, bool shift, bool capsLock)
{
    if (shift)
    {
        switch (key)
        {
        case '\'':
            return '"';
        case ',':
            return '<';
        case '-':
            return '_';
        case '.':
            return '>';
        case '/':
            return '?';
        case '0':
            return ')';
        case '1':
            return '!';
        case '2':
            return '@';
        case '3':
            return '#';
        case '4':
            return '$';
        case '5':
            return '%';
        case '6':
            return '^';
        case '7':
            return '&';
        case '8':
            return '*';
        case '9':
            return '(';
        case ';':
            return ':';
        case '=':
            return '+';
        case '[':
            return '{';
        case '\\':
            return '|';
        case ']':
            return '}';
        default:
            break;
        }
    }
    if (key >= 'a' && key <= 'z' && shift != capsLock)
    {
        return key - 32;
    }
    return key;
}

int Screen_KeypadToChar(int key)
{
    if (key >= SDLK_KP0 && key <= SDLK_KP9)
    {
        return '0' + (key - SDLK_KP0);
    }
    switch (key)
    {
    case SDLK_KP_PERIOD:
        return '.';
    case SDLK_KP_DIVIDE:
        return '/';
    case SDLK_KP_MULTIPLY:
        return '*';
    case SDLK_KP_MINUS:
        return '-';
    case SDLK_KP_PLUS:
        return '+';
    case SDLK_KP_ENTER:
        return 13;
    case SDLK_KP_EQUALS:
        return '=';
    default:
        return key;
    }
}

void Screen_HandleShortcut(int key, int modifiers, bool& consumed)
{
    const int meta = KMOD_LMETA | KMOD_RMETA;
    const int alt = KMOD_LALT | KMOD_RALT;
    const int ctrlOrMeta = meta | KMOD_LCTRL | KMOD_RCTRL;
    const int letter = (key >= 'A' && key <= 'Z') ? key + 32 : key;
    if ((modifiers & meta) && letter == 'q')
    {
        PushUserEvent(ueQuit);
        consumed = true;
        return;
    }
    if ((modifiers & alt) && key == SDLK_F4)
    {
        PushUserEvent(ueQuit);
        consumed = true;
        return;
    }
    if (!(modifiers & ctrlOrMeta))
    {
        return;
    }
    int code = 0;
    switch (letter)
    {
    case 'x':
        code = ueCut;
        break;
    case 'c':
        code = ueCopy;
        break;
    case 'v':
        code = uePaste;
        break;
    case 'z':
        code = ueUndo;
        break;
    case 'y':
        code = ueRedo;
        break;
    case 'a':
        code = ueSelectAll;
        break;
    case 's':
        code = ueSave;
        break;
    default:
        return;
    }
    PushUserEvent(code);
    consumed = true;
}

bool Screen_IsDoubleClick(const CPoint& point)
{
    const uint32_t now = NowMs();
    const uint32_t elapsed = now - g_lastPressTime;
    g_lastPressTime = now;
    bool twice = false;
    if (elapsed <= 600 && point.Distance(g_lastPressPoint) <= 19)
    {
        twice = true;
        g_lastPressTime = 0;
    }
    g_lastPressPoint = point;
    return twice;
}

bool Screen_IsShiftDown()
{
    return g_shift;
}

bool Screen_IsCtrlDown()
{
    return g_ctrl;
}

bool Screen_IsAltDown()
{
    return g_alt;
}

bool Screen_IsCapsLock()
{
    return g_capsLock;
}

void Screen_SetCapsOverride(bool override, bool on)
{
    g_capsOverride = override;
    g_capsOverrideValue = on;
}

void Screen_SetShiftOverride(bool on)
{
    g_shiftOverride = on;
}

bool Screen_IsShiftOverride()
{
    return g_shiftOverride;
}

bool Screen_IsKeyRepeat()
{
    return g_keyRepeat;
}

void Screen_SetRepeatPairs(bool on)
{
    if (!on)
    {
        DeliverHeldRelease();
    }
    g_repeatPairs = on;
}

void PushUserEvent(int code)
{
    SDL_Event event;
    event.type = SDL_USEREVENT;
    event.user.code = code;
    event.user.data1 = nullptr;
    event.user.data2 = nullptr;
    SDL_PushEvent(&event);
    g_waker.Wake();
}

void Screen_PushTick()
{
    // SDL's queue holds 127 events; a stalled interface must not fill it
    // with ticks, or SDL drops the releases that follow.
    SDL_Event waiting[128];
    const int count = SDL_PeepEvents(waiting, 128, SDL_PEEKEVENT, SDL_EVENTMASK(SDL_USEREVENT));
    for (int i = 0; i < count; ++i)
    {
        if (waiting[i].user.code == ueTimerTick)
        {
            return;
        }
    }
    PushUserEvent(ueTimerTick);
}

void EditTextWithKey(int key, std::string& text, bool& consumed)
{
    if (key == SDLK_BACKSPACE)
    {
        Utf8PopBack(text);
        consumed = true;
        return;
    }
    if (key >= 32 && key <= 126 && key != '`')
    {
        text.push_back(static_cast<char>(key));
        consumed = true;
        return;
    }
    switch (key)
    {
    case SDLK_KP_PERIOD:
        text.push_back('.');
        break;
    case SDLK_KP_DIVIDE:
        text.push_back('/');
        break;
    case SDLK_KP_MULTIPLY:
        text.push_back('*');
        break;
    case SDLK_KP_MINUS:
        text.push_back('-');
        break;
    case SDLK_KP_PLUS:
        text.push_back('+');
        break;
    default:
        return;
    }
    consumed = true;
}

void Screen_PlaySound(Mix_Chunk* chunk)
{
    if (chunk)
    {
        Mix_PlayChannelTimed(-1, chunk, 0, -1);
    }
}

void Screen_RequestQuit()
{
    g_quitRequested = 1;
    g_waker.Wake();
}

void Screen_SetMillisecondSource(const std::function<uint32_t()>& source)
{
    g_milliseconds = source;
}

void Screen_SetDisplaySizeSource(const std::function<void(int& width, int& height)>& source)
{
    g_displaySize = source;
}

void Screen_SetAppStateSource(const std::function<uint8_t()>& source)
{
    g_appState = source;
}

void Screen_ResetInputState()
{
    g_shift = false;
    g_ctrl = false;
    g_alt = false;
    g_capsLock = false;
    g_capsOverride = false;
    g_capsOverrideValue = false;
    g_shiftOverride = false;
    g_lastPressTime = 0xFFFFFFFFu;
    g_lastPressPoint = CPoint();
    g_skipToggle = false;
    g_quitRequested = 0;
    g_repeatKey = SDLK_UNKNOWN;
    g_keyRepeat = false;
    g_repeatPairs = false;
    g_releaseHeld = false;
}

// ---- Drawing ----

void Screen_SetPixel(const CPoint& point, const CRgba& colour)
{
    if (CanDraw())
    {
        Surface_SetPixel(g_screen, point, colour);
    }
}

bool Screen_GetPixel(const CPoint& point, uint8_t bytes[4])
{
    return CanDraw() && Surface_GetRawPixel(g_screen, point, bytes);
}

void Screen_DrawLine(const CPoint& from, const CPoint& to, const CRgba& colour)
{
    if (CanDraw())
    {
        Surface_DrawLine(g_screen, from, to, colour);
    }
}

void Screen_DrawRect(const CRect& rect, const CRgba& colour)
{
    if (CanDraw())
    {
        Surface_DrawRect(g_screen, rect, colour);
    }
}

void Screen_FillRect(const CRect& rect, const CRgba& colour)
{
    if (!CanDraw())
    {
        return;
    }
    SDL_Rect area = rect.ToSdlRect();
    SDL_FillRect(g_screen, &area,
                 SDL_MapRGB(g_screen->format, colour.GetRed(), colour.GetGreen(), colour.GetBlue()));
    // SDL_FillRect clipped the rectangle to the screen: only that changed.
    if (area.w > 0 && area.h > 0)
    {
        CRect clipped;
        clipped.Set(area.x, area.y, area.w, area.h);
        Screen_AddDirtyRect(clipped);
    }
}

void Screen_FillPattern(const CRect& rect, const CRgba& colour, bool lines)
{
    if (!CanDraw())
    {
        return;
    }
    const int left = rect.GetX();
    const int top = rect.GetY();
    const int right = rect.Right();
    const int bottom = rect.Bottom();
    if (lines)
    {
        for (int row = top; row < bottom; row += 4)
        {
            Surface_DrawLine(g_screen, CPoint(left, row), CPoint(right, row), colour);
        }
    }
    else
    {
        for (int row = top; row < bottom; ++row)
        {
            for (int column = left + (row & 1); column < right; column += 2)
            {
                Surface_SetPixel(g_screen, CPoint(column, row), colour);
            }
        }
    }
    Screen_AddDirtyRect(rect);
}

void Screen_BlitSurfaceAt(const CPoint& point, SDL_Surface* surface)
{
    if (!CanDraw() || !surface)
    {
        return;
    }
    if (!Surface_BlendOnto(surface, g_screen, point) && !Surface_CopyOnto(surface, g_screen, point))
    {
        SDL_Rect target = {static_cast<Sint16>(point.x), static_cast<Sint16>(point.y), 0, 0};
        SDL_UpperBlit(surface, nullptr, g_screen, &target);
    }
    CRect covered;
    covered.Set(point.x, point.y, surface->w, surface->h);
    Screen_AddDirtyRect(covered);
}

void Screen_DrawImage(const CPoint& point, const CKelmarImage& image)
{
    if (!CanDraw())
    {
        return;
    }
    if (Image_BlendOnto(image, g_screen, point))
    {
        CRect covered;
        covered.Set(point.x, point.y, image.GetWidth(), image.GetHeight());
        Screen_AddDirtyRect(covered);
        return;
    }
    CSurface surface(image);
    Screen_BlitSurfaceAt(point, surface.Get());
}

void Screen_DrawImageOverColour(const CPoint& point, const CKelmarImage& image, const CRgba& colour)
{
    if (!CanDraw())
    {
        return;
    }
    CRect covered;
    covered.Set(point.x, point.y, image.GetWidth(), image.GetHeight());
    if (Image_BlendOntoColour(image, g_screen, point, colour))
    {
        Screen_AddDirtyRect(covered);
        return;
    }
    Screen_FillRect(covered, colour);
    Screen_DrawImage(point, image);
}

void Screen_DrawRowsOverColour(const CPoint& point, int width, int height,
                               const std::function<bool(int, uint32_t*)>& rows, const CRgba& colour)
{
    if (!CanDraw() || width <= 0 || height <= 0)
    {
        return;
    }
    CRect covered;
    covered.Set(point.x, point.y, width, height);
    if (Rows_BlendOntoColour(width, height, rows, g_screen, point, colour))
    {
        Screen_AddDirtyRect(covered);
        return;
    }
    CKelmarImage image(static_cast<uint32_t>(width), static_cast<uint32_t>(height));
    uint32_t* pixels = image.OverwritePixels();
    if (!pixels)
    {
        return;
    }
    for (int row = 0; row < height; ++row)
    {
        uint32_t* line = pixels + static_cast<size_t>(row) * width;
        if (rows(row, line))
        {
            std::fill_n(line + 1, width - 1, line[0]);
        }
    }
    Screen_DrawImageOverColour(point, image, colour);
}

void Screen_CopyToSurface(const CRect& rect, SDL_Surface* surface)
{
    if (!CanDraw() || !surface)
    {
        return;
    }
    const bool sameFormat = surface->format->BytesPerPixel == g_screen->format->BytesPerPixel &&
                            surface->format->Rmask == g_screen->format->Rmask &&
                            surface->format->Gmask == g_screen->format->Gmask &&
                            surface->format->Bmask == g_screen->format->Bmask;
    for (int row = 0; row < rect.GetHeight(); ++row)
    {
        for (int column = 0; column < rect.GetWidth(); ++column)
        {
            const CPoint from(rect.GetX() + column, rect.GetY() + row);
            if (from.x < 0 || from.y < 0 || from.x >= g_screen->w || from.y >= g_screen->h)
            {
                continue;
            }
            const uint32_t pixel = Surface_GetRawPixelValue(g_screen, from);
            if (sameFormat)
            {
                Surface_SetRawPixel(surface, CPoint(column, row), pixel);
                continue;
            }
            // The screen's own format (24 bits under some drivers) read into
            // the 32-bit surface colour by colour.
            Uint8 red = 0;
            Uint8 green = 0;
            Uint8 blue = 0;
            SDL_GetRGB(pixel, g_screen->format, &red, &green, &blue);
            Surface_SetRawPixel(surface, CPoint(column, row), SDL_MapRGB(surface->format, red, green, blue));
        }
    }
}

void Screen_DrawText(TTF_Font* font, const std::string& text, const CRgba& colour, const CPoint& point,
                     int horizontalAlignment, int verticalAlignment, bool horizontal)
{
    if (!CanDraw())
    {
        return;
    }
    const SDL_Rect covered = Surface_DrawText(font, g_screen, text, colour, point, horizontalAlignment,
                                              verticalAlignment, horizontal);
    CRect dirty;
    dirty.Set(covered.x, covered.y, covered.w, covered.h);
    Screen_AddDirtyRect(dirty);
}

void Screen_MeasureText(TTF_Font* font, const std::string& text, int& width, int& height)
{
    width = 0;
    height = 0;
    if (!font)
    {
        return;
    }
    int ignored = 0;
    if (TTF_SizeUTF8(font, text.c_str(), &width, &ignored) != 0)
    {
        width = 0;
    }
    height = TTF_FontLineSkip(font);
}

CRect Screen_TextRect(TTF_Font* font, const std::string& text)
{
    int width = 0;
    int height = 0;
    Screen_MeasureText(font, text, width, height);
    CRect rect;
    rect.Set(0, 0, width, height);
    return rect;
}
