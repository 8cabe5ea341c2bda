/*
 * Holds one change of a cue stream: an attribute kind, the value it goes to, and its own delay,
 * fade-in and fade-out, each of which can defer to the cue's time. The stream calls Reset before a
 * run, then Advance each tick with the cue's position. Advance waits out the effective delay,
 * captures the target's value once, fades toward the argument for kinds the table marks as fading,
 * and reports kDone when finished. Edits mark the change modified, which passes up to its stream,
 * and send notifications that locate it by list, cue, stream and change index.
 */
#include "engine/cues/CueChange.h"

#include "engine/core/Fx.h"
#include "engine/core/NotifyCode.h"
#include "engine/cues/Cue.h"
#include "engine/cues/CueList.h"
#include "engine/cues/CueStream.h"
#include "engine/cues/CueTarget.h"
#include "engine/cues/CueTimeText.h"
#include "util/Colour16.h"
#include "util/Log.h"

#include <tinyxml.h>

namespace
{
// Source name given to the log and to the message-time parser.
const char* const kSource = "CueList";

// One entry per attribute kind 0..59: 1 where the value is interpolated,
// 0 where it jumps. The effects, the wheel slots and the one-shot commands
// jump; everything continuous fades.
const uint8_t kFadeTable[utParked] = {
    1, 1, 1, 1, 0, 0, 1, 0, 1, 1, // Position .. Zoom
    1, 1, 1, 1, 1, 0, 1, 0, 0, 0, // Frost .. Colour 3
    1, 1, 1, 1, 1, 1, 1, 0, 1, 0, // colour scrolls and randoms, Ctc, Gobo 1 .. Gobo 2
    1, 0, 1, 1, 1, 1, 0, 1, 1, 1, // Gobo 2 rotation .. Prism rotation
    1, 0, 0, 0, 1, 1, 0, 0, 0, 1, // Prism index .. Barrel
    0, 1, 1, 1, 1, 1, 1, 1, 1, 1, // Macro, Frame, Custom 1 .. 8
};

// A time from a message: refused when it is not a duration, held at 0
// when negative.
bool TakeChangeTime(const CValue& value, CTimeValue& time)
{
    // TakeMessageTime refuses a value that is not a duration; zero and negative times both become
    // a default CTimeValue.
    if (!TakeMessageTime(value, time, kSource, "cue change"))
    {
        return false;
    }
    if (!time.IsPositive())
    {
        time = CTimeValue();
    }
    return true;
}

CTimeValue Seconds(double seconds)
{
    CTimeValue time;
    time.SetSeconds(seconds);
    return time;
}
} // namespace

CCueChange::CCueChange(CCueStream* stream, UnitType attribute, TCmdClass notifyClass)
    : CEnginePart(stream, TCmdClass::CueChange), m_stream(stream), m_attribute(attribute),
      m_notifyClass(notifyClass)
{
    // A new change starts with one second for each of its own times.
    m_delay.SetSeconds(1.0);
    m_fadeIn.SetSeconds(1.0);
    m_fadeOut.SetSeconds(1.0);
}

CCueChange::~CCueChange()
{
    // Sent while the stream link is still set, so the notice still carries the change's indices.
    Notify(NOTIFY_RELEASE);
}

bool CCueChange::IsFadingKind(uint32_t kind)
{
    // Kinds at or past utParked lie outside the table and count as jumping, which also keeps the
    // index in range.
    return kind < utParked && kFadeTable[kind] != 0;
}

// ---------------------------------------------------------------------------
// Values and times

void CCueChange::SetArgument(const CValue& value)
{
    // An equal value is no edit: nothing is marked or announced.
    if (!(value != m_argument))
    {
        return;
    }
    m_argument = value;
    SetModified(true);
    Notify(NOTIFY_ARGUMENT);
}

// The own times are saved with the change whenever it keeps them, so an edit
// marks the change modified: otherwise an edit alone would never be saved.
#define TAVRIK_CUE_CHANGE_TIME_SETTER(Name, member, code)                                                    \
    void CCueChange::Name(const CTimeValue& time)                                                            \
    {                                                                                                        \
        const CTimeValue value = time.IsPositive() ? time : CTimeValue();                                    \
        if (!(member != value))                                                                              \
        {                                                                                                    \
            return;                                                                                          \
        }                                                                                                    \
        member = value;                                                                                      \
        SetModified(true);                                                                                   \
        Notify(code);                                                                                        \
    }
