#pragma once

#include "engine/core/AttributeVocabulary.h"
#include "engine/core/CueVocabulary.h"
#include "engine/core/EnginePart.h"
#include "util/TimeValue.h"

#include <cstdint>
#include <string>
#include <vector>

class CCue;
class CCueListManager;
class CCueTarget;
class CEngineServices;
class CFixtureManager;
class CFixtureSub;
class COptions;
class TiXmlElement;
class TiXmlNode;

// A list of cues that play on a common set of targets: target i is the
// target of stream i of every cue. Playbacks run it; its level and flash
// shape what its cues send to the fixtures. The global lists use class 51.
class CCueList : public CEnginePart
{
public:
    CCueList(CEngineServices* engine, CCueListManager* manager, CFixtureManager* fixtures = nullptr,
             COptions* options = nullptr, const std::string& label = std::string(),
             TCmdClass classId = TCmdClass::CueList);
    // Tells the engine on the way out, so no stack or playback keeps the list.
    ~CCueList() override;

    void HandleMacro(const CMacro& macro) override;
    void HandleOwnMacro(const CMacro& macro);
    CDigest ComputeDigest() override;

    // Identity.
    int GetIndex() const;
    CCueListManager* GetManager() const { return m_manager; }
    const std::string& GetLabel() const { return m_label; }
    void SetLabel(const std::string& label);
    bool IsModified() const;
    void SetModified(bool modified);
    using CEnginePart::Notify;
    void Notify(uint32_t code);

    // Cues.
    uint32_t GetCountCue() const { return static_cast<uint32_t>(m_cues.size()); }
    // The cue at the index, or none.
    virtual CCue* GetCue(int index) const;
    int IndexOfCue(const CCue* cue) const;
    // A new cue before the one at the position; at the end for a negative
    // position or one past the last.
    CCue* InsertCue(int position, bool record, bool silent);
    // Removing or clearing cues stops the list first.
    void RemoveCue(CCue* cue);
    void MoveCue(CCue* cue, int places);
    void ClearCues();

    // Targets.
    uint32_t GetCountTarget() const { return static_cast<uint32_t>(m_targets.size()); }
    CCueTarget* GetTarget(int index) const;
    int IndexOfTarget(const CCueTarget* target) const;
    CCueTarget* FindTarget(const std::string& label) const;
    CCueTarget* FindTargetBySub(const CFixtureSub* sub) const;
    CCueTarget* AddTarget(const std::string& label, bool silent);
    CCueTarget* AddTargetForSub(CFixtureSub* sub, bool silent);
    void RemoveTarget(CCueTarget* target);
    void ClearTargets();
    void BindTargets(CFixtureSub* sub, bool silent);
    void UnbindSub(const CFixtureSub* sub);

    // The distinct kinds the cues use, in order of first occurrence.
    void UpdateAttributes();
    bool HasAttribute(UnitType attribute) const;
    uint32_t GetCountAttribute() const { return static_cast<uint32_t>(m_attributes.size()); }
    UnitType GetAttribute(int index) const;
    // The kind the level scales: the first of Dimmer, Colour RGB, Colour
    // CMY, Shape, Position and Iris that the cues use, else their first.
    UnitType GetPrimaryAttribute();

    // Run control. A playback calls Update once per engine tick; the guard
    // makes a list that several playbacks hold advance once.
    void Update(float seconds, bool breakFlag);
    void SetAdvanced(bool advanced) { m_advanced = advanced; }
    bool IsAdvanced() const { return m_advanced; }
    virtual void Go();
    void GoBack();
    virtual void JumpTo(uint32_t index);
    void Pause();
    virtual void Release();
    void Stop();
    void RestartChase();
    CueListState GetState() const { return m_state; }
    void SetState(CueListState state);
    int GetCurrentCue() const { return m_currentCue; }
    void SetCurrentCue(int index);
    // The cues that advance on each tick, in the order they were started.
    uint32_t GetCountRunning() const { return static_cast<uint32_t>(m_running.size()); }
    CCue* GetRunningCue(int index) const;
    // The cue that fades the list out during a release; none otherwise.
    CCue* GetReleaseCue() const { return m_releaseCue; }
    CCue* BuildReleaseCue();
    bool GetLoop() const { return m_loop; }
    void SetLoop(bool loop);
    CTimeValue GetReleaseTime() const { return m_releaseTime; }
    void SetReleaseTime(const CTimeValue& time, bool silent);
    bool IsFollowOnSuppressed() const { return m_followOnSuppressed; }

    // Speed and chase timing.
    float GetSpeed() const { return m_speed; }
    void SetSpeed(float speed);
    bool GetChase() const { return m_chase; }
    void SetChase(bool chase);
    float GetAttack() const { return m_attack; }
    void SetAttack(float attack);
    float GetStepTime() const { return m_stepTime; }
    void SetTempoDivider(uint32_t divider);
    uint32_t GetTempoDivider() const { return m_tempoDivider; }
    // An eighth of the beat period, in seconds.
    void SetBeatPeriod(float eighth);
    // An eighth of a beat has passed; the step counter runs 0..63.
    void OnBeat(float eighth, uint32_t step);

    // Level, flash and the playbacks that hold the list.
    float GetLevel() const;
    virtual void SetLevel(float level);
    bool GetFlash() const { return m_flash; }
    void SetFlash(bool flash);
    void AddHolder(int kind);
    void RemoveHolder(int kind);
    uint32_t GetCountHolder() const { return static_cast<uint32_t>(m_holders.size()); }

    // Services for the cues and for recording.
    void PushToTargets(UnitType attribute);
    void StopAttributeInOlderCues(const CCueTarget* target, UnitType attribute, const CCue* cue);
    bool UsesAttribute(UnitType attribute, int streamIndex) const;
    void JumpCurrentCueToEnd();

    // The "cuelist" element of the show file.
    void WriteXml(TiXmlElement* element);
    void ReadXml(const TiXmlNode* node);
    void ReadTargets(const TiXmlElement* element);
    void ReadCues(const TiXmlElement* element);

private:
    TCmdClass GetCueNotifyClass() const;
    TCmdClass GetTargetNotifyClass() const;
    // The cue that follows the one at the index, or none at the end of a
    // list that neither loops nor chases.
    CCue* GetSuccessor(const CCue* cue) const;
    void RemoveRunning(const CCue* cue);
    void DeleteReleaseCue();
    // Every cue, the release cue included, holds one stream per target.
    void FitStreamsToTargets();
    // A label made unique among the other lists.
    std::string MakeUniqueLabel(const std::string& wanted) const;

    CEngineServices* m_engine = nullptr;
    std::string m_label;
    bool m_modified = true;
    CCueListManager* m_manager;
    CFixtureManager* m_fixtures;
    COptions* m_options;
    std::vector<CCue*> m_cues;
    std::vector<CCue*> m_running;
    std::vector<CCueTarget*> m_targets;
    std::vector<UnitType> m_attributes;
    std::vector<int> m_holders;
    bool m_heldByFader = false;
    float m_speed = 0.5f;
    float m_attack = 0.0f;
    float m_level = 0.0f;
    float m_stepTime = 1.0f;
    CueListState m_state = clsStopped;
    int m_currentCue = -1;
    bool m_loop = true;
    bool m_chase = false;
    bool m_followOnSuppressed = false;
    bool m_flash = false;
    bool m_primaryKnown = false;
    bool m_advanced = false;
    UnitType m_primaryAttribute = utParked;
    uint32_t m_tempoDivider = tdOnePerBeat;
    CTimeValue m_releaseTime;
    CCue* m_releaseCue = nullptr;
};
