/*
 * Holds the interface's output levels and one change flag per channel. The engine thread sets them
 * and the output thread takes the flagged ones to send. Levels, flags and queued notifications all
 * sit behind one mutex, and the output thread is woken only after that lock is released.
 * Notifications that the output thread queues wait until the engine thread flushes them. The
 * device also answers the two version queries from the thread's readings, falling back to 0 when
 * there is no thread.
 */
#include "engine/devices/Device.h"

#include "engine/devices/DeviceThread.h"

#include <algorithm>

namespace
{
const uint32_t kNotifyRelease = 6;
} // namespace

CDevice::CDevice(const std::string& serial, CEnginePart* manager, std::unique_ptr<CUsbTransport> transport,
                 std::unique_ptr<CThreadWake> wake)
    : CEnginePart(manager, TCmdClass::Device), m_serial(serial)
{
    // The reset happens before the thread starts, so its first pass
    // already sees every channel flagged.
    std::fill(m_levels, m_levels + DeviceProtocol::kChannels, 0);
    std::fill(m_changed, m_changed + DeviceProtocol::kChannels, true);
    m_thread.reset(new CDeviceThread(serial, this, std::move(transport), std::move(wake)));
}

CDevice::~CDevice()
{
    // The release notification goes out while the device is still whole; only then is the thread
    // stopped and joined by its destructor.
    RaiseNotification(kNotifyRelease);
    m_thread.reset();
}

void CDevice::RaiseNotification(uint32_t code)
{
    CMacro macro = MakeNotification(code);
    macro.SetIndex0(0);
    Notify(macro);
}

void CDevice::HandleMacro(const CMacro& macro)
{
    switch (macro.GetCommand())
    {
    case TCmdCommand::ccGetVersionPcb:
        PostAnswer(macro, CValue(GetPcbVersion()));
        break;
    case TCmdCommand::ccGetVersion:
        PostAnswer(macro, CValue(GetFirmwareVersion()));
        break;
    default:
        break;
    }
}

void CDevice::SetLevel(uint32_t channel, uint32_t level)
{
    if (channel >= static_cast<uint32_t>(DeviceProtocol::kChannels))
    {
        return;
    }
    // Levels above 255 are clamped, so 300 is stored and sent as 255.
    const uint8_t value = static_cast<uint8_t>(std::min<uint32_t>(level, 255));
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // An unchanged level neither flags the channel nor wakes the thread, so writing the same
        // value again adds no USB traffic.
        if (m_levels[channel] == value)
        {
            return;
        }
        m_levels[channel] = value;
        m_changed[channel] = true;
    }
    // The wake comes after the lock is released, once the new level and its flag are both in
    // place.
    if (m_thread)
    {
        m_thread->Signal();
    }
}

uint8_t CDevice::GetLevel(uint32_t channel) const
{
    if (channel >= static_cast<uint32_t>(DeviceProtocol::kChannels))
    {
        return 0;
    }
    std::lock_guard<std::mutex> guard(m_lock);
    return m_levels[channel];
}

bool CDevice::IsChanged(uint32_t channel) const
{
    if (channel >= static_cast<uint32_t>(DeviceProtocol::kChannels))
    {
        return false;
    }
    std::lock_guard<std::mutex> guard(m_lock);
    return m_changed[channel];
}

void CDevice::SetChanged(uint32_t channel, bool changed)
{
    if (channel >= static_cast<uint32_t>(DeviceProtocol::kChannels))
    {
        return;
    }
    std::lock_guard<std::mutex> guard(m_lock);
    m_changed[channel] = changed;
}

bool CDevice::TakeLevel(uint32_t channel, uint8_t& level)
{
    if (channel >= static_cast<uint32_t>(DeviceProtocol::kChannels))
    {
        return false;
    }
    std::lock_guard<std::mutex> guard(m_lock);
    level = m_levels[channel];
    const bool changed = m_changed[channel];
    // The read and the clear happen under the same lock that SetLevel takes, so a change made
    // between them cannot be lost.
    m_changed[channel] = false;
    return changed;
}

void CDevice::ResetAll()
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // Every channel is zeroed and flagged, so the next pass sends all of them, even those that
        // were already at zero.
        std::fill(m_levels, m_levels + DeviceProtocol::kChannels, 0);
        std::fill(m_changed, m_changed + DeviceProtocol::kChannels, true);
    }
    if (m_thread)
    {
        m_thread->Signal();
    }
}

void CDevice::QueueNotification(uint32_t code)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // A code that is already waiting is not queued twice: the same code queued twice before a
    // flush is raised once.
    if (std::find(m_pending.begin(), m_pending.end(), code) == m_pending.end())
    {
        m_pending.push_back(code);
    }
}

void CDevice::FlushNotifications()
{
    std::vector<uint32_t> pending;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        pending.swap(m_pending);
    }
    // Raised outside the lock: the engine tree's handlers may come back to
    // this device.
    for (uint32_t code : pending)
    {
        RaiseNotification(code);
    }
}

bool CDevice::IsRunning() const
{
    // False both with no thread and once the thread has stopped; the manager drops the device when
    // it sees this.
    return m_thread && m_thread->IsRunning();
}

void CDevice::SetRunning(bool running)
{
    if (m_thread)
    {
        m_thread->SetRunning(running);
    }
}

float CDevice::GetFirmwareVersion() const
{
    // 0 when there is no thread; the thread's own value stays -1 until the interface answers.
    return m_thread ? m_thread->GetFirmwareVersion() : 0.0f;
}

float CDevice::GetPcbVersion() const
{
    return m_thread ? m_thread->GetPcbVersion() : 0.0f;
}
