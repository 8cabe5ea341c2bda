/*
 * Serves one cell of a fixture, or a fixture standing for itself when it has no fixture above it,
 * by owning one unit per slot and one attribute merge per attribute type. Sources (cues and the
 * interface) feed values into the merges; Advance applies the merges that are dirty and then steps
 * the units that run in time. Units render by writing channel levels through the parent fixture.
 * Any change that needs a tick raises a wake flag here and passes it up through the fixture, so
 * that a tick can skip cells with nothing to do. Attribute queries arrive as macros and are
 * answered with the fixture index and cell index as the first two indices.
 */
#include "engine/patch/FixtureSub.h"

#include "engine/core/EngineServices.h"
#include "engine/core/NotifyCode.h"
#include "engine/patch/AttributeMerge.h"
#include "engine/patch/Fixture.h"
#include "engine/patch/Unit.h"
#include "engine/patch/UnitFactory.h"
#include "engine/personality/DmxFunction.h"
#include "engine/personality/DmxMapping.h"
#include "engine/personality/FixtureVocabulary.h"
#include "engine/personality/PersManufacturer.h"
#include "engine/personality/PersModel.h"
#include "engine/personality/PersWheel.h"
#include "engine/personality/UnitDefaults.h"

#include <cstdio>
#include <utility>

namespace
{
// Numeric codes with no named constant here: one notification sent by the pan/tilt setters and two
// command ids answered in HandleAttributeCommand.
const uint32_t kNotifyPanTilt = 24;
const TCmdCommand kCmdSupportedAttributes = static_cast<TCmdCommand>(157);
const TCmdCommand kCmdGetVirtualDimmer = static_cast<TCmdCommand>(261);

// Maps an attribute type to the unit slot that serves it. Named types are matched first and the
// numeric ranges only after that, so the switch wins for any type that also falls inside a range.
// For example, utStrobePulse gives usShutter and utCtc gives usCtc. A type matched by nothing
// gives usCount, which callers read as "no slot".
CFixtureSub::TUnitSlot SlotServing(UnitType type)
{
    typedef CFixtureSub S;
    // Every type up to and including utSpeed belongs to the position unit.
    if (type <= utSpeed)
    {
        return S::usPosition;
    }
    switch (type)
    {
    case utDimmer:
    case utIntensityFx:
        return S::usIntensity;
    case utShutter:
    case utStrobeLinear:
    case utStrobePulse:
    case utStrobeRandom:
        return S::usShutter;
    case utIris:
    case utIrisFx:
        return S::usIris;
    case utFocus:
        return S::usFocus;
    case utZoom:
        return S::usZoom;
    case utFrost:
        return S::usFrost;
    case utCtc:
        return S::usCtc;
    case utLampOn:
    case utLampOff:
        return S::usLamp;
    case utReset:
        return S::usReset;
    case utFog:
        return S::usFog;
    case utFan:
        return S::usFan;
    case utLad:
        return S::usLad;
    case utStandAlone:
        return S::usStandAlone;
    case utDisplay:
        return S::usDisplay;
    case utBarrel:
        return S::usBarrel;
    case utMacro:
        return S::usMacro;
    case utFrame:
        return S::usFrame;
    default:
        break;
    }
    // utCtc is already taken by the switch, so the colour range ends just before it.
    if (type >= utColourRgb && type < utCtc)
    {
        return S::usColour;
    }
    if (type >= 27 && type <= utGoboShake)
    {
        return S::usGobo;
    }
    if (type >= utPrism && type <= utPrismIndex)
    {
        return S::usPrism;
    }
    if (type >= 52 && type <= 59)
    {
        return S::usCustom;
    }
    return S::usCount;
}

// Types for which FindMergeWithFallback may borrow the merge of another colour type.
bool IsColourFallbackType(UnitType type)
{
    return type == utColourRgb || type == utColourCmy || (type >= 17 && type <= 19);
}
} // namespace

