/*
 * Keeps the user's cue lists in display order, plus up to three global lists (fog, strobe,
 * blinder) that are rebuilt from named groups or fixture capabilities. Bind takes the engine's
 * services and builds the global lists, Unbind deletes every list and drops those services, and
 * the destructor runs Unbind after sending a release notice. Macros for the manager are handled
 * here; macros for a list, cue or change are routed by class range and first index to a user list
 * or a global list. The file also writes and reads the user lists of the show file and generates
 * test and chase lists from the current selection.
 */
#include "engine/cues/CueListManager.h"

#include "engine/core/EngineServices.h"
#include "engine/core/NotifyCode.h"
#include "engine/core/Options.h"
#include "engine/cues/Cue.h"
#include "engine/cues/CueChange.h"
#include "engine/cues/CueList.h"
#include "engine/cues/CueRecorder.h"
#include "engine/cues/CueStream.h"
#include "engine/cues/CueTarget.h"
#include "engine/cues/FixtureSelectionView.h"
#include "engine/cues/GroupDirectory.h"
#include "engine/patch/Fixture.h"
#include "engine/patch/FixtureManager.h"
#include "engine/patch/FixtureSub.h"
#include "engine/personality/ChannelFunction.h"
#include "engine/personality/FixtureVocabulary.h"
#include "engine/personality/PersRef.h"
#include "engine/personality/PersWheel.h"
#include "util/Colour16.h"
#include "util/ItemList.h"
#include "util/Log.h"
#include "util/Rgba.h"
#include "util/UniqueName.h"
#include "util/Utf8.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{
const char* const kSource = "CueList";
// Change codes of the manager that have no name of their own.
const uint32_t kNotifyRemoved = 113;
// Sent by Clear before it checks whether there is anything to delete, so it goes out even when the
// collection is empty.
const uint32_t kNotifyClearing = 117;
// The number of global list kinds; IndexOfGlobalList tries kinds 0 up to this count.
const int kGlobalListCount = 3;

// What each global list is called, which group it is built from, and how
// fast it lets go.
struct SGlobalList
{
    const char* label;
    const char* group;
    double releaseSeconds;
};
// Rows are read as kGlobalLists[kind] in BuildGlobalList, so their order must follow
// GlobalListKind: fog, strobe, blinder. Only the blinder has a non-zero release time, 0.1 s.
const SGlobalList kGlobalLists[] = {
    {"__global_fog__", "fog", 0.0},
    {"__global_strobe__", "strobe", 0.0},
    {"__global_blinder__", "blinder", 0.1},
};

CTimeValue Seconds(double seconds)
{
    CTimeValue time;
    time.SetSeconds(seconds);
    return time;
}

// Sets the attribute to the value on one stream.
void SetOnStream(CCueStream* stream, UnitType attribute, const CValue& value)
{
    // A null stream is skipped, so callers can pass GetStream results without checking them.
    if (stream)
    {
        stream->GetChange(attribute, true)->SetArgument(value);
    }
}

// Sets the attribute to the value on every stream of the cue.
void SetOnEveryStream(CCue* cue, UnitType attribute, const CValue& value)
{
    for (uint32_t i = 0; i < cue->GetCountStream(); ++i)
    {
        SetOnStream(cue->GetStream(static_cast<int>(i)), attribute, value);
    }
}

// The places of a move request: a finite number truncated toward zero, and
// nothing that does not fit the move's range.
bool TakePlaces(const CValue& value, int& places)
{
    // Truncation goes toward zero, so 3.7 moves three places and -2.9 moves two places back. NaN,
    // infinities and any magnitude of 512 or more are refused and the move is dropped.
    const float given = value.GetFloat();
    if (!std::isfinite(given) || std::fabs(given) >= 512.0f)
    {
        return false;
    }
    places = static_cast<int>(given);
    return true;
}
} // namespace

CCueListManager::CCueListManager(CEngineServices* engine)
    : CEnginePart(engine, TCmdClass::CueListManager), m_engine(engine)
{
}

CCueListManager::~CCueListManager()
{
    // Goes out before Unbind deletes the lists, so anything listening hears it while the manager
    // still holds them.
    Notify(NOTIFY_RELEASE, -1);
    Unbind();
}

