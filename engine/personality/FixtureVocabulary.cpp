/*
 * Converts fixture classes and matrix mappings to and from text through two tables indexed by enum
 * value, and matches names without regard to case.
 */
#include "engine/personality/FixtureVocabulary.h"

#include "engine/core/AttributeVocabulary.h"

namespace
{
// The order must match FixtureClass, with the last entry at fcUnknown.
const char* const kFixtureClassNames[] = {
    "Scanner",      "Yoke spot",  "Colour changer", "Strobe", "Fog",     "Dimmer", "Dimmer Channel",
    "Conventional", "Yoke wash",  "Panel",          "Pixel",  "Fan",     "Barrel", "Flower",
    "Led",          "Switchpack", "Switch Channel", "Laser",  "Unknown",
};

const char* const kMatrixMappingCodes[] = {"hlvt", "hrvt", "vbhr", "vbhl", "vthl",
                                           "cwtl", "cctl", "cwbr", "cwbl", "Unknown"};
} // namespace

std::string GetFixtureClassName(FixtureClass fixtureClass)
{
    // Values past fcUnknown read as "Unknown" instead of indexing past the table.
    return kFixtureClassNames[fixtureClass < fcUnknown ? fixtureClass : fcUnknown];
}

FixtureClass ParseFixtureClass(const std::string& text)
{
    std::string name = text;
    // Short aliases are rewritten to the table names before the search, so "COLOR" parses as
    // fcColourChanger.
    if (IsSameNameIgnoringCase(name, "color") || IsSameNameIgnoringCase(name, "colour"))
    {
        name = "Colour changer";
    }
    if (IsSameNameIgnoringCase(name, "yokespot"))
    {
        name = "Yoke spot";
    }
    for (uint32_t value = 0; value < fcUnknown; ++value)
    {
        if (IsSameNameIgnoringCase(name, kFixtureClassNames[value]))
        {
            return static_cast<FixtureClass>(value);
        }
    }
    return fcUnknown;
}

std::string GetMatrixMappingCode(MatrixMapping mapping)
{
    // Values above mmUnknown give an empty code.
    return mapping <= mmUnknown ? kMatrixMappingCodes[mapping] : "";
}

MatrixMapping ParseMatrixMapping(const std::string& text)
{
    // The loop stops before the Unknown entry, but the text "Unknown" still ends as mmUnknown
    // through the fallback.
    for (uint32_t value = 0; value < mmUnknown; ++value)
    {
        if (IsSameNameIgnoringCase(text, kMatrixMappingCodes[value]))
        {
            return static_cast<MatrixMapping>(value);
        }
    }
    return mmUnknown;
}
