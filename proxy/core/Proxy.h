#pragma once

#include "engine/core/EngineReceiver.h"
#include "engine/core/MacroList.h"
#include "engine/core/Subject.h"
#include "proxy/core/PrxCleaner.h"
#include "proxy/core/PrxCountExpectation.h"
#include "proxy/core/PrxRequestQueue.h"
#include "proxy/core/ProxyServices.h"

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <vector>

class CEngine;
class CPrxNode;

// The interface's road to the engine: batches go into the engine's inbox,
// and those that carry an undo part are kept for Undo and Redo. It is also
// where the proxies' requests meet (merged, and sent at the end of each
// interface frame) and where the end of every proxy is announced to the
// cleaner. The root of the mirror derives from it.
class CProxy : public CSubject, public CEngineReceiver, public CProxyServices
{
public:
    static constexpr size_t kMaxHistory = 16;

    explicit CProxy(CEngine* engine);
    ~CProxy() override;

    // The root fills these three; here they do nothing.
    virtual void RequestAll() {}
    void Dispatch(const CMacroList& list) override {}
    virtual void Tick(float seconds) {}
    // Stale digest marks climb the proxy tree and end here.
    void Invalidate() override {}

    void Send(const CMacroList& list);
    // A batch that adds, removes or moves children. With an undo part, the
    // counts guard its undo and redo; without one, it clears the history.
    void SendStructural(const CMacroList& list, const std::vector<SPrxCountExpectation>& counts);
    void Undo();
    void Redo();
    // Forgets every undo and redo step.
    void ClearHistory();
    bool CanUndo() const { return !m_undo.empty(); }
    bool CanRedo() const { return !m_redo.empty(); }

    CEngine* GetEngine() const { return m_engine; }
    size_t GetCountUndo() const { return m_undo.size(); }
    size_t GetCountRedo() const { return m_redo.size(); }
    uint32_t GetCountSent() const { return m_sent; }
    // Batches received from the engine; only the root's dispatch counts them.
    uint32_t GetCountReceived() const { return m_received; }

    // Requests of the proxies, merged until FlushRequests sends them.
    void QueueRequest(const CMacro& request, const void* sender, bool trackAnswer = true);
    void FlushRequests();
    bool HasPendingRequests() const { return m_requests.HasPending(); }
    CPrxRequestQueue& GetRequestQueue() { return m_requests; }
    CPrxCleaner& GetCleaner() { return m_cleaner; }

    // The class ids a root routes by its table (78 and above are dropped).
    static constexpr int kRoutedClasses = 78;
    // The top proxy that takes the class's macros; null when none does.
    CPrxNode* GetTopProxy(int classId) const;
    // The proxy a macro addresses, as the root routes it; null when none.
    CPrxNode* FindNode(const CMacro& address) const;

protected:
    void CountReceived() { ++m_received; }
    // Makes the top proxy take the macros of the classes; a null proxy
    // removes them. Every removal happens before the proxy is destroyed.
    void SetRoutes(CPrxNode* proxy, std::initializer_list<int> classIds);
    void RemoveRoutes(const CPrxNode* proxy);

private:
    struct SStep
    {
        CMacroList list;
        std::vector<SPrxCountExpectation> counts;
    };
    void Record(const CMacroList& list, const std::vector<SPrxCountExpectation>& counts);
    // Whether the mirror holds the counts a step expects (after its do part,
    // or after its undo part).
    bool Matches(const SStep& step, bool afterDo);
    void Forget();

    CEngine* m_engine;
    // Newest first.
    std::deque<SStep> m_undo;
    std::deque<SStep> m_redo;
    uint32_t m_sent = 0;
    uint32_t m_received = 0;
    CPrxRequestQueue m_requests;
    CPrxCleaner m_cleaner;
    CPrxNode* m_routes[kRoutedClasses] = {};
};
