/*
 * Implements a personality cell that owns an ordered list of wheels and answers engine messages
 * about them. Wheels come from AddWheel, which enforces per-class counts and notifies, or from
 * GetOrAddWheel while reading XML, which does neither; after reading, LinkWheels ties shutter,
 * gobo, prism and table-listed wheels to wheels whose ranges may share their channels. The
 * footprint is cached: MarkChannelsStale flags the cell and its owner, and GetFootprint rebuilds
 * on the next read. Modified state and message paths both climb through the owning mode via
 * SetModified and FillPath.
 */
#include "engine/personality/PersSub.h"

#include "engine/personality/PersMode.h"
#include "engine/personality/PersModel.h"
#include "engine/personality/PersValues.h"
#include "engine/personality/PersWheel.h"
#include "util/ItemList.h"

#include <tinyxml.h>

#include <algorithm>
#include <initializer_list>

namespace
{
// Each entry names a subject type and the types whose wheels LinkWheels links to the subject's
// wheel.
struct LinkBlock
{
    UnitType subject;
    std::initializer_list<UnitType> linked;
};

// Wheels whose ranges may sit on the subject's channels, found by the type
// they serve.
const LinkBlock kTypeLinks[] = {
    {utDimmer, {utShutter, utLampOn, utReset, utStandAlone, utDisplay, utLad, utMacro, utFan}},
    {utLampOn, {utDimmer, utShutter, utReset, utStandAlone, utDisplay, utLad, utMacro, utFan}},
    {utReset, {utDimmer, utShutter, utLampOn, utStandAlone, utDisplay, utLad, utMacro, utFog, utFan}},
    {utStandAlone, {utDimmer, utShutter, utLampOn, utReset, utDisplay, utLad, utMacro, utFan}},
    {utDisplay, {utDimmer, utShutter, utLampOn, utReset, utStandAlone, utLad, utMacro, utFan}},
    {utLad, {utDimmer, utShutter, utLampOn, utReset, utStandAlone, utDisplay, utMacro, utFan}},
    {utFog, {utDimmer, utShutter, utLampOn, utReset, utStandAlone, utDisplay, utLad, utMacro, utFan}},
    {utMacro, {utDimmer, utShutter, utLampOn, utReset, utStandAlone, utDisplay, utLad}},
};
} // namespace

CPersSub::CPersSub(CPersMode* owner, CColourManager* colourManager, CGoboManager* goboManager,
                   TCmdClass classId)
    : CEnginePart(owner, classId), m_colourManager(colourManager), m_goboManager(goboManager), m_owner(owner)
{
}

CPersSub::~CPersSub()
{
    DeleteItems(m_wheels);
}

CPersWheel* CPersSub::GetWheelByIndex(int index) const
{
    return ItemAt(m_wheels, index);
}

int CPersSub::IndexOfWheel(const CPersWheel* wheel) const
{
    return IndexOfItem(m_wheels, wheel);
}

uint32_t CPersSub::CountWheels(UnitClass unitClass) const
{
    uint32_t count = 0;
    for (const CPersWheel* wheel : m_wheels)
    {
        count += wheel->GetWheelClass() == unitClass ? 1 : 0;
    }
    return count;
}

// n counts down only on wheels of the wanted class, because the && skips n-- otherwise; with two
// gobo wheels, n = 1 returns the second and n = 2 returns null.
CPersWheel* CPersSub::GetWheel(UnitClass unitClass, uint32_t n) const
{
    for (CPersWheel* wheel : m_wheels)
    {
        if (wheel->GetWheelClass() == unitClass && n-- == 0)
        {
            return wheel;
        }
    }
    return nullptr;
}

CPersWheel* CPersSub::FindWheel(UnitType type) const
{
    // A type outside the table names no wheel.
    if (type >= kUnitTypeCount)
    {
        return nullptr;
    }
    UnitClass unitClass = ucParked;
    uint32_t index = 0;
    // GetUnitClass turns the type into a wheel class and an ordinal among that class's wheels,
    // which GetWheel then resolves.
    GetUnitClass(type, unitClass, index);
    return GetWheel(unitClass, index);
}

bool CPersSub::SupportsUnitType(UnitType type) const
{
    const CPersWheel* wheel = FindWheel(type);
    return wheel &&
           static_cast<const CBasePersonalityWheel*>(wheel)->SupportsUnitType(static_cast<int32_t>(type));
}

