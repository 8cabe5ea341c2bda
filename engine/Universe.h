#pragma once

#include "engine/EnginePart.h"

#include <cstdint>

class CDevice;
class CFixtureManager;
class CUniverseManager;

// One DMX universe: the 512 output levels that the fixtures render into.
// Every changed level goes on to the linked USB interface and to the user
// interface; the Art-Net output reads the whole frame.
class CUniverse : public CEnginePart
{
public:
    static const int kChannels = 512;

    CUniverse(CUniverseManager* manager, CFixtureManager* fixtureManager);
    ~CUniverse() override;

    void HandleMacro(const CMacro& macro) override;
    CDigest ComputeDigest() override;

    void SetChannel(uint32_t channel, uint8_t level);
    uint8_t GetChannel(uint32_t channel) const;
    void Clear();

    using CEnginePart::Notify;
    void Notify(uint32_t code);
    int GetIndex() const;

    // The changed mark is set by every level change and cleared only by the
    // readers of the whole frame.
    bool IsChanged() const { return m_changed; }
    void ClearChanged() { m_changed = false; }
    // Copies the 512 levels, channel 1 first, and clears the changed mark.
    void CopyLevels(uint8_t* destination);

    void SetDevice(CDevice* device);
    CDevice* GetDevice() const { return m_device; }
    void PushToDevice();

private:
    CUniverseManager* m_manager;
    CFixtureManager* m_fixtureManager;
    uint8_t m_values[kChannels];
    bool m_changed = false;
    CDevice* m_device = nullptr;
};
