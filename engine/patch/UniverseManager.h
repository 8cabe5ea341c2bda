#pragma once

#include "engine/core/EnginePart.h"
#include "engine/devices/DeviceUsers.h"

#include <cstdint>
#include <vector>

class CDeviceManager;
class CDmxAddress;
class CEngineServices;
class CFixtureManager;
class CUniverse;

// Owner of the DMX universes. The engine has one, universe 0, created when
// the managers are bound; each universe writes to the connected interface.
class CUniverseManager : public CEnginePart, public CDeviceUsers
{
public:
    explicit CUniverseManager(CEngineServices* engine);
    ~CUniverseManager() override;
    void HandleMacro(const CMacro& macro) override;
    CDigest ComputeDigest() override;

    void Bind();
    // Binds to the given managers; Bind takes them from the engine.
    void Bind(CDeviceManager* devices, CFixtureManager* fixtures);
    void Unbind();

    CUniverse* AddUniverse();
    void Clear();
    uint32_t GetCountUniverse() const { return static_cast<uint32_t>(m_universes.size()); }
    CUniverse* GetUniverse(uint32_t index) const;
    int IndexOfUniverse(const CUniverse* universe) const;

    // Recounts the channel occupancy of one universe, or of all for -1.
    void RebuildOccupancy(int index);

    // Link every universe to the device manager's current device, or unlink
    // them all.
    void LinkDevices() override;
    void UnlinkDevices() override;
    // Earlier names of the two, still used by callers.
    void AttachDevices() { LinkDevices(); }
    void DetachDevices() { UnlinkDevices(); }
    void PushAllToDevices();
    // Writes into channel start + offset - 1 of the address's universe;
    // writes to a missing universe or past channel 512 are dropped.
    void WriteChannel(const CDmxAddress& address, uint32_t offset, uint8_t level);

    using CEnginePart::Notify;
    void Notify(uint32_t code);

private:
    std::vector<CUniverse*> m_universes;
    CEngineServices* m_engine = nullptr;
    CFixtureManager* m_fixtureManager = nullptr;
    CDeviceManager* m_deviceManager = nullptr;
};
