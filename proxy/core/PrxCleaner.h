#pragma once

#include <functional>
#include <memory>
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

    CPrxCleaner();
    CPrxCleaner(const CPrxCleaner&) = delete;
    CPrxCleaner& operator=(const CPrxCleaner&) = delete;

    // Returns the hook's id, for Remove.
    int Add(const Hook& hook);
    void Remove(int id);
    void Clear();
    size_t GetCount() const { return m_hooks.size(); }

    // Called by a proxy announcing its end; the hooks run in the order they
    // were added. A hook may add or remove hooks.
    void OnReleased(CPrxNode* node);

    // Whether this cleaner still exists, for registrations that may outlive it.
    std::weak_ptr<CPrxCleaner*> GetLiveness() const { return m_self; }

private:
    struct SEntry
    {
        int id;
        Hook hook;
    };
    std::vector<SEntry> m_hooks;
    int m_nextId = 1;
    std::shared_ptr<CPrxCleaner*> m_self;
};

// A hook registered for as long as its holder lives: for holders that may go
// before the root (a dialog's selection, a view's observed set) and may also
// outlive it. Its end removes the hook, and does nothing when the cleaner is
// gone already.
class CPrxCleanerLink
{
public:
    CPrxCleanerLink() = default;
    CPrxCleanerLink(CPrxCleaner& cleaner, const CPrxCleaner::Hook& hook);
    ~CPrxCleanerLink();
    CPrxCleanerLink(const CPrxCleanerLink&) = delete;
    CPrxCleanerLink& operator=(const CPrxCleanerLink&) = delete;
    CPrxCleanerLink(CPrxCleanerLink&& other) noexcept;
    CPrxCleanerLink& operator=(CPrxCleanerLink&& other) noexcept;

    // Removes the hook now.
    void Reset();
    // The cleaner the hook is registered with, while both exist; else null.
    CPrxCleaner* GetCleaner() const;

private:
    std::weak_ptr<CPrxCleaner*> m_cleaner;
    int m_id = 0;
};
