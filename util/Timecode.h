/*
 * Declares CTimecode, a position within a day held as single-byte hours, minutes, seconds and
 * frames, together with a rate code that GetFrameRate turns into frames per second.
 */
#pragma once

#include "util/TimeValue.h"

#include <cstdint>
#include <string>

// Frames per second of a timecode rate code: 0 is 24, 1 is 25, any other 30.
unsigned int GetFrameRate(int32_t rateCode);

// One SMPTE position hh:mm:ss:ff with its frame rate.
class CTimecode
{
public:
    CTimecode() = default;
    CTimecode(const CTimecode& other) = default;
    CTimecode& operator=(const CTimecode& other) = default;

    CTimecode& operator+=(const CTimecode& other);
    CTimecode& operator-=(const CTimecode& other);
    bool operator<(const CTimecode& other) const;
    // Defined through operator<, so it follows the same field order and also ignores the rate
    // code.
    bool operator>(const CTimecode& other) const { return other < *this; }

    CTimeValue GetTime() const;
    std::string GetText() const;
    void Parse(const std::string& text);
    bool ParseChecked(const std::string& text);

    int GetHours() const { return m_hours; }
    int GetMinutes() const { return m_minutes; }
    int GetSeconds() const { return m_seconds; }
    int GetFrames() const { return m_frames; }
    int32_t GetRateCode() const { return m_rateCode; }
    void SetRateCode(int32_t rateCode) { m_rateCode = rateCode; }

private:
    uint8_t m_hours = 0;
    uint8_t m_minutes = 0;
    uint8_t m_seconds = 0;
    uint8_t m_frames = 0;
    // The default code 3 falls into GetFrameRate's default branch, which gives 30 frames per
    // second.
    int32_t m_rateCode = 3;
};
