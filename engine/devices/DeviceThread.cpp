/*
 * Runs the output side of one interface on its own SDL thread. After resetting the pipes and
 * reading the firmware and PCB versions, the thread loops. Each pass turns the device's flagged
 * channels into escaped frames on a byte queue and writes the queue out. When nothing was sent, it
 * keeps the link alive and waits on its wake. Any failed transfer clears the running flag, which
 * ends the loop. The destructor sets the stop flag and cancels the wake and the transport, so a
 * blocked wait or transfer returns before the thread is joined.
 */
#include "engine/devices/DeviceThread.h"

#include "engine/devices/Device.h"
#include "engine/devices/DeviceProtocol.h"
#include "platform/ThreadName.h"
#include "util/Log.h"

#include <SDL.h>
#include <SDL_thread.h>

#include <cstdio>
#include <cstring>

namespace
{
const char* const kLogCategory = "ThreadDeviceOutput";
const char* const kTransferCategory = "DeviceThreadUsb";
} // namespace

CDeviceThread::CDeviceThread(const std::string& serial, CDevice* device,
                             std::unique_ptr<CUsbTransport> transport, std::unique_ptr<CThreadWake> wake)
    : m_device(device), m_serial(serial), m_transport(std::move(transport)), m_wake(std::move(wake))
{
    m_thread = SDL_CreateThread(&CDeviceThread::ThreadMain, this);
    if (!m_thread)
    {
        // A thread that never started reads as not running, so the manager drops this device on
        // its next tick.
        m_running.store(false);
        LogMessage(kLogCategory, std::string("Could not start the output thread: ") + SDL_GetError());
    }
}

CDeviceThread::~CDeviceThread()
{
    // Only an interface that really came online is reported as gone, so a
    // present but unusable one does not log a line at every retry.
    if (m_online.load())
    {
        LogMessage(kLogCategory, InterfaceModelName(kInterfaceModelDravlink) + " device offline");
    }
    // Stop is set before the cancels, so the failures that the cancels cause end the loop without
    // logging transfer errors.
    m_stop.store(true);
    if (m_wake)
    {
        m_wake->Cancel();
    }
    if (m_transport)
    {
        m_transport->Cancel();
    }
    if (m_thread)
    {
        SDL_WaitThread(m_thread, nullptr);
        m_thread = nullptr;
    }
}

int CDeviceThread::ThreadMain(void* argument)
{
    SetCurrentThreadName("usb-device");
    static_cast<CDeviceThread*>(argument)->Run();
    return 0;
}

void CDeviceThread::Signal()
{
    if (m_wake)
    {
        m_wake->Signal();
    }
}

void CDeviceThread::Run()
{
    // The loop runs only when transport and wake exist, the pipes reset and both version queries
    // succeed; otherwise the thread goes straight to closing the transport.
    if (m_transport && m_wake && m_transport->ResetPipes() && QueryVersions())
    {
        char line[96];
        std::snprintf(line, sizeof(line), "%s device online (PCB:%.1f FIRM:%.2f)",
                      InterfaceModelName(kInterfaceModelDravlink).c_str(),
                      static_cast<double>(m_pcbVersion.load()),
                      static_cast<double>(m_firmwareVersion.load()));
        LogMessage(kLogCategory, line);
        m_online.store(true);
        while (!m_stop.load() && m_running.load())
        {
            EncodeChanges();
            bool sent = false;
            Transmit(sent);
            if (sent)
            {
                // After a send, the queue is refilled at once without waiting; the keep-alive and
                // the wait come only on a pass that sent nothing.
                continue;
            }
            KeepAlive();
            if (!m_running.load())
            {
                break;
            }
            // SetLevel and ResetAll call Signal, which reaches this same wake.
            m_wake->Wait(kIdleWaitMs);
        }
    }
    // The running flag falls before the transport is given back, so the
    // manager may drop the device as soon as it sees it.
    m_running.store(false);
    if (m_transport)
    {
        m_transport->Close();
    }
}

void CDeviceThread::QueueFrame(const uint8_t* payload, size_t length)
{
    uint8_t frame[DeviceProtocol::kMaxFrame];
    const size_t size = StuffFrame(payload, length, frame);
    // Frames are appended whole, so the queue holds a stream of complete escaped frames.
    m_queue.insert(m_queue.end(), frame, frame + size);
}

void CDeviceThread::EncodeChanges()
{
    using namespace DeviceProtocol;
    int channel = 0;
    while (channel < kChannels)
    {
        if (!m_device->IsChanged(channel))
        {
            ++channel;
            continue;
        }
        // The wire address is 1-based and big-endian: channel 300 goes out as address 301, with
        // high byte 1 and low byte 45.
        const uint32_t address = static_cast<uint32_t>(channel) + 1;
        uint8_t payload[4 + kMaxRun];
        payload[1] = static_cast<uint8_t>(address >> 8);
        payload[2] = static_cast<uint8_t>(address & 0xFF);
        // A flagged channel whose next neighbour is not flagged, or the last channel, goes out as
        // a four-byte single-channel frame.
        if (channel == kChannels - 1 || !m_device->IsChanged(channel + 1))
        {
            uint8_t level = 0;
            m_device->TakeLevel(channel, level);
            payload[0] = kSetChannel;
            payload[3] = level;
            QueueFrame(payload, 4);
            ++channel;
            continue;
        }
        payload[0] = kSetRun;
        int count = 0;
        // A run takes consecutive flagged channels up to kMaxRun. With channels 10 to 39 flagged,
        // one frame carries 10 to 33 and the next carries 34 to 39. The outer loop then resumes at
        // the first channel the run did not take.
        while (channel < kChannels && count < kMaxRun && m_device->IsChanged(channel))
        {
            uint8_t level = 0;
            m_device->TakeLevel(channel, level);
            payload[4 + count] = level;
            ++count;
            ++channel;
        }
        payload[3] = static_cast<uint8_t>(count);
        QueueFrame(payload, 4 + static_cast<size_t>(count));
    }
}

