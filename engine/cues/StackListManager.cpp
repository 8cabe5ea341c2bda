/*
 * Keeps the ordered collection of stack lists and a single stack buffer, a scratch stack that the
 * programmer fills with cue lists and then either fires at once or stores as a new stack at the
 * end of a list. Engine macros arrive through HandleMacro: commands for the manager run here,
 * while those for a list, stack or item go to the list at the macro's first index. Tick sets or
 * clears each list's advanced flag, which the list checks so it counts once per engine tick
 * however many playbacks hold it. The manager also answers questions that span lists, keeps labels
 * unique ignoring case, and carries cue list deletion and renaming to every stack and to the
 * buffer.
 */
#include "engine/cues/StackListManager.h"

#include "engine/core/AttributeVocabulary.h"
#include "engine/core/EngineServices.h"
#include "engine/core/NotifyCode.h"
#include "engine/cues/CueListManager.h"
#include "engine/cues/StackItem.h"
#include "engine/cues/StackList.h"
#include "util/ItemList.h"
#include "util/Log.h"
#include "util/UniqueName.h"
#include "util/Utf8.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>

namespace
{
const char* const kSource = "StackList";
const char* const kDefaultPrefix = "StackList";
const char* const kElementStackList = "stacklist";
// Commands of the programmer's stack mode that have no name of their own.
constexpr TCmdCommand kCommandAddToStackBuffer = static_cast<TCmdCommand>(313);
constexpr TCmdCommand kCommandStoreStackBuffer = static_cast<TCmdCommand>(314);
// Moves go at most this far; a longer one is refused, as for every list.
const double kMaxMoveDistance = 512.0;
} // namespace

// The buffer belongs to no stack list, so it is built with a null list and the cue list manager
// given here.
CStackListManager::CStackListManager(CEngineServices* engine, CCueListManager* cueLists)
    : CEnginePart(engine, TCmdClass::StackListManager), m_engine(engine), m_cueLists(cueLists),
      m_stackBuffer(nullptr, cueLists)
{
}

CStackListManager::~CStackListManager()
{
    Notify(NOTIFY_RELEASE);
    // Deleting each list runs its destructor, which tells the engine the list is going, so
    // playbacks let go of it.
    ClearStackLists();
}

void CStackListManager::Notify(uint32_t code)
{
    CEnginePart::Notify(MakeNotification(code));
}

// ---------------------------------------------------------------------------
// Engine set-up, teardown and tick

void CStackListManager::Bind()
{
    BindCueListManager();
}

void CStackListManager::Unbind()
{
    Shutdown();
}

void CStackListManager::BindCueListManager()
{
    if (m_engine)
    {
        // This replaces the cue list manager passed to the constructor; lists that already exist
        // keep the one they were built with, and only lists added later get this one.
        m_cueLists = m_engine->GetCueListManager();
    }
}

void CStackListManager::Shutdown()
{
    ClearStackLists();
    // Lists are deleted while the cue list manager is still set; lists added after this get a null
    // cue list manager.
    m_cueLists = nullptr;
}

void CStackListManager::ResetTickFlags(bool flag)
{
    Tick(flag);
}

void CStackListManager::Tick(bool advanced)
{
    for (CStackList* list : m_stackLists)
    {
        list->SetAdvanced(advanced);
    }
}

// ---------------------------------------------------------------------------
// The lists

CStackList* CStackListManager::GetStackList(int index) const
{
    return ItemAt(m_stackLists, index);
}

int CStackListManager::IndexOfStackList(const CStackList* list) const
{
    return IndexOfItem(m_stackLists, list);
}

CStackList* CStackListManager::FindByLabel(const std::string& label) const
{
    // The first list whose label matches, ignoring case, wins; null when none matches.
    for (CStackList* list : m_stackLists)
    {
        if (IsSameNameIgnoringCase(list->GetLabel(), label))
        {
            return list;
        }
    }
    return nullptr;
}

std::string CStackListManager::MakeUniqueLabel(const std::string& wanted, const CStackList* except) const
{
    // The predicate treats a name as taken only when a list other than the one given has it,
    // ignoring case, so a list being renamed does not clash with its own label.
    return MakeUniqueNameWith(
        [this, except](const std::string& name)
        {
            for (const CStackList* list : m_stackLists)
            {
                if (list != except && IsSameNameIgnoringCase(list->GetLabel(), name))
                {
                    return true;
                }
            }
            return false;
        },
        wanted, kDefaultPrefix);
}

