#pragma once

#include "engine/core/Macro.h"
#include "engine/core/MacroList.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

// The requests the proxies make while the engine's batches of one interface
// frame are handled, merged and held until the frame's end. However many
// notices reach one proxy in a frame, each distinct request leaves once; and
// a request whose answer is still on its way is not sent again, since that
// answer is computed after everything the engine announced before it.
//
// The engine answers the batches of its inbox in order, so the answer to a
// request of one flush proves that every request of the earlier flushes
// without an answer will never get one (the engine had nothing at that
// path). Such a request, and one that stays unanswered for a second, stops
// counting as on its way; if a twin of it was merged away meanwhile, the
// request is queued again so that nothing asked for is lost.
class CPrxRequestQueue
{
public:
    static constexpr double kOutstandingSeconds = 1.0;

    // Queues a request of the sender (the sender only keeps its requests
    // together in one batch). A request carrying a value is merged only with
    // an identical pending one and is not tracked. With trackAnswer, the
    // request counts as on its way once sent, until an answer of the same
    // class, command and path arrives; requests the engine answers in another
    // form (the channel answers of a universe) pass false. False when the
    // request was merged into one pending or on its way.
    bool Add(const CMacro& request, const void* sender, bool trackAnswer = true);

    // The pending requests, one batch per sender in the order the senders
    // first asked; the tracked ones count as on their way from now on.
    std::vector<CMacroList> TakePending();
    bool HasPending() const { return !m_groups.empty(); }

    // A macro from the engine other than a notice: the request it answers
    // is no longer on its way.
    void OnAnswer(const CMacro& answer);
    // Interface time, for requests that are never answered.
    void Advance(float seconds);
    // The interface time advanced so far, in seconds.
    double GetNow() const { return m_now; }
    size_t GetCountOutstanding() const { return m_outstanding.size(); }
    // How many requests were merged away since construction.
    uint32_t GetCountMerged() const { return m_merged; }
    void Clear();

private:
    struct SKey
    {
        int32_t classId;
        int32_t command;
        int32_t path[CMacro::kLevels];
        bool operator==(const SKey& other) const;
    };
    struct SKeyHash
    {
        size_t operator()(const SKey& key) const;
    };
    struct SGroup
    {
        const void* sender;
        CMacroList list;
    };
    struct SOutstanding
    {
        CMacro request;
        uint64_t generation;
        double sent;
        bool merged;
    };
    static SKey MakeKey(const CMacro& macro);
    static bool HasValues(const CMacro& macro);
    void Append(const CMacro& request, const void* sender);
    // Forgets an unanswered request, queueing it again when a twin was
    // merged into it.
    void Drop(const SOutstanding& entry);

    std::vector<SGroup> m_groups;
    // Value-less pending requests, and whether each is tracked once sent.
    std::unordered_map<SKey, bool, SKeyHash> m_pending;
    std::unordered_map<SKey, SOutstanding, SKeyHash> m_outstanding;
    uint64_t m_generation = 0;
    uint64_t m_oldestGeneration = 0;
    double m_now = 0.0;
    uint32_t m_merged = 0;
};
