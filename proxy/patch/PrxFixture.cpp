#include "proxy/patch/PrxFixture.h"

#include "engine/core/Digest.h"
#include "engine/core/MacroList.h"
#include "engine/core/NotifyCode.h"
#include "proxy/core/Proxy.h"
#include "proxy/patch/PrxFixtureManager.h"
#include "proxy/patch/PrxProgrammer.h"
#include "proxy/patch/PrxSelectionFixture.h"
#include "proxy/personality/PrxPersManufacturer.h"

#include <limits>

namespace
{
// Cells are made from the personality, never counted by the engine: their
// list answers no count command.
const TCmdCommand kNoCountCommand = static_cast<TCmdCommand>(std::numeric_limits<int32_t>::max());
const uint32_t kCodePanTilt = 24;
const uint32_t kCodeVirtualDimmer = 206;
const TCmdCommand kCommandSetInvertPan = static_cast<TCmdCommand>(257);
const TCmdCommand kCommandSetInvertTilt = static_cast<TCmdCommand>(259);
const TCmdCommand kCommandGetVirtualDimmer = static_cast<TCmdCommand>(261);
const TCmdCommand kCommandSetVirtualDimmer = static_cast<TCmdCommand>(262);
const TCmdCommand kCommandSetSwapPanTilt = static_cast<TCmdCommand>(263);
} // namespace

CPrxFixture::CPrxFixture(CPrxFixtureManager* manager, CPrxPersManager* persManager)
    : CPrxFixtureSub(manager, TCmdClass::Fixture, persManager),
      m_cells(AddChildList<CPrxFixtureSub>(
          TCmdClass::FixtureSub, [this]() { return new CPrxFixtureSub(this, GetPersManager()); },
          kNoCountCommand)),
      m_manager(manager)
{
    MarkOccupancyStale();
}

CPrxFixture::~CPrxFixture()
{
    // Whole still: the cells and the announcement first, then the channels
    // this fixture took are counted again without it.
    Release();
    MarkOccupancyStale();
}

bool CPrxFixture::IsUserPersonality(const CPrxPersRef& reference)
{
    // An unbound reference still names the group it was parsed in, so an
    // undo or a personality change of such a fixture keeps it a user one.
    return reference.IsUserGroup();
}

void CPrxFixture::MarkOccupancyStale()
{
    if (m_manager)
    {
        m_manager->MarkOccupancyStale();
    }
}

// Cells ----------------------------------------------------------------------

uint32_t CPrxFixture::GetCountSub() const
{
    return static_cast<uint32_t>(m_cells.GetCount());
}

CPrxFixtureSub* CPrxFixture::GetSub(uint32_t index) const
{
    return m_cells.Get(index);
}

int CPrxFixture::IndexOfSub(const CPrxFixtureSub* cell) const
{
    return m_cells.IndexOf(cell);
}

void CPrxFixture::ResizeSubs(uint32_t count)
{
    const size_t before = m_cells.GetCount();
    m_cells.Resize(count);
    if (m_cells.GetCount() != before)
    {
        Notify(NOTIFY_LIST);
        ResolveNames();
    }
}

void CPrxFixture::ResolveNames()
{
    // The selection's entries and the programmer's streams name fixtures
    // and cells: one that did not resolve before may do so now.
    if (CPrxSelectionFixture* selection = GetRoot() ? GetRoot()->GetSelectionFixture() : nullptr)
    {
        selection->ResolveAll();
    }
    if (CPrxProgrammer* programmer = GetRoot() ? GetRoot()->GetProgrammer() : nullptr)
    {
        programmer->ResolveAll();
    }
}

void CPrxFixture::OnPersonalityChanged()
{
    // The reference came to know its model, mode or cell: the personality
    // the engine serves is the same, only new cells have values to ask for.
    RebuildCells(false);
}

void CPrxFixture::RebuildCells(bool anotherPersonality)
{
    Notify(NOTIFY_PERSONALITY);
    const uint32_t before = GetCountSub();
    ResizeSubs(m_persRef.GetCountSub());
    for (uint32_t i = 0; i < GetCountSub(); ++i)
    {
        CPrxPersRef reference = m_persRef;
        reference.SetSubIndex(static_cast<int>(i));
        CPrxFixtureSub* cell = m_cells.Get(i);
        cell->SetPersRef(reference);
        // A new cell, or a cell of another personality, serves other
        // attributes: it asks for them all.
        if (anotherPersonality || i >= before)
        {
            cell->RefreshMirror();
        }
    }
    Notify(NOTIFY_PERSONALITY);
}

bool CPrxFixture::CanVirtualDim() const
{
    if (CPrxFixtureSub::CanVirtualDim())
    {
        return true;
    }
    for (uint32_t i = 0; i < GetCountSub(); ++i)
    {
        if (m_cells.Get(i)->CanVirtualDim())
        {
            return true;
        }
    }
    return false;
}

