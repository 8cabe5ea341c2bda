/*
 * Tests the unit-type vocabulary: names, short codes and wheel attribute names per type,
 * case-insensitive parsing (including old spellings), unit classes with their first types and
 * wheel indexes, shifting a type within its wheel family, and attribute groups. Values one past
 * the tables (type 61, class 24, group 9) give empty text, and unknown text parses to the parked
 * type 60 or to ucParked or agNone.
 */
#include "engine/core/AttributeVocabulary.h"

#include <gtest/gtest.h>

TEST(AttributeVocabulary, EveryTypeRoundTripsThroughItsName)
{
    // Every type below utParked has a non-empty name that parses back to it and a code of at least
    // three characters.
    for (uint32_t type = 0; type < utParked; ++type)
    {
        const std::string name = GetUnitTypeName(static_cast<UnitType>(type));
        ASSERT_FALSE(name.empty()) << type;
        EXPECT_EQ(type, ParseUnitType(name)) << name;
        EXPECT_GE(GetUnitTypeCode(static_cast<UnitType>(type)).size(), 3u) << type;
    }
    EXPECT_EQ("Parked", GetUnitTypeName(utParked));
    EXPECT_EQ("unkn", GetUnitTypeCode(utParked));
    // 61 is one past utParked, and every lookup then gives an empty string.
    EXPECT_EQ("", GetUnitTypeName(static_cast<UnitType>(61)));
    EXPECT_EQ("", GetUnitTypeCode(static_cast<UnitType>(61)));
    EXPECT_EQ("", GetWheelAttributeName(static_cast<UnitType>(61)));
}

TEST(AttributeVocabulary, NamesAndCodesOfTheTable)
{
    struct Case
    {
        uint32_t type;
        const char* name;
        const char* code;
        const char* wheel;
    };
    // Several types share one wheel name (Custom 1 and Custom 8 both give "Custom"), and a wheel
    // name's case can differ from the type name's, as with "Iris Fx".
    const Case cases[] = {
        {0, "Position", "posi", "Position"},
        {4, "Intensity FX", "infx", "Intensity FX"},
        {7, "Iris FX", "irfx", "Iris Fx"},
        {13, "Strobe random", "sran", "Strobe"},
        {14, "Colour RGB", "rgb", "Colour RGB"},
        {15, "Colour Mix FX", "cmfx", "ColourMix FX"},
        {22, "Colour 3 scroll", "csc3", "Colour 3 scroll"},
        {25, "Colour 3 random", "cra3", "Colour random"},
        {26, "Ctc", "ctc", "Ctc"},
        {32, "Gobo 3 rotation", "rot3", "Gobo rotation"},
        {35, "Gobo shake", "gsha", "Gobo shake"},
        {40, "Prism index", "pndx", "Prism index"},
        {42, "Lamp off", "laof", "Lamp"},
        {46, "LAD", "lad", "LAD"},
        {51, "Frame", "fram", "Frame"},
        {52, "Custom 1", "cus1", "Custom"},
        {59, "Custom 8", "cus8", "Custom"},
        {60, "Parked", "unkn", "Parked"},
    };
    for (const Case& c : cases)
    {
        const UnitType type = static_cast<UnitType>(c.type);
        EXPECT_EQ(c.name, GetUnitTypeName(type)) << c.type;
        EXPECT_EQ(c.code, GetUnitTypeCode(type)) << c.type;
        EXPECT_EQ(c.wheel, GetWheelAttributeName(type)) << c.type;
    }
}

TEST(AttributeVocabulary, ParseUnitTypeAcceptsOldSpellingsInAnyCase)
{
    struct Case
    {
        const char* text;
        uint32_t type;
    };
    // Parsing ignores case and accepts old spellings. Empty text, unknown text and text with a
    // trailing space all give 60, since no trimming is done.
    const Case cases[] = {
        {"Gobo rotation", 28},
        {"gOBO ROTATION", 28},
        {"Colourmix", 14},
        {"colour MIX", 14},
        {"UNKNOWN", 14},
        {"Colour scroll", 20},
        {"colour random", 23},
        {"Preset", 60},
        {"Parked", 60},
        {"Colour 2", 18},
        {"", 60},
        {"Iris Fx", 7},
        {"nonsense", 60},
        {"Colour 2 ", 60},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.type, ParseUnitType(c.text)) << c.text;
    }
}

TEST(AttributeVocabulary, ParseWheelAttributeNameGivesTheLowestSharer)
{
    struct Case
    {
        const char* text;
        uint32_t type;
    };
    // A wheel name shared by several types parses to the lowest of them: "Custom" gives 52
    // although 52 to 59 share it. The match ignores case, so "Iris FX" gives 7.
    const Case cases[] = {
        {"Strobe", 11}, {"Colour", 17}, {"Colour random", 23}, {"Gobo", 27},   {"Gobo rotation", 28},
        {"Lamp", 41},   {"Custom", 52}, {"Parked", 60},        {"Iris FX", 7}, {"what", 60},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.type, ParseWheelAttributeName(c.text)) << c.text;
    }
}

