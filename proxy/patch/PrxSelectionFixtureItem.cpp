/*
 * Mirrors one selection entry. Any notice except a release asks the engine for the entry's label,
 * and the answer is stored as the name and resolved through the fixture manager. A change of
 * resolved proxy notifies both the item and its selection, and the digest follows the resolved
 * proxy's label.
 */
#include "proxy/patch/PrxSelectionFixtureItem.h"

#include "engine/core/Digest.h"
#include "engine/core/NotifyCode.h"
#include "proxy/core/Proxy.h"
#include "proxy/patch/PrxFixtureManager.h"
#include "proxy/patch/PrxFixtureSub.h"
#include "proxy/patch/PrxSelectionFixture.h"

CPrxSelectionFixtureItem::CPrxSelectionFixtureItem(CPrxSelectionFixture* selection)
    : CPrxNode(selection, TCmdClass::SelectionFixtureItem), m_selection(selection)
{
}

void CPrxSelectionFixtureItem::SetFixtureSub(CPrxFixtureSub* fixture)
{
    // When the proxy is unchanged nothing is notified, so resolving again without a change stays
    // silent.
    if (fixture == m_fixture)
    {
        return;
    }
    m_fixture = fixture;
    Notify(NOTIFY_UNKNOWN);
    if (m_selection)
    {
        m_selection->Notify(NOTIFY_UNKNOWN);
    }
}

void CPrxSelectionFixtureItem::Resolve()
{
    // The digest holds the fixture's label, which may be what changed.
    Invalidate();
    CPrxFixtureManager* patch = GetRoot() ? GetRoot()->GetFixtureManager() : nullptr;
    // Without a root or a fixture manager, the held fixture stays as it was, though the digest is
    // still invalidated.
    if (patch)
    {
        SetFixtureSub(patch->FindSubByName(m_name));
    }
}

void CPrxSelectionFixtureItem::Unresolve()
{
    SetFixtureSub(nullptr);
}

bool CPrxSelectionFixtureItem::OnNotice(uint32_t code, const CMacro& notice)
{
    if (code == NOTIFY_RELEASE)
    {
        Notify(NOTIFY_RELEASE);
    }
    else
    {
        Request(TCmdCommand::GetLabel);
    }
    return true;
}

void CPrxSelectionFixtureItem::TakeAnswer(const CMacro& answer)
{
    if (answer.GetCommand() == TCmdCommand::GetLabel)
    {
        m_name = answer.GetValue().GetText();
        Resolve();
    }
}

CDigest CPrxSelectionFixtureItem::ComputeDigest()
{
    CDigestBuilder builder;
    builder.AddString(m_fixture ? m_fixture->GetLabel() : std::string());
    return builder.GetDigest();
}
