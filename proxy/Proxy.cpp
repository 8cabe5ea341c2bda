/*
 * Sends macro lists to the engine and keeps bounded undo and redo stacks, newest at the front.
 * Undo and redo resend the inverted list and move it to the other stack, and every change of the
 * history notifies observers.
 */
#include "proxy/Proxy.h"

#include "engine/Engine.h"
#include "engine/core/NotifyCode.h"

CProxy::CProxy(CEngine* engine) : m_engine(engine) {}

CProxy::~CProxy() = default;

void CProxy::Send(const CMacroList& list)
{
    if (!m_engine || list.GetCount() == 0)
    {
        return;
    }
    if (list.IsUndoable())
    {
        m_undo.push_front(list);
        // Beyond kMaxHistory the oldest entry is dropped.
        if (m_undo.size() > kMaxHistory)
        {
            m_undo.pop_back();
        }
        // A new undoable action makes the redo history invalid.
        m_redo.clear();
        Notify(NOTIFY_UNKNOWN);
    }
    m_engine->Submit(list);
    ++m_sent;
}

void CProxy::Undo()
{
    if (!m_engine || m_undo.empty())
    {
        return;
    }
    CMacroList list = m_undo.front();
    m_undo.pop_front();
    list.Invert();
    m_redo.push_front(list);
    m_engine->Submit(list);
    Notify(NOTIFY_UNKNOWN);
}

void CProxy::Redo()
{
    if (!m_engine || m_redo.empty())
    {
        return;
    }
    CMacroList list = m_redo.front();
    m_redo.pop_front();
    list.Invert();
    m_undo.push_front(list);
    m_engine->Submit(list);
    Notify(NOTIFY_UNKNOWN);
}

void CProxy::ClearHistory()
{
    m_undo.clear();
    m_redo.clear();
    Notify(NOTIFY_UNKNOWN);
}
