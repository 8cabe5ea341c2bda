#pragma once

#include "engine/core/AttributeVocabulary.h"
#include "engine/core/EnginePart.h"
#include "engine/core/Value.h"
#include "util/TimeValue.h"

#include <cstdint>

class CCue;
class CCueList;
class CCueStream;
class CCueTarget;
class TiXmlElement;

// One attribute change of a cue stream: the value an attribute of the
// stream's target goes to, and when. It waits its delay from the moment the
// cue's wait has ended, takes the target's value at that moment as its
// start, and fades from there to its value (or snaps to it) one engine tick
// at a time. Its times are the cue's unless it keeps its own.
class CCueChange : public CEnginePart
{
public:
    // What Advance reports.
    enum TResult
    {
        kRunning = 2,
        kDone = 3,
    };

    CCueChange(CCueStream* stream, UnitType attribute, TCmdClass notifyClass);
    ~CCueChange() override;

    void HandleMacro(const CMacro& macro) override;
    CDigest ComputeDigest() override;

    // Whether the kind is interpolated while the change runs; the others
    // jump to their value once the delay has passed.
    static bool IsFadingKind(uint32_t kind);

    UnitType GetAttribute() const { return m_attribute; }
    CValue GetArgument() const { return m_argument; }
    void SetArgument(const CValue& value);

    // The change's own times; used only while its global flag is off and
    // the cue list is not chasing.
    CTimeValue GetDelay() const { return m_delay; }
    CTimeValue GetFadeIn() const { return m_fadeIn; }
    CTimeValue GetFadeOut() const { return m_fadeOut; }
    void SetDelay(const CTimeValue& time);
    void SetFadeIn(const CTimeValue& time);
    void SetFadeOut(const CTimeValue& time);
    bool GetGlobalDelay() const { return m_globalDelay; }
    bool GetGlobalFadeIn() const { return m_globalFadeIn; }
    bool GetGlobalFadeOut() const { return m_globalFadeOut; }

    // The times the change runs with now: a chase's step, the cue's or its
    // own. Recomputed on every call, so an edit acts on a running fade.
    CTimeValue GetEffectiveDelay() const;
    CTimeValue GetEffectiveFadeIn() const;
    CTimeValue GetEffectiveFadeOut() const;

    // Run control: Reset makes the change start afresh in the next run,
    // Stop ends it in the current one.
    void Reset();
    void Stop();
    bool IsPending() const { return m_pending; }
    bool IsDone() const { return m_done; }
    // One tick at the cue position (seconds since the cue's wait ended) on
    // the target, which may be none; kRunning or kDone.
    int Advance(float position, CCueTarget* target);
    // Puts the change's value on the target at once.
    void JumpToEnd(CCueTarget* target);

    int GetIndex() const;
    CCueStream* GetStream() const { return m_stream; }
    CCue* GetCue() const;
    CCueList* GetCueList() const;

    bool IsModified() const { return m_modified; }
    void SetModified(bool modified);

    // The "change" element.
    void WriteXml(TiXmlElement* element);
    void ReadXml(const TiXmlElement* element);

    using CEnginePart::Notify;
    void Notify(uint32_t code);

private:
    bool m_modified = true;
    CCueStream* m_stream;
    CTimeValue m_delay;
    CTimeValue m_fadeIn;
    CTimeValue m_fadeOut;
    bool m_globalDelay = true;
    bool m_globalFadeIn = true;
    bool m_globalFadeOut = true;
    bool m_pending = true;
    bool m_done = false;
    UnitType m_attribute;
    CValue m_argument;
    CValue m_start;
    TCmdClass m_notifyClass;
};
