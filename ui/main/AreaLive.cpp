/*
 * Builds the live panel for fader playbacks, kind 0: eight playback faders for the current fader
 * bank, bank up and down with a segment display, selection stepping and clearing, and the tempo
 * tap, break and beat display tied to the beat synthesiser. It observes the selection, the
 * playback manager, the beat synthesiser and the root. List notices from the selection, bank
 * notices from the manager and any root notice run the full Refresh, while beat synthesiser
 * notices other than code 4 run only RefreshBeat. SetScreenSize chooses background, skin and fader
 * origin and calls Relayout. Digit keys work the faders' go, letter keys their flash, and other
 * keys press the panel buttons.
 */
#include "ui/main/AreaLive.h"

#include "engine/core/NotifyCode.h"
#include "proxy/ProxyTavrik.h"
#include "proxy/core/PrxBeatSynthesiser.h"
#include "proxy/patch/PrxSelectionFixture.h"
#include "proxy/playback/PrxPlaybackManager.h"
#include "ui/main/AreaPlaybackFader.h"
#include "ui/main/AreaSegment.h"
#include "ui/main/DisplayBeat.h"
#include "ui/main/KeyboardShown.h"
#include "ui/widgets/SkinPictures.h"
#include "ui/widgets/AreaButtonLed.h"
#include "ui/widgets/Label.h"

namespace
{
const int kFaderKind = 0;
const int kFaderCount = 8;
// The flash keys of faders 0 to 7: q w e r t y u i.
const int kFlashKeys[kFaderCount] = {113, 119, 101, 114, 116, 121, 117, 105};
// The only manager notice code that Update acts on; other manager codes are ignored.
const int kCodeFaderBank = 298;
const int kKeyTab = 9;
const int kKeyPause = 19;
const int kKeyRight = 275;
const int kKeyLeft = 276;
const int kKeyPageUp = 280;
const int kKeyPageDown = 281;

// X of the area's right edge.
int32_t Right(const CArea* area)
{
    return area->GetX() + area->GetWidth();
}

// A distance of the XGA+ layout, computed in floating point and truncated.
int32_t Scaled(double value)
{
    // The cast truncates toward zero: 7 * 1.1125 = 7.7875 gives 7.
    return static_cast<int32_t>(value);
}
} // namespace

