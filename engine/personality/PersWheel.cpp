/*
 * Holds one wheel's ranges and slots and keeps two caches over them, rebuilt only when read while
 * stale: the set of channel offsets in use, and the idle segments, which are each used offset's
 * 0..255 span with every range cut out. Adding or removing a range or slot marks both caches stale
 * and tells the owner its channel count may have changed. A silent edit then only invalidates; any
 * other edit marks the wheel modified and notifies the new count. Incoming macros reach
 * HandleMacro, which handles wheel classes in HandleCommand and passes slot and range classes to
 * the child indexed at the path's child level. Queries are answered in one posted batch. WriteXml
 * and ReadXml store ranges and slots as child elements.
 */
#include "engine/personality/PersWheel.h"

#include "engine/core/NotifyCode.h"
#include "engine/library/GoboManager.h"
#include "engine/personality/PersRange.h"
#include "engine/personality/PersSlot.h"
#include "engine/personality/PersSub.h"
#include "engine/personality/PersValues.h"
#include "util/ItemList.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace
{
// Commands without a named enumerator, matched in the default branch of HandleCommand.
const TCmdCommand kClearSlots = static_cast<TCmdCommand>(79);
const TCmdCommand kClearRanges = static_cast<TCmdCommand>(80);
const TCmdCommand kSetSlotRangesOffset = static_cast<TCmdCommand>(372);
const TCmdCommand kSetRangesOffset = static_cast<TCmdCommand>(373);

// Position of item by pointer identity, or -1 when the list does not hold it.
template <typename T> int IndexIn(const std::vector<T*>& list, const T* item)
{
    const auto found = std::find(list.begin(), list.end(), item);
    return found == list.end() ? -1 : static_cast<int>(found - list.begin());
}

// Bounds-checked lookup: a negative or too-large index, such as the -1000000 from TruncatedIndex,
// yields nullptr instead of reading past the vector.
template <typename T> T* At(const std::vector<T*>& list, int index)
{
    return (index >= 0 && static_cast<size_t>(index) < list.size()) ? list[index] : nullptr;
}

// Functions that usually share the channel of the range before them.
bool FollowsLastChannel(ChannelFunction function)
{
    // AddRange uses this only for non-silent adds, moving such a range to the offset of the last
    // range already held.
    switch (function)
    {
    case cfOn:
    case cfOff:
    case cfReserved:
    case cfClosed:
    case cfRandom:
    case cfLinear:
    case cfPulse:
    case cfIndexMsb:
    case cfRotateCw:
    case cfRotateCcw:
    case cfScroll:
        return true;
    default:
        return false;
    }
}

// How a segment s relates to a range r on the same or another channel.
enum Overlap
{
    ovNone = 1,
    ovInside = 2,
    ovCoversFirst = 3,
    ovCoversLast = 4,
    ovCoversAll = 5,
    ovOtherChannel = 6,
};

// s is an idle segment and r a range. The tests run in order, so a range holding both ends of s is
// ovCoversAll even if it reaches beyond them. Example on one offset: s 0..255 with r 10..20 gives
// ovInside, while r 0..20 gives ovCoversFirst.
Overlap ClassifyOverlap(const CDmxFunction& s, const CDmxFunction& r)
{
    if (s.GetOffset() != r.GetOffset())
    {
        return ovOtherChannel;
    }
    const bool first = r.Contains(s.GetFrom());
    const bool last = r.Contains(s.GetTo());
    if (first && last)
    {
        return ovCoversAll;
    }
    if (first)
    {
        return ovCoversFirst;
    }
    if (last)
    {
        return ovCoversLast;
    }
    if (s.GetFrom() < r.GetLowest() && r.GetHighest() < s.GetTo())
    {
        return ovInside;
    }
    return ovNone;
}
} // namespace

// On, Off, Idle, Reserved and Closed may appear up to 256 times; every other known function at
// most once.
uint32_t MaxRangesOfFunction(ChannelFunction function)
{
    switch (function)
    {
    case cfOn:
    case cfOff:
    case cfIdle:
    case cfReserved:
    case cfClosed:
        return 256;
    default:
        // No function, or a number no function has, is never stored.
        return function < cfUnknown ? 1 : 0;
    }
}

