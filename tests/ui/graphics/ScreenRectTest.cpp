#include "ui/graphics/Screen.h"

#include <gtest/gtest.h>

// The root area's rectangle is built from the corners (0, 0) and (width,
// height), both counted in.
TEST(Screen, GetRectIsOneLargerThanTheScreenEachWay)
{
    EXPECT_EQ(CRect(), Screen_GetRect());
    ASSERT_TRUE(Screen_Init(5, false));
    const CRect rect = Screen_GetRect();
    Screen_Quit();
    EXPECT_EQ(0, rect.GetX());
    EXPECT_EQ(0, rect.GetY());
    EXPECT_EQ(1025, rect.GetWidth());
    EXPECT_EQ(769, rect.GetHeight());
}
