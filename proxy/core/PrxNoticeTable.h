#pragma once

#include "engine/core/CmdVocabulary.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

// How one proxy class answers the engine's change notices: its request-all
// set (what it asks for on code 0, after a digest mismatch and when told to
// refresh) and one entry per code it knows. A code the table does not list
// is ignored, except 0; so a notice nobody planned for never costs a whole
// refresh, and a hot-path notice (a level, a position, an index) names the
// one property it asks for.
class CPrxNoticeTable
{
public:
    enum TAction
    {
        // Ask for the commands of the entry.
        Ask,
        // Nothing at all.
        Ignore,
        // Tell the proxy's own observers the same code (the engine object
        // announces its end, for example).
        Relay,
        // Ask for the request-all set.
        All,
    };
    struct SEntry
    {
        uint32_t code;
        TAction action;
        std::vector<TCmdCommand> requests;
    };

    CPrxNoticeTable(std::initializer_list<TCmdCommand> requestAll, std::initializer_list<SEntry> entries)
        : m_requestAll(requestAll), m_entries(entries)
    {
    }

    static SEntry Asks(uint32_t code, std::initializer_list<TCmdCommand> requests)
    {
        return SEntry{code, Ask, std::vector<TCmdCommand>(requests)};
    }
    static SEntry Ignores(uint32_t code) { return SEntry{code, Ignore, {}}; }
    static SEntry Relays(uint32_t code) { return SEntry{code, Relay, {}}; }
    static SEntry AsksAll(uint32_t code) { return SEntry{code, All, {}}; }

    const std::vector<TCmdCommand>& GetRequestAll() const { return m_requestAll; }
    // The entry of the code; null when the table does not list it.
    const SEntry* Find(uint32_t code) const
    {
        for (const SEntry& entry : m_entries)
        {
            if (entry.code == code)
            {
                return &entry;
            }
        }
        return nullptr;
    }
    const std::vector<SEntry>& GetEntries() const { return m_entries; }

private:
    std::vector<TCmdCommand> m_requestAll;
    std::vector<SEntry> m_entries;
};
