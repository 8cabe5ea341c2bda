/*
 * Checks CRgba, an 8-bit-per-channel colour packed from the high byte down as alpha, blue, green,
 * red. The tests cover its setters, text parsing and formatting, blending, per-channel operations
 * and conversion from CColour16. Most cases state exact channel values, so they record where
 * results truncate rather than round, and which operations keep, set or combine alpha.
 */
#include "util/Rgba.h"

#include "util/Colour16.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace
{
void ExpectRgba(const CRgba& colour, int red, int green, int blue, int alpha)
{
    EXPECT_EQ(red, colour.GetRed());
    EXPECT_EQ(green, colour.GetGreen());
    EXPECT_EQ(blue, colour.GetBlue());
    EXPECT_EQ(alpha, colour.GetAlpha());
}
} // namespace

TEST(Rgba, DefaultIsOpaqueBlack)
{
    CRgba colour;
    EXPECT_EQ(0xFF000000u, colour.GetPacked());
    // The hex text holds red, green and blue only; alpha does not appear in it.
    EXPECT_EQ("0x000000", colour.GetHexText());
}

TEST(Rgba, PackingIsAlphaBlueGreenRed)
{
    CRgba colour(0x11, 0x22, 0x33, 0x44);
    EXPECT_EQ(0x44332211u, colour.GetPacked());
    EXPECT_EQ("0x112233", colour.GetHexText());
}

TEST(Rgba, SettersClampAndSetRgbMakesOpaque)
{
    CRgba colour(0, 0, 0, 10);
    colour.SetRed(300);
    EXPECT_EQ(255, colour.GetRed());
    EXPECT_EQ(10, colour.GetAlpha());
    colour.SetRgb(1, 2, 3);
    ExpectRgba(colour, 1, 2, 3, 255);
    CRgba target(9, 9, 9, 20);
    target.CopyRgb(CRgba(7, 8, 9, 200));
    ExpectRgba(target, 7, 8, 9, 20);
}

TEST(Rgba, ParseTable)
{
    struct Case
    {
        const char* text;
        bool accepted;
        uint32_t packed;
    };
    const Case cases[] = {
        {"#FF8000", true, 0xFF0080FFu},
        {"0xFF8000", true, 0xFF0080FFu},
        {"0Xff8000", true, 0xFF0080FFu},
        {"#ff8000", true, 0xFF0080FFu},
        {"#FF800", false, 0},
        {" #FF8000", false, 0},
        {"#FF8000 ", false, 0},
        {"0x1234567", false, 0},
        {"rgbcwauFF000000000000", false, 0},
        {"", false, 0},
        {"FF8000", false, 0},
    };
    for (const Case& c : cases)
    {
        CRgba colour(1, 2, 3, 4);
        colour.Parse(c.text);
        // Parse accepts only "#", "0x" or "0X" followed by exactly six hex digits of either case,
        // and sets alpha to 255. Any other text leaves the colour as it was, which the test checks
        // by building the same starting colour again.
        EXPECT_EQ(c.accepted ? c.packed : CRgba(1, 2, 3, 4).GetPacked(), colour.GetPacked()) << c.text;
    }
}

TEST(Rgba, HexTextRoundTrip)
{
    const char* texts[] = {"0x000000", "0xFFFFFF", "0x0A0B0C", "0xFF8000"};
    for (const char* text : texts)
    {
        CRgba colour;
        colour.Parse(text);
        EXPECT_EQ(text, colour.GetHexText());
    }
}

