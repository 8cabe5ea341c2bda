/*
 * Tests CPersWheel. It covers ranges and the idle segments left between them, the footprint, range
 * limits per function, how shutters and macro wheels store ranges, slot creation, messages, digest
 * and part XML. The fixture's Wheel adds a wheel to a model registered with the recording
 * manufacturer and clears the recorder. Send addresses the wheel with {3, 0, wheel index, slot
 * level index}. The Segments helper turns the wheel's idle segments into offset, from and to
 * triples, checking that each is a defined Idle function.
 */
#include "engine/personality/PersWheel.h"

#include "engine/personality/PersModel.h"
#include "engine/personality/PersRange.h"
#include "engine/personality/PersSlot.h"
#include "engine/personality/PersValues.h"
#include "support/PersTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// Builds one DMX range from a function, a channel offset and from and to values.
CDmxFunction Range(ChannelFunction function, uint32_t offset, uint8_t from, uint8_t to)
{
    CDmxFunction value;
    value.Set(function, offset, from, to);
    return value;
}

struct Segment
{
    uint32_t offset;
    int from;
    int to;
};

// Returns the segments in the wheel's own order, so a test's expected list must follow that order
// too.
std::vector<Segment> Segments(const CPersWheel& wheel)
{
    std::vector<Segment> result;
    for (uint32_t i = 0; i < wheel.GetCountSegment(); ++i)
    {
        const CDmxFunction segment = wheel.GetSegment(static_cast<int>(i));
        EXPECT_EQ(cfIdle, segment.GetFunction());
        EXPECT_TRUE(segment.IsDefined());
        result.push_back({segment.GetOffset(), segment.GetFrom(), segment.GetTo()});
    }
    return result;
}

// Equality and printing let EXPECT_EQ compare segment lists and show a failing list readably.
bool operator==(const Segment& a, const Segment& b)
{
    return a.offset == b.offset && a.from == b.from && a.to == b.to;
}

std::ostream& operator<<(std::ostream& out, const Segment& s)
{
    return out << s.offset << ":" << s.from << ".." << s.to;
}

class PersWheelTest : public ::testing::Test
{
protected:
    PersWheelTest() : model(&libraries.colours, &libraries.gobos, &maker) { maker.models.push_back(&model); }

    CPersWheel* Wheel(UnitClass unitClass)
    {
        // The reset keeps the notice from adding the wheel out of the test's counts.
        CPersWheel* wheel = model.AddWheel(unitClass, -1, true);
        maker.Reset();
        return wheel;
    }

    void Send(CPersWheel* wheel, TCmdCommand command, const CValue& first = CValue(),
              const CValue& second = CValue(), int slotLevelIndex = -1)
    {
        // The wheel's current index is read at each send, so messages follow a wheel that moved.
        CMacro macro =
            MakeMessage(TCmdClass::PersModelWheel, command, {3, 0, wheel->GetIndex(), slotLevelIndex});
        macro.SetValue(first);
        macro.SetSecondValue(second);
        model.HandleMacro(macro);
    }

    CPersLibraries libraries;
    CTestManufacturer maker;
    CPersModel model;
};
} // namespace

TEST_F(PersWheelTest, EmptyWheelHasNothing)
{
    CPersWheel* wheel = Wheel(ucDimmer);
    EXPECT_EQ(0u, wheel->CountRanges(cfIdle));
    EXPECT_EQ(CDmxFunction(), wheel->FindRange(cfOn, 0));
    EXPECT_EQ(CDmxFunction(), wheel->FindRange(cfIdle, 0));
    // Highest offset is -1 with no ranges, and the footprint of highest offset plus one is 0.
    EXPECT_EQ(-1, wheel->GetHighestOffset());
    EXPECT_EQ(0, wheel->GetFootprint());
}

