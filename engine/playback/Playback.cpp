/*
 * Implements a playback: a fader with flash, go, back and release buttons, bound by function and
 * label to a group, cue list or stack list found through their managers. Level, speed, attack and
 * flash are pushed down to the bound target. The target's changes flow back through the On…Changed
 * handlers into the mirrored state, count, current index, label and colour. Cue and stack lists
 * are told of each holder by kind, and the holder is removed on unbind. Every change is sent both
 * as an engine notification and as a record for remote clients; the show file is read by binding
 * first and applying the saved levels afterwards.
 */
#include "engine/playback/Playback.h"

#include "engine/core/ClientMessage.h"
#include "engine/core/CueVocabulary.h"
#include "engine/core/NotifyCode.h"
#include "engine/cues/Cue.h"
#include "engine/cues/CueList.h"
#include "engine/cues/CueListManager.h"
#include "engine/cues/StackList.h"
#include "engine/cues/StackListManager.h"
#include "engine/playback/Group.h"
#include "engine/playback/GroupManager.h"
#include "engine/playback/PlaybackManager.h"
#include "engine/playback/PlaybackVocabulary.h"
#include "util/Log.h"
#include "util/XmlNumber.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
// Source name passed to the log and the XML number readers.
const char* const kSource = "Playback";
// Only these two kinds are treated specially; any other kind behaves as neither a fader nor a
// global list.
const int32_t kKindFader = 0;
const int32_t kKindGlobal = 2;
// A go press held this long releases the target instead of firing Go when the button comes up.
const float kGoHoldSeconds = 1.0f;
// Forty 25 ms steps of a float do not sum to exactly one second.
const float kGoHoldTolerance = 1e-4f;
// Centre of speed, attack and parameter3; values equal to it are left out of the show file, and
// remote clients receive speed relative to it.
const float kNeutral = 0.5f;

// Record classes and attributes of the remote clients.
const int32_t kRecordPlayback = 41;
const int32_t kRecordCue = 43;
const int32_t kAttributeLabel = 5;
const int32_t kAttributeSpeed = 21;
const int32_t kAttributeLevel = 23;
const int32_t kAttributeGo = 34;
const int32_t kAttributeState = 36;
const int32_t kAttributeCondition = 39;
const int32_t kAttributeFadeIn = 41;
const int32_t kAttributeDelay = 43;
const int32_t kAttributeCurrentCue = 47;
const int32_t kAttributeStatus = 48;
const int32_t kAttributeRelease = 66;

// Change codes without a name of their own.
const uint32_t kNotifyCurrent = 92;
const uint32_t kNotifyBundle = 164;
const uint32_t kNotifyBackground = 197;
const uint32_t kNotifyAttack = 66;
const uint32_t kNotifyTargetLevel = 300;
const uint32_t kNotifyFlashButton = 316;
const uint32_t kNotifyReleaseButton = 319;

// Commands without a name in the command table.
const TCmdCommand ccHasTarget = static_cast<TCmdCommand>(231);
const TCmdCommand ccGetBundle = static_cast<TCmdCommand>(234);
const TCmdCommand ccSetBundle = static_cast<TCmdCommand>(235);
const TCmdCommand ccGetBackground = static_cast<TCmdCommand>(236);
const TCmdCommand ccSetBackground = static_cast<TCmdCommand>(237);
const TCmdCommand ccGetFaderStart = static_cast<TCmdCommand>(246);
const TCmdCommand ccSetFaderStart = static_cast<TCmdCommand>(247);

// For example, 1.3 becomes 1 and -0.2 becomes 0.
float Clamp01(float value)
{
    return std::min(1.0f, std::max(0.0f, value));
}

bool ReadFloat(const TiXmlElement* element, const char* name, float& value)
{
    return ReadXmlFloat(element, name, value, kSource);
}

bool ReadUnsigned(const TiXmlElement* element, const char* name, uint32_t& value)
{
    return ReadXmlUnsigned(element, name, value, kSource);
}

// Exactly "true"; any other text is false.
bool ReadFlag(const TiXmlElement* element, const char* name, bool& flag)
{
    const char* text = element->Attribute(name);
    if (!text)
    {
        // A missing attribute leaves the flag untouched.
        return false;
    }
    flag = std::string(text) == "true";
    return true;
}
} // namespace

// Without a manager all three target managers are null, so binding never finds a target.
CPlayback::CPlayback(CPlaybackManager* manager, int32_t kind, TCmdClass classId)
    : CPlayback(manager, manager ? manager->GetGroupManager() : nullptr,
                manager ? manager->GetCueListManager() : nullptr,
                manager ? manager->GetStackListManager() : nullptr, kind, classId)
{
}

CPlayback::CPlayback(CPlaybackManager* manager, CGroupManager* groups, CCueListManager* cueLists,
                     CStackListManager* stackLists, int32_t kind, TCmdClass classId)
    : CEnginePart(manager, classId), m_manager(manager), m_groupManager(groups),
      m_stackListManager(stackLists), m_cueListManager(cueLists), m_kind(kind), m_function(pfNone),
      m_state(clsUnknown)
{
}

