/*
 * Shows the three global playbacks, kind 2 with indexes 0 to 2, as flash buttons whose LEDs take
 * the playbacks' colours, over a background picture chosen by screen size. BindGlobals fetches and
 * observes the three playbacks; it runs in the constructor and again on any non-release notice
 * from the manager, and drops the old observations first. A press on a button or its keypad key
 * sets the matching playback's button flag, and a release clears it. Notices from a playback only
 * refresh the LEDs, and release notices clear every pointer that matches.
 */
#include "ui/main/AreaGlobals.h"

#include "engine/core/NotifyCode.h"
#include "proxy/ProxyTavrik.h"
#include "proxy/playback/PrxPlayback.h"
#include "proxy/playback/PrxPlaybackManager.h"
#include "ui/widgets/SkinPictures.h"
#include "ui/widgets/AreaButtonLed.h"
#include "ui/widgets/Label.h"

namespace
{
const int kGlobalKind = 2;
const int kKeyKeypadDivide = 267;
const int kKeyKeypadMultiply = 268;
const int kKeyKeypadMinus = 269;
const int kKeyUnderscore = 95;
// Texts for the buttons in index order 0, 1, 2.
const char* const kButtonTexts[3] = {"fog", "strobe", "blinder"};
} // namespace

CAreaGlobals::CAreaGlobals(CArea* parent, CProxyTavrik* root) : CArea(parent, 79, 242), m_root(root)
{
    SetName("CAreaGlobals");
    const ApplicationKind kind = SkinPictures::ScreenKind();
    // Used as the last SetText argument for buttons and caption; it is false only for the Pindle
    // kind.
    const bool upper = kind != SkinPictures::kKindPindle;
    m_playbackManager = root ? root->GetPlaybackManager() : nullptr;
    for (int i = 0; i < 3; ++i)
    {
        m_buttons[i] = new CAreaButtonLed(this, 1, 0);
        m_buttons[i]->SetText(kButtonTexts[i], false, upper);
        m_buttons[i]->SetPressCallback(this, &CAreaGlobals::OnButtonPress);
        m_buttons[i]->SetReleaseCallback(this, &CAreaGlobals::OnButtonRelease);
        if (kind == SkinPictures::kKindPindle)
        {
            m_buttons[i]->SetFontName("dejavusans-bold");
        }
        AddChild(m_buttons[i]);
    }
    m_caption = new CLabel(this, 1);
    m_caption->SetAlignment(2);
    // One line drawn straight: a wrapped block is cut to the label's height
    // less 4, which took the bottom row off the letters.
    m_caption->SetMultiline(false);
    m_caption->SetText("globals", true, upper);
    if (kind == SkinPictures::kKindPindle || kind == SkinPictures::kKindDaskin)
    {
        m_caption->SetTextColour(CRgba(64, 64, 64, 255));
    }
    if (kind == SkinPictures::kKindPindle)
    {
        m_caption->SetFontName("dejavusans-bold");
    }
    AddChild(m_caption);
    if (m_playbackManager)
    {
        Observe(m_playbackManager);
    }
    BindGlobals();
    // Starting from 15 keeps SetScreenSize(9) from returning early. Index 9 takes the default
    // picture and skin 1.
    m_screenSize = 15;
    SetScreenSize(9);
    Refresh();
}

CAreaGlobals::~CAreaGlobals() = default;

void CAreaGlobals::SetScreenSize(int index)
{
    if (index == m_screenSize)
    {
        return;
    }
    m_screenSize = index;
    int skin = 1;
    // The background picture is chosen per index. Index 6 loads the XGA picture through
    // LoadXgaPlus, with skin 3.
    switch (index)
    {
    case 4:
        m_background = SkinPictures::Load("globals_wsvga");
        skin = 2;
        break;
    case 5:
        m_background = SkinPictures::Load("globals_xga");
        skin = 2;
        break;
    case 6:
        m_background = SkinPictures::LoadXgaPlus("globals_xga");
        skin = 3;
        break;
    default:
        m_background = SkinPictures::Load("globals");
        break;
    }
    for (CAreaButtonLed* button : m_buttons)
    {
        button->SetSkin(skin);
    }
    // The area's size is taken from the picture, so it always matches its background.
    SetWidth(m_background.GetWidth());
    SetHeight(m_background.GetHeight());
    Relayout();
}

void CAreaGlobals::BindGlobals()
{
    // The old playbacks are unobserved first, so a rebind leaves no observation of a playback that
    // is no longer held.
    for (CPrxPlayback*& playback : m_playbacks)
    {
        if (playback)
        {
            Unobserve(playback);
            playback = nullptr;
        }
    }
    for (int i = 0; i < 3; ++i)
    {
        // Without a manager all three stay null, and Refresh then shows them red and off.
        m_playbacks[i] = m_playbackManager ? m_playbackManager->GetPlayback(kGlobalKind, i) : nullptr;
        if (m_playbacks[i])
        {
            Observe(m_playbacks[i]);
        }
    }
    Refresh();
}

