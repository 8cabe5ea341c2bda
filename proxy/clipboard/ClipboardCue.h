#pragma once

#include "proxy/clipboard/ClipboardCueStream.h"
#include "util/TimeValue.h"

#include <cstdint>
#include <string>
#include <vector>

class CMacroList;
class CPrxCue;

// A copied cue: condition, times and label, and one stream per target of
// its list, in target order. Position and play state are not copied.
class CClipboardCue
{
public:
    // The condition of a cue that holds none.
    static constexpr uint32_t kConditionUnknown = 3;

    CClipboardCue() = default;

    void Set(const CPrxCue& cue);
    void Assign(const CClipboardCue& other) { *this = other; }

    uint32_t GetCountStream() const { return static_cast<uint32_t>(m_streams.size()); }
    // The index must be below the count.
    CClipboardCueStream GetStream(uint32_t index) const { return m_streams[index]; }
    uint32_t GetCondition() const { return m_condition; }
    CTimeValue GetWait() const { return m_wait; }
    CTimeValue GetDelay() const { return m_delay; }
    CTimeValue GetFadeIn() const { return m_fadeIn; }
    CTimeValue GetFadeOut() const { return m_fadeOut; }
    std::string GetLabel() const { return m_label; }

    // The cue's settings to the existing cue at [list, cue], then each
    // stream at its position; the cue must have one stream per payload
    // stream, in order.
    void Apply(CMacroList& batch, int list, int cue) const;

private:
    std::vector<CClipboardCueStream> m_streams;
    uint32_t m_condition = kConditionUnknown;
    CTimeValue m_wait;
    CTimeValue m_delay;
    CTimeValue m_fadeIn;
    CTimeValue m_fadeOut;
    std::string m_label;
};