CPlayback::~CPlayback()
{
    // The lists outlive their playbacks; the holder they lose may stop them.
    Unbind();
}

// ---------------------------------------------------------------------------
// Plain access

int32_t CPlayback::GetIndex() const
{
    // The position among playbacks of the same kind, or -1 without a manager.
    return m_manager ? m_manager->IndexOfPlayback(m_kind, this) : -1;
}

std::string CPlayback::GetLabel() const
{
    return m_label;
}

uint32_t CPlayback::GetFunction() const
{
    return m_function;
}

float CPlayback::GetLevel() const
{
    return m_level;
}

float CPlayback::GetSpeed() const
{
    return m_speed;
}

float CPlayback::GetAttack() const
{
    return m_attack;
}

bool CPlayback::IsFlashOn() const
{
    return m_flash;
}

CRgba CPlayback::GetColour() const
{
    return m_colour;
}

// A group is active while selected. A list is active in any state ordered before clsReleasing, so
// a releasing or stopped list is not.
bool CPlayback::IsTargetActive() const
{
    switch (m_function)
    {
    case pfGroup:
        return m_group && m_group->GetSelection();
    case pfCueList:
        return m_cueList && m_cueList->GetState() < clsReleasing;
    case pfStackList:
        return m_stackList && m_stackList->GetState() < clsReleasing;
    default:
        return false;
    }
}

bool CPlayback::IsTargetIdle() const
{
    // True when a function is chosen but its target is inactive, including when nothing is bound.
    return !IsTargetActive() && m_function != pfNone;
}

bool CPlayback::IsUsable(float value)
{
    // Rejects NaN and both infinities.
    return std::isfinite(value);
}

// ---------------------------------------------------------------------------
// Levels

void CPlayback::SetLevel(float level, bool silent)
{
    if (!IsUsable(level))
    {
        LogMessage(kSource, "A playback ignored a level that is not a number");
        return;
    }
    // Clamped before comparing, so 1.2 arriving while the level is already 1 changes nothing.
    level = Clamp01(level);
    if (level == m_level)
    {
        return;
    }
    // Both edges are taken from the old level before it is stored. A fall to zero while flash is
    // held does not count; the flash release then handles it.
    const bool risesFromZero = m_level == 0.0f && level > 0.0f;
    const bool fallsToZero = m_level > 0.0f && level == 0.0f && !m_flash;
    m_level = level;
    SetModified(true);
    if (!silent)
    {
        Notify(NOTIFY_LEVEL_PRI);
    }
    // The target gets the level even when the change is silent.
    PushLevel();
    // Fader start applies only to faders. For example, a move from 0 to 0.3 on a stopped target
    // fires Go, and a move back to 0 releases it.
    if (m_faderStart && m_kind == kKindFader)
    {
        if (fallsToZero)
        {
            Release();
        }
        else if (risesFromZero)
        {
            StartIfStopped();
        }
    }
}

void CPlayback::PushLevel()
{
    // Stack lists and groups give full output while their flash is on by
    // themselves; they always hold the fader's real level, so that it is
    // back the moment the flash ends.
    if (m_cueList)
    {
        m_cueList->SetLevel(m_level);
    }
    else if (m_stackList)
    {
        m_stackList->SetLevel(m_level);
    }
    else if (m_group && m_kind == kKindFader)
    {
        m_group->SetLevel(m_level);
    }
}

// Cue lists receive level, speed and attack, stack lists level and speed, and groups only the
// level, and only on faders.
void CPlayback::PushToTarget()
{
    PushLevel();
    if (m_cueList)
    {
        m_cueList->SetSpeed(m_speed);
    }
    if (m_cueList)
    {
        m_cueList->SetAttack(m_attack);
    }
    else if (m_stackList)
    {
        m_stackList->SetSpeed(m_speed);
    }
}

void CPlayback::SetSpeed(float speed, bool silent)
{
    if (!IsUsable(speed))
    {
        LogMessage(kSource, "A playback ignored a speed that is not a number");
        return;
    }
    // Groups take no speed.
    speed = Clamp01(speed);
    if (speed == m_speed)
    {
        return;
    }
    m_speed = speed;
    SetModified(true);
    if (!silent)
    {
        Notify(NOTIFY_LEVEL_SEC);
    }
    if (m_cueList)
    {
        m_cueList->SetSpeed(m_speed);
    }
    else if (m_stackList)
    {
        m_stackList->SetSpeed(m_speed);
    }
}

void CPlayback::SetAttack(float attack, bool silent)
{
    if (!IsUsable(attack))
    {
        LogMessage(kSource, "A playback ignored an attack that is not a number");
        return;
    }
    // Only cue lists take an attack.
    attack = Clamp01(attack);
    if (attack == m_attack)
    {
        return;
    }
    m_attack = attack;
    if (!silent)
    {
        Notify(NOTIFY_LEVEL_TER);
    }
    SetModified(true);
    if (m_cueList)
    {
        m_cueList->SetAttack(m_attack);
    }
}

// ---------------------------------------------------------------------------
// Buttons

