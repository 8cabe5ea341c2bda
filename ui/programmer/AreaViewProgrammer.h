#pragma once

#include "engine/core/AttributeVocabulary.h"
#include "engine/core/Value.h"
#include "proxy/core/ObservedSet.h"
#include "proxy/personality/PrxPersRef.h"
#include "ui/graphics/Area.h"
#include "util/KelmarImage.h"
#include "util/Rect.h"
#include "util/Rgba.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

class CAreaButton;
class CAxis;
class CBelt;
class CDialogFx;
class CDialogProgrammerColour;
class CPrxFixtureSub;
class CPrxGoboManager;
class CPrxOptions;
class CPrxProgrammer;
class CPrxProgrammerChange;
class CPrxProgrammerStream;
class CPrxSelectionFixture;
class CProxyTavrik;
class CSoftFader;
class CViewButton;

// The index of the first slot of the reference's prism wheel whose facet
// count is the value; 0 when none matches or there is no prism wheel.
uint32_t FindPrismSlot(uint32_t prism, const CPrxPersRef& reference);

// The attribute editor of the main screen: a column of eight page buttons
// and "Clear" on the left, the current attribute page's faders, buttons,
// wheel belts and position pad in the rest. It holds none of the show's
// state: the page is the programmer's, the values are the selected
// fixtures' as mirrored, and every control only asks the programmer proxy
// for a change. The engine's answers come back as notifications, which
// refresh the marks, rebuild the page's contents or lay the view out again.
//
// Attribute values of selected fixtures change continually while cues run,
// so a fixture notification only marks a rebuild as pending (and only for
// types shown on the current page); the tick rebuilds at most once.
//
// Per-fixture lists (the position pad, the gobo belts, the effect dialogs)
// reach the engine numbered by their place, and the engine gives entry i to
// its i-th selected fixture. A selection entry the interface cannot
// resolve, or a fixture that cannot take a gobo belt's choice, therefore
// holds its place with an Unknown value, which the engine's programmer
// skips, rather than shifting every later fixture onto a neighbour's value.
class CAreaViewProgrammer : public CArea
{
public:
    static constexpr uint32_t kPageCount = 8;
    static constexpr uint32_t kMaxObserved = 8192;
    static constexpr int32_t kSelectorWidth = 80;
    static constexpr int32_t kSelectorGap = 4;
    static constexpr int32_t kMinimumHeight = 100;
    static constexpr int32_t kWideGapWidth = 331;
    static constexpr int32_t kButtonRowHeight = 60;
    static constexpr int32_t kPositionColumnWidth = 70;
    // Notification codes this view acts on.
    static constexpr int kPageChanged = 171;
    static constexpr int kFineChanged = 199;
    static constexpr int kClearButtonChanged = 308;
    static constexpr int kClearLedChanged = 314;
    static constexpr int kLanguageChanged = 120;
    static constexpr int kScreenSizeChanged = 73;
    static constexpr int kVirtualDimmerChanged = 206;
    static constexpr int kChangeValueChanged = 56;
    static constexpr int kChangeTypeChanged = 500;
    static constexpr int kFirstAttributeCode = 500;

    CAreaViewProgrammer(CArea* parent, CProxyTavrik* root);
    ~CAreaViewProgrammer() override;

    void Update(CSubject* subject, int code) override;
    void Layout() override;
    void OnTick(float seconds) override;
    void OnModalClosed(CArea* dialog, int result) override;
    void OnCommand(int code, bool& consumed) override;

    void UpdateTexts(int code);
    bool IsTypeOnCurrentPage(uint32_t unitType) const;
    void UpdatePageButtons();
    void ResyncSelection();
    void Refresh(bool allPages);
    void RebuildPageContents();
    void OnControlChanged(CArea* sender);
    void OpenIntensityFxDialog();
    void OpenIrisFxDialog();
    void OpenColourMixFxDialog();
    void OpenShapeFxDialog();
    void PasteFromClipboard();

    // The programmer's page; kPageCount when there is no programmer.
    uint32_t GetPage() const;
    bool IsRebuildPending() const { return m_rebuildPending; }
    // Whether the fader shows a value the operator set that the engine has
    // not confirmed yet.
    bool IsFaderHeld(const CSoftFader* fader) const;
    uint32_t GetRebuildCount() const { return m_rebuilds; }
    uint32_t GetLayoutCount() const { return m_layouts; }

