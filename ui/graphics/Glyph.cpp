#include "ui/graphics/Glyph.h"

#include <cstdlib>

void CGlyph::AddImageFile(const std::string& path)
{
    CKelmarImage image;
    image.LoadFromFile(path);
    m_images.push_back(std::move(image));
}

void CGlyph::GetNearest(CKelmarImage& output, int32_t wanted) const
{
    int64_t best = 10000;
    for (const CKelmarImage& image : m_images)
    {
        const int64_t width = image.GetWidth();
        if (std::llabs(width - wanted) < std::llabs(best - wanted))
        {
            best = width;
            output = image;
        }
    }
}
