/*
 * Converts CColour16 to and from 8-bit CRgba and text, and does per-channel arithmetic on it. A
 * byte widens into the high byte of a 16-bit channel, with 255 becoming 0xFFFF, and HighByte reads
 * it back, so bytes survive a round trip. The arithmetic loops stop at kEmitters and leave alpha
 * alone, while equality and Interpolate cover alpha too. Parse accepts three text forms and leaves
 * the colour untouched when none matches.
 */
#include "util/Colour16.h"

#include "util/Rgba.h"

#include <boost/regex.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace
{
// regex_match needs the whole text to fit the pattern; any exception from the regex engine counts
// as no match.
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

// Callers only pass positions inside text their regex has already matched, so both characters are
// hex digits.
uint8_t ReadHexPair(const std::string& text, size_t position)
{
    return static_cast<uint8_t>(std::strtoul(text.substr(position, 2).c_str(), nullptr, 16));
}
} // namespace

CColour16::CColour16()
{
    for (int channel = 0; channel < kEmitters; ++channel)
    {
        m_channels[channel] = 0;
    }
    // The default colour is black at full alpha.
    m_channels[kAlpha] = 0xFFFF;
}

CColour16::CColour16(const CRgba& rgba)
{
    SetRgba(rgba);
}

CColour16& CColour16::operator=(const CRgba& rgba)
{
    return SetRgba(rgba);
}

CColour16& CColour16::SetRgba(const CRgba& rgba)
{
    // SetBytes zeroes cold white, warm white, amber and UV, so assigning an RGBA drops those
    // emitters.
    SetBytes(rgba.GetRed(), rgba.GetGreen(), rgba.GetBlue(), rgba.GetAlpha());
    return *this;
}

void CColour16::SetPacked(uint32_t packed)
{
    SetRgba(CRgba(packed));
}

void CColour16::SetBytes(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha)
{
    m_channels[kRed] = ByteToChannel(red);
    m_channels[kGreen] = ByteToChannel(green);
    m_channels[kBlue] = ByteToChannel(blue);
    m_channels[kColdWhite] = 0;
    m_channels[kWarmWhite] = 0;
    m_channels[kAmber] = 0;
    m_channels[kUv] = 0;
    m_channels[kAlpha] = ByteToChannel(alpha);
}

uint16_t CColour16::ByteToChannel(uint8_t component)
{
    // 128 becomes 0x8000, but 255 becomes 0xFFFF rather than 0xFF00, so a full byte is a full
    // channel.
    return component == 255 ? 0xFFFF : static_cast<uint16_t>(component << 8);
}

uint16_t CColour16::LevelToChannel(float level)
{
    if (level < 0.0f)
    {
        return 0;
    }
    if (level > 1.0f)
    {
        return 0xFFFF;
    }
    // Truncates: 0.5 gives 32767.
    return static_cast<uint16_t>(level * 65535.0f);
}

// Stores one minus the level: 0.25 gives 65535 - 16383 = 49152; below 0 saturates to full, above 1
// to zero.
void CColour16::SetComplement(int channel, float level)
{
    if (level < 0.0f)
    {
        m_channels[channel] = 0xFFFF;
    }
    else if (level > 1.0f)
    {
        m_channels[channel] = 0;
    }
    else
    {
        m_channels[channel] = static_cast<uint16_t>(65535 - static_cast<int>(level * 65535.0f));
    }
}

bool CColour16::operator==(const CColour16& other) const
{
    for (int channel = 0; channel < kChannels; ++channel)
    {
        if (m_channels[channel] != other.m_channels[channel])
        {
            return false;
        }
    }
    return true;
}

CRgba CColour16::GetRgba() const
{
    return CRgba(HighByte(kRed), HighByte(kGreen), HighByte(kBlue), HighByte(kAlpha));
}

uint32_t CColour16::GetPacked() const
{
    return GetRgba().GetPacked();
}

