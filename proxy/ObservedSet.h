#pragma once

#include "engine/core/Observer.h"

#include <algorithm>
#include <cstddef>
#include <vector>

// The subjects an interface object is currently watching, in the order they
// were added, with an upper limit on how many it holds.
template <typename TSubject>
class CObservedSet
{
public:
    explicit CObservedSet(size_t maximumCount = 0) : m_maximumCount(maximumCount) {}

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

    size_t GetCount() const { return m_subjects.size(); }
    TSubject* Get(size_t index) const { return index < m_subjects.size() ? m_subjects[index] : nullptr; }
    size_t GetMaximumCount() const { return m_maximumCount; }

private:
    std::vector<TSubject*> m_subjects;
    size_t m_maximumCount;
};
