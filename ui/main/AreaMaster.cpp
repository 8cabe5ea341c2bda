/*
 * Builds the grand master area and mirrors the engine's group manager into it. The constructor
 * makes the fader and blackout button, applies the default screen size and subscribes to the group
 * manager. Refresh pulls intensity and shutter state back into the widgets, and Update calls it on
 * the matching notifications. User input goes the other way: both widgets' callbacks meet in
 * OnControl, which writes to the group manager. SetScreenSize picks a skin, sizes the area from
 * its background and relays the children out.
 */
#include "ui/main/AreaMaster.h"

#include "engine/core/NotifyCode.h"
#include "proxy/ProxyTavrik.h"
#include "proxy/playback/PrxGroupManager.h"
#include "ui/widgets/SkinPictures.h"
#include "ui/widgets/AreaButtonLed.h"
#include "ui/widgets/AreaFader.h"

CAreaMaster::CAreaMaster(CArea* parent, CProxyTavrik* root) : CArea(parent), m_root(root)
{
    SetName("CAreaMaster");
    // The root or its group manager may be absent; every method that uses m_groupManager checks it
    // first.
    m_groupManager = root ? root->GetGroupManager() : nullptr;
    m_fader = new CAreaFader(this, 1);
    m_fader->SetDefaultValue(1.0f);
    m_fader->SetText("Intensity");
    m_fader->SetCallback(this, &CAreaMaster::OnFaderChanged);
    AddChild(m_fader);
    m_blackout = new CAreaButtonLed(this, 1, 1);
    m_blackout->SetText("B.O.", false, false);
    m_blackout->SetPressCallback(this, &CAreaMaster::OnButtonPress);
    m_blackout->SetReleaseCallback(this, &CAreaMaster::OnButtonRelease);
    AddChild(m_blackout);
    // Set to a size other than 9 so that the guard in SetScreenSize does not skip the first real
    // layout.
    m_screenSize = 15;
    SetScreenSize(9);
    if (m_groupManager)
    {
        Observe(m_groupManager);
    }
    Refresh();
}

CAreaMaster::~CAreaMaster() = default;

void CAreaMaster::SetScreenSize(int index)
{
    if (index == m_screenSize)
    {
        return;
    }
    m_screenSize = index;
    switch (index)
    {
    // Size 4 has no room for the blackout button; Layout only places it while it is visible.
    case 4:
        m_background = SkinPictures::Load("master_wsvga");
        m_fader->SetSkin(2);
        m_blackout->SetVisible(false);
        break;
    case 5:
        m_background = SkinPictures::Load("master_xga");
        m_fader->SetSkin(2);
        m_blackout->SetSkin(2);
        m_blackout->SetVisible(true);
        break;
    case 6:
        m_background = SkinPictures::LoadXgaPlus("master_xga");
        m_fader->SetSkin(3);
        m_blackout->SetSkin(3);
        m_blackout->SetVisible(true);
        break;
    default:
        m_background = SkinPictures::Load("master");
        m_fader->SetSkin(1);
        m_blackout->SetSkin(1);
        m_blackout->SetVisible(true);
        break;
    }
    // The area takes the background picture's size, so Layout centres the children against the
    // skin.
    SetWidth(m_background.GetWidth());
    SetHeight(m_background.GetHeight());
    Relayout();
}

void CAreaMaster::Refresh()
{
    if (!m_groupManager || !m_fader)
    {
        return;
    }
    m_fader->SetValue(m_groupManager->GetIntensity());
    // The LED shows the engine's shutter state and is set only here.
    m_blackout->SetOn(m_groupManager->GetShutter());
}

void CAreaMaster::Update(CSubject* subject, int code)
{
    // Dropping the pointer on release stops Refresh and OnControl from using a group manager that
    // is going away.
    if (subject == m_groupManager && code == NOTIFY_RELEASE)
    {
        m_groupManager = nullptr;
        return;
    }
    if (code == CPrxGroupManager::kCodeIntensity || code == CPrxGroupManager::kCodeShutter)
    {
        Refresh();
    }
}

void CAreaMaster::Layout()
{
    // Centred horizontally, 4 pixels above the bottom; for example, width 60 and fader width 20
    // give x = 20.
    m_fader->SetX(GetWidth() / 2 - m_fader->GetWidth() / 2);
    m_fader->SetY(GetHeight() - 4 - m_fader->GetHeight());
    if (m_blackout->IsVisible())
    {
        m_blackout->SetX(GetWidth() / 2 - m_blackout->GetWidth() / 2);
        // The button sits 5 pixels above the fader's top edge.
        m_blackout->SetY(m_fader->GetY() - 5 - m_blackout->GetHeight());
    }
}

void CAreaMaster::Draw()
{
    m_background.Draw(*this, CPoint(0, 0));
}

void CAreaMaster::OnFaderChanged(void* context, CAreaFader* fader)
{
    // The context registered in the constructor is always this area.
    static_cast<CAreaMaster*>(context)->OnControl(fader);
}

void CAreaMaster::OnButtonPress(void* context, CAreaButton* button, int mouseButton)
{
    static_cast<CAreaMaster*>(context)->OnControl(button);
}

void CAreaMaster::OnButtonRelease(void* context, CAreaButton* button)
{
    static_cast<CAreaMaster*>(context)->OnControl(button);
}

void CAreaMaster::OnControl(CArea* control)
{
    if (!m_groupManager)
    {
        return;
    }
    if (control == m_fader)
    {
        m_groupManager->SetIntensity(m_fader->GetValue());
    }
    else if (control == m_blackout)
    {
        // The pressed state is set before the press callback and cleared
        // before the release callback.
        m_groupManager->SetShutterButton(m_blackout->IsPressed());
    }
}
