#include "util/DateAndTime.h"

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
    m_time.ParseText(blank == nullptr ? "" : blank + 1);
}

bool CDateAndTime::Matches(const CDateAndTime& other) const
{
    return m_date.Matches(other.m_date) && m_time.Matches(other.m_time);
}
