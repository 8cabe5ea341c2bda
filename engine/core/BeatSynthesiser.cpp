/*
 * Advance is called with the elapsed seconds. It accumulates phase and emits one step per eighth
 * of the period, wrapping at 64, and lights a short indicator after each step. Taps, entered
 * tempos and every 24th MIDI clock all set the period through SetPeriod, which also derives the
 * rounded BPM. Each change is reported through Notify with one of the codes below, and HandleMacro
 * serves the getter and setter commands. The setters ignore a value they already hold, so
 * repeating a call sends nothing.
 */
#include "engine/core/BeatSynthesiser.h"

#include "engine/core/EngineServices.h"
#include "engine/core/MacroList.h"

#include <algorithm>
#include <cmath>

namespace
{
const uint32_t kCodeRelease = 6;
const uint32_t kCodeStep = 92;
const uint32_t kCodeMidiClockSync = 121;
const uint32_t kCodeBpm = 128;
const uint32_t kCodeBreak = 129;
const uint32_t kCodeMarkedStep = 183;
const uint32_t kCodeEighthStep = 205;
const uint32_t kCodePeriod = 250;
} // namespace

// 0.5 s gives 60 / 0.5 = 120 BPM, which equals the initial m_bpm, so construction notifies the
// period but not the BPM.
CBeatSynthesiser::CBeatSynthesiser(CEngineServices* engine) : m_engine(engine)
{
    // The period starts out of range so that setting the real one is seen
    // as a change.
    SetPeriod(0.5f);
}

void CBeatSynthesiser::SetPeriod(float seconds)
{
    if (seconds == m_period)
    {
        return;
    }
    m_period = seconds;
    Notify(kCodePeriod);
    // Rounds to the nearest whole BPM: 0.7 s gives 85.7 + 0.5, stored as 86.
    StoreBpm(static_cast<int32_t>(60.0f / m_period + 0.5f));
}

void CBeatSynthesiser::StoreBpm(int32_t bpm)
{
    if (bpm == m_bpm)
    {
        return;
    }
    m_bpm = bpm;
    Notify(kCodeBpm);
}

void CBeatSynthesiser::SetBpm(uint32_t bpm)
{
    // A tempo of 0 would make the period infinite and one far above the
    // controls' range would only flood the playbacks with steps.
    if (bpm < kMinimumBpm)
    {
        bpm = kMinimumBpm;
    }
    else if (bpm > kMaximumBpm)
    {
        bpm = kMaximumBpm;
    }
    // At the limits, 1 BPM gives a 60 s period and 300 BPM gives 0.2 s.
    SetPeriod(60.0f / static_cast<float>(bpm));
}

void CBeatSynthesiser::SetBreak(bool on)
{
    if (on == m_break)
    {
        return;
    }
    m_break = on;
    Notify(kCodeBreak);
}

void CBeatSynthesiser::SetMidiClockSync(bool on)
{
    if (on == m_midiClockSync)
    {
        return;
    }
    m_midiClockSync = on;
    Notify(kCodeMidiClockSync);
}

void CBeatSynthesiser::SetTapButton(bool pressed)
{
    if (pressed == m_tapHeld)
    {
        return;
    }
    // Both edges restart the hold time that Advance compares with kLongPressSeconds.
    m_holdTime = 0.0f;
    m_tapHeld = pressed;
    if (pressed)
    {
        return;
    }
    if (m_longPressTaken)
    {
        // The long press already switched the sync on; its release is not a tap.
        m_longPressTaken = false;
        return;
    }
    SetMidiClockSync(false);
    TapTempo();
}

void CBeatSynthesiser::TapTempo()
{
    // The first tap after a timeout only arms. It moves the step to kFirstTapStep and clears the
    // intervals, so no period is set until a second tap.
    if (!m_tapArmed)
    {
        m_step = kFirstTapStep;
        for (float& interval : m_tapIntervals)
        {
            interval = 0.0f;
        }
        m_tapArmed = true;
        Notify(kCodeStep);
        return;
    }
    // m_tapIntervals[0] is the time since the previous tap, grown by Advance; the other entries
    // are earlier intervals. The mean runs over the leading non-zero entries, up to four: 0.5 s
    // and 0.6 s give 0.55 s, or 109 BPM.
    float sum = 0.0f;
    int count = 0;
    for (float interval : m_tapIntervals)
    {
        if (interval == 0.0f)
        {
            break;
        }
        sum += interval;
        ++count;
    }
    if (count > 0)
    {
        // Taps (and a MIDI clock) end in the same range as an entered tempo:
        // a burst of presses would otherwise ask for thousands of BPM, more
        // than the read-out shows and far more steps than a playback can use.
        const float shortest = 60.0f / static_cast<float>(kMaximumBpm);
        const float longest = 60.0f / static_cast<float>(kMinimumBpm);
        SetPeriod(std::min(std::max(sum / static_cast<float>(count), shortest), longest));
    }
    // Shifts the history by one and starts timing the next interval from 0; the oldest interval is
    // dropped.
    m_tapIntervals[3] = m_tapIntervals[2];
    m_tapIntervals[2] = m_tapIntervals[1];
    m_tapIntervals[1] = m_tapIntervals[0];
    m_tapIntervals[0] = 0.0f;
}