// ---------------------------------------------------------------------------
// Engine set-up, tick and relays

void CCueListManager::Bind()
{
    // Without an engine there are no services to fetch, so the global lists are not built either.
    if (!m_engine)
    {
        return;
    }
    m_fixtureManager = m_engine->GetFixtureManager();
    m_groups = m_engine->GetGroupDirectory();
    m_selection = m_engine->GetSelectionView();
    m_options = m_engine->GetOptions();
    m_recorder = m_engine->GetCueRecorder();
    // Needs m_groups and m_fixtureManager set just above, because that is where the global lists
    // find their members.
    RebuildGlobalLists();
}

void CCueListManager::Unbind()
{
    // User lists go first, then the three global slots; each global slot is emptied before its
    // list is deleted.
    Clear();
    DeleteGlobalList(glkFog);
    DeleteGlobalList(glkStrobe);
    DeleteGlobalList(glkBlinder);
    m_fixtureManager = nullptr;
    m_groups = nullptr;
    m_selection = nullptr;
    m_options = nullptr;
    m_recorder = nullptr;
}

void CCueListManager::ResetTickFlags(bool flag)
{
    // The flag is the per-tick guard that makes a list held by several playbacks advance only
    // once, so it is reset on global and user lists alike. Empty global slots are skipped.
    for (CCueList* list : {m_fogList, m_strobeList, m_blinderList})
    {
        if (list)
        {
            list->SetAdvanced(flag);
        }
    }
    for (CCueList* list : m_cueLists)
    {
        list->SetAdvanced(flag);
    }
}

void CCueListManager::RefreshFixture(CFixtureSub* fixture)
{
    for (size_t i = 0; i < m_cueLists.size(); ++i)
    {
        // Rebinds the user lists' targets to the fixture, then rebuilds the global lists, since
        // the fixture may now join or leave a fog, strobe or blinder list.
        m_cueLists[i]->BindTargets(fixture, false);
    }
    RebuildGlobalLists();
}

void CCueListManager::RemoveFixture(CFixtureSub* fixture)
{
    // Every list, global ones included, lets go of the fixture. The global lists are not rebuilt
    // here.
    for (CCueList* list : m_cueLists)
    {
        list->UnbindSub(fixture);
    }
    for (CCueList* list : {m_fogList, m_strobeList, m_blinderList})
    {
        if (list)
        {
            list->UnbindSub(fixture);
        }
    }
}

void CCueListManager::UpdateGlobals()
{
    RebuildGlobalLists();
}

// ---------------------------------------------------------------------------
// Finding lists

CCueList* CCueListManager::GetCueList(int index) const
{
    // Out-of-range indexes go to ItemAt; a macro with a bad index reaches HandleMacro as a null
    // list and is ignored there.
    return ItemAt(m_cueLists, index);
}

int CCueListManager::IndexOfCueList(const CCueList* list) const
{
    return IndexOfItem(m_cueLists, list);
}

CCueList* CCueListManager::GetGlobalCueList(int index) const
{
    // Indexes are GlobalListKind values; anything else, or a kind whose list was never built,
    // gives null.
    switch (index)
    {
    case glkFog:
        return m_fogList;
    case glkStrobe:
        return m_strobeList;
    case glkBlinder:
        return m_blinderList;
    default:
        return nullptr;
    }
}

CCueList* CCueListManager::GetGlobalList(uint32_t kind) const
{
    // The kind is unsigned, so a negative value turned into a large number fails the glkBlinder
    // test instead of reaching the switch.
    return kind <= glkBlinder ? GetGlobalCueList(static_cast<int>(kind)) : nullptr;
}

int CCueListManager::IndexOfGlobalList(const CCueList* list) const
{
    // A null list ends the loop at once and gives -1, even though empty global slots also hold
    // null.
    for (int kind = 0; list && kind < kGlobalListCount; ++kind)
    {
        if (GetGlobalCueList(kind) == list)
        {
            return kind;
        }
    }
    return -1;
}