TEST_F(PersWheelTest, IdleSegmentsAreCarvedByEveryKindOfOverlap)
{
    struct Case
    {
        const char* name;
        std::vector<CDmxFunction> ranges;
        std::vector<Segment> segments;
    };
    // The segments are the parts of 0 to 255 on each used channel that no range covers, and a
    // falling range such as 150 to 100 counts like 100 to 150. In "splits follow at the end", the
    // parts before each range come first in range order, then the parts after. In "closing the
    // gap", 0 to 9, 20 to 29 and then 10 to 19 leave only 30 to 255.
    const Case cases[] = {
        {"covers all", {Range(cfOn, 5, 0, 255)}, {}},
        {"strictly inside", {Range(cfOn, 5, 100, 150)}, {{5, 0, 99}, {5, 151, 255}}},
        {"falling range inside", {Range(cfOn, 5, 150, 100)}, {{5, 0, 99}, {5, 151, 255}}},
        {"covers the first value", {Range(cfOn, 5, 0, 9)}, {{5, 10, 255}}},
        {"covers the last value", {Range(cfOn, 5, 200, 255)}, {{5, 0, 199}}},
        {"two ranges", {Range(cfOn, 5, 0, 9), Range(cfOff, 5, 20, 29)}, {{5, 10, 19}, {5, 30, 255}}},
        {"other channels", {Range(cfOn, 0, 0, 9), Range(cfOff, 2, 250, 255)}, {{0, 10, 255}, {2, 0, 249}}},
        {"splits follow at the end",
         {Range(cfOn, 0, 50, 60), Range(cfOff, 1, 70, 80)},
         {{0, 0, 49}, {1, 0, 69}, {0, 61, 255}, {1, 81, 255}}},
        {"closing the gap",
         {Range(cfOn, 5, 0, 9), Range(cfOff, 5, 20, 29), Range(cfReserved, 5, 10, 19)},
         {{5, 30, 255}}},
        {"single value", {Range(cfOn, 1, 7, 7)}, {{1, 0, 6}, {1, 8, 255}}},
    };
    for (const Case& c : cases)
    {
        // Each case uses a fresh model, so no case sees another case's ranges.
        CPersModel local(&libraries.colours, &libraries.gobos);
        CPersWheel* wheel = local.AddWheel(ucShutter, -1, true);
        for (const CDmxFunction& range : c.ranges)
        {
            ASSERT_NE(nullptr, wheel->AddRange(range, true)) << c.name;
        }
        EXPECT_EQ(c.segments, Segments(*wheel)) << c.name;
        // Every segment also counts as one Idle range.
        EXPECT_EQ(c.segments.size(), wheel->CountRanges(cfIdle)) << c.name;
    }
}

TEST_F(PersWheelTest, SlotRangesAreCarvedToo)
{
    CPersWheel* wheel = Wheel(ucColourFix);
    wheel->AddRange(Range(cfScroll, 0, 200, 255), true);
    CPersSlot* slot = wheel->AddSlot(true, -1, false);
    slot->AddRange(Range(cfOn, 0, 0, 19), -1, true);
    // Slot range On 0 to 19 and wheel range Scroll 200 to 255 leave only 20 to 199 on channel 0.
    EXPECT_EQ((std::vector<Segment>{{0, 20, 199}}), Segments(*wheel));
    // Idle lookups past the segments count among the own Idle ranges.
    CPersWheel* idle = Wheel(ucCustom);
    idle->AddRange(Range(cfIdle, 0, 0, 255), true);
    // An own Idle range covering the whole channel leaves no segment.
    EXPECT_EQ(0u, idle->GetCountSegment());
    EXPECT_EQ(Range(cfIdle, 0, 0, 255), idle->FindRange(cfIdle, 0));
    EXPECT_EQ(CDmxFunction(), idle->FindRange(cfIdle, 1));
    wheel->AddRange(Range(cfIdle, 1, 3, 4), true);
    // On channel 1 the new range 3 to 4 leaves 0 to 2 and 5 to 255. Together with 20 to 199 on
    // channel 0 that makes three segments.
    EXPECT_EQ(3u, wheel->GetCountSegment());
    EXPECT_EQ(CDmxFunction(), wheel->FindRange(cfIdle, 3));
}

