#pragma once

#include "engine/core/CueVocabulary.h"
#include "engine/core/Value.h"
#include "proxy/core/PrxNode.h"
#include "util/TimeValue.h"

#include <cstdint>
#include <string>
#include <vector>

class CPrxCueList;
class CPrxCueStream;

// The mirror of one cue (class 47; its list's index at level 0, its own at
// level 1): condition, position, the four times, play state, label, one
// stream (49) per target of its list, and the attribute kinds of its
// streams. The state is outside the engine's digest and comes with
// everything else; while the cue runs its position notice asks for the
// position alone.
class CPrxCue : public CPrxNode
{
public:
    explicit CPrxCue(CPrxCueList* list);

    CPrxCueList* GetCueList() const { return m_list; }
    uint32_t GetCountStream() const;
    CPrxCueStream* GetStream(uint32_t index) const;
    int IndexOfStream(const CPrxCueStream* stream) const;

    uint32_t GetCountAttribute() const { return static_cast<uint32_t>(m_attributes.size()); }
    // 60 (Parked) past the end.
    uint32_t GetAttribute(uint32_t index) const;
    std::vector<uint32_t> GetAttributes() const { return m_attributes; }

    uint32_t GetCondition() const { return m_condition; }
    // 0 idle, 1 started, 2 running, 3 finished, 4 not yet known.
    uint32_t GetState() const { return m_state; }
    CTimeValue GetPosition() const { return m_position; }
    CTimeValue GetWait() const { return m_wait; }
    CTimeValue GetDelay() const { return m_delay; }
    CTimeValue GetFadeIn() const { return m_fadeIn; }
    CTimeValue GetFadeOut() const { return m_fadeOut; }
    std::string GetLabel() const { return m_label; }

    // Sent only when they differ from the mirror.
    void SetCondition(CueCondition condition);
    void SetDelay(const CTimeValue& delay);
    // Always sent.
    void SetFadeIn(const CTimeValue& fadeIn);
    void SetFadeOut(const CTimeValue& fadeOut);
    void SetLabel(const std::string& label);
    // A change of the kind in every stream that lacks one; the undo takes
    // the kind out again and gives back the values the streams held.
    void AddAttribute(uint32_t kind);
    // The undo gives back each stream's change of the kind with its value.
    void RemoveAttribute(uint32_t kind);
    // One value of the kind to every stream of the indexes (those past the
    // cue's streams are left out), as one undoable batch: the undo gives
    // each stream that held the kind its value back and empties the others
    // again. Streams already holding the value are left out; nothing is
    // sent when none is left.
    void SetChanges(const std::vector<uint32_t>& streams, uint32_t kind, const CValue& value);

    // Appends to the batch's undo part what gives a new, empty cue at this
    // cue's index this cue's content: condition, wait, delay, fades, label,
    // then one change per change of every stream.
    void AppendRestore(CMacroList& list) const;

    void MarkAttributesChanged();
    void FlushAttributes();

    void HandleMacro(const CMacro& macro) override;
    CDigest ComputeDigest() override;

protected:
    const CPrxNoticeTable& GetNoticeTable() const override;
    bool OnNotice(uint32_t code, const CMacro& notice) override;
    void TakeAnswer(const CMacro& answer) override;

private:
    void SendSetter(TCmdCommand command, const CValue& value, const CValue& undo);
    // One ccAddChange per change of the kind (every kind for 60) that the
    // streams hold, appended to the undo part.
    void AppendChanges(CMacroList& list, uint32_t onlyKind) const;

    CPrxCueList* m_list;
    CPrxChildList<CPrxCueStream>& m_streams;
    std::vector<uint32_t> m_attributes;
    uint32_t m_condition = ccondUnknown;
    CTimeValue m_position;
    CTimeValue m_wait;
    CTimeValue m_delay;
    CTimeValue m_fadeIn;
    CTimeValue m_fadeOut;
    uint32_t m_state = csUnknown;
    std::string m_label;
    bool m_refreshStreams = false;
    bool m_attributesChanged = false;
};
