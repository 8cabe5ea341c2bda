#pragma once

#include "proxy/clipboard/ClipboardCue.h"
#include "util/TimeValue.h"

#include <cstdint>
#include <string>
#include <vector>

class CMacroList;
class CPrxCueList;

// A copied cue list: its settings, the labels of its targets and one cue
// payload per cue. The n-th stream of every cue belongs to the n-th target.
class CClipboardCueList
{
public:
    // One step per beat, the divider of a new list.
    static constexpr uint32_t kDefaultTempoDivider = 3;

    CClipboardCueList() = default;

    void Set(const CPrxCueList& list);
    void Assign(const CClipboardCueList& other) { *this = other; }

    uint32_t GetCountCue() const { return static_cast<uint32_t>(m_cues.size()); }
    // The index must be below the count.
    CClipboardCue GetCue(uint32_t index) const { return m_cues[index]; }
    uint32_t GetCountTarget() const { return static_cast<uint32_t>(m_targetLabels.size()); }
    // The index must be below the count.
    std::string GetTarget(uint32_t index) const { return m_targetLabels[index]; }
    std::string GetLabel() const { return m_label; }
    bool GetLoop() const { return m_loop; }
    bool GetChase() const { return m_chase; }
    CTimeValue GetReleaseTime() const { return m_releaseTime; }
    uint32_t GetTempoDivider() const { return m_tempoDivider; }

    // Fills the empty list at the index: settings, targets, then each cue
    // appended and given its payload. The label travels with the caller's
    // Add of the list.
    void Apply(CMacroList& batch, int list) const;

private:
    std::vector<CClipboardCue> m_cues;
    std::vector<std::string> m_targetLabels;
    std::string m_label;
    CTimeValue m_releaseTime;
    bool m_loop = true;
    bool m_chase = false;
    uint32_t m_tempoDivider = kDefaultTempoDivider;
};
