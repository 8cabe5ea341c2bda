/*
 * Builds the strip of go buttons for button playbacks, kind 1: eight playback buttons, bank up and
 * down buttons with a segment showing the bank, a tile row of the same kind, a clock and the
 * globals area. It observes the playback manager and the options. Any notice other than a release
 * rebinds the eight buttons to bank times eight plus index and copies the 12/24 hour setting to
 * the clock. SetScreenSize picks the size, button origin, spacing and skin for an index and calls
 * Relayout, and Layout places the children from those values and from the children's own sizes.
 */
#include "ui/main/AreaExtra.h"

#include "engine/core/NotifyCode.h"
#include "proxy/ProxyTavrik.h"
#include "proxy/core/PrxOptions.h"
#include "proxy/playback/PrxPlaybackManager.h"
#include "ui/main/AreaDisplayPlayback.h"
#include "ui/main/AreaGlobals.h"
#include "ui/main/AreaPlaybackButton.h"
#include "ui/main/AreaSegment.h"
#include "ui/main/DisplayClock.h"
#include "ui/widgets/SkinPictures.h"
#include "ui/widgets/AreaButton.h"
#include "ui/widgets/Label.h"

namespace
{
// Kind passed to the manager for button playbacks. It is also the kind given to the tile row, so
// tiles and buttons index the same playbacks.
const int kButtonKind = 1;
const int kButtonCount = 8;
// F1 to F8 are taken as consecutive codes from 282, so PlaybackButtonOfKey turns them into indexes
// 0 to 7 by subtraction.
const int kKeyF1 = 282;
const int kKeyF9 = 290;
const int kKeyF10 = 291;
} // namespace

CAreaExtra::CAreaExtra(CArea* parent, CProxyTavrik* root) : CArea(parent, 1100, 170), m_root(root)
{
    SetName("CAreaExtra");
    const ApplicationKind kind = SkinPictures::ScreenKind();
    const bool pindle = kind == SkinPictures::kKindPindle;
    if (root)
    {
        m_options = root->GetOptions();
        m_playbackManager = root->GetPlaybackManager();
    }
    m_up = new CAreaButton(this, 2, 1, 0);
    m_down = new CAreaButton(this, 2, 1, 0);
    const char* icons[] = {"up", "down"};
    CAreaButton* iconButtons[] = {m_up, m_down};
    // The bank buttons show only an icon, so their text is hidden.
    for (int i = 0; i < 2; ++i)
    {
        iconButtons[i]->SetTextVisible(false);
        iconButtons[i]->SetIcon(SkinPictures::Load(icons[i]));
        iconButtons[i]->SetIconVisible(true);
    }
    m_up->SetClickCallback(this, &CAreaExtra::OnClick);
    m_down->SetClickCallback(this, &CAreaExtra::OnClick);
    m_segment = new CAreaSegment(this, true);
    m_clock = new CDisplayClock(this);
    m_clock->SetClickCallback(this, &CAreaExtra::OnClockClick);
    m_display = new CAreaDisplayPlayback(this, root, kButtonKind);
    m_display->SetCallback(this, &CAreaExtra::OnTileDoubleClick);
    m_globals = new CAreaGlobals(this, root);
    m_bankLabel = new CLabel(this, 1);
    m_bankLabel->SetAlignment(2);
    // One line drawn straight: as a wrapped block it was cut to the label's
    // height less 4, which took the bottom row off the letters.
    m_bankLabel->SetMultiline(false);
    m_bankLabel->SetText("bank", false, !pindle);
    // Both the Pindle and Daskin kinds draw the bank label in dark grey. Other kinds keep the
    // label's default colour.
    if (pindle || kind == SkinPictures::kKindDaskin)
    {
        m_bankLabel->SetTextColour(CRgba(64, 64, 64, 255));
    }
    for (CArea* child :
         {static_cast<CArea*>(m_up), static_cast<CArea*>(m_down), static_cast<CArea*>(m_segment),
          static_cast<CArea*>(m_clock), static_cast<CArea*>(m_display), static_cast<CArea*>(m_globals),
          static_cast<CArea*>(m_bankLabel)})
    {
        AddChild(child);
    }
    // Button i is created with index i and is later bound to playback bank times eight plus i.
    for (int i = 0; i < kButtonCount; ++i)
    {
        m_buttons.push_back(new CAreaPlaybackButton(this, root, i));
        AddChild(m_buttons.back());
    }
    if (m_playbackManager)
    {
        Observe(m_playbackManager);
    }
    if (m_options)
    {
        Observe(m_options);
    }
    // Starting from 15 keeps the call below from being skipped by SetScreenSize's early return on
    // an equal index. Index 9 then takes the last branch: 1117 by 176, skin 1.
    m_screenSize = 15;
    SetScreenSize(9);
    Refresh();
}

