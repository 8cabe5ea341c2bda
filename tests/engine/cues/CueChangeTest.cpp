/*
 * Tests how a single cue change moves one target's value through a cue's delay, fade-in and
 * fade-out. Each test builds an engine-less list with CBareCue and adds a change through Change.
 * It then calls Advance with a position in seconds, or advances the whole cue tick by tick, and
 * reads back what the target holds. The cases cover fading against jumping kinds, rise against
 * fall choosing the fade, chase steps overriding every time, own times read from XML, reset and
 * stop, a null target and the digest.
 */
#include "engine/cues/CueChange.h"

#include "engine/core/Fx.h"
#include "support/CueTestSupport.h"
#include "support/CueValueCheck.h"

#include <memory>

namespace
{
// A cue list without an engine: one unpatched target, one cue, one stream.
// An unpatched target still keeps what the cues give it, which is what these
// tests read.
struct CBareCue
{
    // Every test gives the delay, fade-in and fade-out in seconds. A change reads these from the
    // cue unless its own times or a chase take over.
    CBareCue(double delay, double fadeIn, double fadeOut)
    {
        target = list.AddTarget("A", true);
        cue = list.InsertCue(-1, false, true);
        cue->SetDelay(Secs(delay), true);
        cue->SetFadeIn(Secs(fadeIn), true);
        cue->SetFadeOut(Secs(fadeOut), true);
        stream = cue->GetStream(0);
    }
    // Returns the change so a test can advance it directly and read its effective times.
    CCueChange* Change(UnitType kind, const CValue& value)
    {
        CCueChange* change = stream->GetChange(kind, true);
        change->SetArgument(value);
        return change;
    }

    CCueList list{nullptr, nullptr};
    CCueTarget* target = nullptr;
    CCue* cue = nullptr;
    CCueStream* stream = nullptr;
};

const CColour16 kRed(CRgba(255, 0, 0, 255));
const CColour16 kBlue(CRgba(0, 0, 255, 255));
const CColour16 kWhite(CRgba(255, 255, 255, 255));
const CColour16 kBlack(CRgba(0, 0, 0, 255));
} // namespace

