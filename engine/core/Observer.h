#pragma once

#include <set>

class CSubject;

// Something that reacts to the changes of subjects. It remembers what it
// observes so that neither side keeps a pointer to the other once either
// of them is gone.
class CObserver
{
public:
    CObserver();
    virtual ~CObserver();
    CObserver(const CObserver&) = delete;
    CObserver& operator=(const CObserver&) = delete;

    // Code 6 means the subject is being destroyed.
    virtual void Update(CSubject* subject, int code);

    // Observing a subject twice makes its notifications arrive twice.
    void Observe(CSubject* subject);
    void Unobserve(CSubject* subject);
    bool IsObserving(CSubject* subject) const;
    void UnobserveAll();

private:
    std::set<CSubject*> m_subjects;
};