CAreaLive::CAreaLive(CArea* parent, CProxyTavrik* root) : CArea(parent, 700, 389), m_root(root)
{
    SetName("CAreaLive");
    const ApplicationKind kind = SkinPictures::ScreenKind();
    const bool pindle = kind == SkinPictures::kKindPindle;
    const bool upper = !pindle;
    if (root)
    {
        m_playbackManager = root->GetPlaybackManager();
        m_selection = root->GetSelectionFixture();
        m_beatSynthesiser = root->GetBeatSynthesiser();
    }
    m_tempo = new CAreaButton(this, 2, 1, 0);
    m_tempo->SetText("tempo", false, upper);
    m_break = new CAreaButtonLed(this, 1, 1);
    m_break->SetText("break", false, upper);
    m_none = new CAreaButtonLed(this, 1, 1);
    m_none->SetText("none", false, upper);
    m_all = new CAreaButton(this, 2, 1, 0);
    m_all->SetText("all", false, upper);
    m_previous = new CAreaButton(this, 2, 1, 0);
    m_next = new CAreaButton(this, 2, 1, 0);
    m_up = new CAreaButton(this, 2, 1, 0);
    m_down = new CAreaButton(this, 2, 1, 0);
    const char* icons[] = {"previous", "next", "up", "down"};
    CAreaButton* iconButtons[] = {m_previous, m_next, m_up, m_down};
    for (int i = 0; i < 4; ++i)
    {
        iconButtons[i]->SetTextVisible(false);
        iconButtons[i]->SetIcon(SkinPictures::Load(icons[i]));
        iconButtons[i]->SetIconVisible(true);
    }
    // Up and down also get the click callback below, which steps the fader bank.
    m_up->SetHoldCallback(this, &CAreaLive::OnHold);
    m_down->SetHoldCallback(this, &CAreaLive::OnHold);
    // Tempo reports both press and release, so the tap flag is held for as long as the button is
    // down. Break reacts to press only.
    m_tempo->SetPressCallback(this, &CAreaLive::OnPress);
    m_tempo->SetReleaseCallback(this, &CAreaLive::OnRelease);
    m_break->SetPressCallback(this, &CAreaLive::OnPress);
    // The cast to CAreaButton* gives the braced list a single element type, since m_none is a
    // CAreaButtonLed*.
    for (CAreaButton* button : {static_cast<CAreaButton*>(m_none), m_all, m_previous, m_next, m_up, m_down})
    {
        button->SetClickCallback(this, &CAreaLive::OnClick);
    }
    if (pindle)
    {
        for (CAreaButton* button :
             {m_tempo, static_cast<CAreaButton*>(m_break), static_cast<CAreaButton*>(m_none), m_all})
        {
            button->SetFontName("dejavusans-bold");
        }
    }
    m_segment = new CAreaSegment(this, true);
    m_selectionLabel = new CLabel(this, 1);
    m_selectionLabel->SetAlignment(2);
    // Both labels are one line drawn straight: as wrapped blocks they were
    // cut to the label's height less 4, which took the bottom row off the
    // letters.
    m_selectionLabel->SetMultiline(false);
    m_selectionLabel->SetText("selection", false, upper);
    m_bankLabel = new CLabel(this, 1);
    m_bankLabel->SetAlignment(2);
    m_bankLabel->SetMultiline(false);
    m_bankLabel->SetText("bank", false, upper);
    if (pindle || kind == SkinPictures::kKindDaskin)
    {
        m_bankLabel->SetTextColour(CRgba(64, 64, 64, 255));
    }
    if (pindle)
    {
        m_selectionLabel->SetTextColour(CRgba(64, 64, 64, 255));
        m_bankLabel->SetFontName("dejavusans-bold");
    }
    m_beat = new CDisplayBeat(this);
    m_beat->SetChangeCallback(this, &CAreaLive::OnBeatChanged);
    for (CArea* child :
         {static_cast<CArea*>(m_tempo), static_cast<CArea*>(m_break), static_cast<CArea*>(m_none),
          static_cast<CArea*>(m_all), static_cast<CArea*>(m_previous), static_cast<CArea*>(m_next),
          static_cast<CArea*>(m_up), static_cast<CArea*>(m_down), static_cast<CArea*>(m_segment),
          static_cast<CArea*>(m_selectionLabel), static_cast<CArea*>(m_bankLabel),
          static_cast<CArea*>(m_beat)})
    {
        AddChild(child);
    }
    for (int i = 0; i < kFaderCount; ++i)
    {
        m_faders.push_back(new CAreaPlaybackFader(this, root, i));
        AddChild(m_faders.back());
    }
    if (m_selection)
    {
        Observe(m_selection);
    }
    if (m_playbackManager)
    {
        Observe(m_playbackManager);
    }
    if (m_beatSynthesiser)
    {
        Observe(m_beatSynthesiser);
    }
    if (m_root)
    {
        Observe(m_root);
    }
    // Starting from 15 keeps SetScreenSize(9) from returning early. Index 9 takes the last branch:
    // the live background and fader origin 166,8.
    m_screenSize = 15;
    SetScreenSize(9);
    Refresh();
}

CAreaLive::~CAreaLive() = default;

void CAreaLive::SetScreenSize(int index)
{
    if (index == m_screenSize)
    {
        return;
    }
    m_screenSize = index;
    int skin = 1;
    // Indexes 4 and 5 share the XGA background, skin 2 and origin 130,6. Index 6 loads that
    // picture through LoadXgaPlus, with skin 3 and origin 145,7.
    if (index == 4 || index == 5)
    {
        m_background = SkinPictures::Load("live_xga");
        skin = 2;
        m_faderOrigin = CPoint(130, 6);
    }
    else if (index == 6)
    {
        m_background = SkinPictures::LoadXgaPlus("live_xga");
        skin = 3;
        m_faderOrigin = CPoint(145, 7);
    }
    else
    {
        m_background = SkinPictures::Load("live");
        m_faderOrigin = CPoint(166, 8);
    }
    for (CAreaButton* button : {m_tempo, static_cast<CAreaButton*>(m_break),
                                static_cast<CAreaButton*>(m_none), m_all, m_previous, m_next, m_up, m_down})
    {
        button->SetSkin(skin);
    }
    m_segment->SetScreenSize(index);
    m_beat->SetScreenSize(index);
    for (CAreaPlaybackFader* fader : m_faders)
    {
        fader->SetScreenSize(index);
    }
    // The area takes the background's size, which Layout then checks before placing anything.
    SetWidth(m_background.GetWidth());
    SetHeight(m_background.GetHeight());
    Relayout();
}

