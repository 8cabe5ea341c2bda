/*
 * Checks CRect, a position and size held as 32-bit integers, through its constructors, setters,
 * edges, moves, containment, resizing, aspect fitting, normalising, intersection and SDL_Rect
 * conversion. ExpectRect compares all four fields at once. Each table row pairs inputs with
 * expected fields, so every row is a worked example of the rule under test.
 */
#include "util/Rect.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>

namespace
{
void ExpectRect(const CRect& rect, int32_t x, int32_t y, int32_t width, int32_t height)
{
    EXPECT_EQ(x, rect.GetX());
    EXPECT_EQ(y, rect.GetY());
    EXPECT_EQ(width, rect.GetWidth());
    EXPECT_EQ(height, rect.GetHeight());
}
} // namespace

TEST(Rect, ConstructorsStoreWhatTheyAreGiven)
{
    ExpectRect(CRect(), 0, 0, 0, 0);
    ExpectRect(CRect(7, -3), 0, 0, 7, -3);
    ExpectRect(CRect(9000, 9000), 0, 0, 9000, 9000);
    struct Case
    {
        int32_t x1, y1, x2, y2;
        int32_t x, y, width, height;
    } cases[] = {
        {5, 5, 2, 1, 2, 1, 4, 5},   {2, 1, 5, 5, 2, 1, 4, 5},      {0, 0, 0, 0, 0, 0, 1, 1},
        {0, 0, 10, 5, 0, 0, 11, 6}, {-3, 4, -7, -2, -7, -2, 5, 7}, {0, 0, 1024, 768, 0, 0, 1025, 769},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2);
        // The corner constructors order the corners and count both as inside, so (5,5) and (2,1)
        // give position (2,1) and size 4 x 5.
        ExpectRect(CRect(c.x1, c.y1, c.x2, c.y2), c.x, c.y, c.width, c.height);
        ExpectRect(CRect(CPoint(c.x1, c.y1), CPoint(c.x2, c.y2)), c.x, c.y, c.width, c.height);
    }
}

TEST(Rect, SettersClampWhereTheyMustAndSetDoesNot)
{
    CRect rect;
    struct Case
    {
        int32_t value;
        int32_t width;
    } sizes[] = {{5000, 4096}, {4096, 4096}, {-3, 0}, {0, 0}, {17, 17}};
    for (const Case& c : sizes)
    {
        // Sizes are held to 0..4096, so 5000 becomes 4096 and -3 becomes 0.
        rect.SetWidth(c.value);
        rect.SetHeight(c.value);
        EXPECT_EQ(c.width, rect.GetWidth()) << c.value;
        EXPECT_EQ(c.width, rect.GetHeight()) << c.value;
    }
    rect.SetX(-20);
    rect.SetY(-20);
    EXPECT_EQ(-20, rect.GetX());
    // SetY clamps a negative value to 0, but SetX keeps -20; Set below stores all four values
    // unchecked.
    EXPECT_EQ(0, rect.GetY());
    rect.SetY(100000);
    EXPECT_EQ(100000, rect.GetY());
    rect.Set(-20, -20, 9000, 9000);
    ExpectRect(rect, -20, -20, 9000, 9000);
    rect.SetPosition(CPoint(-1, -2));
    EXPECT_EQ(CPoint(-1, -2), rect.GetPosition());
}

TEST(Rect, EdgesAndCorners)
{
    const CRect rect(10, 20, 19, 24); // 10 x 5 at (10, 20)
    // Right and Bottom lie one past the last column and row, while the corner points name the last
    // ones: Right is 20 but TopRight's x is 19.
    EXPECT_EQ(20, rect.Right());
    EXPECT_EQ(25, rect.Bottom());
    EXPECT_EQ(CPoint(19, 20), rect.TopRight());
    EXPECT_EQ(CPoint(19, 24), rect.BottomRight());
    EXPECT_EQ(CPoint(10, 24), rect.BottomLeft());
    EXPECT_EQ(CPoint(15, 22), rect.Centre());

    CRect five;
    five.Set(0, 0, 5, 5);
    // Half the size is taken with integer division, which truncates toward zero, so -5/2 gives -2
    // rather than -3.
    EXPECT_EQ(CPoint(2, 2), five.Centre());
    five.Set(0, 0, -5, -5);
    EXPECT_EQ(CPoint(-2, -2), five.Centre());
}

