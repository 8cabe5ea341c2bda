/*
 * Declares CColour16, eight 16-bit channels in enum order: seven emitters from red to UV, then
 * alpha. Float accessors map 0..65535 onto 0..1. Cyan, magenta and yellow are read and set as
 * complements of red, green and blue. Conversions to CRgba keep only each channel's high byte.
 */
#pragma once

#include <cstdint>
#include <string>

// A declaration suffices here, since CRgba appears only in member declarations.
class CRgba;

// The colour of the lighting side: seven emitter channels and alpha, 16 bits
// each. Screens work in CRgba; the conversions between the two live here.
class CColour16
{
public:
    // kEmitters equals kAlpha, 7, so loops bounded by it skip alpha, while kChannels, 8, sizes
    // m_channels.
    enum
    {
        kRed,
        kGreen,
        kBlue,
        kColdWhite,
        kWarmWhite,
        kAmber,
        kUv,
        kAlpha,
        kChannels,
        kEmitters = kAlpha
    };

    CColour16();
    CColour16(const CColour16& other) = default;
    CColour16& operator=(const CColour16& other) = default;
    CColour16(const CRgba& rgba);
    CColour16& operator=(const CRgba& rgba);
    CColour16& SetRgba(const CRgba& rgba);
    void SetPacked(uint32_t packed);
    void SetBytes(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha);

    bool operator==(const CColour16& other) const;
    bool operator!=(const CColour16& other) const { return !(*this == other); }

    // Raw access for the typed value and for tests.
    uint16_t GetChannel(int channel) const { return m_channels[channel]; }
    // No bounds check: channel must be below kChannels.
    void SetChannel(int channel, uint16_t value) { m_channels[channel] = value; }

    float GetRed() const { return GetLevel(kRed); }
    float GetGreen() const { return GetLevel(kGreen); }
    float GetBlue() const { return GetLevel(kBlue); }
    float GetColdWhite() const { return GetLevel(kColdWhite); }
    float GetWarmWhite() const { return GetLevel(kWarmWhite); }
    float GetAmber() const { return GetLevel(kAmber); }
    float GetUv() const { return GetLevel(kUv); }
    // Cyan is read as the complement of red: red 0xFFFF gives cyan 0.
    float GetCyan() const { return 1.0f - GetLevel(kRed); }
    float GetMagenta() const { return 1.0f - GetLevel(kGreen); }
    float GetYellow() const { return 1.0f - GetLevel(kBlue); }

    void SetRed(float level) { SetLevel(kRed, level); }
    void SetGreen(float level) { SetLevel(kGreen, level); }
    void SetBlue(float level) { SetLevel(kBlue, level); }
    void SetColdWhite(float level) { SetLevel(kColdWhite, level); }
    void SetWarmWhite(float level) { SetLevel(kWarmWhite, level); }
    void SetAmber(float level) { SetLevel(kAmber, level); }
    void SetUv(float level) { SetLevel(kUv, level); }
    // Setting cyan writes red, so SetCyan and SetRed overwrite each other.
    void SetCyan(float level) { SetComplement(kRed, level); }
    void SetMagenta(float level) { SetComplement(kGreen, level); }
    void SetYellow(float level) { SetComplement(kBlue, level); }

    CRgba GetRgba() const;
    uint32_t GetPacked() const;
    CRgba GetPreviewRgba() const;
    float GetBrightness() const;
    float Distance(const CColour16& other) const;

    void Scale(float factor);
    void ScaledFrom(const CColour16& source, float factor);
    CColour16& operator+=(const CColour16& other);
    CColour16& operator-=(const CColour16& other);
    friend CColour16 operator-(const CColour16& a, const CColour16& b);
    void MaxWith(const CColour16& other);
    static CColour16 Interpolate(const CColour16& a, const CColour16& b, float factor);

    std::string GetHexText() const;
    std::string GetRgbcwauText() const;
    void Parse(const std::string& text);

    static uint16_t ByteToChannel(uint8_t component);
    static uint16_t LevelToChannel(float level);

private:
    // 0xFFFF gives exactly 1.0, and 0x8000 about 0.5.
    float GetLevel(int channel) const { return static_cast<float>(m_channels[channel]) / 65535.0f; }
    void SetLevel(int channel, float level) { m_channels[channel] = LevelToChannel(level); }
    void SetComplement(int channel, float level);
    // Drops the low byte: 0x80FF reads as 0x80.
    uint8_t HighByte(int channel) const { return static_cast<uint8_t>(m_channels[channel] >> 8); }

    // Filled by every constructor; copies are member-wise.
    uint16_t m_channels[kChannels];
};
