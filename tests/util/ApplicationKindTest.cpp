/*
 * Checks how ApplicationKind values map to and from their texts, to brand names and to operating
 * system names, plus the program identity store. Parsing ignores letter case. Text with an unknown
 * name, a suffix or nothing at all parses to kind 24, which reads back as "Unknown", and so do
 * kinds outside the known range.
 */
#include "util/ApplicationKind.h"

#include <gtest/gtest.h>

TEST(ApplicationKind, TextsAndParsing)
{
    struct Case
    {
        const char* text;
        ApplicationKind kind;
    } cases[] = {{"Tavrik", 1},    {"tavrik", 1},       {"TAVRIK", 1},  {"Pindle", 4},   {"TavrikLD", 23},
                 {"Tavrik.beta", 24}, {"Unknown", 24},  {"", 24},       {"KelmarDMX", 0}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.kind, TextToApplicationKind(c.text)) << c.text;
    }
    EXPECT_EQ("Tavrik", ApplicationKindToText(1));
    EXPECT_EQ("Unknown", ApplicationKindToText(24));
    // Both 25 and -1 lie outside the known kinds and fall back to the same text as 24.
    EXPECT_EQ("Unknown", ApplicationKindToText(25));
    EXPECT_EQ("Unknown", ApplicationKindToText(-1));
}

TEST(ApplicationKind, Brands)
{
    struct Case
    {
        ApplicationKind kind;
        const char* brand;
    } cases[] = {{1, "Kelmar Devices"}, {4, "Dornvale"}, {11, "Dornvale"}, {5, "Sarvont"},
                 {20, "Sarvont"},       {18, "Plenwick"}, {22, "Plenwick"}, {24, "Kelmar Devices"}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.brand, GetBrandNameOfKind(c.kind)) << c.kind;
    }
}

TEST(ApplicationKind, OperatingSystemNames)
{
    EXPECT_EQ("Windows", OperatingSystemToText(0));
    EXPECT_EQ("Linux", OperatingSystemToText(2));
    EXPECT_EQ("Unknown", OperatingSystemToText(4));
}

#include "util/Version.h"

TEST(ApplicationKind, ProgramIdentityIsWhatTheApplicationSet)
{
    // The getters below read what SetProgramIdentity stored, so the kind name and version text
    // come from this one call.
    SetProgramIdentity(1, CVersion(1, 3, 96));
    EXPECT_EQ(1, GetProgramKind());
    EXPECT_EQ("Tavrik", GetProgramKindName());
    EXPECT_EQ("1.3.96", GetProgramVersion().GetText());
}
