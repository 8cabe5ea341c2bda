/*
 * Builds the main screen's children once, then fits them to the root's size. Layout takes the
 * centred working rectangle from WorkingRect, maps it to a screen-size index with
 * IndexOfWorkingRect, passes that index to the children and runs one of five placement routines,
 * and Draw paints the background pieces for the same rectangle. Update drops each proxy pointer
 * whose subject releases it, and refreshes the mode-button LEDs and the observed playbacks when
 * those subjects notify. Keys and clicks on the five mode buttons reach the programmer as button
 * down and button up. OnTick delivers the clock, retries a deferred record-method question,
 * settles the keyboard and quits once the size message has been closed.
 */
#include "ui/main/AreaTavrik.h"

#include "engine/core/Clock.h"
#include "engine/core/NotifyCode.h"
#include "engine/library/LanguageManager.h"
#include "proxy/ProxyTavrik.h"
#include "proxy/core/PrxOptions.h"
#include "proxy/patch/PrxProgrammer.h"
#include "proxy/patch/PrxSelectionFixture.h"
#include "proxy/playback/PlaybackObservedSets.h"
#include "proxy/playback/PrxPlayback.h"
#include "proxy/playback/PrxPlaybackManager.h"
#include "proxy/playback/PrxSelectionPlayback.h"
#include "ui/main/AreaCleaner.h"
#include "ui/main/AreaDisplay.h"
#include "ui/main/AreaExtra.h"
#include "ui/main/AreaLive.h"
#include "ui/main/AreaMaster.h"
#include "ui/programmer/AreaProgrammer.h"
#include "ui/main/AreaViewStatus.h"
#include "ui/dialogs/DialogRecordMethod.h"
#include "ui/dialogs/DialogMessage.h"
#include "ui/main/KeyboardShown.h"
#include "ui/widgets/SkinPictures.h"
#include "ui/graphics/Screen.h"
#include "ui/widgets/AreaButtonLed.h"
#include "ui/widgets/Keyboard.h"
#include "ui/widgets/Window.h"

#include <vector>

namespace
{
const int kKeyBackspace = 8;
const int kKeyDelete = 127;
const int kKeyInsert = 277;
const int kKeyS = 115;
const int kKeyL = 108;
// An options notification code that queues ueApplyScreenSize instead of relaying at once.
const int kCodeScreenSize = 73;
// Programmer notification codes from kCodeModeFirst to kCodeModeLast, inclusive, refresh the mode
// LEDs.
const int kCodeModeFirst = 304;
const int kCodeModeLast = 315;
// The window index the display is reset to when a playback's settings are opened.
const int kWindowPlayback = 11;

// The six commands that BroadcastCommand sends only to open dialogs while any are open.
bool IsEditingCommand(int code)
{
    switch (code)
    {
    case ueCut:
    case ueCopy:
    case uePaste:
    case ueUndo:
    case ueRedo:
    case ueSelectAll:
        return true;
    default:
        return false;
    }
}

// The dialogs open on the visible screen. A view shown as an editor over
// another one (the cue editor, the stack editor, the member editor) is not
// one: it stands for the view it fills, and only its own dialogs count.
void CollectDialogs(CArea* area, std::vector<CArea*>& dialogs)
{
    // A hidden area is skipped together with its whole subtree.
    if (!area->IsVisible())
    {
        return;
    }
    // A modal child hides its siblings, so the search stops at it instead of also walking the
    // other children.
    if (CArea* modal = area->GetModalChild())
    {
        if (dynamic_cast<CWindow*>(modal))
        {
            CollectDialogs(modal, dialogs);
        }
        else
        {
            dialogs.push_back(modal);
        }
        return;
    }
    for (int i = 0; i < area->GetChildCount(); ++i)
    {
        CollectDialogs(area->GetChild(i), dialogs);
    }
}

struct SModeButton
{
    const char* text;
    int mode;
};
// Indexed by ModeButton: each button takes its text and its third constructor argument from the
// row with the same index.
const SModeButton kModeButtonTable[CAreaTavrik::kModeButtons] = {
    {"stack", 2}, {"record", 1}, {"release", 1}, {"delete", 2}, {"load", 1}};
} // namespace

