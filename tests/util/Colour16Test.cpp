/*
 * Tests CColour16, whose 16-bit channels are set by index in the order r, g, b, cw, ww, a, uv and
 * alpha through Make. A byte b from CRgba becomes b * 256, except 255, which becomes 0xFFFF, and
 * converting back takes the high byte. Parsing accepts hex and rgbcwau or rgbaw text and leaves
 * the colour untouched when it rejects a text. Several cases pin exact rounding, such as half of
 * 65535 giving 32767, so a change in rounding shows first here.
 */
#include "util/Colour16.h"

#include "util/Rgba.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Default alpha 0xFFFF makes Make(0, 0, 0) equal a default-constructed colour; the loop reads one
// listed value per channel, so kChannels must not exceed the eight given.
CColour16 Make(uint16_t r, uint16_t g, uint16_t b, uint16_t cw = 0, uint16_t ww = 0, uint16_t a = 0,
               uint16_t uv = 0, uint16_t alpha = 0xFFFF)
{
    CColour16 colour;
    const uint16_t channels[] = {r, g, b, cw, ww, a, uv, alpha};
    for (int i = 0; i < CColour16::kChannels; ++i)
    {
        colour.SetChannel(i, channels[i]);
    }
    return colour;
}

// Checks the colour channels only; alpha is checked on its own where it matters.
void ExpectRgb(const CRgba& colour, int red, int green, int blue)
{
    EXPECT_EQ(red, colour.GetRed());
    EXPECT_EQ(green, colour.GetGreen());
    EXPECT_EQ(blue, colour.GetBlue());
}
} // namespace

TEST(Colour16, DefaultIsOpaqueBlack)
{
    CColour16 colour;
    EXPECT_EQ(Make(0, 0, 0), colour);
    // Neither text carries alpha; the rgbcwau form has one byte per channel for seven channels.
    EXPECT_EQ("0x000000", colour.GetHexText());
    EXPECT_EQ("rgbcwau00000000000000", colour.GetRgbcwauText());
}

TEST(Colour16, ByteAndChannelConversion)
{
    // Full stays full, while any other byte only moves to the high byte: 254 gives 65024 and 128
    // gives 0x8000.
    EXPECT_EQ(0xFFFF, CColour16::ByteToChannel(255));
    EXPECT_EQ(254 * 256, CColour16::ByteToChannel(254));
    EXPECT_EQ(0x8000, CColour16::ByteToChannel(128));
    CColour16 colour(CRgba(255, 254, 0, 128));
    EXPECT_EQ(Make(0xFFFF, 254 * 256, 0, 0, 0, 0, 0, 0x8000), colour);
    EXPECT_EQ(255, Make(0xFF00, 0, 0).GetRgba().GetRed());
    // Packing takes high bytes with red lowest and alpha highest: red 0xFF, green 0xFE, blue 0 and
    // alpha 0x80 give 0x8000FEFF.
    EXPECT_EQ(0x8000FEFFu, Make(0xFFFF, 0xFEAA, 0, 0, 0, 0, 0, 0x80FF).GetPacked());
}

TEST(Colour16, LevelSettersClamp)
{
    struct Case
    {
        float level;
        uint16_t red;
    };
    // A level is scaled by 65535 and clamped to 0..1, and 32767.5 comes out as 32767.
    const Case cases[] = {{1.0f, 65535}, {0.5f, 32767}, {-0.1f, 0}, {1.5f, 65535}, {0.0f, 0}};
    for (const Case& c : cases)
    {
        CColour16 colour;
        colour.SetRed(c.level);
        EXPECT_EQ(c.red, colour.GetChannel(CColour16::kRed)) << c.level;
    }
    CColour16 colour;
    colour.SetCyan(0.25f);
    // Cyan, magenta and yellow store the complement of red, green and blue: 65535 minus the 16383
    // that 0.25 gives is 49152. Levels clamp before the complement, so -1 gives full green and 2
    // gives zero blue.
    EXPECT_EQ(49152, colour.GetChannel(CColour16::kRed));
    colour.SetMagenta(-1.0f);
    EXPECT_EQ(0xFFFF, colour.GetChannel(CColour16::kGreen));
    colour.SetYellow(2.0f);
    EXPECT_EQ(0, colour.GetChannel(CColour16::kBlue));
}