void CAreaLive::Refresh()
{
    if (m_playbackManager)
    {
        m_segment->SetValue(static_cast<uint32_t>(m_playbackManager->GetBank(kFaderKind)));
    }
    // The bank is read back from the segment, so the faders and the display
    // never disagree.
    const uint32_t bank = m_segment->GetValue();
    // With bank 1, fader 2 gets playback 1 * 8 + 2 = 10. Without a manager every fader gets null.
    for (size_t i = 0; i < m_faders.size(); ++i)
    {
        m_faders[i]->SetPlayback(
            m_playbackManager
                ? m_playbackManager->GetPlayback(kFaderKind, bank * kFaderCount + static_cast<uint32_t>(i))
                : nullptr);
    }
    // None is lit while anything is selected, and off when there is no selection object.
    m_none->SetOn(m_selection && m_selection->GetCount() != 0);
    // While KeyboardShown is set, the tempo LED and the beat display keep their last state.
    if (m_beatSynthesiser && !KeyboardShown)
    {
        m_tempo->SetOn(m_beatSynthesiser->IsBeatLit());
    }
    RefreshBeat();
}

void CAreaLive::RefreshBeat()
{
    if (!m_beatSynthesiser || KeyboardShown)
    {
        return;
    }
    m_beat->SetMidiSource(m_beatSynthesiser->IsMidiClockSync());
    m_break->SetOn(m_beatSynthesiser->IsBreak());
    m_beat->SetBpm(m_beatSynthesiser->GetBpm());
    if (m_beatSynthesiser->IsBeatLit())
    {
        // The step is divided by 8 and wrapped to 0..3: steps 0 to 7 show 0, 8 to 15 show 1, and
        // 32 shows 0 again. It is only updated while the beat is lit.
        m_beat->SetStep(static_cast<int>((m_beatSynthesiser->GetStep() / 8) % 4));
    }
}

void CAreaLive::Update(CSubject* subject, int code)
{
    // A release clears the one pointer that matches and refreshes nothing.
    if (code == NOTIFY_RELEASE)
    {
        if (subject == m_selection)
        {
            m_selection = nullptr;
        }
        else if (subject == m_playbackManager)
        {
            m_playbackManager = nullptr;
        }
        else if (subject == static_cast<CSubject*>(m_beatSynthesiser))
        {
            m_beatSynthesiser = nullptr;
        }
        else if (subject == m_root)
        {
            m_root = nullptr;
        }
        return;
    }
    if (subject == m_selection)
    {
        // Other selection codes are ignored.
        if (code == NOTIFY_UNKNOWN || code == NOTIFY_LIST)
        {
            Refresh();
        }
    }
    else if (subject == m_playbackManager)
    {
        if (code == kCodeFaderBank)
        {
            Refresh();
        }
    }
    else if (subject == static_cast<CSubject*>(m_beatSynthesiser))
    {
        // Any beat code but 4 updates the beat display, break LED and BPM without rebinding the
        // faders.
        if (code != 4)
        {
            RefreshBeat();
        }
    }
    else if (subject == m_root)
    {
        Refresh();
    }
}

