#pragma once

#include "proxy/core/ObservedSet.h"
#include "ui/widgets/GridSmart.h"
#include "ui/widgets/Window.h"
#include "util/DmxAddress.h"

#include <cstdint>
#include <string>
#include <vector>

class CAreaButton;
class CDialogDmxAddress;
class CDialogFixtureProperties;
class CDialogPersonality;
class CProxyTavrik;
class CPrxFixtureManager;
class CPrxFixtureSub;
class CPrxOptions;
class CPrxSelectionFixture;
class CViewButton;

// The patch (window 2): every patched fixture in a grid (label, start
// channel, options, manufacturer, model, mode) with the commands to add,
// remove, re-personality, address and edit the properties of fixtures and to
// move one up or down. It changes nothing itself: it calls the fixture
// proxies, and the grid follows their notifications. The grid's selection is
// the engine's fixture selection, shared with the programmer.
class CAreaViewPatch : public CWindow
{
public:
    // The patch holds at most this many fixtures.
    static constexpr uint32_t kMaxFixtures = 48;

    CAreaViewPatch(CArea* parent, CProxyTavrik* root);
    ~CAreaViewPatch() override;

    // The start addresses of fixtures of these footprints patched back to
    // back from the start, continuing into the next universe; the chain ends
    // early where it would pass the last universe.
    static std::vector<CDmxAddress> ChainAddresses(const CDmxAddress& start,
                                                   const std::vector<uint32_t>& footprints);

    CGridSmart<CPrxFixtureSub>* GetGrid() const { return m_grid; }
    CViewButton* GetAddButton() const { return m_add; }
    CViewButton* GetRemoveButton() const { return m_remove; }
    CViewButton* GetRenameButton() const { return m_rename; }
    CViewButton* GetReplaceButton() const { return m_replace; }
    CViewButton* GetAddressButton() const { return m_address; }
    CViewButton* GetPropertiesButton() const { return m_properties; }
    CViewButton* GetUpButton() const { return m_up; }
    CViewButton* GetDownButton() const { return m_down; }
    CDialogPersonality* GetAddChooser() const { return m_addChooser; }
    CDialogPersonality* GetReplaceChooser() const { return m_replaceChooser; }
    CDialogDmxAddress* GetAddressDialog() const { return m_addressDialog; }
    CDialogFixtureProperties* GetPropertiesDialog() const { return m_propertiesDialog; }
    CArea* GetRenameDialog() const { return m_renameDialog; }

    // The grid's cell callback (context: the view), as the grid draws.
    static void GetCell(void* context, CGrid* grid, uint32_t column, uint32_t row, std::string& text,
                        CRgba& colour, bool& highlight, std::vector<CKelmarImage>& icons);

    void Update(CSubject* subject, int code) override;
    void Layout() override;
    void OnKeyDown(int key, bool& consumed) override;
    void OnKeyUp(int key, bool& consumed) override;
    void OnModalClosed(CArea* dialog, int result) override;
    void OnCommand(int code, bool& consumed) override;
    void OnVisibilityChanged() override;

private:
    static void GetColumnTitle(void* context, CGrid* grid, uint32_t column, std::string& title);
    static int32_t GetRowCount(void* context, CGridSmart<CPrxFixtureSub>* grid);
    static CPrxFixtureSub* GetRowItem(void* context, CGridSmart<CPrxFixtureSub>* grid, int32_t row);
    static void OnPick(void* context, CGridSmart<CPrxFixtureSub>* grid, PickReason reason);
    static void OnCellDoubleClick(void* context, CGrid* grid, uint32_t column, int32_t row);
    static void OnButtonClick(void* context, CAreaButton* button);
    static void OnRemoveHold(void* context, CAreaButton* button);

    void OnButton(CAreaButton* button);
    void UpdateTexts(int code);
    void UpdateButtons();
    void OpenAddressDialog();
    void OpenPropertiesDialog();
    // Renames the selected whole fixtures, or only the first of them.
    void OpenRenameDialog(bool firstOnly);
    void ApplyAddress(const CDmxAddress& start);
    void ForgetDialogs();
    CAreaButton* ButtonForKey(int key) const;

    CProxyTavrik* m_root;
    CGridSmart<CPrxFixtureSub>* m_grid = nullptr;
    CDialogPersonality* m_addChooser = nullptr;
    CDialogPersonality* m_replaceChooser = nullptr;
    CDialogFixtureProperties* m_propertiesDialog = nullptr;
    CArea* m_renameDialog = nullptr;
    CDialogDmxAddress* m_addressDialog = nullptr;
    CViewButton* m_add = nullptr;
    CViewButton* m_remove = nullptr;
    CViewButton* m_rename = nullptr;
    CViewButton* m_replace = nullptr;
    CViewButton* m_address = nullptr;
    CViewButton* m_properties = nullptr;
    CViewButton* m_up = nullptr;
    CViewButton* m_down = nullptr;
    CPrxFixtureManager* m_manager = nullptr;
    CPrxOptions* m_options = nullptr;
    CPrxSelectionFixture* m_selection = nullptr;
    CObservedSet<CPrxFixtureSub> m_fixtures;
};
