#pragma once

#include "engine/core/SubjectThreaded.h"
#include "util/Date.h"
#include "util/DateAndTime.h"
#include "util/TimeValue.h"

#include <cstdint>
#include <mutex>

// An observable reading of the local wall-clock time: a date and a time of
// day. Changes are queued (code 0) and reach the observers on the thread
// that calls Deliver. The interface thread updates the application clock;
// other threads may read it at any time and always see a date and a time
// that belong to one reading.
class CClock : public CSubjectThreaded
{
public:
    CClock();
    ~CClock() override;

    CDate GetDate() const;
    void SetDate(const CDate& date);
    CTimeValue GetTime() const;
    void SetTime(const CTimeValue& time);
    // Date and time of one reading, taken together.
    CDateAndTime GetDateAndTime() const;

    // Reads the local time. False, keeping the last good reading, when the
    // platform cannot convert it into a calendar date.
    bool Update();
    // The same from a given system time: seconds and microseconds since
    // 1970, converted to local time.
    bool SetFromSystemTime(int64_t seconds, int32_t microseconds);

    // This reading minus the other in milliseconds, in wrapping 32-bit
    // arithmetic: exact for readings less than about 24 days apart.
    int32_t Difference(const CClock& other) const;

private:
    // Stores and reports whether anything changed; the caller notifies
    // after the reading lock is released, so observers never run under it.
    bool StoreDate(const CDate& date);
    bool StoreTime(const CTimeValue& time);
    uint32_t GetMillisecondsSince1970() const;

    // The last whole second converted to a calendar day (SetFromSystemTime).
    bool m_converted = false;
    int64_t m_convertedSecond = 0;
    int32_t m_convertedDay = 0;
    int64_t m_convertedTimestamp = 0;
    mutable std::mutex m_readingMutex;
    CDate m_date;
    CTimeValue m_time;
};

// The application clock; null before the application creates it and after
// it is deleted.
extern CClock* g_clock;
