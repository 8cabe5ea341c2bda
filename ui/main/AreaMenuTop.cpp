/*
 * Builds the top menu's power and options zones, sizes them for each screen size and skin kind,
 * and turns presses on them into moves of the window stack. A press arrives either as a mouse
 * event tested against the zone rectangles or, outside the Pindle kind, through the lit images'
 * callbacks. Both paths set m_pressedZone, which picks the face Draw shows, and both push and pop
 * the same windows. Power resets the stack to its window on press and pops it on release, so that
 * panel shows only while held.
 */
#include "ui/main/AreaMenuTop.h"

#include "ui/main/MenuSupport.h"
#include "ui/widgets/SkinPictures.h"
#include "ui/widgets/AreaImage.h"
#include "ui/widgets/WindowStack.h"

#include <cstdio>

CAreaMenuTop::CAreaMenuTop(CWindowStack* display) : CArea(display), m_display(display)
{
    SetName("CAreaMenuTop");
    // Only non-Pindle kinds get lit images; for the Pindle kind both pointers stay null, so later
    // code checks the pointers or branches on the kind.
    if (SkinPictures::ScreenKind() != SkinPictures::kKindPindle)
    {
        m_powerImage = new CAreaImage(this, "skin", "menu_top_1g", true);
        m_powerImage->SetPressCallback(this, &CAreaMenuTop::OnImagePress);
        m_powerImage->SetReleaseCallback(this, &CAreaMenuTop::OnImageRelease);
        AddChild(m_powerImage);
        m_optionsImage = new CAreaImage(this, "skin", "menu_top_2g", true);
        m_optionsImage->SetPressCallback(this, &CAreaMenuTop::OnImagePress);
        m_optionsImage->SetReleaseCallback(this, &CAreaMenuTop::OnImageRelease);
        AddChild(m_optionsImage);
    }
    // Any value other than 9 here keeps the SetScreenSize(9) call below from being skipped by its
    // early return.
    m_screenSize = 15;
    SetScreenSize(9);
    UpdateButtons();
}

CAreaMenuTop::~CAreaMenuTop() = default;

void CAreaMenuTop::SetScreenSize(int index)
{
    if (index == m_screenSize)
    {
        return;
    }
    m_screenSize = index;
    // Index 6 is the enlarged layout, and indexes 4 to 6 take the smaller _xga pictures; the
    // background is loaded only for its size.
    const bool enlarge = index == 6;
    const bool small = index == 4 || index == 5 || index == 6;
    const CKelmarImage size = SkinPictures::LoadEnlarged(small ? "menu_top_0_xga" : "menu_top_0", enlarge);
    const ApplicationKind kind = SkinPictures::ScreenKind();
    if (kind == kApplicationTavrik || kind == SkinPictures::kKindDaskin)
    {
        m_powerImage->SetImage(
            SkinPictures::LoadEnlarged(small ? "menu_top_1g_xga" : "menu_top_1g", enlarge));
        m_optionsImage->SetImage(
            SkinPictures::LoadEnlarged(small ? "menu_top_2g_xga" : "menu_top_2g", enlarge));
        if (index == 6)
        {
            m_powerImage->SetX(2);
            m_powerImage->SetY(17);
            m_optionsImage->SetX(51);
            m_optionsImage->SetY(17);
            m_powerZone = SkinPictures::Box(1, 3, 46, 41);
            m_optionsZone = SkinPictures::Box(51, 3, 44, 41);
        }
        else if (small)
        {
            m_powerImage->SetX(2);
            m_powerImage->SetY(15);
            m_optionsImage->SetX(46);
            m_optionsImage->SetY(15);
            m_powerZone = SkinPictures::Box(1, 3, 42, 37);
            m_optionsZone = SkinPictures::Box(46, 3, 40, 37);
        }
        else
        {
            m_powerImage->SetX(2);
            m_powerImage->SetY(19);
            m_optionsImage->SetX(56);
            m_optionsImage->SetY(19);
            m_powerZone = SkinPictures::Box(0, 0, 52, 54);
            m_optionsZone = SkinPictures::Box(49, 0, 52, 54);
        }
    }
    else if (kind == SkinPictures::kKindPindle)
    {
        if (index == 6)
        {
            m_powerZone = SkinPictures::Box(1, 1, 44, 44);
            m_optionsZone = SkinPictures::Box(52, 1, 44, 44);
        }
        else if (small)
        {
            m_powerZone = SkinPictures::Box(1, 1, 40, 40);
            m_optionsZone = SkinPictures::Box(47, 1, 40, 40);
        }
        else
        {
            // 50 x 50 like its neighbour: a height of 503 would reach far
            // below the menu.
            m_powerZone = SkinPictures::Box(1, 1, 50, 50);
            m_optionsZone = SkinPictures::Box(59, 1, 50, 50);
        }
    }
    // The menu takes the background picture's size, so its bounds follow the chosen picture and
    // enlargement.
    SetWidth(size.GetWidth());
    SetHeight(size.GetHeight());
}

