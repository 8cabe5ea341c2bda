/*
 * Holds a signed time as separate hours, minutes, whole seconds and milliseconds plus the sign
 * flag m_positive, with kAnyHour, kAnyMinute and kAnySecond as "any" parts for schedule patterns.
 * Arithmetic converts to double seconds and back through SetSeconds, so results are normalised,
 * and a compound operator whose result SetSeconds refuses leaves the value unchanged. Several text
 * writers (clock, twelve-hour, short and the dash-separated storage form) pair with Parse, which
 * reads the storage form back, and ParseFlexible, which accepts typed input and changes nothing
 * for text it refuses.
 */
#include "util/TimeValue.h"

#include "util/TextScan.h"

#include <boost/regex.hpp>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
bool MatchesWhole(const std::string& text, const boost::regex& pattern)
{
    try
    {
        // An exception from regex_match counts as no match, so ParseFlexible goes on to its other
        // forms.
        return boost::regex_match(text, pattern);
    }
    catch (const std::exception&)
    {
        return false;
    }
}

// Reads "%u" at text; false when there is no number there.
bool ReadUnsigned(const char* text, unsigned int& value)
{
    // Leading white space is skipped and large numbers are kept as ScanText's %u keeps them; a
    // field with no number, such as "XX", returns false.
    double number = 0.0;
    if (ScanText(text, "%u", &number, 1) != 1)
    {
        return false;
    }
    value = static_cast<unsigned int>(number);
    return true;
}

std::string Format(const char* format, unsigned int value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof(buffer), format, value);
    return buffer;
}

// Typed fractions of three or more digits, or negative ones, would leave
// the millisecond field's range; they are held at its ends instead of wrapping.
uint16_t ClampMilliseconds(long long milliseconds)
{
    // For example, 10 * 150 = 1500 gives 999, and -5 gives 0.
    return static_cast<uint16_t>(milliseconds < 0 ? 0 : (milliseconds > 999 ? 999 : milliseconds));
}

uint16_t FractionMilliseconds(const std::string& text, int fraction)
{
    // fraction is the integer after the point. Two or more digits count as hundredths: "1.25"
    // gives 25 and so 250 ms, and "1.123" is held at 999.
    if (fraction > 9)
    {
        return ClampMilliseconds(10LL * fraction);
    }
    const size_t point = text.find('.');
    // One digit after a 0 also counts as hundredths ("1.05" gives 50 ms); otherwise the digit is
    // tenths ("1.5" gives 500 ms).
    if (point != std::string::npos && point + 1 < text.size() && text[point + 1] == '0')
    {
        return ClampMilliseconds(10LL * fraction);
    }
    return ClampMilliseconds(100LL * fraction);
}
} // namespace

bool CTimeValue::SetSeconds(double seconds)
{
    // A zero divisor or a corrupt number must not hang the caller or wrap
    // the hours field, so such input is refused.
    double a = std::fabs(seconds);
    // NaN fails this test and infinity exceeds it, so only the general path needs the isfinite
    // check.
    if (a < 60.0)
    {
        // The fades and delays of a running cue: no hours or minutes to
        // take out (the general path below gives the same fields).
        m_hours = 0;
        m_minutes = 0;
    }
    else
    {
        if (!std::isfinite(seconds) || a / 3600.0 >= static_cast<double>(INT_MAX))
        {
            return false;
        }
        // For example, 3725.5 s: 1 hour leaves 125.5, and 2 minutes leave 5.5, giving 1:02:05 and
        // 500 ms.
        const double hours = std::floor(a / 3600.0);
        a -= hours * 3600.0;
        if (a < 0.0)
        {
            a = 0.0;
        }
        const double minutes = std::floor(a / 60.0);
        a -= minutes * 60.0;
        if (a < 0.0)
        {
            a = 0.0;
        }
        m_hours = static_cast<int32_t>(hours);
        m_minutes = static_cast<int32_t>(minutes);
    }
    // The sign lives only in m_positive, and every field holds the magnitude; -0.0 counts as
    // positive.
    m_positive = seconds >= 0.0 ? 1 : 0;
    m_seconds = static_cast<int32_t>(a);
    // Rounds to the nearest millisecond: 5.2996 gives 299.6 + 0.5, so 300 ms.
    int milliseconds = static_cast<int>((a - m_seconds) * 1000.0 + 0.5);
    // A fraction that rounds up to a whole second carries, so the value stays
    // normalised (59.9996 s is 1:00.000, not 59 s and 1000 ms).
    if (milliseconds >= 1000)
    {
        milliseconds -= 1000;
        if (++m_seconds == 60)
        {
            m_seconds = 0;
            if (++m_minutes == 60)
            {
                m_minutes = 0;
                ++m_hours;
            }
        }
    }
    m_milliseconds = static_cast<uint16_t>(milliseconds);
    return true;
}

