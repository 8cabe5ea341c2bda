#pragma once

#include "ui/graphics/Area.h"
#include "util/KelmarImage.h"

#include <string>

// One picture, a glyph or a given image: drawn in its own size with the
// area taking that size (auto-size), or resampled to the area's size with a
// brightness factor. It reports presses and releases, so it serves as an
// icon button. Both callbacks share one context (the setter called last
// gives it) and count as set when their function is.
class CAreaImage : public CArea
{
public:
    typedef void (*Callback)(void* context, CAreaImage* image);

    // The glyph at size 32; an empty picture when the page or glyph is
    // missing.
    CAreaImage(CArea* parent, const std::string& page, const std::string& glyph, bool autoSize);
    CAreaImage(CArea* parent, const CKelmarImage& image, bool autoSize);

    // A different picture is copied and the area takes its size, with or
    // without auto-size.
    void SetImage(const CKelmarImage& image);
    const CKelmarImage& GetImage() const { return m_image; }
    // Applied to a resampled picture only.
    void SetBrightness(float brightness);
    float GetBrightness() const { return m_brightness; }
    void SetPressCallback(void* context, Callback function);
    void SetReleaseCallback(void* context, Callback function);

    void Draw() override;
    void OnMouseDown(const CPoint& point, int button, bool& consumed) override;
    void OnMouseUp(const CPoint& point, bool& consumed) override;

private:
    void FitToImage();

    CKelmarImage m_image;
    Callback m_pressFunction = nullptr;
    Callback m_releaseFunction = nullptr;
    void* m_context = nullptr;
    bool m_autoSize;
    float m_brightness = 1.0f;
    // The resampled picture as last drawn; rebuilt when the picture, the
    // brightness or the size changes.
    CKelmarImage m_scaled;
    bool m_scaledStale = true;
};
