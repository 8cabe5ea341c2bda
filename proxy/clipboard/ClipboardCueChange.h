#pragma once

#include "engine/core/Value.h"
#include "util/TimeValue.h"

#include <cstdint>

class CMacroList;
class CPrxCueChange;
class CPrxProgrammerChange;

// A copied attribute value of a cue stream, with the change's own delay and
// fades (zero for a programmer value).
class CClipboardCueChange
{
public:
    // The attribute of a change that holds none.
    static constexpr uint32_t kUnknownAttribute = 60;

    CClipboardCueChange() = default;

    void Set(const CPrxCueChange& change);
    // Attribute and argument only; the times stay as they were.
    void Set(const CPrxProgrammerChange& change);
    void Assign(const CClipboardCueChange& other) { *this = other; }

    uint32_t GetAttribute() const { return m_attribute; }
    CValue GetArgument() const { return m_argument; }
    CTimeValue GetDelay() const { return m_delay; }
    CTimeValue GetFadeIn() const { return m_fadeIn; }
    CTimeValue GetFadeOut() const { return m_fadeOut; }

    // The change's times, to the change at [list, cue, stream, change]; the
    // stream's Add has already made it with attribute and argument.
    void Apply(CMacroList& batch, int list, int cue, int stream, int change) const;

private:
    CTimeValue m_delay;
    CTimeValue m_fadeIn;
    CTimeValue m_fadeOut;
    uint32_t m_attribute = kUnknownAttribute;
    CValue m_argument;
};
