/*
 * Mirrors one engine wheel, meaning its unit class, label and time plus two child lists: its slots
 * and its own ranges. Notices lead to requests, and the answers are folded in through Take and the
 * lists' Reconcile. A cache of the channel offsets used by the ranges and slots is rebuilt lazily
 * once it is marked stale, and staleness is passed up to the model, mode and cell links. Each edit
 * builds one CMacroList holding the do macros and the undo macros. Edits that change a list's size
 * go through SendStructural with the count change they expect.
 */
#include "proxy/personality/PrxPersWheel.h"

#include "engine/core/AttributeVocabulary.h"
#include "engine/core/NotifyCode.h"
#include "engine/personality/ChannelFunction.h"
#include "proxy/core/Proxy.h"
#include "proxy/personality/ClipboardPersRange.h"
#include "proxy/personality/ClipboardPersSlot.h"
#include "proxy/personality/PrxPersMode.h"
#include "proxy/personality/PrxPersModel.h"
#include "proxy/personality/PrxPersRange.h"
#include "proxy/personality/PrxPersSlot.h"
#include "proxy/personality/PrxPersSlotColour.h"
#include "proxy/personality/PrxPersSub.h"
#include "proxy/personality/PrxPersVocabulary.h"

#include <algorithm>
#include <map>