void CPlayback::SetFlash(bool pressed, bool silent)
{
    if (pressed == m_flash)
    {
        return;
    }
    // A fader that stands above zero keeps its target running after the
    // flash.
    const bool releases = !pressed && (m_level == 0.0f || m_kind != kKindFader);
    m_flash = pressed;
    if (!silent)
    {
        Notify(kNotifyFlashButton);
    }
    // The flash goes to whichever single target is bound, tested in the order cue list, stack
    // list, group.
    if (m_cueList)
    {
        m_cueList->SetFlash(m_flash);
    }
    else if (m_stackList)
    {
        m_stackList->SetFlash(m_flash);
    }
    else if (m_group)
    {
        m_group->SetFlash(m_flash);
    }
    // With fader start, a press starts a stopped target. A release ends it only under the rule
    // above: a fader left at 0.4 keeps its target running.
    if (m_faderStart)
    {
        if (pressed)
        {
            StartIfStopped();
        }
        else if (releases)
        {
            Release();
        }
    }
}

void CPlayback::SetButtonGo(bool pressed, bool silent)
{
    if (pressed == m_go)
    {
        return;
    }
    m_go = pressed;
    // HasRun reads m_go, so the manager hears of each change of the button.
    OnRunChanged();
    if (!silent)
    {
        Notify(NOTIFY_BUTTON_SEC);
    }
    // Global lists take no hold: a press goes and a release releases.
    if (m_kind == kKindGlobal)
    {
        if (pressed)
        {
            Go();
        }
        else
        {
            Release();
        }
        return;
    }
    if (pressed)
    {
        // Other kinds defer Go to the release and arm the hold timer, which Advance counts down.
        m_goHoldTimer = kGoHoldSeconds;
        // Called again now that the armed timer makes HasRun true.
        OnRunChanged();
        return;
    }
    // A hold that ran out has released the target already.
    if (m_goHoldTimer > 0.0f && !(m_manager && m_manager->ProgrammerConsumesButton(this)))
    {
        // Go fires only on a short press, and only when the manager does not hand the button to
        // the programmer.
        Go();
    }
}

void CPlayback::SetButtonBack(bool pressed, bool silent)
{
    if (pressed == m_back)
    {
        return;
    }
    m_back = pressed;
    if (!silent)
    {
        Notify(NOTIFY_BUTTON_TER);
    }
    // Back acts when the button comes up, never on the press.
    if (pressed)
    {
        return;
    }
    // The global lists are not the programmer's to record into or delete:
    // their back goes back as their go goes.
    if (m_kind == kKindGlobal || !(m_manager && m_manager->ProgrammerConsumesButton(this)))
    {
        GoBack();
    }
}

void CPlayback::SetButtonRelease(bool pressed, bool silent)
{
    if (pressed == m_release)
    {
        return;
    }
    m_release = pressed;
    if (!silent)
    {
        Notify(kNotifyReleaseButton);
    }
    if (!pressed)
    {
        // Release likewise acts when the button comes up.
        Release();
    }
}

// ---------------------------------------------------------------------------
// Flags and bundle

void CPlayback::SetFaderStart(bool on)
{
    if (on == m_faderStart)
    {
        return;
    }
    // These flags always notify and mark the playback modified; they have no silent form.
    m_faderStart = on;
    Notify(NOTIFY_FADER_START);
    SetModified(true);
}

void CPlayback::SetBackground(bool on)
{
    if (on == m_background)
    {
        return;
    }
    m_background = on;
    Notify(kNotifyBackground);
    SetModified(true);
}

void CPlayback::SetBundle(uint32_t bundle)
{
    if (bundle == m_bundle)
    {
        return;
    }
    m_bundle = bundle;
    Notify(kNotifyBundle);
    SetModified(true);
}

void CPlayback::SetModified(bool modified)
{
    // Only the transition notifies, so a run of edits sends one notice until the flag is cleared.
    if (modified == m_modified)
    {
        return;
    }
    m_modified = modified;
    Notify(NOTIFY_MODIFIED);
}

// ---------------------------------------------------------------------------
// Mirror of the target

void CPlayback::SetState(uint32_t state)
{
    if (state == m_state)
    {
        return;
    }
    m_state = state;
    // The colour follows the new state before the state notice goes out, so listeners see both
    // together.
    UpdateColour(false);
    Notify(NOTIFY_STATE);
}

void CPlayback::SetCount(uint32_t count)
{
    if (count == m_count)
    {
        return;
    }
    m_count = count;
    Notify(NOTIFY_LIST);
}

void CPlayback::SetCurrentIndex(int32_t index)
{
    if (index == m_currentIndex)
    {
        return;
    }
    m_currentIndex = index;
    Notify(kNotifyCurrent);
}

void CPlayback::SetColour(const CRgba& colour, bool silent)
{
    if (colour == m_colour)
    {
        return;
    }
    m_colour = colour;
    if (!silent)
    {
        Notify(NOTIFY_COLOUR1);
    }
}