TEST(CueChange, FadeAndSnapCases)
{
    struct Case
    {
        const char* name;
        UnitType kind;
        CValue start; // Unknown: the target has never had the kind
        CValue goal;
        double delay, fadeIn, fadeOut;
        double position;
        CValue expected; // what the target holds afterwards
        int result;
    };
    const int run = CCueChange::kRunning;
    const int done = CCueChange::kDone;
    // A rise from 0.2 to 1.0 over a 2 s fade-in is 0.2 + 0.8 × 1/2 = 0.6 at 1 s. A fall from 1.0
    // takes the 4 s fade-out instead: 1.0 − 1/4 = 0.75. With a 3 s delay and a 1 s fade, 3.5 s is
    // halfway, giving 0.6. Gobo, shutter and colour wheel take their goal as the delay ends, and
    // text takes its goal at the end. The result stays running until delay plus fade-in, even
    // after a shorter fade-out has already arrived. A falling position still uses the fade-in: 0.8
    // → 0.4 at 1 s of 2.
    const Case cases[] = {
        {"rising fades in", utDimmer, CValue(0.2f), CValue(1.0f), 0, 2, 4, 1.0, CValue(0.6f), run},
        {"falling fades out", utDimmer, CValue(1.0f), CValue(0.0f), 0, 2, 4, 1.0, CValue(0.75f), run},
        {"unknown start rises from nothing", utDimmer, CValue(), CValue(1.0f), 0, 2, 4, 1.0, CValue(0.5f),
         run},
        {"an equal value takes the fade-out", utDimmer, CValue(0.5f), CValue(0.5f), 0, 4, 2, 1.9,
         CValue(0.5f), run},
        {"equal value done after the fade-in", utDimmer, CValue(0.5f), CValue(0.5f), 0, 4, 2, 4.0,
         CValue(0.5f), done},
        {"nothing during the delay", utDimmer, CValue(), CValue(1.0f), 3, 1, 1, 2.975, CValue(), run},
        {"start kept during the delay", utDimmer, CValue(0.2f), CValue(1.0f), 3, 1, 1, 2.0, CValue(0.2f),
         run},
        {"the delay over, the start", utDimmer, CValue(0.2f), CValue(1.0f), 3, 1, 1, 3.0, CValue(0.2f), run},
        {"delay longer than the fade", utDimmer, CValue(0.2f), CValue(1.0f), 3, 1, 1, 3.5, CValue(0.6f), run},
        {"done after delay and fade", utDimmer, CValue(0.2f), CValue(1.0f), 3, 1, 1, 4.0, CValue(1.0f), done},
        {"zero fade-in snaps", utDimmer, CValue(0.2f), CValue(1.0f), 0, 0, 4, 0.0, CValue(1.0f), done},
        {"zero fade-out snaps down", utDimmer, CValue(1.0f), CValue(0.0f), 0, 2, 0, 0.0, CValue(0.0f), run},
        {"zero fade-out runs out the fade-in", utDimmer, CValue(1.0f), CValue(0.0f), 0, 2, 0, 2.0,
         CValue(0.0f), done},
        {"short fade-out", utDimmer, CValue(1.0f), CValue(0.0f), 0, 4, 1, 0.5, CValue(0.5f), run},
        {"short fade-out then holds", utDimmer, CValue(1.0f), CValue(0.0f), 0, 4, 1, 2.0, CValue(0.0f), run},
        {"gobo waits its delay", utGobo1, CValue(0u), CValue(3u), 1, 2, 2, 0.5, CValue(0u), run},
        {"gobo jumps", utGobo1, CValue(0u), CValue(3u), 1, 2, 2, 1.0, CValue(3u), run},
        {"gobo done after delay and fade-in", utGobo1, CValue(0u), CValue(3u), 1, 2, 2, 3.0, CValue(3u),
         done},
        {"shutter jumps", utShutter, CValue(0.0f), CValue(1.0f), 0, 1, 1, 0.5, CValue(1.0f), run},
        {"colour wheel jumps", utColour1, CValue(0u), CValue(2u), 0, 1, 1, 0.0, CValue(2u), run},
        {"position falling fades in", utPosition, CValue(CCoordinate(0.8f, 0.8f)), CValue(CCoordinate(0, 0)),
         0, 2, 8, 1.0, CValue(CCoordinate(0.4f, 0.4f)), run},
        {"position done after the fade-in", utPosition, CValue(CCoordinate(0.8f, 0.8f)),
         CValue(CCoordinate(0, 0)), 0, 2, 8, 2.0, CValue(CCoordinate(0, 0)), done},
        {"zoom rises", utZoom, CValue(0.0f), CValue(1.0f), 0, 4, 4, 1.0, CValue(0.25f), run},
        {"text waits for the end", utCustom1, CValue("a"), CValue("b"), 0, 2, 2, 1.0, CValue("a"), run},
        {"text at the end", utCustom1, CValue("a"), CValue("b"), 0, 2, 2, 2.0, CValue("b"), done},
    };
    for (const Case& item : cases)
    {
        CBareCue bare(item.delay, item.fadeIn, item.fadeOut);
        // An Unknown start leaves the kind unset, so the change meets a target that never had it.
        // A rise then starts from nothing: 0.5 at half the fade-in.
        if (item.start.GetType() != vtUnknown)
        {
            bare.target->SetValue(item.kind, item.start);
        }
        CCueChange* change = bare.Change(item.kind, item.goal);
        // Advance takes the position since the cue started, in seconds, and returns kRunning or
        // kDone.
        EXPECT_EQ(item.result, change->Advance(static_cast<float>(item.position), bare.target)) << item.name;
        EXPECT_TRUE(ValuesNear(item.expected, bare.target->GetValue(item.kind))) << item.name;
        // Pending means the delay has not ended. At exactly the delay (3.0 of 3) the change is no
        // longer pending, though the value is still the start.
        EXPECT_EQ(item.position < item.delay, change->IsPending()) << item.name;
    }
}

TEST(CueChange, ColourMixesFadeThroughTheColourInterpolation)
{
    struct Case
    {
        UnitType kind;
        CColour16 start;
        CColour16 goal;
        double position;
        float fraction;
    };
    // Fade-in 2 s, fade-out 8 s: the colour mixes take the fade-in both ways.
    const Case cases[] = {
        {utColourRgb, kRed, kBlue, 0.5, 0.25f},    {utColourRgb, kRed, kBlue, 1.0, 0.5f},
        {utColourRgb, kWhite, kBlack, 1.5, 0.75f}, {utColourCmy, kWhite, kRed, 1.0, 0.5f},
        {utColourCmy, kBlack, kWhite, 0.5, 0.25f},
    };
    for (const Case& item : cases)
    {
        CBareCue bare(0, 2, 8);
        bare.target->SetValue(item.kind, CValue(item.start));
        CCueChange* change = bare.Change(item.kind, CValue(item.goal));
        EXPECT_EQ(CCueChange::kRunning, change->Advance(static_cast<float>(item.position), bare.target));
        // The expected colour comes from the colour type's own interpolation, so 0.5 s of a 2 s
        // fade-in is checked as Interpolate at 0.25, not as channel arithmetic.
        const CValue expected(CColour16::Interpolate(item.start, item.goal, item.fraction));
        EXPECT_TRUE(ValuesNear(expected, bare.target->GetValue(item.kind)))
            << item.kind << " " << item.position;
    }
    // An unknown start fades from the empty colour.
    CBareCue bare(0, 2, 8);
    bare.Change(utColourRgb, CValue(kWhite))->Advance(1.0f, bare.target);
    // The empty colour is whatever an unknown value yields at index 0. Half of the 2 s fade-in
    // goes halfway from it to white.
    EXPECT_TRUE(ValuesNear(CValue(CColour16::Interpolate(CValue().GetColourAt(0), kWhite, 0.5f)),
                           bare.target->GetValue(utColourRgb)));
}

