/*
 * Tests how CFixtureSub merges values from several sources into what each unit receives per tick.
 * A source is identified only by an address. SubUnderTest builds a bare sub. Serve places a
 * recording unit in a slot and adds one merge for each type the unit handles. Tick clears the
 * unit's record, advances the sub once and returns the last value handed over. The cases cover the
 * highest dimmer winning, the latest source winning for other types, pushed values overriding
 * everything, colour mixing set by options, first-tick defaults, one-shot commands, colour
 * fallback, and the sub's queries through the unit base.
 */
#include "engine/patch/AttributeMerge.h"

#include "engine/core/Options.h"
#include "engine/patch/FixtureSub.h"
#include "engine/patch/Unit.h"
#include "support/UnitTestSupport.h"
#include "util/Colour16.h"
#include "util/Rgba.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// A sub standing alone (no fixture above it, no cells, no personality)
// whose slots hold recording units.
struct SubUnderTest
{
    // options is declared before sub, so it is constructed first; sub receives its address in the
    // constructor. Every other argument is null or a default CPersRef.
    SubUnderTest() : options(nullptr), sub(nullptr, nullptr, nullptr, CPersRef(), &options, nullptr) {}

    CRecordingUnit* Serve(CFixtureSub::TUnitSlot slot, std::vector<UnitType> types)
    {
        // The unit is created with new and handed to the sub through SetUnit; nothing in this
        // helper deletes it.
        CRecordingUnit* unit = new CRecordingUnit(&sub, types);
        sub.SetUnit(slot, unit);
        for (UnitType type : types)
        {
            // A unit served with two types, as in the colour fallback cases, gets two merges; a
            // unit served with none gets no merge at all.
            sub.AddMerge(type);
        }
        return unit;
    }
    // The value the unit received on the last tick, or Unknown.
    CValue Tick(CRecordingUnit* unit)
    {
        // Clearing first means an empty record after Advance shows nothing was delivered this
        // tick, and Tick then returns a default CValue, which the tests read as vtUnknown.
        unit->received.clear();
        sub.Advance(0.025f);
        return unit->received.empty() ? CValue() : unit->received.back().value;
    }

    COptions options;
    CFixtureSub sub;
    // Only the addresses of these ints are used, as four distinct source identities; their values
    // are never read.
    int sources[4] = {};
};

// Source i gives kLevels[i]: the highest, 0.8, belongs to source 1 and the next, 0.5, to source 2.
const float kLevels[] = {0.3f, 0.8f, 0.5f};
} // namespace

