/*
 * Drives the programmer's wheels through every page with a patched bench and checks the value each
 * touch leaves on a selected fixture. A table of rows gives the fixture, page, wheel, kind of
 * touch and the start and expected values, and one test plays each row from a cleared programmer.
 * The other tests cover which kinds each page shows, which selected fixtures receive an attribute,
 * fine stepping and its toggle, and how levels that are not numbers or are infinite are handled.
 * Values are compared by kind, with a tolerance for floats and for colour channels.
 */
#include "engine/playback/Programmer.h"

#include "engine/personality/PersSlot.h"
#include "engine/personality/PersWheel.h"
#include "support/ProgrammerTestSupport.h"

#include <cmath>
#include <limits>
#include <map>

namespace
{
// The three ways a row can touch a wheel: set it to a level, turn it by a number of steps, or push
// it.
enum class TTouch
{
    Level,
    Step,
    Push
};

// Wraps a float so rows can give float values in the same CValue form as the other kinds.
CValue Float(float value)
{
    return CValue(value);
}

// Builds a coordinate value; the Position page's first two wheels act on its x and its y.
CValue Position(float x, float y)
{
    return CValue(CCoordinate(x, y));
}

// A colour of red, green, blue and cold white levels.
CValue Colour(float red, float green, float blue, float white)
{
    // Starts from an opaque black CRgba so that only the four channels set below differ from a
    // zero colour.
    CColour16 colour(CRgba(0, 0, 0, 255));
    colour.SetRed(red);
    colour.SetGreen(green);
    colour.SetBlue(blue);
    colour.SetColdWhite(white);
    return CValue(colour);
}

// The frame's rotation is left at its default; ExpectSameValue still compares it, so a wheel that
// moved the rotation would fail.
CValue Frame(float blade1A, float blade1B, float blade2A, float blade2B)
{
    CFrame frame;
    frame.SetBlade1A(blade1A);
    frame.SetBlade1B(blade1B);
    frame.SetBlade2A(blade2A);
    frame.SetBlade2B(blade2B);
    return CValue(frame);
}

// Checks the kinds first and stops the row on a mismatch, since the reads below only make sense
// for the kind they expect. Floats, coordinates and frame blades allow 1e-5, colour channels allow
// 2, and every other kind must be exactly equal.
void ExpectSameValue(const CValue& expected, const CValue& actual)
{
    // A row whose expected value has no kind fails here if the fixture got any value, which is how
    // the "never gets the attribute" rows are checked.
    ASSERT_EQ(expected.GetType(), actual.GetType()) << actual.GetDisplayText();
    switch (expected.GetType())
    {
    case vtFloat:
        EXPECT_NEAR(expected.GetFloat(), actual.GetFloat(), 1e-5f);
        break;
    case vtCoordinate:
        EXPECT_NEAR(expected.GetCoordinate().GetX(), actual.GetCoordinate().GetX(), 1e-5f);
        EXPECT_NEAR(expected.GetCoordinate().GetY(), actual.GetCoordinate().GetY(), 1e-5f);
        break;
    case vtColour:
        for (int channel = 0; channel < CColour16::kChannels; ++channel)
        {
            // The tolerance of 2 is on the channel's stored scale, which absorbs rounding when
            // float levels such as 0.5 or 0.49 are stored in the colour.
            EXPECT_NEAR(expected.GetColour().GetChannel(channel), actual.GetColour().GetChannel(channel), 2)
                << "channel " << channel;
        }
        break;
    case vtFrame:
        EXPECT_NEAR(expected.GetFrame().GetBlade1A(), actual.GetFrame().GetBlade1A(), 1e-5f);
        EXPECT_NEAR(expected.GetFrame().GetBlade1B(), actual.GetFrame().GetBlade1B(), 1e-5f);
        EXPECT_NEAR(expected.GetFrame().GetBlade2A(), actual.GetFrame().GetBlade2A(), 1e-5f);
        EXPECT_NEAR(expected.GetFrame().GetBlade2B(), actual.GetFrame().GetBlade2B(), 1e-5f);
        EXPECT_NEAR(expected.GetFrame().GetRotation(), actual.GetFrame().GetRotation(), 1e-5f);
        break;
    default:
        EXPECT_EQ(expected, actual) << expected.GetDisplayText() << " / " << actual.GetDisplayText();
        break;
    }
}

// One touch of one wheel on one selected fixture. The start value is set in
// the programmer first (none: the wheel starts from the kind's default);
// slot numbers stand for the value of that slot of the fixture's wheel. An
// expected value of no kind means the fixture never gets the attribute.
struct SWheelCase
{
    // One of the fixture texts, used as the key of the map the test builds from the patched
    // fixtures.
    const char* fixture;
    uint32_t page;
    uint32_t wheel;
    TTouch touch;
    float amount;
    UnitType type;
    CValue start;
    CValue expected;
    // When it is -1, the row's start value is used; otherwise the start is looked up as the value
    // of this slot on the fixture's wheel.
    int startSlot;
    // As with startSlot, -1 means the row's expected value is used instead of a slot's value.
    int expectedSlot;
};

// Builds a row that gives its values directly, so both slot numbers are -1.
SWheelCase Case(const char* fixture, uint32_t page, uint32_t wheel, TTouch touch, float amount, UnitType type,
                const CValue& start, const CValue& expected)
{
    return SWheelCase{fixture, page, wheel, touch, amount, type, start, expected, -1, -1};
}

// Builds a colour wheel row on the generic spot's Col Fix page, given by slot numbers because the
// values are colours read from the fixture's own wheel. The direct start and expected values are
// left with no kind, since they are never read when the slot numbers are 0 or more.
SWheelCase SlotCase(uint32_t wheel, TTouch touch, float amount, UnitType type, int startSlot,
                    int expectedSlot)
{
    return SWheelCase{kGenericSpot, agColFix, wheel,    touch,     amount,
                      type,         CValue(), CValue(), startSlot, expectedSlot};
}

const TTouch Level = TTouch::Level;
const TTouch Step = TTouch::Step;
const TTouch Push = TTouch::Push;
// A value of no kind: as a start it means "set nothing first", and as an expected value it means
// "the attribute never appears".
const CValue None;

std::vector<SWheelCase> WheelCases()
{
    const char* S = kGenericSpot;
    const char* W = kGenericRgbw;
    const char* P = kGenericProfile;
    const char* C = kCustomFour;
    const char* N = kSlotless;
    // Custom kinds after the first are named by offset from utCustom1, one for each wheel of the
    // Custom page.
    const UnitType custom2 = static_cast<UnitType>(utCustom1 + 1);
    const UnitType custom3 = static_cast<UnitType>(utCustom1 + 2);
    const UnitType custom4 = static_cast<UnitType>(utCustom1 + 3);
    // Worked examples from the rows: a dimmer step is 0.01, so 0.5 plus 3 steps is 0.53. A level
    // of 0.75 on the x wheel gives x = 0.5, and 0.5 on the y wheel gives 0.0. Levels and steps
    // beyond a range clamp, as 0.995 plus one step gives 1.0. A push returns the touched part to
    // zero and leaves the other parts of a coordinate, colour or frame as they were.
    return {
        // Beam: plain levels.
        Case(S, agBeam, 0, Level, 0.75f, utDimmer, None, Float(0.75f)),
        Case(S, agBeam, 0, Level, 5.0f, utDimmer, None, Float(1.0f)),
        Case(S, agBeam, 0, Level, -2.0f, utDimmer, Float(0.5f), Float(0.0f)),
        Case(S, agBeam, 0, Step, 3, utDimmer, Float(0.5f), Float(0.53f)),
        Case(S, agBeam, 0, Step, 1, utDimmer, Float(0.995f), Float(1.0f)),
        Case(S, agBeam, 0, Push, 0, utDimmer, Float(0.7f), Float(0.0f)),
        Case(S, agBeam, 1, Step, -2, utIris, None, Float(0.0f)),
        Case(S, agBeam, 2, Step, 1, utFocus, None, Float(0.51f)),
        Case(S, agBeam, 3, Level, 0.25f, utZoom, None, Float(0.25f)),
        Case(W, agBeam, 1, Level, 0.5f, utIris, None, None),
        // Position: x and y of one coordinate, then the speed.
        Case(S, agPosition, 0, Level, 0.75f, utPosition, Position(0.0f, 0.3f), Position(0.5f, 0.3f)),
        Case(S, agPosition, 1, Level, 0.5f, utPosition, Position(0.2f, 0.9f), Position(0.2f, 0.0f)),
        Case(S, agPosition, 1, Step, 10, utPosition, Position(0.2f, 0.3f), Position(0.2f, 0.4f)),
        Case(S, agPosition, 0, Step, 200, utPosition, Position(0.5f, 0.0f), Position(1.0f, 0.0f)),
        Case(S, agPosition, 0, Push, 0, utPosition, Position(0.5f, -0.5f), Position(0.0f, -0.5f)),
        Case(S, agPosition, 2, Level, 0.3f, utSpeed, None, Float(0.3f)),
        Case(S, agPosition, 2, Step, 1, utSpeed, Float(0.2f), Float(0.21f)),
        Case(S, agPosition, 3, Level, 1.0f, utParked, None, None),
        // Col Mix: red, green, blue and cold white of one colour.
        Case(W, agColMix, 0, Level, 1.0f, utColourRgb, None, Colour(1, 0, 0, 0)),
        Case(W, agColMix, 1, Step, 50, utColourRgb, None, Colour(0, 0.5f, 0, 0)),
        Case(W, agColMix, 2, Push, 0, utColourRgb, Colour(1, 1, 1, 0), Colour(1, 1, 0, 0)),
        Case(W, agColMix, 3, Level, 0.6f, utColourRgb, None, Colour(0, 0, 0, 0.6f)),
        Case(W, agColMix, 3, Step, -1, utColourRgb, Colour(0, 0, 0, 0.5f), Colour(0, 0, 0, 0.49f)),
        Case(S, agColMix, 0, Level, 1.0f, utColourRgb, None, None),
        // Col Fix: colour wheel slots found by their colour.
        SlotCase(0, Level, 1.0f, utColour1, 0, 7),
        SlotCase(0, Level, 0.5f, utColour1, 2, 3),
        SlotCase(0, Level, 0.0f, utColour1, 6, 0),
        SlotCase(0, Step, 1, utColour1, -1, 1),
        SlotCase(0, Step, 4, utColour1, 2, 3),
        SlotCase(0, Step, -1, utColour1, 0, 0),
        SlotCase(0, Step, 1, utColour1, 7, 7),
        SlotCase(0, Step, 0, utColour1, 3, 2),
        SlotCase(0, Push, 0, utColour1, 5, 0),
        Case(S, agColFix, 0, Level, 1.0f, utColour1, CValue(CRgba(1, 2, 3, 255)),
             CValue(CRgba(1, 2, 3, 255))),
        Case(S, agColFix, 0, Step, 1, utColour1, CValue(CRgba(1, 2, 3, 255)), CValue(CRgba(1, 2, 3, 255))),
        Case(S, agColFix, 1, Level, 0.5f, utColour1Scroll, None, Float(0.5f)),
        Case(S, agColFix, 2, Step, 1, utColour1Random, None, Float(0.01f)),
        Case(S, agColFix, 3, Step, 1, utColour2, None, None),
        // Gobo: the gobo wheel by slot number (seven slots), then levels.
        Case(S, agGobo, 0, Level, 1.0f, utGobo1, None, CValue(6u)),
        Case(S, agGobo, 0, Level, 0.5f, utGobo1, CValue(5u), CValue(3u)),
        Case(S, agGobo, 0, Level, 0.0f, utGobo1, CValue(5u), CValue(0u)),
        Case(S, agGobo, 0, Step, 1, utGobo1, CValue(6u), CValue(6u)),
        Case(S, agGobo, 0, Step, -1, utGobo1, CValue(0u), CValue(0u)),
        Case(S, agGobo, 0, Step, 1, utGobo1, CValue(2u), CValue(3u)),
        Case(S, agGobo, 0, Step, -5, utGobo1, CValue(2u), CValue(1u)),
        Case(S, agGobo, 0, Step, 1, utGobo1, CValue(4000000000u), CValue(4000000000u)),
        Case(S, agGobo, 0, Step, -1, utGobo1, CValue(4000000000u), CValue(4000000000u)),
        Case(S, agGobo, 0, Push, 0, utGobo1, CValue(4u), CValue(0u)),
        Case(S, agGobo, 1, Level, 0.25f, utGoboScroll, None, Float(0.25f)),
        Case(S, agGobo, 2, Step, 1, utGoboShake, None, Float(0.01f)),
        Case(S, agGobo, 3, Step, -150, utGobo1Rotation, None, Float(-1.0f)),
        Case(S, agGobo, 3, Level, 0.3f, utGobo1Rotation, Float(-0.5f), Float(0.3f)),
        Case(S, agGobo, 3, Push, 0, utGobo1Rotation, Float(0.5f), Float(0.0f)),
        // Custom: one channel a wheel.
        Case(C, agCustom, 0, Level, 0.5f, utCustom1, None, Float(0.5f)),
        Case(C, agCustom, 1, Step, 2, custom2, None, Float(0.02f)),
        Case(C, agCustom, 2, Push, 0, custom3, Float(0.7f), Float(0.0f)),
        Case(C, agCustom, 3, Level, 1.0f, custom4, None, Float(1.0f)),
        Case(S, agCustom, 0, Level, 0.5f, utCustom1, None, None),
        // Misc: the prism by its facets (1, 3, 5), then levels.
        Case(S, agMisc, 0, Step, 1, utPrism, None, CValue(1u)),
        Case(S, agMisc, 0, Level, 0.2f, utPrism, None, CValue(1u)),
        Case(S, agMisc, 0, Step, 1, utPrism, CValue(1u), CValue(3u)),
        Case(S, agMisc, 0, Step, 1, utPrism, CValue(5u), CValue(5u)),
        Case(S, agMisc, 0, Step, -1, utPrism, CValue(1u), CValue(1u)),
        Case(S, agMisc, 0, Level, 1.0f, utPrism, CValue(1u), CValue(5u)),
        Case(S, agMisc, 0, Level, 0.5f, utPrism, CValue(5u), CValue(3u)),
        Case(S, agMisc, 0, Push, 0, utPrism, CValue(5u), CValue(0u)),
        Case(S, agMisc, 1, Level, 0.5f, utPrismScroll, None, None),
        Case(S, agMisc, 2, Step, 25, utPrismRotation, None, Float(0.25f)),
        Case(S, agMisc, 2, Level, 0.5f, utPrismRotation, None, Float(0.5f)),
        Case(S, agMisc, 3, Level, 0.5f, utPrismIndex, None, None),
        // Frame: four blades of one frame.
        Case(P, agFrame, 0, Level, 0.3f, utFrame, None, Frame(0.3f, 0, 0, 0)),
        Case(P, agFrame, 1, Step, 5, utFrame, None, Frame(0, 0.05f, 0, 0)),
        Case(P, agFrame, 2, Push, 0, utFrame, Frame(0.1f, 0.2f, 0.5f, 0.4f), Frame(0.1f, 0.2f, 0, 0.4f)),
        Case(P, agFrame, 3, Level, 1.0f, utFrame, None, Frame(0, 0, 0, 1.0f)),
        Case(P, agFrame, 0, Step, -3, utFrame, Frame(0.02f, 0, 0, 0), Frame(0, 0, 0, 0)),
        // Wheels without slots: the attribute is touched, nothing computed.
        Case(N, agColFix, 0, Level, 1.0f, utColour1, None, CValue(CRgba(255, 255, 255, 255))),
        Case(N, agColFix, 0, Push, 0, utColour1, None, CValue(CRgba(255, 255, 255, 255))),
        Case(N, agGobo, 0, Level, 1.0f, utGobo1, None, CValue(0u)),
        Case(N, agGobo, 0, Step, 1, utGobo1, CValue(0u), CValue(0u)),
        Case(N, agMisc, 0, Level, 1.0f, utPrism, None, CValue(0u)),
        Case(N, agMisc, 0, Step, 1, utPrism, None, CValue(0u)),
    };
}

// Returns a value with no kind when the fixture has no wheel of this kind or the wheel has no such
// slot. The test then treats the row as having no start or no expected attribute.
CValue SlotValue(const CFixtureSub* sub, UnitType type, int slot)
{
    const CPersWheel* wheel = sub->FindWheel(type);
    const CPersSlot* found = wheel ? wheel->GetSlot(slot) : nullptr;
    return found ? found->GetValue() : CValue();
}
} // namespace

