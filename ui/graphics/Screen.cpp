#include "ui/graphics/Screen.h"

#include "engine/core/Rates.h"
#include "platform/LoopWaker.h"
#include "ui/graphics/Area.h"
#include "util/ApplicationKind.h"
#include "util/Log.h"
#include "util/ScreenSizes.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <strings.h>
#include <vector>

namespace
{
SDL_Surface* g_surface = nullptr;
CArea* g_rootArea = nullptr;
int g_loopResult = 0;
volatile std::sig_atomic_t g_quitRequested = 0;
bool g_videoStarted = false;

CScreenHost* g_host = nullptr;
// What was drawn since the last update; only these parts go to the display.
std::vector<SDL_Rect> g_dirtyRects;
// The display server's connection, read while the loop sleeps; -1 without
// one (the dummy driver).
int g_displayFd = -1;

// The loop sleeps on this instead of SDL's own wait, which polls every
// 10 ms; every event pushed from our side wakes it. Built before main, so a
// signal handler never finds it unmade.
CLoopWaker g_waker;

CLoopWaker& Waker()
{
    return g_waker;
}

int FindDisplayFd()
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWMInfo(&info) > 0 && info.subsystem == SDL_SYSWM_X11 && info.info.x11.display)
    {
        return ConnectionNumber(info.info.x11.display);
    }
    return -1;
}

bool SetVideoMode(uint32_t index)
{
    int width = 0;
    int height = 0;
    ScreenSizeDimensions(index, width, height);
    Uint32 flags = SDL_SWSURFACE;
    if (index == kFullScreenSize)
    {
        flags |= SDL_FULLSCREEN;
    }
    g_surface = SDL_SetVideoMode(width, height, 32, flags);
    return g_surface != nullptr;
}

// Drops the tick events already waiting, keeping every other user event, so
// a slow tick never causes a burst of ticks.
void DropWaitingTicks()
{
    SDL_Event waiting[64];
    const int count = SDL_PeepEvents(waiting, 64, SDL_GETEVENT, SDL_EVENTMASK(SDL_USEREVENT));
    for (int i = 0; i < count; ++i)
    {
        if (waiting[i].user.code != ueTimerTick)
        {
            SDL_PushEvent(&waiting[i]);
        }
    }
}

void RunTick(uint32_t& tickCounter)
{
    DropWaitingTicks();
    if (g_host)
    {
        g_host->Tick(UiTickSeconds);
    }
    const ApplicationKind kind = g_host ? g_host->GetApplicationKind() : kApplicationTavrik;
    const bool everyTick = kind == 1 || kind == 13 || kind == 14;
    ++tickCounter;
    if (everyTick || (tickCounter % 2) == 0)
    {
        if (g_rootArea)
        {
            g_rootArea->Tick(everyTick ? UiTickSeconds : UiTickSeconds * 2.0f);
        }
        Screen_Update();
    }
}
} // namespace

void ScreenSizeDimensions(uint32_t index, int& width, int& height)
{
    if (index == kFullScreenSize)
    {
        const SDL_VideoInfo* info = SDL_GetVideoInfo();
        width = info && info->current_w > 0 ? info->current_w : 1024;
        height = info && info->current_h > 0 ? info->current_h : 768;
        return;
    }
    if (index >= kScreenSizeCount)
    {
        index = 5;
    }
    width = kScreenSizes[index].width;
    height = kScreenSizes[index].height;
}

bool Screen_Init(uint32_t screenSize, bool)
{
    g_loopResult = 0;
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
        std::printf("Couldn't initialize SDL: %s\n", SDL_GetError());
        std::fflush(stdout);
        LogMessage("UI", std::string("Couldn't initialize SDL: ") + SDL_GetError());
        return false;
    }
    g_videoStarted = true;
    if (!SetVideoMode(screenSize))
    {
        LogMessage("UI", std::string("Couldn't set the video mode: ") + SDL_GetError());
        return false;
    }
    const std::string caption =
        ApplicationKindToText(g_host ? g_host->GetApplicationKind() : kApplicationTavrik);
    SDL_WM_SetCaption(caption.c_str(), caption.c_str());
    g_displayFd = FindDisplayFd();
    return true;
}

