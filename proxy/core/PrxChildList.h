#pragma once

#include "engine/core/CmdVocabulary.h"
#include "proxy/core/PrxPendingAdditions.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

class CDigestBuilder;
class CPrxNode;

// One kind of child of a proxy, in the engine's order: child i mirrors the
// engine's child i. The owner declares it (CPrxNode::AddChildList) and it
// lives as long as the owner; its children are created and deleted here,
// by count answers, and nowhere else.
class CPrxChildListBase
{
public:
    // A count answer above this makes this many children (and a log line,
    // once per class).
    static constexpr uint32_t kMaxCount = 8192;

    CPrxChildListBase(CPrxNode* owner, TCmdClass childClass, TCmdCommand countCommand);
    virtual ~CPrxChildListBase();
    CPrxChildListBase(const CPrxChildListBase&) = delete;
    CPrxChildListBase& operator=(const CPrxChildListBase&) = delete;

    CPrxNode* GetOwner() const { return m_owner; }
    TCmdClass GetChildClass() const { return m_childClass; }
    // The children asked for whose count has not come back yet.
    CPrxPendingAdditions& GetPending() const { return m_pending; }
    TCmdCommand GetCountCommand() const { return m_countCommand; }
    int GetListCode() const { return m_listCode; }
    bool IsLocalRefresh() const { return m_localRefresh; }

    size_t GetCount() const { return m_nodes.size(); }
    CPrxNode* GetNode(size_t index) const { return index < m_nodes.size() ? m_nodes[index] : nullptr; }
    int IndexOfNode(const CPrxNode* node) const;

    // Further classes whose macros reach their object through these children
    // (a cue's streams and changes go through the cue).
    CPrxChildListBase& Routes(std::initializer_list<TCmdClass> classes);
    // The code the owner announces when children were created or deleted
    // (3 unless the class says otherwise); the same code from the engine
    // asks for the count.
    CPrxChildListBase& SetListCode(int code);
    // After a count answer, tell each child to ask for everything instead of
    // asking its digest (for children that keep no digest of their own).
    CPrxChildListBase& UseLocalRefresh();
    bool Accepts(TCmdClass classId) const;

    // A count answer: surplus children are deleted from the back, missing
    // ones appended; every child is then asked for its state, and the owner
    // announces the list code when the number changed. With refreshAll each
    // child asks for everything this once, as with a local refresh (for an
    // owner that has just found it may mirror another object: its children
    // then do too, including what their digests do not cover).
    void Reconcile(uint32_t count, bool refreshAll = false);
    // Brings the list to the count without asking or announcing anything:
    // for children that exist for the owner's whole life.
    void Resize(size_t count);
    // A new child at the position (the end when past it), for an engine
    // notice that names an insertion; the caller announces the change.
    CPrxNode* InsertAt(size_t index);
    // Deletes the child at the position, for an engine notice that names a
    // removal; false when there is none. The caller announces the change.
    bool DestroyAt(size_t index);
    // Deletes every child, the last first.
    void DestroyAll();
    // The children's digests in order.
    void AddDigests(CDigestBuilder& builder) const;

protected:
    virtual CPrxNode* Create() = 0;
    std::vector<CPrxNode*> m_nodes;

private:
    bool Grow(size_t count);
    bool Shrink(size_t count);

    CPrxNode* m_owner;
    TCmdClass m_childClass;
    TCmdCommand m_countCommand;
    std::vector<TCmdClass> m_routes;
    int m_listCode = 3;
    bool m_localRefresh = false;
    mutable CPrxPendingAdditions m_pending;
};

// A child list of one proxy class.
template <typename T> class CPrxChildList : public CPrxChildListBase
{
public:
    CPrxChildList(CPrxNode* owner, TCmdClass childClass, TCmdCommand countCommand, std::function<T*()> create)
        : CPrxChildListBase(owner, childClass, countCommand), m_create(std::move(create))
    {
    }

    // Null past the end.
    T* Get(size_t index) const { return static_cast<T*>(GetNode(index)); }
    T* InsertAt(size_t index) { return static_cast<T*>(CPrxChildListBase::InsertAt(index)); }
    // -1 when absent.
    int IndexOf(const T* child) const { return IndexOfNode(child); }

    CPrxChildList& Routes(std::initializer_list<TCmdClass> classes)
    {
        CPrxChildListBase::Routes(classes);
        return *this;
    }
    CPrxChildList& SetListCode(int code)
    {
        CPrxChildListBase::SetListCode(code);
        return *this;
    }
    CPrxChildList& UseLocalRefresh()
    {
        CPrxChildListBase::UseLocalRefresh();
        return *this;
    }

protected:
    CPrxNode* Create() override { return m_create ? m_create() : nullptr; }

private:
    std::function<T*()> m_create;
};
