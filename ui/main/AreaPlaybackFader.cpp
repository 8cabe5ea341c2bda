/*
 * Builds one playback column: a go button on top, the level fader, then a numbered flash button,
 * each mapped onto the bound playback mirror. Flash drives the primary button. Go drives the
 * secondary button on a left press and the tertiary one on a right press. The fader sends the
 * primary level, from 0 to 1. Refresh pulls the LED and the level back from the mirror, and
 * SetScreenSize swaps all three skins and the area size, then lays the column out again.
 */
#include "ui/main/AreaPlaybackFader.h"

#include "proxy/playback/PrxPlayback.h"
#include "ui/main/AreaPlaybackButton.h"
#include "ui/widgets/AreaButtonLed.h"
#include "ui/widgets/AreaFader.h"

#include <cmath>
#include <string>

namespace
{
const int kMouseLeft = 0;
const int kMouseRight = 1;
} // namespace

CAreaPlaybackFader::CAreaPlaybackFader(CArea* parent, CProxyTavrik* root, int index)
    : CAreaPlaybackWidget(parent, 66, 373)
{
    (void)root;
    SetName("CAreaPlaybackFader");
    m_fader = new CAreaFader(this, 4);
    m_fader->SetMinimum(0.0f);
    m_fader->SetMaximum(1.0f);
    m_fader->SetDefaultValue(1.0f);
    m_fader->SetText("Level");
    m_fader->SetCallback(this, &CAreaPlaybackFader::OnFader);
    m_go = CAreaPlaybackButton::CreateGoButton(this);
    m_flash = new CAreaButton(this, 2, 1, 0);
    m_flash->SetFontSize(14);
    m_flash->SetText(std::to_string(static_cast<unsigned>(index + 1)), false, false);
    // Both buttons share one pair of handlers, which tell them apart by pointer.
    for (CAreaButton* button : {static_cast<CAreaButton*>(m_go), m_flash})
    {
        button->SetPressCallback(this, &CAreaPlaybackFader::OnPress);
        button->SetReleaseCallback(this, &CAreaPlaybackFader::OnRelease);
    }
    AddChild(m_fader);
    AddChild(m_go);
    AddChild(m_flash);
    // Any value other than 9 keeps the SetScreenSize(9) call below from returning early.
    m_screenSize = 15;
    SetScreenSize(9);
    Refresh();
}

CAreaPlaybackFader::~CAreaPlaybackFader() = default;

void CAreaPlaybackFader::SetScreenSize(int index)
{
    if (index == m_screenSize)
    {
        return;
    }
    m_screenSize = index;
    int faderSkin = 4;
    int buttonSkin = 1;
    int width = 66;
    int height = 373;
    if (index == 4 || index == 5)
    {
        faderSkin = 5;
        buttonSkin = 2;
        width = 53;
        height = 353;
    }
    else if (index == 6)
    {
        faderSkin = 6;
        buttonSkin = 3;
        width = 58;
        height = 392;
    }
    m_fader->SetSkin(faderSkin);
    m_go->SetSkin(buttonSkin);
    m_flash->SetSkin(buttonSkin);
    SetWidth(width);
    SetHeight(height);
    // The children's sizes may have changed with their skins even when the
    // area's did not.
    Relayout();
}

void CAreaPlaybackFader::PressGo()
{
    m_go->Press();
}

void CAreaPlaybackFader::ReleaseGo()
{
    m_go->Release();
}

void CAreaPlaybackFader::PressFlash()
{
    m_flash->Press();
}

void CAreaPlaybackFader::ReleaseFlash()
{
    m_flash->Release();
}

void CAreaPlaybackFader::Refresh()
{
    // Without a playback, the LED goes red and unlit and the fader drops to 0.
    CAreaPlaybackButton::ShowLed(m_go, m_playback);
    // SetValue does not call back, so a refresh never sends.
    m_fader->SetValue(m_playback ? m_playback->GetLevelPri() : 0.0f);
}

void CAreaPlaybackFader::Layout()
{
    // Go and fader are centred; e.g. an area 66 wide with a 40-wide go button puts go at 33 - 20 =
    // 13.
    m_go->SetX(GetWidth() / 2 - m_go->GetWidth() / 2);
    m_go->SetY(0);
    m_fader->SetX(GetWidth() / 2 - m_fader->GetWidth() / 2);
    m_fader->SetY(m_go->GetY() + m_go->GetHeight() + 2);
    // Flash takes go's x and sits 2 pixels under the fader.
    m_flash->SetX(m_go->GetX());
    m_flash->SetY(m_fader->GetY() + m_fader->GetHeight() + 2);
}

void CAreaPlaybackFader::OnPress(void* context, CAreaButton* button, int mouseButton)
{
    CAreaPlaybackFader* area = static_cast<CAreaPlaybackFader*>(context);
    if (!area->m_playback)
    {
        return;
    }
    // Flash sets the primary button for any mouse button; on go, a press that is neither left nor
    // right sends nothing.
    if (button == area->m_flash)
    {
        area->m_playback->SetButtonPri(true);
    }
    else if (mouseButton == kMouseLeft)
    {
        area->m_playback->SetButtonSec(true);
    }
    else if (mouseButton == kMouseRight)
    {
        area->m_playback->SetButtonTer(true);
    }
}

void CAreaPlaybackFader::OnRelease(void* context, CAreaButton* button)
{
    CAreaPlaybackFader* area = static_cast<CAreaPlaybackFader*>(context);
    if (!area->m_playback)
    {
        return;
    }
    if (button == area->m_flash)
    {
        area->m_playback->SetButtonPri(false);
    }
    else
    {
        // Releasing go clears both secondary and tertiary, since the release does not say which
        // mouse button pressed.
        area->m_playback->SetButtonSec(false);
        area->m_playback->SetButtonTer(false);
    }
}

void CAreaPlaybackFader::OnFader(void* context, CAreaFader* fader)
{
    CAreaPlaybackFader* area = static_cast<CAreaPlaybackFader*>(context);
    const float level = fader->GetValue();
    // A value that is not a number would reach every output of the show.
    if (area->m_playback && std::isfinite(level))
    {
        area->m_playback->SetLevelPri(level);
    }
}
