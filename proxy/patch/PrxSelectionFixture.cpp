/*
 * Mirrors the engine's fixture selection as a list of items, each of which resolves its engine
 * name to a fixture or cell proxy. Every selection change is sent to the engine as a macro list
 * carrying no value, a fixture label or a fixture index. The mirror itself changes only when the
 * engine answers with a count, except when a fixture proxy goes away: the cleaner link then drops
 * that entry at once. Whole-fixture queries count only resolved entries whose proxy has no parent.
 */
#include "proxy/patch/PrxSelectionFixture.h"

#include "engine/core/Digest.h"
#include "engine/core/MacroList.h"
#include "engine/core/NotifyCode.h"
#include "proxy/core/Proxy.h"
#include "proxy/patch/PrxFixture.h"
#include "proxy/patch/PrxFixtureSub.h"
#include "proxy/patch/PrxSelectionFixtureItem.h"

namespace
{
const TCmdCommand kCommandPreviousFixture = static_cast<TCmdCommand>(163);
const TCmdCommand kCommandNextFixture = static_cast<TCmdCommand>(164);
} // namespace

CPrxSelectionFixture::CPrxSelectionFixture(CProxy* root)
    : CPrxNode(root, TCmdClass::SelectionFixture),
      m_items(AddChildList<CPrxSelectionFixtureItem>(TCmdClass::SelectionFixtureItem,
                                                     [this]() { return new CPrxSelectionFixtureItem(this); })
                  .UseLocalRefresh())
{
    // Without a root there is no cleaner link, so the selection never hears of removed fixture
    // proxies.
    if (root)
    {
        m_releases = CPrxCleanerLink(root->GetCleaner(),
                                     [this](CPrxNode* node)
                                     {
                                         // Nodes that are not fixture or cell proxies are ignored.
                                         if (CPrxFixtureSub* fixture = dynamic_cast<CPrxFixtureSub*>(node))
                                         {
                                             OnFixtureSubRemoved(fixture);
                                         }
                                     });
    }
}

CPrxSelectionFixture::~CPrxSelectionFixture()
{
    // The link is reset first, so the cleaner cannot call back into a selection that is being
    // released.
    m_releases.Reset();
    Release();
}

// Reading --------------------------------------------------------------------

uint32_t CPrxSelectionFixture::GetCount() const
{
    return static_cast<uint32_t>(m_items.GetCount());
}

CPrxSelectionFixtureItem* CPrxSelectionFixture::GetItem(uint32_t index) const
{
    return m_items.Get(index);
}

CPrxFixtureSub* CPrxSelectionFixture::GetFixtureSub(uint32_t index) const
{
    const CPrxSelectionFixtureItem* item = m_items.Get(index);
    return item ? item->GetFixtureSub() : nullptr;
}

std::vector<CPrxFixtureSub*> CPrxSelectionFixture::GetFixtureSubs() const
{
    std::vector<CPrxFixtureSub*> fixtures;
    fixtures.reserve(GetCount());
    for (uint32_t i = 0; i < GetCount(); ++i)
    {
        fixtures.push_back(GetFixtureSub(i));
    }
    return fixtures;
}

CPrxSelectionFixtureItem* CPrxSelectionFixture::FindItem(const CPrxFixtureSub* fixture) const
{
    // A null fixture never matches, so an unresolved entry can never be found through it.
    if (!fixture)
    {
        return nullptr;
    }
    for (uint32_t i = 0; i < GetCount(); ++i)
    {
        CPrxSelectionFixtureItem* item = m_items.Get(i);
        if (item->GetFixtureSub() == fixture)
        {
            return item;
        }
    }
    return nullptr;
}

bool CPrxSelectionFixture::IsSelected(const CPrxFixtureSub* fixture) const
{
    return FindItem(fixture) != nullptr;
}

uint32_t CPrxSelectionFixture::CountWholeFixtures() const
{
    uint32_t count = 0;
    for (uint32_t i = 0; i < GetCount(); ++i)
    {
        const CPrxFixtureSub* fixture = GetFixtureSub(i);
        // An entry counts when it is resolved and its proxy has no parent. For example, the
        // entries fixture A, a cell of A, an unresolved entry and fixture B give 2.
        count += fixture && !fixture->GetParent() ? 1 : 0;
    }
    return count;
}

