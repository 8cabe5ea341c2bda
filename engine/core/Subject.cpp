/*
 * Keeps the observer list and the cached digest of a watched object. Notify tells every observer,
 * newest first, and then marks the digest stale, so the next GetDigest recomputes it through the
 * virtual ComputeDigest. Destruction announces the release code and then has each observer forget
 * this subject.
 */
#include "engine/core/Subject.h"

#include "engine/core/Observer.h"

#include <algorithm>

namespace
{
const int kNotifyRelease = 6;
}

CSubject::CSubject() = default;

CSubject::CSubject(const CSubject&) {}

CSubject::~CSubject()
{
    // Qualified, so the release code goes straight to the observers and never through a derived
    // Notify.
    CSubject::Notify(kNotifyRelease);
    // Each observer forgets this subject; an observer attached more than
    // once is visited again but has nothing left to forget.
    std::vector<CObserver*> observers(m_observers);
    // The copy is walked, so the loop is unaffected if an observer changes the live list while it
    // forgets this subject.
    for (auto it = observers.rbegin(); it != observers.rend(); ++it)
    {
        (*it)->Unobserve(this);
    }
    m_observers.clear();
}

CSubject& CSubject::operator=(const CSubject&)
{
    return *this;
}

void CSubject::Attach(CObserver* observer)
{
    if (observer)
    {
        m_observers.push_back(observer);
    }
}

void CSubject::Detach(CObserver* observer)
{
    if (observer)
    {
        m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer), m_observers.end());
    }
}

void CSubject::Notify(int code)
{
    UpdateObservers(code);
    Invalidate();
}

void CSubject::Invalidate()
{
    m_digestStale = true;
}

CDigest CSubject::ComputeDigest()
{
    return CDigest();
}

CDigest CSubject::GetDigest()
{
    if (m_digestStale)
    {
        m_digest = ComputeDigest();
        // Cleared only after the recompute, so a ComputeDigest that throws leaves the digest
        // stale.
        m_digestStale = false;
    }
    return m_digest;
}

void CSubject::NotifyNow(int code)
{
    CSubject::Notify(code);
}

void CSubject::UpdateObservers(int code)
{
    // "i-- > 0" counts down without wrapping the unsigned index below zero: a size of 3 visits 2,
    // 1, 0.
    for (size_t i = m_observers.size(); i-- > 0;)
    {
        // Skip positions that an observer emptied by detaching others.
        if (i < m_observers.size())
        {
            m_observers[i]->Update(this, code);
        }
    }
}
