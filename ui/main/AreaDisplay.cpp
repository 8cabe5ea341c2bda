/*
 * Builds and runs the framed display. The constructor takes the managers from the root, pushes the
 * boot id while m_building still stops ShowWindow, creates the menus, the status picture, the
 * three LEDs and the central windows, and observes the managers. It then clears m_building, forces
 * a screen size and shows the top window. ShowWindow matches the menus, LEDs and window visibility
 * to the id on top of the stack. Update sends each notification to the part it affects, OnTick
 * delays the boot view's leaving, and SetScreenSize with Layout pick the pictures and places for
 * each size and skin kind.
 */
#include "ui/main/AreaDisplay.h"

#include "engine/core/NotifyCode.h"
#include "proxy/ProxyTavrik.h"
#include "proxy/playback/PrxMidiManager.h"
#include "proxy/system/PrxBootManager.h"
#include "proxy/system/PrxDeviceManager.h"
#include "ui/main/AreaMenuLeft.h"
#include "ui/main/AreaMenuRight.h"
#include "ui/main/AreaMenuTop.h"
#include "ui/main/AreaViewBoot.h"
#include "ui/views/AreaViewCueListManager.h"
#include "ui/views/AreaViewGroup.h"
#include "ui/views/AreaViewOptions.h"
#include "ui/views/AreaViewPatch.h"
#include "ui/main/AreaViewPlay.h"
#include "ui/views/AreaViewStackListManager.h"
#include "ui/main/AreaViewStatus.h"
#include "ui/dialogs/DialogGroupMember.h"
#include "ui/dialogs/DialogPower.h"
#include "ui/widgets/SkinPictures.h"
#include "ui/views/ViewCueList.h"
#include "ui/main/ViewPlayback.h"
#include "ui/views/ViewStackList.h"
#include "ui/widgets/AreaImage.h"
#include "ui/widgets/AreaLed.h"

namespace
{
// A function-local static, so SetJoystick can store the joystick before any display exists. Each
// display reads it once, in its constructor, so a display built before SetJoystick observes no
// joystick.
CSubject*& JoystickSubject()
{
    static CSubject* subject = nullptr;
    return subject;
}

// Left empty until SetJoystick is called; ShowWindow tests it before calling, so an empty function
// means the LED is off.
std::function<bool()>& JoystickOpen()
{
    static std::function<bool()> isOpen;
    return isOpen;
}

// Where the display puts a menu, the status picture and the LEDs.
struct SPlaces
{
    CPoint left;
    CPoint right;
    CPoint top;
    CPoint status;
    // Ordered interface, MIDI, joystick, matching the leds array in Layout.
    CPoint leds[3];
};
} // namespace

