/*
 * Mirrors a list of wheels for a model, a mode, or a cell of either, with the class id deciding
 * which wheel class, routes and wheel constructor arguments apply. The wheel list follows the
 * engine's GetCountWheel answers through ReconcileList, and any change in its size marks the used
 * channel offsets stale. The staleness spreads up to the owning model or mode, and the offsets are
 * rebuilt only when next read. Queries pick wheels by unit class in list order, and edits build
 * forward and undo macro lists that go out as one batch, with the expected change in wheel count
 * when the list grows or shrinks.
 */
#include "proxy/personality/PrxPersSub.h"

#include "engine/core/NotifyCode.h"
#include "engine/core/Value.h"
#include "proxy/core/Proxy.h"
#include "proxy/personality/ClipboardPersWheel.h"
#include "proxy/personality/PrxPersManager.h"
#include "proxy/personality/PrxPersManufacturer.h"
#include "proxy/personality/PrxPersMode.h"
#include "proxy/personality/PrxPersModel.h"
#include "proxy/personality/PrxPersRef.h"
#include "proxy/personality/PrxPersWheel.h"

namespace
{
// Any class other than the first three, the mode's cell included, maps to the mode cell's wheel
// class.
TCmdClass WheelClassOf(TCmdClass ownerClass)
{
    switch (ownerClass)
    {
    case TCmdClass::PersModel:
        return TCmdClass::PersModelWheel;
    case TCmdClass::PersMode:
        return TCmdClass::PersModeWheel;
    case TCmdClass::PersModelSub:
        return TCmdClass::PersModelSubWheel;
    default:
        return TCmdClass::PersModeSubWheel;
    }
}

// The slot, range and colour classes that reach their object through a
// wheel of this class.
std::initializer_list<TCmdClass> WheelRoutesOf(TCmdClass wheelClass)
{
    static const std::initializer_list<TCmdClass> model = {
        TCmdClass::PersModelSlot, TCmdClass::PersModelRange, TCmdClass::PersModelSlotRange,
        TCmdClass::PersModelSlotColour};
    static const std::initializer_list<TCmdClass> mode = {TCmdClass::PersModeSlot, TCmdClass::PersModeRange,
                                                          TCmdClass::PersModeSlotRange,
                                                          TCmdClass::PersModeSlotColour};
    static const std::initializer_list<TCmdClass> modelSub = {
        TCmdClass::PersModelSubSlot, TCmdClass::PersModelSubRange, TCmdClass::PersModelSubSlotRange,
        TCmdClass::PersModelSubSlotColour};
    static const std::initializer_list<TCmdClass> modeSub = {
        TCmdClass::PersModeSubSlot, TCmdClass::PersModeSubRange, TCmdClass::PersModeSubSlotRange,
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

// The protected constructor sets up the wheel list, and the model is stored afterwards.
CPrxPersSub::CPrxPersSub(CPrxPersModel* model) : CPrxPersSub(model, TCmdClass::PersModelSub)
{
    m_model = model;
}

CPrxPersSub::CPrxPersSub(CPrxPersMode* mode) : CPrxPersSub(mode, TCmdClass::PersModeSub)
{
    m_mode = mode;
    // A mode's cell reaches its model through the mode, so it holds both pointers; a null mode
    // leaves both null.
    m_model = mode ? mode->GetModel() : nullptr;
}

// The wheel class and its routed slot, range and colour classes both follow from classId, so each
// of the four kinds routes only the classes of its own family.
CPrxPersSub::CPrxPersSub(CPrxNode* owner, TCmdClass classId)
    : CPrxNode(owner, classId),
      m_wheels(AddChildList<CPrxPersWheel>(
                   WheelClassOf(classId), [this]() { return CreateWheel(); }, TCmdCommand::GetCountWheel)
                   .Routes(WheelRoutesOf(WheelClassOf(classId)))
                   .SetListCode(NOTIFY_LIST_WHEEL))
{
}

CPrxPersSub::~CPrxPersSub()
{
    // A mode or a model has let go of its references in its own destructor.
    if (GetClassId() == TCmdClass::PersModelSub || GetClassId() == TCmdClass::PersModeSub)
    {
        CPrxPersRef::ReleaseObject(this);
    }
}

// For a model or a mode this object is that model or mode, so it is cast to it and the wheel gets
// no cell. For a cell the wheel gets the owning model or mode plus this cell. The casts hold only
// while the class id matches the real type.
CPrxPersWheel* CPrxPersSub::CreateWheel()
{
    switch (GetClassId())
    {
    case TCmdClass::PersModel:
    {
        CPrxPersModel* model = static_cast<CPrxPersModel*>(this);
        return new CPrxPersWheel(this, TCmdClass::PersModelWheel, model, nullptr, nullptr);
    }
    case TCmdClass::PersMode:
        return new CPrxPersWheel(this, TCmdClass::PersModeWheel, nullptr, static_cast<CPrxPersMode*>(this),
                                 nullptr);
    case TCmdClass::PersModelSub:
        return new CPrxPersWheel(this, TCmdClass::PersModelSubWheel, m_model, nullptr, this);
    default:
        return new CPrxPersWheel(this, TCmdClass::PersModeSubWheel, nullptr, m_mode, this);
    }
}

CPrxGoboManager* CPrxPersSub::GetGoboManager() const
{
    // No root gives no manager.
    return GetRoot() ? GetRoot()->GetGoboManager() : nullptr;
}

CPrxPersManager* CPrxPersSub::GetPersManager() const
{
    return GetRoot() ? GetRoot()->GetPersManager() : nullptr;
}

const CPrxNoticeTable& CPrxPersSub::GetNoticeTable() const
{
    // Both list notices lead to a new wheel count request, whose answer comes back through
    // HandleMacro.
    static const CPrxNoticeTable table(
        {TCmdCommand::GetCountWheel},
        {CPrxNoticeTable::Asks(NOTIFY_LIST, {TCmdCommand::GetCountWheel}),
         CPrxNoticeTable::Asks(NOTIFY_LIST_WHEEL, {TCmdCommand::GetCountWheel}),
         CPrxNoticeTable::Ignores(NOTIFY_MODIFIED), CPrxNoticeTable::Ignores(NOTIFY_RELEASE)});
    return table;
}

bool CPrxPersSub::ReconcileList(CPrxChildListBase& list, uint32_t count)
{
    // Only the count decides. With 3 wheels mirrored and an answer of 5, the list grows, channels
    // go stale and true is returned; an answer of 3 returns false and marks nothing.
    const size_t before = list.GetCount();
    list.Reconcile(count);
    if (list.GetCount() == before)
    {
        return false;
    }
    MarkChannelsStale();
    return true;
}

void CPrxPersSub::HandleMacro(const CMacro& macro)
{
    if (macro.GetCommand() == TCmdCommand::GetCountWheel)
    {
        // Only cells are offered to the manager, and only when the count actually changed; models
        // and modes are never offered.
        if (ReconcileList(m_wheels, macro.GetValue().GetUnsigned()) &&
            (GetClassId() == TCmdClass::PersModelSub || GetClassId() == TCmdClass::PersModeSub))
        {
            // A cell that announces its wheels is offered for late binding.
            if (CPrxPersManager* manager = GetPersManager())
            {
                manager->OfferCreated(this);
            }
        }
        return;
    }
    // Every other macro is left to the base node.
    CPrxNode::HandleMacro(macro);
}

// ---------------------------------------------------------------------------
// Queries

uint32_t CPrxPersSub::GetCountWheel() const
{
    return static_cast<uint32_t>(m_wheels.GetCount());
}

CPrxPersWheel* CPrxPersSub::GetWheelByIndex(uint32_t index) const
{
    return m_wheels.Get(index);
}

int CPrxPersSub::IndexOfWheel(const CPrxPersWheel* wheel) const
{
    return m_wheels.IndexOf(wheel);
}

uint32_t CPrxPersSub::CountWheels(uint32_t unitClass) const
{
    uint32_t count = 0;
    for (size_t i = 0; i < m_wheels.GetCount(); ++i)
    {
        count += static_cast<uint32_t>(m_wheels.Get(i)->GetUnitClass()) == unitClass ? 1 : 0;
    }
    return count;
}

CPrxPersWheel* CPrxPersSub::GetWheel(uint32_t unitClass, uint32_t n) const
{
    for (size_t i = 0; i < m_wheels.GetCount(); ++i)
    {
        CPrxPersWheel* wheel = m_wheels.Get(i);
        // n counts down at each matching wheel. For n = 1 the first match compares 1 and leaves 0,
        // and the second match returns.
        if (static_cast<uint32_t>(wheel->GetUnitClass()) == unitClass && n-- == 0)
        {
            return wheel;
        }
    }
    return nullptr;
}

CPrxPersWheel* CPrxPersSub::FindWheel(UnitType type) const
{
    // These start at ucParked and 0 before GetUnitClass fills them from the type.
    UnitClass unitClass = ucParked;
    uint32_t index = 0;
    GetUnitClass(type, unitClass, index);
    return GetWheel(unitClass, index);
}

bool CPrxPersSub::SupportsUnitType(UnitType type) const
{
    const CPrxPersWheel* wheel = FindWheel(type);
    // Finding the wheel is not enough; the wheel must also accept the exact unit type.
    return wheel && wheel->SupportsUnitType(static_cast<int32_t>(type));
}

bool CPrxPersSub::HasFunction(UnitType type, ChannelFunction function) const
{
    const CPrxPersWheel* wheel = FindWheel(type);
    return wheel && wheel->CountRanges(static_cast<int32_t>(function)) != 0;
}

bool CPrxPersSub::HasColourMixWheel() const
{
    return CountWheels(ucColourMix) != 0;
}

bool CPrxPersSub::HasRgbRanges() const
{
    // The wheel that serves the RGB colour type counts if it has a red, green or blue range; one
    // of them is enough.
    const CPrxPersWheel* wheel = FindWheel(utColourRgb);
    return wheel && (wheel->CountRanges(cfRed) != 0 || wheel->CountRanges(cfGreen) != 0 ||
                     wheel->CountRanges(cfBlue) != 0);
}

bool CPrxPersSub::HasColourMixRgb() const
{
    // Only the first colour-mix wheel is checked, even when there are more.
    const CPrxPersWheel* wheel = GetWheel(ucColourMix, 0);
    return wheel && (wheel->CountRanges(cfRed) != 0 || wheel->CountRanges(cfGreen) != 0 ||
                     wheel->CountRanges(cfBlue) != 0);
}

bool CPrxPersSub::HasColourMixWhite() const
{
    const CPrxPersWheel* wheel = GetWheel(ucColourMix, 0);
    return wheel && wheel->CountRanges(cfColdWhite) != 0;
}

void CPrxPersSub::RebuildChannelSet()
{
    // The union of every wheel's offsets. The highest is the last element of the ordered set, or 0
    // when it is empty, so offsets {0, 1, 5} give 5.
    std::set<uint32_t> offsets;
    for (size_t i = 0; i < m_wheels.GetCount(); ++i)
    {
        const std::set<uint32_t> wheel = m_wheels.Get(i)->GetUsedOffsets();
        offsets.insert(wheel.begin(), wheel.end());
    }
    m_usedOffsets.swap(offsets);
    const uint32_t highest = m_usedOffsets.empty() ? 0 : *m_usedOffsets.rbegin();
    // The flag is cleared before the owners are told, so the next change can mark the cell stale
    // again.
    m_channelsStale = false;
    // Owners hear of the rebuild only when the highest offset moved. The model comes first, so a
    // mode's cell, which holds both pointers, tells only its model here.
    if (highest != m_highestOffset)
    {
        m_highestOffset = highest;
        if (m_model)
        {
            m_model->MarkChannelsStale();
        }
        else if (m_mode)
        {
            m_mode->MarkChannelsStale();
        }
    }
}

uint32_t CPrxPersSub::GetHighestOffset()
{
    if (m_channelsStale)
    {
        RebuildChannelSet();
    }
    return m_highestOffset;
}

std::set<uint32_t> CPrxPersSub::GetUsedOffsets()
{
    if (m_channelsStale)
    {
        RebuildChannelSet();
    }
    return m_usedOffsets;
}

void CPrxPersSub::MarkChannelsStale()
{
    // Marking an already stale object does nothing, which keeps repeated changes from notifying
    // the owners again and again until the next rebuild.
    if (m_channelsStale)
    {
        return;
    }
    m_channelsStale = true;
    // Unlike the rebuild, this marks both the model and the mode when both are set.
    if (m_model)
    {
        m_model->MarkChannelsStale();
    }
    if (m_mode)
    {
        m_mode->MarkChannelsStale();
    }
    Notify(NOTIFY_UNKNOWN);
}

void CPrxPersSub::ObserveWheels(CObserver* observer, CObservedSet<CPrxPersWheel>* set) const
{
    // A null observer or set registers nothing.
    if (!observer || !set)
    {
        return;
    }
    for (size_t i = 0; i < m_wheels.GetCount(); ++i)
    {
        set->Add(m_wheels.Get(i), observer);
    }
}

CDigest CPrxPersSub::ComputeDigest()
{
    CDigestBuilder builder;
    // The digest is built only from the wheels' digests, so two cells with the same wheels in the
    // same order match.
    m_wheels.AddDigests(builder);
    return builder.GetDigest();
}

// ---------------------------------------------------------------------------
// Edits

void CPrxPersSub::ApplyWheel(const CClipboardPersWheel& payload, CMacroList& list, int wheel) const
{
    // The macro is made only to read this object's address indexes; a mode's cell passes four of
    // them and any other kind passes three.
    const CMacro path = MakeMacro(TCmdCommand::Unknown);
    if (GetClassId() == TCmdClass::PersModeSub)
    {
        payload.ApplyModeSub(list, path.GetIndex(0), path.GetIndex(1), path.GetIndex(2), path.GetIndex(3),
                             wheel);
    }
    else
    {
        payload.ApplyModelSub(list, path.GetIndex(0), path.GetIndex(1), path.GetIndex(2), wheel);
    }
}

void CPrxPersSub::AddWheel(uint32_t unitClass, bool flag)
{
    CMacro forward = MakeMacro(TCmdCommand::ccAddWheel);
    forward.SetValue(CValue(unitClass));
    forward.SetSecondValue(CValue(flag));
    CMacro back = MakeMacro(TCmdCommand::ccRemoveWheel);
    // The undo removes the wheel at the index it is expected to take, which is the current count.
    // With 3 wheels, the new one is index 3 and the undo removes index 3.
    back.SetValue(CValue(GetCountWheel()));
    back.SetSecondValue(CValue(flag));
    CMacroList list;
    list.Add(forward);
    list.AddUndo(back);
    SendStructural(list, {ExpectCount(m_wheels, 1)});
}

void CPrxPersSub::PasteWheel(const CClipboardPersWheel& payload)
{
    PasteWheels({payload});
}

void CPrxPersSub::PasteWheels(const std::vector<CClipboardPersWheel>& payloads)
{
    if (payloads.empty())
    {
        return;
    }
    // The count is read once. Each payload is added and filled at count + j, and each undo removes
    // at count. Pasting 3 wheels onto 2 adds them at 2, 3 and 4, and the undo removes index 2
    // three times, each removal shifting the rest down.
    const uint32_t count = GetCountWheel();
    CMacroList list;
    for (size_t j = 0; j < payloads.size(); ++j)
    {
        CMacro add = MakeMacro(TCmdCommand::ccAddWheel);
        add.SetValue(CValue(payloads[j].GetType()));
        add.SetSecondValue(CValue(false));
        list.Add(add);
        ApplyWheel(payloads[j], list, static_cast<int>(count + j));
        CMacro remove = MakeMacro(TCmdCommand::ccRemoveWheel);
        remove.SetValue(CValue(count));
        remove.SetSecondValue(CValue(false));
        list.AddUndo(remove);
    }
    SendStructural(list, {ExpectCount(m_wheels, static_cast<int64_t>(payloads.size()))});
}

void CPrxPersSub::RemoveWheels(const std::vector<CPrxPersWheel*>& wheels)
{
    // Wheels not in the list and duplicates are dropped; if none remain, nothing is sent.
    const std::vector<int> indexes = SortedIndexes(m_wheels, wheels);
    if (indexes.empty())
    {
        return;
    }
    CMacroList list;
    // Removing the highest index first keeps the lower ones valid: removing 1 and 4 sends 4, then
    // 1.
    for (auto it = indexes.rbegin(); it != indexes.rend(); ++it)
    {
        CMacro remove = MakeMacro(TCmdCommand::ccRemoveWheel);
        remove.SetValue(CValue(static_cast<uint32_t>(*it)));
        list.Add(remove);
    }
    // The undo adds each wheel back at its old index, lowest first, and follows it with that
    // wheel's own restore. After 1 is back, index 4 points where it did before.
    for (int index : indexes)
    {
        const CPrxPersWheel* wheel = m_wheels.Get(static_cast<size_t>(index));
        CMacro add = MakeMacro(TCmdCommand::ccAddWheel);
        // The index is set at the wheel's level, one below this object, so the add reinserts at
        // that position.
        add.SetIndex(GetLevel() + 1, index);
        add.SetValue(CValue(static_cast<uint32_t>(wheel->GetUnitClass())));
        add.SetSecondValue(CValue(false));
        list.AddUndo(add);
        wheel->AppendRestore(list);
    }
    SendStructural(list, {ExpectCount(m_wheels, -static_cast<int64_t>(indexes.size()))});
}

void CPrxPersSub::RemoveAllWheels()
{
    std::vector<CPrxPersWheel*> wheels;
    for (size_t i = 0; i < m_wheels.GetCount(); ++i)
    {
        wheels.push_back(m_wheels.Get(i));
    }
    RemoveWheels(wheels);
}

void CPrxPersSub::MoveWheel(const CPrxPersWheel* wheel, int distance)
{
    // A wheel that is not in the list is ignored.
    const int index = IndexOfWheel(wheel);
    if (index < 0)
    {
        return;
    }
    CMacro forward = MakeMacro(TCmdCommand::ccMoveWheel);
    // The undo moves back by the negative distance from where the wheel lands. Moving index 2 by
    // +1 is undone by moving index 3 by -1.
    forward.SetValue(CValue(static_cast<float>(distance)));
    forward.SetSecondValue(CValue(static_cast<float>(index)));
    CMacro back = MakeMacro(TCmdCommand::ccMoveWheel);
    back.SetValue(CValue(static_cast<float>(-distance)));
    back.SetSecondValue(CValue(static_cast<float>(index + distance)));
    CMacroList list;
    list.Add(forward);
    list.AddUndo(back);
    // A move leaves the count unchanged, so it goes out as a plain batch with no count
    // expectation.
    Send(list);
}

void CPrxPersSub::AppendRestore(CMacroList& list) const
{
    // Each wheel gives an undo add with no explicit index, followed by its own restore, in list
    // order, so the wheels come back in the same order.
    for (size_t i = 0; i < m_wheels.GetCount(); ++i)
    {
        const CPrxPersWheel* wheel = m_wheels.Get(i);
        CMacro add = MakeMacro(TCmdCommand::ccAddWheel);
        add.SetValue(CValue(static_cast<uint32_t>(wheel->GetUnitClass())));
        add.SetSecondValue(CValue(false));
        list.AddUndo(add);
        wheel->AppendRestore(list);
    }
}
