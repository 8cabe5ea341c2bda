/*
 * Declares the condition-variable wake; both flags are read and written only under m_lock, and
 * copying is deleted because the mutex and condition variable cannot be copied.
 */
#pragma once

#include "engine/devices/ThreadWake.h"

#include <condition_variable>
#include <mutex>

// The real wake: a condition variable with a kept signal.
class CThreadWakeCondition : public CThreadWake
{
public:
    CThreadWakeCondition() = default;
    CThreadWakeCondition(const CThreadWakeCondition&) = delete;
    CThreadWakeCondition& operator=(const CThreadWakeCondition&) = delete;

    bool Wait(uint32_t timeoutMs) override;
    void Signal() override;
    void Cancel() override;

private:
    std::mutex m_lock;
    std::condition_variable m_condition;
    bool m_signalled = false;
    bool m_cancelled = false;
};