TEST(Colour16, ParseTable)
{
    struct Case
    {
        const char* text;
        bool accepted;
        CColour16 expected;
    };
    // Hex takes 0x or 0X, but the rgbcwau tag must be all lower or all upper case. Each text byte
    // fills its channel's high byte, with FF giving 0xFFFF. rgbaw carries five bytes in r, g, b,
    // a, w order, with w going to cw and ww left at 0. Short, padded, overlong, #-prefixed and
    // empty texts are all rejected.
    const Case cases[] = {
        {"0x00FF80", true, Make(0, 0xFFFF, 0x8000)},
        {"0XFF0000", true, Make(0xFFFF, 0, 0)},
        {"rgbcwauFF000000000000", true, Make(0xFFFF, 0, 0)},
        {"RGBCWAUFF000000000000", true, Make(0xFFFF, 0, 0)},
        {"rgbcwau0102030405FF07", true, Make(0x0100, 0x0200, 0x0300, 0x0400, 0x0500, 0xFFFF, 0x0700)},
        {"rgbaw00000000FF", true, Make(0, 0, 0, 0xFFFF)},
        {"rgbaw0102030405", true, Make(0x0100, 0x0200, 0x0300, 0x0500, 0, 0x0400)},
        {"Rgbcwauff000000000000", false, CColour16()},
        {"rgbaw000000000000", false, CColour16()},
        {" 0x00FF80", false, CColour16()},
        {"0x00FF801", false, CColour16()},
        {"#00FF80", false, CColour16()},
        {"", false, CColour16()},
    };
    // A start colour other than the default makes a rejected parse visible, since the colour must
    // come out unchanged rather than reset.
    const CColour16 start = Make(1, 2, 3, 4, 5, 6, 7, 8);
    for (const Case& c : cases)
    {
        CColour16 colour = start;
        colour.Parse(c.text);
        EXPECT_EQ(c.accepted ? c.expected : start, colour) << c.text;
    }
}

TEST(Colour16, StorageTextRoundTripKeepsHighBytes)
{
    const CColour16 original = Make(0xFFFF, 0x12AB, 0x0001, 0x8080, 0xFF00, 0x7FFF, 0x0100, 0x1234);
    // The text keeps only high bytes: 0x12AB writes 12 and 0x8080 writes 80.
    EXPECT_EQ("rgbcwauFF120080FF7F01", original.GetRgbcwauText());
    CColour16 read;
    read.Parse(original.GetRgbcwauText());
    // Reading back loses the low bytes, turns FF fields into 0xFFFF and brings alpha back full.
    EXPECT_EQ(Make(0xFFFF, 0x1200, 0x0000, 0x8000, 0xFFFF, 0x7F00, 0x0100, 0xFFFF), read);
    // Two colours that differ only in low bytes give the same text.
    EXPECT_EQ(original.GetRgbcwauText(),
              Make(0xFF00, 0x1200, 0, 0x8000, 0xFF00, 0x7F00, 0x0100).GetRgbcwauText());
}

TEST(Colour16, InterpolateTable)
{
    const CColour16 black = Make(0, 0, 0, 0, 0, 0, 0, 0);
    const CColour16 full = Make(65535, 65535, 65535, 65535, 65535, 65535, 65535, 65535);
    // Results round toward the first colour: 32767.5 becomes 32767 going up from black and 32768
    // going down from full, alpha included.
    EXPECT_EQ(32767, CColour16::Interpolate(black, full, 0.5f).GetChannel(CColour16::kRed));
    EXPECT_EQ(32768, CColour16::Interpolate(full, black, 0.5f).GetChannel(CColour16::kUv));
    EXPECT_EQ(32768, CColour16::Interpolate(full, black, 0.5f).GetChannel(CColour16::kAlpha));
    // A fraction above 1 clamps to the second colour.
    EXPECT_EQ(full, CColour16::Interpolate(black, full, 1.2f));
    EXPECT_EQ(black, CColour16::Interpolate(black, full, 0.0f));
    const CColour16 same = Make(100, 200, 300);
    EXPECT_EQ(same, CColour16::Interpolate(same, same, 0.5f));
}