CAreaTavrik::CAreaTavrik(CArea* parent, CProxyTavrik* root) : CArea(parent), m_root(root)
{
    SetName("CAreaTavrik");
    // With no root every proxy pointer stays null, and each later use of one checks for that.
    if (root)
    {
        m_playbackManager = root->GetPlaybackManager();
        m_options = root->GetOptions();
        m_programmer = root->GetProgrammer();
        m_selectionPlayback = root->GetSelectionPlayback();
        m_selectionFixture = root->GetSelectionFixture();
    }
    m_cleaner = new CAreaCleaner(this, root);
    // The display and the extra area call OpenPlaybackSettings with this area as context.
    AddChild(m_cleaner, true);
    m_display = new CAreaDisplay(this, root);
    m_display->SetCallback(this, &CAreaTavrik::OpenPlaybackSettings);
    AddChild(m_display);
    m_extra = new CAreaExtra(this, root);
    m_extra->SetCallback(this, &CAreaTavrik::OpenPlaybackSettings);
    AddChild(m_extra);
    m_master = new CAreaMaster(this, root);
    AddChild(m_master);
    m_live = new CAreaLive(this, root);
    AddChild(m_live);
    m_programmerStrip = new CAreaProgrammer(this, root);
    AddChild(m_programmerStrip);

    const ApplicationKind kind = SkinPictures::ScreenKind();
    const bool pindle = kind == SkinPictures::kKindPindle;
    for (int i = 0; i < kModeButtons; ++i)
    {
        m_modeButtons[i] = new CAreaButtonLed(this, 1, kModeButtonTable[i].mode);
        m_modeButtons[i]->SetPressCallback(this, &CAreaTavrik::OnModeButtonPressed);
        m_modeButtons[i]->SetReleaseCallback(this, &CAreaTavrik::OnModeButtonReleased);
        m_modeButtons[i]->SetText(kModeButtonTable[i].text, false, !pindle);
        AddChild(m_modeButtons[i]);
    }
    // On the pindle skin, four buttons get a bold font; load keeps its default font.
    if (pindle)
    {
        for (int i : {kStack, kRecord, kRelease, kDelete})
        {
            m_modeButtons[i]->SetFontName("dejavusans-bold");
        }
    }
    // Only subjects that exist are observed; Update clears each pointer again when its subject
    // releases.
    for (CSubject* subject :
         {static_cast<CSubject*>(m_playbackManager), static_cast<CSubject*>(m_selectionPlayback),
          static_cast<CSubject*>(g_languageManager), static_cast<CSubject*>(m_options),
          static_cast<CSubject*>(m_root), static_cast<CSubject*>(m_programmer)})
    {
        if (subject)
        {
            Observe(subject);
        }
    }
    // The backgrounds loaded here are defaults; every layout routine except LayoutWsvga loads its
    // own top and middle.
    RefreshPlaybacks();
    UpdateModeLeds();
    m_top = SkinPictures::Load("background_top");
    m_middle = SkinPictures::Load("background");
    m_bottom = SkinPictures::Load("background_bottom");
}

CAreaTavrik::~CAreaTavrik()
{
    // The observed set is emptied before this observer goes, and the global keyboard flag is reset
    // with it.
    m_playbacks.Clear(this);
    KeyboardShown = false;
}

CRect CAreaTavrik::WorkingRect(int32_t w, int32_t h)
{
    int32_t width = w;
    int32_t height = h;
    // A 1280 or 1281 by 800 or 801 root is treated as a 1024 x 768 working area, centred: a 1280 x
    // 800 root gives the box (128, 16, 1024, 768).
    if (w >= 1280 && w <= 1281 && h >= 800 && h <= 801)
    {
        width = 1024;
        height = 768;
    }
    else
    {
        // Each dimension is rounded down to the nearest size in its list; a width under 1024 or a
        // height under 600 is kept as it is.
        if (w > 1365)
        {
            width = 1366;
        }
        else if (w > 1279)
        {
            width = 1280;
        }
        else if (w > 1151)
        {
            width = 1152;
        }
        else if (w > 1023)
        {
            width = 1024;
        }
        if (h > 1023)
        {
            height = 1024;
            // A height of 1024 or more caps the width at 1280: a 1920 x 1080 root gives 1280 x
            // 1024 at (320, 28), which is index 9.
            if (w > 1279)
            {
                width = 1280;
            }
        }
        else if (h > 863)
        {
            height = 864;
        }
        else if (h > 799)
        {
            height = 800;
        }
        else if (h > 767)
        {
            height = 768;
        }
        else if (h > 599)
        {
            height = 600;
        }
    }
    // The box is centred on the root; halving each value first can shift it by a pixel for odd
    // sizes.
    return SkinPictures::Box(w / 2 - width / 2, h / 2 - height / 2, width, height);
}

