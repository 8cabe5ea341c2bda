#pragma once

#include "util/TimeValue.h"

#include <cstdint>
#include <string>

// "Sunday" .. "Saturday" for 0..6; empty for any other index.
const char* GetWeekdayName(int weekday);

// A set of weekdays (bit 0 Sunday .. bit 6 Saturday) and a time of day.
class CWeekdayAndTime
{
public:
    static constexpr uint8_t kEveryday = 127;
    static constexpr uint8_t kWeekdays = 62;
    static constexpr uint8_t kWeekend = 65;
    static constexpr uint8_t kNever = 0;
    // Room FormatText needs, terminating zero included.
    static constexpr int kTextSize = 64;

    CWeekdayAndTime() = default;
    CWeekdayAndTime(const CWeekdayAndTime& other) = default;
    CWeekdayAndTime& operator=(const CWeekdayAndTime& other) = default;
    virtual ~CWeekdayAndTime() = default;

    virtual void SetTime(const CTimeValue& time) { m_time = time; }
    CTimeValue GetTime() const { return m_time; }
    uint8_t GetMask() const { return m_mask; }
    void SetMask(uint8_t mask) { m_mask = mask; }

    bool Matches(const CWeekdayAndTime& other) const;
    // Writes the text into buffer (at least kTextSize characters).
    void FormatText(char* buffer) const;
    std::string GetText() const;
    void Parse(const char* text);

private:
    CTimeValue m_time;
    uint8_t m_mask = kNever;
};