CPersWheel::CPersWheel(CPersSub* owner, UnitClass unitClass, TCmdClass classId, CColourManager* colourManager,
                       CGoboManager* goboManager)
    : CEnginePart(owner, classId), CBasePersonalityWheel(static_cast<int32_t>(unitClass)),
      m_goboManager(goboManager), m_owner(owner), m_colourManager(colourManager)
{
}

CPersWheel::~CPersWheel()
{
    DeleteSlots();
    DeleteRanges();
}

void CPersWheel::DeleteSlots()
{
    DeleteItems(m_slots);
}

void CPersWheel::DeleteRanges()
{
    DeleteItems(m_ranges);
}

int32_t CPersWheel::UnitClassOf(int32_t unitType) const
{
    return static_cast<int32_t>(GetUnitClassOf(static_cast<UnitType>(unitType)));
}

// The position in a macro's index path that holds this wheel's slot or range index; HandleMacro
// reads it to pick the child.
int CPersWheel::GetChildLevel() const
{
    switch (GetClassId())
    {
    case TCmdClass::PersModelWheel:
        return 3;
    case TCmdClass::PersModeWheel:
    case TCmdClass::PersModelSubWheel:
        return 4;
    default:
        return 5;
    }
}

// Children take the class of the same family as the wheel's own, and HandleMacro routes exactly
// these classes to them.
TCmdClass CPersWheel::GetSlotClassId() const
{
    switch (GetClassId())
    {
    case TCmdClass::PersModelWheel:
        return TCmdClass::PersModelSlot;
    case TCmdClass::PersModeWheel:
        return TCmdClass::PersModeSlot;
    case TCmdClass::PersModelSubWheel:
        return TCmdClass::PersModelSubSlot;
    default:
        return TCmdClass::PersModeSubSlot;
    }
}

TCmdClass CPersWheel::GetRangeClassId() const
{
    switch (GetClassId())
    {
    case TCmdClass::PersModelWheel:
        return TCmdClass::PersModelRange;
    case TCmdClass::PersModeWheel:
        return TCmdClass::PersModeRange;
    case TCmdClass::PersModelSubWheel:
        return TCmdClass::PersModelSubRange;
    default:
        return TCmdClass::PersModeSubRange;
    }
}

// Idle ranges are derived rather than stored, so their count is the number of idle segments. Other
// functions are counted among the wheel's own ranges only, not its slots' ranges.
uint32_t CPersWheel::CountRanges(int32_t function) const
{
    if (function == cfIdle)
    {
        return GetCountSegment();
    }
    uint32_t count = 0;
    for (const CPersRange* range : m_ranges)
    {
        count += static_cast<int32_t>(range->GetFunction()) == function ? 1 : 0;
    }
    return count;
}

CDmxFunction CPersWheel::FindRange(ChannelFunction function, int index) const
{
    // GetCountSegment in this condition rebuilds a stale cache before m_segments is read.
    if (function == cfIdle && index >= 0 && static_cast<uint32_t>(index) < GetCountSegment())
    {
        return m_segments[index];
    }
    for (const CPersRange* range : m_ranges)
    {
        // index counts down over ranges of this function, so index 1 returns the second such
        // range. A miss or a negative index gives a default CDmxFunction.
        if (range->GetFunction() == function && index-- == 0)
        {
            return range->ToDmxFunction();
        }
    }
    return CDmxFunction();
}

CDmxFunction CPersWheel::GetSegment(int index) const
{
    if (index < 0 || static_cast<uint32_t>(index) >= GetCountSegment())
    {
        return CDmxFunction();
    }
    return m_segments[index];
}

uint32_t CPersWheel::GetCountSegment() const
{
    if (m_segmentsStale)
    {
        RebuildSegments();
    }
    return static_cast<uint32_t>(m_segments.size());
}

CPersRange* CPersWheel::GetRange(int index) const
{
    return At(m_ranges, index);
}

CDmxFunction CPersWheel::GetRangeValue(int index) const
{
    const CPersRange* range = At(m_ranges, index);
    return range ? range->ToDmxFunction() : CDmxFunction();
}

CPersSlot* CPersWheel::GetSlot(int index) const
{
    return At(m_slots, index);
}

int CPersWheel::IndexOfRange(const CPersRange* range) const
{
    return IndexIn(m_ranges, range);
}

int CPersWheel::IndexOfSlot(const CPersSlot* slot) const
{
    return IndexIn(m_slots, slot);
}

