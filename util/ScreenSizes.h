#pragma once

#include <cstdint>
#include <string>

// The screen sizes the operator can choose, by index. The settings file
// stores the name; the screen opens the window at the size.
struct CScreenSizeEntry
{
    const char* name;
    int width;
    int height;
};

extern const CScreenSizeEntry kScreenSizes[];
extern const uint32_t kScreenSizeCount;
// The index of the size that takes the whole display.
extern const uint32_t kFullScreenSize;

// The sizes the options offer the operator, the windows smallest first,
// full screen last: the sizes the desk has a layout of its own for.
extern const uint32_t kOfferedScreenSizes[];
extern const uint32_t kOfferedScreenSizeCount;

// The size to open for the chosen one on a display of the given size (0 x 0
// when it is not known): the chosen size when it fits, when it is full
// screen (or no size) or when the display is not known; otherwise the
// largest offered window that fits, so that no part of the desk lies off
// the display. The chosen size again when not even the smallest fits.
uint32_t ScreenSizeForDisplay(uint32_t index, int displayWidth, int displayHeight);

// "Unknown" for an index of no size.
std::string ScreenSizeName(uint32_t index);
// The index of the name, ignoring letter case; kScreenSizeCount for none.
uint32_t ScreenSizeFromName(const std::string& name);