TEST(Colour16, SaturatingArithmeticKeepsAlpha)
{
    CColour16 a = Make(0xF000, 0x1000, 0, 0, 0, 0, 0, 0x1111);
    // += and -= saturate at 0xFFFF and 0 and keep the left side's alpha, ignoring the other
    // operand's.
    a += Make(0x2000, 0, 0, 0, 0, 0, 0, 0x2222);
    EXPECT_EQ(0xFFFF, a.GetChannel(CColour16::kRed));
    EXPECT_EQ(0x1111, a.GetChannel(CColour16::kAlpha));
    a -= Make(0, 0x2000, 0, 0, 0, 0, 0, 0x3333);
    EXPECT_EQ(0, a.GetChannel(CColour16::kGreen));
    EXPECT_EQ(0x1111, a.GetChannel(CColour16::kAlpha));
    // Binary minus also saturates per channel, so 10 - 20 gives 0.
    const CColour16 difference = Make(10, 10, 10) - Make(3, 20, 0);
    EXPECT_EQ(Make(7, 0, 10), difference);
    CColour16 merged = Make(5, 50, 0, 7);
    // MaxWith keeps the larger value of each channel, so cw 7 stays and ww 9 comes in.
    merged.MaxWith(Make(6, 40, 1, 0, 9));
    EXPECT_EQ(Make(6, 50, 1, 7, 9), merged);
}

TEST(Colour16, ScaleAndScaledFrom)
{
    CColour16 colour = Make(1000, 2000, 3000, 4000, 5000, 6000, 7000, 0x1234);
    CColour16 scaled = colour;
    // Scale clamps its factor to at most 1, so 2.0 changes nothing; alpha keeps 0x1234 at every
    // factor.
    scaled.Scale(2.0f);
    EXPECT_EQ(colour, scaled);
    scaled.Scale(0.5f);
    EXPECT_EQ(Make(500, 1000, 1500, 2000, 2500, 3000, 3500, 0x1234), scaled);
    scaled.Scale(0.0f);
    EXPECT_EQ(Make(0, 0, 0, 0, 0, 0, 0, 0x1234), scaled);

    CColour16 target = Make(9, 9, 9);
    // ScaledFrom clamps the same way: -1 overwrites the target's 9s with zeros and copies the
    // source alpha.
    target.ScaledFrom(colour, -1.0f);
    EXPECT_EQ(Make(0, 0, 0, 0, 0, 0, 0, 0x1234), target);
    target.ScaledFrom(colour, 1.0f);
    EXPECT_EQ(colour, target);
    target.ScaledFrom(colour, 0.5f);
    EXPECT_EQ(Make(500, 1000, 1500, 2000, 2500, 3000, 3500, 0x1234), target);
}

TEST(Colour16, PreviewExamples)
{
    // The preview mixes the extra channels into RGB: full a alone gives (127, 64, 0), full uv
    // alone (59, 6, 52), and full r, g and b only reach 191.
    ExpectRgb(Make(0, 0, 0, 0, 0, 0xFFFF).GetPreviewRgba(), 127, 64, 0);
    ExpectRgb(Make(0, 0, 0, 0, 0, 0, 0xFFFF).GetPreviewRgba(), 59, 6, 52);
    ExpectRgb(Make(0xFFFF, 0xFFFF, 0xFFFF).GetPreviewRgba(), 191, 191, 191);
    // Preview alpha is the high byte of the alpha channel.
    EXPECT_EQ(0x12, Make(0, 0, 0, 0, 0, 0, 0, 0x12FF).GetPreviewRgba().GetAlpha());
}

TEST(Colour16, BrightnessAndDistance)
{
    // Full r, g and b give 1.0 whether or not cw and a are full, and full cw on its own gives 0.
    EXPECT_FLOAT_EQ(1.0f, Make(0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0, 0xFFFF).GetBrightness());
    EXPECT_FLOAT_EQ(1.0f, Make(0xFFFF, 0xFFFF, 0xFFFF).GetBrightness());
    EXPECT_FLOAT_EQ(0.0f, Make(0, 0, 0, 0xFFFF).GetBrightness());
    // Red and green differ by 0x0300 and 0x0400, whose high bytes 3 and 4 give a distance of 5;
    // the full cw does not count.
    EXPECT_FLOAT_EQ(5.0f, Make(0x0300, 0x0400, 0).Distance(Make(0, 0, 0, 0xFFFF)));
}
