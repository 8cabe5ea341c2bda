/*
 * Thin converters between CValue and the personality's range, colour, digest, date and time types.
 * Also helpers that batch answers to a handled message and read a float as a bounded index.
 */
#include "engine/personality/PersValues.h"

#include <cmath>

CValue MakeRangeValue(const CDmxFunction& range)
{
    return CValue(range.ToRangeValue());
}

CDmxFunction GetRangeOf(const CValue& value)
{
    return CDmxFunction::FromRangeValue(value.GetRange());
}

CValue MakeColourValue(const std::vector<CColour16>& colours)
{
    // Colours past the value's last slot are dropped by AddColour.
    CValue value(vtColour);
    for (const CColour16& colour : colours)
    {
        value.AddColour(colour);
    }
    return value;
}

CValue MakeColourValue(const CRgba& colour)
{
    return CValue(colour);
}

CRgba GetFirstRgbaOf(const CValue& value)
{
    return value.GetColour().GetRgba();
}

CValue MakeDigestValue(const CDigest& digest)
{
    return CValue(digest);
}

CDigest GetDigestOf(const CValue& value)
{
    return value.GetDigest();
}

CValue MakeDateValue(const CDate& date)
{
    return CValue(date);
}

CDate GetDateOf(const CValue& value)
{
    return value.GetDate();
}

CValue MakeTimeValue(const CTimeValue& time)
{
    return CValue(time);
}

CTimeValue GetTimeOf(const CValue& value)
{
    return value.GetTime();
}

void AddAnswer(CMacroList& answers, const CMacro& request, const CValue& first)
{
    // The answer starts as a copy of the request, so only its values differ from it.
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
    // An empty batch posts nothing, so a command that answers no query sends no message.
    if (answers.GetCount() > 0)
    {
        part.Post(answers);
    }
}

int TruncatedIndex(const CValue& value)
{
    const float number = value.GetFloat();
    // The ±1e6 bound keeps the float-to-int cast in range: 2.9 gives 2, -2.9 gives -2, and NaN or
    // 3e9 gives -1000000.
    if (!std::isfinite(number) || number > 1e6f || number < -1e6f)
    {
        return -1000000;
    }
    return static_cast<int>(number);
}
