/*
 * Merges the proxies' requests into per-sender batches and tracks value-less ones after they are
 * sent. Add puts each request into m_groups and, when it has no value, keys it in m_pending by
 * class, command and path. TakePending moves the tracked keys into m_outstanding under a new
 * generation number and empties both. OnAnswer and Advance remove outstanding entries by answer or
 * by age, and Drop requeues any that absorbed a twin. Clear leaves the counters and the clock as
 * they are.
 */
#include "proxy/core/PrxRequestQueue.h"

#include <algorithm>

bool CPrxRequestQueue::SKey::operator==(const SKey& other) const
{
    return classId == other.classId && command == other.command &&
           std::equal(path, path + CMacro::kLevels, other.path);
}

size_t CPrxRequestQueue::SKeyHash::operator()(const SKey& key) const
{
    // Combines class, command and every path level; equality still compares all fields, so a
    // collision only costs lookup time.
    size_t hash = static_cast<size_t>(static_cast<uint32_t>(key.classId)) * 1000003u;
    hash ^= static_cast<size_t>(static_cast<uint32_t>(key.command)) + 0x9e3779b9u + (hash << 6) + (hash >> 2);
    for (int32_t level : key.path)
    {
        hash ^= static_cast<size_t>(static_cast<uint32_t>(level)) + 0x9e3779b9u + (hash << 6) + (hash >> 2);
    }
    return hash;
}

CPrxRequestQueue::SKey CPrxRequestQueue::MakeKey(const CMacro& macro)
{
    SKey key;
    key.classId = static_cast<int32_t>(macro.GetClassId());
    key.command = static_cast<int32_t>(macro.GetCommand());
    for (int level = 0; level < CMacro::kLevels; ++level)
    {
        key.path[level] = macro.GetIndex(level);
    }
    return key;
}

bool CPrxRequestQueue::HasValues(const CMacro& macro)
{
    return macro.GetValue().GetType() != vtUnknown || macro.GetSecondValue().GetType() != vtUnknown;
}

void CPrxRequestQueue::Append(const CMacro& request, const void* sender)
{
    auto group = std::find_if(m_groups.begin(), m_groups.end(),
                              [sender](const SGroup& g) { return g.sender == sender; });
    if (group == m_groups.end())
    {
        m_groups.push_back(SGroup{sender, CMacroList()});
        group = m_groups.end() - 1;
    }
    group->list.Add(request);
}

bool CPrxRequestQueue::Add(const CMacro& request, const void* sender, bool trackAnswer)
{
    // Valued requests are compared only with the same sender's pending batch, so the same value
    // from two senders goes out twice.
    if (HasValues(request))
    {
        auto group = std::find_if(m_groups.begin(), m_groups.end(),
                                  [sender](const SGroup& g) { return g.sender == sender; });
        if (group != m_groups.end())
        {
            for (unsigned int i = 0; i < group->list.GetCount(); ++i)
            {
                if (group->list.GetMacro(i) == request)
                {
                    ++m_merged;
                    return false;
                }
            }
        }
        Append(request, sender);
        return true;
    }
    const SKey key = MakeKey(request);
    auto outstanding = m_outstanding.find(key);
    // A twin already sent is not sent again; marking it merged lets Drop queue it again if its
    // answer never comes.
    if (outstanding != m_outstanding.end())
    {
        outstanding->second.merged = true;
        ++m_merged;
        return false;
    }
    auto pending = m_pending.find(key);
    if (pending != m_pending.end())
    {
        // Merged twins stay tracked only if every one of them asked for tracking.
        pending->second = pending->second && trackAnswer;
        ++m_merged;
        return false;
    }
    m_pending.emplace(key, trackAnswer);
    Append(request, sender);
    return true;
}

std::vector<CMacroList> CPrxRequestQueue::TakePending()
{
    std::vector<CMacroList> batches;
    if (m_groups.empty())
    {
        return batches;
    }
    ++m_generation;
    // With nothing outstanding this flush becomes the oldest generation, so its first answer drops
    // nothing.
    if (m_outstanding.empty())
    {
        m_oldestGeneration = m_generation;
    }
    batches.reserve(m_groups.size());
    for (SGroup& group : m_groups)
    {
        for (unsigned int i = 0; i < group.list.GetCount(); ++i)
        {
            const CMacro& request = group.list.GetMacro(i);
            if (HasValues(request))
            {
                continue;
            }
            const SKey key = MakeKey(request);
            auto pending = m_pending.find(key);
            if (pending != m_pending.end() && pending->second)
            {
                // Each value-less key appears once across all groups, since Add merged its twins.
                m_outstanding[key] = SOutstanding{request, m_generation, m_now, false};
            }
        }
        batches.push_back(group.list);
    }
    m_groups.clear();
    m_pending.clear();
    return batches;
}

void CPrxRequestQueue::Drop(const SOutstanding& entry)
{
    if (entry.merged)
    {
        const SKey key = MakeKey(entry.request);
        // Requeued under a null sender and as tracked; emplace fails when a twin is already
        // pending, and that twin then stands for it.
        if (m_pending.emplace(key, true).second)
        {
            Append(entry.request, nullptr);
        }
    }
}

void CPrxRequestQueue::OnAnswer(const CMacro& answer)
{
    if (m_outstanding.empty())
    {
        return;
    }
    auto found = m_outstanding.find(MakeKey(answer));
    if (found == m_outstanding.end())
    {
        return;
    }
    const uint64_t generation = found->second.generation;
    m_outstanding.erase(found);
    if (generation <= m_oldestGeneration)
    {
        return;
    }
    // Everything sent before the answered request has been answered by now.
    std::vector<SOutstanding> dropped;
    uint64_t oldest = generation;
    for (auto it = m_outstanding.begin(); it != m_outstanding.end();)
    {
        // Example: an answer to a generation-5 request drops outstanding entries of generations 3
        // and 4, keeps 5 and later, and the floor becomes 5.
        if (it->second.generation < generation)
        {
            dropped.push_back(it->second);
            it = m_outstanding.erase(it);
        }
        else
        {
            oldest = std::min(oldest, it->second.generation);
            ++it;
        }
    }
    m_oldestGeneration = oldest;
    for (const SOutstanding& entry : dropped)
    {
        Drop(entry);
    }
}

void CPrxRequestQueue::Advance(float seconds)
{
    // Zero, negative and NaN steps leave the clock and the entries untouched.
    if (!(seconds > 0.0f))
    {
        return;
    }
    m_now += static_cast<double>(seconds);
    std::vector<SOutstanding> dropped;
    for (auto it = m_outstanding.begin(); it != m_outstanding.end();)
    {
        // Example: a request sent at 2.5 drops once the clock reaches 3.5.
        if (m_now - it->second.sent >= kOutstandingSeconds)
        {
            dropped.push_back(it->second);
            it = m_outstanding.erase(it);
        }
        else
        {
            ++it;
        }
    }
    for (const SOutstanding& entry : dropped)
    {
        Drop(entry);
    }
}

void CPrxRequestQueue::Clear()
{
    m_groups.clear();
    m_pending.clear();
    m_outstanding.clear();
}
