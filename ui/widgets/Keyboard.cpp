/*
 * Shows an on-screen keyboard: a skin image over a backdrop, with the struck key, both shift keys
 * and caps lock lit when on. A mouse press on an ordinary key becomes an SDL key event pushed onto
 * the event queue, while shift and caps lock are toggled here. Key events that come back through
 * OnBroadcastKeyDown and OnBroadcastKeyUp light keys, play the keystroke sound and set the
 * modifiers. Every Redraw passes caps and shift to the screen's overrides, and the destructor
 * turns them off.
 */
#include "ui/widgets/Keyboard.h"

#include "ui/graphics/AudioManager.h"
#include "ui/graphics/KeyboardKeyMap.h"
#include "ui/graphics/Screen.h"
#include "ui/graphics/SkinManager.h"

#include <SDL.h>

namespace
{
constexpr int kLeftShift = SDLK_LSHIFT;
constexpr int kRightShift = SDLK_RSHIFT;
constexpr int kCapsLock = SDLK_CAPSLOCK;

// The order keys are tried in: a point on the border of two keys goes to
// the first.
const int kHitOrder[] = {
    'a',         'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l',       'm', 'n',
    'o',         'p', 'q', 'r', 's', 't', 'u', 'v', 'w', 'x', 'y', 'z',       '0', '1',
    '2',         '3', '4', '5', '6', '7', '8', '9', 27,  8,   9,   kCapsLock, 13,  kLeftShift,
    kRightShift, 32,  45,  61,  91,  93,  92,  59,  39,  44,  46,  47,
};

void PostKey(uint8_t type, int code, int modifier)
{
    SDL_Event event;
    // Zeroing first leaves every field not set here, such as the scancode, at zero.
    SDL_memset(&event, 0, sizeof(event));
    event.type = type;
    event.key.keysym.sym = static_cast<SDLKey>(code);
    event.key.keysym.mod = static_cast<SDLMod>(modifier);
    SDL_PushEvent(&event);
}
} // namespace

const CRgba CKeyboard::kKeyOffColour(6, 131, 255, 255);
const CRgba CKeyboard::kKeyOnColour(126, 190, 255, 255);

CKeyboard::CKeyboard(CArea* parent, bool large) : CArea(parent), m_large(large)
{
    SetName("CKeyboard");
    // It is shown over the main screen, whose areas repaint under it.
    SetStaysOnTop(true);
    // The lit modifiers start from the keyboard modifier state SDL reports at construction.
    const SDLMod modifiers = SDL_GetModState();
    m_capsLock = (modifiers & KMOD_CAPS) != 0;
    m_leftShift = (modifiers & KMOD_LSHIFT) != 0;
    m_rightShift = (modifiers & KMOD_RSHIFT) != 0;
    GetSkinManager().GetImage(m_image, large ? "keyboard" : "keyboard_xga", 32);
    SetWidth(m_image.GetWidth());
    SetHeight(m_image.GetHeight());
    m_backdrop.Create(static_cast<uint32_t>(GetWidth()),
                      static_cast<uint32_t>(static_cast<float>(GetHeight()) * kBackdropShare));
    m_backdrop.Fill(kKeyOffColour);
}

CKeyboard::~CKeyboard()
{
    // Redraw always turns the caps override on, so both overrides are turned off here.
    Screen_SetCapsOverride(false, false);
    Screen_SetShiftOverride(false);
}

bool CKeyboard::GetKeyRect(int code, CRect& rect) const
{
    const KeyboardKeyMap::Key* key = KeyboardKeyMap::FindKey(code);
    if (!key)
    {
        return false;
    }
    const KeyboardKeyMap::KeyRect place = KeyboardKeyMap::GetKeyRect(*key, m_large);
    rect = CRect(place.x, place.y, place.x + place.width, place.y + place.height);
    return true;
}

bool CKeyboard::HitTest(const CPoint& point, int& code) const
{
    for (int candidate : kHitOrder)
    {
        CRect rect;
        if (GetKeyRect(candidate, rect) && rect.Contains(point))
        {
            code = candidate;
            return true;
        }
    }
    return false;
}

