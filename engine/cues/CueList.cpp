#include "engine/cues/CueList.h"

#include "engine/core/EngineServices.h"
#include "engine/core/NotifyCode.h"
#include "engine/core/Options.h"
#include "engine/cues/Cue.h"
#include "engine/cues/CueListManager.h"
#include "engine/cues/CueTarget.h"
#include "engine/patch/FixtureSub.h"

#include <algorithm>
#include <cmath>

namespace
{
// Change codes of a list that have no name of their own.
const uint32_t kNotifyAttack = 66;
const uint32_t kNotifyChase = 109;
const uint32_t kNotifyTempoDivider = 116;
const uint32_t kNotifyFlash = 151;
const uint32_t kNotifyLevel = 300;
const int kHolderFader = 0;
} // namespace

CCueList::CCueList(CEngineServices* engine, CCueListManager* manager, CFixtureManager* fixtures,
                   COptions* options, const std::string& label, TCmdClass classId)
    : CEnginePart(manager, classId), m_engine(engine), m_label(label), m_manager(manager),
      m_fixtures(fixtures), m_options(options)
{
    if (m_options)
    {
        m_releaseTime = m_options->GetRelease();
    }
}

CCueList::~CCueList()
{
    Notify(NOTIFY_RELEASE);
    m_running.clear();
    // Each cue and target is still in its list while it announces its
    // release, so its notification carries its index.
    while (!m_cues.empty())
    {
        delete m_cues.back();
        m_cues.pop_back();
    }
    while (!m_targets.empty())
    {
        delete m_targets.back();
        m_targets.pop_back();
    }
    if (m_engine)
    {
        m_engine->OnCueListDeleted(this);
    }
}

TCmdClass CCueList::GetCueNotifyClass() const
{
    return GetClassId() == TCmdClass::CueList ? TCmdClass::Cue : TCmdClass::CueGlobal;
}

TCmdClass CCueList::GetTargetNotifyClass() const
{
    return GetClassId() == TCmdClass::CueList ? TCmdClass::CueTarget : TCmdClass::CueTargetGlobal;
}

// ---------------------------------------------------------------------------
// Identity

int CCueList::GetIndex() const
{
    if (!m_manager)
    {
        return -1;
    }
    return GetClassId() == TCmdClass::CueListGlobal ? m_manager->IndexOfGlobalList(this)
                                                    : m_manager->IndexOfCueList(this);
}

void CCueList::SetLabel(const std::string& label)
{
    if (label == m_label)
    {
        return;
    }
    m_label = label;
    SetModified(true);
    Notify(NOTIFY_LABEL);
}

bool CCueList::IsModified() const
{
    if (m_modified)
    {
        return true;
    }
    for (const CCue* cue : m_cues)
    {
        if (cue->IsModified())
        {
            return true;
        }
    }
    for (const CCueTarget* target : m_targets)
    {
        if (target->IsModified())
        {
            return true;
        }
    }
    return false;
}

void CCueList::SetModified(bool modified)
{
    if (IsModified() == modified)
    {
        return;
    }
    m_modified = modified;
    if (!modified)
    {
        for (CCue* cue : m_cues)
        {
            cue->SetModified(false);
        }
        for (CCueTarget* target : m_targets)
        {
            target->SetModified(false);
        }
    }
    Notify(NOTIFY_MODIFIED);
}

void CCueList::Notify(uint32_t code)
{
    CMacro macro = MakeNotification(code);
    macro.SetIndex0(GetIndex());
    CEnginePart::Notify(macro);
}

// ---------------------------------------------------------------------------
// Cues

CCue* CCueList::GetCue(int index) const
{
    return index >= 0 && index < static_cast<int>(m_cues.size()) ? m_cues[static_cast<size_t>(index)]
                                                                 : nullptr;
}

int CCueList::IndexOfCue(const CCue* cue) const
{
    const auto found = std::find(m_cues.begin(), m_cues.end(), cue);
    return found == m_cues.end() ? -1 : static_cast<int>(found - m_cues.begin());
}

CCue* CCueList::InsertCue(int position, bool record, bool silent)
{
    CCue* cue = new CCue(this, GetCountTarget(), GetCueNotifyClass(), m_options);
    if (position < 0 || position >= static_cast<int>(m_cues.size()))
    {
        m_cues.push_back(cue);
    }
    else
    {
        m_cues.insert(m_cues.begin() + position, cue);
    }
    Invalidate();
    if (!silent)
    {
        Notify(NOTIFY_LIST);
        SetModified(true);
    }
    if (record && m_manager)
    {
        m_manager->RecordIntoCue(cue, false);
    }
    return cue;
}

// ---------------------------------------------------------------------------
// Targets

CCueTarget* CCueList::GetTarget(int index) const
{
    return index >= 0 && index < static_cast<int>(m_targets.size()) ? m_targets[static_cast<size_t>(index)]
                                                                    : nullptr;
}

