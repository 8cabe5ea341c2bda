#pragma once

#include <cstdint>
#include <string>

class CColour16;
struct SDL_PixelFormat;

// An 8-bit colour packed 0xAABBGGRR, so pixel buffers are plain arrays of it
// and a colour compares and copies as one word.
class CRgba
{
public:
    CRgba() = default;
    CRgba(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha);
    explicit CRgba(uint32_t packed) : m_packed(packed) {}
    CRgba(const CColour16& colour);
    CRgba(const CRgba& other) = default;
    CRgba& operator=(const CRgba& other) = default;

    bool operator==(const CRgba& other) const { return m_packed == other.m_packed; }
    bool operator!=(const CRgba& other) const { return m_packed != other.m_packed; }

    uint32_t GetPacked() const { return m_packed; }

    uint8_t GetRed() const { return static_cast<uint8_t>(m_packed & 0xFF); }
    uint8_t GetGreen() const { return static_cast<uint8_t>((m_packed >> 8) & 0xFF); }
    uint8_t GetBlue() const { return static_cast<uint8_t>((m_packed >> 16) & 0xFF); }
    uint8_t GetAlpha() const { return static_cast<uint8_t>((m_packed >> 24) & 0xFF); }

    void SetRed(unsigned int red);
    void SetGreen(unsigned int green);
    void SetBlue(unsigned int blue);
    void SetAlpha(uint8_t alpha);

    void SetRgb(uint8_t red, uint8_t green, uint8_t blue);
    void CopyRgb(const CRgba& other);
    void SetAlphaLevel(float level);
    void ScaleAlpha(float factor);

    void Scaled(const CRgba& source, float factor);
    void Scale(float factor);
    void AddSaturated(const CRgba& other);
    void Blend(const CRgba& a, const CRgba& b, float factor);
    float GetBrightness() const;
    float GetAlphaFactor() const { return static_cast<float>(GetAlpha()) / 255.0f; }

    // Blend for red, green and blue only; the alpha of a stays.
    void BlendKeepAlpha(const CRgba& a, const CRgba& b, float factor);
    // Every channel, alpha included, the larger of the two.
    void MaxWith(const CRgba& other);
    // Red, green and blue the smaller of the two; opaque.
    void MinRgb(const CRgba& other);
    // Euclidean distance of red, green and blue; alpha is ignored.
    float Distance(const CRgba& other) const;
    // Raises the lightness by the amount (capped at 1); alpha stays.
    void AddLightness(float amount);
    // Channel-wise product with the colour; alpha stays.
    void Multiply(const CRgba& colour);
    // The colour as it shows over black, made opaque.
    void FlattenOnBlack();

    uint32_t MapToSurface(const SDL_PixelFormat* format) const;
    void SetHls(double hue, float lightness, float saturation);
    void Random();

    std::string GetHexText() const;
    void Parse(const std::string& text);

private:
    void SetComponent(int shift, unsigned int value);

    uint32_t m_packed = 0xFF000000u;
};
