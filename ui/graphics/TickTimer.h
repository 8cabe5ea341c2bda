#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

// Calls a function at a fixed period from a thread of its own. The thread
// sleeps until the next absolute deadline, so it wakes once per tick and
// never drifts; ticks missed while the machine was busy are skipped, not
// delivered in a burst. The interface's event loop keeps its 20 Hz tick on
// the same grid of deadlines (NextDeadline) without a thread of its own.
class CTickTimer
{
public:
    typedef std::chrono::steady_clock Clock;

    CTickTimer(const std::string& threadName, uint32_t periodMs, const std::function<void()>& onTick);
    // Stops the thread and waits for it.
    ~CTickTimer();
    CTickTimer(const CTickTimer&) = delete;
    CTickTimer& operator=(const CTickTimer&) = delete;

    // The first deadline on the grid of the period that lies after now.
    static Clock::time_point NextDeadline(Clock::time_point deadline, Clock::time_point now,
                                          Clock::duration period);

private:
    void Run();

    std::string m_threadName;
    Clock::duration m_period;
    std::function<void()> m_onTick;
    std::mutex m_lock;
    std::condition_variable m_stopped;
    bool m_stop = false;
    std::thread m_thread;
};
