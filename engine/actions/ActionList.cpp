/*
 * Keeps an ordered set of owned actions for one input source and passes each incoming trigger to
 * all of them, then to those in learn mode. Edits such as add, move, remove, copy, relabel and
 * enable notify observers through the CSubject base and mark the list modified, unless the call is
 * silent. The list counts as modified while its own flag or any action's flag is set. Writing it
 * to XML clears both, and reading appends actions from child elements named action.
 */
#include "engine/actions/ActionList.h"

#include "engine/actions/Action.h"
#include "engine/actions/ActionListManager.h"
#include "engine/actions/ActionTrigger.h"
#include "engine/core/NotifyCode.h"
#include "util/ItemList.h"
#include "util/UniqueName.h"

#include <tinyxml.h>

#include <algorithm>

CActionList::CActionList(CActionListManager* manager, ActionSource source, const CActionLinks& links)
    : m_links(links), m_manager(manager), m_source(source)
{
}

CActionList::~CActionList()
{
    // The list owns its actions, so they are deleted with it.
    DeleteItemsDetached(m_actions);
}

CAction* CActionList::AddAction(uint32_t index, bool silent)
{
    CAction* action = new CAction(this, m_links);
    // The predicate reports a name as taken when FindAction finds an action with it.
    action->SetLabel(MakeUniqueNameWith(
        [this](const std::string& name) { return FindAction(name) != nullptr; }, std::string(), "Action"));
    // An index at or past the end appends. AppendAction passes static_cast<uint32_t>(-1), which is
    // 4294967295 and so always past the end.
    if (index < m_actions.size())
    {
        m_actions.insert(m_actions.begin() + index, action);
    }
    else
    {
        m_actions.push_back(action);
    }
    // A silent add neither notifies nor marks the list modified.
    if (!silent)
    {
        Notify(NOTIFY_UNKNOWN);
        SetModified(true);
    }
    return action;
}

void CActionList::FireTrigger(const CActionTrigger& trigger, const CValue& value)
{
    if (m_enabled)
    {
        // By index with the count read again: a task may add or remove
        // actions while the list is being walked.
        for (size_t i = 0; i < m_actions.size(); ++i)
        {
            // A fresh copy for each action, so every action matches against the trigger as it
            // arrived, not through the caller's reference while tasks run.
            const CActionTrigger copy(trigger);
            m_actions[i]->HandleTrigger(copy, value, 0);
        }
    }
    // This is outside the enabled check, so a disabled list still lets its learning actions take
    // the trigger.
    LearnTrigger(trigger);
}

void CActionList::Advance(float seconds)
{
    for (size_t i = 0; i < m_actions.size(); ++i)
    {
        m_actions[i]->Advance(seconds);
    }
}

void CActionList::LearnTrigger(const CActionTrigger& trigger)
{
    for (size_t i = 0; i < m_actions.size(); ++i)
    {
        if (m_actions[i]->IsLearning())
        {
            // Every learning action takes the same trigger and stays learning, so the next trigger
            // replaces it again.
            m_actions[i]->SetTrigger(trigger, false);
        }
    }
}

CAction* CActionList::GetAction(int index) const
{
    return ItemAt(m_actions, index);
}

