#pragma once

#include "util/TimeValue.h"

// The time of day of a schedule (a date and time, or weekdays and a time):
// hours 0..23, minutes and seconds 0..59, each part also "any" (24 hours,
// 60 minutes, 60 seconds), which the texts write as "XX".

// Reads a clock text "hh:mm:ss" where any part may be "XX", as the
// date-and-time and weekday texts write a pattern. True, with the time set
// (no hundredths, not negative), when the text is such a clock with at least
// one "XX" part and every part in range; false, with the time unchanged, for
// any other text.
bool ReadClockPattern(const char* text, CTimeValue& time);

// Reads the time of day of a date-and-time or weekday text: a clock pattern
// as above, otherwise whatever the flexible time reader takes. A reading
// with a part out of range leaves the time as it was, as does a text the
// reader does not take at all: the flexible reader takes "-2" as minus two
// seconds and "99999999999" as the largest number, which would be written as
// parts the next load reads differently.
void ReadTimeOfDay(const char* text, CTimeValue& time);
