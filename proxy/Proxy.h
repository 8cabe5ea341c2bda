#pragma once

#include "engine/core/MacroList.h"
#include "engine/core/Subject.h"

#include <cstdint>
#include <deque>

class CEngine;

// The interface's road to the engine: batches go into the engine's inbox,
// and those that carry an undo part are kept for Undo and Redo.
class CProxy : public CSubject
{
public:
    static const size_t kMaxHistory = 16;

    explicit CProxy(CEngine* engine);
    ~CProxy() override;

    void Send(const CMacroList& list);
    void Undo();
    void Redo();
    // Forgets every undo and redo step.
    void ClearHistory();

    CEngine* GetEngine() const { return m_engine; }
    size_t GetCountUndo() const { return m_undo.size(); }
    size_t GetCountRedo() const { return m_redo.size(); }
    uint32_t GetCountSent() const { return m_sent; }

private:
    CEngine* m_engine;
    // Newest first.
    std::deque<CMacroList> m_undo;
    std::deque<CMacroList> m_redo;
    uint32_t m_sent = 0;
};
