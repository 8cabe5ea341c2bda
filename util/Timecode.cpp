/*
 * Adds, subtracts, orders, converts, prints and parses CTimecode positions. Carrying and borrowing
 * use the frame rate of the left-hand object's rate code, not the other operand's, and hours wrap
 * modulo 24, so a sum or difference stays within one day. Parse reads loosely and marks fields it
 * cannot read with the don't-care values 24 and 60, which GetText shows as "XX". ParseChecked
 * accepts only a whole timecode and changes nothing when it rejects one. GetTime hands the
 * position to CTimeValue in hundredths of a second.
 */
#include "util/Timecode.h"

#include "util/TextScan.h"

#include <boost/regex.hpp>

#include <cstdio>
#include <cstdlib>

namespace
{
// True only when ScanText reports one converted field; on failure value is left unchanged, so each
// caller picks its own fallback.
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

// Subtracts with a borrow in from the lower field; returns the borrow out.
int SubtractField(uint8_t& field, int other, int borrow, int range)
{
    // Example at rate 25: field 3, other 10 and borrow 0 give 3 < 10, so the field becomes 28 - 10
    // = 18 and a borrow of 1 passes on to the seconds.
    int value = field;
    int borrowOut = 0;
    if (value < other + borrow)
    {
        value += range;
        borrowOut = 1;
    }
    field = static_cast<uint8_t>(value - other - borrow);
    return borrowOut;
}
} // namespace

// The unsigned cast leaves every code other than 0 and 1 in the default branch, negative ones
// included, so the default code 3 gives 30.
unsigned int GetFrameRate(int32_t rateCode)
{
    switch (static_cast<uint32_t>(rateCode))
    {
    case 0:
        return 24;
    case 1:
        return 25;
    default:
        return 30;
    }
}

CTimecode& CTimecode::operator+=(const CTimecode& other)
{
    const int rate = static_cast<int>(GetFrameRate(m_rateCode));
    int frames = m_frames + other.m_frames;
    int seconds = m_seconds + other.m_seconds;
    int minutes = m_minutes + other.m_minutes;
    int hours = m_hours + other.m_hours;
    // Example at 25 fps: 20 + 10 frames is 30, so frames become 5 and one second carries; in the
    // same way 23 + 2 hours wraps to 1.
    while (frames >= rate)
    {
        frames -= rate;
        ++seconds;
    }
    while (seconds >= 60)
    {
        seconds -= 60;
        ++minutes;
    }
    while (minutes >= 60)
    {
        minutes -= 60;
        ++hours;
    }
    while (hours > 23)
    {
        hours -= 24;
    }
    m_frames = static_cast<uint8_t>(frames);
    m_seconds = static_cast<uint8_t>(seconds);
    m_minutes = static_cast<uint8_t>(minutes);
    m_hours = static_cast<uint8_t>(hours);
    return *this;
}

CTimecode& CTimecode::operator-=(const CTimecode& other)
{
    const int rate = static_cast<int>(GetFrameRate(m_rateCode));
    // Borrows run from the frames upward, and a borrow out of the hours is dropped, so 00:00:00:00
    // minus one frame at 30 fps gives 23:59:59:29.
    int borrow = SubtractField(m_frames, other.m_frames, 0, rate);
    borrow = SubtractField(m_seconds, other.m_seconds, borrow, 60);
    borrow = SubtractField(m_minutes, other.m_minutes, borrow, 60);
    SubtractField(m_hours, other.m_hours, borrow, 24);
    return *this;
}

bool CTimecode::operator<(const CTimecode& other) const
{
    // Compares fields from the hours down; the rate code is not compared, so positions at
    // different rates compare by their raw field values.
    if (m_hours != other.m_hours)
    {
        return m_hours < other.m_hours;
    }
    if (m_minutes != other.m_minutes)
    {
        return m_minutes < other.m_minutes;
    }
    if (m_seconds != other.m_seconds)
    {
        return m_seconds < other.m_seconds;
    }
    return m_frames < other.m_frames;
}