    // ---- The controls, for the owner's tests and goldens ----
    CViewButton* GetPageButton(uint32_t page) const { return m_pageButtons.at(page); }
    CViewButton* GetClearButton() const { return m_clearButton; }
    CSoftFader* GetDimmerFader() const { return m_dimmerFader; }
    CViewButton* GetIntensityFxButton() const { return m_intensityFxButton; }
    CViewButton* GetIrisFxButton() const { return m_irisFxButton; }
    CViewButton* GetShutterButton() const { return m_shutterButton; }
    CSoftFader* GetIrisFader() const { return m_irisFader; }
    CSoftFader* GetFocusFader() const { return m_focusFader; }
    CSoftFader* GetZoomFader() const { return m_zoomFader; }
    CSoftFader* GetFrostFader() const { return m_frostFader; }
    CSoftFader* GetStrobeLinearFader() const { return m_strobeLinearFader; }
    CSoftFader* GetStrobePulseFader() const { return m_strobePulseFader; }
    CSoftFader* GetStrobeRandomFader() const { return m_strobeRandomFader; }
    CAxis* GetPositionPad() const { return m_positionPad; }
    CViewButton* GetHomeButton() const { return m_homeButton; }
    CViewButton* GetFlipButton() const { return m_flipButton; }
    CViewButton* GetShapeFxButton() const { return m_shapeFxButton; }
    CViewButton* GetFanningButton() const { return m_fanningButton; }
    CViewButton* GetFineButton() const { return m_fineButton; }
    CSoftFader* GetSpeedFader() const { return m_speedFader; }
    CSoftFader* GetMixFader(uint32_t n) const { return m_mixFaders.at(n); }
    CViewButton* GetPickerButton() const { return m_pickerButton; }
    CViewButton* GetColourMixFxButton() const { return m_colourMixFxButton; }
    CBelt* GetColourBelt(uint32_t n) const { return m_colourBelts.at(n); }
    CSoftFader* GetColourScrollFader(uint32_t n) const { return m_colourScrollFaders.at(n); }
    CSoftFader* GetColourRandomFader(uint32_t n) const { return m_colourRandomFaders.at(n); }
    CSoftFader* GetCtcFader() const { return m_ctcFader; }
    CBelt* GetGoboBelt(uint32_t n) const { return m_goboBelts.at(n); }
    CSoftFader* GetGoboScrollFader() const { return m_goboScrollFader; }
    CSoftFader* GetGoboRotationFader(uint32_t n) const { return m_goboRotationFaders.at(n); }
    CSoftFader* GetGoboIndexFader() const { return m_goboIndexFader; }
    CSoftFader* GetGoboShakeFader() const { return m_goboShakeFader; }
    CBelt* GetPrismBelt() const { return m_prismBelt; }
    CSoftFader* GetPrismScrollFader() const { return m_prismScrollFader; }
    CSoftFader* GetPrismRotationFader() const { return m_prismRotationFader; }
    CSoftFader* GetPrismIndexFader() const { return m_prismIndexFader; }
    CSoftFader* GetBarrelFader() const { return m_barrelFader; }
    CViewButton* GetLampOnButton() const { return m_lampOnButton; }
    CViewButton* GetLampOffButton() const { return m_lampOffButton; }
    CViewButton* GetResetButton() const { return m_resetButton; }
    CViewButton* GetDisplayButton() const { return m_displayButton; }
    CViewButton* GetLadButton() const { return m_ladButton; }
    CViewButton* GetStandAloneButton() const { return m_standAloneButton; }
    CSoftFader* GetFogFader() const { return m_fogFader; }
    CSoftFader* GetFanFader() const { return m_fanFader; }
    CBelt* GetMacroBelt() const { return m_macroBelt; }
    CSoftFader* GetCustomFader(uint32_t n) const { return m_customFaders.at(n); }
    CSoftFader* GetFrameFader(uint32_t n) const { return m_frameFaders.at(n); }
    CSoftFader* GetFrameRotationFader() const { return m_frameRotationFader; }
    CDialogFx* GetShapeFxDialog() const { return m_shapeFxDialog; }
    CDialogFx* GetBeamFxDialog() const { return m_beamFxDialog; }
    CDialogFx* GetColourMixFxDialog() const { return m_colourMixFxDialog; }
    CDialogProgrammerColour* GetColourDialog() const { return m_colourDialog; }
    CRgba GetActiveColour() const { return m_activeColour; }

private:
    // One per kind of control: each hands the sender on to OnControlChanged.
    static void ControlCallback(void* context, CAreaButton* sender);
    static void ControlCallback(void* context, CSoftFader* sender);
    static void ControlCallback(void* context, CBelt* sender);
    static void ControlCallback(void* context, CAxis* sender);
    static void ControlCallback(void* context, CDialogFx* sender);
    static void ControlCallback(void* context, CDialogProgrammerColour* sender);
    static void IgnoreModifierClick(void* context, CSoftFader* fader);
    static void OnClearPressed(void* context, CAreaButton* button, int mouseButton);
    static void OnClearReleased(void* context, CAreaButton* button);