// A null root leaves all four managers null; the code below checks each one before use.
CAreaDisplay::CAreaDisplay(CArea* parent, CProxyTavrik* root) : CWindowStack(parent), m_root(root)
{
    SetName("CAreaDisplay");
    if (root)
    {
        m_options = root->GetOptions();
        m_deviceManager = root->GetDeviceManager();
        m_midiManager = root->GetMidiManager();
        m_bootManager = root->GetBootManager();
    }
    // Pushed before any child exists; m_building is still true, so the ShowWindow this push may
    // cause returns at once.
    Push(kWindowBoot);
    m_menuLeft = new CAreaMenuLeft(this, root);
    AddChild(m_menuLeft);
    m_menuRight = new CAreaMenuRight(this);
    AddChild(m_menuRight);
    m_menuTop = new CAreaMenuTop(this);
    AddChild(m_menuTop);
    m_statusImage = new CAreaImage(this, SkinPictures::Load("menu_status"), true);
    AddChild(m_statusImage);
    m_interfaceLed = new CAreaLed(this);
    AddChild(m_interfaceLed);
    m_midiLed = new CAreaLed(this);
    AddChild(m_midiLed);
    m_joystickLed = new CAreaLed(this);
    AddChild(m_joystickLed);

    // Windows made with true get the stack's navigate callback; the status view is made with false
    // and reports playbacks through OnStatusViewPlayback instead.
    m_stackList = AddWindow<CViewStackList>(true);
    m_playback = AddWindow<CViewPlayback>(true);
    m_groupMember = AddWindow<CDialogGroupMember>(true);
    m_status = AddWindow<CAreaViewStatus>(false);
    m_status->SetCallback(this, &CAreaDisplay::OnStatusViewPlayback);
    m_patch = AddWindow<CAreaViewPatch>(true);
    m_groups = AddWindow<CAreaViewGroup>(true);
    m_cueListManager = AddWindow<CAreaViewCueListManager>(true);
    m_cueList = AddWindow<CViewCueList>(true);
    m_stackListManager = AddWindow<CAreaViewStackListManager>(true);
    m_play = AddWindow<CAreaViewPlay>(true);
    m_optionsView = AddWindow<CAreaViewOptions>(true);

    if (m_deviceManager)
    {
        Observe(m_deviceManager);
    }
    if (m_midiManager)
    {
        Observe(m_midiManager);
    }
    m_joystick = JoystickSubject();
    if (m_joystick)
    {
        Observe(m_joystick);
    }
    if (m_bootManager)
    {
        Observe(m_bootManager);
    }
    // Only from here on may ShowWindow touch the menus and windows.
    m_building = false;
    // SetScreenSize returns early when the index is unchanged, so the size is set to 15 first.
    // Then 9 differs from it, falls into the default case and loads the plain "display" pictures.
    m_screenSize = 15;
    SetScreenSize(9);
    // First real showing: with the boot id on top, this creates the boot view.
    ShowWindow();
    // If the engine already finished starting, ticks begin now rather than waiting for the boot
    // manager's next notification.
    CheckBootFinished();
}

CAreaDisplay::~CAreaDisplay() = default;

template <class T> T* CAreaDisplay::AddWindow(bool navigates)
{
    // Every window is built with the display and the root.
    T* window = new T(this, m_root);
    if (navigates)
    {
        window->SetNavigateCallback(static_cast<CWindowStack*>(this), &CWindowStack::OnNavigate);
    }
    AddChild(window, true);
    return window;
}

void CAreaDisplay::SetJoystick(CSubject* subject, const std::function<bool()>& isOpen)
{
    // Static: it only affects displays constructed afterwards.
    JoystickSubject() = subject;
    JoystickOpen() = isOpen;
}

void CAreaDisplay::SetCallback(void* context, PlaybackCallback function)
{
    m_context = context;
    m_function = function;
}

void CAreaDisplay::OnStatusViewPlayback(void* context, CArea* sender, CPrxPlayback* playback)
{
    // The context is the display itself, as registered in the constructor.
    CAreaDisplay* display = static_cast<CAreaDisplay*>(context);
    // Only the status view's reports are forwarded, and only after SetCallback has given a
    // function.
    if (sender == display->m_status && display->m_function)
    {
        display->m_function(display->m_context, display, playback);
    }
}

void CAreaDisplay::CheckBootFinished()
{
    // A nonzero value means start-up is done. Once the flag is set, ticks run until OnTick leaves
    // the boot view.
    if (m_bootManager && m_bootManager->GetValue())
    {
        m_bootFinished = true;
        SetWantsTicks(true);
    }
}

CArea* CAreaDisplay::GetWindow(int id) const
{
    // The boot, none and power ids return null, so the Layout loop over 2 to 13 skips them. The
    // boot view and the power panel are sized separately.
    switch (id)
    {
    case kWindowPatch:
        return m_patch;
    case kWindowGroups:
        return m_groups;
    case kWindowGroupMember:
        return m_groupMember;
    case kWindowPlay:
        return m_play;
    case kWindowStackListManager:
        return m_stackListManager;
    case kWindowStackList:
        return m_stackList;
    case kWindowOptions:
        return m_optionsView;
    case kWindowCueListManager:
        return m_cueListManager;
    case kWindowCueList:
        return m_cueList;
    case kWindowPlayback:
        return m_playback;
    case kWindowStatus:
        return m_status;
    default:
        return nullptr;
    }
}

