/*
 * Colour arithmetic on one packed 32-bit value: red in the lowest byte, then green, blue, and
 * alpha in the highest. The per-channel setters clamp to 255, which is how the sums in
 * AddSaturated and Random saturate. Whole-colour operations differ in what they do with alpha:
 * some keep it, some force it to 255, and Blend and MaxWith mix it like the other channels.
 * Conversions go through HSL (AddLightness, SetHls), to an SDL surface pixel, and to and from
 * "0xRRGGBB" text.
 */
#include "util/Rgba.h"

#include "util/Colour16.h"

#include <SDL.h>
#include <boost/regex.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace
{
uint8_t ScaleComponent(uint8_t component, float factor)
{
    // Truncates: 200 × 0.5 gives 100, and 255 × 0.999 gives 254.
    return static_cast<uint8_t>(static_cast<float>(component) * factor);
}

uint8_t LevelToComponent(float level)
{
    if (level < 0.0f)
    {
        return 0;
    }
    if (level > 1.0f)
    {
        return 255;
    }
    // Truncates: a level of 0.5 gives 127.
    const unsigned int value = static_cast<unsigned int>(level * 255.0f);
    return static_cast<uint8_t>(value > 255 ? 255 : value);
}

// Whole-text match; a regex error counts as no match so that a reader never throws.
bool MatchesWhole(const std::string& text, const boost::regex& pattern)
{
    try
    {
        return boost::regex_match(text, pattern);
    }
    catch (const std::exception&)
    {
        return false;
    }
}
} // namespace

CRgba::CRgba(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha)
    : m_packed(static_cast<uint32_t>(red) | (static_cast<uint32_t>(green) << 8) |
               (static_cast<uint32_t>(blue) << 16) | (static_cast<uint32_t>(alpha) << 24))
{
}

CRgba::CRgba(const CColour16& colour) : m_packed(colour.GetPacked()) {}

void CRgba::SetComponent(int shift, unsigned int value)
{
    if (value > 255)
    {
        value = 255;
    }
    // Clears the target byte before OR-ing, so the value replaces the old one instead of merging
    // with it. Values above 255 have already become 255.
    m_packed = (m_packed & ~(0xFFu << shift)) | (static_cast<uint32_t>(value) << shift);
}

void CRgba::SetRed(unsigned int red)
{
    SetComponent(0, red);
}

void CRgba::SetGreen(unsigned int green)
{
    SetComponent(8, green);
}

void CRgba::SetBlue(unsigned int blue)
{
    SetComponent(16, blue);
}

void CRgba::SetAlpha(uint8_t alpha)
{
    SetComponent(24, alpha);
}

// Unlike CopyRgb, which keeps this colour's alpha, this makes the colour opaque.
void CRgba::SetRgb(uint8_t red, uint8_t green, uint8_t blue)
{
    *this = CRgba(red, green, blue, 255);
}

void CRgba::CopyRgb(const CRgba& other)
{
    m_packed = (m_packed & 0xFF000000u) | (other.m_packed & 0x00FFFFFFu);
}

void CRgba::SetAlphaLevel(float level)
{
    SetAlpha(LevelToComponent(level));
}

void CRgba::ScaleAlpha(float factor)
{
    // Alpha is only ever lowered here; a factor of 1 or more changes nothing, and a negative
    // factor gives 0.
    if (factor >= 1.0f)
    {
        return;
    }
    if (factor < 0.0f)
    {
        factor = 0.0f;
    }
    SetAlpha(ScaleComponent(GetAlpha(), factor));
}

void CRgba::Scaled(const CRgba& source, float factor)
{
    // A factor of 0 or less gives black with the source's alpha. In between, each colour channel
    // is truncated, e.g. 200 at 0.5 gives 100, and alpha is kept.
    if (factor <= 0.0f)
    {
        m_packed = source.m_packed & 0xFF000000u;
    }
    else if (factor >= 1.0f)
    {
        m_packed = source.m_packed;
    }
    else
    {
        *this = CRgba(ScaleComponent(source.GetRed(), factor), ScaleComponent(source.GetGreen(), factor),
                      ScaleComponent(source.GetBlue(), factor), source.GetAlpha());
    }
}

