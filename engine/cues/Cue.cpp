/*
 * Implements a cue of a cue list: wait, delay and fade times, a condition, a label, and one stream
 * per target index, with each stream paired with the list's target at the same index. Advance
 * starts the position at minus the wait, counts up through it, then drives the running streams
 * each tick until they report done. Setters compare first, then mark the cue modified and post a
 * notification tagged with the list index and cue index. HandleMacro answers queries and applies
 * edits, passing stream and change messages on to the stream at the message's third index.
 * WriteXml and ReadXml store the times, condition, label and one child element per stream.
 */
#include "engine/cues/Cue.h"

#include "engine/core/NotifyCode.h"
#include "engine/core/Options.h"
#include "engine/cues/CueChange.h"
#include "engine/cues/CueList.h"
#include "engine/cues/CueStream.h"
#include "engine/cues/CueTarget.h"
#include "engine/cues/CueTimeText.h"
#include "util/ItemList.h"
#include "util/Log.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>

namespace
{
// Source name used by every log message written here.
const char* const kSource = "CueList";
// Change codes of a cue that have no name of their own.
const uint32_t kNotifyCondition = 90;
const uint32_t kNotifyWait = 91;

// Builds a time from a count of seconds; used wherever a time is derived from float arithmetic.
CTimeValue Seconds(double seconds)
{
    CTimeValue time;
    time.SetSeconds(seconds);
    return time;
}

// The kind a message names, refused unless it is a real attribute kind.
bool TakeMessageKind(int64_t kind, UnitType& attribute)
{
    // Accepts kinds 0 up to one below utParked; negatives and utParked itself are refused, so a
    // message naming utParked leaves the attribute untouched and the command does nothing.
    if (kind < 0 || kind >= static_cast<int64_t>(utParked))
    {
        return false;
    }
    attribute = static_cast<UnitType>(kind);
    return true;
}
} // namespace

// Times start from the options when given and otherwise keep the members' defaults. Streams are
// added silently, so construction posts no list notice and does not mark the cue modified.
CCue::CCue(CCueList* list, uint32_t streams, TCmdClass notifyClass, COptions* options)
    : CEnginePart(list, TCmdClass::Cue), m_cueList(list), m_options(options), m_notifyClass(notifyClass)
{
    if (m_options)
    {
        m_delay = m_options->GetDelay();
        m_fadeIn = m_options->GetFadeIn();
        m_fadeOut = m_options->GetFadeOut();
    }
    for (uint32_t i = 0; i < streams; ++i)
    {
        AddStream(true);
    }
}

// The release notice goes out while the streams still exist. m_running holds pointers into
// m_streams, so it is emptied before DeleteItems frees them.
CCue::~CCue()
{
    Notify(NOTIFY_RELEASE);
    m_running.clear();
    DeleteItems(m_streams);
}

// ---------------------------------------------------------------------------
// Run

CTimeValue CCue::GetStartPosition() const
{
    // Follow and Wait cues start at minus the wait, so the position counts up through it: with a 2
    // s wait the start is -2 s and streams begin after 2 s of Advance. Other conditions start at a
    // default time.
    if (m_condition == ccondFollow || m_condition == ccondWait)
    {
        return Seconds(-m_wait.GetSeconds());
    }
    return CTimeValue();
}

void CCue::Reset()
{
    m_state = csIdle;
    Notify(NOTIFY_STATE);
    m_position = GetStartPosition();
    Notify(NOTIFY_POSITION);
    m_running.clear();
    for (CCueStream* stream : m_streams)
    {
        stream->Reset();
    }
}

