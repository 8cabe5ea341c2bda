#pragma once

#include "engine/core/EnginePart.h"

#include <cstdint>

class CDevice;
class CFixtureManager;
class CUniverseManager;

// One DMX universe: the 512 output levels that the fixtures render into and,
// per channel, how many patched fixtures cover it. Every changed level goes
// on to the linked USB interface and to the user interface; the Art-Net
// output reads the whole frame.
class CUniverse : public CEnginePart
{
public:
    static const int kChannels = 512;
    // The most fixtures a patch holds, whatever universe they are in.
    static const uint32_t kMaxFixtures = 48;

    CUniverse(CUniverseManager* manager, CFixtureManager* fixtureManager);
    ~CUniverse() override;

    void HandleMacro(const CMacro& macro) override;
    CDigest ComputeDigest() override;

    void SetChannel(uint32_t channel, uint8_t level);
    uint8_t GetChannel(uint32_t channel) const;
    // Zeroes levels and occupancy without telling the device or sending a
    // level message per channel.
    void Clear();

    using CEnginePart::Notify;
    void Notify(uint32_t code);
    int GetIndex() const;

    // The number of patched fixtures covering each channel, channel 1 first.
    const uint8_t* GetOccupancy() const { return m_occupancy; }
    void RebuildOccupancy();
    uint32_t CountFixtures() const;
    uint32_t GetFreeFixtureCount() const;

    // The changed mark is set by every level change and cleared only by the
    // readers of the whole frame.
    bool IsChanged() const { return m_changed; }
    void ClearChanged() { m_changed = false; }
    // Copies the 512 levels, channel 1 first, and clears the changed mark.
    void CopyValues(uint8_t* destination);
    void CopyLevels(uint8_t* destination) { CopyValues(destination); }

    void SetDevice(CDevice* device);
    CDevice* GetDevice() const { return m_device; }
    void PushToDevice();

private:
    void AnswerValues(const CMacro& macro);
    void Increment(const CMacro& macro);

    CUniverseManager* m_manager;
    CFixtureManager* m_fixtureManager;
    uint8_t m_values[kChannels];
    uint8_t m_occupancy[kChannels];
    bool m_changed = false;
    CDevice* m_device = nullptr;
};
