#pragma once

#include "engine/core/Digest.h"
#include "engine/core/EnginePart.h"
#include "engine/core/MacroList.h"
#include "engine/core/Value.h"
#include "engine/personality/DmxFunction.h"
#include "util/Colour16.h"
#include "util/Date.h"
#include "util/Rgba.h"
#include "util/TimeValue.h"

#include <vector>

// The typed values that personality messages carry, built and read in one
// place so the personality objects do not depend on how CValue stores them.
CValue MakeRangeValue(const CDmxFunction& range);
CDmxFunction GetRangeOf(const CValue& value);
CValue MakeColourValue(const std::vector<CColour16>& colours);
CValue MakeColourValue(const CRgba& colour);
// The first colour of a Colour value as 8-bit RGBA (its high bytes).
CRgba GetFirstRgbaOf(const CValue& value);
CValue MakeDigestValue(const CDigest& digest);
CDigest GetDigestOf(const CValue& value);
CValue MakeDateValue(const CDate& date);
CDate GetDateOf(const CValue& value);
CValue MakeTimeValue(const CTimeValue& time);
CTimeValue GetTimeOf(const CValue& value);

// Answers of a handled message: copies of the request with new values,
// collected and posted as one batch when there is any.
void AddAnswer(CMacroList& answers, const CMacro& request, const CValue& first);
void AddAnswer(CMacroList& answers, const CMacro& request, const CValue& first, const CValue& second);
void PostAnswers(CEnginePart& part, const CMacroList& answers);

// A float sent as an index or a number of places, truncated toward zero.
int TruncatedIndex(const CValue& value);