void Screen_Quit()
{
    g_surface = nullptr;
    g_dirtyRects.clear();
    g_displayFd = -1;
    if (g_videoStarted)
    {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        g_videoStarted = false;
    }
}

int Screen_RunEventLoop()
{
    uint32_t tickCounter = 0;
    SDL_Event event;
    while (g_loopResult == 0)
    {
        if (g_quitRequested)
        {
            g_loopResult = 2;
            break;
        }
        if (!SDL_PollEvent(&event))
        {
            // Nothing waiting: sleep until an event is pushed, the display
            // has input, or a stop is requested. Without a waker, SDL's own
            // wait does the job.
            if (Waker().IsValid())
            {
                Waker().Wait(g_displayFd, -1);
                continue;
            }
            if (!SDL_WaitEvent(&event))
            {
                return 0;
            }
        }
        switch (event.type)
        {
        case SDL_QUIT:
            g_loopResult = 2;
            break;
        case SDL_VIDEOEXPOSE:
            // The surface still holds every pixel: show it again.
            if (g_surface)
            {
                SDL_UpdateRect(g_surface, 0, 0, 0, 0);
            }
            break;
        case SDL_USEREVENT:
            if (event.user.code == ueTimerTick)
            {
                RunTick(tickCounter);
            }
            else if (event.user.code == ueApplyScreenSize && g_host)
            {
                SetVideoMode(g_host->GetScreenSize());
                if (g_rootArea)
                {
                    g_rootArea->SetRect(Screen_GetRect());
                    g_rootArea->InvalidateTree();
                }
            }
            break;
        case SDL_JOYAXISMOTION:
            if (g_rootArea && event.jaxis.axis <= 1)
            {
                const int raw = event.jaxis.value;
                const float value = (raw > 6000 || raw < -6000) ? raw / 32767.0f : 0.0f;
                g_rootArea->DispatchJoyAxis(event.jaxis.axis, value);
            }
            break;
        default:
            break;
        }
    }
    return g_loopResult;
}

void Screen_SetHost(CScreenHost* host)
{
    g_host = host;
}

void Screen_SetRootArea(CArea* area)
{
    g_rootArea = area;
}

CRect Screen_GetRect()
{
    if (!g_surface)
    {
        return CRect();
    }
    // Built from the corners (0, 0) and (width, height), both counted in:
    // one pixel more each way than the screen, which SDL clips away.
    return CRect(0, 0, g_surface->w, g_surface->h);
}

void Screen_Update()
{
    if (!g_surface || !(SDL_GetAppState() & SDL_APPACTIVE))
    {
        return;
    }
    if (g_rootArea)
    {
        g_rootArea->Paint();
    }
    if (g_dirtyRects.empty())
    {
        return;
    }
    SDL_UpdateRects(g_surface, static_cast<int>(g_dirtyRects.size()), g_dirtyRects.data());
    g_dirtyRects.clear();
}

void Screen_FillRect(const CRect& rect, uint8_t red, uint8_t green, uint8_t blue)
{
    if (!g_surface)
    {
        return;
    }
    SDL_Rect area = rect.ToSdlRect();
    SDL_FillRect(g_surface, &area, SDL_MapRGB(g_surface->format, red, green, blue));
    // SDL_FillRect clipped the rectangle to the surface.
    if (area.w > 0 && area.h > 0)
    {
        g_dirtyRects.push_back(area);
    }
}

void PushUserEvent(int code)
{
    SDL_Event event;
    event.type = SDL_USEREVENT;
    event.user.code = code;
    event.user.data1 = nullptr;
    event.user.data2 = nullptr;
    SDL_PushEvent(&event);
    Waker().Wake();
}

void Screen_RequestQuit()
{
    g_quitRequested = 1;
    Waker().Wake();
}