TEST(CueChange, AnEffectTakesItsNewMovementAtOnceAndFadesItsSize)
{
    CBareCue bare(0, 2, 2);
    bare.target->SetValue(utShape, CValue(CFx(fxCircle, 0.1f, 0.2f, 0.0f)));
    CCueChange* change = bare.Change(utShape, CValue(CFx(fxEight, 0.5f, 1.0f, 0.3f)));
    // Algorithm, speed and offset switch at once; only the size fades. From 0.2 to 1.0 over 2 s,
    // that is 0.6 at 1 s.
    change->Advance(1.0f, bare.target);
    const CFx fx = bare.target->GetValue(utShape).GetShape();
    EXPECT_EQ(static_cast<uint32_t>(fxEight), fx.GetAlgorithm());
    EXPECT_FLOAT_EQ(0.5f, fx.GetSpeed());
    EXPECT_FLOAT_EQ(0.3f, fx.GetOffset());
    EXPECT_NEAR(0.6f, fx.GetSize(), 1e-5f);
    change->Advance(2.0f, bare.target);
    // At the end of the fade-in the whole effect equals the goal.
    EXPECT_TRUE(bare.target->GetValue(utShape).GetShape() == CFx(fxEight, 0.5f, 1.0f, 0.3f));
}

TEST(CueChange, TheFadeTableJumpsOnlyTheSteppedKinds)
{
    // Kinds in this list jump; every other kind below 60 fades.
    const uint32_t jumping[] = {4, 5, 7, 15, 17, 18, 19, 27, 29, 31, 36, 41, 42, 43, 46, 47, 48, 50};
    for (uint32_t kind = 0; kind < 60; ++kind)
    {
        const bool jumps = std::find(std::begin(jumping), std::end(jumping), kind) != std::end(jumping);
        EXPECT_EQ(!jumps, CCueChange::IsFadingKind(kind)) << kind;
    }
    // Past the table everything jumps; nothing beyond it is ever read.
    for (uint32_t kind : {60u, 61u, 255u, 0xFFFFFFFFu})
    {
        EXPECT_FALSE(CCueChange::IsFadingKind(kind)) << kind;
    }
}

TEST(CueChange, DelayTwoFadeFourAdvancedTickByTick)
{
    CBareCue bare(2, 4, 4);
    bare.target->SetValue(utDimmer, CValue(0.2f));
    CCueChange* change = bare.Change(utDimmer, CValue(1.0f));
    // The position handed to the change is the one before each tick's step.
    for (int tick = 0; tick < 80; ++tick)
    {
        // The cue hands each change the position before adding the tick, so tick n passes n × 25
        // ms. These 80 ticks therefore reach 1.975 s, still inside the 2 s delay.
        bare.cue->Advance(CCueBench::kTick);
    }
    EXPECT_TRUE(change->IsPending());
    EXPECT_TRUE(ValuesNear(CValue(0.2f), bare.target->GetValue(utDimmer)));
    // Meanwhile the start moves: the fade begins from where it is when the
    // delay ends.
    bare.target->SetValue(utDimmer, CValue(0.6f));
    bare.cue->Advance(CCueBench::kTick); // position 2 s
    EXPECT_FALSE(change->IsPending());
    EXPECT_TRUE(ValuesNear(CValue(0.6f), bare.target->GetValue(utDimmer)));
    for (int tick = 81; tick <= 160; ++tick) // up to position 4 s
    {
        bare.cue->Advance(CCueBench::kTick);
    }
    // This is halfway through the 4 s fade that began at 2 s from 0.6: 0.6 + 0.4 × 1/2 = 0.8.
    EXPECT_TRUE(ValuesNear(CValue(0.8f), bare.target->GetValue(utDimmer)));
    EXPECT_EQ(csRunning, bare.cue->GetState());
    for (int tick = 161; tick <= 240; ++tick) // up to position 6 s
    {
        bare.cue->Advance(CCueBench::kTick);
    }
    // At 6 s, which is delay plus fade-in, the value arrives and both the change and its cue
    // finish.
    EXPECT_TRUE(ValuesNear(CValue(1.0f), bare.target->GetValue(utDimmer)));
    EXPECT_TRUE(change->IsDone());
    EXPECT_EQ(csFinished, bare.cue->GetState());
}

