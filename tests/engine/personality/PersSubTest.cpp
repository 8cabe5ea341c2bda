/*
 * Tests CPersSub, a cell of a model that holds its own wheels. The tests use direct calls, XML
 * read into the cell, and PersModelSub messages that the model routes to it. The fixture adds one
 * sub to a model registered with the recording test manufacturer, then clears the recorder. Send
 * addresses the cell with {3, 0, 0, wheelPosition}, and Read parses XML and feeds it to the cell.
 * The checks cover finding wheels by unit type, limits on wheel counts, footprint, idle segments
 * across wheels on a shared channel, colour-mix and position queries, and Assign with digests.
 */
#include "engine/personality/PersSub.h"

#include "engine/personality/PersModel.h"
#include "engine/personality/PersRange.h"
#include "engine/personality/PersValues.h"
#include "engine/personality/PersWheel.h"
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

class PersSubTest : public ::testing::Test
{
protected:
    PersSubTest() : model(&libraries.colours, &libraries.gobos, &maker)
    {
        maker.models.push_back(&model);
        // Without the reset the notice from adding the sub would count in every test.
        cell = model.AddSub(TCmdClass::PersModelSub, -1, true);
        maker.Reset();
    }

    void Send(TCmdCommand command, const CValue& first = CValue(), int wheelPosition = -1)
    {
        CMacro macro = MakeMessage(TCmdClass::PersModelSub, command, {3, 0, 0, wheelPosition});
        macro.SetValue(first);
        model.HandleMacro(macro);
    }

    void Read(const std::string& xml)
    {
        const TiXmlElement element = ParseXml(xml);
        cell->ReadXml(&element);
    }

    CPersLibraries libraries;
    CTestManufacturer maker;
    CPersModel model;
    CPersSub* cell = nullptr;
};
} // namespace

TEST_F(PersSubTest, EmptyCell)
{
    // No unit type from 0 to 70 finds a wheel, support or function in a cell without wheels.
    for (uint32_t type = 0; type <= 70; ++type)
    {
        EXPECT_EQ(nullptr, cell->FindWheel(static_cast<UnitType>(type)));
        EXPECT_FALSE(cell->SupportsUnitType(static_cast<UnitType>(type)));
        EXPECT_FALSE(cell->HasFunction(static_cast<UnitType>(type), cfOn));
    }
    EXPECT_EQ(0u, cell->GetFootprint());
    // An empty cell sends no answer to the initial-info query.
    Send(TCmdCommand::ccGetInitialInfo);
    EXPECT_TRUE(maker.posted.empty());
}

TEST_F(PersSubTest, FindWheelByClassAndWheelIndex)
{
    cell->AddWheel(ucColourFix, -1, true);
    cell->AddWheel(ucColourFix, -1, true);
    // utColour3Scroll needs a third colour-fix wheel (index 2), so two wheels are not enough.
    EXPECT_EQ(nullptr, cell->FindWheel(utColour3Scroll));
    CPersWheel* third = cell->AddWheel(ucColourFix, -1, true);
    EXPECT_EQ(third, cell->FindWheel(utColour3Scroll));
    EXPECT_EQ(third, cell->GetWheel(ucColourFix, 2));
    EXPECT_TRUE(cell->SupportsUnitType(utColour3));
    // The wheel alone is enough for utColour3, but the scroll type is supported only once the
    // wheel has a Scroll range.
    EXPECT_FALSE(cell->SupportsUnitType(utColour3Scroll));
    third->AddRange(Range(cfScroll, 0, 0, 255), true);
    EXPECT_TRUE(cell->SupportsUnitType(utColour3Scroll));
    EXPECT_TRUE(cell->HasFunction(utColour3, cfScroll));
    // A type beyond the table never reaches a wheel.
    EXPECT_EQ(nullptr, cell->FindWheel(static_cast<UnitType>(61)));
    EXPECT_EQ(nullptr, cell->FindWheel(static_cast<UnitType>(0xFFFFFFFFu)));
}