// One programmer plays every row in turn, so each row first clears it, sets the page and selects
// its one fixture. Only then does it seed the start value, so the touch acts on that start and the
// stream count covers this row alone.
TEST(ProgrammerWheels, EveryPageTurnsSetsAndPushesItsFourWheels)
{
    CProgrammerBench bench;
    std::map<std::string, CFixture*> fixtures;
    for (const char* text : {kGenericSpot, kGenericRgbw, kGenericProfile, kCustomFour, kSlotless})
    {
        // Each fixture text is patched once and kept, so rows that share a fixture reuse the same
        // patched fixture.
        fixtures[text] = bench.Patch(text);
        ASSERT_NE(nullptr, fixtures[text]);
    }
    int row = 0;
    for (const SWheelCase& c : WheelCases())
    {
        // Names the row, page, wheel and kind in every failure, because all rows run inside this
        // one test.
        SCOPED_TRACE("row " + std::to_string(row++) + ", page " + std::to_string(c.page) + ", wheel " +
                     std::to_string(c.wheel) + ", " + GetUnitTypeName(c.type));
        CFixture* fixture = fixtures[c.fixture];
        bench.programmer->ClearAll();
        bench.programmer->SetPage(c.page);
        bench.Select({fixture});
        // A row given by slot numbers reads its start from the fixture's wheel; a slot that cannot
        // be found gives no kind, so nothing is seeded.
        CValue start = c.startSlot >= 0 ? SlotValue(fixture, c.type, c.startSlot) : c.start;
        if (start.GetType() != vtUnknown)
        {
            bench.programmer->SetSubValue(fixture, c.type, start);
            // Checks that the seed took hold, so a later mismatch comes from the touch and not
            // from the start.
            ASSERT_EQ(start, bench.Value(fixture, c.type));
        }
        switch (c.touch)
        {
        case TTouch::Level:
            bench.programmer->SetWheelValue(c.wheel, c.amount);
            break;
        case TTouch::Step:
            // The table holds amounts as floats; a step count is cut to an integer here.
            bench.programmer->StepWheel(c.wheel, static_cast<int32_t>(c.amount));
            break;
        case TTouch::Push:
            bench.programmer->PushWheel(c.wheel);
            break;
        }
        // Read after the touch from the same fixture and kind as the start, so slot rows compare
        // against the wheel's own slot values.
        const CValue expected = c.expectedSlot >= 0 ? SlotValue(fixture, c.type, c.expectedSlot) : c.expected;
        ExpectSameValue(expected, bench.Value(fixture, c.type));
        if (expected.GetType() == vtUnknown)
        {
            // An attribute the fixture never got must also leave the programmer with no stream at
            // all.
            EXPECT_EQ(0u, bench.programmer->GetCountStream());
        }
        else
        {
            // Only the wheel's attribute is touched.
            ASSERT_EQ(1u, bench.programmer->GetCountStream());
            // Exactly one change checks that the wheel wrote only its own kind and did not touch
            // the other attributes of the fixture.
            EXPECT_EQ(1u, bench.programmer->GetStream(0)->GetCountChange());
        }
    }
}