int CCueList::IndexOfTarget(const CCueTarget* target) const
{
    const auto found = std::find(m_targets.begin(), m_targets.end(), target);
    return found == m_targets.end() ? -1 : static_cast<int>(found - m_targets.begin());
}

CCueTarget* CCueList::FindTarget(const std::string& label) const
{
    for (CCueTarget* target : m_targets)
    {
        if (IsSameNameIgnoringCase(target->GetLabel(), label))
        {
            return target;
        }
    }
    return nullptr;
}

CCueTarget* CCueList::FindTargetBySub(const CFixtureSub* sub) const
{
    for (CCueTarget* target : m_targets)
    {
        if (target->GetFixtureSub() == sub)
        {
            return target;
        }
    }
    return nullptr;
}

CCueTarget* CCueList::AddTarget(const std::string& label, bool silent)
{
    CCueTarget* target = new CCueTarget(this, label, GetTargetNotifyClass(), m_fixtures);
    m_targets.push_back(target);
    target->Bind(false);
    Invalidate();
    if (!silent)
    {
        Notify(NOTIFY_TARGET);
        SetModified(true);
    }
    for (CCue* cue : m_cues)
    {
        cue->AddStream(false);
    }
    return target;
}

CCueTarget* CCueList::AddTargetForSub(CFixtureSub* sub, bool silent)
{
    return sub ? AddTarget(sub->GetName(), silent) : nullptr;
}

void CCueList::RemoveTarget(CCueTarget* target)
{
    const int index = IndexOfTarget(target);
    if (index < 0)
    {
        return;
    }
    m_targets.erase(m_targets.begin() + index);
    delete target;
    for (CCue* cue : m_cues)
    {
        cue->RemoveStreamAt(index);
    }
    Notify(NOTIFY_TARGET);
    SetModified(true);
}

void CCueList::BindTargets(CFixtureSub* sub, bool silent)
{
    for (CCueTarget* target : m_targets)
    {
        if (!target->GetFixtureSub() || target->GetFixtureSub() == sub || !sub)
        {
            target->Bind(silent);
        }
    }
    // One target per name: the last of each name survives.
    std::vector<std::string> seen;
    for (size_t i = m_targets.size(); i-- > 0;)
    {
        CCueTarget* target = m_targets[i];
        if (std::find(seen.begin(), seen.end(), target->GetLabel()) != seen.end())
        {
            RemoveTarget(target);
        }
        else
        {
            seen.push_back(target->GetLabel());
        }
    }
}

void CCueList::UnbindSub(const CFixtureSub* sub)
{
    for (CCueTarget* target : m_targets)
    {
        if (target->GetFixtureSub() == sub)
        {
            target->Unbind();
        }
    }
}

// ---------------------------------------------------------------------------
// Attribute set

void CCueList::UpdateAttributes()
{
    m_attributes.clear();
    for (const CCue* cue : m_cues)
    {
        for (uint32_t i = 0; i < cue->GetCountAttribute(); ++i)
        {
            const UnitType attribute = cue->GetAttribute(static_cast<int>(i));
            if (std::find(m_attributes.begin(), m_attributes.end(), attribute) == m_attributes.end())
            {
                m_attributes.push_back(attribute);
            }
        }
    }
    m_primaryKnown = false;
}

bool CCueList::HasAttribute(UnitType attribute) const
{
    return std::find(m_attributes.begin(), m_attributes.end(), attribute) != m_attributes.end();
}

UnitType CCueList::GetAttribute(int index) const
{
    return index >= 0 && index < static_cast<int>(m_attributes.size())
               ? m_attributes[static_cast<size_t>(index)]
               : utParked;
}

UnitType CCueList::GetPrimaryAttribute()
{
    if (m_primaryKnown)
    {
        return m_primaryAttribute;
    }
    m_primaryAttribute = m_attributes.empty() ? utParked : m_attributes.front();
    for (UnitType candidate : {utDimmer, utColourRgb, utColourCmy, utShape, utPosition, utIris})
    {
        if (HasAttribute(candidate))
        {
            m_primaryAttribute = candidate;
            break;
        }
    }
    m_primaryKnown = true;
    return m_primaryAttribute;
}

// ---------------------------------------------------------------------------
// Run state

void CCueList::SetState(CueListState state)
{
    if (state == m_state)
    {
        return;
    }
    m_state = state;
    Notify(NOTIFY_STATE);
}

void CCueList::Stop()
{
    if (m_state == clsStopped)
    {
        return;
    }
    SetState(clsStopped);
    m_currentCue = 0;
    m_running.clear();
    for (CCueTarget* target : m_targets)
    {
        target->Clear();
    }
    for (CCue* cue : m_cues)
    {
        cue->Reset();
    }
}

// ---------------------------------------------------------------------------
// Chase timing

