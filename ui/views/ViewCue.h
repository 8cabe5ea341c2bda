#pragma once

#include "engine/core/AttributeVocabulary.h"
#include "proxy/core/ObservedSet.h"
#include "ui/widgets/Window.h"

#include <cstdint>
#include <string>
#include <vector>

class CAreaButton;
class CDialogCoordinate;
class CDialogFloat;
class CDialogFx;
class CDialogGobo;
class CDialogProgrammerColour;
class CDialogSelectAttribute;
class CGrid;
class CGridAttribute;
class CKelmarImage;
class CProxyTavrik;
class CPrxCue;
class CPrxCueChange;
class CPrxCueList;
class CPrxCueStream;
class CPrxFixtureManager;
class CPrxGoboManager;
class CPrxOptions;
class CPrxPersRef;
class CPrxSelectionCue;
class CPrxSelectionFixture;
class CRgba;
class CValue;
class CViewButton;

// The editor of one cue's values: a row per target of the cue's list (one
// cue stream each), a column per attribute of the list, and in each cell
// the value the cue sets there, or nothing. One entered value applies to
// every selected row of one attribute column; switch-like attributes
// toggle at once without a dialog. The cue edited is the first of the
// shared cue selection and follows it; the arrows step through the list's
// cues with wrap. A cue destroyed while shown (an undo) leaves the editor
// empty but open.
class CViewCue : public CWindow
{
public:
    // Attributes a cue list can hold at most: Insert stops there.
    static constexpr uint32_t kMaxAttributes = 60;

    CViewCue(CArea* parent, CProxyTavrik* root);
    ~CViewCue() override;

    void SetCue(CPrxCue* cue);
    CPrxCue* GetCue() const { return m_cue; }
    void Refresh();
    void UpdateTexts(int code);
    void UpdateHeaderHeight();
    // The value to every row of the selected cell rectangle whose stream
    // exists (its change of that kind, or a new one), as one undo step.
    void SetValueOnSelectedRows(UnitType kind, const CValue& value);
    // The dialog that fits the kind, preset with the value; switch-like
    // kinds toggle the selected rows instead.
    void OpenValueEditor(UnitType kind, const CValue& value);

    CGridAttribute* GetGrid() const { return m_grid; }
    CViewButton* GetLeftButton() const { return m_left; }
    CViewButton* GetRightButton() const { return m_right; }
    CViewButton* GetInsertButton() const { return m_insert; }
    CViewButton* GetDeleteButton() const { return m_delete; }
    CViewButton* GetChangeButton() const { return m_change; }
    CViewButton* GetCloseButton() const { return m_close; }
    CDialogSelectAttribute* GetAddPicker() const { return m_addPicker; }
    CDialogSelectAttribute* GetRemovePicker() const { return m_removePicker; }
    CDialogFloat* GetValueDialog() const { return m_valueDialog; }
    CDialogCoordinate* GetPositionDialog() const { return m_positionDialog; }
    CDialogFx* GetEffectDialog() const { return m_effectDialog; }
    CDialogProgrammerColour* GetColourPicker() const { return m_colourPicker; }
    CDialogGobo* GetGoboPicker() const { return m_goboPicker; }
    UnitType GetEditedAttribute() const { return m_editedAttribute; }
    size_t GetObservedStreamCount() const { return m_streams.GetCount(); }
    size_t GetObservedChangeCount() const { return m_changes.GetCount(); }

    // The grid's callbacks (context: the editor), as the grid draws.
    static void GetColumnTitle(void* context, CGrid* grid, uint32_t column, std::string& title);
    static void GetCell(void* context, CGrid* grid, uint32_t column, uint32_t row, std::string& text,
                        CRgba& colour, bool& highlight, std::vector<CKelmarImage>& icons);
    static void GetColumnAttribute(void* context, CGridAttribute* grid, uint32_t column, UnitType& kind);
    static void GetCellValue(void* context, CGridAttribute* grid, uint32_t column, uint32_t row,
                             UnitType& kind, CValue& value, bool& highlight, CPrxPersRef& personality,
                             int32_t& number);

    void Update(CSubject* subject, int code) override;
    void Layout() override;
    void OnKeyDown(int key, bool& consumed) override;
    void OnKeyUp(int key, bool& consumed) override;
    void OnModalClosed(CArea* dialog, int result) override;
    void OnCommand(int code, bool& consumed) override;
    void OnVisibilityChanged() override;

private:
    void ForgetDialogs();
    static void OnButtonClick(void* context, CAreaButton* button);
    static void OnGridSelection(void* context, CGrid* grid);
    static void OnCellPress(void* context, CGrid* grid, uint32_t column, int32_t row, int button);
    static void OnCellDoubleClick(void* context, CGrid* grid, uint32_t column, int32_t row);

    void OnButton(CAreaButton* button);
    // The value a cell holds, else the current value of its target's
    // fixture (the personality's default when the fixture holds none),
    // else a value of type Unknown.
    CValue CurrentValue(uint32_t row, UnitType kind) const;
    void EditCell(uint32_t column, int32_t row);
    void StepCue(int direction);
    void OpenGoboPicker(const CValue& value);
    void CopyCells();
    void PasteCells();
    bool FindClipboardChange(uint32_t kind, CValue& value) const;
    void ObserveContent();
    void RefillObserved();
    void StopObserving();
    // Observes the cue and its list while the editor is shown.
    void WatchCue(bool watch);
    void DropCue();
    CAreaButton* ButtonForKey(int key) const;
    // The list's attribute of a grid column, or 60 when there is none.
    UnitType ColumnKind(uint32_t column) const;

    CProxyTavrik* m_root;
    CGridAttribute* m_grid = nullptr;
    CViewButton* m_left = nullptr;
    CViewButton* m_right = nullptr;
    CViewButton* m_insert = nullptr;
    CViewButton* m_delete = nullptr;
    CViewButton* m_change = nullptr;
    CViewButton* m_close = nullptr;
    CDialogSelectAttribute* m_addPicker = nullptr;
    CDialogSelectAttribute* m_removePicker = nullptr;
    CDialogFloat* m_valueDialog = nullptr;
    CDialogCoordinate* m_positionDialog = nullptr;
    CDialogFx* m_effectDialog = nullptr;
    CDialogProgrammerColour* m_colourPicker = nullptr;
    CDialogGobo* m_goboPicker = nullptr;
    CPrxOptions* m_options = nullptr;
    CPrxCue* m_cue = nullptr;
    // The edited cue's list, observed with it: the list's attribute set
    // (the columns) is settled only after the cue has reported its own.
    CPrxCueList* m_list = nullptr;
    CPrxGoboManager* m_goboManager = nullptr;
    CPrxFixtureManager* m_fixtures = nullptr;
    CPrxSelectionFixture* m_fixtureSelection = nullptr;
    CPrxSelectionCue* m_cueSelection = nullptr;
    CObservedSet<CPrxCueStream> m_streams;
    CObservedSet<CPrxCueChange> m_changes;
    UnitType m_editedAttribute = utParked;
    bool m_observing = false;
};