// Checks the kind of each of the four wheels on each of the eight pages, read with nothing patched
// or selected.
TEST(ProgrammerWheels, EachPageNamesTheKindsOfItsWheels)
{
    CProgrammerBench bench;
    const UnitType kinds[8][4] = {
        {utDimmer, utIris, utFocus, utZoom},
        {utPosition, utPosition, utSpeed, utParked},
        {utColourRgb, utColourRgb, utColourRgb, utColourRgb},
        {utColour1, utColour1Scroll, utColour1Random, utColour2},
        {utGobo1, utGoboScroll, utGoboShake, utGobo1Rotation},
        {utCustom1, static_cast<UnitType>(53), static_cast<UnitType>(54), static_cast<UnitType>(55)},
        {utPrism, utPrismScroll, utPrismRotation, utPrismIndex},
        {utFrame, utFrame, utFrame, utFrame},
    };
    for (uint32_t page = 0; page < 8; ++page)
    {
        bench.programmer->SetPage(page);
        for (uint32_t wheel = 0; wheel < 4; ++wheel)
        {
            // The page and wheel are printed with each failure, since one loop covers all 32
            // pairs.
            EXPECT_EQ(kinds[page][wheel], bench.programmer->GetWheelUnitType(wheel)) << page << "/" << wheel;
        }
        // There are four wheels: any other number is no wheel.
        for (uint32_t wheel : {4u, 8u, 0xFFFFFFFFu})
        {
            // Wheel numbers past the fourth, up to the largest uint32_t, report utParked instead
            // of reading past the table.
            EXPECT_EQ(utParked, bench.programmer->GetWheelUnitType(wheel));
        }
    }
}

