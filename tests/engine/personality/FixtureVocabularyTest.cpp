/*
 * Checks the name and code tables of fixture classes and matrix mappings in both directions. Every
 * value below the Unknown entry must parse back from its own name. Parsing ignores case and
 * accepts short spellings, and unlisted values fall back.
 */
#include "engine/personality/FixtureVocabulary.h"

#include <gtest/gtest.h>

TEST(FixtureVocabulary, FixtureClassNamesRoundTrip)
{
    for (uint32_t value = 0; value < fcUnknown; ++value)
    {
        const FixtureClass fixtureClass = static_cast<FixtureClass>(value);
        EXPECT_EQ(fixtureClass, ParseFixtureClass(GetFixtureClassName(fixtureClass))) << value;
    }
    EXPECT_EQ("Yoke wash", GetFixtureClassName(fcYokeWash));
    EXPECT_EQ("Unknown", GetFixtureClassName(fcUnknown));
    EXPECT_EQ("Unknown", GetFixtureClassName(static_cast<FixtureClass>(25)));
}

TEST(FixtureVocabulary, ParseFixtureClassAcceptsShortSpellings)
{
    struct Case
    {
        const char* text;
        FixtureClass result;
    };
    // Whole names are matched regardless of case, so the plural "lasers" gives fcUnknown while
    // "Laser" is found. The empty string also gives fcUnknown.
    const Case cases[] = {
        {"color", fcColourChanger},
        {"COLOUR", fcColourChanger},
        {"colour CHANGER", fcColourChanger},
        {"yokespot", fcYokeSpot},
        {"YOKESPOT", fcYokeSpot},
        {"YOKE WASH", fcYokeWash},
        {"Unknown", fcUnknown},
        {"", fcUnknown},
        {"switch channel", fcSwitchChannel},
        {"Laser", fcLaser},
        {"lasers", fcUnknown},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.result, ParseFixtureClass(c.text)) << c.text;
    }
}

TEST(FixtureVocabulary, MatrixMappingCodes)
{
    // Codes are listed in enum order, since codes[value] is paired with the mapping of that value.
    const char* const codes[] = {"hlvt", "hrvt", "vbhr", "vbhl", "vthl", "cwtl", "cctl", "cwbr", "cwbl"};
    for (uint32_t value = 0; value < mmUnknown; ++value)
    {
        const MatrixMapping mapping = static_cast<MatrixMapping>(value);
        EXPECT_EQ(codes[value], GetMatrixMappingCode(mapping));
        EXPECT_EQ(mapping, ParseMatrixMapping(codes[value]));
    }
    EXPECT_EQ(mmCwbl, ParseMatrixMapping("CWBL"));
    EXPECT_EQ(mmUnknown, ParseMatrixMapping("Unknown"));
    EXPECT_EQ(mmUnknown, ParseMatrixMapping("abc"));
    EXPECT_EQ("Unknown", GetMatrixMappingCode(mmUnknown));
    // Unlike fixture classes, an unlisted mapping gives an empty code, not "Unknown".
    EXPECT_EQ("", GetMatrixMappingCode(static_cast<MatrixMapping>(10)));
}
