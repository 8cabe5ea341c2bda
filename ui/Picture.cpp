/*
 * Holds a skin image with a lazily built screen surface; assignment drops the surface and rescans
 * alpha, and Draw builds the surface again on first use.
 */
#include "ui/Picture.h"

#include "ui/graphics/Area.h"

#include <SDL.h>

CPicture& CPicture::operator=(const CKelmarImage& image)
{
    m_image = image;
    m_surface.reset();
    m_opaque = !image.IsEmpty();
    const uint32_t* pixels = image.GetPixels();
    // Stops at the first pixel whose alpha byte is below 0xFF; an empty image stays non-opaque.
    for (uint32_t i = 0; m_opaque && i < image.GetPixelCount(); ++i)
    {
        // Packed 0xAABBGGRR.
        m_opaque = (pixels[i] >> 24) == 0xFF;
    }
    return *this;
}

void CPicture::Draw(CArea& area, const CPoint& point) const
{
    if (m_image.IsEmpty())
    {
        return;
    }
    if (!m_surface)
    {
        m_surface.reset(new CSurface(m_image));
        if (m_opaque && m_surface->Get())
        {
            // Nothing to blend: a plain copy.
            SDL_SetAlpha(m_surface->Get(), 0, SDL_ALPHA_OPAQUE);
        }
    }
    area.BlitSurface(point, m_surface->Get());
}