namespace
{
// Any class other than the three named, including an unexpected one, maps to the mode cell's slot
// class.
TCmdClass SlotClassOf(TCmdClass wheelClass)
{
    switch (wheelClass)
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

// Same fallback as SlotClassOf: any class not named maps to the mode cell's range class.
TCmdClass RangeClassOf(TCmdClass wheelClass)
{
    switch (wheelClass)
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

// The classes that reach a slot's ranges and colours through the slot.
std::initializer_list<TCmdClass> SlotRoutesOf(TCmdClass wheelClass)
{
    // The lists are static, so the initializer_list returned by value points at arrays that
    // outlive the call. A list built locally would return a view of storage that ends with the
    // function.
    static const std::initializer_list<TCmdClass> model = {TCmdClass::PersModelSlotRange,
                                                           TCmdClass::PersModelSlotColour};
    static const std::initializer_list<TCmdClass> mode = {TCmdClass::PersModeSlotRange,
                                                          TCmdClass::PersModeSlotColour};
    static const std::initializer_list<TCmdClass> modelSub = {TCmdClass::PersModelSubSlotRange,
                                                              TCmdClass::PersModelSubSlotColour};
    static const std::initializer_list<TCmdClass> modeSub = {TCmdClass::PersModeSubSlotRange,
                                                             TCmdClass::PersModeSubSlotColour};
    switch (wheelClass)
    {
    case TCmdClass::PersModelWheel:
        return model;
    case TCmdClass::PersModeWheel:
        return mode;
    case TCmdClass::PersModelSubWheel:
        return modelSub;
    default:
        return modeSub;
    }
}

} // namespace

// The base wheel starts as ucParked until a part answer sets the class. The member references are
// bound in declaration order (slots before ranges), which this initializer list follows. The slot
// list routes the slot-range and slot-colour classes to its slots. Each list is sized from the
// count command passed to AddChildList.
CPrxPersWheel::CPrxPersWheel(CPrxPersSub* owner, TCmdClass classId, CPrxPersModel* model, CPrxPersMode* mode,
                             CPrxPersSub* sub)
    : CPrxNode(owner, classId), CBasePersonalityWheel(ucParked), m_model(model), m_mode(mode), m_sub(sub),
      m_slots(AddChildList<CPrxPersSlot>(
                  SlotClassOf(classId),
                  [this]() {
                      // The factory reads GetUnitClass when it runs, not at construction, so slots
                      // made after a part answer get the wheel's new class.
                      return new CPrxPersSlot(this, static_cast<uint32_t>(GetUnitClass()),
                                              SlotClassOf(GetClassId()));
                  },
                  TCmdCommand::ccGetCountSlot)
                  .Routes(SlotRoutesOf(classId))
                  .SetListCode(NOTIFY_LIST_SLOT)),
      m_ranges(AddChildList<CPrxPersRange>(
                   RangeClassOf(classId),
                   [this]() { return new CPrxPersRange(this, RangeClassOf(GetClassId())); },
                   TCmdCommand::ccGetCountRange)
                   .SetListCode(NOTIFY_LIST_RANGE))
{
}

CPrxGoboManager* CPrxPersWheel::GetGoboManager() const
{
    // Null when the node has no root.
    return GetRoot() ? GetRoot()->GetGoboManager() : nullptr;
}

TCmdClass CPrxPersWheel::GetSlotClassId() const
{
    return SlotClassOf(GetClassId());
}

TCmdClass CPrxPersWheel::GetRangeClassId() const
{
    return RangeClassOf(GetClassId());
}

int32_t CPrxPersWheel::UnitClassOf(int32_t unitType) const
{
    // The int is reinterpreted as a UnitType before the base lookup, and the result is widened
    // back to int32_t.
    return static_cast<int32_t>(GetUnitClassOf(static_cast<UnitType>(unitType)));
}

// ---------------------------------------------------------------------------
// The refresh protocol

bool CPrxPersWheel::OnNotice(uint32_t code, const CMacro& notice)
{
    // Built before the switch because both NOTIFY_UNKNOWN and NOTIFY_TIME send it. The request
    // carries the time mirrored now as its value.
    CMacro time = MakeMacro(TCmdCommand::ccGetTime);
    time.SetValue(CValue(m_time));
    switch (code)
    {
    // No slot count is requested here because the ccGetPart answer brings it as its second value
    // (see TakeAnswer).
    case NOTIFY_UNKNOWN:
        // Everything the digest holds: the label and the time of every kind
        // of wheel, or a label the engine has would never be fetched.
        Request(TCmdCommand::ccGetPart);
        Request(TCmdCommand::ccGetCountRange);
        Request(TCmdCommand::GetLabel);
        Request(time);
        return true;
    case NOTIFY_TIME:
        Request(time);
        return true;
    case NOTIFY_LIST_SLOT:
        Request(TCmdCommand::ccGetCountSlot);
        return true;
    case NOTIFY_LIST_RANGE:
        Request(TCmdCommand::ccGetCountRange);
        return true;
    case NOTIFY_LABEL:
        Request(TCmdCommand::GetLabel);
        return true;
    // Every path returns true, so no notice is reported as unhandled.
    default:
        // 4, 6 and codes the wheel does not know.
        return true;
    }
}

// Count answers for either list are handled here; any other macro goes to the base node.
void CPrxPersWheel::HandleMacro(const CMacro& macro)
{
    switch (macro.GetCommand())
    {
    case TCmdCommand::ccGetCountSlot:
    case TCmdCommand::ccGetCountRange:
    {
        // The cast gives both branches of the conditional the common base type.
        CPrxChildListBase& list = macro.GetCommand() == TCmdCommand::ccGetCountSlot
                                      ? static_cast<CPrxChildListBase&>(m_slots)
                                      : m_ranges;
        const size_t before = list.GetCount();
        list.Reconcile(macro.GetValue().GetUnsigned());
        // Only a real change in list size marks the offsets stale. A count equal to the mirrored
        // one costs nothing.
        if (list.GetCount() != before)
        {
            MarkChannelsStale();
        }
        return;
    }
    default:
        CPrxNode::HandleMacro(macro);
        return;
    }
}

void CPrxPersWheel::TakeAnswer(const CMacro& answer)
{
    const CValue value = answer.GetValue();
    switch (answer.GetCommand())
    {
    case TCmdCommand::ccGetPart:
    {
        // A wheel whose class changed mirrors another wheel now (one before
        // it went): its slots are not that wheel's.
        if (Take(m_unitClass, static_cast<int32_t>(value.GetUnsigned()), PrxPers::kCodePart) &&
            m_slots.GetCount() > 0)
        {
            m_slots.Resize(0);
            Notify(NOTIFY_LIST_SLOT);
            MarkChannelsStale();
        }
        // The engine counts a macro wheel's On ranges here, not its slots.
        if (m_unitClass != ucMacro)
        {
            const size_t before = m_slots.GetCount();
            m_slots.Reconcile(answer.GetSecondValue().GetUnsigned());
            if (m_slots.GetCount() != before)
            {
                MarkChannelsStale();
            }
        }
        break;
    }
    case TCmdCommand::GetLabel:
        Take(m_label, value.GetString(), NOTIFY_LABEL);
        break;
    case TCmdCommand::ccGetTime:
        Take(m_time, value.GetFloat(), NOTIFY_TIME);
        break;
    default:
        break;
    }
}

// The order is unit class, label, time, slots, then ranges. Changing the order changes every
// digest.
CDigest CPrxPersWheel::ComputeDigest()
{
    CDigestBuilder builder;
    builder.AddInt(m_unitClass);
    builder.AddString(m_label);
    builder.AddFloat(m_time);
    m_slots.AddDigests(builder);
    m_ranges.AddDigests(builder);
    return builder.GetDigest();
}

// ---------------------------------------------------------------------------
// Queries

uint32_t CPrxPersWheel::GetCountSlot() const
{
    return static_cast<uint32_t>(m_slots.GetCount());
}

CPrxPersSlot* CPrxPersWheel::GetSlot(uint32_t index) const
{
    return m_slots.Get(index);
}

int CPrxPersWheel::IndexOfSlot(const CPrxPersSlot* slot) const
{
    return m_slots.IndexOf(slot);
}

uint32_t CPrxPersWheel::GetCountRange() const
{
    return static_cast<uint32_t>(m_ranges.GetCount());
}

CPrxPersRange* CPrxPersWheel::GetRange(uint32_t index) const
{
    return m_ranges.Get(index);
}

int CPrxPersWheel::IndexOfRange(const CPrxPersRange* range) const
{
    return m_ranges.IndexOf(range);
}

// The stored function is cast to int32_t before the compare, so the caller passes the raw function
// number.
uint32_t CPrxPersWheel::CountRanges(int32_t function) const
{
    uint32_t count = 0;
    for (size_t i = 0; i < m_ranges.GetCount(); ++i)
    {
        count += static_cast<int32_t>(m_ranges.Get(i)->GetFunction()) == function ? 1 : 0;
    }
    return count;
}

// Any slot with a shake range answers true before the wheel's own Has check runs.
bool CPrxPersWheel::HasShake() const
{
    for (size_t i = 0; i < m_slots.GetCount(); ++i)
    {
        if (m_slots.Get(i)->CountRanges(cfShake) != 0)
        {
            return true;
        }
    }
    return Has(cfShake);
}

bool CPrxPersWheel::HasRotation() const
{
    for (size_t i = 0; i < m_slots.GetCount(); ++i)
    {
        const CPrxPersSlot* slot = m_slots.Get(i);
        if (slot->CountRanges(cfRotateCw) != 0 || slot->CountRanges(cfRotateCcw) != 0)
        {
            return true;
        }
    }
    // At the wheel level cfNone15 also counts as rotation, while slots are asked only about the
    // two rotate functions.
    return Has(cfRotateCw) || Has(cfRotateCcw) || Has(cfNone15);
}

// Builds the union of the own ranges' offsets and every slot's used offsets. Example: own ranges
// at 0 and 2 and a slot using 1 give {0,1,2}, highest 2. An empty set also gives highest 0, the
// same as a lone range at offset 0.
void CPrxPersWheel::RebuildChannelSet()
{
    std::set<uint32_t> offsets;
    for (size_t i = 0; i < m_ranges.GetCount(); ++i)
    {
        offsets.insert(m_ranges.Get(i)->GetOffset());
    }
    for (size_t i = 0; i < m_slots.GetCount(); ++i)
    {
        const std::set<uint32_t> slotOffsets = m_slots.Get(i)->GetUsedOffsets();
        offsets.insert(slotOffsets.begin(), slotOffsets.end());
    }
    m_usedOffsets.swap(offsets);
    m_offsetsStale = false;
    const uint32_t highest = m_usedOffsets.empty() ? 0 : *m_usedOffsets.rbegin();
    // Only a change in the highest offset goes upward, and then only to the first link that is
    // set. MarkChannelsStale, by contrast, marks every link.
    if (highest != m_highestOffset)
    {
        m_highestOffset = highest;
        // The first owner in the order model, mode, cell.
        if (m_model)
        {
            m_model->MarkChannelsStale();
        }
        else if (m_mode)
        {
            m_mode->MarkChannelsStale();
        }
        else if (m_sub)
        {
            m_sub->MarkChannelsStale();
        }
    }
}

// The cache is rebuilt on demand here, so callers never see a stale value.
uint32_t CPrxPersWheel::GetHighestOffset()
{
    if (m_offsetsStale)
    {
        RebuildChannelSet();
    }
    return m_highestOffset;
}

// Never zero: a wheel with no used offsets still spans 1 channel.
uint32_t CPrxPersWheel::GetChannelSpan()
{
    return GetHighestOffset() + 1;
}

bool CPrxPersWheel::UsesOffset(uint32_t offset)
{
    if (m_offsetsStale)
    {
        RebuildChannelSet();
    }
    return m_usedOffsets.count(offset) != 0;
}

std::set<uint32_t> CPrxPersWheel::GetUsedOffsets()
{
    if (m_offsetsStale)
    {
        RebuildChannelSet();
    }
    // Returns a copy, so the caller's set is unaffected by later rebuilds.
    return m_usedOffsets;
}

// Marks this wheel and each non-null link. A slot count change therefore reaches the model, the
// mode and the cell together.
void CPrxPersWheel::MarkChannelsStale()
{
    m_offsetsStale = true;
    if (m_model)
    {
        m_model->MarkChannelsStale();
    }
    if (m_mode)
    {
        m_mode->MarkChannelsStale();
    }
    if (m_sub)
    {
        m_sub->MarkChannelsStale();
    }
}

// Only the wheel's own ranges are searched, and the first one at the offset wins; slot ranges are
// not used. Examples: a dimmer with a cfControlLsb range there gives the class name plus " Lsb". A
// custom wheel labelled Gobo with a cfControl range gives "Custom (Gobo)".
std::string CPrxPersWheel::GetChannelLabel(uint32_t offset) const
{
    const CPrxPersRange* range = nullptr;
    for (size_t i = 0; i < m_ranges.GetCount() && !range; ++i)
    {
        if (m_ranges.Get(i)->GetOffset() == offset)
        {
            range = m_ranges.Get(i);
        }
    }
    const UnitClass unitClass = static_cast<UnitClass>(m_unitClass);
    switch (unitClass)
    {
    case ucPosition:
    case ucColourMix:
        return range ? GetChannelFunctionName(range->GetFunction()) : std::string();
    case ucDimmer:
    case ucIris:
    case ucFocus:
    case ucZoom:
        return GetUnitClassName(unitClass) + (range && range->GetFunction() == cfControlLsb ? " Lsb" : "");
    case ucCustom:
    {
        if (!range)
        {
            return std::string();
        }
        // Any other function on a custom wheel yields an empty base, so the result is just "
        // (label)", or empty if there is no label.
        std::string text = range->GetFunction() == cfControl      ? "Custom"
                           : range->GetFunction() == cfControlLsb ? "Custom Lsb"
                                                                  : "";
        if (!m_label.empty())
        {
            text += " (" + m_label + ")";
        }
        return text;
    }
    case ucParked:
        // A parked channel is named by its range's minimum. No range at the offset gives an empty
        // string.
        return range ? "P @ " + std::to_string(range->GetMinimum()) : std::string();
    // Other classes get the class name alone, whether or not a range sits at the offset.
    default:
        return GetUnitClassName(unitClass);
    }
}

// A maximum of 0 means unlimited. Otherwise adding stops once the set is full, keeping the
// lowest-indexed slots.
void CPrxPersWheel::ObserveSlots(CObserver* observer, CObservedSet<CPrxPersSlot>* set) const
{
    if (!observer || !set)
    {
        return;
    }
    for (size_t i = 0; i < m_slots.GetCount(); ++i)
    {
        if (set->GetMaximumCount() != 0 && set->GetCount() >= set->GetMaximumCount())
        {
            return;
        }
        set->Add(m_slots.Get(i), observer);
    }
}

// Unlike ObserveSlots, no maximum is checked at this level. Each slot's own ObserveRanges decides
// for its ranges.
void CPrxPersWheel::ObserveRanges(CObserver* observer, CObservedSet<CPrxPersRange>* set) const
{
    if (!observer || !set)
    {
        return;
    }
    for (size_t i = 0; i < m_slots.GetCount(); ++i)
    {
        m_slots.Get(i)->ObserveRanges(observer, set);
    }
    for (size_t i = 0; i < m_ranges.GetCount(); ++i)
    {
        set->Add(m_ranges.Get(i), observer);
    }
}

// The set is cleared even when the wheel is null, which leaves it empty for that observer.
void CPrxPersWheel::RefillObservedSlots(CObserver* observer, CObservedSet<CPrxPersSlot>* set,
                                        const CPrxPersWheel* wheel)
{
    if (!set)
    {
        return;
    }
    set->Clear(observer);
    if (wheel)
    {
        wheel->ObserveSlots(observer, set);
    }
}

void CPrxPersWheel::RefillObservedRanges(CObserver* observer, CObservedSet<CPrxPersRange>* set,
                                         const CPrxPersWheel* wheel)
{
    if (!set)
    {
        return;
    }
    set->Clear(observer);
    if (wheel)
    {
        wheel->ObserveRanges(observer, set);
    }
}

// ---------------------------------------------------------------------------
// Edits

CMacro CPrxPersWheel::MakeChildMacro(TCmdClass classId, TCmdCommand command, int childIndex) const
{
    // Addresses one level below this wheel. With a child class (slot or range) it names that
    // child. With the wheel's own class, as AddSlot uses it, the extra index carries the insert
    // position.
    CMacro macro(classId, command);
    FillPath(macro);
    macro.SetIndex(GetLevel() + 1, childIndex);
    return macro;
}

std::vector<int> CPrxPersWheel::PathLevels() const
{
    // Reads back the index path that MakeMacro fills, level 0 through this wheel's level, capped
    // at CMacro::kLevels.
    CMacro macro = MakeMacro(TCmdCommand::Unknown);
    std::vector<int> path;
    for (int level = 0; level <= GetLevel() && level < CMacro::kLevels; ++level)
    {
        path.push_back(macro.GetIndex(level));
    }
    return path;
}

void CPrxPersWheel::ApplySlot(const CClipboardPersSlot& payload, CMacroList& list, int slot) const
{
    // The new slot's index is appended to the wheel's path, so the payload's macros address the
    // slot class at that index.
    std::vector<int> path = PathLevels();
    path.push_back(slot);
    payload.Apply(list, GetSlotClassId(), path);
}

void CPrxPersWheel::ApplyRange(const CClipboardPersRange& payload, CMacroList& list, int range) const
{
    std::vector<int> path = PathLevels();
    path.push_back(range);
    payload.Apply(list, GetRangeClassId(), path);
}

// No batch is sent when the label is unchanged. The undo carries the label mirrored now.
void CPrxPersWheel::SetLabel(const std::string& label)
{
    if (label == m_label)
    {
        return;
    }
    CMacro forward = MakeMacro(TCmdCommand::SetLabel);
    forward.SetValue(CValue(label));
    CMacro back = MakeMacro(TCmdCommand::SetLabel);
    back.SetValue(CValue(m_label));
    CMacroList list;
    list.Add(forward);
    list.AddUndo(back);
    Send(list);
}

void CPrxPersWheel::SetTime(float seconds)
{
    // This is an exact float compare, so any difference, however small, sends a batch.
    if (seconds == m_time)
    {
        return;
    }
    CMacro forward = MakeMacro(TCmdCommand::ccSetTime);
    forward.SetValue(CValue(seconds));
    CMacro back = MakeMacro(TCmdCommand::ccSetTime);
    back.SetValue(CValue(m_time));
    CMacroList list;
    list.Add(forward);
    list.AddUndo(back);
    Send(list);
}

// The undo removes at position when it names an existing slot, else at the end. Example: with 4
// slots, position 2 gives an undo at 2, while -1 or 9 give an undo at 4.
void CPrxPersWheel::AddSlot(bool populate, int position)
{
    CMacro forward = MakeChildMacro(GetClassId(), TCmdCommand::ccAddSlot, position);
    forward.SetValue(CValue(populate));
    const uint32_t count = GetCountSlot();
    CMacro back = MakeMacro(TCmdCommand::ccRemoveSlot);
    back.SetValue(CValue(
        position >= 0 && static_cast<uint32_t>(position) < count ? static_cast<uint32_t>(position) : count));
    CMacroList list;
    list.Add(forward);
    list.AddUndo(back);
    // The expectation says the slot list should grow by one.
    SendStructural(list, {ExpectCount(m_slots, 1)});
}

// Same as the other AddSlot, but the forward macro carries from and to instead of populate.
void CPrxPersWheel::AddSlot(uint32_t from, uint32_t to, int position)
{
    CMacro forward = MakeChildMacro(GetClassId(), TCmdCommand::ccAddSlot, position);
    forward.SetValue(CValue(from));
    forward.SetSecondValue(CValue(to));
    const uint32_t count = GetCountSlot();
    CMacro back = MakeMacro(TCmdCommand::ccRemoveSlot);
    back.SetValue(CValue(
        position >= 0 && static_cast<uint32_t>(position) < count ? static_cast<uint32_t>(position) : count));
    CMacroList list;
    list.Add(forward);
    list.AddUndo(back);
    SendStructural(list, {ExpectCount(m_slots, 1)});
}

void CPrxPersWheel::RemoveSlots(const std::vector<CPrxPersSlot*>& slots)
{
    // The loops below rely on these indexes ascending. An empty result sends nothing.
    const std::vector<int> indexes = CPrxPersSub::SortedIndexes(m_slots, slots);
    if (indexes.empty())
    {
        return;
    }
    CMacroList list;
    // Removing the highest index first keeps the lower indexes valid. Example: for {1,3} the batch
    // removes 3, then 1.
    for (auto it = indexes.rbegin(); it != indexes.rend(); ++it)
    {
        CMacro remove = MakeMacro(TCmdCommand::ccRemoveSlot);
        remove.SetValue(CValue(static_cast<uint32_t>(*it)));
        list.Add(remove);
    }
    // The undo works lowest first, so each add lands at its old index with the lower ones already
    // back. The slot's restore macros follow its add.
    for (int index : indexes)
    {
        CMacro add = MakeChildMacro(GetClassId(), TCmdCommand::ccAddSlot, index);
        add.SetValue(CValue(false));
        list.AddUndo(add);
        m_slots.Get(static_cast<size_t>(index))->AppendRestore(list);
    }
    SendStructural(list, {ExpectCount(m_slots, -static_cast<int64_t>(indexes.size()))});
}

// The undo re-adds the slots at the end in their old order, so slot i is back at index i before
// its restore macros. With no slots the batch still sends the clear command.
void CPrxPersWheel::ClearSlots()
{
    CMacroList list;
    list.Add(MakeMacro(PrxPers::kClearSlots));
    for (size_t i = 0; i < m_slots.GetCount(); ++i)
    {
        CMacro add = MakeMacro(TCmdCommand::ccAddSlot);
        add.SetValue(CValue(false));
        list.AddUndo(add);
        m_slots.Get(i)->AppendRestore(list);
    }
    SendStructural(list, {ExpectCount(m_slots, -static_cast<int64_t>(m_slots.GetCount()))});
}

// Example: a slot at index 2 moved by 3 sends (3, 2), and the undo sends (-3, 5). Both values go
// as floats, and the list size is unchanged, so plain Send is used.
void CPrxPersWheel::MoveSlot(const CPrxPersSlot* slot, int distance)
{
    const int index = IndexOfSlot(slot);
    if (index < 0)
    {
        return;
    }
    CMacro forward = MakeMacro(TCmdCommand::ccMoveSlot);
    forward.SetValue(CValue(static_cast<float>(distance)));
    forward.SetSecondValue(CValue(static_cast<float>(index)));
    CMacro back = MakeMacro(TCmdCommand::ccMoveSlot);
    back.SetValue(CValue(static_cast<float>(-distance)));
    back.SetSecondValue(CValue(static_cast<float>(index + distance)));
    CMacroList list;
    list.Add(forward);
    list.AddUndo(back);
    Send(list);
}

void CPrxPersWheel::PasteSlot(const CClipboardPersSlot& payload)
{
    PasteSlots({payload});
}

// Each payload appends a slot and is applied at count+i. Each undo removes at count, since later
// slots shift down. Example: with 5 slots, two pastes fill 5 and 6, and the undo removes index 5
// twice.
void CPrxPersWheel::PasteSlots(const std::vector<CClipboardPersSlot>& payloads)
{
    if (payloads.empty())
    {
        return;
    }
    const uint32_t count = GetCountSlot();
    CMacroList list;
    for (size_t i = 0; i < payloads.size(); ++i)
    {
        CMacro add = MakeMacro(TCmdCommand::ccAddSlot);
        add.SetValue(CValue(false));
        list.Add(add);
        ApplySlot(payloads[i], list, static_cast<int>(count + i));
        CMacro remove = MakeMacro(TCmdCommand::ccRemoveSlot);
        remove.SetValue(CValue(count));
        list.AddUndo(remove);
    }
    SendStructural(list, {ExpectCount(m_slots, static_cast<int64_t>(payloads.size()))});
}

// No undo is added and no count is expected, since the value's meaning is left to the engine.
void CPrxPersWheel::AddRange(const CValue& range)
{
    CMacro forward = MakeMacro(TCmdCommand::ccAddRange);
    forward.SetValue(range);
    CMacroList list;
    list.Add(forward);
    SendStructural(list, {});
}

// As in PasteSlots, every undo removes at the old count. Example: 3 ranges plus 2 added are undone
// by removing index 3 twice.
void CPrxPersWheel::AddRanges(const std::vector<uint32_t>& functions)
{
    if (functions.empty())
    {
        return;
    }
    const uint32_t count = GetCountRange();
    CMacroList list;
    for (uint32_t function : functions)
    {
        CMacro add = MakeMacro(TCmdCommand::ccAddRange);
        add.SetValue(CValue(function));
        list.Add(add);
        CMacro remove = MakeMacro(TCmdCommand::ccRemoveRange);
        remove.SetValue(CValue(count));
        list.AddUndo(remove);
    }
    SendStructural(list, {ExpectCount(m_ranges, static_cast<int64_t>(functions.size()))});
}

void CPrxPersWheel::RemoveRanges(const std::vector<CPrxPersRange*>& ranges)
{
    const std::vector<int> indexes = CPrxPersSub::SortedIndexes(m_ranges, ranges);
    if (indexes.empty())
    {
        return;
    }
    CMacroList list;
    for (auto it = indexes.rbegin(); it != indexes.rend(); ++it)
    {
        CMacro remove = MakeMacro(TCmdCommand::ccRemoveRange);
        remove.SetValue(CValue(static_cast<uint32_t>(*it)));
        list.Add(remove);
    }
    // The engine adds a wheel range at the end only: each removed range,
    // lowest place first, is added there, given its settings there, and
    // moved back to its place, so the undo leaves the other ranges alone.
    uint32_t end = GetCountRange() - static_cast<uint32_t>(indexes.size());
    // Example: 5 ranges, removing {1,3}. The batch leaves 3, so end starts at 3. Range 1 is
    // re-added at 3 and moved by -2 to 1. Range 3 is re-added at 4 and moved by -1 to 3.
    for (int index : indexes)
    {
        const CPrxPersRange* range = m_ranges.Get(static_cast<size_t>(index));
        CMacro add = MakeMacro(TCmdCommand::ccAddRange);
        add.SetValue(CValue(static_cast<uint32_t>(range->GetFunction())));
        list.AddUndo(add);
        const TCmdClass rangeClass = GetRangeClassId();
        CMacro offset = MakeChildMacro(rangeClass, TCmdCommand::ccSetOffset, static_cast<int>(end));
        offset.SetValue(CValue(range->GetOffset()));
        list.AddUndo(offset);
        CMacro minimum = MakeChildMacro(rangeClass, TCmdCommand::ccSetMin, static_cast<int>(end));
        minimum.SetValue(CValue(range->GetMinimum()));
        list.AddUndo(minimum);
        CMacro maximum = MakeChildMacro(rangeClass, TCmdCommand::ccSetMax, static_cast<int>(end));
        maximum.SetValue(CValue(range->GetMaximum()));
        list.AddUndo(maximum);
        // A range that was already at the end of the list needs no move.
        if (static_cast<uint32_t>(index) != end)
        {
            CMacro move = MakeMacro(TCmdCommand::ccMoveRange);
            move.SetValue(CValue(static_cast<float>(index) - static_cast<float>(end)));
            move.SetSecondValue(CValue(static_cast<float>(end)));
            list.AddUndo(move);
        }
        ++end;
    }
    SendStructural(list, {ExpectCount(m_ranges, -static_cast<int64_t>(indexes.size()))});
}

// Re-adding in the old order puts each range back at its own index before its restore macros run.
// The batch is sent even with no ranges.
void CPrxPersWheel::ClearRanges()
{
    CMacroList list;
    list.Add(MakeMacro(PrxPers::kClearRanges));
    for (size_t i = 0; i < m_ranges.GetCount(); ++i)
    {
        const CPrxPersRange* range = m_ranges.Get(i);
        CMacro add = MakeMacro(TCmdCommand::ccAddRange);
        add.SetValue(CValue(static_cast<uint32_t>(range->GetFunction())));
        list.AddUndo(add);
        range->AppendRestore(list);
    }
    SendStructural(list, {ExpectCount(m_ranges, -static_cast<int64_t>(m_ranges.GetCount()))});
}

// Same scheme as MoveSlot, applied to the own range list.
void CPrxPersWheel::MoveRange(const CPrxPersRange* range, int distance)
{
    const int index = IndexOfRange(range);
    if (index < 0)
    {
        return;
    }
    CMacro forward = MakeMacro(TCmdCommand::ccMoveRange);
    forward.SetValue(CValue(static_cast<float>(distance)));
    forward.SetSecondValue(CValue(static_cast<float>(index)));
    CMacro back = MakeMacro(TCmdCommand::ccMoveRange);
    back.SetValue(CValue(static_cast<float>(-distance)));
    back.SetSecondValue(CValue(static_cast<float>(index + distance)));
    CMacroList list;
    list.Add(forward);
    list.AddUndo(back);
    Send(list);
}

// The new range is appended, so the payload is applied at the old count, and the undo removes that
// index.
void CPrxPersWheel::PasteRange(const CClipboardPersRange& payload)
{
    const uint32_t count = GetCountRange();
    CMacroList list;
    CMacro add = MakeMacro(TCmdCommand::ccAddRange);
    add.SetValue(CValue(payload.GetFunction()));
    list.Add(add);
    ApplyRange(payload, list, static_cast<int>(count));
    CMacro remove = MakeMacro(TCmdCommand::ccRemoveRange);
    remove.SetValue(CValue(count));
    list.AddUndo(remove);
    SendStructural(list, {ExpectCount(m_ranges, 1)});
}

// Ranges not found in the own list are skipped. The undo repeats the same flip macro. The list is
// sent even when nothing matched.
void CPrxPersWheel::FlipRanges(const std::vector<CPrxPersRange*>& ranges)
{
    CMacroList list;
    for (const CPrxPersRange* range : ranges)
    {
        const int index = IndexOfRange(range);
        if (index < 0)
        {
            continue;
        }
        const CMacro flip = MakeChildMacro(GetRangeClassId(), TCmdCommand::ccFlip, index);
        list.Add(flip);
        list.AddUndo(flip);
    }
    Send(list);
}

// No undo part is added, so this edit cannot be taken back through the batch.
void CPrxPersWheel::SetRangeOffsets(uint32_t offset)
{
    CMacro forward = MakeMacro(PrxPers::kSetRangeOffsets);
    forward.SetValue(CValue(offset));
    CMacroList list;
    list.Add(forward);
    Send(list);
}

void CPrxPersWheel::SetSlotRangeOffsets(uint32_t offset)
{
    CMacro forward = MakeMacro(PrxPers::kSetSlotRangeOffsets);
    forward.SetValue(CValue(offset));
    CMacroList list;
    list.Add(forward);
    Send(list);
}

// For each slot, the indexes of the given colours are gathered once each and sorted. They are
// removed highest first, and the undo re-adds them lowest first at their old places with colour
// and label. One expectation is added per slot touched.
void CPrxPersWheel::RemoveSlotColours(const std::vector<CPrxPersSlotColour*>& colours)
{
    CMacroList list;
    std::vector<SPrxCountExpectation> counts;
    for (size_t s = 0; s < m_slots.GetCount(); ++s)
    {
        CPrxPersSlot* slot = m_slots.Get(s);
        std::vector<int> indexes;
        for (const CPrxPersSlotColour* colour : colours)
        {
            const int index = slot->IndexOfColour(colour);
            if (index >= 0 && std::find(indexes.begin(), indexes.end(), index) == indexes.end())
            {
                indexes.push_back(index);
            }
        }
        if (indexes.empty())
        {
            continue;
        }
        std::sort(indexes.begin(), indexes.end());
        for (auto it = indexes.rbegin(); it != indexes.rend(); ++it)
        {
            CMacro remove =
                MakeChildMacro(GetSlotClassId(), TCmdCommand::ccRemoveColour, static_cast<int>(s));
            remove.SetValue(CValue(static_cast<uint32_t>(*it)));
            list.Add(remove);
        }
        for (int index : indexes)
        {
            const CPrxPersSlotColour* colour = slot->GetColourItem(static_cast<uint32_t>(index));
            CMacro add = MakeChildMacro(GetSlotClassId(), TCmdCommand::ccAddColour, static_cast<int>(s));
            // Level+2 is the colour's index under the slot, so the colour is re-added at its old
            // place rather than at the end.
            add.SetIndex(GetLevel() + 2, index);
            add.SetValue(CValue(colour->GetColour()));
            add.SetSecondValue(CValue(colour->GetLabel()));
            list.AddUndo(add);
        }
        // Each touched slot expects its colour list to shrink by the number removed from it.
        counts.push_back(slot->ExpectColours(-static_cast<int64_t>(indexes.size())));
    }
    SendStructural(list, counts);
}

// Same scheme as RemoveSlotColours, applied to slot ranges. Each re-added range is followed by its
// own restore macros.
void CPrxPersWheel::RemoveSlotRanges(const std::vector<CPrxPersRange*>& ranges)
{
    CMacroList list;
    std::vector<SPrxCountExpectation> counts;
    for (size_t s = 0; s < m_slots.GetCount(); ++s)
    {
        CPrxPersSlot* slot = m_slots.Get(s);
        std::vector<int> indexes;
        for (const CPrxPersRange* range : ranges)
        {
            const int index = slot->IndexOfRange(range);
            if (index >= 0 && std::find(indexes.begin(), indexes.end(), index) == indexes.end())
            {
                indexes.push_back(index);
            }
        }
        if (indexes.empty())
        {
            continue;
        }
        std::sort(indexes.begin(), indexes.end());
        for (auto it = indexes.rbegin(); it != indexes.rend(); ++it)
        {
            CMacro remove = MakeChildMacro(GetSlotClassId(), TCmdCommand::ccRemoveRange, static_cast<int>(s));
            remove.SetValue(CValue(static_cast<uint32_t>(*it)));
            list.Add(remove);
        }
        for (int index : indexes)
        {
            const CPrxPersRange* range = slot->GetRange(static_cast<uint32_t>(index));
            CMacro add = MakeChildMacro(GetSlotClassId(), TCmdCommand::ccAddRange, static_cast<int>(s));
            add.SetIndex(GetLevel() + 2, index);
            add.SetValue(CValue(static_cast<uint32_t>(range->GetFunction())));
            list.AddUndo(add);
            range->AppendRestore(list);
        }
        counts.push_back(slot->ExpectRanges(-static_cast<int64_t>(indexes.size())));
    }
    SendStructural(list, counts);
}

// Adds only undo macros: label, time, then each slot with its restore macros, then each own range
// with its own. They address this wheel's path, so they fill whatever wheel sits at that path when
// the undo runs.
void CPrxPersWheel::AppendRestore(CMacroList& list) const
{
    CMacro label = MakeMacro(TCmdCommand::SetLabel);
    label.SetValue(CValue(m_label));
    list.AddUndo(label);
    CMacro time = MakeMacro(TCmdCommand::ccSetTime);
    time.SetValue(CValue(m_time));
    list.AddUndo(time);
    for (size_t i = 0; i < m_slots.GetCount(); ++i)
    {
        CMacro add = MakeMacro(TCmdCommand::ccAddSlot);
        add.SetValue(CValue(false));
        list.AddUndo(add);
        m_slots.Get(i)->AppendRestore(list);
    }
    for (size_t i = 0; i < m_ranges.GetCount(); ++i)
    {
        const CPrxPersRange* range = m_ranges.Get(i);
        CMacro add = MakeMacro(TCmdCommand::ccAddRange);
        add.SetValue(CValue(static_cast<uint32_t>(range->GetFunction())));
        list.AddUndo(add);
        range->AppendRestore(list);
    }
}