TAVRIK_CUE_CHANGE_TIME_SETTER(SetDelay, m_delay, NOTIFY_DELAY)
TAVRIK_CUE_CHANGE_TIME_SETTER(SetFadeIn, m_fadeIn, NOTIFY_FADE_IN)
TAVRIK_CUE_CHANGE_TIME_SETTER(SetFadeOut, m_fadeOut, NOTIFY_FADE_OUT)
#undef TAVRIK_CUE_CHANGE_TIME_SETTER

CTimeValue CCueChange::GetEffectiveDelay() const
{
    const CCue* cue = GetCue();
    // Example: in a chase whose step time is 0.5 s, a jumping kind waits 0.5 s whatever its own
    // delay. Outside a chase the own delay rules unless the global flag is set and the change has
    // a cue.
    if (cue && cue->IsChase())
    {
        // A jumping kind changes at the end of the step, a fading one after
        // the attack.
        return IsFadingKind(m_attribute) ? cue->GetEffectiveDelay() : Seconds(cue->GetStepTime());
    }
    return m_globalDelay && cue ? cue->GetEffectiveDelay() : m_delay;
}

CTimeValue CCueChange::GetEffectiveFadeIn() const
{
    const CCue* cue = GetCue();
    // A chase always takes the cue's fade-in, otherwise the global flag decides; a change with no
    // cue keeps its own.
    if (cue && (cue->IsChase() || m_globalFadeIn))
    {
        return cue->GetEffectiveFadeIn();
    }
    return m_fadeIn;
}

CTimeValue CCueChange::GetEffectiveFadeOut() const
{
    const CCue* cue = GetCue();
    if (cue && (cue->IsChase() || m_globalFadeOut))
    {
        return cue->GetEffectiveFadeOut();
    }
    return m_fadeOut;
}

// ---------------------------------------------------------------------------
// Run

void CCueChange::Reset()
{
    // Pending makes the next Advance past the delay capture the starting value again.
    m_pending = true;
    m_done = false;
}

void CCueChange::Stop()
{
    // Later calls to Advance return kDone without touching the target.
    m_done = true;
}

int CCueChange::Advance(float position, CCueTarget* target)
{
    if (m_done)
    {
        return kDone;
    }
    CTimeValue elapsed;
    elapsed.SetSeconds(position);
    const CTimeValue delay = GetEffectiveDelay();
    // Until the delay is over the target is left alone and the change counts as running.
    if (elapsed < delay)
    {
        return kRunning;
    }
    // Without a stream or target nothing is captured or written, and the change stays running.
    if (!m_stream || !target)
    {
        return kRunning;
    }
    const CValue& goal = m_argument;
    CCueList* list = GetCueList();
    // Runs once per run, guarded by the pending flag; the list is handed this target, kind and cue
    // so older cues driving the same attribute can be stopped.
    if (m_pending)
    {
        // The fade starts from wherever the attribute is when the delay
        // ends, not when the cue started.
        m_start = target->GetValue(m_attribute);
        if (list)
        {
            list->StopAttributeInOlderCues(target, m_attribute, GetCue());
        }
        m_pending = false;
    }
    // From here elapsed counts from the end of the delay. Example: delay 1 s, position 1.5 s and
    // fade-in 2 s give elapsed 0.5 s and fraction 0.25.
    elapsed -= delay;

    bool fades = false;
    CTimeValue fade;
    if (IsFadingKind(m_attribute))
    {
        // Position and the colour mixes have no direction that would mean
        // "out"; they always take the fade-in.
        const bool rising = m_start < goal || m_attribute == utPosition || m_attribute == utColourRgb ||
                            m_attribute == utColourCmy;
        fade = rising ? GetEffectiveFadeIn() : GetEffectiveFadeOut();
        // A zero fade, or one already over, falls through to writing the goal.
        fades = elapsed < fade && fade > CTimeValue();
    }

    CValue current;
    int result = kRunning;
    if (fades)
    {
        const float fraction = static_cast<float>(elapsed.GetSeconds() / fade.GetSeconds());
        // The colour mixes blend the first colour of the start toward the goal's colour.
        if (m_attribute == utColourRgb || m_attribute == utColourCmy)
        {
            current = CValue(CColour16::Interpolate(m_start.GetColourAt(0), goal.ToColour(), fraction));
        }
        else
        {
            current = m_start;
            // The start takes the goal's type so the arithmetic below works on like values.
            current.SetType(goal.GetType());
            if (goal.GetType() == vtShape)
            {
                // An effect changes its movement at once; only its size fades.
                const CFx wanted = goal.GetShape();
                CFx fx = current.GetShape();
                fx.SetAlgorithm(wanted.GetAlgorithm());
                fx.SetSpeed(wanted.GetSpeed());
                fx.SetOffset(wanted.GetOffset());
                current = CValue(fx);
            }
            // Computes current + (goal - current) × fraction: from a start of 0 toward 100 at
            // fraction 0.25 this gives 25.
            CValue step = goal;
            step -= current;
            step.Scale(fraction);
            current += step;
        }
    }
    else
    {
        current = goal;
        // In a chase a jumping kind waits the whole step and so is done as
        // it jumps: held on for the fade-in as well, it would stretch its
        // cue past the step and the chase would fall off the beat.
        const CCue* cue = GetCue();
        const bool chaseJump = cue && cue->IsChase() && !IsFadingKind(m_attribute);
        result = chaseJump || elapsed >= GetEffectiveFadeIn() ? kDone : kRunning;
    }
    // Only a change inside a list writes to the target; the result is reported either way.
    if (list)
    {
        target->SetValue(m_attribute, current);
    }
    // Marking done makes later ticks return at once until Reset.
    if (result == kDone)
    {
        m_done = true;
    }
    return result;
}