int CAreaTavrik::IndexOfWorkingRect(const CRect& r)
{
    const int32_t w = r.GetWidth();
    const int32_t h = r.GetHeight();
    // Only these exact sizes get their own index; any other size falls to 8 and LayoutDefault.
    if (w == 1280 && h == 1024)
    {
        return 9;
    }
    if (w == 1024 && h == 600)
    {
        return 4;
    }
    if (w == 1152 && h == 864)
    {
        return 6;
    }
    if ((w == 1024 || w == 1366) && h == 768)
    {
        return 5;
    }
    return 8;
}

CRect CAreaTavrik::GetContentRect() const
{
    return WorkingRect(GetWidth(), GetHeight());
}

void CAreaTavrik::SetScreenSize(int index)
{
    // Children are updated only when the index changes; the default of 15 is never returned by
    // IndexOfWorkingRect, so the first Layout always passes.
    if (index == m_screenSize)
    {
        return;
    }
    m_screenSize = index;
    // The layout routines run after this and set every mode button's skin again through
    // SetModeButtonSkin.
    m_modeButtons[kRelease]->SetSkin(index >= 4 && index <= 6 ? 2 : 1);
    m_display->SetScreenSize(index);
    m_live->SetScreenSize(index);
    m_programmerStrip->SetScreenSize(index);
    m_master->SetScreenSize(index);
    m_extra->SetScreenSize(index);
}

void CAreaTavrik::UpdateModeLeds()
{
    // After the programmer releases, the LEDs keep their last state.
    if (!m_programmer)
    {
        return;
    }
    m_modeButtons[kStack]->SetOn(m_programmer->GetLedStack());
    m_modeButtons[kRecord]->SetOn(m_programmer->GetLedRecord());
    m_modeButtons[kRelease]->SetOn(m_programmer->GetLedRelease());
    m_modeButtons[kDelete]->SetOn(m_programmer->GetLedDelete());
    m_modeButtons[kLoad]->SetOn(m_programmer->GetLedLoad());
}

void CAreaTavrik::RefreshPlaybacks()
{
    if (m_selectionPlayback)
    {
        // The selection is cleared first so that it holds no playback the new set no longer
        // watches.
        m_selectionPlayback->Clear(false);
    }
    // Called again whenever the manager sends NOTIFY_UNKNOWN.
    ObservePlaybacks(this, &m_playbacks, m_playbackManager);
}

void CAreaTavrik::OpenPlaybackSettings(void* context, CArea* sender, CPrxPlayback* playback)
{
    // Static so it can be stored as a plain callback; the context is the CAreaTavrik passed to
    // SetCallback.
    CAreaTavrik* self = static_cast<CAreaTavrik*>(context);
    if (!playback)
    {
        return;
    }
    if (self->m_selectionPlayback)
    {
        self->m_selectionPlayback->Select(playback, false);
    }
    self->m_display->Reset(kWindowPlayback);
    self->UpdateModeLeds();
    // The display has just been reset to another window, so the screen is laid out again.
    self->Relayout();
}

void CAreaTavrik::ShowKeyboard(bool show)
{
    // With the options released, the setting is taken as 5, so the keyboard can still be hidden
    // but is never built.
    const uint32_t setting = m_options ? m_options->GetScreenSize() : 5;
    // Settings 0 and 1 always hide the keyboard, whatever was asked.
    if (!show || setting == 0 || setting == 1)
    {
        if (m_keyboard)
        {
            CKeyboard* keyboard = m_keyboard;
            // The member is cleared before RemoveChild, so nothing reached during removal sees a
            // keyboard that is going.
            m_keyboard = nullptr;
            RemoveChild(keyboard);
        }
        KeyboardShown = false;
        return;
    }
    // The flag records the request even when the keyboard is disabled in the options or is already
    // shown.
    KeyboardShown = true;
    if (m_keyboard || !m_options || !m_options->GetEnableKeyboard())
    {
        return;
    }
    m_keyboard = new CKeyboard(this, m_screenSize != 5);
    m_keyboard->SetX(GetWidth() / 2 - m_keyboard->GetWidth() / 2);
    // The keyboard starts just below the root; OnTick moves it to m_keyboardTarget, flush with the
    // root's bottom edge.
    m_keyboard->SetY(GetHeight());
    m_keyboardTarget = CPoint(0, GetHeight() - m_keyboard->GetHeight());
    AddChild(m_keyboard);
}