// Every slot starts empty. SetUnit and DeleteUnits rely on this, because they delete whatever
// pointer a slot holds.
CFixtureSub::CFixtureSub(CFixture* fixture, CEngineServices* engine, CGoboManager* goboManager,
                         const CPersRef& reference, COptions* options, CIntensityMaster* master)
    : CEnginePart(fixture, TCmdClass::FixtureSub), m_persRef(reference), m_goboManager(goboManager),
      m_master(master), m_options(options), m_fixture(fixture), m_engine(engine)
{
    for (CUnit*& unit : m_units)
    {
        unit = nullptr;
    }
}

// A sub built this way has no gobo manager, options, intensity master or personality; only the
// fixture and engine pointers are set.
CFixtureSub::CFixtureSub(CFixture* fixture, CEngineServices* engine)
    : CFixtureSub(fixture, engine, nullptr, CPersRef(), nullptr, nullptr)
{
}

CFixtureSub::~CFixtureSub()
{
    // Only a cell with a parent fixture sends the release notice. Notify would drop it anyway
    // without a fixture, because it has no fixture index to address.
    if (m_fixture)
    {
        Notify(NOTIFY_RELEASE);
    }
    if (m_engine)
    {
        m_engine->OnFixtureDeleted(this);
    }
    // Not the virtual: a fixture's cells are gone by now.
    CFixtureSub::DeleteUnits();
}

// Identity ---------------------------------------------------------------

std::string CFixtureSub::GetName() const
{
    // A sub without a parent gets an empty name. A cell gets its fixture's name plus a 1-based,
    // two-digit suffix: the cell at index 2 of "Spot" becomes "Spot - [03]".
    if (!m_fixture)
    {
        return std::string();
    }
    char suffix[32];
    std::snprintf(suffix, sizeof(suffix), " - [%02i]", GetIndex() + 1);
    return m_fixture->GetName() + suffix;
}

uint32_t CFixtureSub::GetCellCount() const
{
    // -1 means no override, and the cell then counts as a single cell.
    return m_cellCountOverride == -1 ? 1u : static_cast<uint32_t>(m_cellCountOverride);
}

int CFixtureSub::GetIndex() const
{
    // The position in the parent fixture's list of subs, so it changes when cells are reordered;
    // -1 without a parent.
    return m_fixture ? m_fixture->IndexOfSub(this) : -1;
}

bool CFixtureSub::IsModified() const
{
    return m_modified;
}

void CFixtureSub::SetModified(bool modified)
{
    // Writing the same state again sends no NOTIFY_MODIFIED.
    if (modified == m_modified)
    {
        return;
    }
    m_modified = modified;
    Notify(NOTIFY_MODIFIED);
}

CFixture* CFixtureSub::GetFixture()
{
    // A sub without a fixture above it is the fixture itself, unless it
    // stands alone (a sub made on its own has no cells to reach).
    return m_fixture ? m_fixture : dynamic_cast<CFixture*>(this);
}

bool CFixtureSub::IsVirtualDimmer() const
{
    return m_fixture ? m_fixture->IsVirtualDimmer() : false;
}

// Units ------------------------------------------------------------------

void CFixtureSub::SetUnit(TUnitSlot slot, CUnit* unit)
{
    // The sub owns its units. The old unit is deleted before the new one takes the slot. Passing
    // the unit that is already there does nothing, so it is not deleted while still in use.
    if (slot >= usCount || unit == m_units[slot])
    {
        return;
    }
    delete m_units[slot];
    m_units[slot] = unit;
    WakeUnits();
}

CUnit* CFixtureSub::GetServingUnit(UnitType type) const
{
    const TUnitSlot slot = SlotServing(type);
    // A cell without an intensity unit may still be dimmed by its colour unit. This happens only
    // when the fixture is a virtual dimmer and the colour unit supports the requested type;
    // otherwise there is no serving unit.
    if (slot == usIntensity && !m_units[usIntensity])
    {
        CUnit* colour = m_units[usColour];
        return colour && IsVirtualDimmer() && colour->Supports(type) ? colour : nullptr;
    }
    return slot < usCount ? m_units[slot] : nullptr;
}

