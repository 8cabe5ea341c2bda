#pragma once

#include "engine/core/EnginePart.h"
#include "engine/devices/ThreadWake.h"
#include "platform/UsbBus.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class CDevice;
class CDeviceManager;

// The engine part behind the device manager: looks for the interface about
// once a second while none is connected, keeps at most one device, and
// drops it when its output thread stops.
class CDeviceManagerImpl : public CEnginePart
{
public:
    // Makes the wake of each new device's output thread; tests step it.
    typedef std::function<std::unique_ptr<CThreadWake>()> WakeFactory;

    static const float kScanPeriodSeconds;

    CDeviceManagerImpl(CEnginePart* engine, CDeviceManager* facade, std::unique_ptr<CUsbBus> bus,
                       const WakeFactory& wakeFactory = WakeFactory());
    ~CDeviceManagerImpl() override;

    void HandleMacro(const CMacro& macro) override;
    void Tick(float seconds);
    CDevice* GetDevice() const { return m_device.get(); }
    // Counts every device created or dropped, so the facade can tell that
    // the universes must follow.
    uint32_t GetDeviceGeneration() const { return m_generation; }

    void ScanForDevice();
    void DropDevice();

private:
    bool ScanDevices();
    void NotifyList();

    CDeviceManager* m_facade;
    // Declared before the device: the bus outlives the transport it opened.
    std::unique_ptr<CUsbBus> m_bus;
    std::unique_ptr<CDevice> m_device;
    WakeFactory m_wakeFactory;
    float m_scanSeconds = 0.0f;
    uint32_t m_generation = 0;
    // The last failure that was logged; the same one is not logged again
    // at every scan.
    std::string m_loggedFailure;
};
