/*
 * Mirrors the engine's fixture patch as a list of fixture proxies and answers lookups over it by
 * index, by case-insensitive name and by two flat numberings of fixtures and cells. Each
 * structural sender builds a macro list with its undo macros and passes it to SendStructural with
 * the count change it expects. Notices other than modify and release ask the engine for a fresh
 * count. A created-hook on the personality library rebinds fixtures and cells as library objects
 * arrive, and a per-channel use table, rebuilt only when marked stale, backs the overlap check.
 */
#include "proxy/patch/PrxFixtureManager.h"

#include "engine/core/Digest.h"
#include "engine/core/MacroList.h"
#include "engine/core/NotifyCode.h"
#include "engine/patch/FixtureManager.h"
#include "proxy/core/Proxy.h"
#include "proxy/patch/PrxFixture.h"
#include "proxy/personality/PrxPersManager.h"
#include "proxy/personality/PrxPersMode.h"
#include "proxy/personality/PrxPersModel.h"
#include "util/Log.h"

#include <algorithm>
#include <cstring>

namespace
{
// Same length and equal after turning a to z into A to Z; nothing else of
// the texts changes.
bool SameNameIgnoringCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
    {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i)
    {
        char x = a[i];
        char y = b[i];
        // Only the 26 ASCII lowercase letters are changed, so "wash" equals "WASH"; every other
        // byte, including each byte of a multibyte character, is compared as it is.
        x = x >= 'a' && x <= 'z' ? static_cast<char>(x - 'a' + 'A') : x;
        y = y >= 'a' && y <= 'z' ? static_cast<char>(y - 'a' + 'A') : y;
        if (x != y)
        {
            return false;
        }
    }
    return true;
}
} // namespace

// Each fixture child is built with the root's personality library, or with null when there is no
// root, so it can resolve its reference; the list is also registered for the cell class.
CPrxFixtureManager::CPrxFixtureManager(CProxy* root)
    : CPrxNode(root, TCmdClass::FixtureManager),
      m_fixtures(AddChildList<CPrxFixture>(
                     TCmdClass::Fixture, [this]()
                     { return new CPrxFixture(this, GetRoot() ? GetRoot()->GetPersManager() : nullptr); })
                     .Routes({TCmdClass::FixtureSub}))
{
    // The library fills after the patch may have: references bind late.
    if (CPrxPersManager* library = root ? root->GetPersManager() : nullptr)
    {
        // The handle is kept so the destructor can unregister the hook; the lambda holds this, so
        // the library must not call it after the manager is gone.
        m_createdHook = library->AddCreatedHook([this](CPrxPersSub* object) { BindPersonality(object); });
    }
}

CPrxFixtureManager::~CPrxFixtureManager()
{
    if (CPrxPersManager* library = GetRoot() ? GetRoot()->GetPersManager() : nullptr)
    {
        library->RemoveCreatedHook(m_createdHook);
    }
    Release();
}

// A model is tested first, and mode only when the object is not a model, so each object takes
// exactly one of three paths; anything else is bound as a plain personality sub.
void CPrxFixtureManager::BindPersonality(CPrxPersSub* object)
{
    if (!object)
    {
        return;
    }
    CPrxPersModel* model = dynamic_cast<CPrxPersModel*>(object);
    CPrxPersMode* mode = model ? nullptr : dynamic_cast<CPrxPersMode*>(object);
    for (uint32_t i = 0; i < GetCountFixture(); ++i)
    {
        CPrxFixture* fixture = m_fixtures.Get(i);
        if (model)
        {
            fixture->BindModel(model);
        }
        else if (mode)
        {
            fixture->BindMode(mode);
        }
        else
        {
            fixture->BindSub(object);
        }
        // Example: binding a mode that describes 4 cells to a fixture still holding 1 triggers the
        // fixture's OnPersonalityChanged. The cell loop below reads GetCountSub on each pass, so
        // it walks the count as it stands after that call.
        if (fixture->PeekPersRef().GetCountSub() != fixture->GetCountSub())
        {
            fixture->OnPersonalityChanged();
        }
        for (uint32_t c = 0; c < fixture->GetCountSub(); ++c)
        {
            CPrxFixtureSub* cell = fixture->GetSub(c);
            // Cells take modes and plain subs; a model is bound on the fixture alone.
            if (mode)
            {
                cell->BindMode(mode);
            }
            else if (!model)
            {
                cell->BindSub(object);
            }
        }
    }
}

