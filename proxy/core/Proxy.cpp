/*
 * Sends batches to the engine and keeps undo and redo as newest-first deques. Undo and Redo move
 * the front step across, inverting its list and resubmitting it. Before replay, a step's expected
 * child counts are checked against the mirror, with each container found through the class routing
 * table; any mismatch clears all history instead.
 */
#include "proxy/core/Proxy.h"

#include "engine/Engine.h"
#include "engine/core/NotifyCode.h"
#include "proxy/core/PrxNode.h"
#include "util/Log.h"

CProxy::CProxy(CEngine* engine) : m_engine(engine) {}

CProxy::~CProxy()
{
    LogMessage("Proxy", "Proxy received " + std::to_string(m_received) + " macros", 1);
    m_redo.clear();
    m_undo.clear();
}

void CProxy::Record(const CMacroList& list, const std::vector<SPrxCountExpectation>& counts)
{
    m_undo.push_front(SStep{list, counts});
    // Capped at 16 steps by dropping the oldest. A new step also empties redo, because those steps
    // were built on a state the new batch has left.
    while (m_undo.size() > kMaxHistory)
    {
        m_undo.pop_back();
    }
    m_redo.clear();
    Notify(NOTIFY_UNKNOWN);
}

void CProxy::Send(const CMacroList& list)
{
    // With no engine or an empty batch, nothing is recorded, sent or counted.
    if (!m_engine || list.GetCount() == 0)
    {
        return;
    }
    if (list.IsUndoable())
    {
        Record(list, {});
    }
    m_engine->Submit(list);
    ++m_sent;
}

void CProxy::SendStructural(const CMacroList& list, const std::vector<SPrxCountExpectation>& counts)
{
    if (!m_engine || list.GetCount() == 0)
    {
        return;
    }
    if (list.IsUndoable())
    {
        Record(list, counts);
    }
    else if (!m_undo.empty() || !m_redo.empty())
    {
        // The steps address children by index; after this batch those
        // indexes may name other objects.
        ClearHistory();
    }
    m_engine->Submit(list);
    ++m_sent;
}

bool CProxy::Matches(const SStep& step, bool afterDo)
{
    for (const SPrxCountExpectation& expected : step.counts)
    {
        CPrxNode* container = FindNode(expected.container);
        CPrxChildListBase* list = container ? container->FindChildList(expected.childClass) : nullptr;
        // Undo checks the front undo step against its after counts, since its do part was the last
        // applied; Redo checks against the before counts.
        const uint32_t want = afterDo ? expected.after : expected.before;
        if (!list || list->GetCount() != want)
        {
            return false;
        }
    }
    return true;
}

void CProxy::Forget()
{
    LogMessage("Proxy", "history no longer matches the show; cleared", 1);
    ClearHistory();
}

void CProxy::Undo()
{
    if (!m_engine || m_undo.empty())
    {
        return;
    }
    if (!Matches(m_undo.front(), true))
    {
        Forget();
        return;
    }
    SStep step = m_undo.front();
    m_undo.pop_front();
    // Redo keeps the inverted list and inverts it back, so both directions run from the same
    // stored step.
    step.list.Invert();
    m_redo.push_front(step);
    m_engine->Submit(step.list);
    Notify(NOTIFY_UNKNOWN);
}

void CProxy::Redo()
{
    if (!m_engine || m_redo.empty())
    {
        return;
    }
    if (!Matches(m_redo.front(), false))
    {
        Forget();
        return;
    }
    SStep step = m_redo.front();
    m_redo.pop_front();
    step.list.Invert();
    m_undo.push_front(step);
    m_engine->Submit(step.list);
    Notify(NOTIFY_UNKNOWN);
}

void CProxy::ClearHistory()
{
    m_redo.clear();
    m_undo.clear();
    Notify(NOTIFY_UNKNOWN);
}

void CProxy::QueueRequest(const CMacro& request, const void* sender, bool trackAnswer)
{
    if (m_engine)
    {
        m_requests.Add(request, sender, trackAnswer);
    }
}

void CProxy::FlushRequests()
{
    for (const CMacroList& list : m_requests.TakePending())
    {
        // Each merged list takes the normal send path, so an undoable one also enters the history.
        Send(list);
    }
}

void CProxy::SetRoutes(CPrxNode* proxy, std::initializer_list<int> classIds)
{
    for (int classId : classIds)
    {
        // Ids outside 0 to 77 are skipped; a later call for an id replaces its proxy.
        if (classId >= 0 && classId < kRoutedClasses)
        {
            m_routes[classId] = proxy;
        }
    }
}

void CProxy::RemoveRoutes(const CPrxNode* proxy)
{
    for (CPrxNode*& route : m_routes)
    {
        if (route == proxy)
        {
            route = nullptr;
        }
    }
}

CPrxNode* CProxy::GetTopProxy(int classId) const
{
    return classId >= 0 && classId < kRoutedClasses ? m_routes[classId] : nullptr;
}

CPrxNode* CProxy::FindNode(const CMacro& address) const
{
    CPrxNode* top = GetTopProxy(static_cast<int>(address.GetClassId()));
    // Only the class id picks the top proxy; that proxy resolves the rest of the address.
    return top ? top->Locate(address) : nullptr;
}