// RGB is dimmed to 75% and the extra emitters are painted in as fixed tints, whites up to a
// quarter and amber and UV up to half strength, summed with saturation; alpha is set last from the
// colour's own alpha channel.
CRgba CColour16::GetPreviewRgba() const
{
    CRgba base = GetRgba();
    base.Scale(0.75f);

    CRgba cold(255, 255, 255, 255);
    cold.Scale(GetColdWhite() * 0.25f);
    CRgba warm(255, 192, 118, 255);
    warm.Scale(GetWarmWhite() * 0.25f);
    CRgba amber(255, 128, 0, 255);
    amber.Scale(GetAmber() * 0.5f);
    CRgba uv(119, 12, 104, 255);
    uv.Scale(GetUv() * 0.5f);

    CRgba extras = cold;
    extras.AddSaturated(warm);
    extras.AddSaturated(amber);
    extras.AddSaturated(uv);

    base.AddSaturated(extras);
    base.SetAlpha(HighByte(kAlpha));
    return base;
}

float CColour16::GetBrightness() const
{
    const unsigned int sum =
        static_cast<unsigned int>(m_channels[kRed]) + m_channels[kGreen] + m_channels[kBlue];
    // 196605 is 3 × 65535, so full white gives 1.0 and pure red about 0.333.
    return static_cast<float>(sum) / 196605.0f;
}

// Euclidean distance over the red, green and blue high bytes only; the largest, between black and
// white, is about 441.7.
float CColour16::Distance(const CColour16& other) const
{
    const float dr = static_cast<float>(HighByte(kRed)) - other.HighByte(kRed);
    const float dg = static_cast<float>(HighByte(kGreen)) - other.HighByte(kGreen);
    const float db = static_cast<float>(HighByte(kBlue)) - other.HighByte(kBlue);
    return std::sqrt(dr * dr + dg * dg + db * db);
}

void CColour16::Scale(float factor)
{
    // Scale only dims: a factor of 1 or more is a no-op, and 0 or less blacks out the emitters;
    // alpha is never touched.
    if (factor >= 1.0f)
    {
        return;
    }
    for (int channel = 0; channel < kEmitters; ++channel)
    {
        m_channels[channel] =
            factor <= 0.0f ? 0 : static_cast<uint16_t>(factor * static_cast<float>(m_channels[channel]));
    }
}

void CColour16::ScaledFrom(const CColour16& source, float factor)
{
    for (int channel = 0; channel < kEmitters; ++channel)
    {
        m_channels[channel] = 0;
    }
    // Emitters are cleared first, so a factor of 0 or less yields black with the source's alpha.
    m_channels[kAlpha] = source.m_channels[kAlpha];
    if (factor <= 0.0f)
    {
        return;
    }
    for (int channel = 0; channel < kEmitters; ++channel)
    {
        m_channels[channel] =
            factor >= 1.0f ? source.m_channels[channel]
                           : static_cast<uint16_t>(factor * static_cast<float>(source.m_channels[channel]));
    }
}

CColour16& CColour16::operator+=(const CColour16& other)
{
    for (int channel = 0; channel < kEmitters; ++channel)
    {
        // Summed in unsigned int, so 0xF000 + 0x2000 clamps to 0xFFFF instead of wrapping.
        const unsigned int sum = static_cast<unsigned int>(m_channels[channel]) + other.m_channels[channel];
        m_channels[channel] = static_cast<uint16_t>(sum > 0xFFFF ? 0xFFFF : sum);
    }
    return *this;
}

CColour16& CColour16::operator-=(const CColour16& other)
{
    for (int channel = 0; channel < kEmitters; ++channel)
    {
        // Subtraction clamps at zero per channel.
        m_channels[channel] = m_channels[channel] > other.m_channels[channel]
                                  ? static_cast<uint16_t>(m_channels[channel] - other.m_channels[channel])
                                  : 0;
    }
    return *this;
}

CColour16 operator-(const CColour16& a, const CColour16& b)
{
    CColour16 result(a);
    result -= b;
    return result;
}

