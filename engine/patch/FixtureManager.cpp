/*
 * Keeps the ordered list of patched fixtures: it creates, places, reorders and deletes them, and
 * passes their channel writes and occupancy rebuilds on to the universe manager. Bind takes the
 * engine's services after construction and registers with the personality manager; Unbind clears
 * the patch before dropping those services. Fixtures are reached either by list index or by a flat
 * index in which each fixture is followed by its cells. Advance ticks only fixtures that are
 * awake, unless every-tick-whole mode wakes them all. Reading a show file rebuilds fixtures from
 * manufacturer, model and mode attributes, and keeps those the library lacks as unbound fixtures.
 */
#include "engine/patch/FixtureManager.h"

#include "engine/core/EngineServices.h"
#include "engine/core/NotifyCode.h"
#include "engine/patch/Fixture.h"
#include "engine/patch/Universe.h"
#include "engine/patch/UniverseManager.h"
#include "engine/personality/PersManager.h"
#include "engine/personality/PersModel.h"
#include "util/ItemList.h"
#include "util/Log.h"
#include "util/Paths.h"
#include "util/UniqueName.h"

#include <tinyxml.h>

#include <algorithm>

namespace
{
const char* const kLogCategory = "FixtureManager";
} // namespace

CFixtureManager::CFixtureManager(CEngineServices* engine)
    : CEnginePart(engine, TCmdClass::FixtureManager), m_engine(engine)
{
}

CFixtureManager::~CFixtureManager()
{
    // Listeners hear the release first; Clear then deletes every fixture.
    Notify(NOTIFY_RELEASE);
    Clear();
}

void CFixtureManager::Bind()
{
    // An unbound manager keeps no services, so HasUniverse accepts any universe and channel writes
    // go nowhere.
    if (!m_engine)
    {
        return;
    }
    m_options = m_engine->GetOptions();
    m_persManager = m_engine->GetPersManager();
    if (m_persManager)
    {
        // Registered so that personality changes reach this manager; Unbind removes the
        // registration.
        m_persManager->AddListener(this);
    }
    m_goboManager = m_engine->GetGoboManager();
    m_universeManager = m_engine->GetUniverseManager();
    m_master = m_engine->GetIntensityMaster();
}

void CFixtureManager::Unbind()
{
    // Clear comes first because deleting fixtures rebuilds occupancy through the universe manager,
    // which must still be set.
    Clear();
    m_options = nullptr;
    if (m_persManager)
    {
        m_persManager->RemoveListener(this);
    }
    m_persManager = nullptr;
    m_goboManager = nullptr;
    m_universeManager = nullptr;
    m_master = nullptr;
}