    CViewButton* AddButton(int32_t mode);
    CSoftFader* AddFader(float minimum = 0.0f);
    CBelt* AddBelt(UnitType type);

    void OnProgrammerNotice(int code);
    void ObserveStreams();
    void ObserveChanges();

    // The resolved items of the selection in order; with places, an entry
    // that does not resolve is kept as null.
    std::vector<CPrxFixtureSub*> Items(bool places) const;
    CPrxFixtureSub* FirstItem() const;
    CPrxFixtureSub* LastItem() const;
    CPrxPersRef PersRefOf(const CPrxFixtureSub* item) const;
    // The types the programmer holds for any selected item.
    std::bitset<64> HeldTypes() const;
    CRgba Mark(bool held) const;
    void MarkFader(CSoftFader* fader, bool held);
    void MarkArea(CArea* area, bool held);
    void ShowOnPage(CArea* area, uint32_t page);
    void SetFxIcon(CViewButton* button, const CKelmarImage& icon, bool visible);
    bool TakeFx(const CPrxFixtureSub* item, UnitType type, CKelmarImage& icon, bool& visible) const;

    void FillBeamPage();
    void FillPositionPage();
    void FillColourMixPage();
    void FillColourFixPage();
    void FillGoboPage();
    void FillCustomPage();
    void FillMiscPage();
    void FillFramePage();

    void RefreshBeamPage();
    void RefreshPositionPage();
    void RefreshColourMixPage();
    void RefreshColourFixPage();
    void RefreshGoboPage();
    void RefreshCustomPage();
    void RefreshMiscPage();
    void RefreshFramePage();

    void LayoutBeamPage(const CRect& page);
    void LayoutPositionPage(const CRect& page);
    void LayoutColourMixPage(const CRect& page);
    void LayoutColourFixPage(const CRect& page);
    void LayoutGoboPage(const CRect& page);
    void LayoutCustomPage(const CRect& page);
    void LayoutMiscPage(const CRect& page);
    void LayoutFramePage(const CRect& page);

    // Sends the value of each fader moved since the last tick.
    void FlushFaders();
    // A fill of a fader from the mirror; a held fader keeps its knob until
    // the values confirm it. An empty list (nothing supports the type)
    // drops the hold.
    void FillFader(CSoftFader* fader, std::vector<float>& values, bool supported);
    void ShowFaderValues(CSoftFader* fader, std::vector<float>& values);
    void SendFader(CSoftFader* fader);
    void SendMixColour();
    void SendCmyColour();
    void SendFrame();
    void SendColourBelt(CBelt* belt, UnitType type);
    void SendGoboBelt(CBelt* belt, uint32_t wheelNumber, UnitType type);
    void SendShutter();
    void SendPositions();
    void OpenFxDialog(UnitType type, CDialogFx*& member);
    void OpenColourPicker();
    void OpenFanning();