CCueList* CCueListManager::FindByLabel(const std::string& label) const
{
    // User lists are searched before the global ones, and case is ignored, so "Intro" finds a list
    // labelled "intro".
    for (CCueList* list : m_cueLists)
    {
        if (IsSameNameIgnoringCase(list->GetLabel(), label))
        {
            return list;
        }
    }
    for (CCueList* list : {m_fogList, m_strobeList, m_blinderList})
    {
        if (list && IsSameNameIgnoringCase(list->GetLabel(), label))
        {
            return list;
        }
    }
    return nullptr;
}

std::string CCueListManager::MakeUniqueLabel(const std::string& wanted, const CCueList* except,
                                             const std::string& prefix) const
{
    // The global lists' labels are taken while those lists exist.
    auto isTaken = [this, except](const std::string& name)
    {
        // The list being renamed is passed as except, so keeping its own label does not count as a
        // clash.
        for (const CCueList* list : m_cueLists)
        {
            if (list != except && IsSameNameIgnoringCase(list->GetLabel(), name))
            {
                return true;
            }
        }
        for (const CCueList* list : {m_fogList, m_strobeList, m_blinderList})
        {
            if (list && list != except && IsSameNameIgnoringCase(list->GetLabel(), name))
            {
                return true;
            }
        }
        return false;
    };
    // An empty wanted label, as from MakeNewLabel, leaves the choice of name to MakeUniqueNameWith
    // with the given prefix.
    return MakeUniqueNameWith(isTaken, wanted, prefix);
}

std::string CCueListManager::MakeNewLabel() const
{
    return MakeUniqueLabel(std::string(), nullptr);
}

// ---------------------------------------------------------------------------
// The collection

CCueList* CCueListManager::AddCueList(const std::string& label, int position, bool silent)
{
    // The label is made unique before the list exists, so a duplicate or empty label never reaches
    // the collection.
    CCueList* list = new CCueList(m_engine, this, m_fixtureManager, m_options,
                                  MakeUniqueLabel(label, nullptr), TCmdClass::CueList);
    // 0 puts the list first: an undo of removing the first list puts it
    // back where it was.
    InsertItemAt(m_cueLists, list, position);
    Invalidate();
    // Silent adds, as used by ReadXml, skip both the notice and the modified flag; ReadXml sends
    // one notice for the whole batch.
    if (!silent)
    {
        Notify(NOTIFY_LIST, -1);
        SetModified(true);
    }
    return list;
}

CCueList* CCueListManager::AddAndStore(const std::string& label)
{
    CCueList* list = AddCueList(label, -1, false);
    // Adding at the current count places the cue last; true for record fills it from the current
    // output through the list.
    list->InsertCue(static_cast<int>(list->GetCountCue()), true, false);
    return list;
}

void CCueListManager::RemoveCueList(CCueList* list)
{
    // Null lists and lists that belong to another manager give -1 here and are ignored.
    const int index = IndexOfCueList(list);
    if (index < 0)
    {
        return;
    }
    // Out of the collection before it goes, so nothing its destruction sets
    // off finds it through the manager.
    m_cueLists.erase(m_cueLists.begin() + index);
    delete list;
    // The notice carries the index the list had, because the list itself is already gone.
    Notify(kNotifyRemoved, index);
    SetModified(true);
}

void CCueListManager::RemoveByLabel(const std::string& label)
{
    RemoveCueList(FindByLabel(label));
}

void CCueListManager::MoveCueList(CCueList* list, int places)
{
    // MoveItemBy decides whether the move fits; a refused move sends no notice and leaves the
    // modified flag alone.
    if (IndexOfCueList(list) < 0 || !MoveItemBy(m_cueLists, list, places))
    {
        return;
    }
    SetModified(true);
    Notify(NOTIFY_LIST, -1);
}

void CCueListManager::Clear()
{
    Notify(kNotifyClearing, -1);
    if (m_cueLists.empty())
    {
        return;
    }
    // Once the lists are deleted the show counts as changed, but only when there were lists to
    // delete.
    DeleteItemsDetached(m_cueLists);
    Notify(NOTIFY_LIST, -1);
    SetModified(true);
}

