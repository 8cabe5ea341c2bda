/*
 * Checks CMidiEvent's defaults (value 0, message kind 9, time zero), a constructor that stamps a
 * given time, the doubling behind GetScaledValue, and Equals, where channel -1 matches any
 * channel.
 */
#include "engine/core/MidiEvent.h"

#include <gtest/gtest.h>

TEST(MidiEvent, DefaultsAndTime)
{
    CMidiEvent event;
    EXPECT_EQ(0, event.GetValue());
    EXPECT_EQ(9u, event.GetMessage().GetKind());
    EXPECT_EQ(0.0, event.GetTime().GetSeconds());

    CTimeValue time;
    time.SetSeconds(3723.5);
    CMidiEvent stamped(time);
    EXPECT_EQ(time, stamped.GetTime());
    EXPECT_EQ(0, stamped.GetValue());
}

TEST(MidiEvent, ScaledValue)
{
    // Each value doubles except 127, which maps to 255 rather than 254, so the top of the 0–127
    // range reaches the full scale.
    const struct
    {
        uint8_t value;
        uint32_t scaled;
    } cases[] = {{0, 0}, {1, 2}, {64, 128}, {126, 252}, {127, 255}};
    for (const auto& c : cases)
    {
        CMidiEvent event;
        event.SetValue(c.value);
        EXPECT_EQ(c.scaled, event.GetScaledValue()) << int(c.value);
    }
}

TEST(MidiEvent, EqualsUsesChannelWildcard)
{
    CMidiEvent a, b;
    a.SetMessage(CMidiMessage(mmControlChange, -1, 7));
    b.SetMessage(CMidiMessage(mmControlChange, 4, 7));
    a.SetValue(10);
    b.SetValue(10);
    EXPECT_TRUE(a.Equals(b));
    b.SetValue(11);
    EXPECT_FALSE(a.Equals(b));
    b.SetValue(10);
    b.SetMessage(CMidiMessage(mmNoteOn, 4, 7));
    EXPECT_FALSE(a.Equals(b));
}
