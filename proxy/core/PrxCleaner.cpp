#include "proxy/core/PrxCleaner.h"

#include <algorithm>

int CPrxCleaner::Add(const Hook& hook)
{
    if (!hook)
    {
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
        if (present)
        {
            entry.hook(node);
        }
    }
}
