#pragma once

#include "proxy/core/PrxNode.h"

#include <cstdint>
#include <string>
#include <vector>

class CPrxGroupManager;
class CPrxGroupMember;

// The mirror of one fixture group (class 41): its label, its members
// (class 42) in order and its selected flag. The digest is the engine's,
// label and members; the selected flag is kept by its notice alone, so that
// a group whose flag the engine keeps out of its digest still settles.
class CPrxGroup : public CPrxNode
{
public:
    explicit CPrxGroup(CPrxGroupManager* manager);

    std::string GetLabel() const { return m_label; }
    bool GetSelection() const { return m_selected; }
    uint32_t GetCountMember() const;
    // Null when the index is not below the count.
    CPrxGroupMember* GetMember(uint32_t index) const;
    int IndexOfMember(const CPrxGroupMember* member) const;
    // The first member whose label equals the text, ignoring ASCII letter
    // case (as the engine matches members); null when none does.
    CPrxGroupMember* FindMember(const std::string& label) const;

    // Always sent, also with the current label.
    void SetLabel(const std::string& label);
    // The display labels of the fixtures and cells given (null entries are
    // skipped). Any class with GetLabel will do: the patch mirror's fixture
    // and cell proxies are what the member dialog passes.
    template <typename TFixtureSub> void AddFixtures(const std::vector<TFixtureSub*>& entries)
    {
        std::vector<std::string> labels;
        for (const TFixtureSub* entry : entries)
        {
            if (entry)
            {
                labels.push_back(entry->GetLabel());
            }
        }
        AddMembers(labels);
    }
    // Names that are already members (or repeat an earlier name of the
    // list), compared as the engine compares them, are left out: the engine
    // would not add them, and their undo would remove a member that was
    // there before.
    void AddMembers(const std::vector<std::string>& labels);
    void RemoveMembers(const std::vector<CPrxGroupMember*>& members);
    void ClearMembers();
    void MoveMember(CPrxGroupMember* member, int delta);
    // Not undoable: selection is live state.
    void ToggleSelection();
    // Appends to the batch's undo part what gives a re-created group its
    // label and its members in their order.
    void AppendRestore(CMacroList& list) const;

    CDigest ComputeDigest() override;

protected:
    const CPrxNoticeTable& GetNoticeTable() const override;
    void TakeAnswer(const CMacro& answer) override;

private:
    CPrxChildList<CPrxGroupMember>& m_members;
    std::string m_label;
    bool m_selected = false;
};
