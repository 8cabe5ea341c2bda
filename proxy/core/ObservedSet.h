#pragma once

#include "engine/core/Observer.h"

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

    size_t GetCount() const { return m_subjects.size(); }
    TSubject* Get(size_t index) const { return index < m_subjects.size() ? m_subjects[index] : nullptr; }
    size_t GetMaximumCount() const { return m_maximumCount; }

private:
    std::vector<TSubject*> m_subjects;
    size_t m_maximumCount;
};