std::string CPrxFixture::GetOptionsText() const
{
    const bool position = Supports(utPosition);
    std::string text;
    if (m_invertPan && position)
    {
        text += "P";
    }
    if (m_invertTilt && position)
    {
        text += "T";
    }
    if (m_swapPanTilt && position)
    {
        text += "S";
    }
    if (m_virtualDimmer && CanVirtualDim())
    {
        text += "D";
    }
    return text;
}

// Setters --------------------------------------------------------------------

void CPrxFixture::SendSetting(TCmdCommand command, const CValue& value, const CValue& previous)
{
    CMacro forward = MakeMacro(command);
    forward.SetValue(value);
    CMacro back = MakeMacro(command);
    back.SetValue(previous);
    CMacroList list;
    list.Add(forward);
    list.AddUndo(back);
    Send(list);
}

void CPrxFixture::SetLabel(const std::string& label)
{
    if (label != m_label)
    {
        SendSetting(TCmdCommand::SetLabel, CValue(label), CValue(m_label));
    }
}

void CPrxFixture::SetAddress(const CDmxAddress& address)
{
    if (!(address == GetAddress()))
    {
        SendSetting(TCmdCommand::SetAddress, CValue(address), CValue(GetAddress()));
    }
}

void CPrxFixture::SetInvertPan(bool invert)
{
    if (invert != m_invertPan)
    {
        SendSetting(kCommandSetInvertPan, CValue(invert), CValue(m_invertPan));
    }
}

void CPrxFixture::SetInvertTilt(bool invert)
{
    if (invert != m_invertTilt)
    {
        SendSetting(kCommandSetInvertTilt, CValue(invert), CValue(m_invertTilt));
    }
}

void CPrxFixture::SetSwapPanTilt(bool swap)
{
    if (swap != m_swapPanTilt)
    {
        SendSetting(kCommandSetSwapPanTilt, CValue(swap), CValue(m_swapPanTilt));
    }
}

void CPrxFixture::SetVirtualDimmer(bool on)
{
    if (on != m_virtualDimmer)
    {
        SendSetting(kCommandSetVirtualDimmer, CValue(on), CValue(m_virtualDimmer));
    }
}

void CPrxFixture::SetPersonality(const CPrxPersRef& reference)
{
    if (!reference.Differs(m_persRef) && reference.GetText() == m_persRef.GetText())
    {
        return;
    }
    CMacro forward = MakeMacro(TCmdCommand::ccSetReload);
    forward.SetValue(CValue(reference.GetText()));
    forward.SetSecondValue(CValue(IsUserPersonality(reference)));
    CMacro back = MakeMacro(TCmdCommand::ccSetReload);
    back.SetValue(CValue(m_persRef.GetText()));
    back.SetSecondValue(CValue(IsUserPersonality(m_persRef)));
    CMacroList list;
    list.Add(forward);
    list.AddUndo(back);
    Send(list);
}

void CPrxFixture::AppendRestore(CMacroList& list) const
{
    const auto restore = [this, &list](TCmdCommand command, const CValue& value)
    {
        CMacro macro = MakeMacro(command);
        macro.SetValue(value);
        list.AddUndo(macro);
    };
    restore(TCmdCommand::SetLabel, CValue(m_label));
    restore(TCmdCommand::SetAddress, CValue(GetAddress()));
    restore(kCommandSetInvertPan, CValue(m_invertPan));
    restore(kCommandSetInvertTilt, CValue(m_invertTilt));
    restore(kCommandSetSwapPanTilt, CValue(m_swapPanTilt));
    restore(kCommandSetVirtualDimmer, CValue(m_virtualDimmer));
}

// Messages -------------------------------------------------------------------

bool CPrxFixture::OnNotice(uint32_t code, const CMacro& notice)
{
    switch (code)
    {
    case NOTIFY_UNKNOWN:
        for (TCmdCommand command :
             {TCmdCommand::ccGetPersonality, TCmdCommand::GetLabel, TCmdCommand::GetAddress,
              TCmdCommand::ccGetInvertPan, TCmdCommand::ccGetInvertTilt, TCmdCommand::ccGetSwapPanTilt,
              kCommandGetVirtualDimmer})
        {
            Request(command);
        }
        RequestAttributes();
        // The cells' values lie outside every digest: a full refresh of the
        // fixture asks for theirs too.
        for (uint32_t i = 0; i < GetCountSub(); ++i)
        {
            m_cells.Get(i)->RefreshMirror();
        }
        break;
    case kCodePanTilt:
        Request(TCmdCommand::ccGetInvertPan);
        Request(TCmdCommand::ccGetInvertTilt);
        Request(TCmdCommand::ccGetSwapPanTilt);
        break;
    case NOTIFY_ADDRESS:
        Request(TCmdCommand::GetAddress);
        break;
    case NOTIFY_PERSONALITY:
    // The fixture's manufacturer changed: its personality is read again.
    case NOTIFY_MANUFACTURER:
        Request(TCmdCommand::ccGetPersonality);
        break;
    case kCodeVirtualDimmer:
        Request(kCommandGetVirtualDimmer);
        break;
    case NOTIFY_LABEL:
        Request(TCmdCommand::GetLabel);
        break;
    default:
        if (code >= kCodeAttribute)
        {
            RequestAttribute(code);
        }
        break;
    }
    return true;
}

