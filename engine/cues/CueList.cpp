/*
 * Owns a list's cues and targets and keeps every cue, the release cue included, holding one stream
 * per target, in the same order as the targets. Playback is driven from outside: Go, GoBack,
 * JumpTo, Release and Stop choose which cues sit in m_running, then Update advances them once per
 * tick and hands each finished cue on to its successor. OnBeat and SetBeatPeriod set the chase
 * step length that Update uses to carry overshoot from one step to the next. Messages reach the
 * list, its targets or its cues through HandleMacro, and the show file is written and read as XML,
 * with target binding and stream fitting done after reading.
 */
#include "engine/cues/CueList.h"

#include "engine/core/EngineServices.h"
#include "engine/core/NotifyCode.h"
#include "engine/core/Options.h"
#include "engine/cues/Cue.h"
#include "engine/cues/CueListManager.h"
#include "engine/cues/CueStream.h"
#include "engine/cues/CueChange.h"
#include "engine/cues/CueTarget.h"
#include "engine/cues/CueTimeText.h"
#include "engine/patch/FixtureSub.h"
#include "engine/personality/UnitDefaults.h"
#include "util/ItemList.h"
#include "util/Log.h"
#include "util/Utf8.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// Change codes of a list that have no name of their own.
const uint32_t kNotifyRead = 0;
const uint32_t kNotifyAttack = 66;
const uint32_t kNotifyCurrentCue = 92;
const uint32_t kNotifyChase = 109;
const uint32_t kNotifyTempoDivider = 116;
const uint32_t kNotifyFlash = 151;
const uint32_t kNotifyReleaseTime = 196;
const uint32_t kNotifyLevel = 300;
// The holder kind that makes the list's level count; see AddHolder and GetLevel.
const int kHolderFader = 0;
const char* const kSource = "CueList";

// The places of a move request: a finite number truncated toward zero.
// Anything that does not fit the move's range is refused.
bool TakePlaces(const CValue& value, int& places)
{
    // For example 3.9 gives 3 and -2.7 gives -2, while 512, -600, infinity and NaN are refused.
    const float given = value.GetFloat();
    if (!std::isfinite(given) || std::fabs(given) >= 512.0f)
    {
        return false;
    }
    places = static_cast<int>(given);
    return true;
}
} // namespace

CCueList::CCueList(CEngineServices* engine, CCueListManager* manager, CFixtureManager* fixtures,
                   COptions* options, const std::string& label, TCmdClass classId)
    : CEnginePart(manager, classId), m_engine(engine), m_label(label), m_manager(manager),
      m_fixtures(fixtures), m_options(options)
{
    // Without options the release time keeps its member default.
    if (m_options)
    {
        m_releaseTime = m_options->GetRelease();
    }
}

CCueList::~CCueList()
{
    // The release is announced before anything is torn down, while the list still has its index.
    Notify(NOTIFY_RELEASE);
    // Running cues are dropped first so that deleting the cues cannot leave m_running pointing at
    // freed cues.
    m_running.clear();
    DeleteReleaseCue();
    // Each cue and target is still in its list while it announces its
    // release, so its notification carries its index.
    DeleteItems(m_cues);
    DeleteItems(m_targets);
    // The engine unbinds the list from its playbacks, whose last holder
    // stops it: by now there is nothing left for the stop to touch.
    m_attributes.clear();
    if (m_engine)
    {
        // Called last, once the list holds no cues, targets or attributes.
        m_engine->OnCueListDeleted(this);
    }
}

TCmdClass CCueList::GetCueNotifyClass() const
{
    // A local list gives its cues the local class; every other list, the global one included,
    // gives them the global class, so messages come back to the right kind of list.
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
    // Global lists and local lists are counted separately by the manager, so the index is only
    // meaningful within its own kind.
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
    // The list counts as modified when its own flag is set or any cue or target is.
    return m_modified || AnyModified(m_cues) || AnyModified(m_targets);
}

void CCueList::SetModified(bool modified)
{
    // Compared with the combined state, so setting the flag to what is already reported does
    // nothing and sends no notification.
    if (IsModified() == modified)
    {
        return;
    }
    m_modified = modified;
    // Clearing clears every cue and target as well; setting only sets the list's own flag.
    if (!modified)
    {
        ClearModified(m_cues);
        ClearModified(m_targets);
    }
    Notify(NOTIFY_MODIFIED);
}

void CCueList::Notify(uint32_t code)
{
    CMacro macro = MakeNotification(code);
    // Every list notification carries the list's index, which is -1 when the list has no manager.
    macro.SetIndex0(GetIndex());
    CEnginePart::Notify(macro);
}

