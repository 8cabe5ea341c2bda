/*
 * Joins a date and a time of day in one text, with the date first and the clock after the first
 * blank, and matches both parts.
 */
#include "util/DateAndTime.h"

#include "util/TimeOfDay.h"

#include <cstring>

std::string CDateAndTime::GetText() const
{
    return m_date.GetText() + " " + m_time.GetText(true, true, false);
}

void CDateAndTime::Parse(const char* text)
{
    if (text == nullptr)
    {
        return;
    }
    m_date.ParseNumbers(text);
    const char* blank = std::strchr(text, ' ');
    // Without a blank, the clock is read from empty text.
    const char* clock = blank == nullptr ? "" : blank + 1;
    // A pattern's "XX" parts read back as they were written.
    ReadTimeOfDay(clock, m_time);
}

bool CDateAndTime::Matches(const CDateAndTime& other) const
{
    return m_date.Matches(other.m_date) && m_time.Matches(other.m_time);
}
