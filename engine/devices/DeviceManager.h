#pragma once

#include "engine/core/Macro.h"
#include "engine/devices/DeviceManagerImpl.h"
#include "engine/devices/DeviceUsers.h"

#include <cstdint>
#include <memory>

class CDevice;
class CEngineServices;
class CUsbBus;

// Facade over the USB DMX interface layer, owned by the engine: routes the
// device messages, ticks the search and hands the universes the current
// device.
class CDeviceManager
{
public:
    static const uint16_t kVendorId = 0x0547;
    static const uint16_t kProductId = 0x1026;

    // Looks for the interface on the USB bus through libusb.
    explicit CDeviceManager(CEngineServices* engine);
    // Looks for it on the given bus; tests pass a simulated one.
    CDeviceManager(CEngineServices* engine, std::unique_ptr<CUsbBus> bus,
                   const CDeviceManagerImpl::WakeFactory& wakeFactory = CDeviceManagerImpl::WakeFactory());
    ~CDeviceManager();
    CDeviceManager(const CDeviceManager&) = delete;
    CDeviceManager& operator=(const CDeviceManager&) = delete;

    void HandleMessage(const CMacro& macro);
    void Tick(float seconds);
    void Unbind();
    CDevice* GetDevice() const;
    CDeviceManagerImpl* GetImplementation() const { return m_implementation.get(); }
    // The holders that follow the current device; null for none.
    void SetDeviceUsers(CDeviceUsers* users) { m_users = users; }
    CDeviceUsers* GetDeviceUsers() const { return m_users; }

private:
    void FollowDevice();

    CEngineServices* m_engine = nullptr;
    std::unique_ptr<CDeviceManagerImpl> m_implementation;
    uint32_t m_followedGeneration = 0;
    CDeviceUsers* m_users = nullptr;
};
