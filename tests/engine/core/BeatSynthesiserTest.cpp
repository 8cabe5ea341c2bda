/*
 * Tests CBeatSynthesiser against a stepped CEngine. The engine's outgoing batches go to a
 * collecting receiver, and the engine's own start-up output is drained before the synthesiser is
 * built, so the helpers see only the synthesiser's traffic. Codes keeps its Notify values and
 * Posts keeps everything that is not a Notify. Both flush the engine first and then clear the
 * collected macros, so a call to either also discards the other kind; a test calls one of them to
 * forget earlier output. The tests move time by calling Advance, directly or through Run in 25 ms
 * ticks.
 */
#include "engine/core/BeatSynthesiser.h"

#include "engine/Engine.h"
#include "engine/core/EngineReceiver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace
{
// Tick length in seconds used by Run.
const float kTick = 0.025f;

class CCollector : public CEngineReceiver
{
public:
    // Keeps each batch as it arrives; Drain flattens the batches in arrival order.
    void Dispatch(const CMacroList& list) override { batches.push_back(list); }
    std::vector<CMacroList> batches;
};

class BeatSynthesiserTest : public ::testing::Test
{
protected:
    BeatSynthesiserTest()
    {
        engine.SetProxy(&collector);
        // Only what this synthesiser sends counts, not the engine's own.
        Drain();
        macros.clear();
        beat.reset(new CBeatSynthesiser(&engine));
    }
    // Detached in the destructor body, before collector, which is declared after engine, is
    // destroyed.
    ~BeatSynthesiserTest() override { engine.SetProxy(nullptr); }

    // The beat synthesiser's notification codes since the last call.
    std::vector<uint32_t> Codes()
    {
        Drain();
        std::vector<uint32_t> codes;
        for (const CMacro& macro : macros)
        {
            // Notify macros from other classes are dropped here, and Posts drops them too, so they
            // are never seen.
            if (macro.GetClassId() == TCmdClass::BeatSynthesiser && macro.GetCommand() == TCmdCommand::Notify)
            {
                codes.push_back(macro.GetValue().GetUnsigned());
            }
        }
        macros.clear();
        return codes;
    }
    // Everything else the synthesiser sent since the last call: answers and
    // indicator states.
    std::vector<CMacro> Posts()
    {
        Drain();
        std::vector<CMacro> posts;
        for (const CMacro& macro : macros)
        {
            if (macro.GetCommand() != TCmdCommand::Notify)
            {
                posts.push_back(macro);
            }
        }
        macros.clear();
        return posts;
    }
    void Drain()
    {
        // Flushes queued engine output to the collector with zero elapsed time, then appends every
        // macro of every batch in order.
        engine.DeliverOutgoing(0.0f);
        for (const CMacroList& list : collector.batches)
        {
            for (unsigned int i = 0; i < list.GetCount(); ++i)
            {
                macros.push_back(list.GetMacro(i));
            }
        }
        collector.batches.clear();
    }
    void Run(float seconds)
    {
        // Rounds to the nearest whole tick count: 0.4 s gives 16 ticks, 0.95 s gives 38 and 3.1 s
        // gives 124.
        const int ticks = static_cast<int>(seconds / kTick + 0.5f);
        for (int i = 0; i < ticks; ++i)
        {
            beat->Advance(kTick);
        }
    }
    CMacro Request(TCmdCommand command, const CValue& value = CValue())
    {
        // A bare BeatSynthesiser request with one value, or a default CValue when none is given.
        CMacro macro(TCmdClass::BeatSynthesiser, command);
        macro.SetValue(value);
        return macro;
    }

    CEngine engine{CEngine::Stepped()};
    CCollector collector;
    std::vector<CMacro> macros;
    // Some tests replace it with reset to start again from the construction state.
    std::unique_ptr<CBeatSynthesiser> beat;
};
} // namespace

TEST_F(BeatSynthesiserTest, ConstructionAnnouncesThePeriodOnly)
{
    // Construction sends only code 250; at 120 BPM a beat lasts 60 / 120 = 0.5 s.
    EXPECT_EQ(std::vector<uint32_t>{250}, Codes());
    EXPECT_FLOAT_EQ(0.5f, beat->GetPeriod());
    EXPECT_EQ(120, beat->GetBpm());
    EXPECT_EQ(0, beat->GetStep());
    EXPECT_FALSE(beat->IsBreak());
    EXPECT_FALSE(beat->IsMidiClockSync());
}

