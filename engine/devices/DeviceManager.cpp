#include "engine/devices/DeviceManager.h"

#include "engine/core/EngineServices.h"
#include "engine/devices/Device.h"
#include "platform/UsbBusLibusb.h"

CDeviceManager::CDeviceManager(CEngineServices* engine)
    : CDeviceManager(engine, std::unique_ptr<CUsbBus>(new CUsbBusLibusb(kVendorId, kProductId)))
{
}

CDeviceManager::CDeviceManager(CEngineServices* engine, std::unique_ptr<CUsbBus> bus,
                               const CDeviceManagerImpl::WakeFactory& wakeFactory)
    : m_engine(engine)
{
    m_implementation.reset(new CDeviceManagerImpl(engine, this, std::move(bus), wakeFactory));
}

CDeviceManager::~CDeviceManager()
{
    Unbind();
}

void CDeviceManager::HandleMessage(const CMacro& macro)
{
    if (!m_implementation)
    {
        return;
    }
    m_implementation->HandleMacro(macro);
    FollowDevice();
}

void CDeviceManager::Tick(float seconds)
{
    if (!m_implementation)
    {
        return;
    }
    m_implementation->Tick(seconds);
    FollowDevice();
}

void CDeviceManager::Unbind()
{
    if (!m_implementation)
    {
        return;
    }
    // Unlink the universes before their device goes away.
    if (m_users && m_implementation->GetDevice())
    {
        m_users->UnlinkDevices();
    }
    m_implementation.reset();
}

CDevice* CDeviceManager::GetDevice() const
{
    return m_implementation ? m_implementation->GetDevice() : nullptr;
}

void CDeviceManager::FollowDevice()
{
    // The universes hold the device they write to. They are moved to the
    // current one right after it changes, within the same engine call, so
    // no level is ever written to a device that has been dropped.
    const uint32_t generation = m_implementation->GetDeviceGeneration();
    if (generation == m_followedGeneration)
    {
        return;
    }
    m_followedGeneration = generation;
    if (m_users)
    {
        m_users->UnlinkDevices();
        m_users->LinkDevices();
    }
}
