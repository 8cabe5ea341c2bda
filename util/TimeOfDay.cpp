/*
 * Reads schedule times of day, either as a clock pattern with "XX" parts or through the flexible
 * reader of CTimeValue. The stored time changes only when every part lies between 0 and its "any"
 * value.
 */
#include "util/TimeOfDay.h"

namespace
{
// Whether each part is a time of day's or the "any" value.
bool InRange(int32_t hours, int32_t minutes, int32_t seconds)
{
    return hours >= 0 && hours <= CTimeValue::kAnyHour && minutes >= 0 && minutes <= CTimeValue::kAnyMinute &&
           seconds >= 0 && seconds <= CTimeValue::kAnySecond;
}

// One part at text: "XX" gives the "any" value, one or two digits their
// number. Advances text past the part.
bool ReadPart(const char*& text, int32_t anyValue, int32_t& value, bool& any)
{
    if (text[0] == 'X' && text[1] == 'X')
    {
        text += 2;
        value = anyValue;
        any = true;
        return true;
    }
    int32_t number = 0;
    int digits = 0;
    while (*text >= '0' && *text <= '9')
    {
        if (++digits > 2)
        {
            return false;
        }
        number = number * 10 + (*text - '0');
        ++text;
    }
    value = number;
    return digits > 0;
}
} // namespace

bool ReadClockPattern(const char* text, CTimeValue& time)
{
    if (text == nullptr)
    {
        return false;
    }
    int32_t hours = 0;
    int32_t minutes = 0;
    int32_t seconds = 0;
    // One flag serves all three parts, so a single "XX" anywhere makes the text a pattern:
    // "XX:30:00" gives hours any, 30 minutes and 0 seconds.
    bool any = false;
    const char* position = text;
    if (!ReadPart(position, CTimeValue::kAnyHour, hours, any) || *position++ != ':' ||
        !ReadPart(position, CTimeValue::kAnyMinute, minutes, any) || *position++ != ':' ||
        !ReadPart(position, CTimeValue::kAnySecond, seconds, any) || *position != '\0' || !any ||
        !InRange(hours, minutes, seconds))
    {
        return false;
    }
    CTimeValue read;
    read.SetHours(hours);
    read.SetMinutes(minutes);
    read.SetWholeSeconds(seconds);
    time = read;
    return true;
}

void ReadTimeOfDay(const char* text, CTimeValue& time)
{
    // ReadClockPattern stores a pattern itself; "12:30:00" has no "XX" and goes on to the flexible
    // reader, which takes it.
    if (text == nullptr || ReadClockPattern(text, time))
    {
        return;
    }
    CTimeValue read = time;
    read.ParseText(text);
    // For example, "25:00" reads as 25 hours, fails this check and leaves time as it was.
    if (InRange(read.GetHours(), read.GetMinutes(), read.GetWholeSeconds()))
    {
        time = read;
    }
}