void CAreaGlobals::Refresh()
{
    for (int i = 0; i < 3; ++i)
    {
        if (!m_playbacks[i])
        {
            // An unbound button shows a red LED, switched off.
            m_buttons[i]->SetLedColour(CRgba(255, 0, 0, 255));
            m_buttons[i]->SetOn(false);
            continue;
        }
        const CRgba colour = m_playbacks[i]->GetColour();
        m_buttons[i]->SetLedColour(colour);
        // The LED is lit unless the colour is exactly grey 128,128,128. Alpha is not compared, so
        // (128,128,128,0) is off while (128,128,129,255) is on.
        m_buttons[i]->SetOn(!(colour.GetRed() == 128 && colour.GetGreen() == 128 && colour.GetBlue() == 128));
    }
}

void CAreaGlobals::Update(CSubject* subject, int code)
{
    if (code == NOTIFY_RELEASE)
    {
        // The subject is going: no pointer to it may stay.
        if (subject == m_playbackManager)
        {
            m_playbackManager = nullptr;
        }
        for (CPrxPlayback*& playback : m_playbacks)
        {
            if (playback == subject)
            {
                playback = nullptr;
            }
        }
        // The refresh shows any cleared slot red and off.
        Refresh();
        return;
    }
    // A manager notice fetches all three playbacks anew. A notice from one of the playbacks only
    // repaints the LEDs.
    if (subject == m_playbackManager)
    {
        BindGlobals();
    }
    else
    {
        Refresh();
    }
}

CRect CAreaGlobals::GetContentRect() const
{
    // Default offsets are top 35 and 43 off the height. Index 4 uses 22 and 26, and 5 and 6 use 27
    // and 35. Layout uses the bottom of this box, so a 242 high area at the default offsets passes
    // height 199 to the box.
    int top = 35;
    int less = 43;
    if (m_screenSize == 4)
    {
        top = 22;
        less = 26;
    }
    else if (m_screenSize == 5 || m_screenSize == 6)
    {
        top = 27;
        less = 35;
    }
    return SkinPictures::Box(0, top, GetWidth(), GetHeight() - less);
}

void CAreaGlobals::Layout()
{
    const CRect content = GetContentRect();
    CAreaButtonLed* fog = m_buttons[0];
    CAreaButtonLed* strobe = m_buttons[1];
    CAreaButtonLed* blinder = m_buttons[2];
    // Strobe is centred 2 pixels right of the middle, with its bottom on the content box's bottom.
    // Fog and blinder sit 4 pixels to either side on the same row.
    strobe->SetX((GetWidth() / 2 + 2) - strobe->GetWidth() / 2);
    strobe->SetY(content.GetY() + content.GetHeight() - strobe->GetHeight());
    fog->SetX(strobe->GetX() - 4 - fog->GetWidth());
    fog->SetY(strobe->GetY());
    blinder->SetX(strobe->GetX() + strobe->GetWidth() + 4);
    blinder->SetY(strobe->GetY());
    // Indexes 5 and 6 use the smaller caption font, height and top. The caption is half the area
    // wide and centred.
    const bool small = m_screenSize == 5 || m_screenSize == 6;
    m_caption->SetFontSize(small ? 9 : 10);
    m_caption->SetY(small ? 5 : 7);
    m_caption->SetHeight(small ? 12 : 14);
    m_caption->SetWidth(GetWidth() / 2);
    m_caption->SetX(GetWidth() / 2 - m_caption->GetWidth() / 2);
}

void CAreaGlobals::Draw()
{
    m_background.Draw(*this, CPoint(0, 0));
}

CAreaButtonLed* CAreaGlobals::ButtonOfKey(int key) const
{
    switch (key)
    {
    case kKeyKeypadDivide:
        return m_buttons[0];
    case kKeyKeypadMultiply:
        return m_buttons[1];
    case kKeyKeypadMinus:
    // Keypad minus and underscore both work the blinder.
    case kKeyUnderscore:
        return m_buttons[2];
    default:
        return nullptr;
    }
}

void CAreaGlobals::OnKeyDown(int key, bool& consumed)
{
    if (CAreaButtonLed* button = ButtonOfKey(key))
    {
        consumed = true;
        // A held key is a held touch: the flash stays on through its repeats.
        if (!IsKeyRepeat())
        {
            button->Press();
        }
    }
}

void CAreaGlobals::OnKeyUp(int key, bool& consumed)
{
    if (CAreaButtonLed* button = ButtonOfKey(key))
    {
        consumed = true;
        if (!IsKeyRepeat())
        {
            button->Release();
        }
    }
}

void CAreaGlobals::OnButtonPress(void* context, CAreaButton* button, int mouseButton)
{
    // The mouse button is ignored: any button flashes.
    static_cast<CAreaGlobals*>(context)->OnButton(button, true);
}

void CAreaGlobals::OnButtonRelease(void* context, CAreaButton* button)
{
    static_cast<CAreaGlobals*>(context)->OnButton(button, false);
}

void CAreaGlobals::OnButton(CAreaButton* button, bool pressed)
{
    for (int i = 0; i < 3; ++i)
    {
        // The button is matched by pointer, and a button whose playback is unbound does nothing. A
        // press passes true and a release passes false.
        if (button == m_buttons[i] && m_playbacks[i])
        {
            m_playbacks[i]->SetButtonPri(pressed);
        }
    }
}
