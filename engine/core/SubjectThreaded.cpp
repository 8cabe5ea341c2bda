#include "engine/core/SubjectThreaded.h"

#include <algorithm>

namespace
{
const int kNotifyRelease = 6;
}

CSubjectThreaded::CSubjectThreaded() : m_mutexCell(new SDL_mutex*(SDL_CreateMutex())) {}

CSubjectThreaded::CSubjectThreaded(const CSubjectThreaded& other)
    : CSubject(other), m_mutexCell(new SDL_mutex*(SDL_CreateMutex()))
{
}

CSubjectThreaded::~CSubjectThreaded()
{
    // Observers hear of the end at once, on this thread, not through the
    // queue that is about to go.
    NotifyNow(kNotifyRelease);
    LockMutex();
    m_pending.clear();
    UnlockMutex();
    if (*m_mutexCell)
    {
        SDL_DestroyMutex(*m_mutexCell);
        *m_mutexCell = nullptr;
    }
    delete m_mutexCell;
    m_mutexCell = nullptr;
}

CSubjectThreaded& CSubjectThreaded::operator=(const CSubjectThreaded&)
{
    return *this;
}

void CSubjectThreaded::LockMutex() const
{
    if (m_mutexCell && *m_mutexCell)
    {
        SDL_mutexP(*m_mutexCell);
    }
    else
    {
        m_fallback.lock();
    }
}

void CSubjectThreaded::UnlockMutex() const
{
    if (m_mutexCell && *m_mutexCell)
    {
        SDL_mutexV(*m_mutexCell);
    }
    else
    {
        m_fallback.unlock();
    }
}

void CSubjectThreaded::Notify(int code)
{
    LockMutex();
    if (std::find(m_pending.begin(), m_pending.end(), code) == m_pending.end())
    {
        m_pending.push_back(code);
    }
    UnlockMutex();
}

void CSubjectThreaded::Deliver()
{
    LockMutex();
    try
    {
        // An observer may queue a further code on this thread; the size is
        // read again so that it is delivered in this same pass.
        for (size_t i = 0; i < m_pending.size(); ++i)
        {
            UpdateObservers(m_pending[i]);
        }
    }
    catch (...)
    {
        m_pending.clear();
        UnlockMutex();
        throw;
    }
    m_pending.clear();
    UnlockMutex();
}

unsigned int CSubjectThreaded::GetCountPending() const
{
    LockMutex();
    unsigned int count = static_cast<unsigned int>(m_pending.size());
    UnlockMutex();
    return count;
}
