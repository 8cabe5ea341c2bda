/*
 * Hosts the options window: a column of tab buttons at the right and one settings page beside
 * them, rebuilt whenever the shown tab changes. A tab click goes through OnTabClicked to
 * SelectTab, which marks an operator choice and calls ShowTab. ShowTab writes the index to the
 * settings, swaps the page and relights the buttons. Showing the window opens the stored tab and
 * starts observing the settings; while no tab has been chosen, a changed stored tab sets a pending
 * flag that the next tick acts on. Hiding the window stops observing.
 */
#include "ui/views/AreaViewOptions.h"

#include "ui/widgets/SkinPictures.h"

#include "engine/core/NotifyCode.h"
#include "proxy/ProxyTavrik.h"
#include "proxy/core/PrxOptions.h"
#include "ui/views/AreaViewDisk.h"
#include "ui/views/AreaViewMonitor.h"
#include "ui/views/AreaViewOptionsAbout.h"
#include "ui/views/AreaViewOptionsGeneral.h"
#include "ui/views/AreaViewOptionsHardware.h"
#include "ui/views/AreaViewOptionsMidi.h"
#include "ui/views/AreaViewOptionsWebServer.h"
#include "ui/widgets/ViewButton.h"

namespace
{
// Key code compared in OnKeyDown; 27 is the ASCII Escape character.
const int kKeyEscape = 27;
const int kCodeLanguage = 120;
} // namespace

CAreaViewOptions::CAreaViewOptions(CArea* parent, CProxyTavrik* root)
    : CWindow(parent, 700, 300), m_root(root)
{
    SetName("CAreaViewOptions");
    // Without a root there are no settings: the window then opens on the General tab and stores no
    // tab choice.
    m_options = root ? root->GetOptions() : nullptr;
    // Buttons are made in Tab order, so a button's index in m_tabs is its Tab value, which
    // OnTabClicked, UpdateTabTexts and UpdateTabStates rely on.
    for (int i = 0; i < kTabCount; ++i)
    {
        CViewButton* button = new CViewButton(this, 0);
        button->SetClickCallback(this, &CAreaViewOptions::OnTabClicked);
        AddChild(button);
        m_tabs.push_back(button);
    }
}

CAreaViewOptions::~CAreaViewOptions() = default;

CViewButton* CAreaViewOptions::GetTabButton(uint32_t index) const
{
    return index < m_tabs.size() ? m_tabs[index] : nullptr;
}

void CAreaViewOptions::OnTabClicked(void* context, CAreaButton* button)
{
    // The context is the window passed at registration, and the pressed button is found by
    // pointer; a button not in m_tabs does nothing.
    CAreaViewOptions* self = static_cast<CAreaViewOptions*>(context);
    for (size_t i = 0; i < self->m_tabs.size(); ++i)
    {
        if (self->m_tabs[i] == button)
        {
            self->SelectTab(static_cast<uint32_t>(i));
            return;
        }
    }
}

void CAreaViewOptions::SelectTab(uint32_t index)
{
    m_tabChosen = true;
    ShowTab(index);
}

void CAreaViewOptions::ShowTab(uint32_t index)
{
    // Showing the current tab again rebuilds nothing and only relights the buttons. m_currentTab
    // starts at kTabCount, which matches no tab, so the first call always builds a page.
    if (index != m_currentTab)
    {
        m_currentTab = index;
        if (m_options)
        {
            m_options->SetTabOptions(index);
        }
        if (m_page)
        {
            // The old page goes before the new one is built, so at most one page is a child at a
            // time.
            RemoveChild(m_page);
            m_page = nullptr;
        }
        switch (index)
        {
        case kTabGeneral:
            m_page = new CAreaViewOptionsGeneral(this, m_root);
            break;
        case kTabHardware:
            m_page = new CAreaViewOptionsHardware(this, m_root);
            break;
        case kTabMonitor:
            m_page = new CAreaViewMonitor(this, m_root);
            break;
        case kTabMidi:
            m_page = new CAreaViewOptionsMidi(this, m_root);
            break;
        case kTabRemote:
            m_page = new CAreaViewOptionsWebServer(this, m_root);
            break;
        case kTabDisk:
            m_page = new CAreaViewDisk(this, m_root);
            break;
        case kTabAbout:
            m_page = new CAreaViewOptionsAbout(this);
            break;
        // An index outside the tabs leaves no page, yet still becomes m_currentTab, so no button
        // is lit.
        default:
            break;
        }
        if (m_page)
        {
            AddChild(m_page);
        }
        Relayout();
        Invalidate();
    }
    UpdateTabStates();
}

