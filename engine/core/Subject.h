#pragma once

#include "engine/core/Digest.h"

#include <vector>

class CObserver;

// Something the interface watches. Observers are told of a change through
// Update (subject, change code); the newest observer hears it first. Like
// engine parts, a subject caches a digest that is recomputed only after a
// change has marked it stale, so a proxy can compare itself with the engine.
class CSubject
{
public:
    CSubject();
    // A copy is a new subject: nobody observes it yet.
    CSubject(const CSubject& other);
    virtual ~CSubject();
    // Observers and digest belong to the object, not to its value.
    CSubject& operator=(const CSubject& other);

    virtual void Attach(CObserver* observer);
    virtual void Detach(CObserver* observer);
    virtual void Notify(int code);
    virtual void Invalidate();
    virtual CDigest ComputeDigest();

    CDigest GetDigest();
    bool IsDigestStale() const { return m_digestStale; }
    // Notifies at once even where a derived subject queues its codes.
    void NotifyNow(int code);

    unsigned int GetCountObserver() const { return static_cast<unsigned int>(m_observers.size()); }

protected:
    // Calls every observer from the last attached to the first. The list
    // is read again at each step because an observer may detach itself.
    void UpdateObservers(int code);

private:
    std::vector<CObserver*> m_observers;
    bool m_digestStale = true;
    CDigest m_digest;
};
