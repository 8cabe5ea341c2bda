#pragma once

#include "engine/core/EnginePart.h"
#include "engine/devices/DeviceProtocol.h"
#include "engine/devices/ThreadWake.h"
#include "platform/UsbTransport.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class CDeviceThread;

// The engine's object for the connected USB DMX interface: the 512 output
// levels with their change flags, and the output thread that sends them.
// The universes write levels here on the engine thread; the output thread
// takes them under the device's mutex.
class CDevice : public CEnginePart
{
public:
    // Starts the output thread over the transport. Every channel starts
    // flagged, so the first frames after a connection carry all 512.
    CDevice(const std::string& serial, CEnginePart* manager, std::unique_ptr<CUsbTransport> transport,
            std::unique_ptr<CThreadWake> wake);
    ~CDevice() override;

    void HandleMacro(const CMacro& macro) override;

    void SetLevel(uint32_t channel, uint32_t level);
    uint8_t GetLevel(uint32_t channel) const;
    bool IsChanged(uint32_t channel) const;
    void SetChanged(uint32_t channel, bool changed);
    // Takes a channel's level and clears its flag in one step, so a level
    // set meanwhile is flagged again and leaves in a later frame. False when
    // the channel was not flagged.
    bool TakeLevel(uint32_t channel, uint8_t& level);
    void ResetAll();

    // Called by the output thread; raised on the engine thread by
    // FlushNotifications.
    void QueueNotification(uint32_t code);
    void FlushNotifications();

    bool IsRunning() const;
    void SetRunning(bool running);
    float GetFirmwareVersion() const;
    float GetPcbVersion() const;
    const std::string& GetSerial() const { return m_serial; }

private:
    void RaiseNotification(uint32_t code);

    // Guards the levels, the change flags and the pending notifications.
    mutable std::mutex m_lock;
    std::vector<uint32_t> m_pending;
    uint8_t m_levels[DeviceProtocol::kChannels];
    bool m_changed[DeviceProtocol::kChannels];
    std::string m_serial;
    std::unique_ptr<CDeviceThread> m_thread;
};