// Scaled with a copy of this colour as its source.
void CRgba::Scale(float factor)
{
    const CRgba source(*this);
    Scaled(source, factor);
}

void CRgba::AddSaturated(const CRgba& other)
{
    // The unsigned sum reaches the setter unclamped, so 200 + 100 gives 255. Alpha is unchanged.
    SetRed(static_cast<unsigned int>(GetRed()) + other.GetRed());
    SetGreen(static_cast<unsigned int>(GetGreen()) + other.GetGreen());
    SetBlue(static_cast<unsigned int>(GetBlue()) + other.GetBlue());
}

void CRgba::Blend(const CRgba& a, const CRgba& b, float factor)
{
    if (factor <= 0.0f || a == b)
    {
        *this = a;
        return;
    }
    if (factor >= 1.0f)
    {
        *this = b;
        return;
    }
    uint32_t packed = 0;
    for (int shift = 0; shift < 32; shift += 8)
    {
        const int from = static_cast<int>((a.m_packed >> shift) & 0xFF);
        const int to = static_cast<int>((b.m_packed >> shift) & 0xFF);
        // Truncation is toward zero, so the direction matters: 0 to 255 at 0.5 gives 127, but 255
        // to 0 gives 128, because trunc(-127.5) = -127. Alpha is mixed like the other channels.
        const int mixed = from + static_cast<int>(factor * static_cast<float>(to - from));
        packed |= (static_cast<uint32_t>(mixed) & 0xFF) << shift;
    }
    m_packed = packed;
}

void CRgba::BlendKeepAlpha(const CRgba& a, const CRgba& b, float factor)
{
    CRgba mixed;
    mixed.Blend(a, b, factor);
    // Colour channels come from the mix, alpha from a.
    m_packed = (mixed.m_packed & 0x00FFFFFFu) | (a.m_packed & 0xFF000000u);
}

void CRgba::MaxWith(const CRgba& other)
{
    uint32_t packed = 0;
    for (int shift = 0; shift < 32; shift += 8)
    {
        // Alpha takes the larger value too.
        packed |= std::max((m_packed >> shift) & 0xFF, (other.m_packed >> shift) & 0xFF) << shift;
    }
    m_packed = packed;
}

// The smaller of each colour channel; alpha is forced to 255.
void CRgba::MinRgb(const CRgba& other)
{
    *this = CRgba(std::min(GetRed(), other.GetRed()), std::min(GetGreen(), other.GetGreen()),
                  std::min(GetBlue(), other.GetBlue()), 255);
}

float CRgba::Distance(const CRgba& other) const
{
    const float red = static_cast<float>(GetRed()) - other.GetRed();
    const float green = static_cast<float>(GetGreen()) - other.GetGreen();
    const float blue = static_cast<float>(GetBlue()) - other.GetBlue();
    // Euclidean distance in RGB, alpha ignored; it ranges from 0 to about 441.7 (255 × √3).
    return std::sqrt(red * red + green * green + blue * blue);
}

