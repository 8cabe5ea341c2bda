#pragma once

#include "engine/core/CmdVocabulary.h"
#include "engine/core/Macro.h"
#include "engine/core/MacroList.h"
#include "engine/core/Subject.h"
#include "proxy/core/PrxChildList.h"
#include "proxy/core/PrxCountExpectation.h"
#include "proxy/core/PrxNoticeTable.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CProxy;
class CValue;

// The base of every proxy that mirrors an engine object, and the one place
// of the refresh protocol: addressing by index path, routing down the tree,
// notices through the class's notice table, answers, count answers that
// bring a child list in step, digest comparison, merged requests and the
// proper end of a proxy.
//
// A proxy's own index sits at the path level after its owner's (a top proxy
// uses none, its children level 0, and so on) and is looked up in the
// owner's child list at every use. Requests made while a batch is handled
// go to the root's request queue and leave merged at the end of the frame.
//
// A derived class gives its notice table, takes its answers in TakeAnswer
// (with Take, which notifies only a change), computes its digest over the
// same fields in the same order as its engine object, and declares its
// children with AddChildList in its constructor.
class CPrxNode : public CSubject
{
public:
    // A top proxy, owned by the root.
    CPrxNode(CProxy* root, TCmdClass classId);
    // A child; its root is the owner's.
    CPrxNode(CPrxNode* owner, TCmdClass classId);
    ~CPrxNode() override;
    CPrxNode(const CPrxNode&) = delete;
    CPrxNode& operator=(const CPrxNode&) = delete;

    // The one way to delete a proxy: it announces its end while whole (the
    // cleaner's hooks, then code 6 to its observers), its children go the
    // same way from the last to the first, then it is deleted.
    static void Destroy(CPrxNode* node);
    // The announcement of Destroy, once; a destructor that runs without it
    // makes it as a last resort.
    void Release();
    bool IsReleased() const { return m_released; }

    CProxy* GetRoot() const { return m_root; }
    CPrxNode* GetOwner() const { return m_owner; }
    TCmdClass GetClassId() const { return m_classId; }
    // The path level that holds this proxy's index; -1 for a top proxy.
    int GetLevel() const { return m_level; }
    // The position in the owner's child list; -1 without owner or when absent.
    int GetIndex() const;
    // A macro addressed to this object: its class, the command, its path.
    CMacro MakeMacro(TCmdCommand command) const;
    // Writes this object's path into the macro (deeper levels stay).
    void FillPath(CMacro& macro) const;

    // Delivers a macro from the engine to this proxy or the descendant it
    // addresses; a path leading nowhere drops it.
    virtual void Route(const CMacro& macro);
    // Executes a macro addressed to this proxy.
    virtual void HandleMacro(const CMacro& macro);
    // The proxy that Route would hand the macro to, or null.
    virtual CPrxNode* Locate(const CMacro& macro);
    // Asks for the request-all set, as a local notice 0 does.
    void RefreshMirror();

    // Sending, always through the root. A batch with an undo part enters
    // the history.
    void Send(const CMacroList& list);
    // A batch that adds, removes or moves children. With an undo part, the
    // counts it expects guard its undo and redo; without one it clears the
    // history, whose index-addressed steps it would invalidate.
    void SendStructural(const CMacroList& list, const std::vector<SPrxCountExpectation>& counts);
    // What a structural batch expects of one of this proxy's child lists.
    SPrxCountExpectation ExpectCount(const CPrxChildListBase& list, int64_t delta) const;
    // Queues a request to this object (its class and path) for the end of
    // the frame.
    void Request(TCmdCommand command);
    // Queues any request; see CPrxRequestQueue::Add.
    void Request(const CMacro& request, bool trackAnswer = true);

    // Marks the digest stale and passes the mark up to the root, stopping at
    // the first proxy already stale.
    void Invalidate() override;

    size_t GetCountChildList() const { return m_childLists.size(); }
    CPrxChildListBase* GetChildList(size_t index) const;
    CPrxChildListBase* FindChildList(TCmdClass childClass) const;
    // The child's position in its list; -1 when it is none of this proxy's.
    int IndexOfChild(const CPrxNode* child) const;

    // A Float that stands for an index: NaN, infinity and values outside the
    // int range read as -1; others are truncated toward zero.
    static int32_t ReadIndex(const CValue& value);

protected:
    // The class's notice table; the default lists nothing.
    virtual const CPrxNoticeTable& GetNoticeTable() const;
    // A first say on a notice (after code and table are known); true when
    // the class handled it itself.
    virtual bool OnNotice(uint32_t code, const CMacro& notice) { return false; }
    // An answer to one of the class's property requests.
    virtual void TakeAnswer(const CMacro& answer) {}

    // Stores a changed answer and notifies its code; an equal one changes
    // nothing. Floats compare exactly, so NaN always counts as a change.
    template <typename T> bool Take(T& field, const T& value, int code)
    {
        if (field == value)
        {
            return false;
        }
        field = value;
        Notify(code);
        return true;
    }

    // Declares a kind of child: its class id, how a new one is made, and the
    // count command that the engine answers with the number of them.
    template <typename T>
    CPrxChildList<T>& AddChildList(TCmdClass childClass, std::function<T*()> create,
                                   TCmdCommand countCommand = TCmdCommand::GetCount)
    {
        auto list = std::make_unique<CPrxChildList<T>>(this, childClass, countCommand, std::move(create));
        CPrxChildList<T>& reference = *list;
        m_childLists.push_back(std::move(list));
        return reference;
    }

private:
    void HandleNotice(uint32_t code, const CMacro& notice);
    void HandleDigest(const CMacro& answer);
    CPrxChildListBase* FindRoute(TCmdClass classId) const;
    CPrxChildListBase* FindCountList(TCmdCommand command) const;
    void ReleaseChildren();

    CProxy* m_root;
    CPrxNode* m_owner;
    TCmdClass m_classId;
    int m_level;
    bool m_released = false;
    std::vector<std::unique_ptr<CPrxChildListBase>> m_childLists;
};