void CTimeValue::SetFromTimeOfDay(int64_t microseconds)
{
    const int64_t perDay = 86400000000LL;
    // % keeps the sign of the dividend, so a negative count is moved back into the day: -1 µs
    // gives 23:59:59.999.
    int64_t ofDay = microseconds % perDay;
    if (ofDay < 0)
    {
        ofDay += perDay;
    }
    m_hours = static_cast<int32_t>(ofDay / 3600000000LL);
    m_minutes = static_cast<int32_t>((ofDay / 60000000LL) % 60);
    m_seconds = static_cast<int32_t>((ofDay / 1000000LL) % 60);
    m_milliseconds = static_cast<uint16_t>((ofDay / 1000) % 1000);
    m_positive = 1;
}

double CTimeValue::GetSeconds() const
{
    // The sum is formed in 64 bits so that hours * 3600 cannot overflow 32 bits.
    const int64_t whole =
        static_cast<int64_t>(m_hours) * 3600 + static_cast<int64_t>(m_minutes) * 60 + m_seconds;
    const double seconds = static_cast<double>(whole) + m_milliseconds / 1000.0;
    return m_positive ? seconds : -seconds;
}

int32_t CTimeValue::GetMilliseconds() const
{
    // Gives the magnitude only; m_positive is not applied here.
    const int64_t total = static_cast<int64_t>(m_hours) * 3600000 + static_cast<int64_t>(m_minutes) * 60000 +
                          static_cast<int64_t>(m_seconds) * 1000 + m_milliseconds;
    return static_cast<int32_t>(total);
}

CTimeValue& CTimeValue::operator+=(const CTimeValue& other)
{
    SetSeconds(GetSeconds() + other.GetSeconds());
    return *this;
}

CTimeValue& CTimeValue::operator-=(const CTimeValue& other)
{
    SetSeconds(GetSeconds() - other.GetSeconds());
    return *this;
}

CTimeValue& CTimeValue::operator*=(double factor)
{
    SetSeconds(GetSeconds() * factor);
    return *this;
}

CTimeValue& CTimeValue::operator/=(const CTimeValue& other)
{
    // The ratio of the two is stored as a time. A zero divisor gives infinity or NaN, which
    // SetSeconds refuses, leaving the value unchanged.
    SetSeconds(GetSeconds() / other.GetSeconds());
    return *this;
}

CTimeValue operator-(const CTimeValue& a, const CTimeValue& b)
{
    CTimeValue result;
    result.SetSeconds(a.GetSeconds() - b.GetSeconds());
    return result;
}

bool CTimeValue::operator!=(const CTimeValue& other) const
{
    // Every field is compared, the sign included, so +0 and -0 count as different.
    return m_hours != other.m_hours || m_minutes != other.m_minutes || m_seconds != other.m_seconds ||
           m_milliseconds != other.m_milliseconds || m_positive != other.m_positive;
}

bool CTimeValue::Matches(const CTimeValue& other) const
{
    // Only this value's "any" parts act as wildcards, so XX:30:00 matches 14:30:00 but not the
    // other way round; milliseconds and the sign are ignored.
    return (m_hours == other.m_hours || m_hours == kAnyHour) &&
           (m_minutes == other.m_minutes || m_minutes == kAnyMinute) &&
           (m_seconds == other.m_seconds || m_seconds == kAnySecond);
}

std::string CTimeValue::FormatText(bool twelveHour, bool withHours, bool withSeconds,
                                   bool withHundredths) const
{
    std::string text;
    if (!m_positive)
    {
        text += "-";
    }
    if (withHours)
    {
        if (m_hours == kAnyHour)
        {
            text += "XX:";
        }
        else if (twelveHour)
        {
            // Hours 0 and 12 both show as 12, space padded: 13:05:09 with seconds gives " 1:05:09
            // PM".
            const unsigned int hours = static_cast<unsigned int>(m_hours) % 12;
            text += Format("%2u:", hours == 0 ? 12 : hours);
        }
        else
        {
            text += Format("%02u:", static_cast<unsigned int>(m_hours));
        }
    }
    text +=
        m_minutes == kAnyMinute ? std::string("XX") : Format("%02u", static_cast<unsigned int>(m_minutes));
    if (withSeconds)
    {
        text += m_seconds == kAnySecond ? std::string(":XX")
                                        : Format(":%02u", static_cast<unsigned int>(m_seconds));
        if (withHundredths)
        {
            text += Format(".%02u", static_cast<unsigned int>(GetHundredths()));
        }
    }
    if (twelveHour)
    {
        // AM or PM is added even when the hours are left out, decided by whether m_hours is over
        // 11.
        text += m_hours > 11 ? " PM" : " AM";
    }
    return text;
}

