#pragma once

#include "proxy/core/PrxNode.h"

#include <string>

class CPrxGroup;

// The mirror of one group member (class 42): the label of the fixture or
// cell it names. Its digest equals the engine member's.
class CPrxGroupMember : public CPrxNode
{
public:
    explicit CPrxGroupMember(CPrxGroup* group);

    std::string GetLabel() const { return m_label; }

    CDigest ComputeDigest() override;

protected:
    const CPrxNoticeTable& GetNoticeTable() const override;
    void TakeAnswer(const CMacro& answer) override;

private:
    std::string m_label;
};