void CAreaDisplay::ShowWindow()
{
    // During construction the menus and LEDs are still null.
    if (m_building)
    {
        return;
    }
    const int id = GetCurrent();
    m_menuRight->SetWindowId(id);
    m_menuTop->SetWindowId(id);
    m_menuLeft->SetWindowId(id);
    // On as soon as at least one device is counted.
    m_interfaceLed->SetOn(m_deviceManager && m_deviceManager->GetCountDevice() != 0);
    m_midiLed->SetOn(m_midiManager && m_midiManager->IsReceiving());
    // An empty function gives false without being called.
    m_joystickLed->SetOn(JoystickOpen() && JoystickOpen()());
    if (id == kWindowPower)
    {
        // The power panel is created the first time its id is on top and sized to the content
        // rect. It is dropped when any other id comes to the top.
        if (!m_powerPanel)
        {
            m_powerPanel = new CDialogPower(this);
            AddChild(m_powerPanel);
            m_powerPanel->SetRect(GetContentRect());
        }
    }
    else if (m_powerPanel)
    {
        CDialogPower* panel = m_powerPanel;
        // The member is cleared before RemoveChild, so the display never points to a child it has
        // removed.
        m_powerPanel = nullptr;
        RemoveChild(panel);
    }
    // At most one central window is visible; for the boot, none and power ids all of them are
    // hidden.
    m_status->SetVisible(id == kWindowStatus);
    m_patch->SetVisible(id == kWindowPatch);
    m_groups->SetVisible(id == kWindowGroups);
    m_cueListManager->SetVisible(id == kWindowCueListManager);
    m_cueList->SetVisible(id == kWindowCueList);
    m_stackListManager->SetVisible(id == kWindowStackListManager);
    m_play->SetVisible(id == kWindowPlay);
    m_optionsView->SetVisible(id == kWindowOptions);
    m_stackList->SetVisible(id == kWindowStackList);
    m_playback->SetVisible(id == kWindowPlayback);
    m_groupMember->SetVisible(id == kWindowGroupMember);
    if (id == kWindowBoot)
    {
        if (!m_bootView)
        {
            m_bootView = new CAreaViewBoot(this, m_root);
            AddChild(m_bootView);
            m_bootView->SetRect(GetContentRect());
        }
    }
    else if (m_bootView)
    {
        CAreaViewBoot* view = m_bootView;
        m_bootView = nullptr;
        RemoveChild(view);
    }
    Invalidate();
}

void CAreaDisplay::Update(CSubject* subject, int code)
{
    // Any joystick notification redraws the whole window state, including its LED.
    if (subject == m_joystick)
    {
        // The joystick manager's code 6 says a joystick was found.
        ShowWindow();
        return;
    }
    if (code == NOTIFY_RELEASE)
    {
        // The manager is ending, so the pointer is dropped; every later use checks it for null.
        if (subject == m_bootManager)
        {
            m_bootManager = nullptr;
        }
        else if (subject == m_midiManager)
        {
            m_midiManager = nullptr;
        }
        else if (subject == m_deviceManager)
        {
            m_deviceManager = nullptr;
        }
        return;
    }
    if (subject == m_bootManager)
    {
        CheckBootFinished();
    }
    else if (subject == m_midiManager)
    {
        // A MIDI change only updates its LED, not the window.
        m_midiLed->SetOn(m_midiManager->IsReceiving());
    }
    else
    {
        // Device manager changes go here, refreshing the interface LED together with everything
        // else.
        ShowWindow();
    }
}