TEST(Rect, ToSdlRectKeepsTheLowSixteenBits)
{
    CRect rect;
    rect.Set(70000, -5, 65537, 300);
    const SDL_Rect sdl = rect.ToSdlRect();
    // 70000 is 65536 + 4464 and 65537 is 65536 + 1, so only the low sixteen bits survive; a width
    // of -1 comes out as 65535.
    EXPECT_EQ(4464, sdl.x);
    EXPECT_EQ(-5, sdl.y);
    EXPECT_EQ(1, sdl.w);
    EXPECT_EQ(300, sdl.h);
    rect.Set(-20, 3, -1, 4);
    EXPECT_EQ(-20, rect.ToSdlRect().x);
    EXPECT_EQ(65535, rect.ToSdlRect().w);
}

TEST(Rect, MovesAndEquality)
{
    CRect rect;
    rect.Set(1, 2, 3, 4);
    rect += CPoint(10, 10);
    ExpectRect(rect, 11, 12, 3, 4);
    rect -= CPoint(1, 2);
    ExpectRect(rect, 10, 10, 3, 4);
    rect.Offset(CPoint(-10, 0));
    ExpectRect(rect, 0, 10, 3, 4);
    ExpectRect(rect + CPoint(1, 1), 1, 11, 3, 4);
    ExpectRect(rect - CPoint(1, 1), -1, 9, 3, 4);
    ExpectRect(rect, 0, 10, 3, 4);
    // Each step is the rectangle's own width or height: (0,10) at size 3 x 4 moves to (3,14).
    rect.AdvanceX();
    rect.AdvanceY();
    ExpectRect(rect, 3, 14, 3, 4);

    CRect other;
    other.Set(3, 14, 3, 4);
    EXPECT_EQ(other, rect);
    other.SetWidth(2);
    EXPECT_NE(other, rect);
}

TEST(Rect, ContainsExcludesTheRightAndBottomEdges)
{
    CRect rect;
    rect.Set(5, 5, 10, 10);
    struct Case
    {
        CPoint point;
        bool inside;
    } cases[] = {{{5, 5}, true},  {{14, 14}, true}, {{15, 5}, false}, {{5, 15}, false},
                 {{4, 5}, false}, {{5, 4}, false},  {{10, 10}, true}, {{-5, -5}, false}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.inside, rect.Contains(c.point)) << c.point.x << "," << c.point.y;
    }
    CRect flat;
    flat.Set(0, 0, 0, 10);
    // A zero or negative width holds no point, not even the position itself.
    EXPECT_FALSE(flat.Contains(CPoint(0, 0)));
    EXPECT_FALSE(flat.Contains(CPoint(0, 5)));
    CRect negative;
    negative.Set(0, 0, -5, 5);
    EXPECT_FALSE(negative.Contains(CPoint(-1, 1)));
    // A rectangle reaching past the integer range still holds its points.
    CRect huge;
    huge.Set(2147483000, 0, 10000, 1);
    EXPECT_TRUE(huge.Contains(CPoint(2147483647, 0)));
}

TEST(Rect, ShrinkAndGrow)
{
    CRect rect;
    rect.Set(0, 0, 1, 1);
    rect.Shrink(1);
    ExpectRect(rect, 0, 0, 1, 1);

    rect.Set(0, 0, 2, 3);
    rect.Shrink(1);
    ExpectRect(rect, 1, 1, 0, 1);

    rect.Set(0, 0, 5, 5);
    rect.Shrink(2);
    ExpectRect(rect, 2, 2, 1, 1);
    rect.Shrink(1);
    ExpectRect(rect, 2, 2, 1, 1);
    rect.Set(0, 0, 5, 5);
    rect.Shrink(3);
    ExpectRect(rect, 2, 2, 1, 1);

    // Each side stops on its own.
    rect.Set(0, 0, 10, 2);
    rect.Shrink(3);
    // Each side moves in by at most half its size: width 10 loses 3 a side to become 4, height 2
    // loses only 1 a side to become 0, and 5 x 5 never goes below 1 x 1.
    ExpectRect(rect, 3, 1, 4, 0);
    rect.Set(0, 0, 5, 5);
    rect.Shrink(0);
    ExpectRect(rect, 0, 0, 5, 5);
    rect.Shrink(4000000000u);
    ExpectRect(rect, 2, 2, 1, 1);

    rect.Set(5, 5, 10, 10);
    rect.Grow(2);
    ExpectRect(rect, 3, 3, 14, 14);
    rect.Grow(0);
    ExpectRect(rect, 3, 3, 14, 14);
    rect.Set(0, 0, 4090, 4090);
    rect.Grow(10);
    // Grow is not held to SetWidth's 4096 limit: 4090 grows to 4110.
    ExpectRect(rect, -10, -10, 4110, 4110);
}