TEST(Rgba, BlendHalfwayTruncatesTowardFirst)
{
    CRgba black(0, 0, 0, 255);
    CRgba white(255, 255, 255, 255);
    CRgba result;
    result.Blend(black, white, 0.5f);
    // Each channel moves from the first colour by the difference times the factor, truncated
    // toward the first: 0 + 127.5 gives 127 and 255 - 127.5 gives 128. A factor below 0 acts as 0.
    ExpectRgba(result, 127, 127, 127, 255);
    result.Blend(white, black, 0.5f);
    ExpectRgba(result, 128, 128, 128, 255);
    result.Blend(black, white, 0.0f);
    EXPECT_EQ(black, result);
    result.Blend(black, white, -1.0f);
    EXPECT_EQ(black, result);
    result.Blend(black, white, 1.0f);
    EXPECT_EQ(white, result);
    result.Blend(CRgba(0, 0, 0, 0), CRgba(0, 0, 0, 200), 0.5f);
    EXPECT_EQ(100, result.GetAlpha());
}

TEST(Rgba, ScaledAndAddSaturated)
{
    CRgba result;
    result.Scaled(CRgba(255, 128, 1, 77), 0.0f);
    ExpectRgba(result, 0, 0, 0, 77);
    result.Scaled(CRgba(255, 128, 1, 77), 0.5f);
    // Only red, green and blue scale, truncating (255 x 0.5 gives 127, 1 x 0.5 gives 0), and alpha
    // stays 77.
    ExpectRgba(result, 127, 64, 0, 77);
    result.Scaled(CRgba(255, 128, 1, 77), 1.5f);
    ExpectRgba(result, 255, 128, 1, 77);

    CRgba sum(200, 100, 0, 12);
    sum.AddSaturated(CRgba(100, 100, 100, 255));
    // Channels add but stop at 255, and the added colour's alpha is ignored.
    ExpectRgba(sum, 255, 200, 100, 12);
}

TEST(Rgba, AlphaLevelAndScaleAlpha)
{
    CRgba colour;
    colour.ScaleAlpha(1.5f);
    EXPECT_EQ(255, colour.GetAlpha());
    colour.ScaleAlpha(0.5f);
    EXPECT_EQ(127, colour.GetAlpha());
    colour.ScaleAlpha(-1.0f);
    EXPECT_EQ(0, colour.GetAlpha());
    colour.SetAlphaLevel(2.0f);
    EXPECT_EQ(255, colour.GetAlpha());
    colour.SetAlphaLevel(-0.5f);
    EXPECT_EQ(0, colour.GetAlpha());
    colour.SetAlphaLevel(0.5f);
    EXPECT_EQ(127, colour.GetAlpha());
}

TEST(Rgba, SetHlsTable)
{
    struct Case
    {
        double hue;
        float lightness;
        float saturation;
        int red, green, blue;
    };
    const Case cases[] = {
        {0.0, 0.5f, 1.0f, 255, 0, 0},     {0.25, 0.5f, 1.0f, 127, 255, 0},  {0.5, 0.5f, 1.0f, 0, 255, 255},
        {1.0, 0.5f, 1.0f, 255, 255, 255}, {0.3, 0.0f, 1.0f, 255, 255, 255},
    };
    for (const Case& c : cases)
    {
        CRgba colour(1, 1, 1, 42);
        // SetHls changes only red, green and blue, so the alpha of 42 survives each case.
        colour.SetHls(c.hue, c.lightness, c.saturation);
        ExpectRgba(colour, c.red, c.green, c.blue, 42);
    }
}

TEST(Rgba, RandomIsOpaqueAndBounded)
{
    std::srand(1234);
    for (int i = 0; i < 2000; ++i)
    {
        CRgba colour(1, 2, 3, 0);
        colour.Random();
        EXPECT_EQ(255, colour.GetAlpha());
        // 764 is one below three times 255, so no random colour is pure white.
        EXPECT_LE(colour.GetRed() + colour.GetGreen() + colour.GetBlue(), 764);
    }
}

TEST(Rgba, BrightnessAndFromColour16)
{
    EXPECT_FLOAT_EQ(1.0f, CRgba(255, 255, 255, 0).GetBrightness());
    CColour16 colour;
    colour.SetChannel(CColour16::kRed, 0xFF00);
    colour.SetChannel(CColour16::kGreen, 0x80FF);
    colour.SetChannel(CColour16::kAlpha, 0x10FF);
    // Each 16-bit channel becomes its high byte: 0x80FF gives 0x80, and the unset blue gives 0.
    ExpectRgba(CRgba(colour), 255, 0x80, 0, 0x10);
}