bool CPersSub::HasFunction(UnitType type, ChannelFunction function) const
{
    const CPersWheel* wheel = FindWheel(type);
    return wheel && wheel->CountRanges(static_cast<int32_t>(function)) != 0;
}

bool CPersSub::HasColourMix() const
{
    return CountWheels(ucColourMix) > 0;
}

bool CPersSub::HasCmyMix() const
{
    // CMY counts as present when the utColourRgb wheel has at least one cyan range; magenta and
    // yellow are not checked.
    const CPersWheel* wheel = FindWheel(utColourRgb);
    return wheel && wheel->CountRanges(cfCyan) != 0;
}

bool CPersSub::HasRgbMix() const
{
    const CPersWheel* wheel = FindWheel(utColourRgb);
    return wheel && (wheel->CountRanges(cfRed) != 0 || wheel->CountRanges(cfGreen) != 0 ||
                     wheel->CountRanges(cfBlue) != 0);
}

uint32_t CPersSub::CountColourSlots() const
{
    uint32_t count = 0;
    for (const CPersWheel* wheel : m_wheels)
    {
        count += wheel->GetWheelClass() == ucColourFix ? wheel->GetCountSlot() : 0;
    }
    return count;
}

uint32_t CPersSub::CountGoboSlots() const
{
    uint32_t count = 0;
    for (const CPersWheel* wheel : m_wheels)
    {
        count += wheel->GetWheelClass() == ucGobo ? wheel->GetCountSlot() : 0;
    }
    return count;
}

uint32_t CPersSub::GetPositionResolution() const
{
    const CPersWheel* wheel = FindWheel(utPosition);
    if (!wheel)
    {
        return 0;
    }
    // No position wheel gives 0; a defined first pan LSB range gives 2, otherwise 1.
    return wheel->FindRange(cfPanLsb, 0).IsDefined() ? 2 : 1;
}

uint32_t CPersSub::GetFootprint()
{
    // The footprint is rebuilt here only after MarkChannelsStale, which is why this getter is not
    // const.
    if (m_channelSetStale)
    {
        RebuildChannelSet();
    }
    return m_footprint;
}

int CPersSub::GetIndex() const
{
    return m_owner ? m_owner->IndexOfSub(this) : -1;
}

const CPersSub* CPersSub::GetModel() const
{
    return m_owner ? m_owner->GetModel() : this;
}

TCmdClass CPersSub::GetWheelClassId() const
{
    // Wheel class ids follow the cell's own class id; any id not listed, PersModel included,
    // yields PersModelWheel.
    switch (GetClassId())
    {
    case TCmdClass::PersMode:
        return TCmdClass::PersModeWheel;
    case TCmdClass::PersModelSub:
        return TCmdClass::PersModelSubWheel;
    case TCmdClass::PersModeSub:
        return TCmdClass::PersModeSubWheel;
    default:
        return TCmdClass::PersModelWheel;
    }
}

bool CPersSub::IsModified() const
{
    if (m_modified)
    {
        return true;
    }
    if (AnyModified(m_wheels))
    {
        return true;
    }
    return false;
}

CPersWheel* CPersSub::CreateWheel(UnitClass unitClass, int position)
{
    CPersWheel* wheel = new CPersWheel(this, unitClass, GetWheelClassId(), m_colourManager, m_goboManager);
    InsertItemAt(m_wheels, wheel, position);
    return wheel;
}

CPersWheel* CPersSub::AddWheel(UnitClass unitClass, int position, bool silent)
{
    // Limits go by the count already present: up to three fixed-colour or gobo wheels, up to eight
    // custom, any number parked, one of each other class below ucParked. With two gobo wheels
    // count is 2, so a third is added; with three, nullptr is returned.
    const uint32_t count = CountWheels(unitClass);
    bool allowed = false;
    switch (unitClass)
    {
    case ucColourFix:
    case ucGobo:
        allowed = count <= 2;
        break;
    case ucCustom:
        allowed = count <= 7;
        break;
    case ucParked:
        allowed = true;
        break;
    default:
        // A class number outside the table is refused like any bad request.
        allowed = count == 0 && unitClass < ucParked;
        break;
    }
    if (!allowed)
    {
        return nullptr;
    }
    CPersWheel* wheel = CreateWheel(unitClass, position);
    MarkChannelsStale();
    // A silent add only invalidates; otherwise the cell is marked modified and listeners get the
    // new wheel count.
    if (silent)
    {
        Invalidate();
    }
    else
    {
        SetModified(true);
        NotifyProperty(TCmdCommand::GetCountWheel, CValue(GetCountWheel()));
    }
    return wheel;
}