TEST(CueChange, ChaseStepsSplitAtTheAttack)
{
    CBareCue bare(9, 9, 9);
    bare.list.SetChase(true);
    bare.list.SetAttack(0.25f);
    bare.list.SetBeatPeriod(0.25f); // "1/1": eight eighths, a 2 s step
    ASSERT_FLOAT_EQ(2.0f, bare.list.GetStepTime());
    CCueChange* dimmer = bare.Change(utDimmer, CValue(1.0f));
    CCueChange* gobo = bare.Change(utGobo1, CValue(2u));
    // With attack 0.25, the first quarter of the 2 s step (0.5 s) is the delay and the remaining
    // 1.5 s is both fades. The cue's own 9 s times are ignored. A jumping kind gets the whole step
    // as its delay, so it lands as the step ends.
    EXPECT_EQ(Secs(0.5), dimmer->GetEffectiveDelay());
    EXPECT_EQ(Secs(1.5), dimmer->GetEffectiveFadeIn());
    EXPECT_EQ(Secs(1.5), dimmer->GetEffectiveFadeOut());
    EXPECT_EQ(Secs(2.0), gobo->GetEffectiveDelay());

    // The effective times follow the list at once.
    bare.list.SetAttack(0.5f);
    EXPECT_EQ(Secs(1.0), dimmer->GetEffectiveDelay());
    bare.list.SetChase(false);
    // Leaving the chase restores the cue's own 9 s for both changes.
    EXPECT_EQ(Secs(9), dimmer->GetEffectiveDelay());
    EXPECT_EQ(Secs(9), gobo->GetEffectiveDelay());
}

TEST(CueChange, InAChaseAJumpingKindIsDoneAsItJumpsAtTheEndOfTheStep)
{
    CBareCue bare(9, 9, 9);
    bare.list.SetChase(true);
    bare.list.SetAttack(0.25f);
    bare.list.SetBeatPeriod(0.25f); // a 2 s step
    CCueChange* dimmer = bare.Change(utDimmer, CValue(1.0f));
    CCueChange* gobo = bare.Change(utGobo1, CValue(2u));
    bare.target->SetValue(utDimmer, CValue(0.0f));
    // At 1.975 s, one tick before the 2 s step ends, the gobo has not jumped yet and the dimmer is
    // still fading.
    EXPECT_EQ(CCueChange::kRunning, gobo->Advance(1.975f, bare.target));
    EXPECT_EQ(vtUnknown, bare.target->GetValue(utGobo1).GetType());
    EXPECT_EQ(CCueChange::kRunning, dimmer->Advance(1.975f, bare.target));
    // Both end with the step: the jump does not hold its cue on for another
    // fade-in, which would make the step longer than the beat's.
    EXPECT_EQ(CCueChange::kDone, gobo->Advance(2.0f, bare.target));
    EXPECT_TRUE(ValuesNear(CValue(2u), bare.target->GetValue(utGobo1)));
    EXPECT_EQ(CCueChange::kDone, dimmer->Advance(2.0f, bare.target));
    EXPECT_TRUE(ValuesNear(CValue(1.0f), bare.target->GetValue(utDimmer)));

    // Outside a chase a jump still runs out the fade-in after its delay.
    bare.list.SetChase(false);
    // Reset makes the change pending again, so it runs from the 9 s delay and reports done only at
    // 9 + 9 = 18 s.
    gobo->Reset();
    EXPECT_EQ(CCueChange::kRunning, gobo->Advance(9.0f, bare.target));
    EXPECT_EQ(CCueChange::kDone, gobo->Advance(18.0f, bare.target));
}

