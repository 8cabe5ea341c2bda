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
