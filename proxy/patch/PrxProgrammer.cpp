/*
 * Mirrors the engine's programmer: its list of streams, the record, load, delete, stack, release
 * and clear buttons with their LEDs, the page and the fine flag. A notice table maps each notify
 * code to the getter to ask. Answers land in TakeAnswer, which stores each one through Take with
 * its own notify code. Senders wrap commands in macro lists for Send. A cleaner link tells every
 * stream when a fixture or cell proxy goes, and ResolveAll rebinds streams after labels change.
 */
#include "proxy/patch/PrxProgrammer.h"

#include "engine/core/Digest.h"
#include "engine/core/MacroList.h"
#include "engine/core/NotifyCode.h"
#include "proxy/core/Proxy.h"
#include "proxy/patch/PrxFixtureSub.h"
#include "proxy/patch/PrxProgrammerStream.h"

namespace
{
// Turns a bare command number into the enum for commands that have no named member.
TCmdCommand Command(int code)
{
    return static_cast<TCmdCommand>(code);
}

// Notify codes of the programmer's properties (they have no names).
const int kCodePage = 171;
const int kCodeFine = 199;
const int kCodeButtonStack = 304;
const int kCodeButtonRecord = 305;
const int kCodeButtonRelease = 306;
const int kCodeButtonLoad = 307;
const int kCodeButtonClear = 308;
const int kCodeButtonDelete = 309;
const int kCodeLedStack = 310;
const int kCodeLedRecord = 311;
const int kCodeLedRelease = 312;
const int kCodeLedLoad = 313;
const int kCodeLedClear = 314;
const int kCodeLedDelete = 315;

const TCmdCommand kCommandSetButtonLoad = Command(360);
const TCmdCommand kCommandSetButtonDelete = Command(361);
const TCmdCommand kCommandSetButtonStack = Command(364);
const TCmdCommand kCommandSetPage = Command(366);
// The same number serves the GetFine request and the fine answer that TakeAnswer handles.
const TCmdCommand kCommandGetFine = Command(367);
const TCmdCommand kCommandSetFine = Command(368);
const TCmdCommand kCommandRemoveAttribute = Command(455);
const TCmdCommand kCommandSetDeleteMode = Command(456);
} // namespace

CPrxProgrammer::CPrxProgrammer(CProxy* root)
    : CPrxNode(root, TCmdClass::Programmer),
      m_streams(AddChildList<CPrxProgrammerStream>(TCmdClass::ProgrammerStream,
                                                   [this]() { return new CPrxProgrammerStream(this); })
                    .Routes({TCmdClass::ProgrammerChange})
                    .UseLocalRefresh())
{
    // Without a root there is no cleaner, so removed fixtures are never reported to the streams.
    if (root)
    {
        m_releases = CPrxCleanerLink(root->GetCleaner(),
                                     [this](CPrxNode* node)
                                     {
                                         // The cleaner reports every removed node; only fixture
                                         // and cell proxies concern the streams.
                                         if (CPrxFixtureSub* fixture = dynamic_cast<CPrxFixtureSub*>(node))
                                         {
                                             OnFixtureSubRemoved(fixture);
                                         }
                                     });
    }
}

CPrxProgrammer::~CPrxProgrammer()
{
    // Detached before Release, so the callback, which uses this, cannot run on a programmer being
    // torn down.
    m_releases.Reset();
    Release();
}

const CPrxNoticeTable& CPrxProgrammer::GetNoticeTable() const
{
    using T = CPrxNoticeTable;
    // Built once and shared by every programmer: the first list names the getters the table may
    // issue, and the second ties each code to them. NOTIFY_LIST asks for the count, and
    // NOTIFY_RELEASE is relayed without a request.
    static const CPrxNoticeTable table(
        {TCmdCommand::GetCount, TCmdCommand::ccGetPage, TCmdCommand::ccGetLedRecord,
         TCmdCommand::ccGetLedDelete, TCmdCommand::ccGetLedLoad, TCmdCommand::ccGetLedClear,
         TCmdCommand::ccGetLedRelease, TCmdCommand::ccGetLedStack, TCmdCommand::ccGetButtonRecord,
         TCmdCommand::ccGetButtonDelete, TCmdCommand::ccGetButtonLoad, TCmdCommand::ccGetButtonClear,
         TCmdCommand::ccGetButtonRelease, TCmdCommand::ccGetButtonStack, kCommandGetFine},
        {T::Asks(NOTIFY_LIST, {TCmdCommand::GetCount}), T::Relays(NOTIFY_RELEASE),
         T::Asks(kCodePage, {TCmdCommand::ccGetPage}), T::Asks(kCodeFine, {kCommandGetFine}),
         T::Asks(kCodeButtonStack, {TCmdCommand::ccGetButtonStack}),
         T::Asks(kCodeButtonRecord, {TCmdCommand::ccGetButtonRecord}),
         T::Asks(kCodeButtonRelease, {TCmdCommand::ccGetButtonRelease}),
         T::Asks(kCodeButtonLoad, {TCmdCommand::ccGetButtonLoad}),
         T::Asks(kCodeButtonClear, {TCmdCommand::ccGetButtonClear}),
         T::Asks(kCodeButtonDelete, {TCmdCommand::ccGetButtonDelete}),
         T::Asks(kCodeLedStack, {TCmdCommand::ccGetLedStack}),
         T::Asks(kCodeLedRecord, {TCmdCommand::ccGetLedRecord}),
         T::Asks(kCodeLedRelease, {TCmdCommand::ccGetLedRelease}),
         T::Asks(kCodeLedLoad, {TCmdCommand::ccGetLedLoad}),
         T::Asks(kCodeLedClear, {TCmdCommand::ccGetLedClear}),
         T::Asks(kCodeLedDelete, {TCmdCommand::ccGetLedDelete}),
         // Every other code, 4 among them, asks for the whole set.
         T::AsksAll(NOTIFY_MODIFIED)});
    return table;
}

