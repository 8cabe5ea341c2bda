#pragma once

#include "engine/core/AttributeVocabulary.h"
#include "engine/core/Fx.h"
#include "engine/core/Value.h"
#include "ui/graphics/Area.h"
#include "util/KelmarImage.h"
#include "util/Rgba.h"

#include <cstdint>
#include <string>
#include <vector>

class CAreaButton;
class CCaptionBar;
class CGrid;
class CPrxOptions;
class CProxyServices;
class CSoftFader;
class CViewButton;

// The algorithms an effect attribute offers, in row order, None first.
std::vector<FxAlgorithm> GetFxAlgorithms(UnitType type);

// Edits the effect parameters of one attribute: shape, size, speed and the
// phase spread over the parameters (one per fixture from the programmer
// screen, one from the cue editor). It edits its own copy and sends nothing;
// an owner with a change callback hears of every change at once. "Close",
// Return, Escape and a double click on a shape all close with result 1.
class CDialogFx : public CArea
{
public:
    typedef void (*ChangeCallback)(void* context, CDialogFx* dialog);

    static constexpr int32_t kWidth = 500;
    static constexpr int32_t kHeight = 300;
    // The settings' notice of a changed language.
    static constexpr int kLanguageChanged = 120;

    CDialogFx(CArea* parent, CProxyServices* root, UnitType type, const std::vector<CValue>& values);
    ~CDialogFx() override;

    void SetChangeCallback(void* context, ChangeCallback function);
    void SetValues(const std::vector<CValue>& values);
    void SetFx(const CFx& fx);
    std::vector<CValue> GetValues() const { return m_values; }
    CFx GetFx() const;
    UnitType GetUnitType() const { return m_unitType; }
    const std::vector<FxAlgorithm>& GetAlgorithms() const { return m_algorithms; }

    CCaptionBar* GetCaptionBar() const { return m_caption; }
    CGrid* GetGrid() const { return m_grid; }
    CViewButton* GetCloseButton() const { return m_close; }
    CSoftFader* GetSizeFader() const { return m_size; }
    CSoftFader* GetSpeedFader() const { return m_speed; }
    CSoftFader* GetPhaseFader() const { return m_phase; }
    uint32_t GetRefreshCount() const { return m_refreshes; }

    void Update(CSubject* subject, int code) override;
    void Layout() override;
    void OnKeyDown(int key, bool& consumed) override;
    void OnKeyUp(int key, bool& consumed) override;

private:
    static void GetColumnTitle(void* context, CGrid* grid, uint32_t column, std::string& title);
    static void GetCellContent(void* context, CGrid* grid, uint32_t column, uint32_t row, std::string& text,
                               CRgba& colour, bool& highlight, std::vector<CKelmarImage>& icons);
    static void GetSubtitle(void* context, CGrid* grid, uint32_t column, uint32_t row, std::string& subtitle);
    static void SelectAlgorithm(void* context, CGrid* grid, uint32_t column, int32_t row, int button);
    static void OnCellDoubleClick(void* context, CGrid* grid, uint32_t column, int32_t row);
    static void OnButtonClick(void* context, CAreaButton* button);
    static void OnFaderChanged(void* context, CSoftFader* fader);
    void OnControlChanged(CArea* area);
    void UpdateTexts(int code);
    void Refresh();
    void CallChange();

    CViewButton* m_close = nullptr;
    CCaptionBar* m_caption = nullptr;
    CGrid* m_grid = nullptr;
    CSoftFader* m_size = nullptr;
    CSoftFader* m_speed = nullptr;
    CSoftFader* m_phase = nullptr;
    void* m_context = nullptr;
    ChangeCallback m_function = nullptr;
    CPrxOptions* m_options = nullptr;
    std::vector<CValue> m_values;
    std::vector<FxAlgorithm> m_algorithms;
    UnitType m_unitType;
    uint32_t m_refreshes = 0;
};
