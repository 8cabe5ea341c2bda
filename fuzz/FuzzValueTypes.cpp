// The text forms of the value types: time value, timecode, date, date and
// time, weekday and time, both colours, frame, IP address, DMX address,
// number pair and version. The first byte picks the type, the rest is the
// text. Whatever a parse makes of the text, printing it and parsing the print
// gives the same value and the same print again.

#include "FuzzCheck.h"

#include "util/Colour16.h"
#include "util/Date.h"
#include "util/DateAndTime.h"
#include "util/DmxAddress.h"
#include "util/Frame.h"
#include "util/IpAddress.h"
#include "util/NumberPair.h"
#include "util/Rgba.h"
#include "util/TimeValue.h"
#include "util/Timecode.h"
#include "util/Version.h"
#include "util/WeekdayAndTime.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

namespace
{
// Reads the input with `read`, prints it, parses the print into a fresh
// value with `parse`, and checks the two values and the two prints agree.
// `exact` says whether the input's value must survive the print unchanged;
// otherwise it is the print's own value that must.
template <class T>
void CheckRoundTrip(const char* name, const std::string& text,
                    const std::function<bool(T&, const std::string&)>& read,
                    const std::function<bool(T&, const std::string&)>& parse,
                    const std::function<std::string(const T&)>& print,
                    const std::function<bool(const T&, const T&)>& same, bool exact)
{
    // The value read from the input starts default-constructed, so a read that leaves parts
    // untouched still gives a defined value to print.
    T first;
    // A refused input ends the check quietly. The readers below that always return true send every
    // input on, whatever their parse made of it.
    if (!read(first, text))
    {
        return;
    }
    // This print is the reference. The parse of the second value must reproduce it, which it can
    // do even when the input held more than the print keeps.
    const std::string printed = print(first);
    T second;
    // `parse` may differ from `read`. For typed time values the input goes through the flexible
    // reader, but the print must be readable by the storage reader.
    FUZZ_CHECK(parse(second, printed), std::string(name) + ": print does not parse: " + Quoted(printed));
    const std::string printedAgain = print(second);
    // The print must be a fixed point after one parse: printing what was parsed from a print gives
    // back that same print, byte for byte.
    FUZZ_CHECK(printedAgain == printed, std::string(name) + ": print not stable for input " + Quoted(text) +
                                            ": " + Quoted(printed) + " then " + Quoted(printedAgain));
    // Only types whose print holds all of the value are asked to keep the input's value. For the
    // others, first and second may differ by the rounding the print does.
    if (exact)
    {
        FUZZ_CHECK(same(first, second), std::string(name) + ": value of input " + Quoted(text) +
                                            " changed through " + Quoted(printed));
    }
    // A third value parsed from the second print must equal the second. This proves that once
    // rounded, the value no longer changes through print and parse.
    T third;
    FUZZ_CHECK(parse(third, printedAgain),
               std::string(name) + ": print does not parse: " + Quoted(printedAgain));
    FUZZ_CHECK(same(second, third), std::string(name) + ": value changed through " + Quoted(printedAgain));
}

// The same parse for the input and the print.
template <class T>
void CheckRoundTrip(const char* name, const std::string& text,
                    const std::function<bool(T&, const std::string&)>& parse,
                    const std::function<std::string(const T&)>& print,
                    const std::function<bool(const T&, const T&)>& same, bool exact)
{
    // Hands the one parse in as both the input reader and the print reader.
    CheckRoundTrip<T>(name, text, parse, parse, print, same, exact);
}

// Equality through the type's own operator==, for types where that comparison is taken to be the
// right one.
template <class T> bool Equal(const T& a, const T& b)
{
    return a == b;
}

std::string IpText(const CIpAddress& address)
{
    char buffer[32];
    std::snprintf(buffer, sizeof(buffer), "%u.%u.%u.%u:%u", address.GetPart(0), address.GetPart(1),
                  address.GetPart(2), address.GetPart(3), address.GetPort());
    return buffer;
}

// Two addresses count as equal exactly when these prints match, so only the four parts and the
// port are compared.
bool SameIp(const CIpAddress& a, const CIpAddress& b)
{
    return IpText(a) == IpText(b);
}

// Print of a pair as major, a dot, then minor. For example, major 2 and minor 15 give "2.15",
// which Parse must read back.
std::string PairText(const CNumberPair& pair)
{
    char buffer[32];
    std::snprintf(buffer, sizeof(buffer), "%u.%u", pair.GetMajor(), pair.GetMinor());
    return buffer;
}

bool SameFrame(const CFrame& a, const CFrame& b)
{
    // Blades that are not numbers print alike and count as equal.
    return a == b || a.GetText() == b.GetText();
}

// Compared part by part through the date and the time rather than with operator== on the whole.
bool SameDateAndTime(const CDateAndTime& a, const CDateAndTime& b)
{
    return a.GetDate() == b.GetDate() && a.GetTime() == b.GetTime();
}

// The weekday selection is compared as its mask, together with the time.
bool SameWeekdayAndTime(const CWeekdayAndTime& a, const CWeekdayAndTime& b)
{
    return a.GetMask() == b.GetMask() && a.GetTime() == b.GetTime();
}

// Two timecodes are equal when their text and their rate code both match.
bool SameTimecode(const CTimecode& a, const CTimecode& b)
{
    return a.GetText() == b.GetText() && a.GetRateCode() == b.GetRateCode();
}

bool SameTimeValue(const CTimeValue& a, const CTimeValue& b)
{
    return a == b;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first byte is needed to choose the type; an empty input has none.
    if (size < 1)
    {
        return 0;
    }
    // The rest is the text. Zero bytes and invalid UTF-8 are kept, since the string is built from
    // the size and not from a terminator.
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    // Fourteen branches: 0 to 12 and the default for 13. For example, byte 27 gives 27 % 14 = 13,
    // the version, and byte 200 gives 200 − 196 = 4, the date and time.
    switch (data[0] % 14)
    {
    case 0:
        // The storage form of shows and settings; hundredths are what it keeps.
        CheckRoundTrip<CTimeValue>(
            "time value storage", text,
            [](CTimeValue& value, const std::string& t)
            {
                // Parse's result is ignored, so the round trip runs on whatever value it left. The
                // check is not exact because storage keeps only hundredths.
                value.Parse(t);
                return true;
            },
            [](const CTimeValue& value) { return value.GetStorageText(); }, SameTimeValue, false);
        break;
    case 1:
        // What an operator types, then kept in the storage form.
        CheckRoundTrip<CTimeValue>(
            "time value typed", text,
            [](CTimeValue& value, const std::string& t)
            {
                // The typed form is read flexibly, while its storage print is read back with the
                // plain Parse used for files.
                value.ParseFlexible(t);
                return true;
            },
            [](CTimeValue& value, const std::string& t)
            {
                value.Parse(t);
                return true;
            },
            [](const CTimeValue& value) { return value.GetStorageText(); }, SameTimeValue, false);
        break;
    case 2:
        // ParseChecked can refuse a text, and a refused timecode is not round-tripped.
        CheckRoundTrip<CTimecode>(
            "timecode", text, [](CTimecode& value, const std::string& t) { return value.ParseChecked(t); },
            [](const CTimecode& value) { return value.GetText(); }, SameTimecode, true);
        break;
    case 3:
        CheckRoundTrip<CDate>(
            "date", text,
            [](CDate& value, const std::string& t)
            {
                value.Parse(t);
                return true;
            },
            [](const CDate& value) { return value.GetText(); }, Equal<CDate>, true);
        break;
    case 4:
        CheckRoundTrip<CDateAndTime>(
            "date and time", text,
            [](CDateAndTime& value, const std::string& t)
            {
                // Passing c_str means Parse sees the text only up to its first zero byte.
                value.Parse(t.c_str());
                return true;
            },
            [](const CDateAndTime& value) { return value.GetText(); }, SameDateAndTime, false);
        break;
    case 5:
        CheckRoundTrip<CWeekdayAndTime>(
            "weekday and time", text,
            [](CWeekdayAndTime& value, const std::string& t)
            {
                value.Parse(t.c_str());
                return true;
            },
            [](const CWeekdayAndTime& value) { return value.GetText(); }, SameWeekdayAndTime, false);
        break;
    case 6:
        // One colour type with two prints, both inexact: the seven-channel text here and the hex
        // text in the next branch.
        CheckRoundTrip<CColour16>(
            "colour rgbcwau", text,
            [](CColour16& value, const std::string& t)
            {
                value.Parse(t);
                return true;
            },
            [](const CColour16& value) { return value.GetRgbcwauText(); }, Equal<CColour16>, false);
        break;
    case 7:
        CheckRoundTrip<CColour16>(
            "colour hex", text,
            [](CColour16& value, const std::string& t)
            {
                value.Parse(t);
                return true;
            },
            [](const CColour16& value) { return value.GetHexText(); }, Equal<CColour16>, false);
        break;
    case 8:
        // Screen colours are compared inexactly, starting from the value of their hex print.
        CheckRoundTrip<CRgba>(
            "screen colour", text,
            [](CRgba& value, const std::string& t)
            {
                value.Parse(t);
                return true;
            },
            [](const CRgba& value) { return value.GetHexText(); }, Equal<CRgba>, false);
        break;
    case 9:
        CheckRoundTrip<CFrame>(
            "frame", text,
            [](CFrame& value, const std::string& t)
            {
                value.Parse(t);
                return true;
            },
            [](const CFrame& value) { return value.GetText(); }, SameFrame, true);
        break;
    case 10:
        // The address parse's own result decides whether the input goes on to the round trip.
        CheckRoundTrip<CIpAddress>(
            "IP address", text, [](CIpAddress& value, const std::string& t) { return value.Parse(t); },
            IpText, SameIp, true);
        break;
    case 11:
        CheckRoundTrip<CDmxAddress>(
            "DMX address", text, [](CDmxAddress& value, const std::string& t) { return value.Parse(t); },
            [](const CDmxAddress& value) { return value.GetText(); }, Equal<CDmxAddress>, true);
        break;
    case 12:
        // Number pairs must keep the input's value exactly through the "major.minor" print.
        CheckRoundTrip<CNumberPair>(
            "number pair", text,
            [](CNumberPair& value, const std::string& t)
            {
                value.Parse(t);
                return true;
            },
            PairText, Equal<CNumberPair>, true);
        break;
    // The default catches selector 13 alone, the version.
    default:
        CheckRoundTrip<CVersion>(
            "version", text,
            [](CVersion& value, const std::string& t)
            {
                value.Parse(t);
                return true;
            },
            [](const CVersion& value) { return value.GetText(); }, Equal<CVersion>, true);
        break;
    }
    return 0;
}
