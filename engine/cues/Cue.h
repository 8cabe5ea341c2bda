#pragma once

#include "engine/core/AttributeVocabulary.h"
#include "engine/core/CueVocabulary.h"
#include "engine/core/EnginePart.h"
#include "util/TimeValue.h"

#include <cstdint>
#include <string>
#include <vector>

class CCueList;
class CCueStream;
class CCueTarget;
class COptions;
class TiXmlElement;

// One step of a cue list: a label, the condition on which the list starts
// it, its wait, delay, fade-in and fade-out, and one stream of changes per
// target of the list. While it runs the list advances it once per engine
// tick: its position runs up from minus the wait, and from 0 on its streams
// drive the targets until every change has finished.
class CCue : public CEnginePart
{
public:
    // The settings, when given, supply the times of a new cue and take an
    // operator's edits of them as the defaults for later cues.
    explicit CCue(CCueList* list, uint32_t streams = 0, TCmdClass notifyClass = TCmdClass::Cue,
                  COptions* options = nullptr);
    ~CCue() override;

    void HandleMacro(const CMacro& macro) override;
    CDigest ComputeDigest() override;

    // Run.
    void Advance(float seconds);
    void Reset();
    CueState GetState() const { return m_state; }
    void SetState(CueState state);
    CTimeValue GetPosition() const { return m_position; }
    void SetPosition(const CTimeValue& position);
    CueCondition GetCondition() const { return m_condition; }
    void SetCondition(CueCondition condition);
    void StopAttribute(const CCueTarget* target, UnitType attribute);
    void JumpToEnd();

    // Times.
    CTimeValue GetWait() const { return m_wait; }
    void SetWait(const CTimeValue& time);
    CTimeValue GetDelay() const { return m_delay; }
    void SetDelay(const CTimeValue& time, bool silent);
    CTimeValue GetFadeIn() const { return m_fadeIn; }
    void SetFadeIn(const CTimeValue& time, bool silent);
    CTimeValue GetFadeOut() const { return m_fadeOut; }
    void SetFadeOut(const CTimeValue& time, bool silent);
    // The times the changes follow: a chase's share of its step, else the
    // cue's own.
    CTimeValue GetEffectiveDelay() const;
    CTimeValue GetEffectiveFadeIn() const;
    CTimeValue GetEffectiveFadeOut() const;
    float GetStepTime() const;
    bool IsChase() const;

    const std::string& GetLabel() const { return m_label; }
    void SetLabel(const std::string& label);

    // The list and the streams.
    int GetIndex() const;
    CCueList* GetCueList() const { return m_cueList; }
    uint32_t GetCountStream() const { return static_cast<uint32_t>(m_streams.size()); }
    CCueStream* GetStream(int index) const;
    int IndexOfStream(const CCueStream* stream) const;
    CCueTarget* GetTarget(int index) const;
    CCueStream* AddStream(bool silent);
    void RemoveStream(CCueStream* stream);
    void RemoveStreamAt(int index);
    void ClearStreams(bool silent);
    bool HasChange(UnitType attribute, int streamIndex) const;
    // Takes the stream's change of the kind away; the target lets the kind
    // go when no cue of the list drives it there any more.
    void RemoveStreamAttribute(int streamIndex, UnitType attribute);

    // The distinct kinds of the streams, in order of first occurrence.
    uint32_t GetCountAttribute() const { return static_cast<uint32_t>(m_attributes.size()); }
    UnitType GetAttribute(int index) const;
    void UpdateAttributes();

    bool IsModified() const;
    void SetModified(bool modified);

    // The "cue" element.
    void WriteXml(TiXmlElement* element);
    void ReadXml(const TiXmlElement* element);

    using CEnginePart::Notify;
    void Notify(uint32_t code);

private:
    void HandleOwnMacro(const CMacro& macro);
    // Where Reset puts the position: minus the wait when the list waits
    // before starting the cue, else 0.
    CTimeValue GetStartPosition() const;

    bool m_modified = true;
    CCueList* m_cueList;
    COptions* m_options;
    CTimeValue m_position;
    CTimeValue m_wait;
    CTimeValue m_delay;
    CTimeValue m_fadeIn;
    CTimeValue m_fadeOut;
    std::vector<CCueStream*> m_streams;
    std::vector<CCueStream*> m_running;
    std::vector<UnitType> m_attributes;
    CueState m_state = csIdle;
    CueCondition m_condition = ccondHalt;
    TCmdClass m_notifyClass;
    std::string m_label;
};
