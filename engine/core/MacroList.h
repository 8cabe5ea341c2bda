#pragma once

#include "engine/core/Macro.h"

#include <vector>

// A batch of messages sent as one unit: the do part is executed, the undo
// part restores the state before it. Inverting swaps the two parts.
class CMacroList
{
public:
    CMacroList() = default;

    void Add(const CMacro& macro) { m_do.push_back(macro); }
    void AddUndo(const CMacro& macro) { m_undo.push_back(macro); }

    unsigned int GetCount() const { return static_cast<unsigned int>(m_do.size()); }
    // An empty message past the end.
    const CMacro& GetMacro(unsigned int index) const;
    bool IsUndoable() const { return !m_undo.empty(); }
    void Invert() { m_do.swap(m_undo); }

    bool operator==(const CMacroList& other) const { return m_do == other.m_do && m_undo == other.m_undo; }

    void Swap(CMacroList& other)
    {
        m_do.swap(other.m_do);
        m_undo.swap(other.m_undo);
    }
    // Empties the batch for another use: storage for up to keep messages
    // stays for the next batch; more is given back.
    void Recycle(size_t keep);

private:
    std::vector<CMacro> m_do;
    std::vector<CMacro> m_undo;
};
