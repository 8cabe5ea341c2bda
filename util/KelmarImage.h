#pragma once

#include <cstdint>
#include <vector>

// A 32-bit RGBA raster that owns its pixels and is copied by value. A pixel
// is packed 0xAABBGGRR. An empty image holds no buffer at all, so images
// that are never drawn (most typed values) cost nothing.
class CKelmarImage
{
public:
    static constexpr uint32_t kMaxSide = 5120;
    static constexpr uint32_t kOpaqueBlack = 0xFF000000u;
    static constexpr uint32_t kTransparentBlack = 0x00000000u;

    CKelmarImage() = default;
    // Sides above 5120 are clamped, never refused; every pixel opaque black.
    CKelmarImage(uint32_t width, uint32_t height);

    uint16_t GetWidth() const { return m_width; }
    uint16_t GetHeight() const { return m_height; }
    uint32_t GetPixelCount() const { return static_cast<uint32_t>(m_pixels.size()); }
    bool IsEmpty() const { return m_pixels.empty(); }

    // Transparent black outside the image.
    uint32_t GetPixel(uint32_t column, uint32_t row) const;
    // Ignored outside the image.
    void SetPixel(uint32_t column, uint32_t row, uint32_t colour);

    bool operator==(const CKelmarImage& other) const;
    bool operator!=(const CKelmarImage& other) const { return !(*this == other); }

private:
    std::vector<uint32_t> m_pixels;
    uint16_t m_width = 0;
    uint16_t m_height = 0;
};
