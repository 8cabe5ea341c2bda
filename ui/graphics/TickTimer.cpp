/*
 * Runs the tick thread. The thread sleeps on the condition variable until an absolute deadline or
 * until the destructor sets the stop flag. It then calls the function with the lock released and
 * moves the deadline along the period's grid.
 */
#include "ui/graphics/TickTimer.h"

#include "platform/ThreadName.h"

// A period of 0 becomes 1 ms, so NextDeadline never divides by zero.
CTickTimer::CTickTimer(const std::string& threadName, uint32_t periodMs, const std::function<void()>& onTick)
    : m_threadName(threadName), m_period(std::chrono::milliseconds(periodMs > 0 ? periodMs : 1)),
      m_onTick(onTick)
{
    m_thread = std::thread(&CTickTimer::Run, this);
}

CTickTimer::~CTickTimer()
{
    {
        // Setting the flag under the lock means the thread cannot check the predicate and then
        // start waiting after the notify has already gone.
        std::lock_guard<std::mutex> guard(m_lock);
        m_stop = true;
    }
    m_stopped.notify_all();
    if (m_thread.joinable())
    {
        m_thread.join();
    }
}

CTickTimer::Clock::time_point CTickTimer::NextDeadline(Clock::time_point deadline, Clock::time_point now,
                                                       Clock::duration period)
{
    if (now < deadline)
    {
        return deadline;
    }
    // Example: deadline 100 ms, now 250 ms, period 50 ms gives 150 / 50 + 1 = 4 steps, so 300 ms.
    // A now equal to the deadline also moves one step.
    const auto missed = (now - deadline) / period + 1;
    return deadline + missed * period;
}

void CTickTimer::Run()
{
    SetCurrentThreadName(m_threadName);
    Clock::time_point deadline = Clock::now() + m_period;
    std::unique_lock<std::mutex> lock(m_lock);
    for (;;)
    {
        // One wake-up per tick: the wait ends at the deadline or at stop.
        if (m_stopped.wait_until(lock, deadline, [this]() { return m_stop; }))
        {
            return;
        }
        // The callback runs without the lock, so the destructor can set the stop flag while a tick
        // is in progress.
        lock.unlock();
        if (m_onTick)
        {
            m_onTick();
        }
        lock.lock();
        deadline = NextDeadline(deadline + m_period, Clock::now(), m_period);
    }
}