void CCueListManager::ReleaseAll()
{
    // Only user lists are released; the global lists are left running.
    for (size_t i = 0; i < m_cueLists.size(); ++i)
    {
        m_cueLists[i]->Release();
    }
}

void CCueListManager::RecordIntoCue(CCue* cue, bool merge)
{
    // With no recorder bound, or no cue, nothing is recorded.
    if (m_recorder && cue)
    {
        m_recorder->RecordIntoCue(cue, merge);
    }
}

bool CCueListManager::IsModified() const
{
    // Any single modified list makes the whole collection count as modified.
    return m_modified || AnyModified(m_cueLists);
}

void CCueListManager::SetModified(bool modified)
{
    // The comparison uses the combined state: if the manager flag is clear but one list is
    // modified, SetModified(false) still clears every list and notifies, while SetModified(true)
    // changes nothing.
    if (IsModified() == modified)
    {
        return;
    }
    m_modified = modified;
    if (!modified)
    {
        ClearModified(m_cueLists);
    }
    Notify(NOTIFY_MODIFIED, -1);
}

void CCueListManager::Notify(uint32_t code, int index)
{
    // The index travels as the macro's first index; -1 marks a notice about the collection as a
    // whole.
    CMacro macro = MakeNotification(code);
    macro.SetIndex0(index);
    CEnginePart::Notify(macro);
}

// ---------------------------------------------------------------------------
// Messages and digest

void CCueListManager::HandleMacro(const CMacro& macro)
{
    const TCmdClass classId = macro.GetClassId();
    if (classId == TCmdClass::CueListManager)
    {
        HandleOwnMacro(macro);
        return;
    }
    CCueList* list = nullptr;
    // User lists, their cues and changes sit in one class range and global ones in another; in
    // both, the first index picks the list. For the global range it is a GlobalListKind.
    if (classId >= TCmdClass::CueList && classId <= TCmdClass::CueChange)
    {
        list = GetCueList(macro.GetIndex0());
    }
    else if (classId >= TCmdClass::CueListGlobal && classId <= TCmdClass::CueChangeGlobal)
    {
        list = GetGlobalCueList(macro.GetIndex0());
    }
    if (list)
    {
        list->HandleMacro(macro);
    }
}

void CCueListManager::HandleOwnMacro(const CMacro& macro)
{
    const CValue& value = macro.GetValue();
    switch (macro.GetCommand())
    {
    case TCmdCommand::GetCount:
        PostAnswer(macro, CValue(GetCountCueList()));
        break;
    case TCmdCommand::Clear:
        Clear();
        break;
    case TCmdCommand::Add:
        // The first index is the insert position, so an undo can put a list back in its old place.
        AddCueList(ToValidUtf8(value.GetString()), macro.GetIndex0(), false);
        break;
    case TCmdCommand::AddAndStore:
        AddAndStore(ToValidUtf8(value.GetString()));
        break;
    case TCmdCommand::Remove:
        // Remove takes either an index or a label; a value of any other type, or an index past the
        // end, does nothing.
        if (value.GetType() == vtUnsigned)
        {
            const uint32_t index = value.GetUnsigned();
            if (index < GetCountCueList())
            {
                RemoveCueList(m_cueLists[index]);
            }
        }
        else if (value.GetType() == vtString)
        {
            RemoveByLabel(ToValidUtf8(value.GetText()));
        }
        break;
    case TCmdCommand::Move:
    {
        int places = 0;
        if (TakePlaces(value, places))
        {
            MoveCueList(GetCueList(macro.GetIndex0()), places);
        }
        break;
    }
    case TCmdCommand::ReleaseAll:
        ReleaseAll();
        break;
    case TCmdCommand::ccGenerate:
        // 0 builds a chase and 1 a test list from the selection; other values are ignored.
        if (value.GetUnsigned() == 0)
        {
            GenerateChase();
        }
        else if (value.GetUnsigned() == 1)
        {
            GenerateTestList();
        }
        break;
    case TCmdCommand::ccDigest:
        PostAnswer(macro, CValue(GetDigest()));
        break;
    default:
        break;
    }
}