// Lookups --------------------------------------------------------------------

CPrxFixture* CPrxFixtureManager::GetFixture(uint32_t index) const
{
    return m_fixtures.Get(index);
}

uint32_t CPrxFixtureManager::GetCountFixture() const
{
    return static_cast<uint32_t>(m_fixtures.GetCount());
}

int CPrxFixtureManager::IndexOf(const CPrxFixtureSub* fixture) const
{
    return m_fixtures.IndexOfNode(fixture);
}

// Linear scan in patch order, so with duplicate labels the lowest index wins; null for no match or
// an empty patch.
CPrxFixture* CPrxFixtureManager::FindFixture(const std::string& label) const
{
    for (uint32_t i = 0; i < GetCountFixture(); ++i)
    {
        CPrxFixture* fixture = m_fixtures.Get(i);
        if (SameNameIgnoringCase(fixture->GetLabel(), label))
        {
            return fixture;
        }
    }
    return nullptr;
}

CPrxFixtureSub* CPrxFixtureManager::FindSubByName(const std::string& name) const
{
    for (uint32_t i = 0; i < GetCountFixture(); ++i)
    {
        CPrxFixture* fixture = m_fixtures.Get(i);
        // A fixture's label is tested before its cells, and the first match in patch order wins.
        if (SameNameIgnoringCase(fixture->GetLabel(), name))
        {
            return fixture;
        }
        for (uint32_t c = 0; c < fixture->GetCountSub(); ++c)
        {
            CPrxFixtureSub* cell = fixture->GetSub(c);
            if (SameNameIgnoringCase(cell->GetLabel(), name))
            {
                return cell;
            }
        }
    }
    return nullptr;
}

// Each fixture counts once for itself plus once per cell: fixtures A with 2 cells and B with 1
// give 3 + 2 = 5.
uint32_t CPrxFixtureManager::GetCountFlatSub() const
{
    uint32_t count = 0;
    for (uint32_t i = 0; i < GetCountFixture(); ++i)
    {
        count += 1 + m_fixtures.Get(i)->GetCountSub();
    }
    return count;
}

// Consumes the index fixture by fixture: with A and B as above, index 3 steps past A (3 becomes 2,
// not below 2, then 0) and returns B. Index 5 or more runs off the end and returns null.
CPrxFixtureSub* CPrxFixtureManager::GetSubByFlatIndex(uint32_t index) const
{
    for (uint32_t i = 0; i < GetCountFixture(); ++i)
    {
        CPrxFixture* fixture = m_fixtures.Get(i);
        if (index == 0)
        {
            return fixture;
        }
        --index;
        if (index < fixture->GetCountSub())
        {
            return fixture->GetSub(index);
        }
        index -= fixture->GetCountSub();
    }
    return nullptr;
}

// Inverse of GetSubByFlatIndex: each earlier fixture adds 1 plus its cell count, so B's cell comes
// out as 3 + 1 + 0 = 4. Null or an object found nowhere gives -1.
int CPrxFixtureManager::IndexOfFlatSub(const CPrxFixtureSub* sub) const
{
    if (!sub)
    {
        return -1;
    }
    int position = 0;
    for (uint32_t i = 0; i < GetCountFixture(); ++i)
    {
        const CPrxFixture* fixture = m_fixtures.Get(i);
        if (fixture == sub)
        {
            return position;
        }
        const int cell = fixture->IndexOfSub(sub);
        if (cell >= 0)
        {
            return position + 1 + cell;
        }
        position += 1 + static_cast<int>(fixture->GetCountSub());
    }
    return -1;
}

uint32_t CPrxFixtureManager::GetCountTotalSub() const
{
    uint32_t count = 0;
    for (uint32_t i = 0; i < GetCountFixture(); ++i)
    {
        count += m_fixtures.Get(i)->GetCountSub();
    }
    return count;
}

// Same walk without a slot for the fixture itself: index 2 passes A's two cells and returns B's
// first cell.
CPrxFixtureSub* CPrxFixtureManager::GetSubByTotalIndex(uint32_t index) const
{
    for (uint32_t i = 0; i < GetCountFixture(); ++i)
    {
        const CPrxFixture* fixture = m_fixtures.Get(i);
        if (index < fixture->GetCountSub())
        {
            return fixture->GetSub(index);
        }
        index -= fixture->GetCountSub();
    }
    return nullptr;
}