CPersWheel* CFixtureSub::FindWheel(UnitType type) const
{
    return m_persRef.FindWheel(type);
}

const CUnitFactory* CFixtureSub::GetUnitFactory() const
{
    // A factory set on this sub overrides the engine's factory.
    if (m_unitFactory)
    {
        return m_unitFactory;
    }
    return m_engine ? m_engine->GetUnitFactory() : nullptr;
}

void CFixtureSub::BuildUnits()
{
    if (const CUnitFactory* factory = GetUnitFactory())
    {
        factory->BuildUnits(*this);
    }
}

void CFixtureSub::BuildCustomUnits()
{
    if (const CUnitFactory* factory = GetUnitFactory())
    {
        factory->BuildCustomUnits(*this);
    }
}

// At most one merge per type. The lookup table stores the 1-based position just pushed, so the
// first merge is stored as 1 and read back as m_merges[0]; 0 means there is no merge. A new merge
// marks the merges dirty so the next tick applies it.
void CFixtureSub::AddMerge(UnitType type)
{
    if (!FindMerge(type))
    {
        m_merges.push_back(new CAttributeMerge(this, m_options, type));
        if (type < kUnitTypeCount)
        {
            m_mergeIndex[type] = static_cast<uint8_t>(m_merges.size());
        }
        OnMergeDirty();
    }
}

CAttributeMerge* CFixtureSub::FindMerge(UnitType type) const
{
    // Every value a running cue sets looks its merge up: the known kinds
    // through the table, any other by a walk.
    if (type < kUnitTypeCount)
    {
        // The table is filled only by AddMerge and zeroed only by DeleteUnits, so each index in it
        // points into m_merges.
        const uint8_t index = m_mergeIndex[type];
        return index == 0 ? nullptr : m_merges[index - 1u];
    }
    for (CAttributeMerge* merge : m_merges)
    {
        if (merge->GetUnitType() == type)
        {
            return merge;
        }
    }
    return nullptr;
}

CAttributeMerge* CFixtureSub::GetMerge(uint32_t index) const
{
    return index < m_merges.size() ? m_merges[index] : nullptr;
}

void CFixtureSub::DeleteUnits()
{
    // Merges go first, and the table is zeroed with them so that FindMerge cannot return a deleted
    // merge.
    for (CAttributeMerge* merge : m_merges)
    {
        delete merge;
    }
    m_merges.clear();
    m_mergeIndex.fill(0);
    // No unit may reach a sibling while the siblings are being deleted.
    for (CUnit* unit : m_units)
    {
        if (unit)
        {
            unit->DetachUnits();
        }
    }
    // Deleting and nulling happen in one pass only after every unit has been detached in the loop
    // above.
    for (CUnit*& unit : m_units)
    {
        delete unit;
        unit = nullptr;
    }
}

void CFixtureSub::Advance(float seconds)
{
    if (m_mergesDirty)
    {
        // Cleared first: a merge dirtied while the others apply is seen by
        // the loop when it comes later, and by the next tick when it came
        // earlier.
        m_mergesDirty = false;
        // A whole remerge, as requested by WakeAll, also applies merges that are not marked dirty
        // but whose result has changed; after that tick, merges apply only when they are dirty.
        const bool whole = m_mergeEveryAttribute;
        m_mergeEveryAttribute = false;
        for (CAttributeMerge* merge : m_merges)
        {
            if (merge->IsDirty() || (whole && merge->HasUnmarkedChange()))
            {
                merge->Apply();
            }
        }
    }
    // Units step only while some unit has asked for ticks, or after something woke them.
    if (m_unitsAwake)
    {
        AdvanceUnits(seconds);
    }
}