TEST(Rect, FitAspectShrinksOneSide)
{
    struct Case
    {
        int32_t x, y, width, height;
        float ratio;
        bool centre;
        int32_t expectX, expectY, expectWidth, expectHeight;
    } cases[] = {
        {0, 0, 200, 100, 1.0f, true, 50, 0, 100, 100},
        {0, 0, 100, 100, 2.0f, false, 0, 0, 50, 100},
        {0, 0, 100, 100, 0.5f, true, 0, 25, 100, 50},
        {3, 4, 100, 100, 1.0f, true, 3, 4, 100, 100},
        {0, 0, 0, 100, 2.0f, true, 0, 0, 0, 100},
        {0, 0, 100, 100, std::nanf(""), true, 0, 0, 100, 100},
        {10, 0, 1024, 640, 0.625f, true, 10, 0, 1024, 640},
        {0, 0, 400, 100, 0.5f, true, 100, 0, 200, 100},
    };
    for (const Case& c : cases)
    {
        CRect rect;
        rect.Set(c.x, c.y, c.width, c.height);
        // The ratio is height over width, and only the side that is too long shrinks. For example,
        // 400 x 100 at 0.5 becomes 200 x 100, and centring moves x by half of the 200 removed, to
        // 100. A zero width or a NaN ratio leaves the rectangle unchanged.
        rect.FitAspect(c.ratio, c.centre);
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << " to " << c.ratio);
        ExpectRect(rect, c.expectX, c.expectY, c.expectWidth, c.expectHeight);
    }
}

TEST(Rect, ClampNormaliseAndIntersect)
{
    CRect rect;
    rect.Set(10, 10, 5, 5);
    struct Clamp
    {
        CPoint in, out;
    } clamps[] = {{{0, 0}, {10, 10}}, {{20, 20}, {15, 15}}, {{15, 12}, {15, 12}}, {{12, 30}, {12, 15}}};
    for (const Clamp& c : clamps)
    {
        CPoint point = c.in;
        rect.ClampPoint(point);
        // The Right and Bottom edges are allowed, so (20,20) stops at (15,15), one past the last
        // pixel.
        EXPECT_EQ(c.out, point);
    }

    CRect backwards;
    backwards.Set(10, 10, -4, -3);
    // A negative size is turned around: x 10 with width -4 becomes x 5 with width 4.
    ExpectRect(CRect::Normalised(backwards), 5, 6, 4, 3);
    ExpectRect(CRect::Normalised(rect), 10, 10, 5, 5);

    struct Case
    {
        int32_t x, y, width, height;
        bool intersects;
    } cases[] = {
        {12, 12, 1, 1, true},   {15, 10, 3, 3, true},  {16, 10, 3, 3, false}, {10, 15, 3, 3, true},
        {10, 16, 3, 3, false},  {7, 7, 3, 3, false},   {7, 7, 4, 4, true},    {0, 0, 100, 100, true},
        {13, 13, -4, -4, true}, {9, 9, -4, -4, false},
    };
    for (const Case& c : cases)
    {
        CRect other;
        other.Set(c.x, c.y, c.width, c.height);
        // Unlike Contains, touching counts here: a rectangle starting at x 15, the Right edge of
        // one covering 10..14, intersects it, while one at 16 does not.
        EXPECT_EQ(c.intersects, rect.Intersects(other))
            << c.x << "," << c.y << " " << c.width << "x" << c.height;
    }
}
