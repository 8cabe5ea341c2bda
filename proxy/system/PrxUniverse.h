#pragma once

#include "proxy/core/PrxNode.h"

#include <cstdint>

class CPrxUniverseManager;

// The mirror of one DMX universe (class 39): its 512 output levels. A full
// transfer (GetValue) comes back as 512 channel answers; afterwards every
// level the engine changes arrives as a channel notice (code 1000, the
// channel at path level 1, the level as second value) and is applied
// without asking back. Each stored level notifies 1000 + channel.
class CPrxUniverse : public CPrxNode
{
public:
    static constexpr int kChannels = 512;
    static constexpr uint32_t kCodeChannel = 1000;

    explicit CPrxUniverse(CPrxUniverseManager* manager);

    // 0 for a channel above 511.
    uint8_t GetLevel(uint32_t channel) const;
    // Stores the level, without comparison, and notifies 1000 + channel;
    // nothing for a channel above 511.
    void ApplyLevel(uint32_t channel, uint8_t level);
    // Asks the engine to step the channel's level; not undoable, and the
    // mirror changes only when the engine's notice comes back.
    void Increment(uint32_t channel, int delta);

    CDigest ComputeDigest() override;

protected:
    const CPrxNoticeTable& GetNoticeTable() const override;
    bool OnNotice(uint32_t code, const CMacro& notice) override;
    void TakeAnswer(const CMacro& answer) override;

private:
    // The channel a macro names at path level 1; -1 when it names none.
    static int32_t ChannelOf(const CMacro& macro);
    void RequestValues();

    uint8_t m_levels[kChannels];
};