int CActionList::IndexOfAction(const CAction* action) const
{
    for (size_t i = 0; i < m_actions.size(); ++i)
    {
        if (m_actions[i] == action)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int CActionList::IndexInManager() const
{
    // Returns -1 when the list has no manager, as well as when the manager does not hold it.
    return m_manager ? m_manager->IndexOfList(this) : -1;
}

CAction* CActionList::FindAction(const std::string& label) const
{
    for (CAction* action : m_actions)
    {
        if (ActionNamesEqual(action->GetLabel(), label))
        {
            return action;
        }
    }
    return nullptr;
}

bool CActionList::HasActionLabel(const std::string& label, const CAction* excluded) const
{
    return std::any_of(m_actions.begin(), m_actions.end(),
                       [&](const CAction* action)
                       { return action != excluded && ActionNamesEqual(action->GetLabel(), label); });
}

std::string CActionList::MakeCopyLabel(const std::string& label, const CAction* excluded) const
{
    // The excluded action is skipped in the check, so an action being relabelled does not clash
    // with its own label.
    if (!HasActionLabel(label, excluded))
    {
        return label;
    }
    std::string candidate = "Copy of " + label;
    // Example: with "Strobe" and "Copy of Strobe" both taken, the loop tries "Copy (1) of Strobe"
    // first and returns it if free, otherwise "Copy (2) of Strobe", and so on.
    for (int n = 1; HasActionLabel(candidate, excluded); ++n)
    {
        candidate = "Copy (" + std::to_string(n) + ") of " + label;
    }
    return candidate;
}

void CActionList::MoveAction(CAction* action, int direction)
{
    const int index = IndexOfAction(action);
    // Only single steps, up (-1) or down (1), are accepted. A null or foreign action gives index
    // -1 and stops here.
    if (!action || index < 0 || (direction != -1 && direction != 1))
    {
        return;
    }
    const int other = index + direction;
    // Moving the first action up or the last one down does nothing and sends no notification.
    if (other < 0 || other >= static_cast<int>(m_actions.size()))
    {
        return;
    }
    std::swap(m_actions[static_cast<size_t>(index)], m_actions[static_cast<size_t>(other)]);
    SetModified(true);
    Notify(NOTIFY_UNKNOWN);
}

CAction* CActionList::RemoveActionAt(int index)
{
    CAction* action = GetAction(index);
    if (!action)
    {
        return nullptr;
    }
    // Erased by index only; the action is not deleted here.
    m_actions.erase(m_actions.begin() + index);
    Notify(NOTIFY_UNKNOWN);
    SetModified(true);
    return action;
}

void CActionList::RemoveAction(CAction* action)
{
    // The membership check keeps a pointer this list does not hold from being deleted.
    if (!action || IndexOfAction(action) < 0)
    {
        return;
    }
    m_actions.erase(std::remove(m_actions.begin(), m_actions.end(), action), m_actions.end());
    delete action;
    SetModified(true);
    Notify(NOTIFY_UNKNOWN);
}

void CActionList::RemoveAllActions()
{
    // Notifies and marks the list modified even when it was already empty.
    DeleteItemsDetached(m_actions);
    Notify(NOTIFY_UNKNOWN);
    SetModified(true);
}

void CActionList::CopyFrom(const CActionList& other)
{
    // Copying from itself would delete the very actions it is about to copy.
    if (&other == this)
    {
        return;
    }
    m_source = other.m_source;
    SetLabel(other.m_label);
    // The old actions go first; then one action is appended per source action and filled by
    // CAction::CopyFrom, each append notifying.
    RemoveAllActions();
    for (size_t i = 0; i < other.m_actions.size(); ++i)
    {
        AppendAction(false)->CopyFrom(*other.m_actions[i]);
    }
    SetModified(true);
}

void CActionList::SetLabel(const std::string& label)
{
    // An unchanged label returns early, so no notification or modified mark is raised.
    if (label == m_label)
    {
        return;
    }
    m_label = label;
    Notify(NOTIFY_LABEL);
    SetModified(true);
}

void CActionList::SetEnabled(bool enabled)
{
    if (enabled == m_enabled)
    {
        return;
    }
    m_enabled = enabled;
    Notify(NOTIFY_ENABLED);
    SetModified(true);
}

bool CActionList::IsModified() const
{
    // Dirty when its own flag or any action's flag is set, so an edit inside an action counts
    // without touching this flag.
    return m_modified || AnyModified(m_actions);
}

void CActionList::SetModified(bool modified)
{
    // Setting notifies only on the change from clean to dirty, so repeated edits send a single
    // NOTIFY_MODIFIED. Clearing also clears every action and always notifies.
    if (modified)
    {
        const bool was = m_modified;
        m_modified = true;
        if (!was)
        {
            Notify(NOTIFY_MODIFIED);
        }
        return;
    }
    ClearModified(m_actions);
    m_modified = false;
    Notify(NOTIFY_MODIFIED);
}

bool CActionList::LessByLabel(const CActionList* a, const CActionList* b)
{
    return ActionNameLess(a->GetLabel(), b->GetLabel());
}

void CActionList::WriteXml(TiXmlElement* element)
{
    if (!element)
    {
        return;
    }
    element->SetAttribute("enabled", m_enabled ? "true" : "false");
    element->SetAttribute("label", m_label);
    element->SetAttribute("source", GetActionSourceName(m_source));
    for (CAction* action : m_actions)
    {
        TiXmlElement child("action");
        action->WriteXml(&child);
        element->InsertEndChild(child);
    }
    // Writing counts as saving, so the list and its actions become clean. A null element returns
    // before this and leaves them dirty.
    SetModified(false);
}

void CActionList::ReadXml(const TiXmlNode* node)
{
    const TiXmlElement* element = node ? node->ToElement() : nullptr;
    if (!element)
    {
        return;
    }
    // Only the label is read here, because the source is fixed when the manager creates the list.
    // Actions are appended after any already present.
    if (const char* label = element->Attribute("label"))
    {
        SetLabel(label);
    }
    for (const TiXmlElement* child = element->FirstChildElement("action"); child;
         child = child->NextSiblingElement("action"))
    {
        AppendAction(false)->ReadXml(child);
    }
}
