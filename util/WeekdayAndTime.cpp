/*
 * Converts a weekday mask plus a time of day to and from text. A mask equal to a named set prints
 * as that name; otherwise one day prints in full and several days print as their two-letter starts
 * run together, followed by a space and the clock. Parse reads either form back and hands what
 * follows to ReadTimeOfDay.
 */
#include "util/WeekdayAndTime.h"

#include "util/TimeOfDay.h"

#include <cstring>

namespace
{
const char* const kWeekdayNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                     "Thursday", "Friday", "Saturday"};

struct SNamedMask
{
    const char* name;
    uint8_t mask;
};

// Both FormatText and Parse take the first entry that fits, and Parse compares only a prefix of
// the text. Mask 0 prints as "Never".
const SNamedMask kNamedMasks[] = {{"Everyday", CWeekdayAndTime::kEveryday},
                                  {"Weekend", CWeekdayAndTime::kWeekend},
                                  {"Weekdays", CWeekdayAndTime::kWeekdays},
                                  {"Never", CWeekdayAndTime::kNever}};

bool IsLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
} // namespace

const char* GetWeekdayName(int weekday)
{
    return weekday >= 0 && weekday < 7 ? kWeekdayNames[weekday] : "";
}

bool CWeekdayAndTime::Matches(const CWeekdayAndTime& other) const
{
    // A shared day is not enough; the times must match as well.
    return (m_mask & other.m_mask) != 0 && m_time.Matches(other.m_time);
}

void CWeekdayAndTime::FormatText(char* buffer) const
{
    std::string text;
    bool named = false;
    for (const SNamedMask& entry : kNamedMasks)
    {
        if (entry.mask == m_mask)
        {
            text = entry.name;
            named = true;
            break;
        }
    }
    if (!named)
    {
        int count = 0;
        for (int day = 0; day < 7; ++day)
        {
            count += (m_mask >> day) & 1;
        }
        for (int day = 0; day < 7; ++day)
        {
            if ((m_mask >> day) & 1)
            {
                // For example, mask 2 prints "Monday", while mask 6 (Monday and Tuesday) prints
                // "MoTu".
                text += count == 1 ? std::string(kWeekdayNames[day]) : std::string(kWeekdayNames[day], 2);
            }
        }
    }
    text += " ";
    char clock[CTimeValue::kClockTextSize];
    m_time.FormatClock(clock, false);
    text += clock;
    // Longer text is cut to kTextSize - 1 characters so the terminating zero still fits.
    const size_t length = text.size() < static_cast<size_t>(kTextSize) ? text.size() : kTextSize - 1;
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
}

std::string CWeekdayAndTime::GetText() const
{
    char buffer[kTextSize];
    FormatText(buffer);
    return buffer;
}

void CWeekdayAndTime::Parse(const char* text)
{
    // Reset first, so null or unrecognised text leaves no days set.
    m_mask = kNever;
    if (text == nullptr)
    {
        return;
    }
    const char* position = text;
    bool named = false;
    for (const SNamedMask& entry : kNamedMasks)
    {
        const size_t length = std::strlen(entry.name);
        if (std::strncmp(position, entry.name, length) == 0)
        {
            m_mask = entry.mask;
            position += length;
            named = true;
            break;
        }
    }
    if (!named)
    {
        while (IsLetter(*position))
        {
            int found = -1;
            for (int day = 0; day < 7; ++day)
            {
                // Case-sensitive match on the first two letters. A full name such as "Monday"
                // still reads as one day, because after "Mo" the lowercase pairs match no day's
                // start and are skipped one letter at a time.
                if (position[0] == kWeekdayNames[day][0] && position[1] == kWeekdayNames[day][1])
                {
                    found = day;
                    break;
                }
            }
            if (found >= 0)
            {
                m_mask = static_cast<uint8_t>(m_mask | (1u << found));
                position += 2;
            }
            else
            {
                ++position;
            }
        }
    }
    // Only a single blank between the days and the time is skipped.
    if (*position == ' ')
    {
        ++position;
    }
    // A pattern's "XX" parts read back as they were written.
    ReadTimeOfDay(position, m_time);
}