void CPrxFixture::NotifyWithCells(int code)
{
    Notify(code);
    for (uint32_t i = 0; i < GetCountSub(); ++i)
    {
        m_cells.Get(i)->Notify(code);
    }
}

void CPrxFixture::TakePersonality(const CMacro& answer)
{
    CPrxPersRef reference;
    reference.SetFromText(answer.GetValue().GetText(), GetPersManager(), answer.GetSecondValue().GetBool());
    // The same personality with another number of cells: the engine has
    // built the fixture anew after its mode was edited.
    if (!reference.Differs(m_persRef) && reference.GetText() == m_persRef.GetText() &&
        reference.GetCountSub() == GetCountSub())
    {
        return;
    }
    const uint32_t footprint = m_persRef.GetFootprint();
    // The first answer follows the full request, which asked for the
    // attributes already; after that, another personality serves other
    // attributes.
    const bool another = m_personalityKnown;
    m_personalityKnown = true;
    m_persRef = reference;
    if (another)
    {
        RequestAttributes();
    }
    RebuildCells(another);
    if (m_persRef.GetFootprint() != footprint)
    {
        MarkOccupancyStale();
        Notify(NOTIFY_ADDRESS);
    }
}

void CPrxFixture::TakeAnswer(const CMacro& answer)
{
    const CValue value = answer.GetValue();
    switch (static_cast<int32_t>(answer.GetCommand()))
    {
    case static_cast<int32_t>(TCmdCommand::GetLabel):
        if (value.GetText() != m_label)
        {
            // Labels are unique: another label mostly means that this proxy
            // now mirrors another fixture (the patch's count shrinks and
            // grows from the back), whose attributes lie outside the digest
            // that matched. The first label follows the full request, which
            // asked for them already.
            const bool another = !m_label.empty();
            m_label = value.GetText();
            NotifyWithCells(NOTIFY_LABEL);
            if (another)
            {
                RequestAttributes();
            }
            ResolveNames();
        }
        break;
    case static_cast<int32_t>(TCmdCommand::GetAddress):
    {
        const CDmxAddress address = value.GetDmxAddress();
        if (!(address == GetAddress()))
        {
            m_universe = address.GetUniverse();
            m_startChannel = address.GetChannel();
            MarkOccupancyStale();
            Notify(NOTIFY_ADDRESS);
        }
        break;
    }
    case static_cast<int32_t>(TCmdCommand::ccGetInvertPan):
        Take(m_invertPan, value.GetBool(), kCodePanTilt);
        break;
    case static_cast<int32_t>(TCmdCommand::ccGetInvertTilt):
        Take(m_invertTilt, value.GetBool(), kCodePanTilt);
        break;
    case static_cast<int32_t>(TCmdCommand::ccGetSwapPanTilt):
        Take(m_swapPanTilt, value.GetBool(), kCodePanTilt);
        break;
    case static_cast<int32_t>(kCommandGetVirtualDimmer):
    {
        // The first answer follows the full request, which asked for the
        // attributes already.
        const bool known = m_virtualDimmerKnown;
        m_virtualDimmerKnown = true;
        if (value.GetBool() != m_virtualDimmer)
        {
            m_virtualDimmer = value.GetBool();
            NotifyWithCells(kCodeVirtualDimmer);
            // The flag decides whether a fixture dimmed through its colour
            // mix offers Dimmer at all: the fixture and its cells ask for
            // their attributes again.
            if (known)
            {
                RequestAttributes();
                for (uint32_t i = 0; i < GetCountSub(); ++i)
                {
                    m_cells.Get(i)->RefreshMirror();
                }
            }
        }
        break;
    }
    case static_cast<int32_t>(TCmdCommand::ccGetPersonality):
        TakePersonality(answer);
        break;
    case static_cast<int32_t>(TCmdCommand::GetAttribute):
        TakeAttribute(answer);
        break;
    default:
        break;
    }
}

CDigest CPrxFixture::ComputeDigest()
{
    CDigestBuilder builder;
    builder.AddPrxPersRef(m_persRef);
    builder.AddString(m_label);
    builder.AddValue(CValue(GetAddress()));
    builder.AddInt(m_invertPan ? 1 : 0);
    builder.AddInt(m_invertTilt ? 1 : 0);
    builder.AddInt(m_swapPanTilt ? 1 : 0);
    builder.AddFloat(m_lens);
    m_cells.AddDigests(builder);
    return builder.GetDigest();
}