void CFixtureSub::AdvanceUnits(float seconds)
{
    // Only these slots hold units that change over time. The other slots only output when they are
    // rendered.
    static const TUnitSlot timed[] = {usIntensity, usIris, usColour, usPosition, usLamp, usReset, usDisplay};
    // Cleared first, so that a unit woken by a sibling's step stays awake.
    m_unitsAwake = false;
    bool running = false;
    for (TUnitSlot slot : timed)
    {
        if (!m_units[slot])
        {
            continue;
        }
        if (slot == usColour)
        {
            // The colour unit plays its two effects in its own step.
            m_units[slot]->AdvanceEffects(seconds);
        }
        else
        {
            m_units[slot]->Advance(seconds);
        }
        // Once a unit still needs ticks, running stays true for the remaining slots. Without that,
        // the cell would sleep after this tick.
        running = running || m_units[slot]->NeedsTicks();
    }
    if (running)
    {
        m_unitsAwake = true;
    }
}

void CFixtureSub::OnMergeDirty()
{
    // Each wake also passes up to the parent fixture, which is how the manager knows a tick has
    // work to do.
    m_mergesDirty = true;
    OnAwake();
}

void CFixtureSub::WakeUnits()
{
    m_unitsAwake = true;
    OnAwake();
}

void CFixtureSub::WakeAll()
{
    // Sets all three flags, so the next Advance applies merges whose results changed and also
    // steps every timed unit.
    m_mergeEveryAttribute = true;
    m_mergesDirty = true;
    m_unitsAwake = true;
    OnAwake();
}

void CFixtureSub::OnAwake()
{
    if (m_fixture)
    {
        m_fixture->OnAwake();
    }
}

void CFixtureSub::RenderAttribute(uint32_t type)
{
    CUnit* unit = nullptr;
    switch (type)
    {
    // A shutter unit that cannot handle utShutter itself hands shutter rendering over to the
    // dimmer case below.
    case utShutter:
        if (m_units[usShutter] && m_units[usShutter]->Supports(utShutter))
        {
            unit = m_units[usShutter];
            break;
        }
        // The dimmer or colour channel closes instead.
        [[fallthrough]];
    case utDimmer:
        // A cell without an intensity unit closes through its colour unit. Unlike GetServingUnit,
        // this does not first check for a virtual dimmer.
        unit = m_units[usIntensity] ? m_units[usIntensity] : m_units[usColour];
        break;
    case utParked:
    {
        // Parked first, so every other unit overwrites parked values on
        // shared channels; the reset unit only acts on command.
        static const TUnitSlot order[] = {
            usParked, usPosition, usColour, usGobo,   usShutter, usIntensity, usPrism, usFrost,
            usIris,   usFocus,    usCtc,    usZoom,   usLamp,    usFog,       usFan,   usStandAlone,
            usLad,    usCustom,   usFrame,  usBarrel, usDisplay, usMacro};
        for (TUnitSlot slot : order)
        {
            if (m_units[slot])
            {
                m_units[slot]->Output();
            }
        }
        return;
    }
    // Any other type is rendered only by the unit in its serving slot; a type with no unit writes
    // nothing.
    default:
        unit = GetServingUnit(static_cast<UnitType>(type));
        break;
    }
    if (unit)
    {
        unit->Output();
    }
}

void CFixtureSub::WriteChannel(uint32_t offset, uint8_t level)
{
    // Offsets are relative to the fixture's own address. A sub without a parent writes nothing.
    if (m_fixture)
    {
        m_fixture->WriteChannel(offset, level);
    }
}

void CFixtureSub::WriteFunctionValue(const CDmxFunction& function, float value)
{
    if (function.IsDefined())
    {
        // Only the low byte of the mapped level is written. An undefined function writes nothing.
        const int16_t level = MapToDmxRange(value, true, function.GetFrom(), function.GetTo());
        WriteChannel(function.GetOffset(), static_cast<uint8_t>(level & 0xFF));
    }
}