void CCueChange::JumpToEnd(CCueTarget* target)
{
    // Writes the goal at once; the done flag is left as it was.
    if (target && GetCueList())
    {
        target->SetValue(m_attribute, m_argument);
    }
}

// ---------------------------------------------------------------------------
// Place in the tree

int CCueChange::GetIndex() const
{
    // -1 when the change has no stream.
    return m_stream ? m_stream->IndexOfChange(this) : -1;
}

CCue* CCueChange::GetCue() const
{
    return m_stream ? m_stream->GetCue() : nullptr;
}

CCueList* CCueChange::GetCueList() const
{
    const CCue* cue = GetCue();
    return cue ? cue->GetCueList() : nullptr;
}

void CCueChange::SetModified(bool modified)
{
    if (!modified)
    {
        m_modified = false;
        return;
    }
    // Only the step from unmodified to modified reaches the stream, so repeated edits do not
    // repeat the call; clearing stays local.
    const bool was = m_modified;
    m_modified = true;
    if (!was && m_stream)
    {
        m_stream->SetModified(true);
    }
}

void CCueChange::Notify(uint32_t code)
{
    // Each index is -1 where the link to list, cue or stream is missing.
    CMacro macro = MakeNotification(code);
    macro.SetClassId(m_notifyClass);
    const CCue* cue = GetCue();
    const CCueList* list = GetCueList();
    macro.SetIndex0(list ? list->GetIndex() : -1);
    macro.SetIndex1(cue ? cue->GetIndex() : -1);
    macro.SetIndex2(m_stream ? m_stream->GetIndex() : -1);
    macro.SetIndex3(GetIndex());
    CEnginePart::Notify(macro);
}

// ---------------------------------------------------------------------------
// Messages and digest

void CCueChange::HandleMacro(const CMacro& macro)
{
    // The answer keeps the request's other fields but drops its values.
    CMacro answer(macro);
    answer.ClearValues();
    CMacroList answers;
    CTimeValue time;
    switch (macro.GetCommand())
    {
    case TCmdCommand::GetAttribute:
        answer.SetValue(CValue(static_cast<uint32_t>(m_attribute)));
        answers.Add(answer);
        break;
    // The getters report the own times, not the effective ones.
    case TCmdCommand::GetDelay:
        answer.SetValue(CValue(m_delay));
        answers.Add(answer);
        break;
    case TCmdCommand::GetFadeIn:
        answer.SetValue(CValue(m_fadeIn));
        answers.Add(answer);
        break;
    case TCmdCommand::GetFadeOut:
        answer.SetValue(CValue(m_fadeOut));
        answers.Add(answer);
        break;
    // Setters answer nothing; a refused time leaves the change as it was.
    case TCmdCommand::SetDelay:
        if (TakeChangeTime(macro.GetValue(), time))
        {
            SetDelay(time);
        }
        break;
    case TCmdCommand::SetFadeIn:
        if (TakeChangeTime(macro.GetValue(), time))
        {
            SetFadeIn(time);
        }
        break;
    case TCmdCommand::SetFadeOut:
        if (TakeChangeTime(macro.GetValue(), time))
        {
            SetFadeOut(time);
        }
        break;
    case TCmdCommand::GetArgument:
        answer.SetValue(m_argument);
        answers.Add(answer);
        break;
    case TCmdCommand::ccSetArgument:
        SetArgument(macro.GetValue());
        break;
    case TCmdCommand::ccDigest:
        answer.SetValue(CValue(GetDigest()));
        answers.Add(answer);
        break;
    default:
        break;
    }
    // Only queries produce answers, so an edit posts nothing.
    if (answers.GetCount() > 0)
    {
        Post(answers);
    }
}

