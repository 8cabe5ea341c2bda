#include "proxy/core/PrxChildList.h"

#include "engine/core/Digest.h"
#include "engine/core/NotifyCode.h"
#include "proxy/core/PrxNode.h"
#include "util/Log.h"

#include <algorithm>
#include <mutex>
#include <set>

namespace
{
// One line per class for the life of the program: a show that trips the
// limit would otherwise log it on every count answer.
void LogCountAboveLimit(TCmdClass childClass, uint32_t count)
{
    static std::mutex mutex;
    static std::set<int32_t> logged;
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (!logged.insert(static_cast<int32_t>(childClass)).second)
        {
            return;
        }
    }
    LogMessage("Proxy", "count " + std::to_string(count) + " of class " +
                            std::to_string(static_cast<int32_t>(childClass)) + " above " +
                            std::to_string(CPrxChildListBase::kMaxCount) + "; mirroring the first " +
                            std::to_string(CPrxChildListBase::kMaxCount));
}
} // namespace

CPrxChildListBase::CPrxChildListBase(CPrxNode* owner, TCmdClass childClass, TCmdCommand countCommand)
    : m_owner(owner), m_childClass(childClass), m_countCommand(countCommand), m_pending(*this)
{
}

CPrxChildListBase::~CPrxChildListBase()
{
    // The owner releases its children before it goes; this only catches a
    // list that outlived that.
    DestroyAll();
}

int CPrxChildListBase::IndexOfNode(const CPrxNode* node) const
{
    if (!node)
    {
        return -1;
    }
    const auto it = std::find(m_nodes.begin(), m_nodes.end(), node);
    return it == m_nodes.end() ? -1 : static_cast<int>(it - m_nodes.begin());
}

CPrxChildListBase& CPrxChildListBase::Routes(std::initializer_list<TCmdClass> classes)
{
    m_routes.insert(m_routes.end(), classes.begin(), classes.end());
    return *this;
}

CPrxChildListBase& CPrxChildListBase::SetListCode(int code)
{
    m_listCode = code;
    return *this;
}

CPrxChildListBase& CPrxChildListBase::UseLocalRefresh()
{
    m_localRefresh = true;
    return *this;
}

bool CPrxChildListBase::Accepts(TCmdClass classId) const
{
    return classId == m_childClass || std::find(m_routes.begin(), m_routes.end(), classId) != m_routes.end();
}

bool CPrxChildListBase::Shrink(size_t count)
{
    bool changed = false;
    // From the back, for every class: the children that stay keep their
    // positions, so requests already on their way still reach them.
    while (m_nodes.size() > count)
    {
        CPrxNode* last = m_nodes.back();
        m_nodes.pop_back();
        CPrxNode::Destroy(last);
        changed = true;
    }
    return changed;
}

bool CPrxChildListBase::Grow(size_t count)
{
    bool changed = false;
    while (m_nodes.size() < count)
    {
        CPrxNode* node = Create();
        if (!node)
        {
            break;
        }
        m_nodes.push_back(node);
        changed = true;
    }
    return changed;
}

void CPrxChildListBase::Reconcile(uint32_t count, bool refreshAll)
{
    if (count > kMaxCount)
    {
        LogCountAboveLimit(m_childClass, count);
        count = kMaxCount;
    }
    const bool shrunk = Shrink(count);
    const bool grown = Grow(count);
    // Children whose engine object moved to another position correct
    // themselves too, so every child is asked, old and new.
    for (size_t i = 0; i < m_nodes.size(); ++i)
    {
        CPrxNode* child = m_nodes[i];
        if (m_localRefresh || refreshAll)
        {
            child->RefreshMirror();
        }
        else if (m_owner)
        {
            m_owner->Request(child->MakeMacro(TCmdCommand::ccDigest));
        }
    }
    if ((shrunk || grown) && m_owner)
    {
        m_owner->Notify(m_listCode);
    }
}

void CPrxChildListBase::Resize(size_t count)
{
    Shrink(count);
    Grow(count);
}

CPrxNode* CPrxChildListBase::InsertAt(size_t index)
{
    if (m_nodes.size() >= kMaxCount)
    {
        return nullptr;
    }
    CPrxNode* node = Create();
    if (node)
    {
        m_nodes.insert(m_nodes.begin() + static_cast<long>(std::min(index, m_nodes.size())), node);
    }
    return node;
}

bool CPrxChildListBase::DestroyAt(size_t index)
{
    if (index >= m_nodes.size())
    {
        return false;
    }
    CPrxNode* node = m_nodes[index];
    m_nodes.erase(m_nodes.begin() + static_cast<long>(index));
    CPrxNode::Destroy(node);
    return true;
}

void CPrxChildListBase::DestroyAll()
{
    Shrink(0);
}

void CPrxChildListBase::AddDigests(CDigestBuilder& builder) const
{
    for (CPrxNode* node : m_nodes)
    {
        builder.AddDigest(node->GetDigest());
    }
}
