#pragma once

#include "ui/graphics/Area.h"
#include "util/KelmarImage.h"

// One beat lamp, lit or unlit; its two pictures are scaled to its size once
// per size.
class CDot : public CArea
{
public:
    explicit CDot(CArea* parent);

    void SetOn(bool on);
    bool IsOn() const { return m_on; }
    bool IsBuilt() const { return m_built; }

    void Layout() override;
    void Draw() override;
    void OnMouseDown(const CPoint& point, int button, bool& consumed) override {}
    void OnMouseMove(const CPoint& point) override;
    void OnMouseUp(const CPoint& point, bool& consumed) override {}
    void OnMouseWheel(const CPoint& point, int step, bool& consumed) override {}

private:
    bool m_on = false;
    CKelmarImage m_onImage;
    CKelmarImage m_offImage;
    bool m_built = false;
};
