/*
 * Mirrors one fixture model held by the engine. Answers to requests update its label, alias,
 * fixture class, pan and tilt travel and its mode and change-log lists, and each real change marks
 * the model pending resync. While it is pending, the poll answer carries a digest that is compared
 * with the one built here from the same fields and children: a match clears the flag, and repeated
 * mismatches refresh the mirror and in the end give up. Queries cache a fixture class guess and
 * channel offset sets, and rebuild them lazily once they are marked stale. Edits send macro lists
 * that pair each forward command with undo macros holding the old values.
 */
#include "proxy/personality/PrxPersModel.h"

#include "engine/core/AttributeVocabulary.h"
#include "engine/core/NotifyCode.h"
#include "engine/personality/FixtureVocabulary.h"
#include "engine/core/Value.h"
#include "proxy/personality/ClipboardPersMode.h"
#include "proxy/personality/ClipboardPersSub.h"
#include "proxy/personality/ClipboardPersWheel.h"
#include "proxy/personality/PrxPersChange.h"
#include "proxy/personality/PrxPersManager.h"
#include "proxy/personality/PrxPersManufacturer.h"
#include "proxy/personality/PrxPersRef.h"
#include "proxy/personality/PrxPersVocabulary.h"
#include "proxy/personality/PrxPersWheel.h"
#include "util/Log.h"

#include <algorithm>

namespace
{
// Handed to the mode list through Routes, next to its own class PersMode.
const std::initializer_list<TCmdClass> kModeRoutes = {
    TCmdClass::PersModeWheel,      TCmdClass::PersModeSlot,         TCmdClass::PersModeSub,
    TCmdClass::PersModeSubWheel,   TCmdClass::PersModeSubSlot,      TCmdClass::PersModeRange,
    TCmdClass::PersModeSubRange,   TCmdClass::PersModeSlotRange,    TCmdClass::PersModeSubSlotRange,
    TCmdClass::PersModeSlotColour, TCmdClass::PersModeSubSlotColour};

// One past the highest used offset, or 1 for an empty set, so a model with no channels still
// reports one: {0, 3, 5} gives 6.
uint32_t Footprint(const std::set<uint32_t>& offsets)
{
    return offsets.empty() ? 1 : *offsets.rbegin() + 1;
}

// Set union: an offset used by several wheels or cells is counted once.
void Merge(std::set<uint32_t>& into, const std::set<uint32_t>& offsets)
{
    into.insert(offsets.begin(), offsets.end());
}
} // namespace

// Each child list is sized by its count command and builds children through a factory that makes
// this model their owner; the list code is the notification that re-asks the count.
CPrxPersModel::CPrxPersModel(CPrxPersManufacturer* manufacturer)
    : CPrxPersMode(manufacturer, TCmdClass::PersModel),
      m_modes(AddChildList<CPrxPersMode>(
                  TCmdClass::PersMode, [this]() { return new CPrxPersMode(this); }, TCmdCommand::GetCountMode)
                  .Routes(kModeRoutes)
                  .SetListCode(NOTIFY_LIST_MODE)),
      m_changes(AddChildList<CPrxPersChange>(
                    TCmdClass::PersChange, [this]() { return new CPrxPersChange(this); },
                    TCmdCommand::ccGetCountChange)
                    .SetListCode(PrxPers::kCodeChangeLog))
{
}

CPrxPersModel::~CPrxPersModel()
{
    // Releases the references held to this model before the object goes away.
    CPrxPersRef::ReleaseObject(this);
    // Reports a pending resync as cleared to the manager, so its view of pending models stays
    // balanced after this model is destroyed.
    SetResyncPending(false);
}

CPrxPersManufacturer* CPrxPersModel::GetManufacturer() const
{
    // The owner is the manufacturer passed to the constructor, which makes this cast hold.
    return static_cast<CPrxPersManufacturer*>(GetOwner());
}

// ---------------------------------------------------------------------------
// The refresh protocol

