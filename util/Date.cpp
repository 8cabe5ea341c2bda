/*
 * Implements CDate: conversion between dates and Julian day numbers through the Boost Gregorian
 * calendar, wildcard matching, two parsers and two printers. Year kAnyYear, month 0 and day 0 act
 * as wildcards. Parse clamps what it reads, so years below 2006 become any year, whereas
 * ParseNumbers stores fields as read. Failures of the calendar or the file system give defaults,
 * kNotADate or false instead of escaping as exceptions.
 */
#include "util/Date.h"

#include "util/TextScan.h"

#include <boost/date_time/gregorian/gregorian.hpp>
#include <boost/date_time/posix_time/posix_time.hpp>
#include <boost/filesystem/operations.hpp>

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace
{
// Day number of 1970-01-01, the zero point of GetMilliseconds.
const int32_t kUnixEpochDayNumber = 2440588;

// True, with the number truncated to unsigned, when ScanText reads exactly one %u value.
bool ReadUnsigned(const char* text, unsigned int& value)
{
    double number = 0.0;
    if (ScanText(text, "%u", &number, 1) != 1)
    {
        return false;
    }
    value = static_cast<unsigned int>(number);
    return true;
}

// A number for a field that is stored as read: one that the field cannot
// hold (negative, or beyond the signed 32 bits) counts as no number.
bool ReadField(const char* text, int32_t& value)
{
    double number = 0.0;
    bool outOfRange = false;
    if (ScanText(text, "%u", &number, 1, outOfRange) != 1 || outOfRange || number > INT32_MAX)
    {
        return false;
    }
    value = static_cast<int32_t>(number);
    return true;
}

// The whole text when there is no dash.
std::string AfterFirstDash(const std::string& text)
{
    const size_t dash = text.find('-');
    return dash == std::string::npos ? text : text.substr(dash + 1);
}
} // namespace

CDate::CDate(int32_t dayNumber)
{
    if (dayNumber == kNotADate)
    {
        return;
    }
    try
    {
        // A day number the calendar rejects throws, and the handler resets the object to the
        // default date.
        const boost::gregorian::date date(
            boost::gregorian::gregorian_calendar::from_day_number(static_cast<uint32_t>(dayNumber)));
        m_year = date.year();
        m_month = date.month();
        m_day = static_cast<uint8_t>(date.day());
    }
    catch (const std::exception&)
    {
        *this = CDate();
    }
}

CDate MakeDate(int32_t dayNumber)
{
    return CDate(dayNumber);
}

bool CDate::operator<=(const CDate& other) const
{
    return m_year <= other.m_year && m_month <= other.m_month && m_day <= other.m_day;
}

bool CDate::Matches(const CDate& other) const
{
    // Wildcards count only on this side: a pattern matches a concrete date, but a concrete date
    // does not match a pattern.
    return (m_year == other.m_year || m_year == kAnyYear) && (m_month == other.m_month || m_month == 0) &&
           (m_day == other.m_day || m_day == 0);
}

// A rough ordinal for ordering, 365 days a year after 2006 and 30 a month: 2008-02-03 gives 730 +
// 60 + 3 = 793, and any year contributes nothing.
uint32_t CDate::GetDayCount() const
{
    // Unsigned throughout, as the comparison is: a year far outside the
    // calendar gives a large count, never an overflow.
    const uint32_t year = static_cast<uint32_t>(m_year);
    const uint32_t years = year < 2007u ? 0u : (year - 2006u) * 365u;
    return years + static_cast<uint32_t>(m_month) * 30u + m_day;
}

int32_t CDate::GetDayNumber() const
{
    // Fields are range-checked before narrowing to unsigned short; dates Boost still refuses, such
    // as 31 February or year 10000, throw and are caught.
    if (m_day == 0 || m_day > 31 || m_month <= 0 || m_month > 12 || m_year < 1400 || m_year > 10000)
    {
        return kNotADate;
    }
    try
    {
        const boost::gregorian::date date(static_cast<unsigned short>(m_year),
                                          static_cast<unsigned short>(m_month), m_day);
        return static_cast<int32_t>(date.day_number());
    }
    catch (const std::exception&)
    {
        return kNotADate;
    }
}