// ---------------------------------------------------------------------------
// Cues

CCue* CCueList::GetCue(int index) const
{
    return ItemAt(m_cues, index);
}

int CCueList::IndexOfCue(const CCue* cue) const
{
    return IndexOfItem(m_cues, cue);
}

CCue* CCueList::InsertCue(int position, bool record, bool silent)
{
    // The new cue gets one stream per current target, keeping the streams parallel to the targets.
    CCue* cue = new CCue(this, GetCountTarget(), GetCueNotifyClass(), m_options);
    InsertItemAt(m_cues, cue, position);
    Invalidate();
    // Silent inserts, as used while reading a file, neither notify nor mark the list modified.
    if (!silent)
    {
        Notify(NOTIFY_LIST);
        SetModified(true);
    }
    // Recording fills the new cue from the current output through the manager; it needs a manager
    // and is skipped without one.
    if (record && m_manager)
    {
        m_manager->RecordIntoCue(cue, false);
    }
    return cue;
}

void CCueList::RemoveCue(CCue* cue)
{
    // A cue that is not in this list is ignored.
    const int index = IndexOfCue(cue);
    if (index < 0)
    {
        return;
    }
    // Removing a cue stops the whole list first, so no playback keeps going across the changed
    // order.
    Stop();
    // A Paused list may still name the cue as running.
    RemoveRunning(cue);
    m_cues.erase(m_cues.begin() + index);
    delete cue;
    // The cue may have been the only user of some attributes, so the attribute set is built again.
    UpdateAttributes();
    Notify(NOTIFY_LIST);
    SetModified(true);
}

void CCueList::MoveCue(CCue* cue, int places)
{
    // A move that is refused, or a cue not in the list, changes nothing and sends nothing.
    if (IndexOfCue(cue) < 0 || !MoveItemBy(m_cues, cue, places))
    {
        return;
    }
    // The order of first use decides the attribute set's order.
    UpdateAttributes();
    SetModified(true);
    Notify(NOTIFY_LIST);
}

void CCueList::ClearCues()
{
    if (m_cues.empty())
    {
        return;
    }
    // Stop and clearing m_running come before deletion so that no running entry outlives its cue.
    Stop();
    m_running.clear();
    DeleteItems(m_cues);
    UpdateAttributes();
    Notify(NOTIFY_LIST);
    SetModified(true);
}

// ---------------------------------------------------------------------------
// Targets

CCueTarget* CCueList::GetTarget(int index) const
{
    return ItemAt(m_targets, index);
}

int CCueList::IndexOfTarget(const CCueTarget* target) const
{
    return IndexOfItem(m_targets, target);
}