TEST_F(BeatSynthesiserTest, TapsSetThePeriodFromTheMeanOfUpToFourIntervals)
{
    // Discards the construction code so only the tap's code is seen.
    Codes();
    beat->TapTempo();
    EXPECT_EQ(std::vector<uint32_t>{92}, Codes());
    EXPECT_EQ(15, beat->GetStep());
    EXPECT_FLOAT_EQ(0.5f, beat->GetPeriod());

    // Intervals 0.4, 0.6, 0.8, 1.0, 0.2: the period follows the mean of the
    // last ones known, four at most.
    const float intervals[] = {0.4f, 0.6f, 0.8f, 1.0f, 0.2f};
    // Each expected value is the mean of the known intervals: 0.4; (0.4 + 0.6) / 2 = 0.5; 1.8 / 3
    // = 0.6; 2.8 / 4 = 0.7; then 0.4 drops out and (0.6 + 0.8 + 1.0 + 0.2) / 4 = 0.65.
    const float means[] = {0.4f, 0.5f, 0.6f, 0.7f, 0.65f};
    for (int i = 0; i < 5; ++i)
    {
        Run(intervals[i]);
        beat->TapTempo();
        EXPECT_NEAR(means[i], beat->GetPeriod(), 1e-4f) << "tap " << i + 2;
    }
}

TEST_F(BeatSynthesiserTest, APauseOverThreeSecondsStartsTheTapsAfresh)
{
    beat->TapTempo();
    Run(0.4f);
    beat->TapTempo();
    ASSERT_NEAR(0.4f, beat->GetPeriod(), 1e-4f);
    Run(3.1f);
    Codes();
    beat->TapTempo();
    // Re-armed: step 15, code 92, period kept.
    EXPECT_EQ(std::vector<uint32_t>{92}, Codes());
    EXPECT_EQ(15, beat->GetStep());
    EXPECT_NEAR(0.4f, beat->GetPeriod(), 1e-4f);
    Run(0.6f);
    beat->TapTempo();
    // After the re-arm the first interval alone sets the period, 0.6 rather than a mean with the
    // old 0.4.
    EXPECT_NEAR(0.6f, beat->GetPeriod(), 1e-4f);
}

TEST_F(BeatSynthesiserTest, EnteredBpm)
{
    Codes();
    beat->SetBpm(121);
    // 60 / 121 ≈ 0.49587 s, and an entered BPM sends 250 followed by 128.
    EXPECT_NEAR(0.49587f, beat->GetPeriod(), 1e-5f);
    EXPECT_EQ(121, beat->GetBpm());
    EXPECT_EQ((std::vector<uint32_t>{250, 128}), Codes());
    beat->SetPeriod(0.5f);
    Codes();
    // 60 / 0.501 ≈ 119.76 is reported as 120, not 119, and a changed period sends 250 without 128.
    beat->SetPeriod(0.501f);
    EXPECT_EQ(std::vector<uint32_t>{250}, Codes());
    EXPECT_EQ(120, beat->GetBpm());
}