// Streams ----------------------------------------------------------------------

uint32_t CPrxProgrammer::GetCountStream() const
{
    return static_cast<uint32_t>(m_streams.GetCount());
}

CPrxProgrammerStream* CPrxProgrammer::GetStream(uint32_t index) const
{
    return m_streams.Get(index);
}

int CPrxProgrammer::IndexOf(const CPrxProgrammerStream* stream) const
{
    return m_streams.IndexOf(stream);
}

// Returns the first stream whose fixture pointer equals the argument; a null argument matches a
// stream whose fixture is null.
CPrxProgrammerStream* CPrxProgrammer::FindStream(const CPrxFixtureSub* fixture) const
{
    for (uint32_t i = 0; i < GetCountStream(); ++i)
    {
        CPrxProgrammerStream* stream = m_streams.Get(i);
        if (stream->GetFixtureSub() == fixture)
        {
            return stream;
        }
    }
    return nullptr;
}

int CPrxProgrammer::IndexOfStream(const CPrxFixtureSub* fixture) const
{
    return m_streams.IndexOf(FindStream(fixture));
}

// True when any listed fixture has a stream holding the type. Fixtures without a stream are passed
// over, and an empty list gives false.
bool CPrxProgrammer::HasAttribute(uint32_t unitType, const std::vector<CPrxFixtureSub*>& fixtures) const
{
    for (const CPrxFixtureSub* fixture : fixtures)
    {
        const CPrxProgrammerStream* stream = FindStream(fixture);
        if (stream && stream->IndexOfAttribute(unitType) >= 0)
        {
            return true;
        }
    }
    return false;
}

// Stops at the first type found; an empty set or an empty list gives false.
bool CPrxProgrammer::HasAnyAttribute(const std::set<uint32_t>& unitTypes,
                                     const std::vector<CPrxFixtureSub*>& fixtures) const
{
    for (uint32_t unitType : unitTypes)
    {
        if (HasAttribute(unitType, fixtures))
        {
            return true;
        }
    }
    return false;
}

void CPrxProgrammer::OnFixtureSubRemoved(CPrxFixtureSub* fixture)
{
    // Counts down, so if a stream leaves the list during its own call, the ones still to visit
    // keep their indexes.
    for (uint32_t i = GetCountStream(); i-- > 0;)
    {
        m_streams.Get(i)->OnFixtureSubRemoved(fixture);
    }
}

void CPrxProgrammer::ResolveAll()
{
    for (uint32_t i = 0; i < GetCountStream(); ++i)
    {
        CPrxProgrammerStream* stream = m_streams.Get(i);
        // Its digest holds its fixture's label, which may be the one that
        // changed.
        stream->Invalidate();
        stream->ResolveAgain();
    }
}

// Senders ----------------------------------------------------------------------

void CPrxProgrammer::SendCommand(TCmdCommand command, const CValue& value)
{
    CMacro macro = MakeMacro(command);
    macro.SetValue(value);
    CMacroList list;
    list.Add(macro);
    Send(list);
}

void CPrxProgrammer::SetValue(uint32_t unitType, const CValue& value)
{
    CMacro macro = MakeMacro(TCmdCommand::SetValue);
    // Index0 is -1 here, while SetValues numbers each value from 0. The unit type travels as the
    // value and the setting as the second value.
    macro.SetIndex0(-1);
    macro.SetValue(CValue(unitType));
    macro.SetSecondValue(value);
    CMacroList list;
    list.Add(macro);
    Send(list);
}

void CPrxProgrammer::SetValues(uint32_t unitType, const std::vector<CValue>& values)
{
    CMacroList list;
    // While the delete LED is lit, the values are ignored. The attribute is removed and delete
    // mode is switched off in the same list, so one edit ends delete mode.
    if (m_ledDelete)
    {
        CMacro remove = MakeMacro(kCommandRemoveAttribute);
        remove.SetValue(CValue(unitType));
        list.Add(remove);
        CMacro leave = MakeMacro(kCommandSetDeleteMode);
        leave.SetValue(CValue(false));
        list.Add(leave);
    }
    else
    {
        // Two values give SetValue macros with Index0 0 and 1; an empty vector still sends an
        // empty list.
        for (size_t i = 0; i < values.size(); ++i)
        {
            CMacro macro = MakeMacro(TCmdCommand::SetValue);
            macro.SetIndex0(static_cast<int32_t>(i));
            macro.SetValue(CValue(unitType));
            macro.SetSecondValue(values[i]);
            list.Add(macro);
        }
    }
    Send(list);
}