CPersWheel* CPersSub::GetOrAddWheel(UnitClass unitClass)
{
    // Single-wheel classes reuse their first wheel, while fixed-colour, gobo, custom and parked
    // always get a new one, with no limit, mark or notification; ReadPart relies on this so each
    // such part becomes its own wheel.
    if (unitClass != ucColourFix && unitClass != ucGobo && unitClass != ucCustom && unitClass != ucParked)
    {
        if (CPersWheel* existing = GetWheel(unitClass, 0))
        {
            return existing;
        }
    }
    CPersWheel* wheel = CreateWheel(unitClass, -1);
    MarkChannelsStale();
    return wheel;
}

void CPersSub::RemoveWheel(CPersWheel* wheel, bool silent)
{
    // A null wheel or one this cell does not hold is ignored.
    if (!wheel || std::find(m_wheels.begin(), m_wheels.end(), wheel) == m_wheels.end())
    {
        return;
    }
    // Fixture units may point at the wheel: fixtures let go of the model
    // first and bind again once the wheel is gone.
    const CPersModel* model = CPersModel::ModelOf(this);
    if (model)
    {
        model->ReleaseUsers();
    }
    RemoveItem(m_wheels, wheel, true);
    if (model)
    {
        model->RefreshUsers();
    }
    MarkChannelsStale();
    if (silent)
    {
        Invalidate();
        return;
    }
    SetModified(true);
    NotifyProperty(TCmdCommand::GetCountWheel, CValue(GetCountWheel()));
}

void CPersSub::MoveWheel(CPersWheel* wheel, int places)
{
    // Only a move MoveItemBy reports as done marks the cell and resends the wheel count, which
    // itself is unchanged.
    if (MoveItemBy(m_wheels, wheel, places))
    {
        SetModified(true);
        NotifyProperty(TCmdCommand::GetCountWheel, CValue(GetCountWheel()));
    }
}

void CPersSub::Assign(const CPersSub& other)
{
    // Wheels are rebuilt through AddWheel without silence, so each copy marks this cell modified
    // and notifies; a wheel AddWheel refuses is skipped.
    m_footprint = other.m_footprint;
    DeleteItems(m_wheels);
    for (const CPersWheel* otherWheel : other.m_wheels)
    {
        if (CPersWheel* wheel = AddWheel(otherWheel->GetWheelClass(), -1, false))
        {
            wheel->Assign(*otherWheel);
        }
    }
    MarkChannelsStale();
    NotifyChange(0);
}

void CPersSub::LinkWheels()
{
    // The first shutter wheel is linked to the first wheel of each listed class, passing null for
    // a missing class; carving runs once, after all links of that subject.
    const UnitClass shutterLinks[] = {ucLamp,    ucReset, ucDimmer, ucStandAlone,
                                      ucDisplay, ucLad,   ucMacro,  ucFan};
    if (CPersWheel* subject = GetWheel(ucShutter, 0))
    {
        for (UnitClass linked : shutterLinks)
        {
            subject->LinkWheel(GetWheel(linked, 0));
        }
        subject->CarveLinkedWheels();
    }
    const UnitClass goboLinks[] = {ucShutter,    ucLamp,    ucReset, ucDimmer,
                                   ucStandAlone, ucDisplay, ucLad,   ucMacro};
    // Each of the first three gobo wheels and the first prism wheel gets the same treatment with
    // its own list.
    CPersWheel* const goboSubjects[] = {GetWheel(ucGobo, 0), GetWheel(ucGobo, 1), GetWheel(ucGobo, 2),
                                        GetWheel(ucPrism, 0)};
    for (CPersWheel* subject : goboSubjects)
    {
        if (subject)
        {
            for (UnitClass linked : goboLinks)
            {
                subject->LinkWheel(GetWheel(linked, 0));
            }
            subject->CarveLinkedWheels();
        }
    }
    // Last pass: the kTypeLinks pairs, found by type rather than class.
    for (const LinkBlock& block : kTypeLinks)
    {
        if (CPersWheel* subject = FindWheel(block.subject))
        {
            for (UnitType linked : block.linked)
            {
                subject->LinkWheel(FindWheel(linked));
            }
            subject->CarveLinkedWheels();
        }
    }
}

