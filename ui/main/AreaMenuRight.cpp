/*
 * Builds the right menu, whose six zones each open one window from kZoneWindows on the window
 * stack. As in the left menu, it is built either from lit skin images over hit zones or, on the
 * Pindle screen kind, from LED buttons. SetScreenSize reloads and positions those for the chosen
 * size. UpdateButtons lights the zone of the current window, set through SetWindowId. A press
 * records the held zone, which selects the drawn face, and the release or LED click runs RunZone.
 * RunZone closes the zone's window if it is showing and otherwise resets the stack to it.
 */
#include "ui/main/AreaMenuRight.h"

#include "ui/main/MenuSupport.h"
#include "ui/widgets/SkinPictures.h"
#include "ui/graphics/SkinManager.h"
#include "ui/widgets/AreaButtonLed.h"
#include "ui/widgets/AreaImage.h"
#include "ui/widgets/WindowStack.h"

#include <cstdio>

// Gives the constexpr array storage, which C++ before C++17 needs because it is indexed at run
// time.
constexpr int CAreaMenuRight::kZoneWindows[];

namespace
{
const char* const kLedTexts[CAreaMenuRight::kZones] = {"patch", "group", "stack", "cue", "play", "options"};

struct SImageLayout
{
    int litX;
    int litY[CAreaMenuRight::kZones];
    CRect zones[CAreaMenuRight::kZones];
};

// Per size: the x of every lit image, each image's y, and the hit box of each zone, in zone order.
const SImageLayout kLayoutXga = {2,
                                 {17, 58, 98, 138, 178, 223},
                                 {SkinPictures::Box(2, 4, 38, 35), SkinPictures::Box(2, 45, 38, 35),
                                  SkinPictures::Box(2, 86, 38, 35), SkinPictures::Box(2, 127, 38, 35),
                                  SkinPictures::Box(2, 167, 38, 35), SkinPictures::Box(2, 215, 38, 35)}};
const SImageLayout kLayoutWsvga = {2,
                                   {17, 58, 98, 138, 178, 223},
                                   {SkinPictures::Box(2, 3, 34, 38), SkinPictures::Box(2, 45, 34, 37),
                                    SkinPictures::Box(2, 85, 32, 37), SkinPictures::Box(2, 126, 30, 37),
                                    SkinPictures::Box(2, 166, 28, 35), SkinPictures::Box(2, 206, 28, 35)}};
const SImageLayout kLayoutXgaPlus = {2,
                                     {18, 64, 109, 153, 198, 248},
                                     {SkinPictures::Box(2, 4, 42, 38), SkinPictures::Box(2, 50, 42, 38),
                                      SkinPictures::Box(2, 95, 42, 38), SkinPictures::Box(2, 141, 42, 38),
                                      SkinPictures::Box(2, 185, 42, 38), SkinPictures::Box(2, 239, 42, 38)}};
// Five zones: the options zone keeps what an earlier layout gave it.
const SImageLayout kLayoutLarge = {3,
                                   {21, 72, 122, 172, 222, 0},
                                   {SkinPictures::Box(0, 2, 52, 52), SkinPictures::Box(0, 55, 49, 46),
                                    SkinPictures::Box(0, 105, 47, 49), SkinPictures::Box(0, 155, 45, 50),
                                    SkinPictures::Box(0, 206, 41, 46), CRect()}};
} // namespace

