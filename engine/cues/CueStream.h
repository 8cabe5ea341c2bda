#pragma once

#include "engine/core/AttributeVocabulary.h"
#include "engine/core/EnginePart.h"

#include <cstdint>
#include <vector>

class CCue;
class CCueChange;
class CCueList;
class CCueTarget;
class TiXmlElement;

// The changes one cue makes to one target of its cue list: stream i of every
// cue belongs to target i of the list. It keeps at most one change per
// attribute kind (a show file may name a kind twice; lookups find the
// first) and runs them together while the cue runs.
class CCueStream : public CEnginePart
{
public:
    // What Advance reports.
    enum TResult
    {
        kStarted = 1,
        kRunning = 2,
        kDone = 3,
    };

    CCueStream(CCue* cue, TCmdClass notifyClass);
    ~CCueStream() override;

    void HandleMacro(const CMacro& macro) override;
    CDigest ComputeDigest() override;

    // The stored change of the kind, created and appended when there is
    // none; never null.
    CCueChange* GetChange(UnitType attribute, bool silent);
    CCueChange* FindChange(UnitType attribute) const;
    bool HasChange(UnitType attribute) const;
    CCueChange* GetChangeAt(int index) const;
    uint32_t GetCountChange() const { return static_cast<uint32_t>(m_changes.size()); }
    int IndexOfChange(const CCueChange* change) const;
    void RemoveChange(CCueChange* change);
    void RemoveAttribute(UnitType attribute);
    void Clear();

    // The distinct kinds of the stored changes in order of first
    // occurrence, no-attribute (60) left out.
    UnitType GetAttribute(int index) const;
    uint32_t GetCountAttribute() const { return static_cast<uint32_t>(m_attributes.size()); }
    void UpdateAttributes();

    // Run control, called by the cue.
    void Reset();
    void StopAttribute(UnitType attribute);
    void JumpToEnd(CCueTarget* target);
    int Advance(float position, CCueTarget* target);
    // The changes still advancing in the current run, the temporary ones
    // included; for the cue list's and the tests' questions.
    uint32_t GetCountRunning() const { return static_cast<uint32_t>(m_running.size() + m_temporary.size()); }
    uint32_t GetCountTemporary() const { return static_cast<uint32_t>(m_temporary.size()); }

    int GetIndex() const;
    CCue* GetCue() const { return m_cue; }
    CCueList* GetCueList() const;

    bool IsModified() const;
    void SetModified(bool modified);

    // The content of a "stream" element.
    void WriteXml(TiXmlElement* element);
    void ReadXml(const TiXmlElement* element);

    using CEnginePart::Notify;
    void Notify(uint32_t code);

private:
    TCmdClass GetChangeNotifyClass() const;
    void AddTemporaryDefaults(CCueTarget* target);

    bool m_modified = true;
    CCue* m_cue;
    std::vector<CCueChange*> m_changes;
    std::vector<CCueChange*> m_running;
    std::vector<CCueChange*> m_temporary;
    std::vector<UnitType> m_attributes;
    TCmdClass m_notifyClass;
    // Whether the current run has begun; the run starts once, whatever the
    // changes still running.
    bool m_runStarted = false;
};
