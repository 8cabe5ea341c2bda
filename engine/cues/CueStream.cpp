#include "engine/cues/CueStream.h"

#include "engine/core/NotifyCode.h"
#include "engine/cues/Cue.h"
#include "engine/cues/CueChange.h"
#include "engine/cues/CueList.h"
#include "engine/cues/CueTarget.h"
#include "engine/patch/FixtureSub.h"
#include "engine/personality/FixtureVocabulary.h"
#include "engine/personality/UnitDefaults.h"
#include "util/ItemList.h"

#include <tinyxml.h>

#include <algorithm>

CCueStream::CCueStream(CCue* cue, TCmdClass notifyClass)
    : CEnginePart(cue, TCmdClass::CueStream), m_cue(cue), m_notifyClass(notifyClass)
{
}

CCueStream::~CCueStream()
{
    Notify(NOTIFY_RELEASE);
    m_running.clear();
    // Each change is still in the list while it announces its release, so
    // its notification carries its index.
    DeleteItems(m_changes);
    DeleteItems(m_temporary);
}

TCmdClass CCueStream::GetChangeNotifyClass() const
{
    return m_notifyClass == TCmdClass::CueStream ? TCmdClass::CueChange : TCmdClass::CueChangeGlobal;
}

// ---------------------------------------------------------------------------
// Stored changes

CCueChange* CCueStream::GetChange(UnitType attribute, bool silent)
{
    if (CCueChange* change = FindChange(attribute))
    {
        return change;
    }
    CCueChange* change = new CCueChange(this, attribute, GetChangeNotifyClass());
    m_changes.push_back(change);
    UpdateAttributes();
    // Silent or not, the interface's mirror must see the new change.
    Invalidate();
    if (!silent)
    {
        Notify(NOTIFY_LIST);
        SetModified(true);
    }
    return change;
}

CCueChange* CCueStream::FindChange(UnitType attribute) const
{
    for (CCueChange* change : m_changes)
    {
        if (change->GetAttribute() == attribute)
        {
            return change;
        }
    }
    return nullptr;
}

bool CCueStream::HasChange(UnitType attribute) const
{
    return FindChange(attribute) != nullptr;
}

CCueChange* CCueStream::GetChangeAt(int index) const
{
    return ItemAt(m_changes, index);
}

int CCueStream::IndexOfChange(const CCueChange* change) const
{
    return IndexOfItem(m_changes, change);
}

void CCueStream::RemoveChange(CCueChange* change)
{
    if (!change || IndexOfChange(change) < 0)
    {
        return;
    }
    m_changes.erase(std::remove(m_changes.begin(), m_changes.end(), change), m_changes.end());
    // A running cue must not advance a change that is gone.
    m_running.erase(std::remove(m_running.begin(), m_running.end(), change), m_running.end());
    delete change;
    UpdateAttributes();
    Notify(NOTIFY_LIST);
    SetModified(true);
}

void CCueStream::RemoveAttribute(UnitType attribute)
{
    RemoveChange(FindChange(attribute));
}

void CCueStream::Clear()
{
    m_running.clear();
    DeleteItemsDetached(m_changes);
    UpdateAttributes();
    Notify(NOTIFY_LIST);
    SetModified(true);
}

UnitType CCueStream::GetAttribute(int index) const
{
    return index >= 0 && index < static_cast<int>(m_attributes.size())
               ? m_attributes[static_cast<size_t>(index)]
               : utParked;
}

void CCueStream::UpdateAttributes()
{
    m_attributes.clear();
    for (const CCueChange* change : m_changes)
    {
        const UnitType attribute = change->GetAttribute();
        if (attribute != utParked &&
            std::find(m_attributes.begin(), m_attributes.end(), attribute) == m_attributes.end())
        {
            m_attributes.push_back(attribute);
        }
    }
    if (m_cue)
    {
        m_cue->UpdateAttributes();
    }
}

// ---------------------------------------------------------------------------
// Run

void CCueStream::Reset()
{
    for (CCueChange* change : m_changes)
    {
        change->Reset();
    }
    m_running.clear();
    DeleteItems(m_temporary);
    m_runStarted = false;
}

void CCueStream::StopAttribute(UnitType attribute)
{
    for (CCueChange* change : m_changes)
    {
        if (change->GetAttribute() == attribute)
        {
            change->Stop();
        }
    }
}

void CCueStream::JumpToEnd(CCueTarget* target)
{
    for (CCueChange* change : m_changes)
    {
        change->JumpToEnd(target);
    }
}

void CCueStream::AddTemporaryDefaults(CCueTarget* target)
{
    const CCueList* list = GetCueList();
    if (!list)
    {
        return;
    }
    const int index = GetIndex();
    const CFixtureSub* sub = target->GetFixtureSub();
    const FixtureClass fixtureClass = sub ? sub->PeekPersRef().GetFixtureClass() : fcUnknown;
    for (uint32_t kind = 0; kind < utParked; ++kind)
    {
        const UnitType attribute = static_cast<UnitType>(kind);
        if (!list->UsesAttribute(attribute, index) || HasChange(attribute))
        {
            continue;
        }
        CCueChange* change = new CCueChange(this, attribute, GetChangeNotifyClass());
        CValue value;
        GetDefaultUnitValue(fixtureClass, attribute, value);
        change->SetArgument(value);
        m_temporary.push_back(change);
    }
}