void CAreaDisplay::OnTick(float seconds)
{
    // Ticks are only needed while the boot view waits to leave, so they are switched off.
    if (!m_bootFinished)
    {
        SetWantsTicks(false);
        return;
    }
    // Ten ticks of 0.05 s make the half second, though their float sum may
    // stop a hair short of it.
    if (m_bootTimer < kBootLeaveSeconds - 1e-4f)
    {
        // The time is checked before it is added. With ticks of 0.05 s, the ten ticks that add up
        // to about 0.5 s are spent waiting, and the eleventh passes the check.
        m_bootTimer += seconds;
        return;
    }
    if (GetCurrent() == kWindowBoot)
    {
        // A view button of the right menu held down now was pressed on the
        // boot view: the view it opens comes when it is let go. Leaving the
        // boot view under it would change the window in the middle of the
        // press, which lets the press go without its view, so the boot view
        // waits for the release, which takes its place anyway.
        if (m_menuRight->GetPressedZone() != 0)
        {
            return;
        }
        // Removing the boot id shows the window that was pushed under it.
        Pop();
    }
    else if (Holds(kWindowBoot))
    {
        // A window opened over the boot view (the power panel, while the
        // left menu's power zone is held) goes back to it when it closes:
        // the boot view goes then.
        return;
    }
    // The next tick then switches ticks off. The timer is not reset, so if the flag is set again
    // the wait is skipped at once.
    m_bootFinished = false;
    m_bootTimer += seconds;
}

void CAreaDisplay::OnModalClosed(CArea* dialog, int result)
{
    // The closed panel is forgotten, so ShowWindow does not remove it a second time.
    if (dialog == m_powerPanel)
    {
        m_powerPanel = nullptr;
    }
}

void CAreaDisplay::SetScreenSize(int index)
{
    if (index == m_screenSize)
    {
        return;
    }
    m_screenSize = index;
    CKelmarImage status;
    switch (index)
    {
    // Sizes 5, 6 and 4 have their own pictures. Any other index, including the constructor's 9,
    // takes the default ones.
    case 5:
        m_background = SkinPictures::Load("display_xga");
        status = SkinPictures::Load("menu_status_xga");
        break;
    case 6:
        // Size 6 scales the XGA background to 990 by 360 and loads its status picture with
        // LoadXgaPlus.
        m_background = SkinPictures::ScaledTo(SkinPictures::Load("display_xga"), 990, 360);
        status = SkinPictures::LoadXgaPlus("menu_status_xga");
        break;
    case 4:
        m_background = SkinPictures::Load("display_wsvga");
        status = SkinPictures::Load("menu_status_xga");
        break;
    default:
        m_background = SkinPictures::Load("display");
        status = SkinPictures::Load("menu_status");
        break;
    }
    // Size 4 hides the top menu, the status picture and the LEDs; Layout skips placing them at
    // that size.
    const bool shown = index != 4;
    m_menuTop->SetVisible(shown);
    m_statusImage->SetVisible(shown);
    m_interfaceLed->SetVisible(shown);
    m_midiLed->SetVisible(shown);
    m_joystickLed->SetVisible(shown);
    m_statusImage->SetImage(status);
    m_menuLeft->SetScreenSize(index);
    m_menuRight->SetScreenSize(index);
    m_menuTop->SetScreenSize(index);
    m_status->SetScreenSize(index);
    // The display takes its size from the background picture, and Relayout then places the
    // children inside it.
    SetWidth(m_background.GetWidth());
    SetHeight(m_background.GetHeight());
    Relayout();
}

CRect CAreaDisplay::GetContentRect() const
{
    // At each size the Pindle skin kind has a box of its own.
    const bool pindle = SkinPictures::ScreenKind() == SkinPictures::kKindPindle;
    switch (m_screenSize)
    {
    case 5:
        return pindle ? SkinPictures::Box(59, 51, 763, 257) : SkinPictures::Box(59, 48, 763, 265);
    case 6:
        return pindle ? SkinPictures::Box(65, 56, 860, 294) : SkinPictures::Box(65, 53, 860, 304);
    case 4:
        return pindle ? SkinPictures::Box(60, 10, 763, 265) : SkinPictures::Box(59, 10, 763, 265);
    default:
        return pindle ? SkinPictures::Box(73, 64, 955, 322) : SkinPictures::Box(72, 63, 955, 323);
    }
}