std::string CTimeValue::GetText(bool withHours, bool withSeconds, bool withHundredths) const
{
    return FormatText(false, withHours, withSeconds, withHundredths);
}

std::string CTimeValue::GetText12Hour(bool withHours, bool withSeconds, bool withHundredths) const
{
    return FormatText(true, withHours, withSeconds, withHundredths);
}

std::string CTimeValue::GetStorageText() const
{
    // Writes dash-separated fields with two-digit hundredths last, "XX" for any part and a leading
    // "-" when negative; Parse reads this form back.
    std::string text = m_positive ? "" : "-";
    text += m_hours == kAnyHour ? std::string("XX-") : Format("%02u-", static_cast<unsigned int>(m_hours));
    text +=
        m_minutes == kAnyMinute ? std::string("XX-") : Format("%02u-", static_cast<unsigned int>(m_minutes));
    text +=
        m_seconds == kAnySecond ? std::string("XX-") : Format("%02u-", static_cast<unsigned int>(m_seconds));
    text += Format("%02u", static_cast<unsigned int>(GetHundredths()));
    return text;
}

std::string CTimeValue::GetShortText() const
{
    const unsigned int h = static_cast<unsigned int>(m_hours);
    const unsigned int m = static_cast<unsigned int>(m_minutes);
    const unsigned int s = static_cast<unsigned int>(m_seconds);
    const unsigned int c = m_milliseconds;
    char buffer[64];
    buffer[0] = '\0';
    // Chooses the most compact form the fields allow, with c in milliseconds: 5 s gives "5s", 250
    // ms "0.25s", 2.5 s "2.5s", 90 s "1m30s", and 1 h 30 m "1h30m". Any combination not listed,
    // such as 1 s and 5 ms, falls back to the storage text, which is also the only form here that
    // shows the sign.
    if (h == 0 && m == 0 && c == 0)
    {
        std::snprintf(buffer, sizeof(buffer), "%us", s);
    }
    else if (h == 0 && m == 0 && s == 0 && c % 100 == 0)
    {
        std::snprintf(buffer, sizeof(buffer), "0.%us", c / 100);
    }
    else if (h == 0 && m == 0 && s == 0 && c % 10 == 0)
    {
        std::snprintf(buffer, sizeof(buffer), "0.%02us", c / 10);
    }
    else if (h == 0 && m == 0 && s != 0 && c != 0 && c % 100 == 0)
    {
        std::snprintf(buffer, sizeof(buffer), "%u.%us", s, c / 100);
    }
    else if (h == 0 && m == 0 && s != 0 && c != 0 && c % 10 == 0)
    {
        std::snprintf(buffer, sizeof(buffer), "%u.%02us", s, c / 10);
    }
    else if (h == 0 && m != 0 && s == 0 && c == 0)
    {
        std::snprintf(buffer, sizeof(buffer), "%uh%02um", 0u, m);
    }
    else if (h == 0 && m != 0 && s != 0 && c == 0)
    {
        std::snprintf(buffer, sizeof(buffer), "%um%02us", m, s);
    }
    else if (h != 0 && m == 0 && s == 0 && c == 0)
    {
        std::snprintf(buffer, sizeof(buffer), "%uh", h);
    }
    else if (h != 0 && m != 0 && s == 0 && c == 0)
    {
        std::snprintf(buffer, sizeof(buffer), "%uh%02um", h, m);
    }
    else if (h != 0 && s != 0 && c == 0)
    {
        std::snprintf(buffer, sizeof(buffer), "%uh%02um%02us", h, m, s);
    }
    else
    {
        return GetStorageText();
    }
    return buffer;
}

char* CTimeValue::FormatClock(char* buffer, bool withHundredths) const
{
    std::string text =
        m_hours == kAnyHour ? std::string("XX:") : Format("%02u:", static_cast<unsigned int>(m_hours));
    text +=
        m_minutes == kAnyMinute ? std::string("XX:") : Format("%02u:", static_cast<unsigned int>(m_minutes));
    text +=
        m_seconds == kAnySecond ? std::string("XX") : Format("%02u", static_cast<unsigned int>(m_seconds));
    if (withHundredths)
    {
        text += Format(".%02u", static_cast<unsigned int>(GetHundredths()));
    }
    // buffer must hold kClockTextSize bytes; longer text is cut to kClockTextSize - 1 characters.
    const size_t length =
        text.size() < static_cast<size_t>(kClockTextSize) ? text.size() : kClockTextSize - 1;
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
    return buffer + length;
}

