#pragma once

#include "proxy/core/PrxNode.h"

#include <cstdint>
#include <string>
#include <vector>

class CPrxColourItem;
class CPrxColourManager;

// The mirror of one colour family (class 1, path [library]): its label and
// its colours in order.
class CPrxColourLibrary : public CPrxNode
{
public:
    explicit CPrxColourLibrary(CPrxColourManager* manager);

    CPrxColourManager* GetManager() const;
    std::string GetLabel() const { return m_label; }
    uint32_t GetCountColour() const;
    CPrxColourItem* GetColour(uint32_t index) const;
    int IndexOfColour(const CPrxColourItem* colour) const;

    // The engine cannot rename a family: nothing is sent, the call is
    // logged and answers false.
    bool SetLabel(const std::string& label);
    // One undoable batch that removes the colours; its undo adds them again
    // at the end of the family (the engine cannot move a colour back).
    void RemoveColours(const std::vector<CPrxColourItem*>& colours);

    CDigest ComputeDigest() override;

protected:
    const CPrxNoticeTable& GetNoticeTable() const override;
    void TakeAnswer(const CMacro& answer) override;

private:
    CPrxChildList<CPrxColourItem>& m_colours;
    std::string m_label;
};