void CFixtureSub::WriteFunctionValue16(const CDmxFunction& msb, const CDmxFunction& lsb, float value)
{
    // The coarse channel is written through the single-channel path with the mapping flag set; the
    // fine channel uses the same range mapping with the flag cleared.
    WriteFunctionValue(msb, value);
    if (lsb.IsDefined())
    {
        const int16_t level = MapToDmxRange(value, false, lsb.GetFrom(), lsb.GetTo());
        WriteChannel(lsb.GetOffset(), static_cast<uint8_t>(level & 0xFF));
    }
}

void CFixtureSub::SetUnitValue(UnitType type, const CValue& value)
{
    if (CUnit* unit = GetServingUnit(type))
    {
        unit->SetValue(type, value);
    }
}

std::set<UnitType> CFixtureSub::GetSupportedTypes() const
{
    std::set<UnitType> types;
    // Checks every type below utParked, so utParked itself is never reported as supported.
    for (uint32_t type = 0; type < utParked; ++type)
    {
        if (Supports(static_cast<UnitType>(type)))
        {
            types.insert(static_cast<UnitType>(type));
        }
    }
    return types;
}

bool CFixtureSub::Supports(UnitType type) const
{
    if (type >= utParked)
    {
        return false;
    }
    // When an intensity unit is present, dimmer support depends only on whether it has a real
    // dimmer channel, not on its Supports answer.
    if (type == utDimmer || type == utIntensityFx)
    {
        if (const CUnit* intensity = m_units[usIntensity])
        {
            return intensity->HasDimmerChannel();
        }
    }
    const CUnit* unit = GetServingUnit(type);
    return unit && unit->Supports(type);
}

void CFixtureSub::SetHighlight(bool highlight)
{
    // Only these three slots can show a highlight.
    for (TUnitSlot slot : {usIntensity, usShutter, usColour})
    {
        if (m_units[slot])
        {
            m_units[slot]->SetHighlight(highlight);
        }
    }
}

void CFixtureSub::SetDimmerLevel(float level)
{
    if (CUnit* unit = GetServingUnit(utDimmer))
    {
        unit->SetValue(utDimmer, CValue(level));
    }
}

void CFixtureSub::RenderIntensity()
{
    if (m_units[usIntensity])
    {
        m_units[usIntensity]->Output();
        return;
    }
    // As in GetServingUnit, the colour unit renders intensity only when the fixture is a virtual
    // dimmer.
    if (m_units[usColour] && IsVirtualDimmer())
    {
        m_units[usColour]->Output();
        return;
    }
    // GetFixture is consulted only when there is no parent, so the recursion runs only in a
    // fixture that stands for itself, and it renders intensity on each of its cells.
    if (CFixture* fixture = m_fixture ? nullptr : GetFixture())
    {
        for (uint32_t i = 0; i < fixture->GetCountSub(); ++i)
        {
            if (CFixtureSub* cell = fixture->GetSub(static_cast<int>(i)))
            {
                cell->RenderIntensity();
            }
        }
    }
}

bool CFixtureSub::LacksDimmerChannel() const
{
    // True only when an intensity unit exists but has no dimmer channel; a cell without an
    // intensity unit gives false.
    return m_units[usIntensity] && !m_units[usIntensity]->HasDimmerChannel();
}

// Pan and tilt options -----------------------------------------------------

namespace
{
void SetPanTiltFlag(CFixtureSub* sub, bool& flag, bool value, bool silent)
{
    // An unchanged flag sends nothing and does not re-render.
    if (flag == value)
    {
        return;
    }
    flag = value;
    // The position unit outputs again even when silent, so the channels follow the new inversion
    // or swap straight away.
    if (CUnit* position = sub->GetUnit(CFixtureSub::usPosition))
    {
        position->Output();
    }
    // A silent change is neither announced nor counted as a change to the show.
    if (!silent)
    {
        sub->Notify(kNotifyPanTilt);
        sub->SetModified(true);
    }
}
} // namespace

void CFixtureSub::SetInvertPan(bool invert, bool silent)
{
    SetPanTiltFlag(this, m_invertPan, invert, silent);
}

