/*
 * Checks CFrame, eight blade values and a rotation defaulting to 0.5: its text form printed with
 * enough digits to read back exactly, Parse that returns how many values it read without clamping
 * them, and setters and arithmetic that clamp each value to 0..1. A strict < and != complete the
 * comparisons.
 */
#include "util/Frame.h"

#include <gtest/gtest.h>

TEST(Frame, DefaultText)
{
    EXPECT_EQ("0 0 0 0 0 0 0 0 0.5", CFrame().GetText());
    CFrame frame;
    frame.SetBlade1A(0.1f);
    EXPECT_EQ("0.100000001 0 0 0 0 0 0 0 0.5", frame.GetText());
}

TEST(Frame, ParseKeepsMissingAndDoesNotClamp)
{
    CFrame frame;
    // Parse reports two values read; the fields after them keep their defaults rather than being
    // zeroed.
    EXPECT_EQ(2, frame.Parse("1 1"));
    EXPECT_FLOAT_EQ(1.0f, frame.GetBlade1A());
    EXPECT_FLOAT_EQ(1.0f, frame.GetBlade1B());
    EXPECT_FLOAT_EQ(0.0f, frame.GetBlade2A());
    EXPECT_FLOAT_EQ(0.5f, frame.GetRotation());

    CFrame loose;
    EXPECT_EQ(2, loose.Parse("2 -1"));
    EXPECT_FLOAT_EQ(2.0f, loose.GetBlade1A());
    EXPECT_FLOAT_EQ(-1.0f, loose.GetBlade1B());

    CFrame untouched;
    EXPECT_EQ(0, untouched.Parse("abc"));
    EXPECT_EQ(CFrame(), untouched);
}

TEST(Frame, TextRoundTrip)
{
    CFrame frame;
    frame.SetBlade1A(0.1f);
    frame.SetBlade2B(0.75f);
    frame.SetBlade4B(1.0f);
    frame.SetRotation(0.3f);
    CFrame read;
    EXPECT_EQ(9, read.Parse(frame.GetText()));
    EXPECT_EQ(frame, read);
    EXPECT_EQ(frame.GetText(), read.GetText());
}

TEST(Frame, ArithmeticClampsAndOrderBySum)
{
    CFrame a;
    a.SetBlade1A(0.7f);
    CFrame b;
    b.SetBlade1A(0.6f);
    // 0.7 + 0.6 clamps to 1, and the two default rotations 0.5 + 0.5 also give 1.
    a += b;
    EXPECT_FLOAT_EQ(1.0f, a.GetBlade1A());
    EXPECT_FLOAT_EQ(1.0f, a.GetRotation());

    CFrame c;
    c.SetBlade1A(0.2f);
    CFrame d;
    d.SetBlade1A(0.5f);
    c -= d;
    EXPECT_FLOAT_EQ(0.0f, c.GetBlade1A());

    CFrame e;
    // Scaling multiplies every field: the 0.5 rotation times 4 clamps to 1, and a setter clamps 2
    // to 1 as well.
    e *= 4.0f;
    EXPECT_FLOAT_EQ(1.0f, e.GetRotation());
    e.SetBlade3A(2.0f);
    EXPECT_FLOAT_EQ(1.0f, e.GetBlade3A());

    CFrame smaller;
    CFrame larger;
    larger.SetBlade1A(0.1f);
    // The frames differ in a single blade, and the one with the larger value orders after.
    EXPECT_TRUE(smaller < larger);
    EXPECT_FALSE(larger < smaller);
    EXPECT_TRUE(smaller != larger);
}
