/*
 * Checks that CCoordinate clamps each axis to -1..1 when built or set and prints both axes with
 * four decimals, while the in-place operators leave values unclamped until Clamp is called.
 */
#include "util/Coordinate.h"

#include <gtest/gtest.h>

TEST(Coordinate, ConstructionClampsAndText)
{
    const CCoordinate clamped(1.5f, -2.0f);
    EXPECT_FLOAT_EQ(1.0f, clamped.GetX());
    EXPECT_FLOAT_EQ(-1.0f, clamped.GetY());
    EXPECT_EQ("1.0000 -1.0000", clamped.GetText());
    // -0.12345 rounds to four places as -0.1235.
    EXPECT_EQ("0.2500 -0.1235", CCoordinate(0.25f, -0.12345f).GetText());
    CCoordinate set;
    set.SetX(-3.0f);
    set.SetY(0.5f);
    EXPECT_EQ(CCoordinate(-1.0f, 0.5f), set);
}

TEST(Coordinate, InPlaceArithmeticDoesNotClamp)
{
    CCoordinate a(0.8f, 0.0f);
    const CCoordinate b(0.5f, 0.0f);
    EXPECT_FLOAT_EQ(1.0f, (a + b).GetX());
    a += b;
    // 0.8 + 0.5 stays 1.3 here because += does not clamp, whereas the + above gave 1.0.
    EXPECT_FLOAT_EQ(1.3f, a.GetX());
    a.Clamp();
    EXPECT_FLOAT_EQ(1.0f, a.GetX());
    a -= CCoordinate(-1.0f, 1.0f);
    EXPECT_FLOAT_EQ(2.0f, a.GetX());
    EXPECT_FLOAT_EQ(-1.0f, a.GetY());
    a *= 2.0f;
    EXPECT_FLOAT_EQ(4.0f, a.GetX());
    EXPECT_TRUE(a != CCoordinate(1.0f, -1.0f));
}