int CPrxFixtureManager::IndexOfTotalSub(const CPrxFixtureSub* cell) const
{
    if (!cell)
    {
        return -1;
    }
    int position = 0;
    for (uint32_t i = 0; i < GetCountFixture(); ++i)
    {
        const CPrxFixture* fixture = m_fixtures.Get(i);
        const int index = fixture->IndexOfSub(cell);
        if (index >= 0)
        {
            return position + index;
        }
        position += static_cast<int>(fixture->GetCountSub());
    }
    return -1;
}

// Channel overlap ------------------------------------------------------------

void CPrxFixtureManager::RebuildOccupancy()
{
    std::memset(m_channelUse, 0, sizeof(m_channelUse));
    for (uint32_t i = 0; i < GetCountFixture(); ++i)
    {
        const CPrxFixture* fixture = m_fixtures.Get(i);
        const uint32_t start = fixture->GetAddress().GetChannel();
        const uint32_t footprint = fixture->GetFootprint();
        // Fixtures with no footprint or a start outside 1..512 occupy nothing. A footprint running
        // past 512 is clipped, so start 510 with footprint 6 marks 510 to 512.
        if (footprint == 0 || start < 1 || start > kChannels)
        {
            continue;
        }
        const uint32_t last = std::min(start + footprint - 1, kChannels);
        for (uint32_t channel = start; channel <= last; ++channel)
        {
            uint8_t& use = m_channelUse[channel - 1];
            // Saturates at 255 instead of wrapping to 0, which would make a crowded channel read
            // as free.
            use = use < 255 ? static_cast<uint8_t>(use + 1) : use;
        }
    }
    // Apart from its initial value, only MarkOccupancyStale sets the flag again, so address or
    // footprint changes are not seen until it is called.
    m_occupancyStale = false;
}

bool CPrxFixtureManager::IsAddressFree(const CPrxFixture* fixture)
{
    if (!fixture)
    {
        return false;
    }
    if (m_occupancyStale)
    {
        RebuildOccupancy();
    }
    const uint32_t start = fixture->GetAddress().GetChannel();
    const uint32_t footprint = fixture->GetFootprint();
    // Channel 0 is no channel: a fixture there sits nowhere it can be
    // reached, whatever its footprint.
    if (start < 1)
    {
        return false;
    }
    // A count of 1 is the fixture itself, so any channel used twice fails. Start 510 with
    // footprint 6 fails at position 512 as off the end, even though the rebuild clipped it. A
    // footprint of 0 skips the loop and returns true.
    for (uint32_t i = 0; i < footprint; ++i)
    {
        const uint32_t position = start - 1 + i;
        if (position >= kChannels || m_channelUse[position] > 1)
        {
            return false;
        }
    }
    return true;
}

// Senders --------------------------------------------------------------------

void CPrxFixtureManager::AddFixtures(const CPrxPersRef& reference, uint32_t count)
{
    if (count == 0)
    {
        return;
    }
    const uint32_t capacity = CFixtureManager::kMaxFixtures;
    const uint32_t before = GetCountFixture();
    // Room is 0 once the patch holds capacity or more, so the unsigned subtraction cannot wrap;
    // with room for 3 and 5 asked, 3 are sent and the shortfall is logged.
    const uint32_t room = before < capacity ? capacity - before : 0;
    const uint32_t added = std::min(count, room);
    if (added < count)
    {
        LogMessage("Proxy", "the patch takes " + std::to_string(capacity) + " fixtures; adding " +
                                std::to_string(added) + " of " + std::to_string(count));
    }
    if (added == 0)
    {
        return;
    }
    CMacroList list;
    CMacro add = MakeMacro(TCmdCommand::Add);
    // Index0 -1, the personality text and Index1 marking a user personality form one add, repeated
    // unchanged for each fixture.
    add.SetIndex0(-1);
    add.SetIndex1(CPrxFixture::IsUserPersonality(reference) ? 1 : 0);
    add.SetValue(CValue(reference.GetText()));
    CMacro remove = MakeMacro(TCmdCommand::Remove);
    remove.SetValue(CValue(before));
    for (uint32_t i = 0; i < added; ++i)
    {
        list.Add(add);
        // The first new fixture takes index before; removing there once per
        // added fixture takes them all away again.
        list.AddUndo(remove);
    }
    SendStructural(list, {ExpectCount(m_fixtures, added)});
}

