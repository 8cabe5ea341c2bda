#pragma once

#include "ui/widgets/Window.h"

#include <cstdint>
#include <vector>

class CArea;
class CAreaButton;
class CProxyTavrik;
class CPrxOptions;
class CViewButton;

// The options (window 8): seven tabs down the right edge and one page at a
// time to their left. The chosen tab is kept in the settings (tab_options),
// so the window opens on it again, also after a restart. Choosing another
// tab deletes the page shown (with any keypad it opened) and builds the new
// one.
class CAreaViewOptions : public CWindow
{
public:
    enum Tab
    {
        kTabGeneral = 0,
        kTabHardware = 1,
        kTabMonitor = 2,
        kTabMidi = 3,
        kTabRemote = 4,
        kTabDisk = 5,
        kTabAbout = 6,
        kTabCount = 7,
    };

    CAreaViewOptions(CArea* parent, CProxyTavrik* root);
    ~CAreaViewOptions() override;

    // The operator's choice of a tab: stored, and kept while the window is
    // shown whatever the settings bring.
    void SelectTab(uint32_t index);
    uint32_t GetCurrentTab() const { return m_currentTab; }
    CViewButton* GetTabButton(uint32_t index) const;
    // The page shown, or none.
    CArea* GetPage() const { return m_page; }

    void Update(CSubject* subject, int code) override;
    void OnTick(float seconds) override;
    void Layout() override;
    void OnKeyDown(int key, bool& consumed) override;
    void OnVisibilityChanged() override;

private:
    static void OnTabClicked(void* context, CAreaButton* button);
    void ShowTab(uint32_t index);
    void UpdateTabTexts(int code);
    void UpdateTabStates();

    CProxyTavrik* m_root;
    CPrxOptions* m_options = nullptr;
    uint32_t m_currentTab = kTabCount;
    bool m_tabChosen = false;
    // A stored tab arrived that the next tick shows.
    bool m_followPending = false;
    std::vector<CViewButton*> m_tabs;
    CArea* m_page = nullptr;
};