const CPrxNoticeTable& CPrxPersModel::GetNoticeTable() const
{
    // Built once and shared by every model. The first list is what is asked on a full refresh; the
    // second ties each notification code to the commands it re-asks, and release is passed on
    // instead of being answered by a request.
    static const CPrxNoticeTable table(
        {TCmdCommand::ccGetModified, TCmdCommand::GetLabel, TCmdCommand::GetCountMode,
         TCmdCommand::GetCountSub, TCmdCommand::GetCountWheel, TCmdCommand::ccGetCountChange,
         TCmdCommand::GetClass, TCmdCommand::ccGetAlias, TCmdCommand::ccGetAngle, TCmdCommand::ccGetMatrix},
        {CPrxNoticeTable::Asks(NOTIFY_MODIFIED, {TCmdCommand::ccGetModified}),
         CPrxNoticeTable::Relays(NOTIFY_RELEASE),
         CPrxNoticeTable::Asks(NOTIFY_LIST_MODE, {TCmdCommand::GetCountMode}),
         CPrxNoticeTable::Asks(PrxPers::kCodeFixtureClass, {TCmdCommand::GetClass}),
         CPrxNoticeTable::Asks(NOTIFY_LIST_SUB, {TCmdCommand::GetCountSub}),
         CPrxNoticeTable::Asks(NOTIFY_LIST_WHEEL, {TCmdCommand::GetCountWheel}),
         CPrxNoticeTable::Asks(NOTIFY_ALIAS, {TCmdCommand::ccGetAlias}),
         CPrxNoticeTable::Asks(NOTIFY_ANGLE, {TCmdCommand::ccGetAngle}),
         CPrxNoticeTable::Asks(PrxPers::kCodeMatrixMapping, {TCmdCommand::ccGetMatrixMapping}),
         CPrxNoticeTable::Asks(PrxPers::kCodeMatrixWidth, {TCmdCommand::ccGetMatrixWidth}),
         CPrxNoticeTable::Asks(PrxPers::kCodeChangeLog, {TCmdCommand::ccGetCountChange}),
         CPrxNoticeTable::Asks(NOTIFY_LABEL, {TCmdCommand::GetLabel})});
    return table;
}

void CPrxPersModel::HandleMacro(const CMacro& macro)
{
    // Read once for the count commands below; the other commands ignore it.
    const uint32_t count = macro.GetValue().GetUnsigned();
    switch (macro.GetCommand())
    {
    case TCmdCommand::GetCountMode:
        // ReconcileList reports whether the list changed, and only a change marks the model for
        // resync.
        if (ReconcileList(m_modes, count))
        {
            MarkResyncPending();
        }
        return;
    case TCmdCommand::GetCountSub:
        if (ReconcileList(m_cells, count))
        {
            MarkResyncPending();
        }
        return;
    case TCmdCommand::GetCountWheel:
        if (ReconcileList(m_wheels, count))
        {
            MarkResyncPending();
        }
        return;
    case TCmdCommand::ccGetCountChange:
    {
        // The change list is reconciled directly, so a change is detected by comparing counts
        // before and after.
        const size_t before = m_changes.GetCount();
        m_changes.Reconcile(count);
        if (m_changes.GetCount() != before)
        {
            MarkResyncPending();
        }
        return;
    }
    default:
        // The poll answer goes to the resync check, not to the base class.
        if (macro.GetCommand() == PrxPers::kResyncPoll)
        {
            TakeResyncAnswer(macro);
            return;
        }
        CPrxPersMode::HandleMacro(macro);
        return;
    }
}

void CPrxPersModel::TakeAnswer(const CMacro& answer)
{
    const CValue value = answer.GetValue();
    switch (answer.GetCommand())
    {
    case TCmdCommand::GetLabel:
        // Take stores and notifies only when the value differs, so an answer that matches the
        // mirror triggers nothing.
        if (Take(m_label, value.GetString(), NOTIFY_LABEL))
        {
            MarkResyncPending();
            OnLabelChanged();
        }
        break;
    case TCmdCommand::ccGetAlias:
        if (Take(m_alias, value.GetString(), NOTIFY_ALIAS))
        {
            MarkResyncPending();
        }
        break;
    case TCmdCommand::GetClass:
        if (Take(m_fixtureClass, value.GetUnsigned(), PrxPers::kCodeFixtureClass))
        {
            MarkResyncPending();
        }
        break;
    case TCmdCommand::ccGetAngle:
    {
        const float pan = value.GetFloat();
        const float tilt = answer.GetSecondValue().GetFloat();
        // Pan and tilt arrive in one answer as first and second value; a change of either stores
        // both and sends one notification.
        if (pan != m_pan || tilt != m_tilt)
        {
            m_pan = pan;
            m_tilt = tilt;
            Notify(NOTIFY_ANGLE);
            MarkResyncPending();
        }
        break;
    }
    case TCmdCommand::ccGetModified:
        // The modified flag alone never marks the model for resync.
        Take(m_modified, value.GetBool(), NOTIFY_MODIFIED);
        break;
    default:
        CPrxPersMode::TakeAnswer(answer);
        break;
    }
}

