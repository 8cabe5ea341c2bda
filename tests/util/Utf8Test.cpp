/*
 * Covers the UTF-8 helpers. IsValidUtf8 rejects overlong forms, surrogates, code points above
 * U+10FFFF, cut-off sequences and stray bytes. ToValidUtf8 re-encodes each byte outside a valid
 * sequence as a Latin-1 character and keeps valid text as it is, so a second pass changes nothing.
 * The truncate, boundary and pop helpers move cut points so no multi-byte character is split.
 */
#include "util/Utf8.h"

#include <gtest/gtest.h>

#include <string>

TEST(Utf8, ValidityTable)
{
    struct Case
    {
        std::string bytes;
        bool valid;
    };
    const Case cases[] = {
        {"", true},
        {"plain ASCII", true},
        {"Caf\xC3\xA9", true},
        {"\xE2\x82\xAC", true},      // euro sign
        {"\xF0\x9F\x92\xA1", true},  // U+1F4A1
        {"Caf\xE9", false},          // Latin-1
        {"\xC0\xAF", false},         // overlong slash
        {"\xE0\x80\xAF", false},     // overlong
        {"\xED\xA0\x80", false},     // surrogate
        {"\xF4\x90\x80\x80", false}, // above U+10FFFF
        {"\xED", false},             // cut off at the end
        {"\xE2\x82", false},         // cut off
        {"\x80", false},             // stray continuation byte
        {"\xFF\xFE", false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.valid, IsValidUtf8(c.bytes)) << c.bytes;
    }
}

TEST(Utf8, Latin1BytesAreConvertedOnceAndValidTextStays)
{
    EXPECT_EQ("Caf\xC3\xA9", ToValidUtf8("Caf\xE9"));
    EXPECT_EQ("Caf\xC3\xA9", ToValidUtf8(ToValidUtf8("Caf\xE9")));
    EXPECT_EQ("Caf\xC3\xA9 \xE2\x82\xAC", ToValidUtf8("Caf\xC3\xA9 \xE2\x82\xAC"));
    // A mixture: the valid sequence stays, the stray bytes are Latin-1.
    EXPECT_EQ("\xC3\xA9\xC3\xA9\xC3\xBF", ToValidUtf8("\xC3\xA9\xE9\xFF"));
    EXPECT_EQ("\xC3\xAD", ToValidUtf8("\xED"));
    // Each of the 256 byte values followed by ASCII must come out as valid UTF-8.
    for (int byte = 0; byte < 256; ++byte)
    {
        const std::string converted = ToValidUtf8(std::string(1, static_cast<char>(byte)) + "x");
        EXPECT_TRUE(IsValidUtf8(converted)) << byte;
    }
}

TEST(Utf8, CutsStayOnCharacterBoundaries)
{
    const std::string text = "a\xC3\xA9"
                             "b\xF0\x9F\x8E\xB5";
    // A cut at 2 bytes would split the two-byte character, so it falls back to 1; boundary
    // searches from inside it return 1 before it or 3 after it.
    EXPECT_EQ("a", Utf8Truncate(text, 2));
    EXPECT_EQ("a\xC3\xA9", Utf8Truncate(text, 3));
    EXPECT_EQ("a\xC3\xA9"
              "b",
              Utf8Truncate(text, 7));
    EXPECT_EQ(text, Utf8Truncate(text, 8));
    EXPECT_EQ(1u, Utf8BoundaryBefore(text, 2));
    EXPECT_EQ(3u, Utf8BoundaryAfter(text, 2));
    EXPECT_EQ(8u, Utf8BoundaryAfter(text, 6));
    std::string popped = text;
    Utf8PopBack(popped);
    EXPECT_EQ("a\xC3\xA9"
              "b",
              popped);
    // Broken input: a run of continuation bytes is cut bytewise.
    std::string broken = "\x80\x80\x80\x80\x80";
    // With no lead byte to stop at, the cut stays at the requested length.
    EXPECT_EQ(2u, Utf8Truncate(broken, 2).size());
}