// Selects two spots and a plain dimmer in the order second, dimmer, first. The reading of messages
// clears what is already queued, so the later count covers only the wheel touch.
TEST(ProgrammerWheels, TouchingAWheelGivesEverySelectedFixtureThatHasItTheAttribute)
{
    CProgrammerBench bench;
    CFixture* first = bench.Patch(kGenericSpot);
    CFixture* dimmer = bench.Patch(kGenericDimmer);
    CFixture* second = bench.Patch(kGenericSpot);
    bench.Select({second, dimmer, first});
    bench.programmer->SetPage(agColFix);
    bench.ProgrammerMessages();

    // Below the first slot nothing moves, but both spots now hold their
    // colour wheel at its default, in selection order.
    bench.programmer->StepWheel(0, -1);
    // The dimmer has no colour wheel, so only the two spots get streams, and the streams follow
    // the selection order, not the patch order.
    ASSERT_EQ(2u, bench.programmer->GetCountStream());
    EXPECT_EQ(second, bench.programmer->GetStream(0)->GetFixtureSub());
    EXPECT_EQ(first, bench.programmer->GetStream(1)->GetFixtureSub());
    EXPECT_EQ(CValue(CRgba(255, 255, 255, 255)), bench.Value(first, utColour1));
    EXPECT_EQ(nullptr, bench.programmer->FindStreamBySub(dimmer));
    // Each stream and each change was announced; no value changed.
    int added = 0;
    for (const CMacro& macro : bench.ProgrammerMessages())
    {
        EXPECT_NE(TCmdCommand::GetValue, macro.GetCommand());
        added += macro.GetCommand() == TCmdCommand::Add ? 1 : 0;
    }
    // Four adds: one stream and one change for each of the two spots.
    EXPECT_EQ(4, added);

    // The values reach the fixtures at the next tick.
    bench.programmer->SetPage(agBeam);
    bench.programmer->SetWheelValue(0, 1.0f);
    bench.Ticks(1);
    // The spot's dimmer is read at its start address plus six, and the plain dimmer at its start
    // address; both show full after one tick.
    EXPECT_EQ(255, bench.Level(first->GetAddress().GetChannel() + 6));
    EXPECT_EQ(255, bench.Level(dimmer->GetAddress().GetChannel()));

    // Nothing selected: nothing changes.
    bench.Select({});
    bench.programmer->ClearAll();
    // Every kind of touch on all four wheels is tried with nothing selected; none may open a
    // stream.
    for (uint32_t wheel = 0; wheel < 4; ++wheel)
    {
        bench.programmer->SetWheelValue(wheel, 0.5f);
        bench.programmer->StepWheel(wheel, 1);
        bench.programmer->PushWheel(wheel);
    }
    EXPECT_EQ(0u, bench.programmer->GetCountStream());
}