void CAreaTavrik::Update(CSubject* subject, int code)
{
    if (code == NOTIFY_RELEASE)
    {
        // The subject is going: drop every pointer to it.
        if (CPrxPlayback* playback = dynamic_cast<CPrxPlayback*>(subject))
        {
            m_playbacks.Remove(playback, this);
            if (m_selectionPlayback)
            {
                m_selectionPlayback->Remove(playback, false);
            }
            return;
        }
        if (subject == m_playbackManager)
        {
            // The set is emptied while the manager still exists, before the pointer is cleared.
            m_playbacks.Clear(this);
            m_playbackManager = nullptr;
        }
        else if (subject == m_selectionPlayback)
        {
            m_selectionPlayback = nullptr;
        }
        else if (subject == m_options)
        {
            m_options = nullptr;
        }
        else if (subject == m_root)
        {
            m_root = nullptr;
        }
        else if (subject == m_programmer)
        {
            m_programmer = nullptr;
        }
        return;
    }
    if (subject == m_options)
    {
        if (code == kCodeScreenSize)
        {
            // Pushed as an event rather than handled here, so the screen size is applied outside
            // this notification.
            PushUserEvent(ueApplyScreenSize);
        }
    }
    else if (subject == g_languageManager)
    {
        if (code == NOTIFY_UNKNOWN)
        {
            Invalidate();
        }
    }
    else if (subject == m_root)
    {
        UpdateModeLeds();
    }
    else if (subject == m_programmer)
    {
        if (code == NOTIFY_UNKNOWN || (code >= kCodeModeFirst && code <= kCodeModeLast))
        {
            UpdateModeLeds();
        }
    }
    // Checked outside the chain above, so a manager NOTIFY_UNKNOWN always rebuilds the playbacks.
    if (subject == m_playbackManager && code == NOTIFY_UNKNOWN)
    {
        RefreshPlaybacks();
    }
}

void CAreaTavrik::Layout()
{
    const CRect r = GetContentRect();
    // For example, a 1000 x 700 root gives a 1000 x 600 working rectangle and shows the message;
    // SetScreenSize and the placement routines do not run.
    if (r.GetWidth() < 1024 || r.GetHeight() < 600)
    {
        // One message at a time: a second layout must not close the first
        // one, which would end the program at once.
        if (m_message && GetModalChild() == m_message)
        {
            return;
        }
        m_message = new CDialogMessage(this);
        m_message->SetTitle("ERROR", false);
        m_message->SetText("Tavrik requires a minimal screen resolution of 1024x768.", false);
        m_message->SetText2("Press OK to close.", false);
        ShowModal(m_message);
        return;
    }
    // Index 9 is chosen for 1280 x 1024, 4 for 1024 x 600, 6 for 1152 x 864, 5 for 1024 or 1366 x
    // 768, and 8 for anything else.
    const int index = IndexOfWorkingRect(r);
    SetScreenSize(index);
    switch (index)
    {
    case 9:
        LayoutSxga(r);
        break;
    case 4:
        LayoutWsvga(r);
        break;
    case 6:
        LayoutXgaPlus(r);
        break;
    case 5:
        LayoutXga(r);
        break;
    default:
        LayoutDefault(r);
        break;
    }
}

CRect CAreaTavrik::PlaceDisplay(const CRect& r, int32_t y)
{
    // Centred in r horizontally; y is an absolute coordinate, not an offset into r.
    m_display->SetX(r.GetX() + r.GetWidth() / 2 - m_display->GetWidth() / 2);
    m_display->SetY(y);
    return m_display->GetRect();
}

void CAreaTavrik::SetModeButtonSkin(int skin)
{
    for (CAreaButtonLed* button : m_modeButtons)
    {
        button->SetSkin(skin);
    }
}