CPersSlot* CPersWheel::FindSlotByValue(const CValue& value) const
{
    for (CPersSlot* slot : m_slots)
    {
        if (slot->GetValue() == value)
        {
            return slot;
        }
    }
    return nullptr;
}

// A macro wheel lists its On ranges as items instead of slots.
uint32_t CPersWheel::GetItemCount() const
{
    if (GetWheelClass() == ucMacro)
    {
        return CountRanges(cfOn);
    }
    return GetCountSlot();
}

bool CPersWheel::HasShake() const
{
    for (const CPersSlot* slot : m_slots)
    {
        if (slot->CountRanges(cfShake) > 0)
        {
            return true;
        }
    }
    return CountRanges(cfShake) > 0;
}

bool CPersWheel::HasRotation() const
{
    for (const CPersSlot* slot : m_slots)
    {
        if (slot->CountRanges(cfRotateCw) > 0 || slot->CountRanges(cfRotateCcw) > 0)
        {
            return true;
        }
    }
    return CountRanges(cfRotateCw) > 0 || CountRanges(cfRotateCcw) > 0;
}

// The offset queries share one cache, rebuilt from every slot range and wheel range once an edit
// has marked it stale.
bool CPersWheel::UsesOffset(int offset) const
{
    if (m_usedOffsetsStale)
    {
        RebuildUsedOffsets();
    }
    return m_usedOffsets.count(offset) > 0;
}

void CPersWheel::GetUsedOffsets(std::set<int>& offsets) const
{
    if (m_usedOffsetsStale)
    {
        RebuildUsedOffsets();
    }
    offsets = m_usedOffsets;
}

bool CPersWheel::SharesOffsets(const std::set<int>& offsets) const
{
    if (m_usedOffsetsStale)
    {
        RebuildUsedOffsets();
    }
    for (int offset : offsets)
    {
        if (m_usedOffsets.count(offset) > 0)
        {
            return true;
        }
    }
    return false;
}

int CPersWheel::GetHighestOffset() const
{
    if (m_usedOffsetsStale)
    {
        RebuildUsedOffsets();
    }
    // An empty wheel reports -1, so its footprint comes to 0.
    return m_usedOffsets.empty() ? -1 : *m_usedOffsets.rbegin();
}

// Footprint counts channels from offset 0: used offsets {0, 2} give 3.
int CPersWheel::GetFootprint()
{
    UpdateFootprint();
    return m_cachedHighestOffset + 1;
}

// m_cachedHighestOffset starts at 0, so the first call on an empty wheel moves it to -1 and tells
// the owner. After that the owner hears only when the highest offset differs from the last one
// seen.
void CPersWheel::UpdateFootprint()
{
    const int highest = GetHighestOffset();
    if (highest != m_cachedHighestOffset)
    {
        m_cachedHighestOffset = highest;
        if (m_owner)
        {
            m_owner->MarkChannelsStale();
        }
    }
}

int CPersWheel::GetIndex() const
{
    return m_owner ? m_owner->IndexOfWheel(this) : -1;
}

bool CPersWheel::IsModified() const
{
    if (m_modified)
    {
        return true;
    }
    if (AnyModified(m_slots))
    {
        return true;
    }
    if (AnyModified(m_ranges))
    {
        return true;
    }
    return false;
}

// Const because it only refills the mutable cache; the stale flag is cleared last, once the set is
// complete.
void CPersWheel::RebuildUsedOffsets() const
{
    m_usedOffsets.clear();
    for (const CPersSlot* slot : m_slots)
    {
        for (uint32_t i = 0; i < slot->GetCountRange(); ++i)
        {
            m_usedOffsets.insert(static_cast<int>(slot->GetRangeObject(static_cast<int>(i))->GetOffset()));
        }
    }
    for (const CPersRange* range : m_ranges)
    {
        m_usedOffsets.insert(static_cast<int>(range->GetOffset()));
    }
    m_usedOffsetsStale = false;
}