CTimeValue CTimecode::GetTime() const
{
    const unsigned int rate = GetFrameRate(m_rateCode);
    // Frames become hundredths rounded to the nearest: 12 frames at 25 fps give 48, and 15 frames
    // at 30 fps give 50.
    const int hundredths = static_cast<int>(m_frames * 100.0 / rate + 0.5);
    CTimeValue time;
    if (hundredths >= 100)
    {
        // Frames at or beyond the rate (the pattern accepts up to 29 at any
        // rate) carry into the seconds rather than overflow the hundredths.
        time.SetSeconds(m_hours * 3600.0 + m_minutes * 60.0 + m_seconds + hundredths / 100.0);
        return time;
    }
    time.SetHours(m_hours);
    time.SetMinutes(m_minutes);
    time.SetWholeSeconds(m_seconds);
    time.SetHundredths(hundredths);
    return time;
}

std::string CTimecode::GetText() const
{
    char buffer[32];
    std::string text;
    // Parse writes 24 hours and 60 minutes or seconds as don't-care markers. Frames have no marker
    // and always print as two digits, so 1:2:3:4 gives "01:02:03:04".
    if (m_hours == 24)
    {
        text += "XX:";
    }
    else
    {
        std::snprintf(buffer, sizeof(buffer), "%02u:", static_cast<unsigned int>(m_hours));
        text += buffer;
    }
    const uint8_t fields[] = {m_minutes, m_seconds};
    for (uint8_t field : fields)
    {
        if (field == 60)
        {
            text += "XX:";
        }
        else
        {
            std::snprintf(buffer, sizeof(buffer), "%02u:", static_cast<unsigned int>(field));
            text += buffer;
        }
    }
    std::snprintf(buffer, sizeof(buffer), "%02u", static_cast<unsigned int>(m_frames));
    return text + buffer;
}

void CTimecode::Parse(const std::string& text)
{
    // Text with no '-' or ':' leaves the object unchanged. "12:30" sets hours 12 and minutes 30
    // and keeps the old seconds and frames, because reading stops at the first missing separator.
    const size_t first = text.find_first_of("-:");
    if (first == std::string::npos)
    {
        return;
    }
    unsigned int number = 0;
    // An unreadable hours or minutes field becomes the don't-care value 24 or 60 rather than 0.
    m_hours = static_cast<uint8_t>(ReadUnsigned(text.c_str(), number) ? number : 24);
    m_minutes = static_cast<uint8_t>(ReadUnsigned(text.c_str() + first + 1, number) ? number : 60);
    const size_t second = text.find_first_of("-:", first + 1);
    if (second == std::string::npos)
    {
        return;
    }
    m_seconds = static_cast<uint8_t>(ReadUnsigned(text.c_str() + second + 1, number) ? number : 60);
    // Frames may also follow a '.', and unreadable frames become 0 because frames have no
    // don't-care value.
    const size_t third = text.find_first_of("-:.", second + 1);
    if (third == std::string::npos)
    {
        return;
    }
    m_frames = static_cast<uint8_t>(ReadUnsigned(text.c_str() + third + 1, number) ? number : 0);
}

bool CTimecode::ParseChecked(const std::string& text)
{
    // The pattern limits hours to 0-23, minutes and seconds to 0-59, and frames to 0-29 whatever
    // the rate. regex_match needs the whole text to match, so any surrounding text fails.
    static const boost::regex pattern(
        "\\b(2[0-3]|[01]?[0-9])[\\:\\.\\-]([012345]?[0-9])[\\:\\.\\-]([012345]?[0-9])"
        "[\\:\\.\\-]([012]?[0-9])\\b");
    boost::smatch match;
    try
    {
        if (!boost::regex_match(text, match, pattern))
        {
            return false;
        }
    }
    catch (const std::exception&)
    {
        // An exception from the matcher counts as no match, and the fields stay as they were.
        return false;
    }
    // The fields come from the pattern's groups: the pattern admits "." between
    // every field, which the plain reader would not take (01.02.03.04).
    m_hours = static_cast<uint8_t>(std::atoi(match[1].str().c_str()));
    m_minutes = static_cast<uint8_t>(std::atoi(match[2].str().c_str()));
    m_seconds = static_cast<uint8_t>(std::atoi(match[3].str().c_str()));
    m_frames = static_cast<uint8_t>(std::atoi(match[4].str().c_str()));
    return true;
}
