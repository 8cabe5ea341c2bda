#pragma once

#include "engine/core/Macro.h"

#include <cstdint>

class CEngineServices;

// The program's single source of musical tempo. It keeps a beat period,
// shown as whole beats per minute, and divides every beat into eight steps
// that the playbacks follow. The tempo comes from taps, from an entered BPM
// or from an external MIDI clock; the break flag stops the beat. It is a
// plain object: it reaches the rest of the program only through the engine
// root's Notify and Post.
class CBeatSynthesiser
{
public:
    static constexpr float kLongPressSeconds = 1.0f;
    static constexpr float kTapTimeoutSeconds = 3.0f;
    static constexpr float kIndicatorSeconds = 0.1f;
    static const int32_t kStepsPerBeat = 8;
    static const int32_t kStepCount = 64;
    static const uint32_t kClocksPerBeat = 24;
    static const int32_t kFirstTapStep = 15;
    // Entered and tapped tempos are held to what the tempo controls offer.
    static const uint32_t kMinimumBpm = 1;
    static const uint32_t kMaximumBpm = 300;
    // At most this many eighth steps are taken in one tick; the rest of a
    // backlog is dropped so that no period can hold the engine thread.
    static const int kMaxStepsPerAdvance = kStepCount;

    explicit CBeatSynthesiser(CEngineServices* engine);
    CBeatSynthesiser(const CBeatSynthesiser&) = delete;
    CBeatSynthesiser& operator=(const CBeatSynthesiser&) = delete;

    void SetPeriod(float seconds);
    float GetPeriod() const { return m_period; }
    void StoreBpm(int32_t bpm);
    void SetBpm(uint32_t bpm);
    int32_t GetBpm() const { return m_bpm; }
    float GetPeriodEighth() const { return m_period * 0.125f; }
    int32_t GetStep() const { return m_step; }
    float GetPhase() const { return m_phase; }
    bool IsBeatLit() const { return m_indicatorTime > 0.0f; }

    void SetBreak(bool on);
    bool IsBreak() const { return m_break; }
    void SetMidiClockSync(bool on);
    bool IsMidiClockSync() const { return m_midiClockSync; }
    void SetTapButton(bool pressed);
    void TapTempo();
    void OnMidiClock();
    void MarkNextStep() { m_markNextStep = true; }

    void Advance(float seconds);
    void HandleMacro(const CMacro& macro);
    void Notify(uint32_t code);
    void PostState();
    void NotifyRelease();

private:
    void Answer(const CMacro& request, const CValue& answer);

    float m_period = -1.0f;
    float m_phase = 0.0f;
    float m_tapIntervals[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float m_indicatorTime = 0.0f;
    int32_t m_step = 0;
    int32_t m_bpm = 120;
    float m_holdTime = 0.0f;
    CEngineServices* m_engine = nullptr;
    bool m_tapHeld = false;
    bool m_tapArmed = false;
    bool m_midiClockSync = false;
    bool m_break = false;
    bool m_markNextStep = false;
    bool m_longPressTaken = false;
    // Kept per instance so that every synthesiser counts its own clocks.
    uint32_t m_midiClockCount = 0;
};