void CPlayback::UpdateColour(bool silent)
{
    // Grey is used while nothing is bound.
    CRgba colour(128, 128, 128, 255);
    if (m_group)
    {
        // A group's colour depends only on its selection, with state 0.
        colour = GetPlaybackStateColour(pfGroup, 0, m_group->GetSelection());
    }
    else if (m_stackList)
    {
        colour = GetPlaybackStateColour(pfStackList, m_stackList->GetState(), false);
        // The lists also mirror their current stack or cue index; a group leaves the index as it
        // was.
        SetCurrentIndex(m_stackList->GetCurrentStack());
    }
    else if (m_cueList)
    {
        colour = GetPlaybackStateColour(pfCueList, m_cueList->GetState(), false);
        SetCurrentIndex(m_cueList->GetCurrentCue());
    }
    SetColour(colour, silent);
}

// ---------------------------------------------------------------------------
// Binding

void CPlayback::SetFunction(uint32_t function)
{
    // A value past the last function, from a message or a damaged file,
    // means no target rather than one that nothing can bind.
    if (function > pfNone)
    {
        function = pfNone;
    }
    if (function == m_function)
    {
        return;
    }
    m_function = function;
    SetModified(true);
    Notify(NOTIFY_FUNCTION);
    // The function is already stored, so this unbinds the old target and clears the label. The
    // BindTarget that follows finds nothing, because the label is empty.
    SetLabel("");
    UpdateColour(false);
}

void CPlayback::SetLabel(const std::string& label)
{
    // The same label skips the unbind but still binds, so setting it again can pick up a target
    // that went missing, such as a rebuilt global list.
    if (label != m_label)
    {
        Unbind();
        UpdateLabel(label, false);
        SetModified(true);
    }
    BindTarget(false);
}

void CPlayback::UpdateLabel(const std::string& label, bool silent)
{
    // Binding copies the target's own label here. A group's lookup ignores case, so a label typed
    // in another case takes the group's spelling.
    if (label == m_label)
    {
        return;
    }
    m_label = label;
    if (!silent)
    {
        Notify(NOTIFY_LABEL);
    }
    SetModified(true);
}

void CPlayback::Unbind()
{
    CStackList* stackList = m_stackList;
    CCueList* cueList = m_cueList;
    // Cleared first: a list that stops for want of holders notifies, and
    // that news must not come back to this playback as its own.
    m_group = nullptr;
    m_cueList = nullptr;
    m_stackList = nullptr;
    // HasRun reads the list pointers just cleared.
    OnRunChanged();
    if (stackList)
    {
        stackList->RemoveHolder(m_kind);
    }
    if (cueList)
    {
        cueList->RemoveHolder(m_kind);
    }
}

void CPlayback::BindTarget(bool silent)
{
    // An empty label names nothing, even where a target has no label.
    const bool searchable = !m_label.empty();
    switch (m_function)
    {
    case pfGroup:
        // The lookup runs only when nothing is bound; SetLabel unbinds first whenever the label
        // changes.
        if (!m_group && searchable && m_groupManager)
        {
            m_group = m_groupManager->FindByLabel(m_label);
        }
        if (m_group)
        {
            UpdateLabel(m_group->GetLabel(), silent);
        }
        break;
    case pfStackList:
        if (!m_stackList && searchable && m_stackListManager)
        {
            m_stackList = m_stackListManager->FindByLabel(m_label);
            OnRunChanged();
            // The run state is reported before the list learns of its new holder.
            if (m_stackList)
            {
                m_stackList->AddHolder(m_kind);
            }
        }
        if (m_stackList)
        {
            UpdateLabel(m_stackList->GetLabel(), silent);
            // A full refresh pulls the list's label, state, count, level and speed into the
            // playback.
            OnStackListChanged(m_stackList, NOTIFY_UNKNOWN);
        }
        break;
    case pfCueList:
        if (!m_cueList && searchable && m_cueListManager)
        {
            m_cueList = m_cueListManager->FindByLabel(m_label);
            OnRunChanged();
            if (m_cueList)
            {
                m_cueList->AddHolder(m_kind);
            }
        }
        if (m_cueList)
        {
            UpdateLabel(m_cueList->GetLabel(), silent);
            OnCueListChanged(m_cueList, NOTIFY_UNKNOWN);
            // The refresh can end in a release that unbinds the list, so the pointer is checked
            // again before the beat period is passed on.
            if (m_cueList && m_manager)
            {
                m_cueList->SetBeatPeriod(m_manager->GetBeatPeriod());
            }
        }
        break;
    default:
        break;
    }
    // The colour is updated even when nothing was found, falling back to grey.
    UpdateColour(silent);
}

// ---------------------------------------------------------------------------
// Actions

void CPlayback::Go()
{
    // Does nothing without a function or a bound target.
    if (m_function == pfNone || !(m_cueList || m_stackList || m_group))
    {
        return;
    }
    if (m_manager)
    {
        // The manager is asked to release the playback's bundle, with this playback passed in,
        // before the target goes.
        m_manager->ReleaseBundle(m_bundle, this);
    }
    // The bundle's releases may reach back into this playback; the bound
    // target is read again after them.
    if (m_cueList)
    {
        m_cueList->Go();
    }
    else if (m_stackList)
    {
        m_stackList->Go();
        if (m_stackList)
        {
            // After going, the stack list gets the fader's level again.
            m_stackList->SetLevel(m_level);
        }
    }
    else if (m_group)
    {
        // For a group, go toggles its selection; GoBack does the same.
        m_group->ToggleSelection();
    }
}

