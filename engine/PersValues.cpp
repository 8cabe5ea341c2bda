/*
 * Carries several engine value types inside a CValue as their text forms, each tagged with its own
 * value kind, and reads them back by parsing that text. Each Make function writes the text and
 * sets the kind through TextValue, and the matching Get function splits or parses the text.
 * AddAnswer builds an answer as a copy of the request with its values replaced, and PostAnswers
 * sends a list only when it holds something. TruncatedIndex turns a float value into an int index.
 */
#include "engine/PersValues.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

// The message value still lacks the payload kinds; until it has them these
// values travel as their text forms under their own kinds.
namespace
{
CValue TextValue(const std::string& text, TValueType type)
{
    CValue value(text);
    // Reset sets the kind and zeroes the numeric fields but leaves m_text alone, so the text
    // stored by the constructor survives.
    value.Reset(type);
    return value;
}

std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::stringstream stream(text);
    std::string part;
    // An empty text gives no parts, a trailing separator adds no empty last part, and "1,,2" gives
    // an empty middle part.
    while (std::getline(stream, part, separator))
    {
        parts.push_back(part);
    }
    return parts;
}
} // namespace

CValue MakeRangeValue(const CDmxFunction& range)
{
    const CPersRangeValue words = range.ToRangeValue();
    char text[48];
    // 48 bytes hold three 10-digit numbers and two commas; words 1, 2 and 3 become "1,2,3".
    std::snprintf(text, sizeof(text), "%u,%u,%u", words.GetWord(0), words.GetWord(1), words.GetWord(2));
    return TextValue(text, vtRange);
}

CDmxFunction GetRangeOf(const CValue& value)
{
    const std::vector<std::string> parts = Split(value.GetString(), ',');
    CPersRangeValue words;
    // Words without a part keep their default, parts after the third are ignored, and a
    // non-numeric part reads as 0.
    for (size_t i = 0; i < parts.size() && i < 3; ++i)
    {
        words.SetWord(static_cast<int>(i), static_cast<uint32_t>(std::strtoul(parts[i].c_str(), nullptr, 10)));
    }
    return CDmxFunction::FromRangeValue(words);
}

CValue MakeColourValue(const std::vector<CColour16>& colours)
{
    std::string text;
    for (const CColour16& colour : colours)
    {
        char packed[12];
        // Each colour becomes eight hex digits, and colours after the first are joined with ';',
        // giving for example "FF0000FF;00FF00FF".
        std::snprintf(packed, sizeof(packed), "%08X", colour.GetRgba().GetPacked());
        text += (text.empty() ? "" : ";") + std::string(packed);
    }
    return TextValue(text, vtColour);
}

CValue MakeColourValue(const CRgba& colour)
{
    return MakeColourValue(std::vector<CColour16>{CColour16(colour)});
}

CRgba GetFirstRgbaOf(const CValue& value)
{
    const std::vector<std::string> parts = Split(value.GetString(), ';');
    // An empty text splits into no parts and gives a fully transparent black.
    if (parts.empty())
    {
        return CRgba(0, 0, 0, 0);
    }
    // Only the first colour of a list is read, as a hex number.
    return CRgba(static_cast<uint32_t>(std::strtoul(parts[0].c_str(), nullptr, 16)));
}

CValue MakeDigestValue(const CDigest& digest)
{
    return TextValue(digest.ToText(), vtDigest);
}

CDigest GetDigestOf(const CValue& value)
{
    CDigest digest;
    digest.FromText(value.GetString());
    return digest;
}

CValue MakeDateValue(const CDate& date)
{
    return TextValue(date.GetText(), vtDate);
}

CDate GetDateOf(const CValue& value)
{
    CDate date;
    date.Parse(value.GetString());
    return date;
}

CValue MakeTimeValue(const CTimeValue& time)
{
    return TextValue(time.GetStorageText(), vtTime);
}

CTimeValue GetTimeOf(const CValue& value)
{
    CTimeValue time;
    time.Parse(value.GetString());
    return time;
}

void AddAnswer(CMacroList& answers, const CMacro& request, const CValue& first)
{
    CMacro answer(request);
    answer.SetValue(first);
    answers.Add(answer);
}

void AddAnswer(CMacroList& answers, const CMacro& request, const CValue& first, const CValue& second)
{
    CMacro answer(request);
    answer.SetValue(first);
    answer.SetSecondValue(second);
    answers.Add(answer);
}

void PostAnswers(CEnginePart& part, const CMacroList& answers)
{
    // An empty list is not posted at all.
    if (answers.GetCount() > 0)
    {
        part.Post(answers);
    }
}

int TruncatedIndex(const CValue& value)
{
    const float number = value.GetFloat();
    // NaN, infinities and values beyond one million each way return -1000000, so the int cast
    // never sees an out-of-range float; otherwise 3.9 gives 3 and -2.5 gives -2.
    if (!std::isfinite(number) || number > 1e6f || number < -1e6f)
    {
        return -1000000;
    }
    return static_cast<int>(number);
}