void CPrxProgrammer::RemoveAttribute(uint32_t unitType)
{
    SendCommand(kCommandRemoveAttribute, CValue(unitType));
}

void CPrxProgrammer::SetDeleteMode(bool on)
{
    // Compared with the mirrored delete LED, so asking for the state already shown sends nothing.
    // The mirror changes only when the engine answers.
    if (on != m_ledDelete)
    {
        SendCommand(kCommandSetDeleteMode, CValue(on));
    }
}

// Presses and releases go out as bool values with no undo.
void CPrxProgrammer::SetButtonRecord(bool down)
{
    SendCommand(TCmdCommand::ccSetButtonRecord, CValue(down));
}

void CPrxProgrammer::SetButtonLoad(bool down)
{
    SendCommand(kCommandSetButtonLoad, CValue(down));
}

void CPrxProgrammer::SetButtonDelete(bool down)
{
    SendCommand(kCommandSetButtonDelete, CValue(down));
}

void CPrxProgrammer::SetButtonStack(bool down)
{
    SendCommand(kCommandSetButtonStack, CValue(down));
}

void CPrxProgrammer::SetButtonRelease(bool down)
{
    SendCommand(TCmdCommand::ccSetButtonRelease, CValue(down));
}

void CPrxProgrammer::SetButtonClear(bool down)
{
    SendCommand(TCmdCommand::ccSetButtonClear, CValue(down));
}

void CPrxProgrammer::SetPage(uint32_t page)
{
    SendCommand(kCommandSetPage, CValue(page));
}

void CPrxProgrammer::Flip()
{
    CMacroList list;
    list.Add(MakeMacro(TCmdCommand::ccFlip));
    Send(list);
}

void CPrxProgrammer::SetFlag367(bool fine)
{
    // Does nothing when the mirror already matches. The undo sets back the value mirrored at send
    // time.
    if (fine == m_fine)
    {
        return;
    }
    CMacro forward = MakeMacro(kCommandSetFine);
    forward.SetValue(CValue(fine));
    CMacro back = MakeMacro(kCommandSetFine);
    back.SetValue(CValue(m_fine));
    CMacroList list;
    list.Add(forward);
    list.AddUndo(back);
    Send(list);
}

// Answers ----------------------------------------------------------------------

void CPrxProgrammer::TakeAnswer(const CMacro& answer)
{
    // Read once for every answer, but used only by the flag cases; the page reads its own unsigned
    // value.
    const bool on = answer.GetValue().GetBool();
    switch (static_cast<int32_t>(answer.GetCommand()))
    {
    case static_cast<int32_t>(TCmdCommand::Add):
        // A new stream is announced with Add (its fixture's name) and a list
        // code, and nothing counts it: one count for all of a frame.
        Request(TCmdCommand::GetCount);
        break;
    // Each numbered answer updates one mirrored field and passes the matching notify code to Take;
    // commands not listed are ignored.
    case 347:
        Take(m_ledRecord, on, kCodeLedRecord);
        break;
    case 348:
        Take(m_ledLoad, on, kCodeLedLoad);
        break;
    case 349:
        Take(m_ledDelete, on, kCodeLedDelete);
        break;
    case 350:
        Take(m_ledClear, on, kCodeLedClear);
        break;
    case 351:
        Take(m_ledRelease, on, kCodeLedRelease);
        break;
    case 352:
        Take(m_ledStack, on, kCodeLedStack);
        break;
    case 353:
        Take(m_buttonRecord, on, kCodeButtonRecord);
        break;
    case 354:
        Take(m_buttonLoad, on, kCodeButtonLoad);
        break;
    case 355:
        Take(m_buttonDelete, on, kCodeButtonDelete);
        break;
    case 356:
        Take(m_buttonClear, on, kCodeButtonClear);
        break;
    case 357:
        Take(m_buttonRelease, on, kCodeButtonRelease);
        break;
    case 358:
        Take(m_buttonStack, on, kCodeButtonStack);
        break;
    case 365:
        Take(m_page, answer.GetValue().GetUnsigned(), kCodePage);
        break;
    case 367:
        Take(m_fine, on, kCodeFine);
        break;
    default:
        break;
    }
}

CDigest CPrxProgrammer::ComputeDigest()
{
    CDigestBuilder builder;
    // Thirteen flags in a fixed order, then the stream digests. Reordering them changes the digest
    // of an unchanged state.
    const bool flags[] = {m_ledRecord,     m_ledLoad,      m_ledDelete,  m_ledStack,     m_ledRelease,
                          m_ledClear,      m_buttonRecord, m_buttonLoad, m_buttonDelete, m_buttonStack,
                          m_buttonRelease, m_buttonClear,  m_fine};
    for (bool flag : flags)
    {
        builder.AddInt(flag ? 1 : 0);
    }
    m_streams.AddDigests(builder);
    return builder.GetDigest();
}
