#pragma once

#include "proxy/core/PrxNode.h"

#include <string>

class CPrxCueList;

// The mirror of one target of a cue list (class 48; the list at level 0, the
// target at level 1): the name of the fixture or cell the list drives.
class CPrxCueTarget : public CPrxNode
{
public:
    explicit CPrxCueTarget(CPrxCueList* list);

    CPrxCueList* GetCueList() const { return m_list; }
    std::string GetLabel() const { return m_label; }
    // Always sent, also an unchanged label.
    void SetLabel(const std::string& label);
    // A target is re-created by its list with its label; nothing more.
    void AppendRestore(CMacroList& list) const {}

    CDigest ComputeDigest() override;

protected:
    const CPrxNoticeTable& GetNoticeTable() const override;
    void TakeAnswer(const CMacro& answer) override;

private:
    CPrxCueList* m_list;
    std::string m_label;
};
