#pragma once

#include "engine/actions/ActionTask.h"

class CBeatSynthesiser;
class CDeviceManager;
class CEngineServices;
class CGroupManager;
class COptions;
class CProgrammer;

// A task on the console functions that belong to no single playback: grand
// master and blackout, the tempo, the programmer's mode buttons, its four
// wheels with their push buttons, and its attribute page.
class CActionTaskSpecial : public CActionTask
{
public:
    // The tempo controls' range in beats per minute.
    static constexpr uint32_t kMinimumBpm = 1;
    static constexpr uint32_t kMaximumBpm = 300;

    CActionTaskSpecial(CAction* action, CEngineServices* engine, CGroupManager* groups,
                       CBeatSynthesiser* beat, COptions* options, CProgrammer* programmer,
                       CDeviceManager* devices);
    ~CActionTaskSpecial() override;

    void Execute(const CValue& value, uint32_t depth) override;
    void ReadXml(const TiXmlElement* element) override;
    void WriteXml(TiXmlElement* element) override;
    void BuildFunctions() override;
    void ConfigureArguments() override;
    void CopyFrom(const CActionTask& other) override;

    uint32_t GetFeature() const { return m_feature; }
    void SetFeature(uint32_t feature);

private:
    void ExecuteGrandMaster(const CValue& value);
    void ExecuteBlackout(const CValue& value);
    void ExecuteTempo(const CValue& value);
    void ExecuteTempoTap(const CValue& value);
    void ExecuteTempoBreak(const CValue& value);
    void ExecuteTempoRestart(const CValue& value);
    void ExecuteProgrammerButton(const CValue& value);
    void ExecuteProgrammerWheel(const CValue& value);

    CGroupManager* m_groups = nullptr;
    uint32_t m_feature = sfGrandMaster;
    CBeatSynthesiser* m_beat = nullptr;
    // Held for the features that have nothing to drive yet.
    [[maybe_unused]] COptions* m_options = nullptr;
    [[maybe_unused]] CDeviceManager* m_devices = nullptr;
    CProgrammer* m_programmer = nullptr;
    [[maybe_unused]] CEngineServices* m_engine = nullptr;
};