TEST_F(PersSubTest, PartsAreChosenByTypeOrAttribute)
{
    // Attributes match without regard to case. "Dimmer" and "dimmer" share one dimmer wheel with
    // two ranges, and "pArKeD" and type "PARKED" give two parked wheels. Type "Strobe" gives a
    // shutter and "colour fix" a colour-fix wheel. "Nothing known", "Bogus" and the bare part add
    // nothing. That makes 1 + 5 + 2 + 1 + 1 = 10 wheels.
    Read("<sub>"
         "<part attribute=\"Dimmer\"><range function=\"Control\" offset=\"0\">0,255</range></part>"
         "<part attribute=\"dimmer\"><range function=\"On\" offset=\"1\">0,255</range></part>"
         "<part attribute=\"Gobo\"/><part attribute=\"Gobo\"/><part attribute=\"Gobo\"/><part "
         "attribute=\"Gobo\"/>"
         "<part attribute=\"Gobo\"/>"
         "<part attribute=\"pArKeD\"/><part attribute=\"Nothing known\"/><part type=\"Strobe\"/>"
         "<part type=\"colour fix\"/><part type=\"Bogus\"/><part type=\"PARKED\"/><part/>"
         "</sub>");
    EXPECT_EQ(1u, cell->CountWheels(ucDimmer));
    EXPECT_EQ(2u, cell->GetWheel(ucDimmer, 0)->GetCountRange());
    EXPECT_EQ(5u, cell->CountWheels(ucGobo));
    EXPECT_EQ(2u, cell->CountWheels(ucParked));
    EXPECT_EQ(1u, cell->CountWheels(ucShutter));
    EXPECT_EQ(1u, cell->CountWheels(ucColourFix));
    EXPECT_EQ(10u, cell->GetCountWheel());
    // Reading neither marks the model modified nor sends notices.
    EXPECT_FALSE(model.IsModified());
    EXPECT_TRUE(maker.notified.empty());
    // Commands keep to the limits that reading does not.
    Send(TCmdCommand::ccAddWheel, CValue(static_cast<uint32_t>(ucGobo)));
    Send(TCmdCommand::ccAddWheel, CValue(static_cast<uint32_t>(ucDimmer)));
    Send(TCmdCommand::ccAddWheel, CValue(99u));
    // The cell already has five gobo wheels and one dimmer, so both adds are refused, and class 99
    // is refused too.
    EXPECT_EQ(10u, cell->GetCountWheel());
    EXPECT_TRUE(maker.notified.empty());
}

TEST_F(PersSubTest, AddWheelLimitsAndPositions)
{
    for (int i = 0; i < 9; ++i)
    {
        Send(TCmdCommand::ccAddWheel, CValue(static_cast<uint32_t>(ucCustom)));
    }
    // The ninth custom wheel is refused.
    EXPECT_EQ(8u, cell->CountWheels(ucCustom));
    // The wheel position puts the new position wheel at index 2.
    Send(TCmdCommand::ccAddWheel, CValue(static_cast<uint32_t>(ucPosition)), 2);
    EXPECT_EQ(ucPosition, cell->GetWheelByIndex(2)->GetWheelClass());
    Send(TCmdCommand::ccAddWheel, CValue(static_cast<uint32_t>(ucParked)));
    Send(TCmdCommand::ccAddWheel, CValue(static_cast<uint32_t>(ucParked)));
    // Two parked wheels are accepted, giving 8 + 1 + 2 = 11 wheels, and each add sent one notice.
    EXPECT_EQ(11u, cell->GetCountWheel());
    ASSERT_EQ(11u, maker.notified.size());
    const CMacro& note = maker.notified.back();
    EXPECT_EQ(TCmdClass::PersModelSub, note.GetClassId());
    EXPECT_EQ(TCmdCommand::GetCountWheel, note.GetCommand());
    EXPECT_EQ(0, note.GetIndex2());
    // Each notice carries the new wheel count; the last one carries 11.
    EXPECT_EQ(11u, note.GetValue().GetUnsigned());
    Send(TCmdCommand::ccGetInitialInfo);
    ASSERT_EQ(1u, maker.posted.size());
    EXPECT_EQ(TCmdCommand::GetCountWheel, maker.posted[0].GetCommand());

    CPersWheel* first = cell->GetWheelByIndex(0);
    CMacro move = MakeMessage(TCmdClass::PersModelSub, TCmdCommand::ccMoveWheel, {3, 0, 0});
    // The value 2.7 moves wheel 0 to index 2.
    move.SetValue(CValue(2.7f));
    move.SetSecondValue(CValue(0.0f));
    model.HandleMacro(move);
    EXPECT_EQ(2, first->GetIndex());
    // Index 11 equals the wheel count, so nothing is removed.
    Send(TCmdCommand::ccRemoveWheel, CValue(11u));
    EXPECT_EQ(11u, cell->GetCountWheel());
    Send(TCmdCommand::ccRemoveWheel, CValue(2u));
    EXPECT_EQ(10u, cell->GetCountWheel());
    // The removed wheel is the one moved to index 2, and the cell no longer finds it.
    EXPECT_EQ(-1, cell->IndexOfWheel(first));
}

