#include "util/KelmarImage.h"

#include <algorithm>

CKelmarImage::CKelmarImage(uint32_t width, uint32_t height)
    : m_width(static_cast<uint16_t>(std::min(width, kMaxSide))),
      m_height(static_cast<uint16_t>(std::min(height, kMaxSide)))
{
    m_pixels.assign(static_cast<size_t>(m_width) * m_height, kOpaqueBlack);
}

uint32_t CKelmarImage::GetPixel(uint32_t column, uint32_t row) const
{
    if (column >= m_width || row >= m_height)
    {
        return kTransparentBlack;
    }
    return m_pixels[static_cast<size_t>(row) * m_width + column];
}

void CKelmarImage::SetPixel(uint32_t column, uint32_t row, uint32_t colour)
{
    if (column >= m_width || row >= m_height)
    {
        return;
    }
    m_pixels[static_cast<size_t>(row) * m_width + column] = colour;
}

bool CKelmarImage::operator==(const CKelmarImage& other) const
{
    return m_width == other.m_width && m_height == other.m_height && m_pixels == other.m_pixels;
}
