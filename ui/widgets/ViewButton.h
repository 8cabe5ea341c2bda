#pragma once

#include "ui/widgets/AreaButton.h"
#include "util/KelmarImage.h"
#include "util/Rgba.h"

// The button of every view and dialog: no skin picture, but its background
// colour, a frame from the glyph manager tinted with its foreground colour,
// an optional icon scaled to fit and a multi-line caption whose colours
// follow the on and pressed states. Everything else is the push button's.
// 100 x 40; "positive" on a press, "negative" on a press while disabled.
class CViewButton : public CAreaButton
{
public:
    // The built size: a caption of two lines reads whole at this height.
    static constexpr int32_t kWidth = 100;
    static constexpr int32_t kHeight = 40;

    CViewButton(CArea* parent, int32_t mode);
    // The foreground colour taken before anything is built.
    CViewButton(CArea* parent, int32_t mode, const CRgba& foreground);

    // When set, the icon is recoloured with 60 % of the foreground colour
    // (now and at every later change); clearing it leaves the icon as it is.
    void SetTintIcon(bool tint);
    bool IsTintIcon() const { return m_tintIcon; }

    void SetForegroundColour(const CRgba& colour) override;
    void SetBackgroundColour(const CRgba& colour) override;
    void SetIcon(const CKelmarImage& icon) override;
    void UpdateLook() override;
    void Layout() override;
    void Draw() override;

private:
    void Build();
    void TintIcon();

    CKelmarImage m_frameOffUp;
    CKelmarImage m_frameOffDown;
    CKelmarImage m_frameOnUp;
    CKelmarImage m_frameOnDown;
    bool m_tintIcon = false;
};
