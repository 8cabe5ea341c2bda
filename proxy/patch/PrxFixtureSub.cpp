/*
 * Mirrors one fixture cell and serves as the base of the fixture mirror. It holds the attribute
 * values the engine reports and the personality reference that decides what the object supports.
 * Notices ask the engine for one attribute or all of them, and GetAttribute answers land in
 * TakeAttribute. TakeAttribute updates the output fields for position, dimmer, iris and colour,
 * then the attribute list, and then notifies 500 plus the type. A null parent marks the object
 * built by the protected constructor, which GetFixture and GetLabel treat as a fixture.
 */
#include "proxy/patch/PrxFixtureSub.h"

#include "engine/core/Digest.h"
#include "engine/core/NotifyCode.h"
#include "proxy/patch/PrxFixture.h"

#include <cstdio>

namespace
{
// Every attribute the engine holds for the object comes back as one
// GetAttribute each, not as an answer to this command.
const TCmdCommand kCommandAllAttributes = static_cast<TCmdCommand>(157);
} // namespace

CPrxFixtureSub::CPrxFixtureSub(CPrxFixture* parent, CPrxPersManager* persManager)
    : CPrxNode(parent, TCmdClass::FixtureSub), m_persManager(persManager), m_parent(parent)
{
}

CPrxFixtureSub::CPrxFixtureSub(CPrxNode* owner, TCmdClass classId, CPrxPersManager* persManager)
    : CPrxNode(owner, classId), m_persManager(persManager), m_parent(nullptr)
{
}

CPrxFixture* CPrxFixtureSub::GetFixture()
{
    // The cast needs the parentless object to be a CPrxFixture; only the protected constructor
    // leaves m_parent null.
    return m_parent ? m_parent : static_cast<CPrxFixture*>(this);
}

// Attributes -----------------------------------------------------------------

