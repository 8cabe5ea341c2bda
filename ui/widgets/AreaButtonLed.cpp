/*
 * A lamp button that builds its face name from the skin style, on state, lamp colour and pressed
 * state, and loads that face when it draws. The loaded face is cached until the name, the skin
 * manager's current skin or the style changes, or until the cache is empty. The caption uses label
 * style 2 at size 10 in grey.
 */
#include "ui/widgets/AreaButtonLed.h"

#include "ui/graphics/SkinManager.h"

namespace
{
constexpr int32_t kSkinSize = 32;
constexpr float kEnlarge = 1.1125f;

// Maps a lamp colour to the name part that follows "button_".
struct Family
{
    CRgba colour;
    const char* name;
};

// Only these exact colours, alpha included, have lamps of their own.
const Family kFamilies[] = {
    {CRgba(255, 0, 0, 255), "red_"},      {CRgba(0, 0, 255, 255), "blue_"},
    {CRgba(0, 0, 128, 255), "bluedark_"}, {CRgba(0, 255, 0, 255), "green_"},
    {CRgba(255, 255, 0, 255), "yellow_"}, {CRgba(255, 0, 115, 255), "magenta_"},
    {CRgba(87, 253, 233, 255), "cyan_"},  {CRgba(255, 128, 0, 255), "orange_"},
};

// Indexed by skin style minus 7, so style 7 gives "copy" and style 13 gives "exit".
const char* const kCommandWords[] = {"copy", "paste", "cut", "undo", "redo", "options", "exit"};
} // namespace

CAreaButtonLed::CAreaButtonLed(CArea* parent, int32_t skinStyle, int32_t mode)
    : CAreaButton(parent, 2, skinStyle, mode), m_ledColour(255, 0, 0, 255)
{
    SetName("CAreaButtonLed");
    SetFontSize(10);
    SetTextColour(CRgba(208, 208, 208, 255));
}

void CAreaButtonLed::SetLedColour(const CRgba& colour)
{
    if (colour != m_ledColour)
    {
        m_ledColour = colour;
        Invalidate();
    }
}

// Traces: style 5, on, red, pressed gives "button_large_red_down"; style 9, off, released gives
// "cut_off_up"; style 3, on, a colour not in the families, released gives "button_up_xga".
std::string CAreaButtonLed::GetFaceName() const
{
    std::string name = "button_";
    if (m_skinStyle >= 7 && m_skinStyle <= 13)
    {
        name = kCommandWords[m_skinStyle - 7];
        name += m_on ? "_on_" : "_off_";
    }
    else
    {
        if (m_skinStyle == 5 || m_skinStyle == 6)
        {
            name += "large_";
        }
        if (!m_on)
        {
            name += "off_";
        }
        else
        {
            for (const Family& family : kFamilies)
            {
                if (family.colour == m_ledColour)
                {
                    name += family.name;
                    break;
                }
            }
        }
    }
    name += m_pressed ? "down" : "up";
    if (m_skinStyle == 2 || m_skinStyle == 3 || m_skinStyle == 6)
    {
        name += "_xga";
    }
    else if (m_skinStyle == 4)
    {
        name += "_wsvga";
    }
    return name;
}

void CAreaButtonLed::Draw()
{
    const std::string name = GetFaceName();
    // Comparing the skin name makes a skin switch reload the face even when its name is unchanged.
    const std::string skin = GetSkinManager().GetSkin();
    if (name != m_faceName || skin != m_faceSkin || m_skinStyle != m_faceStyle || m_face.IsEmpty())
    {
        m_faceName = name;
        m_faceSkin = skin;
        m_faceStyle = m_skinStyle;
        CKelmarImage face;
        GetSkinManager().GetImage(face, name, kSkinSize);
        // As in the base button, only style 3 is enlarged: each side is multiplied by kEnlarge and
        // truncated.
        if (m_skinStyle == 3)
        {
            m_face = CKelmarImage(static_cast<uint32_t>(face.GetWidth() * kEnlarge),
                                  static_cast<uint32_t>(face.GetHeight() * kEnlarge));
            m_face.ScaleFrom(face, true);
        }
        else
        {
            m_face = face;
        }
    }
    DrawImageAtOrigin(m_face);
    DrawIcon();
}