void CFixtureSub::SetInvertTilt(bool invert, bool silent)
{
    SetPanTiltFlag(this, m_invertTilt, invert, silent);
}

void CFixtureSub::SetSwapPanTilt(bool swap, bool silent)
{
    SetPanTiltFlag(this, m_swapPanTilt, swap, silent);
}

// Sources ----------------------------------------------------------------

CAttributeMerge* CFixtureSub::FindMergeWithFallback(UnitType type) const
{
    if (CAttributeMerge* merge = FindMerge(type))
    {
        return merge;
    }
    if (!IsColourFallbackType(type))
    {
        return nullptr;
    }
    // Each colour type lists its alternatives in order. The first alternative this cell supports
    // is chosen, and its merge is returned even if that merge is null; later alternatives are not
    // tried. For example, asking for utColourRgb on a cell that only supports CMY gives the CMY
    // merge.
    UnitType choices[2];
    if (type == utColourCmy)
    {
        choices[0] = utColourRgb;
        choices[1] = static_cast<UnitType>(17);
    }
    else if (type == utColourRgb)
    {
        choices[0] = utColourCmy;
        choices[1] = static_cast<UnitType>(17);
    }
    else
    {
        choices[0] = utColourCmy;
        choices[1] = utColourRgb;
    }
    for (UnitType choice : choices)
    {
        if (Supports(choice))
        {
            return FindMerge(choice);
        }
    }
    return nullptr;
}

void CFixtureSub::PushSourceValue(const void* source, UnitType type, const CValue& value)
{
    // Pushing uses no colour fallback, unlike setting, releasing or marking a source.
    if (CAttributeMerge* merge = FindMerge(type))
    {
        merge->Push(source, value);
    }
}

void CFixtureSub::SetSourceValue(const void* source, UnitType type, const CValue& value)
{
    if (CAttributeMerge* merge = FindMergeWithFallback(type))
    {
        merge->SetSourceValue(source, value);
    }
}

void CFixtureSub::BringSourceToFront(const void* source, UnitType type)
{
    // utParked stands for every merge at once, so a parked source is raised in every attribute.
    if (type == utParked)
    {
        for (CAttributeMerge* merge : m_merges)
        {
            merge->BringToFront(source);
        }
        return;
    }
    if (CAttributeMerge* merge = FindMerge(type))
    {
        merge->BringToFront(source);
    }
}

void CFixtureSub::ReleaseSource(const void* source, UnitType type)
{
    // As with bringing to front, utParked releases the source from every merge.
    if (type == utParked)
    {
        for (CAttributeMerge* merge : m_merges)
        {
            merge->Release(source);
        }
        return;
    }
    if (CAttributeMerge* merge = FindMergeWithFallback(type))
    {
        merge->Release(source);
    }
}

void CFixtureSub::MarkPending(UnitType type)
{
    if (CAttributeMerge* merge = FindMergeWithFallback(type))
    {
        merge->SetDirty();
    }
}

// Values for the interface -------------------------------------------------

CValue CFixtureSub::GetDefaultUnitValueOf(UnitType type) const
{
    // The default comes from the personality's fixture class, so a sub without a personality gets
    // the default for an empty reference.
    CValue value;
    GetDefaultUnitValue(m_persRef.GetFixtureClass(), type, value);
    return value;
}

CValue CFixtureSub::GetAttributeValue(UnitType type) const
{
    if (type == utDimmer || type == utIntensityFx)
    {
        return GetIntensityValue(type);
    }
    CValue value = GetDefaultUnitValueOf(type);
    // Reset has no held value, so it always reports its default.
    if (type == utReset)
    {
        return value;
    }
    // The unit overwrites the default only where it has a value. A type with no serving unit
    // reports the default.
    if (CUnit* unit = GetServingUnit(type))
    {
        unit->GetValue(type, value);
    }
    return value;
}

