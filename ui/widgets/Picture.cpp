#include "ui/widgets/Picture.h"

#include "ui/graphics/Area.h"

#include <SDL.h>

CPicture& CPicture::operator=(const CKelmarImage& image)
{
    // The surface lies over the old pixels: it goes before they may.
    m_surface.reset();
    m_image = image;
    m_opaque = !image.IsEmpty();
    const uint32_t* pixels = image.GetPixels();
    for (uint32_t i = 0; m_opaque && i < image.GetPixelCount(); ++i)
    {
        // Packed 0xAABBGGRR.
        m_opaque = (pixels[i] >> 24) == 0xFF;
    }
    return *this;
}

SDL_Surface* CPicture::GetSurface() const
{
    if (!m_surface && !m_image.IsEmpty())
    {
        // The image's words are 0xAABBGGRR: the masks say so, and SDL reads
        // the picture where it lies instead of a converted copy. Nothing
        // writes through the surface; the image keeps the buffer unchanged
        // while it is held here, as a change would give it a buffer of its
        // own (and this picture changes only through the assignment above).
        void* pixels = const_cast<uint32_t*>(m_image.GetPixels());
        m_surface.reset(SDL_CreateRGBSurfaceFrom(pixels, m_image.GetWidth(), m_image.GetHeight(), 32,
                                                 m_image.GetWidth() * 4, 0x000000FFu, 0x0000FF00u,
                                                 0x00FF0000u, 0xFF000000u));
        if (m_surface && m_opaque)
        {
            // Nothing to blend: a plain copy.
            SDL_SetAlpha(m_surface.get(), 0, SDL_ALPHA_OPAQUE);
        }
    }
    return m_surface.get();
}

void CPicture::Draw(CArea& area, const CPoint& point) const
{
    if (SDL_Surface* surface = GetSurface())
    {
        area.BlitSurface(point, surface);
    }
}

void CPicture::CFreeSurface::operator()(SDL_Surface* surface) const
{
    SDL_FreeSurface(surface);
}
