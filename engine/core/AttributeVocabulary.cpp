/*
 * Name tables for the attribute vocabulary. Each table is indexed directly by its enum value, so
 * its rows must stay in enum order and its length must equal the matching count. Lookups by value
 * check the range and fall back to an empty string or the Parked/None value. Parses compare names
 * with IsSameNameIgnoringCase, scan every entry below Parked/None and return that value when
 * nothing matches. ShiftUnitTypeWheel moves a numbered type down to a lower wheel of the same
 * family.
 */
#include "engine/core/AttributeVocabulary.h"

namespace
{
// One row per unit type: its file name, short code, wheel class, which wheel of that class it uses
// (0-based, e.g. Colour 2 is wheel 1), its wheel attribute name and its programmer page.
struct UnitTypeInfo
{
    const char* name;
    const char* code;
    UnitClass unitClass;
    uint32_t wheelIndex;
    const char* wheelName;
    AttributeGroup group;
};

// Row n describes UnitType n, so Parked must stay the last row, at index 60. Several rows share a
// wheel name, such as Colour for Colour 1 to 3.
const UnitTypeInfo kUnitTypes[kUnitTypeCount] = {
    {"Position", "posi", ucPosition, 0, "Position", agPosition},
    {"Shape", "shap", ucPosition, 0, "Shape", agPosition},
    {"Speed", "spee", ucPosition, 0, "Speed", agPosition},
    {"Dimmer", "dimm", ucDimmer, 0, "Dimmer", agBeam},
    {"Intensity FX", "infx", ucDimmer, 0, "Intensity FX", agBeam},
    {"Shutter", "shut", ucShutter, 0, "Shutter", agBeam},
    {"Iris", "iris", ucIris, 0, "Iris", agBeam},
    {"Iris FX", "irfx", ucIris, 0, "Iris Fx", agBeam},
    {"Focus", "focu", ucFocus, 0, "Focus", agBeam},
    {"Zoom", "zoom", ucZoom, 0, "Zoom", agBeam},
    {"Frost", "fros", ucFrost, 0, "Frost", agBeam},
    {"Strobe linear", "slin", ucShutter, 0, "Strobe", agBeam},
    {"Strobe pulse", "spul", ucShutter, 0, "Strobe", agBeam},
    {"Strobe random", "sran", ucShutter, 0, "Strobe", agBeam},
    {"Colour RGB", "rgb", ucColourMix, 0, "Colour RGB", agColMix},
    {"Colour Mix FX", "cmfx", ucColourMix, 0, "ColourMix FX", agColMix},
    {"Colour CMY", "cmy", ucColourMix, 0, "Colour CMY", agColMix},
    {"Colour 1", "col1", ucColourFix, 0, "Colour", agColFix},
    {"Colour 2", "col2", ucColourFix, 1, "Colour", agColFix},
    {"Colour 3", "col3", ucColourFix, 2, "Colour", agColFix},
    {"Colour 1 scroll", "csc1", ucColourFix, 0, "Colour 1 scroll", agColFix},
    {"Colour 2 scroll", "csc2", ucColourFix, 1, "Colour 2 scroll", agColFix},
    {"Colour 3 scroll", "csc3", ucColourFix, 2, "Colour 3 scroll", agColFix},
    {"Colour 1 random", "cra1", ucColourFix, 0, "Colour random", agColFix},
    {"Colour 2 random", "cra2", ucColourFix, 1, "Colour random", agColFix},
    {"Colour 3 random", "cra3", ucColourFix, 2, "Colour random", agColFix},
    {"Ctc", "ctc", ucCtc, 0, "Ctc", agColFix},
    {"Gobo 1", "gob1", ucGobo, 0, "Gobo", agGobo},
    {"Gobo 1 rotation", "rot1", ucGobo, 0, "Gobo rotation", agGobo},
    {"Gobo 2", "gob2", ucGobo, 1, "Gobo", agGobo},
    {"Gobo 2 rotation", "rot2", ucGobo, 1, "Gobo rotation", agGobo},
    {"Gobo 3", "gob3", ucGobo, 2, "Gobo", agGobo},
    {"Gobo 3 rotation", "rot3", ucGobo, 2, "Gobo rotation", agGobo},
    {"Gobo scroll", "gscr", ucGobo, 0, "Gobo scroll", agGobo},
    {"Gobo index", "gndx", ucGobo, 0, "Gobo index", agGobo},
    {"Gobo shake", "gsha", ucGobo, 0, "Gobo shake", agGobo},
    {"Prism", "prsm", ucPrism, 0, "Prism", agMisc},
    {"Prism scroll", "pscr", ucPrism, 0, "Prism scroll", agMisc},
    {"Prism shake", "prsh", ucPrism, 0, "Prism shake", agMisc},
    {"Prism rotation", "prot", ucPrism, 0, "Prism rotation", agMisc},
    {"Prism index", "pndx", ucPrism, 0, "Prism index", agMisc},
    {"Lamp on", "laon", ucLamp, 0, "Lamp", agMisc},
    {"Lamp off", "laof", ucLamp, 0, "Lamp", agMisc},
    {"Reset", "rese", ucReset, 0, "Reset", agMisc},
    {"Fog", "fog", ucFog, 0, "Fog", agMisc},
    {"Fan", "fan", ucFan, 0, "Fan", agMisc},
    {"LAD", "lad", ucLad, 0, "LAD", agMisc},
    {"Stand alone", "stan", ucStandAlone, 0, "Stand alone", agMisc},
    {"Display", "disp", ucDisplay, 0, "Display", agMisc},
    {"Barrel", "barr", ucBarrel, 0, "Barrel", agMisc},
    {"Macro", "macr", ucMacro, 0, "Macro", agMisc},
    {"Frame", "fram", ucFrame, 0, "Frame", agFrame},
    {"Custom 1", "cus1", ucCustom, 0, "Custom", agCustom},
    {"Custom 2", "cus2", ucCustom, 1, "Custom", agCustom},
    {"Custom 3", "cus3", ucCustom, 2, "Custom", agCustom},
    {"Custom 4", "cus4", ucCustom, 3, "Custom", agCustom},
    {"Custom 5", "cus5", ucCustom, 4, "Custom", agCustom},
    {"Custom 6", "cus6", ucCustom, 5, "Custom", agCustom},
    {"Custom 7", "cus7", ucCustom, 6, "Custom", agCustom},
    {"Custom 8", "cus8", ucCustom, 7, "Custom", agCustom},
    {"Parked", "unkn", ucParked, 0, "Parked", agNone},
};

// Per class, its name and the first row of kUnitTypes that has that class.
struct UnitClassInfo
{
    const char* name;
    UnitType firstType;
};

// Row n describes UnitClass n, in the order of that enum.
const UnitClassInfo kUnitClasses[kUnitClassCount] = {
    {"Position", utPosition},
    {"Dimmer", utDimmer},
    {"Shutter", utShutter},
    {"Iris", utIris},
    {"Focus", utFocus},
    {"Zoom", utZoom},
    {"Frost", utFrost},
    {"Colour Mix", utColourRgb},
    {"Colour Fix", utColour1},
    {"CTC", utCtc},
    {"Gobo", utGobo1},
    {"Prism", utPrism},
    {"Lamp", utLampOn},
    {"Reset", utReset},
    {"Fog", utFog},
    {"Fan", utFan},
    {"LAD", utLad},
    {"Stand alone", utStandAlone},
    {"Display", utDisplay},
    {"Barrel", utBarrel},
    {"Macro", utMacro},
    {"Frame", utFrame},
    {"Custom", utCustom1},
    {"Parked", utParked},
};

// Indexed by AttributeGroup, so this holds agNone + 1 names, with None last.
const char* const kGroupNames[] = {"Beam",   "Position", "Col Mix", "Col Fix", "Gobo",
                                   "Custom", "Misc",     "Frame",   "None"};

// Older files and settings spell some types differently; they are read as
// the current name.
struct Spelling
{
    const char* old;
    const char* current;
};

// Only whole names are rewritten, compared with case folded, e.g. "gobo ROTATION" becomes Gobo 1
// rotation. No current name equals an old one, so at most one rewrite applies.
const Spelling kOldSpellings[] = {
    {"Gobo rotation", "Gobo 1 rotation"},
    {"Colour scroll", "Colour 1 scroll"},
    {"Colour random", "Colour 1 random"},
    {"Colour mix", "Colour RGB"},
    {"Colourmix", "Colour RGB"},
    {"Unknown", "Colour RGB"},
    {"Preset", "Parked"},
};

// Folds only a to z and consults no locale.
char ToUpperAscii(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
} // namespace

bool IsSameNameIgnoringCase(const std::string& a, const std::string& b)
{
    // Names of different lengths can never match, so the loop below only runs over equal sizes and
    // never indexes past b.
    if (a.size() != b.size())
    {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i)
    {
        if (ToUpperAscii(a[i]) != ToUpperAscii(b[i]))
        {
            return false;
        }
    }
    return true;
}

std::string GetUnitTypeName(UnitType type)
{
    // A type beyond the table gives an empty name rather than reading past kUnitTypes.
    return type < kUnitTypeCount ? kUnitTypes[type].name : "";
}

UnitType ParseUnitType(const std::string& text)
{
    std::string name = text;
    // Every entry is checked even after a match. The rewritten name is then looked up like any
    // current name.
    for (const Spelling& spelling : kOldSpellings)
    {
        if (IsSameNameIgnoringCase(name, spelling.old))
        {
            name = spelling.current;
        }
    }
    // Parked is left out of the scan: both unknown text and "Parked" itself end at the fallback,
    // which gives the same result.
    for (uint32_t type = 0; type < utParked; ++type)
    {
        if (IsSameNameIgnoringCase(name, kUnitTypes[type].name))
        {
            return static_cast<UnitType>(type);
        }
    }
    return utParked;
}

std::string GetUnitTypeCode(UnitType type)
{
    return type < kUnitTypeCount ? kUnitTypes[type].code : "";
}

std::string GetWheelAttributeName(UnitType type)
{
    return type < kUnitTypeCount ? kUnitTypes[type].wheelName : "";
}

UnitType ParseWheelAttributeName(const std::string& text)
{
    // Shared wheel names give the lowest matching type: Colour gives Colour 1, Strobe gives Strobe
    // linear and Gobo gives Gobo 1.
    for (uint32_t type = 0; type < utParked; ++type)
    {
        if (IsSameNameIgnoringCase(text, kUnitTypes[type].wheelName))
        {
            return static_cast<UnitType>(type);
        }
    }
    return utParked;
}

std::string GetUnitClassName(UnitClass unitClass)
{
    return unitClass < kUnitClassCount ? kUnitClasses[unitClass].name : "";
}

UnitClass ParseUnitClass(const std::string& text)
{
    // Parked is found by the fallback, like any unknown class name.
    for (uint32_t unitClass = 0; unitClass < ucParked; ++unitClass)
    {
        if (IsSameNameIgnoringCase(text, kUnitClasses[unitClass].name))
        {
            return static_cast<UnitClass>(unitClass);
        }
    }
    return ucParked;
}

UnitType GetUnitClassFirstType(UnitClass unitClass)
{
    return unitClass < kUnitClassCount ? kUnitClasses[unitClass].firstType : utParked;
}

void GetUnitClass(UnitType type, UnitClass& unitClass, uint32_t& wheelIndex)
{
    wheelIndex = 0;
    if (type < kUnitTypeCount)
    {
        unitClass = kUnitTypes[type].unitClass;
        wheelIndex = kUnitTypes[type].wheelIndex;
    }
}

UnitClass GetUnitClassOf(UnitType type)
{
    // Unlike GetUnitClass, an out-of-range type here gives Parked instead of leaving a value
    // untouched.
    return type < kUnitTypeCount ? kUnitTypes[type].unitClass : ucParked;
}

UnitType ShiftUnitTypeWheel(UnitType type, uint8_t count)
{
    if (count == 0)
    {
        return type;
    }
    // A shifted type that would leave its family keeps the original.
    auto shift = [type](uint32_t step, uint32_t first)
    { return (type >= first + step) ? static_cast<UnitType>(type - step) : type; };
    // Only the second and third colour and gobo wheels and Custom 2 to 8 can move. Every first
    // wheel and every other type falls to the default and comes back as it is.
    switch (type)
    {
    case utColour2:
    case utColour3:
        // Example: Colour 3 (19) shifted by 1 gives 18, Colour 2. Shifted by 3 it would need a
        // type below 17, so it stays 19.
        return shift(count, utColour1);
    case utColour2Scroll:
    case utColour3Scroll:
        return shift(count, utColour1Scroll);
    case utColour2Random:
    case utColour3Random:
        return shift(count, utColour1Random);
    case utGobo2:
    case utGobo2Rotation:
    case utGobo3:
    case utGobo3Rotation:
        // Gobo types alternate with their rotations, so one wheel spans two types. Gobo 3 rotation
        // (32) shifted by 1 gives 30, Gobo 2 rotation, and by 2 gives 28. Gobo 2 (29) shifted by 2
        // would need at least 31, so it stays.
        return shift(2u * count, utGobo1);
    default:
        // Custom 2 to 7 have no named enumerators, so they arrive here. Custom 5 (56) shifted by 3
        // gives 53, Custom 2.
        if (type > utCustom1 && type <= utCustom8)
        {
            return shift(count, utCustom1);
        }
        return type;
    }
}

AttributeGroup GetAttributeGroup(UnitType type)
{
    return type < kUnitTypeCount ? kUnitTypes[type].group : agNone;
}

std::string GetAttributeGroupName(AttributeGroup group)
{
    // agNone is a valid index here and gives "None"; values above it give an empty name.
    return group <= agNone ? kGroupNames[group] : "";
}

AttributeGroup ParseAttributeGroup(const std::string& text)
{
    // None is matched by the fallback, like any unknown group name.
    for (uint32_t group = 0; group < agNone; ++group)
    {
        if (IsSameNameIgnoringCase(text, kGroupNames[group]))
        {
            return static_cast<AttributeGroup>(group);
        }
    }
    return agNone;
}