void CPersWheel::RebuildSegments() const
{
    // The flag is cleared before carving because CarveSegment rebuilds whenever it is set, which
    // would otherwise recurse.
    m_segmentsStale = false;
    m_segments.clear();
    if (m_usedOffsetsStale)
    {
        RebuildUsedOffsets();
    }
    // Each used offset starts as one idle segment over 0..255, and every range of the wheel and
    // its slots is then cut out of it.
    for (int offset : m_usedOffsets)
    {
        CDmxFunction segment;
        segment.Set(cfIdle, static_cast<uint32_t>(offset), 0, 255);
        m_segments.push_back(segment);
    }
    // Carving is logically const: it only shapes the cache.
    CPersWheel* self = const_cast<CPersWheel*>(this);
    for (const CPersRange* range : m_ranges)
    {
        self->CarveSegment(range->ToDmxFunction());
    }
    for (const CPersSlot* slot : m_slots)
    {
        for (uint32_t i = 0; i < slot->GetCountRange(); ++i)
        {
            self->CarveSegment(slot->GetRange(static_cast<int>(i)));
        }
    }
}

void CPersWheel::CarveSegment(const CDmxFunction& range)
{
    if (m_segmentsStale)
    {
        RebuildSegments();
    }
    // Walking from the end means the upper half a split appends is not visited again in this pass.
    for (int i = static_cast<int>(m_segments.size()) - 1; i >= 0; --i)
    {
        // An erase can shrink the vector below i, so an index past the end is skipped.
        if (static_cast<size_t>(i) >= m_segments.size())
        {
            continue;
        }
        const CDmxFunction segment = m_segments[i];
        switch (ClassifyOverlap(segment, range))
        {
        case ovCoversAll:
            m_segments.erase(std::remove(m_segments.begin(), m_segments.end(), segment), m_segments.end());
            break;
        case ovCoversFirst:
            // Example: segment 0..255 with range 0..20 becomes 21..255.
            m_segments[i].SetFrom(range.GetHighest() + 1);
            break;
        case ovCoversLast:
            // Example: segment 0..255 with range 200..255 becomes 0..199.
            m_segments[i].SetTo(range.GetLowest() - 1);
            break;
        case ovInside:
        {
            // Example: segment 0..255 with range 10..20 keeps 0..9 here and appends 21..255.
            m_segments[i].SetTo(range.GetLowest() - 1);
            CDmxFunction upper = segment;
            upper.SetFrom(range.GetHighest() + 1);
            m_segments.push_back(upper);
            break;
        }
        default:
            break;
        }
    }
}

void CPersWheel::MarkCachesStale()
{
    m_usedOffsetsStale = true;
    m_segmentsStale = true;
}

void CPersWheel::MarkFootprintStale()
{
    // The wheel recomputes its footprint on every query, but its cell caches
    // the footprints of all its wheels: without this mark a removed or moved
    // range would leave the cell, mode and model reporting the old size.
    if (m_owner)
    {
        m_owner->MarkChannelsStale();
    }
}

// Same pattern as SetTime. An unchanged value returns early, and a silent set only calls
// Invalidate. Any other set notifies the new value and marks the wheel modified.
void CPersWheel::SetLabel(const std::string& label, bool silent)
{
    if (label == m_label)
    {
        return;
    }
    m_label = label;
    if (silent)
    {
        Invalidate();
        return;
    }
    NotifyProperty(TCmdCommand::GetLabel, CValue(m_label));
    SetModified(true);
}

void CPersWheel::SetTime(float time, bool silent)
{
    if (time == m_time)
    {
        return;
    }
    m_time = time;
    if (silent)
    {
        Invalidate();
        return;
    }
    NotifyProperty(TCmdCommand::ccGetTime, CValue(m_time));
    SetModified(true);
}

// Steps run in order. A shutter wheel stores Control as Linear and On as Closed. A macro wheel
// puts an On range on its first range's offset. The limit is then checked for the function as
// passed in, so a Control range stored as Linear counts against Control's limit. Last, a
// non-silent add of a follow-on function takes the last range's offset. Returns nullptr when the
// limit is reached.
CPersRange* CPersWheel::AddRange(const CDmxFunction& value, bool silent)
{
    CDmxFunction copy(value);
    if (GetWheelClass() == ucShutter)
    {
        if (copy.GetFunction() == cfControl)
        {
            copy.SetFunction(cfLinear);
        }
        if (copy.GetFunction() == cfOn)
        {
            copy.SetFunction(cfClosed);
        }
    }
    if (GetWheelClass() == ucMacro && copy.GetFunction() == cfOn && !m_ranges.empty())
    {
        copy.SetOffset(static_cast<int>(m_ranges.front()->GetOffset()));
    }
    if (CountRanges(value.GetFunction()) >= MaxRangesOfFunction(value.GetFunction()))
    {
        return nullptr;
    }
    if (!silent && !m_ranges.empty() && FollowsLastChannel(copy.GetFunction()))
    {
        copy.SetOffset(static_cast<int>(m_ranges.back()->GetOffset()));
    }
    CPersRange* range = new CPersRange(this, GetRangeClassId(), copy);
    m_ranges.push_back(range);
    // A new range changes the used offsets and idle segments, and possibly the footprint the owner
    // caches.
    MarkCachesStale();
    MarkFootprintStale();
    ReportRangesChanged(silent);
    return range;
}

