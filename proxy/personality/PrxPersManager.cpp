/*
 * Mirrors the engine's personality library as a child list of manufacturers, treating the first
 * GetCountUser entries as the user group and the rest as the factory group, and answers lookups
 * over each group. Insert notices grow the list in place and re-fetch the manufacturers that were
 * shifted. Edits go out as structural macro batches whose undo parts address the position
 * PredictUserPosition expects the engine to sort a new entry into. Tick drives resync:
 * manufacturers and models report pending state through OnResyncPendingChanged, and a single timer
 * polls the next pending manufacturer in round-robin order. Created hooks let other mirrors bind
 * to personality objects as those objects announce themselves.
 */
#include "proxy/personality/PrxPersManager.h"

#include "engine/core/AttributeVocabulary.h"
#include "engine/core/NotifyCode.h"
#include "engine/core/Value.h"
#include "engine/personality/PersManufacturer.h"
#include "proxy/personality/ClipboardPersManufacturer.h"
#include "proxy/personality/PrxPersManufacturer.h"
#include "proxy/personality/PrxPersModel.h"
#include "proxy/personality/PrxPersRange.h"
#include "proxy/personality/PrxPersVocabulary.h"
#include "util/Paths.h"
#include "util/UniqueName.h"

#include <algorithm>

CPrxPersManager::CPrxPersManager(CProxy* root)
    : CPrxNode(root, TCmdClass::PersManager),
      m_manufacturers(AddChildList<CPrxPersManufacturer>(TCmdClass::PersManufacturer,
                                                         [this]() { return new CPrxPersManufacturer(this); }))
{
    // Everything below a manufacturer reaches its object through it.
    std::vector<TCmdClass> routes;
    // Classes 6 through 33 are routed except 19, 20 and 21.
    for (int classId = 6; classId <= 33; ++classId)
    {
        if (classId <= 18 || classId >= 22)
        {
            routes.push_back(static_cast<TCmdClass>(classId));
        }
    }
    for (TCmdClass classId : routes)
    {
        m_manufacturers.Routes({classId});
    }
}

CPrxPersManager::~CPrxPersManager()
{
    m_createdHooks.clear();
}

// ---------------------------------------------------------------------------
// The refresh protocol

const CPrxNoticeTable& CPrxPersManager::GetNoticeTable() const
{
    static const CPrxNoticeTable table({TCmdCommand::GetCount}, {CPrxNoticeTable::AsksAll(NOTIFY_LIST),
                                                                 CPrxNoticeTable::Ignores(NOTIFY_MODIFIED),
                                                                 CPrxNoticeTable::Ignores(NOTIFY_RELEASE),
                                                                 CPrxNoticeTable::Ignores(NOTIFY_PROGRESS)});
    return table;
}

// Only insert notices are handled by this override; returning false leaves every other code
// unhandled here.
bool CPrxPersManager::OnNotice(uint32_t code, const CMacro& notice)
{
    if (code != NOTIFY_INSERT)
    {
        return false;
    }
    // The insert index is the notice's second value, clamped to the list end: with 4
    // manufacturers, an index of 9 inserts at 4.
    const uint32_t index = notice.GetSecondValue().GetUnsigned();
    const size_t position = std::min<size_t>(index, m_manufacturers.GetCount());
    // A failed insert still returns true, so the notice counts as handled but no list notice is
    // raised.
    if (!m_manufacturers.InsertAt(position))
    {
        return true;
    }
    Notify(NOTIFY_LIST);
    // The ones after the new manufacturer moved one place on: their mirror
    // is asked for again, from the start.
    for (size_t i = position; i < m_manufacturers.GetCount(); ++i)
    {
        // Inserting at 2 into a list of 5 re-fetches indices 2 to 5, the new entry included.
        m_manufacturers.Get(i)->GetInitialInfo();
    }
    return true;
}

// ---------------------------------------------------------------------------
// Resync

void CPrxPersManager::OnResyncPendingChanged(bool pending)
{
    // The count never drops below zero, so an extra not-pending report is ignored.
    if (pending)
    {
        ++m_countPending;
    }
    else if (m_countPending > 0)
    {
        --m_countPending;
    }
}