TEST(AttributeMerge, DimmerTakesTheHighestSourceInAnyOrder)
{
    // All six orders of the three sources, so the result cannot depend on which SetSourceValue
    // call came first.
    const int orders[][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
    for (const auto& order : orders)
    {
        SubUnderTest test;
        CRecordingUnit* unit = test.Serve(CFixtureSub::usIntensity, {utDimmer});
        for (int i : order)
        {
            test.sub.SetSourceValue(&test.sources[i], utDimmer, CValue(kLevels[i]));
        }
        // max(0.3, 0.8, 0.5) = 0.8.
        EXPECT_FLOAT_EQ(0.8f, test.Tick(unit).GetFloat());
        test.sub.ReleaseSource(&test.sources[1], utDimmer);
        // With source 1 gone, 0.3 and 0.5 remain, so 0.5 is delivered.
        EXPECT_FLOAT_EQ(0.5f, test.Tick(unit).GetFloat());
        test.sub.ReleaseSource(&test.sources[2], utDimmer);
        test.sub.ReleaseSource(&test.sources[0], utDimmer);
        // No source left: the personality default.
        EXPECT_FLOAT_EQ(0.0f, test.Tick(unit).GetFloat());
    }
}

TEST(AttributeMerge, LatestSourceWinsUntilReleased)
{
    SubUnderTest test;
    // Serve and gobo use the same cast value, so the merge and the source calls name one type.
    CRecordingUnit* unit = test.Serve(CFixtureSub::usGobo, {static_cast<UnitType>(27)});
    const UnitType gobo = static_cast<UnitType>(27);
    const void* a = &test.sources[0];
    const void* b = &test.sources[1];
    test.sub.SetSourceValue(a, gobo, CValue(2u));
    EXPECT_EQ(2u, test.Tick(unit).GetUnsigned());
    test.sub.SetSourceValue(b, gobo, CValue(5u));
    // b joined after a, so its 5 leads even though a is still set.
    EXPECT_EQ(5u, test.Tick(unit).GetUnsigned());
    // A changes its value without going to a cue: B joined later and leads.
    test.sub.SetSourceValue(a, gobo, CValue(3u));
    EXPECT_EQ(5u, test.Tick(unit).GetUnsigned());
    test.sub.BringSourceToFront(a, utParked);
    // a was brought ahead of b, so a's latest value, 3, is now delivered.
    EXPECT_EQ(3u, test.Tick(unit).GetUnsigned());
    test.sub.BringSourceToFront(b, gobo);
    EXPECT_EQ(5u, test.Tick(unit).GetUnsigned());
    test.sub.ReleaseSource(b, gobo);
    // Releasing the leader b leaves a's 3.
    EXPECT_EQ(3u, test.Tick(unit).GetUnsigned());
    test.sub.ReleaseSource(a, utParked);
    // With no source left, the merge falls back to 0.
    EXPECT_EQ(0u, test.Tick(unit).GetUnsigned());
}

TEST(AttributeMerge, TheProgrammerWinsOverEverySource)
{
    SubUnderTest test;
    CRecordingUnit* unit = test.Serve(CFixtureSub::usIntensity, {utDimmer});
    const void* cue = &test.sources[0];
    const void* first = &test.sources[1];
    const void* second = &test.sources[2];
    test.sub.SetSourceValue(cue, utDimmer, CValue(1.0f));
    test.sub.PushSourceValue(first, utDimmer, CValue(0.1f));
    // The pushed 0.1 wins over the cue's higher 1.0, so no highest-wins rule applies between a
    // pushed value and a set one.
    EXPECT_FLOAT_EQ(0.1f, test.Tick(unit).GetFloat());
    // One pushed value per merge: the second change replaces the first.
    test.sub.PushSourceValue(second, utDimmer, CValue(0.2f));
    EXPECT_FLOAT_EQ(0.2f, test.Tick(unit).GetFloat());
    // first's pushed value was already replaced, so releasing it leaves the merge clean and the
    // next tick hands nothing over.
    test.sub.ReleaseSource(first, utDimmer);
    EXPECT_FALSE(test.sub.FindMerge(utDimmer)->IsDirty());
    EXPECT_EQ(vtUnknown, test.Tick(unit).GetType());
    test.sub.ReleaseSource(second, utDimmer);
    // Once second's push is released, the cue's set 1.0 returns.
    EXPECT_FLOAT_EQ(1.0f, test.Tick(unit).GetFloat());
}

TEST(AttributeMerge, ColourRgbMixesChannelsOnlyWhenTheSettingSaysSo)
{
    for (bool htp : {true, false})
    {
        SubUnderTest test;
        test.options.SetColourMixHtp(htp);
        CRecordingUnit* unit = test.Serve(CFixtureSub::usColour, {utColourRgb});
        test.sub.SetSourceValue(&test.sources[0], utColourRgb, CValue(CRgba(255, 0, 0, 255)));
        test.sub.SetSourceValue(&test.sources[1], utColourRgb, CValue(CRgba(0, 0, 255, 255)));
        // Mixing by channel: red max(255,0)=255, green 0, blue max(0,255)=255 gives magenta;
        // otherwise the later source's blue wins.
        const CRgba expected = htp ? CRgba(255, 0, 255, 255) : CRgba(0, 0, 255, 255);
        EXPECT_EQ(expected, CRgba(test.Tick(unit).GetColour())) << htp;
    }
}

TEST(AttributeMerge, ANewMergeAppliesTheDefaultOnItsFirstTick)
{
    const struct
    {
        UnitType type;
        CFixtureSub::TUnitSlot slot;
        CValue expected;
    } cases[] = {{utFocus, CFixtureSub::usFocus, CValue(0.5f)},
                 {utColourRgb, CFixtureSub::usColour, CValue(CRgba(0, 0, 0, 255))},
                 {utShutter, CFixtureSub::usShutter, CValue(false)},
                 {utPosition, CFixtureSub::usPosition, CValue(CCoordinate(0.0f, 0.0f))}};
    for (const auto& item : cases)
    {
        SubUnderTest test;
        CRecordingUnit* unit = test.Serve(item.slot, {item.type});
        // The default is delivered even though no source ever set a value.
        EXPECT_EQ(item.expected, test.Tick(unit)) << item.type;
        // Nothing changed: the next tick hands nothing over.
        EXPECT_EQ(vtUnknown, test.Tick(unit).GetType());
    }
}

TEST(AttributeMerge, LampAndResetActOncePerCommand)
{
    SubUnderTest test;
    CRecordingUnit* lamp = test.Serve(CFixtureSub::usLamp, {utLampOn});
    CRecordingUnit* reset = test.Serve(CFixtureSub::usReset, {utReset});
    test.sub.Advance(0.025f);
    // Unlike the attributes in the previous test, lamp and reset units get nothing on a first tick
    // with no command.
    EXPECT_TRUE(lamp->received.empty());
    EXPECT_TRUE(reset->received.empty());

    test.sub.SetSourceValue(&test.sources[0], utReset, CValue(true));
    test.sub.SetSourceValue(&test.sources[1], utReset, CValue(false));
    test.sub.Advance(0.025f);
    ASSERT_EQ(1u, reset->received.size());
    // Two commands in one tick produce a single delivery, the later value false, and the merge's
    // queue is left empty.
    EXPECT_FALSE(reset->received[0].value.GetBool());
    EXPECT_TRUE(test.sub.FindMerge(utReset)->GetQueue().empty());
    test.sub.Advance(0.025f);
    // No new command, so nothing more is delivered.
    EXPECT_EQ(1u, reset->received.size());
    test.sub.SetSourceValue(&test.sources[0], utReset, CValue(true));
    test.sub.Advance(0.025f);
    ASSERT_EQ(2u, reset->received.size());
    // Setting source 0 again counts as a fresh command and is delivered, this time as true.
    EXPECT_TRUE(reset->received[1].value.GetBool());
}

TEST(AttributeMerge, ReleasingAnAbsentSourceLeavesTheMergeClean)
{
    SubUnderTest test;
    test.Serve(CFixtureSub::usIntensity, {utDimmer});
    test.sub.Advance(0.025f);
    // sources[3] never set a value, so releasing it marks nothing; MarkPending below is what makes
    // the merge dirty.
    test.sub.ReleaseSource(&test.sources[3], utDimmer);
    EXPECT_FALSE(test.sub.FindMerge(utDimmer)->IsDirty());
    test.sub.MarkPending(utDimmer);
    EXPECT_TRUE(test.sub.FindMerge(utDimmer)->IsDirty());
}

TEST(AttributeMerge, ColourTypesFallBackToTheMixOrWheelTheSubHas)
{
    const UnitType colour1 = static_cast<UnitType>(17);
    const struct
    {
        std::vector<UnitType> served;
        UnitType sent;
        bool arrives;
        UnitType lands;
    } cases[] = {{{utColourRgb}, utColourCmy, true, utColourRgb},
                 {{colour1}, utColourCmy, true, colour1},
                 {{utColourCmy}, utColourRgb, true, utColourCmy},
                 {{utColourRgb}, colour1, true, utColourRgb},
                 {{utColourCmy, utColourRgb}, colour1, true, utColourCmy},
                 {{}, utColourCmy, false, utColourCmy},
                 {{utColourRgb}, utColourMixFx, false, utColourRgb}};
    for (const auto& item : cases)
    {
        SubUnderTest test;
        CRecordingUnit* unit = test.Serve(CFixtureSub::usColour, item.served);
        // This first tick and the clear flush any first-tick defaults, so the count below covers
        // only the sent value.
        test.sub.Advance(0.025f);
        unit->received.clear();
        test.sub.SetSourceValue(&test.sources[0], item.sent, CValue(CRgba(1, 2, 3, 255)));
        test.sub.Advance(0.025f);
        ASSERT_EQ(item.arrives ? 1u : 0u, unit->received.size()) << item.sent;
        if (item.arrives)
        {
            EXPECT_EQ(item.lands, unit->received[0].type);
        }
        // The programmer gets no fallback.
        test.sub.PushSourceValue(&test.sources[1], item.sent, CValue(CRgba(9, 9, 9, 255)));
        unit->received.clear();
        test.sub.Advance(0.025f);
        // A pushed value reaches the unit only when the sub has a merge for exactly the sent type,
        // which is when FindMerge returns non-null.
        EXPECT_EQ(test.sub.FindMerge(item.sent) ? 1u : 0u, unit->received.size());
    }
}

TEST(AttributeMerge, TheSubAsksAnyUnitInAnySlotOnlyThroughTheUnitBase)
{
    // A unit of no particular kind in the intensity slot: the sub hands it
    // the merged dimmer, reads it back, and deletes it, without taking it
    // for an intensity unit.
    {
        SubUnderTest test;
        CRecordingUnit* unit = test.Serve(CFixtureSub::usIntensity, {utDimmer});
        test.sub.SetSourceValue(&test.sources[0], utDimmer, CValue(0.6f));
        EXPECT_FLOAT_EQ(0.6f, test.Tick(unit).GetFloat());
        EXPECT_TRUE(test.sub.Supports(utDimmer));
        EXPECT_FALSE(test.sub.LacksDimmerChannel());
        EXPECT_FLOAT_EQ(0.6f, test.sub.GetAttributeValue(utDimmer).GetFloat());
        EXPECT_FLOAT_EQ(0.6f, test.sub.GetAttributeOutput(utDimmer).GetFloat());
        test.sub.SetHighlight(true);
        // Highlight and rendering are only called here; nothing checks their output.
        test.sub.RenderIntensity();
        test.sub.DeleteUnits();
        EXPECT_EQ(nullptr, test.sub.GetUnit(CFixtureSub::usIntensity));
        // Support follows the unit in the slot: once it is deleted, the dimmer is no longer
        // supported.
        EXPECT_FALSE(test.sub.Supports(utDimmer));
    }
    // Without an intensity unit a sub that is no fixture has no cells to
    // ask: it answers full and renders nothing.
    {
        SubUnderTest test;
        test.Serve(CFixtureSub::usGobo, {static_cast<UnitType>(27)});
        EXPECT_FLOAT_EQ(1.0f, test.sub.GetAttributeValue(utDimmer).GetFloat());
        // GetIntensityValue also answers full, here for utIntensityFx.
        EXPECT_FLOAT_EQ(1.0f, test.sub.GetIntensityValue(utIntensityFx).GetFloat());
        test.sub.RenderIntensity();
        // Serving gobo adds no dimmer support.
        EXPECT_FALSE(test.sub.Supports(utDimmer));
    }
}
