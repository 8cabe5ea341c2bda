/*
 * Implements the proxy tree node. A node reaches the engine only through its root, builds its
 * index path from its owners, and is found again on the way down by class id and the index at its
 * level. HandleMacro splits incoming macros into notices, digests, count answers for a child list,
 * and property answers. Notices pass through OnNotice, then the notice table, then the request-all
 * set or a child list's count request. Destruction runs Release once, announcing before the child
 * lists destroy their nodes.
 */
#include "proxy/core/PrxNode.h"

#include "engine/core/NotifyCode.h"
#include "engine/core/Value.h"
#include "proxy/core/Proxy.h"

#include <cstdint>
#include <cmath>

namespace
{
// This is the table every class uses unless it overrides GetNoticeTable: no request-all set and no
// entries, so its notices ask for nothing.
const CPrxNoticeTable kEmptyTable({}, {});
} // namespace

CPrxNode::CPrxNode(CProxy* root, TCmdClass classId)
    : m_root(root), m_owner(nullptr), m_classId(classId), m_level(-1)
{
}

// A child's level is its owner's plus one: the child of a top proxy (-1) uses level 0, and that
// child's own child uses level 1. Without an owner there is no root and the level is -1.
CPrxNode::CPrxNode(CPrxNode* owner, TCmdClass classId)
    : m_root(owner ? owner->GetRoot() : nullptr), m_owner(owner), m_classId(classId),
      m_level(owner ? owner->GetLevel() + 1 : -1)
{
}

CPrxNode::~CPrxNode()
{
    // Deleted without Destroy: the derived parts are gone already, so the
    // announcement comes late, but the children still go properly.
    Release();
}

void CPrxNode::Destroy(CPrxNode* node)
{
    if (!node)
    {
        return;
    }
    node->Release();
    delete node;
}

void CPrxNode::Release()
{
    // m_released makes the announcement happen once: after Destroy has released a node, the
    // destructor's call returns here.
    if (m_released)
    {
        return;
    }
    m_released = true;
    // Whatever holds this proxy drops it first, then its observers hear the
    // end, all while every member is still whole; the children follow.
    if (m_root)
    {
        m_root->GetCleaner().OnReleased(this);
    }
    Notify(NOTIFY_RELEASE);
    ReleaseChildren();
}

void CPrxNode::ReleaseChildren()
{
    for (auto it = m_childLists.rbegin(); it != m_childLists.rend(); ++it)
    {
        (*it)->DestroyAll();
    }
}

int CPrxNode::GetIndex() const
{
    return m_owner ? m_owner->IndexOfChild(this) : -1;
}

void CPrxNode::FillPath(CMacro& macro) const
{
    // A top proxy (-1) writes nothing, and a level past the macro's levels stops before recursing,
    // so the owners' levels are not written either. Example: a node at level 1 with index 4, whose
    // owner at level 0 has index 2, ends with 2 at level 0 and 4 at level 1.
    if (m_level < 0 || m_level >= CMacro::kLevels)
    {
        return;
    }
    if (m_owner)
    {
        m_owner->FillPath(macro);
    }
    macro.SetIndex(m_level, GetIndex());
}

CMacro CPrxNode::MakeMacro(TCmdCommand command) const
{
    CMacro macro(m_classId, command);
    FillPath(macro);
    return macro;
}

CPrxChildListBase* CPrxNode::GetChildList(size_t index) const
{
    return index < m_childLists.size() ? m_childLists[index].get() : nullptr;
}

CPrxChildListBase* CPrxNode::FindChildList(TCmdClass childClass) const
{
    for (const auto& list : m_childLists)
    {
        if (list->GetChildClass() == childClass)
        {
            return list.get();
        }
    }
    return nullptr;
}

int CPrxNode::IndexOfChild(const CPrxNode* child) const
{
    for (const auto& list : m_childLists)
    {
        const int index = list->IndexOfNode(child);
        if (index >= 0)
        {
            return index;
        }
    }
    return -1;
}

CPrxChildListBase* CPrxNode::FindRoute(TCmdClass classId) const
{
    for (const auto& list : m_childLists)
    {
        if (list->Accepts(classId))
        {
            return list.get();
        }
    }
    return nullptr;
}

CPrxChildListBase* CPrxNode::FindCountList(TCmdCommand command) const
{
    for (const auto& list : m_childLists)
    {
        if (list->GetCountCommand() == command)
        {
            return list.get();
        }
    }
    return nullptr;
}

// ---------------------------------------------------------------------------
// Receiving

CPrxNode* CPrxNode::Locate(const CMacro& macro)
{
    if (macro.GetClassId() == m_classId)
    {
        return this;
    }
    CPrxChildListBase* list = FindRoute(macro.GetClassId());
    // The child's index sits at the level below this node's; for a top proxy that is level 0.
    const int level = m_level + 1;
    if (!list || level >= CMacro::kLevels)
    {
        return nullptr;
    }
    const int32_t index = macro.GetIndex(level);
    // A negative index, or one for which GetNode gives null, finds nothing.
    CPrxNode* child = index >= 0 ? list->GetNode(static_cast<size_t>(index)) : nullptr;
    return child ? child->Locate(macro) : nullptr;
}