void CPrxPersModel::Invalidate()
{
    CPrxPersMode::Invalidate();
    // Every notification of the model ends here: whatever changed may
    // change the guess.
    m_classGuessStale = true;
}

// Hashes the fields, then the mode, cell, wheel and change children in this order; changing the
// fields or their order changes the value compared against the poll answer in TakeResyncAnswer.
CDigest CPrxPersModel::ComputeDigest()
{
    CDigestBuilder builder;
    builder.AddString(m_label);
    builder.AddString(m_alias);
    builder.AddFixtureClass(m_fixtureClass);
    builder.AddFloat(m_pan);
    builder.AddFloat(m_tilt);
    m_modes.AddDigests(builder);
    m_cells.AddDigests(builder);
    m_wheels.AddDigests(builder);
    m_changes.AddDigests(builder);
    return builder.GetDigest();
}

// ---------------------------------------------------------------------------
// Resync

void CPrxPersModel::SetResyncPending(bool pending)
{
    // Only transitions reach the manager: two MarkResyncPending calls in a row produce one
    // OnResyncPendingChanged(true).
    if (pending == m_resyncPending)
    {
        return;
    }
    m_resyncPending = pending;
    CPrxPersManufacturer* manufacturer = GetManufacturer();
    // Without a manufacturer or manager the flag is still set, but nobody is told.
    if (CPrxPersManager* manager = manufacturer ? manufacturer->GetManager() : nullptr)
    {
        manager->OnResyncPendingChanged(pending);
    }
}

void CPrxPersModel::MarkResyncPending()
{
    SetResyncPending(true);
}

void CPrxPersModel::Poll()
{
    // The answer comes back through HandleMacro and lands in TakeResyncAnswer.
    Request(PrxPers::kResyncPoll);
}

void CPrxPersModel::ConfirmResync()
{
    // When nothing is pending this returns early, so no kCodeResynced notification is sent.
    if (!m_resyncPending)
    {
        return;
    }
    SetResyncPending(false);
    m_resyncFailures = 0;
    Notify(PrxPers::kCodeResynced);
}

void CPrxPersModel::TakeResyncAnswer(const CMacro& answer)
{
    // Answers that arrive after pending was cleared are ignored.
    if (!m_resyncPending)
    {
        return;
    }
    if (answer.GetValue().GetDigest() == GetDigest())
    {
        ConfirmResync();
        // After a match the engine is told that the resync is done.
        Request(MakeMacro(PrxPers::kResyncDone), false);
        return;
    }
    // Each mismatch counts up. The mirror is refreshed on every multiple of kResyncRefreshEvery
    // below kResyncAttempts; reaching kResyncAttempts skips the refresh, logs, resets the count
    // and drops pending without kCodeResynced.
    ++m_resyncFailures;
    if (m_resyncFailures >= CPrxPersManager::kResyncAttempts)
    {
        LogMessage("Proxy", "Resync of " + m_label + " failed");
        m_resyncFailures = 0;
        SetResyncPending(false);
    }
    else if (m_resyncFailures % CPrxPersManager::kResyncRefreshEvery == 0)
    {
        RefreshMirror();
    }
}

// ---------------------------------------------------------------------------
// Queries

uint32_t CPrxPersModel::GetFixtureClass()
{
    // An unset stored class (fcUnknown) falls back to the cached guess.
    return m_fixtureClass == fcUnknown ? GetGuessedFixtureClass() : m_fixtureClass;
}

uint32_t CPrxPersModel::GetGuessedFixtureClass()
{
    // The guess is recomputed only after Invalidate or MarkClassGuessStale has set the flag.
    if (m_classGuessStale)
    {
        m_classGuessStale = false;
        m_guessedClass = GuessFixtureClass();
    }
    return m_guessedClass;
}

