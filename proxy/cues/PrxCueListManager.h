#pragma once

#include "proxy/core/PrxNode.h"
#include "proxy/core/PrxPendingAdditions.h"

#include <cstdint>
#include <string>
#include <vector>

class CPrxCueList;

// The mirror of the engine's cue-list manager (class 45): one cue-list proxy
// per ordinary cue list, in the engine's order. The global lists (classes 51
// to 55) are never mirrored; their macros are dropped here. Cue lists are
// added, removed, moved and cleared through it with undo; releasing all and
// the two generators are not undoable.
//
// The engine names the list it deletes (notice 113, its index at level 0), so
// that proxy goes at once; every other notice but 4 and 6 asks the count.
class CPrxCueListManager : public CPrxNode
{
public:
    // The notice of a deleted list.
    static constexpr uint32_t kNotifyRemoved = 113;

    explicit CPrxCueListManager(CProxy* root);

    uint32_t GetCountCueList() const;
    // Null when the index is not below the count.
    CPrxCueList* GetCueList(uint32_t index) const;
    // -1 when the list is none of this manager's.
    int IndexOfCueList(const CPrxCueList* list) const;
    // The first list whose label equals the text without regard to ASCII
    // letter case; null when none does.
    CPrxCueList* FindCueList(const std::string& label) const;

    // An empty label lets the engine choose one; a taken one is made unique.
    void AddCueList(const std::string& label);
    // Lists of another manager, repeats and nulls are skipped.
    void RemoveCueLists(const std::vector<CPrxCueList*>& lists);
    // The offset is held to the ends of the list, so that its undo moves the
    // list back to where it was.
    void MoveCueList(CPrxCueList* list, int offset);
    void ClearCueLists();
    void ReleaseAll();
    // The list "Test" over the selected fixtures.
    void GenerateTestList();
    // The chase generator's list "Chase".
    void GenerateChase();

    // Lists asked for and not yet counted: a second add or paste before the
    // count answer addresses the list after them.
    CPrxPendingAdditions& GetPendingCueLists() { return m_pending; }

    // Once per interface frame: the attribute sets changed since the last
    // frame are rebuilt, each once, and announced (code 500).
    void Tick(float seconds);
    void MarkAttributesChanged() { m_attributesChanged = true; }

    CDigest ComputeDigest() override;

protected:
    const CPrxNoticeTable& GetNoticeTable() const override;
    bool OnNotice(uint32_t code, const CMacro& notice) override;

private:
    // The undo of deleting the labelled lists: every stack that starts one
    // of them gets back all its items, and the step expects them gone.
    void AppendStackRestore(CMacroList& batch, const std::vector<std::string>& labels,
                            std::vector<SPrxCountExpectation>& counts) const;

    CPrxChildList<CPrxCueList>& m_lists;
    CPrxPendingAdditions& m_pending;
    bool m_attributesChanged = false;
};
