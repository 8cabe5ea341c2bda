/*
 * Keeps an ordered list of release hooks under increasing ids and runs them for each proxy that
 * announces its end. CPrxCleanerLink ties one registration to its holder's life and removes it on
 * destruction, reset or move-assignment. Through the weak pointer from GetLiveness, it skips
 * removal once the cleaner is gone.
 */
#include "proxy/core/PrxCleaner.h"

#include <algorithm>
#include <utility>

// m_self points back at this object. Links keep only weak pointers to it, and those expire when
// the cleaner, and with it m_self, is destroyed.
CPrxCleaner::CPrxCleaner() : m_self(std::make_shared<CPrxCleaner*>(this)) {}

int CPrxCleaner::Add(const Hook& hook)
{
    if (!hook)
    {
        // An empty hook gets 0, an id never handed out because ids start at 1, so a link holding
        // it does nothing on Reset.
        return 0;
    }
    const int id = m_nextId++;
    m_hooks.push_back(SEntry{id, hook});
    return id;
}

void CPrxCleaner::Remove(int id)
{
    m_hooks.erase(
        std::remove_if(m_hooks.begin(), m_hooks.end(), [id](const SEntry& entry) { return entry.id == id; }),
        m_hooks.end());
}

void CPrxCleaner::Clear()
{
    m_hooks.clear();
}

void CPrxCleaner::OnReleased(CPrxNode* node)
{
    if (!node || m_hooks.empty())
    {
        return;
    }
    // A hook may change the list: walk a copy, skipping hooks removed meanwhile.
    const std::vector<SEntry> hooks(m_hooks);
    for (const SEntry& entry : hooks)
    {
        const bool present = std::any_of(m_hooks.begin(), m_hooks.end(),
                                         [&entry](const SEntry& other) { return other.id == entry.id; });
        // Hooks added during the walk are not in the copy, so they first run for the next released
        // proxy.
        if (present)
        {
            entry.hook(node);
        }
    }
}

// ---------------------------------------------------------------------------

CPrxCleanerLink::CPrxCleanerLink(CPrxCleaner& cleaner, const CPrxCleaner::Hook& hook)
    : m_cleaner(cleaner.GetLiveness()), m_id(cleaner.Add(hook))
{
}

CPrxCleanerLink::~CPrxCleanerLink()
{
    Reset();
}

CPrxCleanerLink::CPrxCleanerLink(CPrxCleanerLink&& other) noexcept
    : m_cleaner(std::move(other.m_cleaner)), m_id(other.m_id)
{
    other.m_cleaner.reset();
    other.m_id = 0;
}

CPrxCleanerLink& CPrxCleanerLink::operator=(CPrxCleanerLink&& other) noexcept
{
    if (this != &other)
    {
        Reset();
        m_cleaner = std::move(other.m_cleaner);
        m_id = other.m_id;
        other.m_cleaner.reset();
        other.m_id = 0;
    }
    return *this;
}

void CPrxCleanerLink::Reset()
{
    if (CPrxCleaner* cleaner = GetCleaner())
    {
        cleaner->Remove(m_id);
    }
    m_cleaner.reset();
    m_id = 0;
}

CPrxCleaner* CPrxCleanerLink::GetCleaner() const
{
    const std::shared_ptr<CPrxCleaner*> alive = m_cleaner.lock();
    return alive && m_id != 0 ? *alive : nullptr;
}