CAreaMenuRight::CAreaMenuRight(CWindowStack* display) : CArea(display), m_display(display)
{
    SetName("CAreaMenuRight");
    if (SkinPictures::ScreenKind() == SkinPictures::kKindPindle)
    {
        for (int i = 0; i < kZones; ++i)
        {
            m_leds[i] = new CAreaButtonLed(this, 1, 2);
            m_leds[i]->SetText(kLedTexts[i], false, false);
            m_leds[i]->SetLedColour(CRgba(87, 253, 233, 255));
            // Every LED zone acts on click; none of them uses press or release.
            m_leds[i]->SetClickCallback(this, &CAreaMenuRight::OnLedClick);
            AddChild(m_leds[i]);
        }
    }
    else
    {
        for (int i = 0; i < kZones; ++i)
        {
            char glyph[32];
            std::snprintf(glyph, sizeof(glyph), "menu_right_%dg", i + 1);
            m_lit[i] = new CAreaImage(this, "skin", glyph, true);
            m_lit[i]->SetPressCallback(this, &CAreaMenuRight::OnImagePress);
            m_lit[i]->SetReleaseCallback(this, &CAreaMenuRight::OnImageRelease);
            AddChild(m_lit[i]);
        }
    }
    m_screenSize = 15;
    // Set to a size other than 9 so that the guard in SetScreenSize does not skip the first real
    // layout.
    SetScreenSize(9);
    UpdateButtons();
}

CAreaMenuRight::~CAreaMenuRight() = default;

void CAreaMenuRight::SetScreenSize(int index)
{
    if (index == m_screenSize)
    {
        return;
    }
    m_screenSize = index;
    const ApplicationKind kind = SkinPictures::ScreenKind();
    const bool enlarge = index == 6;
    const bool small = index == 4 || index == 5 || index == 6;
    // Lit images are reloaded for any non-LED screen kind; they are only positioned for the Tavrik
    // and Daskin kinds.
    if (!IsLedVariant())
    {
        const int zones = small ? kZones : kZones - 1;
        for (int i = 0; i < zones; ++i)
        {
            char name[32];
            if (small)
            {
                // For small sizes the sixth zone uses the WSVGA image and the rest the XGA one;
                // for example, i = 0 gives "menu_right_1g_xga".
                std::snprintf(name, sizeof(name), i == 5 ? "menu_right_%dg_wsvga" : "menu_right_%dg_xga",
                              i + 1);
            }
            else
            {
                std::snprintf(name, sizeof(name), "menu_right_%dg", i + 1);
            }
            m_lit[i]->SetImage(SkinPictures::LoadEnlarged(name, enlarge));
        }
    }
    if (kind == kApplicationTavrik || kind == SkinPictures::kKindDaskin)
    {
        // Each of sizes 4, 5 and 6 has its own layout; any other size uses the large layout with
        // five zones.
        const SImageLayout& layout = index == 6   ? kLayoutXgaPlus
                                     : index == 4 ? kLayoutWsvga
                                     : index == 5 ? kLayoutXga
                                                  : kLayoutLarge;
        m_background = SkinPictures::LoadEnlarged(index == 4 ? "menu_right_0_wsvga"
                                                  : small    ? "menu_right_0_xga"
                                                             : "menu_right_0",
                                                  enlarge);
        const int zones = small ? kZones : kZones - 1;
        for (int i = 0; i < zones; ++i)
        {
            m_lit[i]->SetX(layout.litX);
            m_lit[i]->SetY(layout.litY[i]);
            m_zones[i] = layout.zones[i];
        }
    }
    else if (kind == SkinPictures::kKindPindle)
    {
        m_background = MenuSupport::LayoutLedButtons("menu_right", index, enlarge, m_leds);
    }
    SetWidth(m_background.GetWidth());
    SetHeight(m_background.GetHeight());
    UpdateButtons();
}

void CAreaMenuRight::SetWindowId(int window)
{
    if (window == m_window)
    {
        return;
    }
    m_window = window;
    // A held zone is dropped when the window changes, so its pressed face does not outlive the
    // change.
    m_pressedZone = 0;
    Invalidate();
    UpdateButtons();
}

