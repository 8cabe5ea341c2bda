/*
 * Checks CVector3 length, arithmetic, angles and normalising, including degenerate inputs. A NaN
 * component gives length 0, angles against a zero vector are 0, and normalising a zero vector
 * yields zeros, not NaN.
 */
#include "util/Vector3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(Vector3, Length)
{
    EXPECT_FLOAT_EQ(5.0f, CVector3(3, 4, 0).GetLength());
    EXPECT_FLOAT_EQ(0.0f, CVector3().GetLength());
    EXPECT_FLOAT_EQ(0.0f, CVector3(std::numeric_limits<float>::quiet_NaN(), 1, 1).GetLength());
}

TEST(Vector3, Arithmetic)
{
    CVector3 a(1, 2, 3);
    a += CVector3(1, 1, 1);
    const CVector3 sum = a + CVector3(1, 0, 0);
    const CVector3 difference = a - CVector3(2, 3, 4);
    const CVector3 scaled = a * 2.0f;
    EXPECT_FLOAT_EQ(3.0f, sum.GetX());
    EXPECT_FLOAT_EQ(0.0f, difference.GetZ());
    EXPECT_FLOAT_EQ(6.0f, scaled.GetY());
}

TEST(Vector3, Angles)
{
    // GetAngleDegrees and GetAngle give the unsigned angle between the vectors, in degrees and in
    // radians.
    EXPECT_NEAR(90.0f, CVector3(1, 0, 0).GetAngleDegrees(CVector3(0, -1, 0)), 1e-4);
    EXPECT_NEAR(180.0f, CVector3(1, 0, 0).GetAngleDegrees(CVector3(-1, 0, 0)), 1e-4);
    EXPECT_FLOAT_EQ(0.0f, CVector3(1, 2, 3).GetAngleDegrees(CVector3()));
    EXPECT_FLOAT_EQ(0.0f, CVector3().GetAngle(CVector3(1, 0, 0)));
    EXPECT_NEAR(static_cast<float>(M_PI / 4), CVector3(1, 0, 0).GetAngle(CVector3(1, 1, 0)), 1e-6);
}

TEST(Vector3, NormaliseChangesSourceAndResult)
{
    CVector3 source(0, 3, 4);
    CVector3 result;
    // Normalise scales its argument in place as well as setting this vector, so the source also
    // reads 0.6 and 0.8 afterwards.
    result.Normalise(source);
    EXPECT_FLOAT_EQ(0.6f, source.GetY());
    EXPECT_FLOAT_EQ(0.8f, source.GetZ());
    EXPECT_FLOAT_EQ(0.6f, result.GetY());
    EXPECT_FLOAT_EQ(0.8f, result.GetZ());

    CVector3 zero;
    CVector3 target(9, 9, 9);
    target.Normalise(zero);
    EXPECT_FLOAT_EQ(0.0f, target.GetX());
    EXPECT_FALSE(std::isnan(zero.GetX()));
}
