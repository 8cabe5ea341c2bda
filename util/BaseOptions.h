#pragma once

#include "util/Date.h"

#include <cstdint>

// Commands of class Options (60) that have no name among the command codes;
// the engine's settings and their interface-side copy use the same numbers.
enum TOptionsCommand : int32_t
{
    ocGetUpdateServerUrl = 231,
    ocGetScrollMonitor = 252,
    ocSetScrollMonitor = 253,
    ocGetColourMixHtp = 270,
    ocSetColourMixHtp = 271,
    ocGetClock24Hours = 272,
    ocSetClock24Hours = 273,
    ocGetScreenSize = 276,
    ocSetScreenSize = 277,
    ocGetGeneratorAttribute = 281,
    ocSetGeneratorAttribute = 282,
    ocGetGeneratorFirstValue = 283,
    ocSetGeneratorFirstValue = 284,
    ocGetGeneratorSecondValue = 285,
    ocSetGeneratorSecondValue = 286,
    ocGetGeneratorOrder = 287,
    ocSetGeneratorOrder = 288,
    ocGetArtnetUniverse = 291,
    ocSetArtnetUniverse = 292,
    ocGetShowFile = 293,
    ocGetFanningScalePan = 294,
    ocGetFanningScaleTilt = 295,
    ocGetLastCheckUpdate = 296,
    ocSetShowFile = 297,
    ocSetFanningScalePan = 298,
    ocSetFanningScaleTilt = 299,
    ocSetLastCheckUpdate = 300,
};

// Change codes of the settings that have no name among the notification
// codes.
enum TOptionsChange : uint32_t
{
    ochEnableArtnet = 50,
    ochScreenSize = 73,
    ochCheckUpdates = 81,
    ochWait = 91,
    ochWebServer = 97,
    ochArtnetUniverse = 118,
    ochLanguage = 120,
    ochTabColour = 123,
    ochTabOptions = 124,
    ochTabPlay = 125,
    ochFanningScalePan = 126,
    ochFanningScaleTilt = 127,
    ochGeneratorValue = 135,
    ochGeneratorAttribute = 136,
    ochGeneratorOrder = 137,
    ochCheckData = 138,
    ochLastCheckUpdate = 139,
    ochLastCheckData = 140,
};

// What the engine's settings and their interface-side copy share: the dates
// of the last update check and the last data check, so both sides answer
// them the same way.
class CBaseOptions
{
public:
    CBaseOptions() = default;
    virtual ~CBaseOptions() = default;

    CDate GetLastCheckUpdate() const { return m_lastCheckUpdate; }
    CDate GetLastCheckData() const { return m_lastCheckData; }

protected:
    CDate m_lastCheckUpdate;
    CDate m_lastCheckData;
};
