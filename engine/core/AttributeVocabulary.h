#pragma once

#include <cstdint>
#include <string>

// Every attribute a fixture can have. 60 (Parked) also stands for no type,
// and for all types where an operation takes one type or all of them.
enum UnitType : uint32_t
{
    utPosition = 0,
    utShape = 1,
    utSpeed = 2,
    utDimmer = 3,
    utIntensityFx = 4,
    utShutter = 5,
    utIris = 6,
    utIrisFx = 7,
    utFocus = 8,
    utZoom = 9,
    utFrost = 10,
    utStrobeLinear = 11,
    utStrobePulse = 12,
    utStrobeRandom = 13,
    utColourRgb = 14,
    utColourMixFx = 15,
    utColourCmy = 16,
    utColour1 = 17,
    utColour2 = 18,
    utColour3 = 19,
    utColour1Scroll = 20,
    utColour2Scroll = 21,
    utColour3Scroll = 22,
    utColour1Random = 23,
    utColour2Random = 24,
    utColour3Random = 25,
    utCtc = 26,
    utGobo1 = 27,
    utGobo1Rotation = 28,
    utGobo2 = 29,
    utGobo2Rotation = 30,
    utGobo3 = 31,
    utGobo3Rotation = 32,
    utGoboScroll = 33,
    utGoboIndex = 34,
    utGoboShake = 35,
    utPrism = 36,
    utPrismScroll = 37,
    utPrismShake = 38,
    utPrismRotation = 39,
    utPrismIndex = 40,
    utLampOn = 41,
    utLampOff = 42,
    utReset = 43,
    utFog = 44,
    utFan = 45,
    utLad = 46,
    utStandAlone = 47,
    utDisplay = 48,
    utBarrel = 49,
    utMacro = 50,
    utFrame = 51,
    utCustom1 = 52,
    utCustom8 = 59,
    utParked = 60,
};

// The kind of personality wheel that serves a unit type.
enum UnitClass : uint32_t
{
    ucPosition = 0,
    ucDimmer = 1,
    ucShutter = 2,
    ucIris = 3,
    ucFocus = 4,
    ucZoom = 5,
    ucFrost = 6,
    ucColourMix = 7,
    ucColourFix = 8,
    ucCtc = 9,
    ucGobo = 10,
    ucPrism = 11,
    ucLamp = 12,
    ucReset = 13,
    ucFog = 14,
    ucFan = 15,
    ucLad = 16,
    ucStandAlone = 17,
    ucDisplay = 18,
    ucBarrel = 19,
    ucMacro = 20,
    ucFrame = 21,
    ucCustom = 22,
    ucParked = 23,
};

// The programmer pages; None holds Parked.
enum AttributeGroup : uint32_t
{
    agBeam = 0,
    agPosition = 1,
    agColMix = 2,
    agColFix = 3,
    agGobo = 4,
    agCustom = 5,
    agMisc = 6,
    agFrame = 7,
    agNone = 8,
};

const uint32_t kUnitTypeCount = 61;
const uint32_t kUnitClassCount = 24;

std::string GetUnitTypeName(UnitType type);
UnitType ParseUnitType(const std::string& text);
std::string GetUnitTypeCode(UnitType type);
std::string GetWheelAttributeName(UnitType type);
UnitType ParseWheelAttributeName(const std::string& text);

std::string GetUnitClassName(UnitClass unitClass);
UnitClass ParseUnitClass(const std::string& text);
UnitType GetUnitClassFirstType(UnitClass unitClass);
// The wheel index is cleared first; a type above 60 leaves the class alone.
void GetUnitClass(UnitType type, UnitClass& unitClass, uint32_t& wheelIndex);
UnitClass GetUnitClassOf(UnitType type);
UnitType ShiftUnitTypeWheel(UnitType type, uint8_t count);

AttributeGroup GetAttributeGroup(UnitType type);
std::string GetAttributeGroupName(AttributeGroup group);
AttributeGroup ParseAttributeGroup(const std::string& text);

// Whole-text comparison that folds only ASCII lower-case letters; the file
// vocabularies all compare their names this way.
bool IsSameNameIgnoringCase(const std::string& a, const std::string& b);