void CTimeValue::Parse(const std::string& text)
{
    // Reads the storage text or colon-separated fields: "-01-02-XX-45" gives a negative 1:02,
    // seconds any and 450 ms.
    const bool negative = !text.empty() && text[0] == '-';
    const std::string t = negative ? text.substr(1) : text;
    const size_t first = t.find_first_of("-:");
    if (first == std::string::npos)
    {
        // Text with no separator changes nothing, not even the sign.
        return;
    }
    m_positive = negative ? 0 : 1;
    unsigned int number = 0;
    // A field with no number, such as "XX" or an empty one, becomes the any value.
    m_hours = ReadUnsigned(t.c_str(), number) ? static_cast<int32_t>(number) : kAnyHour;
    m_minutes = ReadUnsigned(t.c_str() + first + 1, number) ? static_cast<int32_t>(number) : kAnyMinute;
    const size_t second = t.find_first_of("-:", first + 1);
    if (second == std::string::npos)
    {
        // With only one separator, just the sign, hours and minutes change; seconds and
        // milliseconds keep their old values.
        return;
    }
    m_seconds = ReadUnsigned(t.c_str() + second + 1, number) ? static_cast<int32_t>(number) : kAnySecond;
    const size_t third = t.find_first_of("-:.", second + 1);
    if (third == std::string::npos)
    {
        return;
    }
    // The text counts hundredths: more than 99 is held at 99, the most the
    // storage text can give back, so a value saves as it was read.
    m_milliseconds = ReadUnsigned(t.c_str() + third + 1, number)
                         ? ClampMilliseconds(10LL * (number > 99u ? 99u : number))
                         : 0;
}

namespace
{
// The value's signed seconds are counted in 32 bits; typed input whose
// hours, minutes and seconds add up to more is refused, like text that
// does not read.
bool FitsSecondCount(int64_t hours, int64_t minutes, int64_t seconds)
{
    // For inputs within int range the 64-bit products cannot overflow: 596523 hours is 2147482800
    // seconds and fits, while 596524 hours is 2147486400 and is refused.
    const int64_t total = hours * 3600 + minutes * 60 + seconds;
    return total >= INT32_MIN && total <= INT32_MAX;
}
} // namespace

