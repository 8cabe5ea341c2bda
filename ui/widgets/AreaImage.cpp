/*
 * Implements the picture widget. Auto-size areas draw the picture as it is. Other areas draw a
 * resampled copy scaled by the brightness factor. Draw rebuilds that copy only when it is flagged
 * stale or no longer matches the area's size. Press and release callbacks fire only while the area
 * is enabled.
 */
#include "ui/widgets/AreaImage.h"

#include "ui/graphics/GlyphManager.h"

CAreaImage::CAreaImage(CArea* parent, const std::string& page, const std::string& glyph, bool autoSize)
    : CArea(parent), m_image(GetGlyphManager().GetGlyph(page, glyph, 32)), m_autoSize(autoSize)
{
    SetName("CAreaImage");
    FitToImage();
}

CAreaImage::CAreaImage(CArea* parent, const CKelmarImage& image, bool autoSize)
    : CArea(parent), m_image(image), m_autoSize(autoSize)
{
    SetName("CAreaImage");
    FitToImage();
}

void CAreaImage::FitToImage()
{
    // Without auto-size, the area keeps whatever size its parent gives it.
    if (m_autoSize)
    {
        SetWidth(m_image.GetWidth());
        SetHeight(m_image.GetHeight());
    }
}

void CAreaImage::SetImage(const CKelmarImage& image)
{
    // An equal picture returns early, so there is no resample, repaint or resize.
    if (image == m_image)
    {
        return;
    }
    m_image = image;
    m_scaledStale = true;
    Invalidate();
    SetWidth(m_image.GetWidth());
    SetHeight(m_image.GetHeight());
}

void CAreaImage::SetBrightness(float brightness)
{
    if (brightness != m_brightness)
    {
        m_brightness = brightness;
        m_scaledStale = true;
        Invalidate();
    }
}

void CAreaImage::SetPressCallback(void* context, Callback function)
{
    m_context = context;
    m_pressFunction = function;
}

void CAreaImage::SetReleaseCallback(void* context, Callback function)
{
    m_context = context;
    m_releaseFunction = function;
}

void CAreaImage::Draw()
{
    if (m_autoSize)
    {
        DrawImageAtOrigin(m_image);
        return;
    }
    // The size is checked too, because a parent can resize the area without going through these
    // setters.
    if (m_scaledStale || m_scaled.GetWidth() != GetWidth() || m_scaled.GetHeight() != GetHeight())
    {
        m_scaled = CKelmarImage(GetLocalRect());
        m_scaled.ScaleFrom(m_image, true);
        m_scaled.ScaleBrightness(m_brightness);
        m_scaledStale = false;
    }
    DrawImageAtOrigin(m_scaled);
}

void CAreaImage::OnMouseDown(const CPoint&, int, bool& consumed)
{
    // The press is consumed even when disabled or without a callback, so it does not reach the
    // areas underneath.
    if (IsEnabled() && m_pressFunction)
    {
        m_pressFunction(m_context, this);
    }
    consumed = true;
}

void CAreaImage::OnMouseUp(const CPoint&, bool& consumed)
{
    if (IsEnabled() && m_releaseFunction)
    {
        m_releaseFunction(m_context, this);
    }
    consumed = true;
}