void CAreaTavrik::PlaceModeButtonsDown(const CRect& r, int32_t y, int32_t gap)
{
    const int32_t right = r.GetX() + r.GetWidth();
    for (int i : {kStack, kRelease, kRecord, kLoad, kDelete})
    {
        // The column is right-aligned 12 pixels inside r's right edge.
        m_modeButtons[i]->SetX(right - 12 - m_modeButtons[i]->GetWidth());
        m_modeButtons[i]->SetY(y);
        // Each next button starts gap pixels below the bottom of the previous one.
        y += m_modeButtons[i]->GetHeight() + gap;
    }
}

void CAreaTavrik::PlaceModeButtonsUp(const CRect& r, int32_t bottom, int32_t gap)
{
    const int32_t right = r.GetX() + r.GetWidth();
    // bottom is the y of the delete button; each earlier one stands gap
    // pixels above the next.
    int32_t y = bottom;
    for (int i : {kDelete, kLoad, kRecord, kRelease, kStack})
    {
        m_modeButtons[i]->SetX(right - 12 - m_modeButtons[i]->GetWidth());
        if (i != kDelete)
        {
            // With bottom 500, gap 4 and buttons 40 high, the y values run delete 500, load 456,
            // record 412, release 368, stack 324.
            y -= gap + m_modeButtons[i]->GetHeight();
        }
        m_modeButtons[i]->SetY(y);
    }
}

void CAreaTavrik::LayoutSxga(const CRect& r)
{
    m_top = SkinPictures::Load("background_top");
    m_middle = SkinPictures::Load("background");
    SetModeButtonSkin(1);
    // The display sits just below the top background strip.
    const CRect d = PlaceDisplay(r, r.GetY() + m_top.GetHeight());
    const int32_t bottom = r.GetY() + r.GetHeight();
    const int32_t right = r.GetX() + r.GetWidth();
    m_extra->SetVisible(true);
    m_extra->SetX(r.GetX() + 163);
    m_extra->SetY(r.GetY());
    m_master->SetVisible(true);
    m_master->SetX(r.GetX() + 2);
    m_master->SetY(d.GetY());
    m_live->SetX(r.GetX());
    // The live area and the programmer strip sit on top of the bottom background strip, at the
    // left and right edges.
    m_live->SetY(bottom - m_bottom.GetHeight() - m_live->GetHeight());
    m_programmerStrip->SetX(right - 2 - m_programmerStrip->GetWidth());
    m_programmerStrip->SetY(bottom - m_bottom.GetHeight() - m_programmerStrip->GetHeight());
    const bool pindle = SkinPictures::ScreenKind() == SkinPictures::kKindPindle;
    // Pindle buttons start lower, 61 instead of 50 pixels below the display's top.
    PlaceModeButtonsDown(r, d.GetY() + (pindle ? 61 : 50), 4);
}

void CAreaTavrik::LayoutDefault(const CRect& r)
{
    m_top = SkinPictures::Load("background_top");
    m_middle = SkinPictures::Load("background");
    SetModeButtonSkin(1);
    // Here the display sits at the very top, and the extra area is hidden.
    const CRect d = PlaceDisplay(r, r.GetY());
    const int32_t bottom = r.GetY() + r.GetHeight();
    const int32_t right = r.GetX() + r.GetWidth();
    m_extra->SetVisible(false);
    m_master->SetVisible(true);
    m_master->SetX(r.GetX() + 2);
    m_master->SetY(d.GetY());
    m_live->SetX(r.GetX() + 1);
    m_live->SetY(bottom - m_live->GetHeight());
    m_programmerStrip->SetX(right - 3 - m_programmerStrip->GetWidth());
    m_programmerStrip->SetY(bottom - 1 - m_programmerStrip->GetHeight());
    if (SkinPictures::ScreenKind() == SkinPictures::kKindPindle)
    {
        PlaceModeButtonsDown(r, d.GetY() + 61, 4);
    }
    else
    {
        const CAreaButtonLed* last = m_modeButtons[kDelete];
        // The column hangs upward so that the delete button's bottom edge is 55 pixels above the
        // display's bottom.
        PlaceModeButtonsUp(r, d.GetY() + d.GetHeight() - 55 - last->GetHeight(), 4);
    }
}