CPrxFixture* CPrxSelectionFixture::GetWholeFixture(uint32_t n) const
{
    for (uint32_t i = 0; i < GetCount(); ++i)
    {
        CPrxFixtureSub* fixture = GetFixtureSub(i);
        // The post-decrement compares before it decrements, and n counts down only on
        // whole-fixture entries, so n = 1 returns the second of them.
        if (fixture && !fixture->GetParent() && n-- == 0)
        {
            return fixture->GetFixture();
        }
    }
    return nullptr;
}

std::vector<CPrxFixture*> CPrxSelectionFixture::GetWholeFixtures() const
{
    std::vector<CPrxFixture*> fixtures;
    for (uint32_t i = 0; i < GetCount(); ++i)
    {
        CPrxFixtureSub* fixture = GetFixtureSub(i);
        if (fixture && !fixture->GetParent())
        {
            fixtures.push_back(fixture->GetFixture());
        }
    }
    return fixtures;
}

bool CPrxSelectionFixture::Supports(uint32_t unitType, ChannelFunction function) const
{
    for (uint32_t i = 0; i < GetCount(); ++i)
    {
        const CPrxFixtureSub* fixture = GetFixtureSub(i);
        if (!fixture)
        {
            continue;
        }
        // A virtual dimmer answers for dimmer and intensity effect alone, whatever the personality
        // says.
        if (fixture->HasVirtualDimmer() && (unitType == utDimmer || unitType == utIntensityFx))
        {
            return true;
        }
        const CPrxPersRef reference = fixture->GetPersRef();
        // Colour RGB is checked against the channel function, and every other unit type against
        // the personality as a whole.
        const bool supported = unitType == utColourRgb ? reference.HasFunction(utColourRgb, function)
                                                       : reference.Supports(static_cast<UnitType>(unitType));
        // The first supporting entry decides, and unresolved entries are skipped, so an empty or
        // wholly unresolved selection gives false.
        if (supported)
        {
            return true;
        }
    }
    return false;
}

// Commands -------------------------------------------------------------------

void CPrxSelectionFixture::SendCommand(TCmdCommand command)
{
    CMacroList list;
    list.Add(MakeMacro(command));
    Send(list);
}

void CPrxSelectionFixture::SendNamed(TCmdCommand command, const CPrxFixtureSub* fixture)
{
    // A null fixture sends nothing at all.
    if (!fixture)
    {
        return;
    }
    CMacro macro = MakeMacro(command);
    // The engine learns which fixture is meant from the label alone.
    macro.SetValue(CValue(fixture->GetLabel()));
    CMacroList list;
    list.Add(macro);
    Send(list);
}

void CPrxSelectionFixture::SendList(TCmdCommand command, const std::vector<CPrxFixtureSub*>& fixtures,
                                    bool clearFirst)
{
    CMacroList list;
    // The clear goes first in the same list, so the engine clears and adds in one send.
    if (clearFirst)
    {
        list.Add(MakeMacro(TCmdCommand::Clear));
    }
    for (const CPrxFixtureSub* fixture : fixtures)
    {
        // Null entries are skipped. A list holding only nulls, with no clear, still sends an empty
        // macro list.
        if (fixture)
        {
            CMacro macro = MakeMacro(command);
            macro.SetValue(CValue(fixture->GetLabel()));
            list.Add(macro);
        }
    }
    Send(list);
}

void CPrxSelectionFixture::Clear()
{
    SendCommand(TCmdCommand::Clear);
}

void CPrxSelectionFixture::ClearSubs()
{
    SendCommand(TCmdCommand::ccClearSubs);
}

void CPrxSelectionFixture::SelectAll()
{
    SendCommand(TCmdCommand::All);
}

void CPrxSelectionFixture::SelectAllFixtures()
{
    SendCommand(TCmdCommand::AllFixtures);
}

void CPrxSelectionFixture::SelectAllSubs()
{
    SendCommand(TCmdCommand::AllSubs);
}

void CPrxSelectionFixture::SelectPrevious()
{
    SendCommand(TCmdCommand::Previous);
}

