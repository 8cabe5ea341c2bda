#pragma once

#include "util/Rect.h"
#include "util/ApplicationKind.h"
#include "util/ScreenSizes.h"

#include <cstdint>
#include <string>

class CArea;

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
// program's kind (caption and frame pacing) and the chosen screen size.
class CScreenHost
{
public:
    virtual ~CScreenHost() = default;
    virtual void Tick(float seconds) = 0;
    virtual ApplicationKind GetApplicationKind() const = 0;
    virtual uint32_t GetScreenSize() const = 0;
};

// The host the event loop ticks; null for none.
void Screen_SetHost(CScreenHost* host);

// Sets the video mode of the size index and opens the window; false when
// the display could not be opened.
bool Screen_Init(uint32_t screenSize, bool enableSounds);
void Screen_Quit();
// Runs until the user quits (2) or waiting for an event fails (0).
int Screen_RunEventLoop();
void Screen_SetRootArea(CArea* area);
CRect Screen_GetRect();
void Screen_Update();
void Screen_FillRect(const CRect& rect, uint8_t red, uint8_t green, uint8_t blue);
void PushUserEvent(int code);

// Asks the event loop to end as if the window had been closed. Safe to call
// from a signal handler.
void Screen_RequestQuit();

// The window size of a screen size index (ScreenSizes.h names them); the
// display's own size for full screen.
void ScreenSizeDimensions(uint32_t index, int& width, int& height);
