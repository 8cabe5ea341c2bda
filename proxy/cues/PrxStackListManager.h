#pragma once

#include "proxy/core/PrxNode.h"
#include "proxy/core/PrxPendingAdditions.h"

#include <cstdint>
#include <string>
#include <vector>

class CPrxStackList;

// The mirror of the engine's stack-list manager (class 74): one stack-list
// proxy per stack list, in the engine's order, with their stacks (76) and
// items (77) below. The root's full refresh leaves it out: it fills from the
// engine's notices (a show load announces the list), each of which but 4 and
// 6 asks the count.
class CPrxStackListManager : public CPrxNode
{
public:
    explicit CPrxStackListManager(CProxy* root);

    uint32_t GetCountStackList() const;
    // Null when the index is not below the count.
    CPrxStackList* GetStackList(uint32_t index) const;
    int IndexOfStackList(const CPrxStackList* list) const;
    // The first stack list whose label equals the text without regard to
    // ASCII letter case; null when none does.
    CPrxStackList* FindStackList(const std::string& label) const;

    void ClearStackLists();
    // An empty label lets the engine choose one.
    void AddStackList(const std::string& label);
    // The delta is held to the ends of the list.
    void MoveStackList(CPrxStackList* list, int delta);
    // Lists of another manager, repeats and nulls are skipped.
    void RemoveStackLists(const std::vector<CPrxStackList*>& lists);

    CPrxPendingAdditions& GetPendingStackLists() { return m_pending; }

    CDigest ComputeDigest() override;

protected:
    const CPrxNoticeTable& GetNoticeTable() const override;
    bool OnNotice(uint32_t code, const CMacro& notice) override;

private:
    CPrxChildList<CPrxStackList>& m_lists;
    CPrxPendingAdditions& m_pending;
};
