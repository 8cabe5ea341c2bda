#pragma once

#include "ui/widgets/Picture.h"
#include "ui/widgets/WindowStack.h"
#include "util/KelmarImage.h"

#include <functional>

class CAreaImage;
class CAreaLed;
class CAreaMenuLeft;
class CAreaMenuRight;
class CAreaMenuTop;
class CAreaViewBoot;
class CAreaViewCueListManager;
class CAreaViewGroup;
class CAreaViewOptions;
class CAreaViewPatch;
class CAreaViewPlay;
class CAreaViewStackListManager;
class CAreaViewStatus;
class CDialogGroupMember;
class CDialogPower;
class CProxyTavrik;
class CPrxBootManager;
class CPrxDeviceManager;
class CPrxMidiManager;
class CPrxOptions;
class CPrxPlayback;
class CViewCueList;
class CViewPlayback;
class CViewStackList;
class CWindow;

// The framed display in the middle of the main screen: the three menus, the
// status picture with its interface, MIDI and joystick LEDs, and the
// central windows, exactly one of which shows: the one whose id is on top
// of the window stack. The start-up view (0) and the power-off panel (12)
// exist only while their id is on top.
class CAreaDisplay : public CWindowStack
{
public:
    typedef void (*PlaybackCallback)(void* context, CArea* sender, CPrxPlayback* playback);

    // The start-up view stays this long after the engine reports the
    // start-up finished.
    static constexpr float kBootLeaveSeconds = 0.5f;

    enum WindowId
    {
        kWindowBoot = 0,
        kWindowNone = 1,
        kWindowPatch = 2,
        kWindowGroups = 3,
        kWindowGroupMember = 4,
        kWindowPlay = 5,
        kWindowStackListManager = 6,
        kWindowStackList = 7,
        kWindowOptions = 8,
        kWindowCueListManager = 9,
        kWindowCueList = 10,
        kWindowPlayback = 11,
        kWindowPower = 12,
        kWindowStatus = 13
    };

    CAreaDisplay(CArea* parent, CProxyTavrik* root);
    ~CAreaDisplay() override;

    // The joystick the display's LED shows: the application's joystick
    // manager (notifies when a joystick is found) and whether one is open.
    static void SetJoystick(CSubject* subject, const std::function<bool()>& isOpen);

    void SetCallback(void* context, PlaybackCallback function);
    void SetScreenSize(int index);
    int GetScreenSize() const { return m_screenSize; }
    void CheckBootFinished();
    static void OnStatusViewPlayback(void* context, CArea* sender, CPrxPlayback* playback);

    CAreaMenuLeft* GetMenuLeft() const { return m_menuLeft; }
    CAreaMenuRight* GetMenuRight() const { return m_menuRight; }
    CAreaMenuTop* GetMenuTop() const { return m_menuTop; }
    CAreaImage* GetStatusImage() const { return m_statusImage; }
    CAreaViewStatus* GetStatusView() const { return m_status; }
    CAreaLed* GetInterfaceLed() const { return m_interfaceLed; }
    CAreaLed* GetMidiLed() const { return m_midiLed; }
    CAreaLed* GetJoystickLed() const { return m_joystickLed; }
    CAreaViewBoot* GetBootView() const { return m_bootView; }
    CDialogPower* GetPowerPanel() const { return m_powerPanel; }
    // The central window of an id (2 to 11 and 13); null for the others.
    CArea* GetWindow(int id) const;
    const CKelmarImage& GetBackground() const { return m_background.Image(); }

    void ShowWindow() override;
    void Update(CSubject* subject, int code) override;
    void Layout() override;
    void Draw() override;
    void OnTick(float seconds) override;
    void OnModalClosed(CArea* dialog, int result) override;
    CRect GetContentRect() const override;

private:
    template <class T> T* AddWindow(bool navigates);

    CProxyTavrik* m_root;
    CPrxOptions* m_options = nullptr;
    CPrxDeviceManager* m_deviceManager = nullptr;
    CPrxMidiManager* m_midiManager = nullptr;
    CPrxBootManager* m_bootManager = nullptr;
    CSubject* m_joystick = nullptr;
    CAreaMenuLeft* m_menuLeft = nullptr;
    CAreaMenuRight* m_menuRight = nullptr;
    CAreaMenuTop* m_menuTop = nullptr;
    CAreaImage* m_statusImage = nullptr;
    CAreaLed* m_interfaceLed = nullptr;
    CAreaLed* m_midiLed = nullptr;
    CAreaLed* m_joystickLed = nullptr;
    CViewStackList* m_stackList = nullptr;
    CViewPlayback* m_playback = nullptr;
    CDialogGroupMember* m_groupMember = nullptr;
    CAreaViewStatus* m_status = nullptr;
    CAreaViewPatch* m_patch = nullptr;
    CAreaViewGroup* m_groups = nullptr;
    CAreaViewCueListManager* m_cueListManager = nullptr;
    CViewCueList* m_cueList = nullptr;
    CAreaViewStackListManager* m_stackListManager = nullptr;
    CAreaViewPlay* m_play = nullptr;
    CAreaViewOptions* m_optionsView = nullptr;
    CAreaViewBoot* m_bootView = nullptr;
    CDialogPower* m_powerPanel = nullptr;
    CPicture m_background;
    bool m_bootFinished = false;
    float m_bootTimer = 0.0f;
    void* m_context = nullptr;
    PlaybackCallback m_function = nullptr;
    int m_screenSize = 15;
    // While the constructor builds the display, the first push shows
    // nothing: the menus and windows do not exist yet.
    bool m_building = true;
};
