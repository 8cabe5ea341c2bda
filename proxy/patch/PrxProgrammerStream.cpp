/*
 * Mirrors one programmer stream, whose changes form a child list that refreshes locally after each
 * count. Engine notices become count and fixture requests. The GetFixture answer goes to
 * SetFixtureByName, which resolves the name through the fixture manager and notifies only when the
 * resolved proxy differs. When a fixture proxy is removed, the stream clears its pointer and asks
 * for the name again.
 */
#include "proxy/patch/PrxProgrammerStream.h"

#include "engine/core/Digest.h"
#include "engine/core/NotifyCode.h"
#include "proxy/core/Proxy.h"
#include "proxy/patch/PrxFixtureManager.h"
#include "proxy/patch/PrxFixtureSub.h"
#include "proxy/patch/PrxProgrammer.h"
#include "proxy/patch/PrxProgrammerChange.h"

CPrxProgrammerStream::CPrxProgrammerStream(CPrxProgrammer* programmer)
    : CPrxNode(programmer, TCmdClass::ProgrammerStream),
      m_changes(AddChildList<CPrxProgrammerChange>(TCmdClass::ProgrammerChange,
                                                   [this]() { return new CPrxProgrammerChange(this); })
                    .UseLocalRefresh()),
      m_programmer(programmer)
{
}

uint32_t CPrxProgrammerStream::GetCountChange() const
{
    return static_cast<uint32_t>(m_changes.GetCount());
}

CPrxProgrammerChange* CPrxProgrammerStream::GetChange(uint32_t index) const
{
    return m_changes.Get(index);
}

int CPrxProgrammerStream::IndexOfChange(const CPrxProgrammerChange* change) const
{
    return m_changes.IndexOf(change);
}

int CPrxProgrammerStream::IndexOfAttribute(uint32_t unitType) const
{
    // Scans from the front, so when two changes share a unit type the lower index wins.
    for (uint32_t i = 0; i < GetCountChange(); ++i)
    {
        if (m_changes.Get(i)->GetAttribute() == unitType)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::string CPrxProgrammerStream::GetFixtureName() const
{
    return m_fixture ? m_fixture->GetLabel() : std::string();
}

void CPrxProgrammerStream::SetFixtureByName(const std::string& name)
{
    // With no root or no fixture manager the name resolves to null, which unresolves the stream if
    // it was resolved.
    CPrxFixtureManager* patch = GetRoot() ? GetRoot()->GetFixtureManager() : nullptr;
    CPrxFixtureSub* fixture = patch ? patch->FindSubByName(name) : nullptr;
    if (fixture != m_fixture)
    {
        m_fixture = fixture;
        Notify(NOTIFY_FIXTURE);
    }
}

void CPrxProgrammerStream::ResolveAgain()
{
    Request(TCmdCommand::GetFixture);
}

void CPrxProgrammerStream::OnFixtureSubRemoved(const CPrxFixtureSub* fixture)
{
    // A null argument never matches, even while the stream itself is unresolved.
    if (fixture && fixture == m_fixture)
    {
        m_fixture = nullptr;
        Notify(NOTIFY_FIXTURE);
        ResolveAgain();
    }
}

bool CPrxProgrammerStream::OnNotice(uint32_t code, const CMacro& notice)
{
    // A list notice asks only for the count, and a release asks for nothing. Any other code asks
    // for both the count and the fixture name.
    if (code == NOTIFY_LIST)
    {
        Request(TCmdCommand::GetCount);
    }
    else if (code != NOTIFY_RELEASE)
    {
        Request(TCmdCommand::GetCount);
        Request(TCmdCommand::GetFixture);
    }
    return true;
}

void CPrxProgrammerStream::TakeAnswer(const CMacro& answer)
{
    switch (answer.GetCommand())
    {
    case TCmdCommand::GetFixture:
        SetFixtureByName(answer.GetValue().GetText());
        break;
    case TCmdCommand::Add:
        // The engine announces a new change of the stream with Add alone:
        // a list change, asked for by count.
        Request(TCmdCommand::GetCount);
        break;
    default:
        break;
    }
}

CDigest CPrxProgrammerStream::ComputeDigest()
{
    CDigestBuilder builder;
    // The digest follows the resolved proxy's label rather than the engine's name, so relabelling
    // the fixture changes it.
    builder.AddString(GetFixtureName());
    m_changes.AddDigests(builder);
    return builder.GetDigest();
}
