#pragma once

#include "ui/views/PreviewList.h"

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
class CPreviewCuelist : public CPreviewList<CPrxCueList, CPrxCue>
{
public:
    CPreviewCuelist(CArea* parent, CProxyTavrik* root);

    void SetCueList(CPrxCueList* list);
    CPrxCueList* GetCueList() const { return m_owner; }

    // The grid's cell callback (context: the preview), as the grid draws.
    static void GetCell(void* context, CGrid* grid, uint32_t column, uint32_t row, std::string& text,
                        CRgba& colour, bool& highlight, std::vector<CKelmarImage>& icons, float& level);

    void Layout() override;

private:
    static void GetColumnTitle(void* context, CGrid* grid, uint32_t column, std::string& title);
    static void OnCellDoubleClick(void* context, CGrid* grid, uint32_t column, int32_t row);
    uint32_t CountItems() const override;
    CPrxCue* GetItemAt(uint32_t index) const override;
    int IndexOfItem(const CPrxCue* item) const override;
    void ObserveItems() override;
    int GetCurrentRow() const override;
};
