#include "engine/playback/PlaybackVocabulary.h"

const char* GetPlaybackFunctionName(uint32_t function)
{
    switch (function)
    {
    case pfCueList:
        return "Cuelist";
    case pfGroup:
        return "Group";
    case pfStackList:
        return "Stacklist";
    case pfNone:
        return "Unknown";
    default:
        return "";
    }
}
