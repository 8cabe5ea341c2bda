/*
 * Checks CPoint's arithmetic and equality, and that Distance is the larger axis difference: (3,-4)
 * to (-1,2) gives max(4, 6) = 6.
 */
#include "util/Point.h"

#include <gtest/gtest.h>

TEST(Point, ArithmeticEqualityAndDistance)
{
    EXPECT_EQ(CPoint(0, 0), CPoint());
    CPoint a(3, -4), b(-1, 2);
    EXPECT_EQ(CPoint(2, -2), a + b);
    EXPECT_EQ(CPoint(4, -6), a - b);
    a += b;
    EXPECT_EQ(CPoint(2, -2), a);
    a -= b;
    EXPECT_EQ(CPoint(3, -4), a);
    EXPECT_NE(CPoint(3, 4), a);
    EXPECT_EQ(6, CPoint(3, -4).Distance(CPoint(-1, 2)));
    EXPECT_EQ(0, CPoint(5, 5).Distance(CPoint(5, 5)));
    EXPECT_EQ(3, CPoint(0, 0).Distance(CPoint(3, 1)));
}
