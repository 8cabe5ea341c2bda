#pragma once

#include <string>

class CMacroList;
class CPrxStackItem;

// A copied stack item: the label of the cue list it plays and its cue index
// there (-1 for none).
class CClipboardStackItem
{
public:
    CClipboardStackItem() = default;

    void Set(const CPrxStackItem& item);
    void Assign(const CClipboardStackItem& other) { *this = other; }

    std::string GetLabel() const { return m_label; }
    int GetCueIndex() const { return m_cueIndex; }

    // Label and cue index to the item at [stack list, stack, item].
    void Apply(CMacroList& list, int stackList, int stack, int item) const;

private:
    std::string m_label;
    int m_cueIndex = -1;
};