TEST(Rgba, ImageOperationsOfTwoColours)
{
    CRgba mixed;
    mixed.BlendKeepAlpha(CRgba(0, 0, 0, 40), CRgba(255, 100, 10, 200), 0.5f);
    // Red, green and blue blend as Blend does, while alpha stays the first colour's 40.
    EXPECT_EQ(CRgba(127, 50, 5, 40), mixed);

    CRgba larger(10, 200, 30, 40);
    larger.MaxWith(CRgba(20, 100, 30, 250));
    EXPECT_EQ(CRgba(20, 200, 30, 250), larger);

    CRgba smaller(10, 200, 30, 40);
    smaller.MinRgb(CRgba(20, 100, 0, 0));
    // Takes the lower of each colour channel and sets alpha to 255, whatever either alpha was.
    EXPECT_EQ(CRgba(10, 100, 0, 255), smaller);

    EXPECT_FLOAT_EQ(0.0f, CRgba(1, 2, 3, 0).Distance(CRgba(1, 2, 3, 255)));
    // The distance is straight-line over red, green and blue, ignoring alpha: differences of 4 and
    // 3 give 5.
    EXPECT_FLOAT_EQ(5.0f, CRgba(0, 3, 0, 255).Distance(CRgba(4, 0, 0, 255)));
    EXPECT_NEAR(441.67f, CRgba(0, 0, 0, 255).Distance(CRgba(255, 255, 255, 255)), 0.01f);
    EXPECT_FLOAT_EQ(0.2f, CRgba(0, 0, 0, 51).GetAlphaFactor());
}

TEST(Rgba, MultiplyFlattenAndLighten)
{
    struct Case
    {
        CRgba colour, with, expect;
    } products[] = {
        {CRgba(200, 100, 50, 77), CRgba(0xFFFFFFFFu), CRgba(200, 100, 50, 77)},
        {CRgba(200, 100, 50, 77), CRgba(0xFF000000u), CRgba(0xFF000000u)},
        {CRgba(200, 100, 255, 77), CRgba(255, 128, 0, 255), CRgba(200, 50, 0, 77)},
        {CRgba(200, 100, 50, 77), CRgba(255, 255, 255, 0), CRgba(200, 100, 50, 77)},
    };
    for (const Case& c : products)
    {
        CRgba product = c.colour;
        // Channels are multiplied and divided by 255 with truncation, so 100 x 128 / 255 gives 50.
        product.Multiply(c.with);
        EXPECT_EQ(c.expect, product) << std::hex << c.colour.GetPacked() << " x " << c.with.GetPacked();
    }

    CRgba half(200, 100, 51, 128);
    half.FlattenOnBlack();
    // Colour channels scale by alpha / 255 and alpha becomes 255: 51 x 128 / 255 is about 25.6,
    // which truncates to 25.
    EXPECT_EQ(CRgba(100, 50, 25, 255), half);
    CRgba opaque(200, 100, 51, 255);
    opaque.FlattenOnBlack();
    EXPECT_EQ(CRgba(200, 100, 51, 255), opaque);

    // Lighter keeps the hue and the alpha; white stays white, black grey.
    CRgba red(200, 0, 0, 90);
    red.AddLightness(0.2f);
    EXPECT_EQ(255, red.GetRed());
    EXPECT_EQ(red.GetGreen(), red.GetBlue());
    EXPECT_GT(red.GetGreen(), 0);
    EXPECT_EQ(90, red.GetAlpha());
    CRgba white(0xFFFFFFFFu);
    white.AddLightness(0.5f);
    EXPECT_EQ(CRgba(0xFFFFFFFFu), white);
    CRgba black(0xFF000000u);
    black.AddLightness(0.5f);
    EXPECT_EQ(CRgba(127, 127, 127, 255), black);
}
