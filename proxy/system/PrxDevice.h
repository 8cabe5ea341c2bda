#pragma once

#include "proxy/core/PrxNode.h"

#include <cstdint>

class CPrxDeviceManager;

// The mirror of one DMX interface (class 44): its versions, model number,
// two further values and its input and output levels. It asks for all of
// them, but the engine answers only the two versions, so the rest keep
// their start values. No digest: notices keep it in step.
class CPrxDevice : public CPrxNode
{
public:
    static constexpr int kChannels = 512;
    // The engine's model table entry "Unknown device".
    static constexpr int kTypeUnknown = 12;

    explicit CPrxDevice(CPrxDeviceManager* manager);

    float GetVersionPcb() const { return m_versionPcb; }
    float GetVersion() const { return m_version; }
    int GetType() const { return m_type; }
    uint16_t GetValue255() const { return m_value255; }
    bool GetFlag279() const { return m_flag279; }
    // 0 for a channel above 511.
    uint8_t GetChannelOut(uint32_t channel) const;
    uint8_t GetChannelIn(uint32_t channel) const;

protected:
    const CPrxNoticeTable& GetNoticeTable() const override;
    void TakeAnswer(const CMacro& answer) override;

private:
    void TakeLevel(uint8_t* levels, const CMacro& answer);

    float m_version = 0.0f;
    float m_versionPcb = 0.0f;
    int m_type = kTypeUnknown;
    uint16_t m_value255 = 0;
    bool m_flag279 = false;
    uint8_t m_levelsOut[kChannels];
    uint8_t m_levelsIn[kChannels];
};
