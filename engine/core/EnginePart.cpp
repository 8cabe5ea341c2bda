/*
 * Carries posts and notifications from any part up the parent chain to the parentless root. Keeps
 * each part's digest cached until a change marks that part and its ancestors stale, and answers
 * digest requests from that cache.
 */
#include "engine/core/EnginePart.h"

#include <utility>

CEnginePart::CEnginePart(CEnginePart* parent, TCmdClass classId) : m_classId(classId), m_parent(parent) {}

CEnginePart::~CEnginePart() = default;

void CEnginePart::Post(const CMacroList& list)
{
    if (m_parent)
    {
        m_parent->Post(list);
    }
}

void CEnginePart::PostOwned(CMacroList&& list)
{
    if (m_parent)
    {
        m_parent->PostOwned(std::move(list));
    }
    else
    {
        // Post is virtual, so at a root that overrides only Post the batch still arrives there, as
        // a copy.
        Post(list);
    }
}

void CEnginePart::PostSingle(const CMacro& macro)
{
    if (m_parent)
    {
        m_parent->PostSingle(macro);
    }
    else
    {
        CMacroList list;
        list.Add(macro);
        Post(list);
    }
}

void CEnginePart::Notify(const CMacro& macro)
{
    Invalidate();
    if (m_parent)
    {
        m_parent->Notify(macro);
    }
}

void CEnginePart::Invalidate()
{
    // An already stale part returns at once, so repeated changes before the next digest read stop
    // there instead of climbing to the root again.
    if (m_digestStale)
    {
        return;
    }
    m_digestStale = true;
    if (m_parent)
    {
        m_parent->Invalidate();
    }
}

CDigest CEnginePart::ComputeDigest()
{
    CDigestBuilder builder;
    return builder.GetDigest();
}

CDigest CEnginePart::GetDigest()
{
    // The flag starts true, so the first read computes; later reads reuse the cached digest until
    // Invalidate or Notify marks the part again.
    if (m_digestStale)
    {
        m_digest = ComputeDigest();
        m_digestStale = false;
    }
    return m_digest;
}

CMacro CEnginePart::MakeNotification(uint32_t code) const
{
    CMacro macro(m_classId, TCmdCommand::Notify);
    macro.SetValue(CValue(code));
    return macro;
}

void CEnginePart::NotifyCode(uint32_t code)
{
    Notify(MakeNotification(code));
}

void CEnginePart::PostAnswer(const CMacro& request, const CValue& value)
{
    CMacro answer(request);
    answer.ClearValues();
    answer.SetValue(value);
    PostSingle(answer);
}

bool CEnginePart::AnswerDigest(const CMacro& macro)
{
    // False for any other command, so the caller goes on to handle the message itself.
    if (macro.GetCommand() != TCmdCommand::ccDigest)
    {
        return false;
    }
    PostAnswer(macro, CValue(GetDigest()));
    return true;
}
