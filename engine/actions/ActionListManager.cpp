/*
 * Owns every action list, builds one shared set of engine links from its constructor arguments and
 * hands a copy of it to each list it creates. An incoming trigger goes, in list order, to each
 * list whose source matches, and Advance passes time to every list. Lists are created per source,
 * a MIDI list as its own class, with a numbered label, and can be found, counted and ordered
 * within their source. The manager is dirty while its own flag or any list's flag is set. WriteXml
 * writes one actionlist element per list and clears them all, while ReadXml builds one list from
 * one element.
 */
#include "engine/actions/ActionListManager.h"

#include "engine/actions/Action.h"
#include "engine/actions/ActionList.h"
#include "engine/actions/ActionListMidi.h"
#include "engine/actions/ActionTrigger.h"
#include "util/ItemList.h"
#include "util/Log.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdio>

CActionListManager::CActionListManager(CEngineServices* engine, CFixtureManager* patch, CGoboManager* gobos,
                                       CSelectionFixture* selection, CBeatSynthesiser* beat,
                                       COptions* options, CProgrammer* programmer, CMidiManager* midi,
                                       CDeviceManager* devices, CUniverseManager* universes,
                                       CPlaybackManager* playbacks, CGroupManager* groups)
{
    // Each list stores this struct by value when it is created, so later changes here reach only
    // lists created afterwards.
    m_links.engine = engine;
    m_links.patch = patch;
    m_links.gobos = gobos;
    m_links.selection = selection;
    m_links.beat = beat;
    m_links.options = options;
    m_links.programmer = programmer;
    m_links.midi = midi;
    m_links.devices = devices;
    m_links.universes = universes;
    m_links.playbacks = playbacks;
    m_links.groups = groups;
}

CActionListManager::~CActionListManager()
{
    RemoveAllLists();
}

// Does nothing; the links are set by the constructor.
void CActionListManager::Bind() {}

void CActionListManager::Unbind()
{
    // The lists are removed before the links are dropped. Only the engine link survives, so lists
    // created afterwards get every other part as null.
    RemoveAllLists();
    CEngineServices* engine = m_links.engine;
    m_links = CActionLinks();
    m_links.engine = engine;
}

void CActionListManager::Advance(float seconds)
{
    for (size_t i = 0; i < m_lists.size(); ++i)
    {
        m_lists[i]->Advance(seconds);
    }
}

void CActionListManager::FireTrigger(int source, const CActionTrigger& trigger, const CValue& value)
{
    // Own copies: the caller's may change while the tasks run, and a list
    // is walked by index with the count read again after every list.
    const CActionTrigger incoming(trigger);
    const CValue payload(value);
    for (size_t i = 0; i < m_lists.size(); ++i)
    {
        CActionList* list = m_lists[i];
        if (static_cast<int>(list->GetSource()) == source)
        {
            list->FireTrigger(incoming, payload);
        }
    }
}

CActionList* CActionListManager::CreateList(ActionSource source, uint32_t index, bool silent)
{
    CActionList* list = nullptr;
    // MIDI gets its own list class, and any other source before asUnknown gets a plain list.
    // asUnknown and anything after it return null with nothing added.
    if (source == asMidi)
    {
        list = new CActionListMidi(this, m_links);
    }
    else if (source < asUnknown)
    {
        list = new CActionList(this, source, m_links);
    }
    else
    {
        return nullptr;
    }
    // The label is chosen before insertion, so the new list's own label cannot collide with
    // itself.
    list->SetLabel(MakeListLabel(GetActionSourceName(source)));
    if (index < m_lists.size())
    {
        m_lists.insert(m_lists.begin() + index, list);
    }
    else
    {
        m_lists.push_back(list);
    }
    // Silent only skips the modified flag; the manager sends no notifications either way.
    if (!silent)
    {
        m_modified = true;
    }
    return list;
}

CActionList* CActionListManager::CreateList(ActionSource source, bool silent)
{
    // static_cast<uint32_t>(-1) is past any index, so this always appends.
    return CreateList(source, static_cast<uint32_t>(-1), silent);
}

std::string CActionListManager::MakeListLabel(const std::string& base) const
{
    // Example: with "Pad 01" taken, n=1 fails and n=2 returns "Pad 02". An empty base gives "List
    // 01". %02i pads to two digits only, so n=100 yields " 100".
    const std::string stem = base.empty() ? "List" : base;
    for (int n = 1;; ++n)
    {
        char number[16];
        std::snprintf(number, sizeof(number), " %02i", n);
        const std::string label = stem + number;
        if (!FindList(label))
        {
            return label;
        }
    }
}

CActionList* CActionListManager::FindList(const std::string& label) const
{
    for (CActionList* list : m_lists)
    {
        if (ActionNamesEqual(list->GetLabel(), label))
        {
            return list;
        }
    }
    return nullptr;
}