void CBeatSynthesiser::OnMidiClock()
{
    ++m_midiClockCount;
    // Every 24th clock, one beat, counts as a tap. The count runs even while the sync is off, and
    // the first counted beat only arms the taps.
    if (m_midiClockCount < kClocksPerBeat)
    {
        return;
    }
    m_midiClockCount = 0;
    if (m_midiClockSync)
    {
        TapTempo();
    }
}

void CBeatSynthesiser::Advance(float seconds)
{
    // The long press is timed before the break test, so it can still switch the sync on during a
    // break.
    if (m_tapHeld)
    {
        m_holdTime += seconds;
        if (m_holdTime >= kLongPressSeconds && !m_longPressTaken)
        {
            m_longPressTaken = true;
            SetMidiClockSync(true);
        }
    }
    // During a break the phase, the tap timing and timeout, and the indicator all stand still.
    if (m_break)
    {
        return;
    }
    m_phase += seconds;
    if (m_tapArmed)
    {
        m_tapIntervals[0] += seconds;
        if (m_tapIntervals[0] > kTapTimeoutSeconds)
        {
            m_tapArmed = false;
        }
    }
    if (m_indicatorTime > 0.0f)
    {
        m_indicatorTime -= seconds;
        if (m_indicatorTime <= 0.0f)
        {
            // The lit time has run out, so the state posted now reads unlit.
            PostState();
        }
    }
    const float eighth = GetPeriodEighth();
    // A period that is not positive and finite produces no steps.
    if (!(eighth > 0.0f) || !std::isfinite(eighth))
    {
        return;
    }
    int steps = 0;
    // Example: a 0.5 s period has 0.0625 s eighths, so a 0.2 s tick starting from phase 0 takes
    // three steps and leaves 0.0125 s.
    while (m_phase >= eighth)
    {
        // The test comes before the step, so at most kMaxStepsPerAdvance steps are taken. At 300
        // BPM (0.025 s eighths), a 2 s stall holds 80 steps; 64 are taken.
        if (steps == kMaxStepsPerAdvance)
        {
            // Keep the position within the eighth, drop the backlog.
            m_phase = std::fmod(m_phase, eighth);
            break;
        }
        ++steps;
        m_phase -= eighth;
        // Every eighth step relights the indicator, so the state posted next reads lit.
        m_indicatorTime = kIndicatorSeconds;
        m_step = (m_step + 1) % kStepCount;
        Notify(kCodeStep);
        PostState();
        // MarkNextStep turns only the next step taken into a marked step; all other steps report
        // the plain eighth code.
        if (m_markNextStep)
        {
            m_markNextStep = false;
            Notify(kCodeMarkedStep);
        }
        else
        {
            Notify(kCodeEighthStep);
        }
    }
}

void CBeatSynthesiser::HandleMacro(const CMacro& macro)
{
    // Getters reply through Answer, setters act without a direct reply, and any other command is
    // ignored.
    switch (macro.GetCommand())
    {
    case TCmdCommand::GetMode:
        Answer(macro, CValue(m_midiClockSync));
        break;
    case TCmdCommand::GetState:
        Answer(macro, CValue(IsBeatLit()));
        break;
    case TCmdCommand::GetBpm:
        Answer(macro, CValue(static_cast<uint32_t>(m_bpm)));
        break;
    case TCmdCommand::ccGetBreak:
        Answer(macro, CValue(m_break));
        break;
    case TCmdCommand::ccSetBreak:
        SetBreak(macro.GetValue().GetBool());
        break;
    case TCmdCommand::ccSetBpm:
        SetBpm(macro.GetValue().GetUnsigned());
        break;
    case TCmdCommand::ccSetButtonPri:
        SetTapButton(macro.GetValue().GetBool());
        break;
    case TCmdCommand::ccGetIndex:
        Answer(macro, CValue(static_cast<uint32_t>(m_step)));
        break;
    default:
        break;
    }
}

void CBeatSynthesiser::Answer(const CMacro& request, const CValue& answer)
{
    // With no engine, Answer, Notify and PostState send nothing, while the timing itself still
    // runs.
    if (!m_engine)
    {
        return;
    }
    // The reply is a copy of the request with its values replaced, so it goes back under the same
    // class and command.
    CMacro reply(request);
    reply.ClearValues();
    reply.SetValue(answer);
    m_engine->PostSingle(reply);
}

void CBeatSynthesiser::Notify(uint32_t code)
{
    if (!m_engine)
    {
        return;
    }
    CMacro macro(TCmdClass::BeatSynthesiser, TCmdCommand::Notify);
    macro.SetValue(CValue(code));
    m_engine->Notify(macro);
}

void CBeatSynthesiser::PostState()
{
    if (!m_engine)
    {
        return;
    }
    CMacro macro(TCmdClass::BeatSynthesiser, TCmdCommand::GetState);
    macro.SetValue(CValue(IsBeatLit()));
    m_engine->PostSingle(macro);
}

void CBeatSynthesiser::NotifyRelease()
{
    Notify(kCodeRelease);
}
