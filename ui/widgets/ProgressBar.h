#pragma once

#include "ui/graphics/Area.h"
#include "util/KelmarImage.h"

#include <string>

// How far something has got: a framed bar in the lower half that fills from
// the left, with a caption above it. 200 x 80, font size 11, the caption
// "progress" translated and in capitals.
class CProgressBar : public CArea
{
public:
    explicit CProgressBar(CArea* parent);

    // Limited to 0..1 (a value below 0 would fill a negative width); a value
    // that is not a number counts as 0.
    void SetValue(float value);
    float GetValue() const { return m_value; }
    float GetMaximum() const { return m_maximum; }
    // Taken as it is, without translation.
    void SetCaption(const std::string& caption);
    std::string GetCaption() const { return m_caption; }
    // The filled width of the bar at the current value.
    int32_t GetFillWidth() const;

    void Layout() override {}
    void Draw() override;

private:
    std::string m_caption;
    float m_value = 0.0f;
    float m_maximum = 1.0f;
    CKelmarImage m_barImage;
};