CCueTarget* CCueList::FindTarget(const std::string& label) const
{
    for (CCueTarget* target : m_targets)
    {
        // Names match without regard to case, so "Spot" finds a target labelled "SPOT".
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
    // A new target is bound by its label right away, silently; AddTarget itself does not check for
    // a duplicate name.
    CCueTarget* target = new CCueTarget(this, label, GetTargetNotifyClass(), m_fixtures);
    m_targets.push_back(target);
    target->Bind(false);
    Invalidate();
    if (!silent)
    {
        Notify(NOTIFY_TARGET);
        SetModified(true);
    }
    // Each cue gains a stream at the new last index, matching the target's position in m_targets.
    for (CCue* cue : m_cues)
    {
        cue->AddStream(silent);
    }
    if (m_releaseCue)
    {
        // The release cue is kept in step silently, as it is not one of the list's saved cues.
        m_releaseCue->AddStream(true);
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
    // The stream at the same index leaves every cue and the release cue, so later streams move
    // down exactly as the later targets do.
    m_targets.erase(m_targets.begin() + index);
    delete target;
    for (CCue* cue : m_cues)
    {
        cue->RemoveStreamAt(index);
    }
    if (m_releaseCue)
    {
        m_releaseCue->RemoveStreamAt(index);
    }
    Notify(NOTIFY_TARGET);
    SetModified(true);
}

void CCueList::ClearTargets()
{
    if (m_targets.empty())
    {
        return;
    }
    // With the targets gone, every cue, the release cue included, loses all its streams so no
    // stream is left without a target.
    DeleteItems(m_targets);
    for (CCue* cue : m_cues)
    {
        cue->ClearStreams(false);
    }
    if (m_releaseCue)
    {
        m_releaseCue->ClearStreams(true);
    }
    Invalidate();
    Notify(NOTIFY_TARGET);
    SetModified(true);
}

void CCueList::BindTargets(CFixtureSub* sub, bool silent)
{
    for (CCueTarget* target : m_targets)
    {
        // A target is rebound when it is unbound, when it is bound to the given sub, or, with a
        // null sub, in every case.
        if (!target->GetFixtureSub() || target->GetFixtureSub() == sub || !sub)
        {
            target->Bind(silent);
        }
    }
    // One target per name: the last of each name survives, and its stream
    // goes from every cue with it.
    std::vector<std::string> seen;
    // Walking down from the end keeps the indices still to be visited valid, since RemoveTarget
    // only shifts the targets above the one removed. For labels A, B, A the last A is seen first
    // and kept, and the first A is removed.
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

void CCueList::FitStreamsToTargets()
{
    const uint32_t targets = GetCountTarget();
    // A copy, so the release cue can be fitted alongside the cues without being added to m_cues.
    std::vector<CCue*> cues = m_cues;
    if (m_releaseCue)
    {
        cues.push_back(m_releaseCue);
    }
    bool fitted = false;
    for (CCue* cue : cues)
    {
        // Missing streams are added at the end and surplus ones are removed from the end, so a cue
        // with 5 streams and 3 targets loses its streams 4 and 3.
        while (cue->GetCountStream() < targets)
        {
            cue->AddStream(true);
            fitted = true;
        }
        while (cue->GetCountStream() > targets)
        {
            cue->RemoveStreamAt(static_cast<int>(cue->GetCountStream()) - 1);
            fitted = true;
        }
    }
    if (fitted)
    {
        LogMessage(kSource, "Cue list \"" + m_label +
                                "\": cues whose streams did not match the targets were given one per target");
    }
}

// ---------------------------------------------------------------------------
// Attribute set

void CCueList::UpdateAttributes()
{
    // Rebuilt from scratch in cue order: each attribute is placed where it is first used, so cues
    // using {B, A} and then {A, C} give B, A, C.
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
    // The primary attribute depends on the set, so its cached value is dropped.
    m_primaryKnown = false;
}

bool CCueList::HasAttribute(UnitType attribute) const
{
    return std::find(m_attributes.begin(), m_attributes.end(), attribute) != m_attributes.end();
}

UnitType CCueList::GetAttribute(int index) const
{
    // An index out of range gives utParked rather than failing.
    return index >= 0 && index < static_cast<int>(m_attributes.size())
               ? m_attributes[static_cast<size_t>(index)]
               : utParked;
}

UnitType CCueList::GetPrimaryAttribute()
{
    // Cached until UpdateAttributes clears m_primaryKnown.
    if (m_primaryKnown)
    {
        return m_primaryAttribute;
    }
    // The first attribute found in the fixed order below wins; if none of them is used, the first
    // attribute of the set is taken. A set {utPosition, utDimmer} gives utDimmer.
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
// Running

void CCueList::Update(float seconds, bool breakFlag)
{
    // Once m_advanced is set, further calls do nothing; it is set here and not cleared in this
    // file, so it limits the list to one advance until something outside clears it.
    if (m_advanced)
    {
        return;
    }
    m_advanced = true;
    switch (m_state)
    {
    // Only playing and releasing lists advance; stopped and paused lists return here.
    case clsPlaying:
        // A chase keeps the beat: during a break it stands still.
        if (breakFlag && m_chase)
        {
            return;
        }
        break;
    case clsReleasing:
        break;
    default:
        return;
    }
    // A chase ignores this scaling, since its speed acts through the tempo divider chosen in
    // SetSpeed.
    if (!m_chase)
    {
        // From standing still at speed 0 through normal time at 0.5 to ten
        // times as fast at 1.
        if (m_speed > 0.5f)
        {
            // At speed 0.75, k is 0.5 and a tick counts 5.5 times its length; at 1 it counts ten
            // times.
            const float k = 2.0f * (m_speed - 0.5f);
            seconds *= 1.0f + 9.0f * k;
        }
        else if (m_speed < 0.5f)
        {
            // At speed 0.25 a tick counts half its length, and at 0 the cues do not move at all.
            seconds *= 2.0f * m_speed;
        }
    }
    if (m_running.empty())
    {
        return;
    }
    // From the last to the first, so a finished cue can leave during the
    // visit; a cue started during the visit waits for the next tick. A stop
    // or release during the visit replaces the running cues, so every index
    // is checked again before it is used.
    CCue* next = nullptr;
    for (size_t i = m_running.size(); i-- > 0;)
    {
        if (i >= m_running.size())
        {
            continue;
        }
        CCue* cue = m_running[i];
        cue->Advance(seconds);
        const CueState state = cue->GetState();
        // Once a cue has started, a successor with the Wait condition is started alongside it,
        // unless the list chases or that successor already runs.
        if (state == csStarted)
        {
            // While releasing, no successor is looked up.
            if (m_state != clsReleasing)
            {
                next = GetSuccessor(cue);
            }
            if (next && !m_chase && next->GetCondition() == ccondWait &&
                std::find(m_running.begin(), m_running.end(), next) == m_running.end())
            {
                m_running.push_back(next);
            }
        }
        else if (state == csFinished)
        {
            // How far a chase cue ran past its step: the cue that follows
            // takes it over, so the steps keep the beat's length.
            const double overshoot = cue->GetPosition().GetSeconds() - static_cast<double>(m_stepTime);
            RemoveRunning(cue);
            // The finished cue is reset so it can start afresh when its turn comes again.
            cue->Reset();
            if (m_state != clsReleasing)
            {
                next = GetSuccessor(cue);
            }
            if (!next)
            {
                // The end of the release stops the list. The end of the last
                // cue releases it, also after a go during an earlier release
                // whose cue the list still keeps.
                if (cue == m_releaseCue)
                {
                    Stop();
                }
                else
                {
                    Release();
                }
            }
            else if (std::find(m_running.begin(), m_running.end(), next) != m_running.end())
            {
                // Already started, by the condition Wait.
            }
            else if ((next->GetCondition() == ccondFollow || next->GetCondition() == ccondWait || m_chase) &&
                     !m_followOnSuppressed)
            {
                m_running.push_back(next);
                if (m_chase && m_state != clsReleasing && overshoot > 0.0)
                {
                    // It starts where the finished cue's step ended, not a
                    // tick later: it is first advanced on the next tick.
                    CTimeValue position = next->GetPosition();
                    CTimeValue carried;
                    carried.SetSeconds(overshoot);
                    position += carried;
                    next->SetPosition(position);
                }
                // The current index moves one on and wraps, so with 4 cues a current index of 3
                // becomes 0.
                SetCurrentCue((m_currentCue + 1) % static_cast<int>(m_cues.size()));
            }
            else if (m_running.empty())
            {
                // A suppressed follow-on, or a successor that needs a go, leaves the list paused
                // once nothing runs; the suppression ends with it.
                Pause();
                m_followOnSuppressed = false;
            }
        }
    }
}

CCue* CCueList::GetSuccessor(const CCue* cue) const
{
    // A cue with a negative index, or none, has no successor.
    const int index = cue ? cue->GetIndex() : -1;
    if (index < 0)
    {
        return nullptr;
    }
    if (index + 1 < static_cast<int>(m_cues.size()))
    {
        return m_cues[static_cast<size_t>(index) + 1];
    }
    // The last cue wraps to the first only in a looping or chasing list.
    return m_loop || m_chase ? GetCue(0) : nullptr;
}

void CCueList::RemoveRunning(const CCue* cue)
{
    m_running.erase(std::remove(m_running.begin(), m_running.end(), cue), m_running.end());
}

CCue* CCueList::GetRunningCue(int index) const
{
    return ItemAt(m_running, index);
}

void CCueList::JumpTo(uint32_t index)
{
    const uint32_t count = GetCountCue();
    // An index past the last cue, including any index when the list is empty, is ignored.
    if (index >= count)
    {
        return;
    }
    SetCurrentCue(static_cast<int>(index));
    // The cues that ran keep where they got to: a cue started again later
    // carries on from there.
    m_running.clear();
    // The cue at the index always runs, and so does each following cue in turn while the cue just
    // added has the Wait condition; it wraps around and takes at most every cue once.
    for (uint32_t n = 0; n < count; ++n)
    {
        CCue* cue = m_cues[(index + n) % count];
        // Each cue is placed at its own delay, so it starts without waiting that delay again.
        cue->SetPosition(cue->GetEffectiveDelay());
        m_running.push_back(cue);
        if (cue->GetCondition() != ccondWait)
        {
            break;
        }
    }
    SetState(clsPlaying);
    // The list's values become the newest of their attributes.
    for (CCueTarget* target : m_targets)
    {
        target->RenewSources();
    }
    // A jump by itself keeps finished cues from handing on to their successors; Go lifts this
    // again right after its jump.
    m_followOnSuppressed = true;
}

void CCueList::Go()
{
    const int last = static_cast<int>(m_cues.size()) - 1;
    // A stopped list, or one whose current index is still -1, goes to the first cue.
    if (m_state == clsStopped)
    {
        JumpTo(0);
    }
    else if (m_currentCue >= last && m_loop)
    {
        JumpTo(0);
    }
    else
    {
        // On the last cue without loop the index is past the end, so JumpTo refuses it and nothing
        // starts.
        JumpTo(static_cast<uint32_t>(m_currentCue + 1));
    }
    m_followOnSuppressed = false;
}

void CCueList::GoBack()
{
    // On the first cue only a looping list goes back, to the last cue; otherwise nothing happens.
    if (m_currentCue > 0)
    {
        JumpTo(static_cast<uint32_t>(m_currentCue - 1));
    }
    else if (m_loop && !m_cues.empty())
    {
        JumpTo(GetCountCue() - 1);
    }
}

void CCueList::Pause()
{
    SetState(clsPaused);
}

void CCueList::Release()
{
    // A stopped list has nothing to release.
    if (m_state == clsStopped)
    {
        return;
    }
    // The running cues are replaced by a new release cue, and any earlier release cue is deleted
    // first, so at most one exists.
    m_running.clear();
    DeleteReleaseCue();
    m_releaseCue = BuildReleaseCue();
    m_running.push_back(m_releaseCue);
    SetState(clsReleasing);
}

CCue* CCueList::BuildReleaseCue()
{
    CCue* cue = new CCue(this, GetCountTarget(), GetCueNotifyClass(), m_options);
    // The release cue has no delay and fades in and out over the list's release time.
    cue->SetDelay(CTimeValue(), true);
    cue->SetFadeIn(m_releaseTime, true);
    cue->SetFadeOut(m_releaseTime, true);
    for (uint32_t i = 0; i < GetCountTarget(); ++i)
    {
        CCueStream* stream = cue->GetStream(static_cast<int>(i));
        for (UnitType attribute : m_attributes)
        {
            CValue value;
            GetDefaultUnitValue(fcUnknown, attribute, value);
            stream->GetChange(attribute, true)->SetArgument(value);
        }
    }
    return cue;
}

void CCueList::DeleteReleaseCue()
{
    if (!m_releaseCue)
    {
        return;
    }
    CCue* cue = m_releaseCue;
    // The member is cleared before the cue is deleted, so nothing reached from the deletion sees a
    // freed release cue.
    m_releaseCue = nullptr;
    RemoveRunning(cue);
    delete cue;
}

void CCueList::Stop()
{
    // The release cue goes even when the list is already stopped.
    DeleteReleaseCue();
    if (m_state == clsStopped)
    {
        return;
    }
    m_currentCue = 0;
    m_running.clear();
    SetState(clsStopped);
    for (CCueTarget* target : m_targets)
    {
        // Targets lose their values and every cue is reset, so the next go starts from a clean
        // state.
        target->Clear();
    }
    for (CCue* cue : m_cues)
    {
        cue->Reset();
    }
}

void CCueList::RestartChase()
{
    if (m_state != clsPlaying || !m_chase)
    {
        return;
    }
    // Unlike a stop, the targets keep their values and the release cue
    // stays: the chase only starts again from its first cue.
    SetState(clsStopped);
    m_currentCue = 0;
    m_running.clear();
    for (CCue* cue : m_cues)
    {
        cue->Reset();
    }
    Go();
}

void CCueList::SetState(CueListState state)
{
    if (state == m_state)
    {
        // Unchanged states send no notification.
        return;
    }
    m_state = state;
    Notify(NOTIFY_STATE);
}

void CCueList::SetCurrentCue(int index)
{
    if (index == m_currentCue)
    {
        return;
    }
    m_currentCue = index;
    Notify(kNotifyCurrentCue);
}

void CCueList::SetLoop(bool loop)
{
    if (loop == m_loop)
    {
        return;
    }
    m_loop = loop;
    Notify(NOTIFY_LOOP);
    SetModified(true);
}

void CCueList::SetReleaseTime(const CTimeValue& time, bool silent)
{
    // A zero or negative time becomes the default time.
    const CTimeValue value = time.IsPositive() ? time : CTimeValue();
    if (!(value != m_releaseTime))
    {
        return;
    }
    m_releaseTime = value;
    // The list's derived values are invalidated even for a silent change.
    Invalidate();
    if (silent)
    {
        return;
    }
    SetModified(true);
    Notify(kNotifyReleaseTime);
    // The lists created later start with it.
    if (m_options)
    {
        m_options->SetRelease(value);
    }
}

// ---------------------------------------------------------------------------
// Speed and chase timing

void CCueList::SetSpeed(float speed)
{
    if (!std::isfinite(speed))
    {
        return;
    }
    // Values outside 0 to 1 are clamped, so 1.4 is taken as 1; NaN and infinities are ignored.
    const float clamped = std::min(1.0f, std::max(0.0f, speed));
    if (clamped == m_speed)
    {
        return;
    }
    m_speed = clamped;
    // A chase follows the speed through the length of its steps.
    uint32_t divider = tdEighth;
    // The step length is chosen by the speed bands below: above 0.9, above 0.75, above 0.6, from
    // 0.4, from 0.25 and from 0.1; below 0.1 tdEighth stays. A speed of 0.5 gives tdOnePerBeat.
    if (clamped > 0.9f)
    {
        divider = tdEightPerBeat;
    }
    else if (clamped > 0.75f)
    {
        divider = tdFourPerBeat;
    }
    else if (clamped > 0.6f)
    {
        divider = tdTwoPerBeat;
    }
    else if (clamped >= 0.4f)
    {
        divider = tdOnePerBeat;
    }
    else if (clamped >= 0.25f)
    {
        divider = tdHalf;
    }
    else if (clamped >= 0.1f)
    {
        divider = tdQuarter;
    }
    SetTempoDivider(divider);
    Notify(NOTIFY_SPEED);
    SetModified(true);
}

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
    // Non-finite attacks and an unchanged attack are ignored; no range is enforced.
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
        // The step time is the eighth's length times the divider's factor: an eighth of 0.125 s
        // with a factor of 4 gives 0.5 s.
        m_stepTime = eighth * static_cast<float>(GetTempoDivisionFactor(m_tempoDivider));
    }
}

void CCueList::OnBeat(float eighth, uint32_t step)
{
    if (!std::isfinite(eighth))
    {
        return;
    }
    const int factor = GetTempoDivisionFactor(m_tempoDivider);
    // A list that is not playing keeps its previous step time.
    if (m_state != clsPlaying)
    {
        return;
    }
    m_stepTime = eighth * static_cast<float>(factor);
    CCue* cue = GetCue(m_currentCue);
    // Only a chasing list with a positive factor acts, and only on steps that are a multiple of
    // the factor; with a factor of 4, steps 0, 4 and 8 act.
    if (!m_chase || factor <= 0 || step % static_cast<uint32_t>(factor) != 0 || !cue)
    {
        return;
    }
    // At every step boundary the current cue is put on the beat. The beat
    // comes before the list advances in a tick, so a cue in step finds the
    // boundary at the end of its step: found in the second half, it is taken
    // to that end (it finishes on this tick and the next cue starts on the
    // beat); found in the first half, its step started early and starts
    // again from the beat. Pulling only part of the way, the chase would
    // wander around the beat for several steps and its fades would jump at
    // every boundary.
    CTimeValue half;
    half.SetSeconds(static_cast<double>(m_stepTime) / 2.0);
    CTimeValue pulled;
    // With a step of 0.5 s the half is 0.25 s: a cue at 0.4 s is taken to 0.5 s, a cue at 0.6 s
    // stays at 0.6 s, and a cue at 0.1 s is left at the default time, the start of its step.
    if (cue->GetPosition() > half)
    {
        CTimeValue end;
        end.SetSeconds(static_cast<double>(m_stepTime));
        pulled = cue->GetPosition() < end ? end : cue->GetPosition();
    }
    cue->SetPosition(pulled);
}

// ---------------------------------------------------------------------------
// Level, flash, holders

float CCueList::GetLevel() const
{
    // Without a fader among the holders the level is always full.
    return m_heldByFader ? m_level : 1.0f;
}

void CCueList::SetLevel(float level)
{
    if (!std::isfinite(level))
    {
        return;
    }
    // The stored level is clamped to 0 to 1, and non-finite levels are ignored.
    const float clamped = std::min(1.0f, std::max(0.0f, level));
    if (clamped == m_level)
    {
        return;
    }
    m_level = clamped;
    if (m_heldByFader)
    {
        // Only the primary attribute is pushed again with the new level, and only while a fader
        // holds the list.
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
    // Holders are counted with repeats, so a kind added twice must be removed twice.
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
    // When the last holder goes, the list stops.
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
    // Only the newest running cue, with at least one older cue beside it, takes the attribute over
    // on that target.
    if (m_running.size() < 2 || m_running.back() != cue)
    {
        return;
    }
    for (CCue* older : m_running)
    {
        if (older != cue)
        {
            // Every older running cue gives up the attribute on that target, so the newest cue
            // decides its value.
            older->StopAttribute(target, attribute);
        }
    }
}

bool CCueList::UsesAttribute(UnitType attribute, int streamIndex) const
{
    // Only the list's cues are checked, not the release cue.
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
        // Target and cue messages are routed by their second index; an index that finds nothing
        // drops the message.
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

std::string CCueList::MakeUniqueLabel(const std::string& wanted) const
{
    return m_manager ? m_manager->MakeUniqueLabel(wanted, this) : wanted;
}

void CCueList::HandleOwnMacro(const CMacro& macro)
{
    // The answer copies the request with its values cleared, and each reply adds one copy with its
    // result.
    CMacro answer(macro);
    answer.ClearValues();
    CMacroList answers;
    auto reply = [&](const CValue& result)
    {
        answer.SetValue(result);
        answers.Add(answer);
    };
    const CValue& value = macro.GetValue();
    switch (macro.GetCommand())
    {
    case TCmdCommand::GetCount:
        reply(CValue(GetCountCue()));
        break;
    case TCmdCommand::Clear:
        ClearCues();
        break;
    case TCmdCommand::GetLabel:
        reply(CValue(m_label));
        break;
    case TCmdCommand::SetLabel:
    {
        // Unique among the lists, as a reload would make it: playbacks and
        // stacks find their list by it.
        const std::string wanted = ToValidUtf8(value.GetString());
        if (wanted != m_label)
        {
            // Only a label that differs is made unique, so resending the current label leaves it
            // unchanged.
            SetLabel(MakeUniqueLabel(wanted));
        }
        break;
    }
    case TCmdCommand::Add:
        InsertCue(macro.GetIndex1(), value.GetBool(), false);
        break;
    case TCmdCommand::Remove:
    {
        // A cue index out of range is ignored.
        const uint32_t index = value.GetUnsigned();
        if (index < GetCountCue())
        {
            RemoveCue(m_cues[index]);
        }
        break;
    }
    case TCmdCommand::ccGetReleaseTime:
        reply(CValue(m_releaseTime));
        break;
    case TCmdCommand::ccSetReleaseTime:
    {
        const CTimeValue time = value.GetTime();
        // The time is taken only when the value is a usable cue time; anything else is logged and
        // ignored.
        if (IsUsableCueTime(value))
        {
            SetReleaseTime(time, false);
        }
        else
        {
            LogMessage(kSource, "A cue list ignored a release time that is not a duration");
        }
        break;
    }
    case TCmdCommand::Move:
    {
        int places = 0;
        if (TakePlaces(value, places))
        {
            MoveCue(GetCue(macro.GetIndex1()), places);
        }
        break;
    }
    case TCmdCommand::GetState:
        reply(CValue(m_state));
        break;
    case TCmdCommand::GetSpeed:
        reply(CValue(m_speed));
        break;
    case TCmdCommand::SetSpeed:
        SetSpeed(value.GetFloat());
        break;
    case TCmdCommand::GetAttack:
        reply(CValue(m_attack));
        break;
    case TCmdCommand::SetAttack:
        SetAttack(value.GetFloat());
        break;
    case TCmdCommand::GetCountTarget:
        reply(CValue(GetCountTarget()));
        break;
    case TCmdCommand::ClearTarget:
        ClearTargets();
        break;
    case TCmdCommand::AddTarget:
    {
        const std::string label = ToValidUtf8(value.GetText());
        // A name already present, compared without regard to case, adds nothing.
        if (!FindTarget(label))
        {
            AddTarget(label, false);
        }
        break;
    }
    case TCmdCommand::RemoveTarget:
        // A string removes the target of that name; any other value is taken as an index, and an
        // index out of range is ignored.
        if (value.GetType() == vtString)
        {
            RemoveTarget(FindTarget(ToValidUtf8(value.GetText())));
        }
        else
        {
            const uint32_t index = value.GetUnsigned();
            if (index < GetCountTarget())
            {
                RemoveTarget(m_targets[index]);
            }
        }
        break;
    case TCmdCommand::ccJump:
        JumpTo(value.GetUnsigned());
        break;
    case TCmdCommand::ccGetIndex:
        // Before the first jump -1 travels as 4294967295.
        reply(CValue(static_cast<uint32_t>(m_currentCue)));
        break;
    case TCmdCommand::ccGetLoop:
        reply(CValue(m_loop));
        break;
    case TCmdCommand::ccSetLoop:
        SetLoop(value.GetBool());
        break;
    case TCmdCommand::ccGetChase:
        reply(CValue(m_chase));
        break;
    case TCmdCommand::ccSetChase:
        SetChase(value.GetBool());
        break;
    case TCmdCommand::ccGetTempoDivider:
        reply(CValue(static_cast<TempoDivision>(m_tempoDivider)));
        break;
    case TCmdCommand::ccSetTempoDivider:
        // A pasted list brings its divider along; only the dividers 0 to 7
        // are taken, whatever else arrives is ignored.
        if ((value.GetType() == vtUnsigned || value.GetType() == vtTempoDivider) && value.GetUnsigned() <= tdUnknown)
        {
            SetTempoDivider(value.GetUnsigned());
        }
        break;
    case TCmdCommand::ccDigest:
        reply(CValue(GetDigest()));
        break;
    default:
        break;
    }
    // Requests that produce no reply post nothing; all replies go out together.
    if (answers.GetCount() > 0)
    {
        Post(answers);
    }
}

CDigest CCueList::ComputeDigest()
{
    CDigestBuilder builder;
    // Label, release time, loop, chase, the cues and the targets make up the digest; speed,
    // attack, level and tempo divider do not.
    builder.AddString(m_label);
    builder.AddTime(m_releaseTime);
    builder.AddInt(m_loop ? 1 : 0);
    builder.AddInt(m_chase ? 1 : 0);
    builder.AddDigests(m_cues);
    builder.AddDigests(m_targets);
    return builder.GetDigest();
}

// ---------------------------------------------------------------------------
// Show file

void CCueList::WriteXml(TiXmlElement* element)
{
    if (!element)
    {
        return;
    }
    element->SetAttribute("label", m_label);
    element->SetAttribute("loop", m_loop ? "true" : "false");
    element->SetAttribute("chase", m_chase ? "true" : "false");
    element->SetAttribute("release_time", m_releaseTime.GetStorageText());
    // Targets are written before cues, each in list order, with the children built by each target
    // and cue.
    TiXmlElement* targets = new TiXmlElement("targets");
    element->LinkEndChild(targets);
    for (const CCueTarget* target : m_targets)
    {
        TiXmlElement* child = new TiXmlElement("target");
        targets->LinkEndChild(child);
        target->WriteXml(child);
    }
    TiXmlElement* cues = new TiXmlElement("cues");
    element->LinkEndChild(cues);
    for (CCue* cue : m_cues)
    {
        TiXmlElement* child = new TiXmlElement("cue");
        cues->LinkEndChild(child);
        cue->WriteXml(child);
    }
}

void CCueList::ReadXml(const TiXmlNode* node)
{
    const TiXmlElement* element = node ? node->ToElement() : nullptr;
    if (!element)
    {
        return;
    }
    if (const char* text = element->Attribute("label"))
    {
        const std::string label = text;
        // A differing label is made unique among the lists; an attribute that is absent keeps the
        // current label.
        if (label != m_label)
        {
            m_label = MakeUniqueLabel(label);
        }
    }
    // Only the exact text counts as true: that is all the program writes.
    if (const char* text = element->Attribute("loop"))
    {
        m_loop = std::string(text) == "true";
    }
    if (const char* text = element->Attribute("chase"))
    {
        m_chase = std::string(text) == "true";
    }
    CTimeValue release;
    if (ReadCueTime(element, "release_time", release))
    {
        // A zero or negative release time read from the file becomes the default time.
        m_releaseTime = release.IsPositive() ? release : CTimeValue();
    }
    // Sections are read in the order they appear, and elements other than targets and cues are
    // ignored.
    for (const TiXmlNode* child = element->FirstChild(); child; child = child->NextSibling())
    {
        const TiXmlElement* section = child->ToElement();
        if (!section)
        {
            continue;
        }
        if (section->ValueStr() == "targets")
        {
            ReadTargets(section);
        }
        else if (section->ValueStr() == "cues")
        {
            ReadCues(section);
        }
    }
    // Repeated target names are dropped only now that the cues are there,
    // so each dropped target takes its own stream with it.
    BindTargets(nullptr, true);
    // Each cue ends up with one stream per target, whichever order the sections came in.
    FitStreamsToTargets();
    Invalidate();
    // Read notifications use code 0.
    Notify(kNotifyRead);
}

void CCueList::ReadTargets(const TiXmlElement* element)
{
    if (!element)
    {
        return;
    }
    for (const TiXmlNode* node = element->FirstChild(); node; node = node->NextSibling())
    {
        // Comments and stray text name no fixture. A target binds by its
        // name once every target and cue is read.
        if (node->ToElement())
        {
            // The target is added silently with an empty label and unbound, so it does not bind
            // before its own element has given it a name; cues already read gain a stream for it.
            CCueTarget* target = AddTarget(std::string(), true);
            target->Unbind();
            target->ReadXml(node);
        }
    }
}

void CCueList::ReadCues(const TiXmlElement* element)
{
    if (!element)
    {
        return;
    }
    for (const TiXmlNode* node = element->FirstChild(); node; node = node->NextSibling())
    {
        if (const TiXmlElement* child = node->ToElement())
        {
            // Each cue is inserted silently at position -1 and then reads its own element; the
            // list is not marked modified by reading.
            InsertCue(-1, false, true)->ReadXml(child);
        }
    }
}