void CPrxSelectionFixture::SelectNext()
{
    SendCommand(TCmdCommand::Next);
}

void CPrxSelectionFixture::SelectPreviousFixture()
{
    SendCommand(kCommandPreviousFixture);
}

void CPrxSelectionFixture::SelectNextFixture()
{
    SendCommand(kCommandNextFixture);
}

void CPrxSelectionFixture::Set(CPrxFixtureSub* fixture)
{
    SendNamed(TCmdCommand::Set, fixture);
}

void CPrxSelectionFixture::SetSubs(CPrxFixture* fixture)
{
    if (!fixture)
    {
        return;
    }
    CMacro macro = MakeMacro(TCmdCommand::ccSetSubs);
    // A whole fixture is sent by index, not by label.
    macro.SetIndex0(fixture->GetIndex());
    CMacroList list;
    list.Add(macro);
    Send(list);
}

void CPrxSelectionFixture::Toggle(CPrxFixtureSub* fixture)
{
    SendNamed(TCmdCommand::Toggle, fixture);
}

void CPrxSelectionFixture::Add(CPrxFixtureSub* fixture)
{
    SendNamed(TCmdCommand::Add, fixture);
}

void CPrxSelectionFixture::Remove(CPrxFixtureSub* fixture)
{
    SendNamed(TCmdCommand::Remove, fixture);
}

void CPrxSelectionFixture::SelectList(const std::vector<CPrxFixtureSub*>& fixtures)
{
    // Clears first only when the mirror holds entries. For example, with 3 entries shown it sends
    // Clear, then one Add per non-null fixture; with none shown the clear is left out.
    SendList(TCmdCommand::Add, fixtures, GetCount() > 0);
}

void CPrxSelectionFixture::AddList(const std::vector<CPrxFixtureSub*>& fixtures)
{
    SendList(TCmdCommand::Add, fixtures, false);
}

void CPrxSelectionFixture::ToggleList(const std::vector<CPrxFixtureSub*>& fixtures)
{
    SendList(TCmdCommand::Toggle, fixtures, false);
}

// Following the mirror -------------------------------------------------------

void CPrxSelectionFixture::OnFixtureSubRemoved(CPrxFixtureSub* fixture)
{
    if (!fixture)
    {
        return;
    }
    // When no entry holds the fixture, the index is negative and nothing changes.
    const int index = m_items.IndexOf(FindItem(fixture));
    if (index < 0)
    {
        return;
    }
    // The entry is destroyed at once instead of waiting for the engine's count, so no item keeps
    // the pointer that is going away.
    m_items.DestroyAt(static_cast<size_t>(index));
    // The engine holds each fixture once; should another entry name it
    // anyway, it keeps no pointer to what is going away.
    while (CPrxSelectionFixtureItem* other = FindItem(fixture))
    {
        other->Unresolve();
    }
    // A single notice covers both the removal and any unresolving.
    Notify(NOTIFY_UNKNOWN);
    // The proxy that went may only have mirrored another fixture (the
    // patch's count shrinks from the back), whose entry stays in the
    // engine: the count brings the entries back in step.
    Request(TCmdCommand::GetCount);
}

void CPrxSelectionFixture::ResolveAll()
{
    for (uint32_t i = 0; i < GetCount(); ++i)
    {
        // Each Resolve invalidates that item's digest and may notify the selection.
        m_items.Get(i)->Resolve();
    }
}

// Messages -------------------------------------------------------------------

bool CPrxSelectionFixture::OnNotice(uint32_t code, const CMacro& notice)
{
    // A release is passed on to this node's own listeners and asks the engine for nothing.
    if (code == NOTIFY_RELEASE)
    {
        Notify(NOTIFY_RELEASE);
        return true;
    }
    // An appended entry (103) is a list change too: the count and the local
    // refresh keep the engine's order, where entries brought in by groups
    // stay behind the ones selected one by one. Every notice of a frame
    // makes one count request.
    Request(TCmdCommand::GetCount);
    return true;
}

CDigest CPrxSelectionFixture::ComputeDigest()
{
    CDigestBuilder builder;
    // The digest is made of the items' digests alone.
    m_items.AddDigests(builder);
    return builder.GetDigest();
}