TEST_F(PersWheelTest, RemovingARangeRebuildsTheSegments)
{
    CPersWheel* wheel = Wheel(ucShutter);
    wheel->AddRange(Range(cfOn, 5, 0, 9), true);
    CPersRange* off = wheel->AddRange(Range(cfOff, 5, 20, 29), true);
    wheel->AddRange(Range(cfReserved, 5, 10, 19), true);
    // Before the removal only 30 to 255 is idle.
    EXPECT_EQ(1u, wheel->GetCountSegment());
    wheel->RemoveRange(off, true);
    // Without Off 20 to 29, the gap from 20 up joins the rest: 20 to 255.
    EXPECT_EQ((std::vector<Segment>{{5, 20, 255}}), Segments(*wheel));
}

TEST_F(PersWheelTest, FootprintFollowsTheHighestOffset)
{
    CPersWheel* wheel = Wheel(ucPosition);
    wheel->AddRange(Range(cfPan, 0, 0, 255), true);
    wheel->AddRange(Range(cfTilt, 3, 0, 255), true);
    EXPECT_EQ(3, wheel->GetHighestOffset());
    // Highest offset 3 gives a footprint of 4, and the model follows.
    EXPECT_EQ(4, wheel->GetFootprint());
    EXPECT_EQ(4u, model.GetFootprint());
    EXPECT_TRUE(wheel->UsesOffset(3));
    EXPECT_FALSE(wheel->UsesOffset(1));
    // SharesOffsets is true when any listed offset is used: 3 is, but neither 1 nor 2 is.
    EXPECT_TRUE(wheel->SharesOffsets({1, 3}));
    EXPECT_FALSE(wheel->SharesOffsets({1, 2}));
    wheel->RemoveRange(wheel->GetRange(1), true);
    // Only Pan on offset 0 remains, so the footprint drops to 1.
    EXPECT_EQ(1u, model.GetFootprint());
}

TEST_F(PersWheelTest, RangeLimitsPerFunction)
{
    CPersWheel* dimmer = Wheel(ucDimmer);
    EXPECT_NE(nullptr, dimmer->AddRange(Range(cfControl, 0, 0, 255), true));
    // A second Control range is refused, as are Unknown and the raw function 99.
    EXPECT_EQ(nullptr, dimmer->AddRange(Range(cfControl, 1, 0, 255), true));
    EXPECT_EQ(nullptr, dimmer->AddRange(Range(cfUnknown, 1, 0, 255), true));
    EXPECT_EQ(nullptr, dimmer->AddRange(Range(static_cast<ChannelFunction>(99), 1, 0, 255), true));
    // On accepts 256 single-value ranges, and a 257th is refused.
    for (int i = 0; i < 256; ++i)
    {
        ASSERT_NE(nullptr,
                  dimmer->AddRange(Range(cfOn, 1, static_cast<uint8_t>(i), static_cast<uint8_t>(i)), true));
    }
    EXPECT_EQ(nullptr, dimmer->AddRange(Range(cfOn, 1, 0, 0), true));
    EXPECT_EQ(256u, MaxRangesOfFunction(cfClosed));
    EXPECT_EQ(1u, MaxRangesOfFunction(cfRed));
    EXPECT_EQ(0u, MaxRangesOfFunction(cfUnknown));
}

TEST_F(PersWheelTest, ShutterStoresControlAsLinearAndOnAsClosed)
{
    CPersWheel* shutter = Wheel(ucShutter);
    ASSERT_NE(nullptr, shutter->AddRange(Range(cfControl, 0, 10, 20), true));
    ASSERT_NE(nullptr, shutter->AddRange(Range(cfControl, 0, 30, 40), true));
    // A shutter stores Control ranges as Linear. With two stored, a further Linear is refused.
    EXPECT_EQ(2u, shutter->CountRanges(cfLinear));
    EXPECT_EQ(nullptr, shutter->AddRange(Range(cfLinear, 0, 50, 60), true));
    CPersRange* on = shutter->AddRange(Range(cfOn, 0, 0, 5), true);
    ASSERT_NE(nullptr, on);
    // On is stored as Closed on a shutter.
    EXPECT_EQ(cfClosed, on->GetFunction());
}

