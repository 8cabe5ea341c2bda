/*
 * Checks that a keyed value keeps the key it was built with while its value, unknown at first, is
 * replaced by values of other types.
 */
#include "engine/core/KeyedValue.h"

#include <gtest/gtest.h>

TEST(KeyedValue, KeyStaysWhileValueChanges)
{
    CKeyedValue dimmer(3);
    EXPECT_EQ(3u, dimmer.GetKey());
    EXPECT_EQ(vtUnknown, dimmer.GetValue().GetType());

    dimmer.SetValue(CValue(0.5f));
    EXPECT_EQ(3u, dimmer.GetKey());
    EXPECT_EQ(vtFloat, dimmer.GetValue().GetType());
    EXPECT_EQ(0.5f, dimmer.GetValue().GetFloat());

    dimmer.SetValue(CValue("label"));
    EXPECT_EQ(3u, dimmer.GetKey());
    EXPECT_EQ(CValue("label"), dimmer.GetValue());
}