// Outside fine a dimmer step is 0.01, so ten steps take 0.5 to 0.6 and three more give 0.63.
TEST(ProgrammerWheels, FineStepsAreAFifthAndWheelFourOfPositionTogglesFine)
{
    CProgrammerBench bench;
    CFixture* spot = bench.Patch(kGenericSpot);
    bench.Select({spot});
    bench.programmer->SetSubValue(spot, utDimmer, Float(0.5f));
    for (int i = 0; i < 10; ++i)
    {
        bench.programmer->StepWheel(0, 1);
    }
    ExpectSameValue(Float(0.6f), bench.Value(spot, utDimmer));
    bench.programmer->StepWheel(0, 3);
    ExpectSameValue(Float(0.63f), bench.Value(spot, utDimmer));

    // Pushing the fourth wheel of the Position page, with or without a
    // selection, toggles fine once per push.
    bench.programmer->SetPage(agPosition);
    // Reading the codes here discards the ones already sent, so the next read holds only what the
    // push sent.
    bench.Codes();
    bench.programmer->PushWheel(3);
    EXPECT_TRUE(bench.programmer->IsFine());
    EXPECT_EQ(std::vector<uint32_t>{199}, bench.Codes());
    // The push toggles fine and does not give the spot a utParked value.
    EXPECT_EQ(CValue(), bench.Value(spot, utParked));
    bench.programmer->SetPage(agBeam);
    for (int i = 0; i < 10; ++i)
    {
        // Under fine a step is a fifth as large, 0.002: ten steps down take 0.63 to 0.61, and
        // three up give 0.616.
        bench.programmer->StepWheel(0, -1);
    }
    ExpectSameValue(Float(0.61f), bench.Value(spot, utDimmer));
    bench.programmer->StepWheel(0, 3);
    ExpectSameValue(Float(0.616f), bench.Value(spot, utDimmer));

    // Other pages and other wheel numbers leave fine alone.
    bench.Codes();
    // Wheel 3 pushed on the Beam page, and wheels 4 and 0xFFFFFFFF on the Position page, leave
    // fine set; the one code read afterwards comes from these pushes, not from a toggle.
    bench.programmer->PushWheel(3);
    bench.programmer->SetPage(agPosition);
    bench.programmer->PushWheel(4);
    bench.programmer->PushWheel(0xFFFFFFFFu);
    EXPECT_EQ(std::vector<uint32_t>{171}, bench.Codes());
    bench.Select({});
    // With nothing selected the push still toggles, turning fine off and sending the same code as
    // the first toggle.
    bench.programmer->PushWheel(3);
    EXPECT_FALSE(bench.programmer->IsFine());
    EXPECT_EQ(std::vector<uint32_t>{199}, bench.Codes());

    // And by message.
    bench.Command(368, CValue(true));
    EXPECT_TRUE(bench.programmer->IsFine());
}