CAreaExtra::~CAreaExtra() = default;

void CAreaExtra::SetCallback(void* context, PlaybackCallback function)
{
    m_context = context;
    m_function = function;
}

void CAreaExtra::SetScreenSize(int index)
{
    // A repeated index returns at once, without resizing children or laying out again.
    if (index == m_screenSize)
    {
        return;
    }
    m_screenSize = index;
    int skin = 1;
    // Indexes 4 and 5 share the smallest size and skin 2, 6 has a middle size with skin 3, and
    // every other index gets the full size with skin 1.
    if (index == 4 || index == 5)
    {
        SetWidth(895);
        SetHeight(132);
        m_buttonOrigin = CPoint(14, 56);
        m_buttonSpacing = 23;
        skin = 2;
    }
    else if (index == 6)
    {
        SetWidth(1010);
        SetHeight(146);
        m_buttonOrigin = CPoint(15, 62);
        m_buttonSpacing = 27;
        skin = 3;
    }
    else
    {
        SetWidth(1117);
        SetHeight(176);
        m_buttonOrigin = CPoint(18, 86);
        m_buttonSpacing = 28;
    }
    // Children get the index before Relayout, so any size they take for it is in place when Layout
    // reads their widths and heights.
    m_up->SetSkin(skin);
    m_down->SetSkin(skin);
    m_segment->SetScreenSize(index);
    m_clock->SetScreenSize(index);
    m_globals->SetScreenSize(index);
    for (CAreaPlaybackButton* button : m_buttons)
    {
        button->SetScreenSize(index);
    }
    Relayout();
}

void CAreaExtra::Refresh()
{
    if (m_playbackManager)
    {
        // The segment is only updated when a manager is present; without one it keeps its last
        // value.
        m_segment->SetValue(static_cast<uint32_t>(m_playbackManager->GetBank(kButtonKind)));
    }
    // Without a manager the bank counts as 0 and every button gets a null playback. With bank 3,
    // button 5 gets playback 3 * 8 + 5 = 29.
    const uint32_t bank =
        m_playbackManager ? static_cast<uint32_t>(m_playbackManager->GetBank(kButtonKind)) : 0;
    for (size_t i = 0; i < m_buttons.size(); ++i)
    {
        m_buttons[i]->SetPlayback(
            m_playbackManager
                ? m_playbackManager->GetPlayback(kButtonKind, bank * kButtonCount + static_cast<uint32_t>(i))
                : nullptr);
    }
    if (m_options)
    {
        m_clock->Set24Hours(m_options->GetClock24Hours());
    }
}

void CAreaExtra::Update(CSubject* subject, int code)
{
    // A release clears only the pointer that matches and skips Refresh. Any other code from either
    // subject refreshes buttons, segment and clock alike.
    if (code == NOTIFY_RELEASE)
    {
        if (subject == m_playbackManager)
        {
            m_playbackManager = nullptr;
        }
        else if (subject == m_options)
        {
            m_options = nullptr;
        }
        return;
    }
    Refresh();
}