CDigest CCueChange::ComputeDigest()
{
    // Only the kind and the argument enter the digest; times and global flags leave it unchanged.
    CDigestBuilder builder;
    builder.AddInt(static_cast<int32_t>(m_attribute));
    builder.AddValue(m_argument);
    return builder.GetDigest();
}

// ---------------------------------------------------------------------------
// Show file

void CCueChange::WriteXml(TiXmlElement* element)
{
    if (!element)
    {
        return;
    }
    element->SetAttribute("attribute", GetUnitTypeName(m_attribute));
    // The own times mean something only while the change keeps them.
    if (!m_globalDelay)
    {
        element->SetAttribute("delay", m_delay.GetStorageText());
    }
    if (!m_globalFadeIn)
    {
        element->SetAttribute("fade_in", m_fadeIn.GetStorageText());
    }
    if (!m_globalFadeOut)
    {
        element->SetAttribute("fade_out", m_fadeOut.GetStorageText());
    }
    // A global flag is written only as false; since the reader leaves a flag untouched when its
    // attribute is absent, an element without one keeps whatever the change already holds.
    if (!m_globalDelay)
    {
        element->SetAttribute("global_delay", "false");
    }
    if (!m_globalFadeIn)
    {
        element->SetAttribute("global_fade_in", "false");
    }
    if (!m_globalFadeOut)
    {
        element->SetAttribute("global_fade_out", "false");
    }
    m_argument.WriteXml(element);
    // Clearing the flag here does not reach the stream.
    m_modified = false;
}

void CCueChange::ReadXml(const TiXmlElement* element)
{
    if (!element)
    {
        return;
    }
    if (const char* name = element->Attribute("attribute"))
    {
        // A name that parses to utParked but is not that kind's own name is logged; the change
        // then keeps utParked, which never fades.
        m_attribute = ParseUnitType(name);
        if (m_attribute == utParked && !IsSameNameIgnoringCase(name, GetUnitTypeName(utParked)))
        {
            LogMessage(kSource, std::string("A cue change names no known attribute (\"") + name +
                                    "\"); it drives no attribute");
        }
    }
    // Each own time is read even when a global flag below makes it unused.
    ReadCueTime(element, "delay", m_delay);
    ReadCueTime(element, "fade_in", m_fadeIn);
    ReadCueTime(element, "fade_out", m_fadeOut);
    // Only the exact text counts as true: that is all the program writes.
    if (const char* text = element->Attribute("global_delay"))
    {
        m_globalDelay = std::string(text) == "true";
    }
    if (const char* text = element->Attribute("global_fade_in"))
    {
        m_globalFadeIn = std::string(text) == "true";
    }
    if (const char* text = element->Attribute("global_fade_out"))
    {
        m_globalFadeOut = std::string(text) == "true";
    }
    // Every argument child is read in turn into the same value, so with several the later ones act
    // last.
    for (const TiXmlElement* child = element->FirstChildElement("argument"); child;
         child = child->NextSiblingElement("argument"))
    {
        const char* type = child->Attribute("type");
        const bool unknown = type && CValue::FindType(type) == vtUnknown &&
                             IsSameNameIgnoringCase(type, CValue::GetTypeName(vtUnknown));
        if (!m_argument.ReadXml(child) && !unknown)
        {
            LogMessage(kSource, "A cue change holds an unreadable value; it keeps the one it had");
        }
    }
    // Reading does not mark the change modified.
    Invalidate();
}