void CAreaViewOptions::UpdateTabTexts(int code)
{
    // Labels are reset only on an unknown change or one with the code kCodeLanguage; other
    // settings changes leave them as they are.
    if (code != NOTIFY_UNKNOWN && code != kCodeLanguage)
    {
        return;
    }
    m_tabs[kTabGeneral]->SetText("General", true, false);
    m_tabs[kTabHardware]->SetText("Hardware", true, false);
    m_tabs[kTabMonitor]->SetText("DMX Monitor", true, false);
    m_tabs[kTabMidi]->SetText("MIDI", true, false);
    m_tabs[kTabRemote]->SetText("Remote", true, false);
    m_tabs[kTabDisk]->SetText("Disk", true, false);
    m_tabs[kTabAbout]->SetText("About", true, false);
}

void CAreaViewOptions::UpdateTabStates()
{
    for (size_t i = 0; i < m_tabs.size(); ++i)
    {
        m_tabs[i]->SetOn(i == m_currentTab);
    }
}

void CAreaViewOptions::Update(CSubject* subject, int code)
{
    if (m_options && subject == m_options)
    {
        // After a restart the window can be opened before the settings have
        // arrived from the engine: it follows the stored tab when they do,
        // unless the operator has chosen a tab since the window was shown.
        // The page is built at the next tick, once the rest of the settings
        // it reads (the monitor's row, the show file) have arrived too.
        if (!m_tabChosen && m_options->GetTabOptions() != m_currentTab)
        {
            m_followPending = true;
            SetWantsTicks(true);
        }
        UpdateTabTexts(code);
    }
}

void CAreaViewOptions::OnTick(float)
{
    // Ticks are turned off first, so ticking stops after this one whatever follows.
    SetWantsTicks(false);
    if (!m_followPending)
    {
        return;
    }
    m_followPending = false;
    // Checked again because between Update and this tick the window may have been hidden or the
    // operator may have picked a tab.
    if (m_options && IsVisible() && !m_tabChosen && m_options->GetTabOptions() != m_currentTab)
    {
        ShowTab(m_options->GetTabOptions());
    }
}

void CAreaViewOptions::Layout()
{
    // Until the constructor has made all the buttons there is nothing to place.
    if (m_tabs.size() != kTabCount)
    {
        return;
    }
    const int32_t width = GetWidth();
    const int32_t height = GetHeight();
    std::vector<CArea*> tabs(m_tabs.begin(), m_tabs.end());
    // Example: a 700-wide window puts the tabs in the 100-wide strip from x 600, and the page then
    // fills x 0 to 596, leaving a 4-pixel gap.
    ArrangeEvenly(tabs, SkinPictures::Box(std::max(0, width - 100), 0, 100, height), 1, false);
    if (m_page)
    {
        m_page->SetRect(SkinPictures::Box(0, 0, std::max(0, m_tabs[0]->GetX() - 4), height));
    }
}

void CAreaViewOptions::OnKeyDown(int key, bool& consumed)
{
    if (key == kKeyEscape)
    {
        // Escape both leaves the window and sets its result to 1, and is marked consumed so it
        // goes no further.
        NavigateTo(kWindowBack);
        SetResult(1);
        consumed = true;
    }
}

void CAreaViewOptions::OnVisibilityChanged()
{
    if (IsVisible())
    {
        // Each showing starts free of an operator choice, so the stored tab is followed again.
        m_tabChosen = false;
        ShowTab(m_options ? m_options->GetTabOptions() : static_cast<uint32_t>(kTabGeneral));
        if (m_options)
        {
            Observe(m_options);
        }
        UpdateTabTexts(NOTIFY_UNKNOWN);
        return;
    }
    if (m_options)
    {
        // Once hidden, settings changes no longer reach Update, so no follow is queued while
        // hidden.
        Unobserve(m_options);
    }
}
