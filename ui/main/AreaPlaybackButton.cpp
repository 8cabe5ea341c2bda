/*
 * Builds a numbered go button for one playback and forwards its touches to the bound playback
 * mirror. A left press sets the secondary button, any other press sets the tertiary one, and every
 * release clears both. The LED changes only through Refresh, which reads the playback's colour.
 * SetScreenSize picks one of three button skins and area sizes, then lays the label out above the
 * button.
 */
#include "ui/main/AreaPlaybackButton.h"

#include "proxy/playback/PrxPlayback.h"
#include "ui/widgets/SkinPictures.h"
#include "ui/widgets/AreaButtonLed.h"
#include "ui/widgets/Label.h"

#include <string>

namespace
{
const int kMouseLeft = 0;
} // namespace

CAreaPlaybackButton::CAreaPlaybackButton(CArea* parent, CProxyTavrik* root, int index)
    : CAreaPlaybackWidget(parent, 60, 60)
{
    (void)root;
    SetName("CAreaPlaybackButton");
    m_go = CreateGoButton(this);
    m_go->SetPressCallback(this, &CAreaPlaybackButton::OnPress);
    m_go->SetReleaseCallback(this, &CAreaPlaybackButton::OnRelease);
    m_number = new CLabel(this, 1);
    m_number->SetAlignment(2);
    m_number->SetMultiline(false); // a wrapped block lost the digits' bottom row
    // The label shows index + 1, so index 0 reads 1.
    m_number->SetText(std::to_string(static_cast<unsigned>(index + 1)), false, false);
    const ApplicationKind kind = SkinPictures::ScreenKind();
    if (kind == SkinPictures::kKindPindle || kind == SkinPictures::kKindDaskin)
    {
        m_number->SetTextColour(CRgba(64, 64, 64, 255));
    }
    AddChild(m_go);
    AddChild(m_number);
    // Any value other than 9 keeps the SetScreenSize(9) call below from returning early.
    m_screenSize = 15;
    SetScreenSize(9);
    Refresh();
}

CAreaPlaybackButton::~CAreaPlaybackButton() = default;

CAreaButtonLed* CAreaPlaybackButton::CreateGoButton(CArea* parent)
{
    CAreaButtonLed* go = new CAreaButtonLed(parent, 1, 1);
    go->SetTextVisible(false);
    go->SetIcon(SkinPictures::Load("right"));
    go->SetIconVisible(true);
    return go;
}

void CAreaPlaybackButton::ShowLed(CAreaButtonLed* button, const CPrxPlayback* playback)
{
    CRgba colour(255, 0, 0, 255);
    bool lit = false;
    if (playback)
    {
        colour = playback->GetColour();
        // The LED is lit unless the colour equals opaque grey 128; e.g. an opaque red playback
        // colour lights it red.
        lit = !(colour == CRgba(128, 128, 128, 255));
    }
    button->SetLedColour(colour);
    button->SetOn(lit);
}

void CAreaPlaybackButton::SetScreenSize(int index)
{
    if (index == m_screenSize)
    {
        return;
    }
    m_screenSize = index;
    if (index == 4 || index == 5)
    {
        m_go->SetSkin(2);
        SetWidth(48);
        SetHeight(63);
    }
    else if (index == 6)
    {
        m_go->SetSkin(3);
        SetWidth(53);
        SetHeight(70);
    }
    else
    {
        m_go->SetSkin(1);
        SetWidth(60);
        SetHeight(76);
    }
    // Relayout runs even when the area keeps its size, since the new skin may change the button's
    // size.
    Relayout();
}

void CAreaPlaybackButton::Press()
{
    m_go->Press();
}

void CAreaPlaybackButton::Release()
{
    m_go->Release();
}

void CAreaPlaybackButton::Refresh()
{
    ShowLed(m_go, m_playback);
}

void CAreaPlaybackButton::Layout()
{
    if (m_screenSize == 5)
    {
        m_number->SetFontSize(9);
        m_number->SetHeight(12);
    }
    else
    {
        m_number->SetFontSize(10);
        m_number->SetHeight(13);
    }
    m_number->SetWidth(GetWidth());
    // The label spans the full width, so this centring yields x 0; e.g. width 60 gives 30 - 30.
    m_number->SetX(GetWidth() / 2 - m_number->GetWidth() / 2);
    m_go->SetX(0);
    // The go button sits 2 pixels below the label's bottom edge. That edge comes from the label's
    // current y, which this method does not set.
    m_go->SetY(m_number->GetY() + m_number->GetHeight() + 2);
}

void CAreaPlaybackButton::OnPress(void* context, CAreaButton* button, int mouseButton)
{
    CAreaPlaybackButton* area = static_cast<CAreaPlaybackButton*>(context);
    // Without a bound playback, touches do nothing.
    if (!area->m_playback)
    {
        return;
    }
    // Left is go; right and middle are go back.
    if (mouseButton == kMouseLeft)
    {
        area->m_playback->SetButtonSec(true);
    }
    else
    {
        area->m_playback->SetButtonTer(true);
    }
}

void CAreaPlaybackButton::OnRelease(void* context, CAreaButton* button)
{
    CAreaPlaybackButton* area = static_cast<CAreaPlaybackButton*>(context);
    if (!area->m_playback)
    {
        return;
    }
    // A release clears both, whichever the press set.
    area->m_playback->SetButtonSec(false);
    area->m_playback->SetButtonTer(false);
}
