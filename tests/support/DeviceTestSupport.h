/*
 * Test doubles for the engine's device threads and USB code. A test and a service thread share one
 * CWakeControl, and the thread sees it through CSteppedWake, so each of the thread's waits ends
 * only when the test lets it. CSimulatedBus hands out CSimulatedTransport objects over
 * CSimulatedInterface instances and keeps every interface in its shared State, so a test can
 * inspect the writes and set failures after the transport is gone. CRecordingRoot collects what
 * parts of an engine tree post and notify, and CScopedLogger counts log entries for one test.
 * WaitUntil and the wait methods all give up after kTestBound, so a broken test fails instead of
 * hanging.
 */
#pragma once

#include "app/Logger.h"
#include "engine/core/EnginePart.h"
#include "engine/devices/ThreadWake.h"
#include "platform/UsbBus.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Generous bound for waiting on another thread; never reached when the code
// is right.
const std::chrono::seconds kTestBound(30);

typedef std::vector<uint8_t> Bytes;

// Lets a test step a service thread: each wait blocks until the test lets
// time pass (Elapse), the wake is cancelled, or (when asked) a signal comes.
class CWakeControl
{
public:
    explicit CWakeControl(bool wakeOnSignal) : m_wakeOnSignal(wakeOnSignal) {}

    // Returns true when cancelled or signalled, and false when a step from Elapse was used up,
    // which the thread reads as its timeout passing. Cancel is checked first, so once cancelled,
    // every later Wait returns true at once.
    bool Wait(uint32_t timeoutMs)
    {
        std::unique_lock<std::mutex> lock(m_lock);
        m_timeouts.push_back(timeoutMs);
        ++m_waits;
        // Wakes a test blocked in WaitForWaits, because this wait has now been counted.
        m_changed.notify_all();
        m_changed.wait(lock,
                       [this]() { return m_cancelled || m_steps > 0 || (m_wakeOnSignal && m_signalled); });
        if (m_cancelled)
        {
            return true;
        }
        if (m_wakeOnSignal && m_signalled)
        {
            // The flag is cleared, so several Signal calls made before one Wait wake it only once,
            // even though m_signals counts each of them.
            m_signalled = false;
            return true;
        }
        // Steps add up: two Elapse calls made before any wait let the next two waits return false
        // without blocking.
        --m_steps;
        return false;
    }
    // Signals are counted even when the control was built not to wake on them; a Wait then goes on
    // blocking until a step or a cancel arrives.
    void Signal()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        ++m_signals;
        m_signalled = true;
        m_changed.notify_all();
    }
    void Cancel()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_cancelled = true;
        m_changed.notify_all();
    }

    // The test's side.
    void Elapse()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        ++m_steps;
        m_changed.notify_all();
    }
    // The count is the total since construction, so WaitForWaits(2) after one wait blocks until
    // the thread enters its second Wait. Returns false when kTestBound passes first.
    bool WaitForWaits(int count)
    {
        std::unique_lock<std::mutex> lock(m_lock);
        return m_changed.wait_for(lock, kTestBound, [&]() { return m_waits >= count; });
    }
    int GetWaits()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_waits;
    }
    int GetSignals()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_signals;
    }
    bool IsCancelled()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_cancelled;
    }
    std::vector<uint32_t> GetTimeouts()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_timeouts;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_wakeOnSignal;
    int m_waits = 0;
    int m_steps = 0;
    int m_signals = 0;
    bool m_signalled = false;
    bool m_cancelled = false;
    std::vector<uint32_t> m_timeouts;
};

class CSteppedWake : public CThreadWake
{
public:
    // The control is shared, so the test keeps driving the same control that the thread waits on.
    explicit CSteppedWake(std::shared_ptr<CWakeControl> control) : m_control(std::move(control)) {}
    bool Wait(uint32_t timeoutMs) override { return m_control->Wait(timeoutMs); }
    void Signal() override { m_control->Signal(); }
    void Cancel() override { m_control->Cancel(); }

private:
    std::shared_ptr<CWakeControl> m_control;
};

// A simulated interface: records every write, answers the version queries
// and fails or stalls on request.
class CSimulatedInterface
{
public:
    Bytes firmwareReply{1, 4};
    Bytes pcbReply{2, 1};
    bool resetFails = false;
    bool readsFail = false;
    int failWrite = -1;  // index of the write that fails
    int shortWrite = -1; // index of the write that transfers one byte less
    int blockWrite = -1; // index of the write that stalls until cancelled