int CPrxFixtureSub::FindAttribute(uint32_t type) const
{
    // Linear search in report order; each type has at most one entry because StoreAttribute
    // replaces before it appends.
    for (size_t i = 0; i < m_attributes.size(); ++i)
    {
        if (m_attributes[i].GetKey() == type)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

CValue CPrxFixtureSub::GetAttribute(uint32_t type) const
{
    const int index = FindAttribute(type);
    if (index >= 0)
    {
        return m_attributes[static_cast<size_t>(index)].GetValue();
    }
    return m_persRef.GetDefaultValue(static_cast<UnitType>(type));
}

CValue CPrxFixtureSub::GetValue(uint32_t type) const
{
    const int index = FindAttribute(type);
    // Unknown for a never-reported type, even for the drawn kinds whose output fields already hold
    // a value.
    if (index < 0)
    {
        return CValue();
    }
    switch (type)
    {
    case utPosition:
        return CValue(m_outputPosition);
    case utDimmer:
        return CValue(m_outputDimmer);
    case utIris:
        return CValue(m_outputIris);
    // RGB and CMY share one output colour, the last reported of either.
    case utColourRgb:
    case utColourCmy:
        return CValue(m_outputColour);
    default:
        return m_attributes[static_cast<size_t>(index)].GetValue();
    }
}

void CPrxFixtureSub::StoreAttribute(uint32_t type, const CValue& value)
{
    const int index = FindAttribute(type);
    if (index >= 0)
    {
        m_attributes[static_cast<size_t>(index)].SetValue(value);
    }
    else
    {
        CKeyedValue entry(type);
        entry.SetValue(value);
        m_attributes.push_back(entry);
    }
    // Notifies with 500 + type, for example 503 for type 3, on every store, whether the value
    // changed or not.
    Notify(static_cast<int>(kCodeAttribute + type));
}

bool CPrxFixtureSub::TakeAttribute(const CMacro& answer)
{
    // A type outside the vocabulary would notify a code of another meaning
    // (-494 would announce the end of the fixture); the engine sends none.
    const int32_t type = answer.GetIndex2();
    if (type < 0 || type >= static_cast<int32_t>(kUnitTypeCount))
    {
        return false;
    }
    // The engine sends the output with every attribute report; one without
    // it leaves the mirrored output as it was.
    const CValue output = answer.GetSecondValue();
    if (output.GetType() != vtUnknown)
    {
        switch (type)
        {
        case utPosition:
            m_outputPosition = output.GetCoordinate();
            break;
        case utDimmer:
            m_outputDimmer = output.GetFloat();
            break;
        case utIris:
            m_outputIris = output.GetFloat();
            break;
        case utColourRgb:
        case utColourCmy:
            m_outputColour = output.GetColourAt(0);
            break;
        default:
            break;
        }
    }
    // Outputs are set before the store, so listeners woken by its notice already read the new
    // output.
    StoreAttribute(static_cast<uint32_t>(type), answer.GetValue());
    return true;
}

// Personality ----------------------------------------------------------------

bool CPrxFixtureSub::Supports(uint32_t type) const
{
    const UnitType unitType = static_cast<UnitType>(type);
    // With the virtual dimmer on and a personality that has RGB but no Dimmer, Dimmer is
    // supported. Without RGB it is not. A personality with its own Dimmer answers through the
    // plain check.
    if (unitType == utDimmer && HasVirtualDimmer() && !m_persRef.Supports(utDimmer))
    {
        return m_persRef.Supports(utColourRgb);
    }
    return m_persRef.Supports(unitType);
}

bool CPrxFixtureSub::HasColourMixRgb() const
{
    return m_persRef.HasColourMixRgb();
}

bool CPrxFixtureSub::HasColourMixWhite() const
{
    return m_persRef.HasColourMixWhite();
}

bool CPrxFixtureSub::CanVirtualDim() const
{
    return m_persRef.Supports(utColourRgb) && !m_persRef.Supports(utDimmer);
}

bool CPrxFixtureSub::HasVirtualDimmer() const
{
    // A fixture answers false here unless a subclass overrides it; cells follow their fixture.
    return m_parent ? m_parent->HasVirtualDimmer() : false;
}

void CPrxFixtureSub::SetPersRef(const CPrxPersRef& reference)
{
    // Returns early only when Differs reports nothing and the texts match, so reassigning an
    // identical reference sends no notice.
    if (!reference.Differs(m_persRef) && reference.GetText() == m_persRef.GetText())
    {
        return;
    }
    m_persRef = reference;
    OnPersonalityChanged();
}

void CPrxFixtureSub::OnPersonalityChanged()
{
    Notify(NOTIFY_PERSONALITY);
}

void CPrxFixtureSub::BindModel(CPrxPersModel* model)
{
    // The model path goes through the virtual OnPersonalityChanged, so an override runs; mode and
    // sub bindings only notify. Each fires only when the reference reports that it took the
    // object.
    if (model && m_persRef.OnModelCreated(model))
    {
        OnPersonalityChanged();
    }
}

void CPrxFixtureSub::BindMode(CPrxPersMode* mode)
{
    if (mode && m_persRef.OnModeCreated(mode))
    {
        Notify(NOTIFY_PERSONALITY);
    }
}

void CPrxFixtureSub::BindSub(CPrxPersSub* sub)
{
    if (sub && m_persRef.OnSubCreated(sub))
    {
        Notify(NOTIFY_PERSONALITY);
    }
}

// Identity -------------------------------------------------------------------

std::string CPrxFixtureSub::GetLabel() const
{
    if (!m_parent)
    {
        return std::string();
    }
    char number[32];
    // Under a fixture labelled "Wash", GetIndex 0 gives "Wash - [01]"; the width is a minimum, so
    // index 99 gives "[100]".
    std::snprintf(number, sizeof(number), " - [%02i]", GetIndex() + 1);
    return m_parent->GetLabel() + number;
}

// Messages -------------------------------------------------------------------

void CPrxFixtureSub::RequestAttributes()
{
    Request(MakeMacro(kCommandAllAttributes), false);
}

void CPrxFixtureSub::RequestAttribute(uint32_t code)
{
    // Unsigned subtraction: a code below 500 wraps to a huge type that the range check drops,
    // while 503 asks for type 3.
    const uint32_t type = code - kCodeAttribute;
    if (type >= kUnitTypeCount)
    {
        return;
    }
    CMacro request = MakeMacro(TCmdCommand::GetAttribute);
    request.SetIndex2(static_cast<int32_t>(type));
    Request(request);
}

bool CPrxFixtureSub::OnNotice(uint32_t code, const CMacro& notice)
{
    // An Unknown notice re-reads the whole set, and codes from 500 up re-read just their type.
    if (code == NOTIFY_UNKNOWN)
    {
        RequestAttributes();
    }
    else if (code >= kCodeAttribute)
    {
        RequestAttribute(code);
    }
    // Nothing else names what a cell mirrors.
    return true;
}

void CPrxFixtureSub::TakeAnswer(const CMacro& answer)
{
    if (answer.GetCommand() == TCmdCommand::GetAttribute)
    {
        TakeAttribute(answer);
    }
}

CDigest CPrxFixtureSub::ComputeDigest()
{
    CDigestBuilder builder;
    builder.AddPrxPersRef(m_persRef);
    // Attribute values stay out of the digest; only the reference and the constant cell number
    // feed it.
    builder.AddInt(m_cellNumber);
    return builder.GetDigest();
}