void CAreaLive::Layout()
{
    // For widths outside 301 to 1023 nothing is moved, and the children keep their previous
    // positions.
    if (GetWidth() < 301 || GetWidth() > 1023)
    {
        return;
    }
    const bool small = m_screenSize == 4 || m_screenSize == 5;
    const bool plus = m_screenSize == 6;
    if (plus)
    {
        m_up->SetX(14);
        // XGA+ scales the origin's y: 7 * 1.1125 truncates to 7.
        m_up->SetY(Scaled(m_faderOrigin.y * 1.1125));
    }
    else
    {
        m_up->SetX(13);
        m_up->SetY(m_faderOrigin.y);
    }
    m_down->SetX(m_up->GetX());
    // The down button sits 3 pixels below the up button.
    m_down->SetY(m_up->GetBottom() + 3);
    if (small)
    {
        m_selectionLabel->SetY(111);
        m_selectionLabel->SetHeight(12);
        m_selectionLabel->SetFontSize(9);
        m_previous->SetX(14);
        // Previous sits one pixel under the selection label in the small and XGA+ layouts, and at
        // a fixed 161 in the full one.
        m_previous->SetY(m_selectionLabel->GetBottom() + 1);
    }
    else if (plus)
    {
        m_selectionLabel->SetY(123);
        m_selectionLabel->SetHeight(13);
        m_selectionLabel->SetFontSize(10);
        m_previous->SetX(15);
        m_previous->SetY(m_selectionLabel->GetBottom() + 1);
    }
    else
    {
        m_selectionLabel->SetY(142);
        m_selectionLabel->SetFontSize(10);
        m_previous->SetX(14);
        m_previous->SetY(161);
    }
    // On XGA+ the gaps are 3.3375 truncated. With a right edge of 120, 123.3375 gives 123.
    m_next->SetX(plus ? Scaled(Right(m_previous) + 3.3375) : Right(m_previous) + 3);
    m_next->SetY(m_previous->GetY());
    m_none->SetX(m_previous->GetX());
    m_none->SetY(plus ? Scaled(m_previous->GetBottom() + 3.3375) : m_previous->GetBottom() + 3);
    m_all->SetX(m_next->GetX());
    m_all->SetY(m_none->GetY());
    m_tempo->SetX(m_previous->GetX());
    // Tempo's y is 261 for small sizes, 290 for XGA+ and 332 otherwise.
    m_tempo->SetY(small ? 261 : plus ? 290 : 332);
    m_break->SetX(plus ? Scaled(Right(m_tempo) + 3.3375) : Right(m_tempo) + 3);
    m_break->SetY(m_tempo->GetY());
    m_beat->SetX(m_previous->GetX());
    // The beat display sits just above tempo. On XGA+ with a beat display 40 high, 290 - 40 -
    // 3.3375 = 246.6625 truncates to 246.
    m_beat->SetY(plus ? Scaled(m_tempo->GetY() - m_beat->GetHeight() - 3.3375)
                      : m_tempo->GetY() - 3 - m_beat->GetHeight());
    if (small)
    {
        m_bankLabel->SetY(8);
        m_bankLabel->SetHeight(12);
        m_bankLabel->SetFontSize(9);
        // The segment is placed right of the up button in the small and XGA+ layouts, and right of
        // the down button, 4 pixels off, in the full one.
        m_segment->SetX(Right(m_up) + 3);
        m_segment->SetY(m_up->GetY() + 18);
    }
    else if (plus)
    {
        m_bankLabel->SetY(8);
        m_bankLabel->SetHeight(13);
        m_bankLabel->SetFontSize(10);
        m_segment->SetX(Scaled(Right(m_up) + 3.3375));
        m_segment->SetY(Scaled(m_up->GetY() + 20.025));
    }
    else
    {
        m_bankLabel->SetY(14);
        m_bankLabel->SetFontSize(10);
        m_segment->SetX(Right(m_down) + 4);
        m_segment->SetY(m_up->GetY() + 24);
    }
    // The bank label spans the segment, and the selection label spans from previous to the right
    // edge of next.
    m_bankLabel->SetX(m_segment->GetX());
    m_bankLabel->SetWidth(m_segment->GetWidth());
    m_selectionLabel->SetX(m_previous->GetX());
    m_selectionLabel->SetWidth(Right(m_next) - m_previous->GetX());
    // The faders stand side by side from the origin; XGA+ leaves a pixel
    // between them.
    int32_t x = m_faderOrigin.x;
    for (CAreaPlaybackFader* fader : m_faders)
    {
        fader->SetX(x);
        fader->SetY(m_faderOrigin.y);
        // With origin x 166 and faders 60 wide, the second fader starts at 226, or at 227 on XGA+.
        x = Right(fader) + (plus ? 1 : 0);
    }
}

void CAreaLive::Draw()
{
    m_background.Draw(*this, CPoint(0, 0));
}

CAreaButton* CAreaLive::ButtonOfKey(int key) const
{
    switch (key)
    {
    case kKeyTab:
        return m_tempo;
    case kKeyLeft:
        return m_previous;
    case kKeyRight:
        return m_next;
    case kKeyPageUp:
        return m_up;
    case kKeyPageDown:
        return m_down;
    // Pause works the break button, and Tab the tempo tap.
    case kKeyPause:
        return m_break;
    default:
        return nullptr;
    }
}