void CAreaTavrik::LayoutXga(const CRect& area)
{
    CRect r = area;
    // Only the 1366 x 768 rectangle is narrowed; Draw shifts the background to the same band.
    if (r.GetWidth() == 1366)
    {
        // A 1024-wide band centred on the screen.
        r = SkinPictures::Box(GetWidth() / 2 - 512, r.GetY(), 1024, r.GetHeight());
    }
    m_top = SkinPictures::Load("background_top_xga");
    m_middle = SkinPictures::Load("background_xga");
    SetModeButtonSkin(2);
    const CRect d = PlaceDisplay(r, r.GetY() + m_top.GetHeight());
    const int32_t bottom = r.GetY() + r.GetHeight();
    const int32_t right = r.GetX() + r.GetWidth();
    m_extra->SetVisible(true);
    m_extra->SetX(r.GetX() + 130);
    m_extra->SetY(r.GetY());
    m_master->SetVisible(true);
    m_master->SetX(r.GetX() + 1);
    m_master->SetY(d.GetY());
    m_live->SetX(r.GetX() + 1);
    m_live->SetY(bottom - 4 - m_live->GetHeight());
    m_programmerStrip->SetX(right - 2 - m_programmerStrip->GetWidth());
    m_programmerStrip->SetY(bottom - 4 - m_programmerStrip->GetHeight());
    if (SkinPictures::ScreenKind() == SkinPictures::kKindPindle)
    {
        PlaceModeButtonsDown(r, d.GetY() + 46, 3);
    }
    else
    {
        const CAreaButtonLed* last = m_modeButtons[kDelete];
        PlaceModeButtonsUp(r, d.GetY() + d.GetHeight() - 40 - last->GetHeight(), 4);
    }
}

void CAreaTavrik::LayoutXgaPlus(const CRect& r)
{
    // The XGA pictures are stretched to 1152 wide, 144 high for the top and 720 for the middle.
    m_top = SkinPictures::ScaledTo(SkinPictures::Load("background_top_xga"), 1152, 144);
    m_middle = SkinPictures::ScaledTo(SkinPictures::Load("background_xga"), 1152, 720);
    SetModeButtonSkin(3);
    const CRect d = PlaceDisplay(r, r.GetY() + m_top.GetHeight());
    const int32_t bottom = r.GetY() + r.GetHeight();
    const int32_t right = r.GetX() + r.GetWidth();
    m_extra->SetVisible(true);
    // The cast truncates the fractional offset, so r at x 0 puts the extra area at x 144.
    m_extra->SetX(static_cast<int32_t>(r.GetX() + 144.625));
    m_extra->SetY(r.GetY());
    m_master->SetVisible(true);
    m_master->SetX(r.GetX() + 1);
    m_master->SetY(d.GetY());
    m_live->SetX(r.GetX() + 1);
    m_live->SetY(bottom - 4 - m_live->GetHeight());
    m_programmerStrip->SetX(right - 2 - m_programmerStrip->GetWidth());
    m_programmerStrip->SetY(bottom - 4 - m_programmerStrip->GetHeight());
    if (SkinPictures::ScreenKind() == SkinPictures::kKindPindle)
    {
        PlaceModeButtonsDown(r, static_cast<int32_t>(d.GetY() + 51.175), 3);
    }
    else
    {
        const CAreaButtonLed* last = m_modeButtons[kDelete];
        PlaceModeButtonsUp(r, d.GetY() + d.GetHeight() - 40 - last->GetHeight(), 4);
    }
}

void CAreaTavrik::LayoutWsvga(const CRect& r)
{
    // Only the middle picture is loaded; Draw paints only m_middle for a 1024 x 600 rectangle.
    m_middle = SkinPictures::Load("background_xga");
    SetModeButtonSkin(2);
    // The display goes to y 0 of the root rather than to r's top.
    const CRect d = PlaceDisplay(r, 0);
    const int32_t bottom = r.GetY() + r.GetHeight();
    const int32_t right = r.GetX() + r.GetWidth();
    m_extra->SetVisible(false);
    // The extra area is hidden but still positioned.
    m_extra->SetX(r.GetX() + 130);
    m_extra->SetY(r.GetY());
    m_master->SetVisible(true);
    m_master->SetX(r.GetX() + 1);
    m_master->SetY(d.GetY());
    m_live->SetX(r.GetX() + 1);
    m_live->SetY(bottom - 4 - m_live->GetHeight());
    m_programmerStrip->SetX(right - 2 - m_programmerStrip->GetWidth());
    m_programmerStrip->SetY(bottom - 4 - m_programmerStrip->GetHeight());
    PlaceModeButtonsDown(r, d.GetY() + 3, 3);
}

