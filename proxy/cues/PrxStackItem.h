#pragma once

#include "proxy/core/PrxNode.h"

#include <cstdint>
#include <string>

class CPrxStack;

// The mirror of one stack item (class 77; list, stack and item at levels 0
// to 2): the label of the cue list it starts, the cue it starts it at (-1
// for the list's next cue) and the level it gives it.
class CPrxStackItem : public CPrxNode
{
public:
    // The command that sets an item's cue, with an Unsigned cue index
    // (4294967295 for the list's next cue).
    static constexpr TCmdCommand kCommandSetCue = static_cast<TCmdCommand>(375);

    explicit CPrxStackItem(CPrxStack* stack);

    CPrxStack* GetStack() const { return m_stack; }
    std::string GetLabel() const { return m_label; }
    int GetCueIndex() const { return m_cueIndex; }
    float GetLevel() const { return m_level; }

    // Appends to the batch's undo part what gives a new item at this one's
    // index its cue list, level and cue.
    void AppendRestore(CMacroList& list) const;

    CDigest ComputeDigest() override;

protected:
    const CPrxNoticeTable& GetNoticeTable() const override;
    void TakeAnswer(const CMacro& answer) override;

private:
    CPrxStack* m_stack;
    std::string m_label;
    int m_cueIndex = -1;
    float m_level = 1.0f;
};
