#pragma once

#include "util/KelmarImage.h"
#include "util/Point.h"

#include <memory>

class CArea;
struct SDL_Surface;

// A skin picture drawn often and changed seldom: the screen blits it from a
// surface laid over the picture's own pixels, kept until the picture
// changes, and a picture without any transparent pixel is copied rather
// than blended. The pixels are the skin's: every picture and widget showing
// the same skin picture holds one buffer. The main screen's large
// backgrounds repaint this way.
class CPicture
{
public:
    CPicture() = default;
    CPicture& operator=(const CKelmarImage& image);

    const CKelmarImage& Image() const { return m_image; }
    uint16_t GetWidth() const { return m_image.GetWidth(); }
    uint16_t GetHeight() const { return m_image.GetHeight(); }
    bool IsOpaque() const { return m_opaque; }

    void Draw(CArea& area, const CPoint& point) const;
    // The surface Draw blits (made on the first call), null for an empty
    // picture or one SDL could not wrap.
    SDL_Surface* GetSurface() const;

private:
    struct CFreeSurface
    {
        void operator()(SDL_Surface* surface) const;
    };

    CKelmarImage m_image;
    bool m_opaque = false;
    mutable std::unique_ptr<SDL_Surface, CFreeSurface> m_surface;
};
