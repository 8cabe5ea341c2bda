#pragma once

#include "proxy/core/Selection.h"
#include "ui/graphics/Area.h"
#include "util/KelmarImage.h"
#include "util/Rgba.h"

#include <cstdint>
#include <string>
#include <vector>

class CAreaButton;
class CCaptionBar;
class CGrid;
class CProxyPersonality;
class CPrxGobo;
class CPrxGoboLibrary;
class CPrxGoboManager;
class CViewButton;

// Picks one gobo picture: the gobo libraries in a list on the left, the
// chosen library's gobos three to a row with their pictures on the right.
// The owner presets the current gobo by its identifier (SelectGobo), shows
// the dialog and, after result 1, reads the chosen identifier with
// GetGoboName (empty when none is chosen). A double click in the gobo grid
// chooses and confirms at once. Nothing is sent to the engine.
//
// Gobo pictures come from folders the operator may write to: a picture that
// does not load shows the "missing" glyph instead (the loader has logged why).
class CDialogGobo : public CArea
{
public:
    static constexpr int32_t kWidth = 900;
    static constexpr int32_t kHeight = 600;
    static constexpr uint32_t kColumns = 3;

    CDialogGobo(CArea* parent, CProxyPersonality* root);
    ~CDialogGobo() override;

    // The gobo named by the identifier ("STANDARD_OPEN"), or none when the
    // identifier is empty or names no gobo.
    void SelectGobo(const std::string& identifier);
    // Shows the gobo's library with the gobo chosen and both grids scrolled
    // to it; null leaves no library chosen and the gobo grid empty.
    void SetGobo(const CPrxGobo* gobo);
    // The identifier of the chosen gobo; empty when none is chosen.
    std::string GetGoboName() const;

    // The shown library; null when none is.
    const CPrxGoboLibrary* GetLibrary() const { return m_librarySelection.GetItem(0); }
    const CPrxGobo* GetGobo() const { return m_goboSelection.GetItem(0); }
    CCaptionBar* GetCaptionBar() const { return m_caption; }
    CGrid* GetLibraryGrid() const { return m_libraryGrid; }
    CGrid* GetGoboGrid() const { return m_goboGrid; }
    CViewButton* GetOkButton() const { return m_ok; }
    CViewButton* GetCancelButton() const { return m_cancel; }

    // The grids' cell callback (context: the dialog), as a grid draws.
    static void GetCellContent(void* context, CGrid* grid, uint32_t column, uint32_t row, std::string& text,
                               CRgba& colour, bool& highlight, std::vector<CKelmarImage>& icons);

    void Update(CSubject* subject, int code) override;
    void Layout() override;
    void OnKeyDown(int key, bool& consumed) override;
    void OnKeyUp(int key, bool& consumed) override;

private:
    static void GetColumnTitle(void* context, CGrid* grid, uint32_t column, std::string& title);
    static void OnLibraryPress(void* context, CGrid* grid, uint32_t column, int32_t row, int button);
    static void OnGoboDoubleClick(void* context, CGrid* grid, uint32_t column, int32_t row);
    static void OnButtonClick(void* context, CAreaButton* button);
    static void OnGoboSelection(void* context, CGrid* grid);

    void OnControl(CArea* area);
    // The gobo under the gobo grid's selected cell becomes the choice (none
    // for an empty cell).
    void ChooseFromGrid();
    void UpdateRows();

    CViewButton* m_ok = nullptr;
    CViewButton* m_cancel = nullptr;
    CGrid* m_libraryGrid = nullptr;
    CGrid* m_goboGrid = nullptr;
    CPrxGoboManager* m_manager = nullptr;
    CSelection<const CPrxGoboLibrary> m_librarySelection;
    CSelection<const CPrxGobo> m_goboSelection;
    CCaptionBar* m_caption = nullptr;
};
