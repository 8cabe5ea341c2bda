#include "util/LzwCodec.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace
{
typedef std::vector<uint8_t> Bytes;

Bytes Encoded(const Bytes& input, uint32_t width)
{
    CLzwCodec codec;
    Bytes output;
    EXPECT_TRUE(codec.Encode(input, output, width));
    return output;
}

Bytes Decoded(const Bytes& input, uint32_t width, bool expectWhole = true)
{
    CLzwCodec codec;
    Bytes output;
    EXPECT_EQ(expectWhole, codec.Decode(input, output, width));
    return output;
}
} // namespace

TEST(LzwCodec, FourSevensAtSixteenAndTwelveBits)
{
    const Bytes sevens{7, 7, 7, 7};
    // The codes 7, 256 ("7 7") and 7.
    EXPECT_EQ((Bytes{0x07, 0x00, 0x00, 0x01, 0x07, 0x00}), Encoded(sevens, 16));
    EXPECT_EQ(sevens, Decoded(Bytes{0x07, 0x00, 0x00, 0x01, 0x07, 0x00}, 16));
    // At 12 bits the first two codes share the middle byte; the third leaves
    // four spare bits that are no code.
    const Bytes twelve = Encoded(sevens, 12);
    ASSERT_EQ(5u, twelve.size());
    EXPECT_EQ((Bytes{0x07, 0x00, 0x10}), Bytes(twelve.begin(), twelve.begin() + 3));
    EXPECT_EQ(sevens, Decoded(twelve, 12));
}

TEST(LzwCodec, RoundTripsAtWidthsThatHoldTheCodes)
{
    std::mt19937 random(39);
    std::vector<Bytes> inputs{{0}, {255, 0, 255, 0, 255, 0, 255}, Bytes(1000, 42)};
    Bytes text;
    for (int i = 0; i < 3000; ++i)
    {
        text.push_back(static_cast<uint8_t>("a lighting desk lights the stage "[i % 33]));
    }
    inputs.push_back(text);
    Bytes noise;
    for (int i = 0; i < 2000; ++i)
    {
        noise.push_back(static_cast<uint8_t>(random() & 0xFF));
    }
    inputs.push_back(noise);
    for (const Bytes& input : inputs)
    {
        for (uint32_t width : {12u, 13u, 16u})
        {
            CLzwCodec encoder;
            Bytes packed;
            ASSERT_TRUE(encoder.Encode(input, packed, width));
            EXPECT_EQ(input, Decoded(packed, width)) << input.size() << " bytes at width " << width;
        }
    }
    // Long runs compress.
    EXPECT_LT(Encoded(Bytes(1000, 42), 16).size(), 200u);
}

TEST(LzwCodec, EmptyInputsAndBadWidths)
{
    CLzwCodec codec;
    Bytes output{9};
    EXPECT_TRUE(codec.Encode(Bytes(), output, 16));
    EXPECT_EQ(Bytes{9}, output);
    EXPECT_TRUE(codec.Decode(Bytes(), output, 16));
    EXPECT_EQ(Bytes{9}, output);
    EXPECT_FALSE(codec.Encode(Bytes{1}, output, 0));
    EXPECT_FALSE(codec.Encode(Bytes{1}, output, 17));
    EXPECT_FALSE(codec.Decode(Bytes{1, 2, 3}, output, 17));
    EXPECT_EQ(Bytes{9}, output);
    // One code of 16 bits needs two bytes: a single byte decodes to nothing.
    Bytes none;
    EXPECT_TRUE(CLzwCodec().Decode(Bytes{7}, none, 16));
    EXPECT_TRUE(none.empty());
}

TEST(LzwCodec, CodesTheDictionaryCannotKnowEndDecoding)
{
    // 7, then 258 while 256 is being defined: decoding stops after the 7.
    EXPECT_EQ(Bytes{7}, Decoded(Bytes{0x07, 0x00, 0x02, 0x01, 0x07, 0x00}, 16, false));
    // A first code that is not a single byte.
    EXPECT_EQ(Bytes(), Decoded(Bytes{0x00, 0x01}, 16, false));
    // The code being defined is fine.
    EXPECT_EQ((Bytes{7, 7, 7}), Decoded(Bytes{0x07, 0x00, 0x00, 0x01}, 16));
}

TEST(LzwCodec, AnInputNeedingMoreCodesThanTheWidthHoldsIsRefused)
{
    // Every pair of bytes new: the dictionary outgrows 9 bits quickly.
    Bytes input;
    for (int a = 0; a < 40; ++a)
    {
        for (int b = 0; b < 40; ++b)
        {
            input.push_back(static_cast<uint8_t>(a));
            input.push_back(static_cast<uint8_t>(b));
        }
    }
    CLzwCodec codec;
    Bytes output{1, 2};
    EXPECT_FALSE(codec.Encode(input, output, 9));
    EXPECT_EQ((Bytes{1, 2}), output);
    EXPECT_EQ(256u, codec.GetCount());
    // The codec is as good as new afterwards.
    EXPECT_TRUE(codec.Encode(Bytes{7, 7, 7, 7}, output, 16));
    EXPECT_EQ((Bytes{1, 2, 0x07, 0x00, 0x00, 0x01, 0x07, 0x00}), output);
}

TEST(LzwCodec, MoreThanSixtyFiveThousandCodesAreRefused)
{
    // Random bytes add about one code per byte and a half: 120,000 of them
    // need more codes than 16 bits can name.
    std::mt19937 random(7);
    Bytes input(120000);
    for (uint8_t& byte : input)
    {
        byte = static_cast<uint8_t>(random() & 0xFF);
    }
    CLzwCodec codec;
    Bytes output;
    EXPECT_FALSE(codec.Encode(input, output, 16));
    EXPECT_TRUE(output.empty());

    input.resize(60000);
    CLzwCodec fits;
    EXPECT_TRUE(fits.Encode(input, output, 16));
    EXPECT_EQ(input, Decoded(output, 16));
}

TEST(LzwCodec, DecodingStopsAtItsOutputLimit)
{
    // 7, 256, 257, 258 ...: each code one byte longer than the last.
    Bytes bomb{0x07, 0x00};
    for (uint32_t code = 256; code < 256 + 2000; ++code)
    {
        bomb.push_back(static_cast<uint8_t>(code & 0xFF));
        bomb.push_back(static_cast<uint8_t>(code >> 8));
    }
    CLzwCodec codec;
    Bytes output;
    EXPECT_FALSE(codec.Decode(bomb, output, 16, 100000));
    EXPECT_LE(output.size(), 100000u);
    EXPECT_GT(output.size(), 90000u);
    CLzwCodec whole;
    output.clear();
    EXPECT_TRUE(whole.Decode(bomb, output, 16));
    EXPECT_EQ(2001u * 2002u / 2u, output.size());
}