void CCue::Advance(float seconds)
{
    // While the position is negative the cue is still waiting: no stream runs, only the position
    // moves.
    if (m_position.GetSeconds() >= 0.0)
    {
        SetState(csRunning);
        // On the first tick past the wait every stream becomes running. The state is then set to
        // csStarted without a notice, so listeners last heard csRunning; the next tick's
        // SetState(csRunning) sees a change and notifies again.
        if (m_running.empty())
        {
            m_running = m_streams;
            m_state = csStarted;
        }
        // The streams see the position before this tick's step, so the
        // first tick after the wait hands them 0.
        const float position = static_cast<float>(m_position.GetSeconds());
        // Walks backwards so erasing a finished stream does not skip the one after it. Each stream
        // gets the target at its own index in m_streams.
        for (size_t i = m_running.size(); i-- > 0;)
        {
            CCueStream* stream = m_running[i];
            if (stream->Advance(position, GetTarget(IndexOfStream(stream))) == CCueStream::kDone)
            {
                m_running.erase(m_running.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
        if (m_running.empty())
        {
            SetState(csFinished);
        }
    }
    // Only a finite, positive step moves the position. A zero, negative or NaN step still runs the
    // streams above but leaves the position alone and posts no notice.
    if (std::isfinite(seconds) && seconds > 0.0f)
    {
        m_position += Seconds(seconds);
        Notify(NOTIFY_POSITION);
    }
}

void CCue::SetState(CueState state)
{
    if (state == m_state)
    {
        return;
    }
    m_state = state;
    Notify(NOTIFY_STATE);
}

void CCue::SetPosition(const CTimeValue& position)
{
    // Equal positions post nothing.
    if (!(position != m_position))
    {
        return;
    }
    m_position = position;
    Notify(NOTIFY_POSITION);
}

// Outside a run Reset recomputes the start position, because the wait counts only for Follow and
// Wait.
void CCue::SetCondition(CueCondition condition)
{
    if (condition == m_condition)
    {
        return;
    }
    m_condition = condition;
    SetModified(true);
    if (m_state != csRunning)
    {
        Reset();
    }
    Notify(kNotifyCondition);
}

void CCue::StopAttribute(const CCueTarget* target, UnitType attribute)
{
    for (size_t i = 0; i < m_streams.size(); ++i)
    {
        // Picks the streams whose index maps to the given target in the list; without a list no
        // stream matches.
        if (m_cueList && m_cueList->GetTarget(static_cast<int>(i)) == target)
        {
            m_streams[i]->StopAttribute(attribute);
        }
    }
}

void CCue::JumpToEnd()
{
    for (size_t i = 0; i < m_streams.size(); ++i)
    {
        m_streams[i]->JumpToEnd(GetTarget(static_cast<int>(i)));
    }
}

// ---------------------------------------------------------------------------
// Times

void CCue::SetWait(const CTimeValue& time)
{
    // A time that is not positive becomes a default CTimeValue. Outside a run the start position
    // is recomputed from the new wait.
    const CTimeValue value = time.IsPositive() ? time : CTimeValue();
    if (value != m_wait)
    {
        m_wait = value;
        if (m_state != csRunning)
        {
            Reset();
        }
        SetModified(true);
        Notify(kNotifyWait);
    }
    if (m_options)
    {
        // The options receive the value even when the cue's wait did not change.
        m_options->SetWait(value);
    }
}

// An operator's edit also becomes the default of the cues recorded next.
#define TAVRIK_CUE_TIME_SETTER(Name, member, code)                                                           \
    void CCue::Name(const CTimeValue& time, bool silent)                                                     \
    {                                                                                                        \
        const CTimeValue value = time.IsPositive() ? time : CTimeValue();                                    \
        if (!(value != member))                                                                              \
        {                                                                                                    \
            return;                                                                                          \
        }                                                                                                    \
        member = value;                                                                                      \
        if (silent)                                                                                          \
        {                                                                                                    \
            Invalidate();                                                                                    \
            return;                                                                                          \
        }                                                                                                    \
        SetModified(true);                                                                                   \
        Notify(code);                                                                                        \
        if (m_options)                                                                                       \
        {                                                                                                    \
            m_options->Name(value);                                                                          \
        }                                                                                                    \
    }
// Each setter clamps like SetWait. A silent edit only calls Invalidate: it is neither marked
// modified nor notified nor copied to the options.
TAVRIK_CUE_TIME_SETTER(SetDelay, m_delay, NOTIFY_DELAY)
TAVRIK_CUE_TIME_SETTER(SetFadeIn, m_fadeIn, NOTIFY_FADE_IN)
TAVRIK_CUE_TIME_SETTER(SetFadeOut, m_fadeOut, NOTIFY_FADE_OUT)
#undef TAVRIK_CUE_TIME_SETTER

CTimeValue CCue::GetEffectiveDelay() const
{
    // A chase splits the list's step time by its attack share: step 2 s and attack 0.25 give a
    // delay of 0.5 s and a fade in of 1.5 s. IsChase checks the list pointer first, so the
    // dereference only happens when the list is present.
    return IsChase() ? Seconds(static_cast<double>(GetStepTime()) * m_cueList->GetAttack()) : m_delay;
}

CTimeValue CCue::GetEffectiveFadeIn() const
{
    return IsChase() ? Seconds(static_cast<double>(GetStepTime()) * (1.0 - m_cueList->GetAttack()))
                     : m_fadeIn;
}

CTimeValue CCue::GetEffectiveFadeOut() const
{
    // In a chase the fade out equals the fade in, for example 1.5 s in the example above.
    return IsChase() ? GetEffectiveFadeIn() : m_fadeOut;
}

float CCue::GetStepTime() const
{
    // Without a list the step time is 0.
    return m_cueList ? m_cueList->GetStepTime() : 0.0f;
}

bool CCue::IsChase() const
{
    return m_cueList && m_cueList->GetChase();
}

void CCue::SetLabel(const std::string& label)
{
    if (label == m_label)
    {
        return;
    }
    m_label = label;
    SetModified(true);
    Notify(NOTIFY_LABEL);
}

// ---------------------------------------------------------------------------
// Streams

int CCue::GetIndex() const
{
    // -1 when the cue belongs to no list.
    return m_cueList ? m_cueList->IndexOfCue(this) : -1;
}

CCueStream* CCue::GetStream(int index) const
{
    return ItemAt(m_streams, index);
}

int CCue::IndexOfStream(const CCueStream* stream) const
{
    return IndexOfItem(m_streams, stream);
}

CCueTarget* CCue::GetTarget(int index) const
{
    return m_cueList ? m_cueList->GetTarget(index) : nullptr;
}

CCueStream* CCue::AddStream(bool silent)
{
    // The stream's notification class follows the cue's own: Cue gives CueStream, and any other
    // class gives CueStreamGlobal.
    CCueStream* stream = new CCueStream(this, m_notifyClass == TCmdClass::Cue ? TCmdClass::CueStream
                                                                              : TCmdClass::CueStreamGlobal);
    m_streams.push_back(stream);
    Invalidate();
    if (!silent)
    {
        Notify(NOTIFY_LIST);
        SetModified(true);
    }
    return stream;
}

void CCue::RemoveStream(CCueStream* stream)
{
    RemoveStreamAt(IndexOfStream(stream));
}

void CCue::RemoveStreamAt(int index)
{
    // When GetStream yields null, nothing changes. The stream leaves m_running before it is
    // deleted, so Advance never reaches a freed stream.
    CCueStream* stream = GetStream(index);
    if (!stream)
    {
        return;
    }
    m_running.erase(std::remove(m_running.begin(), m_running.end(), stream), m_running.end());
    m_streams.erase(m_streams.begin() + index);
    delete stream;
    // Its kinds may have been the only ones of their kind.
    UpdateAttributes();
    Notify(NOTIFY_LIST);
    SetModified(true);
}

void CCue::ClearStreams(bool silent)
{
    // An empty cue returns early, with no notice and no modified flag. ReadXml passes silent so
    // that loading marks nothing.
    if (m_streams.empty())
    {
        return;
    }
    m_running.clear();
    DeleteItems(m_streams);
    UpdateAttributes();
    Invalidate();
    if (!silent)
    {
        Notify(NOTIFY_LIST);
        SetModified(true);
    }
}

bool CCue::HasChange(UnitType attribute, int streamIndex) const
{
    const CCueStream* stream = GetStream(streamIndex);
    return stream && stream->HasChange(attribute);
}

UnitType CCue::GetAttribute(int index) const
{
    // utParked stands for "no attribute" when the index is out of range.
    return index >= 0 && index < static_cast<int>(m_attributes.size())
               ? m_attributes[static_cast<size_t>(index)]
               : utParked;
}

void CCue::UpdateAttributes()
{
    // Rebuilds the union of all streams' attributes in first-seen order without duplicates, then
    // has the list recompute its own set.
    m_attributes.clear();
    for (const CCueStream* stream : m_streams)
    {
        for (uint32_t i = 0; i < stream->GetCountAttribute(); ++i)
        {
            const UnitType attribute = stream->GetAttribute(static_cast<int>(i));
            if (std::find(m_attributes.begin(), m_attributes.end(), attribute) == m_attributes.end())
            {
                m_attributes.push_back(attribute);
            }
        }
    }
    if (m_cueList)
    {
        m_cueList->UpdateAttributes();
    }
}

bool CCue::IsModified() const
{
    // A cue counts as modified when it or any of its streams is.
    return m_modified || AnyModified(m_streams);
}

void CCue::SetModified(bool modified)
{
    // The comparison uses IsModified, so clearing also runs when only a stream was modified.
    // Clearing resets the streams too, while setting marks only the cue.
    if (IsModified() == modified)
    {
        return;
    }
    m_modified = modified;
    if (!modified)
    {
        ClearModified(m_streams);
    }
    Notify(NOTIFY_MODIFIED);
}

void CCue::Notify(uint32_t code)
{
    // Every notice carries the notification class, the list's index as index0 and this cue's index
    // as index1. Both are -1 when there is no list.
    CMacro macro = MakeNotification(code);
    macro.SetClassId(m_notifyClass);
    macro.SetIndex0(m_cueList ? m_cueList->GetIndex() : -1);
    macro.SetIndex1(GetIndex());
    CEnginePart::Notify(macro);
}

// ---------------------------------------------------------------------------
// Messages and digest

void CCue::HandleMacro(const CMacro& macro)
{
    // Cue messages are handled here. Stream and change messages go to the stream at index2 and are
    // dropped when no stream is there. Other classes are ignored.
    switch (macro.GetClassId())
    {
    case TCmdClass::Cue:
    case TCmdClass::CueGlobal:
        HandleOwnMacro(macro);
        break;
    case TCmdClass::CueStream:
    case TCmdClass::CueChange:
    case TCmdClass::CueStreamGlobal:
    case TCmdClass::CueChangeGlobal:
        if (CCueStream* stream = GetStream(macro.GetIndex2()))
        {
            stream->HandleMacro(macro);
        }
        break;
    default:
        break;
    }
}

void CCue::RemoveStreamAttribute(int streamIndex, UnitType attribute)
{
    CCueStream* stream = GetStream(streamIndex);
    // Out-of-range kinds, utParked included, and missing streams are ignored.
    if (!stream || attribute >= utParked)
    {
        return;
    }
    stream->RemoveAttribute(attribute);
    // The target lets the attribute go only when no cue of the list drives
    // it any more.
    CCueTarget* target = GetTarget(streamIndex);
    if (target && m_cueList && !m_cueList->UsesAttribute(attribute, streamIndex))
    {
        target->ReleaseAttribute(attribute);
    }
}

void CCue::HandleOwnMacro(const CMacro& macro)
{
    // Each reply copies the request with its values cleared, so it keeps the command and indices.
    // Only the Get commands and ccDigest reply, and their answers are posted together after the
    // switch.
    CMacro answer(macro);
    answer.ClearValues();
    CMacroList answers;
    const CValue value = macro.GetValue();
    CTimeValue time;
    UnitType attribute = utParked;
    auto reply = [&](const CValue& result)
    {
        answer.SetValue(result);
        answers.Add(answer);
    };
    switch (macro.GetCommand())
    {
    case TCmdCommand::GetCount:
        reply(CValue(GetCountStream()));
        break;
    case TCmdCommand::GetLabel:
        reply(CValue(m_label));
        break;
    case TCmdCommand::SetLabel:
        SetLabel(value.GetString());
        break;
    case TCmdCommand::GetState:
        reply(CValue(m_state));
        break;
    case TCmdCommand::GetCondition:
        reply(CValue(m_condition));
        break;
    case TCmdCommand::SetCondition:
        // Only the three conditions a list knows how to play.
        if (value.GetCueCondition() < ccondUnknown)
        {
            SetCondition(static_cast<CueCondition>(value.GetCueCondition()));
        }
        else
        {
            LogMessage(kSource, "A cue ignored an unknown condition");
        }
        break;
    case TCmdCommand::GetPosition:
        reply(CValue(m_position));
        break;
    case TCmdCommand::ccSetPosition:
        // The time is checked by TakeMessageTime and applied only when that call accepts it.
        if (TakeMessageTime(value, time, kSource, "cue"))
        {
            SetPosition(time);
        }
        break;
    case TCmdCommand::GetWait:
        reply(CValue(m_wait));
        break;
    case TCmdCommand::GetDelay:
        reply(CValue(m_delay));
        break;
    case TCmdCommand::GetFadeIn:
        reply(CValue(m_fadeIn));
        break;
    case TCmdCommand::GetFadeOut:
        reply(CValue(m_fadeOut));
        break;
    case TCmdCommand::SetWait:
        if (TakeMessageTime(value, time, kSource, "cue"))
        {
            SetWait(time);
        }
        break;
    case TCmdCommand::SetDelay:
        if (TakeMessageTime(value, time, kSource, "cue"))
        {
            SetDelay(time, false);
        }
        break;
    case TCmdCommand::SetFadeIn:
        if (TakeMessageTime(value, time, kSource, "cue"))
        {
            SetFadeIn(time, false);
        }
        break;
    case TCmdCommand::SetFadeOut:
        if (TakeMessageTime(value, time, kSource, "cue"))
        {
            SetFadeOut(time, false);
        }
        break;
    case TCmdCommand::AddAttribute:
        // GetUnsigned widens to a non-negative number, so only the upper bound can refuse it here.
        // Every stream is then asked for a change of that kind.
        if (TakeMessageKind(value.GetUnsigned(), attribute))
        {
            for (CCueStream* stream : m_streams)
            {
                stream->GetChange(attribute, false);
            }
        }
        break;
    case TCmdCommand::RemoveAttribute:
        if (TakeMessageKind(value.GetUnsigned(), attribute))
        {
            // Each stream drops the kind, and its target releases it only when no cue of the list
            // still uses it.
            for (size_t i = 0; i < m_streams.size(); ++i)
            {
                RemoveStreamAttribute(static_cast<int>(i), attribute);
            }
        }
        break;
    case TCmdCommand::ccAddChange:
    {
        // The value's text names the target, index2 names the attribute kind, and the second value
        // becomes the change's argument. The stream used is the one at the target's index.
        CCueTarget* target = m_cueList ? m_cueList->FindTarget(value.GetText()) : nullptr;
        CCueStream* stream = target ? GetStream(target->GetIndex()) : nullptr;
        if (stream && TakeMessageKind(macro.GetIndex2(), attribute))
        {
            stream->GetChange(attribute, false)->SetArgument(macro.GetSecondValue());
        }
        break;
    }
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

// Covers position, all four times, condition, label and the stream digests in this order;
// reordering the calls changes every digest.
CDigest CCue::ComputeDigest()
{
    CDigestBuilder builder;
    builder.AddTime(m_position);
    builder.AddTime(m_wait);
    builder.AddTime(m_delay);
    builder.AddTime(m_fadeIn);
    builder.AddTime(m_fadeOut);
    builder.AddInt(static_cast<int32_t>(m_condition));
    builder.AddString(m_label);
    builder.AddDigests(m_streams);
    return builder.GetDigest();
}

// ---------------------------------------------------------------------------
// Show file

void CCue::WriteXml(TiXmlElement* element)
{
    // A null element writes nothing. The label is omitted when empty, times use their storage
    // text, and streams are written as "stream" children in index order.
    if (!element)
    {
        return;
    }
    if (!m_label.empty())
    {
        element->SetAttribute("label", m_label);
    }
    element->SetAttribute("condition", GetCueConditionName(m_condition));
    element->SetAttribute("wait", m_wait.GetStorageText());
    element->SetAttribute("delay", m_delay.GetStorageText());
    element->SetAttribute("fade_in", m_fadeIn.GetStorageText());
    element->SetAttribute("fade_out", m_fadeOut.GetStorageText());
    for (CCueStream* stream : m_streams)
    {
        TiXmlElement* child = new TiXmlElement("stream");
        element->LinkEndChild(child);
        stream->WriteXml(child);
    }
}

void CCue::ReadXml(const TiXmlElement* element)
{
    if (!element)
    {
        return;
    }
    // Existing streams are dropped silently before loading, so a reload never adds streams to old
    // ones. An unknown condition is logged and the previous one is kept.
    ClearStreams(true);
    if (const char* text = element->Attribute("condition"))
    {
        const CueCondition condition = ParseCueCondition(text);
        if (condition == ccondUnknown)
        {
            LogMessage(kSource, std::string("A cue names no known condition (\"") + text + "\"); it keeps " +
                                    GetCueConditionName(m_condition));
        }
        else
        {
            m_condition = condition;
        }
    }
    ReadCueTime(element, "wait", m_wait);
    ReadCueTime(element, "delay", m_delay);
    ReadCueTime(element, "fade_in", m_fadeIn);
    ReadCueTime(element, "fade_out", m_fadeOut);
    if (const char* text = element->Attribute("label"))
    {
        m_label = text;
    }
    // Every element child becomes a stream whatever its tag name, in document order.
    for (const TiXmlNode* node = element->FirstChild(); node; node = node->NextSibling())
    {
        // Comments and stray text are not streams.
        if (const TiXmlElement* child = node->ToElement())
        {
            AddStream(true)->ReadXml(child);
        }
    }
    // A loaded cue waits before its first run as it does before every later
    // one.
    m_position = GetStartPosition();
    Invalidate();
}