TEST_F(PersWheelTest, MacroOnRangesShareTheFirstChannelAndCountAsItems)
{
    CPersWheel* macro = Wheel(ucMacro);
    macro->AddRange(Range(cfOn, 4, 0, 9), true);
    macro->AddRange(Range(cfOn, 7, 10, 19), true);
    macro->AddRange(Range(cfOn, 8, 20, 29), true);
    // Offsets 7 and 8 were asked for, but the third On range takes offset 4 like the first.
    EXPECT_EQ(4u, macro->GetRange(2)->GetOffset());
    Send(macro, TCmdCommand::ccGetCountSlot);
    Send(macro, TCmdCommand::ccGetPart);
    ASSERT_EQ(2u, maker.posted.size());
    // The slot-count query counts the three On ranges, and the part query answers the class with
    // that same count.
    EXPECT_EQ(3u, maker.posted[0].GetValue().GetUnsigned());
    EXPECT_EQ(static_cast<uint32_t>(ucMacro), maker.posted[1].GetValue().GetUnsigned());
    EXPECT_EQ(3u, maker.posted[1].GetSecondValue().GetUnsigned());
}

TEST_F(PersWheelTest, AddRangeByFunctionPicksTheChannel)
{
    CPersWheel* shutter = Wheel(ucShutter);
    shutter->AddRange(Range(cfPulse, 3, 100, 200), true);
    // Random follows the last range's channel; Linear on a shutter starts at 1.
    Send(shutter, TCmdCommand::ccAddRange, CValue(static_cast<uint32_t>(cfRandom)));
    // Random after a Pulse range on offset 3 goes on offset 3.
    EXPECT_EQ(3u, shutter->GetRange(1)->GetOffset());
    CPersWheel* gobo = Wheel(ucGobo);
    gobo->AddRange(Range(cfIndexMsb, 3, 0, 255), true);
    Send(gobo, TCmdCommand::ccAddRange, CValue(static_cast<uint32_t>(cfIndexLsb)));
    // IndexLsb after IndexMsb on offset 3 goes on the next channel, 4.
    EXPECT_EQ(4u, gobo->GetRange(1)->GetOffset());
    // NotifyCodes stays empty, but the raw notice list holds a range-count notice with the new
    // count, 2.
    EXPECT_EQ((std::vector<uint32_t>{}), maker.NotifyCodes());
    ASSERT_FALSE(maker.notified.empty());
    EXPECT_EQ(TCmdCommand::ccGetCountRange, maker.notified.back().GetCommand());
    EXPECT_EQ(2u, maker.notified.back().GetValue().GetUnsigned());

    CPersWheel* strobe = Wheel(ucCustom);
    strobe->ClearRanges(true);
    Send(strobe, TCmdCommand::ccAddRange, CValue(static_cast<uint32_t>(cfLinear)));
    // With no ranges, Linear on a custom wheel starts at channel 0, value 0.
    EXPECT_EQ(0u, strobe->GetRange(0)->GetOffset());
    EXPECT_EQ(0, strobe->GetRange(0)->GetFrom());
    CPersWheel* lamp = Wheel(ucLamp);
    model.RemoveWheel(shutter, true);
    CPersWheel* freshShutter = Wheel(ucShutter);
    Send(freshShutter, TCmdCommand::ccAddRange, CValue(static_cast<uint32_t>(cfLinear)));
    // Linear on a fresh shutter starts at value 1 instead of 0.
    EXPECT_EQ(1, freshShutter->GetRange(0)->GetFrom());
    EXPECT_EQ(0u, lamp->GetCountRange());

    CPersWheel* dimmer = Wheel(ucDimmer);
    // A full range value is added exactly as given.
    Send(dimmer, TCmdCommand::ccAddRange, MakeRangeValue(Range(cfControl, 9, 1, 2)));
    EXPECT_EQ(Range(cfControl, 9, 1, 2), dimmer->GetRangeValue(0));
    maker.Reset();
    Send(dimmer, TCmdCommand::ccAddRange, MakeRangeValue(Range(cfControl, 9, 1, 2)));
    // The same Control range sent again sends no notice, in line with the one-Control limit above.
    EXPECT_TRUE(maker.notified.empty());
}

