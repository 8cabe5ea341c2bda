#pragma once

#include "ui/graphics/Surface.h"
#include "util/KelmarImage.h"
#include "util/Point.h"

#include <memory>

class CArea;

// A skin picture drawn often and changed seldom: the screen surface made
// from it is kept until the picture changes, and a picture without any
// transparent pixel is copied rather than blended. The main screen's large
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

private:
    CKelmarImage m_image;
    bool m_opaque = false;
    mutable std::unique_ptr<CSurface> m_surface;
};
