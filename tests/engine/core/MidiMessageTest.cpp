/*
 * Checks CMidiMessage, a kind, channel and index. It covers the default message (kind 9, channel
 * 0, index 0) and the storage text "Channel c - Message k - Index i" with its shorter display
 * form. It also checks how Parse reads well-formed and broken texts, that storage text parses back
 * into the same fields, and that channel -1 matches any channel in Matches and Differs. The last
 * tests cover ordering, which looks only at the channel, and the packed two-byte form.
 */
#include "engine/core/MidiMessage.h"

#include <gtest/gtest.h>

#include <cstdint>

TEST(MidiMessage, DefaultAndTexts)
{
    CMidiMessage message;
    EXPECT_EQ(9u, message.GetKind());
    EXPECT_EQ(0, message.GetChannel());
    EXPECT_EQ(0, message.GetIndex());
    EXPECT_EQ("Channel 0 - Message 9 - Index 0", message.ToText());
    EXPECT_EQ("Note On - Index 0", message.ToDisplayText());
    // Kinds 3 and 16 have no name, so both texts fall back to "Unknown".
    EXPECT_EQ("Unknown - Index 0", CMidiMessage(3, 0, 0).ToDisplayText());
    EXPECT_EQ("Pitch Wheel - Index 5", CMidiMessage(mmPitchWheel, 1, 5).ToDisplayText());
    EXPECT_EQ("Clock", GetMidiKindName(15));
    EXPECT_EQ("Note Off", GetMidiKindName(8));
    EXPECT_EQ("Unknown", GetMidiKindName(16));
}

TEST(MidiMessage, Parse)
{
    struct Case
    {
        const char* text;
        int32_t channel;
        uint32_t kind;
        uint8_t index;
    } cases[] = {
        {"Channel 2 - Message 11 - Index 7", 2, 11, 7},
        {"channel 2 - Message 11 - Index 7", 2, 11, 7},
        {"", -1, 8, 0},
        {"Channel 2", 2, 8, 0},
        {"Channel 1 - Message 300 - Index 300", 1, 300, 44},
        // Numbers are decimal: zero-padded ones read as written, a hex
        // prefix ends the number at its 0.
        {"Channel 0x0A - Message 9 - Index 1", 0, 9, 1},
        {"Channel 08 - Message 011 - Index 09", 8, 11, 9},
        {"Channel +3 - Message 9 - Index 1", 3, 9, 1},
        // Numbers that do not fit their field do not read.
        {"Channel 2147483648 - Message 4294967296 - Index 4294967296", -1, 8, 0},
        {"Channel -2147483648 - Message 4294967295 - Index 4294967295", INT32_MIN, 4294967295u, 255},
        {"Channel 1 - Message -9 - Index -1", 1, 8, 0},
        {"Channel - Message 9 - Index", -1, 9, 0},
        {"Channel 2-Message 12-Index 3", 2, 12, 3},
        // A text written for "any channel" must read back whole.
        {"Channel -1 - Message 11 - Index 7", -1, 11, 7},
        {"garbage", -1, 8, 0},
    };
    for (const Case& c : cases)
    {
        // Starting from clock, 5, 99 shows that Parse resets every field. A field the text lacks
        // or cannot read becomes channel -1, kind 8 or index 0, never the old value.
        CMidiMessage message(mmClock, 5, 99);
        message.Parse(c.text);
        EXPECT_EQ(c.channel, message.GetChannel()) << c.text;
        EXPECT_EQ(c.kind, message.GetKind()) << c.text;
        // Index 300 reads as 44 because only 8 bits are kept (300 − 256). 4294967295 fits the
        // unsigned field and keeps its low byte 255, while 4294967296 does not fit and leaves
        // index 0.
        EXPECT_EQ(c.index, message.GetIndex()) << c.text;
    }
}

TEST(MidiMessage, StorageTextRoundTrips)
{
    const CMidiMessage messages[] = {CMidiMessage(), CMidiMessage(mmControlChange, -1, 7),
                                     CMidiMessage(mmNoteOff, 15, 127), CMidiMessage(mmClock, 0, 255)};
    for (const CMidiMessage& original : messages)
    {
        CMidiMessage read(mmPitchWheel, 3, 3);
        // ToText of each message, including channel -1 and index 255, must parse back into the
        // same three fields.
        read.Parse(original.ToText());
        EXPECT_EQ(original.GetChannel(), read.GetChannel()) << original.ToText();
        EXPECT_EQ(original.GetKind(), read.GetKind()) << original.ToText();
        EXPECT_EQ(original.GetIndex(), read.GetIndex()) << original.ToText();
    }
}

TEST(MidiMessage, MatchingWithChannelWildcard)
{
    struct Case
    {
        CMidiMessage a, b;
        bool match;
    } cases[] = {
        {CMidiMessage(mmControlChange, -1, 7), CMidiMessage(mmControlChange, 5, 7), true},
        {CMidiMessage(mmControlChange, 5, 7), CMidiMessage(mmControlChange, -1, 7), true},
        {CMidiMessage(mmControlChange, 3, 7), CMidiMessage(mmControlChange, 5, 7), false},
        {CMidiMessage(mmControlChange, -1, 7), CMidiMessage(mmNoteOn, -1, 7), false},
        {CMidiMessage(mmControlChange, -1, 7), CMidiMessage(mmControlChange, -1, 8), false},
        {CMidiMessage(mmNoteOn, 4, 60), CMidiMessage(mmNoteOn, 4, 60), true},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.match, c.a.Matches(c.b)) << c.a.ToText() << " / " << c.b.ToText();
        // Differs is the exact negation of Matches in every case, wildcard included.
        EXPECT_EQ(!c.match, c.a.Differs(c.b));
    }
}

TEST(MidiMessage, OrderingByChannelAlone)
{
    CMidiMessage a(mmNoteOn, 2, 1), b(mmClock, 2, 99), c(mmNoteOff, 3, 0), any(mmNoteOff, -1, 0);
    // a and b share channel 2 but differ in kind and index, yet neither is less than the other.
    // The order compares channels only, and -1 sorts before 2.
    EXPECT_FALSE(a < b);
    EXPECT_FALSE(b < a);
    EXPECT_FALSE(a.IsGreater(b));
    EXPECT_TRUE(a < c);
    EXPECT_TRUE(c.IsGreater(a));
    EXPECT_TRUE(any < a);
}

TEST(MidiMessage, PackedFormAndIndexMask)
{
    CMidiMessage message;
    // The high byte 0xB3 gives kind 11 from its upper nibble and channel 3 from its lower; the low
    // byte 7 is the index.
    message.FromPacked((0xB3u << 8) | 0x07u);
    EXPECT_EQ(11u, message.GetKind());
    EXPECT_EQ(3, message.GetChannel());
    EXPECT_EQ(7, message.GetIndex());
    message.SetIndex(0x1FF);
    // SetIndex keeps only the low 8 bits, so 0x1FF becomes 0xFF.
    EXPECT_EQ(0xFF, message.GetIndex());
}