// Only ASCII A–Z are lowered; every other byte, non-ASCII included, passes unchanged. This is the
// basis of every case-insensitive name match here.
std::string CFixtureManager::LowerCase(const std::string& text)
{
    std::string lower = text;
    for (char& c : lower)
    {
        if (c >= 'A' && c <= 'Z')
        {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lower;
}

// Lookups --------------------------------------------------------------------

CFixture* CFixtureManager::GetFixture(int index) const
{
    return ItemAt(m_fixtures, index);
}

int CFixtureManager::IndexOf(const CFixtureSub* fixture) const
{
    // Linear search by pointer. A cell pointer or an unlisted fixture gives -1.
    for (size_t i = 0; i < m_fixtures.size(); ++i)
    {
        if (m_fixtures[i] == fixture)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

CFixtureSub* CFixtureManager::GetSubByFlatIndex(uint32_t n) const
{
    // Each fixture takes one slot, followed by one slot per cell. With fixture A (2 cells) then B
    // (0 cells): 0=A, 1=A's cell 0, 2=A's cell 1, 3=B. For n=3: at A, n becomes 2, 2<2 fails, n
    // drops to 0; at B, n==0 returns B. Past the end the result is null.
    for (CFixture* fixture : m_fixtures)
    {
        if (n == 0)
        {
            return fixture;
        }
        --n;
        if (n < fixture->GetCountSub())
        {
            return fixture->GetSub(static_cast<int>(n));
        }
        n -= fixture->GetCountSub();
    }
    return nullptr;
}

uint32_t CFixtureManager::GetCountFlatSub() const
{
    // Uses the same slot rule as GetSubByFlatIndex; the example there counts 3 + 1 = 4.
    uint32_t count = 0;
    for (CFixture* fixture : m_fixtures)
    {
        count += 1 + fixture->GetCountSub();
    }
    return count;
}

int CFixtureManager::FlatIndexOf(const CFixtureSub* sub) const
{
    // The inverse of GetSubByFlatIndex; -1 when neither a fixture nor any of its cells matches.
    int position = 0;
    for (CFixture* fixture : m_fixtures)
    {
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

CFixture* CFixtureManager::FindFixtureByLabel(const std::string& label) const
{
    const std::string wanted = LowerCase(label);
    // Case-insensitive; when labels collide, the first fixture in list order wins.
    for (CFixture* fixture : m_fixtures)
    {
        if (LowerCase(fixture->GetName()) == wanted)
        {
            return fixture;
        }
    }
    return nullptr;
}

CFixtureSub* CFixtureManager::FindSubByName(const std::string& name) const
{
    const std::string wanted = LowerCase(name);
    // A fixture is checked before its own cells, and the list is walked in order, so the earliest
    // match in flat order is returned.
    for (CFixture* fixture : m_fixtures)
    {
        if (LowerCase(fixture->GetName()) == wanted)
        {
            return fixture;
        }
        for (uint32_t i = 0; i < fixture->GetCountSub(); ++i)
        {
            CFixtureSub* cell = fixture->GetSub(static_cast<int>(i));
            if (LowerCase(cell->GetName()) == wanted)
            {
                return cell;
            }
        }
    }
    return nullptr;
}

CFixture* CFixtureManager::GetFixtureInUniverse(uint32_t universe, uint32_t n) const
{
    for (CFixture* fixture : m_fixtures)
    {
        // Because of the short-circuit, n counts down only on fixtures in this universe. With
        // universes [0,1,0], universe 0 and n=1, the third fixture is returned.
        if (fixture->GetAddress().GetUniverse() == universe && n-- == 0)
        {
            return fixture;
        }
    }
    return nullptr;
}

uint32_t CFixtureManager::CountFixturesInUniverse(uint32_t universe) const
{
    uint32_t count = 0;
    for (CFixture* fixture : m_fixtures)
    {
        count += fixture->GetAddress().GetUniverse() == universe ? 1 : 0;
    }
    return count;
}

bool CFixtureManager::HasUniverse(uint32_t universe) const
{
    // Without universes (a manager not bound to an engine) nothing is
    // refused: there is nowhere to write either way.
    return !m_universeManager || universe < m_universeManager->GetCountUniverse();
}

// Rendering ------------------------------------------------------------------

void CFixtureManager::Advance(float seconds)
{
    // There is nothing to do unless some fixture is awake or every-tick-whole mode forces all of
    // them.
    if (!m_someAwake && !m_everyTickWhole)
    {
        return;
    }
    // Cleared first: a fixture woken while the others advance sets it again.
    m_someAwake = false;
    bool stillAwake = false;
    for (CFixture* fixture : m_fixtures)
    {
        if (m_everyTickWhole)
        {
            fixture->WakeAll();
        }
        else if (!fixture->IsAwakeWithCells())
        {
            continue;
        }
        // A running count of fixture advances, kept across ticks.
        ++m_fixturesAdvanced;
        fixture->Advance(seconds);
        stillAwake = stillAwake || fixture->IsAwakeWithCells();
    }
    if (stillAwake)
    {
        m_someAwake = true;
    }
}

void CFixtureManager::RemergeAll()
{
    // Also sets the flag, so the next Advance visits every fixture even outside every-tick-whole
    // mode.
    for (CFixture* fixture : m_fixtures)
    {
        fixture->WakeAll();
    }
    m_someAwake = true;
}

void CFixtureManager::WriteChannel(const CDmxAddress& address, uint32_t offset, uint8_t level)
{
    if (m_universeManager)
    {
        m_universeManager->WriteChannel(address, offset, level);
    }
}

void CFixtureManager::RebuildOccupancy(int universe)
{
    if (m_universeManager)
    {
        m_universeManager->RebuildOccupancy(universe);
    }
}

void CFixtureManager::ZeroFootprint(const CFixture* fixture, const CDmxAddress& address, uint32_t footprint)
{
    // An empty footprint or a channel-0 address has nothing to clear.
    if (!m_universeManager || footprint == 0 || address.GetChannel() < 1)
    {
        return;
    }
    const uint32_t start = address.GetChannel();
    // The end is exclusive and clamped so that no channel past the universe is written. Start 510
    // with footprint 6 gives end min(516, 513) = 513, so channels 510..512 are zeroed.
    const uint32_t end = std::min<uint32_t>(start + footprint, CUniverse::kChannels + 1);
    for (uint32_t channel = start; channel < end; ++channel)
    {
        // The offset is relative to the fixture's start channel, as in every write through the
        // universe manager.
        m_universeManager->WriteChannel(address, channel - start, 0);
    }
    // A channel shared with another fixture was last written by whichever
    // rendered last; the fixtures still on it write their own bytes again.
    for (CFixture* other : m_fixtures)
    {
        if (other == fixture || other->GetAddress().GetUniverse() != address.GetUniverse())
        {
            continue;
        }
        const uint32_t otherStart = other->GetAddress().GetChannel();
        const uint32_t otherEnd = otherStart + other->GetFootprint();
        // An overlap test on half-open ranges. A fixture at 10 with footprint 5 (end 15) and
        // another at 14 with footprint 4 (end 18) overlap because 14<15 and 10<18.
        if (otherStart < end && start < otherEnd)
        {
            other->RenderAllUnits();
        }
    }
}

// Patch changes --------------------------------------------------------------

bool CFixtureManager::FindFreeAddress(CDmxAddress& address, const CPersRef& reference) const
{
    if (!m_universeManager)
    {
        return false;
    }
    const uint32_t footprint = reference.GetFootprint();
    // A start channel of 0 is searched as channel 1.
    const uint32_t given = std::max<uint32_t>(address.GetChannel(), 1);
    const uint32_t last = CUniverse::kChannels;
    // Universes from the given one upward are tried, capped at 256 because the result is cast to
    // uint8_t. Each universe is searched from the given channel again, not from channel 1.
    for (uint32_t u = address.GetUniverse(); u < m_universeManager->GetCountUniverse() && u < 256; ++u)
    {
        const uint8_t* occupancy = m_universeManager->GetUniverse(u)->GetOccupancy();
        uint32_t start = given;
        bool room = start <= last;
        // First fit: the loop bound follows start, so an occupied channel restarts the run just
        // after it. Given 1, footprint 3 and channel 2 taken: channel 1 is free, channel 2 moves
        // start to 3, and channels 3..5 are free, so the answer is 3. A footprint of 0 returns the
        // given channel.
        for (uint32_t channel = start; room && channel < start + footprint; ++channel)
        {
            // The run must end on channel 512 at the latest: a fixture
            // hanging past the end would lose its last channels.
            if (channel > last)
            {
                room = false;
            }
            else if (occupancy[channel - 1] != 0)
            {
                start = channel + 1;
            }
        }
        if (room)
        {
            address = CDmxAddress(static_cast<uint8_t>(u), static_cast<uint16_t>(start));
            return true;
        }
    }
    return false;
}

CFixture* CFixtureManager::AddFixture(const CPersRef& reference, const std::string& optionText, int position,
                                      bool silent)
{
    if (!reference.IsComplete())
    {
        LogMessage(kLogCategory, "Cannot add a fixture of the personality " + reference.GetText() +
                                     ": the library does not have it");
        return nullptr;
    }
    if (m_fixtures.size() >= kMaxFixtures)
    {
        LogMessage(kLogCategory, "Cannot add a fixture: the patch holds " + std::to_string(kMaxFixtures) +
                                     " fixtures already");
        return nullptr;
    }
    // The search always starts at universe 0, channel 1, so a new fixture takes the first free run
    // in the whole patch.
    CDmxAddress address(0, 1);
    if (!FindFreeAddress(address, reference))
    {
        LogMessage(kLogCategory, "Cannot add a fixture of the personality " + reference.GetText() + ": its " +
                                     std::to_string(reference.GetFootprint()) +
                                     " channels fit in no universe");
        return nullptr;
    }
    return CreateFixture(reference, address, optionText, position, silent);
}

CFixture* CFixtureManager::CreateFixture(const CPersRef& reference, const CDmxAddress& address,
                                         const std::string& optionText, int position, bool silent)
{
    const CPersModel* model = reference.GetModel();
    // The model's label stem, or an empty stem without a model, is made unique against existing
    // labels; the clash check is case-insensitive through FindFixtureByLabel.
    const std::string label =
        MakeUniqueNameWith([this](const std::string& name) { return FindFixtureByLabel(name) != nullptr; },
                           std::string(), model ? model->GetLabelStem() : std::string());
    CFixture* fixture =
        new CFixture(m_engine, m_goboManager, address, reference, this, m_persManager, m_options, m_master);
    fixture->BuildUnits();
    fixture->ApplyOptionText(optionText);
    fixture->SetLabel(label, true);
    // A negative or out-of-range position appends; any other position inserts before the fixture
    // now at that index.
    if (position < 0 || static_cast<size_t>(position) >= m_fixtures.size())
    {
        m_fixtures.push_back(fixture);
    }
    else
    {
        m_fixtures.insert(m_fixtures.begin() + position, fixture);
    }
    // The universe's occupancy is rebuilt at once, so the next FindFreeAddress sees the new
    // fixture's channels.
    RebuildOccupancy(address.GetUniverse());
    // A silent add, as in ReadXml, sends no list notice and leaves the patch unmodified.
    if (!silent)
    {
        Notify(NOTIFY_LIST);
        SetModified(true);
    }
    return fixture;
}

void CFixtureManager::DestroyFixture(CFixture* fixture)
{
    delete fixture;
}

void CFixtureManager::DeleteFixture(CFixture* fixture)
{
    // A pointer that is not in the list is ignored.
    const int index = IndexOf(fixture);
    if (index < 0)
    {
        return;
    }
    // The universe is read before the delete, because the fixture is gone afterwards.
    const uint8_t universe = fixture->GetAddress().GetUniverse();
    // Destroyed while still listed, so its own messages carry its index.
    DestroyFixture(fixture);
    m_fixtures.erase(m_fixtures.begin() + index);
    RebuildOccupancy(universe);
    SetModified(true);
    Notify(NOTIFY_LIST);
}

void CFixtureManager::DeleteFixtureByLabel(const std::string& label)
{
    if (CFixture* fixture = FindFixtureByLabel(label))
    {
        DeleteFixture(fixture);
    }
}

void CFixtureManager::MoveFixture(CFixture* fixture, int places)
{
    int index = IndexOf(fixture);
    if (index < 0 || places == 0)
    {
        return;
    }
    const int count = static_cast<int>(m_fixtures.size());
    // The sign of places gives the direction and its size the number of swaps, clamped to the list
    // size; moving stops at either end. With 5 fixtures, index 3 and places +4, the fixture
    // reaches index 4 and the next step breaks. Notices go out only when something moved.
    const int steps = std::min(std::abs(places), count);
    bool moved = false;
    for (int step = 0; step < steps; ++step)
    {
        const int next = places > 0 ? index + 1 : index - 1;
        if (next < 0 || next >= count)
        {
            break;
        }
        std::swap(m_fixtures[static_cast<size_t>(index)], m_fixtures[static_cast<size_t>(next)]);
        index = next;
        moved = true;
    }
    if (moved)
    {
        SetModified(true);
        Notify(NOTIFY_LIST);
    }
}

void CFixtureManager::Clear()
{
    while (!m_fixtures.empty())
    {
        // Popped from the back before each delete, so here each fixture is already out of the list
        // when it is destroyed.
        CFixture* fixture = m_fixtures.back();
        m_fixtures.pop_back();
        DestroyFixture(fixture);
    }
    Notify(NOTIFY_LIST);
    RebuildOccupancy(-1);
}

void CFixtureManager::ReleasePersonality(const CPersManufacturer* manufacturer, const CPersModel* model)
{
    for (CFixture* fixture : m_fixtures)
    {
        const CPersRef& reference = fixture->PeekPersRef();
        // A null model releases every fixture of the manufacturer; otherwise only fixtures of that
        // model are released.
        if (reference.GetManufacturer() != manufacturer || (model && reference.GetModel() != model))
        {
            continue;
        }
        // The text stays with the fixture, so the show keeps it and a later
        // refresh can bind it again.
        fixture->SetWantedPersonality(fixture->GetPersonalityText(), fixture->IsUserPersonality());
        fixture->SetPersonality(CPersRef());
    }
}

void CFixtureManager::RefreshPersonality(const CPersManufacturer* manufacturer)
{
    for (CFixture* fixture : m_fixtures)
    {
        // Only fixtures without a bound model are rebound, and only when a personality manager
        // exists.
        if (!fixture->HasBoundModel() && m_persManager)
        {
            CPersRef reference;
            reference.Bind(fixture->GetPersonalityText(), m_persManager, fixture->IsUserPersonality());
            // Only a reference that reaches everything the text names is
            // taken: a fixture whose mode is gone stays unbound and named.
            const std::string wanted = fixture->GetPersonalityText();
            // The new reference must also belong to the manufacturer being refreshed.
            if (reference.GetModel() && reference.GetManufacturer() == manufacturer &&
                CompareNoCase(reference.GetText(), wanted) == 0)
            {
                fixture->SetPersonality(reference);
            }
        }
        // Every fixture now on this manufacturer, whether newly bound or bound before, posts its
        // personality again.
        if (fixture->PeekPersRef().GetManufacturer() == manufacturer)
        {
            fixture->PostPersonality();
        }
    }
}

// State ----------------------------------------------------------------------

bool CFixtureManager::IsModified() const
{
    // The patch counts as modified when either the manager's own flag or any fixture's flag is
    // set.
    if (m_modified)
    {
        return true;
    }
    if (AnyModified(m_fixtures))
    {
        return true;
    }
    return false;
}

void CFixtureManager::SetModified(bool modified)
{
    // Compared against the combined state. Clearing while only a fixture is flagged still goes on
    // and clears the fixtures, but setting true while a fixture is already flagged returns without
    // touching m_modified. A notice goes out only when the combined state changes.
    if (modified == IsModified())
    {
        return;
    }
    m_modified = modified;
    if (!modified)
    {
        ClearModified(m_fixtures);
    }
    Notify(NOTIFY_MODIFIED);
}

void CFixtureManager::Notify(uint32_t code)
{
    CEnginePart::Notify(MakeNotification(code));
}

CDigest CFixtureManager::ComputeDigest()
{
    // Built from the fixtures' digests alone; the manager's own fields play no part.
    CDigestBuilder builder;
    builder.AddDigests(m_fixtures);
    return builder.GetDigest();
}

// Messages -------------------------------------------------------------------

void CFixtureManager::HandleMacro(const CMacro& macro)
{
    switch (macro.GetClassId())
    {
    case TCmdClass::FixtureManager:
        HandleCommand(macro);
        break;
    case TCmdClass::Fixture:
    case TCmdClass::FixtureSub:
        // Fixture and cell commands go to the fixture named by the macro's first index; an unknown
        // index drops the command.
        if (CFixture* fixture = GetFixture(macro.GetIndex0()))
        {
            fixture->HandleMacro(macro);
        }
        break;
    default:
        break;
    }
}

void CFixtureManager::HandleCommand(const CMacro& macro)
{
    CMacroList answers;
    // The answer copies the macro's addressing with its values cleared. Answers are collected and
    // posted once at the end, and only GetCount and ccDigest produce one.
    CMacro answer(macro);
    answer.ClearValues();
    const CValue value = macro.GetValue();
    // Looked up once for the commands that act on a fixture; it may be null.
    CFixture* fixture = GetFixture(macro.GetIndex0());
    switch (macro.GetCommand())
    {
    case TCmdCommand::GetCount:
        answer.SetValue(CValue(GetCountFixture()));
        answers.Add(answer);
        break;
    case TCmdCommand::Clear:
        Clear();
        break;
    case TCmdCommand::SetNextFreeLabel:
        if (fixture)
        {
            // The value string serves as the stem of a unique label, and the change is not silent.
            fixture->SetLabel(MakeUniqueNameWith([this](const std::string& name)
                                                 { return FindFixtureByLabel(name) != nullptr; },
                                                 value.GetString(), std::string()),
                              false);
        }
        break;
    case TCmdCommand::Add:
    {
        CPersRef reference;
        // An Index1 of 1 selects a user personality. Index0 is the insert position, so a negative
        // or too-large index appends; the second value carries the option text.
        reference.Bind(value.GetString(), m_persManager, macro.GetIndex1() == 1);
        AddFixture(reference, macro.GetSecondValue().GetString(), macro.GetIndex0(), false);
        break;
    }
    case TCmdCommand::Remove:
        // Removal is by list index for an unsigned value or by label for a string value; any other
        // value type does nothing.
        if (value.GetType() == vtUnsigned)
        {
            if (value.GetUnsigned() < m_fixtures.size())
            {
                DeleteFixture(m_fixtures[value.GetUnsigned()]);
            }
        }
        else if (value.GetType() == vtString)
        {
            DeleteFixtureByLabel(value.GetString());
        }
        break;
    case TCmdCommand::SetNextFreeAddress:
        if (fixture && value.GetType() == vtDmxAddress)
        {
            CDmxAddress address = value.GetDmxAddress();
            // The search starts at the given address and is confined to that universe and higher
            // ones; on failure the fixture stays where it is.
            if (FindFreeAddress(address, fixture->PeekPersRef()))
            {
                fixture->SetAddress(address, false);
            }
            else
            {
                LogMessage(kLogCategory, "No free address for " + fixture->GetName() + " from " +
                                             value.GetDmxAddress().GetText() + "; it stays at " +
                                             fixture->GetAddress().GetText());
            }
        }
        break;
    case TCmdCommand::Move:
        // The float is truncated toward zero, so 2.7 moves 2 places and -1.5 moves 1 place back. A
        // null fixture is ignored because IndexOf returns -1.
        MoveFixture(fixture, static_cast<int>(value.GetFloat()));
        break;
    case TCmdCommand::ccDigest:
        answer.SetValue(CValue(GetDigest()));
        answers.Add(answer);
        break;
    default:
        break;
    }
    if (answers.GetCount() > 0)
    {
        Post(answers);
    }
}

// Show file ------------------------------------------------------------------

void CFixtureManager::WriteXml(TiXmlElement* section)
{
    if (!section)
    {
        return;
    }
    for (CFixture* fixture : m_fixtures)
    {
        // One "fixture" element is written per fixture, in list order; ReadXml appends, so that
        // order comes back on load.
        TiXmlElement element("fixture");
        fixture->WriteXml(&element);
        section->InsertEndChild(element);
    }
    // A save clears the modified flags of the manager and of every fixture.
    SetModified(false);
}

void CFixtureManager::ReadXml(const TiXmlElement* section)
{
    if (!section)
    {
        return;
    }
    bool created = false;
    for (const TiXmlElement* element = section->FirstChildElement(); element;
         element = element->NextSiblingElement())
    {
        const char* userText = element->Attribute("user");
        // "user" is compared case-insensitively with "true"; an absent attribute means a library
        // personality.
        const bool user = userText && LowerCase(userText) == "true";
        std::string text;
        // The personality text is the quoted manufacturer, model and mode, with "-" for a missing
        // mode; manufacturer A and model B without a mode give "A" "B" "-" with quotes. Without a
        // manufacturer, the text starts with a space.
        if (const char* manufacturer = element->Attribute("manufacturer"))
        {
            text += std::string("\"") + manufacturer + "\"";
        }
        if (const char* model = element->Attribute("model"))
        {
            text += std::string(" \"") + model + "\"";
        }
        const char* mode = element->Attribute("mode");
        text += std::string(" \"") + (mode ? mode : "-") + "\"";

        // Over the limit, each further element is logged and skipped rather than stopping the
        // read.
        if (m_fixtures.size() >= kMaxFixtures)
        {
            LogMessage(kLogCategory, "The patch holds " + std::to_string(kMaxFixtures) +
                                         " fixtures already; skipped a fixture of " + text);
            continue;
        }
        CPersRef reference;
        reference.Bind(text, m_persManager, user);
        CFixture* fixture = nullptr;
        if (reference.IsComplete())
        {
            // The file's own address follows; a full patch does not stop it.
            CDmxAddress address(0, 1);
            FindFreeAddress(address, reference);
            fixture = CreateFixture(reference, address, std::string(), -1, true);
        }
        else
        {
            // Kept with its personality text, rendering nothing, so that the
            // next save writes it back as it was read.
            LogMessage(kLogCategory,
                       "The library has no personality " + text + "; the fixture is kept without output");
            // Unbound fixtures are placed at universe 0, channel 1 until their own element is
            // read.
            fixture = CreateFixture(reference, CDmxAddress(0, 1), std::string(), -1, true);
            fixture->SetWantedPersonality(text, user);
        }
        // The element's own attributes are applied after creation, on top of the defaults set
        // above.
        fixture->ReadXml(element);
        created = true;
    }
    // Fixtures were created silently, so one list notice covers the whole file, and the patch is
    // not marked modified.
    if (created)
    {
        Notify(NOTIFY_LIST);
    }
}