    bool ResetPipes()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return !resetFails;
    }
    // Writes are indexed in call order, counting failed, short and stalled ones, so failWrite,
    // shortWrite and blockWrite refer to the same numbering.
    bool Write(const uint8_t* data, size_t length, size_t& transferred)
    {
        std::unique_lock<std::mutex> lock(m_lock);
        transferred = 0;
        // After Cancel, a write is neither recorded nor counted, and it reports nothing
        // transferred.
        if (m_cancelled)
        {
            return false;
        }
        const int index = static_cast<int>(m_writes.size());
        m_writes.push_back(Bytes(data, data + length));
        m_changed.notify_all();
        if (index == blockWrite)
        {
            m_blocked = true;
            m_changed.notify_all();
            // Bounded: a missing cancel shows as a time-out, not a hang.
            m_stalledOut = !m_changed.wait_for(lock, kTestBound, [this]() { return m_cancelled; });
            // The stalled write fails whether it was cancelled or timed out; StalledOut tells the
            // two apart.
            return false;
        }
        if (index == failWrite)
        {
            return false;
        }
        // A short write still returns true, so only transferred shows the lost byte: a 5-byte
        // write at shortWrite reports 4.
        transferred = index == shortWrite ? length - 1 : length;
        // Any write that passes this point drops an unread reply, so a reply can be read only
        // straight after its query.
        m_reply.clear();
        // Only two-byte writes with these exact bytes select a version reply.
        if (length == 2 && data[1] == 0x45 && data[0] == 0x67)
        {
            m_reply = firmwareReply;
        }
        else if (length == 2 && data[1] == 0x45 && data[0] == 0x55)
        {
            m_reply = pcbReply;
        }
        return true;
    }
    // With no pending reply, a read succeeds with nothing received.
    bool Read(uint8_t* buffer, size_t capacity, size_t& received)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        received = 0;
        if (readsFail || m_cancelled)
        {
            return false;
        }
        for (size_t i = 0; i < m_reply.size() && i < capacity; ++i)
        {
            buffer[received++] = m_reply[i];
        }
        // The whole reply is dropped even when the buffer held only part of it: capacity 1 with a
        // reply {1, 4} gives 1 and loses 4.
        m_reply.clear();
        return true;
    }
    // Releases a write stalled at blockWrite; after that, every Write and Read fails.
    void Cancel()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_cancelled = true;
        m_changed.notify_all();
    }
    // Close only records the call and wakes WaitUntilClosed; it does not cancel a stalled write.
    void Close()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_closed = true;
        m_changed.notify_all();
    }

    std::vector<Bytes> GetWrites()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_writes;
    }
    // Lets a test take GetWriteCount before an action and then see only the writes that followed
    // it. A start at or past the end gives an empty list.
    std::vector<Bytes> GetWritesFrom(size_t first)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return first < m_writes.size()
                   ? std::vector<Bytes>(m_writes.begin() + static_cast<long>(first), m_writes.end())
                   : std::vector<Bytes>();
    }
    size_t GetWriteCount()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_writes.size();
    }
    bool WaitUntilClosed()
    {
        std::unique_lock<std::mutex> lock(m_lock);
        return m_changed.wait_for(lock, kTestBound, [this]() { return m_closed; });
    }
    // Lets the test cancel only once the thread is inside the stalled write.
    bool WaitUntilBlocked()
    {
        std::unique_lock<std::mutex> lock(m_lock);
        return m_changed.wait_for(lock, kTestBound, [this]() { return m_blocked; });
    }
    bool IsClosed()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_closed;
    }
    bool StalledOut()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_stalledOut;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<Bytes> m_writes;
    Bytes m_reply;
    bool m_cancelled = false;
    bool m_closed = false;
    bool m_blocked = false;
    bool m_stalledOut = false;
};

