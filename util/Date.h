#pragma once

#include <boost/filesystem/path.hpp>

#include <cstdint>
#include <string>

// A calendar day or a pattern of days: year 2006 stands for any year, month
// 0 for any month and day 0 for any day. Day numbers are Julian day numbers.
class CDate
{
public:
    static constexpr int32_t kAnyYear = 2006;
    static constexpr int32_t kNotADate = -2;

    CDate() = default;
    // A day number that is not a date, or lies outside the calendar's range,
    // gives the default date.
    explicit CDate(int32_t dayNumber);
    CDate(int32_t year, int32_t month, uint8_t day) : m_year(year), m_month(month), m_day(day) {}

    bool operator==(const CDate& other) const
    {
        return m_day == other.m_day && m_month == other.m_month && m_year == other.m_year;
    }
    bool operator!=(const CDate& other) const { return !(*this == other); }
    bool operator<=(const CDate& other) const;
    bool Matches(const CDate& other) const;

    int32_t GetYear() const { return m_year; }
    int32_t GetMonth() const { return m_month; }
    int GetDay() const { return m_day; }

    uint32_t GetDayCount() const;
    int32_t GetDayNumber() const;
    // Milliseconds from 1970-01-01 to this date's midnight, kept to the low
    // 32 bits; 0 for a date the calendar does not hold.
    int32_t GetMilliseconds() const;
    // False, leaving the date, when the file's time cannot be read.
    bool SetFromFileTime(const boost::filesystem::path& path);

    void Parse(const std::string& text);
    void ParseNumbers(const char* text);
    std::string GetText() const;
    std::string GetCompactText() const;

private:
    int32_t m_year = 2007;
    int32_t m_month = 1;
    uint8_t m_day = 1;
};

CDate MakeDate(int32_t dayNumber);
