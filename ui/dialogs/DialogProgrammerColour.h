#pragma once

#include "proxy/core/Selection.h"
#include "ui/graphics/Area.h"
#include "util/Colour16.h"

#include <cstdint>
#include <vector>

class CAreaButton;
class CCaptionBar;
class CProxyPersonality;
class CPrxColourItem;
class CPrxColourLibrary;
class CPrxColourManager;
class CPrxOptions;
class CScrollbar;
class CSoftFader;
class CSwatch;
class CViewButton;

// Chooses one colour: a named colour of a colour library (swatches, a
// wheel or the scroll bar moves the rows) or a manual mix of red, green,
// blue and white. It opens on the library "Standard", or in Manual Mix
// without one. "Ok" is enabled once the colour differs from the preset;
// Cancel puts the preset back and tells the change callback once more. The
// library shown last is stored as the setting tab_colour when the dialog
// goes. The picked colour's swatch is marked.
//
// The button column shares the dialog's height evenly while every button
// gets at least a view button's height. In a lower dialog the buttons keep
// that height: Ok, Cancel and "Manual Mix" stay at the bottom and the
// library buttons above them scroll, by the wheel over them or by a scroll
// bar of their own beside them.
class CDialogProgrammerColour : public CArea
{
public:
    typedef void (*ChangeCallback)(void* context, CDialogProgrammerColour* dialog);

    static constexpr int32_t kWidth = 600;
    static constexpr int32_t kHeight = 600;
    static constexpr uint32_t kColumns = 4;

    CDialogProgrammerColour(CArea* parent, CProxyPersonality* root);
    ~CDialogProgrammerColour() override;

    void SetColour(const CColour16& colour);
    CColour16 GetColour() const { return m_current; }
    void SetChangeCallback(void* context, ChangeCallback function);

    // The shown library; null in Manual Mix.
    CPrxColourLibrary* GetLibrary() const;
    CPrxColourItem* GetPickedColour() const;
    uint32_t GetScrollRow() const { return m_scrollRow; }
    uint32_t GetRows() const { return m_rows; }
    CCaptionBar* GetCaptionBar() const { return m_caption; }
    CViewButton* GetOkButton() const { return m_ok; }
    CViewButton* GetCancelButton() const { return m_cancel; }
    // The libraries' buttons in the manager's order, "Manual Mix" last.
    const std::vector<CViewButton*>& GetLibraryButtons() const { return m_libraryButtons; }
    const std::vector<CSwatch*>& GetSwatches() const { return m_swatches; }
    CScrollbar* GetScrollbar() const { return m_scrollbar; }
    // Shown only while the library buttons scroll.
    CScrollbar* GetLibraryScrollbar() const { return m_libraryScrollbar; }
    // The first library button shown while they scroll.
    uint32_t GetLibraryRow() const { return m_libraryRow; }
    CSoftFader* GetFader(int index) const { return m_faders[index]; }

    void Update(CSubject* subject, int code) override;
    void Layout() override;
    void OnMouseWheel(const CPoint& point, int step, bool& consumed) override;
    void OnKeyDown(int key, bool& consumed) override;
    void OnKeyUp(int key, bool& consumed) override;

private:
    static void OnButtonClick(void* context, CAreaButton* button);
    static void OnFaderChange(void* context, CSoftFader* fader);
    static void OnScroll(void* context, CScrollbar* bar);
    static void OnLibraryScroll(void* context, CScrollbar* bar);
    static void OnSwatchClick(void* context, CSwatch* swatch);
    static void OnSwatchDoubleClickCallback(void* context, CSwatch* swatch);
    void OnControl(CArea* area);
    void OnSwatchDoubleClick(CSwatch* swatch);
    void BuildLibraryButtons();
    void BuildSwatches();
    // Places the button column and the library scroll bar; returns the
    // column's right edge, its scroll bar included.
    int32_t ArrangeButtons();
    void UpdateSwatches();
    void Refresh();
    void CallChange();
    // The colour of the selected library behind swatch i; null when none.
    CPrxColourItem* ColourAt(size_t swatchIndex) const;

    CSoftFader* m_faders[4] = {};
    CViewButton* m_ok = nullptr;
    CViewButton* m_cancel = nullptr;
    std::vector<CViewButton*> m_libraryButtons;
    // The library of each button; null once that library went.
    std::vector<CPrxColourLibrary*> m_buttonLibraries;
    CScrollbar* m_scrollbar = nullptr;
    CScrollbar* m_libraryScrollbar = nullptr;
    // While the buttons scroll: how many of the first library buttons take
    // part, how many of them are shown, and where the wheel moves them.
    // Nothing scrolls while the count is 0.
    uint32_t m_libraryScrolled = 0;
    uint32_t m_libraryRows = 0;
    uint32_t m_libraryRow = 0;
    CRect m_libraryWheelArea;
    std::vector<CSwatch*> m_swatches;
    CPrxColourManager* m_manager = nullptr;
    CPrxOptions* m_options = nullptr;
    CSelection<CPrxColourLibrary> m_librarySelection;
    CSelection<CPrxColourItem> m_colourSelection;
    uint32_t m_scrollRow = 0;
    void* m_context = nullptr;
    ChangeCallback m_function = nullptr;
    CColour16 m_preset;
    CColour16 m_current;
    CCaptionBar* m_caption = nullptr;
    uint32_t m_columns = kColumns;
    uint32_t m_rows = 8;
};