class CSimulatedTransport : public CUsbTransport
{
public:
    explicit CSimulatedTransport(std::shared_ptr<CSimulatedInterface> usb) : m_usb(std::move(usb)) {}
    bool ResetPipes() override { return m_usb->ResetPipes(); }
    bool Write(const uint8_t* data, size_t length, size_t& transferred) override
    {
        return m_usb->Write(data, length, transferred);
    }
    bool Read(uint8_t* buffer, size_t capacity, size_t& received) override
    {
        return m_usb->Read(buffer, capacity, received);
    }
    void Cancel() override { m_usb->Cancel(); }
    void Close() override { m_usb->Close(); }

private:
    std::shared_ptr<CSimulatedInterface> m_usb;
};

// A bus with zero or one interface on it. Each successful open makes a new
// simulated interface, prepared by `prepare` when set.
class CSimulatedBus : public CUsbBus
{
public:
    // Shared with the test, so presence, failure and prepare can change between opens, and opened
    // keeps each interface in open order.
    struct State
    {
        bool present = false;
        std::string failure;
        int searches = 0;
        std::function<void(CSimulatedInterface&)> prepare;
        std::vector<std::shared_ptr<CSimulatedInterface>> opened;
    };

    explicit CSimulatedBus(std::shared_ptr<State> state) : m_state(std::move(state)) {}
    std::unique_ptr<CUsbTransport> OpenInterface(std::string& failure) override
    {
        // Every call counts as a search, including failed ones.
        ++m_state->searches;
        // The caller's failure text is always overwritten: it is empty on success and also when
        // nothing is present.
        failure = m_state->failure;
        if (!failure.empty() || !m_state->present)
        {
            return nullptr;
        }
        std::shared_ptr<CSimulatedInterface> usb = std::make_shared<CSimulatedInterface>();
        if (m_state->prepare)
        {
            // prepare runs before the transport is handed out, so failure settings apply from the
            // first write.
            m_state->prepare(*usb);
        }
        m_state->opened.push_back(usb);
        return std::unique_ptr<CUsbTransport>(new CSimulatedTransport(usb));
    }

private:
    std::shared_ptr<State> m_state;
};

// The top of a test's engine tree: keeps what climbs up to it.
class CRecordingRoot : public CEnginePart
{
public:
    CRecordingRoot() : CEnginePart(nullptr, TCmdClass::Engine) {}
    void HandleMacro(const CMacro&) override {}
    // Macros from every batch go into one flat list, so the batch boundaries are lost.
    void Post(const CMacroList& list) override
    {
        for (unsigned int i = 0; i < list.GetCount(); ++i)
        {
            posted.push_back(list.GetMacro(i));
        }
    }
    void Notify(const CMacro& macro) override { notified.push_back(macro); }
    void Invalidate() override {}

    // The notification codes raised by parts of the given class.
    std::vector<uint32_t> Codes(TCmdClass classId) const
    {
        std::vector<uint32_t> codes;
        for (const CMacro& macro : notified)
        {
            if (macro.GetClassId() == classId && macro.GetCommand() == TCmdCommand::Notify)
            {
                codes.push_back(macro.GetValue().GetUnsigned());
            }
        }
        return codes;
    }

    std::vector<CMacro> posted;
    std::vector<CMacro> notified;
};

// Installs a logger for one test.
class CScopedLogger
{
public:
    CScopedLogger() : m_logger(2) { SetLogSink(&m_logger); }
    // The destructor sets the sink to null, so entries logged after the test are not counted.
    ~CScopedLogger() { SetLogSink(nullptr); }
    // Counts entries that match both source and text exactly.
    int Count(const std::string& source, const std::string& text) const
    {
        int count = 0;
        for (const CLogEntry& entry : m_logger.GetEntries())
        {
            count += entry.source == source && entry.text == text ? 1 : 0;
        }
        return count;
    }
    int CountSource(const std::string& source) const
    {
        int count = 0;
        for (const CLogEntry& entry : m_logger.GetEntries())
        {
            count += entry.source == source ? 1 : 0;
        }
        return count;
    }

private:
    CLogger m_logger;
};

// Waits for a state that another thread brings about, within the bound.
inline bool WaitUntil(const std::function<bool()>& condition)
{
    // Polls with yield and no sleep. A condition that already holds returns true at once, and
    // false comes only once the deadline has passed with the condition still false.
    const auto deadline = std::chrono::steady_clock::now() + kTestBound;
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > deadline)
        {
            return false;
        }
        std::this_thread::yield();
    }
    return true;
}