TEST(ProgrammerWheels, LevelsThatAreNoNumberAreRefusedAndInfinitiesClamped)
{
    CProgrammerBench bench;
    CFixture* spot = bench.Patch(kGenericSpot);
    bench.Select({spot});
    bench.programmer->SetPage(agGobo);
    // A NaN level is refused before any fixture is touched, so no stream is opened, and a log line
    // records it.
    bench.programmer->SetWheelValue(0, std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(0u, bench.programmer->GetCountStream());
    bool logged = false;
    for (const std::string& line : bench.log.Texts())
    {
        logged |= line == "Programmer: Wheel level is not a number; ignored";
    }
    EXPECT_TRUE(logged);

    // Positive infinity clamps to the top of the range: slot 6 on the gobo wheel and 1.0 on the
    // rotation wheel. Negative infinity clamps to slot 0.
    bench.programmer->SetWheelValue(0, std::numeric_limits<float>::infinity());
    EXPECT_EQ(CValue(6u), bench.Value(spot, utGobo1));
    bench.programmer->SetWheelValue(0, -std::numeric_limits<float>::infinity());
    EXPECT_EQ(CValue(0u), bench.Value(spot, utGobo1));
    bench.programmer->SetWheelValue(3, std::numeric_limits<float>::infinity());
    ExpectSameValue(Float(1.0f), bench.Value(spot, utGobo1Rotation));

    // A value that is no number, set by message, is stepped from the bottom.
    bench.programmer->SetPage(agBeam);
    // The NaN goes in through SetSubValue, which is not refused the way a wheel level is. Stepping
    // from it is expected to give 0.0.
    bench.programmer->SetSubValue(spot, utIris, Float(std::nanf("")));
    bench.programmer->StepWheel(1, 1);
    ExpectSameValue(Float(0.0f), bench.Value(spot, utIris));
}
