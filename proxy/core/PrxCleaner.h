#pragma once

#include <functional>
#include <vector>

class CPrxNode;

// Hears of every proxy that is being destroyed, while it is still whole, and
// passes it to the hooks registered here: whatever keeps plain pointers to
// proxies (the root's selections, the fixture selection, the programmer's
// streams) registers one and drops the proxy there. The root owns the one
// cleaner; the proxies reach it through their root.
class CPrxCleaner
{
public:
    using Hook = std::function<void(CPrxNode* released)>;

    // Returns the hook's id, for Remove.
    int Add(const Hook& hook);
    void Remove(int id);
    void Clear();
    size_t GetCount() const { return m_hooks.size(); }

    // Called by a proxy announcing its end; the hooks run in the order they
    // were added. A hook may add or remove hooks.
    void OnReleased(CPrxNode* node);

private:
    struct SEntry
    {
        int id;
        Hook hook;
    };
    std::vector<SEntry> m_hooks;
    int m_nextId = 1;
};
