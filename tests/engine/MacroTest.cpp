/*
 * Checks that a default CMacro reports unknown class and command, index -1 at every level, and
 * unknown types for both values.
 */
#include "engine/Macro.h"
#include "engine/MacroList.h"

#include <gtest/gtest.h>

TEST(Macro, DefaultIsUnknownEverywhere)
{
    CMacro macro;
    EXPECT_EQ(TCmdClass::Unknown, macro.GetClassId());
    EXPECT_EQ(TCmdCommand::Unknown, macro.GetCommand());
    for (int level = 0; level < CMacro::kLevels; ++level)
    {
        EXPECT_EQ(-1, macro.GetIndex(level));
    }
    EXPECT_EQ(vtUnknown, macro.GetValue().GetType());
    EXPECT_EQ(vtUnknown, macro.GetSecondValue().GetType());
}