void CDeviceThread::Transmit(bool& sent)
{
    using namespace DeviceProtocol;
    uint8_t buffer[kMaxWrite];
    while (!m_queue.empty())
    {
        sent = true;
        size_t length = 0;
        bool literal = false;
        // Bytes move in chunks of up to kMaxWrite per write. Escape tracking keeps an escaped
        // frame-end byte from being taken for a real one, so on single-frame firmware each write
        // stops at a true frame end.
        while (!m_queue.empty() && length < kMaxWrite)
        {
            const uint8_t byte = m_queue.front();
            m_queue.pop_front();
            buffer[length++] = byte;
            if (literal)
            {
                literal = false;
            }
            else if (byte == kEscape)
            {
                literal = true;
            }
            else if (byte == kFrameEnd && m_singleFrameWrites)
            {
                break;
            }
        }
        // A failed write clears the running flag and leaves the transmit at once.
        if (!WriteBytes(buffer, length))
        {
            m_running.store(false);
            return;
        }
    }
}

bool CDeviceThread::Request(const uint8_t* command, size_t length, uint8_t* reply, size_t& replyLength)
{
    // With a zero length, nothing is written and only a reply is read.
    if (length != 0)
    {
        uint8_t frame[DeviceProtocol::kMaxFrame];
        const size_t size = StuffFrame(command, length, frame);
        const bool written = WriteBytes(frame, size);
        // With no reply buffer, or when the write failed, the write's result is returned without
        // any read.
        if (!reply || !written)
        {
            return written;
        }
    }
    replyLength = 0;
    return ReadBytes(reply, replyLength);
}

bool CDeviceThread::QueryVersions()
{
    // -1 marks a version not yet read, and single-frame writes are assumed until the firmware's
    // reply says otherwise.
    m_pcbVersion.store(-1.0f);
    m_firmwareVersion.store(-1.0f);
    m_singleFrameWrites = true;
    uint8_t reply[kReplySize];
    size_t length = 0;
    const uint8_t firmware = DeviceProtocol::kGetFirmware;
    if (!Request(&firmware, 1, reply, length))
    {
        return false;
    }
    float version = -1.0f;
    if (ReadVersionReply(reply, length, 100.0f, version))
    {
        m_firmwareVersion.store(version);
    }
    // An empty firmware reply also leaves single-frame writes on.
    m_singleFrameWrites = TakesOneFramePerWrite(reply, length);
    const uint8_t pcb = DeviceProtocol::kGetPcb;
    // The PCB query reuses the reply buffer; Request resets the length before it reads.
    if (!Request(&pcb, 1, reply, length))
    {
        return false;
    }
    version = -1.0f;
    if (ReadVersionReply(reply, length, 10.0f, version))
    {
        m_pcbVersion.store(version);
    }
    m_device->QueueNotification(5); // NOTIFY_VERSION: the interface asks again
    return true;
}

void CDeviceThread::KeepAlive()
{
    const uint8_t keepAlive = DeviceProtocol::kKeepAlive;
    size_t none = 0;
    // A failed keep-alive clears the running flag, and Run leaves its loop on the check that
    // follows.
    if (!Request(&keepAlive, 1, nullptr, none))
    {
        m_running.store(false);
    }
}

bool CDeviceThread::WriteBytes(const uint8_t* data, size_t length)
{
    if (length == 0)
    {
        return true;
    }
    size_t transferred = 0;
    const bool ok = m_transport->Write(data, length, transferred);
    // A short write counts as a failure, just like an error.
    if (ok && transferred == length)
    {
        return true;
    }
    // Once stopping, failures come from the cancel and are not logged.
    if (!m_stop.load())
    {
        LogMessage(kTransferCategory, ok ? "Short write: " + std::to_string(transferred) + " of " +
                                               std::to_string(length) + " bytes"
                                         : std::string("Write failed"));
    }
    return false;
}

bool CDeviceThread::ReadBytes(uint8_t* buffer, size_t& length)
{
    length = 0;
    // A null buffer asks for no reply and succeeds without reading.
    if (!buffer)
    {
        return true;
    }
    uint8_t received[kReplySize];
    std::memset(received, 0, sizeof(received));
    size_t count = 0;
    // A count larger than the buffer is treated as a failed read.
    if (!m_transport->Read(received, sizeof(received), count) || count > sizeof(received))
    {
        if (!m_stop.load())
        {
            LogMessage(kTransferCategory, "Read failed");
        }
        return false;
    }
    // The whole zeroed buffer is handed over, so a short reply reads as
    // zeros beyond what arrived.
    std::memcpy(buffer, received, sizeof(received));
    length = count;
    return true;
}
