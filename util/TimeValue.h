#pragma once

#include <cstdint>
#include <string>

// A signed duration or time of day. Hours 24, minutes 60 and seconds 60 are
// don't-care values that turn a time of day into a pattern for scheduled
// triggers; they only matter to Matches and to the texts that show "XX".
class CTimeValue
{
public:
    static constexpr int kAnyHour = 24;
    static constexpr int kAnyMinute = 60;
    static constexpr int kAnySecond = 60;
    // Room FormatClock needs, terminating zero included, for any field values.
    static constexpr int kClockTextSize = 48;

    CTimeValue() = default;
    CTimeValue(const CTimeValue& other) = default;
    CTimeValue& operator=(const CTimeValue& other) = default;

    // False, leaving the value unchanged, for a non-finite number or one
    // whose hours would not fit the field.
    bool SetSeconds(double seconds);
    void SetFromTimeOfDay(int64_t microseconds);
    void Reset() { *this = CTimeValue(); }

    double GetSeconds() const;
    int32_t GetMilliseconds() const;
    bool IsPositive() const { return m_positive != 0; }
    bool IsAfternoon() const { return m_hours > 11; }
    int GetHours() const { return m_hours; }
    int GetMinutes() const { return m_minutes; }
    int GetWholeSeconds() const { return m_seconds; }
    int GetHundredths() const { return m_milliseconds / 10; }
    int GetMillisecondsField() const { return m_milliseconds; }
    void SetHours(int hours) { m_hours = hours; }
    void SetMinutes(int minutes) { m_minutes = minutes; }
    void SetWholeSeconds(int seconds) { m_seconds = seconds; }
    void SetHundredths(int hundredths) { m_milliseconds = static_cast<uint16_t>(hundredths * 10); }

    CTimeValue& operator+=(const CTimeValue& other);
    CTimeValue& operator-=(const CTimeValue& other);
    CTimeValue& operator*=(double factor);
    CTimeValue& operator/=(const CTimeValue& other);
    friend CTimeValue operator-(const CTimeValue& a, const CTimeValue& b);

    bool operator!=(const CTimeValue& other) const;
    bool operator==(const CTimeValue& other) const { return !(*this != other); }
    bool operator<(const CTimeValue& other) const { return GetSeconds() < other.GetSeconds(); }
    bool operator>(const CTimeValue& other) const { return GetSeconds() > other.GetSeconds(); }
    bool operator<=(const CTimeValue& other) const { return GetSeconds() <= other.GetSeconds(); }
    bool operator>=(const CTimeValue& other) const { return GetSeconds() >= other.GetSeconds(); }
    bool Matches(const CTimeValue& other) const;

    std::string GetText(bool withHours, bool withSeconds, bool withHundredths) const;
    std::string GetText12Hour(bool withHours, bool withSeconds, bool withHundredths) const;
    std::string GetShortText() const;
    std::string GetStorageText() const;
    // Writes the clock text into buffer (at least kClockTextSize characters)
    // and returns the position of the terminating zero.
    char* FormatClock(char* buffer, bool withHundredths) const;

    void Parse(const std::string& text);
    void ParseFlexible(const std::string& text);
    void ParseText(const char* text);

private:
    std::string FormatText(bool twelveHour, bool withHours, bool withSeconds, bool withHundredths) const;

    int32_t m_hours = 0;
    int32_t m_minutes = 0;
    int32_t m_seconds = 0;
    uint16_t m_milliseconds = 0;
    uint8_t m_positive = 1;
};