void CAreaExtra::Layout()
{
    // Index 4 takes the large column.
    if (m_screenSize == 5)
    {
        // Only indexes 5 and 6 have their own positions; every other index, 4 included, uses the
        // last branch.
        m_up->SetX(649);
        m_up->SetY(15);
        // The segment sits left of the up button, 8 pixels from it here and 10 in the last branch.
        m_segment->SetX(m_up->GetX() - 8 - m_segment->GetWidth());
        m_clock->SetX(759);
        m_clock->SetY(3);
        m_display->SetRect(SkinPictures::Box(0, 5, 569, 40));
        m_bankLabel->SetY(12);
        m_bankLabel->SetHeight(12);
        m_bankLabel->SetFontSize(9);
    }
    else if (m_screenSize == 6)
    {
        m_up->SetX(735);
        m_up->SetY(16);
        m_segment->SetX(m_up->GetX() - 8 - m_segment->GetWidth());
        m_clock->SetX(850);
        m_clock->SetY(3);
        m_display->SetRect(SkinPictures::Box(2, 5, 640, 46));
        m_bankLabel->SetY(13);
        m_bankLabel->SetHeight(13);
        m_bankLabel->SetFontSize(10);
    }
    else
    {
        m_up->SetX(815);
        m_up->SetY(32);
        m_segment->SetX(m_up->GetX() - 10 - m_segment->GetWidth());
        m_clock->SetX(947);
        m_clock->SetY(15);
        m_display->SetRect(SkinPictures::Box(0, 17, 710, 50));
        m_bankLabel->SetY(28);
        m_bankLabel->SetFontSize(10);
    }
    // Common to all sizes: the segment 14 pixels below the up button's top, the down button 5
    // pixels under the up button, and the globals area 5 pixels in from the bottom right corner.
    // The bank label takes the segment's x and width, so it is centred over it.
    m_segment->SetY(m_up->GetY() + 14);
    m_down->SetX(m_up->GetX());
    m_down->SetY(m_up->GetY() + m_up->GetHeight() + 5);
    m_globals->SetX(GetWidth() - 5 - m_globals->GetWidth());
    m_globals->SetY(GetHeight() - 5 - m_globals->GetHeight());
    m_bankLabel->SetX(m_segment->GetX());
    m_bankLabel->SetWidth(m_segment->GetWidth());
    // The buttons run left to right from the origin, each starting at the previous right edge plus
    // the spacing. With origin x 18, spacing 28 and buttons 100 wide, the second starts at 146.
    int32_t x = m_buttonOrigin.x;
    for (CAreaPlaybackButton* button : m_buttons)
    {
        button->SetX(x);
        button->SetY(m_buttonOrigin.y);
        x = button->GetX() + button->GetWidth() + m_buttonSpacing;
    }
}

CAreaButton* CAreaExtra::ButtonOfKey(int key) const
{
    // F9 stands for bank down and F10 for bank up.
    if (key == kKeyF9)
    {
        return m_down;
    }
    if (key == kKeyF10)
    {
        return m_up;
    }
    return nullptr;
}

CAreaPlaybackButton* CAreaExtra::PlaybackButtonOfKey(int key) const
{
    // F1 (282) gives 0 and F8 (289) gives 7. Lower codes give a negative index, and codes past the
    // button count give an index out of range; both return null.
    const int index = key - kKeyF1;
    if (index < 0 || index >= static_cast<int>(m_buttons.size()))
    {
        return nullptr;
    }
    return m_buttons[static_cast<size_t>(index)];
}

void CAreaExtra::OnKeyDown(int key, bool& consumed)
{
    // A held key is a held touch: its repeats leave the control held, so a
    // go key held for the hold time releases its playback.
    if (CAreaButton* button = ButtonOfKey(key))
    {
        consumed = true;
        // Repeats are still consumed but do not press again, so one physical press gives one
        // Press.
        if (!IsKeyRepeat())
        {
            button->Press();
        }
    }
    else if (CAreaPlaybackButton* playback = PlaybackButtonOfKey(key))
    {
        consumed = true;
        if (!IsKeyRepeat())
        {
            playback->Press();
        }
    }
}

void CAreaExtra::OnKeyUp(int key, bool& consumed)
{
    // Key up mirrors key down: the same lookup order, and repeated events are consumed without a
    // second Release.
    if (CAreaButton* button = ButtonOfKey(key))
    {
        consumed = true;
        if (!IsKeyRepeat())
        {
            button->Release();
        }
    }
    else if (CAreaPlaybackButton* playback = PlaybackButtonOfKey(key))
    {
        consumed = true;
        if (!IsKeyRepeat())
        {
            playback->Release();
        }
    }
}

void CAreaExtra::OnClick(void* context, CAreaButton* button)
{
    CAreaExtra* extra = static_cast<CAreaExtra*>(context);
    // With no manager, the bank buttons do nothing.
    if (!extra->m_playbackManager)
    {
        return;
    }
    if (button == extra->m_up)
    {
        extra->m_playbackManager->BankUp(kButtonKind);
    }
    else if (button == extra->m_down)
    {
        extra->m_playbackManager->BankDown(kButtonKind);
    }
}

void CAreaExtra::OnClockClick(void* context, CDisplayClock* clock)
{
    CAreaExtra* extra = static_cast<CAreaExtra*>(context);
    if (extra->m_options)
    {
        // Only the option is toggled here. The clock is set in Refresh, from the option's value.
        extra->m_options->SetClock24Hours(!extra->m_options->GetClock24Hours());
    }
}

void CAreaExtra::OnTileDoubleClick(void* context, CArea* sender, CPrxPlayback* playback)
{
    CAreaExtra* extra = static_cast<CAreaExtra*>(context);
    // Only notices from this strip's own tile row are forwarded, and this area is passed as the
    // sender instead of the tile row.
    if (sender == extra->m_display && extra->m_function)
    {
        extra->m_function(extra->m_context, extra, playback);
    }
}
