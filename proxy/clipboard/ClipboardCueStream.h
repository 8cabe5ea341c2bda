#pragma once

#include "proxy/clipboard/ClipboardCueChange.h"

#include <cstdint>
#include <string>
#include <vector>

class CMacroList;
class CPrxCueStream;
class CPrxProgrammerStream;

// The changes of one target of a cue, or the programmer values of one
// fixture or cell, with the label of that target, fixture or cell.
class CClipboardCueStream
{
public:
    CClipboardCueStream() = default;

    void Set(const CPrxCueStream& stream);
    // Without a fixture or cell the label keeps its previous value; every
    // change has zero times.
    void Set(const CPrxProgrammerStream& stream);
    void Assign(const CClipboardCueStream& other) { *this = other; }

    uint32_t GetCountChange() const { return static_cast<uint32_t>(m_changes.size()); }
    // Outside the list: a change with zero times and an Unknown argument.
    CClipboardCueChange GetChange(uint32_t index) const;
    std::string GetTargetLabel() const { return m_targetLabel; }

    // One Add per change (attribute and argument) to the stream at
    // [list, cue, stream], each followed by the change's times. The label
    // is not sent: a cue's stream follows its list's target.
    void Apply(CMacroList& batch, int list, int cue, int stream) const;

private:
    std::vector<CClipboardCueChange> m_changes;
    std::string m_targetLabel;
};
