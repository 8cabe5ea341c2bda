/*
 * Builds the left menu in one of two forms, chosen once in the constructor: lit skin images over
 * clickable zones, or LED buttons on the Pindle screen kind. SetScreenSize loads the background
 * and positions the images or buttons for the chosen size. UpdateButtons lights paste, undo, redo
 * and power from the clipboard, the root's undo state and the current window. Mouse or image
 * presses record the held zone (1 to 6, 0 for none), which selects the drawn face. The release
 * runs that zone's action. Power is held: its press pushes the power window and its release pops
 * it.
 */
#include "ui/main/AreaMenuLeft.h"

#include "engine/core/NotifyCode.h"
#include "proxy/ProxyTavrik.h"
#include "ui/main/MenuSupport.h"
#include "ui/widgets/SkinPictures.h"
#include "ui/graphics/Screen.h"
#include "ui/graphics/SkinManager.h"
#include "ui/widgets/AreaButtonLed.h"
#include "ui/widgets/AreaImage.h"
#include "ui/widgets/WindowStack.h"

#include <cstdio>

namespace
{
const char* const kLedTexts[CAreaMenuLeft::kZones] = {"cut", "copy", "paste", "undo", "redo", "power"};

struct SImageLayout
{
    int litX;
    int litY[CAreaMenuLeft::kZones];
    CRect zones[CAreaMenuLeft::kZones];
};

// Per size: the x of every lit image, each image's y, and the hit box of each zone, in zone order.
const SImageLayout kLayoutXga = {9,
                                 {17, 59, 98, 138, 178, 223},
                                 {SkinPictures::Box(6, 3, 34, 38), SkinPictures::Box(6, 45, 34, 37),
                                  SkinPictures::Box(8, 85, 32, 37), SkinPictures::Box(10, 126, 30, 37),
                                  SkinPictures::Box(12, 166, 28, 35), SkinPictures::Box(12, 216, 28, 35)}};
const SImageLayout kLayoutXgaPlus = {10,
                                     {18, 65, 109, 153, 198, 248},
                                     {SkinPictures::Box(6, 3, 37, 42), SkinPictures::Box(6, 50, 37, 41),
                                      SkinPictures::Box(8, 94, 35, 41), SkinPictures::Box(11, 140, 33, 41),
                                      SkinPictures::Box(13, 184, 31, 38),
                                      SkinPictures::Box(13, 240, 31, 38)}};
// Five zones: the power zone keeps what an earlier layout gave it.
const SImageLayout kLayoutLarge = {11,
                                   {21, 72, 122, 172, 222, 0},
                                   {SkinPictures::Box(4, 2, 49, 52), SkinPictures::Box(7, 55, 46, 46),
                                    SkinPictures::Box(9, 105, 44, 49), SkinPictures::Box(10, 155, 43, 50),
                                    SkinPictures::Box(14, 206, 39, 46), CRect()}};
} // namespace

CAreaMenuLeft::CAreaMenuLeft(CWindowStack* display, CProxyTavrik* root)
    : CArea(display), m_root(root), m_display(display)
{
    SetName("CAreaMenuLeft");
    // Exactly one of m_leds and m_lit is filled; IsLedVariant tells them apart by the first LED.
    if (SkinPictures::ScreenKind() == SkinPictures::kKindPindle)
    {
        for (int i = 0; i < kZones; ++i)
        {
            m_leds[i] = new CAreaButtonLed(this, 1, 2);
            m_leds[i]->SetText(kLedTexts[i], false, false);
            m_leds[i]->SetLedColour(CRgba(87, 253, 233, 255));
            // Zones 1 to 5 act on click; power uses press and release so its window stays up only
            // while held.
            if (i < 5)
            {
                m_leds[i]->SetClickCallback(this, &CAreaMenuLeft::OnLedClick);
            }
            else
            {
                m_leds[i]->SetPressCallback(this, &CAreaMenuLeft::OnLedPress);
                m_leds[i]->SetReleaseCallback(this, &CAreaMenuLeft::OnLedRelease);
            }
            AddChild(m_leds[i]);
        }
    }
    else
    {
        for (int i = 0; i < kZones; ++i)
        {
            char glyph[32];
            std::snprintf(glyph, sizeof(glyph), "menu_left_%dg", i + 1);
            m_lit[i] = new CAreaImage(this, "skin", glyph, true);
            m_lit[i]->SetPressCallback(this, &CAreaMenuLeft::OnImagePress);
            m_lit[i]->SetReleaseCallback(this, &CAreaMenuLeft::OnImageRelease);
            AddChild(m_lit[i]);
        }
    }
    m_screenSize = 15;
    // Set to a size other than 9 so that the guard in SetScreenSize does not skip the first real
    // layout.
    SetScreenSize(9);
    UpdateButtons();
    if (m_root)
    {
        Observe(m_root);
    }
    // Clipboard notifications reach Update, which relights paste.
    if (g_clipboard)
    {
        Observe(g_clipboard);
    }
}

