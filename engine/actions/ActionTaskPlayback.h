#pragma once

#include "engine/actions/ActionTask.h"

class CPlayback;
class CPlaybackManager;

// A task on one fader, button or global playback: its level, speed and
// attack, its play state, its buttons, or the bank of its kind. The task
// type names the playback, directly or by position in the current bank;
// the playback is looked up at every execution, so bank-relative tasks
// follow the bank at once.
class CActionTaskPlayback : public CActionTask
{
public:
    static constexpr int32_t kKindFader = 0;
    static constexpr int32_t kKindButton = 1;
    static constexpr int32_t kKindGlobal = 2;

    CActionTaskPlayback(CAction* action, CPlaybackManager* playbacks, uint32_t type, int32_t kind);
    ~CActionTaskPlayback() override;

    void Execute(const CValue& value, uint32_t depth) override;
    void ReadXml(const TiXmlElement* element) override;
    void WriteXml(TiXmlElement* element) override;
    void BuildFunctions() override;
    void ConfigureArguments() override;
    void CopyFrom(const CActionTask& other) override;

    uint32_t GetFeature() const { return m_feature; }
    void SetFeature(uint32_t feature);
    int32_t GetKind() const { return m_kind; }
    // The playback the task acts on now, or none.
    CPlayback* ResolvePlayback() const;

private:
    void ExecuteLevelPrimair(CPlayback* playback, const CValue& value);
    void ExecuteLevel(CPlayback* playback, const CValue& value, bool attack);
    void ExecutePlayState(CPlayback* playback, const CValue& value);
    void ExecuteBank(const CValue& value);

    CPlaybackManager* m_playbacks = nullptr;
    uint32_t m_feature = pbfLevelPrimair;
    int32_t m_kind = kKindFader;
};
