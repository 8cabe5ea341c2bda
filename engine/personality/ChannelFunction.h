/*
 * Declares the numeric vocabulary of range functions and its text conversions. The values are
 * fixed numbers because other code stores them as raw words and compares them as plain integers,
 * so renumbering one changes what stored ranges mean.
 */
#pragma once

#include <cstdint>
#include <string>

// What the DMX values of one range of a channel do. The pairs 4/5, 11/12,
// 16/17 ... 34/35, 38/39, 40/41 and 61/62 are the coarse and fine bytes of
// 16-bit channels. 15 has no name; 63 means the range has no function.
enum ChannelFunction : uint32_t
{
    cfOn = 0,
    cfOff = 1,
    cfIdle = 2,
    cfReserved = 3,
    cfControl = 4,
    cfControlLsb = 5,
    cfClosed = 6,
    cfRandom = 7,
    cfLinear = 8,
    cfPulse = 9,
    cfShake = 10,
    cfIndexMsb = 11,
    cfIndexLsb = 12,
    cfRotateCw = 13,
    cfRotateCcw = 14,
    cfNone15 = 15,
    cfRed = 16,
    cfRedLsb = 17,
    cfGreen = 18,
    cfGreenLsb = 19,
    cfBlue = 20,
    cfBlueLsb = 21,
    cfColdWhite = 22,
    cfColdWhiteLsb = 23,
    cfWarmWhite = 24,
    cfWarmWhiteLsb = 25,
    cfAmber = 26,
    cfAmberLsb = 27,
    cfUv = 28,
    cfUvLsb = 29,
    cfCyan = 30,
    cfCyanLsb = 31,
    cfMagenta = 32,
    cfMagentaLsb = 33,
    cfYellow = 34,
    cfYellowLsb = 35,
    cfHueMsb = 36,
    cfSaturationMsb = 37,
    cfPan = 38,
    cfPanLsb = 39,
    cfTilt = 40,
    cfTiltLsb = 41,
    cfScroll = 42,
    cfFunctionManual = 43,
    cfFunctionScroll = 44,
    cfFunctionRandom = 45,
    cfFunctionRotationCw = 46,
    cfFunctionRotationCcw = 47,
    cfFunctionShake = 48,
    cfFunctionScrollRotationCw = 49,
    cfFunctionScrollRotationCcw = 50,
    cfBlade1A = 51,
    cfBlade1B = 52,
    cfBlade2A = 53,
    cfBlade2B = 54,
    cfBlade3A = 55,
    cfBlade3B = 56,
    cfBlade4A = 57,
    cfBlade4B = 58,
    cfRotation = 59,
    cfSpeed = 60,
    cfZ = 61,
    cfZLsb = 62,
    cfUnknown = 63,
};

// One past the highest value. A raw number below it can be cast to ChannelFunction, and
// FromRangeValue reads anything else as cfUnknown.
const uint32_t kChannelFunctionCount = 64;

// ParseChannelFunction answers cfUnknown for text it does not know, and readers treat that as no
// match.
std::string GetChannelFunctionName(ChannelFunction function);
std::string GetChannelFunctionLongName(ChannelFunction function);
ChannelFunction ParseChannelFunction(const std::string& text);
