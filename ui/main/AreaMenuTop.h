#pragma once

#include "ui/widgets/Picture.h"
#include "ui/graphics/Area.h"
#include "util/Rect.h"

#include <string>

class CAreaImage;
class CWindowStack;

// The display's top menu: power (the power-off panel while held) and
// options (opens the options window, closes it again). Hidden at WSVGA,
// where the left and right menus carry the two commands.
class CAreaMenuTop : public CArea
{
public:
    static constexpr int kPowerWindow = 12;
    static constexpr int kOptionsWindow = 8;

    explicit CAreaMenuTop(CWindowStack* display);
    ~CAreaMenuTop() override;

    void SetScreenSize(int index);
    void SetWindowId(int window);
    void UpdateButtons();

    int GetPressedZone() const { return m_pressedZone; }
    int GetWindowId() const { return m_window; }
    const CRect& GetPowerZone() const { return m_powerZone; }
    const CRect& GetOptionsZone() const { return m_optionsZone; }
    CAreaImage* GetPowerImage() const { return m_powerImage; }
    CAreaImage* GetOptionsImage() const { return m_optionsImage; }
    std::string GetFaceName() const;

    // Neither reaches the children nor runs a pending layout, so the lit
    // images keep their state while the menu is hidden.
    void SetVisible(bool visible) override;
    void Draw() override;
    void OnMouseDown(const CPoint& point, int button, bool& consumed) override;
    void OnMouseUp(const CPoint& point, bool& consumed) override;

    void OnButtonPress(CAreaImage* image);
    void OnButtonRelease(CAreaImage* image);

private:
    static void OnImagePress(void* context, CAreaImage* image);
    static void OnImageRelease(void* context, CAreaImage* image);

    CAreaImage* m_powerImage = nullptr;
    CAreaImage* m_optionsImage = nullptr;
    int m_pressedZone = 0;
    CRect m_powerZone;
    CRect m_optionsZone;
    int m_window = 1;
    std::string m_releaseSound = "menu_up";
    std::string m_pressSound = "menu_down";
    CWindowStack* m_display;
    int m_screenSize = 15;
    // The face last drawn and its name: a face is loaded once per change.
    CPicture m_face;
    std::string m_faceName;
};
