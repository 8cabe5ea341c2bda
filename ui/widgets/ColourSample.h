#pragma once

#include "ui/graphics/Area.h"
#include "util/KelmarImage.h"

// A framed sample of the widget's own foreground colour with a
// half-transparent inner fill; reports a touch (counts as set when its
// function is). 40 x 40.
class CColourSample : public CArea
{
public:
    typedef void (*Callback)(void* context, CColourSample* sample);

    explicit CColourSample(CArea* parent);

    void SetCallback(void* context, Callback function);
    const CKelmarImage& GetImage() const { return m_image; }
    // Where the inner fill lies; empty on a small sample.
    CRect GetInnerRect() const;

    // A new colour tints frame and fill at once.
    void SetForegroundColour(const CRgba& colour) override;
    void Layout() override;
    void Draw() override;
    void OnMouseDown(const CPoint& point, int button, bool& consumed) override;

private:
    Callback m_function = nullptr;
    void* m_context = nullptr;
    CKelmarImage m_image;
};