void CAreaMenuRight::UpdateButtons()
{
    for (int i = 0; i < kZones; ++i)
    {
        // A zone is lit when its window is current; options (i = 5) lights only on size 4. For
        // example, the current window equal to kZoneWindows[3] lights zone 4.
        bool lit = m_window == kZoneWindows[i] && (i != 5 || m_screenSize == 4);
        // In the image variant all lights go off while a zone is held, since the held face shows
        // the press.
        if (!IsLedVariant() && m_pressedZone != 0)
        {
            lit = false;
        }
        if (m_lit[i])
        {
            m_lit[i]->SetVisible(lit);
        }
        if (m_leds[i])
        {
            m_leds[i]->SetOn(lit);
        }
    }
}

std::string CAreaMenuRight::GetFaceName() const
{
    char name[48];
    // The zone number 0 to 6 picks the face; for example, holding zone 2 gives "menu_right_2"
    // followed by the size suffix.
    std::snprintf(name, sizeof(name), "menu_right_%u%s", static_cast<unsigned int>(m_pressedZone),
                  MenuSupport::FaceSuffix(m_screenSize, true).c_str());
    return name;
}

void CAreaMenuRight::Draw()
{
    if (IsLedVariant())
    {
        DrawImageAtOrigin(m_background);
        return;
    }
    // The "+" keeps the scaled XGA-plus face apart from the unscaled one, and the face is reloaded
    // only when this key changes.
    const std::string face = GetFaceName() + (m_screenSize == 6 ? "+" : "");
    if (face != m_faceName)
    {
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

void CAreaMenuRight::OnMouseDown(const CPoint& point, int button, bool& consumed)
{
    consumed = true;
    // The first zone containing the point wins; a press outside every zone leaves the held zone
    // unchanged.
    for (int i = 0; i < kZones; ++i)
    {
        if (m_zones[i].Contains(point))
        {
            m_pressedZone = i + 1;
            break;
        }
    }
    if (m_pressedZone != 0)
    {
        MenuSupport::PlaySound(m_pressSound);
        Invalidate();
        UpdateButtons();
    }
}

void CAreaMenuRight::OnMouseUp(const CPoint& point, bool& consumed)
{
    consumed = true;
    if (m_pressedZone == 0)
    {
        return;
    }
    // The held zone is cleared before the action runs, so the next UpdateButtons sees no held
    // zone.
    const int zone = m_pressedZone;
    m_pressedZone = 0;
    RunZone(zone);
    MenuSupport::PlaySound(m_releaseSound);
}

void CAreaMenuRight::RunZone(int zone)
{
    // The zone number (1 to 6) maps to its window; pressing a zone whose window is current closes
    // it, any other resets the stack to that window.
    const int window = kZoneWindows[zone - 1];
    if (m_display->GetCurrent() == window)
    {
        m_display->Pop();
    }
    else
    {
        m_display->Reset(window);
    }
}

void CAreaMenuRight::OnButtonPress(CAreaImage* image)
{
    for (int i = 0; i < kZones; ++i)
    {
        if (image == m_lit[i])
        {
            // The held zone follows the image pressed, for the face and the lights.
            m_pressedZone = i + 1;
        }
    }
    Invalidate();
    UpdateButtons();
}

void CAreaMenuRight::OnButtonRelease(CAreaImage* image)
{
    // Releasing a lit image clears the hold and pops the window stack.
    m_pressedZone = 0;
    m_display->Pop();
    Invalidate();
    UpdateButtons();
}

void CAreaMenuRight::OnButtonClick(CAreaButton* button)
{
    // Each LED button maps to its zone number by its place in m_leds.
    for (int i = 0; i < kZones; ++i)
    {
        if (button == m_leds[i])
        {
            RunZone(i + 1);
        }
    }
}

void CAreaMenuRight::OnImagePress(void* context, CAreaImage* image)
{
    static_cast<CAreaMenuRight*>(context)->OnButtonPress(image);
}

void CAreaMenuRight::OnImageRelease(void* context, CAreaImage* image)
{
    static_cast<CAreaMenuRight*>(context)->OnButtonRelease(image);
}

void CAreaMenuRight::OnLedClick(void* context, CAreaButton* button)
{
    static_cast<CAreaMenuRight*>(context)->OnButtonClick(button);
}