void CPrxPersManager::Tick(float seconds)
{
    // One timer for everything pending, advanced once a frame: however many
    // objects wait, about one question a second leaves.
    if (m_countPending == 0)
    {
        // While nothing is pending the timer is held at zero, so the first pending object waits a
        // full kResyncSeconds.
        m_resyncTimer = 0.0f;
        return;
    }
    m_resyncTimer += seconds;
    // The test is strictly greater: with 0.25 s frames the timer reaches 1.0 on the fourth frame
    // and polls on the fifth.
    if (m_resyncTimer > kResyncSeconds)
    {
        // Reset to zero rather than reduced, so any overshoot is dropped and at most one poll
        // leaves per Tick.
        m_resyncTimer = 0.0f;
        PollNext();
    }
}

void CPrxPersManager::PollNext()
{
    const int count = static_cast<int>(m_manufacturers.GetCount());
    // With no manufacturers the loop does not run and nothing is polled.
    for (int step = 1; step <= count; ++step)
    {
        // Starts after the last polled manufacturer and wraps around: with 4 manufacturers and the
        // cursor at 2 it tries 3, 0, 1, 2, and the initial cursor of -1 starts at 0. The double
        // modulo keeps the index non-negative.
        const int index = ((m_pollCursor + step) % count + count) % count;
        CPrxPersManufacturer* manufacturer = m_manufacturers.Get(static_cast<size_t>(index));
        if (manufacturer->HasResyncPending())
        {
            // The cursor moves only when a pending manufacturer is found, so the next poll resumes
            // after it.
            m_pollCursor = index;
            manufacturer->Poll();
            return;
        }
    }
}

// ---------------------------------------------------------------------------
// Queries

uint32_t CPrxPersManager::GetCountManufacturer() const
{
    return static_cast<uint32_t>(m_manufacturers.GetCount());
}

CPrxPersManufacturer* CPrxPersManager::GetManufacturer(uint32_t index) const
{
    return m_manufacturers.Get(index);
}

int CPrxPersManager::IndexOfManufacturer(const CPrxPersManufacturer* manufacturer) const
{
    return m_manufacturers.IndexOf(manufacturer);
}

uint32_t CPrxPersManager::GetCountFactory() const
{
    uint32_t count = 0;
    for (size_t i = 0; i < m_manufacturers.GetCount(); ++i)
    {
        // Non-user manufacturers are counted wherever they stand; the user count is the remainder.
        count += m_manufacturers.Get(i)->IsUser() ? 0 : 1;
    }
    return count;
}

uint32_t CPrxPersManager::GetCountUser() const
{
    return GetCountManufacturer() - GetCountFactory();
}

CPrxPersManufacturer* CPrxPersManager::GetUserManufacturer(uint32_t index) const
{
    return index < GetCountUser() ? GetManufacturer(index) : nullptr;
}

CPrxPersManufacturer* CPrxPersManager::GetFactoryManufacturer(uint32_t index) const
{
    // Factory index 0 is the first entry after the user group: with 3 user manufacturers it is
    // entry 3.
    return index < GetCountFactory() ? GetManufacturer(GetCountUser() + index) : nullptr;
}

namespace
{
// Scans [first, end) and returns the first manufacturer whose label matches, skipping null
// entries; it returns null when none matches.
template <typename TMatch>
CPrxPersManufacturer* FindInRange(const CPrxPersManager& manager, uint32_t first, uint32_t end, TMatch match)
{
    for (uint32_t i = first; i < end; ++i)
    {
        CPrxPersManufacturer* manufacturer = manager.GetManufacturer(i);
        if (manufacturer && match(manufacturer->GetLabel()))
        {
            return manufacturer;
        }
    }
    return nullptr;
}
} // namespace

CPrxPersManufacturer* CPrxPersManager::FindUserManufacturer(const std::string& label) const
{
    return FindInRange(*this, 0, GetCountUser(),
                       [&label](const std::string& other) { return PrxPers::IsSameLabel(other, label); });
}

CPrxPersManufacturer* CPrxPersManager::FindFactoryManufacturer(const std::string& label) const
{
    return FindInRange(*this, GetCountUser(), GetCountManufacturer(),
                       [&label](const std::string& other) { return PrxPers::IsSameLabel(other, label); });
}

