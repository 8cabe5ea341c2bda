/*
 * Checks cue times from the show file and from interface messages before they reach a running
 * fade. Show-file text must first match the "HH-MM-SS-hh" shape and is only then parsed. Whether
 * it was parsed or taken from a message, a time is accepted only when every field is within range
 * and its seconds are finite. On refusal the caller's time is left unchanged and a log line is
 * written, except when the show-file attribute is simply absent.
 */
#include "engine/cues/CueTimeText.h"

#include "engine/core/Value.h"
#include "util/Log.h"

#include <tinyxml.h>

#include <cmath>

namespace
{
const char* const kSource = "CueList";

// Digits of one field; nine at most, so the number always fits.
bool SkipDigits(const std::string& text, size_t& position)
{
    const size_t start = position;
    while (position < text.size() && text[position] >= '0' && text[position] <= '9')
    {
        ++position;
    }
    return position > start && position - start <= 9;
}

// Example traces: "-01-02-03-45" skips the '-', reads four fields and ends, so it is true. "1:2"
// ends after two fields and is false. "1.2.3" is false because '.' is only allowed after the third
// field. "1-2-3-4-5" is false because a separator after the fourth field is refused.
bool IsTimeText(const std::string& text)
{
    size_t position = !text.empty() && text[0] == '-' ? 1 : 0;
    int fields = 0;
    for (;;)
    {
        if (!SkipDigits(text, position))
        {
            return false;
        }
        ++fields;
        if (position == text.size())
        {
            return fields >= 3;
        }
        const char separator = text[position];
        const bool dotAllowed = fields == 3;
        if (fields == 4 || !(separator == '-' || separator == ':' || (dotAllowed && separator == '.')))
        {
            return false;
        }
        ++position;
    }
}
} // namespace

bool IsUsableCueTime(const CTimeValue& time)
{
    // The hour 24 is the text form's "any hour": a time holding it would be
    // saved as a pattern that no longer reads back as a time.
    return time.GetHours() >= 0 && time.GetHours() != CTimeValue::kAnyHour && time.GetMinutes() >= 0 &&
           time.GetMinutes() < 60 && time.GetWholeSeconds() >= 0 && time.GetWholeSeconds() < 60 &&
           time.GetMillisecondsField() < 1000 && std::isfinite(time.GetSeconds());
}

bool IsUsableCueTime(const CValue& value)
{
    return value.GetType() == vtTime && IsUsableCueTime(value.GetTime());
}

bool TakeMessageTime(const CValue& value, CTimeValue& time, const char* source, const char* owner)
{
    if (!IsUsableCueTime(value))
    {
        LogMessage(source, std::string("A ") + owner + " ignored a time that is not a duration");
        return false;
    }
    time = value.GetTime();
    return true;
}

bool ReadCueTime(const TiXmlElement* element, const char* name, CTimeValue& time)
{
    const char* text = element ? element->Attribute(name) : nullptr;
    if (!text)
    {
        return false;
    }
    CTimeValue value;
    if (IsTimeText(text))
    {
        value.Parse(text);
    }
    // Shape is tested again so that the unparsed default is never taken. A well-shaped text with a
    // field out of range, such as "00-75-00", still fails the usable-time test and is logged.
    if (!IsTimeText(text) || !IsUsableCueTime(value))
    {
        LogMessage(kSource, std::string("Unreadable time \"") + text + "\" in the " + name + " of a " +
                                element->ValueStr() + "; the time is kept");
        return false;
    }
    time = value;
    return true;
}