void CAreaMenuTop::SetWindowId(int window)
{
    if (window == m_window)
    {
        return;
    }
    m_window = window;
    UpdateButtons();
    Invalidate();
}

void CAreaMenuTop::UpdateButtons()
{
    // Only the image of the current window shows, marking which of the two windows is open.
    if (m_powerImage)
    {
        m_powerImage->SetVisible(m_window == kPowerWindow);
    }
    if (m_optionsImage)
    {
        m_optionsImage->SetVisible(m_window == kOptionsWindow);
    }
}

std::string CAreaMenuTop::GetFaceName() const
{
    char name[48];
    // The name is menu_top_, then the pressed zone (0 for none), then the size suffix; e.g. zone 2
    // gives menu_top_2 and the suffix. snprintf cuts anything past 48 bytes.
    std::snprintf(name, sizeof(name), "menu_top_%u%s", static_cast<unsigned int>(m_pressedZone),
                  MenuSupport::FaceSuffix(m_screenSize, false).c_str());
    return name;
}

void CAreaMenuTop::SetVisible(bool visible)
{
    if (visible == m_visible)
    {
        return;
    }
    m_visible = visible;
    // The parent redraws the area the menu covered and releases any focus the menu holds.
    if (m_parent)
    {
        m_parent->Invalidate();
        m_parent->ReleaseFocus(this);
    }
    OnVisibilityChanged();
}

void CAreaMenuTop::Draw()
{
    // The cache key gains + for the face scaled at index 6, so a scaled and an unscaled face with
    // the same file name are told apart.
    const std::string name = GetFaceName() + (m_screenSize == 6 ? "+" : "");
    if (name != m_faceName)
    {
        CKelmarImage face = SkinPictures::Load(GetFaceName());
        if (m_screenSize == 6)
        {
            face = SkinPictures::ScaledBy(face, SkinPictures::kXgaPlusFactor);
        }
        m_face = face;
        m_faceName = name;
    }
    m_face.Draw(*this, CPoint(0, 0));
}

void CAreaMenuTop::OnMouseDown(const CPoint& point, int button, bool& consumed)
{
    // Every press inside the menu is consumed, even one outside both zones.
    consumed = true;
    if (m_powerZone.Contains(point))
    {
        m_pressedZone = 1;
        // The power window goes up on the press, not the click, and OnMouseUp pops it.
        m_display->Reset(kPowerWindow);
    }
    else if (m_optionsZone.Contains(point))
    {
        m_pressedZone = 2;
    }
    if (m_pressedZone != 0)
    {
        MenuSupport::PlaySound(m_pressSound);
        Invalidate();
    }
}

void CAreaMenuTop::OnMouseUp(const CPoint& point, bool& consumed)
{
    consumed = true;
    // Read before the branches clear the zone, so the release sound plays for any release that
    // ends a press.
    const bool pressed = m_pressedZone != 0;
    if (m_pressedZone == 1)
    {
        m_pressedZone = 0;
        m_display->Pop();
    }
    else if (m_pressedZone == 2)
    {
        // Options toggles: a release while its window is current pops it; otherwise the window
        // replaces the whole stack.
        if (m_display->GetCurrent() == kOptionsWindow)
        {
            m_pressedZone = 0;
            m_display->Pop();
        }
        else
        {
            // Kind 4 keeps the options zone pressed: its pressed face is
            // the lit state.
            if (SkinPictures::ScreenKind() != SkinPictures::kKindPindle)
            {
                m_pressedZone = 0;
            }
            m_display->Reset(kOptionsWindow);
        }
    }
    if (pressed)
    {
        MenuSupport::PlaySound(m_releaseSound);
    }
}

void CAreaMenuTop::OnButtonPress(CAreaImage* image)
{
    if (image == m_powerImage)
    {
        m_pressedZone = 1;
    }
    else if (image == m_optionsImage)
    {
        m_pressedZone = 2;
    }
    Invalidate();
    UpdateButtons();
}

void CAreaMenuTop::OnButtonRelease(CAreaImage* image)
{
    if (image == m_powerImage)
    {
        m_pressedZone = 0;
        m_display->Pop();
    }
    else if (image == m_optionsImage)
    {
        if (m_display->GetCurrent() == kOptionsWindow)
        {
            m_pressedZone = 0;
            m_display->Pop();
        }
        else
        {
            // The zone stays at 2 here, so the pressed face keeps showing until a release closes
            // the options window.
            m_display->Reset(kOptionsWindow);
        }
    }
    Invalidate();
    UpdateButtons();
}

void CAreaMenuTop::OnImagePress(void* context, CAreaImage* image)
{
    // The context is the menu that registered the callback in the constructor.
    static_cast<CAreaMenuTop*>(context)->OnButtonPress(image);
}

void CAreaMenuTop::OnImageRelease(void* context, CAreaImage* image)
{
    static_cast<CAreaMenuTop*>(context)->OnButtonRelease(image);
}
