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
    ExpectRgba(result, 127, 64, 0, 77);
    result.Scaled(CRgba(255, 128, 1, 77), 1.5f);
    ExpectRgba(result, 255, 128, 1, 77);

    CRgba sum(200, 100, 0, 12);
    sum.AddSaturated(CRgba(100, 100, 100, 255));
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
    ExpectRgba(CRgba(colour), 255, 0x80, 0, 0x10);
}