// The tests run in a fixed order and the first match wins, so moving a test changes the class of
// any fixture that would pass two of them.
uint32_t CPrxPersModel::GuessFixtureClass() const
{
    bool moving = false;
    bool skipToFog = false;
    // When the model has its own cells, the first cell decides. If that cell matches none of the
    // three tests, the barrel and position tests are skipped, moving stays false and the search
    // goes on at fog.
    if (GetCountSub() > 0)
    {
        // The first cell tells what a multi-cell fixture is.
        const CPrxPersSub* first = GetSub(0);
        if (first->HasColourMixWheel())
        {
            return fcPanel;
        }
        if (first->FindWheel(utDimmer))
        {
            return fcDimmer;
        }
        if (first->FindWheel(utShutter))
        {
            return fcSwitchpack;
        }
        skipToFog = true;
    }
    if (!skipToFog)
    {
        if (FindWheel(utBarrel))
        {
            return fcBarrel;
        }
        moving = FindWheel(utPosition) != nullptr;
        // The model's own position wheel counts, or one in any of its modes.
        for (size_t i = 0; i < m_modes.GetCount() && !moving; ++i)
        {
            moving = m_modes.Get(i)->FindWheel(utPosition) != nullptr;
        }
    }
    if (moving)
    {
        // A moving fixture counts as a yoke only when pan exceeds 300 and tilt exceeds 150; the
        // default 180/90 gives a scanner. The negated form also treats NaN as not large.
        if (!(m_pan > 300.0f) || !(m_tilt > 150.0f))
        {
            return fcScanner;
        }
        // A gobo wheel on the model or on any mode makes a yoke a spot; without one it is a wash.
        bool gobo = CountWheels(ucGobo) != 0;
        for (size_t i = 0; i < m_modes.GetCount() && !gobo; ++i)
        {
            gobo = m_modes.Get(i)->CountWheels(ucGobo) != 0;
        }
        return gobo ? fcYokeSpot : fcYokeWash;
    }
    if (FindWheel(utFog))
    {
        return fcFog;
    }
    // RGB ranges in any mode win before the model's own.
    for (size_t i = 0; i < m_modes.GetCount(); ++i)
    {
        if (m_modes.Get(i)->HasRgbRanges())
        {
            return fcLed;
        }
    }
    if (HasRgbRanges())
    {
        return fcLed;
    }
    // A cyan range on the model's RGB wheel, or a fixed colour wheel, makes a colour changer, and
    // so does any mode with a CMY wheel or colour slots.
    if (HasCyanRange() || CountWheels(ucColourFix) != 0)
    {
        return fcColourChanger;
    }
    for (size_t i = 0; i < m_modes.GetCount(); ++i)
    {
        const CPrxPersMode* mode = m_modes.Get(i);
        if (mode->FindWheel(utColourCmy) || mode->GetCountColourSlot() != 0)
        {
            return fcColourChanger;
        }
    }
    if (FindWheel(utStrobeLinear))
    {
        return fcStrobe;
    }
    if (FindWheel(utDimmer))
    {
        return fcDimmer;
    }
    if (FindWheel(utShutter))
    {
        return fcSwitchpack;
    }
    return fcUnknown;
}

uint32_t CPrxPersModel::GetMatrixColumns() const
{
    if (m_matrixWidth != 0)
    {
        return static_cast<uint32_t>(m_matrixWidth);
    }
    return GetCountSub() != 0 ? GetCountSub() : 1;
}

uint32_t CPrxPersModel::GetMatrixRows(const CPrxPersMode* mode) const
{
    // Integer division: 3 own cells plus 9 of the mode over a width of 4 gives 3 rows, and 14
    // cells give 3 as well. The columns are never 0, so the division is always defined, and an
    // empty result is raised to 1.
    const uint32_t rows = GetSubCountForMode(mode) / GetMatrixColumns();
    return rows == 0 ? 1 : rows;
}

uint32_t CPrxPersModel::GetCountMode() const
{
    return static_cast<uint32_t>(m_modes.GetCount());
}

CPrxPersMode* CPrxPersModel::GetMode(uint32_t index) const
{
    return m_modes.Get(index);
}

int CPrxPersModel::IndexOfMode(const CPrxPersMode* mode) const
{
    return m_modes.IndexOf(mode);
}

