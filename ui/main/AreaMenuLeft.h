#pragma once

#include "ui/widgets/Picture.h"
#include "ui/graphics/Area.h"
#include "util/KelmarImage.h"
#include "util/Rect.h"

#include <string>

class CAreaButton;
class CAreaButtonLed;
class CAreaImage;
class CProxyTavrik;
class CWindowStack;

// The display's left menu: cut, copy, paste, undo, redo and power. The face
// is one skin picture per held zone ("menu_left_%u%s"); lit images over the
// zones show what can act. Application kind 4 shows LED buttons instead.
class CAreaMenuLeft : public CArea
{
public:
    static constexpr int kZones = 6;
    static constexpr int kPowerWindow = 12;

    CAreaMenuLeft(CWindowStack* display, CProxyTavrik* root);
    ~CAreaMenuLeft() override;

    void SetScreenSize(int index);
    void SetWindowId(int window);
    void UpdateButtons();

    int GetPressedZone() const { return m_pressedZone; }
    int GetScreenSize() const { return m_screenSize; }
    int GetWindowId() const { return m_window; }
    // Zones 1 to 6, in the menu's coordinates.
    const CRect& GetZone(int zone) const { return m_zones[zone - 1]; }
    CAreaImage* GetLitImage(int zone) const { return m_lit[zone - 1]; }
    CAreaButtonLed* GetLedButton(int zone) const { return m_leds[zone - 1]; }
    // The face's picture name for the pressed zone and size.
    std::string GetFaceName() const;

    void Update(CSubject* subject, int code) override;
    void Draw() override;
    void OnMouseDown(const CPoint& point, int button, bool& consumed) override;
    void OnMouseUp(const CPoint& point, bool& consumed) override;

    void OnButtonPress(CArea* child);
    void OnButtonClick(CAreaButton* button);
    void OnButtonRelease(CArea* child);

private:
    static void OnImagePress(void* context, CAreaImage* image);
    static void OnImageRelease(void* context, CAreaImage* image);
    static void OnLedPress(void* context, CAreaButton* button, int mouseButton);
    static void OnLedClick(void* context, CAreaButton* button);
    static void OnLedRelease(void* context, CAreaButton* button);
    void RunZone(int zone);
    void PlaySound(const std::string& name) const;
    bool IsLedVariant() const { return m_leds[0] != nullptr; }

    CProxyTavrik* m_root;
    CAreaImage* m_lit[kZones] = {};
    CAreaButtonLed* m_leds[kZones] = {};
    int m_pressedZone = 0;
    CRect m_zones[kZones];
    std::string m_releaseSound = "menu_up";
    std::string m_pressSound = "menu_down";
    int m_screenSize = 15;
    int m_window = 0;
    CWindowStack* m_display;
    CKelmarImage m_background;
    // The face last drawn and its name: a face is loaded once per change.
    CPicture m_face;
    std::string m_faceName;
};
