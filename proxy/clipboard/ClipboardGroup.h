#pragma once

#include <string>
#include <vector>

class CMacroList;
class CPrxGroup;

// A copied group: its label and the labels of its members, in order.
class CClipboardGroup
{
public:
    CClipboardGroup() = default;

    void Set(const CPrxGroup& group);
    void Assign(const CClipboardGroup& other) { *this = other; }

    std::string GetLabel() const { return m_label; }
    const std::vector<std::string>& GetMemberLabels() const { return m_memberLabels; }

    // Appends, to the do part only, one Add per member label to the group at
    // the index; the caller's undo removes the whole group.
    void Apply(CMacroList& list, int group) const;

private:
    std::vector<std::string> m_memberLabels;
    std::string m_label;
};