// Tries the intensity unit first, then the colour unit of a virtual dimmer. Full level (1.0) is
// reported when the colour unit cannot dim this type.
CValue CFixtureSub::GetIntensityValue(UnitType type) const
{
    CValue value = GetDefaultUnitValueOf(type);
    if (CUnit* intensity = m_units[usIntensity])
    {
        intensity->GetValue(type, value);
        return value;
    }
    if (m_units[usColour] && IsVirtualDimmer())
    {
        if (m_units[usColour]->Supports(type))
        {
            m_units[usColour]->GetValue(type, value);
            return value;
        }
        return CValue(1.0f);
    }
    // A fixture standing for itself reports the intensity of its first cell that supports the
    // type. If no cell does, the result is full level.
    const CFixture* fixture = m_fixture ? nullptr : dynamic_cast<const CFixture*>(this);
    if (fixture)
    {
        for (uint32_t i = 0; i < fixture->GetCountSub(); ++i)
        {
            const CFixtureSub* cell = fixture->GetSub(static_cast<int>(i));
            if (cell && cell->Supports(type))
            {
                return cell->GetIntensityValue(type);
            }
        }
    }
    return CValue(1.0f);
}

CValue CFixtureSub::GetAttributeOutput(UnitType type) const
{
    // Output is looked up per unit kind in this order: intensity, then colour as a virtual dimmer,
    // then position, iris and colour. Anything else falls back to the held attribute value.
    if (type == utDimmer || type == utIntensityFx)
    {
        if (CUnit* intensity = m_units[usIntensity])
        {
            CValue value = GetDefaultUnitValueOf(type);
            intensity->GetOutputValue(type, value);
            return value;
        }
    }
    CUnit* colour = m_units[usColour];
    CValue value = GetDefaultUnitValueOf(type);
    if ((type == utDimmer || type == utIntensityFx) && colour && IsVirtualDimmer())
    {
        colour->GetOutputValue(type, value);
        return value;
    }
    if (type <= utSpeed)
    {
        if (CUnit* position = m_units[usPosition])
        {
            position->GetOutputValue(type, value);
            return value;
        }
    }
    if (type == utIris || type == utIrisFx)
    {
        if (CUnit* iris = m_units[usIris])
        {
            iris->GetOutputValue(type, value);
            return value;
        }
    }
    // Covers the colour types from utColourRgb to utColour3Random, and only when a colour unit
    // exists.
    if (type >= utColourRgb && type <= utColour3Random && colour)
    {
        colour->GetOutputValue(type, value);
        return value;
    }
    return GetAttributeValue(type);
}

// Messages ---------------------------------------------------------------

void CFixtureSub::Notify(uint32_t code)
{
    if (!m_fixture)
    {
        return;
    }
    // Index0 is the fixture's position in the patch and index1 is the cell's position in the
    // fixture. Receivers use these two indices to find this sub again.
    CMacro macro = MakeNotification(code);
    macro.SetIndex0(m_fixture->GetIndex());
    macro.SetIndex1(GetIndex());
    CEnginePart::Notify(macro);
}

void CFixtureSub::PostAttribute(UnitType type)
{
    if (!m_fixture)
    {
        return;
    }
    // Sends both the held value and the output value, so the interface can show the difference
    // between them.
    CMacro macro(TCmdClass::FixtureSub, TCmdCommand::GetAttribute);
    macro.SetIndex0(m_fixture->GetIndex());
    macro.SetIndex1(GetIndex());
    macro.SetIndex2(static_cast<int32_t>(type));
    macro.SetValue(GetAttributeValue(type));
    macro.SetSecondValue(GetAttributeOutput(type));
    CEnginePart::Notify(macro);
}

void CFixtureSub::PostAttributeValues(UnitType type, const CValue& value, const CValue& secondValue)
{
    if (!m_fixture)
    {
        return;
    }
    // Same message as PostAttribute, but with values given by the caller, and it goes out through
    // PostSingle rather than Notify.
    CMacro macro(TCmdClass::FixtureSub, TCmdCommand::GetAttribute);
    macro.SetIndex0(m_fixture->GetIndex());
    macro.SetIndex1(GetIndex());
    macro.SetIndex2(static_cast<int32_t>(type));
    macro.SetValue(value);
    macro.SetSecondValue(secondValue);
    PostSingle(macro);
}