CDigest CCueListManager::ComputeDigest()
{
    // Only user lists make up the digest; the global lists are left out.
    CDigestBuilder builder;
    builder.AddDigests(m_cueLists);
    return builder.GetDigest();
}

// ---------------------------------------------------------------------------
// Show file

void CCueListManager::WriteXml(TiXmlElement* section)
{
    if (!section)
    {
        return;
    }
    // Each user list gets its own "cuelist" element. The global lists are not written, since Bind
    // and RebuildGlobalLists build them again from groups and fixtures.
    for (CCueList* list : m_cueLists)
    {
        TiXmlElement* element = new TiXmlElement("cuelist");
        section->LinkEndChild(element);
        list->WriteXml(element);
    }
    // Once written, the manager and every list count as saved.
    SetModified(false);
}

void CCueListManager::ReadXml(const TiXmlElement* section)
{
    if (!section)
    {
        return;
    }
    bool read = false;
    for (const TiXmlNode* node = section->FirstChild(); node; node = node->NextSibling())
    {
        // Comments and stray text are not lists.
        if (!node->ToElement())
        {
            continue;
        }
        // Each element becomes a new list added at the end and silently, with a fresh unique
        // label, and the list then reads its own element.
        AddCueList(std::string(), -1, true)->ReadXml(node);
        read = true;
    }
    if (read)
    {
        Notify(NOTIFY_LIST, -1);
    }
    // A freshly read show counts as saved, even when the section held no lists.
    SetModified(false);
}

// ---------------------------------------------------------------------------
// Global lists

CCueList*& CCueListManager::GlobalSlot(GlobalListKind kind)
{
    // Any kind other than strobe or blinder gets the fog slot.
    switch (kind)
    {
    case glkStrobe:
        return m_strobeList;
    case glkBlinder:
        return m_blinderList;
    default:
        return m_fogList;
    }
}

void CCueListManager::DeleteGlobalList(GlobalListKind kind)
{
    CCueList*& slot = GlobalSlot(kind);
    CCueList* list = slot;
    // The slot is emptied before the delete, so the manager no longer points at the list while it
    // is being destroyed. An empty slot just deletes null.
    slot = nullptr;
    delete list;
}

void CCueListManager::RebuildGlobalLists()
{
    const bool fog = BuildFogList();
    const bool strobe = BuildStrobeList();
    const bool blinder = BuildBlinderList();
    // Each build returns true only when it created its list, so one notice covers all three.
    // Updates to lists that already existed are announced by the builds themselves.
    if (fog || strobe || blinder)
    {
        Notify(NOTIFY_GLOBAL, -1);
    }
}

bool CCueListManager::BuildFogList()
{
    return BuildGlobalList(glkFog);
}

bool CCueListManager::BuildStrobeList()
{
    return BuildGlobalList(glkStrobe);
}

bool CCueListManager::BuildBlinderList()
{
    return BuildGlobalList(glkBlinder);
}

