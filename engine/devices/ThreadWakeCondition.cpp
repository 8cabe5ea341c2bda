/*
 * Implements the wake as one mutex over two flags and a condition variable: Signal sets a flag
 * that a single Wait consumes, and Cancel sets a flag that nothing ever clears.
 */
#include "engine/devices/ThreadWakeCondition.h"

#include <chrono>

bool CThreadWakeCondition::Wait(uint32_t timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_lock);
    const bool woken = m_condition.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                            [this]() { return m_signalled || m_cancelled; });
    // The signal is consumed even when the cancel flag woke the wait; the cancel flag stays set,
    // so later waits return at once.
    m_signalled = false;
    return woken;
}

void CThreadWakeCondition::Signal()
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_signalled = true;
    }
    m_condition.notify_all();
}

void CThreadWakeCondition::Cancel()
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_cancelled = true;
    }
    m_condition.notify_all();
}
