/*
 * Checks the SHA1 class against known digests for short messages, for a million bytes fed in
 * thousand-byte chunks, and for lengths around the 64-byte block edge. Hash feeds a message in one
 * Input call. It formats the five result words as 40 upper-case hex digits, so digests compare as
 * strings.
 */
#include "util/Sha1.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace
{
std::string Hex(const uint32_t words[5])
{
    // Forty digits plus the terminator need 41 bytes, so 48 leaves room.
    char buffer[48];
    std::snprintf(buffer, sizeof(buffer), "%08X%08X%08X%08X%08X", words[0], words[1], words[2], words[3],
                  words[4]);
    return buffer;
}

std::string Hash(const std::string& message)
{
    SHA1 hash;
    hash.Input(reinterpret_cast<const uint8_t*>(message.data()), message.size());
    uint32_t words[5];
    EXPECT_TRUE(hash.Result(words));
    return Hex(words);
}
} // namespace

TEST(Sha1, FipsTestVectors)
{
    EXPECT_EQ("A9993E364706816ABA3E25717850C26C9CD0D89D", Hash("abc"));
    EXPECT_EQ("84983E441C3BD26EBAAE4AA1F95129E5E54670F1",
              Hash("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"));
    EXPECT_EQ("DA39A3EE5E6B4B0D3255BFEF95601890AFD80709", Hash(""));
}

TEST(Sha1, OneMillionAFedInChunks)
{
    SHA1 hash;
    const std::string thousand(1000, 'a');
    for (int i = 0; i < 1000; ++i)
    {
        hash.Input(reinterpret_cast<const uint8_t*>(thousand.data()), thousand.size());
    }
    uint32_t words[5];
    ASSERT_TRUE(hash.Result(words));
    EXPECT_EQ("34AA973CD4C4DAA4F61EEB2BDBAD27316534016F", Hex(words));
}

TEST(Sha1, PaddingAtBlockBoundaries)
{
    struct Case
    {
        size_t length;
        const char* digest;
    };
    const Case cases[] = {
        {55, "C1C8BBDC22796E28C0E15163D20899B65621D65A"},  {56, "C2DB330F6083854C99D4B5BFB6E8F29F201BE699"},
        {63, "03F09F5B158A7A8CDAD920BDDC29B81C18A551F5"},  {64, "0098BA824B5C16427BD7A1122A5A442A25EC644D"},
        {119, "EE971065AAA017E0632A8CA6C77BB3BF8B1DFC56"},
    };
    for (const Case& c : cases)
    {
        // 55 bytes leave exactly enough room for the padding byte and the 8-byte length in one
        // block, while 56 push them into a second block; 64 and 119 repeat these two cases one
        // block later.
        EXPECT_EQ(c.digest, Hash(std::string(c.length, 'a'))) << c.length;
    }
}

TEST(Sha1, ResultIsStableAndLateInputCorrupts)
{
    SHA1 hash;
    const uint8_t abc[] = {'a', 'b', 'c'};
    hash.Input(abc, 3);
    uint32_t first[5];
    uint32_t second[5];
    ASSERT_TRUE(hash.Result(first));
    ASSERT_TRUE(hash.Result(second));
    EXPECT_EQ(Hex(first), Hex(second));
    // Zero-length input after a result leaves the state usable, but real input does not: Result
    // then fails and leaves its output untouched.
    hash.Input(abc, 0);
    ASSERT_TRUE(hash.Result(second));
    hash.Input(abc, 3);
    uint32_t untouched[5] = {1, 2, 3, 4, 5};
    EXPECT_FALSE(hash.Result(untouched));
    EXPECT_EQ(1u, untouched[0]);
}