bool CCueListManager::BuildGlobalList(GlobalListKind kind)
{
    const SGlobalList& look = kGlobalLists[kind];
    std::vector<CFixtureSub*> members;
    // A group with the list's name wins, even when fixtures that could serve are missing from it.
    const bool grouped = m_groups && m_groups->FindGroupMembers(look.group, members);
    // Without a group of that name, fog and strobe take every fixture that
    // can make fog or is a strobe; the blinder has no such fallback.
    if (!grouped && kind != glkBlinder && m_fixtureManager)
    {
        for (uint32_t i = 0; i < m_fixtureManager->GetCountFixture(); ++i)
        {
            CFixture* fixture = m_fixtureManager->GetFixture(static_cast<int>(i));
            if (!fixture)
            {
                continue;
            }
            // Fog means any fixture that supports fog; strobe means fixtures whose personality has
            // the strobe class.
            const bool fits = kind == glkFog ? fixture->Supports(utFog)
                                             : fixture->PeekPersRef().GetFixtureClass() == fcStrobe;
            if (fits)
            {
                members.push_back(fixture);
            }
        }
    }
    // With no members the list is deleted, so the slot is null until a later rebuild finds
    // fixtures again.
    if (members.empty())
    {
        DeleteGlobalList(kind);
        return false;
    }
    CCueList*& slot = GlobalSlot(kind);
    // An existing list is kept and refilled, so playbacks that hold it keep a valid pointer.
    const bool created = slot == nullptr;
    if (created)
    {
        slot =
            new CCueList(m_engine, this, m_fixtureManager, m_options, look.label, TCmdClass::CueListGlobal);
    }
    CCueList* list = slot;
    // Targets go first, because each cue holds one stream per target; the cue built below then has
    // one stream per member in member order.
    list->ClearTargets();
    list->SetReleaseTime(Seconds(look.releaseSeconds), true);
    for (CFixtureSub* member : members)
    {
        list->AddTargetForSub(member, false);
    }
    // The single cue has no delay and no fades, so the list hits full output as soon as it runs.
    list->ClearCues();
    CCue* cue = list->InsertCue(static_cast<int>(list->GetCountCue()), false, false);
    cue->SetDelay(Seconds(0.0), true);
    cue->SetFadeIn(Seconds(0.0), true);
    cue->SetFadeOut(Seconds(0.0), true);
    const CValue full(1.0f);
    const CValue closed(0.0f);
    const CValue open(false);
    const CValue noGobo(0u);
    for (uint32_t i = 0; i < cue->GetCountStream(); ++i)
    {
        CCueStream* stream = cue->GetStream(static_cast<int>(i));
        switch (kind)
        {
        case glkFog:
            SetOnStream(stream, utFog, full);
            SetOnStream(stream, utDimmer, full);
            break;
        case glkStrobe:
            SetOnStream(stream, utDimmer, full);
            SetOnStream(stream, utStrobeLinear, full);
            SetOnStream(stream, utShutter, open);
            SetOnStream(stream, utGobo1, noGobo);
            SetOnStream(stream, utGobo2, noGobo);
            SetOnStream(stream, utGobo3, noGobo);
            SetOnStream(stream, utIris, closed);
            break;
        case glkBlinder:
        {
            SetOnStream(stream, utDimmer, full);
            // Stream i belongs to target i, so the target gives the fixture whose colour support
            // decides how white is set.
            const CCueTarget* target = list->GetTarget(static_cast<int>(i));
            const CFixtureSub* sub = target ? target->GetFixtureSub() : nullptr;
            if (sub && sub->Supports(utColourRgb))
            {
                // A mixing fixture gets full RGB plus full cold white, warm white, amber and UV; a
                // fixture without mixing gets white on its three colour wheels.
                CColour16 white(CRgba(255, 255, 255, 255));
                white.SetColdWhite(1.0f);
                white.SetWarmWhite(1.0f);
                white.SetAmber(1.0f);
                white.SetUv(1.0f);
                SetOnStream(stream, utColourRgb, CValue(white));
            }
            else
            {
                const CValue white(CRgba(255, 255, 255, 255));
                SetOnStream(stream, utColour1, white);
                SetOnStream(stream, utColour2, white);
                SetOnStream(stream, utColour3, white);
            }
            SetOnStream(stream, utShutter, open);
            SetOnStream(stream, utGobo1, noGobo);
            SetOnStream(stream, utGobo2, noGobo);
            SetOnStream(stream, utGobo3, noGobo);
            SetOnStream(stream, utIris, closed);
            break;
        }
        }
    }
    // Goes out for every build that keeps its list, created or not.
    Notify(NOTIFY_GLOBAL, -1);
    return created;
}

// ---------------------------------------------------------------------------
// Generators

namespace
{
// A new Follow cue at the end of the list, the attribute at the value on
// every stream.
CCue* AppendTestCue(CCueList* list, UnitType attribute, const CValue& value)
{
    // Each cue is added last with Follow as its condition, so the cues run on one after another.
    CCue* cue = list->InsertCue(static_cast<int>(list->GetCountCue()), false, false);
    cue->SetCondition(ccondFollow);
    SetOnEveryStream(cue, attribute, value);
    return cue;
}
} // namespace