CPrxPersMode* CPrxPersModel::FindMode(const std::string& label) const
{
    for (size_t i = 0; i < m_modes.GetCount(); ++i)
    {
        CPrxPersMode* mode = m_modes.Get(i);
        // The first mode whose label matches is returned; later modes with the same label are
        // never reached.
        if (PrxPers::IsSameLabel(mode->GetLabel(), label))
        {
            return mode;
        }
    }
    return nullptr;
}

uint32_t CPrxPersModel::GetCountChange() const
{
    return static_cast<uint32_t>(m_changes.GetCount());
}

CPrxPersChange* CPrxPersModel::GetChange(uint32_t index) const
{
    return m_changes.Get(index);
}

int CPrxPersModel::IndexOfChange(const CPrxPersChange* change) const
{
    return m_changes.IndexOf(change);
}

uint32_t CPrxPersModel::GetSubCountForMode(const CPrxPersMode* mode) const
{
    // The mode's cells are added only when the mode belongs to this model; a null or foreign mode
    // adds nothing.
    return GetCountSub() + (mode && IndexOfMode(mode) >= 0 ? mode->GetCountSub() : 0);
}

CPrxPersSub* CPrxPersModel::GetSubForMode(const CPrxPersMode* mode, uint32_t index) const
{
    const uint32_t own = GetCountSub();
    // Indexes below the own count map to own cells and the rest shift into the mode: with 2 own
    // cells, index 3 is the mode's cell 1. Unlike the count, ownership of the mode is not checked
    // here.
    if (index < own)
    {
        return GetSub(index);
    }
    return mode ? mode->GetSub(index - own) : nullptr;
}

bool CPrxPersModel::HasCyanRange() const
{
    const CPrxPersWheel* wheel = FindWheel(utColourRgb);
    // Only the wheel that FindWheel returns is checked for cyan ranges.
    return wheel && wheel->CountRanges(cfCyan) != 0;
}

void CPrxPersModel::MarkChannelsStale()
{
    CPrxPersMode::MarkChannelsStale();
}

void CPrxPersModel::RebuildChannelSet()
{
    std::set<uint32_t> offsets;
    for (size_t i = 0; i < m_wheels.GetCount(); ++i)
    {
        Merge(offsets, m_wheels.Get(i)->GetUsedOffsets());
    }
    // Snapshot taken before the cells are merged, so the own wheel offsets leave out the cells.
    m_ownWheelOffsets = offsets;
    for (size_t i = 0; i < m_cells.GetCount(); ++i)
    {
        Merge(offsets, m_cells.Get(i)->GetUsedOffsets());
    }
    // With no modes, both footprints are those of the own wheels and cells.
    if (m_modes.GetCount() == 0)
    {
        m_smallestFootprint = m_largestFootprint = Footprint(offsets);
    }
    else
    {
        for (size_t i = 0; i < m_modes.GetCount(); ++i)
        {
            Merge(offsets, m_modes.Get(i)->GetUsedOffsets());
        }
        // The largest footprint is taken over the union of all modes; the smallest is the minimum
        // of per-mode footprints. With own {0,1}, mode A {2} and mode B {2..7}, the largest is 8
        // and the smallest 3.
        m_largestFootprint = Footprint(offsets);
        m_smallestFootprint = m_largestFootprint;
        for (size_t i = 0; i < m_modes.GetCount(); ++i)
        {
            m_smallestFootprint = std::min(m_smallestFootprint, GetFootprint(m_modes.Get(i)));
        }
    }
    m_usedOffsets.swap(offsets);
    m_channelsStale = false;
}

// Recomputed from scratch on every call without the cache, and the mode is not checked to belong
// to this model.
uint32_t CPrxPersModel::GetFootprint(const CPrxPersMode* mode)
{
    std::set<uint32_t> offsets;
    for (size_t i = 0; i < m_wheels.GetCount(); ++i)
    {
        Merge(offsets, m_wheels.Get(i)->GetUsedOffsets());
    }
    for (size_t i = 0; i < m_cells.GetCount(); ++i)
    {
        Merge(offsets, m_cells.Get(i)->GetUsedOffsets());
    }
    if (mode)
    {
        Merge(offsets, const_cast<CPrxPersMode*>(mode)->GetUsedOffsets());
    }
    return Footprint(offsets);
}