TEST_F(BeatSynthesiserTest, BpmIsHeldWithinOneTo300)
{
    // However the tempo comes: sent as a number, tapped on the button (six
    // presses), or followed from a MIDI clock (six beats of 24 clocks).
    enum class EHow
    {
        Sent,
        Tapped,
        Clocked
    };
    struct Case
    {
        const char* name;
        EHow how;
        uint32_t requested;
        float gap;
        int32_t bpm;
    };
    // Sent 0 is raised to 1. Taps 2.5 s apart give 60 / 2.5 = 24 BPM, 0.25 s gives 240 and 0.2 s
    // gives exactly 300; shorter gaps are held at 300. Clocks 10 ms apart make a beat of 24 × 0.01
    // = 0.24 s, which is 250 BPM; 1 ms gives 0.024 s, which is 2500 BPM held to 300.
    const Case cases[] = {
        {"sent 0", EHow::Sent, 0, 0.0f, 1},
        {"sent 1", EHow::Sent, 1, 0.0f, 1},
        {"sent 300", EHow::Sent, 300, 0.0f, 300},
        {"sent 301", EHow::Sent, 301, 0.0f, 300},
        {"sent 4000000000", EHow::Sent, 4000000000u, 0.0f, 300},
        {"taps 2.5 s apart", EHow::Tapped, 0, 2.5f, 24},
        {"taps 0.25 s apart", EHow::Tapped, 0, 0.25f, 240},
        {"taps 0.2 s apart", EHow::Tapped, 0, 0.2f, 300},
        {"taps 75 ms apart", EHow::Tapped, 0, 0.075f, 300},
        {"taps 40 ms apart", EHow::Tapped, 0, 0.04f, 300},
        {"clocks 10 ms apart", EHow::Clocked, 0, 0.01f, 250},
        {"clocks 1 ms apart", EHow::Clocked, 0, 0.001f, 300},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A fresh synthesiser for each case, so no taps or period carry over between cases.
        beat.reset(new CBeatSynthesiser(&engine));
        switch (c.how)
        {
        case EHow::Sent:
            beat->HandleMacro(Request(TCmdCommand::ccSetBpm, CValue(c.requested)));
            break;
        case EHow::Tapped:
            for (int press = 0; press < 6; ++press)
            {
                // The first press comes at zero elapsed time and only arms; each of the five later
                // presses follows one gap.
                beat->Advance(press == 0 ? 0.0f : c.gap);
                // A press released with no time in between is a short press, which taps.
                beat->SetTapButton(true);
                beat->SetTapButton(false);
            }
            break;
        case EHow::Clocked:
            // Clocks count as taps only with sync on, one tap per kClocksPerBeat clocks.
            beat->SetMidiClockSync(true);
            for (uint32_t clock = 0; clock < 6 * CBeatSynthesiser::kClocksPerBeat; ++clock)
            {
                beat->Advance(c.gap);
                beat->OnMidiClock();
            }
            break;
        }
        EXPECT_EQ(c.bpm, beat->GetBpm());
        // The period follows the held BPM, for example 60 / 300 = 0.2 s, rather than the raw
        // interval.
        EXPECT_NEAR(60.0f / static_cast<float>(c.bpm), beat->GetPeriod(), 1e-5f);
    }
}

TEST_F(BeatSynthesiserTest, StepsAreEighthsOfTheBeat)
{
    Codes();
    beat->Advance(0.2f);
    // 120 BPM: eighths of 0.0625 s, three of them and 0.0125 s left over.
    EXPECT_EQ(3, beat->GetStep());
    EXPECT_NEAR(0.0125f, beat->GetPhase(), 1e-6f);
    // Each crossed step sends the pair 92, 205, in step order.
    EXPECT_EQ((std::vector<uint32_t>{92, 205, 92, 205, 92, 205}), Codes());
    EXPECT_TRUE(beat->IsBeatLit());

    // The marked step sends 183 in place of 205. A phase of 0.0125 plus 0.05 reaches 0.0625,
    // exactly one step. The next step is back to the plain pair, so the mark lasts one step.
    beat->MarkNextStep();
    beat->Advance(0.05f);
    EXPECT_EQ((std::vector<uint32_t>{92, 183}), Codes());
    beat->Advance(0.0625f);
    EXPECT_EQ((std::vector<uint32_t>{92, 205}), Codes());
}

TEST_F(BeatSynthesiserTest, TheStepCounterWrapsAfter64)
{
    // 0.0625 s is one eighth at 120 BPM and is exact in float, so 64 calls make exactly 64 steps.
    for (int i = 0; i < 64; ++i)
    {
        beat->Advance(0.0625f);
    }
    EXPECT_EQ(0, beat->GetStep());
}

