#include "engine/core/ConditionVariable.h"

CConditionVariable::CConditionVariable() : m_condition(SDL_CreateCond()), m_mutex(SDL_CreateMutex()) {}

CConditionVariable::~CConditionVariable()
{
    // The owning thread may still hold the mutex when it tears the pair
    // down; release it before anything is destroyed.
    if (m_mutex)
    {
        SDL_mutexV(m_mutex);
    }
    if (m_condition)
    {
        SDL_DestroyCond(m_condition);
        m_condition = nullptr;
    }
    if (m_mutex)
    {
        SDL_DestroyMutex(m_mutex);
        m_mutex = nullptr;
    }
}

void CConditionVariable::Lock()
{
    if (m_mutex)
    {
        SDL_mutexP(m_mutex);
    }
}

void CConditionVariable::Unlock()
{
    if (m_mutex)
    {
        SDL_mutexV(m_mutex);
    }
}

void CConditionVariable::Signal()
{
    if (m_condition)
    {
        SDL_CondSignal(m_condition);
    }
}

bool CConditionVariable::Wait(uint32_t timeoutMs)
{
    if (!IsValid())
    {
        return false;
    }
    return SDL_CondWaitTimeout(m_condition, m_mutex, timeoutMs) == 0;
}