uint32_t CPrxPersModel::GetMinFootprint()
{
    // Each cached query rebuilds first when an offset change has marked the channels stale.
    if (m_channelsStale)
    {
        RebuildChannelSet();
    }
    return m_smallestFootprint;
}

uint32_t CPrxPersModel::GetMaxFootprint()
{
    if (m_channelsStale)
    {
        RebuildChannelSet();
    }
    return m_largestFootprint;
}

std::set<uint32_t> CPrxPersModel::GetWheelOffsets(const CPrxPersMode* mode)
{
    if (m_channelsStale)
    {
        RebuildChannelSet();
    }
    std::set<uint32_t> offsets = m_ownWheelOffsets;
    if (mode)
    {
        Merge(offsets, const_cast<CPrxPersMode*>(mode)->GetOwnWheelOffsets());
    }
    return offsets;
}

std::set<uint32_t> CPrxPersModel::GetAllOffsets(const CPrxPersMode* mode)
{
    if (m_channelsStale)
    {
        RebuildChannelSet();
    }
    std::set<uint32_t> offsets = m_usedOffsets;
    if (mode)
    {
        Merge(offsets, const_cast<CPrxPersMode*>(mode)->GetUsedOffsets());
    }
    return offsets;
}

// ---------------------------------------------------------------------------
// Observers

namespace
{
// The wheels in observe order: own, those of the own cells, then per mode
// its own and those of its cells.
std::vector<const CPrxPersWheel*> WheelsInOrder(const CPrxPersModel& model)
{
    std::vector<const CPrxPersWheel*> wheels;
    const auto addOf = [&wheels](const CPrxPersSub& sub)
    {
        for (uint32_t i = 0; i < sub.GetCountWheel(); ++i)
        {
            wheels.push_back(sub.GetWheelByIndex(i));
        }
    };
    // The model is itself a sub, so its own wheels come first.
    addOf(model);
    for (uint32_t i = 0; i < model.GetCountSub(); ++i)
    {
        addOf(*model.GetSub(i));
    }
    for (uint32_t m = 0; m < model.GetCountMode(); ++m)
    {
        const CPrxPersMode* mode = model.GetMode(m);
        addOf(*mode);
        for (uint32_t i = 0; i < mode->GetCountSub(); ++i)
        {
            addOf(*mode->GetSub(i));
        }
    }
    return wheels;
}
} // namespace

void CPrxPersModel::ObserveSubs(CObserver* observer, CObservedSet<CPrxPersSub>* set) const
{
    // The base observes the model's own cells; each mode then adds its own.
    CPrxPersMode::ObserveSubs(observer, set);
    for (size_t i = 0; i < m_modes.GetCount(); ++i)
    {
        m_modes.Get(i)->ObserveSubs(observer, set);
    }
}

void CPrxPersModel::ObserveWheels(CObserver* observer, CObservedSet<CPrxPersWheel>* set) const
{
    // A null observer or set observes nothing. The slot and range variants below do no such check
    // and pass both straight to each wheel.
    if (!observer || !set)
    {
        return;
    }
    for (const CPrxPersWheel* wheel : WheelsInOrder(*this))
    {
        set->Add(const_cast<CPrxPersWheel*>(wheel), observer);
    }
}

void CPrxPersModel::ObserveSlots(CObserver* observer, CObservedSet<CPrxPersSlot>* set) const
{
    for (const CPrxPersWheel* wheel : WheelsInOrder(*this))
    {
        wheel->ObserveSlots(observer, set);
    }
}

void CPrxPersModel::ObserveRanges(CObserver* observer, CObservedSet<CPrxPersRange>* set) const
{
    for (const CPrxPersWheel* wheel : WheelsInOrder(*this))
    {
        wheel->ObserveRanges(observer, set);
    }
}

// ---------------------------------------------------------------------------
// Edits

void CPrxPersModel::SendModelEdit(TCmdCommand command, const CValue& value, const CValue& second,
                                  const CValue& oldValue, const CValue& oldSecond)
{
    // Forward and undo use the same command, with the new and the old values, sent as one batch.
    CMacro forward = MakeMacro(command);
    forward.SetValue(value);
    forward.SetSecondValue(second);
    CMacro back = MakeMacro(command);
    back.SetValue(oldValue);
    back.SetSecondValue(oldSecond);
    CMacroList list;
    list.Add(forward);
    list.AddUndo(back);
    Send(list);
}