void CPersSub::RebuildChannelSet()
{
    // The flag is cleared before rebuilding; a later MarkChannelsStale sets it again.
    m_channelSetStale = false;
    m_channelSet.clear();
    for (CPersWheel* wheel : m_wheels)
    {
        m_channelSet.insert(static_cast<uint32_t>(wheel->GetFootprint()));
    }
    // The footprint is the largest wheel footprint, not a sum: footprints 2, 5 and 3 give 5; no
    // wheels give 0.
    const uint32_t footprint = m_channelSet.empty() ? 0 : *m_channelSet.rbegin();
    // The owner is marked stale only when the footprint actually changed.
    if (footprint != m_footprint)
    {
        m_footprint = footprint;
        if (m_owner)
        {
            m_owner->MarkChannelsStale();
        }
    }
}

void CPersSub::MarkChannelsStale()
{
    // While the flag is set, further calls stop here and do not reach the owner; a new cell starts
    // stale, so nothing climbs until its first rebuild.
    if (m_channelSetStale)
    {
        return;
    }
    m_channelSetStale = true;
    if (m_owner)
    {
        m_owner->MarkChannelsStale();
    }
}

void CPersSub::SetModified(bool modified)
{
    // m_modifiedReported drops to false on each flag change and returns to true below, so the
    // owner hears at most once per change to true.
    if (modified != m_modified)
    {
        m_modified = modified;
        m_modifiedReported = false;
    }
    // Clearing also clears every wheel, even when the cell flag was already false.
    if (!modified)
    {
        ClearModified(m_wheels);
    }
    if (!m_modifiedReported)
    {
        m_modifiedReported = true;
        if (m_modified && m_owner)
        {
            m_owner->SetModified(true);
        }
    }
}

int CPersSub::FillPath(CMacro& macro) const
{
    // A cell without an owner writes no index and returns 1, the first free level.
    if (!m_owner)
    {
        return 1;
    }
    // The owner returns the level after its own entries; the cell writes its index there and
    // returns the next, e.g. owner returns 2, index goes at 2, result 3.
    const int level = m_owner->FillPath(macro);
    macro.SetIndex(level, GetIndex());
    return level + 1;
}

void CPersSub::NotifyProperty(TCmdCommand command, const CValue& value)
{
    CMacro macro(GetClassId(), command);
    FillPath(macro);
    macro.SetValue(value);
    Notify(macro);
}

void CPersSub::NotifyChange(uint32_t code)
{
    NotifyProperty(TCmdCommand::Notify, CValue(code));
}

void CPersSub::HandleMacro(const CMacro& macro)
{
    int level = -1;
    // The cell's own classes go to HandleCommand; messages for a wheel or anything inside it carry
    // the wheel index at level 3 under a model cell and level 4 under a mode cell; other classes
    // are dropped.
    switch (macro.GetClassId())
    {
    case TCmdClass::PersModelSub:
    case TCmdClass::PersModeSub:
        HandleCommand(macro);
        return;
    case TCmdClass::PersModelSubWheel:
    case TCmdClass::PersModelSubSlot:
    case TCmdClass::PersModelSubRange:
    case TCmdClass::PersModelSubSlotRange:
    case TCmdClass::PersModelSubSlotColour:
        level = 3;
        break;
    case TCmdClass::PersModeSubWheel:
    case TCmdClass::PersModeSubSlot:
    case TCmdClass::PersModeSubRange:
    case TCmdClass::PersModeSubSlotRange:
    case TCmdClass::PersModeSubSlotColour:
        level = 4;
        break;
    default:
        return;
    }
    if (CPersWheel* wheel = GetWheelByIndex(macro.GetIndex(level)))
    {
        wheel->HandleMacro(macro);
    }
}

int CPersSub::GetWheelLevel() const
{
    switch (GetClassId())
    {
    case TCmdClass::PersModel:
        return 2;
    case TCmdClass::PersModelSub:
    case TCmdClass::PersMode:
        return 3;
    case TCmdClass::PersModeSub:
        return 4;
    default:
        return -1;
    }
}

