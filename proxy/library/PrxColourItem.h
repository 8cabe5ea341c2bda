#pragma once

#include "proxy/core/PrxNode.h"
#include "util/Rgba.h"

#include <string>

class CPrxColourLibrary;

// The mirror of one named colour of a family (class 2, path [library,
// colour]).
class CPrxColourItem : public CPrxNode
{
public:
    static constexpr int kCodeColour = 517;

    explicit CPrxColourItem(CPrxColourLibrary* library);

    CPrxColourLibrary* GetLibrary() const;
    std::string GetLabel() const { return m_label; }
    CRgba GetColour() const { return m_colour; }

    // Sends an undoable rename; nothing when the label is the same.
    void SetLabel(const std::string& label);

    CDigest ComputeDigest() override;

protected:
    const CPrxNoticeTable& GetNoticeTable() const override;
    void TakeAnswer(const CMacro& answer) override;

private:
    std::string m_label;
    CRgba m_colour;
};
