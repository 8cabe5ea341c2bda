#pragma once

#include "ui/widgets/Picture.h"
#include "ui/graphics/Area.h"
#include "util/KelmarImage.h"

class CAreaViewProgrammer;
class CProxyTavrik;

// The fixed frame in the lower right of the main screen that holds the
// programmer view: it draws its skin picture, takes the picture's size and
// keeps the view in a fixed inner rectangle.
class CAreaProgrammer : public CArea
{
public:
    // The width of the strip at XGA+.
    static constexpr int32_t kXgaPlusWidth = 520;

    CAreaProgrammer(CArea* parent, CProxyTavrik* root);
    ~CAreaProgrammer() override;

    void SetScreenSize(int index);
    int GetScreenSize() const { return m_screenSize; }
    CAreaViewProgrammer* GetView() const { return m_view; }
    // How many times a background was loaded (tests).
    int GetBackgroundLoads() const { return m_backgroundLoads; }

    void Layout() override;
    void Draw() override;
    CRect GetContentRect() const override;

private:
    CProxyTavrik* m_root;
    CAreaViewProgrammer* m_view = nullptr;
    CPicture m_background;
    int m_screenSize = 15;
    int m_backgroundLoads = 0;
};
