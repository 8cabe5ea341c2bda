#pragma once

#include <cstdint>

// What the engine thread does at the end of one tick.
struct CEngineTimingStep
{
    int32_t sleepMs = 0;       // how long to sleep now (0: go straight on)
    bool emergency = false;    // more than 100 ms was planned; only 100 ms is slept
    bool surplusReset = false; // the surplus ran over 5000 ms and was dropped
};

// The engine thread's period bookkeeping. Lateness is carried as a surplus
// and paid off from spare time, so tick starts stay on the period grid; a
// pass that cannot sleep gives up a period instead of running extra ticks.
// Times are milliseconds from any monotonic origin, so tests can step it.
class CEngineTiming
{
public:
    static const int32_t kMaxSleepMs = 100;
    static const int32_t kMaxSurplusMs = 5000;

    explicit CEngineTiming(int32_t periodMs);

    // End of the boot: the first tick is measured from here.
    void Start(int64_t nowMs);
    void BeginTick(int64_t tickStartMs);
    CEngineTimingStep EndTick(int64_t workEndMs);

    int32_t GetSurplus() const { return m_surplus; }
    int32_t GetWait() const { return m_wait; }

private:
    int32_t m_period;
    int32_t m_surplus;
    int32_t m_wait = 0;
    int64_t m_tickStart = 0;
    int64_t m_workEnd = 0;
};