TEST_F(PersWheelTest, AddSlotPopulatesGobosPrismsAndRanges)
{
    CPersWheel* gobo = Wheel(ucGobo);
    CPersSlot* first = gobo->AddSlot(false, -1, true);
    // The first gobo slot takes the open gobo and a range over the whole channel; later slots take
    // NO_01, NO_02 in turn.
    EXPECT_EQ(libraries.gobos.GetOpenGobo(), first->GetGobo());
    EXPECT_EQ(Range(cfOn, 0, 0, 255), first->GetRange(0));
    first->GetRangeObject(0)->SetTo(9);
    CPersSlot* second = gobo->AddSlot(false, -1, true);
    EXPECT_EQ(libraries.gobos.FindGobo("NO_01"), second->GetGobo());
    // The new slot takes the first idle segment of the channel.
    EXPECT_EQ(Range(cfOn, 0, 10, 255), second->GetRange(0));
    CPersSlot* third = gobo->AddSlot(false, 0, true);
    EXPECT_EQ(libraries.gobos.FindGobo("NO_02"), third->GetGobo());
    // Position 0 inserts the slot at the front.
    EXPECT_EQ(0, third->GetIndex());

    CPersWheel* prism = Wheel(ucPrism);
    // New prism slots get 1, 3 and then 4 facets, while a slot added with false as the last
    // argument gets 1.
    EXPECT_EQ(1u, prism->AddSlot(false, -1, true)->GetFacets());
    EXPECT_EQ(3u, prism->AddSlot(false, -1, true)->GetFacets());
    EXPECT_EQ(4u, prism->AddSlot(false, -1, true)->GetFacets());
    EXPECT_EQ(1u, prism->AddSlot(false, -1, false)->GetFacets());

    maker.Reset();
    // Adding at position 1 with 20 and 300 gives a range from 20 to 44.
    Send(prism, TCmdCommand::ccAddSlot, CValue(20u), CValue(300u), 1);
    CPersSlot* added = prism->GetSlot(1);
    EXPECT_EQ(20, added->GetRange(0).GetFrom());
    EXPECT_EQ(44, added->GetRange(0).GetTo());
    // With false as its value the added slot, now slot 5, has no ranges.
    Send(prism, TCmdCommand::ccAddSlot, CValue(false));
    EXPECT_EQ(0u, prism->GetSlot(5)->GetCountRange());
    // Index 6 equals the slot count, so nothing is removed.
    Send(prism, TCmdCommand::ccRemoveSlot, CValue(6u));
    EXPECT_EQ(6u, prism->GetCountSlot());
    Send(prism, TCmdCommand::ccRemoveSlot, CValue(5u));
    EXPECT_EQ(5u, prism->GetCountSlot());
}

TEST_F(PersWheelTest, TimeLabelAndMoves)
{
    CPersWheel* lamp = Wheel(ucLamp);
    // Before any time is set, the time query is not answered.
    Send(lamp, TCmdCommand::ccGetTime, CValue(-1.0f));
    EXPECT_TRUE(maker.posted.empty());
    Send(lamp, TCmdCommand::ccSetTime, CValue(2.5f));
    Send(lamp, TCmdCommand::ccGetTime, CValue(-1.0f));
    ASSERT_EQ(1u, maker.posted.size());
    EXPECT_FLOAT_EQ(2.5f, maker.posted[0].GetValue().GetFloat());
    // Setting the time sends one notice, a time notice; setting the label sends a label notice.
    ASSERT_EQ(1u, maker.notified.size());
    EXPECT_EQ(TCmdCommand::ccGetTime, maker.notified[0].GetCommand());
    Send(lamp, TCmdCommand::SetLabel, CValue(std::string("Bulb")));
    EXPECT_EQ("Bulb", lamp->GetLabel());
    EXPECT_EQ(TCmdCommand::GetLabel, maker.notified.back().GetCommand());

    lamp->AddRange(Range(cfOn, 0, 0, 9), true);
    lamp->AddRange(Range(cfOff, 0, 10, 19), true);
    CPersRange* first = lamp->GetRange(0);
    // A move value of 1.9 puts the first range at index 1.
    Send(lamp, TCmdCommand::ccMoveRange, CValue(1.9f), CValue(0.0f));
    EXPECT_EQ(1, first->GetIndex());
    // A move to 600 leaves the range where it is.
    Send(lamp, TCmdCommand::ccMoveRange, CValue(600.0f), CValue(1.0f));
    EXPECT_EQ(1, first->GetIndex());
}

