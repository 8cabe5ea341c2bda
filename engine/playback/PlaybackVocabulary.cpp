/*
 * Converts between playback function values, their display names and the colours that playbacks
 * show for their targets. Parsing works by comparing the text against the names the name function
 * gives, so the two always agree.
 */
#include "engine/playback/PlaybackVocabulary.h"

#include "util/Paths.h"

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

uint32_t ParsePlaybackFunction(const std::string& text)
{
    // pfNone is not among the candidates, so the text "Unknown" also falls through to pfNone.
    for (uint32_t function : {pfCueList, pfGroup, pfStackList})
    {
        if (CompareNoCase(text, GetPlaybackFunctionName(function)) == 0)
        {
            return function;
        }
    }
    return pfNone;
}

CRgba GetPlaybackStateColour(uint32_t function, uint32_t state, bool selected)
{
    switch (function)
    {
    case pfCueList:
        switch (state)
        {
        case 0:
            return CRgba(0, 255, 0, 255);
        case 1:
            return CRgba(255, 255, 0, 255);
        case 2:
            return CRgba(255, 128, 0, 255);
        case 3:
            return CRgba(255, 0, 0, 255);
        default:
            break;
        }
        break;
    case pfGroup:
        return selected ? CRgba(0, 0, 255, 255) : CRgba(0, 0, 128, 255);
    case pfStackList:
        switch (state)
        {
        case 0:
            return CRgba(87, 253, 233, 255);
        case 1:
            return CRgba(255, 128, 0, 255);
        case 2:
        case 3:
            return CRgba(255, 0, 115, 255);
        default:
            break;
        }
        break;
    default:
        break;
    }
    // Grey is shared by unknown functions, pfNone and any state without a case of its own.
    return CRgba(128, 128, 128, 255);
}