void CTimeValue::ParseFlexible(const std::string& text)
{
    // Each pattern is static so it compiles once. regex_match anchors each form to the whole text,
    // and a text that matches one of these forms ends the call there even when its number does not
    // read, so it never reaches the dotted and colon forms.
    static const boost::regex secondsForm("[0-9]*s");
    static const boost::regex minutesForm("[0-9]*m");
    static const boost::regex hoursForm("[0-9]*h");
    static const boost::regex hoursMinutesForm("[0-9]*h[0-9]*");
    static const boost::regex minutesSecondsForm("[0-9]*m[0-9]*");

    double numbers[4] = {0, 0, 0, 0};
    bool outOfRange = false;
    const char* raw = text.c_str();
    if (MatchesWhole(text, secondsForm))
    {
        // For example, "90s" gives 0:01:30, while a bare "s" matches the pattern but reads no
        // number and changes nothing.
        if (ScanText(raw, "%i", numbers, 1, outOfRange) == 1 && !outOfRange)
        {
            const int64_t n = static_cast<int64_t>(numbers[0]);
            m_hours = static_cast<int32_t>(n / 3600);
            m_minutes = static_cast<int32_t>((n / 60) % 60);
            m_seconds = static_cast<int32_t>(n % 60);
            m_milliseconds = 0;
        }
        return;
    }
    if (MatchesWhole(text, minutesForm))
    {
        // For example, "90m" gives 1 hour 30 minutes; the count is checked against the 32-bit
        // second total.
        if (ScanText(raw, "%i", numbers, 1, outOfRange) == 1 && !outOfRange &&
            FitsSecondCount(0, static_cast<int64_t>(numbers[0]), 0))
        {
            const int64_t n = static_cast<int64_t>(numbers[0]);
            m_hours = static_cast<int32_t>(n / 60);
            m_minutes = static_cast<int32_t>(n % 60);
            m_seconds = 0;
            m_milliseconds = 0;
        }
        return;
    }
    if (MatchesWhole(text, hoursForm) || MatchesWhole(text, hoursMinutesForm))
    {
        // Missing numbers count as zero: "2h" reads only the hours and gives 2:00:00.
        const int read = ScanText(raw, "%ih%i", numbers, 2, outOfRange);
        const int64_t hours = read >= 1 ? static_cast<int64_t>(numbers[0]) : 0;
        const int64_t minutes = read >= 2 ? static_cast<int64_t>(numbers[1]) : 0;
        if (outOfRange || !FitsSecondCount(hours, minutes, 0))
        {
            return;
        }
        m_hours = static_cast<int32_t>(hours);
        m_minutes = static_cast<int32_t>(minutes);
        m_seconds = 0;
        m_milliseconds = 0;
        return;
    }
    if (MatchesWhole(text, minutesSecondsForm))
    {
        if (ScanText(raw, "%im%i", numbers, 2, outOfRange) == 2 && !outOfRange)
        {
            // Seconds over a minute carry into the minutes: "1m90" gives 0:02:30.
            const int64_t t = static_cast<int64_t>(numbers[1]);
            const int64_t totalMinutes = t / 60 + static_cast<int64_t>(numbers[0]);
            if (!FitsSecondCount(0, totalMinutes, t % 60))
            {
                return;
            }
            m_seconds = static_cast<int32_t>(t % 60);
            m_minutes = static_cast<int32_t>(totalMinutes % 60);
            m_hours = static_cast<int32_t>(totalMinutes / 60);
            m_milliseconds = 0;
        }
        return;
    }

    // A decimal comma reads as a point, so "1,5" is taken like "1.5".
    std::string copy = text;
    for (char& c : copy)
    {
        if (c == ',')
        {
            c = '.';
        }
    }
    const char* p = copy.c_str();
    // Tries one form: true when all its numbers were read, whether or not
    // they fit; outOfRange then says whether to refuse the text.
    auto form = [&](const char* format, int count)
    { return ScanText(p, format, numbers, count, outOfRange) == count; };
    auto field = [&numbers](int index) { return static_cast<int32_t>(numbers[index]); };
    auto hundredths = [&numbers](int index)
    { return ClampMilliseconds(10LL * static_cast<long long>(numbers[index])); };
    int32_t hours = 0;
    int32_t minutes = 0;
    int32_t seconds = 0;
    uint16_t milliseconds = 0;
    // ScanText clears outOfRange on each call, and the chain stops at the first form whose numbers
    // all read, so outOfRange belongs to the form taken. Longer forms come first: "1:30:05" must
    // be read as three fields before "%d:%d" would take it as hours and minutes only.
    if (form("%d-%d-%d-%d", 4) || form("%d:%d:%d.%d", 4))
    {
        hours = field(0);
        minutes = field(1);
        seconds = field(2);
        milliseconds = hundredths(3);
    }
    else if (form("%d:%d:%d", 3))
    {
        hours = field(0);
        minutes = field(1);
        seconds = field(2);
    }
    else if (form("%d:%d.%d", 3))
    {
        minutes = field(0);
        seconds = field(1);
        // The field past the point counts hundredths here: "1:30.5" gives 1 minute, 30 seconds and
        // 50 ms.
        milliseconds = hundredths(2);
    }
    else if (form("%d.%d", 2))
    {
        seconds = field(0);
        // Unlike the colon forms, the fraction goes through FractionMilliseconds, so "1.5" gives
        // 500 ms.
        milliseconds = FractionMilliseconds(copy, field(1));
    }
    else if (form("%d:%d", 2))
    {
        // "1:30" fails the point form at the colon and lands here as hours and minutes.
        hours = field(0);
        minutes = field(1);
    }
    else if (form("%d", 1))
    {
        seconds = field(0);
    }
    else if (form(".%d", 1))
    {
        // For example, ".5" gives 500 ms with the other fields zero.
        milliseconds = FractionMilliseconds(copy, field(0));
    }
    else
    {
        return;
    }
    // Nothing is stored until the text is accepted, so a refused text leaves every field as it
    // was. A negative number such as "-2" passes and lands in m_seconds as it is, since this
    // reader never sets m_positive; ReadTimeOfDay refuses such a result by its range check.
    if (outOfRange || !FitsSecondCount(hours, minutes, seconds))
    {
        return;
    }
    m_hours = hours;
    m_minutes = minutes;
    m_seconds = seconds;
    m_milliseconds = milliseconds;
}

void CTimeValue::ParseText(const char* text)
{
    if (text != nullptr)
    {
        ParseFlexible(text);
    }
}