CActionList* CActionListManager::GetList(int index) const
{
    return ItemAt(m_lists, index);
}

int CActionListManager::IndexOfList(const CActionList* list) const
{
    for (size_t i = 0; i < m_lists.size(); ++i)
    {
        if (m_lists[i] == list)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

CActionList* CActionListManager::GetListOfSource(ActionSource source, uint32_t n) const
{
    for (CActionList* list : m_lists)
    {
        // n counts down only on matches and is tested before the decrement, so n=0 gives the first
        // list of the source and n=1 the second. The result is null when fewer exist.
        if (list->GetSource() == source && n-- == 0)
        {
            return list;
        }
    }
    return nullptr;
}

uint32_t CActionListManager::CountListsOfSource(ActionSource source) const
{
    return static_cast<uint32_t>(std::count_if(m_lists.begin(), m_lists.end(),
                                               [source](const CActionList* list)
                                               { return list->GetSource() == source; }));
}

int CActionListManager::IndexOfListInSource(const CActionList* list) const
{
    if (!list)
    {
        return -1;
    }
    // Counts the earlier lists of the same source. Example: for lists [A midi, B other, C midi], C
    // is at position 1. A list not held here returns -1.
    int position = 0;
    for (const CActionList* candidate : m_lists)
    {
        if (candidate == list)
        {
            return position;
        }
        if (candidate->GetSource() == list->GetSource())
        {
            ++position;
        }
    }
    return -1;
}

void CActionListManager::MoveList(CActionList* list, int direction)
{
    const int index = IndexOfList(list);
    // Same rules as CActionList::MoveAction, but only the modified flag is set and nothing is
    // notified.
    if (!list || index < 0 || (direction != -1 && direction != 1))
    {
        return;
    }
    const int other = index + direction;
    if (other < 0 || other >= static_cast<int>(m_lists.size()))
    {
        return;
    }
    std::swap(m_lists[static_cast<size_t>(index)], m_lists[static_cast<size_t>(other)]);
    m_modified = true;
}

void CActionListManager::RemoveList(CActionList* list)
{
    // Only a list held here is deleted; any other pointer is ignored.
    if (!list || IndexOfList(list) < 0)
    {
        return;
    }
    m_lists.erase(std::remove(m_lists.begin(), m_lists.end(), list), m_lists.end());
    delete list;
    m_modified = true;
}

void CActionListManager::RemoveAllLists()
{
    // Marks the manager dirty even when it held no lists, including when called from the
    // destructor.
    DeleteItemsDetached(m_lists);
    m_modified = true;
}

void CActionListManager::CopyLists(const std::vector<CActionList*>& lists)
{
    for (const CActionList* source : lists)
    {
        if (!source)
        {
            continue;
        }
        // Each copy is appended as a new list of the same source. CopyFrom then overwrites the
        // generated label with the source's label, so a copy and its original can share a label.
        // Sources that CreateList rejects are skipped.
        if (CActionList* list = CreateList(source->GetSource(), false))
        {
            list->CopyFrom(*source);
        }
    }
}

bool CActionListManager::HasAction(const CAction* action) const
{
    return std::any_of(m_lists.begin(), m_lists.end(),
                       [action](const CActionList* list) { return list->IndexOfAction(action) >= 0; });
}

bool CActionListManager::IsModified() const
{
    return m_modified || AnyModified(m_lists);
}

void CActionListManager::SetModified(bool modified)
{
    // Setting dirty touches only the manager's own flag, while clearing also clears every list
    // and, through them, their actions.
    m_modified = modified;
    if (!modified)
    {
        ClearModified(m_lists);
    }
}

void CActionListManager::ReadXml(const TiXmlNode* node)
{
    const TiXmlElement* element = node ? node->ToElement() : nullptr;
    if (!element)
    {
        return;
    }
    const char* sourceName = element->Attribute("source");
    // A missing source attribute falls back to asUnknown, which CreateList rejects, so the element
    // is logged and skipped.
    const ActionSource source = sourceName ? ParseActionSource(sourceName) : asUnknown;
    // One call builds one list, appended after the existing ones, and marks the manager dirty.
    CActionList* list = CreateList(source, false);
    if (!list)
    {
        LogMessage("ActionListManager", sourceName ? std::string("Action list with source \"") + sourceName +
                                                         "\" skipped: no such source"
                                                   : std::string("Action list without a source skipped"));
        return;
    }
    list->ReadXml(element);
}

void CActionListManager::WriteXml(TiXmlNode* node)
{
    if (!node)
    {
        return;
    }
    for (CActionList* list : m_lists)
    {
        TiXmlElement element("actionlist");
        list->WriteXml(&element);
        node->InsertEndChild(element);
    }
    // Writing counts as saving. Each list has already cleared itself, and this also clears the
    // manager's own flag.
    SetModified(false);
}
