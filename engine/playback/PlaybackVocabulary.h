#pragma once

#include "util/Rgba.h"

#include <cstdint>
#include <string>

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

// The function named by the whole text, without regard to case; none for
// any other text.
uint32_t ParsePlaybackFunction(const std::string& text);

// The colour a playback shows for its target: a cue list or stack list by
// its play state, a group by whether it is selected; grey otherwise.
CRgba GetPlaybackStateColour(uint32_t function, uint32_t state, bool selected);
