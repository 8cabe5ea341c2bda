#include "engine/core/Observer.h"

#include "engine/core/Subject.h"

CObserver::CObserver() = default;

CObserver::~CObserver()
{
    UnobserveAll();
}

void CObserver::Update(CSubject*, int) {}

void CObserver::Observe(CSubject* subject)
{
    if (!subject)
    {
        return;
    }
    m_subjects.insert(subject);
    subject->Attach(this);
}

void CObserver::Unobserve(CSubject* subject)
{
    auto it = m_subjects.find(subject);
    if (it == m_subjects.end())
    {
        return;
    }
    try
    {
        subject->Detach(this);
    }
    catch (...)
    {
        // The subject must be forgotten whatever its Detach did.
    }
    m_subjects.erase(it);
}

bool CObserver::IsObserving(CSubject* subject) const
{
    return m_subjects.count(subject) != 0;
}

void CObserver::UnobserveAll()
{
    // Detach may not call back into this set, but take a copy anyway so a
    // subject that does cannot invalidate the walk.
    std::set<CSubject*> subjects;
    subjects.swap(m_subjects);
    for (CSubject* subject : subjects)
    {
        try
        {
            subject->Detach(this);
        }
        catch (...)
        {
        }
    }
}