void CPlayback::GoBack()
{
    if (!(m_cueList || m_stackList || m_group))
    {
        return;
    }
    if (m_manager)
    {
        m_manager->ReleaseBundle(m_bundle, this);
    }
    if (m_cueList)
    {
        m_cueList->GoBack();
    }
    else if (m_stackList)
    {
        m_stackList->GoBack();
    }
    else if (m_group)
    {
        m_group->ToggleSelection();
    }
}

void CPlayback::Release()
{
    if (m_cueList)
    {
        m_cueList->Release();
    }
    else if (m_stackList)
    {
        m_stackList->Release();
    }
    else if (m_group)
    {
        // Releasing a group deselects it.
        m_group->SetSelection(false);
    }
}

void CPlayback::Pause()
{
    if (m_cueList)
    {
        m_cueList->Pause();
    }
    else if (m_stackList)
    {
        // Groups have no pause.
        m_stackList->Pause();
    }
}

void CPlayback::StartIfStopped()
{
    // Uses the mirrored state, so an unbound target (clsUnknown) is never started.
    if (m_state == clsStopped)
    {
        Go();
    }
}

bool CPlayback::HasRun() const
{
    // True while the go button is held within its hold time or while a list is bound; a bound
    // group alone does not count.
    return (m_go && m_goHoldTimer > 0.0f) || m_stackList || m_cueList;
}

void CPlayback::OnRunChanged()
{
    if (m_manager)
    {
        m_manager->OnPlaybackRunChanged();
    }
}

void CPlayback::Advance(float seconds, bool breakFlag)
{
    if (m_go && m_goHoldTimer > 0.0f)
    {
        m_goHoldTimer -= seconds;
        // On expiry the timer is zeroed, so the later button release does not fire Go, and the
        // target is released instead.
        if (m_goHoldTimer <= kGoHoldTolerance)
        {
            m_goHoldTimer = 0.0f;
            OnRunChanged();
            Release();
        }
    }
    // Bound lists advance on every tick; groups have no timing here.
    if (m_stackList)
    {
        m_stackList->Advance(seconds);
    }
    if (m_cueList)
    {
        m_cueList->Update(seconds, breakFlag);
    }
}

// ---------------------------------------------------------------------------
// Following the target

void CPlayback::OnCueListChanged(CCueList* list, uint32_t code)
{
    // News from a list this playback does not hold is ignored.
    if (!list || list != m_cueList)
    {
        return;
    }
    switch (code)
    {
    // A full refresh, as sent by BindTarget.
    case NOTIFY_UNKNOWN:
        UpdateLabel(list->GetLabel(), false);
        SetState(list->GetState());
        SetCount(list->GetCountCue());
        // Each step may end in a release that reaches the engine; the list
        // is asked again only while it is still bound.
        SetLevel(list->GetLevel(), false);
        if (m_cueList == list)
        {
            SetSpeed(list->GetSpeed(), false);
        }
        if (m_cueList == list)
        {
            SetAttack(list->GetAttack(), false);
        }
        break;
    case NOTIFY_LIST:
        SetCount(list->GetCountCue());
        break;
    case NOTIFY_STATE:
        SetState(list->GetState());
        break;
    case NOTIFY_SPEED:
        SetSpeed(list->GetSpeed(), false);
        break;
    case kNotifyAttack:
        SetAttack(list->GetAttack(), false);
        break;
    case NOTIFY_LABEL:
        UpdateLabel(list->GetLabel(), false);
        break;
    // The list's own level replaces the fader's, which can set off fader start or a release.
    case kNotifyTargetLevel:
        SetLevel(list->GetLevel(), false);
        break;
    default:
        break;
    }
}

void CPlayback::OnStackListChanged(CStackList* list, uint32_t code)
{
    if (!list || list != m_stackList)
    {
        return;
    }
    switch (code)
    {
    case NOTIFY_UNKNOWN:
        UpdateLabel(list->GetLabel(), false);
        SetState(list->GetState());
        SetCount(list->GetCountStack());
        // Same order and rechecks as the cue-list refresh, without an attack.
        SetLevel(list->GetLevel(), false);
        if (m_stackList == list)
        {
            SetSpeed(list->GetSpeed(), false);
        }
        break;
    case NOTIFY_LIST:
        SetCount(list->GetCountStack());
        break;
    case NOTIFY_STATE:
        SetState(list->GetState());
        break;
    case NOTIFY_SPEED:
        SetSpeed(list->GetSpeed(), false);
        break;
    case NOTIFY_LABEL:
        UpdateLabel(list->GetLabel(), false);
        break;
    case kNotifyTargetLevel:
        SetLevel(list->GetLevel(), false);
        break;
    default:
        break;
    }
}

void CPlayback::OnGroupChanged(CGroup* group, uint32_t code)
{
    if (!group || group != m_group)
    {
        return;
    }
    switch (code)
    {
    // Groups mirror no state or speed.
    case NOTIFY_UNKNOWN:
        UpdateLabel(group->GetLabel(), false);
        SetCount(group->GetCountMember());
        SetLevel(group->GetLevel(), false);
        break;
    case NOTIFY_LIST:
        SetCount(group->GetCountMember());
        break;
    case NOTIFY_LABEL:
        UpdateLabel(group->GetLabel(), false);
        break;
    case kNotifyTargetLevel:
        SetLevel(group->GetLevel(), false);
        break;
    default:
        break;
    }
}