int32_t CDate::GetMilliseconds() const
{
    const int32_t dayNumber = GetDayNumber();
    if (dayNumber == kNotADate)
    {
        return 0;
    }
    // Worked: 1970-01-02 is one day after the epoch, giving 86400000; the 64-bit product keeps far
    // dates from overflowing before the cut.
    const int64_t milliseconds = static_cast<int64_t>(dayNumber - kUnixEpochDayNumber) * 86400000LL;
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(milliseconds)));
}

bool CDate::SetFromFileTime(const boost::filesystem::path& path)
{
    try
    {
        boost::system::error_code error;
        // The error_code overloads report missing or unreadable files without throwing; the catch
        // covers anything that still does.
        if (!boost::filesystem::exists(path, error) || error)
        {
            return false;
        }
        const std::time_t written = boost::filesystem::last_write_time(path, error);
        if (error)
        {
            return false;
        }
        // from_time_t gives a UTC time, so the date is the UTC day of the last write.
        const boost::gregorian::date date = boost::posix_time::from_time_t(written).date();
        m_year = date.year();
        m_month = date.month();
        m_day = static_cast<uint8_t>(date.day());
        return true;
    }
    catch (const std::exception&)
    {
        return false;
    }
}

void CDate::Parse(const std::string& text)
{
    const std::string part2 = AfterFirstDash(text);
    const std::string part3 = AfterFirstDash(part2);
    unsigned int number = 0;
    if (ReadUnsigned(text.c_str(), number))
    {
        // Years clamp into 2006..2037: 1999 becomes 2006, which is kAnyYear, and 2050 becomes
        // 2037; no number gives any year.
        m_year = static_cast<int32_t>(number < 2006u ? 2006u : (number > 2037u ? 2037u : number));
    }
    else
    {
        m_year = kAnyYear;
    }
    // A missing month or day becomes the 0 wildcard; larger values clamp to 12 and 31.
    m_month = ReadUnsigned(part2.c_str(), number) ? static_cast<int32_t>(number > 12u ? 12u : number) : 0;
    m_day = ReadUnsigned(part3.c_str(), number) ? static_cast<uint8_t>(number > 31u ? 31u : number) : 0;
}

void CDate::ParseNumbers(const char* text)
{
    // Starts from the full wildcard so any field that fails to read stays a wildcard.
    m_year = kAnyYear;
    m_month = 0;
    m_day = 0;
    if (text == nullptr)
    {
        return;
    }
    unsigned int number = 0;
    int32_t field = 0;
    if (ReadField(text, field))
    {
        m_year = field;
    }
    const char* position = std::strchr(text, '-');
    // With no dash the position moves to the terminator, so the remaining reads see empty text.
    position = position == nullptr ? text + std::strlen(text) : position + 1;
    if (ReadField(position, field))
    {
        m_month = field;
    }
    const char* next = std::strchr(position, '-');
    position = next == nullptr ? position + std::strlen(position) : next + 1;
    // Only the day is range-checked here; year and month keep any value ReadField accepts.
    if (ReadUnsigned(position, number) && number <= 31)
    {
        m_day = static_cast<uint8_t>(number);
    }
}

std::string CDate::GetText() const
{
    char buffer[64];
    std::string text;
    if (m_year == kAnyYear)
    {
        // Wildcards print as XX: any year, March, any day gives "XXXX-03-XX".
        text = "XXXX-";
    }
    else
    {
        std::snprintf(buffer, sizeof(buffer), "%04u-", static_cast<unsigned int>(m_year));
        text = buffer;
    }
    if (m_month == 0)
    {
        text += "XX-";
    }
    else
    {
        std::snprintf(buffer, sizeof(buffer), "%02u-", static_cast<unsigned int>(m_month));
        text += buffer;
    }
    if (m_day == 0)
    {
        text += "XX";
    }
    else
    {
        std::snprintf(buffer, sizeof(buffer), "%02u", static_cast<unsigned int>(m_day));
        text += buffer;
    }
    return text;
}

std::string CDate::GetCompactText() const
{
    char buffer[64];
    // No wildcard handling: 2007-01-01 prints "20070101".
    std::snprintf(buffer, sizeof(buffer), "%04u%02u%02u", static_cast<unsigned int>(m_year),
                  static_cast<unsigned int>(m_month), static_cast<unsigned int>(m_day));
    return buffer;
}