TEST_F(PersSubTest, ChannelSetAndFootprint)
{
    CPersWheel* a = cell->AddWheel(ucDimmer, -1, true);
    a->AddRange(Range(cfControl, 3, 0, 255), true);
    CPersWheel* b = cell->AddWheel(ucShutter, -1, true);
    b->AddRange(Range(cfClosed, 3, 0, 255), true);
    CPersWheel* c = cell->AddWheel(ucPosition, -1, true);
    c->AddRange(Range(cfPan, 8, 0, 255), true);
    // The footprint is the highest offset used by any wheel plus one: offsets 3, 3 and 8 give 9.
    EXPECT_EQ(9u, cell->GetFootprint());
    EXPECT_EQ(9u, model.GetFootprint());
    cell->RemoveWheel(c, true);
    // Without the offset-8 wheel the highest offset is 3, so the footprint is 4; the model's
    // footprint follows its cell.
    EXPECT_EQ(4u, cell->GetFootprint());
    EXPECT_EQ(4u, model.GetFootprint(nullptr));
}

TEST_F(PersSubTest, SharedChannelsCarveEachOther)
{
    // Both parts use channel 0: Closed on 0 to 9 and On on 200 to 209.
    Read("<sub>"
         "<part attribute=\"Shutter\"><range function=\"Closed\" offset=\"0\">0,9</range></part>"
         "<part attribute=\"Lamp\"><range function=\"On\" offset=\"0\">200,209</range></part>"
         "</sub>");
    const CPersWheel* shutter = cell->GetWheel(ucShutter, 0);
    const CPersWheel* lamp = cell->GetWheel(ucLamp, 0);
    // Each wheel's idle segments leave out both wheels' ranges, giving 10 to 199 and 210 to 255 on
    // both.
    ASSERT_EQ(2u, lamp->GetCountSegment());
    EXPECT_EQ(10, lamp->GetSegment(0).GetFrom());
    EXPECT_EQ(199, lamp->GetSegment(0).GetTo());
    EXPECT_EQ(210, lamp->GetSegment(1).GetFrom());
    EXPECT_EQ(255, lamp->GetSegment(1).GetTo());
    ASSERT_EQ(2u, shutter->GetCountSegment());
    EXPECT_EQ(10, shutter->GetSegment(0).GetFrom());
    EXPECT_EQ(199, shutter->GetSegment(0).GetTo());
    EXPECT_EQ(210, shutter->GetSegment(1).GetFrom());
    // Reading links the two wheels; linking again keeps a single link instead of adding a
    // duplicate.
    EXPECT_EQ(1u, shutter->GetLinkedWheels().size());
    cell->LinkWheels();
    EXPECT_EQ(1u, shutter->GetLinkedWheels().size());
}

TEST_F(PersSubTest, QueriesForModelsAndUnits)
{
    CPersWheel* mix = cell->AddWheel(ucColourMix, -1, true);
    // A colour-mix wheel counts as colour mix even without ranges. RGB needs a Green range and CMY
    // needs a Cyan range.
    EXPECT_TRUE(cell->HasColourMix());
    EXPECT_FALSE(cell->HasRgbMix());
    mix->AddRange(Range(cfGreen, 0, 0, 255), true);
    EXPECT_TRUE(cell->HasRgbMix());
    EXPECT_FALSE(cell->HasCmyMix());
    mix->AddRange(Range(cfCyan, 1, 0, 255), true);
    EXPECT_TRUE(cell->HasCmyMix());
    // Position resolution is 0 without a position wheel, 1 with one, and 2 once a PanLsb range is
    // added.
    EXPECT_EQ(0u, cell->GetPositionResolution());
    CPersWheel* position = cell->AddWheel(ucPosition, -1, true);
    EXPECT_EQ(1u, cell->GetPositionResolution());
    position->AddRange(Range(cfPanLsb, 3, 0, 255), true);
    EXPECT_EQ(2u, cell->GetPositionResolution());
    EXPECT_EQ(&model, cell->GetModel());
    EXPECT_EQ(0, cell->GetIndex());
}

TEST_F(PersSubTest, AssignCopiesWheelsWithinLimits)
{
    cell->AddWheel(ucDimmer, -1, true)->AddRange(Range(cfControl, 0, 0, 255), true);
    cell->AddWheel(ucGobo, -1, true)->AddSlot(true, -1, true);
    CPersSub* copy = model.AddSub(TCmdClass::PersModelSub, -1, true);
    copy->Assign(*cell);
    EXPECT_EQ(cell->GetDigest(), copy->GetDigest());
    EXPECT_EQ(cell->GetFootprint(), copy->GetFootprint());
    // The cell digest combines its wheel digests in wheel order.
    CDigestBuilder builder;
    builder.AddDigest(cell->GetWheelByIndex(0)->GetDigest());
    builder.AddDigest(cell->GetWheelByIndex(1)->GetDigest());
    EXPECT_EQ(builder.GetDigest(), cell->GetDigest());
}