void CPrxPersModel::ApplyWheel(const CClipboardPersWheel& payload, CMacroList& list, int wheel) const
{
    // A macro made only to read this model's path, whose first two indexes locate it for the
    // payload.
    const CMacro path = MakeMacro(TCmdCommand::Unknown);
    payload.ApplyModel(list, path.GetIndex(0), path.GetIndex(1), wheel);
}

void CPrxPersModel::ApplySub(const CClipboardPersSub& payload, CMacroList& list, int cell) const
{
    const CMacro path = MakeMacro(TCmdCommand::Unknown);
    payload.ApplyModel(list, path.GetIndex(0), path.GetIndex(1), cell);
}

void CPrxPersModel::SetLabel(const std::string& label)
{
    // Nothing is sent when the label is unchanged; the same holds for the other field setters
    // below.
    if (label != m_label)
    {
        SendModelEdit(TCmdCommand::SetLabel, CValue(label), CValue(), CValue(m_label), CValue());
    }
}

void CPrxPersModel::SetAlias(const std::string& alias)
{
    if (alias != m_alias)
    {
        SendModelEdit(TCmdCommand::ccSetAlias, CValue(alias), CValue(), CValue(m_alias), CValue());
    }
}

void CPrxPersModel::SetClass(uint32_t fixtureClass)
{
    if (fixtureClass != m_fixtureClass)
    {
        SendModelEdit(TCmdCommand::ccSetClass, CValue(fixtureClass), CValue(), CValue(m_fixtureClass),
                      CValue());
    }
}

void CPrxPersModel::SetPanAngle(float pan)
{
    if (pan != m_pan)
    {
        // The angle command carries both values: a pan edit resends the current tilt, and the undo
        // restores both.
        SendModelEdit(TCmdCommand::ccSetAngle, CValue(pan), CValue(m_tilt), CValue(m_pan), CValue(m_tilt));
    }
}

void CPrxPersModel::SetTiltAngle(float tilt)
{
    if (tilt != m_tilt)
    {
        SendModelEdit(TCmdCommand::ccSetAngle, CValue(m_pan), CValue(tilt), CValue(m_pan), CValue(m_tilt));
    }
}

void CPrxPersModel::SetMatrixWidth(uint32_t width)
{
    // Width and mapping are sent even when they are unchanged.
    SendModelEdit(PrxPers::kSetMatrixWidth, CValue(width), CValue(),
                  CValue(static_cast<uint32_t>(m_matrixWidth)), CValue());
}

void CPrxPersModel::SetMatrixMapping(uint32_t mapping)
{
    SendModelEdit(PrxPers::kSetMatrixMapping, CValue(mapping), CValue(),
                  CValue(static_cast<uint32_t>(m_matrixMapping)), CValue());
}

void CPrxPersModel::AddMode()
{
    CMacroList list;
    list.Add(MakeMacro(TCmdCommand::ccAddMode));
    CMacro back = MakeMacro(TCmdCommand::ccRemoveMode);
    // The undo removes the index equal to the old count, which is the appended mode: with 3 modes
    // it removes index 3.
    back.SetValue(CValue(GetCountMode()));
    list.AddUndo(back);
    SendStructural(list, {ExpectCount(m_modes, 1)});
}

void CPrxPersModel::PasteMode(const CClipboardPersMode& payload)
{
    // Captured before sending, so the payload and the undo both address the new mode at this
    // index.
    const uint32_t count = GetCountMode();
    const CMacro path = MakeMacro(TCmdCommand::Unknown);
    CMacroList list;
    CMacro add = MakeMacro(TCmdCommand::ccAddMode);
    add.SetValue(CValue(payload.GetLabel()));
    list.Add(add);
    payload.Apply(list, path.GetIndex(0), path.GetIndex(1), static_cast<int>(count));
    CMacro back = MakeMacro(TCmdCommand::ccRemoveMode);
    back.SetIndex(GetLevel() + 1, static_cast<int>(count));
    back.SetValue(CValue(count));
    list.AddUndo(back);
    SendStructural(list, {ExpectCount(m_modes, 1)});
}

