#pragma once

#include "proxy/core/ObservedSet.h"
#include "ui/graphics/Area.h"
#include "ui/widgets/GridSmart.h"

#include <cstdint>
#include <string>
#include <vector>

class CProxyTavrik;
class CPrxCue;
class CPrxCueList;

// A read-only look at the cues of the cue list a playback drives: number
// (">" on the running cue), label, condition and times with their progress.
// A double click jumps the list to that cue. The owner gives the list each
// time it shows the preview; hidden, it forgets it.
class CPreviewCuelist : public CArea
{
public:
    CPreviewCuelist(CArea* parent, CProxyTavrik* root);
    ~CPreviewCuelist() override;

    void SetCueList(CPrxCueList* list);
    CPrxCueList* GetCueList() const { return m_list; }
    CGridSmart<CPrxCue>* GetGrid() const { return m_grid; }

    // The grid's cell callback (context: the preview), as the grid draws.
    static void GetCell(void* context, CGrid* grid, uint32_t column, uint32_t row, std::string& text,
                        CRgba& colour, bool& highlight, std::vector<CKelmarImage>& icons, float& level);

    void Update(CSubject* subject, int code) override;
    void Layout() override;
    void OnVisibilityChanged() override;

private:
    static void GetColumnTitle(void* context, CGrid* grid, uint32_t column, std::string& title);
    static int32_t GetRowCount(void* context, CGridSmart<CPrxCue>* grid);
    static CPrxCue* GetRowItem(void* context, CGridSmart<CPrxCue>* grid, int32_t row);
    static void OnCellDoubleClick(void* context, CGrid* grid, uint32_t column, int32_t row);
    void SetRowCount();
    void Forget();

    CPrxCueList* m_list = nullptr;
    CGridSmart<CPrxCue>* m_grid = nullptr;
    CObservedSet<CPrxCue> m_cues;
};
