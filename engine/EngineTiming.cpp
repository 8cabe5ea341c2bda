/*
 * Keeps the engine thread on its period grid. Start sets the reference time after boot. Each tick
 * then calls BeginTick with its start time and EndTick with its work end, and acts on the returned
 * step. The surplus holds time owed from late ticks. EndTick pays a planned wait from the surplus
 * before it sleeps any of it.
 */
#include "engine/EngineTiming.h"

CEngineTiming::CEngineTiming(int32_t periodMs) : m_period(periodMs), m_surplus(periodMs) {}

void CEngineTiming::Start(int64_t nowMs)
{
    m_workEnd = nowMs;
    m_surplus = m_period;
    m_wait = 0;
}

void CEngineTiming::BeginTick(int64_t tickStartMs)
{
    m_tickStart = tickStartMs;
    // A wait above zero means the last EndTick planned a sleep, and the real gap replaces it. An
    // emergency wait of 150 that slept only 100 leaves the surplus at 0 - 150 + 100 = -50.
    if (m_wait > 0)
    {
        // Pay back the difference between the sleep we planned and the gap
        // that really passed since the work ended.
        m_surplus = m_surplus - m_wait + static_cast<int32_t>(tickStartMs - m_workEnd);
    }
    else
    {
        // No sleep was planned, so one period comes off the surplus; after Start the one-period
        // surplus drops to 0 on the first tick.
        m_surplus -= m_period;
    }
}

CEngineTimingStep CEngineTiming::EndTick(int64_t workEndMs)
{
    CEngineTimingStep step;
    m_workEnd = workEndMs;
    // With a 25 ms period and 10 ms of work the wait is 15; an overrun gives zero or less.
    m_wait = m_period - static_cast<int32_t>(workEndMs - m_tickStart);
    bool slept = false;
    if (m_wait <= 0)
    {
        m_surplus -= m_wait;
    }
    else if (m_surplus > m_wait)
    {
        // A surplus of 40 against a wait of 15 leaves 25 and skips the sleep.
        m_surplus -= m_wait;
        m_wait = 0;
    }
    else
    {
        // A surplus of 5 against a wait of 15 sleeps 10 and clears the surplus.
        m_wait -= m_surplus;
        if (m_wait > 0)
        {
            if (m_wait > kMaxSleepMs)
            {
                step.emergency = true;
                step.sleepMs = kMaxSleepMs;
            }
            else
            {
                step.sleepMs = m_wait;
            }
        }
        m_surplus = 0;
        slept = true;
    }
    // The cap is checked only after a pass that did not sleep.
    if (!slept && m_surplus > kMaxSurplusMs)
    {
        step.surplusReset = true;
        m_surplus = 0;
    }
    return step;
}