    CProxyTavrik* m_root;
    std::array<CViewButton*, kPageCount> m_pageButtons{};
    CViewButton* m_clearButton = nullptr;
    CSoftFader* m_dimmerFader = nullptr;
    CViewButton* m_intensityFxButton = nullptr;
    CViewButton* m_shutterButton = nullptr;
    CSoftFader* m_irisFader = nullptr;
    CViewButton* m_irisFxButton = nullptr;
    CSoftFader* m_focusFader = nullptr;
    CSoftFader* m_zoomFader = nullptr;
    CSoftFader* m_frostFader = nullptr;
    CSoftFader* m_strobeLinearFader = nullptr;
    CSoftFader* m_strobePulseFader = nullptr;
    CSoftFader* m_strobeRandomFader = nullptr;
    CAxis* m_positionPad = nullptr;
    CViewButton* m_homeButton = nullptr;
    CViewButton* m_flipButton = nullptr;
    CViewButton* m_shapeFxButton = nullptr;
    CViewButton* m_fanningButton = nullptr;
    CViewButton* m_fineButton = nullptr;
    CSoftFader* m_speedFader = nullptr;
    std::array<CSoftFader*, 10> m_mixFaders{};
    std::array<CRgba, 10> m_mixColours{};
    CViewButton* m_pickerButton = nullptr;
    CViewButton* m_colourMixFxButton = nullptr;
    std::array<CBelt*, 3> m_colourBelts{};
    std::array<CSoftFader*, 3> m_colourScrollFaders{};
    std::array<CSoftFader*, 3> m_colourRandomFaders{};
    CSoftFader* m_ctcFader = nullptr;
    std::array<CBelt*, 3> m_goboBelts{};
    CSoftFader* m_goboScrollFader = nullptr;
    std::array<CSoftFader*, 3> m_goboRotationFaders{};
    CSoftFader* m_goboIndexFader = nullptr;
    CSoftFader* m_goboShakeFader = nullptr;
    CBelt* m_prismBelt = nullptr;
    CSoftFader* m_prismScrollFader = nullptr;
    CSoftFader* m_prismRotationFader = nullptr;
    CSoftFader* m_prismIndexFader = nullptr;
    CSoftFader* m_barrelFader = nullptr;
    CViewButton* m_lampOnButton = nullptr;
    CViewButton* m_lampOffButton = nullptr;
    CViewButton* m_resetButton = nullptr;
    CViewButton* m_displayButton = nullptr;
    CViewButton* m_ladButton = nullptr;
    CViewButton* m_standAloneButton = nullptr;
    CSoftFader* m_fogFader = nullptr;
    CSoftFader* m_fanFader = nullptr;
    CBelt* m_macroBelt = nullptr;
    std::array<CSoftFader*, 8> m_customFaders{};
    std::array<CSoftFader*, 8> m_frameFaders{};
    CSoftFader* m_frameRotationFader = nullptr;

    CPrxProgrammer* m_programmer = nullptr;
    CPrxSelectionFixture* m_selection = nullptr;
    CPrxGoboManager* m_goboManager = nullptr;
    CDialogProgrammerColour* m_colourDialog = nullptr;
    CDialogFx* m_shapeFxDialog = nullptr;
    CDialogFx* m_beamFxDialog = nullptr;
    CDialogFx* m_colourMixFxDialog = nullptr;
    CPrxOptions* m_options = nullptr;
    CRgba m_activeColour;
    std::unique_ptr<CObservedSet<CPrxProgrammerStream>> m_observedStreams;
    std::unique_ptr<CObservedSet<CPrxProgrammerChange>> m_observedChanges;
    std::unique_ptr<CObservedSet<CPrxFixtureSub>> m_observedFixtures;
    // In the order Position, Beam, Colour Mix, Colour Fix, Gobo, Custom,
    // Misc, Frame; kPageSetOf maps a page to its set.
    std::array<std::set<uint32_t>, kPageCount> m_pageTypes;
    std::vector<CSoftFader*> m_pendingFaders;
    // A fader the operator moved keeps the value he left it at until the
    // engine's mirror shows that value: answers to his earlier steps arrive
    // later and would otherwise pull the knob back under his hand. A hold
    // the engine never confirms lapses after kHoldSeconds of ticks.
    struct SHeldFader
    {
        float value = 0.0f;
        float seconds = 0.0f;
    };
    static constexpr float kHoldSeconds = 2.0f;
    // Colours and frames come back in 16 bits.
    static constexpr float kConfirmTolerance = 1e-4f;
    std::map<CSoftFader*, SHeldFader> m_heldFaders;
    bool m_rebuildPending = true;
    uint32_t m_rebuilds = 0;
    uint32_t m_layouts = 0;
};