void CPlayback::OnCueListDeleted(CCueList* list)
{
    if (!list || list != m_cueList)
    {
        return;
    }
    // A global playback keeps its function and label so that the next binding can find the rebuilt
    // list.
    if (m_kind == kKindGlobal)
    {
        // The global lists are built again under the same label; the
        // playback waits for the next one.
        m_cueList = nullptr;
        OnRunChanged();
        // The pointer is cleared before the holder is removed, as in Unbind, so the list's notices
        // do not come back here.
        list->RemoveHolder(m_kind);
        SetState(clsUnknown);
        return;
    }
    // Other kinds drop the target entirely: no function and an empty label.
    SetFunction(pfNone);
    SetLabel("");
}

void CPlayback::OnStackListDeleted(CStackList* list)
{
    if (!list || list != m_stackList)
    {
        return;
    }
    if (m_kind == kKindGlobal)
    {
        // Unlike the cue-list case, the mirrored state is left as it was.
        m_stackList = nullptr;
        OnRunChanged();
        list->RemoveHolder(m_kind);
        return;
    }
    SetFunction(pfNone);
    SetLabel("");
}

void CPlayback::OnGroupDeleted(CGroup* group)
{
    if (!group || group != m_group)
    {
        return;
    }
    SetFunction(pfNone);
    SetLabel("");
}

// ---------------------------------------------------------------------------
// Beat

void CPlayback::OnBeat(float eighthSeconds, uint32_t step)
{
    // Only cue lists take beats.
    if (m_cueList)
    {
        m_cueList->OnBeat(eighthSeconds, step);
    }
}

void CPlayback::RestartChase()
{
    if (m_cueList)
    {
        m_cueList->RestartChase();
    }
}

void CPlayback::SetBeatPeriod(float eighthSeconds)
{
    if (m_cueList)
    {
        m_cueList->SetBeatPeriod(eighthSeconds);
    }
}

// ---------------------------------------------------------------------------
// Notifications and remote records

void CPlayback::Notify(uint32_t code)
{
    // Without a manager nothing is sent, not even the client record.
    if (!m_manager)
    {
        return;
    }
    const int32_t index = GetIndex();
    // The engine notice needs a valid index; the client record goes out even with -1.
    if (index >= 0)
    {
        CMacro macro(GetClassId(), TCmdCommand::Notify);
        macro.SetIndex(0, index);
        macro.SetValue(CValue(code));
        CEnginePart::Notify(macro);
    }
    CClientMessage record(kRecordPlayback, 0);
    record.SetIndex1(index);
    record.SetValue(CValue(code));
    Broadcast(record);
}

void CPlayback::NotifyRefresh()
{
    Notify(NOTIFY_UNKNOWN);
}

void CPlayback::Broadcast(const CClientMessage& message)
{
    if (m_manager)
    {
        m_manager->Broadcast(message);
    }
}

uint32_t CPlayback::GetRemoteState() const
{
    // Groups report a single code whatever their state, and a stopped stack list reports a
    // different code from a stopped cue list.
    if (m_function == pfGroup)
    {
        return 6;
    }
    switch (m_state)
    {
    case clsPlaying:
        return 2;
    case clsPaused:
        return 3;
    case clsReleasing:
        return 4;
    case clsStopped:
        return m_function == pfStackList ? 7u : 1u;
    case clsUnknown:
        return 8;
    default:
        return 0;
    }
}

uint32_t CPlayback::GetRemoteStatus() const
{
    // Packs the current cue in the top byte (0xFF when none), the cue count in the next byte and
    // the state nibble in bits 8 to 11. 0x3000 is set when the list does not loop, and bit 0 holds
    // background. For example, cue 2 of 5, looping and playing gives 0x02050200. A count of 300
    // wraps to 44.
    uint32_t current = 0xFF;
    uint32_t count = 0;
    bool loops = false;
    if (m_cueList)
    {
        if (m_cueList->GetCurrentCue() >= 0)
        {
            current = static_cast<uint32_t>(m_cueList->GetCurrentCue()) & 0xFF;
        }
        count = m_cueList->GetCountCue() & 0xFF;
        loops = m_cueList->GetLoop();
    }
    uint32_t status = current << 24 | count << 16;
    if (!loops)
    {
        status |= 0x3000;
    }
    status |= (GetRemoteState() & 0xF) << 8;
    status |= m_background ? 1u : 0u;
    return status;
}