void CCueList::SetChase(bool chase)
{
    if (chase == m_chase)
    {
        return;
    }
    m_chase = chase;
    Notify(kNotifyChase);
    SetModified(true);
}

void CCueList::SetAttack(float attack)
{
    if (!std::isfinite(attack) || attack == m_attack)
    {
        return;
    }
    m_attack = attack;
    Notify(kNotifyAttack);
    SetModified(true);
}

void CCueList::SetTempoDivider(uint32_t divider)
{
    if (divider == m_tempoDivider)
    {
        return;
    }
    m_tempoDivider = divider;
    Notify(kNotifyTempoDivider);
}

void CCueList::SetBeatPeriod(float eighth)
{
    if (std::isfinite(eighth))
    {
        m_stepTime = eighth * static_cast<float>(GetTempoDivisionFactor(m_tempoDivider));
    }
}

// ---------------------------------------------------------------------------
// Level, flash, holders

float CCueList::GetLevel() const
{
    return m_heldByFader ? m_level : 1.0f;
}

void CCueList::SetLevel(float level)
{
    if (!std::isfinite(level))
    {
        return;
    }
    const float clamped = std::min(1.0f, std::max(0.0f, level));
    if (clamped == m_level)
    {
        return;
    }
    m_level = clamped;
    if (m_heldByFader)
    {
        PushToTargets(GetPrimaryAttribute());
    }
    Notify(kNotifyLevel);
}

void CCueList::SetFlash(bool flash)
{
    if (flash == m_flash)
    {
        return;
    }
    m_flash = flash;
    PushToTargets(utParked);
    Notify(kNotifyFlash);
}

void CCueList::AddHolder(int kind)
{
    m_holders.push_back(kind);
    m_heldByFader = std::find(m_holders.begin(), m_holders.end(), kHolderFader) != m_holders.end();
}

void CCueList::RemoveHolder(int kind)
{
    const auto found = std::find(m_holders.begin(), m_holders.end(), kind);
    if (found == m_holders.end())
    {
        return;
    }
    m_holders.erase(found);
    m_heldByFader = std::find(m_holders.begin(), m_holders.end(), kHolderFader) != m_holders.end();
    if (m_holders.empty())
    {
        Stop();
    }
}

// ---------------------------------------------------------------------------
// Services for the cues

void CCueList::PushToTargets(UnitType attribute)
{
    for (CCueTarget* target : m_targets)
    {
        target->PushStored(attribute);
    }
}

void CCueList::StopAttributeInOlderCues(const CCueTarget* target, UnitType attribute, const CCue* cue)
{
    if (m_running.size() < 2 || m_running.back() != cue)
    {
        return;
    }
    for (CCue* older : m_running)
    {
        if (older != cue)
        {
            older->StopAttribute(target, attribute);
        }
    }
}

bool CCueList::UsesAttribute(UnitType attribute, int streamIndex) const
{
    for (const CCue* cue : m_cues)
    {
        if (cue->HasChange(attribute, streamIndex))
        {
            return true;
        }
    }
    return false;
}

void CCueList::JumpCurrentCueToEnd()
{
    if (CCue* cue = GetCue(m_currentCue))
    {
        cue->JumpToEnd();
    }
}

// ---------------------------------------------------------------------------
// Messages and digest

void CCueList::HandleMacro(const CMacro& macro)
{
    switch (macro.GetClassId())
    {
    case TCmdClass::CueList:
    case TCmdClass::CueListGlobal:
        HandleOwnMacro(macro);
        break;
    case TCmdClass::CueTarget:
    case TCmdClass::CueTargetGlobal:
        if (CCueTarget* target = GetTarget(macro.GetIndex1()))
        {
            target->HandleMacro(macro);
        }
        break;
    case TCmdClass::Cue:
    case TCmdClass::CueStream:
    case TCmdClass::CueChange:
    case TCmdClass::CueGlobal:
    case TCmdClass::CueStreamGlobal:
    case TCmdClass::CueChangeGlobal:
        if (CCue* cue = GetCue(macro.GetIndex1()))
        {
            cue->HandleMacro(macro);
        }
        break;
    default:
        break;
    }
}

void CCueList::HandleOwnMacro(const CMacro& macro)
{
    AnswerDigest(macro);
}

CDigest CCueList::ComputeDigest()
{
    CDigestBuilder builder;
    builder.AddString(m_label);
    builder.AddTime(m_releaseTime);
    builder.AddInt(m_loop ? 1 : 0);
    builder.AddInt(m_chase ? 1 : 0);
    for (CCue* cue : m_cues)
    {
        builder.AddDigest(cue->GetDigest());
    }
    for (CCueTarget* target : m_targets)
    {
        builder.AddDigest(target->GetDigest());
    }
    return builder.GetDigest();
}

// Stand-ins until the cue-list playback lands

void CCueList::Go() {}

void CCueList::JumpTo(uint32_t) {}

void CCueList::Release() {}