TEST_F(PersWheelTest, DigestOrderAndAssign)
{
    CPersWheel* wheel = Wheel(ucColourFix);
    wheel->SetLabel("Wheel", true);
    wheel->AddRange(Range(cfScroll, 1, 0, 255), true);
    CPersSlot* slot = wheel->AddSlot(true, -1, false);
    slot->AddColour(CRgba(255, 0, 0, 255), "Red", -1, true);
    CDigestBuilder builder;
    // The wheel digest is built in this order: class, label, time (-1 when never set), each slot
    // digest, then each range digest.
    builder.AddInt(ucColourFix);
    builder.AddString("Wheel");
    builder.AddFloat(-1.0f);
    builder.AddDigest(slot->GetDigest());
    builder.AddDigest(wheel->GetRange(0)->GetDigest());
    EXPECT_EQ(builder.GetDigest(), wheel->GetDigest());

    CPersWheel* copy = Wheel(ucColourFix);
    copy->Assign(*wheel);
    EXPECT_EQ(wheel->GetDigest(), copy->GetDigest());
    // The first notice code after Assign is expected to be 0.
    EXPECT_EQ(0u, maker.NotifyCodes().at(0));
}

TEST_F(PersWheelTest, PartElementReadAndWrite)
{
    struct Case
    {
        UnitClass unitClass;
        const char* in;
        const char* out;
    };
    // Colour-fix and gobo parts drop the label, and colour-fix drops the time too. Lamp writes its
    // time with one decimal, so 3.25 becomes 3.2. A custom part keeps its label. Time text that is
    // not a number is dropped. A range with an unknown function is left out on reading.
    const Case cases[] = {
        {ucColourFix, "<part attribute=\"Colour\" time=\"3.0\" label=\"X\"/>",
         "<part attribute=\"Colour\" />\n"},
        {ucLamp, "<part attribute=\"Lamp\" time=\"3.25\"/>", "<part attribute=\"Lamp\" time=\"3.2\" />\n"},
        {ucCustom, "<part attribute=\"Custom\" label=\"Fx\"/>",
         "<part attribute=\"Custom\" label=\"Fx\" />\n"},
        {ucGobo, "<part attribute=\"Gobo\" label=\"X\"/>", "<part attribute=\"Gobo\" />\n"},
        {ucDisplay, "<part attribute=\"Display\" time=\"abc\"/>", "<part attribute=\"Display\" />\n"},
        {ucColourMix,
         "<part attribute=\"Colour RGB\"><range function=\"Red\" offset=\"0\">0,255</range><range "
         "function=\"Bogus\" offset=\"1\">0,255</range></part>",
         "<part attribute=\"Colour RGB\">\n    <range function=\"Red\" "
         "offset=\"0\">0,255</range>\n</part>\n"},
    };
    for (const Case& c : cases)
    {
        CPersModel local(&libraries.colours, &libraries.gobos);
        CPersWheel* wheel = local.AddWheel(c.unitClass, -1, true);
        const TiXmlElement in = ParseXml(c.in);
        wheel->ReadXml(&in);
        TiXmlElement out("part");
        wheel->WriteXml(&out);
        EXPECT_EQ(c.out, PrintXml(out)) << c.in;
    }
}