TEST_F(BeatSynthesiserTest, TheIndicatorLightsAtEachStepAndGoesDark)
{
    // 30 BPM: eighths of 0.25 s, so the 0.1 s of light ends well before the next.
    beat->SetBpm(30);
    // Discards what SetBpm posted so the step's state post is seen alone.
    Posts();
    beat->Advance(0.25f);
    std::vector<CMacro> posts = Posts();
    ASSERT_EQ(1u, posts.size());
    EXPECT_EQ(TCmdCommand::GetState, posts[0].GetCommand());
    EXPECT_EQ(CValue(true), posts[0].GetValue());
    EXPECT_TRUE(beat->IsBeatLit());
    beat->Advance(0.05f);
    EXPECT_TRUE(Posts().empty());
    // 0.1 s after the step the indicator goes dark with one GetState post of false.
    beat->Advance(0.05f);
    posts = Posts();
    ASSERT_EQ(1u, posts.size());
    EXPECT_EQ(CValue(false), posts[0].GetValue());
    EXPECT_FALSE(beat->IsBeatLit());
    // Once dark, nothing is posted until the next step at 0.25 s.
    beat->Advance(0.05f);
    EXPECT_TRUE(Posts().empty());
}

TEST_F(BeatSynthesiserTest, BreakFreezesTheBeat)
{
    beat->Advance(0.07f);
    const int32_t step = beat->GetStep();
    const float phase = beat->GetPhase();
    Codes();
    // Entering a break sends 129, and entering it again sends nothing.
    beat->SetBreak(true);
    EXPECT_EQ(std::vector<uint32_t>{129}, Codes());
    beat->SetBreak(true);
    EXPECT_TRUE(Codes().empty());
    // The step at 0.0625 s lit the indicator; two seconds of ticks in the break move neither step
    // nor phase, and the light stays on.
    Run(2.0f);
    EXPECT_EQ(step, beat->GetStep());
    EXPECT_FLOAT_EQ(phase, beat->GetPhase());
    EXPECT_TRUE(beat->IsBeatLit());
    EXPECT_TRUE(Codes().empty());
}

TEST_F(BeatSynthesiserTest, ALongTickTakesABoundedNumberOfSteps)
{
    // At the fastest tempo an hour's backlog must not hold the engine thread.
    beat->SetBpm(300);
    Codes();
    // At 300 BPM an eighth is 0.025 s, so an hour would be 144000 steps. One Advance takes at most
    // kMaxStepsPerAdvance steps, each sending two codes, and still leaves the phase below one
    // eighth.
    beat->Advance(3600.0f);
    EXPECT_EQ(static_cast<size_t>(2 * CBeatSynthesiser::kMaxStepsPerAdvance), Codes().size());
    EXPECT_LT(beat->GetPhase(), beat->GetPeriodEighth());
    // A very short period set directly is bounded the same way.
    beat->SetPeriod(0.0001f);
    Codes();
    beat->Advance(kTick);
    EXPECT_EQ(static_cast<size_t>(2 * CBeatSynthesiser::kMaxStepsPerAdvance), Codes().size());
}

TEST_F(BeatSynthesiserTest, MidiClockTapsEvery24thClockOnlyWithSync)
{
    Codes();
    for (int i = 0; i < 48; ++i)
    {
        beat->OnMidiClock();
    }
    EXPECT_TRUE(Codes().empty());
    EXPECT_EQ(0, beat->GetStep());

    // The counter ran on without sync: 24 more clocks make the next beat.
    beat->SetMidiClockSync(true);
    Codes();
    for (int i = 0; i < 23; ++i)
    {
        beat->OnMidiClock();
    }
    EXPECT_TRUE(Codes().empty());
    beat->OnMidiClock();
    // The first tap arms.
    EXPECT_EQ(std::vector<uint32_t>{92}, Codes());
    EXPECT_EQ(15, beat->GetStep());
    EXPECT_FLOAT_EQ(0.5f, beat->GetPeriod());

    // Clocks 0.02 s apart: quarter notes of 0.48 s.
    for (int i = 0; i < 48; ++i)
    {
        // Every 24th clock taps, so each tap interval is 24 × 0.02 = 0.48 s, and the two intervals
        // average 0.48.
        beat->Advance(0.02f);
        beat->OnMidiClock();
    }
    EXPECT_NEAR(0.48f, beat->GetPeriod(), 1e-4f);
}

