/*
 * Builds and draws the pan/tilt crosshair picture. SetColour rebuilds a 32 x 32 background with
 * green centre lines and a 5 x 5 plus-sign marker in the given colour. Render copies that
 * background into the target and pastes the marker at the pixel for the coordinate. GetAxisImage
 * hands out one shared instance, so a colour change shows in every later render.
 */
#include "ui/widgets/AxisImage.h"

#include "util/Coordinate.h"

#include <algorithm>
#include <cmath>

namespace
{
// A coordinate far outside -1..1 puts the marker off the picture anyway;
// bounding it keeps the pixel arithmetic inside int.
float Bounded(float value)
{
    return std::min(std::max(value, -100.0f), 100.0f);
}
} // namespace

const CRgba CAxisImage::kCentreLineColour(0, 144, 0, 255);

// m_colour starts black so that the SetColour call below differs from it and is not skipped by the
// equality check.
CAxisImage::CAxisImage() : m_colour(0, 0, 0, 255)
{
    SetColour(CRgba(208, 208, 208, 255));
}

void CAxisImage::SetColour(const CRgba& colour)
{
    if (colour == m_colour)
    {
        return;
    }
    m_colour = colour;
    // Assigning a new image makes each rebuild start from a blank 32 x 32 picture.
    m_background = CKelmarImage(32, 32);
    const int32_t width = m_background.GetWidth();
    const int32_t height = m_background.GetHeight();
    // For 32 pixels, height * 0.5 gives row 16 and width * 0.5 gives column 16, where the two
    // lines cross.
    m_background.DrawLine(0, static_cast<int32_t>(height * 0.5), width - 1,
                          static_cast<int32_t>(height * 0.5), kCentreLineColour);
    m_background.DrawLine(static_cast<int32_t>(width * 0.5), 0, static_cast<int32_t>(width * 0.5), height - 1,
                          kCentreLineColour);
    m_marker.Resize(5, 5, false);
    CRgba clear = colour;
    clear.SetAlpha(0);
    // The marker is cleared to the colour at alpha 0, and only the plus sign is then drawn at
    // alpha 255.
    m_marker.Fill(clear, false);
    CRgba solid = colour;
    solid.SetAlpha(255);
    m_marker.DrawLine(0, 2, 4, 2, solid);
    m_marker.DrawLine(2, 0, 2, 4, solid);
}

void CAxisImage::Render(CKelmarImage& target, const CCoordinate& position, int) const
{
    target = m_background;
    // A NaN or infinite position leaves the plain crosshair with no marker.
    if (!std::isfinite(position.GetX()) || !std::isfinite(position.GetY()))
    {
        return;
    }
    const float x = Bounded(position.GetX());
    const float y = Bounded(position.GetY());
    const int32_t width = target.GetWidth();
    const int32_t height = target.GetHeight();
    // Example: x 0 and width 32 give 16, minus 5 / 2 = 2, so column 14; the marker's centre pixel
    // then sits on the vertical line. x -1 gives column -2.
    const int32_t column =
        static_cast<int32_t>((x + 1.0f) * 0.5f * static_cast<float>(width)) - m_marker.GetWidth() / 2;
    // y is inverted. y +1 gives (1 - 1) * 32 - 2 = row -2 at the top, and y -1 gives 32 - 2 = row
    // 30.
    const int32_t row = static_cast<int32_t>((1.0f - (y + 1.0f) * 0.5f) * static_cast<float>(height)) -
                        m_marker.GetHeight() / 2;
    target.PasteOpaque(CPoint(column, row), m_marker);
}

CAxisImage& GetAxisImage()
{
    // The function-local static is built on the first call and shared after that.
    static CAxisImage axisImage;
    return axisImage;
}
