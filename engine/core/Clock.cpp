#include "engine/core/Clock.h"

#include <boost/date_time/gregorian/gregorian.hpp>

#include <sys/time.h>

#include <ctime>
#include <limits>

CClock* g_clock = nullptr;

namespace
{
const int kNotifyAll = 0;

// The local calendar day of a system time in whole seconds and the
// timestamp (microseconds from the day count's origin) of that second, or
// false when the platform cannot convert it or it gives an impossible date.
bool ConvertSystemSecond(int64_t seconds, int64_t& dayNumber, int64_t& secondTimestamp)
{
    if (seconds < std::numeric_limits<time_t>::min() || seconds > std::numeric_limits<time_t>::max())
    {
        return false;
    }
    const time_t calendarTime = static_cast<time_t>(seconds);
    std::tm local{};
    if (!localtime_r(&calendarTime, &local))
    {
        return false;
    }
    try
    {
        // The date library checks day, month, year and the day within its
        // month, and throws for anything impossible.
        const boost::gregorian::date day(static_cast<unsigned short>(local.tm_year + 1900),
                                         static_cast<unsigned short>(local.tm_mon + 1),
                                         static_cast<unsigned short>(local.tm_mday));
        dayNumber = day.day_number();
        secondTimestamp = dayNumber * 86400000000LL +
                          static_cast<int64_t>(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) * 1000000LL;
        return true;
    }
    catch (const std::exception&)
    {
        return false;
    }
}
} // namespace

CClock::CClock() = default;

CClock::~CClock() = default;

CDate CClock::GetDate() const
{
    std::lock_guard<std::mutex> lock(m_readingMutex);
    return m_date;
}

CTimeValue CClock::GetTime() const
{
    std::lock_guard<std::mutex> lock(m_readingMutex);
    return m_time;
}

CDateAndTime CClock::GetDateAndTime() const
{
    CDate date;
    CTimeValue time;
    {
        std::lock_guard<std::mutex> lock(m_readingMutex);
        date = m_date;
        time = m_time;
    }
    CDateAndTime reading;
    reading.SetDate(date);
    reading.SetTime(time);
    return reading;
}

bool CClock::StoreDate(const CDate& date)
{
    if (date == m_date)
    {
        return false;
    }
    m_date = date;
    return true;
}

bool CClock::StoreTime(const CTimeValue& time)
{
    if (!(time != m_time))
    {
        return false;
    }
    m_time = time;
    return true;
}

void CClock::SetDate(const CDate& date)
{
    bool changed;
    {
        std::lock_guard<std::mutex> lock(m_readingMutex);
        changed = StoreDate(date);
    }
    if (changed)
    {
        Notify(kNotifyAll);
    }
}

void CClock::SetTime(const CTimeValue& time)
{
    bool changed;
    {
        std::lock_guard<std::mutex> lock(m_readingMutex);
        changed = StoreTime(time);
    }
    if (changed)
    {
        Notify(kNotifyAll);
    }
}

bool CClock::Update()
{
    timeval now{};
    if (gettimeofday(&now, nullptr) != 0)
    {
        return false;
    }
    return SetFromSystemTime(now.tv_sec, static_cast<int32_t>(now.tv_usec));
}

bool CClock::SetFromSystemTime(int64_t seconds, int32_t microseconds)
{
    // The interface reads the clock every frame: the calendar conversion is
    // done once per second and reused for the frames within it.
    if (!m_converted || seconds != m_convertedSecond)
    {
        int64_t dayNumber = 0;
        int64_t secondTimestamp = 0;
        if (!ConvertSystemSecond(seconds, dayNumber, secondTimestamp))
        {
            m_converted = false;
            return false;
        }
        m_converted = true;
        m_convertedSecond = seconds;
        m_convertedDay = static_cast<int32_t>(dayNumber);
        m_convertedTimestamp = secondTimestamp;
    }
    const CDate date(m_convertedDay);
    CTimeValue time;
    time.SetFromTimeOfDay(m_convertedTimestamp + microseconds);
    bool changed;
    {
        // Date and time change together, so no reader sees the new date
        // with the old time at midnight.
        std::lock_guard<std::mutex> lock(m_readingMutex);
        const bool dateChanged = StoreDate(date);
        const bool timeChanged = StoreTime(time);
        changed = dateChanged || timeChanged;
    }
    if (changed)
    {
        Notify(kNotifyAll);
    }
    return true;
}

uint32_t CClock::GetMillisecondsSince1970() const
{
    std::lock_guard<std::mutex> lock(m_readingMutex);
    return static_cast<uint32_t>(m_date.GetMilliseconds()) + static_cast<uint32_t>(m_time.GetMilliseconds());
}

int32_t CClock::Difference(const CClock& other) const
{
    return static_cast<int32_t>(GetMillisecondsSince1970() - other.GetMillisecondsSince1970());
}