CPrxPersManufacturer* CPrxPersManager::FindManufacturerInGroup(const std::string& label, bool user) const
{
    return user ? FindUserManufacturer(label) : FindFactoryManufacturer(label);
}

CPrxPersManufacturer* CPrxPersManager::LowerBoundUserManufacturer(const std::string& label) const
{
    // Returns the first user manufacturer whose label does not sort before the text.
    return FindInRange(*this, 0, GetCountUser(),
                       [&label](const std::string& other) { return !PrxPers::IsLabelLess(other, label); });
}

CPrxPersManufacturer* CPrxPersManager::LowerBoundFactoryManufacturer(const std::string& label) const
{
    return FindInRange(*this, GetCountUser(), GetCountManufacturer(),
                       [&label](const std::string& other) { return !PrxPers::IsLabelLess(other, label); });
}

// Both exact searches run before either near search, so text equal to a user label returns that
// user manufacturer even when some factory label sorts after the text.
CPrxPersManufacturer* CPrxPersManager::FindManufacturer(const std::string& label) const
{
    if (CPrxPersManufacturer* found = FindFactoryManufacturer(label))
    {
        return found;
    }
    if (CPrxPersManufacturer* found = FindUserManufacturer(label))
    {
        return found;
    }
    if (CPrxPersManufacturer* found = LowerBoundFactoryManufacturer(label))
    {
        return found;
    }
    return LowerBoundUserManufacturer(label);
}

void CPrxPersManager::ObserveAllRanges(CObserver* observer, CObservedSet<CPrxPersRange>* set) const
{
    if (!set)
    {
        return;
    }
    // Cleared once, then every manufacturer adds its ranges to the same set.
    set->Clear(observer);
    for (size_t i = 0; i < m_manufacturers.GetCount(); ++i)
    {
        m_manufacturers.Get(i)->ObserveRanges(observer, set);
    }
}

// ---------------------------------------------------------------------------
// Late binding

int CPrxPersManager::AddCreatedHook(const CreatedHook& hook)
{
    // An empty hook is not stored and gets id 0, an id no stored hook receives because ids start
    // at 1.
    if (!hook)
    {
        return 0;
    }
    const int id = m_nextHookId++;
    m_createdHooks.emplace_back(id, hook);
    return id;
}

void CPrxPersManager::RemoveCreatedHook(int id)
{
    // An unknown id removes nothing.
    m_createdHooks.erase(std::remove_if(m_createdHooks.begin(), m_createdHooks.end(),
                                        [id](const std::pair<int, CreatedHook>& entry)
                                        { return entry.first == id; }),
                         m_createdHooks.end());
}

void CPrxPersManager::OfferCreated(CPrxPersSub* object)
{
    // A hook may add or remove hooks.
    const std::vector<std::pair<int, CreatedHook>> hooks(m_createdHooks);
    // The loop runs over a copy, so a hook removed by an earlier hook in this pass still runs, and
    // a hook added during the pass is first called on the next offer.
    for (const auto& entry : hooks)
    {
        entry.second(object);
    }
}

// ---------------------------------------------------------------------------
// Edits

int CPrxPersManager::PredictUserPosition(const std::string& label, std::string* unique) const
{
    // The engine's own rules: a user label no other user manufacturer has,
    // nor one whose file name would be the same; the user group first, in
    // label order.
    const uint32_t users = GetCountUser();
    // The callback tells MakeUniqueNameWith whether a candidate is taken: it is taken when a user
    // manufacturer has the same name ignoring case, or when both labels give the same file stem.
    const std::string name = MakeUniqueNameWith(
        [this, users](const std::string& candidate)
        {
            const std::string stem = CPersManufacturer::MakeFileStem(candidate);
            for (uint32_t i = 0; i < users; ++i)
            {
                const std::string other = GetManufacturer(i)->GetLabel();
                if (IsSameNameIgnoringCase(other, candidate) ||
                    CompareNoCase(CPersManufacturer::MakeFileStem(other), stem) == 0)
                {
                    return true;
                }
            }
            return false;
        },
        label, "Manufacturer");
    if (unique)
    {
        *unique = name;
    }
    for (uint32_t i = 0; i < GetCountManufacturer(); ++i)
    {
        const CPrxPersManufacturer* other = GetManufacturer(i);
        // The first factory entry ends the user group: with users A and C followed by factory X,
        // name B returns 1 and name D returns 2.
        if (!other->IsUser() || CPersManufacturer::IsLabelLess(name, other->GetLabel()))
        {
            return static_cast<int>(i);
        }
    }
    // Reached only when every manufacturer is a user one and the name sorts after all of them.
    return static_cast<int>(GetCountManufacturer());
}

