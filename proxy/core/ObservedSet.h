#pragma once

#include "engine/core/Observer.h"
#include "proxy/core/Proxy.h"
#include "proxy/core/PrxCleaner.h"
#include "proxy/core/PrxNode.h"

#include <algorithm>
#include <cstddef>
#include <vector>

// The subjects an interface object is currently watching, in the order they
// were added, with an upper limit on how many it holds.
template <typename TSubject> class CObservedSet
{
public:
    static constexpr size_t kMaxObserved = 8192;

    // A maximum of 0 means no limit.
    explicit CObservedSet(size_t maximumCount = kMaxObserved) : m_maximumCount(maximumCount) {}
    CObservedSet(const CObservedSet&) = delete;
    CObservedSet& operator=(const CObservedSet&) = delete;

    // From now on a member that is being destroyed leaves the set at once,
    // so the set never holds a dead pointer until its next refill. Its
    // observer still hears the member's code 6 (the member's end detaches
    // it). The fillers call this with their source's cleaner; a second call
    // with the same cleaner changes nothing.
    void FollowReleases(CPrxCleaner& cleaner)
    {
        if (m_releases.GetCleaner() == &cleaner)
        {
            return;
        }
        m_releases = CPrxCleanerLink(cleaner,
                                     [this](CPrxNode* node)
                                     {
                                         if (TSubject* subject = dynamic_cast<TSubject*>(node))
                                         {
                                             Forget(subject);
                                         }
                                     });
    }
    bool FollowsReleases() const { return m_releases.GetCleaner() != nullptr; }

    // Adds the subject and observes it; false when the set is full or
    // already holds it.
    bool Add(TSubject* subject, CObserver* observer)
    {
        if (!subject || (m_maximumCount != 0 && m_subjects.size() >= m_maximumCount) || Contains(subject))
        {
            return false;
        }
        m_subjects.push_back(subject);
        if (observer)
        {
            observer->Observe(subject);
        }
        return true;
    }

    // Takes the subject out, keeping the order of the others, and stops
    // observing it (when an observer is given); false when it was not there.
    // A view calls it when a member announces its end, so the set never
    // holds a dead pointer until the next refill.
    bool Remove(TSubject* subject, CObserver* observer)
    {
        const auto it = std::find(m_subjects.begin(), m_subjects.end(), subject);
        if (it == m_subjects.end())
        {
            return false;
        }
        m_subjects.erase(it);
        if (observer)
        {
            observer->Unobserve(subject);
        }
        return true;
    }

    bool Contains(const TSubject* subject) const
    {
        return std::find(m_subjects.begin(), m_subjects.end(), subject) != m_subjects.end();
    }

    // Stops observing every subject (when an observer is given) and empties
    // the set; the maximum count stays.
    void Clear(CObserver* observer)
    {
        if (observer)
        {
            for (TSubject* subject : m_subjects)
            {
                observer->Unobserve(subject);
            }
        }
        m_subjects.clear();
    }

    // What every filler does: stops observing the members, empties the set,
    // then observes the subjects in walk order, skipping nulls, repeats and
    // those past the maximum. Without an observer the set stays empty.
    void Fill(const std::vector<TSubject*>& subjects, CObserver* observer)
    {
        Clear(observer);
        if (!observer)
        {
            return;
        }
        for (TSubject* subject : subjects)
        {
            Add(subject, observer);
        }
    }

    // Takes the subject out without touching its observation.
    bool Forget(const TSubject* subject)
    {
        const auto it = std::find(m_subjects.begin(), m_subjects.end(), subject);
        if (it == m_subjects.end())
        {
            return false;
        }
        m_subjects.erase(it);
        return true;
    }

    size_t GetCount() const { return m_subjects.size(); }
    TSubject* Get(size_t index) const { return index < m_subjects.size() ? m_subjects[index] : nullptr; }
    size_t GetMaximumCount() const { return m_maximumCount; }

private:
    std::vector<TSubject*> m_subjects;
    size_t m_maximumCount;
    CPrxCleanerLink m_releases;
};

// What every filler does once it has walked its source's children: the set
// follows the releases of the source's mirror from then on, stops observing
// its members, empties, and observes the walked children in walk order, up
// to its maximum. A missing set does nothing; a missing observer leaves the
// set empty.
template <typename TSubject>
void RefillObservedSet(CObserver* observer, CObservedSet<TSubject>* set, const CPrxNode* source,
                       const std::vector<TSubject*>& walked)
{
    if (!set)
    {
        return;
    }
    if (source && source->GetRoot())
    {
        set->FollowReleases(source->GetRoot()->GetCleaner());
    }
    set->Fill(walked, observer);
}
