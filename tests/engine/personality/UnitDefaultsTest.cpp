/*
 * Checks the values GetDefaultUnitValue and GetHighlightUnitValue write for a spread of raw unit
 * type numbers cast to UnitType. Each case starts its output at Marker(). A case that expects
 * Marker() back shows that the function leaves the value alone for that type.
 */
#include "engine/personality/UnitDefaults.h"

#include "engine/core/Fx.h"
#include "util/Colour16.h"
#include "util/Coordinate.h"
#include "util/Frame.h"
#include "util/Rgba.h"

#include <gtest/gtest.h>

namespace
{
// A value no default ever produces, to see which types leave it alone.
CValue Marker()
{
    return CValue(std::string("untouched"));
}
} // namespace

TEST(UnitDefaults, DefaultValuesByType)
{
    // The type is kept as a raw number, so a case can name a type that has no enumerator in view,
    // and the failure message can print it.
    struct Case
    {
        uint32_t type;
        CValue expected;
    };
    const Case cases[] = {
        {0, CValue(CCoordinate(0.0f, 0.0f))},
        {1, CValue(CFx())},
        {4, CValue(CFx())},
        {5, CValue(false)},
        {46, CValue(false)},
        {8, CValue(0.5f)},
        {9, CValue(0.5f)},
        {14, CValue(CRgba(0, 0, 0, 255))},
        {16, CValue(CRgba(255, 255, 255, 255))},
        {17, CValue(CRgba(255, 255, 255, 255))},
        {27, CValue(0u)},
        {50, CValue(0u)},
        {51, CValue(CFrame())},
        {2, CValue(0.0f)},
        {3, CValue(0.0f)},
        {52, CValue(0.0f)},
        {59, CValue(0.0f)},
        {41, Marker()},
        {42, Marker()},
        {43, Marker()},
        {60, Marker()},
        {61, Marker()},
    };
    for (const Case& c : cases)
    {
        // Reset on every pass, so a value left by an earlier case cannot make a later untouched
        // case look written.
        CValue value = Marker();
        GetDefaultUnitValue(fcScanner, static_cast<UnitType>(c.type), value);
        EXPECT_EQ(c.expected, value) << c.type;
    }
    // The colour default is read back as 16-bit channels, where 65535 is full scale: opaque white.
    CValue white = Marker();
    GetDefaultUnitValue(fcUnknown, utColour1, white);
    EXPECT_EQ(65535, white.GetColour().GetChannel(CColour16::kRed));
    EXPECT_EQ(65535, white.GetColour().GetChannel(CColour16::kAlpha));
}

TEST(UnitDefaults, HighlightValuesByName)
{
    struct Case
    {
        uint32_t type;
        CValue expected;
    };
    const Case cases[] = {
        {0, CValue(CCoordinate(1.0f, 1.0f))},
        {5, CValue(false)},
        {9, CValue(0.5f)},
        {14, CValue(CRgba(255, 255, 255, 255))},
        {31, CValue(0u)},
        {51, CValue(CFrame())},
        {3, CValue(1.0f)},
        {2, CValue(1.0f)},
        {1, Marker()},
        {46, Marker()},
        {48, Marker()},
        {60, Marker()},
    };
    for (const Case& c : cases)
    {
        CValue value = Marker();
        // A name of "HighLight" turns 0 and 2 into 1.0 and black into white, while 1, 46, 48 and
        // 60 are left untouched.
        GetHighlightUnitValue("HighLight", fcScanner, static_cast<UnitType>(c.type), value);
        EXPECT_EQ(c.expected, value) << c.type;
    }
    CValue dimmer = Marker();
    // Under any other name, the dimmer gets 0.0 rather than the highlight's 1.0.
    GetHighlightUnitValue("default", fcScanner, utDimmer, dimmer);
    EXPECT_EQ(CValue(0.0f), dimmer);
}