bool CFixtureSub::HandleAttributeCommand(const CMacro& macro, CMacroList& answers)
{
    // Every answer is a copy of the request with its values cleared, so it keeps the class,
    // command and indices of the question.
    CMacro answer(macro);
    answer.ClearValues();
    switch (static_cast<int32_t>(macro.GetCommand()))
    {
    case static_cast<int32_t>(TCmdCommand::GetAttribute):
    {
        const int32_t type = macro.GetIndex2();
        // A type beyond the vocabulary is never used to pick a unit.
        if (type < 0 || type > static_cast<int32_t>(utParked))
        {
            // An out-of-range type counts as handled but produces no answer.
            return true;
        }
        answer.SetValue(GetAttributeValue(static_cast<UnitType>(type)));
        answer.SetSecondValue(GetAttributeOutput(static_cast<UnitType>(type)));
        answers.Add(answer);
        return true;
    }
    case static_cast<int32_t>(TCmdCommand::ccGetCoordinateShape):
        answer.SetValue(GetAttributeOutput(utPosition));
        answers.Add(answer);
        return true;
    case static_cast<int32_t>(kCmdSupportedAttributes):
        // One GetAttribute answer per supported type. All of these answers carry the same indices
        // as the request except index2.
        for (UnitType type : GetSupportedTypes())
        {
            CMacro item(macro);
            item.ClearValues();
            item.SetCommand(TCmdCommand::GetAttribute);
            item.SetIndex2(static_cast<int32_t>(type));
            item.SetValue(GetAttributeValue(type));
            item.SetSecondValue(GetAttributeOutput(type));
            answers.Add(item);
        }
        return true;
    case static_cast<int32_t>(kCmdGetVirtualDimmer):
        answer.SetValue(CValue(IsVirtualDimmer()));
        answers.Add(answer);
        return true;
    case static_cast<int32_t>(TCmdCommand::ccDigest):
        answer.SetValue(CValue(GetDigest()));
        answers.Add(answer);
        return true;
    case static_cast<int32_t>(TCmdCommand::ccGetPersonality):
    {
        const CPersManufacturer* manufacturer = m_persRef.GetManufacturer();
        answer.SetValue(CValue(m_persRef.GetText()));
        // The second value reports whether the personality comes from a user manufacturer; it is
        // false when there is no manufacturer.
        answer.SetSecondValue(CValue(manufacturer ? manufacturer->IsUser() : false));
        answers.Add(answer);
        return true;
    }
    // False means not handled. HandleMacro ignores this result and posts only when there are
    // answers.
    default:
        return false;
    }
}

void CFixtureSub::HandleMacro(const CMacro& macro)
{
    if (macro.GetClassId() != TCmdClass::FixtureSub)
    {
        return;
    }
    CMacroList answers;
    HandleAttributeCommand(macro, answers);
    if (answers.GetCount() > 0)
    {
        Post(answers);
    }
}

CDigest CFixtureSub::ComputeDigest()
{
    // The digest covers only the personality reference and the cell-count override, so unit state
    // and pan/tilt options do not change it.
    CDigestBuilder builder;
    builder.AddPersRef(m_persRef);
    builder.AddInt(m_cellCountOverride);
    return builder.GetDigest();
}

void CFixtureSub::SetPositionFlag(bool flag)
{
    if (CUnit* position = m_units[usPosition])
    {
        position->SetPositionHighlight(flag);
    }
}

CCoordinate CFixtureSub::GetFlippedPosition(const CCoordinate& coordinate) const
{
    // Without a position unit, the coordinate comes back unchanged.
    if (const CUnit* position = m_units[usPosition])
    {
        return position->GetFlipped(coordinate);
    }
    return coordinate;
}
