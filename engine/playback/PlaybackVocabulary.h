#pragma once

#include <cstdint>

// The kind of target a playback drives.
enum PlaybackFunction : uint32_t
{
    pfCueList = 0,
    pfGroup = 1,
    pfStackList = 2,
    pfNone = 3,
};

// "Cuelist", "Group", "Stacklist" or "Unknown" (none); an empty text for
// any other value.
const char* GetPlaybackFunctionName(uint32_t function);
