/*
 * A stack owns its items: it creates them in AddItem and deletes them in RemoveItem, ClearItems
 * and its destructor. Setters change one field and then announce it. A change to label, condition,
 * delay or items also sets the modified flag, while position and state are never written to the
 * show file and do not set it. Playback runs through Advance and then Start, which has each item
 * apply its level and start its cue list. Messages come in through HandleMacro: stack commands are
 * answered here, and item commands are passed to the item picked by the message's third index.
 */
#include "engine/cues/Stack.h"

#include "engine/core/AttributeVocabulary.h"
#include "engine/core/NotifyCode.h"
#include "engine/cues/CueListManager.h"
#include "engine/cues/CueTimeText.h"
#include "engine/cues/StackItem.h"
#include "engine/cues/StackList.h"
#include "util/ItemList.h"
#include "util/Log.h"
#include "util/Utf8.h"

#include <tinyxml.h>

#include <algorithm>

namespace
{
const char* const kSource = "StackList";
// Change codes of a stack that have no name of their own.
const uint32_t kNotifyCondition = 90;

} // namespace

CStack::CStack(CStackList* list, CCueListManager* cueLists)
    : CEnginePart(list, TCmdClass::Stack), m_cueLists(cueLists), m_stackList(list)
{
}

CStack::~CStack()
{
    Notify(NOTIFY_RELEASE);
    // Each item is still listed while it announces its release, so its
    // notification carries its index.
    DeleteItems(m_items);
}

void CStack::Notify(uint32_t code)
{
    // The stack buffer belongs to no stack list; nobody mirrors it.
    if (!m_stackList)
    {
        Invalidate();
        return;
    }
    CMacro macro = MakeNotification(code);
    // The stack list's index and the stack's own index address the change. CStackItem::Notify adds
    // the item index as a third index, and HandleMacro uses that third index to route item
    // messages back.
    macro.SetIndex0(m_stackList->GetIndex());
    macro.SetIndex1(GetIndex());
    CEnginePart::Notify(macro);
}

// ---------------------------------------------------------------------------
// Fields

void CStack::SetLabel(const std::string& label)
{
    if (label == m_label)
    {
        return;
    }
    m_label = label;
    Notify(NOTIFY_LABEL);
    SetModified(true);
}

void CStack::SetCondition(CueCondition condition)
{
    if (condition == m_condition)
    {
        return;
    }
    m_condition = condition;
    SetModified(true);
    Notify(kNotifyCondition);
}

void CStack::SetDelay(const CTimeValue& delay)
{
    const CTimeValue stored = delay.GetSeconds() < 0.0 ? CTimeValue() : delay;
    if (!(stored != m_delay))
    {
        return;
    }
    m_delay = stored;
    SetModified(true);
    Notify(NOTIFY_DELAY);
}

void CStack::SetPosition(const CTimeValue& position)
{
    // No modified flag is set for a change of position. WriteXml does not keep the position, so
    // the show file does not change.
    if (!(position != m_position))
    {
        return;
    }
    m_position = position;
    Notify(NOTIFY_POSITION);
}

void CStack::SetState(CueState state)
{
    if (state == m_state)
    {
        return;
    }
    m_state = state;
    Notify(NOTIFY_STATE);
}

void CStack::Reset()
{
    SetState(csIdle);
    // This goes around SetPosition and its equality check, so the line below is what announces the
    // zero.
    m_position.Reset();
    Notify(NOTIFY_POSITION);
}

// ---------------------------------------------------------------------------
// Playing

void CStack::Advance(float seconds)
{
    // Example: delay 2 s, position 1.5 s, step 0.5 s. The test 1.5 < 2 holds, so nothing fires and
    // the position becomes 2.0. On the next tick the stack fires. With a zero delay it fires on
    // the first tick.
    SetState(csRunning);
    if (!(m_position < m_delay))
    {
        SetState(csFinished);
        Start();
    }
    // The position is announced for any positive step, even when the step could not be converted
    // and the position stayed as it was.
    if (seconds > 0.0f)
    {
        CTimeValue step;
        if (step.SetSeconds(seconds))
        {
            m_position += step;
        }
        Notify(NOTIFY_POSITION);
    }
}

void CStack::Start()
{
    // By index: a cue list started here may set off changes that reach back.
    for (size_t i = 0; i < m_items.size(); ++i)
    {
        CStackItem* item = m_items[i];
        // The level is given before the list is started, so the list starts at that level.
        item->ApplyLevel();
        item->Start();
    }
    if (m_stackList)
    {
        m_stackList->ReleaseOthers(this);
    }
}

void CStack::ApplyLevels()
{
    for (size_t i = 0; i < m_items.size(); ++i)
    {
        m_items[i]->ApplyLevel();
    }
}

void CStack::ReleaseItemsNotIn(const CStack* other)
{
    for (size_t i = 0; i < m_items.size(); ++i)
    {
        CStackItem* item = m_items[i];
        CCueList* cueList = item->GetCueList();
        // Unresolved items have no cue list to release. CStackItem::Release also skips a list that
        // another stack list still holds.
        if (cueList && (!other || other->IndexOfCueList(cueList) == -1))
        {
            item->Release();
        }
    }
}