void CAreaTavrik::Draw()
{
    const CRect r = GetContentRect();
    CPoint p = r.GetPosition();
    const int32_t w = r.GetWidth();
    const int32_t h = r.GetHeight();
    // The background pieces depend on the rectangle's exact size; any other size draws no
    // background.
    if ((w == 1280 && h == 800) || (w == 1024 && h == 600))
    {
        m_middle.Draw(*this, p);
    }
    else if ((w == 1024 || w == 1366) && h == 768)
    {
        if (w == 1366)
        {
            // Same 1024-wide centred band that LayoutXga lays out for a 1366 root.
            p = CPoint(GetWidth() / 2 - 512, p.y);
        }
        m_top.Draw(*this, p);
        m_middle.Draw(*this, CPoint(p.x, p.y + m_top.GetHeight()));
    }
    else if ((w == 1280 && h == 1024) || (w == 1152 && h == 864))
    {
        m_top.Draw(*this, p);
        m_middle.Draw(*this, CPoint(p.x, p.y + m_top.GetHeight()));
        // The three pieces stack without gaps: top, then middle below it, then bottom below the
        // middle.
        m_bottom.Draw(*this, CPoint(p.x, p.y + m_top.GetHeight() + m_middle.GetHeight()));
    }
}

int CAreaTavrik::ModeButtonOfKey(int key) const
{
    switch (key)
    {
    case kKeyBackspace:
        return kRelease;
    case kKeyInsert:
        return kRecord;
    case kKeyDelete:
        return kDelete;
    case kKeyS:
        // A plain s or l without Ctrl presses nothing and leaves the key to other handlers.
        return IsCtrlDown() ? kStack : -1;
    case kKeyL:
        return IsCtrlDown() ? kLoad : -1;
    default:
        return -1;
    }
}

void CAreaTavrik::PressModeButtonByKey(int button)
{
    // Key auto-repeat sends more key-downs; the flag makes only the first one press the button.
    if (!m_heldByKey[button])
    {
        m_heldByKey[button] = true;
        m_modeButtons[button]->Press();
    }
}

void CAreaTavrik::OnKeyDown(int key, bool& consumed)
{
    const int button = ModeButtonOfKey(key);
    if (button >= 0)
    {
        PressModeButtonByKey(button);
        consumed = true;
    }
}

void CAreaTavrik::OnKeyUp(int key, bool& consumed)
{
    int button = ModeButtonOfKey(key);
    // A release carries the key without Ctrl's translation, and Ctrl may be
    // up already: the button that key holds is let go all the same.
    if (key == kKeyS && m_heldByKey[kStack])
    {
        button = kStack;
    }
    else if (key == kKeyL && m_heldByKey[kLoad])
    {
        button = kLoad;
    }
    if (button >= 0)
    {
        // The key is consumed even on a repeat, so no other handler acts on it.
        consumed = true;
        // The release half of a repeat: the key is still held.
        if (IsKeyRepeat())
        {
            return;
        }
        m_heldByKey[button] = false;
        m_modeButtons[button]->Release();
    }
}

void CAreaTavrik::OnTick(float seconds)
{
    if (g_clock)
    {
        // The clock's queued notifications are delivered once per tick, on this thread.
        g_clock->Deliver();
    }
    // A question deferred by AskRecordMethod is asked on the first tick with no dialog open on the
    // root.
    if (m_recordMethodPending && !GetModalChild())
    {
        m_recordMethodPending = false;
        AskRecordMethod();
    }
    if (m_keyboard && m_keyboard->GetY() != m_keyboardTarget.y)
    {
        // The keyboard jumps straight to its target; the two areas it covers or uncovers are
        // repainted.
        m_keyboard->SetY(m_keyboardTarget.y);
        m_live->Invalidate();
        m_programmerStrip->Invalidate();
    }
    if (m_quitRequested)
    {
        // The flag is never cleared, so once it is set RequestQuit is called on every later tick.
        RequestQuit();
    }
}

