/*
 * Drives at most one interface device. While none is connected, each tick adds to a timer and
 * tries the bus once more than a second has gathered. While one is connected, each tick flushes
 * its notifications and drops it once its output thread stops. Every creation or drop bumps a
 * generation counter that the facade watches to relink the universes.
 */
#include "engine/devices/DeviceManagerImpl.h"

#include "engine/devices/Device.h"
#include "engine/devices/ThreadWakeCondition.h"
#include "util/Log.h"

namespace
{
const uint32_t kNotifyList = 3;
} // namespace

const float CDeviceManagerImpl::kScanPeriodSeconds = 1.0f;

CDeviceManagerImpl::CDeviceManagerImpl(CEnginePart* engine, CDeviceManager* facade,
                                       std::unique_ptr<CUsbBus> bus, const WakeFactory& wakeFactory)
    : CEnginePart(engine, TCmdClass::DeviceManager), m_facade(facade), m_bus(std::move(bus)),
      m_wakeFactory(wakeFactory)
{
}

CDeviceManagerImpl::~CDeviceManagerImpl()
{
    if (m_device)
    {
        DropDevice();
    }
}

void CDeviceManagerImpl::NotifyList()
{
    NotifyCode(kNotifyList);
}

void CDeviceManagerImpl::HandleMacro(const CMacro& macro)
{
    // Device-class messages go to the current device and are dropped silently when none is
    // connected.
    if (macro.GetClassId() == TCmdClass::Device)
    {
        if (m_device)
        {
            m_device->HandleMacro(macro);
        }
        return;
    }
    if (macro.GetClassId() != TCmdClass::DeviceManager)
    {
        return;
    }
    switch (macro.GetCommand())
    {
    case TCmdCommand::GetCount:
    {
        // The count is only ever 1 or 0, because at most one device is kept.
        PostAnswer(macro, CValue(static_cast<uint32_t>(m_device ? 1 : 0)));
        break;
    }
    case TCmdCommand::Clear:
        if (m_device)
        {
            DropDevice();
        }
        break;
    default:
        break;
    }
}

void CDeviceManagerImpl::Tick(float seconds)
{
    if (m_device)
    {
        m_device->FlushNotifications();
        if (!m_device->IsRunning())
        {
            DropDevice();
        }
        return;
    }
    m_scanSeconds += seconds;
    // The timer restarts at zero and drops any overshoot. With ticks of 0.4 s, the scan comes on
    // the third tick at about 1.2 s, then again three ticks later.
    if (m_scanSeconds > kScanPeriodSeconds)
    {
        m_scanSeconds = 0.0f;
        ScanForDevice();
    }
}

void CDeviceManagerImpl::DropDevice()
{
    // The device's destructor stops its thread without waiting out a
    // transfer, so the engine thread is never held here for long.
    m_device.reset();
    // Bumped after the reset, so the facade's next check moves the universes off the dropped
    // device.
    ++m_generation;
    NotifyList();
}

void CDeviceManagerImpl::ScanForDevice()
{
    if (ScanDevices())
    {
        NotifyList();
    }
}

bool CDeviceManagerImpl::ScanDevices()
{
    // At most one interface is driven at a time.
    if (m_device || !m_bus)
    {
        return false;
    }
    std::string failure;
    std::unique_ptr<CUsbTransport> transport = m_bus->OpenInterface(failure);
    if (!transport)
    {
        // Only a new, non-empty failure text is logged, so a missing interface leaves one line
        // rather than one per scan.
        if (!failure.empty() && failure != m_loggedFailure)
        {
            LogMessage("DeviceManager", failure);
            m_loggedFailure = failure;
        }
        return false;
    }
    // Cleared on success, so that after a later disconnect the same failure is logged again.
    m_loggedFailure.clear();
    std::unique_ptr<CThreadWake> wake =
        m_wakeFactory ? m_wakeFactory() : std::unique_ptr<CThreadWake>(new CThreadWakeCondition());
    // The device is made with an empty serial and starts its output thread at once.
    m_device.reset(new CDevice(std::string(), this, std::move(transport), std::move(wake)));
    ++m_generation;
    return true;
}