CStackList* CStackListManager::AddStackList(const std::string& label, int position, bool silent)
{
    // The label is made unique before the list exists, so passing null as the exception checks
    // every list.
    CStackList* list = new CStackList(m_engine, this, m_cueLists, MakeUniqueLabel(label, nullptr));
    InsertItemAt(m_stackLists, list, position);
    Invalidate();
    // A silent add, as when reading a show, neither notifies nor marks the manager modified; the
    // caller reports once at the end.
    if (!silent)
    {
        Notify(NOTIFY_LIST);
        SetModified(true);
    }
    return list;
}

bool CStackListManager::RemoveStackList(CStackList* list)
{
    // The list leaves the collection before it goes, so nothing its
    // destruction sets off finds it through the manager.
    if (!RemoveItem(m_stackLists, list, false))
    {
        return false;
    }
    delete list;
    Notify(NOTIFY_LIST);
    SetModified(true);
    return true;
}

void CStackListManager::RemoveStackListByLabel(const std::string& label)
{
    // A label that names no list passes null, which is not in the collection, so nothing is
    // deleted or notified.
    RemoveStackList(FindByLabel(label));
}

void CStackListManager::MoveStackList(CStackList* list, int distance)
{
    if (MoveItemBy(m_stackLists, list, distance))
    {
        SetModified(true);
        Notify(NOTIFY_LIST);
    }
}

void CStackListManager::ClearStackLists()
{
    if (m_stackLists.empty())
    {
        // An empty collection returns early, so clearing it again sends no notification and leaves
        // the modified flag alone.
        return;
    }
    DeleteItemsDetached(m_stackLists);
    Notify(NOTIFY_LIST);
    SetModified(true);
}

void CStackListManager::Clear()
{
    ClearStackLists();
}

// ---------------------------------------------------------------------------
// Cue lists

void CStackListManager::RemoveCueList(CCueList* list)
{
    OnCueListDeleted(list);
}

void CStackListManager::OnCueListDeleted(const CCueList* list)
{
    for (size_t i = 0; i < m_stackLists.size(); ++i)
    {
        m_stackLists[i]->RemoveCueList(list);
    }
    // Firing or storing the buffer must never reach a list that is gone.
    m_stackBuffer.RemoveCueList(list);
}

void CStackListManager::OnCueListRenamed(const CCueList* list)
{
    if (!list)
    {
        return;
    }
    // The buffer is searched together with every stack of every list, so its items also pick up
    // the new name.
    std::vector<const CStack*> stacks = {&m_stackBuffer};
    for (const CStackList* stackList : m_stackLists)
    {
        for (uint32_t s = 0; s < stackList->GetCountStack(); ++s)
        {
            stacks.push_back(stackList->GetStack(static_cast<int>(s)));
        }
    }
    for (const CStack* stack : stacks)
    {
        for (uint32_t i = 0; i < stack->GetCountItem(); ++i)
        {
            CStackItem* item = stack->GetItem(static_cast<int>(i));
            if (item->GetCueList() == list)
            {
                item->OnCueListRenamed();
            }
        }
    }
}

