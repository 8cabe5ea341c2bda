#pragma once

#include "engine/core/AttributeVocabulary.h"
#include "engine/core/CueVocabulary.h"
#include "proxy/core/PrxNode.h"
#include "proxy/core/PrxPendingAdditions.h"
#include "util/TimeValue.h"

#include <cstdint>
#include <string>
#include <vector>

class CPrxCue;
class CPrxCueListManager;
class CPrxCueTarget;

// The mirror of one cue list (class 46, its index at level 0): label, loop,
// chase, release time, play state, current cue and tempo divider, its cues
// (47) and targets (48), and the attribute kinds its cues use. State,
// current cue and tempo divider are outside the engine's digest; the live
// notices of a fader (level, speed, attack, flash) ask for nothing here.
//
// A list that asks for everything (it is new, or now mirrors another list)
// has its cues and targets ask for everything too instead of comparing
// digests: what a digest does not cover (a cue's state, a change's times)
// would otherwise stay with the object the proxy mirrored before.
class CPrxCueList : public CPrxNode
{
public:
    // The current cue before the first jump (-1 on the engine's side).
    static constexpr uint32_t kNoCue = 4294967295u;

    explicit CPrxCueList(CPrxCueListManager* manager);

    CPrxCueListManager* GetManager() const { return m_manager; }
    std::string GetLabel() const { return m_label; }
    bool GetLoop() const { return m_loop; }
    bool GetChase() const { return m_chase; }
    uint32_t GetState() const { return m_state; }
    // 4294967295 for none; 0 until the engine has answered.
    uint32_t GetCurrentCue() const { return m_currentCue; }
    uint32_t GetTempoDivider() const { return m_tempoDivider; }
    CTimeValue GetReleaseTime() const { return m_releaseTime; }

    uint32_t GetCountCue() const;
    CPrxCue* GetCue(uint32_t index) const;
    int IndexOfCue(const CPrxCue* cue) const;
    uint32_t GetCountTarget() const;
    CPrxCueTarget* GetTarget(uint32_t index) const;
    int IndexOfTarget(const CPrxCueTarget* target) const;
    // The first target whose label equals the text without regard to ASCII
    // letter case; null when none does.
    CPrxCueTarget* FindTarget(const std::string& label) const;

    // The kinds of the cues' attribute sets, each once, in order of first
    // use; 60 (Parked) past the end.
    uint32_t GetCountAttribute() const { return static_cast<uint32_t>(m_attributes.size()); }
    uint32_t GetAttribute(uint32_t index) const;
    const std::vector<uint32_t>& GetAttributes() const { return m_attributes; }

    // Always sent, also an unchanged label.
    void SetLabel(const std::string& label);
    void SetLoop(bool loop);
    void SetChase(bool chase);
    void SetReleaseTime(const CTimeValue& time);
    // Runs the list from the cue; not undoable.
    void Jump(uint32_t cue);
    // Nothing when the list has a target of that label (letter case aside).
    void AddTarget(const std::string& label);
    // Their undo adds each target again, at the end of the list, with its
    // values in every cue.
    void RemoveTargets(const std::vector<CPrxCueTarget*>& targets);
    // Removes every target; not undoable.
    void ClearTarget();
    // A new empty cue before cue i (at the end past the last).
    void InsertCue(uint32_t index);
    // A new cue at the end; with record, the programmer's contents go in.
    void AddCue(bool record);
    void RemoveCues(const std::vector<CPrxCue*>& cues);
    void ClearCues();
    // The offset is held to the ends of the list.
    void MoveCue(CPrxCue* cue, int offset);

    // Appends to the batch's undo part what gives a new, empty list at this
    // list's index this list's content.
    void AppendRestore(CMacroList& list) const;

    CPrxPendingAdditions& GetPendingCues() { return m_pendingCues; }
    CPrxPendingAdditions& GetPendingTargets() { return m_pendingTargets; }

    // A cue's attribute set changed (or a cue came or went): the list's set
    // is rebuilt at the end of the frame.
    void MarkAttributesChanged();
    // Rebuilds what changed below and then this list's set; announces 500
    // when it differs.
    void FlushAttributes();

    void HandleMacro(const CMacro& macro) override;
    CDigest ComputeDigest() override;

protected:
    const CPrxNoticeTable& GetNoticeTable() const override;
    bool OnNotice(uint32_t code, const CMacro& notice) override;
    void TakeAnswer(const CMacro& answer) override;

private:
    CMacro MakeCueMacro(TCmdCommand command, int32_t cue) const;
    void SendOwn(TCmdCommand command, const CValue& value, const CValue& undo, bool undoable);

    CPrxCueListManager* m_manager;
    CPrxChildList<CPrxCue>& m_cues;
    CPrxChildList<CPrxCueTarget>& m_targets;
    CPrxPendingAdditions& m_pendingCues;
    CPrxPendingAdditions& m_pendingTargets;
    std::vector<uint32_t> m_attributes;
    std::string m_label;
    uint32_t m_currentCue = 0;
    bool m_loop = true;
    bool m_chase = false;
    uint32_t m_state = clsStopped;
    uint32_t m_tempoDivider = tdOnePerBeat;
    CTimeValue m_releaseTime;
    // Set when the list asked for everything: the next count of each kind
    // of child has every child ask for everything.
    bool m_refreshCues = false;
    bool m_refreshTargets = false;
    bool m_attributesChanged = false;
};