void CPrxPersModel::RemoveModes(const std::vector<CPrxPersMode*>& modes)
{
    const std::vector<int> indexes = SortedIndexes(m_modes, modes);
    // When none of the given modes can be indexed in this model, nothing is sent.
    if (indexes.empty())
    {
        return;
    }
    CMacroList list;
    // Removals carry the label, not the index.
    for (auto it = indexes.rbegin(); it != indexes.rend(); ++it)
    {
        CMacro remove = MakeMacro(TCmdCommand::ccRemoveMode);
        remove.SetValue(CValue(m_modes.Get(static_cast<size_t>(*it))->GetLabel()));
        list.Add(remove);
    }
    // Each mode is re-added at its old index and then restored. Taken in ascending order this
    // rebuilds the original order: removing 1 and 3 of five, re-adding at 1 and then 3 puts both
    // back.
    for (int index : indexes)
    {
        const CPrxPersMode* mode = m_modes.Get(static_cast<size_t>(index));
        CMacro add = MakeMacro(TCmdCommand::ccAddMode);
        add.SetIndex(GetLevel() + 1, index);
        add.SetValue(CValue(mode->GetLabel()));
        list.AddUndo(add);
        mode->AppendRestore(list);
    }
    // Expects the mode count to drop by the number removed.
    SendStructural(list, {ExpectCount(m_modes, -static_cast<int64_t>(indexes.size()))});
}

void CPrxPersModel::RemoveAllModes()
{
    std::vector<CPrxPersMode*> modes;
    for (size_t i = 0; i < m_modes.GetCount(); ++i)
    {
        modes.push_back(m_modes.Get(i));
    }
    // Goes through RemoveModes, so the same undo is built.
    RemoveModes(modes);
}

bool CPrxPersModel::MoveSub(const CPrxPersSub* sub, int distance)
{
    // A null cell gives false without a log entry.
    if (!sub)
    {
        return false;
    }
    LogMessage("Proxy", "the cells of a model cannot be moved");
    return false;
}

void CPrxPersModel::AddChange(const std::string& user, const std::string& notes)
{
    CMacro forward = MakeMacro(TCmdCommand::ccAddChange);
    forward.SetValue(CValue(user));
    forward.SetSecondValue(CValue(notes));
    CMacro back = MakeMacro(PrxPers::kRemoveChange);
    // The undo removes the index equal to the old count, which is the appended change.
    back.SetValue(CValue(GetCountChange()));
    CMacroList list;
    list.Add(forward);
    list.AddUndo(back);
    SendStructural(list, {ExpectCount(m_changes, 1)});
}

void CPrxPersModel::AppendRestore(CMacroList& list) const
{
    // Undo macros restore label, matrix mapping and width, angles, alias and class; each mode is
    // then re-added before its own restore, so that restore has a mode to address.
    CMacro label = MakeMacro(TCmdCommand::SetLabel);
    label.SetValue(CValue(m_label));
    list.AddUndo(label);
    CMacro mapping = MakeMacro(PrxPers::kSetMatrixMapping);
    mapping.SetValue(CValue(static_cast<uint32_t>(m_matrixMapping)));
    list.AddUndo(mapping);
    CMacro width = MakeMacro(PrxPers::kSetMatrixWidth);
    width.SetValue(CValue(static_cast<uint32_t>(m_matrixWidth)));
    list.AddUndo(width);
    CMacro angles = MakeMacro(TCmdCommand::ccSetAngle);
    angles.SetValue(CValue(m_pan));
    angles.SetSecondValue(CValue(m_tilt));
    list.AddUndo(angles);
    CMacro alias = MakeMacro(TCmdCommand::ccSetAlias);
    alias.SetValue(CValue(m_alias));
    list.AddUndo(alias);
    CMacro fixtureClass = MakeMacro(TCmdCommand::ccSetClass);
    fixtureClass.SetValue(CValue(m_fixtureClass));
    list.AddUndo(fixtureClass);
    for (size_t i = 0; i < m_modes.GetCount(); ++i)
    {
        const CPrxPersMode* mode = m_modes.Get(i);
        CMacro add = MakeMacro(TCmdCommand::ccAddMode);
        add.SetValue(CValue(mode->GetLabel()));
        list.AddUndo(add);
        mode->AppendRestore(list);
    }
}