bool CStackListManager::IsCueListInUse(const CCueList* cueList, const CStackList* asking) const
{
    for (const CStackList* list : m_stackLists)
    {
        // The asking list is skipped so it never blocks itself; a list counts only while it is not
        // stopped and its current stack holds the cue list.
        if (list != asking && list->IsCueListInCurrentStack(cueList))
        {
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------------------
// The stack buffer

CStackItem* CStackListManager::AddToStackBuffer(CCueList* cueList)
{
    return m_stackBuffer.AddItem(cueList, false);
}

void CStackListManager::FireStackBuffer()
{
    m_stackBuffer.Start();
    // Each fire empties the buffer, so the next fire starts from nothing unless items are added
    // again.
    m_stackBuffer.ClearItems(false);
}

CStackList* CStackListManager::StoreStackBuffer(CStackList* list)
{
    if (!list)
    {
        // With no list given, a new list with a unique default label is appended and marked
        // modified.
        list = AddStackList(std::string(), -1, false);
    }
    // The buffer is copied as a new stack at the end of the list and then emptied.
    list->AddStackCopy(m_stackBuffer, false);
    m_stackBuffer.ClearItems(false);
    return list;
}

// ---------------------------------------------------------------------------
// Modified flag

bool CStackListManager::IsModified() const
{
    return m_modified || AnyModified(m_stackLists);
}

void CStackListManager::SetModified(bool modified)
{
    if (IsModified() == modified)
    {
        return;
    }
    m_modified = modified;
    if (!modified)
    {
        ClearModified(m_stackLists);
    }
    Notify(NOTIFY_MODIFIED);
}

// ---------------------------------------------------------------------------
// Messages and digest

bool CStackListManager::DistanceFromValue(const CValue& value, int& distance)
{
    if (value.GetType() != vtFloat)
    {
        return false;
    }
    // Only a float value counts as a distance; any other type is refused without a log entry.
    const float requested = value.GetFloat();
    if (!std::isfinite(requested))
    {
        LogMessage(kSource, "A move by a number that is not finite was ignored");
        return false;
    }
    const double truncated = std::trunc(static_cast<double>(requested));
    // The value is cut towards zero and then limited: 2.7 gives 2, -3.9 gives -3, 1000 gives 512
    // and -1000 gives -512.
    distance = static_cast<int>(std::max(-kMaxMoveDistance, std::min(kMaxMoveDistance, truncated)));
    return true;
}

void CStackListManager::HandleMacro(const CMacro& macro)
{
    switch (macro.GetClassId())
    {
    case TCmdClass::StackListManager:
        HandleOwnMacro(macro);
        break;
    case TCmdClass::StackList:
    case TCmdClass::Stack:
    case TCmdClass::StackItem:
        if (CStackList* list = GetStackList(macro.GetIndex0()))
        {
            list->HandleMacro(macro);
        }
        break;
    default:
        break;
    }
}

void CStackListManager::HandleOwnMacro(const CMacro& macro)
{
    CMacro answer(macro);
    answer.ClearValues();
    CMacroList answers;
    const CValue value = macro.GetValue();
    if (macro.GetCommand() == kCommandAddToStackBuffer)
    {
        // A label that names no cue list still adds an item, which starts
        // nothing: the operator sees what was asked for.
        AddToStackBuffer(m_cueLists ? m_cueLists->FindByLabel(ToValidUtf8(value.GetText())) : nullptr);
        return;
    }
    if (macro.GetCommand() == kCommandStoreStackBuffer)
    {
        // A label that names no list gives null, so storing then creates a new list rather than
        // failing.
        StoreStackBuffer(FindByLabel(ToValidUtf8(value.GetText())));
        return;
    }
    switch (macro.GetCommand())
    {
    case TCmdCommand::GetCount:
        answer.SetValue(CValue(GetCountStackList()));
        answers.Add(answer);
        break;
    case TCmdCommand::Clear:
        ClearStackLists();
        break;
    case TCmdCommand::Add:
        // The first index of the macro is the insert position, and the text is the wanted label,
        // which is made unique.
        AddStackList(ToValidUtf8(value.GetText()), macro.GetIndex0(), false);
        break;
    case TCmdCommand::Remove:
        // An index removes the list there, a string removes the list with that label; an out of
        // range index or any other type does nothing.
        if (value.GetType() == vtUnsigned)
        {
            if (value.GetUnsigned() < m_stackLists.size())
            {
                RemoveStackList(m_stackLists[value.GetUnsigned()]);
            }
        }
        else if (value.GetType() == vtString)
        {
            RemoveStackListByLabel(ToValidUtf8(value.GetString()));
        }
        break;
    case TCmdCommand::Move:
    {
        int distance = 0;
        if (DistanceFromValue(value, distance))
        {
            MoveStackList(GetStackList(macro.GetIndex0()), distance);
        }
        break;
    }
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

CDigest CStackListManager::ComputeDigest()
{
    CDigestBuilder builder;
    builder.AddDigests(m_stackLists);
    return builder.GetDigest();
}

// ---------------------------------------------------------------------------
// Show file

void CStackListManager::WriteXml(TiXmlElement* section)
{
    if (section)
    {
        for (const CStackList* list : m_stackLists)
        {
            TiXmlElement* element = new TiXmlElement(kElementStackList);
            section->LinkEndChild(element);
            list->WriteXml(element);
        }
    }
    // The flag is cleared even when the section is null, since every path ends with the manager
    // counted as saved.
    SetModified(false);
}

void CStackListManager::ReadXml(const TiXmlElement* section)
{
    bool created = false;
    if (section)
    {
        for (const TiXmlNode* node = section->FirstChild(); node; node = node->NextSibling())
        {
            // Comments and stray text are no stack lists: an empty list
            // would appear for each and be saved with the show.
            if (const TiXmlElement* element = node->ToElement())
            {
                // Read lists are added after any that exist already; each add is silent, so a
                // single list notification follows the loop and only when at least one list was
                // created.
                AddStackList(std::string(), -1, true)->ReadXml(element);
                created = true;
            }
        }
    }
    if (created)
    {
        Notify(NOTIFY_LIST);
    }
    // Adding silently left the flag as it was; the loaded lists now match the file, so the manager
    // and every list are marked unmodified.
    SetModified(false);
}