TEST_F(BeatSynthesiserTest, LongPressSwitchesSyncOnAndItsReleaseDoesNothing)
{
    Codes();
    beat->SetTapButton(true);
    // The long-press threshold lies between 0.95 and 1.05 s of holding; sync switches on while the
    // button is still down.
    Run(0.95f);
    EXPECT_FALSE(beat->IsMidiClockSync());
    Run(0.1f);
    EXPECT_TRUE(beat->IsMidiClockSync());
    Run(0.2f);
    beat->SetTapButton(false);
    EXPECT_TRUE(beat->IsMidiClockSync());
    const std::vector<uint32_t> codes = Codes();
    // Code 121 is sent once, at the switch, and not again on release.
    EXPECT_EQ(1, std::count(codes.begin(), codes.end(), 121u));
    // Not armed by the release: the next short press is the first tap.
    beat->SetTapButton(true);
    beat->SetTapButton(false);
    // This short press turns sync off again and, being a first tap, sets step 15.
    EXPECT_FALSE(beat->IsMidiClockSync());
    EXPECT_EQ(15, beat->GetStep());
}

TEST_F(BeatSynthesiserTest, HoldTimingRunsDuringABreak)
{
    beat->SetBreak(true);
    beat->SetTapButton(true);
    // 1.05 s of holding crosses the long-press threshold even while the beat is frozen.
    Run(1.05f);
    EXPECT_TRUE(beat->IsMidiClockSync());
}

TEST_F(BeatSynthesiserTest, MessagesAnswerAndCommand)
{
    beat->HandleMacro(Request(TCmdCommand::ccSetBreak, CValue(true)));
    beat->HandleMacro(Request(TCmdCommand::ccSetBpm, CValue(uint32_t(90))));
    beat->HandleMacro(Request(TCmdCommand::ccSetButtonPri, CValue(true)));
    // Holds the button long enough for a long press before releasing it.
    Run(1.05f);
    beat->HandleMacro(Request(TCmdCommand::ccSetButtonPri, CValue(false)));
    Posts();
    struct Case
    {
        TCmdCommand command;
        CValue answer;
    };
    const Case cases[] = {
        {TCmdCommand::GetMode, CValue(true)},           {TCmdCommand::GetState, CValue(false)},
        {TCmdCommand::GetBpm, CValue(uint32_t(90))},    {TCmdCommand::ccGetBreak, CValue(true)},
        {TCmdCommand::ccGetIndex, CValue(uint32_t(0))},
    };
    for (const Case& c : cases)
    {
        // Each request carries extra data: value 7, indices 0 and 2, and a second value. The
        // answer must be the request with its values replaced by the single answer value and its
        // indices kept.
        CMacro request = Request(c.command, CValue(uint32_t(7)));
        request.SetIndex(0, 2);
        request.SetSecondValue(CValue(1.0f));
        beat->HandleMacro(request);
        const std::vector<CMacro> posts = Posts();
        ASSERT_EQ(1u, posts.size()) << static_cast<int>(c.command);
        CMacro expected = request;
        expected.ClearValues();
        expected.SetValue(c.answer);
        EXPECT_EQ(expected, posts[0]) << static_cast<int>(c.command);
    }
    // Neither ccDigest nor Clear is answered with a post.
    beat->HandleMacro(Request(TCmdCommand::ccDigest));
    beat->HandleMacro(Request(TCmdCommand::Clear));
    EXPECT_TRUE(Posts().empty());
}

TEST_F(BeatSynthesiserTest, WithoutAnEngineNothingIsSent)
{
    // With a null engine the calls still run and keep their state, but nothing is sent.
    CBeatSynthesiser alone(nullptr);
    alone.SetBpm(60);
    alone.Advance(1.0f);
    alone.HandleMacro(Request(TCmdCommand::GetBpm));
    alone.NotifyRelease();
    EXPECT_EQ(60, alone.GetBpm());
    // At 60 BPM an eighth is 0.125 s, so 1.0 s makes 8 steps.
    EXPECT_EQ(8, alone.GetStep());
}

TEST_F(BeatSynthesiserTest, ReleaseIsAnnounced)
{
    Codes();
    beat->NotifyRelease();
    EXPECT_EQ(std::vector<uint32_t>{6}, Codes());
}
