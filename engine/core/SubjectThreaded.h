#pragma once

#include "engine/core/Subject.h"

#include <SDL_mutex.h>

#include <mutex>
#include <vector>

// A subject whose changes may be announced from any thread. Notify only
// queues the code (once while it is pending); Deliver calls the observers
// later on the thread that asks for it. Attach, Detach and Deliver must run
// on one thread: only the queue is guarded.
class CSubjectThreaded : public CSubject
{
public:
    CSubjectThreaded();
    // A copy is a new subject with its own mutex and nothing queued.
    CSubjectThreaded(const CSubjectThreaded& other);
    ~CSubjectThreaded() override;
    CSubjectThreaded& operator=(const CSubjectThreaded& other);

    void Notify(int code) override;
    virtual void Deliver();

    unsigned int GetCountPending() const;

private:
    void LockMutex() const;
    void UnlockMutex() const;

    std::vector<int> m_pending;
    SDL_mutex** m_mutexCell = nullptr;
    // Used only when SDL could not give a mutex, so that the queue stays
    // guarded across threads even then.
    mutable std::recursive_mutex m_fallback;
};
