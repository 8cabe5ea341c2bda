#pragma once

#include "proxy/core/PrxCountExpectation.h"

#include <cstdint>
#include <vector>

class CPrxChildListBase;

// The children a container has asked the engine to append whose count answer
// has not come back yet; each child list keeps its own. A second add or paste into the same container in
// the meantime must address the child it creates past those still on their
// way, or both batches would fill, and their undo would remove, one and the
// same child. An addition stops counting once the mirrored count covers it,
// or after a second without an answer (the engine refused it, or the
// container changed otherwise), so a lost one never shifts later additions.
class CPrxPendingAdditions
{
public:
    static constexpr double kPendingSeconds = 1.0;

    explicit CPrxPendingAdditions(const CPrxChildListBase& list);
    CPrxPendingAdditions(const CPrxPendingAdditions&) = delete;
    CPrxPendingAdditions& operator=(const CPrxPendingAdditions&) = delete;

    // The index a child appended now will take: the mirrored count, or past
    // the additions still on their way when those reach further.
    uint32_t GetNextIndex() const;
    // What a structural batch that changes the list by delta expects: from
    // the next index to the next index plus delta.
    SPrxCountExpectation Expect(int64_t delta) const;
    // Notes additions just sent (after the batch went out); they take the
    // indexes from GetNextIndex on.
    void Record(uint32_t additions);
    // Additions still counted as on their way.
    size_t GetCountPending() const;

private:
    void Prune() const;
    double Now() const;

    struct SEntry
    {
        // The list's count once the addition has landed.
        uint32_t expected;
        double sent;
    };
    const CPrxChildListBase& m_list;
    // Forgetting what has landed is no change a reader could see.
    mutable std::vector<SEntry> m_entries;
};