CAreaMenuLeft::~CAreaMenuLeft() = default;

void CAreaMenuLeft::SetScreenSize(int index)
{
    if (index == m_screenSize)
    {
        return;
    }
    m_screenSize = index;
    const ApplicationKind kind = SkinPictures::ScreenKind();
    const bool enlarge = index == 6;
    if (kind == kApplicationTavrik || kind == SkinPictures::kKindDaskin)
    {
        // Sizes 4 and 5 share the XGA layout; 6 uses the enlarged XGA-plus layout; any other size
        // uses the large layout with five zones.
        const bool small = index == 4 || index == 5 || index == 6;
        const SImageLayout& layout = index == 6 ? kLayoutXgaPlus : small ? kLayoutXga : kLayoutLarge;
        m_background = SkinPictures::LoadEnlarged(index == 4 ? "menu_left_0_wsvga"
                                                  : small    ? "menu_left_0_xga"
                                                             : "menu_left_0",
                                                  enlarge);
        const int zones = small ? kZones : kZones - 1;
        for (int i = 0; i < zones; ++i)
        {
            char name[32];
            if (small)
            {
                // For small sizes the sixth zone uses the WSVGA image and the rest the XGA one;
                // for example, i = 2 gives "menu_left_3g_xga".
                std::snprintf(name, sizeof(name), i == 5 ? "menu_left_%dg_wsvga" : "menu_left_%dg_xga",
                              i + 1);
            }
            else
            {
                std::snprintf(name, sizeof(name), "menu_left_%dg", i + 1);
            }
            m_lit[i]->SetImage(SkinPictures::LoadEnlarged(name, enlarge));
            m_lit[i]->SetX(layout.litX);
            m_lit[i]->SetY(layout.litY[i]);
            m_zones[i] = layout.zones[i];
        }
    }
    else if (kind == SkinPictures::kKindPindle)
    {
        m_background = MenuSupport::LayoutLedButtons("menu_left", index, enlarge, m_leds);
    }
    SetWidth(m_background.GetWidth());
    SetHeight(m_background.GetHeight());
    UpdateButtons();
}

void CAreaMenuLeft::SetWindowId(int window)
{
    if (window == m_window)
    {
        return;
    }
    m_window = window;
    Invalidate();
    UpdateButtons();
}

void CAreaMenuLeft::UpdateButtons()
{
    // Power is lit only on size 4 while the power window is current.
    const bool power = m_window == kPowerWindow && m_screenSize == 4;
    // A zone's light is hidden while it is held, since the held face already shows it pressed.
    const bool paste = m_pressedZone != 3 && MenuSupport::ClipboardCount() != 0;
    const bool undo = m_pressedZone != 4 && m_root && m_root->CanUndo();
    const bool redo = m_pressedZone != 5 && m_root && m_root->CanRedo();
    const bool lit[kZones] = {false, false, paste, undo, redo, power};
    for (int i = 0; i < kZones; ++i)
    {
        if (m_lit[i])
        {
            m_lit[i]->SetVisible(lit[i]);
        }
        if (m_leds[i])
        {
            m_leds[i]->SetOn(lit[i]);
        }
    }
}

std::string CAreaMenuLeft::GetFaceName() const
{
    char name[48];
    // The zone number 0 to 6 picks the face; for example, holding undo gives "menu_left_4"
    // followed by the size suffix.
    std::snprintf(name, sizeof(name), "menu_left_%u%s", static_cast<unsigned int>(m_pressedZone),
                  MenuSupport::FaceSuffix(m_screenSize, true).c_str());
    return name;
}

void CAreaMenuLeft::Update(CSubject* subject, int code)
{
    // Release notifications only clear m_root when it is the root; any other notification relights
    // the buttons.
    if (code == NOTIFY_RELEASE)
    {
        if (subject == m_root)
        {
            m_root = nullptr;
        }
        return;
    }
    UpdateButtons();
}

void CAreaMenuLeft::Draw()
{
    if (IsLedVariant())
    {
        DrawImageAtOrigin(m_background);
        return;
    }
    // The "+" keeps the scaled XGA-plus face apart from the unscaled one of the same name, so a
    // change of size also reloads it.
    const std::string face = GetFaceName() + (m_screenSize == 6 ? "+" : "");
    if (face != m_faceName)
    {
        // The face is fetched and scaled only when its name changes, then kept in m_face for later
        // draws.
        GetSkinManager().GetImage(m_background, GetFaceName(), 32);
        if (m_screenSize == 6)
        {
            m_background = SkinPictures::ScaledBy(m_background, SkinPictures::kXgaPlusFactor);
        }
        m_face = m_background;
        m_faceName = face;
    }
    m_face.Draw(*this, CPoint(0, 0));
}

