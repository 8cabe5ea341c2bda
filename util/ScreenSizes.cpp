/*
 * Lists the selectable screen sizes by index and converts between index, name and a size that fits
 * the display. Settings keep a size by name, so ScreenSizeFromName and ScreenSizeName convert both
 * ways, and ScreenSizeForDisplay shrinks a chosen window to the largest offered one that fits.
 * kFullScreenSize and kOfferedScreenSizes are indices into kScreenSizes, so reordering the table
 * changes what they point at.
 */
#include "util/ScreenSizes.h"

#include <strings.h>

// The multiplication sign of some names is stored as UTF-8.
// clang-format off
const CScreenSizeEntry kScreenSizes[] = {
    {"VGA (640x480)", 640, 480},
    {"WVGA (800x480)", 800, 480},
    {"SVGA (800x600)", 800, 600},
    {"UMPC (1024x550)", 1024, 550},
    {"WSVGA (1024x600)", 1024, 600},
    {"XGA (1024x768)", 1024, 768},
    {"XGA+ (1152\xC3\x97" "864)", 1152, 864},
    {"WXGA TV (1366x768)", 1366, 768},
    {"WXGA (1280x800)", 1280, 800},
    {"SXGA (1280x1024)", 1280, 1024},
    {"WSXGA+ (1680\xC3\x97" "1050)", 1680, 1050},
    {"UXGA (1600\xC3\x97" "1200)", 1600, 1200},
    {"UXGA (1920\xC3\x97" "1200)", 1920, 1200},
    {"FULL-SCREEN", 0, 0},
    {"Velm (710\xC3\x97" "820)", 710, 820},
};
// clang-format on
const uint32_t kScreenSizeCount = sizeof(kScreenSizes) / sizeof(kScreenSizes[0]);
// Index of the 0 x 0 "FULL-SCREEN" entry; it has to follow that entry if the table is reordered.
const uint32_t kFullScreenSize = 13;
const uint32_t kOfferedScreenSizes[] = {4, 5, 6, 9, kFullScreenSize};
const uint32_t kOfferedScreenSizeCount = sizeof(kOfferedScreenSizes) / sizeof(kOfferedScreenSizes[0]);

namespace
{
bool Fits(uint32_t index, int displayWidth, int displayHeight)
{
    return kScreenSizes[index].width <= displayWidth && kScreenSizes[index].height <= displayHeight;
}
} // namespace

uint32_t ScreenSizeForDisplay(uint32_t index, int displayWidth, int displayHeight)
{
    if (index >= kScreenSizeCount || index == kFullScreenSize || displayWidth <= 0 || displayHeight <= 0 ||
        Fits(index, displayWidth, displayHeight))
    {
        return index;
    }
    uint32_t best = index;
    // The offered windows are in ascending size, so the last one that fits wins: chosen 9
    // (1280x1024) on a 1100x800 display fits 4 and 5 but not 6 or 9, giving 5 (1024x768).
    for (uint32_t i = 0; i < kOfferedScreenSizeCount; ++i)
    {
        const uint32_t offered = kOfferedScreenSizes[i];
        if (offered != kFullScreenSize && Fits(offered, displayWidth, displayHeight))
        {
            best = offered;
        }
    }
    return best;
}

std::string ScreenSizeName(uint32_t index)
{
    return index < kScreenSizeCount ? kScreenSizes[index].name : "Unknown";
}

uint32_t ScreenSizeFromName(const std::string& name)
{
    for (uint32_t index = 0; index < kScreenSizeCount; ++index)
    {
        if (strcasecmp(name.c_str(), kScreenSizes[index].name) == 0)
        {
            return index;
        }
    }
    return kScreenSizeCount;
}