TEST(AttributeVocabulary, UnitClassesAndTheirFirstTypes)
{
    // The first type of each of the 24 classes; the last class, ucParked, starts at 60.
    const uint32_t firstTypes[kUnitClassCount] = {0,  3,  5,  6,  8,  9,  10, 14, 17, 26, 27, 36,
                                                  41, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 60};
    for (uint32_t c = 0; c < kUnitClassCount; ++c)
    {
        const UnitClass unitClass = static_cast<UnitClass>(c);
        EXPECT_EQ(firstTypes[c], GetUnitClassFirstType(unitClass)) << c;
        EXPECT_EQ(unitClass, GetUnitClassOf(static_cast<UnitType>(firstTypes[c]))) << c;
        // ucParked is left out of the name round trip.
        if (c < ucParked)
        {
            EXPECT_EQ(unitClass, ParseUnitClass(GetUnitClassName(unitClass))) << c;
        }
    }
    EXPECT_EQ(ucColourFix, ParseUnitClass("colour fix"));
    EXPECT_EQ(ucParked, ParseUnitClass("Parked"));
    // Text that names no class, such as "Strobe", gives ucParked.
    EXPECT_EQ(ucParked, ParseUnitClass("Strobe"));
    EXPECT_EQ("", GetUnitClassName(static_cast<UnitClass>(24)));
}

TEST(AttributeVocabulary, GetUnitClassGivesClassAndWheelIndex)
{
    struct Case
    {
        uint32_t type;
        UnitClass unitClass;
        uint32_t index;
    };
    // The index is not simply the distance from the class's first type: 57 gives 5, which is 57
    // minus 52, yet 25 gives 2 and 33 gives 0.
    const Case cases[] = {
        {25, ucColourFix, 2}, {57, ucCustom, 5},    {33, ucGobo, 0},    {30, ucGobo, 1},
        {31, ucGobo, 2},      {21, ucColourFix, 1}, {12, ucShutter, 0}, {60, ucParked, 0},
    };
    for (const Case& c : cases)
    {
        UnitClass unitClass = ucFrame;
        uint32_t index = 9;
        GetUnitClass(static_cast<UnitType>(c.type), unitClass, index);
        EXPECT_EQ(c.unitClass, unitClass) << c.type;
        EXPECT_EQ(c.index, index) << c.type;
    }
    UnitClass untouched = ucFrame;
    uint32_t index = 9;
    // An out-of-range type leaves the class as it was but still sets the index to 0.
    GetUnitClass(static_cast<UnitType>(61), untouched, index);
    EXPECT_EQ(ucFrame, untouched);
    EXPECT_EQ(0u, index);
}

TEST(AttributeVocabulary, ShiftUnitTypeWheelStaysInTheFamily)
{
    struct Case
    {
        uint32_t type;
        uint8_t count;
        uint32_t result;
    };
    // Shifting by a family's full size comes back to the start, as 19 by 3 and 59 by 8 show. Some
    // types, such as 17, 27, 52 and 5, stay as they are for any count, and so do a count of 0 and
    // type 61.
    const Case cases[] = {
        {19, 1, 18}, {19, 2, 17}, {19, 3, 19}, {31, 1, 29}, {32, 2, 28}, {31, 3, 31},
        {32, 1, 30}, {25, 2, 23}, {22, 1, 21}, {59, 7, 52}, {59, 8, 59}, {17, 1, 17},
        {27, 1, 27}, {52, 1, 52}, {5, 3, 5},   {40, 0, 40}, {19, 0, 19}, {61, 1, 61},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.result, ShiftUnitTypeWheel(static_cast<UnitType>(c.type), c.count))
            << c.type << " by " << int(c.count);
    }
}

TEST(AttributeVocabulary, GroupsOfTypesAndTheirNames)
{
    EXPECT_EQ(agPosition, GetAttributeGroup(utSpeed));
    EXPECT_EQ(agBeam, GetAttributeGroup(utStrobeRandom));
    EXPECT_EQ(agColMix, GetAttributeGroup(utColourCmy));
    EXPECT_EQ(agColFix, GetAttributeGroup(utCtc));
    EXPECT_EQ(agGobo, GetAttributeGroup(utGoboShake));
    EXPECT_EQ(agMisc, GetAttributeGroup(utMacro));
    EXPECT_EQ(agFrame, GetAttributeGroup(utFrame));
    // Custom types in the middle of the range, not only the first, belong to agCustom.
    EXPECT_EQ(agCustom, GetAttributeGroup(static_cast<UnitType>(55)));
    EXPECT_EQ(agNone, GetAttributeGroup(utParked));
    // Group names parse regardless of case. "Colour" is not a group name, so it gives agNone, the
    // same as "None".
    EXPECT_EQ(agColMix, ParseAttributeGroup("COL MIX"));
    EXPECT_EQ(agColMix, ParseAttributeGroup("col mix"));
    EXPECT_EQ(agNone, ParseAttributeGroup("None"));
    EXPECT_EQ(agNone, ParseAttributeGroup("Colour"));
    EXPECT_EQ("Frame", GetAttributeGroupName(agFrame));
    EXPECT_EQ("None", GetAttributeGroupName(agNone));
    EXPECT_EQ("", GetAttributeGroupName(static_cast<AttributeGroup>(9)));
}