void CAreaMenuLeft::OnMouseDown(const CPoint& point, int button, bool& consumed)
{
    // The menu always takes the click; the LED variant ignores it because its buttons handle their
    // own presses.
    consumed = true;
    if (IsLedVariant())
    {
        return;
    }
    // Power acts on press: it pushes the power window now, and RunZone pops it on release.
    if (m_zones[5].Contains(point))
    {
        m_pressedZone = 6;
        m_display->Push(kPowerWindow);
    }
    for (int i = 0; i < 5; ++i)
    {
        if (m_zones[i].Contains(point))
        {
            m_pressedZone = i + 1;
            break;
        }
    }
    if (m_pressedZone != 0)
    {
        PlaySound(m_pressSound);
        Invalidate();
    }
}

void CAreaMenuLeft::OnMouseUp(const CPoint& point, bool& consumed)
{
    consumed = true;
    if (IsLedVariant() || m_pressedZone == 0)
    {
        return;
    }
    // The held zone is cleared before the action, so the UpdateButtons call that follows lights
    // every zone again.
    const int zone = m_pressedZone;
    m_pressedZone = 0;
    RunZone(zone);
    PlaySound(m_releaseSound);
    Invalidate();
    UpdateButtons();
}

void CAreaMenuLeft::RunZone(int zone)
{
    switch (zone)
    {
    // Cut, copy and paste go out as user events; undo and redo call the root directly when it is
    // present.
    case 1:
        PushUserEvent(ueCut);
        break;
    case 2:
        PushUserEvent(ueCopy);
        break;
    case 3:
        PushUserEvent(uePaste);
        break;
    case 4:
        if (m_root)
        {
            m_root->Undo();
        }
        break;
    case 5:
        if (m_root)
        {
            m_root->Redo();
        }
        break;
    // Closes the power window opened on press.
    case 6:
        m_display->Pop();
        break;
    default:
        break;
    }
}

void CAreaMenuLeft::PlaySound(const std::string& name) const
{
    MenuSupport::PlaySound(name);
}

void CAreaMenuLeft::OnButtonPress(CArea* child)
{
    for (int i = 0; i < kZones; ++i)
    {
        if (child == m_lit[i] && m_lit[i])
        {
            m_pressedZone = i + 1;
        }
    }
    // The LED power button only has press and release callbacks; its press opens the power window.
    if (child == m_leds[5] && m_leds[5])
    {
        m_display->Push(kPowerWindow);
    }
    Invalidate();
    UpdateButtons();
}

void CAreaMenuLeft::OnButtonClick(CAreaButton* button)
{
    // Only zones 1 to 5 have click callbacks; power never runs through here.
    for (int i = 0; i < 5; ++i)
    {
        if (button == m_leds[i] && m_leds[i])
        {
            RunZone(i + 1);
        }
    }
    Invalidate();
    UpdateButtons();
}

void CAreaMenuLeft::OnButtonRelease(CArea* child)
{
    // The image variant reuses the mouse-up path; the point is unused there, and the held zone set
    // on press picks the action.
    if (!IsLedVariant())
    {
        bool consumed = false;
        OnMouseUp(CPoint(0, 0), consumed);
        return;
    }
    // In the LED variant only the power button has a release callback, so release closes the power
    // window.
    m_display->Pop();
    m_pressedZone = 0;
    PlaySound(m_releaseSound);
    Invalidate();
    UpdateButtons();
}

void CAreaMenuLeft::OnImagePress(void* context, CAreaImage* image)
{
    static_cast<CAreaMenuLeft*>(context)->OnButtonPress(image);
}

void CAreaMenuLeft::OnImageRelease(void* context, CAreaImage* image)
{
    static_cast<CAreaMenuLeft*>(context)->OnButtonRelease(image);
}

void CAreaMenuLeft::OnLedPress(void* context, CAreaButton* button, int mouseButton)
{
    static_cast<CAreaMenuLeft*>(context)->OnButtonPress(button);
}

void CAreaMenuLeft::OnLedClick(void* context, CAreaButton* button)
{
    static_cast<CAreaMenuLeft*>(context)->OnButtonClick(button);
}

void CAreaMenuLeft::OnLedRelease(void* context, CAreaButton* button)
{
    static_cast<CAreaMenuLeft*>(context)->OnButtonRelease(button);
}