void CPlayback::HandleClientMessage(const CClientMessage& message)
{
    // The request is echoed to all clients, with the value filled in for known queries; unknown
    // attributes are echoed unchanged.
    CClientMessage copy;
    copy.Assign(message);
    if (copy.GetClassId() == kRecordPlayback)
    {
        switch (copy.GetAttribute())
        {
        case kAttributeLabel:
            copy.SetValue(CValue(m_label));
            break;
        case kAttributeSpeed:
            // Sent relative to the centre: a speed of 0.75 goes out as 0.25.
            copy.SetValue(CValue(m_speed - kNeutral));
            break;
        case kAttributeLevel:
            copy.SetValue(CValue(m_level));
            break;
        case kAttributeGo:
            // Go pressed remotely passes through the same hold logic as a local press.
            SetButtonGo(copy.GetValue().GetBool(), false);
            break;
        case kAttributeState:
            copy.SetValue(CValue(GetRemoteState()));
            break;
        case kAttributeCurrentCue:
            copy.SetValue(
                CValue(m_cueList ? static_cast<uint32_t>(m_cueList->GetCurrentCue()) : 0xFFFFFFFFu));
            break;
        case kAttributeStatus:
            copy.SetValue(CValue(GetRemoteStatus()));
            break;
        case kAttributeRelease:
            Release();
            break;
        default:
            break;
        }
        Broadcast(copy);
        return;
    }
    if (copy.GetClassId() != kRecordCue)
    {
        return;
    }
    // A cue record is answered only when the cue at Index2 exists; otherwise nothing is broadcast.
    const CCue* cue = m_cueList ? m_cueList->GetCue(copy.GetIndex2()) : nullptr;
    if (!cue)
    {
        return;
    }
    switch (copy.GetAttribute())
    {
    case kAttributeLabel:
        copy.SetValue(CValue(cue->GetLabel()));
        break;
    case kAttributeCondition:
        copy.SetValue(CValue(cue->GetCondition()));
        break;
    case kAttributeFadeIn:
        copy.SetValue(CValue(cue->GetEffectiveFadeIn()));
        break;
    case kAttributeDelay:
        copy.SetValue(CValue(cue->GetEffectiveDelay()));
        break;
    default:
        break;
    }
    Broadcast(copy);
}

// ---------------------------------------------------------------------------
// Messages

void CPlayback::HandleMacro(const CMacro& macro)
{
    // Answers are collected and posted in one batch; commands that set values post nothing.
    CMacroList answers;
    HandleCommand(macro, answers);
    if (answers.GetCount() > 0)
    {
        Post(answers);
    }
}

void CPlayback::HandleCommand(const CMacro& macro, CMacroList& answers)
{
    const CValue value = macro.GetValue();
    // Each reply copies the request with its values replaced by the result.
    auto answer = [&](const CValue& result)
    {
        CMacro reply(macro);
        reply.ClearValues();
        reply.SetValue(result);
        answers.Add(reply);
    };
    switch (macro.GetCommand())
    {
    case TCmdCommand::GetCount:
        answer(CValue(m_count));
        break;
    case TCmdCommand::Clear:
        // The function is cleared first, so the empty label that follows binds nothing.
        SetFunction(pfNone);
        SetLabel("");
        SetBundle(0);
        SetFaderStart(false);
        SetBackground(false);
        break;
    case TCmdCommand::GetLabel:
        answer(CValue(m_label));
        break;
    case TCmdCommand::SetLabel:
        SetLabel(value.GetString());
        break;
    case TCmdCommand::GetColour:
        answer(CValue(m_colour));
        break;
    case TCmdCommand::GetState:
        answer(CValue(static_cast<CueListState>(m_state)));
        break;
    case TCmdCommand::GetFunction:
        answer(CValue(m_function));
        break;
    case TCmdCommand::SetFunction:
        SetFunction(value.GetUnsigned());
        BindTarget(false);
        UpdateColour(false);
        break;
    case TCmdCommand::ccGetLevelPri:
        answer(CValue(m_level));
        break;
    case TCmdCommand::ccGetLevelSec:
        answer(CValue(m_speed));
        break;
    case TCmdCommand::ccGetLevelTer:
        answer(CValue(m_attack));
        break;
    case TCmdCommand::ccSetLevelPri:
        SetLevel(value.GetFloat(), false);
        break;
    case TCmdCommand::ccSetLevelSec:
        SetSpeed(value.GetFloat(), false);
        break;
    case TCmdCommand::ccSetLevelTer:
        SetAttack(value.GetFloat(), false);
        break;
    case TCmdCommand::ccGetButtonPri:
        answer(CValue(m_flash));
        break;
    case TCmdCommand::ccGetButtonSec:
        answer(CValue(m_go));
        break;
    case TCmdCommand::GetButtonTer:
        answer(CValue(m_back));
        break;
    case TCmdCommand::ccGetButtonQua:
        answer(CValue(m_release));
        break;
    case TCmdCommand::ccSetButtonPri:
        SetFlash(value.GetBool(), false);
        break;
    case TCmdCommand::ccSetButtonSec:
        SetButtonGo(value.GetBool(), false);
        break;
    case TCmdCommand::SetButtonTer:
        SetButtonBack(value.GetBool(), false);
        break;
    case TCmdCommand::ccSetButtonQua:
        SetButtonRelease(value.GetBool(), false);
        break;
    case TCmdCommand::ccGetIndex:
        // A current index of -1 is answered as 0xFFFFFFFF.
        answer(CValue(static_cast<uint32_t>(m_currentIndex)));
        break;
    case TCmdCommand::ccDigest:
        answer(CValue(GetDigest()));
        break;
    default:
        // Commands with no enum case are matched here by value.
        if (macro.GetCommand() == ccHasTarget)
        {
            // True only when the bound pointer matches the chosen function.
            const bool has = (m_function == pfCueList && m_cueList) || (m_function == pfGroup && m_group) ||
                             (m_function == pfStackList && m_stackList);
            answer(CValue(has));
        }
        else if (macro.GetCommand() == ccGetBundle)
        {
            answer(CValue(m_bundle));
        }
        else if (macro.GetCommand() == ccSetBundle)
        {
            SetBundle(value.GetUnsigned());
        }
        else if (macro.GetCommand() == ccGetBackground)
        {
            answer(CValue(m_background));
        }
        else if (macro.GetCommand() == ccSetBackground)
        {
            SetBackground(value.GetBool());
        }
        else if (macro.GetCommand() == ccGetFaderStart)
        {
            answer(CValue(m_faderStart));
        }
        else if (macro.GetCommand() == ccSetFaderStart)
        {
            SetFaderStart(value.GetBool());
        }
        break;
    }
}

