/*
 * Tracks appends that were sent to the engine for one child list and have not been answered yet,
 * so that a new append is addressed past them. Record stores, for each batch, the count the list
 * should reach and the interface time the batch went out. Prune drops an entry once the mirrored
 * count reaches it, or once the root request queue's clock has run a second past it. GetNextIndex,
 * Expect and GetCountPending prune first, so they read only live entries.
 */
#include "proxy/core/PrxPendingAdditions.h"

#include "proxy/core/Proxy.h"
#include "proxy/core/PrxChildList.h"
#include "proxy/core/PrxNode.h"

#include <algorithm>

CPrxPendingAdditions::CPrxPendingAdditions(const CPrxChildListBase& list) : m_list(list) {}

double CPrxPendingAdditions::Now() const
{
    const CPrxNode* owner = m_list.GetOwner();
    CProxy* root = owner ? owner->GetRoot() : nullptr;
    return root ? root->GetRequestQueue().GetNow() : 0.0;
}

void CPrxPendingAdditions::Prune() const
{
    const uint32_t count = static_cast<uint32_t>(m_list.GetCount());
    const double now = Now();
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                   [count, now](const SEntry& entry) {
                                       return entry.expected <= count || now - entry.sent >= kPendingSeconds;
                                   }),
                    m_entries.end());
}

uint32_t CPrxPendingAdditions::GetNextIndex() const
{
    Prune();
    uint32_t next = static_cast<uint32_t>(m_list.GetCount());
    for (const SEntry& entry : m_entries)
    {
        // Entries may land out of order, so the furthest one wins: a count of 4 with entries
        // expecting 6 and 7 gives 7.
        next = std::max(next, entry.expected);
    }
    return next;
}

SPrxCountExpectation CPrxPendingAdditions::Expect(int64_t delta) const
{
    const uint32_t base = GetNextIndex();
    SPrxCountExpectation expectation;
    if (const CPrxNode* owner = m_list.GetOwner())
    {
        expectation.container = owner->MakeMacro(TCmdCommand::Unknown);
    }
    expectation.childClass = m_list.GetChildClass();
    expectation.before = base;
    const int64_t after = static_cast<int64_t>(base) + delta;
    // A shrinking delta clamps at zero: base 2 with delta -5 gives after 0 instead of wrapping.
    expectation.after = static_cast<uint32_t>(after < 0 ? 0 : after);
    return expectation;
}

void CPrxPendingAdditions::Record(uint32_t additions)
{
    const CPrxNode* owner = m_list.GetOwner();
    CProxy* root = owner ? owner->GetRoot() : nullptr;
    // Without an engine nothing went out.
    if (additions == 0 || !root || !root->GetEngine())
    {
        return;
    }
    const uint32_t base = GetNextIndex();
    m_entries.push_back(SEntry{base + additions, Now()});
}

size_t CPrxPendingAdditions::GetCountPending() const
{
    Prune();
    return m_entries.size();
}