bool CStack::IsCueListHeldElsewhere(const CCueList* cueList) const
{
    // The stack buffer has no stack list, so it never counts a cue list as held elsewhere.
    return m_stackList && m_stackList->IsCueListHeldElsewhere(cueList);
}

// ---------------------------------------------------------------------------
// Items

CStackItem* CStack::GetItem(int index) const
{
    return ItemAt(m_items, index);
}

int CStack::IndexOfItem(const CStackItem* item) const
{
    return ::IndexOfItem(m_items, item);
}

int CStack::IndexOfCueList(const CCueList* cueList) const
{
    for (size_t i = 0; i < m_items.size(); ++i)
    {
        if (m_items[i]->GetCueList() == cueList)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

CStackItem* CStack::FindItemByLabel(const std::string& label) const
{
    for (CStackItem* item : m_items)
    {
        if (IsSameNameIgnoringCase(item->GetLabel(), label))
        {
            return item;
        }
    }
    return nullptr;
}

CStackItem* CStack::AddItem(CCueList* cueList, bool silent)
{
    // Only a real cue list is tested for duplicates. Any number of unresolved items with a null
    // list can be added, as ReadXml does for each element it reads.
    if (cueList && IndexOfCueList(cueList) != -1)
    {
        return nullptr;
    }
    CStackItem* item = new CStackItem(this, m_cueLists, cueList);
    m_items.push_back(item);
    // Silent adds still invalidate, so the digest covers the new item even when nothing is
    // announced.
    Invalidate();
    if (!silent)
    {
        Notify(NOTIFY_LIST);
        SetModified(true);
    }
    return item;
}

void CStack::CopyItems(const CStack& source)
{
    // The source's cue lists are taken first: the source may be this stack.
    std::vector<CCueList*> cueLists;
    for (const CStackItem* item : source.m_items)
    {
        cueLists.push_back(item->GetCueList());
    }
    ClearItems(true);
    for (CCueList* cueList : cueLists)
    {
        // A source item with no cue list gives a null entry, which AddItem always accepts. The
        // count of items is therefore kept, but that source item's stored label is not carried
        // over.
        AddItem(cueList, true);
    }
    Notify(NOTIFY_LIST);
    SetModified(true);
}

bool CStack::RemoveItem(CStackItem* item)
{
    const int index = IndexOfItem(item);
    if (index < 0)
    {
        return false;
    }
    m_items.erase(m_items.begin() + index);
    delete item;
    Notify(NOTIFY_LIST);
    SetModified(true);
    return true;
}

void CStack::RemoveItemAt(int index)
{
    if (CStackItem* item = GetItem(index))
    {
        RemoveItem(item);
    }
}

void CStack::RemoveItemByLabel(const std::string& label)
{
    RemoveItem(FindItemByLabel(label));
}

void CStack::RemoveCueList(const CCueList* cueList)
{
    // None would match the unresolved items, which no deleted list concerns.
    if (!cueList)
    {
        return;
    }
    // The walk runs backwards so that erasing an item does not shift the items still to be
    // visited. The size guard keeps i valid if a removal shrank the list by more than one.
    for (size_t i = m_items.size(); i-- > 0;)
    {
        if (i < m_items.size() && m_items[i]->GetCueList() == cueList)
        {
            RemoveItem(m_items[i]);
        }
    }
}

void CStack::ClearItems(bool silent)
{
    if (m_items.empty())
    {
        return;
    }
    DeleteItems(m_items);
    Invalidate();
    if (!silent)
    {
        Notify(NOTIFY_LIST);
        SetModified(true);
    }
}

// ---------------------------------------------------------------------------
// Identity and modified flag

int CStack::GetIndex() const
{
    // -1 for the stack buffer, which belongs to no stack list.
    return m_stackList ? m_stackList->IndexOfStack(this) : -1;
}

bool CStack::IsModified() const
{
    return m_modified || AnyModified(m_items);
}

void CStack::SetModified(bool modified)
{
    // This compares with the combined flag. Example: the stack is clean but one item is modified.
    // SetModified(true) returns at once, since IsModified is already true. SetModified(false)
    // clears every item and announces.
    if (IsModified() == modified)
    {
        return;
    }
    m_modified = modified;
    if (!modified)
    {
        ClearModified(m_items);
    }
    Notify(NOTIFY_MODIFIED);
}

// ---------------------------------------------------------------------------
// Messages and digest

void CStack::HandleMacro(const CMacro& macro)
{
    switch (macro.GetClassId())
    {
    case TCmdClass::Stack:
        HandleOwnMacro(macro);
        break;
    case TCmdClass::StackItem:
        // An item message whose third index finds no item is dropped.
        if (CStackItem* item = GetItem(macro.GetIndex2()))
        {
            item->HandleMacro(macro);
        }
        break;
    default:
        break;
    }
}

void CStack::HandleOwnMacro(const CMacro& macro)
{
    // The answer keeps the request's addressing with its values cleared. Replies are gathered and
    // posted together at the end. Setters post no reply, and their change notifications report
    // instead.
    CMacro answer(macro);
    answer.ClearValues();
    CMacroList answers;
    const CValue value = macro.GetValue();
    CTimeValue time;
    auto reply = [&](const CValue& result)
    {
        answer.SetValue(result);
        answers.Add(answer);
    };
    switch (macro.GetCommand())
    {
    case TCmdCommand::GetCount:
        reply(CValue(GetCountItem()));
        break;
    case TCmdCommand::Clear:
        ClearItems(false);
        break;
    case TCmdCommand::GetLabel:
        reply(CValue(m_label));
        break;
    case TCmdCommand::SetLabel:
        SetLabel(ToValidUtf8(value.GetText()));
        break;
    case TCmdCommand::Add:
        // With no manager, or a label that names no cue list, a null list is passed. The item is
        // added with no cue list, and the text is not kept as its label.
        AddItem(m_cueLists ? m_cueLists->FindByLabel(ToValidUtf8(value.GetText())) : nullptr, false);
        break;
    case TCmdCommand::Remove:
        // An Unsigned index is bounds-checked before the cast to int. A String removes the first
        // item whose label matches without regard to case. Values of any other kind are ignored.
        if (value.GetType() == vtUnsigned)
        {
            if (value.GetUnsigned() < m_items.size())
            {
                RemoveItemAt(static_cast<int>(value.GetUnsigned()));
            }
        }
        else if (value.GetType() == vtString)
        {
            RemoveItemByLabel(ToValidUtf8(value.GetString()));
        }
        break;
    case TCmdCommand::GetState:
        reply(CValue(m_state));
        break;
    case TCmdCommand::GetCondition:
        reply(CValue(m_condition));
        break;
    case TCmdCommand::SetCondition:
        // Values above ccondUnknown are refused and logged; ccondUnknown itself is accepted.
        if (value.GetCueCondition() <= ccondUnknown)
        {
            SetCondition(static_cast<CueCondition>(value.GetCueCondition()));
        }
        else
        {
            LogMessage(kSource, "A stack ignored an unknown condition");
        }
        break;
    case TCmdCommand::GetPosition:
        reply(CValue(m_position));
        break;
    case TCmdCommand::ccSetPosition:
        // TakeMessageTime leaves the sign alone, so a negative position is stored as given. A
        // negative delay is turned into zero by SetDelay.
        if (TakeMessageTime(value, time, kSource, "stack"))
        {
            SetPosition(time);
        }
        break;
    case TCmdCommand::GetDelay:
        reply(CValue(m_delay));
        break;
    case TCmdCommand::SetDelay:
        if (TakeMessageTime(value, time, kSource, "stack"))
        {
            SetDelay(time);
        }
        break;
    case TCmdCommand::ccDigest:
        reply(CValue(GetDigest()));
        break;
    default:
        break;
    }
    if (answers.GetCount() > 0)
    {
        Post(answers);
    }
}

CDigest CStack::ComputeDigest()
{
    CDigestBuilder builder;
    // Position and state are covered as well, so the digest changes while the stack plays,
    // although WriteXml keeps neither of them.
    builder.AddTime(m_position);
    builder.AddTime(m_delay);
    builder.AddInt(static_cast<int32_t>(m_state));
    builder.AddInt(static_cast<int32_t>(m_condition));
    builder.AddString(m_label);
    builder.AddDigests(m_items);
    return builder.GetDigest();
}

// ---------------------------------------------------------------------------
// Show file

void CStack::WriteXml(TiXmlElement* element) const
{
    if (!element)
    {
        return;
    }
    element->SetAttribute("label", m_label);
    element->SetAttribute("condition", GetCueConditionName(m_condition));
    // Storage text is what ReadCueTime reads back in ReadXml.
    element->SetAttribute("delay", m_delay.GetStorageText());
    for (const CStackItem* item : m_items)
    {
        TiXmlElement* child = new TiXmlElement("item");
        // The child is linked before the item fills it. LinkEndChild gives the element ownership
        // of the new node.
        element->LinkEndChild(child);
        item->WriteXml(child);
    }
}

void CStack::ReadXml(const TiXmlElement* element)
{
    // Loading is silent: fields are set directly, with no notification and no modified flag. A
    // missing attribute leaves its field as it was, and a malformed delay is logged and the old
    // delay kept.
    ClearItems(true);
    if (!element)
    {
        return;
    }
    if (const char* text = element->Attribute("condition"))
    {
        m_condition = ParseCueCondition(text);
    }
    ReadCueTime(element, "delay", m_delay);
    if (const char* text = element->Attribute("label"))
    {
        m_label = text;
    }
    for (const TiXmlNode* node = element->FirstChild(); node; node = node->NextSibling())
    {
        // Comments and stray text are no items: an empty item would appear
        // for each and be saved with the show.
        if (const TiXmlElement* child = node->ToElement())
        {
            // AddItem never refuses a null cue list, so the pointer it returns here is not null.
            AddItem(nullptr, true)->ReadXml(child);
        }
    }
    Invalidate();
}
