/*
 * Turns cue, cue-list, generator-order and tempo-division values into their texts and back. Each
 * kind has one name table whose last entry is its "Unknown" value. Two shared templates do the
 * lookup and the search, and each public function only picks its table and casts the result to its
 * enum.
 */
#include "engine/core/CueVocabulary.h"

#include "engine/core/AttributeVocabulary.h"

namespace
{
const char* const kCueListStateNames[] = {"Playing", "Paused", "Releasing", "Stopped", "Unknown"};
const char* const kCueStateNames[] = {"", "Started", "Running", "Finished", "Unknown"};
const char* const kCueConditionNames[] = {"Halt", "Follow", "Wait", "Unknown"};
const char* const kGeneratorOrderNames[] = {"Forward",     "Reversed", "Zigzag",
                                            "Synchronous", "Random",   "Unknown"};
const char* const kTempoDivisionNames[] = {"8/1", "4/1", "2/1", "1/1", "1/2", "1/4", "1/8", "Unknown"};
// Indexed by the tempo division 0 to 6, one entry per name before "Unknown": each step halves the
// step length again, so "1/4" (5) gives 32.
const int kTempoDivisionFactors[] = {1, 2, 4, 8, 16, 32, 64};

// The names run from 0 to the "Unknown" value, which is the last.
template <size_t N> std::string NameOf(const char* const (&names)[N], uint32_t value)
{
    // A value past the table, such as 9 for cue conditions, gives an empty text instead of reading
    // beyond the array.
    return value < N ? names[value] : std::string();
}

template <size_t N> uint32_t Parse(const char* const (&names)[N], const std::string& text)
{
    const uint32_t unknown = static_cast<uint32_t>(N - 1);
    // The search stops before the last entry, so the text "Unknown" itself falls through to the
    // same answer as a text that matches nothing.
    for (uint32_t value = 0; value < unknown; ++value)
    {
        if (IsSameNameIgnoringCase(text, names[value]))
        {
            return value;
        }
    }
    return unknown;
}
} // namespace

std::string GetCueListStateName(uint32_t state)
{
    return NameOf(kCueListStateNames, state);
}

CueListState ParseCueListState(const std::string& text)
{
    return static_cast<CueListState>(Parse(kCueListStateNames, text));
}

std::string GetCueStateName(uint32_t state)
{
    return NameOf(kCueStateNames, state);
}

CueState ParseCueState(const std::string& text)
{
    return static_cast<CueState>(Parse(kCueStateNames, text));
}

std::string GetCueConditionName(uint32_t condition)
{
    return NameOf(kCueConditionNames, condition);
}

CueCondition ParseCueCondition(const std::string& text)
{
    return static_cast<CueCondition>(Parse(kCueConditionNames, text));
}

std::string GetGeneratorOrderName(uint32_t order)
{
    return NameOf(kGeneratorOrderNames, order);
}

GeneratorOrder ParseGeneratorOrder(const std::string& text)
{
    return static_cast<GeneratorOrder>(Parse(kGeneratorOrderNames, text));
}

std::string GetTempoDivisionName(uint32_t division)
{
    return NameOf(kTempoDivisionNames, division);
}

TempoDivision ParseTempoDivision(const std::string& text)
{
    return static_cast<TempoDivision>(Parse(kTempoDivisionNames, text));
}

int GetTempoDivisionFactor(uint32_t division)
{
    // Only divisions below 7 index the factor table; 6 ("1/8") gives 64, while 7 or any larger
    // number gives 2.
    return division < tdUnknown ? kTempoDivisionFactors[division] : 2;
}