TEST(CueChange, OwnTimesOutsideAChase)
{
    TiXmlDocument document;
    // The XML gives a 0.5 s delay, a 3 s fade-in and a 7 s fade-out. "TRUE" and "false" both leave
    // their flags off, while global_fade_out, not given, reads as on, so the fade-out comes from
    // the cue's 4 s.
    const TiXmlElement* element = ParseRoot(
        document,
        "<change attribute=\"Dimmer\" delay=\"00-00-00-50\" fade_in=\"00-00-03-00\" fade_out=\"00-00-07-00\""
        " global_fade_in=\"false\" global_delay=\"TRUE\"><argument type=\"Float\">1</argument></change>");
    CBareCue bare(1, 2, 4);
    // The change is created as utParked; ReadXml then replaces its kind with Dimmer from the
    // attribute.
    CCueChange* change = bare.stream->GetChange(utParked, true);
    change->ReadXml(element);
    ASSERT_EQ(utDimmer, change->GetAttribute());
    // Only the exact text "true" keeps a flag on.
    EXPECT_FALSE(change->GetGlobalDelay());
    EXPECT_FALSE(change->GetGlobalFadeIn());
    EXPECT_TRUE(change->GetGlobalFadeOut());
    EXPECT_EQ(Secs(0.5), change->GetEffectiveDelay());
    EXPECT_EQ(Secs(3), change->GetEffectiveFadeIn());
    EXPECT_EQ(Secs(4), change->GetEffectiveFadeOut());
    // A rising value fades over its own 3 s whatever the cue's fade-in.
    bare.target->SetValue(utDimmer, CValue(0.0f));
    // At 2 s, the 0.5 s delay is over and 1.5 s of the 3 s fade-in has passed, so the value goes
    // 0.0 → 0.5.
    change->Advance(2.0f, bare.target);
    EXPECT_TRUE(ValuesNear(CValue(0.5f), bare.target->GetValue(utDimmer)));

    // In a chase the step decides, own times or not.
    bare.list.SetChase(true);
    bare.list.SetBeatPeriod(0.25f);
    // With the attack left as the list had it, the 2 s step gives no delay and uses the whole step
    // as fade-in.
    EXPECT_EQ(Secs(0), change->GetEffectiveDelay());
    EXPECT_EQ(Secs(2), change->GetEffectiveFadeIn());
}

TEST(CueChange, ResetRunsTheChangeAgainAndStopEndsIt)
{
    CBareCue bare(0, 1, 1);
    CCueChange* change = bare.Change(utDimmer, CValue(1.0f));
    EXPECT_EQ(CCueChange::kDone, change->Advance(1.0f, bare.target));
    bare.target->SetValue(utDimmer, CValue(0.0f));
    // Done stays done: nothing more is pushed.
    EXPECT_EQ(CCueChange::kDone, change->Advance(0.5f, bare.target));
    EXPECT_TRUE(ValuesNear(CValue(0.0f), bare.target->GetValue(utDimmer)));
    change->Reset();
    EXPECT_TRUE(change->IsPending());
    // After Reset, a rise from 0.0 at 0.5 s of the 1 s fade-in reaches 0.5.
    EXPECT_EQ(CCueChange::kRunning, change->Advance(0.5f, bare.target));
    EXPECT_TRUE(ValuesNear(CValue(0.5f), bare.target->GetValue(utDimmer)));
    // Stop makes the next Advance report done without pushing, so 0.5 stays.
    change->Stop();
    EXPECT_EQ(CCueChange::kDone, change->Advance(0.75f, bare.target));
    EXPECT_TRUE(ValuesNear(CValue(0.5f), bare.target->GetValue(utDimmer)));
}

TEST(CueChange, WithoutATargetNothingMovesAndTheChangeWaits)
{
    CBareCue bare(0, 1, 1);
    CCueChange* change = bare.Change(utDimmer, CValue(1.0f));
    // With a null target, Advance pushes nothing. The change stays pending even past its delay and
    // fade-in.
    EXPECT_EQ(CCueChange::kRunning, change->Advance(5.0f, nullptr));
    EXPECT_TRUE(change->IsPending());
    // JumpToEnd with no target changes nothing; with a target it sets the goal at once.
    change->JumpToEnd(nullptr);
    change->JumpToEnd(bare.target);
    EXPECT_TRUE(ValuesNear(CValue(1.0f), bare.target->GetValue(utDimmer)));
}

TEST(CueChange, DigestIsTheKindAndTheValueText)
{
    CBareCue bare(0, 1, 1);
    CCueChange* change = bare.Change(utZoom, CValue(0.5f));
    CDigestBuilder builder;
    // The expected digest is built from the int 9 and then the argument value, in that order.
    // Changing the delay keeps the digest, while changing the argument alters it.
    builder.AddInt(9);
    builder.AddValue(CValue(0.5f));
    EXPECT_EQ(builder.GetDigest(), change->GetDigest());
    const CDigest before = change->GetDigest();
    change->SetDelay(Secs(3));
    EXPECT_EQ(before, change->GetDigest());
    change->SetArgument(CValue(0.25f));
    EXPECT_NE(before, change->GetDigest());
}