int CCueStream::Advance(float position, CCueTarget* target)
{
    int result = kRunning;
    if (target && !m_runStarted)
    {
        m_runStarted = true;
        m_running = m_changes;
        // The first cue of a list brings back to their defaults whatever
        // the later cues change on this target and it does not.
        if (m_cue && m_cue->GetIndex() == 0)
        {
            AddTemporaryDefaults(target);
        }
        result = kStarted;
    }
    for (size_t i = m_running.size(); i-- > 0;)
    {
        if (m_running[i]->Advance(position, target) == CCueChange::kDone)
        {
            m_running.erase(m_running.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    for (size_t i = m_temporary.size(); i-- > 0;)
    {
        if (m_temporary[i]->Advance(position, target) == CCueChange::kDone)
        {
            delete m_temporary[i];
            m_temporary.erase(m_temporary.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    return m_running.empty() && m_temporary.empty() ? static_cast<int>(kDone) : result;
}

// ---------------------------------------------------------------------------
// Place in the tree

int CCueStream::GetIndex() const
{
    return m_cue ? m_cue->IndexOfStream(this) : -1;
}

CCueList* CCueStream::GetCueList() const
{
    return m_cue ? m_cue->GetCueList() : nullptr;
}

bool CCueStream::IsModified() const
{
    return m_modified || AnyModified(m_changes);
}

void CCueStream::SetModified(bool modified)
{
    m_modified = modified;
    if (modified)
    {
        if (m_cue)
        {
            m_cue->SetModified(true);
        }
        return;
    }
    ClearModified(m_changes);
}

void CCueStream::Notify(uint32_t code)
{
    CMacro macro = MakeNotification(code);
    macro.SetClassId(m_notifyClass);
    const CCueList* list = GetCueList();
    macro.SetIndex0(list ? list->GetIndex() : -1);
    macro.SetIndex1(m_cue ? m_cue->GetIndex() : -1);
    macro.SetIndex2(GetIndex());
    CEnginePart::Notify(macro);
}

// ---------------------------------------------------------------------------
// Messages and digest

void CCueStream::HandleMacro(const CMacro& macro)
{
    const TCmdClass classId = macro.GetClassId();
    if (classId == TCmdClass::CueChange || classId == TCmdClass::CueChangeGlobal)
    {
        if (CCueChange* change = GetChangeAt(macro.GetIndex3()))
        {
            change->HandleMacro(macro);
        }
        return;
    }
    if (classId != TCmdClass::CueStream && classId != TCmdClass::CueStreamGlobal)
    {
        return;
    }
    CMacro answer(macro);
    answer.ClearValues();
    CMacroList answers;
    switch (macro.GetCommand())
    {
    case TCmdCommand::GetCount:
        answer.SetValue(CValue(GetCountChange()));
        answers.Add(answer);
        break;
    case TCmdCommand::Add:
    {
        // Only real attribute kinds: no-attribute and anything past it would
        // reach the fade table and the fixtures' merges.
        const uint32_t kind = macro.GetValue().GetUnsigned();
        if (kind < utParked)
        {
            GetChange(static_cast<UnitType>(kind), false)->SetArgument(macro.GetSecondValue());
        }
        break;
    }
    case TCmdCommand::RemoveAttribute:
    {
        // One cell of a cue emptied again (the undo of a value given to a
        // stream that held none): the same kinds as Add.
        const uint32_t kind = macro.GetValue().GetUnsigned();
        if (kind < utParked)
        {
            if (m_cue)
            {
                m_cue->RemoveStreamAttribute(GetIndex(), static_cast<UnitType>(kind));
            }
            else
            {
                RemoveAttribute(static_cast<UnitType>(kind));
            }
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

CDigest CCueStream::ComputeDigest()
{
    CDigestBuilder builder;
    builder.AddDigests(m_changes);
    return builder.GetDigest();
}

// ---------------------------------------------------------------------------
// Show file

void CCueStream::WriteXml(TiXmlElement* element)
{
    if (!element)
    {
        return;
    }
    // Saved in kind order, and kept in it: after a save the change indexes
    // follow the kinds.
    const std::vector<CCueChange*> before = m_changes;
    std::stable_sort(m_changes.begin(), m_changes.end(),
                     [](const CCueChange* a, const CCueChange* b)
                     { return a->GetAttribute() < b->GetAttribute(); });
    if (m_changes != before)
    {
        // The kinds' order of first use follows, and whoever mirrors the
        // changes by index must hear that they moved.
        UpdateAttributes();
        Invalidate();
        Notify(NOTIFY_LIST);
    }
    for (CCueChange* change : m_changes)
    {
        TiXmlElement* child = new TiXmlElement("change");
        element->LinkEndChild(child);
        change->WriteXml(child);
    }
}

void CCueStream::ReadXml(const TiXmlElement* element)
{
    if (!element)
    {
        return;
    }
    for (const TiXmlNode* node = element->FirstChild(); node; node = node->NextSibling())
    {
        // Comments and stray text are not changes.
        const TiXmlElement* child = node->ToElement();
        if (!child)
        {
            continue;
        }
        // A change that names no attribute is overwritten by the next one
        // that names none either; a change that names one always starts
        // afresh, so it never inherits the times or value of a broken one.
        // The attribute set is rebuilt once, after the last.
        const char* name = child->Attribute("attribute");
        const bool named = name && ParseUnitType(name) != utParked;
        CCueChange* change = named ? nullptr : FindChange(utParked);
        if (!change)
        {
            change = new CCueChange(this, utParked, GetChangeNotifyClass());
            m_changes.push_back(change);
        }
        change->ReadXml(child);
    }
    UpdateAttributes();
    Invalidate();
}