void CPrxPersManager::AddManufacturer()
{
    CMacroList list;
    list.Add(MakeMacro(TCmdCommand::Add));
    CMacro back = MakeMacro(TCmdCommand::Remove);
    // The undo removes the manufacturer at the place predicted for an unlabelled addition.
    back.SetValue(CValue(static_cast<uint32_t>(PredictUserPosition(std::string()))));
    list.AddUndo(back);
    SendStructural(list, {ExpectCount(m_manufacturers, 1)});
}

void CPrxPersManager::CopyManufacturer(const CPrxPersManufacturer* manufacturer)
{
    const int index = IndexOfManufacturer(manufacturer);
    // A manufacturer that is not in this list sends nothing.
    if (index < 0)
    {
        return;
    }
    CMacro forward = MakeMacro(TCmdCommand::Copy);
    forward.SetValue(CValue(static_cast<uint32_t>(index)));
    CMacro back = MakeMacro(TCmdCommand::Remove);
    // The copy's undo targets the place a user manufacturer with the source's label would take.
    back.SetValue(CValue(static_cast<uint32_t>(PredictUserPosition(manufacturer->GetLabel()))));
    CMacroList list;
    list.Add(forward);
    list.AddUndo(back);
    SendStructural(list, {ExpectCount(m_manufacturers, 1)});
}

void CPrxPersManager::RemoveManufacturers(const std::vector<CPrxPersManufacturer*>& manufacturers)
{
    CMacroList list;
    for (const CPrxPersManufacturer* manufacturer : manufacturers)
    {
        // Unknown manufacturers are skipped; each remove names its target by label rather than
        // index, so earlier removes in the batch do not shift the later targets.
        if (IndexOfManufacturer(manufacturer) < 0)
        {
            continue;
        }
        CMacro remove = MakeMacro(TCmdCommand::Remove);
        remove.SetValue(CValue(manufacturer->GetLabel()));
        list.Add(remove);
    }
    // No undo part: the engine sorts what it adds, so restores addressed by
    // the former places would reach other manufacturers.
    SendStructural(list, {});
}

void CPrxPersManager::RemoveUserManufacturers()
{
    // Every user manufacturer is collected first and then removed in a single batch.
    std::vector<CPrxPersManufacturer*> users;
    for (size_t i = 0; i < m_manufacturers.GetCount(); ++i)
    {
        if (m_manufacturers.Get(i)->IsUser())
        {
            users.push_back(m_manufacturers.Get(i));
        }
    }
    RemoveManufacturers(users);
}

void CPrxPersManager::Reload()
{
    CMacroList list;
    list.Add(MakeMacro(TCmdCommand::Reload));
    SendStructural(list, {});
}

void CPrxPersManager::SendCommand310()
{
    CMacroList list;
    list.Add(MakeMacro(PrxPers::kSave));
    // Sent with Send rather than SendStructural, and with no undo part.
    Send(list);
}

void CPrxPersManager::SendUnknown()
{
    CMacroList list;
    list.Add(MakeMacro(TCmdCommand::Unknown));
    Send(list);
}

void CPrxPersManager::PasteManufacturer(const CClipboardPersManufacturer& payload)
{
    // The engine sorts the new manufacturer into the user group: its models
    // and the undo address it where it will stand.
    const int position = PredictUserPosition(payload.GetLabel());
    // The add carries the payload's label, the same label the position was predicted from.
    CMacro add = MakeMacro(TCmdCommand::Add);
    add.SetValue(CValue(payload.GetLabel()));
    CMacroList list;
    list.Add(add);
    // The payload's macros are built for the predicted position, so they address the new
    // manufacturer after the engine has sorted it in.
    payload.Apply(list, position);
    CMacro back = MakeMacro(TCmdCommand::Remove);
    back.SetValue(CValue(static_cast<uint32_t>(position)));
    list.AddUndo(back);
    SendStructural(list, {ExpectCount(m_manufacturers, 1)});
}