// ---------------------------------------------------------------------------
// Digest and show file

CDigest CPlayback::ComputeDigest()
{
    // Levels and buttons are left out, so moving the fader does not change the digest.
    CDigestBuilder builder;
    builder.AddInt(static_cast<int32_t>(m_function));
    builder.AddString(m_label);
    builder.AddInt(m_faderStart ? 1 : 0);
    builder.AddInt(m_background ? 1 : 0);
    builder.AddUnsigned(m_bundle);
    builder.AddPlayState(m_state);
    return builder.GetDigest();
}

void CPlayback::WriteXml(TiXmlElement* element) const
{
    if (!element)
    {
        return;
    }
    // Defaults are omitted: level 0, speed, attack and parameter3 at 0.5, flags off, and bundle 0.
    element->SetAttribute("index", GetIndex());
    if (m_function != pfNone)
    {
        element->SetAttribute("function", GetPlaybackFunctionName(m_function));
    }
    if (m_level != 0.0f)
    {
        element->SetAttribute("level", FormatXmlFloat(m_level));
    }
    if (m_speed != kNeutral)
    {
        element->SetAttribute("speed", FormatXmlFloat(m_speed));
    }
    if (m_attack != kNeutral)
    {
        element->SetAttribute("attack", FormatXmlFloat(m_attack));
    }
    if (m_parameter3 != kNeutral)
    {
        element->SetAttribute("parameter3", FormatXmlFloat(m_parameter3));
    }
    if (m_faderStart)
    {
        element->SetAttribute("fader_start", "true");
    }
    if (m_background)
    {
        element->SetAttribute("background", "true");
    }
    if (m_bundle != 0)
    {
        element->SetAttribute("bundle", std::to_string(m_bundle));
    }
    // The label is stored as the element's text.
    element->LinkEndChild(new TiXmlText(m_label));
}

void CPlayback::ReadXml(const TiXmlNode* node)
{
    const TiXmlElement* element = node ? node->ToElement() : nullptr;
    if (!element)
    {
        return;
    }
    if (const char* text = element->Attribute("function"))
    {
        // Stored directly, without SetFunction's notices or modified flag.
        m_function = ParsePlaybackFunction(text);
    }
    ReadFlag(element, "fader_start", m_faderStart);
    ReadFlag(element, "background", m_background);
    ReadUnsigned(element, "bundle", m_bundle);
    // A label attribute takes precedence over the element text.
    if (const char* label = element->Attribute("label"))
    {
        m_label = label;
    }
    else
    {
        const char* text = element->GetText();
        m_label = text ? text : "";
    }
    // Binding silently comes first, so the saved levels below override those the target hands
    // over.
    BindTarget(true);
    float value = 0.0f;
    if (ReadFloat(element, "level", value))
    {
        // Goes through SetLevel, so clamping, notification and fader start all apply.
        SetLevel(value, false);
    }
    if (ReadFloat(element, "speed", value))
    {
        SetSpeed(value, false);
    }
    // The writer leaves out an attack of 0.5; a bound cue list has just
    // handed over its own, which must not replace the one that was saved.
    const bool hasAttack = element->Attribute("attack") || element->Attribute("parameter2");
    // With no attack attribute the result is 0.5, and attack="0.8" gives 0.8. When only parameter2
    // is present nothing is set here; parameter2 applies below.
    if (ReadFloat(element, "attack", value) || !hasAttack)
    {
        SetAttack(hasAttack ? value : kNeutral, false);
    }
    // The numbered parameters are read last and override the named ones.
    if (ReadFloat(element, "parameter0", value))
    {
        SetLevel(value, false);
    }
    if (ReadFloat(element, "parameter1", value))
    {
        SetSpeed(value, false);
    }
    if (ReadFloat(element, "parameter2", value))
    {
        SetAttack(value, false);
    }
    if (ReadFloat(element, "parameter3", value))
    {
        // parameter3 alone is clamped to -1..1, and it is stored without a notice.
        m_parameter3 = std::min(1.0f, std::max(-1.0f, value));
    }
}