void CCueListManager::GenerateTestList()
{
    CPersRef reference;
    reference.Clear();
    // Added at the end under a fresh label made from the "Test" prefix.
    CCueList* list = AddCueList(MakeUniqueLabel(std::string(), nullptr, "Test"), -1, false);
    if (m_selection)
    {
        // Whole fixtures only; the first one's personality decides the blocks.
        bool first = true;
        for (CFixtureSub* sub : m_selection->GetItems())
        {
            // Subs that have a parent fixture are skipped. The personality of the first whole
            // fixture picks which blocks are built for every target.
            if (!sub || sub->GetParentFixture())
            {
                continue;
            }
            if (first)
            {
                reference = sub->GetPersRef();
                first = false;
            }
            list->AddTargetForSub(sub, false);
        }
    }
    // One block of cues per attribute the reference personality has a wheel for, in this order;
    // the dimmer comes first so it is on for the blocks after it.
    for (UnitType attribute : {utDimmer, utIris, utFocus, utFrost, utZoom, utStrobeLinear})
    {
        if (reference.FindWheel(attribute))
        {
            AddTestCuesLevel(list, attribute);
        }
    }
    if (const CPersWheel* mix = reference.FindWheel(utColourRgb))
    {
        // Cyan ranges on the mixing wheel build a CMY block and red ranges an RGB block, so one
        // personality can get both.
        if (mix->CountRanges(cfCyan) > 0)
        {
            AddTestCuesCmy(list);
        }
        if (mix->CountRanges(cfRed) > 0)
        {
            AddTestCuesRgb(list);
        }
    }
    for (UnitType attribute : {utColour1, utColour2, utColour3, utGobo1, utGobo2, utGobo3, utPrism})
    {
        if (const CPersWheel* wheel = reference.FindWheel(attribute))
        {
            AddTestCuesWheel(list, wheel, attribute);
        }
    }
}

void CCueListManager::AddTestCuesLevel(CCueList* list, UnitType attribute)
{
    // Ten on-off pairs, twenty cues; the dimmer block adds one more, giving 21.
    for (int i = 0; i < 10; ++i)
    {
        AppendTestCue(list, attribute, CValue(1.0f));
        AppendTestCue(list, attribute, CValue(0.0f));
    }
    // The dimmer stays on for the blocks after it.
    if (attribute == utDimmer)
    {
        AppendTestCue(list, attribute, CValue(1.0f));
    }
}

void CCueListManager::AddTestCuesCmy(CCueList* list)
{
    const CRgba colours[] = {CRgba(87, 253, 233, 255), CRgba(255, 0, 115, 255), CRgba(255, 255, 0, 255),
                             CRgba(255, 255, 255, 255)};
    // Ten rounds of the four colours give 40 cues.
    for (int i = 0; i < 10; ++i)
    {
        for (const CRgba& colour : colours)
        {
            AppendTestCue(list, utColourCmy, CValue(colour));
        }
    }
}

void CCueListManager::AddTestCuesRgb(CCueList* list)
{
    const CRgba colours[] = {CRgba(255, 0, 0, 255), CRgba(0, 255, 0, 255), CRgba(0, 0, 255, 255),
                             CRgba(255, 255, 255, 255)};
    // Ten rounds of the four colours give 40 cues, set through the RGB attribute.
    for (int i = 0; i < 10; ++i)
    {
        for (const CRgba& colour : colours)
        {
            AppendTestCue(list, utColourRgb, CValue(colour));
        }
    }
}

void CCueListManager::AddTestCuesWheel(CCueList* list, const CPersWheel* wheel, UnitType attribute)
{
    if (!wheel)
    {
        return;
    }
    // Five rounds through every slot, each cue with a one-second delay, then one cue back at slot
    // 0; a wheel with 8 slots gives 41 cues.
    for (int round = 0; round < 5; ++round)
    {
        for (uint32_t slot = 0; slot < wheel->GetCountSlot(); ++slot)
        {
            AppendTestCue(list, attribute, CValue(slot))->SetDelay(Seconds(1.0), true);
        }
    }
    AppendTestCue(list, attribute, CValue(0u))->SetDelay(Seconds(1.0), true);
}