void CPersSub::HandleWheelCommand(const CMacro& macro, CMacroList& answers, int wheelLevel)
{
    const CValue first = macro.GetValue();
    switch (macro.GetCommand())
    {
    case TCmdCommand::GetCountWheel:
        AddAnswer(answers, macro, CValue(GetCountWheel()));
        break;
    // The new wheel's position is the macro index at wheelLevel; a level of -1 means this cell
    // takes no add.
    case TCmdCommand::ccAddWheel:
        if (wheelLevel >= 0)
        {
            AddWheel(static_cast<UnitClass>(first.GetUnsigned()), macro.GetIndex(wheelLevel), false);
        }
        break;
    case TCmdCommand::ccRemoveWheel:
        // The wheel to remove is indexed by the first value.
        if (CPersWheel* wheel = GetWheelByIndex(static_cast<int>(first.GetUnsigned())))
        {
            RemoveWheel(wheel, false);
        }
        break;
    case TCmdCommand::ccMoveWheel:
        // Move reads the wheel index from the second value and the number of places from the
        // first.
        if (CPersWheel* wheel = GetWheelByIndex(TruncatedIndex(macro.GetSecondValue())))
        {
            MoveWheel(wheel, TruncatedIndex(first));
        }
        break;
    case TCmdCommand::ccDigest:
        AddAnswer(answers, macro, MakeDigestValue(GetDigest()));
        break;
    default:
        break;
    }
}

void CPersSub::HandleCommand(const CMacro& macro)
{
    CMacroList answers;
    // Initial info sends the wheel count, and nothing when there are no wheels; answers are posted
    // even when empty.
    if (macro.GetCommand() == TCmdCommand::ccGetInitialInfo)
    {
        if (!m_wheels.empty())
        {
            CMacro answer(macro);
            answer.SetCommand(TCmdCommand::GetCountWheel);
            answer.SetValue(CValue(GetCountWheel()));
            answers.Add(answer);
        }
    }
    else
    {
        // Only the three cell kinds that own wheels take a wheel position.
        const TCmdClass id = GetClassId();
        const bool positioned =
            id == TCmdClass::PersModel || id == TCmdClass::PersModelSub || id == TCmdClass::PersModeSub;
        HandleWheelCommand(macro, answers, positioned ? GetWheelLevel() : -1);
    }
    PostAnswers(*this, answers);
}

CDigest CPersSub::ComputeDigest()
{
    CDigestBuilder builder;
    // The digest covers the wheels in order; footprint and flags are not included.
    builder.AddDigests(m_wheels);
    return builder.GetDigest();
}

void CPersSub::ReadPart(const TiXmlElement* part)
{
    if (!part)
    {
        return;
    }
    CPersWheel* wheel = nullptr;
    if (const char* typeText = part->Attribute("type"))
    {
        // A type attribute wins over an attribute name; "Strobe" in any case is read as "Shutter".
        const std::string text =
            IsSameNameIgnoringCase(typeText, "Strobe") ? std::string("Shutter") : typeText;
        const UnitClass unitClass = ParseUnitClass(text);
        // A ucParked result is accepted only when the text itself is "parked", so other text that
        // parses to ucParked adds no wheel; the same rule holds for utParked below.
        if (unitClass != ucParked || IsSameNameIgnoringCase(text, "parked"))
        {
            wheel = GetOrAddWheel(unitClass);
        }
    }
    else if (const char* attribute = part->Attribute("attribute"))
    {
        const UnitType type = ParseWheelAttributeName(attribute);
        if (type != utParked || IsSameNameIgnoringCase(attribute, "parked"))
        {
            wheel = GetOrAddWheel(GetUnitClassOf(type));
        }
    }
    if (wheel)
    {
        wheel->ReadXml(part);
    }
}

void CPersSub::ReadXml(const TiXmlNode* node)
{
    const TiXmlElement* element = node ? node->ToElement() : nullptr;
    if (!element)
    {
        return;
    }
    // Existing wheels stay; only "part" children are read, and single-wheel classes load into the
    // wheel already present.
    for (const TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement())
    {
        if (child->ValueStr() == "part")
        {
            ReadPart(child);
        }
    }
    // Links are set only after every part is read, since a subject may link to a wheel from a
    // later part.
    LinkWheels();
    Invalidate();
}

void CPersSub::WriteParts(TiXmlElement* element)
{
    if (!element)
    {
        return;
    }
    for (CPersWheel* wheel : m_wheels)
    {
        // Each wheel becomes one "part" element, in wheel order.
        TiXmlElement part("part");
        wheel->WriteXml(&part);
        element->InsertEndChild(part);
    }
}

void CPersSub::WriteXml(TiXmlElement* element)
{
    WriteParts(element);
}
