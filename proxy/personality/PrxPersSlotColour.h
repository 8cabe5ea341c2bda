#pragma once

#include "proxy/core/PrxNode.h"
#include "util/Rgba.h"

#include <string>

class CPrxPersSlot;

// The mirror of one colour of a wheel slot (classes 30 to 33): the colour
// and its name.
class CPrxPersSlotColour : public CPrxNode
{
public:
    CPrxPersSlotColour(CPrxPersSlot* slot, TCmdClass classId);

    CRgba GetColour() const { return m_colour; }
    std::string GetLabel() const { return m_label; }
    CPrxPersSlot* GetSlot() const { return m_slot; }

    // One undoable batch; nothing when both are the same.
    void Set(const CRgba& colour, const std::string& label);
    // A colour is rebuilt whole by its slot's add message: nothing to add.
    void AppendRestore(CMacroList& list) const {}

    CDigest ComputeDigest() override;

protected:
    const CPrxNoticeTable& GetNoticeTable() const override;
    void TakeAnswer(const CMacro& answer) override;

private:
    CPrxPersSlot* m_slot;
    CRgba m_colour;
    std::string m_label;
};