void CCueListManager::GenerateChase()
{
    // The list is added and given its targets before the options are checked, so without options
    // or an attribute it stays an empty chase.
    CCueList* list = AddCueList(MakeUniqueLabel(std::string(), nullptr, "Chase"), -1, false);
    list->SetChase(true);
    list->SetAttack(0.5f);
    if (m_selection)
    {
        // Unlike the test list, every selected sub is used, parts of fixtures included.
        for (CFixtureSub* sub : m_selection->GetItems())
        {
            list->AddTargetForSub(sub, false);
        }
    }
    if (!m_options)
    {
        return;
    }
    const uint32_t kind = m_options->GetGeneratorAttribute();
    // utParked and any kind beyond it are not attributes the chase can step.
    if (kind >= utParked)
    {
        LogMessage(kSource, "The chase generator has no attribute to step; the chase has no cues");
        return;
    }
    const UnitType attribute = static_cast<UnitType>(kind);
    const CValue on = m_options->GetGeneratorFirstValue();
    const CValue off = m_options->GetGeneratorSecondValue();
    std::vector<std::vector<uint32_t>> steps;
    // Each step lists the target indexes lit in that cue; with 3 targets going forward the steps
    // are {0}, {1}, {2}, so cue k lights stream k and sets the second value on the rest.
    BuildChaseSteps(m_options->GetGeneratorOrder(), list->GetCountTarget(), steps);
    for (const std::vector<uint32_t>& step : steps)
    {
        CCue* cue = list->InsertCue(static_cast<int>(list->GetCountCue()), false, false);
        for (uint32_t i = 0; i < cue->GetCountStream(); ++i)
        {
            const bool lit = std::find(step.begin(), step.end(), i) != step.end();
            SetOnStream(cue->GetStream(static_cast<int>(i)), attribute, lit ? on : off);
        }
    }
}

void CCueListManager::BuildChaseSteps(uint32_t order, uint32_t count,
                                      std::vector<std::vector<uint32_t>>& steps)
{
    steps.clear();
    // No targets means no steps, which also keeps count - 1 in the zigzag from wrapping.
    if (count == 0)
    {
        return;
    }
    switch (order)
    {
    case goForward:
        for (uint32_t i = 0; i < count; ++i)
        {
            steps.push_back({i});
        }
        break;
    case goReversed:
        // Counts down from count - 1 to 0; the test before the decrement stops the unsigned index
        // before it wraps.
        for (uint32_t i = count; i-- > 0;)
        {
            steps.push_back({i});
        }
        break;
    case goZigzag:
        // There and back, the two ends once each.
        for (uint32_t i = 0; i < count; ++i)
        {
            steps.push_back({i});
        }
        // For 3 targets the forward pass gives 0, 1, 2 and this pass adds 1, so the chase loops
        // back to 0 without lighting either end twice in a row. With 1 or 2 targets this pass adds
        // nothing.
        for (uint32_t i = count - 1; i-- > 1;)
        {
            steps.push_back({i});
        }
        break;
    case goSynchronous:
    {
        // From the middle outward in symmetric pairs.
        const uint32_t half = count / 2;
        // With 5 targets half is 2 and the steps are {2}, {1,3}, {0,4}; with 4 targets they are
        // {1,2}, {0,3}.
        if (count % 2 == 1)
        {
            steps.push_back({half});
            for (uint32_t d = 1; d <= half; ++d)
            {
                steps.push_back({half - d, half + d});
            }
        }
        else
        {
            for (uint32_t d = 0; d < half; ++d)
            {
                steps.push_back({half - 1 - d, half + d});
            }
        }
        break;
    }
    case goRandom:
    {
        std::vector<uint32_t> remaining;
        for (uint32_t i = 0; i < count; ++i)
        {
            remaining.push_back(i);
        }
        while (!remaining.empty())
        {
            // Each index is taken exactly once, in an order from std::rand, so the result depends
            // on how the generator was seeded.
            const size_t pick = static_cast<size_t>(std::rand()) % remaining.size();
            steps.push_back({remaining[pick]});
            remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(pick));
        }
        break;
    }
    default:
        // An unknown order leaves the steps empty, and the chase gets no cues.
        break;
    }
}