void CPersWheel::RemoveRange(CPersRange* range, bool silent)
{
    // When RemoveItem returns false, nothing is marked or reported.
    if (!RemoveItem(m_ranges, range, true))
    {
        return;
    }
    MarkCachesStale();
    MarkFootprintStale();
    ReportRangesChanged(silent);
}

void CPersWheel::ReportRangesChanged(bool silent)
{
    if (silent)
    {
        Invalidate();
        return;
    }
    SetModified(true);
    NotifyProperty(TCmdCommand::ccGetCountRange, CValue(GetCountRange()));
}

void CPersWheel::ReportSlotsChanged(bool silent)
{
    if (silent)
    {
        Invalidate();
        return;
    }
    SetModified(true);
    NotifyProperty(TCmdCommand::ccGetCountSlot, CValue(GetItemCount()));
}

// Each removal is silent, so a non-silent clear reports the emptied list once at the end.
void CPersWheel::ClearRanges(bool silent)
{
    while (!m_ranges.empty())
    {
        RemoveRange(m_ranges.back(), true);
    }
    if (!silent)
    {
        ReportRangesChanged(false);
    }
}

// Only a move that MoveItemBy reports as done is announced.
void CPersWheel::MoveRange(CPersRange* range, int places)
{
    if (MoveItemBy(m_ranges, range, places))
    {
        ReportRangesChanged(false);
    }
}

// The slot is inserted at position. With populate, the first slot gets one On range through the
// slot's AddRangeOfFunction. Later slots copy the first slot's first channel and the bounds of the
// wheel's first idle segment.
CPersSlot* CPersWheel::AddSlot(bool silent, int position, bool populate)
{
    CPersSlot* slot = new CPersSlot(this, m_goboManager, m_colourManager, GetSlotClassId(), GetWheelClass());
    InsertItemAt(m_slots, slot, position);
    MarkFootprintStale();
    MarkCachesStale();
    if (silent)
    {
        Invalidate();
    }
    else
    {
        NotifyProperty(TCmdCommand::ccGetCountSlot, CValue(GetItemCount()));
        SetModified(true);
    }
    if (!populate)
    {
        return slot;
    }
    if (m_slots.size() == 1)
    {
        slot->AddRangeOfFunction(cfOn, -1, false);
    }
    else
    {
        CDmxFunction range;
        range.SetFunction(cfOn);
        const CPersSlot* first = m_slots.front();
        if (first->GetCountRange() > 0)
        {
            range.SetOffset(static_cast<int>(first->GetRange(0).GetOffset()));
        }
        // GetCountSegment rebuilds a stale cache before m_segments.front() is read; with no idle
        // segment the range keeps its default bounds.
        if (GetCountSegment() > 0)
        {
            range.SetFrom(m_segments.front().GetFrom());
            range.SetTo(m_segments.front().GetTo());
        }
        slot->AddRange(range, -1, false);
    }
    // The slot's new range changes the idle segments, so the cache is marked for a rebuild.
    m_segmentsStale = true;
    const uint32_t count = GetCountSlot();
    if (GetWheelClass() == ucGobo && m_goboManager)
    {
        if (count == 1)
        {
            slot->SetGobo(m_goboManager->GetOpenGobo(), false);
        }
        else
        {
            char reference[16];
            // Later gobo slots look a gobo up by a numbered reference, so the third slot asks for
            // NO_02. Whatever FindGobo returns is set.
            std::snprintf(reference, sizeof(reference), "NO_%02u", count - 1);
            slot->SetGobo(m_goboManager->FindGobo(reference), false);
        }
    }
    if (GetWheelClass() == ucPrism && count >= 2)
    {
        // A prism slot from the second on gets one facet more than the slot count, so the second
        // slot gets 3.
        slot->SetFacets(count + 1, false);
    }
    return slot;
}

