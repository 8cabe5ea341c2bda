#pragma once

#include "ui/widgets/Picture.h"
#include "ui/graphics/Area.h"
#include "util/KelmarImage.h"
#include "util/Rect.h"

#include <string>

class CAreaButton;
class CAreaButtonLed;
class CAreaImage;
class CWindowStack;

// The display's right menu: patch, groups, stack lists, cue lists, play and
// options. A zone opens its view alone on the stack, or closes it when it
// is the view showing; the showing view's zone is lit.
class CAreaMenuRight : public CArea
{
public:
    static constexpr int kZones = 6;
    // The window of each zone, zones 1 to 6.
    static constexpr int kZoneWindows[kZones] = {2, 3, 6, 9, 5, 8};

    explicit CAreaMenuRight(CWindowStack* display);
    ~CAreaMenuRight() override;

    void SetScreenSize(int index);
    void SetWindowId(int window);
    void UpdateButtons();

    int GetPressedZone() const { return m_pressedZone; }
    int GetWindowId() const { return m_window; }
    const CRect& GetZone(int zone) const { return m_zones[zone - 1]; }
    CAreaImage* GetLitImage(int zone) const { return m_lit[zone - 1]; }
    CAreaButtonLed* GetLedButton(int zone) const { return m_leds[zone - 1]; }
    std::string GetFaceName() const;

    void Draw() override;
    void OnMouseDown(const CPoint& point, int button, bool& consumed) override;
    void OnMouseUp(const CPoint& point, bool& consumed) override;

    void OnButtonPress(CAreaImage* image);
    void OnButtonRelease(CAreaImage* image);
    void OnButtonClick(CAreaButton* button);

private:
    static void OnImagePress(void* context, CAreaImage* image);
    static void OnImageRelease(void* context, CAreaImage* image);
    static void OnLedClick(void* context, CAreaButton* button);
    // Pop when the zone's window shows, else the window alone on the stack.
    void RunZone(int zone);
    bool IsLedVariant() const { return m_leds[0] != nullptr; }

    CAreaImage* m_lit[kZones] = {};
    CAreaButtonLed* m_leds[kZones] = {};
    int m_pressedZone = 0;
    CRect m_zones[kZones];
    std::string m_releaseSound = "menu_up";
    std::string m_pressSound = "menu_down";
    int m_screenSize = 15;
    CKelmarImage m_background;
    // The face last drawn and its name: a face is loaded once per change.
    CPicture m_face;
    std::string m_faceName;
    CWindowStack* m_display;
    int m_window = 0;
};