void CPrxNode::Route(const CMacro& macro)
{
    if (macro.GetClassId() == m_classId)
    {
        HandleMacro(macro);
        return;
    }
    CPrxChildListBase* list = FindRoute(macro.GetClassId());
    const int level = m_level + 1;
    if (!list || level >= CMacro::kLevels)
    {
        return;
    }
    // A negative level or one past the children drops the macro.
    const int32_t index = macro.GetIndex(level);
    CPrxNode* child = index >= 0 ? list->GetNode(static_cast<size_t>(index)) : nullptr;
    if (child)
    {
        child->Route(macro);
    }
}

void CPrxNode::HandleMacro(const CMacro& macro)
{
    // Notices and digest answers come first, then a count command declared by one of the child
    // lists, which brings that list to the answered count. Only what is left counts as a property
    // answer.
    const TCmdCommand command = macro.GetCommand();
    if (command == TCmdCommand::Notify)
    {
        HandleNotice(macro.GetValue().GetUnsigned(), macro);
    }
    else if (command == TCmdCommand::ccDigest)
    {
        HandleDigest(macro);
    }
    else if (CPrxChildListBase* list = FindCountList(command))
    {
        list->Reconcile(macro.GetValue().GetUnsigned());
    }
    else
    {
        TakeAnswer(macro);
    }
}

void CPrxNode::HandleNotice(uint32_t code, const CMacro& notice)
{
    if (OnNotice(code, notice))
    {
        return;
    }
    // The table decides only when the class did not handle the code itself. A listed code's action
    // ends the handling, even for NOTIFY_UNKNOWN.
    const CPrxNoticeTable& table = GetNoticeTable();
    if (const CPrxNoticeTable::SEntry* entry = table.Find(code))
    {
        switch (entry->action)
        {
        case CPrxNoticeTable::Ask:
            for (TCmdCommand command : entry->requests)
            {
                Request(command);
            }
            break;
        case CPrxNoticeTable::Relay:
            Notify(static_cast<int>(code));
            break;
        case CPrxNoticeTable::All:
            for (TCmdCommand command : table.GetRequestAll())
            {
                Request(command);
            }
            break;
        case CPrxNoticeTable::Ignore:
            break;
        }
        return;
    }
    // NOTIFY_UNKNOWN, when the table does not list it, asks for the whole request-all set.
    if (code == NOTIFY_UNKNOWN)
    {
        for (TCmdCommand command : table.GetRequestAll())
        {
            Request(command);
        }
        return;
    }
    // A child list's own code from the engine asks for that list's count.
    for (const auto& list : m_childLists)
    {
        if (static_cast<uint32_t>(list->GetListCode()) == code && code != NOTIFY_UNKNOWN)
        {
            Request(list->GetCountCommand());
        }
    }
    // Any other code is ignored: it names nothing this class mirrors.
}

void CPrxNode::HandleDigest(const CMacro& answer)
{
    // When the engine's digest differs from the one computed over the mirrored fields, the mirror
    // has drifted, so everything is asked for again.
    if (answer.GetValue().GetDigest() != GetDigest())
    {
        RefreshMirror();
    }
}

void CPrxNode::RefreshMirror()
{
    // The refresh goes through HandleMacro as a local NOTIFY_UNKNOWN notice, so OnNotice and a
    // table entry for that code get their say before the request-all set.
    CMacro notice = MakeMacro(TCmdCommand::Notify);
    notice.SetValue(CValue(static_cast<uint32_t>(NOTIFY_UNKNOWN)));
    HandleMacro(notice);
}

const CPrxNoticeTable& CPrxNode::GetNoticeTable() const
{
    return kEmptyTable;
}

// ---------------------------------------------------------------------------
// Sending

void CPrxNode::Send(const CMacroList& list)
{
    if (m_root)
    {
        m_root->Send(list);
    }
}

void CPrxNode::SendStructural(const CMacroList& list, const std::vector<SPrxCountExpectation>& counts)
{
    if (m_root)
    {
        m_root->SendStructural(list, counts);
    }
}

SPrxCountExpectation CPrxNode::ExpectCount(const CPrxChildListBase& list, int64_t delta) const
{
    // From the count the list will have once the additions still on their
    // way have landed.
    return list.GetPending().Expect(delta);
}

void CPrxNode::Request(TCmdCommand command)
{
    Request(MakeMacro(command));
}

void CPrxNode::Request(const CMacro& request, bool trackAnswer)
{
    if (m_root)
    {
        m_root->QueueRequest(request, this, trackAnswer);
    }
}

void CPrxNode::Invalidate()
{
    // Stopping at a node that is already stale keeps repeated changes from climbing to the root
    // each time.
    if (IsDigestStale())
    {
        return;
    }
    CSubject::Invalidate();
    if (m_owner)
    {
        m_owner->Invalidate();
    }
}

int32_t CPrxNode::ReadIndex(const CValue& value)
{
    // Example: 3.9 gives 3 and -2.7 gives -2. 3e9 lies above INT32_MAX after truncation and gives
    // -1, like NaN and infinity.
    const float number = value.GetFloat();
    if (!std::isfinite(number))
    {
        return -1;
    }
    // The comparison is made in double, which holds both int bounds exactly, so the cast below
    // never goes out of range.
    const double truncated = std::trunc(static_cast<double>(number));
    if (truncated < static_cast<double>(INT32_MIN) || truncated > static_cast<double>(INT32_MAX))
    {
        return -1;
    }
    return static_cast<int32_t>(truncated);
}