void CAreaTavrik::AskRecordMethod()
{
    // Without a display or status view there is nothing that can ask, and the question is dropped.
    CAreaViewStatus* status = m_display ? m_display->GetStatusView() : nullptr;
    if (!status)
    {
        return;
    }
    // Another dialog of the root is not closed for the question (closing
    // the size message would quit); the question follows it.
    if (GetModalChild() && GetModalChild() != status->GetRecordMethodDialog())
    {
        m_recordMethodPending = true;
        return;
    }
    // Also reached when the open dialog is the record-method dialog itself.
    status->AskRecordMethod(this);
}

void CAreaTavrik::OnModalClosed(CArea* dialog, int result)
{
    CAreaViewStatus* status = m_display ? m_display->GetStatusView() : nullptr;
    // The status view gets first claim on a closed dialog; if it takes it, the LEDs are not
    // refreshed here.
    if (status && status->OnRecordMethodClosed(dialog, result))
    {
        return;
    }
    if (dialog == m_message)
    {
        m_message = nullptr;
        // Closing the minimum-size message ends the program, on the next tick.
        m_quitRequested = true;
    }
    // Any other dialog may have changed the programmer's modes, so the LEDs are read again.
    UpdateModeLeds();
}

void CAreaTavrik::OnCommand(int code, bool& consumed)
{
    switch (code)
    {
    case ueShowKeyboard:
        ShowKeyboard(true);
        break;
    case ueHideKeyboard:
        ShowKeyboard(false);
        break;
    case ueUndo:
        if (m_root)
        {
            m_root->Undo();
        }
        break;
    case ueRedo:
        if (m_root)
        {
            m_root->Redo();
        }
        break;
    case ueRecordMethod:
        // Reaches the root only when no visible view took it: the status
        // view, which asks, is hidden behind another window.
        AskRecordMethod();
        break;
    case ueSelectAll:
        if (m_selectionFixture)
        {
            m_selectionFixture->SelectAll();
        }
        break;
    case ueSave:
        // Ctrl+S reaches the tree only as this command (the key itself is
        // taken as a shortcut), and nothing here saves: it is the stack
        // button's key, held until the "s" key is released. Keys do not
        // reach the main screen under a modal dialog, so neither does this.
        if (GetModalChild())
        {
            return;
        }
        PressModeButtonByKey(kStack);
        break;
    default:
        // Unlisted codes return without setting consumed, so routing carries on.
        return;
    }
    consumed = true;
}

void CAreaTavrik::BroadcastCommand(int code, bool& consumed)
{
    if (IsEditingCommand(code))
    {
        std::vector<CArea*> dialogs;
        CollectDialogs(this, dialogs);
        // With no dialog open, editing commands fall through to normal routing and may reach
        // OnCommand here.
        if (!dialogs.empty())
        {
            // The dialog may take it; the views behind it and the root's own
            // select all, undo and redo never see it. The record method's
            // question and the keyboard are not editing commands and still
            // reach them.
            for (CArea* dialog : dialogs)
            {
                // Dialogs are tried in the order they were found, and the first one that consumes
                // the command stops the rest.
                if (!consumed)
                {
                    dialog->BroadcastCommand(code, consumed);
                }
            }
            // Consumed even when no dialog took it, so the command goes no further.
            consumed = true;
            return;
        }
    }
    CArea::BroadcastCommand(code, consumed);
}

void CAreaTavrik::OnModeButtonPressed(void* context, CAreaButton* button, int mouseButton)
{
    // Mouse presses and key presses both end in SendModeButton; the mouse button is not used.
    static_cast<CAreaTavrik*>(context)->SendModeButton(button, true);
}

void CAreaTavrik::OnModeButtonReleased(void* context, CAreaButton* button)
{
    static_cast<CAreaTavrik*>(context)->SendModeButton(button, false);
}

void CAreaTavrik::SendModeButton(CAreaButton* button, bool down)
{
    if (!m_programmer)
    {
        return;
    }
    // The button is matched by pointer against the array; a button not in it sends nothing.
    if (button == m_modeButtons[kStack])
    {
        m_programmer->SetButtonStack(down);
    }
    else if (button == m_modeButtons[kRecord])
    {
        m_programmer->SetButtonRecord(down);
    }
    else if (button == m_modeButtons[kRelease])
    {
        m_programmer->SetButtonRelease(down);
    }
    else if (button == m_modeButtons[kDelete])
    {
        m_programmer->SetButtonDelete(down);
    }
    else if (button == m_modeButtons[kLoad])
    {
        m_programmer->SetButtonLoad(down);
    }
}