void CKeyboard::Redraw(int key)
{
    // Hidden, the keyboard keeps its state but paints nothing over what the
    // screen shows instead.
    if (m_visible)
    {
        // Paint order: the backdrop, then the lit key and the three modifier fills, then the skin
        // image on top of them.
        BlitSurface(CPoint(0, 0), m_backdrop.Get());
        CRect rect;
        if (key != 0 && GetKeyRect(key, rect))
        {
            FillRect(rect, kKeyOnColour);
        }
        if (GetKeyRect(kLeftShift, rect))
        {
            FillRect(rect, m_leftShift ? kKeyOnColour : kKeyOffColour);
        }
        if (GetKeyRect(kRightShift, rect))
        {
            FillRect(rect, m_rightShift ? kKeyOnColour : kKeyOffColour);
        }
        if (GetKeyRect(kCapsLock, rect))
        {
            FillRect(rect, m_capsLock ? kKeyOnColour : kKeyOffColour);
        }
        DrawImage(CPoint(0, 0), m_image);
    }
    // The overrides are updated even while hidden, so the screen follows the modifier state either
    // way.
    Screen_SetCapsOverride(true, m_capsLock);
    Screen_SetShiftOverride(m_leftShift || m_rightShift);
}

void CKeyboard::PlayKeystroke() const
{
    if (g_audioManager)
    {
        g_audioManager->Play("keystroke");
    }
}

void CKeyboard::Draw()
{
    Redraw(0);
}

void CKeyboard::OnMouseDown(const CPoint& point, int button, bool& consumed)
{
    // The press is consumed even when the keyboard is disabled or the point is off every key.
    consumed = true;
    int code = 0;
    if (!m_enabled || !HitTest(point, code))
    {
        return;
    }
    switch (code)
    {
    case kLeftShift:
        // Turning one shift on turns the other off; pressing the lit shift turns it off.
        m_leftShift = !m_leftShift;
        m_rightShift = false;
        PlayKeystroke();
        Redraw(0);
        break;
    case kRightShift:
        m_rightShift = !m_rightShift;
        m_leftShift = false;
        PlayKeystroke();
        Redraw(0);
        break;
    case kCapsLock:
        m_capsLock = !m_capsLock;
        m_leftShift = false;
        m_rightShift = false;
        PlayKeystroke();
        Redraw(0);
        break;
    default:
    {
        // Caps lock outranks left shift, which outranks right. Shifts last for one key: they are
        // cleared after posting without a repaint, so they show as off once the broadcast
        // repaints.
        int modifier = KMOD_NONE;
        if (m_capsLock)
        {
            modifier = KMOD_CAPS;
        }
        else if (m_leftShift)
        {
            modifier = KMOD_LSHIFT;
        }
        else if (m_rightShift)
        {
            modifier = KMOD_RSHIFT;
        }
        // The sound and the lit key come when the posted press comes back
        // as a broadcast.
        PostKey(SDL_KEYDOWN, code, modifier);
        m_leftShift = false;
        m_rightShift = false;
        break;
    }
    }
}

void CKeyboard::OnMouseUp(const CPoint& point, bool& consumed)
{
    consumed = true;
    int code = 0;
    if (!m_enabled || !HitTest(point, code))
    {
        return;
    }
    if (code == kLeftShift || code == kRightShift || code == kCapsLock)
    {
        return;
    }
    // A press on the same key has already cleared both shifts, so here it is usually caps lock
    // alone that adds the shift modifier.
    PostKey(SDL_KEYUP, code, (m_capsLock || m_leftShift || m_rightShift) ? KMOD_LSHIFT : KMOD_NONE);
}

void CKeyboard::OnBroadcastKeyDown(int key, int modifiers)
{
    // Broadcast shifts are set rather than toggled, and each turns the other off.
    if (key == kLeftShift)
    {
        m_leftShift = true;
        m_rightShift = false;
    }
    else if (key == kRightShift)
    {
        m_rightShift = true;
        m_leftShift = false;
    }
    else if (key == kCapsLock)
    {
        m_capsLock = true;
    }
    // Example: 'A' becomes 'a' before the key map lookup.
    if (key >= 'A' && key <= 'Z')
    {
        key += 'a' - 'A';
    }
    CRect rect;
    // The sound plays only for keys the map places.
    if (GetKeyRect(key, rect))
    {
        PlayKeystroke();
    }
    Redraw(key);
}

void CKeyboard::OnBroadcastKeyUp(int key)
{
    if (key == kCapsLock)
    {
        m_capsLock = false;
    }
    else if (key == kRightShift)
    {
        m_rightShift = false;
    }
    else if (key == kLeftShift)
    {
        m_leftShift = false;
    }
    // Repainting with no key unlights the key the broadcast press lit.
    Redraw(0);
}