void CAreaDisplay::Layout()
{
    const CRect content = GetContentRect();
    // Every central window shares one content rect, and the boot view and the power panel get the
    // same one.
    for (int id = kWindowPatch; id <= kWindowStatus; ++id)
    {
        if (CArea* window = GetWindow(id))
        {
            window->SetRect(content);
        }
    }
    if (m_bootView)
    {
        m_bootView->SetRect(content);
    }
    if (m_powerPanel)
    {
        m_powerPanel->SetRect(content);
    }
    const ApplicationKind kind = SkinPictures::ScreenKind();
    const bool pindle = kind == SkinPictures::kKindPindle;
    const bool daskin = kind == SkinPictures::kKindDaskin;
    // Sizes 5, 6 and 4 have places only for these skin kinds; other sizes have places for any
    // kind.
    const bool known = kind == kApplicationTavrik || pindle || daskin;
    SPlaces places;
    bool placeTop = true;
    if (m_screenSize == 5 && known)
    {
        places = pindle ? SPlaces{{6, 48}, {826, 48}, {157, 0}, {610, 8}, {{617, 22}, {650, 22}, {680, 22}}}
                 : daskin
                     ? SPlaces{{13, 46}, {824, 46}, {158, 4}, {610, 12}, {{617, 24}, {650, 25}, {680, 25}}}
                     : SPlaces{{13, 46}, {824, 46}, {158, 4}, {610, 12}, {{618, 24}, {648, 25}, {680, 25}}};
    }
    else if (m_screenSize == 6 && known)
    {
        places = pindle ? SPlaces{{6, 53}, {932, 53}, {174, 0}, {678, 8}, {{686, 24}, {723, 24}, {756, 24}}}
                 : daskin
                     ? SPlaces{{16, 51}, {928, 51}, {175, 5}, {678, 13}, {{686, 26}, {723, 27}, {756, 27}}}
                     : SPlaces{{16, 51}, {928, 51}, {175, 5}, {678, 13}, {{687, 26}, {720, 27}, {756, 27}}};
    }
    else if (m_screenSize == 4 && known)
    {
        // Size 4 places only the left and right menus.
        places = pindle ? SPlaces{{11, 8}, {829, 8}, {}, {}, {}} : SPlaces{{13, 5}, {824, 5}, {}, {}, {}};
        placeTop = false;
    }
    else if (m_screenSize != 4 && m_screenSize != 5 && m_screenSize != 6)
    {
        places = pindle
                     ? SPlaces{{7, 63}, {1033, 63}, {158, 1}, {765, 15}, {{771, 32}, {803, 32}, {836, 32}}}
                     : SPlaces{{17, 65}, {1029, 65}, {158, 11}, {748, 21}, {{763, 38}, {802, 38}, {841, 38}}};
    }
    else
    {
        // Other kinds have no places at these sizes.
        return;
    }
    m_menuLeft->SetX(places.left.x);
    m_menuLeft->SetY(places.left.y);
    m_menuRight->SetX(places.right.x);
    m_menuRight->SetY(places.right.y);
    if (!placeTop)
    {
        return;
    }
    m_menuTop->SetX(places.top.x);
    m_menuTop->SetY(places.top.y);
    m_statusImage->SetX(places.status.x);
    m_statusImage->SetY(places.status.y);
    CAreaLed* leds[] = {m_interfaceLed, m_midiLed, m_joystickLed};
    for (int i = 0; i < 3; ++i)
    {
        leds[i]->SetX(places.leds[i].x);
        leds[i]->SetY(places.leds[i].y);
    }
}

void CAreaDisplay::Draw()
{
    // The background is drawn at the display's origin.
    m_background.Draw(*this, CPoint(0, 0));
}
