#pragma once

#include "engine/devices/ThreadWake.h"
#include "platform/UsbTransport.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

struct SDL_Thread;
class CDevice;

// The output thread of one interface: opens it, reads its versions, then
// sends only the channels whose levels changed, as escaped frames, and a
// keep-alive when idle, until it is stopped or the interface fails.
class CDeviceThread
{
public:
    static const size_t kMaxWrite = 4096;
    static const size_t kReplySize = 64;
    static const uint32_t kIdleWaitMs = 1000;

    // Starts the thread at once.
    CDeviceThread(const std::string& serial, CDevice* device, std::unique_ptr<CUsbTransport> transport,
                  std::unique_ptr<CThreadWake> wake);
    // Stops the thread and waits for it. Cancels the transfer in flight
    // first, so this never waits out a transfer time-out.
    ~CDeviceThread();
    CDeviceThread(const CDeviceThread&) = delete;
    CDeviceThread& operator=(const CDeviceThread&) = delete;

    void Signal();
    float GetFirmwareVersion() const { return m_firmwareVersion.load(); }
    float GetPcbVersion() const { return m_pcbVersion.load(); }
    bool IsRunning() const { return m_running.load(); }
    void SetRunning(bool running) { m_running.store(running); }
    bool HasBeenOnline() const { return m_online.load(); }

private:
    static int ThreadMain(void* argument);
    void Run();
    void EncodeChanges();
    void QueueFrame(const uint8_t* payload, size_t length);
    void Transmit(bool& sent);
    bool Request(const uint8_t* command, size_t length, uint8_t* reply, size_t& replyLength);
    bool QueryVersions();
    void KeepAlive();
    bool WriteBytes(const uint8_t* data, size_t length);
    bool ReadBytes(uint8_t* buffer, size_t& length);

    std::atomic<float> m_firmwareVersion{0.0f};
    std::atomic<float> m_pcbVersion{0.0f};
    // Firmware 1.03 and older take one frame per write; an unread version
    // counts as old.
    bool m_singleFrameWrites = true;
    CDevice* m_device;
    std::deque<uint8_t> m_queue;
    std::string m_serial;
    std::unique_ptr<CUsbTransport> m_transport;
    std::unique_ptr<CThreadWake> m_wake;
    SDL_Thread* m_thread = nullptr;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_running{true};
    std::atomic<bool> m_online{false};
};