void CPrxFixtureManager::RemoveFixtures(const std::vector<CPrxFixtureSub*>& fixtures)
{
    std::vector<CPrxFixture*> removed;
    for (CPrxFixtureSub* entry : fixtures)
    {
        // Only parentless entries count as fixtures. Cells, null entries, fixtures not in this
        // patch and repeats are dropped, so a fixture picked twice is removed once.
        CPrxFixture* fixture = entry && !entry->GetParent() ? entry->GetFixture() : nullptr;
        if (fixture && IndexOf(fixture) >= 0 &&
            std::find(removed.begin(), removed.end(), fixture) == removed.end())
        {
            removed.push_back(fixture);
        }
    }
    if (removed.empty())
    {
        return;
    }
    CMacroList list;
    for (const CPrxFixture* fixture : removed)
    {
        CMacro remove = MakeMacro(TCmdCommand::Remove);
        // Removal names each fixture by its label, while the undo re-adds by index.
        remove.SetValue(CValue(fixture->GetLabel()));
        list.Add(remove);
    }
    // Re-created from the lowest index up, whatever order the fixtures were
    // picked in: each then lands at its old index, and its restores find it.
    std::vector<CPrxFixture*> ascending(removed);
    // Indexes are read before anything is sent, so they are the positions before removal. Picking
    // indexes 3 then 1 gives undo adds at 1 then 3: re-adding at 1 first restores the slot below,
    // so the second add lands at 3 again.
    std::sort(ascending.begin(), ascending.end(),
              [this](const CPrxFixture* a, const CPrxFixture* b) { return IndexOf(a) < IndexOf(b); });
    for (const CPrxFixture* fixture : ascending)
    {
        CMacro add = MakeMacro(TCmdCommand::Add);
        add.SetIndex0(IndexOf(fixture));
        add.SetIndex1(CPrxFixture::IsUserPersonality(fixture->PeekPersRef()) ? 1 : 0);
        add.SetValue(CValue(fixture->PeekPersRef().GetText()));
        list.AddUndo(add);
        // Each fixture's restore macros follow its own add, so they act on a fixture that exists
        // again.
        fixture->AppendRestore(list);
    }
    SendStructural(list, {ExpectCount(m_fixtures, -static_cast<int64_t>(removed.size()))});
}

void CPrxFixtureManager::RemoveFixture(CPrxFixture* fixture)
{
    if (fixture)
    {
        RemoveFixtures({fixture});
    }
}

void CPrxFixtureManager::RemoveAllFixtures()
{
    std::vector<CPrxFixtureSub*> all;
    for (uint32_t i = 0; i < GetCountFixture(); ++i)
    {
        all.push_back(m_fixtures.Get(i));
    }
    RemoveFixtures(all);
}

void CPrxFixtureManager::MoveFixture(CPrxFixture* fixture, int distance)
{
    const int index = IndexOf(fixture);
    if (index < 0)
    {
        return;
    }
    // The engine stops a move at either end; an undo by the unclamped
    // distance would address a fixture that is not there.
    const int64_t last = static_cast<int64_t>(GetCountFixture()) - 1;
    // Example: with 5 fixtures, index 3 and distance +4 give last 4, target 4 and moved 1, and the
    // undo moves the fixture at 4 by -1. Index 1 with distance -3 gives target 0 and moved -1.
    const int64_t target =
        std::max<int64_t>(0, std::min<int64_t>(last, static_cast<int64_t>(index) + distance));
    const int64_t moved = target - index;
    if (moved == 0)
    {
        return;
    }
    CMacro forward = MakeMacro(TCmdCommand::Move);
    forward.SetIndex0(index);
    forward.SetValue(CValue(static_cast<float>(moved)));
    CMacro back = MakeMacro(TCmdCommand::Move);
    back.SetIndex0(static_cast<int32_t>(target));
    back.SetValue(CValue(static_cast<float>(-moved)));
    CMacroList list;
    list.Add(forward);
    list.AddUndo(back);
    SendStructural(list, {ExpectCount(m_fixtures, 0)});
}

// Messages -------------------------------------------------------------------

bool CPrxFixtureManager::OnNotice(uint32_t code, const CMacro& notice)
{
    // Every other notice, 0 included, can mean a changed patch: the count
    // answer asks each fixture for its digest.
    if (code != NOTIFY_MODIFIED && code != NOTIFY_RELEASE)
    {
        Request(TCmdCommand::GetCount);
    }
    return true;
}

CDigest CPrxFixtureManager::ComputeDigest()
{
    CDigestBuilder builder;
    m_fixtures.AddDigests(builder);
    return builder.GetDigest();
}