void CPersWheel::RemoveSlot(CPersSlot* slot, bool silent)
{
    if (!RemoveItem(m_slots, slot, true))
    {
        return;
    }
    MarkCachesStale();
    MarkFootprintStale();
    ReportSlotsChanged(silent);
}

void CPersWheel::ClearSlots(bool silent)
{
    while (!m_slots.empty())
    {
        RemoveSlot(m_slots.back(), true);
    }
    if (!silent)
    {
        ReportSlotsChanged(false);
    }
}

void CPersWheel::MoveSlot(CPersSlot* slot, int places)
{
    if (MoveItemBy(m_slots, slot, places))
    {
        ReportSlotsChanged(false);
    }
}

void CPersWheel::SetRangesOffset(uint32_t offset)
{
    for (CPersRange* range : m_ranges)
    {
        range->SetOffset(offset, false);
    }
}

void CPersWheel::SetSlotRangesOffset(uint32_t offset)
{
    for (CPersSlot* slot : m_slots)
    {
        slot->SetRangesOffset(offset);
    }
}

// Null, this wheel and duplicates are ignored; the destructor does not delete linked wheels.
void CPersWheel::LinkWheel(CPersWheel* wheel)
{
    if (!wheel || wheel == this ||
        std::find(m_linkedWheels.begin(), m_linkedWheels.end(), wheel) != m_linkedWheels.end())
    {
        return;
    }
    m_linkedWheels.push_back(wheel);
}

// Cuts this wheel's own ranges, not its slots' ranges, out of each linked wheel's idle segments. A
// linked wheel rebuilds its segments from its own ranges whenever its cache is marked stale, which
// drops these cuts until this is called again.
void CPersWheel::CarveLinkedWheels()
{
    if (m_segmentsStale)
    {
        RebuildSegments();
    }
    for (CPersWheel* wheel : m_linkedWheels)
    {
        for (const CPersRange* range : m_ranges)
        {
            wheel->CarveSegment(range->ToDmxFunction());
        }
    }
}

// Slots are rebuilt first, each by a silent unpopulated add that then copies one slot. Ranges are
// replaced through silent AddRange, so the shutter, macro and limit rules still apply while
// follow-on offsets are kept. Links are not copied.
void CPersWheel::Assign(const CPersWheel& other)
{
    DeleteSlots();
    for (const CPersSlot* otherSlot : other.m_slots)
    {
        AddSlot(true, -1, false)->Assign(*otherSlot);
    }
    m_linkedWheels.clear();
    m_unitClass = other.m_unitClass;
    m_label = other.m_label;
    m_time = other.m_time;
    SetClassId(other.GetClassId());
    MarkCachesStale();
    DeleteRanges();
    for (const CPersRange* range : other.m_ranges)
    {
        AddRange(range->ToDmxFunction(), true);
    }
    MarkFootprintStale();
    NotifyChange(NOTIFY_UNKNOWN);
}

// Returns the next path level. The owner fills its levels and returns the level this wheel's index
// goes in; without an owner nothing is written and 1 is returned.
int CPersWheel::FillPath(CMacro& macro) const
{
    if (!m_owner)
    {
        return 1;
    }
    const int level = m_owner->FillPath(macro);
    macro.SetIndex(level, GetIndex());
    return level + 1;
}

void CPersWheel::NotifyProperty(TCmdCommand command, const CValue& value)
{
    CMacro macro(GetClassId(), command);
    FillPath(macro);
    macro.SetValue(value);
    Notify(macro);
}

void CPersWheel::NotifyChange(uint32_t code)
{
    NotifyProperty(TCmdCommand::Notify, CValue(code));
}

