#pragma once

#include "proxy/core/ObservedSet.h"
#include "proxy/personality/PrxPersRef.h"
#include "ui/graphics/Area.h"
#include "util/KelmarImage.h"
#include "util/Rgba.h"

#include <cstdint>
#include <string>
#include <vector>

class CAreaButton;
class CCaptionBar;
class CGrid;
class CProxyTavrik;
class CPrxPersManager;
class CPrxPersManufacturer;
class CPrxPersMode;
class CPrxPersModel;
class CPrxSelectionPersManufacturer;
class CPrxSelectionPersMode;
class CPrxSelectionPersModel;
class CUpDownDual;
class CUpDownSingle;
class CViewButton;

// Picks a personality: manufacturer, model and mode in three grids. In add
// mode it also has a count (1..512, wrapping) and "Add"; in change mode a
// caption and "Ok". The choice lives in the root's shared selections, so it
// is still chosen the next time. The only message it causes is the load
// request for a manufacturer whose models are not loaded yet. Typing jumps
// through the focused list; the typed text resets after 2 s without a key.
class CDialogPersonality : public CArea
{
public:
    static constexpr float kSearchResetSeconds = 2.0f;

    CDialogPersonality(CArea* parent, CProxyTavrik* root, bool addMode);
    ~CDialogPersonality() override;

    CPrxPersRef GetPersonality() const { return m_result; }
    uint32_t GetCount() const;
    void SetCount(uint32_t count);
    void SetPersonality(const CPrxPersRef& reference);

    bool IsAddMode() const { return m_addMode; }
    CGrid* GetManufacturerGrid() const { return m_manufacturerGrid; }
    CGrid* GetModelGrid() const { return m_modelGrid; }
    CGrid* GetModeGrid() const { return m_modeGrid; }
    CUpDownDual* GetCountControl() const { return m_count; }
    CViewButton* GetOkButton() const { return m_ok; }
    CViewButton* GetCancelButton() const { return m_cancel; }
    CCaptionBar* GetCaptionBar() const { return m_caption; }
    const std::string& GetSearchText() const { return m_search; }
    std::string GetSearchSuffix() const;

    void Update(CSubject* subject, int code) override;
    void Layout() override;
    void OnKeyDown(int key, bool& consumed) override;
    void OnKeyUp(int key, bool& consumed) override;
    void OnTick(float seconds) override;
    void OnCommand(int code, bool& consumed) override {}
    void OnFocusChanged() override;

private:
    static void GetColumnTitle(void* context, CGrid* grid, uint32_t column, std::string& title);
    static void GetCell(void* context, CGrid* grid, uint32_t column, uint32_t row, std::string& text,
                        CRgba& colour, bool& highlight, std::vector<CKelmarImage>& icons);
    static void OnCellPress(void* context, CGrid* grid, uint32_t column, int32_t row, int button);
    static void OnCellDoubleClick(void* context, CGrid* grid, uint32_t column, int32_t row);
    static void OnButtonClick(void* context, CAreaButton* button);
    static void OnCountChanged(void* context, CUpDownSingle* control);

    void ObserveLibrary();
    void Refresh();
    void Accept();
    void OnManufacturerSelectionChanged();
    void OnModelSelectionChanged();
    void OnModeSelectionChanged();
    void RefillModels();
    void ScrollToSelection();
    CPrxPersManufacturer* SelectedManufacturer() const;
    CPrxPersModel* SelectedModel() const;
    CPrxPersMode* SelectedMode() const;
    void Search();
    static bool IsSearchKey(int key);

    bool m_addMode;
    CGrid* m_manufacturerGrid = nullptr;
    CGrid* m_modelGrid = nullptr;
    CGrid* m_modeGrid = nullptr;
    CUpDownDual* m_count = nullptr;
    CViewButton* m_ok = nullptr;
    CViewButton* m_cancel = nullptr;
    CCaptionBar* m_caption = nullptr;
    CPrxPersManager* m_manager = nullptr;
    CPrxSelectionPersManufacturer* m_manufacturers = nullptr;
    CPrxSelectionPersModel* m_models = nullptr;
    CPrxSelectionPersMode* m_modes = nullptr;
    CObservedSet<CPrxPersManufacturer> m_observedManufacturers;
    CObservedSet<CPrxPersModel> m_observedModels;
    CObservedSet<CPrxPersMode> m_observedModes;
    CPrxPersRef m_result;
    std::string m_search;
    float m_sinceKey = 0.0f;
    CPrxPersManufacturer* m_lastManufacturer = nullptr;
};
