/*
 * Checks five tables that print numeric values as texts and parse texts back. The checks run over
 * one shared list of vocabularies, so every table is held to the same rules. Each entry lists its
 * texts in value order with "Unknown" last. The last index is therefore the value that parse
 * returns for a text that matches nothing. The tests cover round trips in three letter cases, near
 * misses that must not parse, values past the table that print as empty, and the tempo division
 * step factors.
 */
#include "engine/core/CueVocabulary.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
// One vocabulary: its texts from 0 up to and including "Unknown", and its
// two functions.
struct Vocabulary
{
    const char* name;
    std::vector<std::string> texts;
    std::function<std::string(uint32_t)> print;
    // The parse functions return different enum types, so each one is wrapped in a lambda that
    // casts to uint32_t and gives all five tables one signature.
    std::function<uint32_t(const std::string&)> parse;
};

std::vector<Vocabulary> Vocabularies()
{
    return {
        {"CueListState",
         {"Playing", "Paused", "Releasing", "Stopped", "Unknown"},
         GetCueListStateName,
         [](const std::string& t) { return static_cast<uint32_t>(ParseCueListState(t)); }},
        {"CueState",
         {"", "Started", "Running", "Finished", "Unknown"},
         GetCueStateName,
         [](const std::string& t) { return static_cast<uint32_t>(ParseCueState(t)); }},
        {"CueCondition",
         {"Halt", "Follow", "Wait", "Unknown"},
         GetCueConditionName,
         [](const std::string& t) { return static_cast<uint32_t>(ParseCueCondition(t)); }},
        {"GeneratorOrder",
         {"Forward", "Reversed", "Zigzag", "Synchronous", "Random", "Unknown"},
         GetGeneratorOrderName,
         [](const std::string& t) { return static_cast<uint32_t>(ParseGeneratorOrder(t)); }},
        {"TempoDivision",
         {"8/1", "4/1", "2/1", "1/1", "1/2", "1/4", "1/8", "Unknown"},
         GetTempoDivisionName,
         [](const std::string& t) { return static_cast<uint32_t>(ParseTempoDivision(t)); }},
    };
}

// Only ASCII letters change case; every other byte passes through unchanged.
std::string Upper(std::string text)
{
    for (char& c : text)
    {
        c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    }
    return text;
}

std::string Lower(std::string text)
{
    for (char& c : text)
    {
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return text;
}
} // namespace

TEST(CueVocabulary, EveryTextPrintsAndParsesInAnyLetterCase)
{
    for (const Vocabulary& vocabulary : Vocabularies())
    {
        // "Unknown" is the last text, so its index is the unknown value; for CueListState, with
        // five texts, that value is 4.
        const uint32_t unknown = static_cast<uint32_t>(vocabulary.texts.size() - 1);
        for (uint32_t value = 0; value <= unknown; ++value)
        {
            const std::string& text = vocabulary.texts[value];
            EXPECT_EQ(text, vocabulary.print(value)) << vocabulary.name << " " << value;
            // "Unknown" is never parsed as a value of its own: it is what a
            // text that matches nothing gives.
            EXPECT_EQ(value, vocabulary.parse(text)) << vocabulary.name << " " << text;
            EXPECT_EQ(value, vocabulary.parse(Upper(text))) << vocabulary.name << " " << text;
            EXPECT_EQ(value, vocabulary.parse(Lower(text))) << vocabulary.name << " " << text;
        }
        // Values past the table, up to the largest uint32_t, print as an empty text rather than
        // "Unknown".
        EXPECT_EQ("", vocabulary.print(unknown + 1)) << vocabulary.name;
        EXPECT_EQ("", vocabulary.print(0xFFFFFFFFu)) << vocabulary.name;
    }
}

TEST(CueVocabulary, OnlyTheWholeTextParses)
{
    for (const Vocabulary& vocabulary : Vocabularies())
    {
        const uint32_t unknown = static_cast<uint32_t>(vocabulary.texts.size() - 1);
        // The loop stops below "Unknown", which is checked on its own after the loop.
        for (uint32_t value = 0; value < unknown; ++value)
        {
            const std::string& text = vocabulary.texts[value];
            // Each text is tried with a trailing space, a leading space, an extra letter and its
            // first letter dropped. CueState's empty text has no letter to drop, so "x" is tried
            // instead. All of these must give the unknown value, which shows that matching uses
            // the whole text, with no trimming and no prefix match.
            for (const std::string& near :
                 {text + " ", " " + text, text + "x", text.empty() ? "x" : text.substr(1)})
            {
                EXPECT_EQ(unknown, vocabulary.parse(near)) << vocabulary.name << " \"" << near << "\"";
            }
        }
        EXPECT_EQ(unknown, vocabulary.parse("Unknown")) << vocabulary.name;
        // A text made of non-ASCII bytes matches no entry.
        EXPECT_EQ(unknown, vocabulary.parse("Gr\xc3\xbc\xc3\x9f"
                                            "e"))
            << vocabulary.name;
    }
}

TEST(CueVocabulary, EdgeCasesOfTheTables)
{
    // Division 7 is the Unknown entry and 100 is past the table; both give the factor 2, the same
    // as division 1.
    EXPECT_EQ(2, GetTempoDivisionFactor(7));
    EXPECT_EQ(2, GetTempoDivisionFactor(100));
    EXPECT_EQ("Unknown", GetTempoDivisionName(7));
    EXPECT_EQ("", GetTempoDivisionName(8));
    EXPECT_EQ(ccondWait, ParseCueCondition("WAIT"));
    EXPECT_EQ(ccondUnknown, ParseCueCondition(""));
    // CueState value 0 has an empty name, so an empty text parses to csIdle. CueCondition has no
    // empty name, so the same empty text gives ccondUnknown.
    EXPECT_EQ("", GetCueStateName(0));
    EXPECT_EQ(csIdle, ParseCueState(""));
    EXPECT_EQ(goZigzag, ParseGeneratorOrder("zigzag"));
    EXPECT_EQ(goUnknown, ParseGeneratorOrder("Unknown"));
    EXPECT_EQ(ccondFollow, ParseCueCondition("follow"));
    EXPECT_EQ(ccondUnknown, ParseCueCondition("Follow "));
}

TEST(CueVocabulary, StepFactorsDoubleFromEightPerBeatToOneInEightBeats)
{
    // The factor is 2 raised to the division index for 0 through 6; for example, division 3
    // ("1/1") gives 8.
    const int factors[] = {1, 2, 4, 8, 16, 32, 64};
    for (uint32_t division = 0; division < 7; ++division)
    {
        EXPECT_EQ(factors[division], GetTempoDivisionFactor(division)) << division;
    }
    EXPECT_EQ(2, GetTempoDivisionFactor(0xFFFFFFFFu));
}