void CRgba::AddLightness(float amount)
{
    // Through hue, saturation and lightness: the hue and saturation stay, so
    // a lightened colour is the same colour, paler.
    const float red = GetRed() / 255.0f;
    const float green = GetGreen() / 255.0f;
    const float blue = GetBlue() / 255.0f;
    const float high = std::max(red, std::max(green, blue));
    const float low = std::min(red, std::min(green, blue));
    float lightness = (high + low) / 2.0f;
    float hue = 0.0f;
    float saturation = 0.0f;
    const float range = high - low;
    // A range of 0 is a grey: hue and saturation stay 0, so all three channels become the new
    // lightness.
    if (range > 0.0f)
    {
        saturation = lightness > 0.5f ? range / (2.0f - high - low) : range / (high + low);
        if (high == red)
        {
            hue = (green - blue) / range + (green < blue ? 6.0f : 0.0f);
        }
        else if (high == green)
        {
            hue = (blue - red) / range + 2.0f;
        }
        else
        {
            hue = (red - green) / range + 4.0f;
        }
        hue /= 6.0f;
    }
    // Capped at 1 only. A negative amount can push lightness below 0, and LevelToComponent then
    // gives 0.
    lightness = std::min(1.0f, lightness + amount);
    auto channel = [](float p, float q, float t)
    {
        if (t < 0.0f)
        {
            t += 1.0f;
        }
        if (t > 1.0f)
        {
            t -= 1.0f;
        }
        if (t < 1.0f / 6.0f)
        {
            return p + (q - p) * 6.0f * t;
        }
        if (t < 0.5f)
        {
            return q;
        }
        if (t < 2.0f / 3.0f)
        {
            return p + (q - p) * (2.0f / 3.0f - t) * 6.0f;
        }
        return p;
    };
    float r = lightness, g = lightness, b = lightness;
    if (saturation > 0.0f)
    {
        const float q = lightness < 0.5f ? lightness * (1.0f + saturation)
                                         : lightness + saturation - lightness * saturation;
        const float p = 2.0f * lightness - q;
        // Example, pure red plus 0.25: lightness 0.5, saturation 1 and hue 0 become lightness
        // 0.75, with q = 1 and p = 0.5. Red (t = 1/3) gives q, green (t = 0) gives p, and blue (t
        // = -1/3, wrapped to 2/3) gives p, so the result is (255,127,127).
        r = channel(p, q, hue + 1.0f / 3.0f);
        g = channel(p, q, hue);
        b = channel(p, q, hue - 1.0f / 3.0f);
    }
    SetRed(LevelToComponent(r));
    SetGreen(LevelToComponent(g));
    SetBlue(LevelToComponent(b));
}

void CRgba::Multiply(const CRgba& colour)
{
    // The whole packed value is compared, so only opaque white and opaque black take the
    // shortcuts, and the black one also makes the result opaque. Otherwise each channel is own ×
    // other / 255, e.g. 128 × 128 / 255 gives 64, with own alpha kept.
    if (colour.m_packed == 0xFFFFFFFFu)
    {
        return;
    }
    if (colour.m_packed == 0xFF000000u)
    {
        m_packed = 0xFF000000u;
        return;
    }
    // (own / 255 x other / 255) x 255, in integers so that white channels
    // keep their exact value.
    auto product = [](uint8_t own, uint8_t other) { return static_cast<uint8_t>(own * other / 255); };
    *this = CRgba(product(GetRed(), colour.GetRed()), product(GetGreen(), colour.GetGreen()),
                  product(GetBlue(), colour.GetBlue()), GetAlpha());
}

void CRgba::FlattenOnBlack()
{
    // Darkens the colour channels by alpha and makes it opaque: (200,100,0) at alpha 128 becomes
    // (100,50,0) at 255.
    const uint32_t alpha = GetAlpha();
    if (alpha == 255)
    {
        return;
    }
    *this =
        CRgba(static_cast<uint8_t>(GetRed() * alpha / 255), static_cast<uint8_t>(GetGreen() * alpha / 255),
              static_cast<uint8_t>(GetBlue() * alpha / 255), 255);
}

float CRgba::GetBrightness() const
{
    // The mean of the three colour channels as 0..1; alpha is ignored.
    return static_cast<float>(GetRed() + GetGreen() + GetBlue()) / 765.0f;
}

uint32_t CRgba::MapToSurface(const SDL_PixelFormat* format) const
{
    // Alpha is not passed, so the pixel holds only the colour channels mapped into the format.
    return SDL_MapRGB(const_cast<SDL_PixelFormat*>(format), GetRed(), GetGreen(), GetBlue());
}

