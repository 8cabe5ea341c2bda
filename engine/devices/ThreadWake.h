#pragma once

#include <cstdint>

// How a service thread sleeps until it has work: woken by a signal or after
// a time-out. The output threads take it from their owner, so tests can step
// them instead of waiting for real time to pass.
class CThreadWake
{
public:
    virtual ~CThreadWake() = default;

    // Returns true when woken by a signal and false after the time-out. A
    // signal given while nobody waits is kept for the next wait, so a change
    // made just before the wait is never left lying for a whole time-out.
    virtual bool Wait(uint32_t timeoutMs) = 0;
    virtual void Signal() = 0;
    // Releases the present wait and every later one at once; used when the
    // thread is told to stop.
    virtual void Cancel() = 0;
};