CAreaPlaybackFader* CAreaLive::FaderOfKey(int key, bool& flash) const
{
    int index = -1;
    flash = false;
    // The codes of '1' to '8' give indexes 0 to 7 as go keys. The flash table is searched only
    // when no digit matched, and a match there sets flash.
    if (key >= '1' && key <= '8')
    {
        index = key - '1';
    }
    for (int i = 0; i < kFaderCount && index < 0; ++i)
    {
        if (kFlashKeys[i] == key)
        {
            index = i;
            flash = true;
        }
    }
    // Unmatched keys, such as '9', stay at -1. The size check also guards an index beyond the
    // faders built.
    if (index < 0 || index >= static_cast<int>(m_faders.size()))
    {
        return nullptr;
    }
    return m_faders[static_cast<size_t>(index)];
}

void CAreaLive::OnKeyDown(int key, bool& consumed)
{
    bool flash = false;
    if (CAreaButton* button = ButtonOfKey(key))
    {
        consumed = true;
        // A held key is a held touch: its repeats leave the control held.
        if (!IsKeyRepeat())
        {
            button->Press();
        }
    }
    else if (CAreaPlaybackFader* fader = FaderOfKey(key, flash))
    {
        consumed = true;
        // Repeats are consumed but ignored, so a held key stays one press of go or flash until key
        // up.
        if (IsKeyRepeat())
        {
            return;
        }
        if (flash)
        {
            fader->PressFlash();
        }
        else
        {
            fader->PressGo();
        }
    }
}

void CAreaLive::OnKeyUp(int key, bool& consumed)
{
    bool flash = false;
    if (CAreaButton* button = ButtonOfKey(key))
    {
        consumed = true;
        if (!IsKeyRepeat())
        {
            button->Release();
        }
    }
    else if (CAreaPlaybackFader* fader = FaderOfKey(key, flash))
    {
        consumed = true;
        if (IsKeyRepeat())
        {
            return;
        }
        if (flash)
        {
            fader->ReleaseFlash();
        }
        else
        {
            fader->ReleaseGo();
        }
    }
}

void CAreaLive::OnClick(void* context, CAreaButton* button)
{
    CAreaLive* live = static_cast<CAreaLive*>(context);
    // Each selection action needs a selection object, and the bank steps need a manager; without
    // them a click does nothing.
    if (button == live->m_none && live->m_selection)
    {
        live->m_selection->Clear();
    }
    else if (button == live->m_all && live->m_selection)
    {
        live->m_selection->SelectAll();
    }
    else if (button == live->m_previous && live->m_selection)
    {
        live->m_selection->SelectPrevious();
    }
    else if (button == live->m_next && live->m_selection)
    {
        live->m_selection->SelectNext();
    }
    else if (button == live->m_up && live->m_playbackManager)
    {
        live->m_playbackManager->BankUp(kFaderKind);
    }
    else if (button == live->m_down && live->m_playbackManager)
    {
        live->m_playbackManager->BankDown(kFaderKind);
    }
}

void CAreaLive::OnPress(void* context, CAreaButton* button, int mouseButton)
{
    CAreaLive* live = static_cast<CAreaLive*>(context);
    if (!live->m_beatSynthesiser)
    {
        return;
    }
    if (button == live->m_tempo)
    {
        // The tap flag stays true until OnRelease clears it.
        live->m_beatSynthesiser->SetTapButton(true);
    }
    else if (button == live->m_break)
    {
        // Break toggles on press. Its LED follows the synthesiser through RefreshBeat, not the
        // button.
        live->m_beatSynthesiser->SetBreak(!live->m_beatSynthesiser->IsBreak());
    }
}

void CAreaLive::OnRelease(void* context, CAreaButton* button)
{
    CAreaLive* live = static_cast<CAreaLive*>(context);
    if (button == live->m_tempo && live->m_beatSynthesiser)
    {
        live->m_beatSynthesiser->SetTapButton(false);
    }
}

void CAreaLive::OnBeatChanged(void* context, CDisplayBeat* display)
{
    CAreaLive* live = static_cast<CAreaLive*>(context);
    if (live->m_beatSynthesiser)
    {
        // A change on the beat display pushes that display's BPM into the synthesiser.
        live->m_beatSynthesiser->SetBpm(display->GetBpm());
    }
}