void CRgba::SetHls(double hue, float lightness, float saturation)
{
    const float l = lightness;
    const float s = saturation;
    const float q = (l <= 0.5f) ? l * (1.0f + s) : l + s - l * s;
    // t below divides by q, so a q of 0 or less stops here. Red, green and blue are set to 255 and
    // alpha is left.
    if (q <= 0.0f)
    {
        SetRed(255);
        SetGreen(255);
        SetBlue(255);
        return;
    }
    const float p = 2.0f * l - q;
    // Each sixth of the hue is a sector i, and f is the position within it. Hue 0.5 at lightness
    // 0.5 and saturation 1 gives q 1, p 0, i 3 and f 0, so the colour is (0,255,255).
    const int i = static_cast<int>(6.0 * hue);
    const float f = static_cast<float>(6.0 * hue - i);
    const float t = f * ((q - p) / q) * q;
    const float rising = p + t;
    const float falling = q - t;
    float red = 1.0f;
    float green = 1.0f;
    float blue = 1.0f;
    switch (i)
    {
    case 0:
        red = q, green = rising, blue = p;
        break;
    case 1:
        red = falling, green = q, blue = p;
        break;
    case 2:
        red = p, green = q, blue = rising;
        break;
    case 3:
        red = p, green = falling, blue = q;
        break;
    case 4:
        red = rising, green = p, blue = q;
        break;
    case 5:
        red = q, green = p, blue = falling;
        break;
    default:
        break;
    }
    SetRed(LevelToComponent(red));
    SetGreen(LevelToComponent(green));
    SetBlue(LevelToComponent(blue));
}

void CRgba::Random()
{
    // Starts as opaque black, which is also the result when all three weights are 0.
    m_packed = 0xFF000000u;
    const unsigned int total = static_cast<unsigned int>(std::rand() % 510) + 255;
    const unsigned int wr = static_cast<unsigned int>(std::rand() % 100);
    const unsigned int wg = static_cast<unsigned int>(std::rand() % 100);
    const unsigned int wb = static_cast<unsigned int>(std::rand() % 100);
    const unsigned int sum = wr + wg + wb;
    if (sum == 0)
    {
        return;
    }
    // A total of 255..764 is shared by the weights and each share is clamped: 600 with weights 50,
    // 30, 20 gives 300 (clamped to 255), 180 and 120.
    SetRed(total * wr / sum);
    SetGreen(total * wg / sum);
    SetBlue(total * wb / sum);
}

std::string CRgba::GetHexText() const
{
    char buffer[16];
    // "0x" plus six upper-case digits, red first and alpha left out: (255,128,0) gives "0xFF8000".
    std::snprintf(buffer, sizeof(buffer), "0x%02X%02X%02X", GetRed(), GetGreen(), GetBlue());
    return buffer;
}

void CRgba::Parse(const std::string& text)
{
    static const boost::regex hexForm("0[xX][0-9a-fA-F]{6}");
    static const boost::regex hashForm("#[0-9a-fA-F]{6}");
    std::string digits;
    // Only the two whole-text forms are read; any other text leaves the colour unchanged.
    if (MatchesWhole(text, hexForm))
    {
        digits = text.substr(2);
    }
    else if (MatchesWhole(text, hashForm))
    {
        digits = text.substr(1);
    }
    else
    {
        return;
    }
    // Six hex digits with red as the highest pair: "FF8000" gives red 255, green 128, blue 0 and
    // alpha 255, the reverse of GetHexText.
    const unsigned long number = std::strtoul(digits.c_str(), nullptr, 16);
    *this = CRgba(static_cast<uint8_t>((number >> 16) & 0xFF), static_cast<uint8_t>((number >> 8) & 0xFF),
                  static_cast<uint8_t>(number & 0xFF), 255);
}
