#pragma once

#include "util/KelmarImage.h"
#include "util/Rgba.h"

class CCoordinate;

// The picture of a pan/tilt position: a 32 x 32 black square with green
// centre lines and a 5 x 5 plus-sign marker placed at the coordinate
// (x -1 at the left edge, y +1 at the top). Not a widget: the attribute
// renderer draws it into cells through the one instance, GetAxisImage().
class CAxisImage
{
public:
    static const CRgba kCentreLineColour;

    CAxisImage();

    // Rebuilds both pictures in the marker colour; the current colour again
    // does nothing.
    void SetColour(const CRgba& colour);
    CRgba GetColour() const { return m_colour; }
    // The target becomes the crosshair with the marker at the position; the
    // marker is clipped at the edges. The mode is not used.
    void Render(CKelmarImage& target, const CCoordinate& position, int mode) const;

    const CKelmarImage& GetMarker() const { return m_marker; }
    const CKelmarImage& GetBackground() const { return m_background; }

private:
    CKelmarImage m_marker;
    CKelmarImage m_background;
    CRgba m_colour;
};

CAxisImage& GetAxisImage();
