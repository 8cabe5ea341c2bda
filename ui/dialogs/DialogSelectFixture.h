#pragma once

#include "proxy/core/ObservedSet.h"
#include "ui/graphics/Area.h"
#include "ui/widgets/GridSmart.h"
#include "util/KelmarImage.h"
#include "util/Rgba.h"

#include <cstdint>
#include <string>
#include <vector>

class CAreaButton;
class CCaptionBar;
class CProxyTavrik;
class CPrxFixtureManager;
class CPrxFixtureSub;
class CPrxSelectionFixture;
class CViewButton;

// Picks one fixture or one fixture cell: the patched fixtures in one grid,
// the cells of every fixture in another. Picking works on the shared fixture
// selection, so what is picked here stays selected afterwards. The owner
// reads GetFixture after result 1; a double click in the fixture grid
// confirms at once.
class CDialogSelectFixture : public CArea
{
public:
    static constexpr int32_t kWidth = 700;
    static constexpr int32_t kHeight = 300;

    CDialogSelectFixture(CArea* parent, CProxyTavrik* root);
    ~CDialogSelectFixture() override;

    // The first selected fixture or cell; null when none is selected.
    CPrxFixtureSub* GetFixture() const;

    CCaptionBar* GetCaptionBar() const { return m_caption; }
    CGridSmart<CPrxFixtureSub>* GetFixtureGrid() const { return m_fixtureGrid; }
    CGridSmart<CPrxFixtureSub>* GetCellGrid() const { return m_cellGrid; }
    CViewButton* GetOkButton() const { return m_ok; }
    CViewButton* GetCancelButton() const { return m_cancel; }

    // The grids' cell callback (context: the dialog), as a grid draws.
    static void GetCell(void* context, CGrid* grid, uint32_t column, uint32_t row, std::string& text,
                        CRgba& colour, bool& highlight, std::vector<CKelmarImage>& icons);

    void Update(CSubject* subject, int code) override;
    void Layout() override;
    void OnKeyDown(int key, bool& consumed) override;
    void OnKeyUp(int key, bool& consumed) override;

private:
    static void GetColumnTitle(void* context, CGrid* grid, uint32_t column, std::string& title);
    static int32_t GetRowCount(void* context, CGridSmart<CPrxFixtureSub>* grid);
    static CPrxFixtureSub* GetRowItem(void* context, CGridSmart<CPrxFixtureSub>* grid, int32_t row);
    static void OnPick(void* context, CGridSmart<CPrxFixtureSub>* grid, PickReason reason);
    static void OnDoubleClick(void* context, CGrid* grid, uint32_t column, int32_t row);
    static void OnButton(void* context, CAreaButton* button);

    void ObserveAll();
    void Refresh();
    CPrxFixtureSub* ItemOf(const CGrid* grid, uint32_t row) const;

    CCaptionBar* m_caption = nullptr;
    CGridSmart<CPrxFixtureSub>* m_fixtureGrid = nullptr;
    CGridSmart<CPrxFixtureSub>* m_cellGrid = nullptr;
    CViewButton* m_ok = nullptr;
    CViewButton* m_cancel = nullptr;
    CPrxFixtureManager* m_manager = nullptr;
    CPrxSelectionFixture* m_selection = nullptr;
    CObservedSet<CPrxFixtureSub> m_fixtures;
    CObservedSet<CPrxFixtureSub> m_cells;
};
