/*
 * Checks that a CPersRangeValue starts with every word at zero, is equal to another only when
 * every word matches, and ignores SetWord at indices 3 and -1.
 */
#include "engine/core/PersRangeValue.h"

#include <gtest/gtest.h>

TEST(PersRangeValue, ComparedAsAWhole)
{
    CPersRangeValue zero;
    for (int i = 0; i < CPersRangeValue::kWords; ++i)
    {
        EXPECT_EQ(0u, zero.GetWord(i));
    }
    const CPersRangeValue base(1, 2, 3);
    EXPECT_EQ(base, CPersRangeValue(1, 2, 3));
    for (int i = 0; i < CPersRangeValue::kWords; ++i)
    {
        CPersRangeValue changed(base);
        changed.SetWord(i, 99);
        EXPECT_NE(base, changed) << i;
    }
    // Writes outside the word range must change nothing, so the copy still equals base and index 3
    // still reads as zero.
    CPersRangeValue outside(base);
    outside.SetWord(3, 7);
    outside.SetWord(-1, 7);
    EXPECT_EQ(base, outside);
    EXPECT_EQ(0u, base.GetWord(3));
}
