#pragma once

#include "proxy/core/ObservedSet.h"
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
class CPrxCueList;
class CPrxCueListManager;
class CPrxFixtureManager;
class CViewButton;

// Picks one cue list of the show, shown with its label, the icons of its
// attribute kinds and those of the fixture classes it targets, so that
// lists of similar names can be told apart. "Ok" is enabled only while a
// list is chosen; a double click chooses and confirms at once. The owner
// reads GetCueList after result 1.
class CDialogSelectCueList : public CArea
{
public:
    static constexpr int32_t kWidth = 700;
    static constexpr int32_t kHeight = 300;

    CDialogSelectCueList(CArea* parent, CProxyTavrik* root);
    ~CDialogSelectCueList() override;

    // Null when nothing is chosen, or the chosen list was destroyed.
    CPrxCueList* GetCueList() const { return m_choice; }
    // Preselects a list (or none) and scrolls to it.
    void SetCueList(CPrxCueList* list);

    CCaptionBar* GetCaptionBar() const { return m_caption; }
    CGrid* GetGrid() const { return m_grid; }
    CViewButton* GetOkButton() const { return m_ok; }
    CViewButton* GetCancelButton() const { return m_cancel; }

    // The grid's cell callback (context: the dialog), as the grid draws.
    static void GetCell(void* context, CGrid* grid, uint32_t column, uint32_t row, std::string& text,
                        CRgba& colour, bool& highlight, std::vector<CKelmarImage>& icons);

    void Update(CSubject* subject, int code) override;
    void Layout() override;
    void OnKeyDown(int key, bool& consumed) override;
    void OnKeyUp(int key, bool& consumed) override;

private:
    static void GetColumnTitle(void* context, CGrid* grid, uint32_t column, std::string& title);
    static void OnCellPress(void* context, CGrid* grid, uint32_t column, int32_t row, int button);
    static void OnCellDoubleClick(void* context, CGrid* grid, uint32_t column, int32_t row);
    static void OnButtonClick(void* context, CAreaButton* button);
    void Choose(int32_t row);
    void Refresh();

    CCaptionBar* m_caption = nullptr;
    CGrid* m_grid = nullptr;
    CViewButton* m_ok = nullptr;
    CViewButton* m_cancel = nullptr;
    CPrxCueListManager* m_manager = nullptr;
    CPrxCueList* m_choice = nullptr;
    CPrxFixtureManager* m_fixtures = nullptr;
    CObservedSet<CPrxCueList> m_lists;
};
