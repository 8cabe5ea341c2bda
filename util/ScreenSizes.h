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

// "Unknown" for an index of no size.
std::string ScreenSizeName(uint32_t index);
// The index of the name, ignoring letter case; kScreenSizeCount for none.
uint32_t ScreenSizeFromName(const std::string& name);
