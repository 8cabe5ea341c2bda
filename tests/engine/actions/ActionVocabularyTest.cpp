/*
 * Checks the name tables of the action enumerations and how action labels compare. Each vocabulary
 * pairs a code-to-name function with a parse function and its Unknown code. The first test walks
 * every code below Unknown and demands that each non-empty name is unique ignoring letter case,
 * parses back to its code in either case, and fails with a trailing space. The later tests pin
 * down exact names, the block layout of feature and task codes, and how numbered task names are
 * read.
 */
#include "engine/actions/ActionVocabulary.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

namespace
{
// One stored enumeration: its name and parse functions and its Unknown code.
struct Vocabulary
{
    // Label printed with each failed expectation, so a failure names its enumeration.
    const char* name;
    std::function<std::string(uint32_t)> getName;
    std::function<uint32_t(const std::string&)> parse;
    // Code that unmatched text parses to; the walk covers every code from 0 up to one below it.
    uint32_t unknown;
};

// Lower-cases ASCII A to Z only and leaves every other byte alone, so "Touch Screen" becomes
// "touch screen"; the duplicate check uses it so that names differing only in case count as the
// same.
std::string Lower(std::string text)
{
    for (char& c : text)
    {
        if (c >= 'A' && c <= 'Z')
        {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

// One row per enumeration; the first test loops over all rows, so a row added here gets every
// generic check.
const Vocabulary kVocabularies[] = {
    {"ActionSource", GetActionSourceName, [](const std::string& t) { return ParseActionSource(t); },
     asUnknown},
    {"TriggerType", GetTriggerTypeName, [](const std::string& t) { return ParseTriggerType(t); }, ttUnknown},
    {"TriggerSpecifier", GetTriggerSpecifierName,
     [](const std::string& t) { return ParseTriggerSpecifier(t); }, tsUnknown},
    {"ActionFeature", GetActionFeatureName, [](const std::string& t) { return ParseActionFeature(t); },
     afUnknown},
    {"TaskType", GetTaskTypeName, [](const std::string& t) { return ParseTaskType(t); }, tkUnknown},
    {"TaskFunction", GetTaskFunctionName, [](const std::string& t) { return ParseTaskFunction(t); },
     tfUnknown},
    {"PlaybackFeature", GetPlaybackFeatureName, [](const std::string& t) { return ParsePlaybackFeature(t); },
     pbfUnknown},
    {"SpecialFeature", GetSpecialFeatureName, [](const std::string& t) { return ParseSpecialFeature(t); },
     sfUnknown},
    {"SelectionCommand", GetSelectionCommandName,
     [](const std::string& t) { return ParseSelectionCommand(t); }, scUnknown},
};
} // namespace

TEST(ActionVocabulary, EveryNamedCodeReadsBackInAnyLetterCase)
{
    for (const Vocabulary& v : kVocabularies)
    {
        EXPECT_EQ("Unknown", v.getName(v.unknown)) << v.name;
        EXPECT_EQ(v.unknown, v.parse("Unknown")) << v.name;
        EXPECT_EQ(v.unknown, v.parse("no such name")) << v.name;
        // Codes past Unknown, both the next one and the largest 32-bit value, must give an empty
        // name.
        EXPECT_EQ("", v.getName(v.unknown + 1)) << v.name;
        EXPECT_EQ("", v.getName(0xFFFFFFFFu)) << v.name;
        std::set<std::string> seen;
        // Starts at Unknown so that, when every code has a name, the empty text must parse to
        // Unknown.
        uint32_t firstEmpty = v.unknown;
        for (uint32_t code = 0; code < v.unknown; ++code)
        {
            const std::string name = v.getName(code);
            // A nameless code is a gap in the table: it is skipped, and only the lowest gap is
            // remembered.
            if (name.empty())
            {
                firstEmpty = std::min(firstEmpty, code);
                continue;
            }
            // insert reports false on a repeat, so two names equal but for case fail here, since a
            // case-blind parse could not tell them apart.
            EXPECT_TRUE(seen.insert(Lower(name)).second) << v.name << " name twice: " << name;
            EXPECT_EQ(code, v.parse(name)) << v.name << " " << name;
            EXPECT_EQ(code, v.parse(Lower(name))) << v.name << " " << name;
            // Parsing matches the whole text without trimming, so a single trailing space already
            // gives Unknown.
            EXPECT_EQ(v.unknown, v.parse(name + " ")) << v.name << " " << name;
        }
        // The empty text finds the first code without a name, if any.
        EXPECT_EQ(firstEmpty, v.parse("")) << v.name;
    }
}

TEST(ActionVocabulary, SourcesAndTriggerWords)
{
    const char* const sources[] = {"Keyboard", "Touch Screen", "Dmx Input", "Joystick", "MIDI",
                                   "Timer",    "Schedular",    "System",    "GPI"};
    for (uint32_t code = 0; code < 9; ++code)
    {
        EXPECT_EQ(sources[code], GetActionSourceName(code));
    }
    EXPECT_EQ(asMidi, ParseActionSource("midi"));
    EXPECT_EQ(asUnknown, ParseActionSource("MIDI "));
    EXPECT_EQ(tsDown, ParseTriggerSpecifier("down"));
    EXPECT_EQ("Midi", GetTriggerTypeName(ttMidi));
    EXPECT_EQ("Change", GetTriggerSpecifierName(tsChange));
}

// ActionFeature runs in blocks: two fixed codes, memories 1 to 12 at codes 2 to 13, blocks of 64
// for each direct button and direct fader property, and blocks of 24 for each playback button and
// fader property. For example direct button Attack starts at 270, so button 64 is 270 + 63 = 333,
// and the direct fader blocks begin at 334.
TEST(ActionVocabulary, FeatureBlocks)
{
    struct Case
    {
        uint32_t code;
        const char* name;
    };
    const Case cases[] = {
        {0, "Startup"},
        {1, "Shutdown"},
        {2, "Memory 1"},
        {13, "Memory 12"},
        {14, "Playback Direct Button 01 State"},
        {77, "Playback Direct Button 64 State"},
        {78, "Playback Direct Button 01 Active"},
        {142, "Playback Direct Button 01 Inactive"},
        {206, "Playback Direct Button 01 Speed"},
        {270, "Playback Direct Button 01 Attack"},
        {333, "Playback Direct Button 64 Attack"},
        {334, "Playback Direct Fader 01 State"},
        {398, "Playback Direct Fader 01 Active"},
        {462, "Playback Direct Fader 01 Inactive"},
        {526, "Playback Direct Fader 01 LevelPri"},
        {589, "Playback Direct Fader 64 LevelPri"},
        {590, "Playback Direct Fader 01 LevelSec"},
        {653, "Playback Direct Fader 64 LevelSec"},
        {654, "Playback Direct Fader 01 LevelTer"},
        {718, "Playback Direct Fader 01 ButtonPri"},
        {781, "Playback Direct Fader 64 ButtonPri"},
        {782, "Playback Button 01 Active"},
        {806, "Playback Button 01 Inactive"},
        {830, "Playback Button 01 Speed"},
        {854, "Playback Button 01 Attack"},
        {877, "Playback Button 24 Attack"},
        {878, "Playback Fader 1 Intensity"},
        {901, "Playback Fader 24 Intensity"},
        {902, "Playback Fader 01 LevelSec"},
        {926, "Playback Fader 1 Attack"},
        {950, "Playback Fader 01 ButtonPri"},
        {974, "Playback Fader 1 Active"},
        {998, "Playback Fader 1 Inactive"},
        {1021, "Playback Fader 24 Inactive"},
        {1022, "Selection Active"},
        {1023, "Programmer Active"},
        {1024, "Record Active"},
        {1025, ""},
        {1026, "Delete Active"},
        {1028, "Stack Active"},
        {1029, "Tempo Break"},
        {1030, "Playback Fader Bank 1"},
        {1037, "Playback Fader Bank 8"},
        {1038, "Playback Button Bank 1"},
        {1046, "Playback Fader Bank"},
        {1047, "Playback Button Bank"},
        {1048, "Mixer Red"},
        {1051, "Grand Master"},
        {1052, "Blackout"},
        {1053, "Unknown"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.name, GetActionFeatureName(c.code)) << c.code;
    }
    // By the first test the empty text finds the first nameless code, so afLoadActive is that
    // code; digits are not read as a code number.
    EXPECT_EQ(afLoadActive, ParseActionFeature(""));
    EXPECT_EQ(afUnknown, ParseActionFeature("1025"));
}

// Task codes 0 to 23 are the playback faders, direct faders start at 24, direct globals end at 90,
// globals lie from 91 to 93, playback buttons run from 94 (94 + 31 = 125) and direct buttons end
// at 189.
TEST(ActionVocabulary, TaskTypeNames)
{
    EXPECT_EQ("Playback Fader 1", GetTaskTypeName(0));
    EXPECT_EQ("Playback Fader 24", GetTaskTypeName(23));
    EXPECT_EQ("Playback Direct Fader 01", GetTaskTypeName(24));
    EXPECT_EQ("Playback Direct Global 03", GetTaskTypeName(90));
    EXPECT_EQ("Global Fog", GetTaskTypeName(91));
    EXPECT_EQ("Global Blinder", GetTaskTypeName(93));
    EXPECT_EQ("Playback Button 1", GetTaskTypeName(94));
    EXPECT_EQ("Playback Button 32", GetTaskTypeName(125));
    EXPECT_EQ("Playback Direct Button 64", GetTaskTypeName(189));
    EXPECT_EQ("Action List", GetTaskTypeName(196));
    EXPECT_EQ("MIDI", GetTaskTypeName(198));
    EXPECT_EQ("DMX", GetTaskTypeName(200));
}

// Numbered names parse only within their range and with two digits, and every rejected text gives
// 201, as the empty text does. Direct button 07 is 126 + 6 = 132; "Layer n" reads as n - 1 for 1
// to 12, but only in that exact case.
TEST(ActionVocabulary, TaskTypesReadByNumberAndFromOlderNames)
{
    struct Case
    {
        const char* text;
        uint32_t code;
    };
    const Case cases[] = {
        {"Playback Direct Fader 01", 24},
        {"Playback Direct Fader 64", 87},
        {"Playback Direct Fader 00", 201},
        {"Playback Direct Fader 65", 201},
        {"Playback Direct Button 07", 132},
        {"playback direct button 07", 132},
        {"Playback Direct Global 02", 89},
        {"Playback Direct Global 04", 201},
        {"Playback Direct Global 00", 201},
        {"playback direct fader 00", 201},
        {"Playback Direct Fader 7", 201},
        {"Layer 3", 2},
        {"Layer 12", 11},
        {"Layer 13", 201},
        {"layer 3", 201},
        {"Selection", 193},
        {"special", 194},
        {"Playback Button 32", 125},
        {"Playback Fader 1", 0},
        {"", 201},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.code, static_cast<uint32_t>(ParseTaskType(c.text))) << c.text;
    }
}

TEST(ActionVocabulary, PlaybackSpecialAndSelectionWords)
{
    // Code 12 is nameless and the empty text gives 11, so 11 is the first nameless playback
    // feature.
    EXPECT_EQ("", GetPlaybackFeatureName(12));
    EXPECT_EQ(11u, static_cast<uint32_t>(ParsePlaybackFeature("")));
    EXPECT_EQ("Coordinate Parameter 1", GetPlaybackFeatureName(25));
    EXPECT_EQ("Programmer Wheel 1", GetSpecialFeatureName(16));
    EXPECT_EQ("Programmer Wheel 3 Push Down", GetSpecialFeatureName(27));
    EXPECT_EQ("Programmer Wheel 4 Push Up", GetSpecialFeatureName(30));
    EXPECT_EQ("Programmer Page", GetSpecialFeatureName(32));
    EXPECT_EQ("Control OhmRGB", GetTaskFunctionName(8));
    EXPECT_EQ(tfControlApc40, ParseTaskFunction("control apc40"));
    EXPECT_EQ("Wiggle", GetSelectionCommandName(10));
}

// Both functions fold letter case and compare the whole text; a prefix orders before a longer
// label, and labels equal but for case are not less.
TEST(ActionVocabulary, LabelsCompareByUpperCase)
{
    EXPECT_TRUE(ActionNamesEqual("Action01", "ACTION01"));
    EXPECT_FALSE(ActionNamesEqual("Action01", "Action01 "));
    EXPECT_FALSE(ActionNamesEqual("\xC3\xA9", "\xC3\x89"));
    EXPECT_TRUE(ActionNameLess("abc", "ABD"));
    EXPECT_TRUE(ActionNameLess("ab", "ABC"));
    EXPECT_FALSE(ActionNameLess("ABC", "abc"));
}