// m_modifiedReported limits owner notice to once per change of the flag, so setting true twice
// tells the owner once. Clearing also clears every slot and range, and the owner is never told of
// a clear.
void CPersWheel::SetModified(bool modified)
{
    if (modified != m_modified)
    {
        m_modified = modified;
        m_modifiedReported = false;
    }
    if (!modified)
    {
        ClearModified(m_slots);
        ClearModified(m_ranges);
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

// Wheel classes are handled here. Slot, slot-range and slot-colour classes go to the slot indexed
// at the child level, and range classes go to that wheel range. An index with no child drops the
// macro.
void CPersWheel::HandleMacro(const CMacro& macro)
{
    switch (macro.GetClassId())
    {
    case TCmdClass::PersModelWheel:
    case TCmdClass::PersModeWheel:
    case TCmdClass::PersModelSubWheel:
    case TCmdClass::PersModeSubWheel:
        HandleCommand(macro);
        break;
    case TCmdClass::PersModelSlot:
    case TCmdClass::PersModeSlot:
    case TCmdClass::PersModelSubSlot:
    case TCmdClass::PersModeSubSlot:
    case TCmdClass::PersModelSlotRange:
    case TCmdClass::PersModeSlotRange:
    case TCmdClass::PersModelSubSlotRange:
    case TCmdClass::PersModeSubSlotRange:
    case TCmdClass::PersModelSlotColour:
    case TCmdClass::PersModeSlotColour:
    case TCmdClass::PersModelSubSlotColour:
    case TCmdClass::PersModeSubSlotColour:
        if (CPersSlot* slot = GetSlot(macro.GetIndex(GetChildLevel())))
        {
            slot->HandleMacro(macro);
        }
        break;
    case TCmdClass::PersModelRange:
    case TCmdClass::PersModeRange:
    case TCmdClass::PersModelSubRange:
    case TCmdClass::PersModeSubRange:
        if (CPersRange* range = GetRange(macro.GetIndex(GetChildLevel())))
        {
            range->HandleMacro(macro);
        }
        break;
    default:
        break;
    }
}

// Queries add answers to one batch posted at the end; setters and edits answer nothing and report
// through their own notifications.
void CPersWheel::HandleCommand(const CMacro& macro)
{
    CMacroList answers;
    const CValue first = macro.GetValue();
    const CValue second = macro.GetSecondValue();
    const TCmdCommand command = macro.GetCommand();
    switch (command)
    {
    case TCmdCommand::GetLabel:
        AddAnswer(answers, macro, CValue(m_label));
        break;
    case TCmdCommand::SetLabel:
        SetLabel(first.GetString(), false);
        break;
    case TCmdCommand::ccMoveRange:
        // The second value is the range's index and the first is the number of places to move it.
        if (CPersRange* range = GetRange(TruncatedIndex(second)))
        {
            MoveRange(range, TruncatedIndex(first));
        }
        break;
    case TCmdCommand::ccMoveSlot:
        if (CPersSlot* slot = GetSlot(TruncatedIndex(second)))
        {
            MoveSlot(slot, TruncatedIndex(first));
        }
        break;
    case TCmdCommand::ccGetPart:
        AddAnswer(answers, macro, CValue(static_cast<uint32_t>(m_unitClass)), CValue(GetItemCount()));
        break;
    case TCmdCommand::ccAddSlot:
    {
        // A bool value chooses whether to populate, and any other type populates. An unsigned
        // first value then sets the low bytes of first and second as the first range's bounds: 266
        // and 40 give 10..40.
        const bool populate = first.GetType() == vtBool ? first.GetBool() : true;
        CPersSlot* slot = AddSlot(false, macro.GetIndex(GetChildLevel()), populate);
        if (first.GetType() == vtUnsigned && slot->GetCountRange() > 0)
        {
            CPersRange* range = slot->GetRangeObject(0);
            range->SetFrom(static_cast<uint8_t>(first.GetUnsigned() & 0xFF));
            range->SetTo(static_cast<uint8_t>(second.GetUnsigned() & 0xFF));
        }
        break;
    }
    case TCmdCommand::ccRemoveSlot:
        if (CPersSlot* slot = GetSlot(static_cast<int>(first.GetUnsigned())))
        {
            RemoveSlot(slot, false);
        }
        break;
    case TCmdCommand::ccAddRange:
        if (first.GetType() == vtRange)
        {
            AddRange(GetRangeOf(first), false);
        }
        else if (first.GetType() == vtUnsigned)
        {
            // An unsigned value is a function number. The range goes on a new channel one past the
            // highest used, so offset 0 on an empty wheel. A shutter Linear range starts at 1.
            CDmxFunction value(static_cast<ChannelFunction>(first.GetUnsigned()));
            value.SetOffset(GetHighestOffset() + 1);
            if (GetWheelClass() == ucShutter && value.GetFunction() == cfLinear)
            {
                value.SetFrom(1);
            }
            AddRange(value, false);
        }
        break;
    case TCmdCommand::ccRemoveRange:
        if (CPersRange* range = GetRange(static_cast<int>(first.GetUnsigned())))
        {
            RemoveRange(range, false);
        }
        break;
    case TCmdCommand::ccGetCountRange:
        AddAnswer(answers, macro, CValue(GetCountRange()));
        break;
    case TCmdCommand::ccGetCountSlot:
        AddAnswer(answers, macro, CValue(GetItemCount()));
        break;
    case TCmdCommand::ccDigest:
        AddAnswer(answers, macro, MakeDigestValue(GetDigest()));
        break;
    case TCmdCommand::ccGetTime:
        // The query carries the sender's time; an answer is sent only when the wheel's differs.
        if (first.GetFloat() != m_time)
        {
            AddAnswer(answers, macro, CValue(m_time));
        }
        break;
    case TCmdCommand::ccSetTime:
        SetTime(first.GetFloat(), false);
        break;
    default:
        if (command == kClearSlots)
        {
            ClearSlots(false);
        }
        else if (command == kClearRanges)
        {
            ClearRanges(false);
        }
        else if (command == kSetSlotRangesOffset)
        {
            SetSlotRangesOffset(first.GetUnsigned());
        }
        else if (command == kSetRangesOffset)
        {
            SetRangesOffset(first.GetUnsigned());
        }
        break;
    }
    PostAnswers(*this, answers);
}

CDigest CPersWheel::ComputeDigest()
{
    CDigestBuilder builder;
    builder.AddInt(m_unitClass);
    builder.AddString(m_label);
    builder.AddFloat(m_time);
    builder.AddDigests(m_slots);
    builder.AddDigests(m_ranges);
    return builder.GetDigest();
}

void CPersWheel::WriteXml(TiXmlElement* element)
{
    if (!element)
    {
        return;
    }
    element->SetAttribute("attribute", GetWheelAttributeName(GetUnitClassFirstType(GetWheelClass())));
    if (!m_label.empty())
    {
        element->SetAttribute("label", m_label);
    }
    // -1 marks an unset time, which is not written; any other time is written with one decimal, so
    // 3 becomes 3.0.
    if (m_time != -1.0f)
    {
        char text[32];
        std::snprintf(text, sizeof(text), "%.1f", static_cast<double>(m_time));
        element->SetAttribute("time", text);
    }
    // A shutter wheel may hold several Linear ranges (one from a Strobe part
    // or an added Control range), but the reader takes one Linear range a
    // wheel. The others are written as Control, which the reader stores as
    // Linear on a shutter wheel without a limit, so every range comes back,
    // in its place; a wheel with one Linear range is written as before.
    bool linearWritten = false;
    for (CPersRange* range : m_ranges)
    {
        if (GetWheelClass() == ucShutter && range->GetFunction() == cfLinear)
        {
            if (linearWritten)
            {
                CDmxFunction::WriteXmlElement(element, cfControl, range->GetOffset(), range->GetFrom(),
                                              range->GetTo());
                // Written without range->WriteXml, so its modified flag is cleared here.
                range->SetModified(false);
                continue;
            }
            linearWritten = true;
        }
        range->WriteXml(element);
    }
    for (const CPersSlot* slot : m_slots)
    {
        TiXmlElement child("slot");
        slot->WriteXml(&child);
        element->InsertEndChild(child);
    }
}

void CPersWheel::ReadXml(const TiXmlElement* element)
{
    if (!element)
    {
        return;
    }
    const UnitClass unitClass = GetWheelClass();
    // Only custom wheels read a label, and only the listed classes read a time; other wheels keep
    // their values.
    if (unitClass == ucCustom)
    {
        if (const char* label = element->Attribute("label"))
        {
            m_label = label;
        }
    }
    if (unitClass == ucLamp || unitClass == ucReset || unitClass == ucLad || unitClass == ucStandAlone ||
        unitClass == ucDisplay)
    {
        if (const char* text = element->Attribute("time"))
        {
            char* end = nullptr;
            const double time = std::strtod(text, &end);
            // A time that is no number leaves the time as it was.
            if (end != text && std::isfinite(time))
            {
                m_time = static_cast<float>(time);
            }
        }
    }
    CDmxFunction value;
    for (const TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement())
    {
        if (child->ValueStr() == "range")
        {
            value.ReadXml(child);
            // Ranges and slots are added silently, so stored offsets are kept and follow-on
            // functions are not moved. The function limits still apply, and a range past its limit
            // is not added.
            AddRange(value, true);
        }
        else if (child->ValueStr() == "slot")
        {
            AddSlot(true, -1, false)->ReadXml(child);
        }
    }
    Invalidate();
}
