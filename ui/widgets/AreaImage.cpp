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
    if (m_autoSize)
    {
        SetWidth(m_image.GetWidth());
        SetHeight(m_image.GetHeight());
    }
}

void CAreaImage::SetImage(const CKelmarImage& image)
{
    if (image == m_image)
    {
        return;
    }
    m_image = image;
    Invalidate();
    SetWidth(m_image.GetWidth());
    SetHeight(m_image.GetHeight());
}

void CAreaImage::SetBrightness(float brightness)
{
    if (brightness != m_brightness)
    {
        m_brightness = brightness;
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
    CKelmarImage scaled(GetLocalRect());
    scaled.ScaleFrom(m_image, true);
    scaled.ScaleBrightness(m_brightness);
    DrawImageAtOrigin(scaled);
}

void CAreaImage::OnMouseDown(const CPoint&, int, bool& consumed)
{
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