void CColour16::MaxWith(const CColour16& other)
{
    for (int channel = 0; channel < kEmitters; ++channel)
    {
        if (other.m_channels[channel] > m_channels[channel])
        {
            m_channels[channel] = other.m_channels[channel];
        }
    }
}

CColour16 CColour16::Interpolate(const CColour16& a, const CColour16& b, float factor)
{
    // Equal endpoints or a factor at or below 0 return a unchanged; unlike the arithmetic, all
    // eight channels, alpha included, are blended.
    if (factor <= 0.0f || a == b)
    {
        return a;
    }
    if (factor >= 1.0f)
    {
        return b;
    }
    CColour16 result;
    for (int channel = 0; channel < kChannels; ++channel)
    {
        const int from = a.m_channels[channel];
        // The difference is signed so falling channels work: from 0xFFFF to 0 at 0.5 gives 65535 +
        // (-32767) = 32768.
        const int difference = static_cast<int>(b.m_channels[channel]) - from;
        result.m_channels[channel] =
            static_cast<uint16_t>(from + static_cast<int>(factor * static_cast<float>(difference)));
    }
    return result;
}

std::string CColour16::GetHexText() const
{
    char buffer[16];
    // Only the high bytes of red, green and blue are printed, in the 0x form that Parse reads
    // back.
    std::snprintf(buffer, sizeof(buffer), "0x%02X%02X%02X", HighByte(kRed), HighByte(kGreen),
                  HighByte(kBlue));
    return buffer;
}

std::string CColour16::GetRgbcwauText() const
{
    char buffer[32];
    // Seven high-byte pairs in channel order, the form Parse's third branch reads; alpha and all
    // low bytes are lost.
    std::snprintf(buffer, sizeof(buffer), "rgbcwau%02X%02X%02X%02X%02X%02X%02X", HighByte(kRed),
                  HighByte(kGreen), HighByte(kBlue), HighByte(kColdWhite), HighByte(kWarmWhite),
                  HighByte(kAmber), HighByte(kUv));
    return buffer;
}

void CColour16::Parse(const std::string& text)
{
    // The patterns are built once, on the first call.
    static const boost::regex hexForm("0[xX][0-9a-fA-F]{6}");
    static const boost::regex rgbawForm("(rgbaw|RGBAW)[0-9a-fA-F]{10}");
    static const boost::regex rgbcwauForm("(rgbcwau|RGBCWAU)[0-9a-fA-F]{14}");

    CColour16 parsed;
    if (MatchesWhole(text, hexForm))
    {
        const unsigned long number = std::strtoul(text.c_str() + 2, nullptr, 16);
        parsed.m_channels[kRed] = ByteToChannel(static_cast<uint8_t>((number >> 16) & 0xFF));
        parsed.m_channels[kGreen] = ByteToChannel(static_cast<uint8_t>((number >> 8) & 0xFF));
        parsed.m_channels[kBlue] = ByteToChannel(static_cast<uint8_t>(number & 0xFF));
    }
    else if (MatchesWhole(text, rgbawForm))
    {
        // This form orders amber before cold white; warm white and UV stay zero and alpha stays
        // full from the default constructor.
        static const int order[] = {kRed, kGreen, kBlue, kAmber, kColdWhite};
        for (int pair = 0; pair < 5; ++pair)
        {
            parsed.m_channels[order[pair]] = ByteToChannel(ReadHexPair(text, 5 + 2 * pair));
        }
    }
    else if (MatchesWhole(text, rgbcwauForm))
    {
        for (int pair = 0; pair < 7; ++pair)
        {
            // Pairs map directly onto channel indices red through UV.
            parsed.m_channels[pair] = ByteToChannel(ReadHexPair(text, 7 + 2 * pair));
        }
    }
    else
    {
        // No form matched: return before the assignment so the colour is unchanged.
        return;
    }
    *this = parsed;
}
