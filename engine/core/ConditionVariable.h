#pragma once

#include <SDL_mutex.h>

#include <cstdint>

// An SDL condition with its own mutex, as the output threads use it: the
// thread waits with a bound so that a signal sent without the mutex, and
// therefore possibly missed, delays it by at most that bound.
class CConditionVariable
{
public:
    CConditionVariable();
    ~CConditionVariable();
    CConditionVariable(const CConditionVariable&) = delete;
    CConditionVariable& operator=(const CConditionVariable&) = delete;

    // False when SDL could not create the condition or its mutex; every
    // operation then does nothing and a wait returns at once.
    bool IsValid() const { return m_condition && m_mutex; }

    void Lock();
    void Unlock();
    void Signal();
    // Waits, with the mutex held by the caller, until signalled or until
    // the given number of milliseconds has passed. True when signalled.
    bool Wait(uint32_t timeoutMs);

private:
    SDL_cond* m_condition = nullptr;
    SDL_mutex* m_mutex = nullptr;
};
