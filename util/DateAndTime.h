#pragma once

#include "util/Date.h"
#include "util/TimeValue.h"

#include <string>

// A date and a time of day, either a moment or a pattern of moments.
class CDateAndTime
{
public:
    virtual ~CDateAndTime() = default;
    virtual void SetDate(const CDate& date) { m_date = date; }
    virtual void SetTime(const CTimeValue& time) { m_time = time; }

    CDate GetDate() const { return m_date; }
    CTimeValue GetTime() const { return m_time; }

    std::string GetText() const;
    void Parse(const char* text);
    bool Matches(const CDateAndTime& other) const;

private:
    CDate m_date;
    CTimeValue m_time;
};
